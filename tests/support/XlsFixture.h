#pragma once
// A small .xls workbook written byte by byte for tests (or the same sheets as .xlsx): the compound file around one Workbook
// stream of BIFF8 records, with sheets of texts, numbers and dates. Made here so that no
// workbook from elsewhere is needed.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace testsupport {

struct XlsSheet
{
    QString name;
    QList<QVariantList> rows;   // QString, double or QDate cells; an invalid QVariant leaves a cell empty
};

// Writes the sheets as an .xls file; raises std::runtime_error when the file cannot be written.
void WriteXlsFile(const QString &path, const QList<XlsSheet> &sheets);
// The same sheets as an .xlsx file, through the program's own workbook writer.
void WriteXlsxFile(const QString &path, const QList<XlsSheet> &sheets);

} // namespace testsupport
