#pragma once
// What the grid report benchmarks share: the report forms registered, and the card details of a
// report command as the dispatcher hands them to a user who may view it.
#include "db/QorTypes.h"
#include "reports/forms/QorReportOptions.h"
#include "reports/forms/grids/QorFinancialDetailsReports.h"
#include "reports/forms/grids/QorStockReports.h"

namespace qorbench {

inline TQorCardDetails GridReportDetails(int ACommand)
{
    RegisterReportForms();
    RegisterStockReportForms();
    RegisterFinancialReportForms();
    TQorCardDetails details;
    details.CommandInfo.COMMAND_ID = ACommand;
    details.UserDetails = UserDetails;
    details.RightDetails.VIEW = true;
    return details;
}

} // namespace qorbench
