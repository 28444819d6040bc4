// The stock reports by location, margin, sales profit, by month and by counterpart over one small
// seeded company: each voucher is chosen so that a wrong sum, sign, share or order shows in the
// rows or totals the template receives.
#include "StockReportFixture.h"

#include "../qrcode/ScreenshotFolder.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/core/PreparedReport.h"
#include "reports/engine/core/ReportPreview.h"
#include "reports/engine/core/ReportModel.h"
#include "reports/engine/stock/QorMarginReports.h"
#include "reports/engine/stock/QorMonthChart.h"
#include "reports/engine/stock/QorStockByLocationReport.h"
#include "db/QorDBUtils.h"
#include "util/QorDecimal.h"
#include "util/SqlGuards.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <QPrinter>
#include <QProcess>

namespace qortest {
namespace {

// Stocks of the seed: K1, K2, K3 (never used), a second "K1" and a code with a backquote.
constexpr int K1 = 101, K2 = 102, K3 = 103, KQuote = 104, K1Again = 105;
// Customers and a supplier.
constexpr int Cus1 = 201, Cus2 = 202, Sup1 = 211;
// Jobs; 35 has the name of 33.
constexpr int Job1 = 31, Job2 = 32, Job3 = 33, Job4 = 34, Job3Again = 35;

struct Line
{
    int id, voucher, item;
    bool receipt;
    const char *qty, *cost;
    int stock = 6;
    const char *package = nullptr, *expiry = nullptr;
    const char *price = "0";     // ITEMSAMOUNT: the line's unit price
    const char *discount = "0";
    int job = 0, object = 0, objectType = 0, department = 0;
};

class SeededStockReports : public StockReportFixture
{
public:
    static void SetUpTestSuite()
    {
        StockReportFixture::SetUpTestSuite();
        Exec(QStringLiteral("INSERT INTO tblstock (ID, CODE, NAME) VALUES (101, 'K1', 'Kho 1'), (102, 'K2', 'Kho 2'), "
                            "(103, 'K3', 'Kho 3'), (104, 'K`4', 'Kho 4'), (105, 'K1', 'Kho 1 mới')"));
        Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE, NAME) VALUES (201, 'KH1', 'Khách Một'), (202, 'KH2', 'Khách Hai')"));
        Exec(QStringLiteral("INSERT INTO tblsupplier (ID, CODE, NAME) VALUES (211, 'NCC1', 'Nhà cung cấp Một')"));
        Exec(QStringLiteral("INSERT INTO tbljob (ID, CODE, NAME) VALUES (31, 'VV1', 'Vụ việc 1'), (32, 'VV2', 'Vụ việc, hai'), "
                            "(33, 'VV3', 'Vụ việc 3'), (34, 'VV4', 'Vụ việc 4'), (35, 'VV5', 'Vụ việc 3')"));
        Exec(QStringLiteral("INSERT INTO tbldepartment (ID, CODE, NAME) VALUES (41, 'BP1', 'Bộ phận bán hàng')"));
        AddItem(11, QStringLiteral("A"), QStringLiteral("Hàng A"));
        AddItem(12, QStringLiteral("B"), QStringLiteral("Hàng B"));
        AddItem(13, QStringLiteral("C"), QStringLiteral("Hàng C"));
        AddItem(14, QStringLiteral("D"), QStringLiteral("Hàng D"));
        AddItem(15, QStringLiteral("E"), QStringLiteral("Hàng E"));
        AddItem(16, QStringLiteral("F"), QStringLiteral("Hàng F"));
        // Item C counts in its base unit: its conversion row of rate 1 gives the receipts' price.
        Exec(QStringLiteral("INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE) VALUES (13, 1, 1, 1)"));

