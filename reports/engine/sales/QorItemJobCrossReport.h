#pragma once
// The value of the goods issued to each job, per goods item, as a cross table: goods items down,
// jobs across, with the total of each item and of each job. The query gives one row per goods
// item and job (by their IDs: two jobs of one name stay two columns); the report turns them into
// one row per item with a column per job, the jobs in name order, and lays the job columns out in
// the template's cross page, as many pages across as the jobs need.
#include "reports/engine/QorTypesApp.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TfrmQorForm;

namespace dac {
class DataSet;
}
namespace rpt {
class Report;
}

// ID, ROW, ID (goods), INVENTORY, JOB, TOTAL (quantity × unit cost), JOB_ID: goods leaving the
// goods accounts to jobs (AReceipt: entering them), ordered by goods and job name.
QString GetItemJobCrossSQL(const TQorReportVars &AVars, bool AReceipt);

// The cross table of those rows: ROW, ID, INVENTORY, J0 … Jn-1 (one per job of AJobNames, in
// that order), TOTAL.
std::unique_ptr<dac::DataSet> PivotItemJobCross(dac::DataSet &ARows, QStringList &AJobNames);

// Shows the template's cross page instead of its other pages, with a column per job; the job
// columns that do not fit across one page go on copies of it.
void LayOutItemJobCross(rpt::Report &AReport, const QStringList &AJobNames);

// Asks the user for the jobs when the report is asked for from its dialog with none or more than
// 30 chosen: the dialog's job lookup opens, and what it holds afterwards replaces the jobs. The
// report forms put it in place (the dialog is theirs).
using TItemJobCrossJobChooser = std::function<void(TfrmQorForm *AOwner, TQorCardDetails &AJob)>;
extern TItemJobCrossJobChooser ItemJobCrossJobChooser;

// Command 104.
void RunItemJobCrossReport(TfrmQorForm *AOwner, const TQorReportVars &AVars, bool AReceipt);
