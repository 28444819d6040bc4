#pragma once
// The names a folder dialog takes from the keyboard, and the box that refuses the others.
#include <QString>

class QWidget;

namespace win {

// True when name may become a new folder (or a folder's new name) inside parentFolder: not
// empty, not "." or "..", without "/" or a NUL character, at most 255 bytes (the file system's
// limit for one name), and no file or folder of that name there yet. Such a name never leaves
// parentFolder.
bool IsNewFolderName(const QString &parentFolder, const QString &name);

// The box on the dialog for a name it cannot take: Name "name" is incorrect., captioned
// "Name Error", with the error icon and an OK button.
void ShowFolderNameError(QWidget *dialog, const QString &name);

} // namespace win
