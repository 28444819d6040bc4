#pragma once
// The shell's special folders, by their CSIDL numbers, on the XDG folders of this desktop:
// the user's roaming application data is $XDG_CONFIG_HOME, the local one $XDG_DATA_HOME, the
// application data of all users the first folder of $XDG_CONFIG_DIRS. Paths come without a
// trailing separator and are never created here.
#include <QString>

namespace win {

enum : int {
    CSIDL_DESKTOP = 0x00,
    CSIDL_PERSONAL = 0x05,          // documents
    CSIDL_MYMUSIC = 0x0D,
    CSIDL_MYVIDEO = 0x0E,
    CSIDL_DESKTOPDIRECTORY = 0x10,
    CSIDL_APPDATA = 0x1A,           // roaming application data of the user
    CSIDL_LOCAL_APPDATA = 0x1C,
    CSIDL_INTERNET_CACHE = 0x20,
    CSIDL_COMMON_APPDATA = 0x23,    // application data of all users
    CSIDL_MYPICTURES = 0x27,
    CSIDL_PROFILE = 0x28,           // the user's home folder
};

// The folder's path; empty for a number that has no counterpart here. Flag bits above 0xFF
// (such as the create flag) are ignored.
QString SpecialFolderPath(int csidl);

// The user's temporary folder, with a trailing "/".
QString TempPath();

// The folder of the system's programs, with a trailing "/".
QString SystemDirectory();

} // namespace win
