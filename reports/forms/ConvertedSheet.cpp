/*
 * Writes a converted sheet to disk in the form its path asks for, and works out its totals for
 * either form. The .xlsx writer here passes over the cells first, leaving out those under a merged
 * area, then writes the merged areas and last the totals. A total goes out as the formula text of
 * FormulaOf; SumOf gives the number itself, for a writer that must store the result too.
 */
#include "reports/forms/ConvertedSheet.h"

#include "platform/office/CellRef.h"
#include "platform/xlsx/XlsxWriter.h"

#include <QDateTime>

double ConvertedSheet::SumOf(const Sum &sum) const
{
    double total = 0;
    // The bounds are put in order, so a sum given from row 13 up to row 11 still covers three
    // rows. Texts, dates and missing cells are passed over: 5, "x" and 7 give 12.
    for (int row = std::min(sum.firstRow, sum.lastRow); row <= std::max(sum.firstRow, sum.lastRow); ++row) {
        const QVariant value = cells.value({row, sum.column}).value;
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
            total += value.toDouble();
    }
    return total;
}

QString ConvertedSheet::FormulaOf(const Sum &sum)
{
    // Rows and columns count from 0 here and from 1 in the formula: column 7, rows 11 to 13,
    // becomes H12:H14.
    const QString column = office::ColumnLetters(sum.column + 1);
    return QStringLiteral("=SUM(%1%2:%1%3)").arg(column).arg(sum.firstRow + 1).arg(sum.lastRow + 1);
}

namespace {

bool IsMergedCell(const ConvertedSheet &sheet, int row, int column)
{
    for (const ConvertedSheet::Merge &m : sheet.merges)
        if (row >= m.firstRow && row <= m.lastRow && column >= m.firstColumn && column <= m.lastColumn)
            return true;
    return false;
}

void WriteConvertedXlsx(const ConvertedSheet &sheet, const QString &path)
{
    xlsx::XlsxWriter out(path);
    out.AddSheet(QStringLiteral("Sheet1"));
    for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it) {
        const auto [row, col] = it.key();
        const QVariant &value = it->value;
        // MergeRange below writes the text of the top-left cell itself; values in the covered
        // cells do not reach the file.
        if (IsMergedCell(sheet, row, col))
            continue;
        out.SetAlignRight(it->alignRight);
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Int:
        case QMetaType::LongLong: out.WriteNumber(row, col, value.toDouble()); break;
        case QMetaType::Bool: out.WriteBool(row, col, value.toBool()); break;
        case QMetaType::QDate: out.WriteDate(row, col, value.toDate()); break;
        case QMetaType::QDateTime: out.WriteDateTime(row, col, value.toDateTime()); break;
        default: out.WriteText(row, col, value.toString()); break;
        }
    }
    // The alignment stays set in the writer, so without this the merged areas and totals would
    // follow the last cell written.
    out.SetAlignRight(false);
    for (const ConvertedSheet::Merge &m : sheet.merges)
        out.MergeRange(m.firstRow, m.firstColumn, m.lastRow, m.lastColumn,
                       sheet.cells.value({m.firstRow, m.firstColumn}).value.toString());
    for (const ConvertedSheet::Sum &s : sheet.sums)
        out.WriteFormula(s.row, s.column, ConvertedSheet::FormulaOf(s));
    out.Close();
}

} // namespace

void WriteConvertedSheet(const ConvertedSheet &sheet, const QString &path)
{
    // The suffix is matched in any letter case; ".xlsx" does not end in ".xls" and so takes the
    // other branch.
    if (path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        WriteConvertedXls(sheet, path);
    else
        WriteConvertedXlsx(sheet, path);
}
