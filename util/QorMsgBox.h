#pragma once
// Message boxes whose buttons carry the program's captions (WindowUtils::ButtonCaptions),
// with bold buttons, colours, a chosen icon, a count-down with an optional progress bar and a
// timed click, disabled buttons and a place relative to another window. Texts written in VNI or
// TCVN3 are converted on the way (input types, see QorMsgBoxCaptions.h).
//
// The box is the platform's (ui::MessageBoxW); a thread hook catches it as it is made and runs
// the box procedure on it (QorMsgBoxProc.h). Two installations exist side by side:
// - a hook object per box (TWinProcHook), made for one box and freed after it: HookedMsgBox,
//   MsgBoxW, MsgBoxTimer;
// - the shared hook, from StartHookMsgBox(Ex) to StopHookMsgBox: every box the thread shows in
//   between is changed, one at a time: MsgBoxEx, MsgBoxStr, MsgBoxW2, MsgBoxByParams.
// No function lets an error out: a box that could not be shown answers 0. Main thread only.
#include "util/QorHookStubs.h"
#include "util/QorMsgBoxProc.h"
#include "util/QorMsgBoxTypes.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace WindowUtils {

// The hook object of one box. It catches the first "#32770" window made on the thread after
// RegisterHook and runs the box procedure on it with its own settings.
class TWinProcHook
{
public:
    // Takes Icon, the colours, hFontMsg, InputType (0 counts as TCVN3) and TimerStruct.
    explicit TWinProcHook(const TMsgBoxParams &params);
    TWinProcHook(const TMsgBoxParams &params, const TMsgBoxFlavour &flavour);
    virtual ~TWinProcHook();
    TWinProcHook(const TWinProcHook &) = delete;
    TWinProcHook &operator=(const TWinProcHook &) = delete;

    void RegisterHook();
    void UnregisterHook();
    void HookMsgBoxProc(THookCall &call);

    win::HHOOK FWinProcHookHandle = 0;
    TMsgBoxStruct FMsgParam;
    TMsgTimerStruct mTIMERSTRUCT;
    void *FHook = nullptr; // the hook-procedure stub
    TMsgBoxRuntime FRuntime;

private:
    const TMsgBoxFlavour &m_flavour;
    std::unique_ptr<TMsgBoxProc> FObjectInstance; // the box's procedure once it is caught
};

// Fills the hook object's title and prompt (ChangeTitle and ChangeMSG when they hold "%d"),
// puts the hook in place and shows the box over owner; the box's answer. The texts are shown
// as given: "%d" is filled only by a count-down.
int ShowHookedBox(TWinProcHook &hook, win::HWND owner, const QString &prompt, const QString &title,
                  std::uint32_t uType);

// The message box of the card and voucher forms: per-box hook, texts as given, the
// application's title when title is empty; owner the active window.
int HookedMsgBox(const QVariant &Prompt, std::uint32_t uType, const QString &Title = QString(),
                 std::int32_t ForeColor = 0, std::int32_t BackColor = 0, win::HFONT hFont = 0);

// Per-box hook with texts converted from InputType; owner the active window.
int MsgBoxW(const QVariant &Prompt, std::uint32_t uType, const QVariant &Title,
            std::uint8_t InputType, std::int32_t ForeColor = 0, std::int32_t BackColor = 0,
            win::HFONT hFont = 0);

// Per-box hook with a count-down. Its owner is the shared settings' hOwnerWindow, which takes
// the active window when it is 0 and keeps it until StopHookMsgBox.
int MsgBoxTimer(const TMsgTimerStruct &TimerStruct, const QVariant &Prompt, std::uint32_t uType,
                const QVariant &Title, std::uint8_t InputType, std::int32_t ForeColor = 0,
                std::int32_t BackColor = 0, win::HFONT hFont = 0);

// A box under the shared hook, which the caller has started: texts converted by the span's input
// type; owner the span's ParentHwnd, else its hOwnerWindow, else the active window. The span's
// Pos places the box against ParentHwnd: x -5000 left edges aligned, -5001 right edges aligned,
// -5005 centred; y -5002 top edges aligned, -5003 bottom edges aligned, -5004 centred; any other
// value is a screen coordinate; (0, 0) leaves the box where it is.
int MsgBoxEx(const QVariant &Prompt, std::uint32_t uType, const QVariant &Title);

// Unicode texts under the shared hook, placed against Parent (else the active window).
int MsgBoxStr(win::HWND Parent, const QString &Prompt, const QString &Title, std::uint32_t uType);
int MsgBoxW2(const QVariant &Prompt, std::int32_t uType, const QVariant &Title, std::int32_t hWnd);
// StartHookMsgBoxEx(Params), MsgBoxEx, StopHookMsgBox.
int MsgBoxByParams(const QString &Prompt, std::uint32_t uType, const QString &Title,
                   const TMsgBoxParams &Params);

// An information box about this library.
void ShowMe();

// The shared hook. StartHookMsgBox does nothing while a span runs; StartHookMsgBoxEx ends a
// running span first. A font or icon handle given belongs to the first box of the span, which
// deletes it when it closes; later boxes of the span show the standard ones.
void StartHookMsgBox(std::int32_t InputType, bool English, std::int32_t ForeColor,
                     std::int32_t BackColor, win::HFONT hFont);
void StartHookMsgBoxEx(const TMsgBoxParams &Params);
void StopHookMsgBox();

// The input type last set by a start or by a new hook object.
std::int32_t GetInputType();

// Puts the icon (see TMsgBoxParams::Icon) into the box's icon control; answers the handle, 0
// when there is none or the box has no icon control. The shared settings' Icon takes the icon,
// then the handle loaded from a file or the program.
std::int32_t ChangeMsgIcon(const QVariant &Icon, win::HWND HwndMSG);

} // namespace WindowUtils
