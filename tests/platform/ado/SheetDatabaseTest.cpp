#include "platform/ado/OdbcDatabase.h"
#include "platform/ado/SheetDatabase.h"
#include "support/MemoryLimitedChild.h"
#include "support/XlsxPackage.h"

#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using ado::Recordset;
using ado::SheetDatabase;

namespace {

std::unique_ptr<office::Workbook> salesBook()
{
    auto book = std::make_unique<office::Workbook>();
    office::Worksheet *s = book->addSheet(QStringLiteral("Bán hàng"));
    const QVariantList rows[] = {
        {QStringLiteral("Khách"), QStringLiteral("Tháng"), QStringLiteral("Ngày"), QStringLiteral("Tiền"), QString()},
        {QStringLiteral("An"), 1.0, QDate(2024, 1, 5), 100.0, QStringLiteral("x")},
        {QStringLiteral("Bình"), 2.0, QDate(2024, 2, 7), 250.5, QVariant()},
        {QStringLiteral("An"), 2.0, QDate(2024, 2, 9), QStringLiteral("n/a"), QVariant()},
        {QStringLiteral("Chi"), QStringLiteral("ba"), QDate(2024, 3, 1), 40.0, 5.0},
    };
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (rows[r][c].isValid() && !(rows[r][c].typeId() == QMetaType::QString && rows[r][c].toString().isEmpty()))
                s->setValue(r + 1, c + 1, rows[r][c]);
    book->setName({QStringLiteral("Khach"), QStringLiteral("='Bán hàng'!$A$1:$A$5"), {}});
    return book;
}

QList<QVariantList> rowsOf(const Recordset &rs) { return rs.rows(); }

} // namespace

TEST(SheetDatabase, SheetsAndNamesAreTables)
{
    SheetDatabase db(salesBook(), true);
    Recordset rs = db.query(QStringLiteral("SELECT Khách, Tháng, Ngày, Tiền, F5 FROM [Bán hàng$] ORDER BY Ngày"));
    ASSERT_EQ(rs.fieldCount(), 5);
    // Types come from the data rows: the month column is numeric (three numbers, one text).
    EXPECT_EQ(rs.fields()[0].type, ado::adVarWChar);
    EXPECT_EQ(rs.fields()[1].type, ado::adDouble);
    EXPECT_EQ(rs.fields()[2].type, ado::adDate);
    EXPECT_EQ(rs.fields()[3].type, ado::adDouble);
    EXPECT_EQ(rs.fields()[4].type, ado::adVarWChar);
    const QList<QVariantList> rows = rowsOf(rs);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], (QVariantList{QStringLiteral("An"), 1.0, QDate(2024, 1, 5), 100.0, QStringLiteral("x")}));
    // A text in a number column is read as that text, for the reader to refuse, never as nothing.
    EXPECT_EQ(rows[2][3], QVariant(QStringLiteral("n/a")));
    EXPECT_EQ(rows[3][1], QVariant(QStringLiteral("ba")));
    EXPECT_EQ(rows[3][4], QVariant(QStringLiteral("5")));   // a number in a text column reads as its text

    Recordset names = db.query(QStringLiteral("SELECT COUNT(*) AS n FROM Khach WHERE Khách = 'An'"));
    EXPECT_EQ(names.value(0).toInt(), 2);
    Recordset range = db.query(QStringLiteral("SELECT * FROM [Bán hàng$B2:D3]"));
    EXPECT_EQ(range.fields()[0].name, QStringLiteral("1"));   // the range's first row names its columns
    EXPECT_EQ(range.RecordCount(), 1);
}

