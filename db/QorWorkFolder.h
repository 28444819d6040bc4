#pragma once
// A private folder of this user for files that must not outlive their program, such as a dump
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

// Removes the work folders of programs that no longer run.
void RemoveLeftOverWorkFolders();
