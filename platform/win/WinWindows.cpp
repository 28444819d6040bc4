/*
 * Looks up widgets through their handles and reads, searches, places or renames them directly,
 * without sending a message. The searches and the steps to a first child or next sibling build a
 * new list of candidates on each call, so they share one order but keep no position between calls.
 * A window created, closed or raised in between can shift the result of a walk.
 */
#include "platform/win/WinWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace win {

namespace {

// The windows below parent (or the top-level ones) in order, handles given out as they are met.
QList<QWidget *> childrenOf(QWidget *parent)
{
    QList<QWidget *> list;
    if (!parent) {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isWindow())
                list << top;
        }
        return list;
    }
    // Only direct children count. Qt keeps them in creation order until one is raised or lowered.
    // A dialog with a parent is in children() too, but it is a window of its own and is left out.
    for (QObject *child : parent->children()) {
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !widget->isWindow())
            list << widget;
    }
    return list;
}

} // namespace

QString GetWindowTextW(HWND hwnd)
{
    QWidget *widget = WidgetOf(hwnd);
    if (!widget)
        return QString();
    // The first matching type decides, and DefWindowSetText tests the same types in the same order
    // so that a text set there is read back here. Other widgets fall through to the window title.
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    return widget->windowTitle();
}

bool DefWindowSetText(HWND hwnd, const QString &text)
{
    QWidget *widget = WidgetOf(hwnd);
    if (!widget)
        return false;
    if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(text);
    else
        widget->setWindowTitle(text);
    return true;
}

HWND FindWindowExW(HWND parent, HWND after, const std::optional<QString> &className,
                   const std::optional<QString> &windowName)
{
    // A parent of 0 means the top-level windows, so a nonzero handle that names no window must
    // fail here rather than search those.
    QWidget *within = parent ? WidgetOf(parent) : nullptr;
    if (parent && !within)
        return 0;
    const QList<QWidget *> candidates = childrenOf(within);
    qsizetype from = 0;
    if (after) {
        // A window that is not among the candidates gives -1 and ends the search. One found at
        // position 2 makes it start at 3.
        from = candidates.indexOf(WidgetOf(after));
        if (from < 0)
            return 0;
        ++from;
    }
    for (qsizetype i = from; i < candidates.size(); ++i) {
        QWidget *w = candidates.at(i);
        // No value matches any class, whereas an empty text given as windowName matches only
        // windows whose text is empty.
        if (className && ClassNameOf(w) != *className)
            continue;
        if (windowName && GetWindowTextW(HandleOf(w)) != *windowName)
            continue;
        return HandleOf(w);
    }
    return 0;
}

HWND FindWindowW(const std::optional<QString> &className, const std::optional<QString> &windowName)
{
    return FindWindowExW(0, 0, className, windowName);
}

HWND GetFirstChild(HWND hwnd)
{
    QWidget *widget = hwnd ? WidgetOf(hwnd) : nullptr;
    if (hwnd && !widget)
        return 0;
    const QList<QWidget *> list = childrenOf(widget);
    return list.isEmpty() ? 0 : HandleOf(list.first());
}

HWND GetNextSibling(HWND hwnd)
{
    QWidget *widget = WidgetOf(hwnd);
    if (!widget)
        return 0;
    // A top-level window is looked up among the top-level windows even when it has a parent,
    // because childrenOf leaves it out of that parent's list.
    const QList<QWidget *> list = childrenOf(widget->isWindow() ? nullptr : widget->parentWidget());
    const qsizetype at = list.indexOf(widget);
    return at >= 0 && at + 1 < list.size() ? HandleOf(list.at(at + 1)) : 0;
}

HWND GetParent(HWND hwnd)
{
    QWidget *widget = WidgetOf(hwnd);
    if (!widget)
        return 0;
    QWidget *parent = widget->isWindow() ? widget->parentWidget() : widget->parentWidget();
    return HandleOf(parent);
}

QRect GetWindowRect(HWND hwnd)
{
    QWidget *widget = WidgetOf(hwnd);
    if (!widget)
        return QRect();
    // The rectangle of a top-level window includes its frame; a child's is its own area moved to
    // screen coordinates.
    if (widget->isWindow())
        return widget->frameGeometry();
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

bool MoveWindowTo(HWND hwnd, const QPoint &screenPos)
{
    QWidget *widget = WidgetOf(hwnd);
    if (!widget)
        return false;
    // move() takes a child's position relative to its parent, so the screen position is converted
    // first.
    widget->move(widget->isWindow() ? screenPos : widget->parentWidget()->mapFromGlobal(screenPos));
    return true;
}

} // namespace win
