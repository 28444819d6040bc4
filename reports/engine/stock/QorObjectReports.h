#pragma once
// Stock reports grouped by a counterpart: the vouchers of each customer or supplier with their
// amounts (returns negative), and the goods received and issued per customer, supplier or
// department. For suppliers the receipts and issues change places: what came from the supplier
// is the report's "issue" side, what went back its "receipt" side.
#include "reports/engine/QorTypesApp.h"

#include <QString>

// AMode 1: customers (returns are vouchers of type 6); 2: suppliers (type 3).
QString GetVouchersByObjectSQL(const TQorReportVars &AVars, int AMode);
// AMode 1 customers, 2 suppliers, 0 departments.
QString GetItemsByObjectSQL(const TQorReportVars &AVars, int AMode);

// Commands 118 and 139; 119 and 140; 136.
void RunVouchersByObjectReport(const TQorReportVars &AVars, int AMode);
void RunItemsByObjectReport(const TQorReportVars &AVars, int AMode);
void RunItemsByDepartmentReport(const TQorReportVars &AVars);
