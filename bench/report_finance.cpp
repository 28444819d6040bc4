// The cash book and the ledger of the cash account over a company database made from the
// template with 100,000 journal lines (or the number given as the first argument) on 10,000
// vouchers over the year: the program's queries on its connection, the cash book grid opened to
// its first rows, and beside them the time the command-line client (mariadb --batch) takes for
// the same SELECTs. Needs the server of scripts/db-server (source DIR/env first).
#include "BenchRun.h"
#include "GridReportBench.h"
#include "db/QorTypes.h"
#include "platform/ui/MessageSink.h"
#include "reports/engine/finance/QorCashBookReport.h"
#include "reports/engine/finance/QorLedgerReport.h"

using namespace qorbench;

int main(int argc, char **argv)
{
    BenchRun run(argc, argv, 100000);
    const int lines = run.Rows;
    const int vouchers = std::max(1, lines / 10);
    const double fillMs = TimeFill(run, [&] {
        FillYearVouchers(vouchers, QStringLiteral("3"), "CT", true);
        // Cash (5) received from customers (3), paid to suppliers (4), sent to the bank (22), in turn.
        FillLinesInParts(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT) "
                                        "SELECT 1 + (seq * 104729) % %1, ELT(1 + seq % 3, 5, 4, 22), ELT(1 + seq % 3, 3, 5, 5), "
                                        "1000 * (1 + seq % 97) FROM seq_%2_to_%3"),
                         vouchers, lines);
    });
    SignInToTheYear2025();
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink sinkScope(sink);

    TQorReportVars vars;
    vars.Date1 = QDateTime(QDate(2025, 7, 1), QTime(0, 0));
    vars.Date2 = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59));
    vars.Account.ID = 5;
    vars.Account.ListIDs = QStringLiteral("5");
    const QString cashSql = GetCashBookSQL(vars, false, QStringLiteral("1000000"));
    const QString ledgerSql = GetLedgerSQL(vars, false, QStringLiteral("1000000"), acrDebit);
    run.Client(cashSql);   // warm the server's cache

    QueryTimes cash, ledger;
    double grid = kNotRun;
    int gridRows = 0;
    const TQorCardDetails details = GridReportDetails(84);
    const auto rowsOf = [&run](const QString &ASql) { return ExecuteOrRaise(*run.Cnn, ASql)->RecordCount(); };
    for (int i = 0; i < 3; ++i) {
        TimeQueryBeside(run, cash, cashSql, rowsOf);
        TimeQueryBeside(run, ledger, ledgerSql, rowsOf);
        // The cash book grid of every cash and bank account over the whole year.
        std::unique_ptr<TQorCashBookDetalsReportForm> form;
        KeepBestOf(grid, [&] {
            form = std::make_unique<TQorCashBookDetalsReportForm>();
            form->construct(nullptr, details, run.Cnn.get());
            PaintGrid(*form);
        });
        gridRows = form->grd->DataRowCount();
    }

    QTextStream out(stdout);
    out << "journal lines: " << lines << " on " << vouchers << " vouchers" << FilledInBestOf3(fillMs);
    out << "cash book of 1111, July to December (" << cash.Rows << " rows):\n";
    PrintTime(out, QStringLiteral("  program's connection, lines query:"), cash.Program);
    PrintTime(out, QStringLiteral("  mariadb --batch, same query:"), cash.Client);
    out << "ledger of 1111, July to December (" << ledger.Rows << " rows):\n";
    PrintTime(out, QStringLiteral("  program's connection, lines query:"), ledger.Program);
    PrintTime(out, QStringLiteral("  mariadb --batch, same query:"), ledger.Client);
    out << "cash book grid, all cash accounts, the year (" << gridRows << " rows):\n";
    PrintTime(out, QStringLiteral("  form opened to its first rows:"), grid);
    out << "messages shown: " << sink.shown().size() << "\n";
    for (const ui::MessageRequest &m : sink.shown())
        out << "  " << m.text.left(300) << "\n";
    return 0;
}
