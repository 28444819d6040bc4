// The stock totals grid (TỔNG HỢP NXT) over a company database made from the template with
// 100,000 stock lines (or the number given as the first argument) on 1,000 goods: the time from
// opening the form to its first rows, and to the footer totalled, beside the time the
// command-line client (mariadb --batch) takes to run the grid's own query. Needs the server of
// scripts/db-server (source DIR/env first).
#include "BenchRun.h"
#include "GridReportBench.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "db/QorTypes.h"
#include "platform/ui/MessageSink.h"
#include "shell/QorSessionInfo.h"

using namespace qorbench;

int main(int argc, char **argv)
{
    BenchRun run(argc, argv, 100000);
    int vouchers = 0;
    const double fillMs = TimeFill(run, [&] { vouchers = FillStockLines(run.Rows); });

    SignInToTheYear2025();
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink sinkScope(sink);

    const TQorCardDetails details = GridReportDetails(106);

    double firstRows = kNotRun, footer = kNotRun, client = kNotRun, query = kNotRun;
    int rows = 0;
    QString sql;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        TQorNXTTotalForm form;
        form.construct(nullptr, details, run.Cnn.get());
        PaintGrid(form);
        KeepBest(firstRows, t);
        // The footer is totalled once the form's events run.
        while (form.grd->FooterText(11).isEmpty() && t.elapsed() < 60000)
            QApplication::processEvents();
        KeepBest(footer, t);
        rows = form.grd->DataRowCount();
        sql = form.CardDetails().SQL;
        client = std::min(client, run.Client(sql));
        t.restart();
        ExecuteOrRaise(*run.Cnn, sql);
        KeepBest(query, t);
    }

    QTextStream out(stdout);
    out << "stock lines: " << run.Rows << " on 1000 goods, " << vouchers << " vouchers" << FilledInBestOf3(fillMs);
    out << "stock totals grid over the year (" << rows << " goods):\n";
    PrintTime(out, QStringLiteral("  form opened to its first rows:"), firstRows);
    PrintTime(out, QStringLiteral("  form opened to its footer:"), footer);
    PrintTime(out, QStringLiteral("  program's connection, same query:"), query);
    PrintTime(out, QStringLiteral("  mariadb --batch, same query:"), client);
    out << "messages shown: " << sink.shown().size() << "\n";
    for (const ui::MessageRequest &m : sink.shown())
        out << "  " << m.text << "\n";
    return 0;
}
