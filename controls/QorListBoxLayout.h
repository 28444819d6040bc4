#pragma once
// Where the drop-down search list stands and how tall it is, and the column settings strings it
// saves, as plain functions of the rectangles and sizes they are given.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <functional>

// The list's top-left corner for an edit at AEdit (screen pixels): under the edit; when it does
// not fit below, to the right of the edit with its bottom on the work area, or, without room to
// the right either, above the edit and flush with the work area's right; never left of the work
// area, never past its right by more than s(20). AScale is s(n): n pixels at 96 dots per inch.
QPoint PlaceListWindow(const QRect &AEdit, const QSize &AList, const QRect &AWorkArea,
                       const std::function<int(int)> &AScale);

// The rows the list makes room for: ACount, at least 3 and at most 13, and one fewer than fit in
// ASpaceBelow when not all of them fit.
int ListHeightRows(int ACount, int ASpaceBelow, int ARowHeight);

// A length saved at AFromPPI dots per inch, at AToPPI (a saved density of 0 counts as 96).
int ScaleSavedLength(int ALength, int AFromPPI, int AToPPI);

// Entries joined by ";" while the text stays shorter than 255 characters; later entries are left
// out.
QString JoinColumnSetting(const QStringList &AEntries);

// The 1-based column numbers of a "," list (entries that are no number are left out).
QList<int> ColumnNumbers(const QString &AText);
