/*
 * Keeps a caption label beside a control by watching both widgets through one event filter. The
 * first SetCaption makes the label; until then the setters only store their values, because Layout
 * returns without a label. Afterwards the control's move, show, font and enabled events lead to
 * Layout, which works out the label's whole look afresh from the control. The filter returns false
 * throughout, so both widgets still handle their own events.
 */
#include "controls/QorEditLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

TQorEditLabel::TQorEditLabel(QWidget *AControl, TLabelPosition APosition)
    : QObject(AControl)
    , FControl(AControl)
    , FPosition(APosition)
    , FFont(AControl->font())
{
    AControl->installEventFilter(this);
}

TQorEditLabel::~TQorEditLabel()
{
    // The label belongs to the control's parent, not to this object, so it is deleted here; if
    // that parent went first, the pointer is already null and nothing happens.
    delete FLabel.data();
}

QString TQorEditLabel::Caption() const
{
    return FLabel ? FLabel->text() : QString();
}

void TQorEditLabel::Create()
{
    FLabel = new QLabel(FControl->parentWidget());
    FLabelObject = FLabel.data();
    FLabel->setBuddy(FControl);
    FLabel->installEventFilter(this);
}

void TQorEditLabel::SetCaption(const QString &ACaption)
{
    if (!FLabel)
        Create();
    FLabel->setText(ACaption);
    Layout();
}

void TQorEditLabel::SetPosition(TLabelPosition AValue)
{
    FPosition = AValue;
    Layout();
}

void TQorEditLabel::SetMargin(int AValue)
{
    FMargin = AValue;
    Layout();
}

void TQorEditLabel::SetTransparent(bool AValue)
{
    FTransparent = AValue;
    Layout();
}

void TQorEditLabel::SetAlwaysEnabled(bool AValue)
{
    FAlwaysEnabled = AValue;
    if (FLabel && AValue)
        FLabel->setEnabled(true);
}

void TQorEditLabel::SetFont(const QFont &AValue)
{
    FFont = AValue;
    Layout();
}

void TQorEditLabel::SetFollowsControlFont(bool AValue)
{
    FFollowFont = AValue;
    Layout();
}

void TQorEditLabel::Layout()
{
    if (!FLabel)
        return;
    FLabel->setAutoFillBackground(!FTransparent);
    FLabel->setFont(FFollowFont ? FControl->font() : FFont);
    FLabel->adjustSize();
    const QFontMetrics metrics(FLabel->font());
    // The mnemonic mark takes no width: "&Name" is measured as "Name".
    const int captionWidth =
        metrics.boundingRect(QRect(0, 0, 1000, 255), Qt::TextShowMnemonic, FLabel->text()).width();
    FLabel->move(LabelTopLeft(FPosition, FControl->geometry(), FLabel->size(), captionWidth, FMargin));
    // isHidden, not isVisible: in a window not shown yet the control is not hidden, so the label
    // appears together with it.
    FLabel->setVisible(!FControl->isHidden());
    if (!FAlwaysEnabled)
        FLabel->setEnabled(FControl->isEnabled());
}

bool TQorEditLabel::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (!FLabelObject.isNull() && AWatched == FLabelObject.data()) {
        if (AEvent->type() == QEvent::MouseButtonRelease && OnClick)
            OnClick();
        else if (AEvent->type() == QEvent::MouseButtonDblClick && OnDblClick)
            OnDblClick();
        return false;
    }
    if (AWatched != FControl || FLabelObject.isNull())
        return false;
    switch (AEvent->type()) {
    case QEvent::ParentChange:
        // Qt hides a widget when its parent changes; the Layout that follows shows the label
        // again.
        FLabel->setParent(FControl->parentWidget());
        Layout();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::EnabledChange:
    case QEvent::FontChange:
        Layout();
        break;
    default:
        break;
    }
    return false;
}
