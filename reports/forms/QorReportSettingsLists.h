#pragma once
// ID lists that report dialogs keep in the settings file. The file is a text anyone can edit, so a
// list is read back only when it is a list of numbers; a damaged one is dropped with a note in the
// log, and the dialog starts as if nothing had been saved.
#include <QString>

class TIniFile;

QString ReadSettingsIdList(const TIniFile &AFile, const QString &ASection, const QString &AKey);
