#include "platform/ui/WindowFit.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

// The frame around a window already on screen (its title bar and borders); before the window is
// shown, that of the window the user works in (the active one, else the window's parent window).
QSize FrameOf(const QWidget &AWindow)
{
    const auto frame = [](const QWidget *AShown) {
        return (AShown->frameGeometry().size() - AShown->geometry().size()).expandedTo(QSize(0, 0));
    };
    if (AWindow.isVisible() && frame(&AWindow) != QSize(0, 0))
        return frame(&AWindow);
    const QWidget *parent = AWindow.parentWidget() ? AWindow.parentWidget()->window() : nullptr;
    for (const QWidget *other : {static_cast<const QWidget *>(QApplication::activeWindow()), parent})
        if (other && other != &AWindow && other->isVisible())
            return frame(other);
    return {};
}

} // namespace

void FitWindowOnScreen(QWidget &AWindow)
{
    if (!AWindow.isWindow() || (AWindow.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    QScreen *screen = AWindow.screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QSize frame = FrameOf(AWindow);
    const QSize most = (room.size() - frame).expandedTo(AWindow.minimumSize());
    const QSize size = AWindow.size().boundedTo(most);
    if (size != AWindow.size())
        AWindow.resize(size);
    const QSize whole = size + frame;
    const int x = std::clamp(AWindow.x(), room.left(), std::max(room.left(), room.right() + 1 - whole.width()));
    const int y = std::clamp(AWindow.y(), room.top(), std::max(room.top(), room.bottom() + 1 - whole.height()));
    if (QPoint(x, y) != AWindow.pos())
        AWindow.move(x, y);
}

} // namespace ui
