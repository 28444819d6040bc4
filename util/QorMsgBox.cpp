/*
 * Shows message boxes through ui::MessageBoxW and restyles them as they appear: a WH_CALLWNDPROC
 * hook sees the box's WM_CREATE and puts a TMsgBoxProc on the window, which does the visible work.
 * runPerBox builds a TWinProcHook on the stack, so that hook and its settings last for one call.
 * The span functions keep their settings in one static SharedHookState instead, where MsgBoxEx
 * writes the texts and sharedHookProc hands them to the procedure. On both paths the texts and
 * settings must be in place before MessageBoxW runs, because the box is created and changed inside
 * that call.
 */
#include "util/QorMsgBox.h"

#include "platform/ui/MessageSink.h"
#include "platform/win/WinMessages.h"
#include "util/QorHookStubs.h"
#include "util/QorUtilsVariant.h"

#include <QGuiApplication>

#include <exception>

namespace WindowUtils {

using namespace win;

namespace {

// Per-box timer ids are drawn from 0 to 65535, so this value cannot coincide with one of them.
constexpr std::uint32_t SharedTimerId = 65536;

// Proc works on MS, mTIMERSTRUCT and Runtime by reference. It is declared after them and therefore
// destroyed before them.
struct SharedHookState
{
    TMsgBoxStruct MS;
    TMsgTimerStruct mTIMERSTRUCT;
    TMsgBoxRuntime Runtime;
    std::unique_ptr<TMsgBoxProc> Proc; // kept until the next box: it may be running now
    std::int32_t LastInputType = 0;
};

SharedHookState &shared()
{
    static SharedHookState state;
    return state;
}

// The two installations differ in few points: the shared one sizes the icon, places the box and
// uses a fixed timer id, while the per-box one leaves FixedTimerId at 0 and so gets a random id.
TMsgBoxFlavour libraryFlavour(bool sharedHook)
{
    TMsgBoxFlavour flavour;
    flavour.Captions = &ButtonCaptions();
    flavour.ConvertsTexts = true;
    flavour.ScalesToScreen = true;
    flavour.SizesIcon = sharedHook;
    flavour.Positions = sharedHook;
    flavour.BarWidthCut = 7;
    flavour.FixedTimerId = sharedHook ? SharedTimerId : 0;
    // Tried in this order when the box has a single button; the first id that accepts the new
    // caption ends the search.
    flavour.OneButtonIds = {13, IDCANCEL};
    flavour.MissingButtonText = QStringLiteral("MsgBox can not find button [%s]?");
    flavour.MissingUnknownText = sharedHook ? QStringLiteral("MsgBox can not find button.")
                                            : QStringLiteral("MsgBox can not find button?");
    flavour.ChangeIcon = [](const QVariant &icon, HWND box) {
        return HICON(ChangeMsgIcon(icon, box));
    };
    return flavour;
}

const TMsgBoxFlavour &perBoxFlavour()
{
    static const TMsgBoxFlavour flavour = libraryFlavour(false);
    return flavour;
}

const TMsgBoxFlavour &sharedFlavour()
{
    static const TMsgBoxFlavour flavour = libraryFlavour(true);
    return flavour;
}

// box is written only when the answer is true. The hook runs before the window gets the message,
// so a procedure installed now still receives this WM_CREATE itself.
bool isBoxCreation(int code, std::intptr_t lParam, HWND &box)
{
    const auto *call = reinterpret_cast<const CWPSTRUCT *>(lParam);
    if (code != HC_ACTION || !call || call->message != WM_CREATE)
        return false;
    box = call->hwnd;
    return true;
}

bool isDialogClass(HWND hwnd)
{
    return GetClassName(hwnd).left(255) == QLatin1String("#32770");
}

// MS.oldProc doubles as the "a box is being handled" flag. While it is set, further boxes pass
// through unchanged; the procedure clears it in onDestroy, and the next box of the span can then
// be caught. The call goes on to the next hook in either case.
std::intptr_t sharedHookProc(int code, std::uintptr_t wParam, std::intptr_t lParam)
{
    SharedHookState &state = shared();
    HWND box = 0;
    if (!state.MS.oldProc && isBoxCreation(code, lParam, box) && isDialogClass(box)) {
        // A fresh runtime keeps the count, timer id and progress bar of the previous box out of
        // this one.
        state.Runtime = TMsgBoxRuntime();
        state.Runtime.FHwnd = box;
        state.Proc = std::make_unique<TMsgBoxProc>(sharedFlavour(), state.MS, state.mTIMERSTRUCT,
                                                   state.Runtime);
        state.MS.oldProc = state.Proc->Subclass(box);
    }
    return CallNextHookEx(state.MS.HOOK, code, wParam, lParam);
}

QString applicationTitle()
{
    return QGuiApplication::applicationDisplayName();
}

enum class Runner { Hooked, Converted };

// Common path of the per-box functions. Hooked shows the texts as given and fills in an empty
// title; Converted passes both texts through ConvertInputText. A standard exception on the way,
// such as one from reading a variant, becomes the answer 0.
int runPerBox(Runner runner, const QVariant &prompt, std::uint32_t uType, const QVariant &title,
              std::uint8_t inputType, std::int32_t foreColor, std::int32_t backColor, HFONT font,
              const TMsgTimerStruct *timer)
{
    try {
        DefButton(false, false);
        TMsgBoxParams params;
        params.FORECOLOR = foreColor;
        params.BACKCOLOR = backColor;
        params.hFontMsg = font;
        if (runner == Runner::Converted)
            params.InputType = inputType;
        HWND owner = 0;
        if (timer) {
            // A reference, so the active window found here is stored in the shared settings, and
            // later timer boxes reuse it as their owner.
            HWND &timerOwner = shared().mTIMERSTRUCT.hOwnerWindow;
            if (!timerOwner)
                timerOwner = GetActiveWindow();
            owner = timerOwner;
        } else {
            owner = GetActiveWindow();
        }
        TWinProcHook hook(params);
        if (timer)
            hook.mTIMERSTRUCT = *timer;
        // Read back from the hook, whose constructor has replaced 0 by TCVN3, so the texts are
        // converted with the same type the box procedure will use.
        const std::uint8_t type = hook.FMsgParam.InputType;
        QString shownTitle = VarToStr(title);
        QString shownPrompt = VarToStr(prompt);
        if (runner == Runner::Hooked) {
            if (shownTitle.isEmpty())
                shownTitle = applicationTitle();
        } else {
            shownTitle = ConvertInputText(shownTitle, type);
            shownPrompt = ConvertInputText(shownPrompt, type);
        }
        return ShowHookedBox(hook, owner, shownPrompt, shownTitle, uType);
    } catch (const std::exception &) {
        return 0;
    }
}

} // namespace

TWinProcHook::TWinProcHook(const TMsgBoxParams &params)
    : TWinProcHook(params, perBoxFlavour())
{
}

// The flavour is kept by reference and must outlive the hook object; the two built-in flavours are
// static. ParentHwnd and Pos are taken over only by a flavour that positions its boxes, which the
// per-box one does not.
TWinProcHook::TWinProcHook(const TMsgBoxParams &params, const TMsgBoxFlavour &flavour)
    : m_flavour(flavour)
{
    FMsgParam.Icon = params.Icon;
    FMsgParam.BACKCOLOR = params.BACKCOLOR;
    FMsgParam.FORECOLOR = params.FORECOLOR;
    FMsgParam.hFont = params.hFontMsg;
    FMsgParam.InputType = params.InputType ? params.InputType : std::uint8_t(itTCVN3);
    mTIMERSTRUCT = params.TimerStruct;
    if (flavour.Positions) {
        FMsgParam.ParentHwnd = params.ParentHwnd;
        FMsgParam.Pos = params.Pos;
    }
    if (flavour.ConvertsTexts)
        shared().LastInputType = FMsgParam.InputType;
}

TWinProcHook::~TWinProcHook()
{
    UnregisterHook();
    // The font and icon handed over belong to the box; when no box came, they go here.
    if (!FRuntime.FHwnd) {
        if (FMsgParam.hFont)
            DeleteObject(FMsgParam.hFont);
        if (IsHandleValue(FMsgParam.Icon))
            DestroyIcon(FMsgParam.Icon.toUInt());
    }
    // The procedure goes before the progress bar, which it reaches through FRuntime.
    FObjectInstance.reset();
    FRuntime.oCtrl.reset();
}

// Removes an earlier hook first, so a repeated call does not leave a second one installed. The
// stub turns the member function into the plain callback that Windows expects.
void TWinProcHook::RegisterHook()
{
    UnregisterHook();
    FHook = MakeHookInstance(HookMethod<&TWinProcHook::HookMsgBoxProc>(this));
    FWinProcHookHandle = SetWindowsHookExW(WH_CALLWNDPROC, reinterpret_cast<HOOKPROC>(FHook));
}

// The hook must be removed before its stub is freed, or the thread could still call into the freed
// stub. Clearing both fields keeps a second call, such as the destructor's, from unhooking twice.
void TWinProcHook::UnregisterHook()
{
    if (FWinProcHookHandle)
        UnhookWindowsHookEx(FWinProcHookHandle);
    FWinProcHookHandle = 0;
    FreeHookInstance(FHook);
    FHook = nullptr;
}

// Until a dialog is caught, every window creation ends here, whatever its class; all other calls
// go to the next hook. Once FHwnd is set, creations are passed on too, so a dialog opened on top
// of the box stays as it is.
void TWinProcHook::HookMsgBoxProc(THookCall &call)
{
    HWND box = 0;
    if (!FRuntime.FHwnd && isBoxCreation(int(call.Code), call.LParam, box)) {
        // Examined here, so not passed on: this hook object catches one box, the first.
        if (isDialogClass(box)) {
            FRuntime.FHwnd = box;
            FObjectInstance = std::make_unique<TMsgBoxProc>(m_flavour, FMsgParam, mTIMERSTRUCT,
                                                            FRuntime);
            FMsgParam.oldProc = FObjectInstance->Subclass(box);
        }
        return;
    }
    call.Result = CallNextHookEx(FWinProcHookHandle, int(call.Code), call.WParam, call.LParam);
}

// The hook stays installed when the box has closed; the hook object's destructor removes it.
// ChangeTitle and ChangeMSG tell the timer handler which texts to format again at each tick.
int ShowHookedBox(TWinProcHook &hook, HWND owner, const QString &prompt, const QString &title,
                  std::uint32_t uType)
{
    hook.FMsgParam.Title = title;
    hook.FMsgParam.ChangeTitle = title.contains(QLatin1String("%d"));
    hook.FMsgParam.PROMPT = prompt;
    hook.FMsgParam.ChangeMSG = prompt.contains(QLatin1String("%d"));
    hook.FMsgParam.uType = uType;
    hook.RegisterHook();
    return ui::MessageBoxW(owner, prompt, title, uType);
}

int HookedMsgBox(const QVariant &Prompt, std::uint32_t uType, const QString &Title,
                 std::int32_t ForeColor, std::int32_t BackColor, HFONT hFont)
{
    return runPerBox(Runner::Hooked, Prompt, uType, Title, 0, ForeColor, BackColor, hFont, nullptr);
}

int MsgBoxW(const QVariant &Prompt, std::uint32_t uType, const QVariant &Title,
            std::uint8_t InputType, std::int32_t ForeColor, std::int32_t BackColor, HFONT hFont)
{
    return runPerBox(Runner::Converted, Prompt, uType, Title, InputType, ForeColor, BackColor,
                     hFont, nullptr);
}

int MsgBoxTimer(const TMsgTimerStruct &TimerStruct, const QVariant &Prompt, std::uint32_t uType,
                const QVariant &Title, std::uint8_t InputType, std::int32_t ForeColor,
                std::int32_t BackColor, HFONT hFont)
{
    return runPerBox(Runner::Converted, Prompt, uType, Title, InputType, ForeColor, BackColor,
                     hFont, &TimerStruct);
}

// Installs no hook itself. The texts go into the shared settings because the box procedure formats
// the count-down from there, not from the window.
int MsgBoxEx(const QVariant &Prompt, std::uint32_t uType, const QVariant &Title)
{
    try {
        DefButton(false, false);
        SharedHookState &state = shared();
        TMsgBoxStruct &ms = state.MS;
        ms.Title = ConvertInputText(VarToStr(Title), ms.InputType);
        ms.ChangeTitle = ms.Title.contains(QLatin1String("%d"));
        ms.PROMPT = ConvertInputText(VarToStr(Prompt), ms.InputType);
        ms.ChangeMSG = ms.PROMPT.contains(QLatin1String("%d"));
        ms.uType = uType;
        // IsWindow passes over handles that are 0 or whose window is gone, so each candidate gives
        // way to the next.
        const HWND owner = IsWindow(ms.ParentHwnd)             ? ms.ParentHwnd
            : IsWindow(state.mTIMERSTRUCT.hOwnerWindow) ? state.mTIMERSTRUCT.hOwnerWindow
                                                        : GetActiveWindow();
        return ui::MessageBoxW(owner, ms.PROMPT, ms.Title, uType);
    } catch (const std::exception &) {
        return 0;
    }
}

int MsgBoxStr(HWND Parent, const QString &Prompt, const QString &Title, std::uint32_t uType)
{
    TMsgBoxParams params;
    params.ParentHwnd = IsWindow(Parent) ? Parent : GetActiveWindow();
    // With this type ConvertInputText returns the texts unchanged.
    params.InputType = itUnicode;
    return MsgBoxByParams(Prompt, uType, Title, params);
}

int MsgBoxW2(const QVariant &Prompt, std::int32_t uType, const QVariant &Title, std::int32_t hWnd)
{
    try {
        return MsgBoxStr(HWND(hWnd), VarToStr(Prompt), VarToStr(Title), std::uint32_t(uType));
    } catch (const std::exception &) {
        return 0;
    }
}

// Ends a span the caller had running: the start stops it first, and none is running afterwards.
// MsgBoxEx turns standard exceptions into 0, so the stop is still reached after such a failure.
int MsgBoxByParams(const QString &Prompt, std::uint32_t uType, const QString &Title,
                   const TMsgBoxParams &Params)
{
    StartHookMsgBoxEx(Params);
    const int answer = MsgBoxEx(Prompt, uType, Title);
    StopHookMsgBox();
    return answer;
}

void ShowMe()
{
    MsgBoxW(QStringLiteral("Qorvelmar utility library: message boxes, texts, files and windows."),
            MB_ICONINFORMATION, QStringLiteral("Qorvelmar"), std::uint8_t(itTCVN3));
}

// Sets no icon, position or timer. An input type of 0 is kept and converts nothing, whereas
// StartHookMsgBoxEx reads 0 as TCVN3. English captions asked for here stay in the list after the
// span ends.
void StartHookMsgBox(std::int32_t InputType, bool English, std::int32_t ForeColor,
                     std::int32_t BackColor, HFONT hFont)
{
    SharedHookState &state = shared();
    if (state.MS.HOOK)
        return;
    // Only the low byte counts for the box: 259 is stored as 3, while LastInputType below keeps
    // 259.
    state.MS.InputType = std::uint8_t(InputType & 0xFF);
    state.MS.FORECOLOR = ForeColor;
    state.MS.BACKCOLOR = BackColor;
    state.MS.hFont = hFont;
    if (English)
        DefButton(true, true);
    state.LastInputType = InputType;
    state.MS.HOOK = SetWindowsHookExW(WH_CALLWNDPROC, &sharedHookProc);
}

// The hook is installed last, so a box caught by it finds the settings complete.
void StartHookMsgBoxEx(const TMsgBoxParams &Params)
{
    SharedHookState &state = shared();
    if (state.MS.HOOK)
        StopHookMsgBox();
    state.MS.InputType = Params.InputType ? Params.InputType : std::uint8_t(itTCVN3);
    state.MS.FORECOLOR = Params.FORECOLOR;
    state.MS.BACKCOLOR = Params.BACKCOLOR;
    state.MS.hFont = Params.hFontMsg;
    state.MS.Icon = Params.Icon;
    state.MS.Pos = Params.Pos;
    state.MS.ParentHwnd = Params.ParentHwnd;
    state.mTIMERSTRUCT = Params.TimerStruct;
    state.LastInputType = state.MS.InputType;
    state.MS.HOOK = SetWindowsHookExW(WH_CALLWNDPROC, &sharedHookProc);
}

void StopHookMsgBox()
{
    SharedHookState &state = shared();
    if (state.MS.HOOK)
        UnhookWindowsHookEx(state.MS.HOOK);
    // A box still open keeps its procedure (state.Proc) until the next box replaces it.
    const bool caught = state.MS.oldProc;
    // The reset also clears HOOK, so a second stop unhooks nothing. oldProc is carried over
    // because a new span must not replace Proc while its box is still open.
    state.MS = TMsgBoxStruct();
    state.MS.oldProc = caught;
    state.mTIMERSTRUCT = TMsgTimerStruct();
}

std::int32_t GetInputType()
{
    return shared().LastInputType;
}

// A handle is shown as it is, while a name is first loaded through IconFromName. IconObj receives
// the handle of an icon read from a file, which onDestroy later frees.
std::int32_t ChangeMsgIcon(const QVariant &Icon, HWND HwndMSG)
{
    TMsgBoxStruct &ms = shared().MS;
    ms.Icon = Icon;
    if (DlgItem(WidgetOf(HwndMSG), IDICON) && Icon.isValid() && !Icon.isNull()) {
        if (!IsHandleValue(Icon))
            ms.Icon = IconFromName(VarToStr(Icon), ms.IconObj);
        ShowMsgIcon(HwndMSG, HICON(ms.Icon.toUInt()));
    }
    // A name that was not loaded is still text here and therefore answers 0.
    return IsHandleValue(ms.Icon) ? std::int32_t(ms.Icon.toUInt()) : 0;
}

} // namespace WindowUtils
