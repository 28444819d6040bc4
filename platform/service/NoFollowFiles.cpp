/*
 * Replaces files and prepares user folders without passing through symbolic links. The path is
 * checked part by part first, then the folder is opened and the remaining work goes through its
 * descriptor, so it stays with that folder even if the path is changed meanwhile. System calls
 * that fail turn into a false result or a folder state; nothing is raised.
 */
#include "platform/service/NoFollowFiles.h"

#include "platform/core/WholeFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace svc {

namespace {

// Closes the descriptor when it goes.
struct Fd
{
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Not copyable, since two owners would close the same descriptor twice.
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
};

} // namespace

bool PlainAbsolutePath(const QString &path)
{
    if (!path.startsWith(u'/'))
        return false;
    // "/srv/../etc" is refused; empty parts, as in "/srv//data", pass.
    for (const QString &part : path.split(u'/'))
        if (part == u"." || part == u"..")
            return false;
    return true;
}

bool PathCrossesSymlink(const QString &path)
{
    QString prefix;
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        // Grows the path one part at a time: "/srv/data" tests "/srv", then "/srv/data". lstat
        // looks at the link itself, where stat would follow it.
        prefix += u'/' + part;
        struct stat st;
        if (::lstat(QFile::encodeName(prefix).constData(), &st) != 0)
            return false;   // nothing below a missing part exists either
        if (S_ISLNK(st.st_mode))
            return true;
    }
    return false;
}

bool ReplaceFileNoFollow(const QString &AFolder, const QString &AName, const QByteArray &AData, mode_t AMode)
{
    if (AName.isEmpty() || AName.contains(u'/') || AName == u"." || AName == u".." || !PlainAbsolutePath(AFolder)
        || PathCrossesSymlink(AFolder))
        return false;
    // O_NOFOLLOW guards only the last part of the path, which is why the parents were checked
    // above.
    const Fd dir(::open(QFile::encodeName(AFolder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.fd < 0)
        return false;
    const QByteArray name = QFile::encodeName(AName);
    struct stat st;
    // A name that does not exist yet is fine; an existing one must be a regular file.
    if (::fstatat(dir.fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
        return false;
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = '.' + name + '.' + QByteArray::number(QRandomGenerator::system()->generate(), 36);
        // O_EXCL makes the call fail on a name already taken. Only that failure draws another
        // random name, up to 16 times.
        fd = ::openat(dir.fd, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, AMode);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool ok;
    {
        const Fd file(fd);
        // fchmod sets the exact mode, because the umask may have cut the one given at creation.
        // The data is synced before the rename, so the final name does not come to stand for
        // content not yet on disk.
        ok = ::fchmod(file.fd, AMode) == 0 && qor::WriteEvery(file.fd, AData) && ::fsync(file.fd) == 0;
    }
    ok = ok && ::renameat(dir.fd, temp.constData(), dir.fd, name.constData()) == 0;
    // Any failure since the temporary file was created removes it; the old file is then still in
    // place.
    if (!ok) {
        ::unlinkat(dir.fd, temp.constData(), 0);
        return false;
    }
    ::fsync(dir.fd);
    return true;
}

UserFolderState StateOfUserFolder(const QString &path, uid_t uid)
{
    // Comes first because the lstat below would notice a link only in the last part.
    if (PathCrossesSymlink(path))
        return UserFolderState::ThroughSymlink;
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return UserFolderState::Missing;
    if (!S_ISDIR(st.st_mode))
        return UserFolderState::NotAFolder;
    return st.st_uid == uid ? UserFolderState::Owned : UserFolderState::OtherOwner;
}

bool MakeUserFolder(const QString &path, uid_t uid, gid_t gid, bool AGive)
{
    if (!PlainAbsolutePath(path) || PathCrossesSymlink(path))
        return false;
    const QByteArray native = QFile::encodeName(path);
    // Remembers whether the folder is new, as only an existing one must prove its owner below.
    const bool made = ::mkdir(native.constData(), 0700) == 0;
    if (!made && errno != EEXIST)
        return false;
    // From here on owner and mode are read and set on the open folder, so the one checked is the
    // one changed.
    const Fd dir(::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (dir.fd < 0 || ::fstat(dir.fd, &st) != 0)
        return false;
    // A folder that was there already stays someone else's when it is not the user's.
    if (!made && st.st_uid != uid)
        return false;
    if (::fchmod(dir.fd, 0700) != 0)
        return false;
    // Without AGive a new folder keeps the owner it was created with.
    return !AGive || ::fchown(dir.fd, uid, gid) == 0;
}

} // namespace svc
