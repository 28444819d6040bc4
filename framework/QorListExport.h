#pragma once
// The export of a list's grid to a workbook: the rows as the grid shows them (the captions row
// first, the filter-edit row left out, the footer last when it shows), every column from the
// first. Numbers of number columns go in as numbers, every other cell as the text it shows
// (carriage returns removed). Rows are written in blocks of 50,000; after each block the caller
// may show progress and stop the export.
#include <QList>
#include <QString>

#include <functional>

class TQorDBGrid;

// The column letters of the n-th column (1: "A", 26: "Z", 27: "AA", 256: "IV").
QString ExportColumnLetters(int n);

struct TQorExportBlock
{
    int firstSheetRow = 0;   // from 1
    int lastSheetRow = 0;
    QString range;           // "A1:Z50000"
};

// The blocks that hold ARowCount rows of AColCount columns.
QList<TQorExportBlock> ExportBlocks(int ARowCount, int AColCount, int ABlockRows = 50000);

// The most rows a sheet holds.
inline constexpr int ExportMaxSheetRows = 1048576;

// Writes the grid into a new workbook AFileName with one sheet (ASheetName, or the writer's
// default name when empty). AProgress gets the last grid row written after each block and
// answers false to stop (or raises). The file takes its name only when whole: a stopped or failed
// export leaves none, and an older file as it was. A workbook that exists is only replaced when
// no sheet name is given: adding a sheet to an existing workbook is refused, so that its other
// sheets are never lost.
// Raises qor::Error when the file cannot be written.
void ExportGridToWorkbook(TQorDBGrid &AGrid, const QString &AFileName, const QString &ASheetName,
                          const std::function<bool(int)> &AProgress);
