#pragma once
// Workbook packages written part by part, as a hostile or damaged file would come: sheets
// "Sheet1", "Sheet2" … with the XML bodies given, and the shared strings when given.
#include <QByteArray>
#include <QList>
#include <QString>

namespace qortest {

// Writes the package to the file; answers the file. sheetBodies: what each <worksheet> holds.
QString WriteXlsxPackage(const QString &file, const QList<QByteArray> &sheetBodies, const QByteArray &sharedStrings = {});

} // namespace qortest
