#pragma once
// Reading and writing workbook files for office::Workbook. A file is read by what it holds (a zip
// package or a compound document), whatever its name.
#include "platform/office/Workbook.h"

namespace office {

// Fills the workbook from the file (.xlsx/.xlsm, .xls, .csv) and sets its full name; qor::Error
// with a clear message for a missing, too large, damaged or unknown file, or a binary workbook
// (what an .xlsb holds; a package of another kind named .xlsb is read as what it is).
void ReadWorkbookFile(const QString &path, const ReadLimits &limits, Workbook &book);
void WriteWorkbookFile(const Workbook &book, const QString &path);

// A defined name's formula as a file stores it (the A1 form).
QString StoredNameFormula(const Workbook &book, const DefinedName &name);

// Shared by the readers: the messages of a refused file.
QString MissingFileText(const QString &path);
QString DamagedFileText(const QString &path);
// Raises when the file is larger than the limit.
void CheckFileSize(const QString &nativePath, const ReadLimits &limits);
// Counts the filled cells a reader takes; raises once they pass the limit.
class CellBudget
{
public:
    CellBudget(const QString &nativePath, const ReadLimits &limits) : m_path(nativePath), m_max(limits.maxCells) {}
    void Take();

private:
    QString m_path;
    qint64 m_max;
    qint64 m_taken = 0;
};

// One reader per format.
void ReadXlsFile(const QString &nativePath, const ReadLimits &limits, Workbook &book);
void ReadCsvFile(const QString &nativePath, const ReadLimits &limits, Workbook &book);
void ReadXlsxFile(const QString &nativePath, const ReadLimits &limits, Workbook &book);

} // namespace office
