#pragma once
// The repair run before costs are recalculated (and by one schema upgrade step): goods without
// accounts get the default ones, stock lines without accounts take them from their goods, and
// empty quantities and amounts become 0; then the built-in group of the template's store (group
// 12) is given every right on the active commands it lacks, administration left out.
#include "db/QorDatabase.h"

#include <QDateTime>
#include <QString>

// Runs the repair on the connection (line accounts of one period when APeriodID > 0, of all
// periods otherwise), with foreign-key checks off meanwhile and restored whatever happens. The
// rights statement's own failure is ignored; any other server error reaches the caller. True.
bool RepairStockData(TQorConnection &AConnection, int APeriodID);

// The same before a recalculation of costs from AFromDate, which writes the average cost
// (COST_BALANCE) of every line of its moving-average items posted on or after the date and reads
// none of those before it writes them (a line it finds empty counts as changed). Those lines'
// empty average costs are therefore left to FinishStockRepair, run once the recalculation is done:
// every line ends as after RepairStockData and the recalculation, each written once, not twice.
bool RepairStockDataBeforeRecalc(TQorConnection &AConnection, int APeriodID, const QDateTime &AFromDate);
// Every empty average cost left becomes 0.
void FinishStockRepair(TQorConnection &AConnection);

// The built-in group tied to the template's store, the command categories of administration and
// the password change.
inline constexpr int StoreGroupID = 12;
inline constexpr int SystemAdministrationCategory = 5;
inline constexpr int DataAdministrationCategory = 6;
inline constexpr int ChangePasswordCommand = 117;

// The INSERT that gives group 12 the value 1 in every right for every active command of an
// active command category that the group has no row for, leaving out the administration
// categories (but for the password change).
QString GetSeedGroupRightsSQL();
