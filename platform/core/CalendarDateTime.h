#pragma once
// Dates with a time of day as the program's values carry them: a calendar date and a clock
// reading, with no time zone (what a DATETIME column, a day number or a typed date holds).
//
// They are held in QDateTime as local time, like every QDateTime the program makes, so that they
// compare with the ones made elsewhere. Local time cannot show a reading that the machine's zone
// skips (the hour lost when summer time begins), and Qt calls such a value invalid; there the
// same date and reading are held in UTC instead, so the value is never lost. Read such values
// with date() and time(), which always give the calendar value back.
#include <QDateTime>

namespace qor {

// Day number 0 of the program's stored and typed dates (day numbers count from it), and the same
// day at midnight: what an empty date reads as.
inline const QDate kDayZero(1899, 12, 30);
inline const QDateTime kDayZeroMidnight(kDayZero, QTime(0, 0));

// The date at the time of day (midnight for an invalid time); an invalid date gives the null
// QDateTime.
QDateTime CalendarDateTime(const QDate &date, const QTime &time);

} // namespace qor
