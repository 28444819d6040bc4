#pragma once
// Small voucher workbook templates written for tests with libxlsxwriter: sheets of cells by their
// A1 address, and names local to a sheet (SCREENTYPE, DETAILS_STARTROW) as a template declares
// them.
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

namespace testsupport {

struct TemplateSheet
{
    QString name;
    QMap<QString, QVariant> cells;       // "B3" -> QString, double or QDate (written as a day)
    QMap<QString, QString> names;        // local name -> its formula ("=\"2,6\"", "=Sheet1!$B$12")
};

// Writes the sheets as an .xlsx file; raises std::runtime_error when that fails.
void WriteTemplateWorkbook(const QString &path, const QList<TemplateSheet> &sheets);

} // namespace testsupport
