/*
 * Keeps temporary working files in a folder whose lock file shows that a running program holds it.
 * The object takes the lock on construction and, on destruction, deletes the folder before giving
 * the lock up. The sweep tries the lock of each folder with the prefix and deletes those whose
 * lock it can get.
 */
#include "db/QorWorkFolder.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

const QString kWorkFolderPrefix = QStringLiteral("qorvelmar-work-");

// Beside the folder, not in it, so the lock outlasts the folder's deletion; the sweep lists
// directories only and so passes this file over.
QString ownerFileOf(const QString &folder) { return folder + QStringLiteral(".lock"); }

// A folder made this instant may not have its lock file yet.
constexpr qint64 kYoungestWithoutOwnerSecs = 60;

} // namespace

TQorWorkFolder::TQorWorkFolder() : TQorWorkFolder(QDir::tempPath(), kWorkFolderPrefix) {}

TQorWorkFolder::TQorWorkFolder(const QString &AParent, const QString &APrefix)
    : FFolder(QDir(AParent).filePath(APrefix + QStringLiteral("XXXXXX")))
{
    if (!FFolder.isValid())
        return;
    FOwner = std::make_unique<QLockFile>(ownerFileOf(FFolder.path()));
    // Age never makes the lock stale, however long the program runs.
    FOwner->setStaleLockTime(0);
    if (FOwner->tryLock(0))
        QFile::setPermissions(ownerFileOf(FFolder.path()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TQorWorkFolder::~TQorWorkFolder()
{
    // While the lock is still held, a sweep in another program cannot start on this half-deleted
    // folder.
    FFolder.remove();
    if (FOwner)
        FOwner->unlock();
}

void RemoveLeftOverWorkFolders() { RemoveLeftOverWorkFolders(QDir::tempPath(), kWorkFolderPrefix); }

void RemoveLeftOverWorkFolders(const QString &AParent, const QString &APrefix)
{
    // An empty prefix would match every folder of AParent.
    if (AParent.isEmpty() || APrefix.isEmpty())
        return;
    const QFileInfoList folders = QDir(AParent).entryInfoList({APrefix + QStringLiteral("*")},
                                                              QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &folder : folders) {
        if (folder.isSymLink() || folder.ownerId() != uint(getuid()))
            continue; // a link is not a work folder (its target is not ours to empty), or another user's
        const QString owner = ownerFileOf(folder.absoluteFilePath());
        // Without a lock file, a folder 10 seconds old is left alone and one of 60 is tried.
        if (!QFileInfo::exists(owner)
            && folder.lastModified().secsTo(QDateTime::currentDateTime()) < kYoungestWithoutOwnerSecs)
            continue;
        QLockFile lock(owner);
        lock.setStaleLockTime(0); // stale only when its program is gone
        if (!lock.tryLock(0))
            continue;
        if (QDir(folder.absoluteFilePath()).removeRecursively())
            qInfo("%s", qUtf8Printable(QStringLiteral("Đã xóa thư mục làm việc \"%1\" của một lần sao lưu hoặc khôi phục "
                                                       "bị ngắt giữa chừng.")
                                           .arg(folder.absoluteFilePath())));
        lock.unlock();
    }
}
