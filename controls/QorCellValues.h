#pragma once
// How the search list and the column conditions read one cell of a row: its kind, its text and
// its value as a number. Dates are day numbers (days since 30 December 1899, the time as the
// fraction). No state: any thread may call these, as long as the format settings stay unchanged
// while they run.
#include <QString>
#include <QVariant>

// The last day number a date may have (31 December 9999); dates and floating values strictly
// between 0 and this one may also be read as dates.
inline constexpr double MaxDayNumber = 2958465;

bool IsEmptyCell(const QVariant &AValue);
bool IsStringCell(const QVariant &AValue);
bool IsDateCell(const QVariant &AValue);
bool IsFloatCell(const QVariant &AValue);
// A date or floating cell whose value lies between 0 and MaxDayNumber (both excluded).
bool IsDayNumberCell(const QVariant &AValue);

// The platform's text of the value (VarToStr); a time alone as the time of day zero.
QString CellText(const QVariant &AValue);
// A date or floating cell written as date and time (DateTimeText of its day number).
QString CellDateTimeText(const QVariant &AValue);

// The value as a number: integers, floating values, Booleans, and dates as day numbers. False
// for texts, empty and error cells.
bool CellNumber(const QVariant &AValue, double &ANumber);

// A criterion text as the number a cell is compared with: a date and time (as its day number)
// when AAsDate is set and the text holds the date separator, or whenever it holds the time
// separator; else a number with the program's separators. False when it cannot be read.
bool CriterionNumber(const QString &AText, bool AAsDate, double &ANumber);
