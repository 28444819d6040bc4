#pragma once
// What the program knows of a command number by itself, as data: which form a command opens
// directly, which catalog it lists, which voucher list it shows, its voucher kind and caption,
// the voucher form of each kind, and which command guards each catalog. The tables name form
// classes; a class is found through the form registry, so a table may name a form that is not
// built yet (QorFormRegistry.h).
#include "db/QorRights.h"
#include "db/QorTypes.h"
#include "framework/QorFormRegistry.h"

#include <QString>

// The form a command opens directly (report options, charts, data import, the command centres);
// empty for a command that opens a list.
QString CommandFormClassName(int ACommandID);

// The catalog kind a command lists; false for a command that lists no catalog.
bool CardTypeOfCommand(int ACommandID, TQorCardType &ACardType);

// The voucher list of a command: its caption (empty when it has none), table and SQL text.
struct TQorTransList
{
    QString Caption;
    QString TableName;
    QString SQL;
};
// False for a command that shows no voucher list. AperiodID: the working period, for the lists
// of opening balances and stock counts.
bool TransListOfCommand(int ACommandID, int APeriodID, TQorTransList &AList);

// The voucher kind and screen caption of a command; false (and the caption left as it was) for
// a command without a voucher kind.
bool GetTransTypeOfCommand(int ACommandID, int &ATransTypeID, QString &ACaption);

// The voucher form of a voucher kind: its name (empty for none), and the registered class.
QString TransFormClassName(int ATransTypeID);
TQorFormClass GetTransFormClass(int ATransTypeID);
// The command the opening balances of a kind (28 to 34) are entered under: their forms serve
// several kinds and read theirs from the command. 0 for any other kind.
int OpeningCommandOfTransType(int ATransTypeID);

// GetCardTypeCommandID, the command guarding each catalog, is the rights' own (db/QorRights.h).
