// The moving-average pass of the cost recalculation. The lines of the range, of every item
// concerned, are read once in posting order (item, date, screen type, voucher, line); the
// running balance is carried over them in C++ (db/QorCostAverage.h) from each item's opening,
// and the lines whose stored values differ are written back in bulk.
#include "db/QorCostAverage.h"
#include "util/QorMessageTypes.h"
#include "db/QorCostItems.h"
#include "db/QorCostRecalcScope.h"
#include "db/QorCostRows.h"
#include "db/QorCostSql.h"
#include "db/QorCostWriter.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

using namespace qorcost;

namespace {

const QString kWalk = QStringLiteral("qor_cost_walk");

// Whether the walk reads the vouchers first, from the date on their date key, and their lines on
// the voucher key, in the order written: a short range of an item with more lines than the range
// has vouchers (a save's), where the server would otherwise weigh every order of the six tables
// for a few rows. The rows and their order are the same either way.
bool vouchersFirst(const TRecalcScope &scope)
{
    return scope.ShortRange && !scope.WideRange && scope.PeriodID > 0;
}

// What a walk's line needs besides its voucher: the goods, the unit's rate and the two accounts.
QString lineJoins()
{
    return QStringLiteral("INNER JOIN tblinventory inv ON i.ITEM_ID = inv.ID") + kCrLf
        + QStringLiteral("LEFT JOIN tblunitcalc AS uc ON i.ITEM_ID = uc.ITEM_ID AND i.UNIT_ID = uc.UNIT2_ID") + kCrLf
        + QStringLiteral("LEFT JOIN tblaccount dr ON i.DEBITACCOUNT_ID = dr.ID") + kCrLf
        + QStringLiteral("LEFT JOIN tblaccount cr ON i.CREDITACCOUNT_ID = cr.ID") + kCrLf;
}

const QString kWalkOrder = QStringLiteral("i.ITEM_ID, ih.POSTEDDATE, ih.SCREENTYPE_ID, i.INVOICEHEADER_ID, i.ID");

QString linesFromWhere(const TRecalcScope &scope)
{
    return (vouchersFirst(scope)
                ? QStringLiteral("FROM tblinvoiceheader ih FORCE INDEX (IX_tblinvoiceheader_POSTEDDATE)") + kCrLf
                    + QStringLiteral("INNER JOIN tblstockreceive i FORCE INDEX (FK_tblstockreceive_tblinvoiceheader_ID) "
                                     "ON i.INVOICEHEADER_ID = ih.ID")
                : QStringLiteral("FROM tblstockreceive i") + kCrLf
                    + QStringLiteral("INNER JOIN tblinvoiceheader ih ON i.INVOICEHEADER_ID = ih.ID"))
        + kCrLf + lineJoins() + QStringLiteral("WHERE ") + scope.CountedLines(QStringLiteral("i"))
        + QStringLiteral(" AND ih.POSTEDDATE >= ") + DateLiteral(scope.FromDate) + QStringLiteral(" AND inv.COS_ID = 1")
        + scope.ItemFilter(QStringLiteral("i"));
}

QString linesColumns()
{
    return QStringLiteral("i.ID, i.ITEM_ID, i.QTY, i.UNITCOST, ifnull(uc.RATE, 1) AS RATE, ifnull(")
        + GetInventoryAccountCatFilter(QStringLiteral("dr.ACCOUNTCAT_ID")) + QStringLiteral(", 0) AS ISRECEIPT, ifnull(")
        + GetInventoryAccountCatFilter(QStringLiteral("cr.ACCOUNTCAT_ID"))
        + QStringLiteral(", 0) AS ISISSUE, ") + ReturnedToSupplier(QStringLiteral("ih"), QStringLiteral("i"))
        + QStringLiteral(" AS ISRETURN, i.QTY_BALANCE, i.COST_BALANCE, i.AMOUNT, i.AMOUNT2");
}

// The columns of a line's running values and the joins they need, and the order of posting
// backwards: the first row of an item is its last line.
const QString kOpeningColumns = QStringLiteral(
    "i.ITEM_ID, i.QTY, i.UNITCOST, ifnull(uc.RATE, 1) AS RATE, i.QTY_BALANCE, i.COST_BALANCE");
const QString kLastFirst =
    QStringLiteral("ih.POSTEDDATE DESC, ih.SCREENTYPE_ID DESC, i.INVOICEHEADER_ID DESC, i.ID DESC");

QString openingFromWhere(const TRecalcScope &scope)
{
    return QStringLiteral("FROM tblinvoiceheader ih") + kCrLf
        + QStringLiteral("INNER JOIN tblstockreceive i ON i.INVOICEHEADER_ID = ih.ID") + kCrLf
        + QStringLiteral("LEFT JOIN tblunitcalc AS uc ON i.ITEM_ID = uc.ITEM_ID AND i.UNIT_ID = uc.UNIT2_ID") + kCrLf
        + QStringLiteral("WHERE ") + scope.CountedLines(QStringLiteral("i")) + QStringLiteral(" AND ih.POSTEDDATE < ")
        + DateLiteral(scope.FromDate);
}

// Up to this many items, each item's opening is its last line before the date, found walking the
// vouchers back from the date on their date key; more items are read in one pass over their lines.
constexpr int kItemsOneByOne = 8;

} // namespace

