#pragma once
// Folder pickers. The dialog itself is the platform's (win::PickFolder), which tests replace.
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

// Browse flags of the picker with parameters.
enum : int {
    BIF_RETURNONLYFSDIRS = 0x0001,
    BIF_STATUSTEXT = 0x0004,
    BIF_EDITBOX = 0x0010,
    BIF_VALIDATE = 0x0020,
    BIF_NEWDIALOGSTYLE = 0x0040,
    BIF_NONEWFOLDERBUTTON = 0x0200,
    BIF_SHAREABLE = 0x8000,
};

// Shows the folder picker with the title, starting in the process's current folder. When a
// folder is chosen it is written into folder, becomes the process's current folder, and the
// answer is true; otherwise folder and the current folder stay as they were. The value of folder
// on entry is not used. owner: the dialog's owner (the active window when none).
bool BrowseForFolder(const QString &title, QString &folder, QWidget *owner, bool newFolderButton);

struct TBrowseFolderParams
{
    // Texts of the dialog; each is used when it holds a text.
    QVariant caption;           // window caption
    QVariant title;             // instruction text
    QVariant statusText;        // status line under the instruction text
    QVariant okCaption;
    QVariant cancelCaption;
    QVariant newFolderCaption;  // caption of the new-folder button
    QVariant folder;            // out: the chosen folder as a text
    bool newFolderButton = true;
    // On every change of selection: the instruction text shows the folder's path, and the OK and
    // new-folder buttons are enabled only for a folder with a path that callback (when set)
    // accepts.
    bool checkSelection = false;
    int flags = 0;              // browse flags; 0 or less: the default flags
    std::function<bool(const QString &folder)> callback;
    QWidget *owner = nullptr;   // replaced by the active window (and written back) when none
};

// Shows the folder picker the parameters describe. The default flags are BIF_SHAREABLE,
// BIF_VALIDATE, BIF_EDITBOX, BIF_RETURNONLYFSDIRS and BIF_NEWDIALOGSTYLE, plus BIF_STATUSTEXT
// with a status text and BIF_NONEWFOLDERBUTTON without the new-folder button. When a folder is
// chosen, params.folder becomes it and the answer is the length of its path; otherwise
// params.folder is left alone and the answer is 0.
int BrowseForFolderEx(TBrowseFolderParams &params);
