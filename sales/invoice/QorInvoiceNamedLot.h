#pragma once
// The lot a sale line of goods costed by lot names, as the cost engine sees it: a lot typed or
// picked on the line is the lot the goods leave from, at that lot's own cost in the store (and
// place) they leave, whatever was typed first.
#include "util/QorDecimal.h"

#include <QDateTime>
#include <QString>

class TQorConnection;

struct TNamedLot
{
    bool Found = false;   // the lot holds goods in the store at the date
    TQorDecimal BaseCost; // its weighted cost per base unit
    TQorDecimal OnHand;   // base units left of it
    QDateTime Expiry;
};

// The lot ALot (its name as typed, no pattern) of the item in store AStockID and place
// ALocationID (0: any) on ADate.
TNamedLot FindNamedLot(TQorConnection &AConnection, int AItemID, const QString &ALot, int AStockID, int ALocationID,
                       const QDateTime &ADate);
