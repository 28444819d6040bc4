/*
 * Shows a tip window, as a balloon or a plain box, for a parent window and closes it after a time
 * counted in timer ticks. The component holds text, colours and state and pushes them into the
 * window through Fill and SetColours; the window hands its messages, clicks and links back.
 * Showing runs through Show, which creates, fills and places the window before Activate makes it
 * visible; hiding runs through SetVisible(false). The parent's extended style is changed for the
 * tip and kept aside to be put back, and an event filter on the parent lets the tip follow it.
 */
#include "util/QorTooltip.h"

#include "platform/win/WinStyles.h"
#include "platform/win/WinTimers.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

constexpr std::uint32_t WM_TIMER_MESSAGE = 0x0113;
// Fill adds this to the top margin and paintEvent starts the box below it; both must use the same
// value or the text leaves the box.
constexpr int TailHeight = 10; // the balloon's tail toward the point it is shown at

// One opener shared by all tips, set up on the first call. It may be empty, so callers test it
// before use.
TLinkOpener &linkOpener()
{
    static TLinkOpener opener = [](const QUrl &link) { return QDesktopServices::openUrl(link); };
    return opener;
}

// The prompt as rich text: its own text escaped, its <a> tags kept as links (a tag without an
// address links to its text).
QString promptHtml(const QString &prompt)
{
    // The lazy middle group ends a link at its own closing tag, so two links in a prompt stay two.
    // The space demanded after "a" keeps tags such as <abc> from matching.
    static const QRegularExpression link(QStringLiteral("<a(\\s[^>]*)?>(.*?)</a>"),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression href(QStringLiteral("href\\s*=\\s*\"([^\"]*)\""),
                                         QRegularExpression::CaseInsensitiveOption);
    // Escaping comes before the line breaks are put in, or the <br> tags would be escaped as well.
    // "\r\n" is replaced before "\n" so that no carriage return is left behind.
    const auto plain = [](QStringView text) {
        return text.toString().toHtmlEscaped().replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).replace(u'\n', QStringLiteral("<br>"));
    };
    QString html;
    qsizetype at = 0;
    auto matches = link.globalMatch(prompt);
    // "See <a>help</a> now" gives the escaped "See ", a link to "help" and, after the loop, the
    // escaped " now"; at marks the end of the last link taken.
    while (matches.hasNext()) {
        const QRegularExpressionMatch m = matches.next();
        html += plain(QStringView(prompt).mid(at, m.capturedStart() - at));
        const QRegularExpressionMatch address = href.match(m.captured(1));
        const QString target = address.hasMatch() ? address.captured(1) : m.captured(2);
        // The two-argument arg fills both places in one pass, so a "%2" inside an address is not
        // replaced by the link text. Escaping also covers double quotes, which keeps the address
        // inside its attribute.
        html += QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), plain(m.captured(2)));
        at = m.capturedEnd();
    }
    html += plain(QStringView(prompt).mid(at));
    return html;
}

QIcon titleIcon(TTooltipIcon icon, win::HICON handle, int &size)
{
    size = icon >= IconINFO_LARGE ? 32 : 16;
    // A handle above 6 wins over the icon kind and is shown at 16 pixels, even beside a large
    // kind. CreateEx draws the same line between kinds and handles.
    if (handle > 6) {
        size = 16;
        return win::IconOf(handle);
    }
    QStyle *style = QApplication::style();
    switch (icon) {
    case IconINFO:
    case IconINFO_LARGE: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case IconWARNING:
    case IconWARNING_LARGE: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case IconERROR:
    case IconERROR_LARGE: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    default: return QIcon();
    }
}

} // namespace

