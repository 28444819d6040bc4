// The month reports of goods received and issued count a line on the side the stock card counts
// it: a return to the supplier, carried by a purchase voucher, is an issue and no receipt; a store
// transfer is a receipt of the store its goods come into and an issue of the one they leave.
#include "StockReportFixture.h"

#include "db/QorDBUtils.h"
#include "shell/QorSessionInfo.h"
#include "util/QorDecimal.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace qortest {
namespace {

class MonthSides : public StockReportFixture
{
protected:
    // The value of day ADay of the month report of ACommand over February 2025, for one goods item
    // and one store (0: every store); "NULL" for a day without vouchers.
    QString February(int ACommand, int AItem, int ADay, int AStore = 0)
    {
        SessionInfo[lrPeriodStart] = QDate(2025, 1, 1);
        SessionInfo[lrPeriodEnd] = QDate(2025, 12, 31);
        TQorReportVars v = Report(ACommand, QStringLiteral("QorHH-TT.fr3"));
        v.Date1 = Day(QStringLiteral("2025-02-01"));
        v.Date2 = Day(QStringLiteral("2025-02-28"));
        v.InventoryID = AItem;
        v.StockID = AStore;
        const Shown shown = Preview(v);
        EXPECT_EQ(shown.rows.RecordCount(), 28) << ACommand;
        const QVariant value = shown.rows.RecordCount() == 28 ? shown.rows.Cell(ADay - 1, 1) : QVariant();
        return value.isNull() ? QStringLiteral("NULL") : TQorDecimal::FromVariant(value).ToString();
    }
};

TEST_F(MonthSides, AReturnToTheSupplierIsAnIssue)
{
    constexpr int kItem = 9621;
    AddItem(kItem, QStringLiteral("XM"), QStringLiteral("Xi măng"));
    // 10 February: a purchase of 1,000, a sale of 300, and the purchase's return of 500 to the
    // supplier (a purchase voucher whose line debits the payable 331 and credits the goods).
    AddVoucher(9621, QStringLiteral("2025-02-10"), 1);
    AddLine(9621, 9621, kItem, Kind::Receipt, QStringLiteral("10"), QStringLiteral("100"));
    AddVoucher(9622, QStringLiteral("2025-02-10"), 5);
    AddLine(9622, 9622, kItem, Kind::Issue, QStringLiteral("3"), QStringLiteral("100"));
    AddVoucher(9623, QStringLiteral("2025-02-10"), 1);
    Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, STOCK_ID, "
                        "DEBITACCOUNT_ID, CREDITACCOUNT_ID, QTY_LOSS) VALUES (9623, 9623, %1, 1, 5, 100, 500, 6, 4, 6, 0)")
             .arg(kItem));
    UserDetails.IsAdmin = true;
    EXPECT_EQ(February(107, kItem, 10), "1000") << "received: the purchase alone";
    EXPECT_EQ(February(108, kItem, 10), "800") << "issued: the sale's 300 and the return's 500";
}

// A transfer of 400 on 12 February from store 6 to store 7 (its issue side, type 10: the voucher's
// own store 6 sends, STOCKISSUE_ID 7 receives), each store's month reports beside the whole
// company's.
TEST_F(MonthSides, ATransferIsTheReceivingStoresReceiptAndTheSendingStoresIssue)
{
    constexpr int kItem = 9631;
    AddItem(kItem, QStringLiteral("TH"), QStringLiteral("Thép"));
    Exec(QStringLiteral("INSERT IGNORE INTO tblstock (ID, NAME, CODE, INACTIVE) VALUES (7, 'Kho phụ', 'KHO00007', 0)"));
    AddVoucher(9631, QStringLiteral("2025-02-12"), 7, 10);
    Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, STOCK_ID, "
                        "STOCKISSUE_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, QTY_LOSS) VALUES (9631, 9631, %1, 1, 4, 100, 400, "
                        "6, 7, 6, 6, 0)")
             .arg(kItem));
    const struct
    {
        int command;
        int store;          // 0: every store
        const char *clerk;  // the stores of a clerk who runs it, or none for the administrator
        const char *day12;
    } cases[] = {
        {107, 6, nullptr, "NULL"}, {108, 6, nullptr, "400"},   // the sending store issued it
        {107, 7, nullptr, "400"},  {108, 7, nullptr, "NULL"},  // the receiving store received it
        {107, 0, nullptr, "400"},  {108, 0, nullptr, "400"},   // the company, as its stock card: in and out
        {107, 0, "7", "400"},      {108, 0, "7", "NULL"},      // a clerk of store 7 sees what came in
    };
    const auto admin = qScopeGuard([] {
        UserDetails.IsAdmin = true;
        UserStockIDList.clear();
        Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE ID = 9631; DELETE FROM tblinvoiceheader WHERE ID = 9631;"
                            "DELETE FROM tblstock WHERE ID = 7"));
    });
    for (const auto &c : cases) {
        UserDetails.IsAdmin = !c.clerk;
        UserStockIDList = c.clerk ? QString::fromLatin1(c.clerk) : QString();
        EXPECT_EQ(February(c.command, kItem, 12, c.store), c.day12)
            << c.command << " store " << c.store << " clerk " << (c.clerk ? c.clerk : "-");
    }
}

} // namespace
} // namespace qortest
