/*
 * Builds a modal dialog from decoded message-box flags, runs it and returns the answer of the
 * button that ended it. showModal drives the order: decode, construct, WM_CREATE, run, read the
 * answer, WM_DESTROY, delete. The constructor creates the controls and then places them with
 * layOut. At the first show event the base class announces the showing and calls askColours, which
 * sets the two colours that paintEvent fills with. Buttons, Esc and the close button end in done,
 * which stores the answer that showModal reads.
 */
#include "platform/ui/WinMessageBox.h"

#include "platform/core/Secrets.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/WinHooks.h"
#include "platform/win/WinMessages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace ui {

using namespace win;

namespace {

// Sizes at 96 pixels per inch; Qt scales them on denser screens.
constexpr int Pad = 24;
constexpr int IconSize = 32;
constexpr int IconGap = 12;
constexpr int TextWidthMax = 420;
constexpr int BoxWidthMin = 220;
constexpr int ButtonWidth = 88;
constexpr int ButtonHeight = 26;
constexpr int ButtonGap = 10;
// layOut puts the buttons this far below the top of the band, and paintEvent subtracts it from
// their y to find that top again, so both must use the same value.
constexpr int BandPad = 11;

QString englishCaption(int id)
{
    switch (id) {
    case IDOK: return QStringLiteral("OK");
    case IDCANCEL: return QStringLiteral("Cancel");
    case IDABORT: return QStringLiteral("&Abort");
    case IDRETRY: return QStringLiteral("&Retry");
    case IDIGNORE: return QStringLiteral("&Ignore");
    case IDYES: return QStringLiteral("&Yes");
    case IDNO: return QStringLiteral("&No");
    case IDHELP: return QStringLiteral("Help");
    case IDTRYAGAIN: return QStringLiteral("&Try Again");
    case IDCONTINUE: return QStringLiteral("&Continue");
    default: return QString();
    }
}

QStyle::StandardPixmap standardIcon(std::uint32_t icon)
{
    switch (icon) {
    case MB_ICONERROR: return QStyle::SP_MessageBoxCritical;
    case MB_ICONQUESTION: return QStyle::SP_MessageBoxQuestion;
    case MB_ICONWARNING: return QStyle::SP_MessageBoxWarning;
    // Every other value lands here; the constructor asks only when the layout's icon is not zero.
    default: return QStyle::SP_MessageBoxInformation;
    }
}

// A label shows line breaks written as "\r\n" the way the box on Windows does.
QString shownText(const QString &text)
{
    QString shown = qor::Secrets::mask(text);
    // Pairs go first: replacing the lone "\r" first would turn "a\r\nb" into "a\n\nb", with a
    // blank line between.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

} // namespace

void SendActivationChange(QWidget *dialog, const QEvent *event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        SendMessageW(HandleOf(dialog), WM_ACTIVATE,
                     event->type() == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE, 0);
}

void AnnounceFirstShow(QWidget *dialog)
{
    const win::HWND hwnd = HandleOf(dialog);
    SendMessageW(hwnd, WM_SHOWWINDOW, 1, 0);
    SendMessageW(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
}

std::optional<QColor> AskDialogColour(QWidget *dialog)
{
    const win::HWND hwnd = HandleOf(dialog);
    CtlColorDC dc;
    // Only the brush counts here; a text colour or font put into dc is dropped. dc is a local
    // whose address travels as an integer, so a handler must not keep it after answering.
    return BrushColorOf(HBRUSH(SendMessageW(hwnd, WM_CTLCOLORDLG, reinterpret_cast<std::uintptr_t>(&dc), hwnd)));
}

void AskLabelColours(QWidget *dialog, QLabel *label)
{
    CtlColorDC dc;
    const auto brush = HBRUSH(SendMessageW(HandleOf(dialog), WM_CTLCOLORSTATIC,
                                           reinterpret_cast<std::uintptr_t>(&dc), HandleOf(label)));
    QPalette palette = label->palette();
    if (const auto colour = BrushColorOf(brush)) {
        palette.setColor(QPalette::Window, *colour);
        // A label does not paint its palette's Window colour by itself; without this the brush
        // would have no effect.
        label->setAutoFillBackground(true);
    }
    // A QColor starts out invalid, so the label keeps its own text colour unless a handler set
    // one.
    if (dc.textColor.isValid())
        palette.setColor(QPalette::WindowText, dc.textColor);
    label->setPalette(palette);
    if (dc.font)
        label->setFont(*dc.font);
}

int WinMessageBox::showModal(const MessageRequest &request)
{
    const MessageBoxLayout layout = DecodeMessageBoxFlags(request.flags);
    if (!layout.valid)
        return 0;
    // The pointer turns null by itself if the box is destroyed while its modal loop runs.
    QPointer<WinMessageBox> box = new WinMessageBox(request, layout);
    const win::HWND hwnd = HandleOf(box);
    // Sent after the constructor has finished, so a handler finds the controls in place.
    SendMessageW(hwnd, WM_CREATE, 0, 0);
    runModal(*box);
    if (!box)
        return 0;
    // Read before WM_DESTROY goes out: whatever a handler does to the box then cannot change the
    // value returned.
    const int answer = box->answer();
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    delete box;
    return answer;
}

namespace {

// The window a box stands over: its owner's, while that is shown. A box over a window already
// closed is never put on screen by the window manager, yet holds every other window as modal:
// the program would stop answering. It then stands over the shown modal window, or alone.
QWidget *shownOwnerOf(const MessageRequest &request)
{
    // The owner may be a control inside a window; window() climbs to the top-level one.
    QWidget *window = request.owner ? request.owner->window() : nullptr;
    if (window && window->isVisible())
        return window;
    QWidget *modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : nullptr;
}

} // namespace

// The window found becomes the Qt parent, so destroying it destroys the box too, one way in which
// showModal finds its pointer null after the run.
WinMessageBox::WinMessageBox(const MessageRequest &request, const MessageBoxLayout &layout)
    : WinDialog(shownOwnerOf(request))
    , m_layout(layout)
    , m_bodyColor(Qt::white)
    , m_bandColor(QColor(240, 240, 240))
{
    SetClassName(this, QStringLiteral("#32770"));
    setModal(true);
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    if (layout.escapeAnswer)
        flags |= Qt::WindowCloseButtonHint;
    // This replaces the whole set of flags. Qt::Dialog must be in it, or a box with a parent would
    // become a child widget inside that window.
    setWindowFlags(flags);
    setTitleText(request.title);

    if (layout.icon) {
        m_icon = new QLabel(this);
        SetDlgCtrlID(m_icon, IDICON);
        // The icon may supply a pixmap smaller than asked for; scaling makes it fill the label.
        m_icon->setScaledContents(true);
        m_icon->setPixmap(style()->standardIcon(standardIcon(layout.icon), nullptr, this)
                              .pixmap(IconSize, IconSize));
    }
    m_prompt = new QLabel(this);
    SetDlgCtrlID(m_prompt, IDPROMPT);
    // Keeps Qt from guessing at rich text: a "<b>" in the message shows as typed.
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setWordWrap(true);
    m_prompt->setText(shownText(request.text));

    for (const int id : layout.buttonIds) {
        // A button with id IDCANCEL that answers IDOK is captioned "OK", yet its control id stays
        // IDCANCEL.
        auto *button = new QPushButton(englishCaption(id == IDCANCEL && layout.answerOf(id) == IDOK
                                                          ? IDOK
                                                          : id),
                                       this);
        SetDlgCtrlID(button, id);
        button->setAutoDefault(true);
        // A click ends the box with the answer mapped from the id, which can differ from the id
        // itself. Help is not connected, so clicking it leaves the box open.
        if (id != IDHELP)
            connect(button, &QPushButton::clicked, this, [this, id] { done(m_layout.answerOf(id)); });
        m_buttons.append(button);
    }
    layOut();
    if (QPushButton *byDefault = button(layout.defaultButton)) {
        byDefault->setDefault(true);
        byDefault->setFocus();
    }
}

void WinMessageBox::layOut()
{
    const QFontMetrics metrics(m_prompt->font());
    // The height of 1 << 20 is in effect no limit, so only the width makes the text wrap.
    const QRect text = metrics.boundingRect(QRect(0, 0, TextWidthMax, 1 << 20),
                                            int(Qt::TextWordWrap), m_prompt->text());
    const int textX = m_icon ? Pad + IconSize + IconGap : Pad;
    const int contentHeight = std::max(text.height(), m_icon ? IconSize : 0);
    // Text lower than the icon is centred beside it: 16 pixels of text start at 24 + (32 - 16) / 2
    // = 32.
    const int textY = Pad + (m_icon && text.height() < IconSize ? (IconSize - text.height()) / 2 : 0);

    int buttonsWidth = 0;
    QList<int> widths;
    for (QPushButton *b : std::as_const(m_buttons)) {
        widths.append(std::max(ButtonWidth, b->fontMetrics().horizontalAdvance(b->text()) + 24));
        // The gap is counted before each button but the first: three buttons of 88 give 3 * 88 + 2
        // * 10 = 284, and so a box at least 284 + 2 * 11 = 306 wide.
        buttonsWidth += widths.last() + (widths.size() > 1 ? ButtonGap : 0);
    }
    const int width = std::max({textX + text.width() + Pad, buttonsWidth + 2 * BandPad, BoxWidthMin});
    const int bandTop = Pad + contentHeight + Pad;

    if (m_icon)
        m_icon->setGeometry(Pad, Pad, IconSize, IconSize);
    m_prompt->setGeometry(textX, textY, text.width() + 1, text.height());
    // The row is aligned right: its last button ends BandPad short of the box's edge.
    int x = width - BandPad - buttonsWidth;
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setGeometry(x, bandTop + BandPad, widths[i], ButtonHeight);
        x += widths[i] + ButtonGap;
    }
    // With content 32 high the band starts at 24 + 32 + 24 = 80 and the box is 80 + 11 + 26 + 11 =
    // 128 high.
    resize(width, bandTop + BandPad + ButtonHeight + BandPad);
}

QPushButton *WinMessageBox::button(int id) const
{
    for (QPushButton *b : m_buttons) {
        // Matches the control id, not the answer: a button with id IDCANCEL that answers IDOK is
        // not found under IDOK.
        if (GetDlgCtrlID(b) == id)
            return b;
    }
    return nullptr;
}

void WinMessageBox::setTitleText(const QString &text)
{
    setWindowTitle(qor::Secrets::mask(text));
}

bool WinMessageBox::setControlText(int id, const QString &text)
{
    QWidget *control = DlgItem(this, id);
    // A null control fails both casts and so ends in false.
    if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setText(shownText(text));
        return true;
    }
    if (auto *pushButton = qobject_cast<QPushButton *>(control)) {
        pushButton->setText(qor::Secrets::mask(text));
        return true;
    }
    return false;
}

