// Voucher saves per second when two clerks save stock issues of one type at once (the number,
// the header and its line, the issue costs, the look for a number taken twice; each save one
// retried transaction): into a nearly empty company, into one holding 100,000 vouchers of other
// goods with 1,000,000 lines, and into one holding 100,000 earlier vouchers of the goods being
// saved, where a save should cost what it costs in the empty one. Beside each, two floors: the
// same two clerks saving through the client library directly with only the statements such a save
// needs, and with those the rules ask of every save besides (FloorClerk). Each figure is the best
// of five rounds, program and floors in turns, with the machine's load printed. Before the rounds
// of each company, a digest of what a scripted run of saves stores: two builds that print the same
// digests store the same bytes. Needs the server of scripts/db-server (source DIR/env first); QOR_CLUSTER_PORTS,
// the cluster's node ports on 127.0.0.1 with the same accounts (scripts/db-cluster), adds the
// empty company on a cluster with the clerks on two of its nodes. Arguments: the saves of each
// clerk in a round (200); "empty" to measure the empty company alone, "own" or "other" to measure it
// and the company of the goods' own history or that of the other goods.
#include "ClientLibrary.h"
#include "MachineLoad.h"
#include "db/QorAccountGrants.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "db/QorDbMessages.h"
#include "db/QorTemplate.h"
#include "platform/core/ProcessSetup.h"
#include "support/StockSeed.h"
#include "support/TemplateDatabase.h"
#include "support/TestServer.h"

#include "../tests/framework/StockIssueWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

const QString kDatabase = QStringLiteral("qor_bench_voucher_saves");

dac::ConnectParams onPort(dac::ConnectParams params, int port)
{
    if (port > 0)
        params.port = port;
    return params;
}

enum class Size { Empty, OtherGoods, OwnHistory };

QString sizeName(Size size)
{
    switch (size) {
    case Size::Empty:
        return QStringLiteral("a nearly empty company");
    case Size::OtherGoods:
        return QStringLiteral("100,000 vouchers of other goods, 1,000,000 lines");
    case Size::OwnHistory:
        return QStringLiteral("100,000 earlier vouchers of the goods saved");
    }
    return QString();
}

// 100,000 sales of goods 101 to 110, ten lines each, from 2025-01-01 every 50 seconds (to
// 2025-02-27, 100,000 · 50 s ≈ 57.9 days), around the opening stock of 2025-02-01.
void addOtherGoods(TQorConnection &cnn)
{
    constexpr int kVouchers = 100000, kItems = 10;
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, COS_ID) SELECT 100 + seq, "
                                     "CONCAT('HK', seq), CONCAT('Hàng khác ', seq), 1 FROM seq_1_to_%1")
                          .arg(kItems));
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, NAME, COMPANY_ID, PERIOD_ID, POSTEDDATE, "
                                     "BILLDATE, STATUS_ID, SCREENTYPE_ID, TRANSTYPE_ID, USER_ID) SELECT 100000 + seq, "
                                     "CONCAT('BH', LPAD(seq, 6, '0')), 'Bán', 1, 1, '2025-01-01' + INTERVAL (seq * 50) "
                                     "SECOND, '2025-01-01', 3, 5, 14, 1 FROM seq_1_to_%1")
                          .arg(kVouchers));
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, "
                                     "AMOUNT, AMOUNT2, STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID) SELECT 100000 + v.seq, "
                                     "100 + i.seq, 1, 1, 0, 0, 0, 1, 10, 6 FROM seq_1_to_%1 v CROSS JOIN seq_1_to_%2 i")
                          .arg(kVouchers)
                          .arg(kItems));
}

