#pragma once
// The icon the desktop shows for a file, by the file's type: from the type's default-icon entry
// in the registry's classes, from the program that opens the type, or from the file itself for
// a program or icon file. Icons are read from the files as data (IconFile); the handles given
// out belong to the caller (win::DestroyIcon). Main thread only.
#include "platform/win/WinHandles.h"

#include <QString>

namespace WindowUtils {

// The count of icons found (0 when none; both handles are then 0). A small handle of 0 takes the
// large one.
int GetAssociatedIcon(const QString &FileName, win::HICON *Large, win::HICON *Small);

// The icons of one icon group of a module (program or library file) at index, or by id for a
// negative index; with OutputFile, the group is also written there as an icon file. Raises
// qor::Error for an index beyond the module's groups.
int ExtractModuleIcon(const QString &FileName, const QString &OutputFile, int Index, win::HICON *Large,
                      win::HICON *Small);

// Loads the group named GroupName (or its name read as a number, raising qor::Error when it is no
// number) of the module: without OutputFile, a small (up to 16 wide) and a large (up to 32 wide)
// icon; with it, the group written there as an icon file. The count of images found.
int ExtractIconGroup(const QString &ModuleFile, const QString &OutputFile, const QString &GroupName,
                     win::HICON *Large, win::HICON *Small);

// The default-icon text of the file type of an extension ("file,index"), expanded, unquoted.
QString GetDefaultIconPath(const QString &Key);
// The type's open command.
QString GetOpenCommand(const QString &Key);

// The shell's extraction: up to one large and one small icon of a program, library or icon file
// at index (negative: the group of that id). The count found.
int ShellExtractIconEx(const QString &Location, int Index, win::HICON *Large, win::HICON *Small);

} // namespace WindowUtils
