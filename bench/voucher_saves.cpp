// Voucher saves per second when two clerks save stock issues of one type at once (the number,
// the header and its line, the issue costs, the look for a number taken twice; each save one
// retried transaction): on one server, and on a cluster with the clerks on two of its nodes.
// Prints saves per second and the runs the server gave up and that were run again: into a nearly
// empty company, and into one of a year's size (100,000 lines of other goods in 10,000 vouchers,
// and 10,000 earlier receipts and issues of the goods being saved), where a save should cost what
// it costs in the empty one. Needs the server of scripts/db-server (source DIR/env first);
// QOR_CLUSTER_PORTS, the cluster's node ports on 127.0.0.1 with the same accounts
// (scripts/db-cluster), adds the cluster. Argument: the saves of each clerk (200).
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

#include <atomic>
#include <thread>

namespace {

const QString kDatabase = QStringLiteral("qor_bench_voucher_saves");

dac::ConnectParams onPort(dac::ConnectParams params, int port)
{
    if (port > 0)
        params.port = port;
    return params;
}

// A year of other goods: 10,000 sales of goods 101 to 110, ten lines each, over January and
// February; and 10,000 vouchers of goods 1 before the clerks' first save, receipts of 2 units and
// internal issues of 1 by turns, every 200 seconds from the opening stock on, numbered as the
// voucher forms number them and with the running balances the cost recalculation leaves.
void growToAYear(TQorConnection &cnn)
{
    constexpr int kOtherVouchers = 10000, kOtherItems = 10, kOwnVouchers = 10000;
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, COS_ID) SELECT 100 + seq, "
                                     "CONCAT('HK', seq), CONCAT('Hàng khác ', seq), 1 FROM seq_1_to_%1")
                          .arg(kOtherItems));
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, NAME, COMPANY_ID, PERIOD_ID, POSTEDDATE, "
                                     "BILLDATE, STATUS_ID, SCREENTYPE_ID, TRANSTYPE_ID, USER_ID) SELECT 100000 + seq, "
                                     "CONCAT('BH', LPAD(seq, 6, '0')), 'Bán', 1, 1, '2025-01-01' + INTERVAL (seq * 467) "
                                     "SECOND, '2025-01-01', 3, 5, 14, 1 FROM seq_1_to_%1")
                          .arg(kOtherVouchers));
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, "
                                     "AMOUNT, AMOUNT2, STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID) SELECT 100000 + v.seq, "
                                     "100 + i.seq, 1, 1, 0, 0, 0, 1, 10, 6 FROM seq_1_to_%1 v CROSS JOIN seq_1_to_%2 i")
                          .arg(kOtherVouchers)
                          .arg(kOtherItems));
    // Voucher K of goods 1: a receipt when K is odd, an issue when even; the balance after it is
    // 10000 + 2·ceil(K/2) − floor(K/2) units, all at 10.
    cnn.ExecuteDirect(QStringLiteral(
        "INSERT INTO tblinvoiceheader (ID, CODE, NAME, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
        "SCREENTYPE_ID, TRANSTYPE_ID, USER_ID) SELECT 200000 + seq, IF(seq % 2, CONCAT('NK', LPAD((seq + 1) DIV 2, 6, "
        "'0')), CONCAT('XK', LPAD(seq DIV 2, 6, '0'))), 'Trước', 1, 1, '2025-02-01' + INTERVAL (seq * 200) SECOND, "
        "'2025-02-01', 3, IF(seq % 2, 2, 6), IF(seq % 2, 2, 5), 1 FROM seq_1_to_%1")
                          .arg(kOwnVouchers));
    cnn.ExecuteDirect(QStringLiteral(
        "INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, AMOUNT2, STOCK_ID, "
        "DEBITACCOUNT_ID, CREDITACCOUNT_ID, QTY_BALANCE, COST_BALANCE) SELECT 200000 + seq, 1, 1, IF(seq % 2, 2, 1), "
        "10, IF(seq % 2, 20, 10), IF(seq % 2, 20, 10), 1, IF(seq % 2, 6, 10), IF(seq % 2, 4, 6), "
        "10000 + 2 * ((seq + 1) DIV 2) - seq DIV 2, 10 FROM seq_1_to_%1")
                          .arg(kOwnVouchers));
    cnn.ExecuteDirect(QStringLiteral("UPDATE tbltranstypecatcompany SET CODE_FROM = %1 WHERE COMPANY_ID = 1 AND "
                                     "TRANSTYPECAT_ID IN (2, 5)")
                          .arg(kOwnVouchers / 2));
    cnn.ExecuteDirect(QStringLiteral("ANALYZE TABLE tblstockreceive, tblinvoiceheader"));
}