        // Vouchers of February 2025, stored against posting order.
        for (const auto &[id, day] : {std::pair{60, "2025-02-02"}, {61, "2025-02-03"}, {62, "2025-02-05"}, {63, "2025-02-08"},
                                      {64, "2025-02-10"}, {65, "2025-02-12"}, {66, "2025-02-14"}, {67, "2025-02-15"}})
            AddVoucher(id, QString::fromLatin1(day));
        AddVoucher(68, QStringLiteral("2025-02-16"), 2, 6);   // a customer's return
        const Line lines[] = {
            // Item A: 10 @ 100 in K1, 5 @ 100 in K2. Item E: 2 @ 50 in the second K1, 1 @ 50 in K`4.
            {601, 60, 11, true, "10", "100", K1},
            {602, 60, 11, true, "5", "100", K2},
            {603, 60, 15, true, "2", "50", K1Again},
            {604, 60, 15, true, "1", "50", KQuote},
            // Item B sold: 3 @ 150 (cost 100, discount 20) and 2 @ 80 (cost 60).
            {611, 61, 12, false, "3", "100", 6, nullptr, nullptr, "150", "20"},
            {612, 61, 12, false, "2", "60", 6, nullptr, nullptr, "80"},
            // Item C: batch L1 in two expiry dates, and lines without a batch.
            {621, 62, 13, true, "4", "10", 6, "L1", "2025-06-01", "12"},
            {622, 63, 13, true, "6", "10", 6, "L1", "2025-07-01", "14"},
            {623, 62, 13, true, "5", "20", 6, nullptr, nullptr, "20"},
            {624, 64, 13, false, "2", "10", 6, "L1", "2025-06-01"},
            {625, 64, 13, false, "1", "20", 6},
            // Item D by job: receipts of jobs 1, 2, 3 and 4, an issue of job 1.
            {631, 62, 14, true, "5", "10", 6, nullptr, nullptr, "0", "0", Job1},
            {632, 62, 14, true, "3", "10", 6, nullptr, nullptr, "0", "0", Job2},
            {633, 62, 14, true, "2", "10", 6, nullptr, nullptr, "0", "0", Job3},
            {634, 62, 14, true, "1", "10", 6, nullptr, nullptr, "0", "0", Job4},
            {635, 64, 14, false, "4", "10", 6, nullptr, nullptr, "0", "0", Job1},
            // Item F to and from the partners: 3 @ 10 out to customer 1, 1 back; 7 @ 10 in from
            // the supplier; 2 @ 10 out to the sales department.
            {641, 65, 16, true, "7", "10", 6, nullptr, nullptr, "0", "0", 0, Sup1, 2},
            {642, 66, 16, false, "3", "10", 6, nullptr, nullptr, "0", "0", 0, Cus1, 1, 41},
            {643, 68, 16, true, "1", "10", 6, nullptr, nullptr, "0", "0", 0, Cus1, 1},
            // A voucher with lines to two customers: 300 and 100 of its 400.
            {651, 67, 16, false, "1", "300", 6, nullptr, nullptr, "0", "0", 0, Cus1, 1},
            {652, 67, 16, false, "1", "100", 6, nullptr, nullptr, "0", "0", 0, Cus2, 1},
        };
        for (const Line &l : lines)
            AddStockLine(l);
        // Item A's receipt in K1 lies on a shelf; the one in K2 on none.
        Exec(QStringLiteral("INSERT INTO tbllocation (ID, NAME) VALUES (51, 'Kệ A')"));
        Exec(QStringLiteral("UPDATE tblstockreceive SET LOCATION_ID = 51 WHERE ID = 601"));
        // Revenue of C's issue of batch L1 (expiring 1 June) and of its issue without a batch.
        AddRevenue(64, 13, 624, QStringLiteral("50"));
        AddRevenue(64, 13, 625, QStringLiteral("30"));
        Exec(QStringLiteral("UPDATE tblinvoiceheader SET ITEMSAMOUNT = 400, TAXAMOUNT = 40, ORTHEREXPENSES = 0 WHERE ID = 67"));
        Exec(QStringLiteral("UPDATE tblinvoiceheader SET ITEMSAMOUNT = 50, TAXAMOUNT = 5, ORTHEREXPENSES = 0 WHERE ID = 68"));
        Exec(QStringLiteral("UPDATE tblinvoiceheader SET ITEMSAMOUNT = 30, TAXAMOUNT = 0, ORTHEREXPENSES = 2 WHERE ID = 66"));
    }

protected:
    static void AddStockLine(const Line &l)
    {
        auto text = [](const char *v) { return v ? u'\'' + QString::fromUtf8(v) + u'\'' : QStringLiteral("NULL"); };
        auto id = [](int v) { return v ? QString::number(v) : QStringLiteral("NULL"); };
        Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, STOCK_ID, "
                            "DEBITACCOUNT_ID, CREDITACCOUNT_ID, QTY_LOSS, PACKAGE, EXPIREDDATE, ITEMSAMOUNT, DISCOUNTAMOUNT, "
                            "JOB_ID, OBJECT_ID, OBJECTTYPE_ID, DEPARTMENT_ID) VALUES (%1, %2, %3, 1, %4, %5, %4 * %5, %6, %7, "
                            "%8, 0, %9, %10, %11, %12, %13, %14, %15, %16)")
                 .arg(l.id)
                 .arg(l.voucher)
                 .arg(l.item)
                 .arg(QString::fromLatin1(l.qty), QString::fromLatin1(l.cost))
                 .arg(l.stock)
                 .arg(l.receipt ? 6 : 10)
                 .arg(l.receipt ? 4 : 6)
                 .arg(text(l.package), text(l.expiry), QString::fromLatin1(l.price), QString::fromLatin1(l.discount),
                      id(l.job), id(l.object), id(l.objectType), id(l.department)));
    }
};

class StockByLocationTest : public SeededStockReports
{
protected:
    static TQorReportVars ByStock(const QString &stocks, bool showValue = true)
    {
        TQorReportVars v = Report(144, QStringLiteral("QorTONKHO.fr3"));
        v.ListStock = stocks;
        v.ShowValue = showValue;
        return v;
    }
};

TEST_F(StockByLocationTest, EachChosenStockWithLinesGetsAPairAndTheRowsTotalThem)
{
    const struct
    {
        const char *stocks;
        QStringList fields;            // the pair fields, in order
        const char *item, *qty1, *value1, *slg, *total;
    } cases[] = {
        // K3 has no line: no column. SLG and THÀNH TIỀN sum the pairs.
        {"101,102,103", {"K1", "K1_GT", "K2", "K2_GT", "SLG", "THÀNH TIỀN"}, "A", "10", "1000", "15", "1500"},
        // Without a choice: one pair over every stock.
        {"", {"TỒN KHO", "THÀNH TIỀN"}, "A", "15", "1500", "15", "1500"},
        // Two stocks of one code keep two columns; a backquote in a code is only a name.
        {"105,104", {"K1", "K1_GT", "K`4", "K`4_GT", "SLG", "THÀNH TIỀN"}, "E", "2", "100", "3", "150"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stocks);
        Shown shown = Preview(ByStock(QString::fromLatin1(c.stocks)));
        const QStringList fields = shown.rows.FieldNames();
        ASSERT_EQ(fields.mid(5), c.fields);
        const int row = RowOf(shown.rows, {{"CODE", QString::fromLatin1(c.item)}});
        ASSERT_GE(row, 0);
        EXPECT_EQ(Cell(shown.rows, row, fields[5].toUtf8().constData()), c.qty1);
        EXPECT_EQ(Cell(shown.rows, row, fields[6].toUtf8().constData()), c.value1);
        EXPECT_EQ(Cell(shown.rows, row, fields[fields.size() - 2].toUtf8().constData()), c.slg);
        EXPECT_EQ(Cell(shown.rows, row, fields.last().toUtf8().constData()), c.total);
    }
}

// A transfer of 4 of item A at 100 from K1 to K2 on 20 February, typed on either side (type 10
// keeps K1 as its own store, type 15 keeps K2): K1 holds 10 - 4 = 6 (600), K2 5 + 4 = 9 (900).
TEST_F(StockByLocationTest, ATransferLeavesOneStockAndArrivesInTheOther)
{
    const struct
    {
        int type, screen, own, other;
    } sides[] = {{10, 6, K1, K2}, {15, 2, K2, K1}};
    for (const auto &side : sides) {
        SCOPED_TRACE(side.type);
        AddVoucher(69, QStringLiteral("2025-02-20"), side.screen, side.type);
        Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, STOCK_ID, "
                            "STOCKISSUE_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, QTY_LOSS) VALUES (691, 69, 11, 1, 4, 100, 400, %1, "
                            "%2, 6, 6, 0)")
                 .arg(side.own)
                 .arg(side.other));
        Shown shown = Preview(ByStock(QStringLiteral("101,102")));
        Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE ID = 691; DELETE FROM tblinvoiceheader WHERE ID = 69"));
        const int row = RowOf(shown.rows, {{"CODE", QStringLiteral("A")}});
        ASSERT_GE(row, 0);
        EXPECT_EQ(Cell(shown.rows, row, "K1"), "6");
        EXPECT_EQ(Cell(shown.rows, row, "K1_GT"), "600");
        EXPECT_EQ(Cell(shown.rows, row, "K2"), "9");
        EXPECT_EQ(Cell(shown.rows, row, "K2_GT"), "900");
        EXPECT_EQ(Cell(shown.rows, row, "SLG"), "15");
    }
}

