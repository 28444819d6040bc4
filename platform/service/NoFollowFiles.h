#pragma once
// Files and folders that the service manager, run as root, writes where its settings say: nothing
// is reached through a symbolic link, a file is replaced whole (a new temporary file beside it,
// renamed over it), and a folder is handed to the server's user only when it is new or his
// already.
#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace svc {

// Whether the path begins at the root and has no "." or ".." part, so that it names the folder it
// reads as.
bool PlainAbsolutePath(const QString &path);

// Whether an existing part of the absolute path is a symbolic link; the parts that do not exist
// yet are none.
bool PathCrossesSymlink(const QString &path);

// Writes the file AName of the folder with the mode: a new temporary file in the same folder,
// opened without following links, then renamed over the name. False, with nothing written, when
// the folder is reached through a link or the name is a link or anything but a plain file.
bool ReplaceFileNoFollow(const QString &AFolder, const QString &AName, const QByteArray &AData, mode_t AMode);

// What a folder is for a user who is to own it.
enum class UserFolderState { Missing, Owned, OtherOwner, NotAFolder, ThroughSymlink };
UserFolderState StateOfUserFolder(const QString &path, uid_t uid);

// Makes the folder (its parent must exist) or takes the one there when the user owns it already;
// then mode 0700 and, with AGive, the user and group as its owners. Never through a link. False
// when refused or failed.
bool MakeUserFolder(const QString &path, uid_t uid, gid_t gid, bool AGive);

} // namespace svc