void WinMessageBox::done(int result)
{
    // Stored before the base class hides the box and emits its signals, so that whoever reacts to
    // them already reads the right answer.
    m_answer = result;
    QDialog::done(result);
}

void WinMessageBox::reject()
{
    // Esc and the close button answer only where the box has a way out.
    if (m_layout.escapeAnswer)
        done(m_layout.escapeAnswer);
}

bool WinDialog::event(QEvent *event)
{
    if (event->type() == WinMessage::eventType()) {
        auto *message = static_cast<WinMessage *>(event);
        message->result = 0;
        onMessage(*message);
        return true;
    }
    // Activation that comes before the first showing is not passed on, since AnnounceFirstShow
    // sends its own; otherwise a procedure could get WM_ACTIVATE ahead of WM_SHOWWINDOW.
    if (m_shown)
        SendActivationChange(this, event);
    return QDialog::event(event);
}

void WinDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before anything is sent, so that a handler that causes another show event does not start
    // a second announcement.
    m_shown = true;
    AnnounceFirstShow(this);
    askColours();
}

void WinDialog::onMessage(WinMessage &)
{
}

void WinMessageBox::askColours()
{
    const win::HWND hwnd = HandleOf(this);
    if (const auto colour = AskDialogColour(this))
        m_bodyColor = *colour;
    for (QLabel *label : {m_icon, m_prompt}) {
        if (label)
            AskLabelColours(this, label);
    }
    for (QPushButton *b : std::as_const(m_buttons)) {
        CtlColorDC dc;
        // The whole band has one colour: when several buttons get a brush, the last one's wins.
        if (const auto colour = BrushColorOf(HBRUSH(SendMessageW(
                hwnd, WM_CTLCOLORBTN, reinterpret_cast<std::uintptr_t>(&dc), HandleOf(b)))))
            m_bandColor = *colour;
    }
    update();
}

void WinMessageBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_bodyColor);
    // Without buttons this stays at the bottom edge and the band has no height. Otherwise it is
    // found from the buttons: a top at y 91 gives 91 - 11 = 80.
    int bandTop = height();
    for (QPushButton *b : std::as_const(m_buttons))
        bandTop = std::min(bandTop, b->y() - BandPad);
    painter.fillRect(QRect(0, bandTop, width(), height() - bandTop), m_bandColor);
}

} // namespace ui
