/*
 * Alters an input box opened elsewhere: its texts, colours, place, password character and a
 * countdown that can press a button. StartHookInputBox stores the wishes in the one shared
 * TInputStruct and sets a message hook; the hook hands the first dialog created to TInputBoxProc,
 * which acts on the dialog's own messages and lays a QLineEdit over its edit. On OK the text goes
 * into retVal, which StopHookInputBox returns as it removes the hook and resets the state. Start
 * therefore has to come before the box opens, and Stop after it closes.
 */
#include "util/QorInputBox.h"

#include "platform/ui/WinInputBox.h"
#include "platform/ui/WinMessageBox.h"
#include "platform/win/WinHooks.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinTimers.h"
#include "platform/win/WinWindows.h"
#include "util/QorFormat.h"
#include "util/QorMsgBoxCaptions.h"
#include "util/QorMsgBoxProc.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>

#include <memory>

namespace WindowUtils {

using namespace win;

namespace {

constexpr int MaxText = 254;

// A password character of the edit's own choosing.
class PasswordCharStyle final : public QProxyStyle
{
public:
    explicit PasswordCharStyle(QChar character) : m_character(character) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return m_character.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar m_character;
};

void setPasswordChar(QLineEdit *edit, QChar character)
{
    auto *style = new PasswordCharStyle(character);
    // setStyle does not take ownership, so the edit is made the style's parent and deletes it
    // along with itself.
    style->setParent(edit);
    edit->setStyle(style);
    edit->setEchoMode(QLineEdit::Password);
}

// Holds the wishes copied from the parameters and what is found while the box is open. There is
// one static object of it, so one box is served at a time.
struct TInputStruct
{
    QString Title;
    QString PROMPT;
    QString ButtonText[3]; // OK, Cancel, control 4902
    QString retVal;
    HHOOK HOOK = 0;
    HWND ParentHwnd = 0;
    bool oldProc = false; // a dialog is caught
    // Turns null by itself when the edit is destroyed with its dialog, so a test of it cannot lead
    // to a dead widget.
    QPointer<QLineEdit> hTextEdit;
    HWND hOriginTextEdit = 0;
    QString PASSCHAR;
    QString Default;
    std::int32_t BACKCOLOR = 0;
    std::int32_t FORECOLOR = 0;
    HFONT hFont = 0;
    HFONT editFont = 0;
    bool CENTERV = false;
    bool CENTERH = false;
    std::uint8_t InputType = 0;
    std::int32_t TimerInterval = 0;
    std::int32_t TimerDuration = 0;
    std::int32_t TimerExpireButtonClick_ID = 0;
    std::int32_t TimerDisplayOnButton_ID = 0;
    TFNMSGTIMER TimerCallbackFunc = nullptr;
    QVariant DisableButton_IDs;
    bool ChangeMSG = false;
    bool ChangeTitle = false;
    bool ButtonTextChanged = false;
    QPoint Pos;
    std::uintptr_t timerId = 0;
    int count = 0;
    QHash<std::int32_t, HBRUSH> brushes;
};

TInputStruct &state()
{
    static TInputStruct s;
    return s;
}

QString limited(const QString &text)
{
    return text.left(MaxText);
}

class TInputBoxProc;
std::unique_ptr<TInputBoxProc> &procedure()
{
    static std::unique_ptr<TInputBoxProc> p;
    return p;
}

class TInputBoxProc final : public WindowProcedure
{
protected:
    bool WindowProc(WinMessage &message) override
    {
        switch (message.message) {
        case WM_CREATE: onCreate(); return false;
        case WM_CTLCOLOREDIT: onColourEdit(message); return false;
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC: return onColour(message);
        case WM_ACTIVATE: return onActivate(message);
        case WM_SHOWWINDOW: onShow(); return false;
        case WM_COMMAND: onCommand(message); return false;
        case WM_TIMER: onTimer(message); return true;
        case WM_DESTROY: onDestroy(); return false;
        default: return false;
        }
    }

private:
    QWidget *dialog() const { return SubclassedWindow(); }
    HWND hwnd() const { return HandleOf(dialog()); }

    // Clearing timerId also makes onTimer ignore a tick that arrives late, as it compares each
    // tick with that id.
    void killTimer()
    {
        TInputStruct &s = state();
        if (s.timerId)
            KillTimer(hwnd(), s.timerId);
        s.timerId = 0;
        s.count = 0;
    }

    void onCreate()
    {
        TInputStruct &s = state();
        if (s.TimerInterval > 0) {
            s.count = 0;
            s.timerId = INPUT_TIMERID;
            SetTimer(hwnd(), s.timerId, std::uint32_t(s.TimerInterval));
        }
    }

