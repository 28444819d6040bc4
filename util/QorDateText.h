#pragma once
// Reading dates and times that users type, in the order and with the separators of a format
// settings record: the order of day, month and year is that of its short date format, the
// separators its DateSeparator and TimeSeparator. Two numbers are a day and a month of the
// current year; a year of one or two digits falls within 50 years of today. A time is hours,
// optional minutes, seconds and milliseconds, with an optional AM/PM (or A/P) mark.
#include "util/QorFormat.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// How far back a year typed with one or two digits may lie.
inline constexpr int TwoDigitYearCenturyWindow = 50;

// The full year of a year typed with one or two digits: the one from TwoDigitYearCenturyWindow
// years before this year up to 49 after it (in 2026 "76" is 1976, "75" is 2075, "99" is 1999). A
// year typed with more digits stays as typed.
int ExpandTwoDigitYear(int year, int digits, int thisYear = QDate::currentDate().year());

// A date alone; false for anything else, surrounding spaces aside.
bool TryStrToDate(const QString &AText, QDate &ADate, const TQorFormatSettings &ASettings = FormatSettings());

// A date with an optional time after it, or a time alone (taken on day zero, 30 December 1899);
// false for anything else.
bool TryStrToDateTime(const QString &AText, QDateTime &AValue,
                      const TQorFormatSettings &ASettings = FormatSettings());
