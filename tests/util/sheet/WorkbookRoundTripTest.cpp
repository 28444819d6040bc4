/*
 * Takes a workbook through a full cycle on disk: it is built and saved, reopened and checked,
 * queried through a defined name, and the result is written to another sheet, saved and read
 * again. The second test feeds Workbook::Open a damaged package and one over the size limit, and
 * expects both to be refused with an error. Each stage reads the file the previous one saved, so
 * their order matters.
 */
#include "util/sheet/QorRangeSql.h"
#include "util/sheet/QorSheetQuery.h"

#include "platform/core/QorError.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A sales workbook made here: Vietnamese texts, dates, numbers, a parameter sheet and a name.
void fillSales(office::Workbook &book)
{
    office::Worksheet *s = book.addSheet(QStringLiteral("Bán hàng"));
    const QVariantList rows[] = {
        {QStringLiteral("Khách"), QStringLiteral("Ngày"), QStringLiteral("Số lượng"), QStringLiteral("Đơn giá")},
        {QStringLiteral("Công ty Hưng Thịnh"), QDate(2024, 1, 15), 3.0, 12500.5},
        {QStringLiteral("Bà Nguyễn Thị Ánh"), QDate(2024, 2, 1), 10.0, 8000.0},
        {QStringLiteral("Công ty Hưng Thịnh"), QDate(2024, 2, 20), 2.0, 12500.5},
        {QStringLiteral("Ông Đỗ Văn Út"), QDate(2023, 12, 31), 7.0, 1000.0},
    };
    // Cells are addressed from 1, the array from 0. Row 1 gets the headings.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            s->setValue(r + 1, c + 1, rows[r][c]);
    // Only this one cell gets a format, to check that it survives saving.
    s->setNumberFormat(2, 2, QStringLiteral("dd/mm/yyyy"));
    // The name covers the heading row and the four sales, so a query on it finds its column names
    // in the first row.
    book.setName({QStringLiteral("DuLieu"), QStringLiteral("='Bán hàng'!R1C1:R5C4"), {}});
    office::Worksheet *p = book.addSheet(QStringLiteral("Tham số"));
    p->setValue(1, 1, QStringLiteral("Từ ngày"));
    // The query reads its lower date limit from this cell, B1; the sale of 31 December 2023 falls
    // just before it.
    p->setValue(1, 2, QDate(2024, 1, 1));
    book.addSheet(QStringLiteral("Báo cáo"));
}

} // namespace

TEST(WorkbookRoundTrip, QueriedWrittenBackAndReadEqual)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Doanh thu.xlsx"));
    {
        // The inner block destroys this workbook before the file is opened again, so the checks
        // below can only see what was saved.
        office::Workbook made;
        fillSales(made);
        made.Save(path);
    }
    auto book = office::Workbook::Open(path);
    ASSERT_EQ(book->sheetCount(), 3);
    const office::Worksheet *sales = book->sheet(QStringLiteral("Bán hàng"));
    EXPECT_EQ(sales->value(3, 1), QVariant(QStringLiteral("Bà Nguyễn Thị Ánh")));
    EXPECT_EQ(sales->value(2, 2), QVariant(QDate(2024, 1, 15)));
    EXPECT_EQ(sales->value(3, 2), QVariant(QDate(2024, 2, 1)));
    EXPECT_EQ(sales->value(2, 4), QVariant(12500.5));
    EXPECT_EQ(sales->numberFormat(2, 2), QStringLiteral("dd/mm/yyyy"));
    const auto data = book->resolve(QStringLiteral("DuLieu"));
    ASSERT_TRUE(data);
    EXPECT_EQ((std::array{data->row, data->column, data->rows, data->columns}), (std::array{1, 1, 5, 4}));

    // The workbook's own file is queried through its name, with a date parameter from a cell.
    office::Range target{book.get(), {QStringLiteral("Báo cáo"), 2, 1, 1, 1}};
    const QString sql = QStringLiteral("SELECT RECNO() AS STT, Khách, SUM([Số lượng]*[Đơn giá]) AS [Thành tiền], MIN(Ngày) AS [Từ] "
                                       "FROM DuLieu WHERE Ngày >= RANGE(Tham số!B1) GROUP BY Khách ORDER BY Khách");
    // The result counts the two customers left after the date filter, without the heading row.
    ASSERT_EQ(RunSqlA(target, sql, QString(), QStringLiteral("TongHop"), true), 2);
    book->Save(path);
    // Closes the shared connection, so that what follows is read from the saved file and not
    // through a connection opened before the save.
    CloseSharedDatabase();

    auto reread = office::Workbook::Open(path);
    const office::Worksheet *report = reread->sheet(QStringLiteral("Báo cáo"));
    ASSERT_NE(report, nullptr);
    // By hand: Bà Ánh 10 x 8000; Hưng Thịnh 3 x 12500.5 + 2 x 12500.5; Ông Út's sale is before the date.
    const QVariantList expected[] = {
        {QStringLiteral("STT"), QStringLiteral("Khách"), QStringLiteral("Thành tiền"), QStringLiteral("Từ")},
        {1.0, QStringLiteral("Bà Nguyễn Thị Ánh"), 80000.0, QDate(2024, 2, 1)},
        {2.0, QStringLiteral("Công ty Hưng Thịnh"), 62502.5, QDate(2024, 1, 15)},
    };
    // The report starts at row 2, hence r + 2, and its headings are compared as well.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(report->value(r + 2, c + 1), expected[r][c]) << r << "," << c;
    const auto named = reread->resolve(QStringLiteral("TongHop"));
    ASSERT_TRUE(named);
    // Row 2, column 1, with 3 rows (headings and two customers) and 4 columns: the new name
    // includes the headings, which lets the query below use them.
    EXPECT_EQ((std::array{named->row, named->column, named->rows, named->columns}), (std::array{2, 1, 3, 4}));
    EXPECT_EQ(named->sheet, QStringLiteral("Báo cáo"));

    // The written name is a table of the file in turn.
    AdoConnection c = GetConnXLS(path, true);
    AdoRecordset rs = GetRS(QStringLiteral("SELECT Khách, [Thành tiền] FROM TongHop WHERE STT = 2"), c);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->value(0), QVariant(QStringLiteral("Công ty Hưng Thịnh")));
    EXPECT_EQ(rs->value(1), QVariant(62502.5));
}

TEST(WorkbookRoundTrip, UntrustedPackagesAreRefused)
{
    QTemporaryDir dir;
    const QString damaged = dir.filePath(QStringLiteral("hỏng.xlsx"));
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Begins with the ZIP signature, so a look at the first bytes is not enough to refuse it; the
    // rest is no archive.
    f.write("PK\x03\x04 not really a package");
    f.close();
    EXPECT_THROW(office::Workbook::Open(damaged), qor::Error);
    // The same damaged file gives a null connection here, since the caller asked for no error.
    EXPECT_EQ(GetConnXLS(damaged, false), nullptr);

    const QString path = dir.filePath(QStringLiteral("big.xlsx"));
    office::Workbook made;
    fillSales(made);
    made.Save(path);
    office::ReadLimits tight;
    // The package itself is well formed, so only this limit, far below its expanded size, can
    // refuse it.
    tight.maxExpandedBytes = 200;
    try {
        office::Workbook::Open(path, tight);
        // Without this line the test would pass when nothing is thrown.
        ADD_FAILURE() << "opened";
    } catch (const qor::Error &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("vượt quá 200 byte"))) << qPrintable(e.text());
    }
}
