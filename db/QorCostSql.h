#pragma once
// Pieces of SQL text and result reading shared by the cost functions (batches, cost items,
// recalculation). Not for other callers.
#include "db/QorCostAverage.h"
#include "db/QorCostLayers.h"
#include "util/QorDecimalData.h"

#include <functional>
#include <vector>

namespace qorcost {

// " AND <header>.STATUS_ID = 3" while only approved vouchers count, else nothing.
QString ApprovedOnly(const QString &AHeader);
// Text that LIKE matches as itself, for a quoted literal: the wildcards "%" and "_" and the
// escape character "\" get a backslash (LIKE's default escape), then the whole is escaped as
// SqlEscape does. So a lot "L_1" matches only "L_1", never "LX1".
QString LikeLiteral(const QString &AText);
// " AND <header>.PERIOD_ID = <period>" for a period above 0, else nothing.
QString InPeriod(const QString &AHeader, int APeriodID);
// The date-time literal of a posting date.
QString DateLiteral(const QDateTime &ADate);
// " AND <column> = <id>"; nothing for an ID of 0.
QString IdEquals(const QString &AColumn, int AID);
// Whether the stock line ALine of header AHeader sends goods back to the supplier they were
// bought from (a line a purchase invoice takes back, or a stock voucher's return at a price):
// 1 or 0. Such a line leaves the stock at its own cost, the value its units came in at, not at
// what an issue of the day would cost.
QString ReturnedToSupplier(const QString &AHeader, const QString &ALine);
// The purchase such a line names as the one its goods came with (0 or NULL: none named).
QString ReturnedPurchaseSql(const QString &AHeader, const QString &ALine);

// Cells of a result, by row and column index (decimals: DecimalCell).
int IntAt(const dac::DataSet &ARows, int ARow, int ACol);
QDateTime DateTimeAt(const dac::DataSet &ARows, int ARow, int ACol);
int Column(const dac::DataSet &ARows, const char *AName);

// A SELECT in three pieces, for running it or numbering its rows into a table.
struct TSelectParts
{
    QString Columns;   // the select list
    QString FromWhere; // FROM, joins and WHERE
    QString Order;     // the ORDER BY list
};

// Which goods are layers, for the batch search of one issue and for the recalculation, in the
// store they are in (all dates): the receipts of the company that are not transfers between
// stores, in their store, and what each transfer moved (its cost items: quantity and cost of each
// part), in the store it went to.
struct TLayerQuery
{
    int PeriodID = 0;
    QString ItemCondition;         // on tblstockreceive (the receipts and the transfer lines)
    bool LayeredItemsOnly = false; // only items costed first in first out or last in first out
    int StockID = 0;               // the layers of this store; 0: of every store
    // Cost items of the issue lines this condition selects (on the header and line aliases given)
    // take nothing, and the transfers it selects bring nothing: a recalculation costs those lines
    // afresh while their rows still stand.
    std::function<QString(const QString &AHeader, const QString &ALine)> LeaveOutTakenBy;
    // The receipts are found reading every stock line in table order and looking up its voucher
    // (as TRecalcScope::WideRange), not by their vouchers through the lines' voucher key, which
    // looks each voucher's lines up apart and reads the lines' pages out of order.
    bool ReceiptsFromLines = false;
};

// The layers in posting order (item, date, voucher, line, part of a transfer line), each with the
// purchase it came with (SOURCE_ID), the quantity that the counted cost items already took from
// its voucher in its store in the column TAKEN, and the part of it that returns to the supplier
// naming that purchase took in TAKENBACK. Cost items of issue lines that no longer count take
// nothing.
TSelectParts LayersSelect(const TLayerQuery &AQuery);

// Reads the layers of the rows of LayersSelect.
class TLayerReader
{
public:
    explicit TLayerReader(const dac::DataSet &ARows);
    TCostLayer Read(const dac::DataSet &ARows, int ARow, TLayerTaken &ATaken) const;

private:
    int FID, FInvoice, FSource, FItem, FStock, FDate, FQty, FCost, FPackage, FExpire, FLocation, FSale, FRate, FTaken,
        FTakenBack;
};

// Sets the balances of layers in posting order from what was taken of each voucher in each store
// (ATaken[i] is what was taken of the voucher in the layer's store): the lines of one voucher
// come together, and what was taken is laid on them by LayTakenOnVoucher.
void LayTakenByVoucher(std::span<TCostLayer> ALayers, std::span<const TLayerTaken> ATaken, bool AFromNewest);

// The layers of one item (LayersSelect run whole), their balances set.
std::vector<TCostLayer> ReadLayers(TQorConnection &AConnection, const TLayerQuery &AQuery, bool AFromNewest);

// The running balance a stock line holds, from a row with QTY, UNITCOST, RATE, QTY_BALANCE and
// COST_BALANCE: a balance never stored stands for the line's own base quantity and cost.
TAverageState RunningBalanceAt(const dac::DataSet &ARows, int ARow);

// The running moving-average balance left by the last line matching the condition (in the
// walk order: posting date, screen type, voucher, line). A line whose balance was never stored
// stands for its own quantity and cost. False when no line matches. The conditions name one item:
// the item's lines are read first, each looking up its voucher (from the vouchers the server
// would read every voucher of the company up to the date).
bool ReadRunningBalance(TQorConnection &AConnection, const QString &AConditions, TQorDecimal &AQty,
                        TQorDecimal &ACost, int &AInvoiceID);

// "(from, item, qty, cost, voucher, line)" of one cost item; IDs of 0 are NULL.
QString CostItemRow(int AFromInvoiceID, int AItemID, const TQorDecimal &AQty, const TQorDecimal &ACost,
                    int AInvoiceID, int ALineID);
// The INSERT of cost item rows.
QString InsertCostItemsSql(const QStringList &ARows);

} // namespace qorcost
