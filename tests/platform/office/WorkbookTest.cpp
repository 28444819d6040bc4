/*
 * Checks cell references as text, a workbook built in memory, and workbooks opened from .xls and
 * CSV files. The reference test turns text into an area and an area back into text, then takes
 * column letters through both directions. The in-memory test shifts cells and resolves names that
 * are themselves written as references, so it relies on the same notation. The file tests write
 * their input into a temporary directory, open it through Workbook::Open and compare the cells or
 * the refusal's text. The tests share no state and can run in any order.
 */
#include "platform/office/Workbook.h"

#include "platform/core/QorError.h"
#include "support/XlsFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using office::CellArea;

namespace {

// Gives the message of the qor::Error that opening throws. A file that opens gives "<opened>"
// instead, so a refusal that fails to happen shows up as a plain text mismatch. An exception of
// another type passes through and fails the test.
QString errorOpening(const QString &path, const office::ReadLimits &limits = {})
{
    try {
        office::Workbook::Open(path, limits);
    } catch (const qor::Error &e) {
        return e.text();
    }
    return QStringLiteral("<opened>");
}

} // namespace

TEST(CellRef, ReadsAndWritesReferences)
{
    struct Case
    {
        const char *text;
        const char *sheet;
        int row, column, rows, columns;
    };
    // The expected numbers are first row, first column, count of rows, count of columns. Corners
    // may come in either order: D9:B3 starts at row 3, column 2 and spans 9 - 3 + 1 = 7 rows and 4
    // - 2 + 1 = 3 columns.
    const Case cases[] = {
        {"B3", "", 3, 2, 1, 1},
        {"$B$3:$D$9", "", 3, 2, 7, 3},
        {"D9:B3", "", 3, 2, 7, 3},
        {"Sheet1!AA10", "Sheet1", 10, 27, 1, 1},
        {"'Sổ bán''s'!A1:B2", "Sổ bán's", 1, 1, 2, 2},
        {"=Sheet1!R1C1:R5C3", "Sheet1", 1, 1, 5, 3},
        {"r2c4", "", 2, 4, 1, 1},
    };
    for (const Case &c : cases) {
        const auto area = office::ParseCellRef(QString::fromUtf8(c.text));
        ASSERT_TRUE(area) << c.text;
        EXPECT_EQ(area->sheet, QString::fromUtf8(c.sheet)) << c.text;
        EXPECT_EQ((std::array{area->row, area->column, area->rows, area->columns}), (std::array{c.row, c.column, c.rows, c.columns}))
            << c.text;
    }
    // Rows count from 1, so A0 is refused, and XFE is column 16385, one past the last.
    for (const char *bad : {"", "A0", "1A", "A1:B2:C3", "!A1", "XFE1", "A1+B1", "Tổng"})
        EXPECT_FALSE(office::ParseCellRef(QString::fromUtf8(bad))) << bad;

    // Row 2 with 3 rows ends at row 4; column 28 (AB = 26 + 2) with 2 columns ends at 29, AC.
    const CellArea area{QStringLiteral("Bán hàng"), 2, 28, 3, 2};
    EXPECT_EQ(office::FormatCellRef(area, false, true), QStringLiteral("'Bán hàng'!$AB$2:$AC$4"));
    EXPECT_EQ(office::FormatCellRef(area, true, false), QStringLiteral("R2C28:R4C29"));
    // A single cell is written without a colon, and a sheet name of plain letters, digits and
    // underscores without quotes.
    EXPECT_EQ(office::FormatCellRef({QStringLiteral("Data_1"), 1, 1, 1, 1}, true, true), QStringLiteral("Data_1!R1C1"));

    // Letters count in base 26 without a zero: Z = 26, AA = 26 + 1, AZ = 26 + 26 = 52, BA = 53,
    // ZZ = 26 × 26 + 26 = 702, AAA = 703, XFD = 24 × 676 + 6 × 26 + 4 = 16384, the last column.
    const std::pair<int, const char *> letters[] = {{1, "A"},    {26, "Z"},    {27, "AA"},   {52, "AZ"},
                                                    {53, "BA"},  {702, "ZZ"},  {703, "AAA"}, {16384, "XFD"}};
    for (const auto &[column, text] : letters) {
        EXPECT_EQ(office::ColumnLetters(column), QString::fromLatin1(text)) << column;
        EXPECT_EQ(office::FormatCellRef({QString(), 1, column, 1, 1}, false, false), QStringLiteral("$%1$1").arg(QString::fromLatin1(text)));
        const auto parsed = office::ParseCellRef(QString::fromLatin1(text) + u'1');
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->column, column) << text;
    }
}

