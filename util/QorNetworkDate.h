#pragma once
// Dates as Internet mail and HTTP headers write them.
#include <QDateTime>
#include <QString>

// The date-time a header text gives: "Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94
// 08:49:37 GMT", "Sun Nov  6 08:49:37 1994", with or without the day name, with a time of
// "hh:mm[:ss]" and an optional AM or PM. The time zone after the time is not applied: the
// date-time comes back as written. A text that cannot be read gives the day-number zero,
// 30 December 1899 0:00, not an error.
QDateTime InternetToDateTimeSafecall(const QString &text);
