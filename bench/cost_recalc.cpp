// Moving-average recalculation of one stock with 10 items over 100,000 and 1,000,000 stock lines
// spread over three years, posted in an order unlike their IDs, in a company database as the
// template makes it. Prints the time of the recalculation, committed, beside the floor for this
// work written on the client library in one process (see floorOnce), committed too; and beside them the whole run of the recalculation card over the same stock (the repair,
// both passes of the engine and the vouchers' totals), so that what the card adds shows. Needs the server of
// scripts/db-server (source DIR/env first). Arguments: a number of lines (instead of both
// sizes), and "keep" to leave the data for a look.
#include "db/QorAccountGrants.h"
#include "db/QorCostAverage.h"
#include "db/QorCostItems.h"
#include "db/QorCostRecalc.h"
#include "db/QorCostWriter.h"
#include "db/QorDBUtils.h"
#include "platform/core/ProcessSetup.h"
#include "shell/QorRecalcCostRun.h"
#include "support/TestServer.h"
#include "support/TemplateDatabase.h"

#include "../tests/db/CostSeed.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>

#include <mysql.h>
#include <algorithm>
#include <cstdlib>
#include <vector>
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

// The work of the recalculation done without the program, timed in its parts.
struct Floor
{
    double read = 0, write = 0;   // the read carries the moving average as the rows arrive
    double total() const { return read + write; }
};

// A decimal text as the server writes it ("-12.5", "30.000000000", "1") in units of 10^-9.
TQorDecimal decimalOf(const char *text, unsigned long length)
{
    const char *p = text, *end = text + length;
    const bool negative = p < end && *p == '-';
    if (negative || (p < end && *p == '+'))
        ++p;
    TQorDecimal::Raw units = 0;
    for (; p < end && *p != '.'; ++p)
        units = units * 10 + (*p - '0');
    int places = 0;
    if (p < end)
        for (++p; p < end && places < TQorDecimal::Places; ++p, ++places)
            units = units * 10 + (*p - '0');
    for (; places < TQorDecimal::Places; ++places)
        units *= 10;
    return TQorDecimal::FromRaw(negative ? -units : units);
}

// The text of a decimal with its nine places, appended to the buffer.
void appendDecimal(QByteArray &out, TQorDecimal value)
{
    TQorDecimal::Raw units = value.RawValue();
    char digits[64];
    int n = 0;
    const bool negative = units < 0;
    if (negative)
        units = -units;
    for (int place = 0; place < TQorDecimal::Places || units > 0 || place == TQorDecimal::Places; ++place) {
        if (place == TQorDecimal::Places)
            digits[n++] = '.';
        digits[n++] = char('0' + int(units % 10));
        units /= 10;
        if (place >= TQorDecimal::Places && units == 0)
            break;
    }
    if (negative)
        digits[n++] = '-';
    while (n > 0)
        out += digits[--n];
}

[[noreturn]] void floorFailed(MYSQL *m)
{
    qFatal("the floor's statement failed: %s", mysql_error(m));
}

void floorRun(MYSQL *m, const QByteArray &sql)
{
    if (mysql_real_query(m, sql.constData(), sql.size()) != 0)
        floorFailed(m);
}

