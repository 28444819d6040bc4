#include "db/QorWorkFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace {

const QString kPrefix = QStringLiteral("qorvelmar-work-");

QString ownerFileOf(const QString &folder) { return folder + QStringLiteral(".lock"); }

// A folder made this instant may not have its lock file yet.
constexpr qint64 kYoungestWithoutOwnerSecs = 60;

} // namespace

TQorWorkFolder::TQorWorkFolder() : FFolder(QDir::temp().filePath(kPrefix + QStringLiteral("XXXXXX")))
{
    if (!FFolder.isValid())
        return;
    FOwner = std::make_unique<QLockFile>(ownerFileOf(FFolder.path()));
    FOwner->setStaleLockTime(0);
    FOwner->tryLock(0);
}

TQorWorkFolder::~TQorWorkFolder()
{
    FFolder.remove();
    if (FOwner)
        FOwner->unlock();
}

void RemoveLeftOverWorkFolders()
{
    const QDir temp = QDir::temp();
    const QFileInfoList folders = temp.entryInfoList({kPrefix + QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &folder : folders) {
        if (folder.ownerId() != uint(getuid()))
            continue; // another user's
        const QString owner = ownerFileOf(folder.absoluteFilePath());
        if (!QFileInfo::exists(owner)
            && folder.lastModified().secsTo(QDateTime::currentDateTime()) < kYoungestWithoutOwnerSecs)
            continue;
        QLockFile lock(owner);
        lock.setStaleLockTime(0); // stale only when its program is gone
        if (!lock.tryLock(0))
            continue;
        QDir(folder.absoluteFilePath()).removeRecursively();
        lock.unlock();
    }
}
