#pragma once
// The settings file a voucher form remembers its last choices in.
#include <QDate>

#include <memory>

class TIniFile;

// The session's settings file opened into AFile; AFile stays as it was when the session names none.
void OpenVoucherSettingsFile(std::unique_ptr<TIniFile> &AFile);

// A date as the settings file keeps it: the days since the date controls' empty date (0 for none),
// and back (ADefault for 0 or less).
double SettingsDayNumber(const QDate &ADate);
QDate SettingsDate(double ADays, const QDate &ADefault = {});
