/*
 * Carries workbooks between the office model and the xlsx package reader and writer. Reading
 * copies cells, formats and names into the book, then attaches the package's own parts to it as
 * its origin. Writing goes the other way for cells and names, sheet by sheet, and does not consult
 * that origin here. The package side counts rows and columns from 0 and the model from 1, so each
 * crossing shifts by one.
 */
#include "platform/core/QorError.h"
#include "platform/office/KeptPackage.h"
#include "platform/office/KeptQueryTables.h"
#include "platform/office/WorkbookFiles.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"

#include <QDateTime>

#include <cmath>

namespace office {
namespace {

// A number shown as a date becomes a date (with its time when it has one).
QVariant xlsxCellValue(const QVariant &value, const QString &format)
{
    // Both conditions are needed: text under a date format stays text, and a number under any
    // other format stays a number.
    if (value.typeId() != QMetaType::Double || !xlsx::IsDateFormat(format))
        return value;
    const double serial = value.toDouble();
    const QDate date = xlsx::DateFromSerial(serial);
    // A serial with no valid date is kept as the number it was.
    if (!date.isValid())
        return value;
    const double fraction = serial - std::floor(serial);
    if (fraction == 0)
        return date;
    // The fraction is the share of the day gone by: 0.75 gives 64800000 ms, which is 18:00.
    return QDateTime(date, QTime(0, 0).addMSecs(int(std::llround(fraction * 86400000.0))));
}

} // namespace

QString StoredNameFormula(const Workbook &book, const DefinedName &name)
{
    // The name is resolved without its leading "=", in the scope of its own sheet. Whatever does
    // not resolve to an area is returned unchanged.
    const auto area = book.resolve(name.refersTo.startsWith(u'=') ? name.refersTo.mid(1) : name.refersTo, name.sheet);
    return area ? u'=' + FormatCellRef(*area, false, true) : name.refersTo;
}

void ReadXlsxFile(const QString &nativePath, const ReadLimits &limits, Workbook &book)
{
    xlsx::XlsxLimits fileLimits;
    fileLimits.MaxFileBytes = limits.maxFileBytes;
    fileLimits.MaxExpandedBytes = limits.maxExpandedBytes;
    fileLimits.MaxCells = limits.maxCells;
    // Keeps the package parts in memory, as TakeParts hands them on further down.
    fileLimits.KeepParts = true;
    fileLimits.Progress = limits.progress;
    xlsx::XlsxWorkbook file = xlsx::XlsxWorkbook::Read(nativePath, fileLimits);
    for (const xlsx::XlsxSheet &s : file.Sheets()) {
        Worksheet *sheet = book.addSheet(s.Name);
        for (const auto &[at, cell] : s.Cells) {
            sheet->setValue(at.first + 1, at.second + 1, xlsxCellValue(cell.Value, cell.Format));
            // The format is stored even when the value became a date, so that writing can give the
            // same format back.
            if (!cell.Format.isEmpty())
                sheet->setNumberFormat(at.first + 1, at.second + 1, cell.Format);
        }
    }
    // The empty owner makes these names belong to the whole workbook.
    for (auto it = file.DefinedNames().cbegin(); it != file.DefinedNames().cend(); ++it)
        book.setName({it.key(), u'=' + it.value(), QString()});
    // A sheet's own names are kept under that sheet, so that each sheet may declare its own.
    for (const xlsx::XlsxWorkbook::LocalName &local : file.LocalNames())
        if (local.SheetIndex >= 0 && local.SheetIndex < int(file.Sheets().size()))
            book.setName({local.Name, u'=' + local.Text, file.Sheets()[size_t(local.SheetIndex)].Name});
    // Lists the part of each sheet in sheet order, the same order in which the sheets were added
    // to the book.
    QStringList parts;
    for (const xlsx::XlsxSheet &s : file.Sheets())
        parts << s.Part;
    std::shared_ptr<PackageOrigin> origin = OriginOf(book, file.TakeParts(), parts);
    // Must run before setOrigin: it reads the parts and fills the query tables through the
    // pointer, which is empty once moved into the book.
    ReadQueryTables(book, origin->parts, parts, origin->queryTables);
    book.setOrigin(std::move(origin));
}

void WriteWorkbookFile(const Workbook &book, const QString &path)
{
    xlsx::XlsxWriter writer(path);
    for (int i = 0; i < book.sheetCount(); ++i) {
        const Worksheet *sheet = book.sheet(i);
        writer.AddSheet(sheet->name());
        // The filled cells only: a sheet with one far row and one far column is two cells.
        for (auto it = sheet->cells().cbegin(); it != sheet->cells().cend(); ++it) {
            const int r = it.key().first, c = it.key().second;
            const QVariant &v = it->value;
            const QString &format = it->numberFormat;
            // The stored type chooses the kind of cell. Types not listed write nothing, so a cell
            // that has a format but no value is left out.
            switch (v.typeId()) {
            case QMetaType::QString: writer.WriteText(r - 1, c - 1, v.toString()); break;
            case QMetaType::Double:
            case QMetaType::Int:
            case QMetaType::LongLong: writer.WriteNumber(r - 1, c - 1, v.toDouble(), format); break;
            case QMetaType::Bool: writer.WriteBool(r - 1, c - 1, v.toBool()); break;
            case QMetaType::QDate:
                // Without a format of its own the date goes through the shorter call, which leaves
                // the format to the writer.
                if (format.isEmpty())
                    writer.WriteDate(r - 1, c - 1, v.toDate());
                else
                    writer.WriteDate(r - 1, c - 1, v.toDate(), format);
                break;
            case QMetaType::QDateTime:
                if (format.isEmpty())
                    writer.WriteDateTime(r - 1, c - 1, v.toDateTime());
                else
                    writer.WriteDateTime(r - 1, c - 1, v.toDateTime(), format);
                break;
            default: break;
            }
        }
    }
    // A name owned by a sheet is passed on with its sheet in front, as in "Sheet1!Total"; a
    // workbook name goes as plain "Total".
    for (const DefinedName &name : book.names())
        writer.DefineName(name.sheet.isEmpty() ? name.name : name.sheet + u'!' + name.name, StoredNameFormula(book, name));
    writer.Close();
}

} // namespace office
