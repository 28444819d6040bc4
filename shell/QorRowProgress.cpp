/*
 * Chooses one progress object when it is built and sends every later call to it: that of a long
 * run it owns when none is going, else the shared status bar's.
 */
#include "shell/QorRowProgress.h"

#include "db/QorStatusProgress.h"
#include "shell/QorLongRun.h"

TQorRowProgress::TQorRowProgress(const QString &AWork, const QString &APrefix, int AMax, bool AShowPercent)
{
    if (!TQorLongRun::Running()) {
        FRun = std::make_unique<TQorLongRun>(AWork);
        FProgress = &FRun->Progress();
    } else {
        FProgress = &StatusProgress();
    }
    FProgress->SetShowPercent(AShowPercent);
    Restart(APrefix, AMax);
}

TQorRowProgress::~TQorRowProgress()
{
    // The body runs before the member FRun is destroyed, so an owned run's progress is still there
    // to reset.
    FProgress->SetPosition(0);
    FProgress->SetShowPercent(false);
    FProgress->SetPrefix(QString());
}

void TQorRowProgress::Restart(const QString &APrefix, int AMax)
{
    FProgress->SetPrefix(APrefix);
    FProgress->SetMax(AMax);
    FProgress->SetPosition(0);
}

void TQorRowProgress::Step(int APosition)
{
    FProgress->SetPosition(APosition);
    FProgress->ProcessEvents();
}

void TQorRowProgress::Turn()
{
    FProgress->ProcessEvents();
}
