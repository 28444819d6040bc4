#pragma once
// Where the program-wide settings file "sysinfo.ini" lives. The program folder is used when the
// program can write there (a portable copy, a build tree); otherwise a per-user copy under the
// user's roaming application data ("Tavrin/<short name>/"), which takes the program folder's
// file when it has none yet or when the program folder's file is newer. The chosen paths go into
// the login record (ProgramFolder, SettingsFolder, SettingsFilePath) and into SysInfoFileName.
//
// Every reader and writer opens the file for one operation (SysInfoIni()) and closes it again.
#include "platform/ini/IniFile.h"

#include <QString>

inline constexpr const char16_t *SysInfoFileBaseName = u"sysinfo.ini";

// The two places the settings file can be.
struct TSysInfoPlaces
{
    QString ProgramFolder;   // the folder of the program file
    QString RoamingFolder;   // the user's roaming application data

    // The places of this run: the program file's folder and the roaming application data.
    static TSysInfoPlaces Default();
};

// Chooses the settings file and fills the path slots; true when a writable settings file is
// ready. False after one of its messages (error icon) has been shown: the per-user folder cannot
// be made, or no place can be written.
bool LocateSysInfoFile();
bool LocateSysInfoFile(const TSysInfoPlaces &APlaces);

// Whether the file at SettingsFilePath can be opened and written: reads DATABASE/CONNSTR into the
// login record and writes today's date into LOGIN/DATE (creating the file when it is missing).
bool TestSysInfoFile();

// The settings file in use (SettingsFilePath); a file it creates is readable by its owner only,
// since the file holds passwords.
TIniFile SysInfoIni();
