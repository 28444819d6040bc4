/*
 * Keeps one process-wide pointer to the installed display; while it is null, callers get one
 * shared display that shows nothing.
 */
#include "db/QorStatusProgress.h"

namespace {

TQorProgress *&installed()
{
    static TQorProgress *p = nullptr;
    return p;
}

} // namespace

TQorProgress &StatusProgress()
{
    static TQorProgress silent;
    return installed() ? *installed() : silent;
}

TQorProgress *SetStatusProgress(TQorProgress *AProgress)
{
    TQorProgress *previous = installed();
    installed() = AProgress;
    return previous;
}
