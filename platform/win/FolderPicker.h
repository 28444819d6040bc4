#pragma once
// The folder picker dialog. Every picker of the program goes through PickFolder; tests install
// their own picker with SetFolderPicker, so that no test ever waits on a dialog. A name typed in
// the dialog that it cannot take (a folder that does not exist, a new folder's name that is no
// folder name here or would leave its folder) is answered with the "Name Error" box, and the
// dialog stays open.
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace win {

struct FolderPickerRequest
{
    QWidget *owner = nullptr;
    QString caption;            // window caption; empty: the instruction text, else the dialog's own
    QString title;              // instruction text
    QString okCaption;          // empty: the dialog's own
    QString cancelCaption;      // empty: the dialog's own
    QString startFolder;        // empty: the dialog's own choice
    bool newFolderButton = true;
    QString newFolderCaption;   // empty: the dialog's own
    // A status line under the instruction text, with this text; none when not set.
    std::optional<QString> statusText;
    // When set: asked on every change of selection whether that folder may be chosen; the OK and
    // new-folder buttons follow its answer.
    std::function<bool(const QString &folder)> acceptSelection;
    // The instruction text shows the selected folder's path at every change of selection.
    bool showSelectedPath = false;
};

// Control ids of the dialog's parts (win::DlgItem finds them).
enum : int {
    FolderPickerInstructionId = 14146,
    FolderPickerStatusId = 14147,
    FolderPickerNewFolderId = 14150,
};

// The chosen folder (a path of this file system), or nothing when the user cancelled.
using FolderPickerFunction = std::function<std::optional<QString>(const FolderPickerRequest &)>;

std::optional<QString> PickFolder(const FolderPickerRequest &request);

// Installs the picker that PickFolder uses; an empty function restores the program's dialog.
void SetFolderPicker(FolderPickerFunction picker);

} // namespace win
