// Moving-average and first-in-first-out recalculation of one stock with 10 items over 100,000 and
// 1,000,000 stock lines spread over three years, posted in an order unlike their IDs, in a company
// database as the template makes it. Prints the time of each recalculation, committed, beside a
// floor for its work written on the client library in one process (floorOnce, fifoFloorOnce),
// committed too, each the best of five rounds with the machine's load when it was taken. Each
// floor is timed twice: loading its rows sorted by line, as the program loads them (the floor the
// ratios hold to), and in the order it read them; beside
// them the whole run of the recalculation card over the same stock (the repair, both passes of the
// engine and the vouchers' totals), so that what the card adds shows. Needs the server of
// scripts/db-server (source DIR/env first). Arguments: a number of lines (instead of both
// sizes), "rounds=N" (5 unless given), "fifo" to time the first-in-first-out pair alone and
// "keep" to leave the data for a look.
#include "CostCompany.h"
#include "MachineLoad.h"

#include "db/QorCostAmount.h"
#include "db/QorCostAverage.h"
#include "db/QorCostItems.h"
#include "db/QorCostRecalc.h"
#include "db/QorCostWriter.h"
#include "platform/core/ProcessSetup.h"
#include "shell/QorRecalcCostRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>

#include <mysql.h>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <utility>
#include <vector>
#include <sys/resource.h>

