// The stock detail reports over one small company stored against posting order: the goods
// details through their accounts (balances brought forward and running), the receipt and issue
// lines (sorting, grouping, advances), the materials card, and the warehouse orders beside what
// was delivered for them.
#include "StockDetailsFixture.h"
#include "db/QorDBUtils.h"

#include "platform/ui/MessageSink.h"
#include "platform/xlsx/XlsxReader.h"
#include "reports/engine/core/Report.h"
#include "util/SqlGuards.h"
#include "reports/engine/stock/QorOrderReports.h"
#include "reports/engine/stock/QorStockDetailsReports.h"
#include "reports/engine/stock/QorStockDetailsTemplate.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace qortest {
namespace {

class StockDetailsReportsTest : public StockDetailsFixture
{
protected:
    static TQorReportVars Vars(int command, const QString &file, int item = 0)
    {
        TQorReportVars v = Report(command, file);
        v.CardDetails.CommandInfo.COMMAND_ID = command;
        if (item) {
            v.Inventory.ID = item;
            v.Inventory.ListIDs = QString::number(item);
        }
        return v;
    }

    // The text of a memo of the template previewed; "no memo" when it has none.
    QString MemoText(const QString &AName) const
    {
        const rpt::MemoView *memo = module->rpt.FindMemo(AName);
        return memo ? memo->text : QStringLiteral("no memo");
    }

    // Each row's fields joined by '|', in the rows' order.
    static QStringList Joined(const dac::DataSet &rows, std::initializer_list<const char *> fields)
    {
        QStringList out;
        for (int r = 0; r < rows.RecordCount(); ++r) {
            QStringList cells;
            for (const char *f : fields)
                cells << Cell(rows, r, f);
            out << cells.join(u'|');
        }
        return out;
    }

