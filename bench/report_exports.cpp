// The document exports of long reports: time per page and peak memory of the DOCX and ODT exports
// of 3,000 and 6,000 pages, beside the PDF export of the same report as the floor. Each export
// runs in a child process of its own, so that its peak (getrusage) is its own: what the child
// holds once the report is laid out is taken away, leaving what the export itself added.
// Arguments: page counts (default 3000 6000).
#include "HandReport.h"

#include "platform/core/ProcessSetup.h"
#include "reports/engine/filters/ReportExports.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A page of a long list: a heading and 40 lines of five columns.
rpt::PreparedReport LongReport(int pages)
{
    rpt::PreparedReport report;
    for (int p = 0; p < pages; ++p) {
        QList<rpt::PreparedItem> items{hand::Text(40, 20, QStringLiteral("Sổ chi tiết vật tư – trang %1").arg(p + 1))};
        for (int line = 0; line < 40; ++line) {
            const double top = 60 + line * 24;
            const int n = p * 40 + line + 1;
            items << hand::Text(40, top, QString::number(n), n, 40) << hand::Text(90, top, QStringLiteral("Hàng số %1 – ống nhựa Φ21").arg(n), {}, 250)
                  << hand::Text(350, top, QStringLiteral("cái"), {}, 50) << hand::Text(410, top, QStringLiteral("%1").arg(n * 3), n * 3, 80)
                  << hand::Text(500, top, QStringLiteral("%1").arg(n * 12500), double(n) * 12500, 120);
        }
        report.pages.append(hand::Page(items));
    }
    return report;
}

long PeakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Figures
{
    double seconds = 0;
    long peakKb = 0;    // the whole child's
    long exportKb = 0;  // above what the laid-out report held
};

Figures Measure(const QString &id, int pages, const QString &folder)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        const rpt::PreparedReport report = LongReport(pages);
        const long before = PeakKb();
        const rpt::ExportFormat *format = rpt::FindExportFormat(id);
        QElapsedTimer timer;
        timer.start();
        format->write(report, folder + QStringLiteral("/dai.") + format->suffix, QStringLiteral("Sổ dài"));
        Figures f{timer.nsecsElapsed() / 1e9, PeakKb(), 0};
        f.exportKb = f.peakKb - before;
        [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &f, sizeof f);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    Figures f;
    [[maybe_unused]] const ssize_t read = ::read(pipeFds[0], &f, sizeof f);
    ::close(pipeFds[0]);
    ::waitpid(child, nullptr, 0);
    return f;
}

// The GIF export writes a file a page: its time a page and its peak beside the PDF's, each the best
// of a few runs (the machine is shared), with the load they ran under.
void GifSection(const QList<int> &sizes, const QString &folder)
{
    double load[3] = {};
    if (::getloadavg(load, 3) > 0)
        std::printf("GIF beside PDF, best of 3 runs; load %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    std::printf("%-5s %6s %10s %12s %14s %16s\n", "kind", "pages", "seconds", "ms a page", "peak MB", "export's MB");
    for (const int pages : sizes)
        for (const QString id : {QStringLiteral("pdf"), QStringLiteral("gif")}) {
            Figures best;
            for (int run = 0; run < 3; ++run) {
                QDir(folder).removeRecursively();
                QDir().mkpath(folder);
                const Figures f = Measure(id, pages, folder);
                if (run == 0 || f.seconds < best.seconds)
                    best = f;
            }
            std::printf("%-5s %6d %10.2f %12.3f %14.1f %16.1f\n", qPrintable(id), pages, best.seconds, best.seconds * 1000 / pages,
                        best.peakKb / 1024.0, best.exportKb / 1024.0);
            std::fflush(stdout);
        }
    QDir(folder).removeRecursively();
}

} // namespace

int main(int argc, char **argv)
{
    qor::PrepareProcessEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLatin1(argv[i]).toInt();
    QTemporaryDir dir;
    // "gif [pages...]": the GIF export alone (a file a page, so 3,000 pages write 3,000 files).
    if (argc > 1 && qstrcmp(argv[1], "gif") == 0) {
        sizes.removeFirst();
        GifSection(sizes.isEmpty() ? QList<int>{3000} : sizes, dir.filePath(QStringLiteral("gif")));
        return 0;
    }
    if (sizes.isEmpty())
        sizes = {3000, 6000};
    std::printf("%-5s %6s %10s %12s %14s %16s\n", "kind", "pages", "seconds", "ms a page", "peak MB", "export's MB");
    for (const int pages : sizes)
        for (const QString id : {QStringLiteral("pdf"), QStringLiteral("docx"), QStringLiteral("odt")}) {
            const Figures f = Measure(id, pages, dir.path());
            std::printf("%-5s %6d %10.2f %12.3f %14.1f %16.1f\n", qPrintable(id), pages, f.seconds, f.seconds * 1000 / pages,
                        f.peakKb / 1024.0, f.exportKb / 1024.0);
            std::fflush(stdout);
        }
    return 0;
}
