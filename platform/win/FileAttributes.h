#pragma once
// The hidden and system attributes of files and folders. This file system has neither: a name
// that begins with "." counts as hidden, and the attributes that are set explicitly are kept in
// the extended attribute "user.qor.attrib" of the entry (where the file system offers them).
#include <QString>

namespace win {

constexpr unsigned FILE_ATTRIBUTE_HIDDEN = 0x2;
constexpr unsigned FILE_ATTRIBUTE_SYSTEM = 0x4;

// The hidden and system bits of the entry (0 when it has neither or does not exist).
unsigned GetFileAttributes(const QString &nativePath);

// Stores the hidden and system bits of attributes (other bits are ignored); false when the file
// system cannot keep them.
bool SetFileAttributes(const QString &nativePath, unsigned attributes);

} // namespace win
