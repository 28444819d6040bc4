#pragma once
// Cells written into a package that is kept: a sheet's changed cells patched into its XML (every
// other cell, row and element of the sheet stays as it was), a new sheet's XML, and the cell
// styles their number formats need, added to the styles part without renumbering any.
#include <QMap>
#include <QString>
#include <QVariant>

#include <map>
#include <optional>
#include <vector>

namespace xlsx {

// A cell to write; rows and columns count from 1. An invalid value empties the cell.
struct CellWrite
{
    QVariant Value;
    QString Format;          // the number format; empty = General
    bool KeepStyle = false;  // the cell keeps the style it has (its format did not change)
};
using CellWrites = std::map<std::pair<int, int>, CellWrite>;   // (row, column) -> cell

// The cell styles of a styles part: the style of a number format, added when the part has none
// with that format alone.
class StyleSheetEdit
{
public:
    StyleSheetEdit(const QByteArray &styles, const QString &file);
    // The index of a cell style that shows the format and nothing else; 0 for General.
    int StyleFor(const QString &format);
    bool Changed() const { return !m_addedFormats.isEmpty() || !m_addedStyles.isEmpty(); }
    QByteArray Bytes() const;

private:
    QString m_text;
    QString m_file;
    QString m_prefix;
    QMap<QString, int> m_formatIds;     // format code -> number format id, as the part has them
    QMap<int, int> m_plainStyles;       // number format id -> a style with that format alone
    int m_styleCount = 0;
    int m_formatCount = 0;              // the number formats the part declares
    int m_nextFormatId = 164;
    QString m_addedFormats;
    int m_addedFormatCount = 0;
    QString m_addedStyles;
};

// The sheet's XML with the cells written; raises qor::Error naming the part when a cell cannot be
// written without losing what the file holds (a formula others share, a formula the calculation
// chain lists).
QByteArray PatchSheetCells(const QByteArray &sheet, const CellWrites &cells, StyleSheetEdit &styles, bool hasCalcChain,
                           const QString &file, const QString &part);

// The XML of a new sheet holding the cells.
QByteArray NewSheetXml(const CellWrites &cells, StyleSheetEdit &styles);

} // namespace xlsx
