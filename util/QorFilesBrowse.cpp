/*
 * Turns the caller's wishes into a win::FolderPickerRequest, lets win::PickFolder run the dialog
 * and hands the chosen folder back. The plain picker starts in the process's current folder and
 * moves it to the choice; the one with parameters does neither, but can test a choice through a
 * callback. Both treat an empty path like a cancelled dialog and then leave the folder value
 * untouched.
 */
#include "util/QorFilesBrowse.h"

#include "platform/win/FolderPicker.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

namespace {

constexpr int kDefaultFlags = BIF_SHAREABLE | BIF_VALIDATE | BIF_EDITBOX | BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;

QWidget *ownerOrActive(QWidget *owner)
{
    return owner ? owner : QApplication::activeWindow();
}

bool holdsText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

QString heldText(const QVariant &value)
{
    return holdsText(value) ? value.toString() : QString();
}

} // namespace

bool BrowseForFolder(const QString &title, QString &folder, QWidget *owner, bool newFolderButton)
{
    win::FolderPickerRequest request;
    request.owner = ownerOrActive(owner);
    request.title = title;
    request.startFolder = QDir::currentPath();
    request.newFolderButton = newFolderButton;
    const std::optional<QString> chosen = win::PickFolder(request);
    if (!chosen || chosen->isEmpty())
        return false;
    folder = *chosen;
    QDir::setCurrent(*chosen);
    return true;
}

int BrowseForFolderEx(TBrowseFolderParams &params)
{
    params.owner = ownerOrActive(params.owner);
    int flags = params.flags;
    // Flags above 0 are taken as given, so newFolderButton and statusText then count only through
    // their bits: with flags = BIF_STATUSTEXT the new-folder button stays on even when
    // newFolderButton is false.
    if (flags <= 0) {
        flags = kDefaultFlags;
        if (holdsText(params.statusText))
            flags |= BIF_STATUSTEXT;
        if (!params.newFolderButton)
            flags |= BIF_NONEWFOLDERBUTTON;
    }

    win::FolderPickerRequest request;
    request.owner = params.owner;
    request.caption = heldText(params.caption);
    request.title = heldText(params.title);
    request.okCaption = heldText(params.okCaption);
    request.cancelCaption = heldText(params.cancelCaption);
    request.newFolderButton = !(flags & BIF_NONEWFOLDERBUTTON);
    request.newFolderCaption = heldText(params.newFolderCaption);
    if (flags & BIF_STATUSTEXT)
        request.statusText = heldText(params.statusText);
    request.showSelectedPath = params.checkSelection;
    if (params.checkSelection) {
        // params is captured by reference, so it must outlive every use of this check. Without a
        // callback, any non-empty path passes.
        request.acceptSelection = [&params](const QString &selected) {
            return !selected.isEmpty() && (!params.callback || params.callback(selected));
        };
    }
    const std::optional<QString> chosen = win::PickFolder(request);
    // A folder typed into the dialog is held to the same check as one selected in it.
    if (!chosen || chosen->isEmpty() || (request.acceptSelection && !request.acceptSelection(*chosen)))
        return 0;
    params.folder = *chosen;
    return int(chosen->size());
}