// The table laid out on the template: the pair headers, the value columns and Memo15 follow
// ShowValue; a wide table starts at the left margin.
TEST_F(StockByLocationTest, TheTableFollowsTheStocksAndShowValue)
{
    auto headers = [this] {
        QStringList texts;
        for (const auto &o : module->rpt.FindBand(QStringLiteral("PageHeader1"))->objects)
            texts << static_cast<rpt::MemoView &>(*o).text;
        return texts;
    };
    Preview(ByStock(QStringLiteral("101,102"), true));
    EXPECT_EQ(headers(), (QStringList{"STT", "MÃ HÀNG", "TÊN HÀNG", "\u0110VT", "K1", "SLG", "THÀNH TIỀN", "K2", "SLG",
                                      "THÀNH TIỀN", "TỒN KHO", "SLG", "THÀNH TIỀN"}));
    rpt::MemoView *memo15 = module->rpt.FindMemo(QStringLiteral("Memo15"));
    ASSERT_NE(memo15, nullptr);
    EXPECT_TRUE(memo15->visible);
    // F = 11 fields: left = 523.465 - ((11 - 4) / 2 * 160 + 502.56) / 2 = -8.815, clamped to 0.
    const rpt::ReportObject &first = *module->rpt.FindBand(QStringLiteral("PageHeader1"))->objects.front();
    EXPECT_DOUBLE_EQ(first.bounds.left(), 0.0);

    Preview(ByStock(QStringLiteral("101,102"), false));
    EXPECT_EQ(headers(), (QStringList{"STT", "MÃ HÀNG", "TÊN HÀNG", "\u0110VT", "K1", "K2", "TỒN KHO"}));
    EXPECT_FALSE(module->rpt.FindMemo(QStringLiteral("Memo15"))->visible);
    // left = 523.465 - ((11 - 4) / 2 * 110 + 502.56) / 2 = 79.685
    EXPECT_NEAR(module->rpt.FindBand(QStringLiteral("PageHeader1"))->objects.front()->bounds.left(), 79.685, 1e-9);

    // Mode 2 adds the batch and expiry columns; without lines in the stocks chosen the table is
    // laid out with no row.
    TQorReportVars batches = ByStock(QStringLiteral("103"));
    batches.ReportID = 228;
    batches.ID = Variant(228, QStringLiteral("QorTONKHO2.fr3"));
    Shown empty = Preview(batches);
    EXPECT_EQ(empty.rows.RecordCount(), 0);
    EXPECT_EQ(empty.rows.FieldNames().mid(5), (QStringList{"PACKAGE", "EXPIREDDATE", "SLG", "THÀNH TIỀN"}));
    EXPECT_EQ(headers().mid(4, 2), (QStringList{"LÔ", "HẠN SD"}));
}

// By location, each stock's pair splits by the shelf the goods lie on.
TEST_F(StockByLocationTest, LocationsSplitTheRows)
{
    TQorReportVars v = ByStock(QStringLiteral("101,102"));
    v.ReportID = 227;
    v.ID = Variant(227, QStringLiteral("QorTONKHO2.fr3"));
    v.Inventory.ListIDs = QStringLiteral("11");
    Shown shown = Preview(v);
    ASSERT_EQ(shown.rows.RecordCount(), 2);
    const struct
    {
        const char *location, *k1, *k2, *slg, *value;
    } expected[] = {{"NULL", "0", "5", "5", "500"}, {"Kệ A", "10", "0", "10", "1000"}};
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Cell(shown.rows, r, "LOCATION"), QString::fromUtf8(expected[r].location));
        EXPECT_EQ(Cell(shown.rows, r, "K1"), expected[r].k1);
        EXPECT_EQ(Cell(shown.rows, r, "K2"), expected[r].k2);
        EXPECT_EQ(Cell(shown.rows, r, "SLG"), expected[r].slg);
        EXPECT_EQ(Cell(shown.rows, r, "THÀNH TIỀN"), expected[r].value);
    }
}

// The group footer sums each column under it: quantities under quantities, values under values.
TEST_F(StockByLocationTest, TheGroupFooterSumsEachColumnUnderIt)
{
    QStringList footer;
    whilePreviewed = [&] {
        for (const rpt::PreparedPage &page : module->rpt.Prepared().pages)
            for (const rpt::PreparedItem &item : page.items)
                if (item.bandKind == rpt::BandKind::GroupFooter && !item.text.trimmed().isEmpty())
                    footer << item.text;
    };
    Preview(ByStock(QStringLiteral("101,102")));
    whilePreviewed = nullptr;
    // Item A alone lies in K1 and K2: 10 @ 100 and 5 @ 100, 15 and 1,500 in all.
    EXPECT_EQ(footer, (QStringList{"10,00", "1.000,00", "5,00", "500,00", "15,00", "1.500,00"}));
}

