#pragma once
// Two extensions of the spreadsheet SQL handled before the translation: RANGE(ref [, T|N|D
// [, format]]) names a cell of the workbook, replaced by its value as an SQL literal, by a
// query-parameter mark, or by a piece of spreadsheet formula that splices the cell into an SQL
// string; RECNO() in the select list is a running row-number column, left as a constant 0
// column whose positions the caller fills afterwards.
//
// The host is a sheet of a workbook held in memory: a reference without a sheet is on it. A
// cell's text becomes a quoted literal with its quotes doubled, and a cell marked as a number
// gives a number or else a quoted text, so that no cell can change what the statement does.
#include "platform/office/Range.h"
#include "util/sheet/QorDataSources.h"

#include <QList>

// The text between SELECT and FROM, untrimmed; empty without SELECT.
QString GetSelectList(const QString &ASQL);
// "," or ";" as a formula of this system separates a list (";" where "," is the decimal mark).
QString FormulaListSeparator();
// The spreadsheet formula piece that splices the cell into a double-quoted SQL string.
QString RangeFormulaText(const QString &AReference, const QString &ATypeLetter, const QString &AFormat, TDataSourceKind AKind);

// Every RANGE call replaced; an empty text when a reference names no cell. With AEvaluate the
// cells' values go in as literals; without, the formula pieces (and an empty cell marked N or D
// gets its default value written into it).
QString ConvertRangeFunc(const office::Range &AHost, const QString &ASQL, bool AEvaluate, TDataSourceKind AKind);

// The cells a RANGE call's reference names, on the host's sheet when it names none; a sheet
// name with blanks may stand without quotes.
std::optional<office::CellArea> RangeArgArea(const office::Range &AHost, const QString &AReference);

// Every RANGE call replaced by "?" (or with AAsFormula its formula piece); the references as
// written and their parameter types (9 date, 2 number, -8 text). The number of calls.
int GetRangeFromSql(const office::Range &AHost, TDataSourceKind AKind, QString &ASQL, QStringList &AReferences,
                    QList<int> &ATypes, bool AAsFormula);

// RECNO() items of a select list rewritten as constant 0 columns; their 0-based positions.
int RewriteRecNo(QString &AList, QList<int> &AColumns);
int ApplyRecNo(QString &ASQL, QList<int> &AColumns);
