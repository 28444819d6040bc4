/*
 * Routes a report request to the function that produces it. RunReport completes a copy of the
 * record, checks the template and looks up the command number in a sorted table, which gives a
 * runner's name and two modes; the name then finds the function in a hash that starts with the
 * built-in runners and grows through RegisterReportRunner. TReportRun serves the runner's side: it
 * lends data sets to the shared report module, loads the template and passes on to DoReportAction,
 * which designs, prints or previews. Both tables are built on first use and kept from then on.
 */
#include "reports/engine/QorReportDispatcher.h"

#include "reports/engine/designer/ReportDesigner.h"

#include "controls/QorMsgBox.h"
#include "platform/ui/ModalRunner.h"
#include "platform/core/QorError.h"
#include "reports/engine/core/TemplateStore.h"
#include "reports/engine/QorReportInfo.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/sales/QorItemJobCrossReport.h"
#include "reports/engine/sales/QorJobReports.h"
#include "reports/engine/sales/QorObjectBalanceReports.h"
#include "reports/engine/sales/QorSaleReports.h"
#include "reports/engine/stock/QorMarginReports.h"
#include "reports/engine/stock/QorMonthReports.h"
#include "reports/engine/stock/QorNXTReports.h"
#include "reports/engine/stock/QorObjectReports.h"
#include "reports/engine/stock/QorOrderedItemsReport.h"
#include "reports/engine/stock/QorOrderReports.h"
#include "reports/engine/stock/QorStockDetailsReports.h"
#include "reports/engine/stock/QorSalesProfitReports.h"
#include "reports/engine/stock/QorStockByLocationReport.h"
#include "reports/engine/stock/QorStockLists.h"
#include "reports/engine/stock/QorTransportReports.h"
#include "shell/QorSessionInfo.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

// The extern declaration in the header gives this const external linkage; without it the text
// would be private to this source and other users would fail to link.
const QString ReportNotBuiltText = QStringLiteral("Chức năng này chưa có trong phiên bản này.");

