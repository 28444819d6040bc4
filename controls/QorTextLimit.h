#pragma once
// Keeps typed text within the width of the column a control is saved to, so that a save never
// meets a value the server would cut (the widths come from TableColumnWidths, db/QorDBUtils.h).
#include <QList>
#include <QString>

#include <utility>

class QWidget;
class TQorConnection;
namespace grid {
class StringGrid;
}

// Limits the text of an edit, a memo or an editable drop-down to AWidth characters; a width of
// 0 or less lifts the limit. Other widgets are left alone.
void LimitTextToWidth(QWidget *AControl, int AWidth);

// Limits each control to the width of the column of ATable it is saved to.
void LimitTextToColumns(TQorConnection &AConnection, const QString &ATable,
                        const QList<std::pair<QWidget *, QString>> &AControls);

// Limits each edit and memo on AForm whose name is "edt" or "mem" followed by the name of a text
// column of ATable (the forms name the controls they save to a column so) to that column's width.
void LimitNamedTextToColumns(QWidget *AForm, TQorConnection &AConnection, const QString &ATable);

// Limits what may be typed into each grid column to the width of the column of ATable its cells
// are saved to.
void LimitGridColumns(grid::StringGrid &AGrid, TQorConnection &AConnection, const QString &ATable,
                      const QList<std::pair<int, QString>> &AColumns);
