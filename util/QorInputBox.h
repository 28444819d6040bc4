#pragma once
// A Unicode input box over a spreadsheet macro's own input box: between StartHookInputBox and
// StopHookInputBox, the first "#32770" dialog the thread makes is caught; its 8-bit edit field is
// covered by a Unicode edit of the program's own, its title and prompt are converted from the
// caller's input type, its buttons take captions, colours, a password character, a place and an
// optional count-down with a timed click. StopHookInputBox hands back what was typed when the
// box was closed with OK. One box at a time; main thread only.
#include "platform/win/WinHandles.h"
#include "util/QorMsgBoxTypes.h"

#include <QPoint>
#include <QString>
#include <QVariant>

#include <cstdint>

namespace WindowUtils {

inline constexpr int INPUT_IDUNICODEEDIT = 4904;
inline constexpr std::uintptr_t INPUT_TIMERID = 65536;

// What a macro asks of the box.
struct TInputBoxParams
{
    QVariant OkCaption;      // used when it holds a text
    QVariant CancelCaption;
    QVariant Button3Caption; // control 4902
    QVariant DisableButtons; // one control id or a list of them, disabled until the count-down ends
    QString PassChar;        // its first character hides what is typed; "*" asks for "●"
    std::int32_t BackColor = 0; // Windows colour values; 0: unchanged
    std::int32_t ForeColor = 0;
    win::HFONT hFont = 0;    // the box deletes it
    bool CenterV = false;    // over the box's owner
    bool CenterH = false;
    std::int32_t Interval = 0;     // tick length in milliseconds
    std::int32_t Duration = 0;     // ticks until the box expires; negative: never
    std::int32_t ExpireClickId = 0; // the control clicked at expiry; 0: none
    std::int32_t DisplayOnButtonId = 0; // the control showing the ticks left; 0: none
    TFNMSGTIMER Callback = nullptr;
    QPoint Pos;              // position codes as for message boxes, against RefWindow
    win::HWND RefWindow = 0;
};

// Starts the hook (a running one is ended first). InputType: 1 VNI, 3 TCVN3, else Unicode.
void StartHookInputBox(const TInputBoxParams &Params, std::uint8_t InputType);

// Ends the hook: the text typed when the box was closed with OK, else an empty text.
QString StopHookInputBox();

// Whether a hook runs, and the Unicode edit while a caught box is open (0 when none).
bool InputBoxHookRunning();
win::HWND InputBoxUnicodeEdit();

// The Unicode edit over the dialog: child of Parent, control 4904, at the given screen corners.
win::HWND CreateEditUni(win::HWND Parent, int Left, int Top, int Right, int Bottom, const QString &Text);

// Sets a control's text without the control's own handling; the dialog's caption when it has no
// such control.
std::int32_t SetCtrlTextW(win::HWND Dialog, int ID, const QString &Text);

} // namespace WindowUtils
