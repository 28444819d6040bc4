#pragma once
// The value of the stock receipts or issues of the working company and period
// spread over the days of the month of the report's start: one total per day, for one item and
// the stocks checked when chosen, or one column per job. A range that runs over more than one
// month (a quarter, a year) is spread over its months instead, the rows' heading (variable
// PERIODUNIT) reading "Tháng" rather than "Ngày". A day or month without vouchers has an empty
// value. A store transfer counts as a receipt of the store its goods come into and an issue of
// the store they leave. A user limited to some stocks sees only their lines.
#include "reports/engine/QorTypesApp.h"

#include <QString>
#include <QStringList>

class TQorConnection;

QString GetItemsByMonthSQL(const TQorReportVars &AVars, bool AReceipts);

// The job columns are J0, J1 ... in the order of AJobIDs; the runner names them after the jobs.
QString GetJobsByMonthSQL(const TQorReportVars &AVars, bool AReceipts, const QStringList &AJobIDs);

// Commands 107 (receipts) and 108; 111 (receipts) and 112.
void RunItemsByMonthReport(const TQorReportVars &AVars, bool AReceipts);
void RunJobsByMonthReport(const TQorReportVars &AVars, bool AReceipts);