// The tip's window: a frameless popup that paints its balloon or box and hands its messages,
// clicks and links to the component.
class TQorTipWindow final : public QWidget
{
public:
    explicit TQorTipWindow(TQorCustomToolTip *AOwner)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), FOwner(AOwner)
    {
        // Leaves the area outside the painted shape see-through: the rounded corners and the strip
        // beside the tail.
        setAttribute(Qt::WA_TranslucentBackground);
        // Keeps the keyboard focus in the window the user is working in.
        setAttribute(Qt::WA_ShowWithoutActivating);
        win::SetClassName(this, QStringLiteral("tooltips_class32"));
        auto *column = new QVBoxLayout(this);
        auto *titleRow = new QHBoxLayout;
        FIconLabel = new QLabel(this);
        FTitleLabel = new QLabel(this);
        QFont bold = FTitleLabel->font();
        bold.setBold(true);
        FTitleLabel->setFont(bold);
        FClose = new QToolButton(this);
        FClose->setText(QStringLiteral("×"));
        FClose->setAutoRaise(true);
        titleRow->addWidget(FIconLabel);
        titleRow->addWidget(FTitleLabel, 1);
        titleRow->addWidget(FClose, 0, Qt::AlignTop);
        column->addLayout(titleRow);
        FPrompt = new QLabel(this);
        FPrompt->setTextFormat(Qt::RichText);
        FPrompt->setWordWrap(true);
        FPrompt->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        // The label must not open links itself: they go to DoClickLink, which asks MayOpenLink
        // first.
        FPrompt->setOpenExternalLinks(false);
        column->addWidget(FPrompt);
        QObject::connect(FPrompt, &QLabel::linkActivated, this, [this](const QString &link) {
            if (FOwner)
                FOwner->DoClickLink(link);
        });
        // With FreeOnClose this ends in a deferred deletion, so the button is not destroyed inside
        // its own signal.
        QObject::connect(FClose, &QToolButton::clicked, this, [this] {
            if (FOwner)
                FOwner->SetVisible(false);
        });
    }

    void Fill(const QString &title, const QIcon &icon, int iconSize, const QString &prompt, bool closeButton,
              bool balloon, int maxWidth)
    {
        FBalloon = balloon;
        FTitleLabel->setText(title);
        FTitleLabel->setVisible(!title.isEmpty());
        FIconLabel->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(iconSize, iconSize));
        FIconLabel->setVisible(!icon.isNull());
        FClose->setVisible(closeButton);
        FPrompt->setText(promptHtml(prompt));
        // Lines break where the prompt breaks them, and within them only at a maximum width.
        FPrompt->setWordWrap(maxWidth > 0);
        // Without a limit the maximum is set back to Qt's largest size, so a width from an earlier
        // call does not linger.
        setMaximumWidth(maxWidth > 0 ? maxWidth : QWIDGETSIZE_MAX);
        layout()->setContentsMargins(8, balloon ? 6 + TailHeight : 6, 8, 6);
        // Must follow the texts, visibilities and margins, since the size is worked out from them.
        adjustSize();
        update();
    }

    void SetColours(const QColor &back, const QColor &text)
    {
        FBack = back;
        QPalette colours = palette();
        // This role is also read back: paintEvent draws the outline with it and ApplyColours takes
        // it as the current text colour.
        colours.setColor(QPalette::WindowText, text);
        colours.setColor(QPalette::Text, text);
        setPalette(colours);
        update();
    }

    QColor Back() const { return FBack; }
    QLabel *PromptLabel() const { return FPrompt; }
    QToolButton *CloseButton() const { return FClose; }
    // Called by the component's destructor before it deletes the window, so that events arriving
    // during the teardown no longer reach the component.
    void Release() { FOwner = nullptr; }

protected:
    bool event(QEvent *AEvent) override
    {
        // These messages count as handled whatever TooltipWndProc answers; once the owner is
        // released they go to QWidget instead.
        if (AEvent->type() == win::WinMessage::eventType() && FOwner) {
            auto &message = static_cast<win::WinMessage &>(*AEvent);
            FOwner->TooltipWndProc(message);
            return true;
        }
        return QWidget::event(AEvent);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The half pixel puts the one-pixel outline on pixel centres. A balloon window of 100 by
        // 50 gets a box from 0.5 to 99.5 across and from 10.5 to 49.5 down.
        const QRectF box = QRectF(rect()).adjusted(0.5, FBalloon ? TailHeight + 0.5 : 0.5, -0.5, -0.5);
        if (FBalloon) {
            shape.addRoundedRect(box, 6, 6);
            // The tail's base lies one pixel inside the box, so the two shapes overlap and united
            // gives a single outline with no line between them.
            QPainterPath tail;
            tail.moveTo(box.left() + 10, box.top() + 1);
            tail.lineTo(box.left() + 1, 0.5);
            tail.lineTo(box.left() + 22, box.top() + 1);
            tail.closeSubpath();
            shape = shape.united(tail);
        } else {
            shape.addRect(box);
        }
        painter.fillPath(shape, FBack);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawPath(shape);
        if (FOwner)
            FOwner->DoPaint();
    }

    void mousePressEvent(QMouseEvent *AEvent) override
    {
        if (FOwner)
            FOwner->DoMouseDown(AEvent->button(), AEvent->modifiers(), AEvent->position().toPoint());
    }

    void mouseMoveEvent(QMouseEvent *AEvent) override
    {
        if (FOwner)
            FOwner->DoMouseMove(AEvent->modifiers(), AEvent->position().toPoint());
    }

