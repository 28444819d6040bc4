#pragma once
// Keeps typed text within the width of the column a control is saved to, so that a save never
// meets a value the server would cut (the widths come from TableColumnWidths, db/QorDBUtils.h).
class QWidget;

// Limits the text of an edit, a memo or an editable drop-down to AWidth characters; a width of
// 0 or less lifts the limit. Other widgets are left alone.
void LimitTextToWidth(QWidget *AControl, int AWidth);