// Whatever the majority of a column holds, each cell is read as what it is.
TEST(SheetDatabase, EachCellKeepsItsOwnValue)
{
    auto book = std::make_unique<office::Workbook>();
    office::Worksheet *s = book->addSheet(QStringLiteral("PHIEUNHAP"));
    const QVariantList rows[] = {
        {QStringLiteral("SOLUONG"), QStringLiteral("NGAY"), QStringLiteral("MA")},
        {2.0, QDate(2026, 3, 2), QStringLiteral("HZ01")},
        {1.0, QDate(2026, 3, 3), QStringLiteral("HZ02")},
        {QStringLiteral("hai"), QStringLiteral("hôm qua"), 7.0},
        {true, 45000.0, QStringLiteral("HZ03")},
    };
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            s->setValue(r + 1, c + 1, rows[r][c]);
    SheetDatabase db(std::move(book), true);
    Recordset rs = db.query(QStringLiteral("SELECT SOLUONG, NGAY, MA FROM [PHIEUNHAP$]"));
    EXPECT_EQ(rs.fields()[0].type, ado::adDouble);
    EXPECT_EQ(rs.fields()[1].type, ado::adDate);
    EXPECT_EQ(rs.fields()[2].type, ado::adVarWChar);
    const QList<QVariantList> read = rs.rows();
    ASSERT_EQ(read.size(), 4);
    EXPECT_EQ(read[0], (QVariantList{2.0, QDate(2026, 3, 2), QStringLiteral("HZ01")}));
    EXPECT_EQ(read[2], (QVariantList{QStringLiteral("hai"), QStringLiteral("hôm qua"), QStringLiteral("7")}));
    // A yes/no in a number column is no number; a day number in a date column stays a number.
    EXPECT_EQ(read[3], (QVariantList{QStringLiteral("TRUE"), 45000.0, QStringLiteral("HZ03")}));
}

TEST(SheetDatabase, WithoutHeaderEveryRowIsData)
{
    SheetDatabase db(salesBook(), false);
    Recordset rs = db.query(QStringLiteral("SELECT F1 FROM [Bán hàng$]"));
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_EQ(rs.value(0), QVariant(QStringLiteral("Khách")));
}

TEST(SheetDatabase, DateLiteralsOfTheSpreadsheetDriver)
{
    EXPECT_EQ(SheetDatabase::RewriteDateLiterals(QStringLiteral("D=#02/07/24# OR D>=#1/5/2024 8:05# AND x='#1/1/24#'")),
              QStringLiteral("D='2024-02-07' OR D>='2024-01-05 08:05:00' AND x='#1/1/24#'"));
    EXPECT_EQ(SheetDatabase::RewriteDateLiterals(QStringLiteral("#12/31/99#")), QStringLiteral("'1999-12-31'"));
    SheetDatabase db(salesBook(), true);
    Recordset rs = db.query(QStringLiteral("SELECT SUM(IIF(Ngày>=#02/01/24#,Tiền,0)) AS `Từ tháng 2` FROM [Bán hàng$]"));
    EXPECT_EQ(rs.fields()[0].name, QStringLiteral("Từ tháng 2"));
    EXPECT_DOUBLE_EQ(rs.value(0).toDouble(), 290.5);
}

TEST(SheetDatabase, ErrorsAndCursor)
{
    SheetDatabase db(salesBook(), true);
    EXPECT_THROW(db.query(QStringLiteral("SELECT nope FROM [Bán hàng$]")), ado::Error);
    EXPECT_THROW(db.query(QStringLiteral("ATTACH DATABASE '/tmp/x.db' AS x")), ado::Error);
    Recordset empty = db.query(QStringLiteral("SELECT * FROM [Bán hàng$] WHERE 1=0"));
    EXPECT_TRUE(empty.Bof());
    EXPECT_TRUE(empty.Eof());
    EXPECT_THROW(empty.value(0), ado::Error);
}

TEST(OdbcDatabase, ADriverMustBeAnInstalledOneByName)
{
    EXPECT_THROW(ado::OdbcDatabase::CheckConnectionText(QStringLiteral("DRIVER=/tmp/evil.so;DATABASE=x")), ado::Error);
    EXPECT_THROW(ado::OdbcDatabase::CheckConnectionText(QStringLiteral("DSN=x;SAVEFILE=/tmp/a.dsn")), ado::Error);
    EXPECT_THROW(ado::OdbcDatabase::CheckConnectionText(QStringLiteral("FILEDSN=/tmp/a.dsn")), ado::Error);
    EXPECT_NO_THROW(ado::OdbcDatabase::CheckConnectionText(QStringLiteral("DSN=Sales;UID=a")));
}

