#pragma once
// The condition that limits a report's or a list's rows to one company and one period.
#include <QString>
#include <QtGlobal>

// "A.COMPANY_ID = c AND A.PERIOD_ID = p" with the alias A (no prefix when the alias is empty).
// The company is ACompanyID, or the working company when that is 0 and ANoDefault is false; a
// company or period of 0 or less leaves its part out, so both 0 give an empty text.
QString GetCompanyPeriodWhere(int APeriodID, const QString &AAlias = QString(), int ACompanyID = 0,
                              bool ANoDefault = false);

// Kept for the callers that still pass a condition through it: it adds nothing to AText.
void AppendCompanyPeriodWhere(const QString &AAlias, bool AFlag, QString &AText, qint64 AID1, qint64 AID2);
