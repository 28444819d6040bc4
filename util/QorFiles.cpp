/*
 * Answers questions about files and folders, searches folders and creates them. Paths are put
 * through win::NativePath() before the disk is asked, and a missing entry comes back as false, −1,
 * an empty string or a fixed date, not as an exception. Size and date queries accept wildcards
 * through firstMatch(), while FindFileByExt() walks folders through findIn().
 */
#include "util/QorFiles.h"
#include "platform/core/CalendarDateTime.h"

#include "platform/core/QorError.h"
#include "platform/win/FileAttributes.h"
#include "platform/win/NativePath.h"
#include "platform/win/ShellFolders.h"
#include "util/QorUtilsPaths.h"

#include <QDir>
#include <QFileInfo>

namespace {


// Hidden and system entries are included, so a folder holding just a hidden file does not count as
// empty.
constexpr QDir::Filters kEveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
constexpr QDir::SortFlags kNameOrder = QDir::Name | QDir::IgnoreCase;

// The first entry a path matches; wildcards are allowed in its last part.
QFileInfo firstMatch(const QString &path)
{
    const QString native = win::NativePath(path);
    const QFileInfo info(native);
    // Without wildcards the path is returned untested, so callers check that the entry exists.
    // With them the first name in case-blind order wins, and no match gives an empty QFileInfo.
    if (!info.fileName().contains(u'*') && !info.fileName().contains(u'?'))
        return info;
    const QDir dir = info.dir();
    const QFileInfoList found = dir.entryInfoList({info.fileName()}, kEveryEntry, kNameOrder);
    return found.isEmpty() ? QFileInfo() : found.constFirst();
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The extension of a file name with its dot, from the last "."; empty when there is none (or
// nothing follows the dot).
QString extensionOf(const QString &fileName)
{
    // "a.tar.gz" gives ".gz", and ".profile" gives the whole name.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || dot == fileName.size() - 1)
        return QString();
    return fileName.mid(dot);
}

bool hiddenOrSystem(const QFileInfo &info)
{
    return win::GetFileAttributes(info.absoluteFilePath())
        & (win::FILE_ATTRIBUTE_HIDDEN | win::FILE_ATTRIBUTE_SYSTEM);
}

// folder must end in "/", since names are joined straight onto it. A folder's own files are tried
// before its subfolders, and one subfolder is searched to the bottom before the next.
QString findIn(const QString &folder, const QString &extensionList, bool recursive)
{
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, kNameOrder);
    for (const QFileInfo &file : files) {
        const QString extension = extensionOf(file.fileName());
        // The list is searched as plain text, case included. An empty string is found in any text,
        // so without the first test a file with no extension would match.
        if (!extension.isEmpty() && extensionList.contains(extension))
            return folder + file.fileName();
    }
    if (!recursive)
        return QString();
    // Links to folders are not followed: a link back up the tree would never end the search.
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, kNameOrder);
    for (const QFileInfo &sub : folders) {
        if (sub.isSymLink() || hiddenOrSystem(sub))
            continue;
        const QString found = findIn(withSlash(folder + sub.fileName()), extensionList, recursive);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

} // namespace

bool FileExists(const QString &path, bool followLink)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(win::NativePath(path));
    // A link that is not followed counts as a file unless it leads to a folder, so a broken link
    // exists here; when followed, it does not.
    if (!followLink && info.isSymLink())
        return !info.isDir();
    return info.isFile();
}

bool DirectoryExists(const QString &path, bool)
{
    if (path.isEmpty())
        return false;
    return QFileInfo(win::NativePath(path)).isDir();
}

bool ForceDirectories(const QString &path)
{
    if (path.isEmpty())
        throw qor::Error(QStringLiteral("Không tạo được thư mục: tên thư mục trống."));
    const QString native = win::NativePath(path);
    // The result of mkpath() is not used: whether the folder is there afterwards decides.
    QDir().mkpath(native);
    return QFileInfo(native).isDir();
}

bool IsDirectory(const QString &path)
{
    return !path.isEmpty() && QFileInfo(win::NativePath(path)).isDir();
}

bool IsDirectoryEmpty(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString native = win::NativePath(folder);
    // isDir() comes first so that a missing folder is not reported as empty.
    return QFileInfo(native).isDir() && QDir(native).isEmpty(kEveryEntry);
}

qint64 GetFileSizeByName(const QString &path)
{
    if (path.isEmpty())
        return -1;
    const QFileInfo info = firstMatch(path);
    if (!win::EntryExists(info.filePath()))
        return -1;
    return info.isDir() ? 0 : info.size();
}

QDateTime GetFileDateTime(const QString &path)
{
    const QFileInfo info = path.isEmpty() ? QFileInfo() : firstMatch(path);
    if (!win::EntryExists(info.filePath()))
        return qor::kDayZeroMidnight;
    const QDateTime written = info.lastModified().toLocalTime();
    const QTime t = written.time();
    // Seconds are cut to an even number and milliseconds dropped: 10:20:37.5 becomes 10:20:36.
    return QDateTime(written.date(), QTime(t.hour(), t.minute(), t.second() - t.second() % 2));
}

QString GetShortPath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QString native = win::NativePath(path);
    // The path comes back at full length; an empty string says nothing is there.
    return win::EntryExists(native) ? native : QString();
}

QString FindFileByExt(const QString &folder, const QString &extensionList, bool recursive)
{
    const QString native = win::NativePath(folder);
    if (native.isEmpty() || !QFileInfo(native).isDir())
        return QString();
    return findIn(withSlash(native), extensionList, recursive);
}

// Parts are compared whole, so "a/../b" is refused while "a..b" passes. The folder is created when
// absent, and an empty string says there is none to use.
QString GetAppDataSubFolder(const QString &subFolder)
{
    const QString root = GetRoamingUserAppDataPath();
    // The folder stays inside the application data: a ".." part would lead out of it.
    if (root.isEmpty() || SlashPath(subFolder).split(u'/').contains(QStringLiteral("..")))
        return QString();
    const QString path = win::NativePath(JoinToBase(root, SlashPath(subFolder)));
    QDir().mkpath(path);
    return QFileInfo(path).isDir() ? path : QString();
}

QString GetSystemFolder()
{
    return win::SystemDirectory();
}
