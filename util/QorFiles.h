#pragma once
// Questions about files and folders, and folder creation. Paths may come in the Windows form:
// "\" is read as "/" and names are found without regard to letter case.
#include <QDateTime>
#include <QString>

// Whether a file (not a folder) exists. Without followLink a symbolic link counts by itself:
// true for a link that does not lead to a folder, even a broken one.
bool FileExists(const QString &path, bool followLink = true);
// Whether a folder exists (a link to a folder counts).
bool DirectoryExists(const QString &path, bool followLink = true);
// Creates the folder with all missing parents; whether it exists afterwards. An empty path
// raises qor::Error.
bool ForceDirectories(const QString &path);
// Whether the path names a folder.
bool IsDirectory(const QString &path);
// Whether the folder exists and holds no entry at all (hidden ones included).
bool IsDirectoryEmpty(const QString &folder);

// Size in bytes of the first entry the path matches ("*" and "?" allowed in the last part;
// entries in name order), 0 for a folder; -1 when nothing matches.
qint64 GetFileSizeByName(const QString &path);
// The last-write time of the first entry the path matches, in local time, with the seconds
// taken down to an even number (as the file dates the program compares were kept); the
// day-number zero (30 December 1899) when nothing matches.
QDateTime GetFileDateTime(const QString &path);

// The path as this file system names it when it exists, else an empty text. (There are no
// short names here.)
QString GetShortPath(const QString &path);

// The first file of the folder whose extension with its dot (".xlsx") occurs in the extension
// list (case-sensitive, as a part of the list text: ".xls;.xlsx"): folder + "/" + name. Files
// are looked at in name order, hidden ones included; a name without an extension never
// matches. With recursive, and only when the folder itself has none, its sub-folders that are
// neither hidden nor system nor links are searched in turn, depth first. Empty when nothing
// matches, also for a missing folder.
QString FindFileByExt(const QString &folder, const QString &extensionList, bool recursive);

// The user's roaming application data + "/" + subFolder, created with its parents when missing;
// empty when it does not exist afterwards.
QString GetAppDataSubFolder(const QString &subFolder);

// The folder of the system's programs, with a trailing "/".
QString GetSystemFolder();
