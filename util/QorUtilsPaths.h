#pragma once
// Paths: special folders, the program's hidden writable folder, and relative paths.
//
// Stored paths come in the Windows form; here "\" is read as "/". A path the functions build
// (a join, a climb) is written with "/"; a path they return unchanged keeps its own text.
// A path that begins with "/" is absolute.
#include <QString>
#include <QVariant>

// The path of a special folder by its CSIDL number (win::CSIDL_APPDATA ...); empty when this
// system has no such folder. No folder is created.
QString GetSpecialFolder(int csidl);
QString GetUserPath(int csidl);
// The application data of all users, and the user's roaming application data.
QString GetRoamingAllUsersAppDataPath();
QString GetRoamingUserAppDataPath();

// The hidden folder "ZentabSys" under the user's application data ("Microsoft/Windows/ZentabSys"),
// created when missing (with its parents) and marked hidden and system. The path is answered
// even when it could not be created.
QString GetPathForWrite();

// The path less one trailing separator, then less everything from its last separator on;
// empty when no separator remains. The parent of a folder in the root is the root "/".
QString ParentFolder(const QString &path);

// A path made absolute against a base folder: one trailing separator of the base and one leading
// separator of the path are dropped; when the path begins with ".", each "..\" in it climbs the
// base one folder (while the base is not empty); the two are then joined, unless the path holds
// both a separator and ":" (a drive path). The path comes back unchanged when the base is empty,
// when it is an address (IsUrl), a network path ("\\..." after trimming) or begins with "/".
QString ExpandRelPath(const QString &base, const QString &path);

// The extension with its dot: from the last "." after the last "/", "\\" or ":"; empty when
// there is none.
QString ExtractFileExt(const QString &path);
// The folder part with its final separator ("/", "\\" or ":"); empty when there is none.
QString ExtractFilePath(const QString &path);

// Shared by the relative-path functions.
// The text with "\" read as "/".
QString SlashPath(const QString &path);
// The base and the path joined with one "/"; an empty base gives the path alone.
QString JoinToBase(const QString &base, const QString &path);
// Whether the path, trimmed, begins with "\\" or "//".
bool IsNetworkPath(const QString &path);
// The joining steps of the relative-path functions: one trailing separator of the base and one
// leading separator of the path dropped; with climbParents and a path that begins with ".",
// each "../" climbs the base (while it is not empty); then base and path joined, unless the path
// holds both a separator and ":".
QString JoinRelativePath(const QString &base, const QString &path, bool climbParents);
