/*
 * Copies a grid into a one-sheet workbook through a temporary file beside the target.
 * ExportGridToWorkbook first lists the grid rows to write, then goes through them in the blocks of
 * ExportBlocks, while writeCell decides for each cell between a number and text. The writer must
 * be closed before the temporary file takes the target's name. An exception while writing leaves
 * the target untouched, since only the last step changes it.
 */
#include "framework/QorListExport.h"

#include "controls/QorDBGrid2.h"
#include "platform/core/QorError.h"
#include "platform/core/WholeFile.h"
#include "platform/dac/DataSet.h"
#include "platform/xlsx/XlsxWriter.h"
#include "util/QorFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>


namespace {

// The spreadsheet's format of a number column: whole numbers, or the money decimals.
QString numberFormatOf(dac::FieldType AType)
{
    if (AType == dac::FieldType::Integer)
        return QStringLiteral("0");
    const int decimals = FormatSettings().CurrencyDecimals;
    // Two decimals give "#,##0.00", none give "#,##0".
    return decimals > 0 ? QStringLiteral("#,##0.") + QString(decimals, u'0') : QStringLiteral("#,##0");
}

bool isNumberType(dac::FieldType AType)
{
    return AType == dac::FieldType::Integer || AType == dac::FieldType::Float || AType == dac::FieldType::Decimal;
}

void writeCell(xlsx::XlsxWriter &AWriter, TQorDBGrid &AGrid, int ASheetRow, int ACol, int AGridRow)
{
    const dac::FieldDef *field = AGrid.FieldOfDisplayCol(ACol);
    // A data cell goes in as a number from its value, not from its formatted text; a value that
    // does not parse falls through to the text.
    if (AGrid.IsDataRow(AGridRow) && field && isNumberType(field->type) && !AGrid.IsCheckBoxColumn(ACol)) {
        bool ok = false;
        const double value = AGrid.CellValue(ACol, AGridRow).toString().toDouble(&ok);
        if (ok) {
            AWriter.WriteNumber(ASheetRow, ACol, value, numberFormatOf(field->type));
            return;
        }
    }
    QString text = AGrid.Cells(ACol, AGridRow);
    if (AGrid.IsDataRow(AGridRow) && AGrid.IsCheckBoxColumn(ACol))
        text = AGrid.CellValue(ACol, AGridRow).toString();
    // For a row that is neither captions (row 0) nor data, the number is read back from the text
    // it shows.
    if (!AGrid.IsDataRow(AGridRow) && AGridRow > 0 && field && isNumberType(field->type)) {
        bool ok = false;
        const double value = ReadGridNumber(text, &ok);   // a footer total
        if (ok) {
            AWriter.WriteNumber(ASheetRow, ACol, value, numberFormatOf(field->type));
            return;
        }
    }
    text.remove(u'\r');
    if (!text.isEmpty())
        AWriter.WriteText(ASheetRow, ACol, text);
}

} // namespace

void ExportGridToWorkbook(TQorDBGrid &AGrid, const QString &AFileName, const QString &ASheetName,
                          const std::function<bool(int)> &AProgress)
{
    if (!ASheetName.isEmpty() && QFileInfo::exists(AFileName))
        throw qor::Error(QStringLiteral("Không thể thêm trang \"%1\" vào tệp đã có \"%2\": các trang khác của tệp "
                                        "sẽ bị mất.")
                             .arg(ASheetName, AFileName));
    // The captions, then the rows as they show; the filter-edit row is no data.
    QList<int> rows{0};
    // Row 0 is already in the list, so the sheet limit counts the captions too.
    for (int row = AGrid.FixedRows(); row < AGrid.RowCount() && rows.size() < ExportMaxSheetRows; ++row)
        rows.append(row);
    const int cols = AGrid.ColCount();
    // The workbook is written beside its place and takes its name only when whole: a stopped or
    // failed export leaves no part of a file, and an older file of that name as it was.
    const QString part = qor::PartPathBeside(AFileName);
    // Runs on each way out of the function, after the inner block has destroyed the writer.
    const auto removePart = qScopeGuard([&part] { QFile::remove(part); });
    {
        xlsx::XlsxWriter writer(part);
        writer.AddSheet(ASheetName.isEmpty() ? QStringLiteral("Sheet1") : ASheetName);
        for (int col = 0; col < cols; ++col) {
            // A width of 70 becomes 10; a column of width 0 gets none set, yet its cells are still
            // written.
            if (AGrid.ColWidth(col) > 0)
                writer.SetColumnWidth(col, AGrid.ColWidth(col) / 7.0);
        }
        for (const TQorExportBlock &block : ExportBlocks(int(rows.size()), cols)) {
            // Blocks count from 1, rows and the writer from 0: the block 1-50000 covers 0 to
            // 49999.
            for (int sheetRow = block.firstSheetRow - 1; sheetRow < block.lastSheetRow; ++sheetRow) {
                writer.SetBold(sheetRow == 0);
                for (int col = 0; col < cols; ++col)
                    writeCell(writer, AGrid, sheetRow, col, rows[sheetRow]);
            }
            // A false answer after the last block is ignored, as all rows are written by then.
            if (AProgress && !AProgress(rows[block.lastSheetRow - 1]) && block.lastSheetRow < int(rows.size()))
                throw qor::Error(QStringLiteral("Đã dừng xuất dữ liệu ra tệp \"%1\" theo yêu cầu; không có tệp nào được ghi.").arg(AFileName));
        }
        writer.Close();
    }
    if (!qor::TakeName(part, AFileName))
        throw qor::Error(QStringLiteral("Không ghi được tệp \"%1\".").arg(AFileName));
}
