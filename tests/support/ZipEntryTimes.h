#pragma once
// The date and time each entry of a zip file carries, as the zip library reads it back.
#include <QDateTime>
#include <QList>
#include <QString>

namespace qortest {

struct ZipEntryTime
{
    QString Name;
    int Year = 0, Month = 0, Day = 0; // as stored; month and day 1-based, 0 where the file holds 0
    QDateTime At;                     // local time; invalid when the stored date is no date
};

// Every entry of the file in its order; empty when the file is no zip.
QList<ZipEntryTime> ReadZipEntryTimes(const QString &path);

// Fails the test for each entry whose date is no date (a year before 2020 counts as none: the
// zero date reads as 1980) or lies outside [from - 2 s, to] (the format keeps even seconds only);
// what names the file in the failure.
void ExpectZipEntriesWrittenBetween(const QString &path, const QDateTime &from, const QDateTime &to, const char *what);

} // namespace qortest
