#include "util/QorFilesDelete.h"

#include "platform/win/FileAttributes.h"
#include "platform/win/NativePath.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

// The native path to delete in, or an empty text when the path is one that must never be
// deleted in (nothing named, the root, the home folder).
QString deletablePath(const QString &path, const char *what)
{
    const QString native = path.trimmed().isEmpty() ? QString() : win::NativePath(path);
    const QString absolute = native.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(native).absoluteFilePath());
    if (absolute.isEmpty() || absolute == u"/" || absolute == QDir::cleanPath(QDir::homePath())) {
        qWarning().noquote() << QStringLiteral("%1: refused for the path \"%2\"").arg(QLatin1String(what), path);
        return QString();
    }
    return native;
}

bool plainFile(const QFileInfo &entry)
{
    return !entry.isDir()
        && !(win::GetFileAttributes(entry.filePath()) & (win::FILE_ATTRIBUTE_HIDDEN | win::FILE_ATTRIBUTE_SYSTEM));
}

} // namespace

int DeleteAllFiles(const QString &folder)
{
    const QString native = deletablePath(folder, "DeleteAllFiles");
    if (native.isEmpty())
        return 0;
    int deleted = 0;
    const QFileInfoList entries = QDir(native).entryInfoList(QDir::Files | QDir::System | QDir::Hidden,
                                                             QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        // A link to a folder is listed as a folder: the link is left, as sub-folders are.
        if (entry.isSymLink() && QFileInfo(entry.symLinkTarget()).isDir())
            continue;
        if (plainFile(entry) && QFile::remove(entry.filePath()))
            ++deleted;
    }
    return deleted;
}

bool DelTree(const QString &path)
{
    const QString native = deletablePath(path, "DelTree");
    if (native.isEmpty() || !win::EntryExists(native))
        return false;
    std::error_code error;
    // remove_all removes a link itself, never what it leads to, at every level of the tree.
    const std::filesystem::path target(QFile::encodeName(native).toStdString());
    std::filesystem::remove_all(target, error);
    return !error && !win::EntryExists(native);
}

bool DeleteFolderTree(const QString &path)
{
    return DelTree(path);
}