    // The first colour message of the edit shows that it exists, and lParam names it, so the
    // replacement is made here. Later messages find a handle already set and return.
    void onColourEdit(const WinMessage &message)
    {
        TInputStruct &s = state();
        if (s.hTextEdit || s.hOriginTextEdit)
            return;
        s.hOriginTextEdit = HWND(message.lParam);
        const QRect r = GetWindowRect(s.hOriginTextEdit);
        // Right and bottom are built from width and height because QRect::right() and bottom() lie
        // one pixel short of the edge.
        const HWND edit = CreateEditUni(hwnd(), r.left(), r.top(), r.left() + r.width(), r.top() + r.height(), QString());
        HFONT font = 0;
        if (s.PASSCHAR == QLatin1String("*")) {
            font = CreateFontEx(hwnd(), QStringLiteral("Tahoma"), 8, false, false, false, false);
            s.PASSCHAR = QStringLiteral("●");
        } else {
            font = GetStockGuiFont();
        }
        s.Default = limited(GetWindowTextW(s.hOriginTextEdit));
        auto *unicode = qobject_cast<QLineEdit *>(WidgetOf(edit));
        if (unicode) {
            s.hTextEdit = unicode;
            s.editFont = font;
            unicode->setText(s.Default);
            if (const auto f = FontOf(font))
                unicode->setFont(*f);
            if (!s.PASSCHAR.isEmpty())
                setPasswordChar(unicode, s.PASSCHAR.at(0));
            if (QWidget *origin = WidgetOf(s.hOriginTextEdit))
                origin->hide();
            if (!s.Default.isEmpty())
                unicode->selectAll();
            unicode->setFocus();
            return;
        }
        // Without an overlay the new font has no user, and the original edit stays in use with the
        // password character set on it.
        DeleteObject(font);
        if (!s.PASSCHAR.isEmpty()) {
            if (auto *origin = qobject_cast<QLineEdit *>(WidgetOf(s.hOriginTextEdit)))
                setPasswordChar(origin, s.PASSCHAR.at(0));
        }
    }

    // Comes with each repaint, so work done once is guarded: an empty Title or PROMPT means that
    // text has not been fetched and converted yet. The stored text keeps its %d, because onTimer
    // formats it anew at each tick.
    bool onColour(WinMessage &message)
    {
        TInputStruct &s = state();
        auto *dc = reinterpret_cast<ui::CtlColorDC *>(message.wParam);
        if (dc && s.FORECOLOR != 0)
            dc->textColor = ColorFromRef(std::uint32_t(s.FORECOLOR));
        const HWND control = HWND(message.lParam);
        if (message.message == WM_CTLCOLORDLG && s.Title.isEmpty()) {
            s.Title = ConvertInputText(limited(GetWindowTextW(hwnd())), s.InputType);
            s.ChangeTitle = s.Title.contains(QLatin1String("%d"));
            DefWindowSetText(hwnd(), s.Title);
        } else if (message.message == WM_CTLCOLORSTATIC && s.PROMPT.isEmpty()) {
            s.PROMPT = ConvertInputText(limited(GetWindowTextW(control)), s.InputType);
            s.ChangeMSG = s.PROMPT.contains(QLatin1String("%d"));
            DefWindowSetText(control, s.PROMPT);
        } else if (message.message == WM_CTLCOLORBTN) {
            const int id = GetDlgCtrlID(WidgetOf(control));
            const int slot = id == IDOK ? 0 : id == IDCANCEL ? 1 : id == ui::INPUT_IDBUTTON3 ? 2 : -1;
            // The button that shows the countdown is left out, or the next repaint would put its
            // caption over the number.
            if (slot >= 0 && !s.ButtonText[slot].isEmpty() && id != s.TimerDisplayOnButton_ID)
                DefWindowSetText(control, s.ButtonText[slot]);
        }
        if (s.BACKCOLOR != 0) {
            // One brush per colour is kept until onDestroy, so a repaint does not create another
            // one.
            if (!s.brushes.contains(s.BACKCOLOR))
                s.brushes.insert(s.BACKCOLOR, CreateSolidBrush(std::uint32_t(s.BACKCOLOR)));
            message.result = std::intptr_t(s.brushes.value(s.BACKCOLOR));
            return true;
        }
        if (message.message == WM_CTLCOLORSTATIC && s.FORECOLOR != 0) {
            message.result = std::intptr_t(GetSysColorBrush(COLOR_BTNFACE));
            return true;
        }
        return false;
    }

    bool onActivate(WinMessage &message)
    {
        TInputStruct &s = state();
        // Buttons are disabled at the first activation only, and ButtonTextChanged marks that this
        // is done. Doing it again would undo onExpiry, which enables them when the time is up.
        if (s.ButtonTextChanged) {
            message.result = 0;
            return true;
        }
        for (const int id : ButtonIdList(s.DisableButton_IDs)) {
            QWidget *button = DlgItem(dialog(), id);
            if (button && button->isEnabled())
                button->setEnabled(false);
        }
        s.ButtonTextChanged = true;
        return false;
    }