namespace {

constexpr int kItems = 10;

const QString kDatabase = QStringLiteral("qor_bench_cost");

// A new company database from the template, holding the lines; the connection is opened on it.
void generate(TQorConnection &cnn, int lines)
{
    const int vouchers = lines / kItems;
    qorbench::OpenNewCostCompany(cnn, kDatabase);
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

// A connection of the client library for a floor, allowed to send local files.
MYSQL *floorConnection()
{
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
    return m;
}

// Writes the rows to a file of the folder and loads them into the table (and its columns).
void floorLoad(MYSQL *m, const QTemporaryDir &dir, const QByteArray &rows, const QString &into)
{
    const QString path = dir.filePath(QStringLiteral("rows.tsv"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(rows) != rows.size())
        qFatal("the floor's file cannot be written");
    out.close();
    floorRun(m, QStringLiteral("LOAD DATA LOCAL INFILE '%1' INTO TABLE %2").arg(path, into).toUtf8());
}

// Where each row of a text of rows starts, with the ID of the line it belongs to.
using RowStarts = std::vector<std::pair<int, qsizetype>>;

// The rows in the order of their lines (stable: a line's rows keep their order), as the program
// sorts what it loads, so that each row goes next to the one before it in the table's key.
QByteArray sortedByLine(const QByteArray &rows, RowStarts &starts)
{
    std::stable_sort(starts.begin(), starts.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QByteArray sorted;
    sorted.reserve(rows.size());
    for (const auto &[line, start] : starts)
        sorted.append(rows.constData() + start, rows.indexOf('\n', start) + 1 - start);
    return sorted;
}

// One UPDATE ... JOIN from the table per range of as many IDs as the program writes in one,
// short enough for the server to gather its changes in memory.
void floorUpdateInRanges(MYSQL *m, std::vector<int> &ids, const QString &update)
{
    const size_t perUpdate = size_t(CostLinesPerUpdate);
    std::sort(ids.begin(), ids.end());
    for (size_t from = 0; from < ids.size(); from += perUpdate)
        floorRun(m, QStringLiteral("%1 WHERE t.ID BETWEEN %2 AND %3")
                        .arg(update)
                        .arg(ids[from])
                        .arg(ids[std::min(from + perUpdate, ids.size()) - 1])
                        .toUtf8());
}

// The floor, in one process on the client library: the lines of the items come in posting order,
// row by row as the server sends them, and each item's moving average is carried over them from
// an empty stock as they arrive; every line's new values go into a temporary table by LOAD DATA
// LOCAL (sorted by line when sortRows) and onto the lines with UPDATE ... JOIN, one per range of as
// many line IDs as the program writes in one (CostLinesPerUpdate), committed.
Floor floorOnce(bool sortRows)
{
    QTemporaryDir dir;
    MYSQL *m = floorConnection();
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
    RowStarts starts;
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
        if (sortRows)
            starts.emplace_back(ids.back(), text.size());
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
    if (sortRows)
        text = sortedByLine(text, starts);
    for (const char *sql :
         {"START TRANSACTION", "CREATE TEMPORARY TABLE floor_costs (ID INT NOT NULL PRIMARY KEY, UNITCOST DECIMAL(30,9), "
                               "COST_BALANCE DECIMAL(30,9), QTY_BALANCE DECIMAL(30,9), AMOUNT DECIMAL(30,9), "
                               "AMOUNT2 DECIMAL(30,9))"})
        floorRun(m, sql);
    floorLoad(m, dir, text, QStringLiteral("floor_costs"));
    floorUpdateInRanges(m, ids,
                        QStringLiteral("UPDATE tblstockreceive i INNER JOIN floor_costs t ON i.ID = t.ID SET "
                                       "i.UNITCOST = ifnull(t.UNITCOST, i.UNITCOST), i.COST_BALANCE = t.COST_BALANCE, "
                                       "i.QTY_BALANCE = t.QTY_BALANCE, i.AMOUNT = ifnull(t.AMOUNT, i.AMOUNT), "
                                       "i.AMOUNT2 = ifnull(t.AMOUNT2, i.AMOUNT2)"));
    floorRun(m, "COMMIT");
    f.write = ms(t);
    mysql_close(m);
    return f;
}

// What is left of one receipt in the first-in-first-out floor: base units, and the cost of one
// line unit with the base units in it.
struct FloorLayer
{
    QByteArray Invoice;
    TQorDecimal Left, UnitCost, Rate;
};

// An issue line waiting for its item's receipts to be read: with first in first out it may take
// from receipts posted after it.
struct FloorIssue
{
    QByteArray ID, Invoice;
    TQorDecimal Qty, Rate;
};

// Costs the issues of one item first in first out from its receipts, oldest first, each issue's
// line text (ID, unit cost, amounts) into `lines` and its cost items (from voucher, item,
// quantity, cost per base unit, voucher, line) into `items`; where each row starts, with its
// line, into lineStarts and itemStarts when they are given.
void floorCostFifo(const QByteArray &item, std::deque<FloorLayer> &layers, const std::vector<FloorIssue> &issues,
                   QByteArray &lines, QByteArray &items, RowStarts *lineStarts, RowStarts *itemStarts)
{
    for (const FloorIssue &issue : issues) {
        const int line = issue.ID.toInt();
        const TQorDecimal needed = TQorDecimal::Mul(issue.Qty, issue.Rate);
        TQorDecimal covered, total;
        while (covered < needed && !layers.empty()) {
            FloorLayer &layer = layers.front();
            const TQorDecimal qty = Min(needed - covered, layer.Left);
            total += TQorDecimal::MulDiv(qty, layer.UnitCost, layer.Rate);
            covered += qty;
            layer.Left -= qty;
            if (itemStarts)
                itemStarts->emplace_back(line, items.size());
            items += layer.Invoice + '\t' + item + '\t';
            appendDecimal(items, qty);
            items += '\t';
            appendDecimal(items, TQorDecimal::Div(layer.UnitCost, layer.Rate));
            items += '\t' + issue.Invoice + '\t' + issue.ID + '\n';
            if (layer.Left.Sign() <= 0)
                layers.pop_front();
        }
        const TQorDecimal amount = StoredAmount(total);
        if (lineStarts)
            lineStarts->emplace_back(line, lines.size());
        lines += issue.ID + '\t';
        appendDecimal(lines, TQorDecimal::Div(total, issue.Qty));
        lines += '\t';
        appendDecimal(lines, amount);
        lines += '\t';
        appendDecimal(lines, amount);
        lines += '\n';
    }
}

// The floor of the first-in-first-out recalculation, in one process on the client library: the
// lines of the items come in posting order, row by row; each item's receipts go into a deque and,
// once the item's lines are read, its issues consume them from the front. The issues' costs go
// onto the lines as the moving-average floor writes them (LOAD DATA LOCAL, UPDATE ... JOIN per
// range of IDs) and their cost items into their table by LOAD DATA LOCAL, both sorted by line
// when sortRows, committed.
Floor fifoFloorOnce(bool sortRows)
{
    QTemporaryDir dir;
    MYSQL *m = floorConnection();
    Floor f;
    QElapsedTimer t;
    t.start();
    floorRun(m, QStringLiteral("SELECT i.ID, i.INVOICEHEADER_ID, i.ITEM_ID, i.QTY, i.UNITCOST, ifnull(uc.RATE, 1), "
                               "i.DEBITACCOUNT_ID = 6 FROM tblstockreceive i INNER JOIN tblinvoiceheader ih ON "
                               "i.INVOICEHEADER_ID = ih.ID LEFT JOIN tblunitcalc uc ON i.ITEM_ID = uc.ITEM_ID AND "
                               "i.UNIT_ID = uc.UNIT2_ID WHERE i.ITEM_ID BETWEEN 1 AND %1 ORDER BY i.ITEM_ID, "
                               "ih.POSTEDDATE, i.INVOICEHEADER_ID, i.ID")
                    .arg(kItems)
                    .toUtf8());
    MYSQL_RES *rows = mysql_use_result(m);
    if (!rows)
        floorFailed(m);
    QByteArray lines, items, item;
    std::vector<int> ids;
    RowStarts lineStarts, itemStarts;
    const auto starts = [sortRows](RowStarts &AStarts) { return sortRows ? &AStarts : nullptr; };
    std::deque<FloorLayer> layers;
    std::vector<FloorIssue> issues;
    while (MYSQL_ROW row = mysql_fetch_row(rows)) {
        const unsigned long *length = mysql_fetch_lengths(rows);
        if (item != QByteArrayView(row[2], qsizetype(length[2]))) {
            floorCostFifo(item, layers, issues, lines, items, starts(lineStarts), starts(itemStarts));
            item = QByteArray(row[2], qsizetype(length[2]));
            layers.clear();
            issues.clear();
        }
        const TQorDecimal qty = decimalOf(row[3], length[3]), rate = decimalOf(row[5], length[5]);
        if (row[6] && row[6][0] == '1') {
            layers.push_back({QByteArray(row[1], qsizetype(length[1])), TQorDecimal::Mul(qty, rate),
                              decimalOf(row[4], length[4]), rate});
        } else {
            issues.push_back({QByteArray(row[0], qsizetype(length[0])), QByteArray(row[1], qsizetype(length[1])), qty, rate});
            ids.push_back(std::atoi(row[0]));
        }
    }
    if (mysql_errno(m) != 0)
        floorFailed(m);
    mysql_free_result(rows);
    floorCostFifo(item, layers, issues, lines, items, starts(lineStarts), starts(itemStarts));
    f.read = ms(t);
    t.restart();
    if (sortRows) {
        lines = sortedByLine(lines, lineStarts);
        items = sortedByLine(items, itemStarts);
    }
    for (const char *sql : {"START TRANSACTION", "CREATE TEMPORARY TABLE floor_fifo_costs (ID INT NOT NULL PRIMARY KEY, "
                                                 "UNITCOST DECIMAL(30,9), AMOUNT DECIMAL(30,9), AMOUNT2 DECIMAL(30,9))"})
        floorRun(m, sql);
    floorLoad(m, dir, items,
              QStringLiteral("tblcositems (FROM_INVOICEHEADER_ID, ITEM_ID, QTY, UNITCOST, INVOICEHEADER_ID, STOCKRECEIVE_ID)"));
    floorLoad(m, dir, lines, QStringLiteral("floor_fifo_costs"));
    floorUpdateInRanges(m, ids,
                        QStringLiteral("UPDATE tblstockreceive i INNER JOIN floor_fifo_costs t ON i.ID = t.ID SET "
                                       "i.UNITCOST = t.UNITCOST, i.AMOUNT = t.AMOUNT, i.AMOUNT2 = t.AMOUNT2"));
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

// A time and the machine's load just before it was taken.
struct Timed
{
    double Ms = 0;
    QString Load;
};

// The best of the runs of one figure.
struct Best
{
    Timed Run;
    Floor Parts;
    void Offer(double ms, const QString &load, const Floor &parts = Floor())
    {
        if (Run.Load.isEmpty() || ms < Run.Ms)
            *this = Best{{ms, load}, parts};
    }
};

struct Figures
{
    // The floors load their rows sorted by line, as the program does; the read-order floors as
    // they read them.
    Best floor, readOrderFloor, recalc, card, fifoFloor, readOrderFifoFloor, fifo;
    double unchanged = 0, fifoUnchanged = 0;
    int changed = 0, fifoChanged = 0;
};

QString msText(double value) { return QString::number(value, 'f', 0); }
QString ratio(double a, double b) { return QString::number(a / b, 'f', 2); }
QString timedText(const Timed &t) { return msText(t.Ms) + QStringLiteral(" ms (load ") + t.Load + u')'; }

// The items costed by moving average (1) or first in first out (2), their lines as generated and,
// for the latter, without cost items, committed.
void costItemsBy(TQorConnection &cnn, int method)
{
    cnn.ExecuteDirect(QStringLiteral("UPDATE tblinventory SET COS_ID = %1; DELETE FROM tblcositems").arg(method));
    resetCosts(cnn);
}

Figures measure(TQorConnection &cnn, int lines, int rounds, bool fifoOnly, QTextStream &out)
{
    QElapsedTimer g;
    g.start();
    generate(cnn, lines);
    out << "lines: " << lines << " (" << kItems << " items, 1 stock), generated in "
        << QString::number(ms(g) / 1000, 'f', 1) << " s; best of " << rounds << " rounds\n";
    out.flush();
    Figures f;
    int floorDiffers = 0, fifoFloorDiffers = 0, readOrderDiffers = 0, readOrderFifoDiffers = 0;
    // Program and floor alternate, each from the lines as generated, so that neither profits from
    // the other's warm cache alone.
    for (int round = 0; round < rounds; ++round) {
        // A floor of the method from the lines as generated, its rows loaded sorted or in read order.
        const auto timedFloor = [&](int AMethod, bool ASorted, Best &ABest, int &ADiffers) {
            costItemsBy(cnn, AMethod);
            settle(lines);
            const QString before = qorbench::LoadNow();
            const Floor floor = AMethod == 1 ? floorOnce(ASorted) : fifoFloorOnce(ASorted);
            ABest.Offer(floor.total(), before, floor);
            // The floor did the program's work: recalculated after it, no line changes.
            if (round == 0)
                recalcOnce(cnn, ADiffers, AMethod == 1 ? 1 : 0);
            return floor;
        };
        QString load;
        Floor floor, readOrderFloor;
        double card = 0, recalc = 0;
        if (!fifoOnly) {
            readOrderFloor = timedFloor(1, false, f.readOrderFloor, readOrderDiffers);
            floor = timedFloor(1, true, f.floor, floorDiffers);
            resetCosts(cnn);
            settle(lines);
            load = qorbench::LoadNow();
            card = cardRunOnce(cnn);
            f.card.Offer(card, load);
            settle(lines);
            load = qorbench::LoadNow();
            recalc = recalcOnce(cnn, f.changed);
            f.recalc.Offer(recalc, load);
        }

        const Floor readOrderFifoFloor = timedFloor(2, false, f.readOrderFifoFloor, readOrderFifoDiffers);
        const Floor fifoFloor = timedFloor(2, true, f.fifoFloor, fifoFloorDiffers);
        costItemsBy(cnn, 2);
        settle(lines);
        load = qorbench::LoadNow();
        const double fifo = recalcOnce(cnn, f.fifoChanged, 0);
        f.fifo.Offer(fifo, load);
        out << "  round " << round + 1 << ": ";
        if (!fifoOnly)
            out << "floor " << msText(floor.total()) << " (read order " << msText(readOrderFloor.total())
                << "), moving average " << msText(recalc) << ", card " << msText(card) << ", ";
        out << "first-in-first-out floor " << msText(fifoFloor.total()) << " (read order "
            << msText(readOrderFifoFloor.total()) << "), first in first out " << msText(fifo)
            << " ms (load now "
            << qorbench::LoadNow() << ")\n";
        out.flush();
    }
    if (!fifoOnly) {
        costItemsBy(cnn, 1);
        recalcOnce(cnn, f.changed);
        settle(lines);
        int unchanged = 0;
        f.unchanged = recalcOnce(cnn, unchanged);
        out << "  floor (client library in one process: read row by row in posting order with the moving average, "
               "the rows sorted by line, LOAD DATA LOCAL + an UPDATE ... JOIN per " << CostLinesPerUpdate
            << " lines, committed): " << timedText(f.floor.Run) << " (read and moving average "
            << msText(f.floor.Parts.read) << ", sort and write " << msText(f.floor.Parts.write)
            << "); the recalculation after it changes " << floorDiffers << " lines\n";
        out << "  the same floor loading its rows in read order:  " << timedText(f.readOrderFloor.Run) << " (write "
            << msText(f.readOrderFloor.Parts.write) << "); the recalculation after it changes " << readOrderDiffers
            << " lines\n";
        out << "  moving-average recalculation, committed:       " << timedText(f.recalc.Run) << ", "
            << ratio(f.recalc.Run.Ms, f.floor.Run.Ms) << " x floor (goal <= 1.20; "
            << ratio(f.recalc.Run.Ms, f.readOrderFloor.Run.Ms) << " x the read-order floor), " << f.changed
            << " lines changed\n";
        out << "  the recalculation card's whole run (rolled back): " << timedText(f.card.Run) << "\n";
        out << "  again, with nothing to change:                 " << msText(f.unchanged) << " ms, " << unchanged
            << " lines changed\n";
    }
    // The same recalculation again over its own results: it finds every cost item in place and
    // writes nothing, so the rows keep their IDs.
    const auto costItems = [&cnn] {
        return cnn.Native()
            .Query(QStringLiteral("SELECT CONCAT(COUNT(*), '/', IFNULL(MAX(ID), 0)) FROM tblcositems"))
            ->Fields(0)
            .AsString();
    };
    if (!fifoOnly) { // the items were put back to the moving average above: cost them first in first out again
        costItemsBy(cnn, 2);
        int costed = 0;
        recalcOnce(cnn, costed, 0);
    }
    settle(lines);
    const QString itemsBefore = costItems();
    int fifoUnchangedLines = 0;
    f.fifoUnchanged = recalcOnce(cnn, fifoUnchangedLines, 0);
    const QString itemsAfter = costItems();
    out << "  first-in-first-out floor (client library in one process: read row by row in posting order, receipts "
           "consumed from a deque, LOAD DATA LOCAL of the costs and the cost items sorted by line + the same UPDATEs, "
           "committed): "
        << timedText(f.fifoFloor.Run) << " (read and costing " << msText(f.fifoFloor.Parts.read) << ", sort and write "
        << msText(f.fifoFloor.Parts.write) << "); the recalculation after it changes " << fifoFloorDiffers << " lines\n";
    out << "  the same floor loading its rows in read order: " << timedText(f.readOrderFifoFloor.Run) << " (write "
        << msText(f.readOrderFifoFloor.Parts.write) << "); the recalculation after it changes " << readOrderFifoDiffers
        << " lines\n";
    out << "  first-in-first-out recalculation, committed: " << timedText(f.fifo.Run) << ", "
        << ratio(f.fifo.Run.Ms, f.fifoFloor.Run.Ms) << " x its floor ("
        << ratio(f.fifo.Run.Ms, f.readOrderFifoFloor.Run.Ms) << " x the read-order floor)";
    if (!fifoOnly)
        out << ", " << ratio(f.fifo.Run.Ms, f.recalc.Run.Ms) << " x the moving average (goal <= 1.50)";
    out << ", " << f.fifoChanged << " issue lines changed\n";
    out << "  first in first out again, with nothing to change: " << msText(f.fifoUnchanged) << " ms, "
        << fifoUnchangedLines << " lines changed, cost items (count/highest ID) " << itemsBefore << " before, "
        << itemsAfter << " after\n";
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
    // Arguments: a number of lines (instead of both sizes), then "rounds=N" (5 unless given) and
    // "keep" in any order.
    QList<int> sizes{100000, 1000000};
    int rounds = 5;
    bool keep = false, fifoOnly = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"keep")
            keep = true;
        else if (arg == u"fifo")
            fifoOnly = true;
        else if (arg.startsWith(u"rounds="))
            rounds = std::max(1, arg.mid(7).toInt());
        else
            sizes = {arg.toInt()};
    }
    QList<Figures> figures;
    for (int lines : sizes)
        figures << measure(cnn, lines, rounds, fifoOnly, out);
    if (figures.size() == 2) {
        const auto growth = [&](auto figure) {
            return u'x' + QString::number(figure(figures[1]) / figure(figures[0]), 'f', 1);
        };
        out << "growth from " << sizes[0] << " to " << sizes[1] << " lines: ";
        if (!fifoOnly)
            out << "moving average " << growth([](const Figures &f) { return f.recalc.Run.Ms; }) << ", its floor "
                << growth([](const Figures &f) { return f.floor.Run.Ms; }) << "; ";
        out << "first in first out "
            << growth([](const Figures &f) { return f.fifo.Run.Ms; }) << " (goal <= x12), its floor "
            << growth([](const Figures &f) { return f.fifoFloor.Run.Ms; }) << "\n";
    }
    if (!keep) { // leave the data for a look
        dac::Connection admin;
        admin.Open(qortest::AdminParams());
        admin.Execute(QStringLiteral("DROP DATABASE %1").arg(kDatabase));
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    out << "peak memory (RSS): " << usage.ru_maxrss / 1024 << " MiB\n";
    return 0;
}
