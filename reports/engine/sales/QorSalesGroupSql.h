#pragma once
// Sales (or, for suppliers, purchases) of a period per customer, supplier, employee or job:
// totals per card grouped by the card's group, or one row per voucher and job. The period columns
// come sales-side first for customers and employees; TC is the sales (or purchases) net of what
// went the other way.
#include "reports/engine/QorTypesApp.h"

#include <QString>

// AFlag changes nothing; an empty line table takes the journal lines (the stock lines for
// suppliers).
QString GetSalesTotalGroupByObjectsSQL(const TQorReportVars &AVars, const QString &ALineTable, bool AFlag);
QString GetSalesDetailsGroupByObjectsSQL(const TQorReportVars &AVars, const QString &ALineTable, bool AFlag);

// The same per job (ACardType, usually ctJob) grouped by job group (AGroupCardType names the
// group's field). AIsSale: sales on the journal lines; otherwise purchases and costs over every
// kind of voucher line.
QString GetSalesTotalGroupByJobsSQL(const TQorReportVars &AVars, TQorCardType ACardType, TQorCardType AGroupCardType,
                                    bool AIsSale);
QString GetSalesDetailsGroupByJobsSQL(const TQorReportVars &AVars, TQorCardType ACardType, TQorCardType AGroupCardType,
                                      bool AIsSale);
