#pragma once
// The spreadsheet extensions of SQL turned into plain SQL for the data source queried:
// VALUESTOCOLUMNS (short VTC) pivots every distinct value of a field into an aggregate column;
// FIELDIF is a conditional, optionally aggregated expression with an alias. The dialect follows
// the data-source kind: IIF, backquoted aliases and #MM/dd/yy# dates for workbooks and other
// file sources; CASE WHEN and quoted dates for the servers.
//
// Texts taken from data (the pivot's values) are quoted with their single quotes doubled (and
// their backslashes for MySQL), and
// an alias never carries the dialect's alias quote, so a value cannot end a literal early.
#include "util/sheet/QorSheetConnections.h"

#include <QDateTime>
#include <QStringList>

// A text as a quoted SQL literal of the source's dialect: its single quotes doubled, and for
// MySQL its backslashes doubled too.
QString SqlTextLiteral(const QString &AText, TDataSourceKind AKind);
// A value's text as the translation writes it: numbers with "." and up to 15 digits, dates as
// dd/MM/yyyy.
QString SqlValueText(const QVariant &AValue);

// 1-based position of the word at or after AFrom whose neighbours are the text's ends or
// blanks (space, tab, CR, LF); 0 when none. Callers pass upper-cased text and word.
int FindSqlWord(const QString &AWord, const QString &AText, int AFrom);
QString GetFromClause(const QString &ASQL);
QString GetWhereClause(const QString &ASQL);

// SUM(x), MIN(x), MAX(x), AVG(x), COUNT(x), AVERAGE(x): the name into AAggregate and x into AExpr.
bool SplitAggregate(QString &AExpr, QString &AAggregate);

QString DateQuote(TDataSourceKind AKind);
QString DateFormatForKind(TDataSourceKind AKind, const QString &ATimeFormat);
QString DateLiteral(TDataSourceKind AKind, const QString &ATimeFormat, const QDateTime &ADate);
// A date written with a format of the d/m/y/h/n/s letters the workbooks use ("MM/dd/yy",
// "dd/mm/yyyy hh:nn"); mm after an hour or before seconds is minutes. Text in quotes stays.
QString FormatDateText(const QString &AFormat, const QDateTime &ADate);

QString FieldIfExpr(TDataSourceKind AKind, QString ACondition, const QString &AThen, const QString &AElse, QString AAggregate,
                    QString AAlias);

// ADO's field types of dates and texts; every other type counts as a number.
bool IsDateFieldType(int AType);
bool IsTextFieldType(int AType);

// The translated SQL: each VALUESTOCOLUMNS, FIELDIF and VTC call replaced; a RANGE call is left
// for the range resolution. The pivot asks the connection for the distinct values.
QString ConvertToSql(const QString &ASQL, const AdoConnection &AConnection);
