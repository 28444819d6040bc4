#pragma once
// Dates as the program's texts show and read them, and the elapsed-time test.
#include <QDateTime>
#include <QString>

// The date in the program's short date format (FormatSettings().ShortDateFormat, "/" standing
// for the date separator). A format with a two-digit year writes a year that would read back in
// another century with all its digits, so that what is written always reads back as the date.
QString ShortDateText(const QDate &date);
// A date as a line's cell shows it, and as the line's save reads it back: the short date; empty
// for no date.
QString CellDateText(const QDate &date);

// The platform's text of a date-time: the short date, then a blank and the long time when the
// time of day is not midnight; the time alone on the day-number zero (30 December 1899).
QString DateTimeText(const QDateTime &value);
// A time of day in the program's long time format, midnight too.
QString TimeText(const QTime &value);

// The date a text gives read as day, month, year ("25-12-2024"; the program's date separator
// is read as well as "-"). Two numbers give a day of the current year; a year of one or two
// digits is taken within 50 years before and after this year. A text that is no date raises
// qor::Error. The program's format settings are not changed, so any thread may call it.
QDateTime StrToDateDMY(const QString &text);

// Whether at least seconds whole seconds (a value below 1 counts as 1) lie between moment and
// now, in either direction.
bool SecondsElapsed(int seconds, const QDateTime &moment,
                    const QDateTime &now = QDateTime::currentDateTime());
