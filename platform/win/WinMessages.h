#pragma once
// The window messages, hook kinds, message-box flags and answers that this program's windows
// exchange. The set is closed: the message box and the code that hooks it use these and no
// others, so a number missing here is a message no window of the program sends.
#include <cstdint>

namespace win {

// Messages. wParam and lParam carry what the comment says; the answer is 0 unless said.
enum : std::uint32_t {
    WM_CREATE = 0x0001,         // the window and its controls exist; sent before it is shown
    WM_DESTROY = 0x0002,        // the window is about to go; sent after it was closed
    WM_ACTIVATE = 0x0006,       // wParam WA_ACTIVE or WA_INACTIVE
    WM_SETTEXT = 0x000C,        // lParam a const QString*: the window's new text
    WM_SHOWWINDOW = 0x0018,     // wParam 1: the window is being shown
    WM_COMMAND = 0x0111,        // wParam the control id (high word 0: a command), lParam the control
    WM_TIMER = 0x0113,          // wParam the timer id (win::SetTimer); posted, not sent
    WM_CTLCOLOREDIT = 0x0133,   // wParam a CtlColorDC*, lParam the edit; answer a brush or 0
    WM_CTLCOLORBTN = 0x0135,    // wParam a CtlColorDC*, lParam the button; answer a brush or 0
    WM_CTLCOLORDLG = 0x0136,    // wParam a CtlColorDC*, lParam the dialog; answer a brush or 0
    WM_CTLCOLORSTATIC = 0x0138, // wParam a CtlColorDC*, lParam the text or icon; a brush or 0
};

enum : std::uint32_t { WA_INACTIVE = 0, WA_ACTIVE = 1 };

// Thread hooks (win::SetWindowsHookExW) and the code a hook procedure receives.
enum : int { WH_CALLWNDPROC = 4 };
enum : int { HC_ACTION = 0 };

// Message-box type flags: one button set, one icon and one default button, added together.
enum : std::uint32_t {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_CANCELTRYCONTINUE = 0x6,
    MB_TYPEMASK = 0xF,

    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,

    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFBUTTON4 = 0x300,
    MB_DEFMASK = 0xF00,

    MB_HELP = 0x4000,
};

// Button ids: the control id of each button of a message box, and what the box answers.
// The single button of an MB_OK box is the exception: its control id is IDCANCEL (so that Esc
// works) while the box answers IDOK.
enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
    IDCLOSE = 8,
    IDHELP = 9,
    IDTRYAGAIN = 10,
    IDCONTINUE = 11,
};

// Control ids of the text and the icon of a message box.
enum : int { IDPROMPT = 65535, IDICON = 20 };

// The system colour whose brush stands behind texts when only a text colour is asked for.
enum : int { COLOR_BTNFACE = 15 };

} // namespace win
