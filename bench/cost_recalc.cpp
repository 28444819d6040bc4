// Moving-average recalculation of one stock with 10 items over 100,000 and 1,000,000 stock lines
// spread over three years, posted in an order unlike their IDs, in a company database as the
// template makes it. Prints the time of the recalculation, committed, beside the floor for this
// work built with the command-line client and one pass over the lines (see floorOnce), committed
// too; and beside them the whole run of the recalculation card over the same stock (the repair,
// both passes of the engine and the vouchers' totals), so that what the card adds shows. Needs the server of
// scripts/db-server (source DIR/env first). Arguments: a number of lines (instead of both
// sizes), and "keep" to leave the data for a look.
#include "db/QorAccountGrants.h"
#include "db/QorCostAverage.h"
#include "db/QorCostItems.h"
#include "db/QorCostRecalc.h"
#include "db/QorDBUtils.h"
#include "platform/core/ProcessSetup.h"
#include "shell/QorRecalcCostRun.h"
#include "support/BatchClient.h"
#include "support/TestServer.h"
#include "support/TemplateDatabase.h"

#include "../tests/db/CostSeed.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>

#include <sys/resource.h>

namespace {

constexpr int kItems = 10;

const QString kDatabase = QStringLiteral("qor_bench_cost");

// A new company database from the template, holding the lines; the connection is opened on it.
void generate(TQorConnection &cnn, int lines)
{
    const int vouchers = lines / kItems;
    cnn.Close();
    qortest::SetConnectParams(cnn, qortest::AdminParams());
    cnn.Open();
    cnn.ExecuteDirect(QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1").arg(kDatabase));
    // The template comes from a snapshot that the program's account copies in, as for the tests.
    GrantProgramAccess(cnn.Native(), kDatabase, qEnvironmentVariable("QOR_APP_USER"));
    cnn.Close();
    // The program's own account, as in the tests: the views it makes are its own.
    qortest::SetConnectParams(cnn, qortest::AppParams(kDatabase));
    cnn.Open();
    qortest::BuildCompanyTemplate(cnn);
    cnn.ExecuteDirect(QString::fromUtf8(CostSeedSql()));
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, COS_ID) SELECT seq, CONCAT('HH', seq), "
                                     "CONCAT('Hàng ', seq), 1 FROM seq_1_to_%1;"
                                     "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, NAME) "
                                     "VALUES (1, 1, 2, 12, 'Hộp 12')")
                          .arg(kItems));
    // Two vouchers in five are receipts; dates scattered over three years against the IDs. Each
    // has the transaction type of its kind, so that the card's run writes the vouchers' totals.
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, "
                                     "STATUS_ID, SCREENTYPE_ID, TRANSTYPE_ID) SELECT seq, 1, 1, '2022-01-01' + INTERVAL ((seq * 7919) "
                                     "% 1095) DAY + INTERVAL (seq % 86400) SECOND, '2022-01-01', 3, "
                                     "IF(seq % 5 < 2, 1, 6), IF(seq % 5 < 2, 1, 3) FROM seq_1_to_%1")
                          .arg(vouchers));
    cnn.ExecuteDirect(QStringLiteral(
        "INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, AMOUNT2, STOCK_ID, "
        "DEBITACCOUNT_ID, CREDITACCOUNT_ID, QTY_BALANCE, COST_BALANCE) "
        "SELECT v.seq, i.seq, IF(i.seq = 1 AND v.seq % 7 = 0, 2, 1), "
        "IF(v.seq % 5 < 2, 30 + (v.seq * i.seq) % 20, 10 + (v.seq + i.seq) % 15), "
        "IF(v.seq % 5 < 2, 1000 + (v.seq * 13 + i.seq * 7) % 500 + 0.25, 0), 0, 0, 1, "
        "IF(v.seq % 5 < 2, 6, 10), IF(v.seq % 5 < 2, 4, 6), NULL, NULL "
        "FROM seq_1_to_%1 v CROSS JOIN seq_1_to_%2 i")
                          .arg(vouchers)
                          .arg(kItems));
    cnn.ExecuteDirect(QStringLiteral("UPDATE tblstockreceive SET AMOUNT = QTY * UNITCOST, AMOUNT2 = QTY * UNITCOST "
                                     "WHERE DEBITACCOUNT_ID = 6"));
    cnn.ExecuteDirect(QStringLiteral("ANALYZE TABLE tblstockreceive, tblinvoiceheader"));
}

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// After a run the server still purges and flushes what the run changed or rolled back; the next
// run waits for it, so that no run pays for the one before it.
void settle(int lines) { QThread::sleep(2 + lines / 50000); }

