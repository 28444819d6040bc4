#pragma once
// Query results written into a sheet of a workbook held in memory, and the workbook's defined
// names. RunSqlA runs the query through the shared connection and writes the rows at the
// target, inserting cells below it; RunSqlW runs it through the ODBC form of the source, once,
// or (AUseParameters) kept with its result in the workbook and run again whenever a cell that
// one of its RANGE calls names changes.
// Both can name the result, fill RECNO() columns with running numbers and answer a row count.
#include "platform/office/Range.h"
#include "util/sheet/QorSheetConnections.h"

#include <QStringList>

// The number of records written (0 on any failure); ATarget becomes the whole result. An empty
// AConnection means the target's own workbook file.
int RunSqlA(office::Range &ATarget, const QString &ASQL, const QString &AConnection, const QString &AName, bool AHeader);
// The rows of the result, header included (0 on failure).
int RunSqlW(office::Range &ATarget, const QString &ASQL, const QString &AConnection, const QString &AName, bool AHeader,
            bool AUseParameters);

// A name for an R1C1 reference, in the workbook (ASheet empty) or a sheet; nothing for an
// empty name or one with a blank, and failures are silent.
void CreateName(office::Workbook &ABook, const QString &ASheet, const QString &AName, const QString &ARefersTo);
// The same with a message when the name cannot be given.
void AddName(office::Workbook &ABook, const QString &AName, const QString &ARefersTo);
void DeleleName(office::Workbook &ABook, const QString &ASheet, const QString &AName);
// One name for the range (APrefix) and one per column: from the list's entries, or from the
// column prefix and the column's number.
void CreateAutoNames(const office::Range &ARange, const QStringList &ANames, const QString &APrefix, const QString &AColumnPrefix,
                     bool AHeader);
void CreateAutoNames(const office::Range &ARange, const ado::Recordset &AFields, const QString &APrefix,
                     const QString &AColumnPrefix, bool AHeader);
// Whether a text may stand as a plain range reference (none of # % & ( ) , / ; < = > ? @ \ ^).
bool StrIsExcelName(const QString &AText);
