#pragma once
// The working company and period of the session: loading the company's record, currency, period
// and option flags into the login record, checking and choosing the company, the period lock and
// the current shift.
#include "db/QorDatabase.h"

#include <QDate>
#include <QString>

#include <functional>

class QWidget;

// The last day of a period of AMonths months that starts on AStart (a month count below 1
// counts as 1).
QDate PeriodEndDate(const QDate &AStart, int AMonths);

// Fills the company, currency, period and option slots of the login record for lrCompanyID, sets
// CurrentCompanyID, CurrentPeriodID, CurrentCompanyName and UseTransApproval, then re-reads the
// settings file. Nothing when the data module is not connected or the company does not exist.
// The server's error reaches the caller.
void LoadCompanyInfo();

// Whether lrCompanyID is one of the user's companies, or, for an administrator, exists.
bool CheckCompany(TQorConnection &AConnection);

// Whether the period is locked.
bool IsPeriodLocked(TQorConnection &AConnection, int APeriodID);

// Puts the shift of the current time (else the first shift) into lrShiftID and lrShiftName and
// answers its ID; 0 when there is no shift, the slots then keep their values.
int GetCurrentShift(TQorConnection &AConnection);

// Shows a list of rows (ID, NAME) of ASQL with APreselectID chosen; true with the choice in AID
// and AName, false when the user chose none.
using TCompanyChooser = std::function<bool(TQorConnection &AConnection, QWidget *AParent, const QString &ASQL,
                                           const QString &ACaption, int APreselectID, int &AID, QString &AName)>;
// Puts another chooser in place (the catalog list, once it exists); answers the one replaced.
TCompanyChooser SetCompanyChooser(TCompanyChooser AChooser);

// Lets the user choose the working company among his (every company for an administrator). On a
// choice: lrCompanyID, lrCompanyName, CurrentCompanyID, CurrentCompanyName and LOGIN/COMPANY_ID
// of the settings file take it; true. False when none was chosen.
bool ChooseCompany(TQorConnection &AConnection, QWidget *AParentWindow);
