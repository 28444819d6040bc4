#pragma once
// Rows of the firm's that the structure upgrade changes by design, where the newer structure
// cannot keep a value as it was: the user is told which ones before the upgrade starts.
#include "db/QorDatabase.h"

#include <QStringList>

// One line per kind of change that a step above the stored version (up to the target) will make
// to rows the connection's database holds: what changes, the table and the IDs of its rows (the
// first ten, and how many in all). Empty when the upgrade changes none.
QStringList FindUpgradeRowChanges(TQorConnection &AConnection, const QString &AStoredVersion, const QString &ATargetVersion);

// The message shown before the upgrade starts.
QString UpgradeRowChangesMessage(const QStringList &AChanges);