    // "STT:CODE" of every row, in the rows' order.
    static QStringList Codes(const dac::DataSet &rows, const char *codeField = "CODE")
    {
        QStringList out;
        for (int r = 0; r < rows.RecordCount(); ++r)
            out << Cell(rows, r, "STT") + u':' + Cell(rows, r, codeField);
        return out;
    }
};

// The goods details of item A from 6 worth 600 brought forward: each voucher once, a move between
// two goods accounts as receipt and issue at once against the credit account, the running
// balance in posting order whatever the stored order.
TEST_F(StockDetailsReportsTest, GoodsDetailsRunFromTheBalanceBroughtForward)
{
    struct Case
    {
        const char *what, *accounts, *date1, *date2, *qtyTD, *td;
        QStringList rows; // CODE|RECIPORCALACCOUNT|QTY_N|N|QTY_X|X|QTY_T|T
    } cases[] = {
        {"no account: the goods categories", "", "2025-02-01", "2025-02-28", "6", "600",
         {"CT30|331|5|600|0|0|11|1200", "CT20|632|0|0|3|330|8|870", "CT10|1561|2|220|2|220|8|870"}},
        {"account 1562 alone", "7", "2025-02-01", "2025-02-28", "0", "0", {"CT10|1561|2|220|0|0|2|220"}},
        {"no dates: the working period", "", "", "", "0", "0",
         {"CT90|331|10|1000|0|0|10|1000", "CT80|632|0|0|4|400|6|600", "CT30|331|5|600|0|0|11|1200",
          "CT20|632|0|0|3|330|8|870", "CT10|1561|2|220|2|220|8|870"}},
        {"reversed dates", "", "2025-02-28", "2025-02-01", "8", "870", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TQorReportVars v = Vars(147, QStringLiteral("QorKT-CT-HH.fr3"), 1);
        v.Account.ListIDs = QString::fromLatin1(c.accounts);
        v.Date1 = *c.date1 ? Day(QString::fromLatin1(c.date1)) : QDateTime();
        v.Date2 = *c.date2 ? Day(QString::fromLatin1(c.date2)) : QDateTime();
        const Shown shown = Preview(v);
        ASSERT_EQ(shown.opening.RecordCount(), 1);
        EXPECT_EQ(Cell(shown.opening, 0, "QTY_TD"), QString::fromLatin1(c.qtyTD));
        EXPECT_EQ(Cell(shown.opening, 0, "TD"), QString::fromLatin1(c.td));
        for (int r = 0; r < shown.rows.RecordCount(); ++r)
            EXPECT_EQ(Cell(shown.rows, r, "STT"), QString::number(r + 1));
        EXPECT_EQ(Joined(shown.rows, {"CODE", "RECIPORCALACCOUNT", "QTY_N", "N", "QTY_X", "X", "QTY_T", "T"}), c.rows);
    }
}

// Kept to one store, a transfer counts on its side: item E, 10 @ 100,000 into store 6 in
// January and 4 moved to store 67 (the issue side, type 10), then 1 moved back in February (the
// receipt side, type 15, typed in store 6 that receives them). Store 6 opens at 10 - 4 = 6 worth 600,000 and gets 1
// back (7, 700,000); store 67 opens at 4 worth 400,000 and gives 1 back (3, 300,000). The same
// through the chosen goods account 1561, and for a clerk of the one store with every store of his
// list ticked: his all stores are his own, the other store's side never reaches him.
TEST_F(StockDetailsReportsTest, GoodsDetailsKeptToAStoreCountATransferOnItsSide)
{
    AddItem(5, QStringLiteral("E01"), QStringLiteral("Hàng E"));
    Exec(QStringLiteral("INSERT INTO tblstock (ID, CODE, NAME) VALUES (67, 'K67', 'Kho 67')"));
    AddVoucher(40, QStringLiteral("2025-01-06"));
    AddLine(940, 40, 5, Kind::Receipt, QStringLiteral("10"), QStringLiteral("100000"));
    AddVoucher(41, QStringLiteral("2025-01-25"), 6, 10);
    AddVoucher(42, QStringLiteral("2025-02-16"), 2, 15);
    Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, STOCK_ID, "
                        "STOCKISSUE_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, QTY_LOSS) VALUES "
                        "(941, 41, 5, 1, 4, 100000, 400000, 6, 67, 6, 6, 0), (942, 42, 5, 1, 1, 100000, 100000, 6, 67, 6, 6, 0)"));
    struct Case
    {
        const char *store, *accounts, *qtyTD, *td;
        QStringList rows; // CODE|QTY_N|N|QTY_X|X|QTY_T|T
        bool clerk = false;
    } cases[] = {
        {"6", "", "6", "600000", {"CT42|1|100000|0|0|7|700000"}},
        {"67", "", "4", "400000", {"CT42|0|0|1|100000|3|300000"}},
        {"6", "6", "6", "600000", {"CT42|1|100000|0|0|7|700000"}},
        {"67", "6", "4", "400000", {"CT42|0|0|1|100000|3|300000"}},
        // Both stores: the transfer moves nothing in or out of the two together.
        {"6,67", "", "10", "1000000", {"CT42|1|100000|1|100000|10|1000000"}},
        {"6", "", "6", "600000", {"CT42|1|100000|0|0|7|700000"}, true},
        {"67", "", "4", "400000", {"CT42|0|0|1|100000|3|300000"}, true},
    };
    const QString savedStores = UserStockIDList;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / %2%3").arg(QLatin1String(c.store), QLatin1String(c.accounts),
                                                       c.clerk ? QStringLiteral(" / clerk") : QString()).toStdString());
        TQorReportVars v = Vars(147, QStringLiteral("QorKT-CT-HH.fr3"), 5);
        v.Stock.ListIDs = QString::fromLatin1(c.store);
        v.Account.ListIDs = QString::fromLatin1(c.accounts);
        v.NoStockinCondition = c.clerk;
        UserDetails.IsAdmin = !c.clerk;
        UserStockIDList = c.clerk ? QString::fromLatin1(c.store) : savedStores;
        const Shown shown = Preview(v);
        UserDetails.IsAdmin = true;
        UserStockIDList = savedStores;
        ASSERT_EQ(shown.opening.RecordCount(), 1);
        EXPECT_EQ(Cell(shown.opening, 0, "QTY_TD"), QString::fromLatin1(c.qtyTD));
        EXPECT_EQ(Cell(shown.opening, 0, "TD"), QString::fromLatin1(c.td));
        EXPECT_EQ(Joined(shown.rows, {"CODE", "QTY_N", "N", "QTY_X", "X", "QTY_T", "T"}), c.rows);
    }
    Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE ID IN (940, 941, 942); DELETE FROM tblinvoiceheader WHERE ID IN (40, 41, 42);"
                        "DELETE FROM tblstock WHERE ID = 67; DELETE FROM tblinventory WHERE ID = 5"));
}