// The floor, in one process on the client library: the lines of the items come in posting order,
// row by row as the server sends them, and each item's moving average is carried over them from
// an empty stock as they arrive; every line's new values go into a temporary table by LOAD DATA
// LOCAL and onto the lines with UPDATE ... JOIN, one per range of as many line IDs as the program writes in one (CostLinesPerUpdate), committed.
Floor floorOnce()
{
    QTemporaryDir dir;
    const QString costs = dir.filePath(QStringLiteral("costs.tsv"));
    MYSQL *m = mysql_init(nullptr);
    const unsigned int tcp = MYSQL_PROTOCOL_TCP;
    const my_bool local = 1;
    mysql_optionsv(m, MYSQL_SET_CHARSET_NAME, "utf8");
    mysql_optionsv(m, MYSQL_OPT_PROTOCOL, &tcp);
    mysql_optionsv(m, MYSQL_OPT_LOCAL_INFILE, &local);
    if (!mysql_real_connect(m, qgetenv("QOR_DB_HOST").constData(), qgetenv("QOR_APP_USER").constData(),
                            qgetenv("QOR_APP_PASSWORD").constData(), kDatabase.toUtf8().constData(),
                            qEnvironmentVariableIntValue("QOR_DB_PORT"), nullptr, 0))
        floorFailed(m);
    Floor f;
    QElapsedTimer t;
    t.start();
    floorRun(m, QStringLiteral("SELECT i.ID, i.ITEM_ID, i.QTY, i.UNITCOST, ifnull(uc.RATE, 1), i.DEBITACCOUNT_ID = 6, "
                               "i.CREDITACCOUNT_ID = 6 FROM tblstockreceive i INNER JOIN tblinvoiceheader ih ON "
                               "i.INVOICEHEADER_ID = ih.ID LEFT JOIN tblunitcalc uc ON i.ITEM_ID = uc.ITEM_ID AND "
                               "i.UNIT_ID = uc.UNIT2_ID WHERE i.ITEM_ID BETWEEN 1 AND %1 ORDER BY i.ITEM_ID, "
                               "ih.POSTEDDATE, ih.SCREENTYPE_ID, i.INVOICEHEADER_ID, i.ID")
                    .arg(kItems)
                    .toUtf8());
    MYSQL_RES *rows = mysql_use_result(m);
    if (!rows)
        floorFailed(m);
    QByteArray text;
    std::vector<int> ids;
    TAverageState state;
    QByteArray item;
    while (MYSQL_ROW row = mysql_fetch_row(rows)) {
        const unsigned long *length = mysql_fetch_lengths(rows);
        if (item != QByteArrayView(row[1], qsizetype(length[1]))) {
            item = QByteArray(row[1], qsizetype(length[1]));
            state = TAverageState();
        }
        TAverageLine line;
        line.Qty = decimalOf(row[2], length[2]);
        line.UnitCost = decimalOf(row[3], length[3]);
        line.Rate = decimalOf(row[4], length[4]);
        line.IsReceipt = row[5] && row[5][0] == '1';
        line.IsIssue = row[6] && row[6][0] == '1';
        const TAverageResult res = AdvanceAverage(state, line);
        // An issue's cost and amounts, or NULL for a receipt, which keeps its own.
        const auto costOrNull = [&](TQorDecimal value) {
            text += '\t';
            if (res.HasCost)
                appendDecimal(text, value);
            else
                text += "\\N";
        };
        ids.push_back(std::atoi(row[0]));
        text.append(row[0], qsizetype(length[0]));
        costOrNull(res.UnitCost);
        text += '\t';
        appendDecimal(text, res.CostBalance);
        text += '\t';
        appendDecimal(text, res.QtyBalance);
        costOrNull(res.Amount);
        costOrNull(res.Amount);
        text += '\n';
    }
    if (mysql_errno(m) != 0)
        floorFailed(m);
    mysql_free_result(rows);
    f.read = ms(t);
    t.restart();
    QFile out(costs);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        qFatal("the floor's file cannot be written");
    out.close();
    for (const char *sql :
         {"START TRANSACTION", "CREATE TEMPORARY TABLE floor_costs (ID INT NOT NULL PRIMARY KEY, UNITCOST DECIMAL(30,9), "
                               "COST_BALANCE DECIMAL(30,9), QTY_BALANCE DECIMAL(30,9), AMOUNT DECIMAL(30,9), "
                               "AMOUNT2 DECIMAL(30,9))"})
        floorRun(m, sql);
    floorRun(m, QStringLiteral("LOAD DATA LOCAL INFILE '%1' INTO TABLE floor_costs").arg(costs).toUtf8());
    // One UPDATE per range of as many IDs as the program writes in one, short enough for the
    // server to gather its changes in memory.
    const size_t perUpdate = size_t(CostLinesPerUpdate);
    std::sort(ids.begin(), ids.end());
    for (size_t from = 0; from < ids.size(); from += perUpdate)
        floorRun(m, QStringLiteral("UPDATE tblstockreceive i INNER JOIN floor_costs t ON i.ID = t.ID SET "
                                   "i.UNITCOST = ifnull(t.UNITCOST, i.UNITCOST), i.COST_BALANCE = t.COST_BALANCE, "
                                   "i.QTY_BALANCE = t.QTY_BALANCE, i.AMOUNT = ifnull(t.AMOUNT, i.AMOUNT), "
                                   "i.AMOUNT2 = ifnull(t.AMOUNT2, i.AMOUNT2) WHERE t.ID BETWEEN %1 AND %2")
                        .arg(ids[from])
                        .arg(ids[std::min(from + perUpdate, ids.size()) - 1])
                        .toUtf8());
    floorRun(m, "COMMIT");
    f.write = ms(t);
    mysql_close(m);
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
    int floorDiffers = 0;
    for (int round = 0; round < 2; ++round) {
        resetCosts(cnn);
        settle(lines);
        floors[round] = floorOnce();
        // The floor did the program's work: recalculated after it, no line changes.
        if (round == 0)
            recalcOnce(cnn, floorDiffers);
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
    out << "  floor (client library in one process: read row by row in posting order with the moving average, "
           "LOAD DATA LOCAL + an UPDATE ... JOIN per " << CostLinesPerUpdate << " lines, committed): "
        << msText(f.floor.total()) << " ms (read and moving average " << msText(f.floor.read) << ", write "
        << msText(f.floor.write) << "); the recalculation after it changes " << floorDiffers << " lines\n";
    out << "  moving-average recalculation, committed:       " << msText(f.recalc) << " ms ("
        << QString::number(f.recalc / f.floor.total(), 'f', 2) << " x floor, goal <= 1.20), " << f.changed
        << " lines changed\n";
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
