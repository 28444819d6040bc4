#pragma once
// Paths as the system stores them (in settings, the database, templates, callers' texts) come in
// the Windows form: "\" as separator, names in any letter case. NativePath makes such a path
// usable on this file system.
#include <QString>

namespace win {

// "\" is read as "/"; then every part of the path that does not exist as written is looked up
// without regard to letter case (the first match in name order wins). The rest of the path from
// the first part that is not found at all stays as written, so a path to a new file keeps its
// new name.
QString NativePath(const QString &path);

// Whether the entry exists, the link itself counting for a symbolic link.
bool EntryExists(const QString &nativePath);

} // namespace win
