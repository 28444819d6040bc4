/*
 * Reads and writes style numbers that are kept as dynamic properties on the widget, with a value
 * worked out from the widget's state until one is written. Writing a style only stores it;
 * SetWindowPosFrameChanged then turns the stored bits into window flags, so callers need both
 * steps to see a change. Control ids and shapes take effect at once.
 */
#include "platform/win/WinStyles.h"

#include <QWidget>

namespace win {

namespace {

const char *const StyleProperty = "win.style";
const char *const ExStyleProperty = "win.exstyle";

std::int32_t defaultStyle(const QWidget *widget)
{
    // A visible child, for example, gives 0x40000000 | 0x10000000 = 0x50000000; a hidden frameless
    // top-level window gives 0.
    std::uint32_t style = widget->isWindow() ? std::uint32_t(WS_OVERLAPPEDWINDOW) : std::uint32_t(WS_CHILD);
    if (widget->isWindow() && widget->windowFlags().testFlag(Qt::FramelessWindowHint))
        style &= ~WS_OVERLAPPEDWINDOW;
    if (widget->isVisible())
        style |= WS_VISIBLE;
    return std::int32_t(style);
}

std::int32_t defaultExStyle(const QWidget *widget)
{
    return widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? std::int32_t(WS_EX_TOPMOST) : 0;
}

// The bits this desktop can show.
void apply(QWidget *widget, std::int32_t style, std::int32_t exStyle)
{
    if (!widget->isWindow())
        return;
    // WS_POPUP alone has none of these bits and gives a frameless window, while
    // WS_OVERLAPPEDWINDOW keeps its frame.
    const bool frameless = (std::uint32_t(style) & (WS_CAPTION | WS_BORDER | WS_THICKFRAME)) == 0;
    const bool topmost = (std::uint32_t(exStyle) & WS_EX_TOPMOST) != 0;
    // Leaving early matters because changing a window flag hides the widget, which would make it
    // flicker for nothing.
    if (widget->windowFlags().testFlag(Qt::FramelessWindowHint) == frameless
        && widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost)
        return;
    // Must be read before the flags change, since that hides the window; a window that was hidden
    // stays hidden.
    const bool visible = widget->isVisible();
    widget->setWindowFlag(Qt::FramelessWindowHint, frameless);
    widget->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible)
        widget->show();
}

} // namespace

std::int32_t GetWindowLongW(HWND hwnd, int index)
{
    const QWidget *widget = WidgetOf(hwnd);
    if (!widget)
        return 0;
    switch (index) {
    case GWL_STYLE: {
        const QVariant own = widget->property(StyleProperty);
        // A property that was written as 0 is still valid and wins over the default. Once written,
        // the number no longer follows the widget's state.
        return own.isValid() ? own.toInt() : defaultStyle(widget);
    }
    case GWL_EXSTYLE: {
        const QVariant own = widget->property(ExStyleProperty);
        return own.isValid() ? own.toInt() : defaultExStyle(widget);
    }
    case GWL_ID:
        return GetDlgCtrlID(widget);
    default:
        return 0;
    }
}

std::int32_t SetWindowLongW(HWND hwnd, int index, std::int32_t value)
{
    QWidget *widget = WidgetOf(hwnd);
    if (!widget || (index != GWL_STYLE && index != GWL_EXSTYLE && index != GWL_ID))
        return 0;
    // Has to be read before the write below, or the caller would get its own value back.
    const std::int32_t previous = GetWindowLongW(hwnd, index);
    if (index == GWL_ID) {
        SetDlgCtrlID(widget, value);
        return previous;
    }
    widget->setProperty(index == GWL_STYLE ? StyleProperty : ExStyleProperty, value);
    return previous;
}

int SetWindowRgn(HWND hwnd, HRGN region, bool redraw)
{
    QWidget *widget = WidgetOf(hwnd);
    if (!widget)
        return 0;
    const auto shape = RegionOf(region);
    if (shape)
        widget->setMask(*shape);
    else
        widget->clearMask();
    // The shape was copied out above, so the handle can go now.
    DeleteObject(region);
    if (redraw)
        widget->update();
    return 1;
}

int SetWindowPosFrameChanged(HWND hwnd)
{
    QWidget *widget = WidgetOf(hwnd);
    if (!widget)
        return 0;
    apply(widget, GetWindowLongW(hwnd, GWL_STYLE), GetWindowLongW(hwnd, GWL_EXSTYLE));
    return 1;
}

void ReleaseCapture()
{
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
}

} // namespace win
