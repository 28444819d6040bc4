// The negative stock list and the fuel receipts-issues-balance list over a company database made
// from the template with 100,000 stock lines (or the number given as the first argument) on 50
// goods, each report printed to PDF, beside the command-line client (mariadb --batch) running
// the negative stock list's query and a plain sum of the lines per goods item and side as the
// floor of the fuel list's three queries. Needs the server of scripts/db-server (source DIR/env
// first).
#include "BenchRun.h"
#include "ReportBenchSession.h"
#include "db/QorCostItems.h"
#include "db/QorTypes.h"
#include "reports/engine/stock/QorStockLists.h"

using namespace qorbench;

int main(int argc, char **argv)
{
    BenchRun run(argc, argv, 100000);
    const FilledStock filled = TimeStockFill(run, FuelLines());
    ReportBenchSession session(run.Cnn.get());
    ui::RecordingMessageSink &sink = session.Sink;

    const TQorReportVars negative = PrintedYearReport(200, 191);
    TQorReportVars fuel = negative;
    fuel.ReportID = 210;
    fuel.ID = 204;
    fuel.Date1 = QDateTime(QDate(2025, 7, 1), QTime(0, 0));

    const QString negativeSql = GetNegativeStockSQL(negative);
    const QString floorSql = QStringLiteral("SELECT ITEM_ID, SUM(IF(DEBITACCOUNT_ID = 6, QTY, 0)), SUM(IF(CREDITACCOUNT_ID = 6, QTY, 0)) "
                                            "FROM tblstockreceive GROUP BY ITEM_ID");
    run.Client(negativeSql);
    double negativeClient = kNotRun, negativeReport = kNotRun, floorClient = kNotRun, fuelReport = kNotRun;
    for (int i = 0; i < 3; ++i) {
        negativeClient = std::min(negativeClient, run.Client(negativeSql));
        KeepBestOf(negativeReport, [&] { RunReport(nullptr, negative); });
        floorClient = std::min(floorClient, 3 * run.Client(floorSql));
        KeepBestOf(fuelReport, [&] { RunReport(nullptr, fuel); });
    }

    QTextStream out(stdout);
    out << "stock lines: " << run.Rows << " on 50 goods, " << filled.Vouchers << " vouchers"
        << FilledInBestOf3(filled.Ms);
    out << "negative stock list:\n";
    PrintTime(out, QStringLiteral("  mariadb --batch, its query:"), negativeClient);
    PrintTime(out, QStringLiteral("  whole report (query, PDF):"), negativeReport);
    out << "fuel receipts-issues-balance list (25 goods columns, July to December):\n";
    PrintTime(out, QStringLiteral("  mariadb --batch, 3 plain sums:"), floorClient);
    PrintTime(out, QStringLiteral("  whole report (3 queries, PDF):"), fuelReport);
    out << "messages shown: " << sink.shown().size() << "\n";
    for (const ui::MessageRequest &m : sink.shown())
        out << "  " << m.text << "\n";
    return 0;
}
