#include "shell/QorSysInfo.h"

#include "controls/QorMsgBox.h"
#include "db/QorTypes.h"
#include "platform/win/NativePath.h"
#include "platform/win/WinMessages.h"
#include "shell/QorAppIdentity.h"
#include "shell/QorSessionInfo.h"
#include "util/QorFiles.h"
#include "util/QorUtilsPaths.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString withTrailingSlash(const QString &folder)
{
    QString f = QDir::cleanPath(folder);
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}

// The settings file of a folder; an existing file is found in any letter case ("SysInfo.ini"
// copied from Windows).
QString settingsFileIn(const QString &folder)
{
    return win::NativePath(folder + QString::fromUtf16(SysInfoFileBaseName));
}

void useFolder(const QString &folder)
{
    SessionInfo[SettingsFolder] = folder;
    SessionInfo[SettingsFilePath] = settingsFileIn(folder);
}

// The program folder's file becomes the per-user copy. The copy replaces the old one in one step,
// so a failed copy leaves the user's file as it was; the copy is the user's alone.
void copySettings(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = source.readAll();
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return;
    target.setPermissions(kOwnerOnly);
    if (target.write(bytes) == bytes.size())
        target.commit();
    else
        target.cancelWriting();
}

// A newer file in the program folder replaces the per-user copy (how an administrator hands
// settings to every user); a missing per-user copy is taken from the program folder.
void refreshUserCopy(const QString &programFile, const QString &userFile)
{
    if (!QFileInfo::exists(programFile))
        return;
    if (!QFileInfo::exists(userFile)) {
        copySettings(programFile, userFile);
        return;
    }
    const bool samePath = QFileInfo(programFile).canonicalFilePath() == QFileInfo(userFile).canonicalFilePath();
    if (!samePath && GetFileDateTime(programFile) > GetFileDateTime(userFile))
        copySettings(programFile, userFile);
}

} // namespace

TSysInfoPlaces TSysInfoPlaces::Default()
{
    return {QCoreApplication::applicationDirPath(), GetRoamingUserAppDataPath()};
}

TIniFile SysInfoIni()
{
    TIniFile ini(SessionInfo[SettingsFilePath].toString());
    ini.SetNewFilePermissions(kOwnerOnly);
    return ini;
}

bool TestSysInfoFile()
{
    try {
        TIniFile ini = SysInfoIni();
        SessionInfo[lrSpreadsheetConnStr] = ini.ReadString(QStringLiteral("DATABASE"), QStringLiteral("CONNSTR"), QString());
        ini.WriteDateTime(QStringLiteral("LOGIN"), QStringLiteral("DATE"), QDateTime(QDate::currentDate(), QTime(0, 0)));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool LocateSysInfoFile()
{
    return LocateSysInfoFile(TSysInfoPlaces::Default());
}

bool LocateSysInfoFile(const TSysInfoPlaces &APlaces)
{
    const QString programFolder = withTrailingSlash(APlaces.ProgramFolder);
    SessionInfo[ProgramFolder] = programFolder;
    useFolder(programFolder);
    if (!TestSysInfoFile()) {
        const QString userFolder = withTrailingSlash(APlaces.RoamingFolder + QStringLiteral("/Tavrin/")
                                                     + AppIdentity().AppShortName);
        bool made = false;
        try {
            made = DirectoryExists(userFolder) || ForceDirectories(userFolder);
        } catch (const std::exception &) {
        }
        if (!made) {
            MsgBox(QStringLiteral("Chương trình không tạo được thư mục lưu thông tin tại \"%1\". Xin hãy liên hệ với "
                                  "quản trị hệ thống để thiết lập trên Hệ điều hành.")
                       .arg(QDir::toNativeSeparators(userFolder)),
                   win::MB_ICONERROR);
            return false;
        }
        useFolder(userFolder);
        try {
            refreshUserCopy(settingsFileIn(programFolder), SessionInfo[SettingsFilePath].toString());
        } catch (const std::exception &) {
            // The user's own copy, or a new one, serves as well.
        }
        if (!TestSysInfoFile()) {
            MsgBox(QStringLiteral("Thư mục chương trình không thể lưu dữ liệu."), win::MB_ICONERROR);
            return false;
        }
    }
    SysInfoFileName = SessionInfo[SettingsFilePath].toString();
    return true;
}
