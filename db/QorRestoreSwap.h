#pragma once
// Putting a restored database in the place of its target so that a crash at any moment loses
// nothing. The old tables go out and the new ones in with one RENAME TABLE statement, which the
// server runs whole or not at all; the old tables are kept in a database of their own until the
// new ones are in place. Before anything moves, the operation is recorded in that database (its
// journal table): which target, which staging database, the views and triggers of both sides.
// A program that finds such a record with nobody at work on it (the named locks are free)
// finishes the restore when the new tables are in, and undoes it otherwise. The views and
// triggers are made in the target by the target's own object account (see QorObjectAccount.h),
// never by the program's account or the administrator's connection that moves the tables.
#include "platform/dac/Connection.h"

#include <QString>
#include <QStringList>

#include <functional>

// The databases and the account of one restore, named after one id.
struct TQorRestoreNames
{
    QString Id;
    QString Staging() const { return QStringLiteral("qor_restore_") + Id; }
    QString Old() const { return QStringLiteral("qor_swap_") + Id; }
    QString Account() const { return QStringLiteral("qor_rs_") + Id; }
    static TQorRestoreNames New();
};

// Called with the name of each step of a swap once it is done ("recorded", "cleared",
// "swapped", "objects", "done"); tests stop the program there.
using TQorRestoreStepHook = std::function<void(const QString &step)>;
void SetRestoreStepHook(TQorRestoreStepHook AHook);
// Tells the hook that a step is done ("restored": the script ran into the staging database).
void RestoreStepDone(const char *AStep);

// Moves the staging database's tables, views and triggers into the target (made when it does
// not exist), whose old ones are dropped. The administrator's connection holds the locks of
// the target and the staging database, and grants the program's account (of the settings file)
// the target. Raises qor::Error; a failure before the tables moved
// leaves the target as it was.
void SwapRestoredDatabase(dac::Connection &AAdmin, const TQorRestoreNames &ANames, const QString &ATarget);

// Finishes or undoes each restore a program left half done and removes what dead programs left
// (staging databases, restore accounts), and locks every object account a program left open.
// Answers one message per restore found.
QStringList FinishInterruptedRestores(dac::Connection &AAdmin);
