// The negative stock list and the fuel receipts-issues-balance list over a company database made
// from the template with 100,000 stock lines (or the number given as the first argument) on 50
// goods, each report printed to PDF, beside the command-line client (mariadb --batch) running
// the negative stock list's query and a plain sum of the lines per goods item and side as the
// floor of the fuel list's three queries. Needs the server of scripts/db-server (source DIR/env
// first).
#include "BenchRun.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "db/QorTypes.h"
#include "platform/ui/MessageSink.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/stock/QorStockLists.h"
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
        "INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID) SELECT seq, CONCAT('NL', LPAD(seq, 2, '0')), "
        "CONCAT('Nhiên liệu ', seq), 1 FROM seq_1_to_50"));
    qortest::DatabaseFixture::Exec(QStringLiteral(
        "INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, SCREENTYPE_ID, CODE) "
        "SELECT seq, 1, 1, '2025-01-01' + INTERVAL ((seq * 7919) % 365) DAY, '2025-01-01', 3, 2, "
        "CONCAT('CT', seq) FROM seq_1_to_%1").arg(vouchers));
    // Two receipts to one issue; one line in a hundred with a negative quantity.
    for (int first = 1; first <= lines; first += 100000)
        qortest::DatabaseFixture::Exec(
            QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, ACTQTY, UNITCOST, AMOUNT, "
                           "STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID) SELECT 1 + (seq * 104729) % %1, 1 + (seq * 31) % 50, 1, "
                           "IF(seq % 100 = 0, -1, 1 + seq % 7), 1 + seq % 7, 100, 100 * (1 + seq % 7), 6, "
                           "IF(seq % 3 = 0, 10, 6), IF(seq % 3 = 0, 6, 4) FROM seq_%2_to_%3")
                .arg(vouchers)
                .arg(first)
                .arg(std::min(lines, first + 99999)));
    const double fillMs = MsSince(fill);
    run.Reconnect();
    TQorConnection *cnn = run.Cnn.get();

    SessionInfo[lrCompanyID] = 1;
    SessionInfo[lrCurrencyDecimals] = 0;
    SessionInfo[lrPeriodStart] = QDate(2025, 1, 1);
    SessionInfo[lrPeriodEnd] = QDate(2025, 12, 31);
    SessionInfo[lrAllowUnitCalc] = true;
    CurrentCompanyID = 1;
    CurrentPeriodID = 1;
    UserDetails.IsAdmin = true;
    QTemporaryDir folder;
    QFile::link(QStringLiteral(QOR_REPORT_TEMPLATES), folder.filePath(QStringLiteral("reports")));
    SessionInfo[ProgramFolder] = folder.path() + u'/';
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink sinkScope(sink);
    TRptMod module(cnn);
    RptMod = &module;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("report.pdf")));
    SetReportPrintTarget(&printer);

    TQorReportVars negative;
    negative.ReportID = 200;
    negative.ID = 191;
    negative.Date1 = QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    negative.Date2 = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59));
    negative.InventoryName = QStringLiteral(" ()");
    negative.ActionPrint = {apPrint};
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
        QElapsedTimer t;
        t.start();
        RunReport(nullptr, negative);
        KeepBest(negativeReport, t);
        floorClient = std::min(floorClient, 3 * run.Client(floorSql));
        t.restart();
        RunReport(nullptr, fuel);
        KeepBest(fuelReport, t);
    }
    SetReportPrintTarget(nullptr);
    RptMod = nullptr;

    QTextStream out(stdout);
    out << "stock lines: " << lines << " on 50 goods, " << vouchers << " vouchers (filled in "
        << QString::number(fillMs / 1000, 'f', 1) << " s); best of 3\n";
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
