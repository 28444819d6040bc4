// The issue details (156) and the goods details of one item through its accounts (147) over a
// company database made from the template with 100,000 stock lines (or the number given as the
// first argument) on 1,000 goods, beside the time the command-line client (mariadb --batch) takes
// to run the report's own queries. The report time counts the query, the layout and the PDF; the
// issue details' wall and processor time, drawn by one thread and by the machine's count, stand
// beside those of the client and the server replaying its query.
// Needs the server of scripts/db-server (source DIR/env first).
#include "BenchRun.h"
#include "ReportBenchSession.h"
#include "db/QorTypes.h"
#include "platform/ui/MessageSink.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/ParallelPdf.h"
#include "reports/engine/stock/QorStockDetailsReports.h"

using namespace qorbench;

int main(int argc, char **argv)
{
    BenchRun run(argc, argv, 100000);
    const int lines = run.Rows;
    int vouchers = 0;
    const double fillMs = TimeFill(run, [&] {
        vouchers = FillStockLines(lines);
        // A third of the vouchers are issue vouchers.
        qortest::DatabaseFixture::Exec(QStringLiteral("UPDATE tblinvoiceheader SET SCREENTYPE_ID = 6 WHERE SCREENTYPE_ID = 3"));
    });
    TQorConnection *cnn = run.Cnn.get();
    ReportBenchSession session(cnn);

    TQorReportVars issues = PrintedYearReport(156, 137);
    issues.CardDetails.CommandInfo.COMMAND_ID = 156;
    TQorReportVars goods = issues;
    goods.ReportID = 147;
    goods.ID = 22;
    goods.CardDetails.CommandInfo.COMMAND_ID = 147;
    goods.Date1 = QDateTime(QDate(2025, 7, 1), QTime(0, 0));
    goods.Inventory.ID = 500;
    goods.Inventory.ListIDs = QStringLiteral("500");

    const QString issueSql = GetImportAndExportDetailsSQL(issues, false, 0, false);
    const QString openingSql = GetGoodsDetailsAccountingSQL(goods, true);
    const QString goodsSql = GetGoodsDetailsAccountingSQL(goods, false, QStringLiteral("10"), QStringLiteral("1000"));
    run.Client(issueSql);   // warm the server's cache

    double issueQuery = kNotRun, goodsQuery = kNotRun, goodsClient = kNotRun;
    Usage issueReplay, issueOne, issueMany;
    int issueRows = 0, goodsRows = 0, openingRows = 0;
    for (int i = 0; i < 5; ++i) {
        issueQuery = std::min(issueQuery, TimeReportQuery(*cnn, issueSql, issueRows));
        KeepBestUsage(*cnn, issueReplay, RUSAGE_CHILDREN, [&] { run.Client(issueSql); });
        // The report drawn by one thread and by as many as the machine gives it.
        for (Usage *usage : {&issueOne, &issueMany}) {
            rpt::ParallelPdf::DrawingThreadsLimit = usage == &issueOne ? 1 : 0;
            KeepBestUsage(*cnn, *usage, RUSAGE_SELF, [&] {
                session.Sink.answer(7);
                RunReport(nullptr, issues);
            });
        }
        rpt::ParallelPdf::DrawingThreadsLimit = 0;
        goodsQuery = std::min(goodsQuery, TimeReportQuery(*cnn, openingSql, openingRows)
                                              + TimeReportQuery(*cnn, goodsSql, goodsRows));
        goodsClient = std::min(goodsClient, run.Client(openingSql) + run.Client(goodsSql));
    }

    QTextStream out(stdout);
    out << "stock lines: " << lines << " on 1000 goods, " << vouchers << " vouchers" << FilledInBestOf3(fillMs);
    out << "issue details of the year by goods (" << issueRows << " lines):\n";
    PrintTime(out, QStringLiteral("  program, query:"), issueQuery);
    PrintUsage(out, QStringLiteral("  mariadb --batch, same query:"), issueReplay);
    PrintReportBesideReplay(out, issueReplay, issueOne, issueMany);
    out << "goods details of one item, July to December (" << goodsRows << " vouchers):\n";
    PrintTime(out, QStringLiteral("  program, opening + lines queries:"), goodsQuery);
    PrintTime(out, QStringLiteral("  mariadb --batch, same two queries:"), goodsClient);
    session.PrintMessagesBesideOrderQuestion(out);
    return 0;
}
