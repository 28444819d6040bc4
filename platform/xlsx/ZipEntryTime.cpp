/*
 * Turns a date and time into minizip's entry information, clamped first so that the fields stay
 * inside the DOS range.
 */
#include "platform/xlsx/ZipEntryTime.h"

namespace xlsx {

zip_fileinfo ZipEntryInfo(const QDateTime &AWhen)
{
    static const QDateTime first(QDate(1980, 1, 1), QTime(0, 0));
    static const QDateTime last(QDate(2107, 12, 31), QTime(23, 59, 58));
    // A time in 1975 becomes 1 January 1980, 00:00. The upper bound ends at second 58 because DOS
    // seconds go in twos.
    const QDateTime at = qBound(first, AWhen.toLocalTime(), last);
    const QDate date = at.date();
    const QTime time = at.time();
    zip_fileinfo info{};
    info.tmz_date.tm_year = uInt(date.year());
    info.tmz_date.tm_mon = uInt(date.month() - 1); // counted from 0, as struct tm counts
    info.tmz_date.tm_mday = uInt(date.day());
    info.tmz_date.tm_hour = uInt(time.hour());
    info.tmz_date.tm_min = uInt(time.minute());
    info.tmz_date.tm_sec = uInt(time.second());
    return info;
}

} // namespace xlsx