// 100,000 vouchers of goods 1 after the opening stock, receipts of 2 units and internal issues of
// 1 by turns, every 20 seconds from 2025-02-01 on, numbered as the voucher forms number them and
// with the running balances the cost recalculation leaves: voucher K's balance is
// 10000 + 2·ceil(K/2) − floor(K/2) units, all at 10.
void addOwnHistory(TQorConnection &cnn)
{
    constexpr int kVouchers = 100000;
    cnn.ExecuteDirect(QStringLiteral(
        "INSERT INTO tblinvoiceheader (ID, CODE, NAME, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
        "SCREENTYPE_ID, TRANSTYPE_ID, USER_ID) SELECT 300000 + seq, IF(seq % 2, CONCAT('NK', LPAD((seq + 1) DIV 2, 6, "
        "'0')), CONCAT('XK', LPAD(seq DIV 2, 6, '0'))), 'Trước', 1, 1, '2025-02-01' + INTERVAL (seq * 20) SECOND, "
        "'2025-02-01', 3, IF(seq % 2, 2, 6), IF(seq % 2, 2, 5), 1 FROM seq_1_to_%1")
                          .arg(kVouchers));
    cnn.ExecuteDirect(QStringLiteral(
        "INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, AMOUNT2, STOCK_ID, "
        "DEBITACCOUNT_ID, CREDITACCOUNT_ID, QTY_BALANCE, COST_BALANCE) SELECT 300000 + seq, 1, 1, IF(seq % 2, 2, 1), "
        "10, IF(seq % 2, 20, 10), IF(seq % 2, 20, 10), 1, IF(seq % 2, 6, 10), IF(seq % 2, 4, 6), "
        "10000 + 2 * ((seq + 1) DIV 2) - seq DIV 2, 10 FROM seq_1_to_%1")
                          .arg(kVouchers));
    cnn.ExecuteDirect(QStringLiteral("UPDATE tbltranstypecatcompany SET CODE_FROM = %1 WHERE COMPANY_ID = 1 AND "
                                     "TRANSTYPECAT_ID IN (2, 5)")
                          .arg(kVouchers / 2));
}

