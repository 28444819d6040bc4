// The sales details and totals over one small company: a sale and a later-stored return whose
// stock line is signed by ABS -1, two goods of one name, and lines that must stay out (a sale to
// a supplier, a revenue line without a stock line).
#include "SalesJobFixture.h"

#include "platform/xlsx/XlsxReader.h"
#include "reports/engine/sales/QorSaleReports.h"

#include <QTemporaryDir>

namespace qortest {
namespace {

constexpr int Item1 = 21, Item2 = 22;

class SaleReportsTest : public SalesJobFixture
{
public:
    static void SetUpTestSuite()
    {
        StockReportFixture::SetUpTestSuite();
        SeedSales();
    }
};

struct Expected
{
    const char *key; // the bill-date row's item code, or the totals row's item
    const char *qty, *sales, *cost, *profit;
};

TEST_F(SaleReportsTest, DetailsListEachSoldLineSignedByItsStockLineInBillDateOrder)
{
    Shown shown = Preview(Report(165, QStringLiteral("QorCHUNGTU.fr3")));
    ASSERT_EQ(shown.rows.RecordCount(), 3);
    const Expected rows[] = {
        {"S1", "-1", "-500000", "-300000", "-200000"},
        {"S1", "2", "1000000", "600000", "400000"},
        {"S2", "1", "150000", "100000", "50000"},
    };
    const char *objects[] = {"Khách lẻ", "Nguyễn Văn An", "Nguyễn Văn An"};
    const char *payments[] = {"NULL", "Tiền mặt", "Tiền mặt"};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Cell(shown.rows, r, "STT"), QString::number(r + 1));
        EXPECT_EQ(Cell(shown.rows, r, "ITEMCODE"), rows[r].key);
        EXPECT_EQ(Cell(shown.rows, r, "QTY"), rows[r].qty);
        EXPECT_EQ(Cell(shown.rows, r, "SALESAMOUNT"), rows[r].sales);
        EXPECT_EQ(Cell(shown.rows, r, "COSTAMOUNT"), rows[r].cost);
        EXPECT_EQ(Cell(shown.rows, r, "GROSSPROFIT"), rows[r].profit);
        EXPECT_EQ(Cell(shown.rows, r, "OBJECTNAME"), QString::fromUtf8(objects[r]));
        EXPECT_EQ(Cell(shown.rows, r, "PAYMENTNAME"), QString::fromUtf8(payments[r]));
    }
}

// Sales and returns apart; the return's cost is signed, so the totals equal the details' sums.
// Two goods of one name stay two rows.
TEST_F(SaleReportsTest, TotalsPerItemEqualTheDetailsSums)
{
    Shown shown = Preview(Report(166, QStringLiteral("QorTHHH-VV.fr3")));
    ASSERT_EQ(shown.rows.RecordCount(), 2);
    const struct
    {
        int item;
        const char *qty, *sales, *returns, *cost, *profit;
    } rows[] = {
        {Item1, "1", "1000000", "500000", "300000", "200000"},
        {Item2, "1", "150000", "0", "100000", "50000"},
    };
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Cell(shown.rows, r, "STT"), QString::number(r + 1));
        EXPECT_EQ(Cell(shown.rows, r, "ITEMID"), QString::number(rows[r].item));
        EXPECT_EQ(Cell(shown.rows, r, "QTY"), rows[r].qty);
        EXPECT_EQ(Cell(shown.rows, r, "SALESAMOUNT"), rows[r].sales);
        EXPECT_EQ(Cell(shown.rows, r, "SALESRETURNAMOUNT"), rows[r].returns);
        EXPECT_EQ(Cell(shown.rows, r, "COSTAMOUNT"), rows[r].cost);
        EXPECT_EQ(Cell(shown.rows, r, "GROSSPROFIT"), rows[r].profit);
    }
}

// No dates chosen: the working period. Dates that end before they start, or a period without
// sales: no row, and the report still opens.
TEST_F(SaleReportsTest, PeriodsWithoutDatesReversedOrEmpty)
{
    const struct
    {
        const char *date1, *date2;
        int details, totals;
    } cases[] = {
        {nullptr, nullptr, 3, 2},
        {"2025-02-28", "2025-02-01", 0, 0},
        {"2025-03-01", "2025-03-31", 0, 0},
        {"2025-02-06", "2025-02-28", 2, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date1 ? c.date1 : "no dates");
        for (const auto &[command, file, expected] : {std::tuple{165, "QorCHUNGTU.fr3", c.details},
                                                      std::tuple{166, "QorTHHH-VV.fr3", c.totals}}) {
            TQorReportVars v = Report(command, QString::fromLatin1(file));
            v.Date1 = c.date1 ? Day(QString::fromLatin1(c.date1)) : QDateTime();
            v.Date2 = c.date2 ? Day(QString::fromLatin1(c.date2)) : QDateTime();
            EXPECT_EQ(Preview(v).rows.RecordCount(), expected) << command;
        }
    }
}

// Both reports printed: each page holds its rows and the sums of the columns (a return's cost
// taken off).
TEST_F(SaleReportsTest, BothPrintToPdf)
{
    const struct
    {
        int command;
        const char *file, *picture, *title;
        QStringList shown;
    } cases[] = {
        {165, "QorCHUNGTU.fr3", "sale-details", "BÁO CÁO CHI TIẾT DOANH THU",
         {QStringLiteral("Khách lẻ"), QStringLiteral("Nguyễn Văn An"), QStringLiteral("(500.000,00)"),
          QStringLiteral("650.000")}},
        {166, "QorTHHH-VV.fr3", "sale-totals", "BÁO CÁO TỔNG HỢP DOANH THU HÀNG HÓA",
         {QStringLiteral("Hàng bán"), QStringLiteral("1.150.000"), QStringLiteral("400.000"), QStringLiteral("250.000")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        QStringList messages;
        const QString text = PrintToPdf(Report(c.command, QString::fromLatin1(c.file)), QString::fromLatin1(c.picture), &messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title))) << text.toStdString();
        for (const QString &part : c.shown)
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    }
}

// The totals as a spreadsheet, read back: the items' rows and the sums as numbers.
TEST_F(SaleReportsTest, TotalsToASpreadsheet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doanh-thu.xlsx"));
    whilePreviewed = [&] { module->ExportXlsx(path); };
    Preview(Report(166, QStringLiteral("QorTHHH-VV.fr3")));
    const xlsx::XlsxWorkbook book = xlsx::XlsxWorkbook::Read(path);
    ASSERT_FALSE(book.Sheets().empty());
    const xlsx::XlsxSheet &sheet = book.Sheets().front();
    // Each row's filled cells; numbers must be number cells.
    QStringList rows;
    for (int r = 0; r < sheet.RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 16; ++c) {
            const QVariant v = sheet.Cell(r, c);
            if (v.typeId() == QMetaType::Double)
                cells << QString::number(v.toDouble(), 'f', 0);
            else if (!v.toString().isEmpty())
                cells << v.toString();
        }
        rows << cells.join(u'|');
    }
    const QString all = rows.join(u'\n');
    // S2 has no returns: the paper hides that zero, and the sheet leaves its cell empty as well.
    for (const char *row : {"1|S1|Hàng bán|Cái|1|1000000|500000|300000|200000", "2|S2|Hàng bán|Cái|1|150000|100000|50000",
                            "Tổng cộng|2|1150000|500000|400000|250000"})
        EXPECT_TRUE(rows.contains(QString::fromUtf8(row))) << row << "\n" << all.toStdString();
}

} // namespace
} // namespace qortest
