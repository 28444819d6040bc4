// Moving-average recalculation of one stock with 10 items over 100,000 and 1,000,000 stock lines
// spread over three years, posted in an order unlike their IDs, in a company database as the
// template makes it. Prints the time of the recalculation beside the floor for this work:
// reading all those lines and writing all their costs back in bulk; and beside it the whole run
// of the recalculation card over the same stock (the repair, both passes of the engine and the
// vouchers' totals), from the same state, so that what the card adds shows. Needs the server of
// scripts/db-server (source DIR/env first). Arguments: a number of lines (instead of both
// sizes), and "keep" to leave the data for a look.
#include "db/QorAccountGrants.h"
#include "db/QorCostItems.h"
#include "db/QorCostRecalc.h"
#include "db/QorCostWriter.h"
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

// Reads every line and writes a cost to every one of them, the way the recalculation writes:
// the floor for the work, timed as its two halves.
struct Floor
{
    double read = 0, write = 0;
    double total() const { return read + write; }
};

Floor floorOnce(TQorConnection &cnn)
{
    cnn.StartTransaction();
    Floor f;
    QElapsedTimer t;
    t.start();
    std::vector<std::pair<int, TCostLineWriter::TValues>> values;
    for (int item = 1; item <= kItems; ++item) {
        const auto rows = cnn.Native().Query(
            QStringLiteral("SELECT ID, QTY, UNITCOST, QTY_BALANCE, COST_BALANCE, AMOUNT, AMOUNT2 FROM "
                           "tblstockreceive WHERE ITEM_ID = %1")
                .arg(item));
        for (int r = 0; r < rows->RecordCount(); ++r) {
            const TQorDecimal qty = TQorDecimal::FromVariant(rows->Cell(r, 1));
            const TQorDecimal cost = TQorDecimal::FromVariant(rows->Cell(r, 2));
            TCostLineWriter::TValues v;
            v.QtyBalance = qty;
            v.CostBalance = v.UnitCost = cost + TQorDecimal(1);
            v.Amount = v.Amount2 = qty + cost;
            values.emplace_back(int(rows->Cell(r, 0).toLongLong()), v);
        }
    }
    f.read = ms(t);
    t.restart();
    {
        TCostLineWriter writer(cnn);
        for (const auto &[id, v] : values)
            writer.Add(id, v);
        writer.Flush();
    }
    f.write = ms(t);
    cnn.Rollback();
    return f;
}

// The floor of tools outside the program: the client reads every line of the items into a file
// (mariadb --batch), the new costs go into a tab-separated file, and the client loads them into
// a temporary table (LOAD DATA LOCAL) and writes them with one UPDATE ... JOIN, rolled back.
Floor independentFloorOnce()
{
    QTemporaryDir dir;
    const QString lines = dir.filePath(QStringLiteral("lines.tsv"));
    const QString costs = dir.filePath(QStringLiteral("costs.tsv"));
    Floor f;
    f.read = qortest::TimeBatchClient(kDatabase,
                                      QStringLiteral("SELECT ID, QTY, UNITCOST FROM tblstockreceive WHERE ITEM_ID BETWEEN 1 AND %1")
                                          .arg(kItems),
                                      "QOR_ADMIN", {}, lines);
    QElapsedTimer t;
    t.start();
    {
        QFile in(lines);
        QFile out(costs);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        in.readLine(); // the column names
        QByteArray text;
        while (!in.atEnd()) {
            const QList<QByteArray> cells = in.readLine().trimmed().split('\t');
            const TQorDecimal qty = TQorDecimal::FromVariant(QString::fromLatin1(cells[1]));
            const TQorDecimal cost = TQorDecimal::FromVariant(QString::fromLatin1(cells[2]));
            const QByteArray unitCost = (cost + TQorDecimal(1)).ToString().toLatin1();
            const QByteArray amount = (qty + cost).ToString().toLatin1();
            text += cells[0] + '\t' + unitCost + '\t' + unitCost + '\t' + cells[1] + '\t' + amount + '\t' + amount + '\n';
        }
        out.write(text);
    }
    f.write = ms(t);
    f.write += qortest::TimeBatchClient(
        kDatabase,
        QStringLiteral("START TRANSACTION; CREATE TEMPORARY TABLE floor_costs (ID INT NOT NULL PRIMARY KEY, "
                       "UNITCOST DECIMAL(30,9), COST_BALANCE DECIMAL(30,9), QTY_BALANCE DECIMAL(30,9), "
                       "AMOUNT DECIMAL(30,9), AMOUNT2 DECIMAL(30,9)); "
                       "LOAD DATA LOCAL INFILE '%1' INTO TABLE floor_costs; "
                       "UPDATE tblstockreceive i INNER JOIN floor_costs t ON i.ID = t.ID SET i.UNITCOST = t.UNITCOST, "
                       "i.COST_BALANCE = t.COST_BALANCE, i.QTY_BALANCE = t.QTY_BALANCE, i.AMOUNT = t.AMOUNT, "
                       "i.AMOUNT2 = t.AMOUNT2; ROLLBACK")
            .arg(costs),
        "QOR_ADMIN", {QStringLiteral("--local-infile=1")}, QString());
    return f;
}

