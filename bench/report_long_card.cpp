// The stock card of one item with 100,000 lines in the half-year it covers (or the number given
// as the first argument), printed to PDF: the whole report's time beside the time the
// command-line client (mariadb --batch) takes for the report's own two queries, and the peak
// memory of the process before and after the report. Needs the server of scripts/db-server
// (source DIR/env first).
#include "BenchRun.h"
#include "ReportBenchSession.h"
#include "reports/engine/QorReportDispatcher.h"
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

    double client = kNotRun, opening = kNotRun, details = kNotRun;
    for (int i = 0; i < 3; ++i) {
        const double o = run.Client(openingSql), d = run.Client(detailSql);
        client = std::min(client, o + d);
        opening = std::min(opening, o);
        details = std::min(details, d);
    }
    const int cardLines = OpenReportQuery(*run.Cnn, detailSql)->RecordCount();
    const long before = peakMiB();
    double report = kNotRun;
    for (int i = 0; i < 2; ++i) {
        QElapsedTimer t;
        t.start();
        RunReport(nullptr, card);
        KeepBest(report, t);
    }
    const QFileInfo pdf(session.Printer.outputFileName());

    QTextStream out(stdout);
    out << "stock card of one item, " << cardLines << " lines (July to December), to PDF ("
        << pdf.size() / (1024 * 1024) << " MiB)\n";
    PrintTime(out, QStringLiteral("  mariadb --batch, its two queries:"), client);
    PrintTime(out, QStringLiteral("    of which the opening balances:"), opening);
    PrintTime(out, QStringLiteral("    of which the card's lines:"), details);
    PrintTime(out, QStringLiteral("  whole report (queries, balances, PDF):"), report);
    out << "  ratio " << QString::number(report / client, 'f', 2) << "\n";
    out << "  peak memory (RSS): " << before << " MiB before the report, " << peakMiB() << " MiB after\n";
    return 0;
}
