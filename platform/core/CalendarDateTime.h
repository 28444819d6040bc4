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

// The date at the time of day (midnight for an invalid time); an invalid date gives the null
// QDateTime.
QDateTime CalendarDateTime(const QDate &date, const QTime &time);

} // namespace qor
