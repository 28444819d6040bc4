#pragma once
// The catalog lookups of the report dialogs and grid reports, as their user reads them.
class TQorSQLLookup;

// Makes a report's store or account lookup list, whatever card type it is set to later:
// - for a clerk, the stores his groups reach, the stores the report's rows are held to (the
//   administrator's list holds every store);
// - the accounts with each one's balance in the working company and period, where the plain list
//   would read 0 for every account.
// Lists of other kinds are left as the lookup makes them.
void ListReportLookupAsHeld(TQorSQLLookup &ALookup);
