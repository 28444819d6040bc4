#pragma once
// What one recalculation covers, shared by its two passes. Not for other callers.
#include "db/QorCostRecalc.h"

#include <QString>

#include <memory>

struct TRecalcScope
{
    int PeriodID = 0;
    QDateTime FromDate;
    int Mode = rcmFromBalance;
    int ItemID = 0;         // one item; 0: ItemList, or all when that is empty
    QString ItemList;       // checked comma list of item IDs
    bool NoItems = false;   // the choice of items and stocks leaves none
    TQorProgress *Progress = nullptr;
    // The range holds a large part of the vouchers: reading every stock line in table order and
    // looking up its voucher beats finding the vouchers by date and then their lines one by
    // one, which the server would choose (it takes a range for at most half of a table) and
    // which reads the lines in random order. So too for one item, whose lines its index finds.
    bool WideRange = false;
    // One item, over few vouchers (a save's recalculation): its lines are read at once.
    bool ShortRange = false;
    // The one item's lines, counted on its key as far as ItemLinesCounted (0: not counted).
    int ItemLines = 0;
    int ItemLinesCounted = 0;
    // A save's moving-average walk and the item's opening, read in the round trip that claims the
    // item (RecentWalkSql, RecentCostLineBeforeSql); none when they were not read.
    std::shared_ptr<dac::DataSet> RecentWalk;
    std::shared_ptr<dac::DataSet> RecentOpening;

    // " AND <alias>.ITEM_ID = n " / " AND <alias>.ITEM_ID IN (list) " / nothing.
    QString ItemFilter(const QString &AAlias) const;
    // The same on a column holding item IDs.
    QString IdFilter(const QString &AColumn) const;
    // The lines of the working company (and period) that count, in every store, on header ih
    // and line AAlias.
    QString CountedLines(const QString &AAlias) const;
    // The vouchers (header ih) whose lines count.
    QString CountedVouchers() const;

    void Start(int AMax) const;
    void Step(int APosition) const;
};

// An item with at least this many lines has its opening first looked for walking the vouchers back
// from the date rather than reading its lines.
constexpr int kFewCostLines = 1000;

// The statement that reads an item's last counted line before the scope's date: the running
// values its moving-average range starts from. AWalkDates: found by walking the vouchers back from
// the date on their date key, no further back than AWalkFrom when given (then no row says the line
// lies before it); otherwise read on the item's key.
QString LastCostLineBeforeSql(const TRecalcScope &AScope, int AItem, bool AWalkDates,
                              const QDateTime &AWalkFrom = QDateTime());
// The same line when it lies in one of the period's last few vouchers before the date, found
// without reading more of them; no row otherwise (and no statement without a period).
QString RecentCostLineBeforeSql(const TRecalcScope &AScope, int AItem);
// The one item's moving-average walk over the period's first few vouchers from the date, each row
// with the number of vouchers read (RECENT_VOUCHERS): the rows are the whole walk when there are
// some and that number is below the limit. The item's opening among the last vouchers before the
// date comes after them in the same answer. The text executes it as a statement the connection
// keeps prepared. No statement without one item and a period.
QString RecentWalkSql(dac::Connection &ACnn, const TRecalcScope &AScope);
// Parts RecentWalkSql's answer into the scope's RecentWalk and RecentOpening.
void SplitRecentWalk(dac::DataSet &ARows, TRecalcScope &AScope);
// Whether RecentWalkSql's rows are the whole walk.
bool RecentWalkWhole(const dac::DataSet &ARows);
// The moving-average pass; answers the stock lines changed.
int RecalcMovingAverage(TQorConnection &AConnection, const TRecalcScope &AScope);
// The pass of the items costed first in first out or last in first out; answers the issue lines
// whose cost changed.
int RecalcLayeredCosts(TQorConnection &AConnection, const TRecalcScope &AScope);
