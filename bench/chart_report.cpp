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
    const int lines = run.Rows;
    const int vouchers = std::max(1, lines / 10);
    QElapsedTimer fill;
    fill.start();
    qortest::DatabaseFixture::Exec(QStringLiteral(
        "INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID) SELECT seq, CONCAT('HH', LPAD(seq, 3, '0')), "
        "CONCAT('Hàng ', seq), 1 FROM seq_1_to_200"));
    qortest::DatabaseFixture::Exec(QStringLiteral(
        "INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, SCREENTYPE_ID, CODE) "
        "SELECT seq, 1, 1, '2025-01-01' + INTERVAL ((seq * 7919) % 365) DAY, '2025-01-01', 3, 1, "
        "CONCAT('PN', seq) FROM seq_1_to_%1").arg(vouchers));
    for (int first = 1; first <= lines; first += 100000)
        qortest::DatabaseFixture::Exec(
            QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, STOCK_ID, "
                           "DEBITACCOUNT_ID, CREDITACCOUNT_ID) SELECT 1 + (seq * 104729) % %1, 1 + (seq * 31) % 200, 1, "
                           "1 + seq % 7, 1000, (1 + seq % 7) * 1000, 6, 6, 4 FROM seq_%2_to_%3")
                .arg(vouchers)
                .arg(first)
                .arg(std::min(lines, first + 99999)));
    const double fillMs = MsSince(fill);
    run.Reconnect();
    TQorConnection *cnn = run.Cnn.get();
    SessionInfo[lrCompanyID] = 1;
    SessionInfo[lrCurrencyName] = QStringLiteral("đồng");
    SessionInfo[lrPeriodStart] = QDate(2025, 1, 1);
    SessionInfo[lrPeriodEnd] = QDate(2025, 12, 31);
    CurrentCompanyID = 1;
    CurrentPeriodID = 1;
    UserDetails.IsAdmin = true;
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

    double query = kNotRun, client = kNotRun, refresh = kNotRun;
    int rows = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        rows = OpenReportQuery(*cnn, sql)->RecordCount();
        KeepBest(query, t);
        client = std::min(client, run.Client(sql));
        t.restart();
        form.Refresh();
        KeepBest(refresh, t);
    }
    RptMod = nullptr;
    QTextStream out(stdout);
    out << "purchase lines: " << lines << " on 200 goods, " << vouchers << " vouchers (filled in "
        << QString::number(fillMs / 1000, 'f', 1) << " s); best of 3\n";
    out << "purchases by goods item, July to September by day (" << rows << " goods, "
        << form.Chart()->series().size() << " series):\n";
    PrintTime(out, QStringLiteral("  mariadb --batch, the query:"), client);
    PrintTime(out, QStringLiteral("  program, the query:"), query);
    PrintTime(out, QStringLiteral("  whole refresh (query, chart):"), refresh);
    return 0;
}
