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
    const int lines = run.Rows;
    const int vouchers = std::max(1, lines / 10);
    QElapsedTimer fill;
    fill.start();
    qortest::DatabaseFixture::Exec(QStringLiteral(
        "INSERT INTO tblstock (ID, CODE, NAME) VALUES (9001, 'K1', 'Kho 1'), (9002, 'K2', 'Kho 2'), (9003, 'K3', 'Kho 3');"
        "INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID) SELECT seq, CONCAT('HH', LPAD(seq, 4, '0')), "
        "CONCAT('Hàng ', seq), 1 FROM seq_1_to_1000"));
    qortest::DatabaseFixture::Exec(QStringLiteral(
        "INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, SCREENTYPE_ID, CODE) "
        "SELECT seq, 1, 1, '2025-01-01' + INTERVAL ((seq * 7919) % 365) DAY, '2025-01-01', 3, 1 + seq % 3, "
        "CONCAT('CT', seq) FROM seq_1_to_%1").arg(vouchers));
    for (int first = 1; first <= lines; first += 100000)
        qortest::DatabaseFixture::Exec(
            QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, STOCK_ID, "
                           "DEBITACCOUNT_ID, CREDITACCOUNT_ID, PACKAGE, EXPIREDDATE, ITEMSAMOUNT) SELECT 1 + (seq * 104729) % %1, "
                           "1 + (seq * 31) % 1000, 1, 1 + seq % 7, 100 + seq % 50, (1 + seq % 7) * (100 + seq % 50), "
                           "9001 + seq % 3, IF(seq % 3 = 0, 10, 6), IF(seq % 3 = 0, 6, 4), CONCAT('L', (seq DIV 1000) % 10), "
                           "'2026-01-01' + INTERVAL ((seq DIV 1000) % 10) MONTH, 150 FROM seq_%2_to_%3")
                .arg(vouchers)
                .arg(first)
                .arg(std::min(lines, first + 99999)));
    const double fillMs = MsSince(fill);
    run.Reconnect();
    TQorConnection *cnn = run.Cnn.get();

    ReportBenchSession session(cnn);
    ui::RecordingMessageSink &sink = session.Sink;

    auto variant = [&](int command) {
        return qortest::DatabaseFixture::Scalar(QStringLiteral("SELECT MIN(ID) FROM tblreport WHERE COMMAND_ID = %1").arg(command))
            .toInt();
    };
    TQorReportVars byStock;
    byStock.ReportID = 144;
    byStock.ID = variant(144);
    byStock.Date1 = QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    byStock.Date2 = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59));
    byStock.InventoryName = QStringLiteral(" ()");
    byStock.ListStock = QStringLiteral("9001,9002,9003");
    byStock.ShowValue = true;
    byStock.ActionPrint = {apPrint};
    TQorReportVars margin = byStock;
    margin.ReportID = 195;
    margin.ID = variant(195);
    margin.Date1 = QDateTime(QDate(2025, 7, 1), QTime(0, 0));
    margin.ListStock.clear();

    const QString stockSql = GetStockByLocationSQL(byStock, 0, StockColumnsOf(*cnn, byStock));
    const QString marginSql = GetNXTMarginSQL(margin, false);
    run.Client(stockSql);   // warm the server's cache

    double stockQuery = kNotRun, stockReport = kNotRun, stockClient = kNotRun, marginQuery = kNotRun,
           marginReport = kNotRun, marginClient = kNotRun;
    int stockRows = 0, marginRows = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        stockRows = OpenReportQuery(*cnn, stockSql)->RecordCount();
        KeepBest(stockQuery, t);
        stockClient = std::min(stockClient, run.Client(stockSql));
        t.restart();
        RunReport(nullptr, byStock);
        KeepBest(stockReport, t);

        t.restart();
        marginRows = OpenReportQuery(*cnn, marginSql)->RecordCount();
        KeepBest(marginQuery, t);
        marginClient = std::min(marginClient, run.Client(marginSql));
        t.restart();
        RunReport(nullptr, margin);
        KeepBest(marginReport, t);
    }

    QTextStream out(stdout);
    out << "stock lines: " << lines << " on 1000 goods in 3 stocks and 10 batches, " << vouchers << " vouchers (filled in "
        << QString::number(fillMs / 1000, 'f', 1) << " s); best of 3\n";
    out << "stock by stock, three stocks with values (" << stockRows << " goods):\n";
    PrintTime(out, QStringLiteral("  program, query:"), stockQuery);
    PrintTime(out, QStringLiteral("  mariadb --batch, same query:"), stockClient);
    PrintTime(out, QStringLiteral("  whole report (totals, layout, PDF):"), stockReport);
    out << "margin by batch, July to December (" << marginRows << " rows):\n";
    PrintTime(out, QStringLiteral("  program, query:"), marginQuery);
    PrintTime(out, QStringLiteral("  mariadb --batch, same query:"), marginClient);
    PrintTime(out, QStringLiteral("  whole report (query, PDF):"), marginReport);
    out << "messages shown: " << sink.shown().size() << " (the order question, once a run)\n";
    for (const ui::MessageRequest &m : sink.shown())
        if (!m.text.startsWith(QStringLiteral("Lựa chọn")))
            out << "  " << m.text << "\n";
    return 0;
}