namespace {

const QString kLastVoucherFirst = QStringLiteral(" ORDER BY %1.POSTEDDATE DESC, %1.SCREENTYPE_ID DESC, %1.ID DESC LIMIT ");

// `item`: the item's ID, or the mark of a value.
QString ofItem(const char *line, const QString &item)
{
    return QStringLiteral("%1.ITEM_ID = %2 AND %1.FLAT IS NULL").arg(QLatin1String(line), item);
}

const QString kNoRowFilter = QStringLiteral("SET STATEMENT optimizer_switch = 'rowid_filter=off' FOR ");

// The item's last line in the voucher the statement finds, selecting `columns` (its running values
// unless told).
QString lastLineOfVoucher(const QString &item, const QString &lastVoucher, const QString &columns = kOpeningColumns)
{
    return QStringLiteral("SELECT ") + columns + kCrLf
        + QStringLiteral("FROM tblstockreceive i FORCE INDEX (FK_tblstockreceive_tblinvoiceheader_ID)") + kCrLf
        + QStringLiteral("LEFT JOIN tblunitcalc AS uc ON i.ITEM_ID = uc.ITEM_ID AND i.UNIT_ID = uc.UNIT2_ID") + kCrLf
        + QStringLiteral("WHERE ") + ofItem("i", item) + QStringLiteral(" AND i.INVOICEHEADER_ID = (") + lastVoucher
        + QStringLiteral(")") + kCrLf + QStringLiteral("ORDER BY i.ID DESC LIMIT 1");
}

// Vouchers a save's goods are looked for in before their history is (RecentCostLineBeforeSql).
constexpr int kRecentVouchers = 20;

} // namespace

// The item's last line before the date: the last voucher holding one of its counted lines, then its
// last line of the item there. With AWalkDates (and a period), the voucher is found walking the
// period's vouchers back from the date along their date key (which orders them by date, screen
// type and number as the walk does) and looking up each one's lines on the voucher key, no further
// back than AWalkFrom when it is given: the walk stops at the item's last voucher, and the plan is
// forced, as the server would otherwise gather every line of the item first (through the item's key
// or a row filter built from it) and sort them. Without it the item's lines are read on the item's
// key: what that costs grows with the item's lines, never with the vouchers of other goods.
QString LastCostLineBeforeSql(const TRecalcScope &AScope, int AItem, bool AWalkDates, const QDateTime &AWalkFrom)
{
    const bool walkDateKey = AWalkDates && AScope.PeriodID > 0;
    const QString lastVoucher = QStringLiteral("SELECT ih.ID FROM ")
        + (walkDateKey ? QStringLiteral("tblinvoiceheader ih FORCE INDEX (IX_tblinvoiceheader_POSTEDDATE) STRAIGHT_JOIN "
                                        "tblstockreceive l FORCE INDEX (FK_tblstockreceive_tblinvoiceheader_ID) ON "
                                        "l.INVOICEHEADER_ID = ih.ID")
                       : QStringLiteral("tblstockreceive l FORCE INDEX (FK_tblstockreceive_tblinventory_ID) STRAIGHT_JOIN "
                                        "tblinvoiceheader ih ON ih.ID = l.INVOICEHEADER_ID"))
        + QStringLiteral(" WHERE ") + AScope.CountedLines(QStringLiteral("l"))
        + QStringLiteral(" AND ih.POSTEDDATE < ") + DateLiteral(AScope.FromDate)
        + (walkDateKey && AWalkFrom.isValid() ? QStringLiteral(" AND ih.POSTEDDATE >= ") + DateLiteral(AWalkFrom)
                                              : QString())
        + QStringLiteral(" AND ") + ofItem("l", QString::number(AItem)) + kLastVoucherFirst.arg(QLatin1String("ih"))
        + u'1';
    return kNoRowFilter + lastLineOfVoucher(QString::number(AItem), lastVoucher);
}