private:
    // Not owned, and null after Release; each use tests it.
    TQorCustomToolTip *FOwner;
    QLabel *FIconLabel;
    QLabel *FTitleLabel;
    QLabel *FPrompt;
    QToolButton *FClose;
    // Invalid until the first SetColours, which ApplyColours relies on to tell whether there is a
    // colour to keep.
    QColor FBack;
    bool FBalloon = true;
};

TQorCustomToolTip::TQorCustomToolTip(QObject *AOwner) : QObject(AOwner)
{
    // A number from 1 to 9998, as the upper bound is excluded. TooltipWndProc compares it with the
    // message to pick out this tip's own timer.
    FIDEvent = int(QRandomGenerator::global()->bounded(1, 9999));
    const QPalette tips = QToolTip::palette();
    fOriginalBackColor = fBackColor = win::RefFromColor(tips.color(QPalette::ToolTipBase));
    fOriginalForeColor = fFontColor = win::RefFromColor(tips.color(QPalette::ToolTipText));
    FFont = QToolTip::font();
    FTimeDue = FDelayTime / FInterval;
}

TQorCustomToolTip::~TQorCustomToolTip()
{
    // Set first, so that a call back into the component during the teardown neither builds a new
    // window nor queues a second deletion.
    fFreeing = true;
    StopTimer();
    RestoreParentStyle();
    RemoveHooks();
    if (FWindow) {
        FWindow->Release();
        delete FWindow.data();
    }
}

TQorCustomToolTip *TQorCustomToolTip::CreateEx(win::HWND AParentHandle, const QString &APrompt,
                                               const QString &ATitle, std::int32_t AIcon)
{
    // Made without a QObject parent: the caller has to delete the tip, unless FreeOnClose lets it
    // free itself when hidden.
    auto *tip = new TQorCustomToolTip;
    tip->fTitle = ATitle;
    tip->fPrompt = APrompt;
    // Numbers up to 6 are icon kinds, with negative ones taken as 0; larger ones are icon handles.
    // So 3 sets fIcon, while 500 sets fHIcon.
    if (AIcon <= 6)
        tip->fIcon = TTooltipIcon(std::max(0, AIcon));
    else
        tip->fHIcon = win::HICON(AIcon);
    if (win::IsWindow(AParentHandle))
        tip->fParentHandle = AParentHandle;
    return tip;
}

TQorCustomToolTip *TQorCustomToolTip::CreateEx(win::HWND AParentHandle, const QString &APrompt,
                                               const QString &ATitle, TTooltipIcon AIcon)
{
    return CreateEx(AParentHandle, APrompt, ATitle, std::int32_t(AIcon));
}

TLinkOpener TQorCustomToolTip::SetLinkOpener(TLinkOpener AOpener)
{
    // Hands back the previous opener, so a caller can put it in place again afterwards.
    return std::exchange(linkOpener(), std::move(AOpener));
}

bool TQorCustomToolTip::MayOpenLink(const QUrl &ALink)
{
    // Other schemes, such as file, are refused, and so is an address with no scheme: a link that
    // promptHtml pointed at its own text "help" is shown but not opened.
    const QString scheme = ALink.scheme().toLower();
    return ALink.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")
                               || scheme == QLatin1String("mailto"));
}

QWidget *TQorCustomToolTip::TipWindow() const
{
    return FWindow;
}

win::HWND TQorCustomToolTip::Handle() const
{
    return FWindow ? win::HandleOf(FWindow) : 0;
}

