/*
 * Supplies report runners with company, currency and rounding settings from the session.
 */
#include "reports/engine/stock/QorReportRunHelpers.h"

#include "reports/engine/core/Report.h"
#include "shell/QorSessionInfo.h"

#include <algorithm>

void SetCompanyVariables(rpt::Report &AReport)
{
    AReport.SetVariableValue(QStringLiteral("COMPANY"), SessionInfo[lrCompanyName].toString());
    AReport.SetVariableValue(QStringLiteral("CURRENCY"), SessionInfo[lrCurrencyName].toString());
}

QString ReportMoneyDecimals()
{
    // A currency with 0 decimals gives "2", one with 3 gives "3".
    return QString::number(std::max(2, SessionInfo[lrCurrencyDecimals].toInt()));
}