    void onShow()
    {
        TInputStruct &s = state();
        QWidget *box = dialog();
        // A position of (0, 0) is null to QPoint and counts as not given.
        if (!s.Pos.isNull() && IsWindow(s.ParentHwnd))
            box->move(PlacedByCodes(s.Pos, GetWindowRect(s.ParentHwnd), ScreenRect(box).size()));
        // Read after the move above, so a direction that is not centred keeps the new position.
        // With a parent at x 100 and 800 wide, a centred box 400 wide goes to x 300.
        const QRect r = ScreenRect(box);
        const QRect p = GetWindowRect(GetParent(hwnd()));
        int x = r.left();
        int y = r.top();
        if (s.CENTERH)
            x = p.left() + (p.width() - r.width()) / 2;
        if (s.CENTERV)
            y = p.top() + (p.height() - r.height()) / 2;
        box->move(std::max(0, x), std::max(0, y));
    }

    void onCommand(const WinMessage &message)
    {
        // The high word is the notification code: a button press has 0, and other values, such as
        // an edit's change notices, must not end the timer or touch retVal.
        if ((message.wParam >> 16) != 0)
            return;
        TInputStruct &s = state();
        killTimer();
        if ((message.wParam & 0xFFFF) == std::uintptr_t(IDOK))
            s.retVal = limited(s.hTextEdit ? s.hTextEdit->text() : GetWindowTextW(s.hOriginTextEdit));
        else
            s.retVal.clear();
    }

    void onTimer(const WinMessage &message)
    {
        TInputStruct &s = state();
        if (!s.timerId || message.wParam != s.timerId)
            return;
        ++s.count;
        // With a duration of 5, ticks 1 to 5 show 4 down to 0 and the sixth is the expiry. A
        // negative duration never expires.
        if (s.TimerDuration >= 0 && s.count > s.TimerDuration) {
            onExpiry();
            return;
        }
        const int remaining = s.TimerDuration - s.count;
        try {
            if (s.TimerDisplayOnButton_ID)
                if (QWidget *display = DlgItem(dialog(), s.TimerDisplayOnButton_ID))
                    DefWindowSetText(HandleOf(display), QString::number(remaining));
            if (s.ChangeTitle)
                DefWindowSetText(hwnd(), Format(s.Title, {remaining}));
            if (s.ChangeMSG)
                SetCtrlTextW(hwnd(), ui::INPUT_IDPROMPT, Format(s.PROMPT, {remaining}));
        } catch (const std::exception &) {
            // A title or prompt that is no pattern for one number ends this tick's texts only.
        }
        // Called after the texts are set, and not on the expiring tick, which has returned above.
        if (s.TimerCallbackFunc)
            s.TimerCallbackFunc(0, hwnd(), std::uint32_t(s.timerId), s.TimerDuration, s.count);
    }

    void onExpiry()
    {
        TInputStruct &s = state();
        KillTimer(hwnd(), s.timerId);
        s.timerId = 0;
        // Has to come before the click below: a disabled button ignores click, and the one to
        // press may be among those disabled.
        for (const int id : ButtonIdList(s.DisableButton_IDs)) {
            if (QWidget *button = DlgItem(dialog(), id))
                button->setEnabled(true);
        }
        const int id = s.TimerExpireButtonClick_ID;
        if (!id)
            return;
        if (auto *button = qobject_cast<QAbstractButton *>(DlgItem(dialog(), id))) {
            button->setFocus();
            // Posted, as a press and release of the mouse would be: the click comes from the loop.
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
            return;
        }
        const QStringList &english = ButtonCaptions().English();
        // Captions are listed from id 1, so id 2 takes the second one; an id outside the list gets
        // the text without a name. The notice replaces the prompt.
        const QString text = id >= 1 && id <= 13 && id <= english.size()
            ? QStringLiteral("MsgBox Không tìm được nút [%1]?").arg(QString(english.at(id - 1)).remove(u'&'))
            : QStringLiteral("MsgBox Không tìm được nút bấm?");
        SetCtrlTextW(hwnd(), ui::INPUT_IDPROMPT, text);
    }

