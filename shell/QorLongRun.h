#pragma once
// A long run (a cost recalculation, a carry-over) writes inside one open transaction and lets the
// window handle its events meanwhile, so that progress shows. While it runs, nothing else may
// start on the connection: the main window's commands (menus, tool bar, navigation, tabs, status
// panels) are disabled, and closing the program asks first. A user who chooses to close stops
// the run: its transaction is rolled back, nothing of it stays, and the program then closes.
#include "db/QorProgress.h"

#include <QPointer>
#include <QString>
#include <QWidget>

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
    // Asked by every window of the program before it closes (the framework's close guard): true
    // when no run is going. A run going while a window is asked to close is that window's own
    // (the window is modal, or the main window's commands and tabs are off), and its work goes on
    // only while the window is there: the window stays open, and the user is asked whether to
    // stop the run; on Yes it stops at its next step and rolls back, and the window tells so; on
    // No it goes on and tells its outcome in the window.
    // A run started from a modal window works for that window alone: the program's own closing of
    // other windows meanwhile (the tabs a restore closes) asks nothing.
    static bool MayCloseWindow(QWidget *AWindow = nullptr);

private:
    // Asks the user, naming the run going, whether to stop it; on Yes it stops at its next step.
    static bool AskToStop(const QString &AQuestion);

    // Whether closing AWindow would leave this run without its window.
    bool WorksFor(QWidget *AWindow) const;

    class StoppableProgress;
    QString FWork;
    QPointer<QWidget> FOwner;   // the modal window open when the run started; null for none
    std::unique_ptr<StoppableProgress> FProgress;
};
