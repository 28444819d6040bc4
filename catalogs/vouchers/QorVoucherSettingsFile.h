#pragma once
// The settings file a voucher form remembers its last choices in.
#include <QDate>
#include <QString>

#include <memory>

class TIniFile;

// The session's settings file opened into AFile; AFile stays as it was when the session names none.
void OpenVoucherSettingsFile(std::unique_ptr<TIniFile> &AFile);

// A date as the settings file keeps it: the days since the date controls' empty date (0 for none),
// and back (ADefault for 0 or less).
double SettingsDayNumber(const QDate &ADate);
QDate SettingsDate(double ADays, const QDate &ADefault = {});

// The date a new voucher starts with: ADay (the date last used, else today) when it lies in the
// working period, else the period's nearer end, so that a voucher of another year's period does
// not start on a day its save would refuse.
QDate NewVoucherDate(const QDate &ADay);
// The same for the date the settings file keeps under AKey of ASection (today when none).
QDate NewVoucherDate(TIniFile &AFile, const QString &ASection, const QString &AKey);
