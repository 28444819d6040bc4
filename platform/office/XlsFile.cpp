/*
 * Loads an .xls workbook through freexl, one sheet after another, into the book. A first pass over
 * the sheets adds up their rows for the progress total, a second copies the cells, with CellBudget
 * counting the filled ones. The defined names come last, from a separate read of the same file,
 * because ReadXlsNames keeps only names whose sheets are already in the book. A freexl call that
 * fails raises the damaged file error.
 */
#include "platform/core/QorError.h"
#include "platform/office/CompoundStream.h"
#include "platform/office/WorkbookFiles.h"
#include "platform/office/XlsNames.h"
#include "platform/xlsx/XlsxReader.h"

#include <freexl.h>

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <vector>

namespace office {
namespace {

// A sheet of the old format has at most 256 columns: the progress is told every so many rows.
constexpr unsigned int kRowsBetweenProgress = 1024;

// Owns the freexl handle, so that it is closed on each way out of the reader, including the many
// throws.
class XlsHandle
{
public:
    ~XlsHandle()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    const void **out() { return &m_handle; }
    const void *get() const { return m_handle; }

private:
    const void *m_handle = nullptr;
};

QVariant cellValue(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        // Whole numbers become doubles, so both numeric kinds of cell reach the workbook as one
        // type.
        return double(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_DATE:
        // freexl hands dates over as text such as "2024-03-05", which is parsed back into a real
        // date here.
        return QDate::fromString(QString::fromLatin1(cell.value.text_value), Qt::ISODate);
    case FREEXL_CELL_DATETIME:
        return QDateTime::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FREEXL_CELL_TIME:
        // A time without a date stays text.
        return QString::fromLatin1(cell.value.text_value);
    default:
        // The invalid value marks a cell with nothing to store; the reader skips it without
        // charging the budget.
        return {};
    }
}

} // namespace

void ReadXlsFile(const QString &nativePath, const ReadLimits &limits, Workbook &book)
{
    CellBudget cells(nativePath, limits);
    XlsHandle xls;
    const QByteArray path = nativePath.toLocal8Bit();
    if (freexl_open(path.constData(), xls.out()) != FREEXL_OK)
        throw qor::Error(DamagedFileText(nativePath));
    unsigned int info = 0;
    // Asked before any sheet is touched, so a protected file gets its own message and not the one
    // for damage.
    if (freexl_get_info(xls.get(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        throw qor::Error(QStringLiteral("Tệp \"%1\" có mật khẩu, không đọc được.").arg(nativePath));
    unsigned int sheets = 0;
    if (freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        throw qor::Error(DamagedFileText(nativePath));
    // The progress counts rows: every sheet's dimensions first, then the cells.
    std::vector<unsigned int> sheetRows(sheets);
    qint64 totalRows = 0, rowsDone = 0;
    for (unsigned short s = 0; s < sheets; ++s) {
        unsigned short columns = 0;
        // The dimensions are those of the active sheet, so the selection must come first, here and
        // in the second pass.
        if (freexl_select_active_worksheet(xls.get(), s) != FREEXL_OK
            || freexl_worksheet_dimensions(xls.get(), &sheetRows[s], &columns) != FREEXL_OK)
            throw qor::Error(DamagedFileText(nativePath));
        totalRows += sheetRows[s];
    }
    for (unsigned short s = 0; s < sheets; ++s) {
        const char *name = nullptr;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_get_worksheet_name(xls.get(), s, &name) != FREEXL_OK || freexl_select_active_worksheet(xls.get(), s) != FREEXL_OK
            || freexl_worksheet_dimensions(xls.get(), &rows, &columns) != FREEXL_OK)
            throw qor::Error(DamagedFileText(nativePath));
        Worksheet *sheet = book.addSheet(QString::fromUtf8(name));
        for (unsigned int r = 0; r < rows; ++r) {
            // Told at rows 0, 1024, 2048 and so on of each sheet. After a first sheet of 3000
            // rows, row 1024 of the second reports 4024.
            if (r % kRowsBetweenProgress == 0)
                xlsx::TellProgress(limits.progress, nativePath, rowsDone + r, totalRows);
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(xls.get(), r, c, &cell) != FREEXL_OK)
                    throw qor::Error(DamagedFileText(nativePath));
                const QVariant value = cellValue(cell);
                if (value.isValid()) {
                    // Charged before the value is stored, so the cell that passes the limit never
                    // enters the sheet.
                    cells.Take();
                    // freexl counts rows and columns from 0, the worksheet from 1.
                    sheet->setValue(int(r) + 1, int(c) + 1, value);
                }
            }
        }
        rowsDone += rows;
        // Reports the end of the sheet, which the loop seldom hits: 3000 rows were last told at
        // 2048.
        xlsx::TellProgress(limits.progress, nativePath, rowsDone, totalRows);
    }
    // The cell reader gives no defined names: they are read from the workbook stream itself.
    QFile file(nativePath);
    // If the file cannot be opened again or holds neither stream, the book keeps its cells and
    // just gets no names.
    if (file.open(QIODevice::ReadOnly))
        if (const std::optional<QByteArray> stream = ReadCompoundStream(file.readAll(), {QStringLiteral("Workbook"), QStringLiteral("Book")}))
            ReadXlsNames(*stream, book);
}

} // namespace office
