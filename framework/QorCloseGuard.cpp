/*
 * Holds the guard and the run maker as program-wide function pointers, so that code below the
 * shell can call them without depending on it.
 */
#include "framework/QorCloseGuard.h"

namespace {

TQorCloseGuard gGuard = nullptr;
TQorRunMaker gMaker = nullptr;

} // namespace

void SetCloseGuard(TQorCloseGuard AGuard)
{
    gGuard = AGuard;
}

bool CloseGuardAllows(QWidget *AWindow)
{
    return !gGuard || gGuard(AWindow);
}

void SetRunMaker(TQorRunMaker AMaker)
{
    gMaker = AMaker;
}

std::unique_ptr<TQorRunScope> StartLongRun(const QString &AWork)
{
    return gMaker ? gMaker(AWork) : nullptr;
}
