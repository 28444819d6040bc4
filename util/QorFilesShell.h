#pragma once
// Running programs and programs on disk. (Starting programs and opening documents is
// win::ShellExecute, which takes the arguments as a list.)
#include <QString>

// How many running processes have the file's name part (the text after the last separator) as
// their program's name, compared without regard to case. Where the program of a process cannot
// be read, its short name (15 characters) is compared with the name's first 15 characters.
int CountFileInProcess(const QString &file);

// Whether the file is a 64-bit Windows executable (a PE file for x64, Itanium or ARM64).
bool ExeIs64(const QString &file);

// Opens the desktop's date and time settings when the desktop has a settings program for them;
// answers whether one was started.
bool ShowDateTimeSettings();
