#pragma once
// The interface fonts as the system keeps them (title bars, menus, status bar, message boxes):
// a store of the program's own, read and written whole. Writing it sets the fonts of the
// program's menus, message boxes, status bars and tooltips; the desktop's fonts are never
// touched. Main thread only; a QApplication must exist.
#include "platform/win/WinHandles.h"

#include <QString>

#include <cstdint>

namespace win {

// The longest face name a font description holds, its terminating zero included.
inline constexpr int LF_FACESIZE = 32;

struct NonClientMetrics
{
    QString CaptionFont;   // face names
    QString SmCaptionFont;
    QString MenuFont;
    QString StatusFont;    // status bars and tooltips
    QString MessageFont;
    int CaptionHeight = 0; // pixels
};

// SystemParametersInfoW with SPI_GETNONCLIENTMETRICS: the store, first filled from the
// application's font. Answers 1 (it cannot fail).
int GetNonClientMetrics(NonClientMetrics &metrics);
// SPI_SETNONCLIENTMETRICS: keeps the store and applies its faces to the program's widgets.
// Answers 1.
int SetNonClientMetrics(const NonClientMetrics &metrics);

// The message a window receives when the system's settings changed; wParam names the setting.
inline constexpr std::uint32_t WM_WININICHANGE = 0x001A;
inline constexpr std::uintptr_t SPI_SETNONCLIENTMETRICS = 42;

// Sends the message to every top-level window of the program (HWND_BROADCAST).
void BroadcastMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

} // namespace win