// Two vouchers sharing a code and a day stay two rows, each with its own running balance.
TEST_F(StockDetailsReportsTest, GoodsDetailsKeepVouchersSharingACodeApart)
{
    AddVoucher(35, QStringLiteral("2025-02-05"));
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET CODE = 'CT30', NAME = 'Chứng từ 30' WHERE ID = 35"));
    AddLine(935, 35, 1, Kind::Receipt, QStringLiteral("1"), QStringLiteral("120"));
    const Shown shown = Preview(Vars(147, QStringLiteral("QorKT-CT-HH.fr3"), 1));
    Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE ID = 935; DELETE FROM tblinvoiceheader WHERE ID = 35"));
    QStringList rows;
    for (int r = 0; r < shown.rows.RecordCount(); ++r)
        rows << Cell(shown.rows, r, "CODE") + u'|' + Cell(shown.rows, r, "QTY_N") + u'|' + Cell(shown.rows, r, "QTY_T");
    EXPECT_EQ(rows, (QStringList{"CT30|5|11", "CT30|1|12", "CT20|0|9", "CT10|2|9"}));
}

// Receipts and issues line by line: the sort question (not for the transport reports), the
// grouping the template gets, and advances settled through 141.
TEST_F(StockDetailsReportsTest, ImportAndExportDetailsSortAndGroupAsAsked)
{
    struct Case
    {
        int command;
        const char *file;
        int answer; // 6 by voucher, 7 by goods, 0 no question
        QStringList rows;
        const char *condition, *caption;
    } cases[] = {
        {105, "QorCHUNGTU1.fr3", 6, {"1:CT30", "2:CT600", "3:CT31", "4:CT31", "5:CT601"}, "<frxInventory.\"CODE\">", nullptr},
        {156, "QorCTXUAT.fr3", 7, {"1:CT20", "2:CT21", "3:CT21"}, "frxInventory.\"ITEMCODE\"",
         "[<frxInventory.\"ITEMCODE\">] - [<frxInventory.\"ITEMNAME\">]"},
        {156, "QorCHUNGTU1.fr3", 6, {"1:CT20", "2:CT21", "3:CT21"}, "frxInventory.\"CODE\"",
         "[<frxInventory.\"CODE\">] - [<frxInventory.\"NAME\">]"},
        {159, "QorCHUNGTU1.fr3", 0, {"1:CT21", "2:CT21", "3:CT20"}, "frxInventory.\"VEHICLECODE\"",
         "[frxInventory.\"VEHICLECODE\"] - [frxInventory.\"VEHICLENAME\"]"},
        {161, "QorCHUNGTU1.fr3", 0, {"1:CT30", "2:CT600", "3:CT31", "4:CT31", "5:CT601"}, "frxInventory.\"VEHICLECODE\"",
         nullptr},
        // The storekeeper's receipt details: as 105, on a template without groups.
        {214, "QorCHUNGTU - THUKHO.fr3", 6, {"1:CT30", "2:CT600", "3:CT31", "4:CT31", "5:CT601"}, "no group", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        QString condition, caption, job;
        whilePreviewed = [&] {
            const rpt::Band *group = module->rpt.FindBand(QStringLiteral("GroupHeader1"));
            condition = group ? group->condition : QStringLiteral("no group");
            caption = MemoText(QStringLiteral("lbGroupHeader1"));
            job = MemoText(QStringLiteral("lbJob"));
        };
        const Shown shown = Preview(Vars(c.command, QString::fromLatin1(c.file)), c.answer);
        EXPECT_EQ(Codes(shown.rows), c.rows);
        EXPECT_EQ(condition, QString::fromUtf8(c.condition));
        if (c.caption)
            EXPECT_EQ(caption, QString::fromUtf8(c.caption));
        const bool transport = c.command == 159 || c.command == 161;
        EXPECT_EQ(job, transport ? QStringLiteral("PTVC") : c.command == 105 ? QStringLiteral("Vụ việc") : job);
        EXPECT_EQ(shown.messages.size(), c.answer ? 1 : 0);
        if (c.command == 105) {
            ASSERT_EQ(shown.messages.size(), 1);
            EXPECT_EQ(shown.messages[0], QStringLiteral("Lựa chọn cách sắp xếp?"));
            EXPECT_EQ(Cell(shown.rows, RowOf(shown.rows, {{"CODE", "CT31"}, {"ITEMCODE", "B01"}}), "PAYMENTED"), "200");
            EXPECT_EQ(Cell(shown.rows, 0, "PAYMENTED"), "0");
            EXPECT_EQ(shown.rows.FieldCount(), 33);
        }
    }
    whilePreviewed = {};
}

// Each report printed (the sort question answered by its default, by voucher): its title, group
// headers "[code] - [name]", captions and key values in the PDF's text; the issues also as a
// workbook read back.
TEST_F(StockDetailsReportsTest, ReportsPrintWithTheirGroupsAndCaptions)
{
    const struct
    {
        int command, item;
        const char *file, *picture;
        std::vector<const char *> shown;
    } cases[] = {
        {156, 0, "QorCTXUAT.fr3", "stock-issue-details", {"CT20 - Chứng từ 20", "CT21 - Chứng từ 21", "Hàng A", "480,00"}},
        {147, 1, "QorKT-CT-HH.fr3", "goods-details", {"Số dư đầu kỳ", "1561", "1.200,00", "870,00"}},
        {213, 2, "QorTHE_VATTU.fr3", "materials-card", {"B01", "Hàng B", "Cửa hàng Bình An"}},
        {223, 0, "QorCTORDER.fr3", "order-details", {"LỆNH NHẬP", "THỰC NHẬP", "LN01 - Lệnh nhập của S", "Hàng D"}},
        {225, 0, "QorTHORDER-SLG.fr3", "order-summary", {"CHƯA NHẬP", "Công ty S", "Hàng C"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        QStringList messages;
        const QString text = PrintToPdf(Vars(c.command, QString::fromLatin1(c.file), c.item), QString::fromLatin1(c.picture),
                                        &messages);
        EXPECT_FALSE(text.isEmpty()) << messages.join(u'\n').toStdString();
        for (const char *part : c.shown)
            EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    }

    const TQorReportVars v = Vars(156, QStringLiteral("QorCTXUAT.fr3"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hang-xuat.xlsx"));
    whilePreviewed = [&] { module->ExportXlsx(path); };
    Preview(v, 6);
    whilePreviewed = {};
    const xlsx::XlsxWorkbook book = xlsx::XlsxWorkbook::Read(path);
    ASSERT_FALSE(book.Sheets().empty());
    const xlsx::XlsxSheet &sheet = book.Sheets().front();
    QStringList cells;
    for (int r = 0; r < sheet.RowCount(); ++r)
        for (int c = 0; c < 20; ++c)
            cells << sheet.Cell(r, c).toString();
    for (const char *part : {"CT20 - Chứng từ 20", "CT21 - Chứng từ 21", "Hàng B"})
        EXPECT_TRUE(cells.contains(QString::fromUtf8(part))) << part;
    // Issues of 3 A at 110 and of 2 and 1 B at 50.
    EXPECT_TRUE(cells.contains(QStringLiteral("480"))) << cells.join(u'|').toStdString();
}

// Every stored layout of the receipt and issue details prints its lines, also the one whose file
// the sales details share (their page over sales rows stays hidden): the vouchers grouped as
// "[code] - [name]" with their goods, and no sales column.
TEST_F(StockDetailsReportsTest, EveryLayoutOfTheReceiptAndIssueDetailsPrints)
{
    const QStringList variants = Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(COMMAND_ID, ':', ID, ':', FILE) ORDER BY ID "
                                                       "SEPARATOR '|') FROM tblreport WHERE COMMAND_ID IN (105, 156) "
                                                       "AND IFNULL(FILE, '') <> ''"))
                                     .toString()
                                     .split(u'|');
    ASSERT_GE(variants.size(), 10) << variants.join(u'\n').toStdString();
    bool sharedSeen = false;
    for (const QString &variant : variants) {
        SCOPED_TRACE(variant.toStdString());
        const int command = variant.section(u':', 0, 0).toInt();
        const int id = variant.section(u':', 1, 1).toInt();
        const bool shared = variant.endsWith(QStringLiteral("QorCHUNGTU.fr3"), Qt::CaseInsensitive);
        sharedSeen = sharedSeen || shared;
        TQorReportVars v = February(command, id);
        v.CardDetails.CommandInfo.COMMAND_ID = command;
        QStringList messages;
        const QString text = PrintToPdf(v, QStringLiteral("stock-lines-%1-%2").arg(command).arg(id), &messages);
        EXPECT_TRUE(messages.isEmpty() || messages == QStringList{QStringLiteral("Lựa chọn cách sắp xếp?")})
            << messages.join(u'\n').toStdString();
        const bool issues = command == 156;
        for (const char *part : issues ? std::vector<const char *>{"CT20", "CT21", "Hàng A", "Hàng B"}
                                       : std::vector<const char *>{"CT30", "CT31", "Hàng A", "Hàng B"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
        if (shared) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(issues ? "CT20 - Chứng từ 20" : "CT30 - Chứng từ 30"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Lãi gộp"))) << text.toStdString();
        }
    }
    EXPECT_TRUE(sharedSeen);
}

// The materials card: without a goods item it warns and still runs; a line without quantity has
// no unit price; lines of one voucher are numbered one after the other.
TEST_F(StockDetailsReportsTest, MaterialsCardWarnsWithoutAnItemAndStillRuns)
{
    const Shown all = Run(Vars(213, QStringLiteral("QorTHE_VATTU.fr3")));
    EXPECT_EQ(all.previews, 1);
    EXPECT_EQ(all.messages, QStringList{QStringLiteral("Báo cáo chạy đúng khi bạn chọn một mã hàng.")});
    EXPECT_EQ(all.opening.RecordCount(), 0);
    EXPECT_EQ(Codes(all.rows), (QStringList{"1:CT30", "2:CT600", "3:CT31", "4:CT31", "5:CT601"}));
    EXPECT_EQ(Cell(all.rows, 0, "SUPPLIER_NAME"), QStringLiteral("Công ty S"));

    const Shown b = Preview(Vars(213, QStringLiteral("QorTHE_VATTU.fr3"), 2));
    ASSERT_EQ(b.opening.RecordCount(), 1);
    EXPECT_EQ(Cell(b.opening, 0, "CODE"), "B01");
    EXPECT_EQ(Codes(b.rows), (QStringList{"1:CT31", "2:CT31"}));
    EXPECT_EQ(Cell(b.rows, RowOf(b.rows, {{"QTY", "4"}}), "UNITCOST"), "50");
    EXPECT_EQ(Cell(b.rows, RowOf(b.rows, {{"QTY", "0"}}), "UNITCOST"), "0");
    EXPECT_EQ(Cell(b.rows, 0, "SUPPLIER_NAME"), QStringLiteral("Cửa hàng Bình An"));
}

// The order beside what was delivered for it: C ordered 10, delivered 4 + 3 (the other company's
// 2 not counted); D never delivered, wholly outstanding.
TEST_F(StockDetailsReportsTest, OrdersSetDeliveriesBesideWhatWasOrdered)
{
    QHash<QString, QString> captions;
    whilePreviewed = [&] {
        for (const QString &name : {QStringLiteral("lborder"), QStringLiteral("lbactual"), QStringLiteral("lbremain")})
            captions[name] = MemoText(name);
    };
    const Shown summary = Preview(Vars(225, QStringLiteral("QorTHORDER-SLG.fr3")));
    QStringList rows;
    for (int r = 0; r < summary.rows.RecordCount(); ++r) {
        QStringList cells;
        for (const char *f : {"STT", "NCUS", "CODE", "QTY_ORDER", "AMOUNT_ORDER", "QTY_ACTUAL", "AMOUNT_ACTUAL",
                              "QTY_NOT_YET", "AMOUNT_NOT_YET"})
            cells << Cell(summary.rows, r, f);
        rows << cells.join(u'|');
    }
    EXPECT_EQ(rows, (QStringList{QStringLiteral("1|Công ty S|C01|10|500|7|350|3|150"),
                                 QStringLiteral("2|Công ty S|D01|5|300|NULL|NULL|5|300")}));
    EXPECT_EQ(captions[QStringLiteral("lbremain")], QStringLiteral("CHƯA NHẬP"));
    EXPECT_EQ(summary.vars.value(QStringLiteral("INVENTORY")).toString(), QStringLiteral("Nhà cung cấp: "));

    const Shown details = Preview(Vars(223, QStringLiteral("QorCTORDER.fr3")), 7);
    QStringList lines;
    for (int r = 0; r < details.rows.RecordCount(); ++r)
        lines << Cell(details.rows, r, "STT") + u'|' + Cell(details.rows, r, "ITEMCODE") + u'|'
                + Cell(details.rows, r, "QTYORDER") + u'|' + Cell(details.rows, r, "QTY");
    EXPECT_EQ(lines, (QStringList{"1|C01|10|7", "2|D01|5|NULL"}));
    EXPECT_EQ(captions[QStringLiteral("lborder")], QStringLiteral("LỆNH NHẬP"));
    EXPECT_EQ(captions[QStringLiteral("lbactual")], QStringLiteral("THỰC NHẬP"));

    // Issue orders: none of the receipt order, captions of issues.
    const Shown issues = Preview(Vars(224, QStringLiteral("QorCTORDER.fr3")), 6);
    EXPECT_EQ(issues.rows.RecordCount(), 0);
    EXPECT_EQ(captions[QStringLiteral("lbactual")], QStringLiteral("THỰC XUẤT"));
    whilePreviewed = {};
}

// What an order shows as delivered counts only goods a stock voucher moved, and only what the user
// may see: an invoice line set aside from the stock (FLAT) naming the order, 10 C, delivers
// nothing (C stays 4 + 3 = 7); a receipt of 5 C into store 7 counts for the administrator (7 + 5
// = 12) but not for a clerk kept to store 6 (7).
TEST_F(StockDetailsReportsTest, OrderDeliveriesLeaveFlatLinesOutAndKeepTheUsersLimits)
{
    const auto delivered = [](const TQorReportVars &v) {
        const auto rows = OpenReportQuery(Cnn(), GetOrderDetailsSQL(v, 0, true));
        QStringList out;
        for (int r = 0; r < rows->RecordCount(); ++r)
            out << Cell(*rows, r, "ITEMCODE") + u'|' + Cell(*rows, r, "QTY");
        return out;
    };
    const TQorReportVars v = Vars(223, QStringLiteral("QorCTORDER.fr3"));
    const auto cleanup = qScopeGuard([] {
        UserDetails.IsAdmin = true;
        UserStockIDList.clear();
        Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE INVOICEHEADER_ID IN (603, 604)"));
        Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE ID IN (603, 604); DELETE FROM tblstock WHERE ID = 7"));
    });
    Exec(QStringLiteral("INSERT IGNORE INTO tblstock (ID, NAME, CODE, INACTIVE) VALUES (7, 'Kho phụ', 'KHO00007', 0)"));
    AddVoucher(603, QStringLiteral("2025-02-10"), 2);
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET ORDERHEADER_ID = 500 WHERE ID = 603"));
    AddLine(6030, 603, 3, Kind::Receipt, QStringLiteral("10"), QStringLiteral("50"));
    Exec(QStringLiteral("UPDATE tblstockreceive SET FLAT = 1 WHERE ID = 6030"));
    EXPECT_EQ(delivered(v), (QStringList{"C01|7", "D01|NULL"})) << "a FLAT line delivers nothing";

    AddVoucher(604, QStringLiteral("2025-02-11"), 1);
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET ORDERHEADER_ID = 500 WHERE ID = 604"));
    AddLine(6040, 604, 3, Kind::Receipt, QStringLiteral("5"), QStringLiteral("50"), QStringLiteral("0"), 1, 7);
    EXPECT_EQ(delivered(v), (QStringList{"C01|12", "D01|NULL"})) << "the administrator sees store 7";
    UserDetails.IsAdmin = false;
    UserStockIDList = QStringLiteral("6");
    EXPECT_EQ(delivered(v), (QStringList{"C01|7", "D01|NULL"})) << "a clerk of store 6 does not";
}

// A variant whose template is missing or damaged: one message naming it, nothing previewed.
TEST_F(StockDetailsReportsTest, AMissingOrDamagedTemplateSaysSo)
{
    QFile damaged(SessionInfo[ProgramFolder].toString() + QStringLiteral("hong.fr3"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("<QorReport version=\"1\"><Page name=\"Page1\"><Band kind=");
    damaged.close();
    const struct
    {
        int command;
        const char *file, *message;
    } cases[] = {{147, "khongco.fr3", "Chương trình không tìm được tệp mẫu in"}, {156, "hong.fr3", "hong.fr3"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        const TQorReportVars v = Vars(c.command, c.command == 147 ? QStringLiteral("QorKT-CT-HH.fr3") : QStringLiteral("QorCTXUAT.fr3"));
        const QString file = Scalar(QStringLiteral("SELECT FILE FROM tblreport WHERE ID = %1").arg(v.ID)).toString();
        Exec(QStringLiteral("UPDATE tblreport SET FILE = '%1' WHERE ID = %2").arg(QString::fromLatin1(c.file)).arg(v.ID));
        const Shown shown = Run(v, 6);
        Exec(QStringLiteral("UPDATE tblreport SET FILE = '%1' WHERE ID = %2").arg(SqlEscape(file)).arg(v.ID));
        EXPECT_EQ(shown.previews, 0);
        ASSERT_FALSE(shown.messages.isEmpty());
        EXPECT_TRUE(shown.messages.last().contains(QString::fromUtf8(c.message))) << shown.messages.join(u'\n').toStdString();
    }
    damaged.remove();
}

// A template without the objects a runner sets keeps what it has.
TEST_F(StockDetailsReportsTest, ATemplateWithoutTheGroupOrCaptionsIsLeftAsItIs)
{
    rpt::Report report;
    report.LoadFromText(QStringLiteral(
        "<QorReport version=\"1\"><Page name=\"Page1\"><Band kind=\"MasterData\" name=\"GroupHeader1\" height=\"20\" "
        "dataset=\"frxInventory\"><Memo name=\"lbJob\" x=\"0\" y=\"0\" w=\"10\" h=\"10\">Việc</Memo></Band></Page></QorReport>"));
    SetDetailsGroupByVoucher(report, true);
    SetDetailsMemo(report, QStringLiteral("lborder"), QStringLiteral("LỆNH NHẬP"));
    EXPECT_TRUE(report.FindBand(QStringLiteral("GroupHeader1"))->condition.isEmpty());
    EXPECT_EQ(report.FindMemo(QStringLiteral("lbJob"))->text, QStringLiteral("Việc"));

    rpt::Report other;
    other.LoadFromText(QStringLiteral("<QorReport version=\"1\"><Page name=\"Page2\"><Band kind=\"GroupHeader\" "
                                      "name=\"GroupHeader1\" height=\"20\" condition=\"x\"/></Page></QorReport>"));
    SetDetailsGroupByVoucher(other, false);
    EXPECT_EQ(other.FindBand(QStringLiteral("GroupHeader1"))->condition, QStringLiteral("x"));
}

} // namespace
} // namespace qortest