void TQorCustomToolTip::CreateTipWindow()
{
    if (FWindow)
        return;
    FTimeCount = 0;
    RemoveHooks();
    if (fFreeing)
        return;
    // Takes up the control's hint and current handle again. It has to run before FWindow is set:
    // SetParentHandle then returns early instead of going on to UpdateToolInfo, which would call
    // back into this method.
    if (FControl)
        SetControl(FControl);
    MakeParentLayered();
    FWindow = new TQorTipWindow(this);
    FWindow->setFont(FFont);
    const QPalette tips = QToolTip::palette();
    fOriginalBackColor = win::RefFromColor(tips.color(QPalette::ToolTipBase));
    fOriginalForeColor = win::RefFromColor(tips.color(QPalette::ToolTipText));
    UpdateToolInfo();
    if (fActive)
        InstallHooks();
}

// Refreshes an existing window or has CreateTipWindow make one. The two call each other, and the
// round ends because CreateTipWindow sets FWindow before it calls here.
void TQorCustomToolTip::UpdateToolInfo()
{
    if (!FWindow) {
        CreateTipWindow();
        return;
    }
    ApplyTitle();
    ApplyColours();
    FWindow->setFont(FFont);
}

void TQorCustomToolTip::ApplyTitle()
{
    if (!FWindow)
        return;
    int size = 16;
    const QIcon icon = titleIcon(fIcon, fHIcon, size);
    FWindow->Fill(fTitle, icon, size, fPrompt, fbtnClose, fBalloon, FMaxWidth);
}

void TQorCustomToolTip::ApplyColours()
{
    if (!FWindow)
        return;
    // AutoColor uses the pair read from the tooltip palette, which CreateTipWindow reads anew for
    // each window, so the stored colours survive while it is on.
    const std::uint32_t back = fAutoColor ? fOriginalBackColor : fBackColor;
    const std::uint32_t text = fAutoColor ? fOriginalForeColor : fFontColor;
    // A colour of 0 without AutoColor leaves the window as it is.
    const QColor shownBack = !fAutoColor && fBackColor == 0 ? (FWindow->Back().isValid() ? FWindow->Back()
                                                                                         : win::ColorFromRef(fOriginalBackColor))
                                                            : win::ColorFromRef(back);
    // No fallback is needed here, unlike for the background: a palette has a text colour from the
    // start.
    const QColor shownText = !fAutoColor && fFontColor == 0 ? FWindow->palette().color(QPalette::WindowText)
                                                            : win::ColorFromRef(text);
    FWindow->SetColours(shownBack, shownText);
}

void TQorCustomToolTip::MakeParentLayered()
{
    // The flag lets the style be read only once until it is restored; a second reading would take
    // the layered style for the original one.
    if (!win::IsWindow(fParentHandle) || fPrevExStyleKept)
        return;
    fPrevExStyle = win::GetWindowLongW(fParentHandle, win::GWL_EXSTYLE);
    fPrevExStyleKept = true;
    if (!(std::uint32_t(fPrevExStyle) & win::WS_EX_LAYERED))
        win::SetWindowLongW(fParentHandle, win::GWL_EXSTYLE, std::int32_t(std::uint32_t(fPrevExStyle) | win::WS_EX_LAYERED));
}

// Writes to the current fParentHandle, so it must run before that handle changes. Repeated calls
// do nothing, because the flag is cleared.
void TQorCustomToolTip::RestoreParentStyle()
{
    // A parent that was not layered gets its style back too, 0 included.
    if (fPrevExStyleKept && win::IsWindow(fParentHandle))
        win::SetWindowLongW(fParentHandle, win::GWL_EXSTYLE, fPrevExStyle);
    fPrevExStyleKept = false;
    fPrevExStyle = 0;
}

void TQorCustomToolTip::InstallHooks()
{
    // Removing first keeps the filter on one parent at a time. If the handle belongs to no widget,
    // none is installed and the tip stays where it was placed.
    RemoveHooks();
    if (QWidget *parent = win::WidgetOf(fParentHandle)) {
        FHookedParent = parent;
        FHookedParent->installEventFilter(this);
    }
}

void TQorCustomToolTip::RemoveHooks()
{
    if (FHookedParent)
        FHookedParent->removeEventFilter(this);
    FHookedParent = nullptr;
}

