/*
 * Opens the session's settings file, converts dates to and from its day numbers, and moves a new
 * voucher's date into the working period.
 */
#include "catalogs/vouchers/QorVoucherSettingsFile.h"

#include "controls/QorDateEdit.h"
#include "platform/ini/IniFile.h"
#include "shell/QorSessionInfo.h"

void OpenVoucherSettingsFile(std::unique_ptr<TIniFile> &AFile)
{
    const QString settings = SessionInfo[SettingsFilePath].toString();
    if (!settings.isEmpty())
        AFile = std::make_unique<TIniFile>(settings);
}

double SettingsDayNumber(const QDate &ADate)
{
    return ADate.isValid() && ADate != TQorDateEdit::NullDate() ? double(TQorDateEdit::NullDate().daysTo(ADate)) : 0;
}

QDate SettingsDate(double ADays, const QDate &ADefault)
{
    // The fraction of a day is dropped: 2.7 gives the day 2 after the empty date.
    return ADays > 0 ? TQorDateEdit::NullDate().addDays(qint64(ADays)) : ADefault;
}

QDate NewVoucherDate(const QDate &ADay)
{
    if (!ADay.isValid())
        return ADay;
    const QDate first = SessionInfo[lrPeriodStart].toDate();
    const QDate last = SessionInfo[lrPeriodEnd].toDate();
    // Each end limits the day only when it is a valid date, so a period without one stays open
    // there.
    if (first.isValid() && ADay < first)
        return first;
    if (last.isValid() && ADay > last)
        return last;
    return ADay;
}

QDate NewVoucherDate(TIniFile &AFile, const QString &ASection, const QString &AKey)
{
    return NewVoucherDate(SettingsDate(AFile.ReadFloat(ASection, AKey, 0), QDate::currentDate()));
}
