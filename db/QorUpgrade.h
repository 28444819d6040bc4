#pragma once
// The structure upgrade of a company database. Every program build needs one structure version;
// a database whose structure record (tbldbinfo) holds an older one is brought forward by running,
// in order, the script of every version step above it. Each step runs in a transaction of its own
// that ends by writing the step's version into the record, so that a run stopped anywhere (a
// failure, a crash, a power cut) resumes at the step it stopped in; table changes commit on their
// own, so every step is written to reach its end again from any point inside it. At the end the
// whole record is written.
#include "db/QorDBInfo.h"

#include <functional>
#include <vector>

// What a failing script part does to its step.
enum TQorUpgradeOnError {
    uoeRaise,    // the error leaves the step: the upgrade shows it and stops
    uoeCatch,    // the step answers false: the upgrade stops without a message
    uoeIgnore,   // the error is dropped and the step goes on with its next part
};

struct TQorUpgradePart
{
    QString Script;              // the SQL text (see RunUpgradeScript for its guards)
    TQorUpgradeOnError OnError;
};

struct TQorUpgradeStep
{
    QString Version;             // the structure version the step brings the database to
    bool OnlyWhenEqual = false;  // runs only on a database of exactly this version (the first step)
    // The version written when the step is done, when it is not Version: the first step, which
    // runs at exactly its own version, marks itself done with a version no step has.
    QString DoneVersion;
    std::vector<TQorUpgradePart> Parts;
    // A step that is more than scripts; when set, it runs instead of the parts.
    std::function<bool(TQorConnection &)> Run;
};

using TQorUpgradeSteps = std::vector<TQorUpgradeStep>;

// The program's steps, in the order they run.
const TQorUpgradeSteps &QorUpgradeSteps();

// Versions compare as texts, code unit by code unit; every version of the program has four
// one-digit parts, which makes that the numeric order.
int CompareVersions(const QString &A, const QString &B);

// Whether the step runs on a database of the stored version, in an upgrade that stops at the
// target version.
bool UpgradeStepApplies(const TQorUpgradeStep &AStep, const QString &AStoredVersion, const QString &ATargetVersion);

// The version the record holds once the step is done.
QString UpgradeStepDoneVersion(const TQorUpgradeStep &AStep);

// Runs one step's parts under their error rules; true when the step is done.
bool RunUpgradeStep(TQorConnection &AConnection, const TQorUpgradeStep &AStep);

// Brings the database to the structure version the program needs. The record is the one
// ReadDBInfo gave (a copy: the caller's record is not changed). True when every step succeeded
// and the new version was written and committed. Refuses, with a message, a connection that is
// already in a transaction. Shows its progress on StatusProgress() and its messages through
// DbMsgBox.
bool UpgradeDatabase(TQorConnection &AConnection, TQorDBInfo AInfo);

// The same over a given step table, stopping at the target version (which is the version then
// written; never beyond the table's last step, never below the stored version).
bool UpgradeDatabase(TQorConnection &AConnection, TQorDBInfo AInfo, const TQorUpgradeSteps &ASteps,
                     const QString &ATargetVersion);
