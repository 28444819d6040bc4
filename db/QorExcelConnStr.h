#pragma once
// The connection strings of spreadsheet workbooks, chosen by the file's extension (compared with
// letter case: ".xls" for the old format, ".xlsx", ".xlsm", ".xlsb" and the like for the new).
#include <QString>

// The connection string of the workbook; empty for any other extension.
QString GetExcelConnStr(const QString &AFileName);

// The same with "%s" where the file name stands; only the extension of AFileName is used.
QString GetExcelConnStrFormat(const QString &AFileName);