// The same line when it lies in one of the last kRecentVouchers counted vouchers of the period
// before the date, read back on their date key with their lines looked up on the voucher key; no
// row when it lies further back, or without a period. A save's goods nearly always moved a voucher
// or a few before: this reads those few vouchers only, however long the goods' history and however
// many vouchers of other goods lie behind.
namespace {

// RecentCostLineBeforeSql's statement selecting `columns`, without its plan's setting; `item` and
// `date` are the item's ID and the date's literal, or the marks of values.
QString recentLastLineSelect(const TRecalcScope &AScope, const QString &AItem, const QString &date,
                             const QString &columns = kOpeningColumns)
{
    const QString recent =
        QStringLiteral("SELECT ih.ID, ih.POSTEDDATE, ih.SCREENTYPE_ID FROM tblinvoiceheader ih FORCE INDEX "
                       "(IX_tblinvoiceheader_POSTEDDATE) WHERE ")
        + AScope.CountedVouchers() + QStringLiteral(" AND ih.POSTEDDATE < ") + date
        + kLastVoucherFirst.arg(QLatin1String("ih")) + QString::number(kRecentVouchers);
    const QString lastVoucher = QStringLiteral("SELECT r.ID FROM (") + recent
        + QStringLiteral(") r STRAIGHT_JOIN tblstockreceive l FORCE INDEX (FK_tblstockreceive_tblinvoiceheader_ID) ON "
                         "l.INVOICEHEADER_ID = r.ID WHERE ")
        + ofItem("l", AItem) + kLastVoucherFirst.arg(QLatin1String("r")) + u'1';
    return lastLineOfVoucher(AItem, lastVoucher, columns);
}

} // namespace

QString RecentCostLineBeforeSql(const TRecalcScope &AScope, int AItem)
{
    if (AScope.PeriodID <= 0)
        return QString();
    return kNoRowFilter + recentLastLineSelect(AScope, QString::number(AItem), DateLiteral(AScope.FromDate));
}

namespace {

// Vouchers from the date a save's walk reads before the rest of its recalculation is known.
constexpr int kRecentWalkVouchers = 50;

// The period's counted vouchers from the date in walking order, one more than the limit, read on
// their date key and counted in the same statement as the lines are read (so that a voucher
// committed meanwhile cannot slip in between): a count above the limit says that vouchers were
// left out. The count is taken over the vouchers once read, not by reading them again. Its cost
// is the same however far the period goes on after the date. The item's opening among the last
// vouchers before the date (RecentCostLineBeforeSql) follows the walk's rows as one more row,
// marked OPENING = 1: one statement where two cost the server each its own setting up. The walk's
// rows carry the keys of its order, which the whole answer is sorted by. The date and the item are
// marks (:FROMDATE, :ITEM), so that the statement is the same for every save of the company.
QString recentWalkSql(const TRecalcScope &AScope)
{
    const QString date = QStringLiteral(":FROMDATE"), item = QStringLiteral(":ITEM");
    // The opening's values stand in the walk's columns, in their order; the others are empty.
    const QString opening = QStringLiteral("1, NULL, NULL, NULL, NULL, i.ITEM_ID, i.QTY, i.UNITCOST, ifnull(uc.RATE, 1), "
                                           "NULL, NULL, NULL, i.QTY_BALANCE, i.COST_BALANCE, NULL, NULL, NULL");
    return kNoRowFilter
        + QStringLiteral("WITH ih AS (SELECT v.*, COUNT(*) OVER () AS RECENT_VOUCHERS FROM (SELECT ih.ID, "
                         "ih.POSTEDDATE, ih.SCREENTYPE_ID, ih.TRANSTYPE_ID FROM tblinvoiceheader ih FORCE INDEX "
                         "(IX_tblinvoiceheader_POSTEDDATE) WHERE ")
        + AScope.CountedVouchers() + QStringLiteral(" AND ih.POSTEDDATE >= ") + date
        + QStringLiteral(" ORDER BY ih.POSTEDDATE, ih.SCREENTYPE_ID, ih.ID LIMIT %1) v)").arg(kRecentWalkVouchers + 1)
        + kCrLf
        + QStringLiteral("(SELECT STRAIGHT_JOIN 0 AS OPENING, ih.POSTEDDATE AS WALK_DATE, ih.SCREENTYPE_ID AS "
                         "WALK_SCREEN, i.INVOICEHEADER_ID AS WALK_VOUCHER, ")
        + linesColumns() + QStringLiteral(", ih.RECENT_VOUCHERS") + kCrLf
        + QStringLiteral("FROM ih INNER JOIN tblstockreceive i FORCE INDEX (FK_tblstockreceive_tblinvoiceheader_ID) ON "
                         "i.INVOICEHEADER_ID = ih.ID")
        + kCrLf + lineJoins() + QStringLiteral("WHERE i.FLAT IS NULL AND inv.COS_ID = 1 AND i.ITEM_ID = ") + item
        + QStringLiteral(")") + kCrLf + QStringLiteral("UNION ALL (")
        + recentLastLineSelect(AScope, item, date, opening) + QStringLiteral(")") + kCrLf
        + QStringLiteral("ORDER BY OPENING, ITEM_ID, WALK_DATE, WALK_SCREEN, WALK_VOUCHER, ID");
}

} // namespace

