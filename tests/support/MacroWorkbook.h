#pragma once
// A macro-enabled workbook written part by part, as a spreadsheet program saves one: sheet
// "Kế hoạch" with A1 = 2 and B1 = A1*2 (shown 4) in a bold red font, the defined name HeSo, a
// macro project, and optionally a calculation chain. And the parts of any package read back, to
// compare a file before and after a save.
#include <QByteArray>
#include <QMap>
#include <QString>

namespace qortest {

// The workbook's parts by name, for a test that changes one before writing them.
QMap<QByteArray, QByteArray> MacroWorkbookParts(bool withCalcChain = false);
// Writes the parts as a package to the file; answers the file.
QString WritePackage(const QString &file, const QMap<QByteArray, QByteArray> &parts);
// Writes the workbook to the file (an .xlsm); answers the file.
QString WriteMacroWorkbook(const QString &file, bool withCalcChain = false);

// Every part of the package by name, expanded.
QMap<QString, QByteArray> PackageParts(const QString &file);

// When `after` is `before` with one run of text inserted, that run; else "<changed>".
QByteArray InsertedRun(const QByteArray &before, const QByteArray &after);

} // namespace qortest
