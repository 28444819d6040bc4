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

// A defined name of the workbook (scope -1) or of one sheet (its index from 0), standing for an
// area ("A1:D20") of the sheet of index `sheet`.
struct XlsName
{
    QString name;
    int scope = -1;
    int sheet = 0;
    QString area;
};

// Writes the sheets (and the names) as an .xls file; raises std::runtime_error when the file
// cannot be written.
void WriteXlsFile(const QString &path, const QList<XlsSheet> &sheets, const QList<XlsName> &names = {});
// The same sheets as an .xlsx file, through the program's own workbook writer.
void WriteXlsxFile(const QString &path, const QList<XlsSheet> &sheets);

} // namespace testsupport
