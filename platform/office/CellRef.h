#pragma once
// Cell references as workbooks write them: "B3", "$B$3", "A1:C9", "Sheet1!A1", "'Sổ bán'!A1:B2",
// and the R1C1 form "R3C2", "Sheet1!R1C1:R9C3". Rows and columns count from 1.
#include <QString>

#include <optional>

namespace office {

struct CellArea
{
    QString sheet;   // empty when the reference names no sheet
    int row = 1, column = 1, rows = 1, columns = 1;
};

// The column's letters ("A", "Z", "AA" ...); empty for a column below 1.
QString ColumnLetters(int column);

// The area a reference names, in either form; none when the text is no cell reference.
std::optional<CellArea> ParseCellRef(const QString &text);

// The area as an absolute reference: "$B$3:$D$9" (A1) or "R3C2:R9C4" (R1C1); a single cell
// without its second half. With the sheet ("'Sheet name'!" quoted only when it must be).
QString FormatCellRef(const CellArea &area, bool r1c1, bool withSheet);

} // namespace office
