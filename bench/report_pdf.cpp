// Lays out a report of 10,000 lines (the every-band template of the tests: groups, sums, page
// sums, page numbers out of the total) and writes it to PDF; prints the times, the pages and the
// pages per second, and the layout's processor time with the pages kept and with each let go.
#include "platform/core/ProcessSetup.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/ReportPainter.h"
#include "EveryBandReport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

// The processor time of the calling thread: the layout runs on the main thread alone, and its
// wall time on a shared machine says more of the other programs than of it.
double ThreadProcessorMs()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3)
           + (double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3);
}

} // namespace

int main(int argc, char **argv)
{
    qor::PrepareProcessEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;

    TRptMod mod(nullptr);
    auto rows = EveryBandRows(lines);
    mod.rpt.LoadFromText(EveryBandTemplate);
    mod.frxDBDataset.UserName = QStringLiteral("frxItems");
    mod.frxDBDataset.DataSet = rows.get();
    mod.rpt.SetBeforePrint([&](rpt::ReportObject &o) { mod.rptFormatMoneyBeforePrint(o); });

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
    QElapsedTimer total;
    total.start();
    QElapsedTimer step;
    step.start();
    const double processorBefore = ThreadProcessorMs();
    mod.rpt.PrepareReport();
    const double prepareMs = double(step.nsecsElapsed()) / 1e6;
    const double prepareProcessorMs = ThreadProcessorMs() - processorBefore;
    step.restart();
    rpt::ExportPdf(mod.rpt.Prepared(), pdf);
    const double pdfMs = double(step.nsecsElapsed()) / 1e6;
    const double totalMs = double(total.nsecsElapsed()) / 1e6;
    const int pages = int(mod.rpt.Prepared().pages.size());
    std::printf("report to PDF: %d lines, %d pages, %.1f MB\n", lines, pages,
                double(QFileInfo(pdf).size()) / (1024.0 * 1024.0));
    std::printf("  layout (two passes, for the page total): %8.1f ms, processor %.1f ms\n", prepareMs,
                prepareProcessorMs);
    std::printf("  drawing into PDF:                        %8.1f ms\n", pdfMs);
    std::printf("  total:                                   %8.1f ms  = %.1f pages/s, %.0f lines/s\n", totalMs,
                pages / (totalMs / 1000.0), lines / (totalMs / 1000.0));

    // The layout as printing runs it: each page handed on and let go once drawn, its memory
    // serving the pages after. The layout above keeps every page, and where the machine gives a
    // program fresh memory slowly it measures that as much as the layout.
    double streamedMs = 1e300;
    for (int i = 0; i < 3; ++i) {
        const double before = ThreadProcessorMs();
        mod.rpt.PreparePages([](rpt::PreparedPage &&) {});
        streamedMs = std::min(streamedMs, ThreadProcessorMs() - before);
    }
    std::printf("  layout, each page let go once made:      processor %.1f ms (best of 3)\n", streamedMs);
    return 0;
}