TEST_F(StockByLocationTest, ATemplateWithoutTheNamedObjectsIsRefusedByName)
{
    QTemporaryDir folder;
    const QString original = QStringLiteral(QOR_REPORT_TEMPLATES "/QorTONKHO.fr3");
    QFile in(original);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(in.readAll());
    const struct
    {
        QString from, to, named;
    } cases[] = {
        {QStringLiteral("name=\"Memo15\""), QStringLiteral("name=\"Memo16\""), QStringLiteral("\"Memo15\"")},
        {QStringLiteral("name=\"GroupFooter1\""), QStringLiteral("name=\"GroupFooter2\""), QStringLiteral("\"GroupFooter1\"")},
        // A damaged file names itself.
        {QStringLiteral("</QorReport>"), QString(), QStringLiteral("tonkho.fr3")},
    };
    const TQorReportVars v = ByStock(QStringLiteral("101"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        const QString path = folder.filePath(QStringLiteral("tonkho.fr3"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QString(xml).replace(c.from, c.to).toUtf8());
        out.close();
        const QString stored = Scalar(QStringLiteral("SELECT FILE FROM tblreport WHERE ID = %1").arg(v.ID)).toString();
        Exec(QStringLiteral("UPDATE tblreport SET FILE = '%1' WHERE ID = %2").arg(SqlEscape(path)).arg(v.ID));
        Shown shown = Run(v);
        Exec(QStringLiteral("UPDATE tblreport SET FILE = '%1' WHERE ID = %2").arg(SqlEscape(stored)).arg(v.ID));
        EXPECT_EQ(shown.previews, 0);
        ASSERT_EQ(shown.messages.size(), 1);
        EXPECT_TRUE(shown.messages[0].contains(c.named)) << shown.messages[0].toStdString();
    }
}

TEST_F(StockByLocationTest, ThePageIsPrinted)
{
    TQorReportVars v = ByStock(QStringLiteral("101,102,103"));
    v.StockName = QStringLiteral("K1, K2, K3");
    QStringList messages;
    const QString printed = PrintToPdf(v, QStringLiteral("stock-by-location"), &messages);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    for (const char *expected : {"BÁO CÁO TỒN KHO", "MÃ HÀNG", "TỒN KHO", "Hàng A", "1.500", "Cộng:"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(expected))) << expected << "\n" << printed.toStdString();
}

class MarginTest : public SeededStockReports
{
};

// Revenue belongs to the batch and expiry of the stock line it was booked against; a line
// without a batch keeps its own; the latest receipt's price comes per batch.
TEST_F(MarginTest, BatchRowsCarryTheirOwnRevenue)
{
    const struct
    {
        const char *package, *expiry, *qtyN, *qtyX, *qtyTC, *dt, *cl, *price;
    } expected[] = {
        {"NULL", "NULL", "5", "1", "4", "30", "10", "20"},
        {"L1", "2025-06-01", "4", "2", "2", "50", "30", "14"},
        {"L1", "2025-07-01", "6", "0", "6", "NULL", "NULL", "14"},
    };
    TQorReportVars v = Report(195, QStringLiteral("QorTHN-X-T - LO2.fr3"));
    v.Inventory.ListIDs = QStringLiteral("13");
    Shown shown = Preview(v, 6);
    ASSERT_EQ(shown.rows.RecordCount(), 3);
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const auto &e = expected[r];
        EXPECT_EQ(Cell(shown.rows, r, "PACKAGE"), e.package);
        EXPECT_EQ(Cell(shown.rows, r, "EXPIREDDATE").left(10), QString::fromLatin1(e.expiry).left(10));
        EXPECT_EQ(Cell(shown.rows, r, "QTY_N"), e.qtyN);
        EXPECT_EQ(Cell(shown.rows, r, "QTY_X"), e.qtyX);
        EXPECT_EQ(Cell(shown.rows, r, "QTY_TC"), e.qtyTC);
        EXPECT_EQ(Cell(shown.rows, r, "DT"), e.dt);
        EXPECT_EQ(Cell(shown.rows, r, "CL"), e.cl);
        EXPECT_EQ(Cell(shown.rows, r, "ITEMSAMOUNT"), e.price);
    }
}

TEST_F(MarginTest, SortQuestionOrdersByNameOrCode)
{
    // Hàng A ... Hàng F have codes A ... F: both orders agree, so sort the codes' reverse.
    Exec(QStringLiteral("UPDATE tblinventory SET NAME = CONCAT('Z', 20 - ID) WHERE ID BETWEEN 11 AND 16"));
    TQorReportVars v = Report(195, QStringLiteral("QorTHN-X-T - LO2.fr3"));
    v.Inventory.ListIDs = QStringLiteral("11,12,16");
    Shown byName = Preview(v, 6);
    Shown byCode = Preview(v, 7);
    Exec(QStringLiteral("UPDATE tblinventory SET NAME = CONCAT('Hàng ', CODE) WHERE ID BETWEEN 11 AND 16"));
    auto codes = [](const Shown &s) {
        QStringList list;
        for (int r = 0; r < s.rows.RecordCount(); ++r)
            list << Cell(s.rows, r, "CODE");
        return list;
    };
    EXPECT_EQ(codes(byName), (QStringList{"F", "B", "A"}));
    EXPECT_EQ(codes(byCode), (QStringList{"A", "B", "F"}));
}

TEST_F(MarginTest, JobColumnsFollowTheChosenJobsAtLeastTheReportsCount)
{
    const struct
    {
        int command;
        const char *file, *receiving, *issuing;
        QStringList receivingColumns, receivingValues, issuingValues;
        QHash<QString, QString> variables;
    } cases[] = {
        // Three receiving jobs under 219 (one of each): three columns; job 4 is "other".
        {219, "BCTHN-X-T - VV.fr3", "31,32,33", "31", {"QTY_V_N0", "QTY_V_N1", "QTY_V_N2", "QTY_V_N_OTHER"},
         {"5", "3", "2", "1"}, {"4", "0"},
         {{"QTY_V_N0", "Vụ việc 1"}, {"QTY_V_N1", "Vụ việc, hai"}, {"QTY_V_N2", "Vụ việc 3"}, {"QTY_V_X0", "Vụ việc 1"}}},
        // 220 pads to two and three columns; the padding columns are 0 with empty captions.
        {220, "BCTHN-X-T - VV4-5.fr3", "32", "31", {"QTY_V_N0", "QTY_V_N1", "QTY_V_N_OTHER"}, {"3", "0", "8"}, {"4", "0", "0", "0"},
         {{"QTY_V_N0", "Vụ việc, hai"}, {"QTY_V_N1", ""}, {"QTY_V_X1", ""}, {"QTY_V_X2", ""}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        TQorReportVars v = Report(c.command, QString::fromLatin1(c.file));
        v.CardDetails1.ListIDs = QString::fromLatin1(c.receiving);
        v.CardDetails2.ListIDs = QString::fromLatin1(c.issuing);
        v.Inventory.ListIDs = QStringLiteral("14");
        Shown shown = Preview(v);
        ASSERT_EQ(shown.rows.RecordCount(), 1);
        QStringList receiving, values, issuing;
        for (const QString &f : shown.rows.FieldNames())
            if (f.startsWith(QStringLiteral("QTY_V_N"))) {
                receiving << f;
                values << Cell(shown.rows, 0, f.toLatin1().constData());
            } else if (f.startsWith(QStringLiteral("QTY_V_X"))) {
                issuing << Cell(shown.rows, 0, f.toLatin1().constData());
            }
        EXPECT_EQ(receiving, c.receivingColumns);
        EXPECT_EQ(values, c.receivingValues);
        EXPECT_EQ(issuing, c.issuingValues);
        for (auto it = c.variables.begin(); it != c.variables.end(); ++it)
            EXPECT_EQ(shown.vars.value(it.key()).toString(), it.value()) << it.key().toStdString();
    }
    // A damaged job list never reaches the server.
    TQorReportVars damaged = Report(219, QStringLiteral("BCTHN-X-T - VV.fr3"));
    damaged.CardDetails1.ListIDs = QStringLiteral("31) OR (1=1");
    Shown refused = Run(damaged);
    EXPECT_EQ(refused.previews, 0);
    EXPECT_EQ(refused.messages.size(), 1);
}

class SalesProfitTest : public SeededStockReports
{
};

TEST_F(SalesProfitTest, RowsAndTotalsOfTheSalesProfit)
{
    TQorReportVars v = Report(196, QStringLiteral("BCTH-BH-LO.fr3"));
    v.Inventory.ListIDs = QStringLiteral("12");
    Shown shown = Preview(v);
    ASSERT_EQ(shown.rows.RecordCount(), 2);
    const struct
    {
        const char *qty, *sales, *cost, *profit;
    } rows[] = {{"3", "430", "300", "130"}, {"2", "160", "120", "40"}};
    for (int r = 0; r < 2; ++r) {
        const int row = RowOf(shown.rows, {{"QTY", QString::fromLatin1(rows[r].qty)}});
        ASSERT_GE(row, 0);
        EXPECT_EQ(Cell(shown.rows, row, "TOTAL_SALES"), rows[r].sales);
        EXPECT_EQ(Cell(shown.rows, row, "TOTAL_COST"), rows[r].cost);
        EXPECT_EQ(Cell(shown.rows, row, "PROFIT"), rows[r].profit);
    }
    EXPECT_EQ(Number(shown.vars.value(QStringLiteral("TOTALSALES"))), "590");
    EXPECT_EQ(Number(shown.vars.value(QStringLiteral("TOTALDISCOUNT"))), "20");
    EXPECT_EQ(Number(shown.vars.value(QStringLiteral("LAI"))), "170");
    EXPECT_EQ(Number(shown.vars.value(QStringLiteral("TYLELAI"))), "28.81");
    EXPECT_EQ(shown.vars.value(QStringLiteral("CURRENCY2")).toString(), "đồng");

    // No dates chosen: the working period. Dates that end before they start, or goods without
    // sales: no row, every total 0, the rate too.
    const struct
    {
        const char *items, *date1, *date2;
        int rows;
        const char *sales;
    } cases[] = {
        {"12", nullptr, nullptr, 2, "590"},
        {"12", "2025-02-28", "2025-02-01", 0, "0"},
        {"11", "2025-02-01", "2025-02-28", 0, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.items);
        SCOPED_TRACE(c.date1 ? c.date1 : "no dates");
        v.Inventory.ListIDs = QString::fromLatin1(c.items);
        v.Date1 = c.date1 ? Day(QString::fromLatin1(c.date1)) : QDateTime();
        v.Date2 = c.date2 ? Day(QString::fromLatin1(c.date2)) : QDateTime();
        Shown other = Preview(v);
        EXPECT_EQ(other.rows.RecordCount(), c.rows);
        EXPECT_EQ(Number(other.vars.value(QStringLiteral("TOTALSALES"))), c.sales);
        if (c.rows == 0)
            for (const char *name : {"LAI", "TYLELAI"})
                EXPECT_EQ(Number(other.vars.value(QLatin1String(name))), "0") << name;
    }
}

// The receipts by bill date keep only goods with conversion rows; their totals are exact and the
// rate is 0 without sales.
TEST_F(SalesProfitTest, ReceiptsByDateOfGoodsWithConversionRows)
{
    TQorReportVars v = Report(197, QStringLiteral("BCTH-NHAPHANG-LO.fr3"));
    v.Inventory.ListIDs = QStringLiteral("11,13");
    Shown shown = Preview(v);
    // Hàng A has no conversion row: only Hàng C's three receipts (4 @ 10, 5 @ 20, 6 @ 10).
    ASSERT_EQ(shown.rows.RecordCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(Cell(shown.rows, r, "ITEM_CODE"), "C");
    EXPECT_EQ(Number(shown.vars.value(QStringLiteral("ITEM_COUNT"))), "3");
    EXPECT_EQ(Number(shown.vars.value(QStringLiteral("TOTALUNITCOST"))), "200");
    EXPECT_EQ(Number(shown.vars.value(QStringLiteral("TOTALSALES"))), "0");
    EXPECT_EQ(Number(shown.vars.value(QStringLiteral("LAI"))), "-200");
    EXPECT_EQ(Number(shown.vars.value(QStringLiteral("TYLELAI"))), "0");
    EXPECT_EQ(Cell(shown.rows, 0, "INTERREST_RATE"), "0");
}

class MonthTest : public SeededStockReports
{
public:
    static void SetUpTestSuite()
    {
        SeededStockReports::SetUpTestSuite();
        // Stock receipts (screen type 2) of February 2024: 1,000 and 500 on the 3rd, 300 in K1 on
        // the 4th; another company's 9,999 and another period's 777 on the 3rd.
        const struct
        {
            int id, company, period;
            const char *day, *amount;
            int stock, job;
        } vouchers[] = {
            {80, 1, 1, "2024-02-03", "1000", 6, Job3},   {81, 1, 1, "2024-02-03", "500", 6, Job3Again},
            {82, 1, 1, "2024-02-04", "300", K1, Job1},   {83, 2, 1, "2024-02-03", "9999", 6, Job1},
            {84, 1, 2, "2024-02-03", "777", 6, Job1},
        };
        for (const auto &v : vouchers) {
            Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                                "SCREENTYPE_ID, CODE, NAME) VALUES (%1, %2, %3, '%4', '%4', 3, 2, 'N%1', 'Nhập')")
                     .arg(v.id)
                     .arg(v.company)
                     .arg(v.period)
                     .arg(QString::fromLatin1(v.day)));
            AddStockLine({v.id * 10, v.id, 11, true, v.amount, "1", v.stock, nullptr, nullptr, "0", "0", v.job});
        }
    }

protected:
    static TQorReportVars February(int command, int year)
    {
        TQorReportVars v = Report(command, QStringLiteral("Qor") + (command == 107 || command == 108 ? QStringLiteral("HH") : QStringLiteral("VV"))
                                               + QStringLiteral("-TT.fr3"));
        v.Date1 = Day(QStringLiteral("%1-02-01").arg(year));
        v.Date2 = Day(QStringLiteral("%1-02-%2").arg(year).arg(QDate(year, 2, 1).daysInMonth()));
        return v;
    }

    Shown Month(int command, int year, bool clerk = false)
    {
        SessionInfo[lrPeriodStart] = QDate(year, 1, 1);
        SessionInfo[lrPeriodEnd] = QDate(year, 12, 31);
        UserDetails.IsAdmin = !clerk;
        const QString saved = UserStockIDList;
        if (clerk)
            UserStockIDList = QStringLiteral("6");
        Shown shown = Preview(February(command, year));
        UserStockIDList = saved;
        return shown;
    }
};

TEST_F(MonthTest, DaysOfTheMonthWithTheCompanysValues)
{
    const struct
    {
        int year;
        bool clerk;
        int rows;
        const char *day3, *day4;
    } cases[] = {
        {2024, false, 29, "1500", "300"},
        // A clerk limited to the template's store does not see K1's receipt.
        {2024, true, 29, "1500", "NULL"},
        {2023, false, 28, "NULL", "NULL"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.year);
        SCOPED_TRACE(c.clerk);
        Shown shown = Month(107, c.year, c.clerk);
        ASSERT_EQ(shown.rows.RecordCount(), c.rows);
        EXPECT_EQ(Cell(shown.rows, 2, "DAY"), "3");
        EXPECT_EQ(Cell(shown.rows, 2, "TOTAL"), c.day3);
        EXPECT_EQ(Cell(shown.rows, 3, "TOTAL"), c.day4);
        EXPECT_EQ(shown.vars.value(QStringLiteral("CURRENCY")).toString(), "\u0110ơn vị tính: đồng");
    }
}

// The stocks checked in the filter count together; a stock left out does not.
TEST_F(MonthTest, TheCheckedStocksCountTogether)
{
    SessionInfo[lrPeriodStart] = QDate(2024, 1, 1);
    SessionInfo[lrPeriodEnd] = QDate(2024, 12, 31);
    UserDetails.IsAdmin = true;
    const struct
    {
        const char *stocks;
        int first;   // the list's first checked stock, as the filter form names it
        const char *day3, *day4;
    } cases[] = {{"6,101", 6, "1500", "300"}, {"6", 6, "1500", "NULL"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stocks);
        TQorReportVars v = February(107, 2024);
        v.ListStock = QString::fromLatin1(c.stocks);
        v.StockID = c.first;
        Shown shown = Preview(v);
        ASSERT_EQ(shown.rows.RecordCount(), 29);
        EXPECT_EQ(Cell(shown.rows, 2, "TOTAL"), c.day3);
        EXPECT_EQ(Cell(shown.rows, 3, "TOTAL"), c.day4);
    }
}

// One voucher of each kind on the 10th of February 2023: a purchase of 4,000,000 and a stock
// receipt of 200,000 are received; a sale of 30,000 and a stock issue of 1,000 are issued.
TEST_F(MonthTest, EachVoucherKindFeedsItsSide)
{
    const struct
    {
        int id, screen;
        const char *amount;
    } vouchers[] = {{86, 1, "4000000"}, {87, 2, "200000"}, {88, 5, "30000"}, {89, 6, "1000"}};
    for (const auto &v : vouchers) {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                            "SCREENTYPE_ID, CODE, NAME) VALUES (%1, 1, 1, '2023-02-10', '2023-02-10', 3, %2, 'M%1', 'Loại %2')")
                     .arg(v.id)
                     .arg(v.screen));
        AddStockLine({v.id * 10, v.id, 11, v.screen <= 2, v.amount, "1", 6, nullptr, nullptr, "0", "0", Job1});
    }
    const struct
    {
        int command;
        const char *day10;
    } cases[] = {
        {107, "4200000"},   // 4,000,000 + 200,000
        {108, "31000"},     // 30,000 + 1,000
        {111, "4200000"},
        {112, "31000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        Shown shown = Month(c.command, 2023);
        ASSERT_EQ(shown.rows.RecordCount(), 28);
        const dac::DataSet &rows = shown.rows;
        TQorDecimal total;
        for (int col = 1; col < rows.FieldCount(); ++col)
            total += TQorDecimal::FromVariant(rows.Cell(9, col));
        EXPECT_EQ(total.ToString(), c.day10);
    }
    Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE INVOICEHEADER_ID BETWEEN 86 AND 89;"
                        "DELETE FROM tblinvoiceheader WHERE ID BETWEEN 86 AND 89"));
}

