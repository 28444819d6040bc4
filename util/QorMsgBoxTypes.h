#pragma once
// The settings of a hooked message box: its count-down, colours, fonts, icon and place.
#include "platform/win/WinHandles.h"
#include "platform/win/WinHooks.h"

#include <QPoint>
#include <QString>
#include <QVariant>

#include <cstdint>

namespace WindowUtils {

// Called on every tick of a count-down that does not end it, with 0, the box, the timer id,
// the duration and the count; its answer is not used.
using TFNMSGTIMER = std::int32_t (*)(std::int32_t, win::HWND box, std::uint32_t timerId,
                                     std::int32_t duration, std::int32_t count);

// The count-down and button settings. All zero: no count-down.
struct TMsgTimerStruct
{
    QVariant DisableButton_IDs;   // disabled until the count-down ends: one button id or a list
                                  // of them; 0 entries are skipped
    bool bAddProgress = false;    // a progress bar under the prompt
    win::HWND hOwnerWindow = 0;   // owner of the boxes of MsgBoxTimer
    std::int32_t nDuration = 0;   // ticks until the box expires; negative: never
    std::int32_t nTimerCountDown = 0; // the count at the start
    std::int32_t nInterval = 0;   // tick length in milliseconds; 0 or less: no count-down
    std::uint32_t nExpireButtonClick_ID = 0; // the button clicked when the box expires; 0: none
    std::uint32_t nDisplayOnButton_ID = 0;   // the control that shows the ticks left; 0: none
    TFNMSGTIMER lpFunc = nullptr;
    bool bStopProgress = false;   // the bar stays still
};

// What a caller asks of one box (or of every box of a shared-hook span).
struct TMsgBoxParams
{
    QVariant Icon;                // empty: the standard icon; an icon file name, the name of an
                                  // icon of the program (":/icons/<name>", "MAINICON"), or an
                                  // icon handle, which the box destroys when it closes
    std::int32_t BACKCOLOR = 0;   // back colour of the box (a Windows colour value); 0: unchanged
    std::int32_t FORECOLOR = 0;   // colour of its texts; 0: unchanged
    win::HFONT hFontMsg = 0;      // prompt font, which the box deletes when it closes; 0: Tahoma 8
    std::uint8_t InputType = 0;   // encoding of the caller's texts; 0 counts as TCVN3
    TMsgTimerStruct TimerStruct;
    win::HWND ParentHwnd = 0;     // reference window of Pos (shared hook only)
    QPoint Pos;                   // where the box goes (shared hook only); see WindowUtils::MsgBoxEx
};

// The state of one box under a hook.
struct TMsgBoxStruct
{
    QString Title;   // the title and prompt after conversion; empty until set or read back
    QString PROMPT;
    win::HHOOK HOOK = 0;
    win::HWND ParentHwnd = 0;
    bool oldProc = false; // a box is caught: its window procedure is replaced
    std::int32_t BACKCOLOR = 0;
    std::int32_t FORECOLOR = 0;
    win::HFONT hFont = 0;
    std::uint8_t InputType = 0;
    QVariant Icon;
    win::HICON IconObj = 0; // the icon loaded from a file
    std::uint32_t uType = 0;
    bool ButtonTextChanged = false; // the first activation has been handled
    bool ChangeMSG = false;         // the prompt holds "%d"
    bool ChangeTitle = false;       // the title holds "%d"
    QPoint Pos;
};

} // namespace WindowUtils
