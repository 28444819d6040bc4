#pragma once
// Window timers: a window asks for WM_TIMER every so many milliseconds. The timers run on
// ui::clock(), so a test that puts a ManualClock in place decides when they tick.
#include "platform/win/WinHandles.h"

#include <cstdint>

namespace win {

// Starts timer id of the window, or restarts it when it runs: every intervalMs milliseconds
// (at least 10) the window receives WM_TIMER with the id as wParam. Answers 1, or 0 when hwnd
// is no window. A timer whose window is gone stops by itself.
std::uintptr_t SetTimer(HWND hwnd, std::uintptr_t id, std::uint32_t intervalMs);
bool KillTimer(HWND hwnd, std::uintptr_t id);

} // namespace win