bool TQorCustomToolTip::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched != FHookedParent)
        return false;
    switch (AEvent->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // The tip follows its parent's top-left corner.
        if (fActive && FHookedParent)
            MoveTipTo(FHookedParent->mapToGlobal(QPoint(0, 0)));
        break;
    case QEvent::Destroy:
        RestoreParentStyle();
        RemoveHooks();
        break;
    default:
        break;
    }
    // The filter only watches: false lets the parent handle its events as usual.
    return false;
}

void TQorCustomToolTip::SetActive(bool Value)
{
    SetVisible(Value);
}

void TQorCustomToolTip::SetVisible(bool Value)
{
    // The parent is put back in order even when there is no tip window. With FreeOnClose the tip
    // is then hidden and queued for deletion, and nothing further is done to it.
    if (!Value) {
        RestoreParentStyle();
        RemoveHooks();
        if (FreeOnClose) {
            Activate(false);
            FreeSelf();
            return;
        }
    }
    if (Value)
        CreateTipWindow();
    if (!FWindow)
        return;
    if (Value) {
        // Remembered before Show switches the style to tracking. The hiding branch below and the
        // time limit in TooltipWndProc both go by this value.
        fPrevToolTiptyle = fTooltipStyle;
        Show(fParentHandle, 0, 0, FDelayTime, FInterval);
        return;
    }
    // Undoes the switch made by Show, so a tip that was ttsAuto before showing is ttsAuto again
    // once hidden.
    if (fPrevToolTiptyle == ttsAuto && fTooltipStyle == ttsTracking) {
        fTooltipStyle = ttsAuto;
        UpdateToolInfo();
    }
    Activate(false);
}

void TQorCustomToolTip::FreeSelf()
{
    // A second close before the deferred deletion runs is ignored here. The flag also stops
    // CreateTipWindow from building a new window in the meantime.
    if (fFreeing)
        return;
    fFreeing = true;
    // Deleted once the event under way has been handled: the code that hid it may still run.
    deleteLater();
}

void TQorCustomToolTip::Activate(bool Value)
{
    if (!FWindow)
        return;
    const bool was = fActive;
    fActive = Value;
    // Stopped in both directions, so activating a tip that is already shown restarts its count
    // instead of continuing the old one.
    StopTimer();
    FTimeCount = 0;
    if (Value) {
        MakeParentLayered();
        FWindow->show();
        // A due count of -1 means no time limit, yet the timer runs so that OnTimer keeps getting
        // its ticks. With 0 no timer starts and the tip stays until it is hidden.
        if (FTimeDue > 0 || FTimeDue == -1)
            StartTimer();
        InstallHooks();
    } else {
        FWindow->hide();
    }
    // Told last, when state, window and timer are settled, and only on a real change: activating
    // an active tip raises nothing.
    if (OnVisible && was != Value)
        OnVisible(this, Value);
}

void TQorCustomToolTip::StartTimer()
{
    FTimeCount = 0;
    // The ticks go to the tip's window, whose event method passes them on to TooltipWndProc;
    // without a window there is nowhere to send them.
    if (FInterval > 0 && FWindow)
        win::SetTimer(win::HandleOf(FWindow), std::uintptr_t(FIDEvent), std::uint32_t(FInterval));
}

void TQorCustomToolTip::StopTimer()
{
    if (FWindow)
        win::KillTimer(win::HandleOf(FWindow), std::uintptr_t(FIDEvent));
}

void TQorCustomToolTip::MoveTipTo(const QPoint &APoint)
{
    if (FWindow)
        FWindow->move(APoint);
}

