#pragma once
// Temporary files and the temporary folder. Names of new temporary files are unique: the file is
// created empty with the name, so no other caller can take it.
#include <QString>

// The user's temporary folder with its trailing "/".
QString GetPathTemp();
QString GetTempFolder();

// A new empty file in the temporary folder. With an empty extension its name ends in ".tmp";
// otherwise ".tmp" is replaced by the extension ("png" and ".png" alike); when the renamed file
// cannot be made the ".tmp" name is answered.
QString GetFileTemp(const QString &extension);

// A new empty file in folder whose name begins with prefix; with an extension, the name's
// extension becomes it (with or without its dot). The name of the file that exists is answered:
// the ".tmp" name when the renaming fails; empty when no file could be created in the folder.
QString CreateTempFile(const QString &folder, const QString &extension, const QString &prefix);

// The program's resource ":/rcdata/<name>" written to a new temporary file; empty (and no file
// left behind) when the program holds no such resource or it cannot be written.
QString ResourceToTempFile(const QString &resourceName);
