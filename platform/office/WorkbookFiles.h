#pragma once
// Reading and writing workbook files for office::Workbook, chosen by the file's extension.
#include "platform/office/Workbook.h"

namespace office {

// Fills the workbook from the file (.xlsx/.xlsm, .xls, .csv) and sets its full name; qor::Error
// with a clear message for a missing, too large, damaged or unknown file.
void ReadWorkbookFile(const QString &path, const ReadLimits &limits, Workbook &book);
void WriteWorkbookFile(const Workbook &book, const QString &path);

// Shared by the readers: the messages of a refused file.
QString MissingFileText(const QString &path);
QString DamagedFileText(const QString &path);
// Raises when the file is larger than the limit.
void CheckFileSize(const QString &nativePath, const ReadLimits &limits);

// One reader per format.
void ReadXlsFile(const QString &nativePath, Workbook &book);
void ReadCsvFile(const QString &nativePath, Workbook &book);
void ReadXlsxFile(const QString &nativePath, const ReadLimits &limits, Workbook &book);

} // namespace office
