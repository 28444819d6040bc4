// Voucher saves per second when two clerks save stock issues of one type at once (the number,
// the header and its line, the issue costs, the look for a number taken twice; each save one
// retried transaction): into a nearly empty company, into one holding 100,000 vouchers of other
// goods with 1,000,000 lines, and into one holding 100,000 earlier vouchers of the goods being
// saved, where a save should cost what it costs in the empty one. Beside each, a floor: the same
// two clerks saving through the client library directly with only the statements such a save
// needs (VoucherSaveFloor). Each figure is the best of five rounds, program and floor in turns,
// with the machine's load printed. Before the rounds
// of each company, a digest of what a scripted run of saves stores: two builds that print the same
// digests store the same bytes. Needs the server of scripts/db-server (source DIR/env first); QOR_CLUSTER_PORTS,
// the cluster's node ports on 127.0.0.1 with the same accounts (scripts/db-cluster), adds the
// empty company on a cluster with the clerks on two of its nodes. Arguments: the saves of each
// clerk in a round (200); "empty" to measure the empty company alone, "own" or "other" to measure it
// and the company of the goods' own history or that of the other goods; "pause" to measure, alone,
// one clerk's first save of goods of 2,000 lines whose last line lies behind 50,000 vouchers of
// other goods, beside an ordinary save of the same goods.
#include "MachineLoad.h"
#include "VoucherSaveFloor.h"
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

enum class Size { Empty, OtherGoods, OwnHistory, Pause };

QString sizeName(Size size)
{
    switch (size) {
    case Size::Empty:
        return QStringLiteral("a nearly empty company");
    case Size::OtherGoods:
        return QStringLiteral("100,000 vouchers of other goods, 1,000,000 lines");
    case Size::OwnHistory:
        return QStringLiteral("100,000 earlier vouchers of the goods saved");
    case Size::Pause:
        return QStringLiteral("goods of 2,000 lines behind 50,000 vouchers of other goods");
    }
    return QString();
}

// Sales of goods 101 to 110, ten lines each, every `step` seconds from `from`.
void addOtherGoods(TQorConnection &cnn, int kVouchers, const char *from, int step)
{
    constexpr int kItems = 10;
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, COS_ID) SELECT 100 + seq, "
                                     "CONCAT('HK', seq), CONCAT('Hàng khác ', seq), 1 FROM seq_1_to_%1")
                          .arg(kItems));
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, NAME, COMPANY_ID, PERIOD_ID, POSTEDDATE, "
                                     "BILLDATE, STATUS_ID, SCREENTYPE_ID, TRANSTYPE_ID, USER_ID) SELECT 100000 + seq, "
                                     "CONCAT('BH', LPAD(seq, 6, '0')), 'Bán', 1, 1, '%2' + INTERVAL (seq * %3) "
                                     "SECOND, '%2', 3, 5, 14, 1 FROM seq_1_to_%1")
                          .arg(kVouchers)
                          .arg(QLatin1String(from))
                          .arg(step));
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, "
                                     "AMOUNT, AMOUNT2, STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID) SELECT 100000 + v.seq, "
                                     "100 + i.seq, 1, 1, 0, 0, 0, 1, 10, 6 FROM seq_1_to_%1 v CROSS JOIN seq_1_to_%2 i")
                          .arg(kVouchers)
                          .arg(kItems));
}

