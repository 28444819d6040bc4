#pragma once
// Plain functions every form uses to build SQL text and to read single values: row counts, the
// next AUTO_INCREMENT value and the last inserted ID, the ID field names of the catalog kinds,
// the literal builders for dates, times, IDs and texts, the account joins and filters, and the
// one-row lookups; and the globals that tell them the working company, period and the signed-in
// user's lists.
//
// Table names go through SqlIdent; field lists, conditions and whole SELECT texts are the
// program's own text and are pasted as given (values inside them must already have passed the
// guards of util/SqlGuards.h or the builders below).
//
// The lookups that run their statement through TQorConnection::Execute raise dac::DbError when
// the statement fails, instead of reading a result that does not exist: a lookup never turns a
// failure into a normal-looking answer.
#include "db/QorDatabase.h"
#include "db/QorTypes.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>

struct QMetaObject;

// ---------------------------------------------------------------------------------------------
// Globals, written at sign-in and whenever the user changes company or period
// ---------------------------------------------------------------------------------------------

extern int CurrentPeriodID;
extern int CurrentCompanyID;
extern QString CurrentCompanyName;
extern QString UserGroupIDList;     // the user's group IDs, comma-separated
extern QString UserCompanyIDList;   // companies linked to the user's groups (the working one when none)
extern QString UserStockIDList;     // stocks linked to the user's groups
// The card-company links are on; when false GetCheckCompany answers 0 and the links are not read.
inline constexpr bool UseCardCompanyLinks = true;

// ---------------------------------------------------------------------------------------------
// Running a SELECT
// ---------------------------------------------------------------------------------------------

// Runs the SELECT through AConnection.Execute and hands back its open query, on the first row.
// Raises dac::DbError with the server's message when the statement fails.
std::unique_ptr<TQorQuery> ExecuteOrRaise(TQorConnection &AConnection, const QString &ASQL);

// The names of the columns a table of the connection's database has now, in upper case (empty when
// there is no such table). For statements that must fit the structure version they meet.
QStringList TableColumnNames(TQorConnection &AConnection, const QString &ATable);

// The width in characters of each text column of a table of the connection's database, by
// column name in upper case: what a value may hold without the server cutting it.
QMap<QString, int> TableColumnWidths(TQorConnection &AConnection, const QString &ATable);

// ---------------------------------------------------------------------------------------------
// Counting and identity
// ---------------------------------------------------------------------------------------------

// "select count(*) from `table` " followed by the condition exactly as given (normally a WHERE
// clause, or nothing), run through the connection's Execute whichever kind of connection it is.
// 0 when nothing comes back. Errors reach the caller.
int GetRecordCount(TQorConnection &AConnection, const QString &ATableName,
                   const QString &ACondition = QString());

// The table's next AUTO_INCREMENT value in the connection's database (0 when it has none).
qint64 GetNextAutoIncrement(TQorConnection &AConnection, const QString &ATableName);

// The last ID the server inserted on this connection.
qint64 GetLastInsertID(TQorConnection &AConnection);

// The number of rows, counted by walking the data set; leaves it on its first row.
int GetDataSetRowCount(dac::DataSet &ADataSet);

// ---------------------------------------------------------------------------------------------
// Field names and catalog kinds
// ---------------------------------------------------------------------------------------------

// The catalog kind of an ID field name (exact case); every name beginning with "ACCOUNT_" is an
// account, every name beginning with "UNIT_" a unit. ctUnknown for other names.
TQorCardType GetCardTypeByFieldName(const QString &AFieldName);

// The ID field name of a catalog kind ("CUSTOMER_ID"); empty for kinds that have none.
QString GetFieldNameByCardType(TQorCardType ACardType);

// The card form class of a kind: none for every kind; the form classes come from the command
// tables of the application shell.
const QMetaObject *GetCardFormClass(TQorCardType ACardType);

// ---------------------------------------------------------------------------------------------
// SQL literals and fragments (never raise)
// ---------------------------------------------------------------------------------------------

// 'yyyy/mm/dd' or, with the time, 'yyyy/mm/dd hh:mm:ss' (24-hour) of the value's calendar date
// and time, also where the machine's time zone skips that hour; NULL for a value without a date
// and for the zero moment 1899-12-30 00:00:00 (a time on that day is written). The separators
// are always "/" and ":", whatever the display settings.
QString DateToSqlStr(const QDateTime &AValue, bool AWithTime);

// The text read as a date (with the time: a date and an optional time, or a time alone on
// 30 December 1899) in the display settings' date order and separators, then written as
// DateToSqlStr does; NULL for an empty text or a text that is not a date.
QString StrDateToSqlStr(const QString &AText, bool AWithTime);

// 'hh:mm:ss'; NULL for midnight (the zero time) and for an invalid time.
QString TimeToSqlStr(const QTime &AValue);

// The ID's digits (the value read as unsigned 32-bit), NULL for 0; with the comparison flag "=N"
// or "IS NULL", ready to follow a column name.
QString IntToSqlStr(quint32 AID, bool AIsCompare);

// With the quoting flag: NULL for a text that is empty or blank, else the escaped text between
// double quotes. Without it: the escaped text alone, for a caller that quotes it itself.
QString StrToSqlStr(const QString &AText, bool AQuoted);

// The two joins of the account tables (lines separated by CR LF):
//   J JOIN tblaccount [AS A]        ON F = A.ID
//   J JOIN tblaccountcat [AS C]     ON A.ACCOUNTCAT_ID = C.ID
// An empty alias adds no AS and the ON clauses name the table itself. Program text only.
QString GetAccountJoinSql(const QString &AIDField, const QString &AJoinWord,
                          const QString &AAccountAlias = QString(), const QString &ACatAlias = QString());

// "F IN (23,24,25,26)": the inventory account categories.
QString GetInventoryAccountCatFilter(const QString &AField);
// "F IN (4,20)".
QString GetAccountCatFilter4And20(const QString &AField);
// "F IN (5,6,21)".
QString GetAccountCatFilter5And6And21(const QString &AField);
// "4,20".
QString GetAccountCatList4And20();

// ---------------------------------------------------------------------------------------------
// One-row lookups
// ---------------------------------------------------------------------------------------------

// "SELECT fields FROM table WHERE condition " [+ " LIMIT 0,1"]. True when a row came back; then
// AValues holds its fields in order. Otherwise AValues is left as it was.
bool GetFieldValues(TQorConnection &AConnection, const QString &ATable, const QString &AFields,
                    const QString &ACondition, TQorArrayVariant &AValues, bool AFirstRowOnly);

// The first row of a SELECT into AValues. With field names (comma-separated, blanks skipped)
// those fields are appended in order and their number answered; without, the array becomes all
// fields of the row. 0 and AValues untouched when there is no row. A name the result does not
// have raises.
int GetRowValues(TQorConnection &AConnection, const QString &ASQL, TQorArrayVariant &AValues,
                 const QString &AFieldNames = QString());

// The named field (the first when the name is empty) of the first row; 0 when there is no row.
double GetSqlFloat(TQorConnection &AConnection, const QString &ASQL, const QString &AFieldName = QString());

// The Null value: a QVariant that is valid but null (isValid() true, isNull() true), told apart
// from the unassigned value, the invalid QVariant.
QVariant SqlNullValue();

// The same as a value. No row gives the unassigned value (an invalid QVariant); a row whose field
// is NULL gives SqlNullValue(), so "no such record" and "no value in it" stay apart.
QVariant GetSqlValue(TQorConnection &AConnection, const QString &ASQL, const QString &AFieldName = QString());
