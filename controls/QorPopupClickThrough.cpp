/*
 * Watches a completer's popup for presses outside its rectangle, closes it and replays the click
 * to the widget underneath. The popup owns the filter, so both go together.
 */
#include "controls/QorPopupClickThrough.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QMouseEvent>
#include <QPointer>

namespace {

class TPopupClickThrough : public QObject
{
public:
    explicit TPopupClickThrough(QWidget *APopup)
        : QObject(APopup), FPopup(APopup)
    {
    }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AEvent->type() != QEvent::MouseButtonPress || AWatched != FPopup)
            return false;
        auto *click = static_cast<QMouseEvent *>(AEvent);
        // The position is relative to the popup: in a list 200 wide and 100 high, a press at (50,
        // 120) lies outside, one at (50, 20) is left to the list.
        if (FPopup->rect().contains(click->position().toPoint()))
            return false;
        const QPointF global = click->globalPosition();
        FPopup->hide();
        QWidget *target = QApplication::widgetAt(global.toPoint());
        // Nothing of this application lies under the pointer: the click just closes the list.
        if (!target)
            return true;
        const QPointF local = target->mapFromGlobal(global);
        // The whole click: Qt drops the release that follows a press which closed a list.
        const QPointer<QWidget> receiver(target);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, click->button(), click->buttons(), click->modifiers());
        QCoreApplication::sendEvent(target, &press);
        // The press may have deleted its target, as a button that closes its form can; then no
        // release is sent.
        if (receiver) {
            QMouseEvent release(QEvent::MouseButtonRelease, local, global, click->button(), Qt::NoButton, click->modifiers());
            QCoreApplication::sendEvent(receiver, &release);
        }
        return true;
    }

private:
    QWidget *FPopup;
};

} // namespace

void PassClicksBesideList(QCompleter *ACompleter)
{
    if (!ACompleter || !ACompleter->popup())
        return;
    // Installed after the completer's own filter, so seen first.
    QWidget *popup = ACompleter->popup();
    popup->installEventFilter(new TPopupClickThrough(popup));
}
