#pragma once
// The defined names of an .xls workbook (BIFF8), which the cell reader does not give: each name
// that stands for a cell or an area of one sheet becomes a name of the workbook, or of its sheet
// when it was defined for one sheet only.
#include "platform/office/Workbook.h"

#include <QByteArray>

namespace office {

// Adds to the book the names the workbook stream defines; names of other kinds (formulas,
// macros, areas of other workbooks or of several sheets) are left out.
void ReadXlsNames(const QByteArray &workbookStream, Workbook &book);

} // namespace office
