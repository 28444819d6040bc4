#include "platform/win/Registry.h"

#include "platform/ini/IniFile.h"
#include "platform/win/ShellFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

namespace win {

namespace {

// The default value of a key has no name; the file needs one.
const QString DefaultValueKey = QStringLiteral("@");

QString section(Hive hive, const QString &key)
{
    QString path = key;
    path.replace(u'/', u'\\');
    while (path.startsWith(u'\\'))
        path.remove(0, 1);
    while (path.endsWith(u'\\'))
        path.chop(1);
    const QString root = hive == Hive::CurrentUser ? QStringLiteral("HKEY_CURRENT_USER")
                                                   : QStringLiteral("HKEY_CLASSES_ROOT");
    return path.isEmpty() ? root : root + u'\\' + path;
}

// Profile files take the quotes around a value away: every value is written inside a pair of its
// own, so that one of the value's own quotes survive.
QString quoted(const QString &value)
{
    return u'"' + value + u'"';
}

QString valueKey(const QString &name)
{
    return name.isEmpty() ? DefaultValueKey : name;
}

TIniFile registryFile()
{
    TIniFile file(RegistryFileName());
    file.SetNewFilePermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file;
}

bool ensureFolder()
{
    return QDir().mkpath(QFileInfo(RegistryFileName()).absolutePath());
}

// An ini section exists only with a line in it: a key made empty holds this marker.
const QString KeyMarker = QStringLiteral("@@key");

} // namespace

QString RegistryFileName()
{
    return QDir(SpecialFolderPath(CSIDL_APPDATA)).filePath(QStringLiteral("qorvelmar/registry.ini"));
}

bool RegKeyExists(Hive hive, const QString &key)
{
    return QFile::exists(RegistryFileName()) && registryFile().SectionExists(section(hive, key));
}

bool RegCreateKey(Hive hive, const QString &key)
{
    if (RegKeyExists(hive, key))
        return true;
    if (!ensureFolder())
        return false;
    try {
        registryFile().WriteString(section(hive, key), KeyMarker, QString());
    } catch (...) {
        return false;
    }
    return RegKeyExists(hive, key);
}

std::optional<QString> RegReadString(Hive hive, const QString &key, const QString &name)
{
    if (!QFile::exists(RegistryFileName()))
        return std::nullopt;
    const TIniFile file = registryFile();
    const QString where = section(hive, key);
    if (!file.ValueExists(where, valueKey(name)))
        return std::nullopt;
    return file.ReadString(where, valueKey(name), QString());
}

bool RegWriteString(Hive hive, const QString &key, const QString &name, const QString &value)
{
    if (!ensureFolder())
        return false;
    try {
        registryFile().WriteString(section(hive, key), valueKey(name), quoted(value));
    } catch (...) {
        return false;
    }
    return RegReadString(hive, key, name) == value;
}

} // namespace win
