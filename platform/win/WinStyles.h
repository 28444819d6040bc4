#pragma once
// Window styles as numbers: each window keeps its style and extended style as the code that
// reads and writes them sees them, and the bits this desktop can show take effect on the widget:
// a top-level window without caption or frame bits is frameless, a topmost one stays on top.
// Other bits are only kept. Regions give a window its shape (a mask). Main thread only.
#include "platform/win/WinHandles.h"

#include <cstdint>

namespace win {

enum : int { GWL_EXSTYLE = -20, GWL_STYLE = -16, GWL_ID = -12 };

enum : std::uint32_t {
    WS_OVERLAPPEDWINDOW = 0x00CF0000,
    WS_CAPTION = 0x00C00000,
    WS_BORDER = 0x00800000,
    WS_DLGFRAME = 0x00400000,
    WS_THICKFRAME = 0x00040000,
    WS_VISIBLE = 0x10000000,
    WS_CHILD = 0x40000000,
    WS_POPUP = 0x80000000,

    WS_EX_DLGMODALFRAME = 0x00000001,
    WS_EX_TOPMOST = 0x00000008,
    WS_EX_TOOLWINDOW = 0x00000080,
    WS_EX_CLIENTEDGE = 0x00000200,
    WS_EX_LAYERED = 0x00080000,
};

// The style (GWL_STYLE), extended style (GWL_EXSTYLE) or control id (GWL_ID) of the window;
// 0 when hwnd is no window or the index is another.
std::int32_t GetWindowLongW(HWND hwnd, int index);
// Writes it and answers the previous value; 0 (and nothing written) as GetWindowLongW.
std::int32_t SetWindowLongW(HWND hwnd, int index, std::int32_t value);

// Gives the window the region's shape and takes the region over (its handle is deleted); a
// region of 0 gives the whole window back. Answers 1, or 0 when hwnd is no window.
int SetWindowRgn(HWND hwnd, HRGN region, bool redraw);

// A frame change: the window is shown again with the bits of its style. 1, or 0 for no window.
int SetWindowPosFrameChanged(HWND hwnd);

// The mouse capture of the program is released.
void ReleaseCapture();

} // namespace win
