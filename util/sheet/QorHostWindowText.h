#pragma once
// Reading and writing the text of the edit window that the drop-down search list serves. The
// window is one of the program's own (a line edit, a text edit, an editable combo box); a
// spreadsheet program's formula bar, which the search list could also serve on the desktop
// the system was written for, does not exist here, so its entry point always answers "none"
// (32) and the formula-bar road leaves the text unchanged.
#include "platform/win/WinHandles.h"

#include <QString>

#include <cstdint>

// The answer of the spreadsheet program's formula-edit entry point: 32, as when it is missing.
std::int32_t LPenHelper(std::int32_t ACode, void *ABuffer);

void GetWindowTextEx(win::HWND AWindow, bool AUseFormulaBar, QString &AText);
// Sets the text (or pastes it, for the formula bar) and tells the window with the message
// 0xB012; 0.
int SetWindowTextEx(win::HWND AWindow, const QString &AText, bool AUseFormulaBar);
// Pastes the text into the window through the clipboard, up to three times until the window
// shows it; the clipboard's former text is put back. True unless something raised.
bool PasteTextToWindow(win::HWND AWindow, const QString &AText);

// The message sent after the text was set.
constexpr std::uint32_t kTextSetMessage = 0xB012;
