#pragma once
// Every line of every voucher as one derived table: the stock lines and the journal lines, their
// common columns joined by UNION ALL, each half with the joins its filters need and the same
// condition, so that a condition on the joined aliases holds in both halves.
#include "reports/engine/QorTypesApp.h"

#include <QString>

// Whether a filter is chosen: a list or a single ID.
bool IsCardFilterSet(const TQorCardDetails &Details);

// The joins that the chosen filters need around a line table (aliases dr/catdr, cr/catcr with
// WithAccounts, IV, IVC, UN2, UN, UNBASE, JOB, VH, OE, DEP, EMP2, CUS), with the line alias put in.
QString GetLineJoinsSQL(const TQorReportVars &Vars, const QString &HeaderTable, const QString &LineTable,
                        const QString &HeaderAlias, const QString &LineAlias, bool WithAccounts);

// The union of the two line tables under the condition Where and the object filter; without
// parentheses or alias (the caller adds them).
QString GetAllLinesSQL(const TQorReportVars &Vars, const QString &Where);