// The walk runs on every save: kept prepared on the connection, its text is not parsed again.
QString RecentWalkSql(dac::Connection &ACnn, const TRecalcScope &AScope)
{
    if (AScope.ItemID <= 0 || AScope.PeriodID <= 0)
        return QString();
    QStringList marks;
    const QString statement = PositionalParamSQL(recentWalkSql(AScope), marks);
    QStringList values;
    for (const QString &mark : marks)
        values << (mark == QLatin1String("FROMDATE") ? DateLiteral(AScope.FromDate) : QString::number(AScope.ItemID));
    return ACnn.PreparedText(QStringLiteral("qor_cost_walk"), statement, values);
}

void SplitRecentWalk(dac::DataSet &ARows, TRecalcScope &AScope)
{
    const int cOpening = Column(ARows, "OPENING");
    int walkRows = 0;
    while (walkRows < ARows.RecordCount() && IntAt(ARows, walkRows, cOpening) == 0)
        ++walkRows;
    auto walk = std::make_shared<dac::DataSet>(ARows);
    while (walk->RecordCount() > walkRows) {
        walk->SetRecNo(walk->RecordCount());
        walk->Delete();
    }
    auto opening = std::make_shared<dac::DataSet>(std::move(ARows));
    for (int r = 0; r < walkRows; ++r) {
        opening->SetRecNo(1);
        opening->Delete();
    }
    walk->First();
    opening->First();
    AScope.RecentWalk = std::move(walk);
    AScope.RecentOpening = std::move(opening);
}

bool RecentWalkWhole(const dac::DataSet &ARows)
{
    return !ARows.IsEmpty() && ARows.RecordCount() <= CostRowsPageSize
        && IntAt(ARows, 0, Column(ARows, "RECENT_VOUCHERS")) <= kRecentWalkVouchers;
}

namespace {

// The item's lines, counted on its key as far as ALimit.
int linesUpTo(TQorConnection &cnn, const TRecalcScope &scope, int item, int limit)
{
    // The scope of one item counted its lines as far as this already.
    if (item == scope.ItemID && (scope.ItemLinesCounted >= limit || scope.ItemLines < scope.ItemLinesCounted))
        return std::min(scope.ItemLines, limit);
    return cnn.Native()
        .Query(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM tblstockreceive WHERE ITEM_ID = %1 LIMIT %2) c")
                   .arg(item)
                   .arg(limit))
        ->Fields(0)
        .AsInteger();
}

// Goods lines read on the item's key cost about as much as this many vouchers walked back on the
// date key with their lines: the walk back is given that share of the item's lines in vouchers.
constexpr int kLinesPerWalkedVoucher = 10;
// Lines counted to bound the walk: beyond them the walk is bounded by this many vouchers.
constexpr int kLinesCountedForWalk = 100000;

