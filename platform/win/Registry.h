#pragma once
// The registry: keys of the current user's and the classes' hives, each holding named text
// values (the empty name is the key's default value). It is kept in one ini file of the user's
// configuration folder, a section per key ("HKEY_CURRENT_USER\Software\..."), so key and value
// names are compared without regard to case, as the registry does. Main thread only.
#include <QString>

#include <optional>

namespace win {

enum class Hive { CurrentUser, ClassesRoot };

// The file that holds the registry: "qorvelmar/registry.ini" under the roaming application data.
QString RegistryFileName();

bool RegKeyExists(Hive hive, const QString &key);
// Makes the key (and nothing else) when missing; false when the file cannot be written.
bool RegCreateKey(Hive hive, const QString &key);
// The value, or nothing when the key or the value is missing.
std::optional<QString> RegReadString(Hive hive, const QString &key, const QString &name);
// Writes the value, making the key when missing; false when the file cannot be written.
bool RegWriteString(Hive hive, const QString &key, const QString &name, const QString &value);

} // namespace win
