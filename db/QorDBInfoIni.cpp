/*
 * Moves the record of a backup between a TQorDBInfo and section DBINFO of an ini file, and derives
 * that file's name from the dump's name. Saving and loading open the file through one helper, so
 * both sides agree on the single-byte encoding, and only COMPANY is converted on the way. A
 * std::exception from the ini or conversion code ends as a false result instead of reaching the
 * caller.
 */
#include "db/QorDBInfoIni.h"

#include "platform/ini/IniFile.h"
#include "util/QorVietnamese.h"

#include <QFileInfo>

namespace {

const QString kDbInfoSection = QStringLiteral("DBINFO");

// The company name is VNI text, one byte per character, as every program that reads backups
// expects; the other values are plain ASCII.
TIniFile infoFile(const QString &fileName)
{
    TIniFile ini(fileName);
    ini.SetEncoding(ini::Encoding::SingleByte);
    return ini;
}

} // namespace

bool SaveDBInfoToIni(const QString &AFileName, const TQorDBInfo &AInfo)
{
    try {
        TIniFile ini = infoFile(AFileName);
        ini.WriteString(kDbInfoSection, QStringLiteral("VERSION"), AInfo.VERSION);
        ini.WriteString(kDbInfoSection, QStringLiteral("APPCODE"), AInfo.APPCODE);
        ini.WriteString(kDbInfoSection, QStringLiteral("APPVERSION"), AInfo.APPVERSION);
        ini.WriteDateTime(kDbInfoSection, QStringLiteral("DATE"), AInfo.DATE);
        ini.WriteDateTime(kDbInfoSection, QStringLiteral("BACKUPDATE"), AInfo.BACKUPDATE);
        ini.WriteString(kDbInfoSection, QStringLiteral("COMPANY"), UnicodeToVniStr(AInfo.COMMAPNY));
        ini.WriteString(kDbInfoSection, QStringLiteral("USER"), AInfo.USER);
    } catch (const std::exception &) {
        return false;
    }
    // Having raised nothing is not enough: the file must also be on disk, and a folder of that
    // name does not count.
    return QFileInfo(AFileName).isFile();
}

bool LoadDBInfoFromIni(const QString &AFileName, TQorDBInfo &AInfo)
{
    // Cleared before anything can fail, so after a false result the record holds the keys read up
    // to the failure and defaults for the rest, never values of an earlier load.
    AInfo = TQorDBInfo();
    try {
        const TIniFile ini = infoFile(AFileName);
        const QDateTime dayZero = TIniFile::DayNumberToDateTime(0);
        AInfo.VERSION = ini.ReadString(kDbInfoSection, QStringLiteral("VERSION"), QString());
        AInfo.APPCODE = ini.ReadString(kDbInfoSection, QStringLiteral("APPCODE"), QString());
        AInfo.APPVERSION = ini.ReadString(kDbInfoSection, QStringLiteral("APPVERSION"), QString());
        AInfo.DATE = ini.ReadDateTime(kDbInfoSection, QStringLiteral("DATE"), dayZero);
        AInfo.BACKUPDATE = ini.ReadDateTime(kDbInfoSection, QStringLiteral("BACKUPDATE"), dayZero);
        AInfo.COMMAPNY = VniToUnicodeStr(ini.ReadString(kDbInfoSection, QStringLiteral("COMPANY"), QString()));
        AInfo.USER = ini.ReadString(kDbInfoSection, QStringLiteral("USER"), QString());
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

QString ChangeFileExtText(const QString &AFileName, const QString &ANewExt)
{
    // Only the last part of the path has the extension: a folder named "x.qrd" stays as it is.
    const qsizetype slash = std::max(AFileName.lastIndexOf(u'/'), AFileName.lastIndexOf(u'\\'));
    const qsizetype dot = AFileName.lastIndexOf(u'.');
    // Also covers a name with neither mark, where both are -1. In "C:/a.b/dump" the dot is at 4
    // and the slash at 6, so the dot belongs to the folder and the name stays as it is.
    if (dot <= slash)
        return AFileName;
    return AFileName.left(dot) + ANewExt;
}