// The goods month report draws its chart: the 3rd's bar (1,500) reaches half the chart's height,
// the 4th's (300, a fifth of it) does not, the 5th has none.
TEST_F(MonthTest, TheGoodsMonthReportDrawsItsChart)
{
    QImage chart;
    whilePreviewed = [&] {
        for (const rpt::PreparedPage &page : module->rpt.Prepared().pages)
            for (const rpt::PreparedItem &item : page.items)
                if (item.kind == rpt::PreparedItem::Kind::Picture && !item.image.isNull())
                    chart = item.image;
    };
    Month(107, 2024);
    whilePreviewed = nullptr;
    ASSERT_FALSE(chart.isNull());
    const int middle = chart.height() / 2;
    auto barAt = [&](int ADay) {
        const auto [left, width] = MonthChartBar(ADay, 29, chart.width());
        return QColor(chart.pixel(left + width / 2, middle)) == MonthChartBarColour;
    };
    EXPECT_TRUE(barAt(3));
    EXPECT_FALSE(barAt(4));
    EXPECT_FALSE(barAt(5));
}

// A year chosen spreads the values over its twelve months, a quarter over its three, each month's
// value the sum of its receipts: January 700; March 250 + 50 = 300; December 1,000; a sale of
// March is the other side's. The preview shows the page's whole width, the values' column with it.
TEST_F(MonthTest, AYearIsTwelveMonthRowsAndThePreviewShowsTheirValues)
{
    const struct
    {
        int id, screen;
        const char *day, *amount;
    } vouchers[] = {{91, 2, "2022-01-15", "700"}, {92, 2, "2022-03-01", "250"}, {93, 1, "2022-03-31", "50"},
                    {94, 2, "2022-12-31", "1000"}, {95, 5, "2022-03-10", "99"}};
    for (const auto &v : vouchers) {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                            "SCREENTYPE_ID, CODE, NAME) VALUES (%1, 1, 1, '%2', '%2', 3, %3, 'Y%1', 'Năm')")
                 .arg(v.id)
                 .arg(QString::fromLatin1(v.day))
                 .arg(v.screen));
        AddStockLine({v.id * 10, v.id, 11, v.screen <= 2, v.amount, "1", 6, nullptr, nullptr, "0", "0", Job1});
    }
    SessionInfo[lrPeriodStart] = QDate(2022, 1, 1);
    SessionInfo[lrPeriodEnd] = QDate(2022, 12, 31);
    UserDetails.IsAdmin = true;
    bool fits = false;
    whilePreviewed = [&fits] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<rpt::ReportPreview *>(w)) {
                QApplication::processEvents();
                auto *area = preview->findChild<QScrollArea *>();
                // The page's whole width in sight, and fitted to it rather than shrunk to a stamp.
                fits = area && area->horizontalScrollBar()->maximum() == 0
                       && area->widget()->width() <= area->viewport()->width()
                       && area->widget()->width() >= area->viewport()->width() * 9 / 10;
            }
    };
    const struct
    {
        const char *from, *to;
        QStringList months, totals;
    } cases[] = {
        {"2022-01-01", "2022-12-31", QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12").split(u' '),
         QStringLiteral("700 NULL 300 NULL NULL NULL NULL NULL NULL NULL NULL 1000").split(u' ')},
        {"2022-01-01", "2022-03-31", {"1", "2", "3"}, {"700", "NULL", "300"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to);
        TQorReportVars v = February(107, 2022);
        v.Date1 = Day(QString::fromLatin1(c.from));
        v.Date2 = Day(QString::fromLatin1(c.to));
        fits = false;
        Shown shown = Preview(v);
        QStringList months, totals;
        for (int r = 0; r < shown.rows.RecordCount(); ++r) {
            months << Cell(shown.rows, r, "DAY");
            totals << Cell(shown.rows, r, "TOTAL");
        }
        EXPECT_EQ(months, c.months);
        EXPECT_EQ(totals, c.totals);
        EXPECT_EQ(shown.vars.value(QStringLiteral("PERIODUNIT")).toString(), "Tháng");
        EXPECT_TRUE(fits) << "the page is not fitted to the preview's width";
    }
    whilePreviewed = nullptr;

    // The jobs' report counts by month alike; the printed year reads "Tháng" over its rows.
    TQorReportVars year = February(111, 2022);
    year.Date1 = Day(QStringLiteral("2022-01-01"));
    year.Date2 = Day(QStringLiteral("2022-12-31"));
    Shown jobs = Preview(year);
    ASSERT_EQ(jobs.rows.RecordCount(), 12);
    EXPECT_EQ(Cell(jobs.rows, 2, "Vụ việc 1"), "300");
    EXPECT_EQ(Cell(jobs.rows, 11, "Vụ việc 1"), "1000");
    TQorReportVars goods = February(107, 2022);
    goods.Date1 = year.Date1;
    goods.Date2 = year.Date2;
    const QString printed = PrintToPdf(goods, QStringLiteral("goods-by-month-of-a-year"));
    for (const char *expected : {"Tháng", "700,00", "300,00", "1.000,00"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(expected))) << expected << "\n" << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Ngày"))) << printed.toStdString();

    // A month keeps its days.
    EXPECT_EQ(Month(107, 2024).vars.value(QStringLiteral("PERIODUNIT")).toString(), "Ngày");
    Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE INVOICEHEADER_ID BETWEEN 91 AND 95;"
                        "DELETE FROM tblinvoiceheader WHERE ID BETWEEN 91 AND 95"));
}

