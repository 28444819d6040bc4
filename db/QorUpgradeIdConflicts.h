#pragma once
// Rows of a firm's own that stand where the structure upgrade puts rows of the program's.
//
// The steps insert their accounts, voucher types and categories, services, goods kinds, shifts,
// statuses and settings under fixed IDs and keep a row that already holds the ID. A row the firm
// made under such an ID would then stand in for the program's: vouchers would number under the
// firm's category, goods kinds would point at the firm's accounts, a voucher type would be missing.
// Such rows are found before anything changes, so that the upgrade can stop and name them.
#include "db/QorDatabase.h"

#include <QStringList>

// One line per row of the connection's database that holds an ID which a step above the stored
// version (up to the target) gives a row of its own, under a name (a code for settings) that no
// version of the program ever gave that ID. Empty when there is none. Tables that do not exist
// yet hold no such row.
QStringList FindUpgradeIdConflicts(TQorConnection &AConnection, const QString &AStoredVersion, const QString &ATargetVersion);

// The message that stops the upgrade, listing the rows.
QString UpgradeIdConflictsMessage(const QStringList &AConflicts);
