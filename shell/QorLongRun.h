#pragma once
// A long run (a cost recalculation, a carry-over) writes inside one open transaction and lets the
// window handle its events meanwhile, so that progress shows. While it runs, nothing else may
// start on the connection: the main window's commands (menus, tool bar, navigation, tabs, status
// panels) are disabled, and closing the program asks first. A user who chooses to close stops
// the run: its transaction is rolled back, nothing of it stays, and the program then closes.
#include "db/QorProgress.h"

#include <QString>

#include <memory>

class TQorLongRun
{
public:
    // AWork names the run in the closing question ("tính lại giá vốn").
    explicit TQorLongRun(const QString &AWork);
    ~TQorLongRun();
    TQorLongRun(const TQorLongRun &) = delete;
    TQorLongRun &operator=(const TQorLongRun &) = delete;

    // The status bar's progress display; its ProcessEvents raises once the user chose to stop.
    TQorProgress &Progress();

    static bool Running();
    // The user's "Hủy" on a run that offers it: the run stops at its next step as when the
    // program is closed, with its transaction rolled back, and the program stays open.
    static void RequestStop();
    // Asked by the main window before it closes: true when no run is going. During a run the user
    // is asked; on Yes the run is told to stop and the window closes once it has rolled back.
    static bool MayCloseProgram();

private:
    class StoppableProgress;
    QString FWork;
    std::unique_ptr<StoppableProgress> FProgress;
};
