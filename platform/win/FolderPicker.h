#pragma once
// The folder picker dialog. Every picker of the program goes through PickFolder; tests install
// their own picker with SetFolderPicker, so that no test ever waits on a dialog.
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
    // When set: asked on every change of selection whether that folder may be chosen; the OK
    // button follows its answer.
    std::function<bool(const QString &folder)> acceptSelection;
};

// The chosen folder (a path of this file system), or nothing when the user cancelled.
using FolderPickerFunction = std::function<std::optional<QString>(const FolderPickerRequest &)>;

std::optional<QString> PickFolder(const FolderPickerRequest &request);

// Installs the picker that PickFolder uses; an empty function restores the program's dialog.
void SetFolderPicker(FolderPickerFunction picker);

} // namespace win