TEST(Workbook, NamesAndCellsMoveAsTheyShould)
{
    office::Workbook book;
    office::Worksheet *sheet = book.addSheet(QStringLiteral("Kho"));
    book.addSheet(QStringLiteral("Khác"));
    sheet->setValue(1, 1, QStringLiteral("đầu"));
    sheet->setValue(2, 1, 1.5);
    sheet->setValue(2, 3, 7.0);
    // Two rows go in at row 2 across columns 1 and 2, so 1.5 moves from row 2 to row 4 while row
    // 1, above the area, keeps its text.
    sheet->insertShiftDown({QStringLiteral("Kho"), 2, 1, 2, 2});
    EXPECT_EQ(sheet->value(1, 1), QVariant(QStringLiteral("đầu")));
    EXPECT_FALSE(sheet->value(2, 1).isValid());
    EXPECT_EQ(sheet->value(4, 1), QVariant(1.5));
    EXPECT_EQ(sheet->value(2, 3), QVariant(7.0));   // outside the inserted columns: stays
    EXPECT_EQ(sheet->lastRow(), 4);

    book.setName({QStringLiteral("Vung"), QStringLiteral("=Kho!R1C1:R4C2"), {}});
    book.setName({QStringLiteral("vung"), QStringLiteral("=Kho!$A$1:$A$2"), {}});   // replaces, whatever the case
    ASSERT_EQ(book.names().size(), 1);
    const auto area = book.resolve(QStringLiteral("VUNG"));
    ASSERT_TRUE(area);
    // Two rows come from the second definition; the first would have given four.
    EXPECT_EQ(area->rows, 2);
    // A reference without a sheet takes the one passed beside it, and the result carries the
    // sheet's own spelling.
    EXPECT_EQ(book.resolve(QStringLiteral("B2"), QStringLiteral("khác"))->sheet, QStringLiteral("Khác"));
    EXPECT_FALSE(book.resolve(QStringLiteral("Missing!A1")));
    EXPECT_FALSE(book.resolve(QStringLiteral("NoSuchName")));
}

TEST(Workbook, ReadsAnXlsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Sổ Kho.xls"));
    testsupport::WriteXlsFile(path, {{QStringLiteral("Bán hàng"),
                                      {{QStringLiteral("Mã"), QStringLiteral("Tên hàng"), QStringLiteral("Ngày"), QStringLiteral("Số lượng")},
                                       {QStringLiteral("H01"), QStringLiteral("Cà phê"), QDate(2024, 3, 15), 12.5},
                                       {QStringLiteral("H02"), QVariant(), QDate(1999, 12, 31), -3.0}}},
                                     {QStringLiteral("Sheet2"), {{1.0}}}});
    // Found without regard to letter case, as the paths stored by the program are.
    const auto book = office::Workbook::Open(dir.filePath(QStringLiteral("SỔ KHO.XLS")));
    ASSERT_EQ(book->sheetCount(), 2);
    const office::Worksheet *sheet = book->sheet(QStringLiteral("bán hàng"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->value(1, 2), QVariant(QStringLiteral("Tên hàng")));
    EXPECT_EQ(sheet->value(2, 2), QVariant(QStringLiteral("Cà phê")));
    // A date cell comes back as a QDate, not as a serial number.
    EXPECT_EQ(sheet->value(2, 3), QVariant(QDate(2024, 3, 15)));
    EXPECT_EQ(sheet->value(2, 4).toDouble(), 12.5);
    EXPECT_FALSE(sheet->value(3, 2).isValid());
    EXPECT_EQ(sheet->value(3, 3), QVariant(QDate(1999, 12, 31)));
    EXPECT_EQ(sheet->value(3, 4).toDouble(), -3.0);
    // The path reported is the one the file was written under, not the upper-case one asked for.
    EXPECT_EQ(book->fullName(), path);
}

TEST(Workbook, ReadsACsvFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hang.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A UTF-8 byte order mark, then fields parted by semicolons. Inside quotes a doubled quote
    // stands for one and a semicolon is text. A hex escape swallows every hex digit after it, so
    // the character following one here must not be 0-9 or a-f.
    f.write("\xEF\xBB\xBFM\xC3\xA3;T\xC3\xAAn;Gi\xC3\xA1\r\nH01;\"C\xC3\xA0 \"\"ph\xC3\xAA\"\";1\";12.5\r\n\"007\";;3\n");
    f.close();
    const auto book = office::Workbook::Open(path);
    const office::Worksheet *sheet = book->sheet(0);
    EXPECT_EQ(sheet->name(), QStringLiteral("hang"));
    EXPECT_EQ(sheet->value(1, 1), QVariant(QStringLiteral("Mã")));
    EXPECT_EQ(sheet->value(2, 2), QVariant(QStringLiteral("Cà \"phê\";1")));
    EXPECT_EQ(sheet->value(2, 3), QVariant(12.5));
    EXPECT_EQ(sheet->value(3, 1), QVariant(QStringLiteral("007")));   // quoted: stays text
    EXPECT_FALSE(sheet->value(3, 2).isValid());
    EXPECT_EQ(sheet->lastRow(), 3);
}

TEST(Workbook, RefusesMissingDamagedAndLargeFiles)
{
    QTemporaryDir dir;
    EXPECT_EQ(errorOpening(dir.filePath(QStringLiteral("none.xls"))),
              QStringLiteral("Không tìm thấy tệp \"%1\".").arg(dir.filePath(QStringLiteral("none.xls"))));
    const QString damaged = dir.filePath(QStringLiteral("damaged.xls"));
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2048, 'x'));
    f.close();
    EXPECT_EQ(errorOpening(damaged), QStringLiteral("Tệp \"%1\" bị hỏng hoặc không phải là bảng tính.").arg(damaged));
    office::ReadLimits small;
    small.maxFileBytes = 1000;
    // The same 2048 bytes now give the size message rather than the damaged one: the limit is
    // applied before the content is judged.
    EXPECT_EQ(errorOpening(damaged, small),
              QStringLiteral("Tệp \"%1\" quá lớn (2048 byte, giới hạn 1000 byte).").arg(damaged));
    const QString other = dir.filePath(QStringLiteral("a.txt"));
    QFile(other).open(QIODevice::WriteOnly);
    EXPECT_EQ(errorOpening(other), QStringLiteral("Không đọc được loại tệp \"%1\".").arg(other));
}
