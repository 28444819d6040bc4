#pragma once
// The spreadsheet "application" the plan-product forms share: the workbooks they have opened,
// held in memory and found again by file name. Where the system was written against a
// spreadsheet program running on the desktop, this holder of workbook files takes its place.
#include "db/QorDatabase.h"
#include "platform/office/Workbook.h"

// Whether the holder exists.
bool IsExcelAppAlive();
// Makes the holder when there is none; true.
bool ConnectExcelApp();
// The workbook of the file: the one already open with that file name (without its folder, in
// any letter case), else the file opened now. Null without the holder or when the file cannot be
// read: the error is not shown, AWhy (when given) takes the reader's reason.
office::Workbook *GetExcelWorkbook(const QString &AFileName, QString *AWhy = nullptr);
// Forgets the holder and its workbooks.
void ReleaseExcelApp();

// The name of a user's edited plan workbook (AUserFile) or of its template; empty when none.
QString GetExcelUserName(TQorConnection &AConnection, int AID, bool AUserFile);