// The costs of the lines as generated: receipts with their cost, issues and balances not worked
// out. Committed before each timed run, so that the floor and the recalculation both write every
// line.
void resetCosts(TQorConnection &cnn)
{
    cnn.ExecuteDirect(QStringLiteral("UPDATE tblstockreceive SET QTY_BALANCE = NULL, COST_BALANCE = NULL, "
                                     "UNITCOST = IF(DEBITACCOUNT_ID = 6, UNITCOST, 0), AMOUNT = IF(DEBITACCOUNT_ID = 6, "
                                     "AMOUNT, 0), AMOUNT2 = IF(DEBITACCOUNT_ID = 6, AMOUNT2, 0)"));
}

// The work of the recalculation done with tools outside the program, timed in its three parts.
struct Floor
{
    double read = 0, compute = 0, write = 0;
    double total() const { return read + compute + write; }
};

// The floor: the client reads the lines of the items in posting order into a file (mariadb
// --batch); one pass over the file carries each item's moving average from an empty stock and
// writes every line's new values into a tab-separated file; the client loads that into a
// temporary table (LOAD DATA LOCAL) and writes it to the lines with one UPDATE ... JOIN, and
// commits.
Floor floorOnce()
{
    QTemporaryDir dir;
    const QString lines = dir.filePath(QStringLiteral("lines.tsv"));
    const QString costs = dir.filePath(QStringLiteral("costs.tsv"));
    Floor f;
    f.read = qortest::TimeBatchClient(
        kDatabase,
        QStringLiteral("SELECT i.ID, i.ITEM_ID, i.QTY, i.UNITCOST, ifnull(uc.RATE, 1), i.DEBITACCOUNT_ID = 6, "
                       "i.CREDITACCOUNT_ID = 6 FROM tblstockreceive i INNER JOIN tblinvoiceheader ih ON "
                       "i.INVOICEHEADER_ID = ih.ID LEFT JOIN tblunitcalc uc ON i.ITEM_ID = uc.ITEM_ID AND "
                       "i.UNIT_ID = uc.UNIT2_ID WHERE i.ITEM_ID BETWEEN 1 AND %1 ORDER BY i.ITEM_ID, ih.POSTEDDATE, "
                       "ih.SCREENTYPE_ID, i.INVOICEHEADER_ID, i.ID")
            .arg(kItems),
        "QOR_APP", {QStringLiteral("--skip-column-names")}, lines);
    QElapsedTimer t;
    t.start();
    {
        QFile in(lines);
        QFile out(costs);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            qFatal("the floor's files cannot be opened");
        const QByteArray all = in.readAll();
        QByteArray text;
        text.reserve(all.size() * 2);
        TAverageState state;
        QByteArray item;
        const auto decimal = [](const QByteArray &cell) { return TQorDecimal::Parse(QString::fromLatin1(cell)); };
        for (const QByteArray &row : all.split('\n')) {
            if (row.isEmpty())
                continue;
            const QList<QByteArray> cells = row.split('\t');
            if (cells[1] != item) {
                item = cells[1];
                state = TAverageState();
            }
            TAverageLine line;
            line.Qty = decimal(cells[2]);
            line.UnitCost = decimal(cells[3]);
            line.Rate = decimal(cells[4]);
            line.IsReceipt = cells[5] == "1";
            line.IsIssue = cells[6] == "1";
            const TAverageResult res = AdvanceAverage(state, line);
            const QByteArray cost = res.HasCost ? res.UnitCost.ToString().toLatin1() : QByteArray("\\N");
            const QByteArray amount = res.HasCost ? res.Amount.ToString().toLatin1() : QByteArray("\\N");
            text += cells[0] + '\t' + cost + '\t' + res.CostBalance.ToString().toLatin1() + '\t'
                + res.QtyBalance.ToString().toLatin1() + '\t' + amount + '\t' + amount + '\n';
        }
        out.write(text);
    }
    f.compute = ms(t);
    f.write = qortest::TimeBatchClient(
        kDatabase,
        QStringLiteral("START TRANSACTION; CREATE TEMPORARY TABLE floor_costs (ID INT NOT NULL PRIMARY KEY, "
                       "UNITCOST DECIMAL(30,9), COST_BALANCE DECIMAL(30,9), QTY_BALANCE DECIMAL(30,9), "
                       "AMOUNT DECIMAL(30,9), AMOUNT2 DECIMAL(30,9)); "
                       "LOAD DATA LOCAL INFILE '%1' INTO TABLE floor_costs; "
                       "UPDATE tblstockreceive i INNER JOIN floor_costs t ON i.ID = t.ID SET "
                       "i.UNITCOST = ifnull(t.UNITCOST, i.UNITCOST), i.COST_BALANCE = t.COST_BALANCE, "
                       "i.QTY_BALANCE = t.QTY_BALANCE, i.AMOUNT = ifnull(t.AMOUNT, i.AMOUNT), "
                       "i.AMOUNT2 = ifnull(t.AMOUNT2, i.AMOUNT2); COMMIT")
            .arg(costs),
        "QOR_APP", {QStringLiteral("--local-infile=1")}, QString());
    return f;
}

