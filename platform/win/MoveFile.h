#pragma once
// Renames a file the way the system's move does: it fails when the new name exists already,
// rather than replacing that file.
#include <QString>

namespace win {

bool MoveFile(const QString &from, const QString &to);

} // namespace win
