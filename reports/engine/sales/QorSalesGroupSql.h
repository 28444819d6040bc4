#pragma once
// Sales (or, for suppliers, purchases) of a period per customer, supplier or employee: totals
// per object grouped by the object's group, or one row per voucher and job. The period columns
// come sales-side first for customers and employees; TC is the sales (or purchases) net of what
// went the other way.
#include "reports/engine/QorTypesApp.h"

#include <QString>

// AFlag changes nothing; an empty line table takes the journal lines (the stock lines for
// suppliers).
QString GetSalesTotalGroupByObjectsSQL(const TQorReportVars &AVars, const QString &ALineTable, bool AFlag);
QString GetSalesDetailsGroupByObjectsSQL(const TQorReportVars &AVars, const QString &ALineTable, bool AFlag);
