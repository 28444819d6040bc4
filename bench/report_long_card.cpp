// The stock card of one item with 100,000 lines in the half-year it covers (or the number given
// as the first argument), printed to PDF: the whole report's wall and processor time, drawn by
// one thread and by the machine's count, beside those of the command-line client (mariadb
// --batch) and the server for the report's own two queries, and the peak memory of the process
// before and after the report. Needs the server of scripts/db-server
// (source DIR/env first).
#include "BenchRun.h"
#include "ReportBenchSession.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/core/ParallelPdf.h"
#include "reports/engine/stock/QorNXTReports.h"

#include <sys/resource.h>

using namespace qorbench;

namespace {

long peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char **argv)
{
    BenchRun run(argc, argv, 100000);
    FillOneItem(run.Rows);
    run.Reconnect();
    ReportBenchSession session(run.Cnn.get());

    const TQorReportVars card = HalfYearStockCard();
    const QString openingSql = GetNXTDetailsSQL(card, true);
    const QString detailSql = GetNXTDetailsSQL(card, false);
    run.Client(detailSql); // warm the server's cache

    // The replay: the client and the server, both processors counted.
    Usage replay;
    double opening = kNotRun, details = kNotRun;
    for (int i = 0; i < 3; ++i)
        KeepBestUsage(*run.Cnn, replay, RUSAGE_CHILDREN, [&] {
            opening = std::min(opening, run.Client(openingSql));
            details = std::min(details, run.Client(detailSql));
        });
    const int cardLines = OpenReportQuery(*run.Cnn, detailSql)->RecordCount();
    const long before = peakMiB();
    // The report drawn by one thread and by as many as the machine gives it.
    Usage one, many;
    for (Usage *usage : {&one, &many}) {
        rpt::ParallelPdf::DrawingThreadsLimit = usage == &one ? 1 : 0;
        for (int i = 0; i < 3; ++i)
            KeepBestUsage(*run.Cnn, *usage, RUSAGE_SELF, [&] { RunReport(nullptr, card); });
    }
    rpt::ParallelPdf::DrawingThreadsLimit = 0;
    const QFileInfo pdf(session.Printer.outputFileName());

    QTextStream out(stdout);
    out << "stock card of one item, " << cardLines << " lines (July to December), to PDF ("
        << pdf.size() / (1024 * 1024) << " MiB); best of 3\n";
    PrintUsage(out, QStringLiteral("  mariadb --batch, its two queries:"), replay);
    PrintTime(out, QStringLiteral("    of which the opening balances:"), opening);
    PrintTime(out, QStringLiteral("    of which the card's lines:"), details);
    PrintReportBesideReplay(out, replay, one, many);
    out << "  peak memory (RSS): " << before << " MiB before the report, " << peakMiB() << " MiB after\n";
    return 0;
}
