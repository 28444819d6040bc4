#pragma once
// Whether a window may close now, asked before the window's own CloseQuery of whatever keeps the
// program busy: a window closed under the work it started (an import, a recalculation, a backup)
// would leave that work going on after it, writing what its user just left and telling its
// outcome over a window no longer on screen. The shell's long run installs the guard; without
// one every window may close.
#include <QString>

#include <memory>

class QWidget;
class TQorProgress;

using TQorCloseGuard = bool (*)(QWidget *AWindow);

void SetCloseGuard(TQorCloseGuard AGuard);
bool CloseGuardAllows(QWidget *AWindow);

// A long run started below the shell (a list's export to a workbook): the shell's long run, made
// by the maker the shell installs, so that it asks before its window closes as every long run does.
class TQorRunScope
{
public:
    virtual ~TQorRunScope() = default;
    // The run's progress: its ProcessEvents raises once the user chose to stop.
    virtual TQorProgress &Progress() = 0;
};
using TQorRunMaker = std::unique_ptr<TQorRunScope> (*)(const QString &AWork);

void SetRunMaker(TQorRunMaker AMaker);
// A long run naming AWork in its question; null when no maker is installed or a run is going
// already (the work is then part of that run).
std::unique_ptr<TQorRunScope> StartLongRun(const QString &AWork);