TEST_F(MonthTest, EachJobIsAColumnNamedAfterIt)
{
    Shown shown = Month(111, 2024);
    ASSERT_EQ(shown.rows.RecordCount(), 29);
    // Two jobs named "Vụ việc 3" keep their own columns.
    EXPECT_EQ(Cell(shown.rows, 2, "Vụ việc 3"), "1000");
    EXPECT_EQ(Cell(shown.rows, 2, "Vụ việc 3_1"), "500");
    EXPECT_EQ(Cell(shown.rows, 3, "Vụ việc 1"), "300");
    EXPECT_EQ(Cell(shown.rows, 2, "Vụ việc 1"), "0");
    EXPECT_EQ(shown.vars.value(QStringLiteral("CURRENCY")).toString(), "đồng");
    // Each job is a column of the printed table.
    QStringList messages;
    const QString printed = PrintToPdf(February(111, 2024), QStringLiteral("jobs-by-month"), &messages);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    for (const char *expected : {"Vụ việc 3", "Vụ việc 3_1", "1.000", "500"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(expected))) << expected << "\n" << printed.toStdString();
}

// The jobs' chart under the table: a stacked bar series per job column, titled with the column's
// name, marks hidden, 3-D off, a point per day labelled with the day; it prints in the summary.
TEST_F(MonthTest, TheJobsChartStacksASeriesPerJob)
{
    std::vector<rpt::ChartSeries> series;
    bool threeD = true, printed = false;
    QString boundTo;
    whilePreviewed = [&] {
        const auto *chart = dynamic_cast<const rpt::ChartView *>(RptMod->rpt.FindObject(QStringLiteral("ChartJobs")));
        ASSERT_NE(chart, nullptr);
        series = chart->series;
        threeD = chart->threeD;
        boundTo = chart->dataSet;
        for (const rpt::PreparedPage &page : RptMod->rpt.Prepared().pages)
            for (const rpt::PreparedItem &item : page.items)
                printed = printed || (item.bandKind == rpt::BandKind::ReportSummary && item.kind == rpt::PreparedItem::Kind::Picture);
    };
    const Shown shown = Month(111, 2024);
    whilePreviewed = nullptr;
    EXPECT_TRUE(printed);
    EXPECT_FALSE(threeD);
    EXPECT_EQ(boundTo, "frxJobMonth");
    ASSERT_EQ(int(series.size()), shown.rows.FieldCount() - 1) << "one series per field after DAY";
    const auto titled = [&series](const QString &title) -> const rpt::ChartSeries * {
        for (const rpt::ChartSeries &s : series)
            if (s.title == title)
                return &s;
        return nullptr;
    };
    for (const rpt::ChartSeries &s : series) {
        EXPECT_EQ(s.kind, rpt::ChartSeries::Kind::StackedBar) << s.title.toStdString();
        EXPECT_FALSE(s.showMarks);
        ASSERT_EQ(s.values.size(), 29) << "a point per day of February 2024";
        EXPECT_EQ(s.labels.first(), "1");
        EXPECT_EQ(s.labels.last(), "29");
    }
    // The receipts of the 3rd: 1,000 for the first "Vụ việc 3", 500 for its namesake; 300 on the 4th.
    ASSERT_TRUE(titled(QStringLiteral("Vụ việc 3")) && titled(QStringLiteral("Vụ việc 3_1")) && titled(QStringLiteral("Vụ việc 1")));
    EXPECT_EQ(titled(QStringLiteral("Vụ việc 3"))->values.at(2), 1000);
    EXPECT_EQ(titled(QStringLiteral("Vụ việc 3_1"))->values.at(2), 500);
    EXPECT_EQ(titled(QStringLiteral("Vụ việc 1"))->values.at(3), 300);
    EXPECT_EQ(titled(QStringLiteral("Vụ việc 1"))->values.at(2), 0);
}

