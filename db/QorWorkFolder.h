#pragma once
// A private folder of this user for files that must not outlive their program, such as the files
// taken out of a backup archive: made owner-only under the system's temporary folder, removed
// with the object, and, when the program dies first, removed by the next program that looks
// (RemoveLeftOverWorkFolders). A lock file beside the folder tells whether its program runs.
#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class TQorWorkFolder
{
public:
    TQorWorkFolder();
    // A work folder named APrefix + six random characters in the folder AParent (a backup's
    // beside the backup). Its lock file is its owner's alone, as is the folder.
    TQorWorkFolder(const QString &AParent, const QString &APrefix);
    ~TQorWorkFolder();
    TQorWorkFolder(const TQorWorkFolder &) = delete;
    TQorWorkFolder &operator=(const TQorWorkFolder &) = delete;

    bool isValid() const { return FFolder.isValid() && FOwner && FOwner->isLocked(); }
    QString errorString() const { return FFolder.errorString(); }
    QString path() const { return FFolder.path(); }
    QString filePath(const QString &name) const { return FFolder.filePath(name); }

private:
    QTemporaryDir FFolder;
    std::unique_ptr<QLockFile> FOwner;
};

// Removes the work folders of programs that no longer run, each with a line in the log.
void RemoveLeftOverWorkFolders();
// The same for the work folders named APrefix + … in AParent.
void RemoveLeftOverWorkFolders(const QString &AParent, const QString &APrefix);
