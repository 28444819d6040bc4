#pragma once
// A window never opens larger than the screen's free area: a form designed taller than a small
// screen (a laptop's 768 lines) would keep its bottom buttons out of reach.
class QWidget;

namespace ui {

// Shrinks the window to the free area of its screen, less the frame that the window manager puts
// around the program's windows, and moves it inside that area. A window inside it is left alone.
void FitWindowOnScreen(QWidget &AWindow);

} // namespace ui