void TQorCustomToolTip::Show(win::HWND AParentHandle, int X, int Y, int ADelayTime, int AInterval)
{
    FDelayTime = ADelayTime;
    FInterval = AInterval;
    FTimeCount = 0;
    // The limit is kept as a number of ticks: a delay of 5000 at an interval of 1000 gives 5. A
    // negative delay passes through unchanged, so -1 keeps its meaning of no limit.
    FTimeDue = AInterval > 0 && ADelayTime >= 0 ? ADelayTime / AInterval : ADelayTime;
    SetParentHandle(AParentHandle);
    fTooltipStyle = ttsTracking;
    CreateTipWindow();
    // Needed for a window that already existed, which CreateTipWindow leaves as it is; its text
    // and colours are refreshed here.
    UpdateToolInfo();
    QPoint at;
    QWidget *parent = win::WidgetOf(AParentHandle);
    // Zero for both means the parent's lower right corner: a parent at (100, 100) sized 200 by 50
    // gives (299, 148). With no parent widget, or with neither coordinate above 0, the mouse
    // position is used; otherwise the point is relative to the parent.
    if (X == 0 && Y == 0 && parent) {
        const QRect shown(parent->mapToGlobal(QPoint(0, 0)), parent->size());
        at = QPoint(shown.right(), shown.bottom() - 1);
    } else if (!parent || (X <= 0 && Y <= 0)) {
        at = QCursor::pos();
    } else {
        at = parent->mapToGlobal(QPoint(X, Y));
    }
    MoveTipTo(at);
    // Comes after filling and moving, so the tip does not appear first with old text or in its old
    // place.
    Activate(true);
}

bool TQorCustomToolTip::TooltipWndProc(win::WinMessage &Message)
{
    // The handler sees each message before the timer logic does. Exceptions are stopped here so
    // that they do not pass through Qt's event delivery.
    if (AllowWndProc && OnWndProc) {
        try {
            OnWndProc(this, Message);
        } catch (...) {
        }
    }
    // Only this tip's own ticks count, and only while it is shown; a tick still in the queue after
    // hiding is dropped.
    if (Message.message != WM_TIMER_MESSAGE || Message.wParam != std::uintptr_t(FIDEvent) || !fActive)
        return false;
    // Tested before counting: with a due count of 5, ticks one to five raise the count to 5 and
    // the sixth closes the tip. A tip whose style was ttsTracking before it was shown stays open,
    // but its count and OnTimer stop there.
    if (FTimeCount >= FTimeDue && FTimeDue != -1) {
        if (fPrevToolTiptyle != ttsTracking)
            SetVisible(false);
        return true;
    }
    ++FTimeCount;
    if (OnTimer) {
        try {
            OnTimer(this, FTimeCount, FTimeDue);
        } catch (...) {
        }
    }
    return true;
}

void TQorCustomToolTip::DoClickLink(const QString &ALink)
{
    // The handler may delete the component; the guarded pointer shows that before another member
    // is touched.
    QPointer<TQorCustomToolTip> alive(this);
    if (OnClickLink)
        OnClickLink(this, ALink);
    if (!alive)
        return;
    const QUrl url(ALink);
    // Opening needs all three: the OpenLink switch, an accepted scheme and an opener that is set.
    // The tip closes afterwards whether or not a link was opened.
    if (OpenLink && MayOpenLink(url) && linkOpener())
        linkOpener()(url);
    SetVisible(false);
}

void TQorCustomToolTip::DoMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, const QPoint &At)
{
    QPointer<TQorCustomToolTip> alive(this);
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, At.x(), At.y());
    if (!alive || Button != Qt::LeftButton)
        return;
    if (ClickClose)
        SetVisible(false);
    // Checked again because hiding raises OnVisible, whose handler may delete the component.
    // FreeOnClose alone does not, as its deletion is deferred.
    if (alive && OnClick)
        OnClick(this);
}

void TQorCustomToolTip::DoMouseMove(Qt::KeyboardModifiers Shift, const QPoint &At)
{
    // Moves reported for an unchanged position are dropped, so the handler hears of real movement
    // only.
    if (!OnMouseMove || (At.x() == oldX && At.y() == oldY))
        return;
    oldX = At.x();
    oldY = At.y();
    OnMouseMove(this, Shift, oldX, oldY);
}

void TQorCustomToolTip::DoPaint()
{
    if (OnPaint)
        OnPaint(this);
}

// Like the setters for prompt, maximum width, balloon and close button, this refills the whole
// window and fits its size again. Before there is a window the value is merely stored, and
// CreateTipWindow applies it later.
void TQorCustomToolTip::SetTitle(const QString &Value)
{
    fTitle = Value;
    ApplyTitle();
}

void TQorCustomToolTip::SetPrompt(const QString &Value)
{
    fPrompt = Value;
    ApplyTitle();
}

void TQorCustomToolTip::SetIcon(TTooltipIcon Value)
{
    fIcon = Value;
    ApplyTitle();
}

