#pragma once
// Every printed report starts with RunReport: it completes the caller's record from the report's
// definition, checks that the template exists, keeps the dates inside the working period and
// hands the record to the runner of the report's command. Runners follow one frame: build the
// query, bind its rows to the report module's data sets, load the template, set the variables,
// install the money format and run the action asked for (DoReportAction).
#include "reports/engine/QorTypesApp.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class TfrmQorForm;
class TRptMod;

namespace dac {
class DataSet;
}
namespace rpt {
struct ReportDataSet;
}

// A runner gets the owner (passed on only where the table says so), the record and the two
// mode values of its command.
using TReportRunner = std::function<void(TfrmQorForm *AOwner, const TQorReportVars &AVars, int AMode1, int AMode2)>;

struct TReportCommand
{
    int Command = 0;
    const char *Runner = nullptr;   // the runner's name, as registered
    int Mode1 = 0;
    int Mode2 = 0;
    bool PassOwner = false;
};

// The command table: every report command that has a runner, in command order.
const std::vector<TReportCommand> &ReportCommands();
// The entry of a command; null for a command without a runner.
const TReportCommand *FindReportCommand(int ACommand);

// Runners register by name; the reports of each subsystem register theirs when they are built.
void RegisterReportRunner(const char *AName, TReportRunner ARunner);
bool IsReportRunnerRegistered(const char *AName);

// The message of a command whose report is not built in this version.
extern const QString ReportNotBuiltText;

// Runs the report of the record's command (ReportID) on the program's report module. Failures
// end in a message: a missing template, a report not built, an error of the run.
void RunReport(TfrmQorForm *AOwner, const TQorReportVars &AVars);

// Keeps the dates inside the working period kept in the session: a start outside it becomes the
// period's start; then an end before the period's start becomes the period's end.
void ClampReportDates(TQorReportVars &AVars);

// Runs the action asked for on the prepared report of the module: design (needs the EDIT
// right), print (Copies copies when positive; the template's own count afterwards) or preview.
// target: the printer to print on instead of the system's (a PDF printer in tests).
bool DoReportAction(TRptMod &AModule, const TQorReportVars &AVars, bool AShowDialog, QPrinter *target = nullptr);

// The runner frame's steps after the query: owns the runner's data sets, binds them to the
// module's slots, loads the template and sets the variables; the action; and on leaving,
// removes the before-print handler and unbinds and frees the data sets, whatever happened.
class TReportRun
{
public:
    explicit TReportRun(TRptMod &AModule);
    ~TReportRun();
    TReportRun(const TReportRun &) = delete;
    TReportRun &operator=(const TReportRun &) = delete;

    TRptMod &Module() { return FModule; }
    // The slot's field aliases cleared, the data set bound under the template's user name.
    dac::DataSet &Bind(rpt::ReportDataSet &ASlot, std::unique_ptr<dac::DataSet> AData, const QString &AUserName);
    // Template, common variables, before-print handler; the runner sets its own variables after.
    void LoadTemplate(const TQorReportVars &AVars);
    bool Action(const TQorReportVars &AVars);

private:
    TRptMod &FModule;
    std::vector<std::pair<rpt::ReportDataSet *, std::unique_ptr<dac::DataSet>>> FData;
};

// The printer the print action uses instead of the system's while it is set (tests print to
// PDF through it); null: the system's.
void SetReportPrintTarget(QPrinter *APrinter);
