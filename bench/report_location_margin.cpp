// The stock report by stock (three stocks, values shown) and the batch margin report over a
// company database made from the template with 100,000 stock lines (or the number given as the
// first argument) on 1,000 goods in three stocks and ten batches, beside the time the
// command-line client (mariadb --batch) takes to run the same query. The report times count the
// queries, the totals worked out in the program, the table laid out and the PDF printed. Needs the
// server of scripts/db-server (source DIR/env first).
#include "BenchRun.h"
#include "ReportBenchSession.h"
#include "db/QorDBUtils.h"
#include "platform/ui/MessageSink.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/stock/QorMarginReports.h"
#include "reports/engine/stock/QorStockByLocationReport.h"
#include "shell/QorSessionInfo.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

using namespace qorbench;

int main(int argc, char **argv)
{
    BenchRun run(argc, argv, 100000);
    // The lines in three stocks in turn and in ten batches by the thousand lines, expiring a month apart.
    const FilledStock filled = TimeStockFill(
        run,
        {1000, "HH", 4, "Hàng ", "1 + seq % 3", "CT",
         "QTY, UNITCOST, AMOUNT, STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, PACKAGE, EXPIREDDATE, ITEMSAMOUNT",
         "1 + seq % 7, 100 + seq % 50, (1 + seq % 7) * (100 + seq % 50), 9001 + seq % 3, IF(seq % 3 = 0, 10, 6), "
         "IF(seq % 3 = 0, 6, 4), CONCAT('L', (seq DIV 1000) % 10), '2026-01-01' + INTERVAL ((seq DIV 1000) % 10) MONTH, 150"},
        [] {
            qortest::DatabaseFixture::Exec(QStringLiteral(
                "INSERT INTO tblstock (ID, CODE, NAME) VALUES (9001, 'K1', 'Kho 1'), (9002, 'K2', 'Kho 2'), (9003, 'K3', 'Kho 3')"));
        });
    TQorConnection *cnn = run.Cnn.get();

    ReportBenchSession session(cnn);

    auto variant = [&](int command) {
        return qortest::DatabaseFixture::Scalar(QStringLiteral("SELECT MIN(ID) FROM tblreport WHERE COMMAND_ID = %1").arg(command))
            .toInt();
    };
    TQorReportVars byStock = PrintedYearReport(144, variant(144));
    byStock.ListStock = QStringLiteral("9001,9002,9003");
    byStock.ShowValue = true;
    TQorReportVars margin = byStock;
    margin.ReportID = 195;
    margin.ID = variant(195);
    margin.Date1 = QDateTime(QDate(2025, 7, 1), QTime(0, 0));
    margin.ListStock.clear();

    const QString stockSql = GetStockByLocationSQL(byStock, 0, StockColumnsOf(*cnn, byStock));
    const QString marginSql = GetNXTMarginSQL(margin, false);
    run.Client(stockSql);   // warm the server's cache

    QueryTimes stock, margins;
    double stockReport = kNotRun, marginReport = kNotRun;
    const auto rowsOf = [cnn](const QString &ASql) { return OpenReportQuery(*cnn, ASql)->RecordCount(); };
    for (int i = 0; i < 3; ++i) {
        TimeQueryBeside(run, stock, stockSql, rowsOf);
        KeepBestOf(stockReport, [&] { RunReport(nullptr, byStock); });
        TimeQueryBeside(run, margins, marginSql, rowsOf);
        KeepBestOf(marginReport, [&] { RunReport(nullptr, margin); });
    }

    QTextStream out(stdout);
    out << "stock lines: " << run.Rows << " on 1000 goods in 3 stocks and 10 batches, " << filled.Vouchers << " vouchers"
        << FilledInBestOf3(filled.Ms);
    out << "stock by stock, three stocks with values (" << stock.Rows << " goods):\n";
    PrintTime(out, QStringLiteral("  program, query:"), stock.Program);
    PrintTime(out, QStringLiteral("  mariadb --batch, same query:"), stock.Client);
    PrintTime(out, QStringLiteral("  whole report (totals, layout, PDF):"), stockReport);
    out << "margin by batch, July to December (" << margins.Rows << " rows):\n";
    PrintTime(out, QStringLiteral("  program, query:"), margins.Program);
    PrintTime(out, QStringLiteral("  mariadb --batch, same query:"), margins.Client);
    PrintTime(out, QStringLiteral("  whole report (query, PDF):"), marginReport);
    session.PrintMessagesBesideOrderQuestion(out);
    return 0;
}