// A new company database from the template on the server at the first port, with the stock to
// issue from (and a year's vouchers when `year`); the clerks then save on the servers at the two
// ports.
double measure(const QString &where, int port1, int port2, int each, bool year, QTextStream &out)
{
    {
        auto admin = qortest::OpenQorConnection(onPort(qortest::AdminParams(), port1));
        admin->ExecuteDirect(QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1").arg(kDatabase));
        // The template's snapshot is made and copied by the program's account, as for the tests:
        // it reaches the new database only once the administrator grants it, as for any company.
        GrantProgramAccess(admin->Native(), kDatabase, qEnvironmentVariable("QOR_APP_USER"));
        // The program's own account builds it, so that the views it makes are its own.
        auto program = qortest::OpenQorConnection(onPort(qortest::AppParams(kDatabase), port1));
        // The tests' template snapshots live on the tests' server: a cluster builds its own.
        if (port1 > 0) {
            SetDbMessageHandler([](const QString &, int, const QString &) { return 0; });
            BuildTemplateDatabase(*program);
        } else {
            qortest::BuildCompanyTemplate(*program);
        }
        program->ExecuteDirect(QString::fromUtf8(StockSeedSql()));
        CreateCompanyNumbering(*program, 1);
        qortest::SeedStockToIssue(*program);
        if (year)
            growToAYear(*program);
    }
    std::atomic<int> retries{0}, failures{0};
    const auto clerk = [&](int which, int port) {
        try {
            auto own = qortest::OpenQorConnection(onPort(qortest::AppParams(kDatabase), port));
            CatchUpWithCluster(*own);
            qortest::StockIssueWriter writer{*own, which, QStringLiteral("đo")};
            for (int i = 0; i < each; ++i)
                writer.Save(i);
            retries += writer.Retries;
        } catch (const std::exception &error) {
            ++failures;
            QTextStream(stderr) << "clerk " << which << ": " << error.what() << "\n";
        }
    };
    QElapsedTimer timer;
    timer.start();
    std::thread a(clerk, 1, port1);
    std::thread b(clerk, 2, port2);
    a.join();
    b.join();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    out << where << ": " << 2 * each << " saves in " << QString::number(seconds, 'f', 2) << " s, "
        << QString::number(2 * each / seconds, 'f', 1) << " saves/s, " << retries.load() << " runs given up and run again"
        << (failures.load() ? QStringLiteral(", %1 clerks stopped by an error").arg(failures.load()) : QString()) << "\n";
    out.flush();
    // QOR_BENCH_KEEP leaves the year's company for a look at its statements' plans.
    if (year && qEnvironmentVariableIsSet("QOR_BENCH_KEEP"))
        return 2 * each / seconds;
    auto admin = qortest::OpenQorConnection(onPort(qortest::AdminParams(), port1));
    admin->ExecuteDirect(QStringLiteral("DROP DATABASE %1").arg(kDatabase));
    RevokeProgramAccess(admin->Native(), kDatabase, qEnvironmentVariable("QOR_APP_USER"));
    return 2 * each / seconds;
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
    const double single = measure(QStringLiteral("one server, two clerks"), 0, 0, each, false, out);
    const double big = measure(QStringLiteral("one server, two clerks, a year's company"), 0, 0, each, true, out);
    out << "a year's company beside the empty one: " << QString::number(big, 'f', 1) << " against "
        << QString::number(single, 'f', 1) << " saves/s (" << QString::number(big / single, 'f', 2)
        << " x, goal >= 0.80)\n";
    const QStringList ports = qEnvironmentVariable("QOR_CLUSTER_PORTS").split(u' ', Qt::SkipEmptyParts);
    if (ports.size() > 1) {
        const double cluster =
            measure(QStringLiteral("cluster, clerks on two nodes"), ports[0].toInt(), ports[1].toInt(), each, false, out);
        out << "cluster beside one server: " << QString::number(cluster, 'f', 1) << " against "
            << QString::number(single, 'f', 1) << " saves/s (" << QString::number(cluster / single, 'f', 2) << " x)\n";
    } else
        out << "cluster: not measured (QOR_CLUSTER_PORTS names no two nodes)\n";
    return 0;
}