// The recalculation of the items from the start, timed with its commit as the floor is.
double recalcOnce(TQorConnection &cnn, int &changed, int selector = 1)
{
    QElapsedTimer t;
    t.start();
    cnn.StartTransaction();
    changed = RecalcCost(cnn, 1, QDateTime(QDate(2021, 12, 31), QTime(0, 0)), 0, 0, selector, nullptr, nullptr,
                         QStringLiteral("1"), rcmFromEmpty);
    cnn.Commit();
    return ms(t);
}

// The recalculation card's run over stock 1 from the start, rolled back.
double cardRunOnce(TQorConnection &cnn)
{
    TQorProgress silent;
    cnn.StartTransaction();
    QElapsedTimer t;
    t.start();
    RecalcStockCosts(cnn, QDateTime(QDate(2021, 12, 31), QTime(0, 0)), rcmFromEmpty, {QStringLiteral("1")}, nullptr, silent);
    const double elapsed = ms(t);
    cnn.Rollback();
    return elapsed;
}

struct Figures
{
    Floor floor;
    double recalc = 0, unchanged = 0, card = 0;
    int changed = 0;
};

QString msText(double value) { return QString::number(value, 'f', 0); }

Figures measure(TQorConnection &cnn, int lines, QTextStream &out)
{
    QElapsedTimer g;
    g.start();
    generate(cnn, lines);
    out << "lines: " << lines << " (" << kItems << " items, 1 stock), generated in "
        << QString::number(ms(g) / 1000, 'f', 1) << " s\n";
    out.flush();
    Figures f;
    // Alternated, best of two each, each from the lines as generated, so that neither profits
    // from the other's warm cache alone.
    double recalc[2], card[2];
    Floor floors[2];
    int changed[2];
    for (int round = 0; round < 2; ++round) {
        resetCosts(cnn);
        settle(lines);
        floors[round] = floorOnce();
        resetCosts(cnn);
        settle(lines);
        card[round] = cardRunOnce(cnn);
        settle(lines);
        recalc[round] = recalcOnce(cnn, changed[round]);
    }
    settle(lines);
    f.floor = floors[0].total() < floors[1].total() ? floors[0] : floors[1];
    f.recalc = std::min(recalc[0], recalc[1]);
    f.changed = std::min(changed[0], changed[1]);
    f.card = std::min(card[0], card[1]);
    int unchanged = 0;
    f.unchanged = recalcOnce(cnn, unchanged);
    out << "  floor (mariadb --batch read in posting order, one pass, LOAD DATA LOCAL + one UPDATE ... JOIN, "
           "committed): "
        << msText(f.floor.total()) << " ms (read " << msText(f.floor.read) << ", moving average "
        << msText(f.floor.compute) << ", write " << msText(f.floor.write) << ")\n";
    out << "  moving-average recalculation, committed:       " << msText(f.recalc) << " ms ("
        << QString::number(f.recalc / f.floor.total(), 'f', 2) << " x floor), " << f.changed << " lines changed\n";
    out << "  the recalculation card's whole run (rolled back): " << msText(f.card) << " ms\n";
    out << "  again, with nothing to change:                 " << msText(f.unchanged) << " ms, " << unchanged
        << " lines changed\n";
    // The same lines costed first in first out, for comparison (not part of the floor's question).
    cnn.ExecuteDirect(QStringLiteral("UPDATE tblinventory SET COS_ID = 2"));
    settle(lines);
    int fifoChanged = 0;
    const double fifo = recalcOnce(cnn, fifoChanged, 0);
    cnn.ExecuteDirect(QStringLiteral("UPDATE tblinventory SET COS_ID = 1"));
    out << "  (first in, first out recalculation:            " << msText(fifo) << " ms, " << fifoChanged
        << " issue lines changed)\n";
    out.flush();
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    qor::PrepareProcessEnvironment();
    QCoreApplication app(argc, argv);
    TQorConnection cnn;
    CurrentCompanyID = 1;
    CurrentPeriodID = 1;

    QTextStream out(stdout);
    const QList<int> sizes = argc > 1 ? QList<int>{QString::fromLocal8Bit(argv[1]).toInt()} : QList<int>{100000, 1000000};
    QList<Figures> figures;
    for (int lines : sizes)
        figures << measure(cnn, lines, out);
    if (figures.size() == 2) {
        out << "growth from " << sizes[0] << " to " << sizes[1] << " lines: recalculation x"
            << QString::number(figures[1].recalc / figures[0].recalc, 'f', 1) << ", floor x"
            << QString::number(figures[1].floor.total() / figures[0].floor.total(), 'f', 1) << "\n";
    }
    if (!(argc > 2 && qstrcmp(argv[2], "keep") == 0)) { // "keep": leave the data for a look
        dac::Connection admin;
        admin.Open(qortest::AdminParams());
        admin.Execute(QStringLiteral("DROP DATABASE %1").arg(kDatabase));
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    out << "peak memory (RSS): " << usage.ru_maxrss / 1024 << " MiB\n";
    return 0;
}
