#pragma once
// Small steps that the stock and transport list runners share.
#include <QString>

namespace rpt {
class Report;
}

// COMPANY and CURRENCY: the working company's name and its currency's name, as values (a name
// with an apostrophe stays whole).
void SetCompanyVariables(rpt::Report &AReport);

// The working currency's decimals, at least 2.
QString ReportMoneyDecimals();
