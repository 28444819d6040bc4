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

// A date alone; false for anything else, surrounding spaces aside.
bool TryStrToDate(const QString &AText, QDate &ADate, const TQorFormatSettings &ASettings = FormatSettings());

// A date with an optional time after it; false for anything else.
bool TryStrToDateTime(const QString &AText, QDateTime &AValue,
                      const TQorFormatSettings &ASettings = FormatSettings());
