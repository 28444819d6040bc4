/*
 * Shows one content widget in a popup frame, gives it the keyboard focus and closes on the usual
 * keys or a press outside. Every way of closing ends in hideEvent, which tells the owner through
 * Closed.
 */
#include "platform/ui/DropDownPopup.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace ui {

DropDownPopup::DropDownPopup(QWidget *AOwner, QWidget *AArrow)
    : QFrame(AOwner, Qt::Popup)
    , FArrow(AArrow)
{
    setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void DropDownPopup::SetContent(QWidget *AContent)
{
    FContent = AContent;
    // The popup becomes the parent and so deletes the content with itself. The content must not be
    // null.
    AContent->setParent(this);
    layout()->addWidget(AContent);
    setFocusProxy(AContent);
}

void DropDownPopup::ShowUnder(QWidget *AAnchor, const QSize &ASize)
{
    // The y value equals the anchor's height, which is the first row below it.
    ShowAt(AAnchor->mapToGlobal(QPoint(0, AAnchor->height())), ASize);
}

void DropDownPopup::ShowAt(const QPoint &AGlobal, const QSize &ASize)
{
    setGeometry(QRect(AGlobal, ASize));
    show();
    activateWindow();
    if (FContent)
        FContent->setFocus(Qt::PopupFocusReason);
}

void DropDownPopup::keyPressEvent(QKeyEvent *AEvent)
{
    // Escape, and the keys that open a drop-down, close it.
    if (AEvent->key() == Qt::Key_Escape || AEvent->key() == Qt::Key_F4
        || (AEvent->key() == Qt::Key_Up && (AEvent->modifiers() & Qt::AltModifier))
        || (AEvent->key() == Qt::Key_Down && (AEvent->modifiers() & Qt::AltModifier))) {
        AEvent->accept();
        close();
        return;
    }
    QFrame::keyPressEvent(AEvent);
}

void DropDownPopup::mousePressEvent(QMouseEvent *AEvent)
{
    // An open popup receives presses made outside it too, with positions beyond its own rectangle.
    if (!rect().contains(AEvent->position().toPoint())) {
        // A press on the arrow closes the list; handing it on to the arrow would open it again.
        const bool onArrow = FArrow && FArrow->isVisible()
                             && FArrow->rect().contains(FArrow->mapFromGlobal(AEvent->globalPosition().toPoint()));
        // Set anew at each outside press, so that after a press on the arrow a later one elsewhere
        // is replayed to the widget under it again.
        setAttribute(Qt::WA_NoMouseReplay, onArrow);
        AEvent->accept();
        close();
        return;
    }
    QFrame::mousePressEvent(AEvent);
}

void DropDownPopup::hideEvent(QHideEvent *AEvent)
{
    QFrame::hideEvent(AEvent);
    emit Closed();
}

} // namespace ui
