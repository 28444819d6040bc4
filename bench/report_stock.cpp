// The stock card of one item and the receipts-issues-balance totals over a company database made
// from the template with 1,000,000 stock lines (or the number given as the first argument) on
// 1,000 goods, and the times beside the time the command-line client (mariadb --batch) takes to
// run the report's own query. The report times count the queries, the running balances and the
// report laid out and printed to PDF. Needs the server of scripts/db-server (source DIR/env first).
#include "BenchRun.h"
#include "ReportBenchSession.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "db/QorTypes.h"
#include "platform/ui/MessageSink.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/stock/QorNXTReports.h"
#include "shell/QorSessionInfo.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

using namespace qorbench;

int main(int argc, char **argv)
{
    BenchRun run(argc, argv, 1000000);
    const int lines = run.Rows;
    int vouchers = 0;
    const double fillMs = TimeFill(run, [&] { vouchers = FillStockLines(lines); });
    TQorConnection *cnn = run.Cnn.get();

    ReportBenchSession session(cnn);

    const TQorReportVars card = HalfYearStockCard();
    TQorReportVars totals = card;
    totals.ReportID = 106;
    totals.ID = 45;
    totals.Inventory = TQorCardDetails();

    const QString openingSql = GetNXTDetailsSQL(card, true);
    const QString detailSql = GetNXTDetailsSQL(card, false);
    const QString totalSql = GetNXTTotalSQL(totals, false);
    run.Client(totalSql);   // warm the server's cache

    double cardQuery = kNotRun, cardReport = kNotRun, cardClient = kNotRun, totalQuery = kNotRun,
           totalReport = kNotRun, totalClient = kNotRun;
    int cardRows = 0, totalRows = 0, openingRows = 0;
    for (int i = 0; i < 3; ++i) {
        cardQuery = std::min(cardQuery, TimeReportQuery(*cnn, openingSql, openingRows) + TimeReportQuery(*cnn, detailSql, cardRows));
        cardClient = std::min(cardClient, run.Client(openingSql) + run.Client(detailSql));
        QElapsedTimer t;
        t.start();
        RunReport(nullptr, card);
        KeepBest(cardReport, t);

        totalQuery = std::min(totalQuery, TimeReportQuery(*cnn, totalSql, totalRows));
        totalClient = std::min(totalClient, run.Client(totalSql));
        t.restart();
        RunReport(nullptr, totals);
        KeepBest(totalReport, t);
    }

    QTextStream out(stdout);
    out << "stock lines: " << lines << " on 1000 goods, " << vouchers << " vouchers" << FilledInBestOf3(fillMs);
    out << "stock card of one item (" << cardRows << " lines, July to December):\n";
    PrintTime(out, QStringLiteral("  program, opening + lines queries:"), cardQuery);
    PrintTime(out, QStringLiteral("  mariadb --batch, same two queries:"), cardClient);
    PrintTime(out, QStringLiteral("  whole report (queries, balances, PDF):"), cardReport);
    out << "totals report (" << totalRows << " goods):\n";
    PrintTime(out, QStringLiteral("  program, query:"), totalQuery);
    PrintTime(out, QStringLiteral("  mariadb --batch, same query:"), totalClient);
    PrintTime(out, QStringLiteral("  whole report (query, PDF):"), totalReport);
    session.PrintMessagesBesideOrderQuestion(out);
    return 0;
}
