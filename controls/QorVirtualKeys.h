#pragma once
// The key codes the lookups' key tables are written in (the Windows virtual-key numbers: 8
// Backspace, 9 Tab, 13 Enter, 16 Shift, 27 Esc, 32 to 47 the space, page, arrow and editing
// keys, 48 to 90 digits and letters, 112 on the function keys).
#include "platform/win/WinHandles.h"

#include <QtGlobal>

#include <cstdint>

class QKeyEvent;

enum : int {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_HELP = 47,
    VK_F1 = 112,
};

// The code of a Qt key; 0 for a key outside the table (a letter with marks, for one).
int VirtualKeyOf(int AQtKey);
int VirtualKeyOf(const QKeyEvent *AEvent);
// The Qt key of a code; 0 for a code no Qt key has.
int QtKeyOf(int AVirtualKey);

// Bits of the shift state a posted key is pressed with.
enum : std::uint32_t {
    kKeyShift = 1,
    kKeyAlt = 2,
    kKeyCtrl = 4,
};

// Presses and releases the key in the window with the shift state's Shift, Alt and Ctrl held,
// and lets the program handle both before it returns. Nothing happens when the handle names no
// window of the program. The mouse-button bits of the state and the extended-key flag change
// nothing here: a key event carries no mouse buttons, and the program's own keys have no second
// (keypad) copy to tell apart.
void PostKeyToWindow(win::HWND AWindow, std::uint16_t AVirtualKey, std::uint32_t AShiftState, bool AExtended);
