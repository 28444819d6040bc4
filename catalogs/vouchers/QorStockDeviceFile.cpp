/*
 * Reads a scanner's list into good lines and a list of malformed ones. ReadDeviceFile checks that
 * the file exists and its size, then picks a reader by suffix: csv is decoded and split as text,
 * anything else is opened as a workbook. Both readers hand their rows to takeValues, so codes and
 * quantities follow the same rules in either format. A problem with the file as a whole raises an
 * error, while a problem in one row is noted and reading goes on.
 */
#include "catalogs/vouchers/QorStockDeviceFile.h"

#include "platform/core/QorError.h"
#include "platform/office/Workbook.h"
#include "platform/win/AnsiCodePage.h"
#include "util/QorFormat.h"
#include "shell/QorWorkbookOpenRun.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

QString malformed(int ALineNo, const QString &AWhy)
{
    return QStringLiteral("Dòng %1: %2").arg(ALineNo).arg(AWhy);
}

// A quantity as the device writes it: "12", "12.5", or "12,5" (quoted, as a comma separates
// the values).
bool readQuantity(const QString &AText, double &AValue)
{
    // "12,5" fails the first conversion and is tried again as "12.5". The retry needs exactly one
    // comma and no point, so "1,234.5" and "1,2,3" are refused.
    QString text = AText.trimmed();
    bool ok = false;
    AValue = text.toDouble(&ok);
    if (!ok && text.count(u',') == 1 && !text.contains(u'.'))
        AValue = text.replace(u',', u'.').toDouble(&ok);
    return ok;
}

// The values of one line cut at commas outside double quotes; false when a quote stays open.
bool splitLine(const QString &ALine, QStringList &AFields)
{
    // A doubled quote inside quotes stands for one quote: "a""b",3 gives the values a"b and 3.
    // Quotes may open anywhere in a value, not only at its start.
    AFields.clear();
    QString field;
    bool inQuotes = false;
    for (qsizetype i = 0; i < ALine.size(); ++i) {
        const QChar c = ALine[i];
        if (inQuotes) {
            if (c == u'"' && i + 1 < ALine.size() && ALine[i + 1] == u'"')
                field += ALine[++i];
            else if (c == u'"')
                inQuotes = false;
            else
                field += c;
        } else if (c == u'"') {
            inQuotes = true;
        } else if (c == u',') {
            AFields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last value has no comma after it and is added here, so the result holds at least one
    // value.
    AFields << field;
    return !inQuotes;
}

// One line of values after the header: added to the result, or to its malformed lines.
void takeValues(TDeviceFile &AFile, int ALineNo, const QString &ACode, const QString &AQty)
{
    TDeviceFileLine line;
    line.LineNo = ALineNo;
    line.Code = ACode.trimmed();
    // A row without a code is kept with Qty 0. Its quantity text is not looked at, so a bad one is
    // not reported.
    if (line.Code.isEmpty()) {
        AFile.Lines.push_back(line);
        return;
    }
    if (AQty.trimmed().isEmpty()) {
        AFile.Malformed << malformed(ALineNo, QStringLiteral("mã \"%1\" không có số lượng").arg(line.Code));
        return;
    }
    if (!readQuantity(AQty, line.Qty)) {
        AFile.Malformed << malformed(ALineNo, QStringLiteral("số lượng \"%1\" không phải là số").arg(AQty.trimmed()));
        return;
    }
    AFile.Lines.push_back(line);
}

TDeviceFile readText(const QByteArray &ABytes)
{
    TDeviceFile file;
    const QString text = DecodeDeviceText(ABytes);
    // "\r\n" stands first in the pattern so that it counts as one break; otherwise each Windows
    // line end would count twice and the reported line numbers would be wrong.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    QStringList fields;
    // Index 0 is the header. Lines are cut before quotes are looked at, so a quoted value cannot
    // run over a line break: its first line is reported as an open quote.
    for (int i = 1; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        if (lines[i].trimmed().isEmpty())
            continue;
        if (!splitLine(lines[i], fields)) {
            file.Malformed << malformed(lineNo, QStringLiteral("thiếu dấu ngoặc kép đóng"));
            continue;
        }
        // value() gives an empty text for a missing position, so a line holding only a code is
        // reported as having no quantity.
        takeValues(file, lineNo, fields.value(0), fields.value(1));
    }
    return file;
}

TDeviceFile readWorkbook(const QString &AFileName)
{
    // The workbook is opened under the same size bound as the check in ReadDeviceFile. The run is
    // declared before the book and so outlives it.
    office::ReadLimits limits;
    limits.maxFileBytes = kDeviceFileMaxBytes;
    TQorWorkbookOpenRun run(AFileName);
    const std::unique_ptr<office::Workbook> book = office::Workbook::Open(AFileName, run.Limits(limits));
    TDeviceFile file;
    if (book->sheetCount() == 0)
        return file;
    const office::Worksheet *sheet = book->sheet(0);
    // Sheet rows count from 1 with the header in row 1, so the row serves directly as the line
    // number.
    for (int row = 2; row <= sheet->lastRow(); ++row) {
        const QVariant code = sheet->value(row, 1);
        const QVariant qty = sheet->value(row, 2);
        if (code.toString().trimmed().isEmpty() && qty.toString().trimmed().isEmpty())
            continue;
        // A code the sheet holds as a number reads as its digits ("8935", not "8935.0").
        QString codeText = code.toString();
        if (code.typeId() == QMetaType::Double) {
            // Only whole numbers are rewritten; a code such as 12.5 keeps the text the cell gave.
            const double number = code.toDouble();
            if (number == double(qint64(number)))
                codeText = QString::number(qint64(number));
        }
        takeValues(file, row, codeText, qty.toString());
    }
    return file;
}

} // namespace

QString DecodeDeviceText(const QByteArray &ABytes)
{
    // UTF-8 is tried first because its rules expose foreign bytes, whereas a single-byte code page
    // accepts nearly anything. The error state is known only after the result has been turned into
    // a string.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(ABytes);
    if (utf8.hasError())
        text = win::AnsiToWide(ABytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // For example U+00EA followed by the combining acute U+0301 becomes the single letter U+1EBF,
    // so the same word compares equal from either encoding.
    return text.normalized(QString::NormalizationForm_C);
}

TDeviceFile ReadDeviceFile(const QString &AFileName)
{
    const QFileInfo info(AFileName);
    if (!info.isFile())
        throw qor::Error(QStringLiteral("Không tìm thấy tập tin \"%1\".").arg(AFileName));
    if (info.size() > kDeviceFileMaxBytes)
        throw qor::Error(QStringLiteral("Tập tin \"%1\" quá lớn (%2 MB). Tập tin từ thiết bị chỉ được phép tối đa %3 MB.")
                             .arg(info.fileName(), Format(QStringLiteral("%.1f"), {double(info.size()) / (1024 * 1024)}),
                                  QString::number(kDeviceFileMaxBytes / (1024 * 1024))));
    if (info.suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0)
        return readWorkbook(AFileName);
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw qor::Error(QStringLiteral("Không mở được tập tin \"%1\": %2").arg(info.fileName(), file.errorString()));
    const QByteArray bytes = file.readAll();
    // A text file holds no zero bytes; one that does is no scanner's list (or is UTF-16).
    if (bytes.contains('\0'))
        throw qor::Error(QStringLiteral("Tập tin \"%1\" không phải là tập tin văn bản CSV.").arg(info.fileName()));
    return readText(bytes);
}
