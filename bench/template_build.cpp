// Prints how long the template takes to make and to use: the base tables, the full structure
// upgrade from the base, the additions, the packed backup, and the restore of that backup into
// a new database (what creating a company database costs). Repeats the whole a few times
// (argument 1, default 3) and prints each run.
// Needs the server of scripts/db-server (source DIR/env first) and 7zz.
#include "db/QorBackup.h"
#include "db/QorDBInfo.h"
#include "db/QorDBManagerStaging.h"
#include "db/QorDbMessages.h"
#include "db/QorSchema.h"
#include "db/QorTemplate.h"
#include "db/QorUpgrade.h"
#include "platform/core/ProcessSetup.h"
#include "support/TestServer.h"
#include "support/TemplateDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

namespace {

const QString kTemplate = QStringLiteral("qor_bench_template");
const QString kCopy = QStringLiteral("qor_bench_template_copy");

double seconds(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e9;
}

void openOn(TQorConnection &c, const QString &database)
{
    c.Close();
    qortest::SetConnectParams(c, qortest::AdminParams(database));
    c.Open();
}

} // namespace

int main(int argc, char **argv)
{
    qor::PrepareProcessEnvironment();
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 3;
    QTextStream out(stdout);
    // The upgrade's success message would only interleave with the figures.
    SetDbMessageHandler([](const QString &text, int flags, const QString &) {
        if (flags & MsgIconError)
            QTextStream(stderr) << text << '\n';
        return 0;
    });
    out << "template structure version " << TemplateStructureVersion() << " (program needs "
        << QorStructureVersion() << ")\n";
    out << "run     base  upgrade  additions  dump+pack  restore\n";
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("sysdb.qrd"));
    TQorConnection cnn;
    for (int run = 1; run <= runs; ++run) {
        openOn(cnn, QString());
        cnn.ExecuteDirect(QStringLiteral("DROP DATABASE IF EXISTS %1; DROP DATABASE IF EXISTS %2; CREATE DATABASE %1 "
                                         "CHARACTER SET utf8 COLLATE utf8_unicode_ci")
                              .arg(kTemplate, kCopy));
        openOn(cnn, kTemplate);
        const double tBase = seconds([&] { LoadBaseSchema(cnn); });
        TQorDBInfo info;
        ReadDBInfo(cnn, QorAppCode(), 0, info);
        bool upgraded = false;
        const double tUpgrade = seconds([&] { upgraded = UpgradeDatabase(cnn, info); });
        if (!upgraded)
            qFatal("the upgrade from the base failed");
        const double tAdditions = seconds([&] { ApplyTemplateAdditions(cnn); });
        const double tPack = seconds([&] { WriteTemplateBackup(cnn, backup); });
        const double tRestore = seconds([&] {
            const TQorOpenedBackup opened = OpenBackup(backup);
            dac::Connection admin;
            admin.Open(qortest::AdminParams());
            RestoreIntoDatabase(admin, kCopy, opened.Dump());
        });
        out << QString::number(run).leftJustified(4);
        for (double t : {tBase, tUpgrade, tAdditions, tPack, tRestore})
            out << QString::number(t, 'f', 2).rightJustified(9);
        out << "   s\n";
        out.flush();
    }
    openOn(cnn, QString());
    cnn.ExecuteDirect(QStringLiteral("DROP DATABASE IF EXISTS %1; DROP DATABASE IF EXISTS %2").arg(kTemplate, kCopy));
    return 0;
}
