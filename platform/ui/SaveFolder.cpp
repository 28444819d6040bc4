/*
 * Picks the starting folder for save dialogs from one remembered path, checked again at each use
 * because the folder may have gone since.
 */
#include "platform/ui/SaveFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ui {
namespace {

QString &lastFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString SaveDialogFolder()
{
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir())
        return lastFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void RememberSaveFolder(const QString &AFile)
{
    // An empty name leaves the remembered folder as it was.
    if (!AFile.isEmpty())
        lastFolder() = QFileInfo(AFile).absolutePath();
}

} // namespace ui
