// The month reports of goods received and issued count a line on the side the stock card counts
// it: a return to the supplier, carried by a purchase voucher, is an issue and no receipt.
#include "StockReportFixture.h"

#include "shell/QorSessionInfo.h"
#include "util/QorDecimal.h"

#include <gtest/gtest.h>

namespace qortest {
namespace {

class MonthSides : public StockReportFixture
{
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
    SessionInfo[lrPeriodStart] = QDate(2025, 1, 1);
    SessionInfo[lrPeriodEnd] = QDate(2025, 12, 31);
    const struct
    {
        int command;
        const char *day10;
    } sides[] = {
        {107, "1000"},   // received: the purchase alone
        {108, "800"},    // issued: the sale's 300 and the return's 500
    };
    for (const auto &side : sides) {
        TQorReportVars v = Report(side.command, QStringLiteral("QorHH-TT.fr3"));
        v.Date1 = Day(QStringLiteral("2025-02-01"));
        v.Date2 = Day(QStringLiteral("2025-02-28"));
        v.InventoryID = kItem;
        const Shown shown = Preview(v);
        ASSERT_EQ(shown.rows.RecordCount(), 28) << side.command;
        EXPECT_EQ(TQorDecimal::FromVariant(shown.rows.Cell(9, 1)).ToString(), side.day10) << side.command;
    }
}

} // namespace
} // namespace qortest
