#pragma once
// Where the window menu's arrangements put a set of windows inside an area, as the desktop's
// multi-document windows are arranged: cascaded from the top-left corner, tiled in columns side by
// side or in rows one above the other, and the minimised windows' title bars lined up along the
// bottom. Only the places are computed here; the caller moves the windows.
#include <QList>
#include <QRect>
#include <QSize>

namespace ui {

// ACount windows cascaded in AArea, each AStep pixels right of and below the one before it, so
// that every title bar shows. All take the same size, the area less the steps of one run; a run
// reaches down at most half the area's height, and the next window starts again at the corner.
QList<QRect> CascadeRects(int ACount, const QRect &AArea, int AStep);

// ACount windows tiled over AArea. ASideBySide: columns of equal width (three windows in an area
// W wide are W/3 wide each, as tall as the area); otherwise the same with rows and columns
// exchanged (three windows are W wide and a third of the height each). With more windows the area
// is a grid: floor(sqrt(n)) windows per column (per row), as many columns (rows) as whole ones
// fit, and the last column (row) takes the windows left over. Edges meet without gaps: a pixel
// that does not divide evenly goes to the later windows.
QList<QRect> TileRects(int ACount, const QRect &AArea, bool ASideBySide);

// The minimised windows' title bars of the given sizes, in order, left to right along the bottom
// of AArea, a new row above the previous one when a bar no longer fits in the width.
QList<QRect> IconRects(const QList<QSize> &ASizes, const QRect &AArea);

} // namespace ui
