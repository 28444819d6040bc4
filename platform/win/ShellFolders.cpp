/*
 * Answers folder numbers with paths taken from Qt's standard locations, the home folder and
 * XDG_CONFIG_DIRS. The results differ in their ending: SpecialFolderPath strips trailing slashes,
 * so a caller must add a separator before a name, while TempPath and SystemDirectory end in one.
 */
#include "platform/win/ShellFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace win {
namespace {

QString writable(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

QString allUsersConfig()
{
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    const QString first = dirs.section(u':', 0, 0);
    // An unset variable, or one that begins with ":", gives an empty first entry; /etc/xdg is the
    // default of the XDG specification.
    return first.isEmpty() ? QStringLiteral("/etc/xdg") : first;
}

QString withoutTrailingSlash(QString path)
{
    // The size test keeps the root folder "/" from becoming an empty text.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

QString SpecialFolderPath(int csidl)
{
    QString path;
    // With a flag, 0x801A & 0xFF leaves 0x1A, the roaming application data.
    switch (csidl & 0xFF) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: path = writable(QStandardPaths::DesktopLocation); break;
    case CSIDL_PERSONAL: path = writable(QStandardPaths::DocumentsLocation); break;
    case CSIDL_MYMUSIC: path = writable(QStandardPaths::MusicLocation); break;
    case CSIDL_MYVIDEO: path = writable(QStandardPaths::MoviesLocation); break;
    case CSIDL_MYPICTURES: path = writable(QStandardPaths::PicturesLocation); break;
    case CSIDL_APPDATA: path = writable(QStandardPaths::GenericConfigLocation); break;
    case CSIDL_LOCAL_APPDATA: path = writable(QStandardPaths::GenericDataLocation); break;
    case CSIDL_INTERNET_CACHE: path = writable(QStandardPaths::GenericCacheLocation); break;
    case CSIDL_COMMON_APPDATA: path = allUsersConfig(); break;
    case CSIDL_PROFILE: path = QDir::homePath(); break;
    default: break;
    }
    return withoutTrailingSlash(path);
}

QString TempPath()
{
    const QString path = QDir::tempPath();
    return path.endsWith(u'/') ? path : path + u'/';
}

QString SystemDirectory()
{
    return QStringLiteral("/usr/bin/");
}

} // namespace win