namespace {

// The stock reports by location, margin, profit, month, counterpart and ordered goods.
void AddStockReportRunners(QHash<QString, TReportRunner> &runners)
{
    // Each lambda fits a report function to the four parameters of TReportRunner and drops the
    // ones the function does not take. The string must match the name in MakeCommands letter for
    // letter: the compiler cannot check it, and a mismatch shows up only as ReportNotBuiltText.
    runners.insert(QStringLiteral("RunStockByLocationReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int mode, int) { RunStockByLocationReport(v, mode); });
    runners.insert(QStringLiteral("RunNXTMarginReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int, int) { RunNXTMarginReport(v); });
    // The one runner here that takes both modes: command 219 calls it with 1 and 1, command 220
    // with 2 and 3.
    runners.insert(QStringLiteral("RunJobNXTMarginReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int n, int x) { RunJobNXTMarginReport(v, n, x); });
    runners.insert(QStringLiteral("RunSalesProfitReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int, int) { RunSalesProfitReport(v); });
    runners.insert(QStringLiteral("RunSalesProfitByDateReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int, int) { RunSalesProfitByDateReport(v); });
    // The mode becomes a yes or no: command 107 passes 1 and gives true, command 108 passes 0 and
    // gives false. Any other mode would also give false.
    runners.insert(QStringLiteral("RunItemsByMonthReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int mode, int) { RunItemsByMonthReport(v, mode == 1); });
    runners.insert(QStringLiteral("RunJobsByMonthReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int mode, int) { RunJobsByMonthReport(v, mode == 1); });
    runners.insert(QStringLiteral("RunVouchersByObjectReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int mode, int) { RunVouchersByObjectReport(v, mode); });
    runners.insert(QStringLiteral("RunItemsByObjectReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int mode, int) { RunItemsByObjectReport(v, mode); });
    runners.insert(QStringLiteral("RunItemsByDepartmentReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int, int) { RunItemsByDepartmentReport(v); });
    runners.insert(QStringLiteral("RunOrderedItemsReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int mode, int) { RunOrderedItemsReport(v, mode); });
    // Stock line details, the materials card and the warehouse order reports.
    using WithMode = void (*)(const TQorReportVars &, int);
    // Functions of the same signature share one lambda. The function pointer is captured by value
    // because the list it comes from is gone after the loop, while the lambda stays in the hash.
    for (const auto &[name, run] : std::initializer_list<std::pair<const char *, WithMode>>{
             {"RunImportAndExportDetailsReport", RunImportAndExportDetailsReport},
             {"RunDetailImportInvReport", RunDetailImportInvReport}, {"RunOrderDetailsReport", RunOrderDetailsReport},
             {"RunOrderSummaryReport", RunOrderSummaryReport}})
        runners.insert(QString::fromLatin1(name), [run](TfrmQorForm *, const TQorReportVars &v, int m, int) { run(v, m); });
    runners.insert(QStringLiteral("RunGoodsDetailsAccountingReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int, int) { RunGoodsDetailsAccountingReport(v); });
    runners.insert(QStringLiteral("RunTheVatTutDetailsReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int, int) { RunTheVatTutDetailsReport(v); });
}

// The sales details and totals, the job totals and the balances per object.
void AddSalesReportRunners(QHash<QString, TReportRunner> &runners)
{
    // Any mode but 0 gives true, unlike the month reports above, which accept only 1.
    runners.insert(QStringLiteral("RunSaleDetailReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int mode, int) { RunSaleDetailReport(v, mode != 0); });
    runners.insert(QStringLiteral("RunSaleTotalReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int mode, int) { RunSaleTotalReport(v, mode != 0); });
    runners.insert(QStringLiteral("RunJobTotalReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int, int) { RunJobTotalReport(v); });
    // Needs the owner form, so its row in the command table must set the owner flag, as command
    // 104 does; otherwise RunReport passes null.
    runners.insert(QStringLiteral("RunItemJobCrossReport"),
                   [](TfrmQorForm *owner, const TQorReportVars &v, int mode, int) { RunItemJobCrossReport(owner, v, mode != 0); });
    runners.insert(QStringLiteral("RunJobWithInventoryTotalReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int, int) { RunJobWithInventoryTotalReport(v); });
    runners.insert(QStringLiteral("RunSalesGroupDetailsReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int, int) { RunSalesGroupDetailsReport(v); });
    runners.insert(QStringLiteral("RunTotalObjectsReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int, int) { RunTotalObjectsReport(v); });
    runners.insert(QStringLiteral("RunSalesGroupTotalReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int, int) { RunSalesGroupTotalReport(v); });
}

// The runners built so far; the others register when their reports are built.
QHash<QString, TReportRunner> BuiltRunners()
{
    QHash<QString, TReportRunner> runners;
    runners.insert(QStringLiteral("RunNXTDetailsReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int, int) { RunNXTDetailsReport(v); });
    runners.insert(QStringLiteral("RunNXTTotalReport"),
                   [](TfrmQorForm *, const TQorReportVars &v, int, int) { RunNXTTotalReport(v); });
    AddStockReportRunners(runners);
    // Stock, transport and fuel lists.
    using Plain = void (*)(const TQorReportVars &);
    // These functions take the record alone, so a mode set for one of them in the command table
    // would have no effect.
    for (const auto &[name, run] : std::initializer_list<std::pair<const char *, Plain>>{
             {"RunBarcodeListReport", RunBarcodeListReport}, {"RunReorderReport", RunReorderReport},
             {"RunNearExpiryReport", RunNearExpiryReport}, {"RunNegativeStockReport", RunNegativeStockReport},
             {"RunStockCountReport", RunStockCountReport}, {"RunDeliveryListReport", RunDeliveryListReport},
             {"RunTransportLossReport", RunTransportLossReport}, {"RunSpendingReport", RunSpendingReport},
             {"RunCollectionReport", RunCollectionReport}})
        runners.insert(QString::fromLatin1(name), [run](TfrmQorForm *, const TQorReportVars &v, int, int) { run(v); });
    using WithMode = void (*)(const TQorReportVars &, int);
    for (const auto &[name, run] : std::initializer_list<std::pair<const char *, WithMode>>{
             {"RunItemsByVehicleReport", RunItemsByVehicleReport}, {"RunRegisterProductReport", RunRegisterProductReport},
             {"RunTotalExportProductReport", RunTotalExportProductReport}, {"RunKeProductReport", RunKeProductReport},
             {"RunTHNXTxangReport", RunTHNXTxangReport}, {"RunExportForCustomerReport", RunExportForCustomerReport},
             {"RunNXTTaiKhoReport", RunNXTTaiKhoReport}})
        runners.insert(QString::fromLatin1(name), [run](TfrmQorForm *, const TQorReportVars &v, int m, int) { run(v, m); });
    AddSalesReportRunners(runners);
    return runners;
}

QHash<QString, TReportRunner> &Runners()
{
    // Built on the first call, so a RegisterReportRunner call made during static initialisation of
    // another source still finds the built-in runners in place.
    static QHash<QString, TReportRunner> runners = BuiltRunners();
    return runners;
}

// Borrowed, not owned: whoever sets a printer must set null again before destroying it, or the
// next print would use a dangling pointer.
QPrinter *PrintTarget = nullptr;

std::vector<TReportCommand> MakeCommands()
{
    std::vector<TReportCommand> table;
    // Adds one row per command number, all with the same runner and modes: the entry for 102 and
    // 150 makes two rows. The name is kept as a bare pointer, so it must be a string literal or
    // live as long as the table.
    auto add = [&](std::initializer_list<int> commands, const char *runner, int mode1 = 0, int mode2 = 0,
                   bool owner = false) {
        for (int c : commands)
            table.push_back({c, runner, mode1, mode2, owner});
    };
    // A row may name a runner that BuiltRunners does not insert, as here and for 82, 84, 138 and
    // the group from 148. Such a command ends in ReportNotBuiltText until RegisterReportRunner
    // supplies the name.
    add({81}, "RunLedgerReport");
    add({82}, "RunTrialBalanceReport");
    add({84}, "RunCashBookReport");
    add({102, 150}, "RunNXTDetailsReport");
    add({103}, "RunJobTotalReport");
    add({104}, "RunItemJobCrossReport", 0, 0, true);
    // One runner can serve several commands, told apart by the first mode: 105 and 156 run it with
    // 0, 159 with 1, 161 with 2 and 163 with 3.
    add({105, 156}, "RunImportAndExportDetailsReport", 0);
    add({159}, "RunImportAndExportDetailsReport", 1);
    add({161}, "RunImportAndExportDetailsReport", 2);
    add({163}, "RunImportAndExportDetailsReport", 3);
    add({106, 151}, "RunNXTTotalReport");
    add({107}, "RunItemsByMonthReport", 1);
    add({108}, "RunItemsByMonthReport", 0);
    add({111}, "RunJobsByMonthReport", 1);
    add({112}, "RunJobsByMonthReport", 0);
    add({118}, "RunVouchersByObjectReport", 1);
    add({139}, "RunVouchersByObjectReport", 2);
    add({119}, "RunItemsByObjectReport", 1);
    add({140}, "RunItemsByObjectReport", 2);
    add({128}, "RunOrderedItemsReport", 0);
    add({130}, "RunOrderedItemsReport", 1);
    add({136}, "RunItemsByDepartmentReport");
    add({137}, "RunJobWithInventoryTotalReport");
    add({138}, "RunAccountJournalReport");
    add({143, 202}, "RunStockCountReport");
    add({144}, "RunStockByLocationReport", 0);
    add({227}, "RunStockByLocationReport", 1);
    add({228}, "RunStockByLocationReport", 2);
    add({229}, "RunStockByLocationReport", 3);
    add({147}, "RunGoodsDetailsAccountingReport");
    add({148, 149, 183, 184, 185, 191}, "RunDetailsLiabilitiesReport");
    add({160}, "RunItemsByVehicleReport", 1);
    add({162}, "RunItemsByVehicleReport", 2);
    add({164}, "RunItemsByVehicleReport", 3);
    add({165}, "RunSaleDetailReport", 1);
    add({166}, "RunSaleTotalReport", 1);
    add({170}, "RunDeliveryListReport");
    add({171}, "RunTransportLossReport");
    add({174, 175, 176, 181, 182}, "RunTotalObjectsReport");
    add({192}, "RunBarcodeListReport");
    add({195}, "RunNXTMarginReport");
    add({196}, "RunSalesProfitReport", 0);
    add({197}, "RunSalesProfitByDateReport", 0);
    add({198}, "RunReorderReport");
    add({199}, "RunNearExpiryReport");
    add({200}, "RunNegativeStockReport");
    add({203}, "RunSpendingReport");
    add({204}, "RunCollectionReport");
    add({207}, "RunRegisterProductReport", 25);
    add({208}, "RunTotalExportProductReport", 25);
    add({209}, "RunKeProductReport", 25);
    add({210}, "RunTHNXTxangReport", 25);
    add({211}, "RunExportForCustomerReport", 25);
    add({212}, "RunNXTTaiKhoReport", 25);
    add({213}, "RunTheVatTutDetailsReport");
    add({214}, "RunDetailImportInvReport", 2);
    add({219}, "RunJobNXTMarginReport", 1, 1);
    add({220}, "RunJobNXTMarginReport", 2, 3);
    add({223, 224}, "RunOrderDetailsReport", 0);
    add({225}, "RunOrderSummaryReport", 2);
    add({226}, "RunOrderSummaryReport", 1);
    add({250, 251, 252, 253}, "RunSalesGroupTotalReport");
    add({254, 255, 256, 257}, "RunSalesGroupDetailsReport", 1);
    // The rows above are grouped by runner, not by number, and the binary search in
    // FindReportCommand needs them ascending. Keep each number in one row only: std::sort does not
    // keep the order of equal elements, so which duplicate would be found is not defined.
    std::sort(table.begin(), table.end(), [](const TReportCommand &a, const TReportCommand &b) { return a.Command < b.Command; });
    return table;
}

} // namespace

const std::vector<TReportCommand> &ReportCommands()
{
    // Never changed after it is built, so the pointers FindReportCommand returns stay valid.
    static const std::vector<TReportCommand> table = MakeCommands();
    return table;
}

const TReportCommand *FindReportCommand(int ACommand)
{
    const auto &table = ReportCommands();
    // Finds the first row whose number is not below ACommand, which need not be a match: 83 lands
    // on the row of 84 and gives null. The end test comes first because a number above 257 has no
    // row to read.
    const auto it = std::lower_bound(table.begin(), table.end(), ACommand,
                                     [](const TReportCommand &c, int n) { return c.Command < n; });
    return it != table.end() && it->Command == ACommand ? &*it : nullptr;
}

void RegisterReportRunner(const char *AName, TReportRunner ARunner)
{
    // Inserting under a name already present replaces its runner, so a registration can also
    // override a built-in one.
    Runners().insert(QString::fromLatin1(AName), std::move(ARunner));
}

bool IsReportRunnerRegistered(const char *AName)
{
    return Runners().contains(QString::fromLatin1(AName));
}

void SetReportPrintTarget(QPrinter *APrinter)
{
    PrintTarget = APrinter;
}

void ClampReportDates(TQorReportVars &AVars)
{
    const QDate start = SessionInfo[lrPeriodStart].toDate();
    const QDate end = SessionInfo[lrPeriodEnd].toDate();
    // Without a complete period in the session both dates pass through unchanged, even invalid
    // ones.
    if (!start.isValid() || !end.isValid())
        return;
    // Only the days are compared, so a start at 15:00 on the period's last day still counts as
    // inside. With a period of 1 January to 31 March, a start of 15 April becomes 1 January at
    // 00:00.
    if (!AVars.Date1.isValid() || AVars.Date1.date() < start || AVars.Date1.date() > end)
        AVars.Date1 = QDateTime(start, QTime(0, 0));
    // In the same period an end of 20 December before it, or an invalid one, becomes 31 March at
    // 00:00.
    if (!AVars.Date2.isValid() || AVars.Date2.date() < start)
        AVars.Date2 = QDateTime(end, QTime(0, 0));
}

void RunReport(TfrmQorForm *AOwner, const TQorReportVars &AVars)
{
    // The steps below change the record, so they work on a copy and the caller's stays as it was.
    TQorReportVars vars = AVars;
    // The try also spans the runner, so a standard exception from its query, template or printing
    // ends in ShowReportError and does not reach the calling form.
    try {
        if (!RptMod || !RptMod->Connection())
            throw qor::Error(QStringLiteral("Chưa có kết nối đến cơ sở dữ liệu để in báo cáo."));
        LoadReportInfo(*RptMod->Connection(), vars);
        // Checked before the runner is looked up, so a missing template is reported first, even
        // for a report that is not built, and no report query has run yet.
        if (vars.ReportFile.isEmpty() || !QFileInfo(rpt::TemplateFileToRead(vars.ReportFile)).isFile()) {
            MsgBox(QStringLiteral("Chương trình không tìm được tệp mẫu in \"%1\".").arg(vars.ReportFile), 16);
            return;
        }
        ClampReportDates(vars);
        const TReportCommand *command = FindReportCommand(vars.ReportID);
        // A number without a row ends quietly; only a row whose runner is not registered gives the
        // message below.
        if (!command)
            return;
        const auto runner = Runners().constFind(QString::fromLatin1(command->Runner));
        if (runner == Runners().constEnd()) {
            MsgBox(ReportNotBuiltText, 64);
            return;
        }
        (*runner)(command->PassOwner ? AOwner : nullptr, vars, command->Mode1, command->Mode2);
    } catch (const std::exception &e) {
        ShowReportError(e);
    }
}

bool DoReportAction(TRptMod &AModule, const TQorReportVars &AVars, bool AShowDialog, QPrinter *target)
{
    // The order of the tests sets the priority: design wins over print when both are asked for,
    // and a record with neither falls through to the preview. False comes back only when design is
    // refused, for want of the right or of a template file.
    if (AVars.ActionPrint.Contains(apDesign)) {
        if (!AVars.CardDetails.RightDetails.EDIT) {
            MsgUserNotExists();
            return false;
        }
        // The designer edits the template file the report was loaded from, with the report's data
        // sets and variables for its fields and its preview. Earlier pages are dropped; the report
        // is not laid out first, so that a template whose expressions fail can still be mended.
        if (AModule.rpt.FileName().isEmpty()) {
            MsgBox(QStringLiteral("Báo cáo này không có tệp mẫu in để sửa."), 16);
            return false;
        }
        AModule.rpt.ClearPrepared();
        rpt::design::ReportDesigner designer(AModule.rpt.FileName(), &AModule.rpt);
        ui::runModal(designer);
        return true;
    }
    if (AVars.ActionPrint.Contains(apPrint)) {
        // The caller's printer goes before the one set by SetReportPrintTarget; with neither,
        // PrintReport gets null.
        AModule.PrintReport(AVars.Copies, AShowDialog, target ? target : PrintTarget);
        return true;
    }
    AModule.ShowPreview(AVars.Title);
    return true;
}

TReportRun::TReportRun(TRptMod &AModule) : FModule(AModule) {}

TReportRun::~TReportRun()
{
    // The handler set by LoadTemplate captures this object, while the module lives on, so it must
    // be gone before the object is.
    FModule.rpt.SetBeforePrint(nullptr);
    // The destructor's body runs before FData is destroyed, so the slots are cleared while their
    // data sets still exist and the module is not left pointing at freed ones.
    for (auto &[slot, data] : FData)
        slot->DataSet = nullptr;
}

dac::DataSet &TReportRun::Bind(rpt::ReportDataSet &ASlot, std::unique_ptr<dac::DataSet> AData, const QString &AUserName)
{
    // Taken before the move below, which leaves AData null. AData must hold a data set, since the
    // return dereferences it.
    ASlot.DataSet = AData.get();
    ASlot.UserName = AUserName;
    FData.emplace_back(&ASlot, std::move(AData));
    // The reference stays good when later calls make FData grow: the vector moves the owning
    // pointers, not the data sets.
    return *FData.back().second;
}

void TReportRun::LoadTemplate(const TQorReportVars &AVars)
{
    FModule.rpt.LoadFromFile(AVars.ReportFile);
    SetReportVariables(FModule, AVars);
    FModule.rpt.SetBeforePrint([this](rpt::ReportObject &o) { FModule.rptFormatMoneyBeforePrint(o); });
}

bool TReportRun::Action(const TQorReportVars &AVars)
{
    // Passes no printer of its own, so a print started by a runner goes to PrintTarget when one is
    // set, and asks for no dialog.
    return DoReportAction(FModule, AVars, false);
}
