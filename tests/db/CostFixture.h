#pragma once
// A company database as the template makes it (every table, column type and scale the cost
// engine meets in use; amounts are stored to four decimals), with stocks 1 and 2, and small
// builders for vouchers and stock lines. Tests give IDs explicitly and insert rows out of date
// and ID order, so that any hidden dependence on row order shows.
//
// Accounts: 6 goods (an inventory account), 10 cost of goods sold, 4 payable to suppliers.
#include "QorConnectionFixture.h"
#include "db/QorCostItems.h"

namespace qortest {

// A receipt is debited to the goods account, an issue credited to it; a transfer is both, moving
// goods into Stock from StockIssue.
enum class LineKind { Receipt, Issue, Transfer, Other };

struct CostLine
{
    int ID = 0;              // 0: the next free ID
    int Voucher = 0;
    int Item = 0;
    LineKind Kind = LineKind::Receipt;
    QString Qty = QStringLiteral("0");
    QString UnitCost = QStringLiteral("0");
    int Stock = 1;
    int StockIssue = 0;      // a transfer's stock of origin; 0: NULL
    int Unit = 1;
    QString Package;         // empty: NULL
    QString Expiry;          // 'yyyy-mm-dd'; empty: NULL
    int Location = 0;        // 0: NULL
    QString QtyBalance;      // empty: NULL
    QString CostBalance;     // empty: NULL
};

class CostFixture : public QorConnectionFixture
{
public:
    static void SetUpTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    // Removes every voucher, cost item, item and unit conversion.
    static void EmptyVouchersAndGoods();
    // A voucher of the working company; the date as 'yyyy-mm-dd[ hh:mm:ss]'.
    static int AddVoucher(int id, const QString &postedDate, int screenType = 2, int status = 3, int period = 1);
    static int AddLine(const CostLine &line);
    static void AddItem(int id, int cosID, const QString &name = QString());
    // A unit of the item worth `rate` base units.
    static void AddUnit(int item, int unit, const QString &rate);

    // A column of a stock line, as its exact decimal text ("150", "0.5"); "NULL" for null.
    static QString LineValue(int lineID, const QString &column);
    // The cost items of an issue line: "from:qty@cost" in ID order, joined by " ".
    static QString CostItemsOf(int lineID);

    static QDateTime Date(const QString &text);
    // The rows the queries answer, one a line, cells joined by ",": to compare stored costs
    // before and after.
    static QString RowsOf(std::initializer_list<QString> queries);
};

} // namespace qortest
