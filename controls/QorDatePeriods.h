#pragma once
// Months, quarters and years as first and last dates, and two dates back as a Vietnamese period
// caption ("Tháng 2 năm 2024", "Năm 2023", "Ngày 01/03/2024 đến 15/03/2024").
#include <QDate>
#include <QDateTime>
#include <QString>

QDate FirstDateOfMonth(const QDate &ADate);
QDate LastDateOfMonth(const QDate &ADate);
int DaysInMonthOf(const QDate &ADate);
// AMonth 1 to 12.
QDate LastDateOfAMonth(int AMonth, int AYear);
// 1 for months 1-3, 2 for 4-6, 3 for 7-9, 4 for any other value.
int QuarterOfMonth(int AMonth);
// AQuarter 1 to 4.
QDate QuarterBeginDate(int AQuarter, int AYear);
QDate QuarterEndDate(int AQuarter, int AYear);
// 23:59:59.999 of the month's last day; month 0 is December of the year before.
QDateTime EndOfMonthDate(int AYear, int AMonth);

// The year number for 1 January to 31 December of the begin date's year, the month number for
// the first to the last day of one month, else 0. A time of day never matches.
int GetPeriodKind(const QDateTime &ABegin, const QDateTime &AEnd);
int GetPeriodKind(const QDate &ABegin, const QDate &AEnd);

// The period's caption; without AUpperFirst it starts in lower case ("tháng 2 năm 2024").
QString GetPeriodText(bool AUpperFirst, const QDateTime &ABegin, const QDateTime &AEnd);
QString GetPeriodText(bool AUpperFirst, const QDate &ABegin, const QDate &AEnd);
