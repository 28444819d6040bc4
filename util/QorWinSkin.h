#pragma once
// Irregular windows: a point list (a text, or a file of such lines) gives the size of a window's
// region and the pixels or rectangles cut away from it; the window loses its caption and frame
// and takes the region as its shape. Also single style bits and dragging a window by its client
// area. Main thread only.
//
// Point-list line: its first character is skipped ("|" by convention), then points "x,y" each
// ended by "|"; text after the last "|" is ignored, an item without "," is skipped. Point 0 is
// the region's size; the others are cut away.
#include "platform/win/WinHandles.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <cstdint>

namespace WindowUtils {

using TDarray = QVector<std::int32_t>;

// Parses a point text (lines separated by LF). An empty text gives -1 and leaves X and Y as they
// were. Otherwise X and Y hold the points found (a single 0 when none) and the answer is the
// highest index (0 also when no point was found); a number that is no integer stops the parsing
// with -1, X and Y keeping the points read so far.
std::int32_t GetPointFromStr(const QVariant &Text, TDarray &X, TDarray &Y);

// Parses a point file (8-bit text) up to its end or its first empty line, as GetPointFromStr
// its lines. A file that cannot be opened gives -1 for an empty name, else no point (0).
std::int32_t GetPointFromFile(const QVariant &FileName, TDarray &X, TDarray &Y);

// The region of a point file (when a file of that name exists) or text: Lines true cuts the
// rectangles between points 1 and 2, 3 and 4, ... (corners inclusive), false the single pixels
// of points 1 to n - 1. 0 when the list has no point.
win::HRGN CreateRgn(const QVariant &Points, bool Lines);

// Pixel-mode skin; Preset "G4" (any case) cuts the preset's seven rectangles too.
void SetWinSkin(win::HWND Window, const QVariant &Points, const QString &Preset);
// Skin in either mode; the low byte of Lines says which.
void SetWinSkinEx(win::HWND Window, const QVariant &Points, std::int32_t Lines);

// Removes (Caption 0) or adds the caption and frame styles; answers the frame change's result.
int SetFormNoCaption(win::HWND Window, std::int32_t Caption);

// Sets (Set 1) or clears (any other Set) the style value in the extended style when it is one of
// the extended style values, else in the style; answers the previous value.
std::int32_t WindowStyle(win::HWND Window, std::int32_t Style, std::uint8_t Set);

// With Flag 1 the window starts moving with the mouse, as from its caption.
void DragForm_(win::HWND Window, std::uint8_t Flag);

// The message DragForm_ sends, and its move command.
inline constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr std::uintptr_t SC_DRAGMOVE = 0xF012;

} // namespace WindowUtils
