#pragma once
// Windows found and read by their class names and texts: the text of a window (a label's,
// a button's, an edit's text, a top-level window's title), the default way of setting it (no
// window procedure sees the change), and the searches over top-level windows and children.
// Main thread only.
#include "platform/win/WinHandles.h"

#include <QRect>
#include <QString>

#include <optional>

namespace win {

QString GetWindowTextW(HWND hwnd);
// Sets the text as the default window procedure does for WM_SETTEXT; false for no window.
bool DefWindowSetText(HWND hwnd, const QString &text);

// The children of parent (0: the top-level windows) in their order, after the window after (0:
// from the first), whose class name and text equal the ones given (no value: any). 0 when none.
HWND FindWindowExW(HWND parent, HWND after, const std::optional<QString> &className,
                   const std::optional<QString> &windowName);
HWND FindWindowW(const std::optional<QString> &className, const std::optional<QString> &windowName);

// The first child of a window (0: the first top-level window), the next window beside one.
HWND GetFirstChild(HWND hwnd);
HWND GetNextSibling(HWND hwnd);
HWND GetParent(HWND hwnd);

// The window's rectangle on the screen; an empty one for no window.
QRect GetWindowRect(HWND hwnd);
// Moves the window (size kept when size is empty), its position given on the screen.
bool MoveWindowTo(HWND hwnd, const QPoint &screenPos);

} // namespace win