// Vouchers of goods 1 after the opening stock, receipts of 2 units and internal issues of 1 by
// turns, every 20 seconds from 2025-02-01 on, numbered as the voucher forms number them and with
// the running balances the cost recalculation leaves: voucher K's balance is
// 10000 + 2·ceil(K/2) − floor(K/2) units, all at 10.
void addOwnHistory(TQorConnection &cnn, int kVouchers)
{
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
    // 100,000 · 50 s ≈ 57.9 days: from 2025-01-01 to 2025-02-27, around the opening stock of
    // 2025-02-01.
    if (size == Size::OtherGoods)
        addOtherGoods(*program, 100000, "2025-01-01", 50);
    else if (size == Size::OwnHistory)
        addOwnHistory(*program, 100000);
    // 2,000 · 20 s: the goods' lines end on 2025-02-01 at 11:06:40; 50,000 · 30 s ≈ 17.4 days of
    // other goods follow from 2025-02-02 to 2025-02-19, all before the saves of 2025-03-01.
    else if (size == Size::Pause) {
        addOwnHistory(*program, 2000);
        addOtherGoods(*program, 50000, "2025-02-02", 30);
    }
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

Round floorRound(int each, int round)
{
    return twoClerks(each, [&](int which) {
        qorbench::VoucherSaveFloor clerk(kDatabase);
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
        const Round floor = floorRound(each, round);
        removeVouchersAfter(lastKept);
        best.Program = std::max(best.Program, program.Rate);
        best.Floor = std::max(best.Floor, floor.Rate);
        out << sizeName(size) << ", round " << round << " (load " << load << "): program " << rate(program.Rate)
            << " saves/s (" << program.Retries << " runs given up and run again"
            << (program.Failures ? QStringLiteral(", %1 clerks stopped by an error").arg(program.Failures) : QString())
            << "), floor " << rate(floor.Rate) << " saves/s"
            << (floor.Failures ? QStringLiteral(" (%1 clerks stopped by an error)").arg(floor.Failures) : QString())
            << "\n";
        out.flush();
    }
    dropCompany(0);
    out << sizeName(size) << ", best of five: program " << rate(best.Program) << " saves/s, floor " << rate(best.Floor)
        << " saves/s (" << QString::number(best.Program / best.Floor, 'f', 2) << " x the floor, goal >= 0.50)\n";
    out.flush();
    return best;
}

// Milliseconds the call takes.
template <typename Call>
double millisecondsOf(Call call)
{
    QElapsedTimer timer;
    timer.start();
    call();
    return double(timer.nsecsElapsed()) / 1e6;
}

QString ms(double value) { return QString::number(value, 'f', 1) + QStringLiteral(" ms"); }

// One clerk's first save of the goods after the pause, then an ordinary save of the same goods
// (whose last line is now the first save's), each timed alone; the floor saves the same two
// after the program's are gone. Best of five rounds, program and floor in turns.
void measurePause(QTextStream &out)
{
    buildCompany(0, Size::Pause);
    const qint64 lastKept = qortest::OpenQorConnection(qortest::AppParams(kDatabase))
                                ->Native()
                                .Query(QStringLiteral("SELECT MAX(ID) FROM tblinvoiceheader"))
                                ->Fields(0)
                                .AsLargeInt();
    const QString name = sizeName(Size::Pause);
    double first = 1e18, ordinary = 1e18, floorFirst = 1e18, floorOrdinary = 1e18;
    for (int round = 1; round <= 5; ++round) {
        const QString load = qorbench::LoadNow();
        double roundFirst = 0, roundOrdinary = 0, roundFloorFirst = 0, roundFloorOrdinary = 0;
        {
            auto own = qortest::OpenQorConnection(qortest::AppParams(kDatabase));
            qortest::StockIssueWriter writer{*own, 1, QStringLiteral("đo %1").arg(round)};
            roundFirst = millisecondsOf([&] { writer.Save(0); });
            roundOrdinary = millisecondsOf([&] { writer.Save(1); });
        }
        removeVouchersAfter(lastKept);
        {
            const qorbench::VoucherSaveFloor floor(kDatabase);
            roundFloorFirst = millisecondsOf([&] { floor.save(1, 0, round); });
            roundFloorOrdinary = millisecondsOf([&] { floor.save(1, 1, round); });
        }
        removeVouchersAfter(lastKept);
        first = std::min(first, roundFirst);
        ordinary = std::min(ordinary, roundOrdinary);
        floorFirst = std::min(floorFirst, roundFloorFirst);
        floorOrdinary = std::min(floorOrdinary, roundFloorOrdinary);
        out << name << ", round " << round << " (load " << load << "): program's first save " << ms(roundFirst)
            << ", ordinary save " << ms(roundOrdinary) << "; floor's first save " << ms(roundFloorFirst)
            << ", ordinary save " << ms(roundFloorOrdinary) << "\n";
        out.flush();
    }
    dropCompany(0);
    out << name << ", best of five: program's first save " << ms(first) << " against its ordinary save " << ms(ordinary)
        << " (" << QString::number(first / ordinary, 'f', 2) << " x, goal <= 2.00); floor's first save " << ms(floorFirst)
        << ", ordinary save " << ms(floorOrdinary) << "; the first save " << QString::number(first / floorFirst, 'f', 2)
        << " x the floor's\n";
    out.flush();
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
    const QString which = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (which == QLatin1String("pause")) {
        measurePause(out);
        return 0;
    }
    out << "two clerks, " << each << " saves each a round\n";
    const Best empty = measure(Size::Empty, each, out);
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
