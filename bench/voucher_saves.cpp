// Voucher saves per second when two clerks save stock issues of one type at once (the number,
// the header and its line, the issue costs, the look for a number taken twice; each save one
// retried transaction): on one server, and on a cluster with the clerks on two of its nodes.
// Prints saves per second and the runs the server gave up and that were run again. Needs the
// server of scripts/db-server (source DIR/env first); QOR_CLUSTER_PORTS, the cluster's node ports
// on 127.0.0.1 with the same accounts (scripts/db-cluster), adds the cluster. Argument: the saves
// of each clerk (200).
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

// A new company database from the template on the server at the first port, with the stock to
// issue from; the clerks then save on the servers at the two ports.
double measure(const QString &where, int port1, int port2, int each, QTextStream &out)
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
    const double single = measure(QStringLiteral("one server, two clerks"), 0, 0, each, out);
    const QStringList ports = qEnvironmentVariable("QOR_CLUSTER_PORTS").split(u' ', Qt::SkipEmptyParts);
    if (ports.size() > 1) {
        const double cluster =
            measure(QStringLiteral("cluster, clerks on two nodes"), ports[0].toInt(), ports[1].toInt(), each, out);
        out << "cluster beside one server: " << QString::number(cluster, 'f', 1) << " against "
            << QString::number(single, 'f', 1) << " saves/s (" << QString::number(cluster / single, 'f', 2) << " x)\n";
    } else
        out << "cluster: not measured (QOR_CLUSTER_PORTS names no two nodes)\n";
    return 0;
}