// The item's last line before the date, read one of two ways whose cost is bounded by the item's
// lines: goods of few lines are read on their key; goods of many lines are first looked for
// walking back on the date key as many vouchers as reading their lines costs, and, when they lie
// further back, read on their key. So the look costs no more than about twice the cheaper way,
// however long the goods lay still behind vouchers of other goods.
std::unique_ptr<dac::DataSet> lastLineBefore(TQorConnection &cnn, const TRecalcScope &scope, int item)
{
    const int lines = linesUpTo(cnn, scope, item, kLinesCountedForWalk);
    if (lines >= kFewCostLines && scope.PeriodID > 0) {
        const int vouchers = lines / kLinesPerWalkedVoucher;
        // The date of the last voucher the walk may reach; none when the period holds fewer.
        const std::unique_ptr<dac::DataSet> bound = cnn.Native().Query(
            QStringLiteral("SELECT ih.POSTEDDATE FROM tblinvoiceheader ih FORCE INDEX (IX_tblinvoiceheader_POSTEDDATE) WHERE ")
            + scope.CountedVouchers() + QStringLiteral(" AND ih.POSTEDDATE < ") + DateLiteral(scope.FromDate)
            + kLastVoucherFirst.arg(QLatin1String("ih")) + QStringLiteral("%1, 1").arg(vouchers - 1));
        const QDateTime from = bound->IsEmpty() ? QDateTime() : DateTimeAt(*bound, 0, 0);
        std::unique_ptr<dac::DataSet> found = cnn.Native().Query(LastCostLineBeforeSql(scope, item, true, from));
        // Without a bound the walk went through every voucher before the date.
        if (!found->IsEmpty() || !from.isValid())
            return found;
    }
    return cnn.Native().Query(LastCostLineBeforeSql(scope, item, false));
}

// The running values each item's range starts from: those left by its last line before the
// date, in all the company's stores. The walk may have read the scope's one item's line alongside
// its rows.
QHash<int, TAverageState> openings(TQorConnection &cnn, const TRecalcScope &scope, const TCostRows &walk,
                                   const QList<int> &items)
{
    std::vector<std::unique_ptr<dac::DataSet>> owned;
    std::vector<const dac::DataSet *> found;
    const auto read = [&](const QString &sql) {
        owned.push_back(cnn.Native().Query(sql));
        found.push_back(owned.back().get());
    };
    if (items.size() <= kItemsOneByOne) {
        for (const int item : items) {
            if (item == scope.ItemID && walk.Alongside() && !walk.Alongside()->IsEmpty())
                found.push_back(walk.Alongside());
            else {
                owned.push_back(lastLineBefore(cnn, scope, item));
                found.push_back(owned.back().get());
            }
        }
    } else {
        QStringList held;
        for (const int item : items)
            held << QString::number(item);
        const QString walkItems = walk.Held() ? held.join(u',') : QStringLiteral("SELECT ITEM_ID FROM %1").arg(walk.Table());
        read(QStringLiteral("SELECT o.ITEM_ID, o.QTY, o.UNITCOST, o.RATE, o.QTY_BALANCE, o.COST_BALANCE FROM (") + kCrLf
             + QStringLiteral("SELECT ") + kOpeningColumns
             + QStringLiteral(", ROW_NUMBER() OVER (PARTITION BY i.ITEM_ID ORDER BY ") + kLastFirst
             + QStringLiteral(") AS RN") + kCrLf + openingFromWhere(scope)
             + QStringLiteral(" AND i.ITEM_ID IN (%1)").arg(walkItems) + QStringLiteral(") o WHERE o.RN = 1"));
    }
    QHash<int, TAverageState> result;
    for (const dac::DataSet *rows : found) {
        const int cItem = Column(*rows, "ITEM_ID");
        for (int r = 0; r < rows->RecordCount(); ++r) {
            result.insert(IntAt(*rows, r, cItem), RunningBalanceAt(*rows, r));
        }
    }
    return result;
}

struct Columns
{
    explicit Columns(const dac::DataSet &rows)
        : ID(Column(rows, "ID")), Item(Column(rows, "ITEM_ID")), Qty(Column(rows, "QTY")),
          Cost(Column(rows, "UNITCOST")), Rate(Column(rows, "RATE")), Receipt(Column(rows, "ISRECEIPT")),
          Issue(Column(rows, "ISISSUE")), Return(Column(rows, "ISRETURN")), QtyBalance(Column(rows, "QTY_BALANCE")),
          CostBalance(Column(rows, "COST_BALANCE")), Amount(Column(rows, "AMOUNT")), Amount2(Column(rows, "AMOUNT2"))
    {
    }
    int ID, Item, Qty, Cost, Rate, Receipt, Issue, Return, QtyBalance, CostBalance, Amount, Amount2;
};