    // Frees what belongs to the box but leaves retVal for StopHookInputBox. oldProc stays set too,
    // so the same hook does not take a second dialog.
    void onDestroy()
    {
        TInputStruct &s = state();
        killTimer();
        DeleteObject(s.hFont);
        s.hFont = 0;
        DeleteObject(s.editFont);
        s.editFont = 0;
        for (HBRUSH brush : std::as_const(s.brushes))
            DeleteObject(brush);
        s.brushes.clear();
        s.PASSCHAR.clear();
        delete s.hTextEdit.data();
        s.hTextEdit = nullptr;
        s.Title.clear();
        s.PROMPT.clear();
        // Comes last because hwnd(), which killTimer uses, is taken from the subclassed window.
        Unsubclass();
    }
};

std::intptr_t InputBoxHookProc(int code, std::uintptr_t wParam, std::intptr_t lParam)
{
    TInputStruct &s = state();
    const auto *call = reinterpret_cast<const CWPSTRUCT *>(lParam);
    // The creation of a window of the standard dialog class marks the box. oldProc is set only
    // when Subclass succeeds, so after a failure the next dialog is tried.
    if (!s.oldProc && code == HC_ACTION && call && call->message == WM_CREATE
        && GetClassName(call->hwnd) == QLatin1String("#32770")) {
        procedure() = std::make_unique<TInputBoxProc>();
        if (procedure()->Subclass(call->hwnd))
            s.oldProc = true;
        return 0;
    }
    return CallNextHookEx(s.HOOK, code, wParam, lParam);
}

QString captionOf(const QVariant &value, std::uint8_t inputType)
{
    // Anything but a string gives an empty caption, which onColour takes as a sign to leave the
    // button's own text.
    return value.typeId() == QMetaType::QString ? ConvertInputText(value.toString(), inputType) : QString();
}

} // namespace

void StartHookInputBox(const TInputBoxParams &Params, std::uint8_t InputType)
{
    if (state().HOOK)
        StopHookInputBox();
    state() = TInputStruct();
    TInputStruct &s = state();
    s.ButtonText[0] = captionOf(Params.OkCaption, InputType);
    s.ButtonText[1] = captionOf(Params.CancelCaption, InputType);
    s.ButtonText[2] = captionOf(Params.Button3Caption, InputType);
    s.ParentHwnd = Params.RefWindow;
    s.DisableButton_IDs = Params.DisableButtons;
    s.PASSCHAR = Params.PassChar.left(1);
    s.BACKCOLOR = Params.BackColor;
    s.FORECOLOR = Params.ForeColor;
    s.hFont = Params.hFont;
    s.CENTERV = Params.CenterV;
    s.CENTERH = Params.CenterH;
    s.TimerInterval = Params.Interval;
    s.TimerDuration = Params.Duration;
    s.TimerExpireButtonClick_ID = Params.ExpireClickId;
    s.TimerDisplayOnButton_ID = Params.DisplayOnButtonId;
    s.TimerCallbackFunc = Params.Callback;
    s.Pos = Params.Pos;
    s.InputType = InputType;
    // A callback needs ticks, and onCreate starts no timer for an interval of 0, so 1000
    // milliseconds are used then.
    if (s.TimerCallbackFunc && s.TimerInterval == 0)
        s.TimerInterval = 1000;
    s.HOOK = SetWindowsHookExW(WH_CALLWNDPROC, InputBoxHookProc);
}

QString StopHookInputBox()
{
    TInputStruct &s = state();
    if (s.HOOK)
        UnhookWindowsHookEx(s.HOOK);
    s.HOOK = 0;
    // Copied before the state is reset below, which would clear it.
    const QString typed = s.retVal;
    // A box still open keeps its own edit until it goes; the procedure leaves with it.
    if (procedure() && !procedure()->SubclassedWindow())
        procedure().reset();
    state() = TInputStruct();
    return typed;
}

bool InputBoxHookRunning()
{
    return state().HOOK != 0;
}

HWND InputBoxUnicodeEdit()
{
    return HandleOf(state().hTextEdit.data());
}

// Takes screen coordinates and maps them into the parent, which owns the edit. It is raised so
// that it lies above the control already at that place.
HWND CreateEditUni(HWND Parent, int Left, int Top, int Right, int Bottom, const QString &Text)
{
    QWidget *parent = WidgetOf(Parent);
    if (!parent)
        return 0;
    auto *edit = new QLineEdit(Text, parent);
    SetClassName(edit, QStringLiteral("Edit"));
    SetDlgCtrlID(edit, INPUT_IDUNICODEEDIT);
    edit->setGeometry(QRect(parent->mapFromGlobal(QPoint(Left, Top)), QSize(Right - Left, Bottom - Top)));
    edit->show();
    edit->raise();
    return HandleOf(edit);
}

// When the control is missing, the text goes to the dialog itself and the result is still 1; 0
// means the dialog handle has no widget.
std::int32_t SetCtrlTextW(HWND Dialog, int ID, const QString &Text)
{
    QWidget *dialog = WidgetOf(Dialog);
    if (!dialog)
        return 0;
    if (QWidget *control = DlgItem(dialog, ID)) {
        DefWindowSetText(HandleOf(control), Text);
        control->update();
        return 1;
    }
    DefWindowSetText(Dialog, Text);
    return 1;
}

} // namespace WindowUtils
