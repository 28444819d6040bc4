// The stock card and the receipts-issues-balance totals over stock lines stored out of posting
// order: running balances, line numbers, opening and closing values, revenue and losses as a
// person works them out from the vouchers.
#include "StockReportFixture.h"

#include "../qrcode/ScreenshotFolder.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/stock/QorNXTReports.h"
#include "shell/QorStockBalances.h"
#include "util/QorDecimal.h"

#include <QDialog>
#include <QPrinter>
#include <QProcess>

namespace qortest {
namespace {

class NXTReportsTest : public StockReportFixture
{
public:
    static void SetUpTestSuite()
    {
        StockReportFixture::SetUpTestSuite();
        AddItem(1, QStringLiteral("C-03"), QStringLiteral("Bàn"));
        AddItem(2, QStringLiteral("C-01"), QStringLiteral("Tủ"));
        AddItem(3, QStringLiteral("C-02"), QStringLiteral("Ghế"));
        // Item 1. Before February: 10 in at 100, 4 out: the card opens at 6, worth 600.
        AddVoucher(70, QStringLiteral("2025-01-05"));
        AddLine(700, 70, 1, Kind::Receipt, QStringLiteral("10"), QStringLiteral("100"));
        AddVoucher(80, QStringLiteral("2025-01-20"));
        AddLine(800, 80, 1, Kind::Issue, QStringLiteral("4"), QStringLiteral("100"));
        // February, stored so that neither voucher nor line IDs follow posting order. On 10
        // February the voucher of screen type 1 comes before the one of screen type 2; in the
        // voucher of 25 February line 209 comes before line 210.
        AddVoucher(10, QStringLiteral("2025-02-25"));
        AddLine(210, 10, 1, Kind::Receipt, QStringLiteral("2"), QStringLiteral("130"));
        AddLine(209, 10, 1, Kind::Issue, QStringLiteral("1"), QStringLiteral("110"));
        AddVoucher(20, QStringLiteral("2025-02-20"));
        AddLine(206, 20, 1, Kind::Receipt, QStringLiteral("1"), QStringLiteral("150"));
        AddVoucher(40, QStringLiteral("2025-02-10"), 2);
        AddLine(205, 40, 1, Kind::Receipt, QStringLiteral("5"), QStringLiteral("120"));
        AddVoucher(60, QStringLiteral("2025-02-10"), 1);
        AddLine(203, 60, 1, Kind::Issue, QStringLiteral("2"), QStringLiteral("100"));
        AddRevenue(60, 1, 203, QStringLiteral("500"));
        AddVoucher(50, QStringLiteral("2025-02-03"));
        AddLine(204, 50, 1, Kind::Issue, QStringLiteral("3"), QStringLiteral("100"));
        // After the report's end: never counted.
        AddVoucher(90, QStringLiteral("2025-03-05"));
        AddLine(900, 90, 1, Kind::Receipt, QStringLiteral("100"), QStringLiteral("1"));
        // Item 2: 10 in; 2 out on a loss voucher (type 27) with 0.5 lost; 3 out with 1 lost.
        AddVoucher(41, QStringLiteral("2025-02-05"));
        AddLine(301, 41, 2, Kind::Receipt, QStringLiteral("10"), QStringLiteral("50"));
        AddVoucher(42, QStringLiteral("2025-02-12"), 2, 27);
        AddLine(302, 42, 2, Kind::Issue, QStringLiteral("2"), QStringLiteral("50"), QStringLiteral("0.5"));
        AddVoucher(43, QStringLiteral("2025-02-14"));
        AddLine(303, 43, 2, Kind::Issue, QStringLiteral("3"), QStringLiteral("50"), QStringLiteral("1"));
        // Item 3: received before February only.
        AddVoucher(44, QStringLiteral("2025-01-10"));
        AddLine(401, 44, 3, Kind::Receipt, QStringLiteral("4"), QStringLiteral("25"));
    }

protected:
    static TQorReportVars February(int command, int variant, int item = 0)
    {
        TQorReportVars v = ReportDatabase::February(command, variant);
        if (item) {
            v.Inventory.ListIDs = QString::number(item);
            v.Inventory.ID = item;
        }
        return v;
    }
};

TEST_F(NXTReportsTest, StockCardRunsItsBalancesInPostingOrder)
{
    struct Row
    {
        const char *stt, *code, *qtyN, *qtyX, *qtyT, *t, *cost, *dt, *cl;
    };
    // Opening 6 worth 600; each line moves the running quantity and value; the unit cost is the
    // running value over the running quantity.
    const Row expected[] = {
        {"1", "CT50", "0", "3", "3", "300", "100", "NULL", "NULL"},
        {"2", "CT60", "0", "2", "1", "100", "100", "500", "300"},
        {"3", "CT40", "5", "0", "6", "700", "116.666666667", "NULL", "NULL"},
        {"4", "CT20", "1", "0", "7", "850", "121.428571429", "NULL", "NULL"},
        {"5", "CT10", "0", "1", "6", "740", "123.333333333", "NULL", "NULL"},
        {"6", "CT10", "2", "0", "8", "1000", "125", "NULL", "NULL"},
    };
    // Commands 102 and 150 are one report with two templates.
    for (const auto &[command, variant] : {std::pair{102, 133}, std::pair{150, 79}}) {
        SCOPED_TRACE(command);
        Shown shown = Preview(February(command, variant, 1));
        ASSERT_EQ(shown.rows.RecordCount(), 6);
        for (int r = 0; r < 6; ++r) {
            const Row &e = expected[r];
            SCOPED_TRACE(r);
            EXPECT_EQ(Cell(shown.rows, r, "STT"), e.stt);
            EXPECT_EQ(Cell(shown.rows, r, "CODE"), e.code);
            EXPECT_EQ(Cell(shown.rows, r, "QTY_N"), e.qtyN);
            EXPECT_EQ(Cell(shown.rows, r, "QTY_X"), e.qtyX);
            EXPECT_EQ(Cell(shown.rows, r, "QTY_T"), e.qtyT);
            EXPECT_EQ(Cell(shown.rows, r, "T"), e.t);
            EXPECT_EQ(Cell(shown.rows, r, "COST_BALANCE"), e.cost);
            EXPECT_EQ(Cell(shown.rows, r, "DT"), e.dt);
            EXPECT_EQ(Cell(shown.rows, r, "CL"), e.cl);
        }
        EXPECT_EQ(Cell(shown.rows, 4, "STOCKRECEIVE_ID"), "209");
        EXPECT_EQ(Cell(shown.rows, 5, "STOCKRECEIVE_ID"), "210");
        EXPECT_EQ(Cell(shown.opening, 0, "QTY_TD"), "6");
        EXPECT_EQ(Cell(shown.opening, 0, "TD"), "600");
        EXPECT_EQ(Number(shown.vars.value(QStringLiteral("QTY_BALANCE"))), "8");
        EXPECT_EQ(Number(shown.vars.value(QStringLiteral("AMOUNT_BALANCE"))), "1000");
        EXPECT_EQ(Number(shown.vars.value(QStringLiteral("COST_BALANCE"))), "125");
        EXPECT_EQ(shown.vars.value(QStringLiteral("TITLE1")).toString(), "THẺ KHO");
        EXPECT_GE(shown.pages, 1);
    }
}

TEST_F(NXTReportsTest, StockCardWithoutMovementsClosesAtItsOpening)
{
    Shown shown = Preview(February(102, 133, 3));
    EXPECT_EQ(shown.rows.RecordCount(), 0);
    EXPECT_EQ(Cell(shown.opening, 0, "QTY_TD"), "4");
    EXPECT_EQ(Number(shown.vars.value(QStringLiteral("QTY_BALANCE"))), "4");
    EXPECT_EQ(Number(shown.vars.value(QStringLiteral("AMOUNT_BALANCE"))), "100");
    EXPECT_EQ(Number(shown.vars.value(QStringLiteral("COST_BALANCE"))), "25");
}

TEST_F(NXTReportsTest, TotalsGiveOpeningMovementsClosingAndLossesPerItem)
{
    struct Row
    {
        const char *code, *qtyTD, *td, *qtyN, *n, *qtyX, *x, *qtyTC, *tc, *loss, *xOther, *xLoss, *dt, *cl;
    };
    const Row expected[] = {
        // Bàn: 6 (600) + 8 (1010) - 6 (610) = 8 (1000); revenue 500 less issues 610.
        {"C-03", "6", "600", "8", "1010", "6", "610", "8", "1000", "0", "6", "0", "500", "-110"},
        // Ghế: received before the period only.
        {"C-02", "4", "100", "0", "0", "0", "0", "4", "100", "0", "0", "0", "NULL", "NULL"},
        // Tủ: 10 in; out 2 (0.5 lost, loss voucher) and 3 (1 lost): issued 3.5, lost 1.5.
        {"C-01", "0", "0", "10", "500", "3.5", "250", "5", "250", "1.5", "2", "3.5", "NULL", "NULL"},
    };
    // "Tên đối tượng" (Yes) orders by name: Bàn, Ghế, Tủ; "Mã đối tượng" (No) by code.
    for (const auto &[command, variant] : {std::pair{106, 45}, std::pair{151, 80}}) {
        SCOPED_TRACE(command);
        Shown byName = Preview(February(command, variant), 6);
        ASSERT_EQ(byName.rows.RecordCount(), 3);
        for (int r = 0; r < 3; ++r) {
            const Row &e = expected[r];
            SCOPED_TRACE(r);
            EXPECT_EQ(Cell(byName.rows, r, "STT"), QString::number(r + 1));
            EXPECT_EQ(Cell(byName.rows, r, "CODE"), e.code);
            EXPECT_EQ(Cell(byName.rows, r, "QTY_TD"), e.qtyTD);
            EXPECT_EQ(Cell(byName.rows, r, "TD"), e.td);
            EXPECT_EQ(Cell(byName.rows, r, "QTY_N"), e.qtyN);
            EXPECT_EQ(Cell(byName.rows, r, "N"), e.n);
            EXPECT_EQ(Cell(byName.rows, r, "QTY_X"), e.qtyX);
            EXPECT_EQ(Cell(byName.rows, r, "X"), e.x);
            EXPECT_EQ(Cell(byName.rows, r, "QTY_TC"), e.qtyTC);
            EXPECT_EQ(Cell(byName.rows, r, "TC"), e.tc);
            EXPECT_EQ(Cell(byName.rows, r, "QTY_LOSS"), e.loss);
            EXPECT_EQ(Cell(byName.rows, r, "QTY_X_K_HH"), e.xOther);
            EXPECT_EQ(Cell(byName.rows, r, "QTY_X_HH"), e.xLoss);
            EXPECT_EQ(Cell(byName.rows, r, "DT"), e.dt);
            EXPECT_EQ(Cell(byName.rows, r, "CL"), e.cl);
        }
        Shown byCode = Preview(February(command, variant), 7);
        ASSERT_EQ(byCode.rows.RecordCount(), 3);
        EXPECT_EQ(Cell(byCode.rows, 0, "CODE"), "C-01");
        EXPECT_EQ(Cell(byCode.rows, 1, "CODE"), "C-02");
        EXPECT_EQ(Cell(byCode.rows, 2, "CODE"), "C-03");
        EXPECT_EQ(Cell(byCode.rows, 2, "STT"), "3");
    }
}

// The closing quantity of the totals is the item's stock balance at the end of the report's
// period, as the stock balance function of the vouchers computes it.
TEST_F(NXTReportsTest, ClosingQuantitiesAreTheItemsStockBalances)
{
    Shown totals = Preview(February(106, 45), 6);
    ASSERT_EQ(totals.rows.RecordCount(), 3);
    const QDateTime endOfFebruary(QDate(2025, 2, 28), QTime(23, 59, 59));
    for (int r = 0; r < totals.rows.RecordCount(); ++r) {
        const QString code = Cell(totals.rows, r, "CODE");
        SCOPED_TRACE(code.toStdString());
        const int item = Scalar(QStringLiteral("SELECT ID FROM tblinventory WHERE CODE = '%1'").arg(code)).toInt();
        const double balance = GetItemBalanceQty(Cnn(), 1, item, &endOfFebruary, 0, QString(), QStringLiteral("6"));
        EXPECT_EQ(TQorDecimal::FromVariant(balance).ToString(), Cell(totals.rows, r, "QTY_TC"));
    }
}

TEST_F(NXTReportsTest, StockCardPrintsToPdf)
{
    TQorReportVars vars = February(102, 41, 1);
    vars.InventoryName = QStringLiteral("C-03 (Bàn)");
    vars.StockName = QStringLiteral("Kho hàng hóa");
    QStringList messages;
    const QString printed = PrintToPdf(vars, QStringLiteral("stock-card"), &messages);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("THẺ KHO"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Mã hàng: C-03 (Bàn)")));
    EXPECT_TRUE(printed.contains(QStringLiteral("CT60")));
}

} // namespace
} // namespace qortest
