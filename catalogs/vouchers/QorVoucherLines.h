#pragma once
// The line rules that every voucher with goods lines follows the same way, whatever its columns:
// the stock checks of an issued quantity and their texts, the issue cost of a line from the
// cost engine (one line per covering batch for goods costed by batch), the stock on hand of a
// line and the line a scanned code counts on. A form describes where its grid keeps each value
// and hands in what only it knows (the voucher's date, store and kind).
#include "db/QorCostItems.h"
#include "shell/QorItemInfo.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

class TQorConnection;
class TQorGridLookupLink;
class TQorItemsGrid;
class TQorQuery;
class TQorSQLLookup;

// What an issued quantity leaves, in the line's unit: the stock on hand, the stored quantity of
// the line itself (it comes back before it goes again) and the safety stock.
struct TIssueCheck
{
    double Over = 0;        // issued beyond what there is (above 0: an over-issue; else the room left, negated)
    double ShortBy = 0;     // below the safety stock after the issue (above 0: a warning)
};
TIssueCheck CheckIssueQuantity(double AQty, double AOnHand, double AOld, double AMinimum);

// One line of goods leaving a store, as the save's stock check sees it.
struct TIssuedLine
{
    int Row = -1;
    int ItemID = 0;
    QString Package;        // empty: any batch
    QString StockIDs;       // the store the goods leave (an ID list; empty: the user's stores)
    double Qty = 0;         // in the line's unit
    double Rate = 1;        // base units per line unit
    double StoredBase = 0;  // what the stored line issued, in base units: it comes back before it goes again
};
// The lines of one goods, batch and store leave together: the first line at which they, up to
// and with it, issue more than the store holds at the date (with what they issued when stored);
// Over is the excess in that line's unit. Row -1 when the stock covers every line.
struct TShortIssuedLine
{
    int Row = -1;
    double Over = 0;
};
TShortIssuedLine FindShortIssuedLine(TQorConnection &AConnection, int APeriodID, const QDateTime &ADate,
                                     const std::vector<TIssuedLine> &ALines);

// The texts of the checks; numbers as the general number format writes them.
QString StockNumberText(double AValue);
QString OverIssueQuestion(double AOver, const QString &AUnit);
QString OverIssueComment(double AOver, const QString &AUnit);
QString SafetyStockText(double AShortBy, const QString &AUnit);
QString SafetyStockMessage(double AShortBy, const QString &AUnit);
QString MaximumStockQuestion(double ARoom, const QString &AUnit);
// "Tồn kho là: " and the quantity, with the reminder that it depends on store and date when 0.
QString StockOnHandComment(double AQty);

// A scanned text is "code" or "code-batch".
QString ScannedCode(const QString &AText);
QString ScannedBatch(const QString &AText);
// The barcode box of a goods voucher: goods found by the maker's barcode (or by their code when
// the company labels its goods with it), with the card details of the line's goods editor; with
// ABatchList its list shows the batches in stock and hands the chosen row back.
void SetUpBarcodeLookup(TQorSQLLookup &ALookup, TQorConnection *AConnection, const TQorCardDetails &AGoods,
                        bool ABatchList);

// The row the goods list handed back for line ARow: the item cell's own, else the one the goods
// editor kept for that line (APickedRow, APickedValues); both places are cleared, the row is
// used once.
QStringList TakePickedValues(TQorCardDetails &AItemCell, int ARow, int &APickedRow, QStringList &APickedValues);

// Where a voucher's line grid keeps what the shared rules read and write.
struct TVoucherLineColumns
{
    int Item = 1;
    int Unit = 3;
    int Qty = 4;
    int UnitCost = 5;
    int SplitPrice = 7;     // the price a batch's sale price goes to
    int Package = -1;
    int ExpiredDate = -1;
    int Location = -1;
};

// The voucher a line's issue cost is worked out for.
struct TLineCostContext
{
    bool Issue = true;          // goods leave (a sale or an issue); receipts cost only moving-average goods
    bool IsEdit = false;        // a stored voucher: its own issues are left out, a cost already there stays
    int VoucherID = 0;
    QDateTime Date;
    int StockID = 0;
    bool SplitWhenShort = false; // batch-costed goods split only when the batch on the line does not cover them
};

// The voucher whose line reads the batches in stock.
struct TLineBatchContext
{
    QDateTime Date;
    QString StockIDs;           // the stores the goods leave from
    bool FillBatch = false;     // a line just made: it takes the first batch, its expiry and place
    bool TakePrice = true;      // the line takes the first batch's sale price
    int PriceColumn = 6;
};

class TVoucherLineEngine
{
public:
    // ALoading is the form's loading flag: set while the split copies lines, so that the form's
    // cell events wait. ASetComment puts a cell's comment (the form keeps them).
    TVoucherLineEngine(TQorItemsGrid *AGrid, const TVoucherLineColumns &AColumns, bool &ALoading,
                       std::function<void(int ACol, int ARow, const QString &AText)> ASetComment);

    TQorConnection *Connection = nullptr;
    TQorGridLookupLink *LocationLink = nullptr;
    std::function<void(int ACol, int ARow, const QString &AText)> SetComment;
    // A line the split filled (the form recomputes its amounts).
    std::function<void(int ARow)> AfterSplitRow;

    double Number(int ACol, int ARow) const;
    void SetNumber(int ACol, int ARow, double AValue) const;
    int CardID(int ACol, int ARow) const;

    // The goods' catalog values for a line (AQuery keeps the row for the caller): accounts, units,
    // taxes, costing method and stock limits, unless the line keeps the same goods (not ANewInfo,
    // PrevItem the same). AReceipt reads the purchase unit, else the sale unit.
    void LoadItemInfo(TQorItemInfo *AInfo, bool ANewInfo, bool AReceipt, TQorQuery &AQuery) const;
    // The batches of the line's goods in stock (the earliest expiry first; only APackage when
    // batches are kept and it is given): the stock on hand, the first batch's cost for goods costed
    // by batch and its sale price; no query while negative stock is allowed.
    void LoadLotBalance(int ARow, const QString &APackage, TQorItemInfo *AInfo, const TLineBatchContext &AContext);
    // The issue cost of the line by the goods' costing method; the base quantity the batches
    // covered (0 when none did or nothing was asked).
    double CalcLineIssueCost(int ARow, int AMethod, TQorItemInfo *AInfo, const TLineCostContext &AContext);
    // One line per batch, the first on ARow, the others copied below it; the quantity they hold.
    double SplitLineByBatches(int ARow, const TCostItemInfoArray &ABatches, bool APackageMethod);
    // The on-hand comment on the line's key cell (or AText instead).
    void ShowStockComment(int ARow, double AQty, const QString &AText = QString()) const;
    // The row the goods list handed back with the goods (a batch in stock, "NAME=value" pairs):
    // its cost for goods costed by batch, its sale price into APriceColumn (not a price of 0
    // when AKeepPriceWhenNone), its batch and expiry, its place and its stock on hand.
    void ApplyPickedRow(int ARow, TQorItemInfo *AInfo, const QStringList &AValues, int APriceColumn,
                        bool AKeepPriceWhenNone) const;
    // The last line of the item; a scan that names a batch belongs to the line of that batch only.
    int ScannedLineRow(int AItemID, const QString &APackage) const;

private:
    TQorItemsGrid *FGrid;
    TVoucherLineColumns FCols;
    bool &FLoading;
};
