#pragma once
// Stock movements beside the revenue of the goods sold: opening, receipts, issues (and of them
// the loss issues), closing, revenue and the margin of revenue over the cost of the issues. The
// batch report has one row per item, batch and expiry date with the unit price of the latest
// receipt; the job report one row per item with a quantity column per chosen receiving and
// issuing job and one for every other job.
#include "reports/engine/QorTypesApp.h"

#include <QString>
#include <QStringList>

namespace rpt {
class Report;
}

// The batch report's query, ordered by goods group, then by name (AByName) or code, then by
// expiry date and batch.
QString GetNXTMarginSQL(const TQorReportVars &AVars, bool AByName);

// The job report's query; its job columns come from the record's CardDetails1 (receiving jobs)
// and CardDetails2 (issuing jobs), at least ANCount and AXCount of each. AReport, when given,
// receives the job names as the columns' variables. ANames1/ANames2: the names of the jobs, one
// per ID of the lists.
QString GetJobNXTMarginSQL(const TQorReportVars &AVars, int ANCount, int AXCount, rpt::Report *AReport,
                           const QStringList &ANames1, const QStringList &ANames2);

// One column per ID of AIDs (AAlias0, AAlias1 ...), padded with zero columns to ACount, then the
// column AAlias_OTHER of every other value of the field. The column k's variable AAlias + k gets
// the k-th name quoted, a padding column's "''". An empty list gives no column and no variable.
QString GetPivotColumnsSQL(rpt::Report *AReport, const QString &AField, const QString &AValue, const QString &AIDs,
                           const QString &ACondition, const QString &AAlias, int ADecimals, const QStringList &ANames,
                           const QString &AFunc, int ACount);

// Command 195.
void RunNXTMarginReport(const TQorReportVars &AVars);
// Commands 219 (1, 1) and 220 (2, 3).
void RunJobNXTMarginReport(const TQorReportVars &AVars, int ANCount, int AXCount);
