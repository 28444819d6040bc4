#pragma once
// The working company and period of the session: loading the company's record, currency, period
// and option flags into the login record, checking and choosing the company, the period lock and
// the current shift.
#include "db/QorDatabase.h"
#include "shell/QorSessionInfo.h"

#include <QDate>
#include <QString>

#include <functional>

class QWidget;

// The last day of a period of AMonths months that starts on AStart (a month count below 1
// counts as 1).
QDate PeriodEndDate(const QDate &AStart, int AMonths);

// Reads the company row of ARecord[lrCompanyID] with its currency and period, and the option
// flags of the system table, into the company, currency, period and option slots of ARecord;
// nothing else is touched. False (ARecord unchanged) when the company does not exist. The
// server's error reaches the caller.
bool ReadCompanyInfo(TQorConnection &AConnection, TLoginRecord &ARecord);

// Makes the scalar copies follow a loaded record: CurrentCompanyID, CurrentPeriodID,
// CurrentCompanyName and UseTransApproval.
void ApplyCompanyInfo(const TLoginRecord &ARecord);

// Fills the company, currency, period and option slots of the login record for lrCompanyID, sets
// the scalar copies (ApplyCompanyInfo), then re-reads the settings file. Reads through
// AConnection, the data module's connection when null; nothing when that is not connected or the
// company does not exist. The server's error reaches the caller, and the login record is then
// left as it was.
void LoadCompanyInfo(TQorConnection *AConnection = nullptr);

// Whether lrCompanyID is one of the user's companies, or, for an administrator, exists.
bool CheckCompany(TQorConnection &AConnection);

// Whether the period is locked.
bool IsPeriodLocked(TQorConnection &AConnection, int APeriodID);
// The refusal of work in the locked period named so.
QString LockedPeriodText(const QString &APeriodName);

// Puts the shift of the current time (else the first shift) into lrShiftID and lrShiftName and
// answers its ID; 0 when there is no shift, the slots then keep their values.
int GetCurrentShift(TQorConnection &AConnection);

// Lets the user choose the working company among his (every company for an administrator),
// with the working company chosen and its name as the search text. The choice is open to every
// user (the rights on companies decide only what the list lets him change). On a choice:
// lrCompanyID, lrCompanyName, CurrentCompanyID, CurrentCompanyName and LOGIN/COMPANY_ID of the
// settings file take it; true. False when none was chosen.
bool ChooseCompany(TQorConnection &AConnection, QWidget *AParentWindow);

// Lets the user choose the working shift, the current one chosen and its name as the search text.
// On a choice lrShiftID and lrShiftName take it; true. False when none was chosen.
bool ChooseShift(TQorConnection &AConnection, QWidget *AParentWindow);

// Lets the user choose the working period, with the rights of "Chọn kỳ làm việc" (a user without
// them is told so). On a choice it becomes CurrentPeriodID and the stored period of the working
// company (SetCompanyPeriod); answers whether the stored period changed, in which case the
// caller loads the company again.
bool ChoosePeriod(TQorConnection &AConnection, QWidget *AParentWindow);
