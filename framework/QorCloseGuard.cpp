#include "framework/QorCloseGuard.h"

namespace {

TQorCloseGuard gGuard = nullptr;

} // namespace

void SetCloseGuard(TQorCloseGuard AGuard)
{
    gGuard = AGuard;
}

bool CloseGuardAllows(QWidget *AWindow)
{
    return !gGuard || gGuard(AWindow);
}
