#pragma once
// An ini file with the behaviour of the Windows profile-file functions, which the program's
// settings files were written for:
// - sections and keys are found without regard to case; the first of duplicates wins;
// - white space around keys and values is dropped, and a value wrapped in matching quotes
//   loses them;
// - the file is read afresh for every operation and written at once, so two programs (or two
//   forms) sharing it see each other's changes;
// - order, comments (';') and blank lines are kept when a value is written; a new key goes at
//   the end of its section, a new section at the end of the file;
// - reading takes UTF-8 (with or without a byte-order mark), UTF-16 with a byte-order mark, or,
//   when the bytes are not UTF-8, the 8-bit code page; writing is UTF-8 (see SetEncoding for
//   files whose values are 8-bit texts).
// Writes replace the file in one step, so a failure never leaves half a file.
#include "platform/ini/IniText.h"

#include <QDateTime>
#include <QFileDevice>
#include <QString>
#include <QStringList>

class TIniFile
{
public:
    explicit TIniFile(const QString &fileName);

    const QString &FileName() const { return FFileName; }

    // Permissions a newly created file gets (an existing file keeps its own); readable and
    // writable by its owner only unless set: settings files hold passwords.
    void SetNewFilePermissions(QFileDevice::Permissions permissions) { FNewFilePermissions = permissions; }
    // How the file stores its characters (ini::Encoding::Utf8 unless set).
    void SetEncoding(ini::Encoding encoding) { FEncoding = encoding; }

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Integers as decimal text, or hexadecimal as "$1F" or "0x1F"; anything else gives the default.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    // Numbers with '.' or ',' as decimal separator.
    double ReadFloat(const QString &section, const QString &key, double defaultValue) const;
    // A date as a day number counted from 30 December 1899, the fraction being the time of day.
    QDateTime ReadDateTime(const QString &section, const QString &key, const QDateTime &defaultValue) const;

    // The writers raise qor::Error when the file cannot be written.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);   // "1" or "0"
    void WriteFloat(const QString &section, const QString &key, double value); // '.' decimals
    void WriteDateTime(const QString &section, const QString &key, const QDateTime &value);

    QStringList ReadSections() const;
    QStringList ReadSection(const QString &section) const;        // the keys
    QStringList ReadSectionValues(const QString &section) const;  // "key=value" lines
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &key);
    void UpdateFile() {}                                           // every write is on disk already

    // Day numbers: days since 30 December 1899, the time of day as the fraction. Before that day
    // the whole part counts back and the fraction still gives the time: -1.25 is 29 December
    // 1899 06:00. Date-times come back as calendar values (qor::CalendarDateTime).
    static double DateTimeToDayNumber(const QDateTime &value);
    static QDateTime DayNumberToDateTime(double dayNumber);

private:
    ini::IniText Load() const { return ini::IniText::load(FFileName, FEncoding); }

    QString FFileName;
    QFileDevice::Permissions FNewFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ini::Encoding FEncoding = ini::Encoding::Utf8;
};
