// The sales totals (one row per goods item) and the customer balances over a company database
// made from the template with 100,000 voucher lines (or the number given as the first argument):
// half of them stock lines of sales of 1,000 goods to 1,000 customers, half the revenue lines
// booked against them; beside the time the command-line client (mariadb --batch) takes to run
// the same query. The report times count the query, the layout and the PDF. Needs the server of
// scripts/db-server (source DIR/env first).
#include "BenchRun.h"
#include "ReportBenchSession.h"
#include "db/QorDBUtils.h"
#include "platform/ui/MessageSink.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/sales/QorObjectBalanceReports.h"
#include "reports/engine/sales/QorSaleReports.h"
#include "shell/QorSessionInfo.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

using namespace qorbench;

// Fills goods, customers, vouchers, stock lines and revenue lines with INSERT ... SELECT
// statements over sequence tables, so every value follows from the row number and two runs with
// the same argument get the same data. The connection and session are set up after the fill, and
// the variables of both reports are built next. Their SQL text is made once from those variables,
// and the program and the client run that same text. Three passes keep the lowest time of each
// measurement, and the figures are printed at the end.
int main(int argc, char **argv)
{
    BenchRun run(argc, argv, 100000);
    // Both counts are held at 1 or more because vouchers is the divisor in the inserts below. The
    // default 100,000 lines give 50,000 sales in 5,000 vouchers, ten to a voucher.
    const int sales = std::max(1, run.Rows / 2);
    const int vouchers = std::max(1, sales / 10);
    QElapsedTimer fill;
    fill.start();
    qortest::DatabaseFixture::Exec(QStringLiteral(
        "INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID) SELECT seq, CONCAT('HH', LPAD(seq, 4, '0')), "
        "CONCAT('Hàng ', seq), 1 FROM seq_1_to_1000;"
        "INSERT INTO tblcustomer (ID, CODE, NAME) SELECT seq, CONCAT('KH', LPAD(seq, 4, '0')), CONCAT('Khách ', seq) "
        "FROM seq_1_to_1000"));
    // 7919 leaves 254 when divided by 365 and shares no factor with 365, so the vouchers step
    // through each day of the year before one repeats. Voucher 1 is posted 254 days after 1
    // January, on 12 September, and belongs to customer 2.
    qortest::DatabaseFixture::Exec(QStringLiteral(
        "INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, SCREENTYPE_ID, CODE, "
        "OBJECT_ID, OBJECTTYPE_ID) SELECT seq, 1, 1, '2025-01-01' + INTERVAL ((seq * 7919) % 365) DAY, '2025-01-01', 3, 2, "
        "CONCAT('BH', seq), 1 + seq % 1000, 1 FROM seq_1_to_%1").arg(vouchers));
    // At most 100,000 sales go into one statement. With 150,000 sales the ranges are 1 to 100,000
    // and 100,001 to 150,000.
    for (int first = 1; first <= sales; first += 100000) {
        const int last = std::min(sales, first + 99999);
        qortest::DatabaseFixture::Exec(
            QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, STOCK_ID, "
                           "DEBITACCOUNT_ID, CREDITACCOUNT_ID, ABS) SELECT seq, 1 + seq % %1, 1 + (seq * 31) % 1000, 1, 1 + seq % 7, "
                           "100, (1 + seq % 7) * 100, 6, 10, 6, IF(seq % 20 = 0, -1, 1) FROM seq_%2_to_%3")
                .arg(vouchers)
                .arg(first)
                .arg(last));
        // The voucher, goods and customer formulas must stay equal to those of the two inserts
        // above, or a revenue line would no longer match its stock line. With 5,000 vouchers, sale
        // 20 is in voucher 21 for customer 22, 7 units of item 621: cost 700, revenue 1,050. As a
        // 20th line it is a return, so its accounts 9 and 3 change sides.
        qortest::DatabaseFixture::Exec(
            QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, ITEM_ID, STOCKRECEIVE_ID, AMOUNT, DEBITACCOUNT_ID, "
                           "CREDITACCOUNT_ID, STOCK_ID, OBJECT_ID, OBJECTTYPE_ID) SELECT 1 + seq % %1, 1 + (seq * 31) % 1000, seq, "
                           "(1 + seq % 7) * 150, IF(seq % 20 = 0, 9, 3), IF(seq % 20 = 0, 3, 9), 6, 1 + (1 + seq % %1) % 1000, 1 "
                           "FROM seq_%2_to_%3")
                .arg(vouchers)
                .arg(first)
                .arg(last));
    }
    const double fillMs = MsSince(fill);
    run.Reconnect();
    TQorConnection *cnn = run.Cnn.get();

    ReportBenchSession session(cnn);
    ui::RecordingMessageSink &sink = session.Sink;
    UserDetails.RightDetails.TransViewType = tvtAll;

    auto report = [&](int command) {
        TQorReportVars v;
        v.ReportID = command;
        v.ID = qortest::DatabaseFixture::Scalar(QStringLiteral("SELECT MIN(ID) FROM tblreport WHERE COMMAND_ID = %1").arg(command))
                   .toInt();
        v.Date1 = QDateTime(QDate(2025, 7, 1), QTime(0, 0));
        // The last second of the day, so that vouchers of 31 December fall inside the period.
        v.Date2 = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59));
        v.InventoryName = QStringLiteral(" ()");
        v.ActionPrint = {apPrint};
        return v;
    };
    TQorReportVars totals = report(166);
    TQorReportVars balances = report(174);
    balances.Objects.CardType = ctCustomer;
    const QString totalsSql = GetSaleTotalSQL(totals, true);
    const QString balancesSql = GetTotalObjectsSQL(balances, QString(), true);
    run.Client(totalsSql);   // warm the server's cache

    struct Figures
    {
        double query = kNotRun, client = kNotRun, whole = kNotRun;
        int rows = 0;
    } figures[2];
    // The order here must match names below, as both are read with the same index as figures.
    const std::pair<const QString *, const TQorReportVars *> reports[] = {{&totalsSql, &totals}, {&balancesSql, &balances}};
    for (int i = 0; i < 3; ++i) {
        for (int r = 0; r < 2; ++r) {
            QElapsedTimer t;
            t.start();
            figures[r].rows = OpenReportQuery(*cnn, *reports[r].first)->RecordCount();
            KeepBest(figures[r].query, t);
            figures[r].client = std::min(figures[r].client, run.Client(*reports[r].first));
            // Restarted because the client has run since the query was timed.
            t.restart();
            RunReport(nullptr, *reports[r].second);
            KeepBest(figures[r].whole, t);
        }
    }

    QTextStream out(stdout);
    // Twice sales, not the argument: 5 lines asked for give 2 sales and 4 lines.
    out << "voucher lines: " << 2 * sales << " (" << sales << " sold stock lines and their revenue lines, every 20th a return) in "
        << vouchers << " vouchers" << FilledInBestOf3(fillMs);
    const char *names[] = {"sales totals, July to December", "customer balances, July to December"};
    for (int r = 0; r < 2; ++r) {
        out << names[r] << " (" << figures[r].rows << " rows):\n";
        PrintTime(out, QStringLiteral("  program, query:"), figures[r].query);
        PrintTime(out, QStringLiteral("  mariadb --batch, same query:"), figures[r].client);
        PrintTime(out, QStringLiteral("  whole report (query, layout, PDF):"), figures[r].whole);
    }
    out << "messages shown: " << sink.shown().size() << "\n";
    for (const ui::MessageRequest &m : sink.shown())
        out << "  " << m.text << "\n";
    return 0;
}