// One line: moves the state over it and hands the writer its new values when they differ.
void walkLine(const dac::DataSet &rows, int r, const Columns &c, TAverageState &state, TCostLineWriter &writer)
{
    TAverageLine line;
    line.Qty = DecimalCell(rows, r, c.Qty);
    line.UnitCost = DecimalCell(rows, r, c.Cost);
    line.Rate = DecimalCell(rows, r, c.Rate);
    line.IsReceipt = IntAt(rows, r, c.Receipt) != 0;
    line.IsIssue = IntAt(rows, r, c.Issue) != 0;
    line.IsReturn = IntAt(rows, r, c.Return) != 0;
    const TAverageResult res = AdvanceAverage(state, line);
    bool changed = StoredDiffers(rows, r, c.QtyBalance, res.QtyBalance)
        || StoredDiffers(rows, r, c.CostBalance, res.CostBalance);
    TCostLineWriter::TValues values;
    values.QtyBalance = res.QtyBalance;
    values.CostBalance = res.CostBalance;
    if (res.HasCost) {
        changed = changed || line.UnitCost != res.UnitCost || StoredDiffers(rows, r, c.Amount, res.Amount)
            || StoredDiffers(rows, r, c.Amount2, res.Amount);
        values.UnitCost = res.UnitCost;
        values.Amount = values.Amount2 = res.Amount;
    }
    if (changed)
        writer.Add(IntAt(rows, r, c.ID), values);
}

// The items of the walk's lines.
QList<int> walkItems(TQorConnection &cnn, const TCostRows &walk)
{
    QList<int> items;
    if (walk.Held()) {
        const dac::DataSet &rows = walk.Page();
        const int c = Column(rows, "ITEM_ID");
        QSet<int> seen;
        for (int r = 0; r < rows.RecordCount(); ++r)
            if (const int item = IntAt(rows, r, c); !seen.contains(item)) {
                seen.insert(item);
                items << item;
            }
        return items;
    }
    const std::unique_ptr<dac::DataSet> ids =
        cnn.Native().Query(QStringLiteral("SELECT DISTINCT ITEM_ID FROM %1").arg(walk.Table()));
    for (int r = 0; r < ids->RecordCount(); ++r)
        items << IntAt(*ids, r, 0);
    return items;
}

} // namespace

int RecalcMovingAverage(TQorConnection &AConnection, const TRecalcScope &AScope)
{
    // A short range of one item looks for the item's opening line among the last vouchers in the
    // same round trip as it reads its lines; openings() looks further when it is not there.
    const QString opening =
        AScope.ShortRange && AScope.ItemID > 0 ? RecentCostLineBeforeSql(AScope, AScope.ItemID) : QString();
    TCostRows walk = AScope.RecentWalk && RecentWalkWhole(*AScope.RecentWalk)
        ? TCostRows(AConnection, AScope.RecentWalk, AScope.RecentOpening)
        : TCostRows(AConnection, kWalk, linesColumns(), linesFromWhere(AScope), kWalkOrder,
                    AScope.WideRange || vouchersFirst(AScope), AScope.ShortRange, opening);
    const QList<int> items = walkItems(AConnection, walk);
    AScope.Start(int(items.size()));
    if (items.isEmpty())
        return 0;
    const QHash<int, TAverageState> openingStates = openings(AConnection, AScope, walk, items);
    TCostLineWriter writer(AConnection);
    int item = 0, done = 0;
    TAverageState state;
    while (walk.Next()) {
        const dac::DataSet &rows = walk.Page();
        const Columns c(rows);
        for (int r = 0; r < rows.RecordCount(); ++r) {
            const int rowItem = IntAt(rows, r, c.Item);
            if (rowItem != item) {
                if (item != 0)
                    AScope.Step(++done);
                item = rowItem;
                state = openingStates.value(item);
                // From an empty stock, an item whose range opens with a receipt restarts from it
                // alone; one whose range opens with an issue or a transfer still holds the units
                // before the date, which that line takes from.
                const bool opensWithReceipt = IntAt(rows, r, c.Receipt) != 0 && IntAt(rows, r, c.Issue) == 0;
                if (AScope.Mode == rcmFromEmpty && opensWithReceipt)
                    state.Qty = TQorDecimal();
            }
            walkLine(rows, r, c, state, writer);
        }
    }
    AScope.Step(++done);
    return writer.Flush();
}
