#pragma once
// Whether a window may close now, asked before the window's own CloseQuery of whatever keeps the
// program busy: a window closed under the work it started (an import, a recalculation, a backup)
// would leave that work going on after it, writing what its user just left and telling its
// outcome over a window no longer on screen. The shell's long run installs the guard; without
// one every window may close.
class QWidget;

using TQorCloseGuard = bool (*)(QWidget *AWindow);

void SetCloseGuard(TQorCloseGuard AGuard);
bool CloseGuardAllows(QWidget *AWindow);