double recalcOnce(TQorConnection &cnn, bool commit, int &changed, int selector = 1)
{
    cnn.StartTransaction();
    QElapsedTimer t;
    t.start();
    changed = RecalcCost(cnn, 1, QDateTime(QDate(2021, 12, 31), QTime(0, 0)), 0, 0, selector, nullptr, nullptr,
                         QStringLiteral("1"), rcmFromEmpty);
    const double elapsed = ms(t);
    if (commit)
        cnn.Commit();
    else
        cnn.Rollback();
    return elapsed;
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
    Floor floor, independent;
    double recalc = 0, unchanged = 0, card = 0;
    int changed = 0;
};

Figures measure(TQorConnection &cnn, int lines, QTextStream &out)
{
    QElapsedTimer g;
    g.start();
    generate(cnn, lines);
    out << "lines: " << lines << " (" << kItems << " items, 1 stock), generated in "
        << QString::number(ms(g) / 1000, 'f', 1) << " s\n";
    out.flush();
    Figures f;
    // Alternated, best of two each, so that neither profits from the other's warm cache alone.
    int changed = 0;
    double recalc[2], card[2];
    Floor floors[2], independent[2];
    for (int round = 0; round < 2; ++round) {
        settle(lines);
        floors[round] = floorOnce(cnn);
        settle(lines);
        independent[round] = independentFloorOnce();
        settle(lines);
        card[round] = cardRunOnce(cnn);
        settle(lines);
        recalc[round] = recalcOnce(cnn, round == 1, round == 1 ? f.changed : changed);
    }
    settle(lines);
    f.floor = floors[0].total() < floors[1].total() ? floors[0] : floors[1];
    f.independent = independent[0].total() < independent[1].total() ? independent[0] : independent[1];
    f.recalc = std::min(recalc[0], recalc[1]);
    f.card = std::min(card[0], card[1]);
    f.unchanged = recalcOnce(cnn, false, changed);
    out << "  floor (read all lines, write all costs in bulk): " << QString::number(f.floor.total(), 'f', 0)
        << " ms (read " << QString::number(f.floor.read, 'f', 0) << ", write "
        << QString::number(f.floor.write, 'f', 0) << ")\n";
    out << "  independent floor (mariadb --batch read, LOAD DATA LOCAL, one UPDATE ... JOIN): "
        << QString::number(f.independent.total(), 'f', 0) << " ms (read " << QString::number(f.independent.read, 'f', 0)
        << ", write " << QString::number(f.independent.write, 'f', 0) << ")\n";
    out << "  moving-average recalculation:                    " << QString::number(f.recalc, 'f', 0) << " ms ("
        << QString::number(f.recalc / f.floor.total(), 'f', 2) << " x floor, "
        << QString::number(f.recalc / f.independent.total(), 'f', 2) << " x independent floor), " << f.changed
        << " lines changed\n";
    out << "  the recalculation card's whole run:              " << QString::number(f.card, 'f', 0) << " ms ("
        << QString::number(f.card / f.recalc, 'f', 2) << " x the recalculation)\n";
    out << "  again, with nothing to change:                   " << QString::number(f.unchanged, 'f', 0) << " ms, "
        << changed << " lines changed\n";
    // The same lines costed first in first out, for comparison (not part of the floor's question).
    cnn.ExecuteDirect(QStringLiteral("UPDATE tblinventory SET COS_ID = 2"));
    settle(lines);
    const double fifo = recalcOnce(cnn, false, changed, 0);
    cnn.ExecuteDirect(QStringLiteral("UPDATE tblinventory SET COS_ID = 1"));
    out << "  (first in, first out recalculation:              " << QString::number(fifo, 'f', 0) << " ms, "
        << changed << " issue lines changed)\n";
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
