#pragma once
// Goods sent back to their supplier are refunded at what the supplier billed for them, but leave
// the stock at what their cost items take: their own purchase's units first and, where those
// were sold already, other units by the costing method. The goods account is credited with the
// refund by the line itself (and its tax shares); the rest of what the units cost, or the
// refund's excess over it, goes between the goods account and the item's cost of goods sold
// account (632, the goods card's; else that of amount kind 8) as a journal line of kind 8 on the
// return's line, so that the goods account holds exactly the value of the units left.
#include "db/QorDatabase.h"
#include "util/QorDecimal.h"

#include <QHash>
#include <QString>

class TReturnCostJournal
{
public:
    // ARangeLines: the condition (on header ih and line sr) of the lines whose journal lines of
    // kind 8 are decided by this run; those of other lines stay.
    TReturnCostJournal(TQorConnection &AConnection, QString ARangeLines);

    // The cost of the return line ALineID less the value it credits the goods account with:
    // above 0 debits the cost account, below 0 credits it.
    void Add(int ALineID, const TQorDecimal &ADifference);
    // Keeps the stored lines that still hold, deletes the others and inserts what is new.
    void Flush();

private:
    TQorConnection &FConnection;
    QString FRangeLines;
    QHash<int, TQorDecimal> FDifferences;
};