class ByObjectTest : public SeededStockReports
{
};

// Each customer of a voucher gets the share its lines carry, a return counts against the
// customer, and a voucher is never counted whole twice.
TEST_F(ByObjectTest, VouchersOfEachCustomerWithTheirShare)
{
    TQorReportVars v = Report(118, QStringLiteral("QorKH-HD.fr3"));
    v.Objects.CardType = ctCustomer;
    v.Objects.TextDisplay = QStringLiteral("Tất cả");
    Shown all = Preview(v);
    // The supplier's voucher has no customer: it stands apart under an empty name.
    dac::DataSet shown;
    for (const QString &f : all.rows.FieldNames())
        shown.AddField(f, dac::FieldType::String);
    for (int r = 0; r < all.rows.RecordCount(); ++r)
        if (Cell(all.rows, r, "CCUS") != QLatin1String("NULL")) {
            std::vector<QVariant> row;
            for (int c = 0; c < all.rows.FieldCount(); ++c)
                row.push_back(all.rows.Cell(r, c));
            shown.AppendRow(std::move(row));
        }
    const struct
    {
        const char *customer, *voucher, *items, *tax, *total;
    } expected[] = {
        {"KH2", "CT67", "100", "10", "110"},
        {"KH1", "CT66", "30", "0", "32"},
        {"KH1", "CT67", "300", "30", "330"},
        {"KH1", "CT68", "-50", "-5", "-55"},
    };
    ASSERT_EQ(shown.RecordCount(), 4);
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Cell(shown, r, "CCUS"), expected[r].customer);
        EXPECT_EQ(Cell(shown, r, "CODE"), expected[r].voucher);
        EXPECT_EQ(Cell(shown, r, "ITEMSAMOUNT"), expected[r].items);
        EXPECT_EQ(Cell(shown, r, "TAXAMOUNT"), expected[r].tax);
        EXPECT_EQ(Cell(shown, r, "TOTAL"), expected[r].total);
    }
    EXPECT_EQ(all.vars.value(QStringLiteral("INVENTORY")).toString(), "Khách hàng: Tất cả");
}

