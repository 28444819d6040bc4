// The chart of purchases by goods item over a company database made from the template with
// 100,000 purchase lines (or the number given as the first argument) on 200 goods, for a range of
// 92 days (a day a column): the chart's query through the program and through the command-line
// client (mariadb --batch), and the whole refresh (query and chart filled). Needs the server of
// scripts/db-server (source DIR/env first).
#include "BenchRun.h"
#include "db/QorDBUtils.h"
#include "db/QorTypes.h"
#include "reports/engine/QorReportMod.h"
#include "controls/QorChoiceDate.h"
#include "reports/forms/charts/QorChartReports.h"
#include "shell/QorSessionInfo.h"

#include <QChart>

using namespace qorbench;

int main(int argc, char **argv)
{
    BenchRun run(argc, argv, 100000);
    const FilledStock filled = TimeStockFill(run, {200, "HH", 3, "Hàng ", "1", "PN",
                                                   "QTY, UNITCOST, AMOUNT, STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID",
                                                   "1 + seq % 7, 1000, (1 + seq % 7) * 1000, 6, 6, 4"});
    TQorConnection *cnn = run.Cnn.get();
    SignInAsAdminTo2025();
    SessionInfo[lrCurrencyName] = QStringLiteral("đồng");
    TRptMod module(cnn);
    RptMod = &module;
    RegisterChartReportForms();

    TQorCardDetails details;
    details.CommandInfo.ID = details.CommandInfo.COMMAND_ID = 248;
    details.UserDetails = UserDetails;
    TQorPurchaseItemsByTimeChartReportForm form;
    form.construct(nullptr, details, cnn);
    form.QorChoiceDate1->SetChoiceDateType(cdtDate);
    form.QorChoiceDate1->SetBeginDate(QDate(2025, 7, 1));
    form.QorChoiceDate1->SetEndDate(QDate(2025, 9, 30));   // 92 days
    form.Refresh();
    const QString sql = form.GetSQL(form.ReportVars());
    run.Client(sql);

    QueryTimes query;
    double refresh = kNotRun;
    for (int i = 0; i < 3; ++i) {
        TimeQueryBeside(run, query, sql, [cnn](const QString &ASql) { return OpenReportQuery(*cnn, ASql)->RecordCount(); });
        KeepBestOf(refresh, [&] { form.Refresh(); });
    }
    RptMod = nullptr;
    QTextStream out(stdout);
    out << "purchase lines: " << run.Rows << " on 200 goods, " << filled.Vouchers << " vouchers"
        << FilledInBestOf3(filled.Ms);
    out << "purchases by goods item, July to September by day (" << query.Rows << " goods, "
        << form.Chart()->series().size() << " series):\n";
    PrintTime(out, QStringLiteral("  mariadb --batch, the query:"), query.Client);
    PrintTime(out, QStringLiteral("  program, the query:"), query.Program);
    PrintTime(out, QStringLiteral("  whole refresh (query, chart):"), refresh);
    return 0;
}
