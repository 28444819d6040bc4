/*
 * Changes a caught message box from inside its own window messages. WM_CREATE prepares the fonts,
 * the colour messages supply brushes and read back texts the caller did not store, and the first
 * WM_ACTIVATE does the layout: icon, extra height, progress bar, timer and captions. Timer
 * messages then drive the count-down until onExpiry, and WM_DESTROY releases the resources and
 * resets the flags. The settings, timer data and runtime state belong to the hook that made the
 * procedure and are shared by reference, so they must outlive it, and flags cleared here are seen
 * by that hook.
 */
#include "util/QorMsgBoxProc.h"

#include "platform/ui/WinMessageBox.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinTimers.h"
#include "util/QorDpi.h"
#include "util/QorFormat.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRandomGenerator>

#include <exception>

namespace WindowUtils {

using namespace win;

// Takes the place of the normal caption when the box has only one button.
const QString msgButton_Close = QStringLiteral("Đó&ng");

namespace {

constexpr int ButtonPositions = 13;
// Height in pixels at 96 pixels per inch; a flavour that scales to the screen gets 24 at 144.
constexpr int BarBandHeight = 16;
constexpr int IconSide = 32;

// Empty for a null pointer and for a control that is not a label.
QString labelText(const QWidget *control)
{
    const auto *label = qobject_cast<const QLabel *>(control);
    return label ? label->text() : QString();
}

// Works on one axis. With a reference starting at 100 and 800 long and a box of 300, start gives
// 100, end gives 600 and middle gives 350; any other code is returned as the coordinate itself.
int placed(int code, int referenceStart, int referenceSize, int boxSize, int start, int end,
           int middle)
{
    if (code == start)
        return referenceStart;
    if (code == end)
        return referenceStart + referenceSize - boxSize;
    if (code == middle)
        return referenceStart + (referenceSize - boxSize) / 2;
    return code;
}

} // namespace

// A top-level window counts with its frame and title bar. A child's own geometry is relative to
// its parent, so its corner is mapped to the screen.
QRect ScreenRect(const QWidget *window)
{
    if (window->isWindow())
        return window->frameGeometry();
    return QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
}

// The codes of one axis mean nothing on the other: -5000 as y is taken as a plain coordinate.
QPoint PlacedByCodes(const QPoint &pos, const QRect &reference, const QSize &box)
{
    return QPoint(placed(pos.x(), reference.x(), reference.width(), box.width(), -5000, -5001, -5005),
                  placed(pos.y(), reference.y(), reference.height(), box.height(), -5002, -5003, -5004));
}

// A single value counts as a list of one. Zeros and values that are not integers are dropped, even
// digits given as text: (6, 0, "7") gives just 6, and an invalid variant gives an empty list.
QList<int> ButtonIdList(const QVariant &ids)
{
    QList<int> result;
    const QVariantList list = ids.typeId() == QMetaType::QVariantList ? ids.toList() : QVariantList{ids};
    for (const QVariant &id : list) {
        if (IsHandleValue(id) && id.toInt() != 0)
            result.append(id.toInt());
    }
    return result;
}

TMsgBoxProc::TMsgBoxProc(const TMsgBoxFlavour &flavour, TMsgBoxStruct &box, TMsgTimerStruct &timer,
                         TMsgBoxRuntime &runtime)
    : m_flavour(flavour)
    , m_box(box)
    , m_timer(timer)
    , m_runtime(runtime)
{
}

// Null when the subclassed window is a dialog of another kind; WindowProc then leaves its messages
// alone.
ui::WinMessageBox *TMsgBoxProc::box() const
{
    return qobject_cast<ui::WinMessageBox *>(SubclassedWindow());
}

// True means the message is finished and message.result is its answer; false lets it go on to the
// window. Timer messages are finished here even when onTimer ignores them.
bool TMsgBoxProc::WindowProc(WinMessage &message)
{
    if (!box())
        return false;
    switch (message.message) {
    case WM_CREATE:
        onCreate();
        return false;
    case WM_CTLCOLORDLG:
        return onColourDialog(message);
    case WM_CTLCOLORSTATIC:
        return onColourStatic(message);
    case WM_CTLCOLORBTN:
        return onColourButton(message);
    case WM_ACTIVATE:
        // Only the first activation changes the box; later ones do not reach it at all.
        if (m_box.ButtonTextChanged) {
            message.result = 0;
            return true;
        }
        onFirstActivation();
        return false;
    case WM_SHOWWINDOW:
        if (m_flavour.Positions)
            onShow();
        return false;
    case WM_TIMER:
        onTimer(message);
        message.result = 0;
        return true;
    case WM_DESTROY:
        onDestroy();
        return false;
    default:
        return false;
    }
}

// Made once per colour and reused, since the colour messages come again with repaints. The brushes
// belong to the runtime and are deleted in onDestroy.
HBRUSH TMsgBoxProc::brushOf(std::int32_t colour)
{
    HBRUSH &brush = m_runtime.Brushes[colour];
    if (!brush)
        brush = CreateSolidBrush(std::uint32_t(colour));
    return brush;
}

// FFont is the bold font for the buttons. hFont is for the prompt and is made here only when the
// caller gave none.
void TMsgBoxProc::onCreate()
{
    if (m_runtime.FFont)
        DeleteObject(m_runtime.FFont);
    m_runtime.FFont = CreateHFont(box());
    if (m_flavour.ConvertsTexts && !m_box.hFont)
        m_box.hFont = CreateFontEx(m_runtime.FHwnd, QStringLiteral("Tahoma"), 8, false, false, false,
                                   false);
}

bool TMsgBoxProc::onColourDialog(WinMessage &message)
{
    // A colour of 0 means none was chosen, so pure black cannot be asked for.
    const HBRUSH brush = m_box.BACKCOLOR ? brushOf(m_box.BACKCOLOR) : 0;
    ui::WinMessageBox *b = box();
    if (m_flavour.ConvertsTexts && m_box.Title.isEmpty() && !b->windowTitle().isEmpty()) {
        // An empty stored title means the box was shown by a call that did not pass through this
        // library's functions. The added space keeps the stored title from being empty again, so
        // this block runs once per box even if the conversion gives nothing.
        m_box.Title = ConvertInputText(b->windowTitle(), m_box.InputType) + QStringLiteral(" ");
        m_box.ChangeTitle = m_box.Title.contains(QLatin1String("%d"));
        b->setTitleText(m_box.Title);
    }
    if (!brush)
        return false;
    message.result = std::intptr_t(brush);
    return true;
}

bool TMsgBoxProc::onColourStatic(WinMessage &message)
{
    auto *dc = reinterpret_cast<ui::CtlColorDC *>(message.wParam);
    // A text colour takes effect only if the message is answered with a brush, so without a
    // background colour the system's button face brush is used. That brush belongs to the system
    // and is not put in the cache.
    const HBRUSH brush = m_box.BACKCOLOR ? brushOf(m_box.BACKCOLOR)
        : m_box.FORECOLOR                ? GetSysColorBrush(COLOR_BTNFACE)
                                         : 0;
    if (m_box.FORECOLOR && dc)
        dc->textColor = ColorFromRef(std::uint32_t(m_box.FORECOLOR));
    if (m_flavour.ConvertsTexts && m_box.PROMPT.isEmpty()) {
        QWidget *control = WidgetOf(HWND(message.lParam));
        readPromptBack(control ? control : DlgItem(box(), EXCEL_IDPROMPT), dc);
    }
    if (!brush)
        return false;
    message.result = std::intptr_t(brush);
    return true;
}

bool TMsgBoxProc::onColourButton(WinMessage &message)
{
    if (!m_box.BACKCOLOR)
        return false;
    message.result = std::intptr_t(brushOf(m_box.BACKCOLOR));
    return true;
}

// Fetches the prompt from the control when none was stored, so it can be converted and used as a
// count-down pattern. A control without text, such as the icon's, leaves PROMPT empty, and a later
// one can still supply it.
void TMsgBoxProc::readPromptBack(QWidget *control, ui::CtlColorDC *dc)
{
    const QString text = labelText(control);
    if (text.isEmpty())
        return;
    m_box.PROMPT = ConvertInputText(text, m_box.InputType);
    m_box.ChangeMSG = m_box.PROMPT.contains(QLatin1String("%d"));
    if (dc && m_box.hFont)
        dc->font = FontOf(m_box.hFont);
    box()->setControlText(GetDlgCtrlID(control), m_box.PROMPT);
}

// The first activation disables the listed buttons that are enabled; expiry enables all listed
// ones. Ids without a button in the box are passed over.
void TMsgBoxProc::setDisabledButtonsEnabled(bool enabled, bool onlyEnabledOnes)
{
    for (const int id : ButtonIdList(m_timer.DisableButton_IDs)) {
        QWidget *button = DlgItem(box(), id);
        if (button && (!onlyEnabledOnes || button->isEnabled()))
            button->setEnabled(enabled);
    }
}

// The order matters: the box grows before the bar and the room below it are measured, the captions
// are set after the buttons have their font, and ButtonTextChanged is set last.
void TMsgBoxProc::onFirstActivation()
{
    ui::WinMessageBox *b = box();
    const HWND hwnd = HandleOf(b);
    if (m_flavour.ConvertsTexts && m_box.PROMPT.isEmpty()) {
        QWidget *prompt = DlgItem(b, IDPROMPT);
        readPromptBack(prompt ? prompt : DlgItem(b, EXCEL_IDPROMPT), nullptr);
    }
    // A negative nDuration means a count-down without an end, for which a bar would have no
    // maximum.
    const bool withBar = m_timer.nDuration >= 0 && m_timer.bAddProgress;
    const int extraHeight = !withBar ? 0
        : m_flavour.ScalesToScreen   ? MulDiv(BarBandHeight, GetWindowPPI(hwnd), 96)
                                     : BarBandHeight;
    const HICON icon = m_flavour.ChangeIcon ? m_flavour.ChangeIcon(m_box.Icon, hwnd) : 0;
    if (m_flavour.SizesIcon && icon) {
        if (QWidget *iconControl = DlgItem(b, IDICON)) {
            // 32 pixels at 96 pixels per inch become 48 at 144.
            const int side = MulDiv(IconSide, GetWindowPPI(hwnd), 96);
            iconControl->resize(side, side);
        }
    }
    b->resize(b->width(), b->height() + extraHeight);
    m_flavour.Captions->Fill(false, false);
    setDisabledButtonsEnabled(false, true);
    m_runtime.TimerCountDown = m_timer.nTimerCountDown;

    if (withBar && !m_runtime.oCtrl) {
        if (QWidget *prompt = DlgItem(b, IDPROMPT)) {
            // The bar sits directly below the prompt and fills the height the box has just gained.
            const QPoint at = prompt->mapTo(b, QPoint(0, 0));
            m_runtime.oCtrl = std::make_unique<TProgress>(hwnd, at.x(), at.y() + prompt->height(),
                                                          prompt->width() - m_flavour.BarWidthCut,
                                                          extraHeight);
            TProgress &bar = *m_runtime.oCtrl;
            // The bar shows the time left: with a duration of 10 and a count starting at 4 it
            // begins at 6 and shrinks with each tick.
            bar.SetMax(m_timer.nDuration);
            if (m_timer.nDuration - m_runtime.TimerCountDown >= bar.Min())
                bar.SetPosition(m_timer.nDuration - m_runtime.TimerCountDown);
            // Later boxes of a shared span count from 0 when this one started outside the bar.
            if (m_runtime.TimerCountDown < 0 || m_runtime.TimerCountDown > m_timer.nDuration)
                m_timer.nTimerCountDown = 0;
        }
    }
    // Without a positive interval no timer starts, so nothing is counted and the box does not
    // expire. The id is kept because onTimer accepts only messages that carry it.
    if (m_timer.nInterval > 0) {
        m_runtime.MBTIMERID = m_flavour.FixedTimerId ? m_flavour.FixedTimerId
                                                     : QRandomGenerator::global()->bounded(65536u);
        m_runtime.nTimerID = SetTimer(hwnd, m_runtime.MBTIMERID, std::uint32_t(m_timer.nInterval));
        m_runtime.TimerRunning = true;
    }

    QWidget *bar = m_runtime.oCtrl ? WidgetOf(m_runtime.oCtrl->Handle()) : nullptr;
    const int barBottom = bar ? bar->mapTo(b, QPoint(0, bar->height())).y() : 0;
    const int room = m_timer.bAddProgress && bar ? b->height() - barBottom : 0;
    const QStringList &captions = m_flavour.Captions->Captions;
    const std::optional<QFont> font = FontOf(m_runtime.FFont);
    int counted = 0;
    for (int id = 1; id <= ButtonPositions; ++id) {
        QWidget *button = DlgItem(b, id);
        if (!button)
            continue;
        if (font)
            button->setFont(*font);
        const QRect at = button->geometry();
        // With a bar, the buttons are centred in the room below it: for a box 200 high, a bar
        // ending at 150 and a button of 24, y is 150 + (50 - 24 - 2) / 2 = 162, and the button,
        // now 26 high, leaves 12 above and below. Without a bar, it grows by one pixel at the top
        // and one at the bottom.
        const int y = room > 0 ? barBottom + (room - at.height() - 2) / 2 : at.y() - 1;
        button->setGeometry(at.x(), y, at.width(), at.height() + 2);
        // A button beyond the end of a shorter list keeps the text it came with.
        if (id <= captions.size()) {
            QString caption = captions.at(id - 1);
            // The built-in Vietnamese captions are already Unicode, and converting them again
            // would garble them. Other captions are taken to be in the caller's input type.
            if (m_flavour.ConvertsTexts && caption != m_flavour.Captions->Vietnamese().at(id - 1))
                caption = ConvertInputText(caption, m_box.InputType);
            b->setControlText(id, caption);
        }
        ++counted;
    }
    // Comes after the loop, which would otherwise overwrite this caption.
    if (counted == 1) {
        for (const int id : m_flavour.OneButtonIds) {
            if (b->setControlText(id, msgButton_Close))
                break;
        }
    }
    // From here on, later activations are swallowed and onTimer begins to count.
    m_box.ButtonTextChanged = true;
}

// The reference window must exist even when Pos holds plain screen coordinates; without it the box
// is not moved.
void TMsgBoxProc::onShow()
{
    QWidget *reference = WidgetOf(m_box.ParentHwnd);
    if (m_box.Pos.isNull() || !reference)
        return;
    ui::WinMessageBox *b = box();
    b->move(PlacedByCodes(m_box.Pos, ScreenRect(reference), ScreenRect(b).size()));
}

void TMsgBoxProc::onTimer(const WinMessage &message)
{
    if (!m_box.ButtonTextChanged)
        return;
    // Only the box's own count-down counts: a timer of anything else must not speed it up.
    if (!m_runtime.TimerRunning || message.wParam != m_runtime.MBTIMERID)
        return;
    // Counted before the comparison: with a duration of 3 and a start at 0, the first three ticks
    // show 2, 1 and 0, and the fourth expires. A negative duration never expires.
    ++m_runtime.TimerCountDown;
    if (m_timer.nDuration >= 0 && m_runtime.TimerCountDown > m_timer.nDuration) {
        onExpiry(message.wParam);
        return;
    }
    ui::WinMessageBox *b = box();
    const int remaining = m_timer.nDuration - m_runtime.TimerCountDown;
    try {
        if (m_timer.nDisplayOnButton_ID)
            b->setControlText(int(m_timer.nDisplayOnButton_ID), QString::number(remaining));
        if (m_box.ChangeTitle)
            b->setTitleText(Format(m_box.Title, {remaining}));
        if (m_box.ChangeMSG)
            b->setControlText(IDPROMPT, Format(m_box.PROMPT, {remaining}));
        // bStopProgress freezes the bar while the count and the texts go on.
        if (m_runtime.oCtrl && m_timer.bAddProgress && !m_timer.bStopProgress
            && remaining >= m_runtime.oCtrl->Min())
            m_runtime.oCtrl->SetPosition(remaining);
        // Called after the texts and the bar have been updated, and not for the tick that expires.
        if (m_timer.lpFunc)
            m_timer.lpFunc(0, HandleOf(b), std::uint32_t(message.wParam), m_timer.nDuration,
                           m_runtime.TimerCountDown);
    } catch (const std::exception &) {
        // A title or prompt that is no pattern for one number ends this tick only.
    }
}

void TMsgBoxProc::onExpiry(std::uintptr_t timerId)
{
    ui::WinMessageBox *b = box();
    // The timer stops first, so the count-down cannot expire a second time while the box stays
    // open.
    KillTimer(HandleOf(b), timerId);
    m_runtime.TimerRunning = false;
    m_runtime.MBTIMERID = 0;
    // Must come before the click, because Qt ignores click() on a disabled button.
    setDisabledButtonsEnabled(true, false);
    const int id = int(m_timer.nExpireButtonClick_ID);
    // Without a button to click, the box stays open with its buttons enabled and waits for the
    // user.
    if (!id)
        return;
    if (auto *button = qobject_cast<QAbstractButton *>(DlgItem(b, id))) {
        button->setFocus();
        // Posted, as a press and release of the mouse would be: the click comes from the loop.
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        return;
    }
    const QStringList &english = m_flavour.Captions->English();
    // The notice names the button by its built-in English caption without the ampersand: id 4
    // gives "MsgBox can not find button [Retry]?". It replaces the prompt, and the box stays open.
    const QString notice = id >= 1 && id <= ButtonPositions
        ? QString(m_flavour.MissingButtonText)
              .replace(QLatin1String("%s"), QString(english.at(id - 1)).remove(u'&'))
        : m_flavour.MissingUnknownText;
    b->setControlText(IDPROMPT, notice);
}

// Releases the timer, fonts, bar and brushes while the window can still be reached, then detaches
// from it. The procedure object itself lives on, since it is still running here.
void TMsgBoxProc::onDestroy()
{
    ui::WinMessageBox *b = box();
    if (m_runtime.TimerRunning) {
        KillTimer(HandleOf(b), m_runtime.MBTIMERID);
        m_runtime.TimerRunning = false;
        m_runtime.MBTIMERID = 0;
    }
    if (m_box.IconObj) {
        DestroyIcon(m_box.IconObj);
        m_box.IconObj = 0;
    }
    if (IsHandleValue(m_box.Icon) && m_box.Icon.toUInt() != 0)
        DestroyIcon(m_box.Icon.toUInt());
    if (m_runtime.FFont) {
        DeleteObject(m_runtime.FFont);
        m_runtime.FFont = 0;
    }
    if (m_box.hFont)
        DeleteObject(m_box.hFont);
    m_runtime.oCtrl.reset();
    for (const HBRUSH brush : std::as_const(m_runtime.Brushes))
        DeleteObject(brush);
    m_runtime.Brushes.clear();
    Unsubclass();
    // Emptied so that the next box under the same settings has its own texts read back, not those
    // of this box.
    m_box.Title.clear();
    m_box.PROMPT.clear();
    // The next box needs its own first activation, and clearing oldProc lets the shared hook catch
    // it.
    m_box.ButtonTextChanged = false;
    m_box.oldProc = false;
}

// An existing file wins over a program icon of the same name. The icon from a file is handed over
// through iconObject, whose previous icon is destroyed first; an image that cannot be read gives
// 0.
HICON IconFromName(const QString &name, HICON &iconObject)
{
    if (name.isEmpty())
        return 0;
    if (QFileInfo(name).exists()) {
        DestroyIcon(iconObject);
        const QImage image(QFileInfo(name).canonicalFilePath());
        iconObject = image.isNull() ? 0 : CreateIconHandle(QIcon(QPixmap::fromImage(image)));
        return iconObject;
    }
    // The program's icons are shared, like the ones a module gives: made once, never destroyed
    // by a box that shows one (a box destroys only what the caller handed it).
    static QHash<QString, HICON> programIcons;
    HICON &shared = programIcons[name];
    // A name asked for the first time has a 0 entry and is looked up below. A name that was not
    // found keeps 0 and is looked up again on the next call.
    if (!IconOf(shared).isNull())
        return shared;
    const QString resource = QStringLiteral(":/icons/") + name;
    const QIcon icon = name.compare(QLatin1String("MAINICON"), Qt::CaseInsensitive) == 0
        ? QGuiApplication::windowIcon()
        : QFileInfo::exists(resource) ? QIcon(resource)
                                      : QIcon();
    shared = icon.isNull() ? 0 : CreateIconHandle(icon);
    return shared;
}

// Draws the icon at the control's current size. Without an icon label, or with a handle that has
// no icon, nothing changes and the answer is false.
bool ShowMsgIcon(HWND box, HICON icon)
{
    auto *control = qobject_cast<QLabel *>(DlgItem(WidgetOf(box), IDICON));
    const QIcon shown = IconOf(icon);
    if (!control || shown.isNull())
        return false;
    control->setPixmap(shown.pixmap(control->size()));
    return true;
}

// Tells handles and ids, held as integers, from names and empty variants. The type alone decides,
// so 0 also counts, while bool and floating-point values do not.
bool IsHandleValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return true;
    default:
        return false;
    }
}

} // namespace WindowUtils