// A new company database from the template on the server at the port, with the stock to issue
// from and the vouchers of its size.
void buildCompany(int port, Size size)
{
    auto admin = qortest::OpenQorConnection(onPort(qortest::AdminParams(), port));
    admin->ExecuteDirect(QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1").arg(kDatabase));
    // The template's snapshot is made and copied by the program's account, as for the tests:
    // it reaches the new database only once the administrator grants it, as for any company.
    GrantProgramAccess(admin->Native(), kDatabase, qEnvironmentVariable("QOR_APP_USER"));
    // The program's own account builds it, so that the views it makes are its own.
    auto program = qortest::OpenQorConnection(onPort(qortest::AppParams(kDatabase), port));
    // The tests' template snapshots live on the tests' server: a cluster builds its own.
    if (port > 0) {
        SetDbMessageHandler([](const QString &, int, const QString &) { return 0; });
        BuildTemplateDatabase(*program);
    } else {
        qortest::BuildCompanyTemplate(*program);
    }
    program->ExecuteDirect(QString::fromUtf8(StockSeedSql()));
    CreateCompanyNumbering(*program, 1);
    qortest::SeedStockToIssue(*program);
    if (size == Size::OtherGoods)
        addOtherGoods(*program);
    else if (size == Size::OwnHistory)
        addOwnHistory(*program);
    program->ExecuteDirect(QStringLiteral("ANALYZE TABLE tblstockreceive, tblinvoiceheader"));
}

void dropCompany(int port)
{
    // QOR_BENCH_KEEP leaves the last company for a look at its statements' plans.
    if (qEnvironmentVariableIsSet("QOR_BENCH_KEEP"))
        return;
    auto admin = qortest::OpenQorConnection(onPort(qortest::AdminParams(), port));
    admin->ExecuteDirect(QStringLiteral("DROP DATABASE %1").arg(kDatabase));
    RevokeProgramAccess(admin->Native(), kDatabase, qEnvironmentVariable("QOR_APP_USER"));
}

struct Round
{
    double Rate = 0;   // saves a second
    int Retries = 0;
    int Failures = 0;
};

// Two clerks saving `each` vouchers at once, one on each port; a round's vouchers are tagged
// with its number.
template <typename Clerk>
Round twoClerks(int each, Clerk clerk)
{
    std::atomic<int> retries{0}, failures{0};
    const auto run = [&](int which) {
        try {
            retries += clerk(which);
        } catch (const std::exception &error) {
            ++failures;
            QTextStream(stderr) << "clerk " << which << ": " << error.what() << "\n";
        }
    };
    QElapsedTimer timer;
    timer.start();
    std::thread a(run, 1);
    std::thread b(run, 2);
    a.join();
    b.join();
    return {2 * each / (double(timer.nsecsElapsed()) / 1e9), retries.load(), failures.load()};
}

Round programRound(int port1, int port2, int each, int round)
{
    return twoClerks(each, [&](int which) {
        auto own = qortest::OpenQorConnection(onPort(qortest::AppParams(kDatabase), which == 1 ? port1 : port2));
        CatchUpWithCluster(*own);
        qortest::StockIssueWriter writer{*own, which, QStringLiteral("đo %1").arg(round)};
        for (int i = 0; i < each; ++i)
            writer.Save(i);
        return writer.Retries;
    });
}

// The floor: what such a save needs and no more, on the client library. One transaction: the
// numbering row locked, the period's highest number of the series looked up on the code's key,
// the header and its line written, the goods' last line before the date found walking the
// vouchers back on their date key, the line's cost and balances written from it, the running
// number stored, commit. Whole, it also does what the rules ask of every save and the first floor
// leaves out: it looks that the number is free, claims the goods row (written away and back, so
// that two saves of the goods in different series are ordered too), reads the goods' lines from
// the voucher's date on and writes the balances of those after its own that change (another
// clerk's later voucher may have committed first), and after the commit looks whether the number
// is held twice.
struct FloorClerk
{
    MYSQL *M = nullptr;
    bool Whole = false;

    FloorClerk()
    {
        bool ok = false;
        M = qorbench::ConnectClientLibrary("QOR_APP_USER", "QOR_APP_PASSWORD", kDatabase, ok);
        if (!ok)
            failed();
    }
    ~FloorClerk() { mysql_close(M); }
    FloorClerk(const FloorClerk &) = delete;
    FloorClerk &operator=(const FloorClerk &) = delete;

    [[noreturn]] void failed() const { throw std::runtime_error(mysql_error(M)); }

    void run(const QString &sql) const
    {
        const QByteArray text = sql.toUtf8();
        if (mysql_real_query(M, text.constData(), text.size()) != 0)
            failed();
    }

    // Every row's cells.
    QList<QList<QByteArray>> rows(const QString &sql) const
    {
        run(sql);
        MYSQL_RES *res = mysql_store_result(M);
        if (!res)
            failed();
        QList<QList<QByteArray>> all;
        while (MYSQL_ROW r = mysql_fetch_row(res)) {
            QList<QByteArray> cells;
            for (unsigned i = 0; i < mysql_num_fields(res); ++i)
                cells << QByteArray(r[i] ? r[i] : "");
            all << cells;
        }
        mysql_free_result(res);
        return all;
    }

    // The first row's cells; empty when there is none.
    QList<QByteArray> row(const QString &sql) const
    {
        const auto all = rows(sql);
        return all.isEmpty() ? QList<QByteArray>() : all.first();
    }

    void save(int clerk, int index, int round) const
    {
        using Writer = qortest::StockIssueWriter;
        const QString date = Writer::PostedDate(clerk, index);
        const int qty = Writer::Quantity(index);
        run(QStringLiteral("START TRANSACTION"));
        const auto numbering = row(QStringLiteral(
            "SELECT tc.ID, IFNULL(tc.CODE_FIRSTSTR, ''), tc.CODE_COUNTCHARS, tc.CODE_FROM FROM tbltranstypecatcompany tc "
            "INNER JOIN tbltranstype tt ON tt.TRANSTYPECAT_ID = tc.TRANSTYPECAT_ID WHERE tt.ID = %1 AND tc.COMPANY_ID = 1 "
            "FOR UPDATE").arg(Writer::kTransType));
        const QString prefix = QString::fromUtf8(numbering[1]);
        const int width = numbering[2].toInt() > 0 ? numbering[2].toInt() : 8;
        const auto highest = row(QStringLiteral("SELECT CODE FROM tblinvoiceheader WHERE CODE LIKE '%1%' AND "
                                                "CHAR_LENGTH(CODE) = %2 AND PERIOD_ID = 1 AND COMPANY_ID = 1 ORDER BY "
                                                "CODE DESC LIMIT 1")
                                     .arg(prefix)
                                     .arg(width));
        qint64 number =
            std::max(numbering[3].toLongLong(), highest.isEmpty() ? 1 : highest[0].mid(prefix.size()).toLongLong() + 1);
        const auto codeOf = [&](qint64 n) {
            return prefix + QStringLiteral("%1").arg(n, width - int(prefix.size()), 10, QLatin1Char('0'));
        };
        const auto held = [&](const QString &code) {
            return QStringLiteral("FROM tblinvoiceheader WHERE PERIOD_ID = 1 AND COMPANY_ID = 1 AND CODE = '%1'").arg(code);
        };
        while (Whole && !row(QStringLiteral("SELECT 1 ") + held(codeOf(number)) + QStringLiteral(" LIMIT 1")).isEmpty())
            ++number;
        const QString code = codeOf(number);
        run(QStringLiteral("INSERT INTO tblinvoiceheader SET CODE='%1', NAME='sàn %2 %3 %4', TRANSTYPE_ID=%5, "
                           "SCREENTYPE_ID=%6, COMPANY_ID=1, PERIOD_ID=1, STATUS_ID=3, POSTEDDATE='%7', BILLDATE='%7', "
                           "USER_ID=1")
                .arg(code)
                .arg(round)
                .arg(clerk)
                .arg(index)
                .arg(Writer::kTransType)
                .arg(Writer::kScreenType)
                .arg(date));
        const qint64 header = qint64(mysql_insert_id(M));
        run(QStringLiteral("INSERT INTO tblstockreceive SET INVOICEHEADER_ID=%1, ITEM_ID=%2, UNIT_ID=1, QTY=%3, "
                           "UNITCOST=0, AMOUNT=0, AMOUNT2=0, STOCK_ID=1, DEBITACCOUNT_ID=10, CREDITACCOUNT_ID=6")
                .arg(header)
                .arg(Writer::kItem)
                .arg(qty));
        const qint64 line = qint64(mysql_insert_id(M));
        if (Whole) {
            run(QStringLiteral("UPDATE tblinventory SET ONHAND = CASE WHEN ONHAND IS NULL THEN 0.5 WHEN ONHAND >= 0 THEN "
                               "ONHAND + 1 ELSE ONHAND - 1 END WHERE ID = %1")
                    .arg(Writer::kItem));
            run(QStringLiteral("UPDATE tblinventory SET ONHAND = CASE WHEN ONHAND = 0.5 THEN NULL WHEN ONHAND >= 1 THEN "
                               "ONHAND - 1 ELSE ONHAND + 1 END WHERE ID = %1")
                    .arg(Writer::kItem));
        }
        const auto later = Whole ? rows(QStringLiteral(
                                       "SELECT l.ID, l.QTY, l.QTY_BALANCE FROM tblinvoiceheader ih FORCE INDEX "
                                       "(IX_tblinvoiceheader_POSTEDDATE) STRAIGHT_JOIN tblstockreceive l ON "
                                       "l.INVOICEHEADER_ID = ih.ID WHERE ih.COMPANY_ID = 1 AND ih.PERIOD_ID = 1 AND "
                                       "ih.STATUS_ID = 3 AND ih.POSTEDDATE >= '%1' AND l.ITEM_ID = %2 AND l.FLAT IS NULL "
                                       "ORDER BY ih.POSTEDDATE, ih.SCREENTYPE_ID, ih.ID, l.ID")
                                       .arg(date)
                                       .arg(Writer::kItem))
                                 : QList<QList<QByteArray>>();
        const auto last = row(QStringLiteral(
            "SELECT i.QTY_BALANCE, i.COST_BALANCE FROM tblstockreceive i WHERE i.ITEM_ID = %1 AND i.FLAT IS NULL AND "
            "i.INVOICEHEADER_ID = (SELECT ih.ID FROM tblinvoiceheader ih FORCE INDEX (IX_tblinvoiceheader_POSTEDDATE) "
            "STRAIGHT_JOIN tblstockreceive l ON l.INVOICEHEADER_ID = ih.ID WHERE ih.COMPANY_ID = 1 AND ih.PERIOD_ID = 1 "
            "AND ih.STATUS_ID = 3 AND ih.POSTEDDATE < '%2' AND l.ITEM_ID = %1 AND l.FLAT IS NULL ORDER BY "
            "ih.POSTEDDATE DESC, ih.SCREENTYPE_ID DESC, ih.ID DESC LIMIT 1) ORDER BY i.ID DESC LIMIT 1")
                                   .arg(Writer::kItem)
                                   .arg(date));
        double balance = last.isEmpty() ? 0 : last[0].toDouble();
        const double cost = last.isEmpty() ? 0 : last[1].toDouble();
        run(QStringLiteral("UPDATE tblstockreceive SET UNITCOST=%1, AMOUNT=%2, AMOUNT2=%2, QTY_BALANCE=%3, "
                           "COST_BALANCE=%1 WHERE ID=%4")
                .arg(cost)
                .arg(cost * qty)
                .arg(balance - qty)
                .arg(line));
        // The lines after its own, issues at the same cost: their balances move by its quantity.
        for (const auto &next : later) {
            balance -= next[1].toDouble();
            if (next[0].toLongLong() != line && next[2].toDouble() != balance)
                run(QStringLiteral("UPDATE tblstockreceive SET QTY_BALANCE=%1 WHERE ID=%2").arg(balance).arg(
                    QString::fromUtf8(next[0])));
        }
        run(QStringLiteral("UPDATE tbltranstypecatcompany SET CODE_FROM=%1 WHERE ID=%2").arg(number).arg(
            QString::fromUtf8(numbering[0])));
        run(QStringLiteral("COMMIT"));
        if (Whole)
            row(QStringLiteral("SELECT COUNT(*) ") + held(code));
    }
};

Round floorRound(int each, int round, bool whole)
{
    return twoClerks(each, [&](int which) {
        FloorClerk clerk;
        clerk.Whole = whole;
        for (int i = 0; i < each; ++i)
            clerk.save(which, i, round);
        return 0;
    });
}

QString rate(double value) { return QString::number(value, 'f', 1); }

struct Best
{
    double Program = 0;
    double Floor = 0;
    double WholeFloor = 0;
};

// The vouchers a round saved go again (their lines with them), so that every round saves into the
// same company: the saves are dated after everything else, and no other line's cost depends on them.
void removeVouchersAfter(qint64 lastKept)
{
    auto cnn = qortest::OpenQorConnection(qortest::AppParams(kDatabase));
    cnn->ExecuteDirect(QStringLiteral("DELETE FROM tblinvoiceheader WHERE ID > %1").arg(lastKept));
}

// A digest of the table's rows that meet the condition, in the order of their IDs: every column
// but the times the server stamps on a new row.
QString digestOf(dac::Connection &cnn, const QString &table, const QString &where)
{
    const QString columns =
        cnn.Query(QStringLiteral("SELECT GROUP_CONCAT(CONCAT('IFNULL(`', COLUMN_NAME, '`, ''(null)'')') ORDER BY "
                                 "ORDINAL_POSITION) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                                 "TABLE_NAME = '%1' AND DATA_TYPE <> 'timestamp'")
                      .arg(table))
            ->Fields(0)
            .AsString();
    return cnn
        .Query(QStringLiteral("SET SESSION group_concat_max_len = 1073741824; SELECT MD5(GROUP_CONCAT(CONCAT_WS(0x1f, %1) "
                              "ORDER BY ID SEPARATOR 0x1e)) FROM %2 WHERE %3")
                   .arg(columns, table, where))
        ->Fields(0)
        .AsString();
}

// What a scripted run of saves stores: one clerk saves 30 issues in date order, then 10 dated
// between them, each of which costs the later ones again; the digest of the vouchers, their lines,
// the company's numbering and the goods row. The same digest from two builds of the program says
// that both store the same bytes. The vouchers go again afterwards.
QString scriptedSavesDigest(qint64 lastKept)
{
    auto cnn = qortest::OpenQorConnection(qortest::AppParams(kDatabase));
    qortest::StockIssueWriter inOrder{*cnn, 1, QStringLiteral("mẫu")};
    for (int i = 0; i < 30; ++i)
        inOrder.Save(i);
    qortest::StockIssueWriter between{*cnn, 0, QStringLiteral("mẫu")};
    for (int i = 1; i <= 10; ++i)
        between.Save(3 * i);
    dac::Connection &native = cnn->Native();
    const QString digest = QStringList{digestOf(native, QStringLiteral("tblinvoiceheader"),
                                                QStringLiteral("ID > %1").arg(lastKept)),
                                       digestOf(native, QStringLiteral("tblstockreceive"),
                                                QStringLiteral("INVOICEHEADER_ID > %1").arg(lastKept)),
                                       digestOf(native, QStringLiteral("tbltranstypecatcompany"),
                                                QStringLiteral("COMPANY_ID = 1")),
                                       digestOf(native, QStringLiteral("tblinventory"), QStringLiteral("ID = 1"))}
                               .join(u' ');
    cnn->ExecuteDirect(QStringLiteral("DELETE FROM tblinvoiceheader WHERE ID > %1").arg(lastKept));
    return digest;
}

// Five rounds of program and floor in turns in one company of the size; the best of each.
Best measure(Size size, int each, QTextStream &out)
{
    buildCompany(0, size);
    const qint64 lastKept = qortest::OpenQorConnection(qortest::AppParams(kDatabase))
                                ->Native()
                                .Query(QStringLiteral("SELECT MAX(ID) FROM tblinvoiceheader"))
                                ->Fields(0)
                                .AsLargeInt();
    out << sizeName(size) << ", what the scripted saves store: " << scriptedSavesDigest(lastKept) << "\n";
    Best best;
    for (int round = 1; round <= 5; ++round) {
        const QString load = qorbench::LoadNow();
        const Round program = programRound(0, 0, each, round);
        removeVouchersAfter(lastKept);
        const Round floor = floorRound(each, round, false);
        removeVouchersAfter(lastKept);
        const Round whole = floorRound(each, round, true);
        removeVouchersAfter(lastKept);
        best.Program = std::max(best.Program, program.Rate);
        best.Floor = std::max(best.Floor, floor.Rate);
        best.WholeFloor = std::max(best.WholeFloor, whole.Rate);
        out << sizeName(size) << ", round " << round << " (load " << load << "): program " << rate(program.Rate)
            << " saves/s (" << program.Retries << " runs given up and run again"
            << (program.Failures ? QStringLiteral(", %1 clerks stopped by an error").arg(program.Failures) : QString())
            << "), floor " << rate(floor.Rate) << " saves/s"
            << (floor.Failures ? QStringLiteral(" (%1 clerks stopped by an error)").arg(floor.Failures) : QString())
            << ", whole floor " << rate(whole.Rate) << " saves/s"
            << (whole.Failures ? QStringLiteral(" (%1 clerks stopped by an error)").arg(whole.Failures) : QString())
            << "\n";
        out.flush();
    }
    dropCompany(0);
    out << sizeName(size) << ", best of five: program " << rate(best.Program) << " saves/s, floor " << rate(best.Floor)
        << " saves/s (" << QString::number(best.Program / best.Floor, 'f', 2) << " x the floor, goal >= 0.50), whole floor "
        << rate(best.WholeFloor) << " saves/s (" << QString::number(best.Program / best.WholeFloor, 'f', 2)
        << " x the whole floor, goal >= 0.50)\n";
    out.flush();
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    qor::PrepareProcessEnvironment();
    QCoreApplication app(argc, argv);
    CurrentCompanyID = 1;
    CurrentPeriodID = 1;
    UseTransApproval = true;
    UserStockIDList.clear();
    const int each = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;

    QTextStream out(stdout);
    out << "two clerks, " << each << " saves each a round\n";
    const Best empty = measure(Size::Empty, each, out);
    const QString which = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QList<Size> sizes = which == QLatin1String("empty") ? QList<Size>{}
        : which == QLatin1String("own")                      ? QList<Size>{Size::OwnHistory}
        : which == QLatin1String("other")                    ? QList<Size>{Size::OtherGoods}
                                                              : QList<Size>{Size::OtherGoods, Size::OwnHistory};
    for (const Size size : sizes) {
        const Best big = measure(size, each, out);
        out << sizeName(size) << " beside the empty company: " << rate(big.Program) << " against "
            << rate(empty.Program) << " saves/s (" << QString::number(big.Program / empty.Program, 'f', 2)
            << " x, goal >= 0.80)\n";
        out.flush();
    }
    const QStringList ports = qEnvironmentVariable("QOR_CLUSTER_PORTS").split(u' ', Qt::SkipEmptyParts);
    if (ports.size() > 1) {
        buildCompany(ports[0].toInt(), Size::Empty);
        const Round cluster = programRound(ports[0].toInt(), ports[1].toInt(), each, 1);
        dropCompany(ports[0].toInt());
        out << "cluster, clerks on two nodes: " << rate(cluster.Rate) << " saves/s, " << cluster.Retries
            << " runs given up and run again; beside one server: " << QString::number(cluster.Rate / empty.Program, 'f', 2)
            << " x\n";
    } else
        out << "cluster: not measured (QOR_CLUSTER_PORTS names no two nodes)\n";
    return 0;
}
