/*
 * Reads back the timestamp of each entry in a zip file and checks that it is a real date from the
 * time the file was written. The reader keeps the raw year, month and day beside the combined
 * date-time, so that a failure message can still show a stored date that is impossible.
 */
#include "support/ZipEntryTimes.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unzip.h>

namespace qortest {

QList<ZipEntryTime> ReadZipEntryTimes(const QString &path)
{
    QList<ZipEntryTime> entries;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return entries;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[1024] = {};
        // An entry whose header cannot be read ends the walk; the entries gathered before it are
        // still returned.
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        ZipEntryTime entry;
        entry.Name = QString::fromUtf8(name);
        entry.Year = int(info.tmu_date.tm_year);
        entry.Month = int(info.tmu_date.tm_mon) + 1; // the library counts months from 0
        entry.Day = int(info.tmu_date.tm_mday);
        const QDate date(entry.Year, entry.Month, entry.Day);
        const QTime time(int(info.tmu_date.tm_hour), int(info.tmu_date.tm_min), int(info.tmu_date.tm_sec));
        // At stays a null QDateTime for an impossible date, such as month 0, and callers test it
        // with isValid().
        if (date.isValid() && time.isValid())
            entry.At = QDateTime(date, time);
        entries.append(entry);
    }
    unzClose(zip);
    return entries;
}

void ExpectZipEntriesWrittenBetween(const QString &path, const QDateTime &from, const QDateTime &to, const char *what)
{
    const QList<ZipEntryTime> entries = ReadZipEntryTimes(path);
    EXPECT_FALSE(entries.isEmpty()) << what << ": no entries read";
    for (const ZipEntryTime &e : entries) {
        const std::string stored = QStringLiteral("%1-%2-%3").arg(e.Year).arg(e.Month).arg(e.Day).toStdString();
        EXPECT_TRUE(e.Year >= 2020 && e.Month >= 1 && e.Month <= 12 && e.Day >= 1 && e.Day <= 31 && e.At.isValid())
            << what << ": " << e.Name.toStdString() << " dated " << stored;
        // An entry written at 10:00:01 can read back as 10:00:00, before from, hence the two
        // seconds of slack at the lower end only.
        EXPECT_TRUE(e.At.isValid() && e.At >= from.addSecs(-2) && e.At <= to)
            << what << ": " << e.Name.toStdString() << " at " << e.At.toString(Qt::ISODate).toStdString() << ", written between "
            << from.toString(Qt::ISODate).toStdString() << " and " << to.toString(Qt::ISODate).toStdString();
    }
}

} // namespace qortest
