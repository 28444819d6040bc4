#pragma once
// The sheet the spreadsheet report converter builds, held until it is written in the form its
// target names: an Excel 97-2003 workbook (.xls) or an .xlsx one.
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <utility>

struct ConvertedSheet
{
    struct Cell
    {
        QVariant value;   // text, number, boolean, date or date and time
        bool alignRight = false;
    };
    // A merged area: the text of its top-left cell centred across and down it.
    struct Merge
    {
        int firstRow, firstColumn, lastRow, lastColumn;
    };
    // A totals cell: the sum of one column from firstRow to lastRow.
    struct Sum
    {
        int row, column, firstRow, lastRow;
    };
    // Rows and columns count from 0 throughout.
    QMap<std::pair<int, int>, Cell> cells;
    QList<Merge> merges;
    QList<Sum> sums;

    void Set(int row, int column, const QVariant &value, bool alignRight = false) { cells[{row, column}] = {value, alignRight}; }
    // What a sum shows: the numbers of its column between its rows, in either order.
    double SumOf(const Sum &sum) const;
    // "=SUM(H12:H14)", the rows as the sum was given.
    static QString FormulaOf(const Sum &sum);
};

// Writes the sheet as the path's suffix asks: .xls as an Excel 97-2003 workbook, any other as
// .xlsx. Throws qor::Error when the file cannot be written, or when the sheet does not fit the
// older form (nothing is written then).
void WriteConvertedSheet(const ConvertedSheet &sheet, const QString &path);
void WriteConvertedXls(const ConvertedSheet &sheet, const QString &path);