void TQorCustomToolTip::SetIconHandle(win::HICON Value)
{
    fHIcon = Value;
    if (Value > 6)
        ApplyTitle();
}

void TQorCustomToolTip::SetAutoColor(bool Value)
{
    if (fAutoColor == Value)
        return;
    fAutoColor = Value;
    ApplyColours();
}

std::uint32_t TQorCustomToolTip::BackColor() const
{
    if (!FWindow)
        return fBackColor;
    if (fAutoColor)
        return fOriginalBackColor;
    // Asks the window rather than fBackColor, because a stored 0 leaves the window with another
    // colour.
    return win::RefFromColor(FWindow->Back());
}

void TQorCustomToolTip::SetBackColor(std::uint32_t Value)
{
    // Kept even while AutoColor is on, and shown once that is switched off.
    fBackColor = Value;
    ApplyColours();
}

void TQorCustomToolTip::SetFont(const QFont &Value)
{
    FFont = Value;
    if (FWindow) {
        // The font goes in before ApplyTitle, so that the window is sized for the new letters.
        FWindow->setFont(FFont);
        ApplyTitle();
    }
}

void TQorCustomToolTip::SetFontColor(std::uint32_t Value)
{
    fFontColor = Value;
    ApplyColours();
}

void TQorCustomToolTip::SetDelayTime(int Value)
{
    FDelayTime = Value;
    // A running timer keeps its count and meets the new limit at its next tick.
    FTimeDue = FInterval > 0 && Value >= 0 ? Value / FInterval : Value;
}

void TQorCustomToolTip::SetInterval(int Value)
{
    FInterval = Value;
    FTimeDue = Value > 0 && FDelayTime >= 0 ? FDelayTime / Value : FDelayTime;
    if (!FWindow)
        return;
    // The timer has to be set again to run at the new interval. StartTimer also clears the count,
    // so the waiting time begins anew.
    StopTimer();
    if (fActive && (FTimeDue > 0 || FTimeDue == -1))
        StartTimer();
}

void TQorCustomToolTip::SetMaxWidth(int Value)
{
    FMaxWidth = Value;
    ApplyTitle();
}

void TQorCustomToolTip::SetBalloon(bool Value)
{
    if (fBalloon == Value)
        return;
    fBalloon = Value;
    ApplyTitle();
}

void TQorCustomToolTip::SetbtnClose(bool Value)
{
    if (fbtnClose == Value)
        return;
    fbtnClose = Value;
    ApplyTitle();
}

void TQorCustomToolTip::SetTooltipStyle(TTooltipStyle Value)
{
    if (fTooltipStyle == Value)
        return;
    // Both are set, so that hiding does not turn the tip back to its earlier style.
    fTooltipStyle = fPrevToolTiptyle = Value;
    if (FWindow)
        UpdateToolInfo();
    // Showing an active tip again places it anew and restarts its time.
    if (fActive)
        SetActive(true);
}

void TQorCustomToolTip::SetControl(QWidget *Value)
{
    if (!Value)
        return;
    FControl = Value;
    // The control's hint serves as the prompt only when none is set. It must be read before the
    // next step empties it, which keeps Qt from showing its own tip beside this one.
    if (fPrompt.isEmpty())
        fPrompt = Value->toolTip();
    Value->setToolTip(QString());
    fTooltipStyle = ttsAuto;
    SetParentHandle(win::HandleOf(Value));
}

void TQorCustomToolTip::SetParentHandle(win::HWND Value)
{
    // Both act on the old parent, so they come before the handle changes. When Show passes the
    // same handle again, the method returns below and Show's Activate makes the parent layered and
    // watched once more.
    RestoreParentStyle();
    RemoveHooks();
    const bool currentIsWindow = win::IsWindow(fParentHandle);
    // A handle that is no window does not replace a parent that still is one.
    if ((Value == fParentHandle && currentIsWindow) || (!win::IsWindow(Value) && currentIsWindow))
        return;
    fParentHandle = win::IsWindow(Value) ? Value : 0;
    MakeParentLayered();
    if (!FWindow)
        return;
    // Hidden for the change only: this never frees the component.
    const bool wasActive = fActive;
    // OnVisible hears of an active tip being hidden here and shown again below.
    Activate(false);
    UpdateToolInfo();
    if (wasActive)
        Activate(true);
}