// One shared string that 100,000 cells use: a file of a few hundred KB whose XML is within the
// reader's limits. Copied into each cell of the sheet's table, the 60 MB text would take 6 GB:
// no cell holds more than 32,767 characters, so the reader refuses it as it reads it. One of
// 32,767 characters would still take 3.2 GB: the sheet's table is refused by the bytes it holds.
// Each runs in a child whose memory is capped far below that, and the peaks are printed.
TEST(SheetDatabase, ACellTextSharedByManyCellsIsRefusedByTheBytesItWouldTake)
{
    QTemporaryDir dir;
    QByteArray body = "<sheetData>";
    for (int r = 1; r <= 10'000; ++r) {
        body += "<row r=\"" + QByteArray::number(r) + "\">";
        for (const char *column : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"})
            body += QByteArray("<c r=\"") + column + QByteArray::number(r) + "\" t=\"s\"><v>0</v></c>";
        body += "</row>";
    }
    body += "</sheetData>";
    const struct
    {
        const char *name;
        int length;
        const char *message;
    } cases[] = {
        {"60mb.xlsx", 60'000'000,
         "Tệp bảng tính \"%1\" bị hỏng hoặc không đúng định dạng: một ô chứa văn bản dài hơn 32767 ký tự."},
        {"32767.xlsx", 32'767,
         "Tệp bảng tính \"%1\" quá lớn để đọc: giá trị các ô của nó (mỗi ô một bản) vượt quá 64 MB."},
    };
    for (const auto &c : cases) {
        const QString file = qortest::WriteXlsxPackage(dir.filePath(QLatin1String(c.name)), {body},
                                                       "<sst><si><t>" + QByteArray(c.length, 'x') + "</t></si></sst>");
        const qortest::ChildOutcome outcome = qortest::RunUnderMemoryLimit(1200LL * 1024 * 1024, [&] {
            ado::Connection connection;
            try {
                connection.Open(QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=%1;Extended "
                                               "Properties=\"Excel 12.0;HDR=NO\"")
                                    .arg(file));
                return QStringLiteral("%1 rows").arg(connection.Execute(QStringLiteral("SELECT * FROM [Sheet1$]")).rows().size());
            } catch (const ado::Error &e) {
                return e.text();
            }
        });
        std::printf("[ memory   ] %s (%.0f KB): peak %.1f MB above the start\n", c.name,
                    double(QFileInfo(file).size()) / 1024, double(outcome.PeakGrowthBytes) / (1 << 20));
        EXPECT_TRUE(outcome.Finished) << outcome.Text.toStdString();
        EXPECT_EQ(outcome.Text, QString::fromUtf8(c.message).arg(file));
        EXPECT_LT(outcome.PeakGrowthBytes, 300LL * 1024 * 1024) << c.name;
    }
}

// A query's rows are bounded as the tables are: a join multiplies what the tables hold.
TEST(SheetDatabase, AJoinBeyondTheBytesIsRefused)
{
    auto book = std::make_unique<office::Workbook>();
    office::Worksheet *s = book->addSheet(QStringLiteral("Dài"));
    for (int r = 1; r <= 3000; ++r)
        s->setValue(r, 1, QString(1000, u'x'));
    // 3,000 cells of 1,000 bytes: 3 MB held; joined with itself, 9,000,000 cells: 9 GB.
    SheetDatabase db(std::move(book), false, 8 * 1024 * 1024);
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM [Dài$]")).rows().at(0).at(0).toLongLong(), 3000);
    try {
        db.query(QStringLiteral("SELECT * FROM [Dài$] a, [Dài$] b"));
        ADD_FAILURE() << "the join was read";
    } catch (const ado::Error &e) {
        EXPECT_TRUE(e.text().endsWith(QStringLiteral("vượt quá 8 MB."))) << e.text().toStdString();
    }
}
