#pragma once
// The information file of a backup: the structure record of the database it holds (section
// DBINFO), with the company name in the VNI encoding, one byte per character, and the dates as
// day numbers. Files that earlier builds wrote in UTF-8 are read as well.
#include "db/QorDBInfo.h"

#include <QString>

// Writes the keys VERSION, APPCODE, APPVERSION, DATE, BACKUPDATE, COMPANY and USER. True when
// every write succeeded and the file exists afterwards; never raises.
bool SaveDBInfoToIni(const QString &AFileName, const TQorDBInfo &AInfo);

// Clears the record and reads the keys back (texts empty and dates at day 0 when missing; the
// company converted from VNI). True when nothing failed; never raises.
bool LoadDBInfoFromIni(const QString &AFileName, TQorDBInfo &AInfo);

// The file name with the extension of its last part (from its last ".") replaced by the new
// one, whatever the letter case of the old one; a name without an extension comes back unchanged.
QString ChangeFileExtText(const QString &AFileName, const QString &ANewExt);
