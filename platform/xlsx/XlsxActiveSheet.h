#pragma once
// The sheet a spreadsheet program shows first when it opens a package: the active tab of the
// workbook's first view, and the sheet views' selected tabs.
#include "platform/xlsx/XlsxReader.h"

namespace xlsx {

// Makes the sheet at `index` (from 0, in the workbook's order) the active one: the first workbook
// view's active tab, that sheet's view selected and every other sheet's view not. sheetParts:
// each sheet's part in the workbook's order. Answers whether a part changed; every byte a change
// does not reach is kept. Raises qor::Error naming the part when one cannot be edited so.
bool MakeSheetActive(std::vector<XlsxPart> &parts, const QStringList &sheetParts, int index, const QString &file);

} // namespace xlsx