TEST_F(ByObjectTest, GoodsPerCustomerSupplierAndDepartment)
{
    const struct
    {
        int command;
        const char *file;
        TQorCardType kind;
        const char *owner, *qtyN, *qtyX, *qtyTC, *tc, *label;
    } cases[] = {
        // Customer 1: 3 @ 10 and 1 @ 300 out, 1 @ 10 back.
        {119, "BCTH-HH-KH.fr3", ctCustomer, "Khách Một", "1", "4", "3", "320", "Khách hàng: "},
        // The supplier's 7 in are its "X" side.
        {140, "BCTH-HH-KH.fr3", ctSupplier, "Nhà cung cấp Một", "0", "7", "7", "70", "Nhà cung cấp: "},
        // Only the line with a department.
        {136, "BCTH-HH-KH.fr3", ctUnknown, "Bộ phận bán hàng", "0", "3", "3", "30", "Bộ phận: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        TQorReportVars v = Report(c.command, QString::fromLatin1(c.file));
        v.Objects.CardType = c.kind;
        v.Inventory.ListIDs = QStringLiteral("16");
        Shown shown = Preview(v);
        const int row = RowOf(shown.rows, {{"NCUS", QString::fromUtf8(c.owner)}});
        ASSERT_GE(row, 0);
        EXPECT_EQ(Cell(shown.rows, row, "QTY_N"), c.qtyN);
        EXPECT_EQ(Cell(shown.rows, row, "QTY_X"), c.qtyX);
        EXPECT_EQ(Cell(shown.rows, row, "QTY_TC"), c.qtyTC);
        EXPECT_EQ(Cell(shown.rows, row, "TC"), c.tc);
        EXPECT_TRUE(shown.vars.value(QStringLiteral("INVENTORY")).toString().startsWith(QString::fromUtf8(c.label)));
        if (c.command == 136)
            EXPECT_EQ(shown.rows.RecordCount(), 1);
        rpt::MemoView *issued = module->rpt.FindMemo(QStringLiteral("lbXuat"));
        ASSERT_NE(issued, nullptr);
        EXPECT_EQ(issued->text, c.command == 140 ? QStringLiteral("NHẬP") : QStringLiteral("XUẤT"));
    }
}

} // namespace
} // namespace qortest
