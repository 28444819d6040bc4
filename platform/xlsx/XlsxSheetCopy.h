#pragma once
// A worksheet's part copied whole into another package, as a spreadsheet program copies a sheet
// between workbooks: its cells with their formulas, styles, column widths, row heights, merged
// areas, views, validations and conditional formats. Formulas that name the sheet itself name the
// copy; styles are those of the target package (found or added there); shared strings become the
// cells' own text, so the target's string table is not touched. What hangs on relationships of
// the source package (drawings, comments, tables, external links, controls) is left out, and the
// copy is not selected in the workbook's view.
#include "platform/xlsx/XlsxStyleMerge.h"

#include <QByteArray>
#include <QString>

namespace xlsx {

struct SheetCopySource
{
    QByteArray Sheet;           // the sheet's part
    QByteArray SharedStrings;   // the source package's string table; empty when it has none
    QString Name;               // the sheet's name in the source workbook
};

// The copy's part, for a sheet named newName. Raises qor::Error naming the part when the source
// cannot be copied without loss (damaged XML, a shared string it does not hold).
QByteArray CopySheetXml(const SheetCopySource &source, const QString &newName, StyleMerge &styles, const QString &file);

// The formula with every reference to the sheet named `from` (compared without regard to case)
// naming `to` instead; text in double quotes and references into other workbooks stay.
QString RenameSheetInFormula(const QString &formula, const QString &from, const QString &to);

} // namespace xlsx
