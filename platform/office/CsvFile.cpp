/*
 * Reads a UTF-8 text file of separated values into one new sheet named after the file. The text is
 * decoded whole, the separator is chosen from the first line, and a single pass over the
 * characters then collects fields, with a flag telling whether it is inside quotes. Each finished
 * field goes through endField, which counts it against the cell budget, converts it and moves one
 * column on.
 */
#include "platform/core/QorError.h"
#include "platform/office/WorkbookFiles.h"
#include "platform/xlsx/XlsxReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace office {
namespace {

// The progress is told every so many characters of the text.
constexpr qsizetype kCharactersBetweenProgress = 65536;

// The separator of the file: ";" when the first line holds more of them than of ",".
QChar separatorOf(const QString &text)
{
    // Without a line break indexOf gives -1, and left(-1) is the whole text. A tie goes to the
    // comma.
    const QString first = text.left(text.indexOf(u'\n'));
    return first.count(u';') > first.count(u',') ? u';' : u',';
}

// Quotes keep a field as text: 007 becomes the number 7, while "007" stays a string. An empty
// field gives an invalid value, quoted or not.
QVariant fieldValue(const QString &field, bool quoted)
{
    if (field.isEmpty())
        return {};
    if (!quoted) {
        bool ok = false;
        const double number = field.toDouble(&ok);
        if (ok)
            return number;
    }
    return field;
}

} // namespace

void ReadCsvFile(const QString &nativePath, const ReadLimits &limits, Workbook &book)
{
    CellBudget cells(nativePath, limits);
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly))
        throw qor::Error(MissingFileText(nativePath));
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(file.readAll());
    if (utf8.hasError())
        throw qor::Error(DamagedFileText(nativePath));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QChar separator = separatorOf(text);
    Worksheet *sheet = book.addSheet(QFileInfo(nativePath).completeBaseName());
    // A sheet's area is held to what the .xlsx reader takes: the queries over it walk it whole.
    xlsx::XlsxLimits extent;
    extent.MaxCells = limits.maxCells;
    int row = 1, column = 1, lastRow = 0, lastColumn = 0;
    QString field;
    bool quoted = false, inQuotes = false;
    auto endField = [&] {
        cells.Take();
        const QVariant value = fieldValue(field, quoted);
        // Empty fields do not widen the area, so a row of trailing separators cannot push the
        // sheet over the limit.
        if (value.isValid() && (row > lastRow || column > lastColumn)) {
            lastRow = std::max(lastRow, row);
            lastColumn = std::max(lastColumn, column);
            xlsx::CheckSheetExtent(lastRow, lastColumn, extent, nativePath, sheet->name());
        }
        sheet->setValue(row, column, value);
        field.clear();
        quoted = false;
        ++column;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i % kCharactersBetweenProgress == 0)
            xlsx::TellProgress(limits.progress, nativePath, i, text.size());
        const QChar c = text[i];
        if (inQuotes) {
            // Inside quotes a doubled quote stands for one: "a""b" reads as a"b. Separators and
            // line breaks there are plain text.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else if (c == u'"')
                inQuotes = false;
            else
                field += c;
        } else if (c == u'"') {
            inQuotes = quoted = true;
        } else if (c == separator) {
            endField();
        } else if (c == u'\n' || c == u'\r') {
            // CR LF is one line end; without the skip it would add an empty row.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endField();
            ++row;
            column = 1;
        } else {
            field += c;
        }
    }
    // The last line may lack a line end. After a final line end column is 1 and the field empty,
    // so no extra cell is made.
    if (!field.isEmpty() || column > 1)
        endField();
    xlsx::TellProgress(limits.progress, nativePath, text.size(), text.size());
}

} // namespace office
