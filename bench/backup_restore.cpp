// Backs up and restores a database of 1,000,000 rows (or the number given) and prints the times
// beside those of mariadb-dump and the mariadb client on the same data: the dump alone, the .qrd
// backup as the program makes it (the dump streamed into 7-Zip's encrypted BZip2 archive beside
// the information file), the same made in two passes (dump file, then archive, also beside
// mariadb-dump's file put in the same archive), the restore of the plain dump and of the .qrd
// beside the client loading mariadb-dump's file and the program's own.
// Both sides dump as the program's account, with the privileges the program grants that account
// in a company database, as the shipped program does.
// Needs the server of scripts/db-server (source DIR/env first) and 7zz.
#include "db/QorAccountGrants.h"
#include "db/QorBackup.h"
#include "db/QorDBManagerStaging.h"
#include "db/QorDump.h"
#include "db/QorSchema.h"
#include "platform/core/ProcessSetup.h"
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

namespace {

const QString kSource = QStringLiteral("qor_bench_backup");
const QString kOurCopy = QStringLiteral("qor_bench_backup_ours");
const QString kClientCopy = QStringLiteral("qor_bench_backup_client");

double seconds(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e9;
}

// The best of three runs: a dump or a backup takes a few seconds at most, and one run on a
// shared machine says more about its neighbours than about the work.
double bestSeconds(const std::function<void()> &work)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i)
        best = std::min(best, seconds(work));
    return best;
}

// A mariadb client program as the program's account (or the administrator's, whose DEFINER
// clauses a mariadb-dump file carries); the password goes in a private options file. With
// `pipeTo` (set up, not started), what the program writes goes to that program's standard input.
void runClient(const QString &program, QStringList arguments, const QString &input, const QString &output,
               const char *account = "QOR_APP", QProcess *pipeTo = nullptr)
{
    QTemporaryDir dir;
    QFile options(dir.filePath(QStringLiteral("client.cnf")));
    options.open(QIODevice::WriteOnly);
    const QByteArray prefix(account);
    QTextStream(&options) << "[client]\nuser=\"" << qEnvironmentVariable(prefix + "_USER") << "\"\npassword=\""
                          << qEnvironmentVariable(prefix + "_PASSWORD") << "\"\nhost=" << qEnvironmentVariable("QOR_DB_HOST")
                          << "\nport=" << qEnvironmentVariable("QOR_DB_PORT") << "\nprotocol=tcp\n";
    options.close();
    arguments.prepend(QStringLiteral("--defaults-extra-file=") + options.fileName());
    QProcess p;
    if (!input.isEmpty())
        p.setStandardInputFile(input);
    if (!output.isEmpty())
        p.setStandardOutputFile(output);
    if (pipeTo) {
        p.setStandardOutputProcess(pipeTo);
        pipeTo->start();
    }
    p.start(program, arguments);
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
}

QString checksums(dac::Connection &c, const QString &db)
{
    auto ds = c.Query(QStringLiteral("CHECKSUM TABLE `%1`.bench_rows, `%1`.bench_small").arg(db));
    QStringList sums;
    for (ds->First(); !ds->Eof(); ds->Next())
        sums.append(ds->Fields(1).AsString());
    return sums.join(QLatin1Char(','));
}

} // namespace

int main(int argc, char **argv)
{
    qor::PrepareProcessEnvironment();
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000000;
    // A restore makes its own account: the administrator's connection.
    dac::Connection cnn;
    cnn.Open(qortest::AdminParams());
    cnn.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1; DROP DATABASE IF EXISTS %2; DROP DATABASE IF EXISTS %3; "
                               "CREATE DATABASE %1")
                    .arg(kSource, kOurCopy, kClientCopy));
    cnn.SelectDatabase(kSource);
    cnn.Execute(QStringLiteral(
                    "CREATE TABLE bench_rows (ID INT PRIMARY KEY, CODE VARCHAR(20), NAME VARCHAR(100), "
                    "AMOUNT DECIMAL(30,9), QTY DOUBLE, CREATEDTIME DATETIME, INACTIVE TINYINT(1), NOTE TEXT, "
                    "D DATE, PICTURE BLOB, KEY (CODE)) ENGINE=InnoDB;"
                    "INSERT INTO bench_rows SELECT seq, CONCAT('HH', LPAD(seq, 7, '0')), "
                    "CONCAT('Hàng hóa số ', seq, ' - Đồ dùng văn phòng'), seq * 1000.123456789, seq / 7, "
                    "'2026-01-01' + INTERVAL seq MINUTE, seq % 2, IF(seq % 3 = 0, NULL, 'Ghi chú; \\'trích\\''), "
                    "'2026-01-01' + INTERVAL (seq % 365) DAY, IF(seq % 10 = 0, UNHEX(HEX(seq)), NULL) "
                    "FROM seq_1_to_%1;"
                    "CREATE TABLE bench_small (ID INT PRIMARY KEY, NAME VARCHAR(50)) ENGINE=InnoDB;"
                    "INSERT INTO bench_small SELECT seq, CONCAT('Kho ', seq) FROM seq_1_to_100;"
                    "CREATE VIEW bench_view AS SELECT r.ID, s.NAME FROM bench_rows r JOIN bench_small s ON s.ID = r.ID;")
                    .arg(rows));
    cnn.Execute(SchemaScript(QStringLiteral("upgrade/dbinfo.sql"))); // a restore accepts only this program's database
    // The program's account reaches a company database through the grant the program gives it.
    const QString programUser = qEnvironmentVariable("QOR_APP_USER");
    GrantProgramAccess(cnn, kSource, programUser);
    const QString sourceSums = checksums(cnn, kSource);

    QTemporaryDir dir;
    const QString ourDump = dir.filePath(QStringLiteral("ours.sql"));
    const QString clientDump = dir.filePath(QStringLiteral("client.sql"));
    const QString backup = dir.filePath(QStringLiteral("bench.qrd"));
    const QString info = dir.filePath(QStringLiteral("bench.ini"));

    // Warm the server's cache once, so that neither side pays for the first read.
    DumpDatabase(qortest::AppParams(kSource), ourDump);

    const double tClientDump = bestSeconds([&] {
        runClient(QStringLiteral("mariadb-dump"),
                  {QStringLiteral("--single-transaction"), QStringLiteral("--hex-blob"), QStringLiteral("--triggers"), kSource},
                  QString(), clientDump);
    });
    // mariadb-dump piped into 7-Zip making the backup format's archive: the floor of a streamed
    // backup (the password on the command line, as this one is nobody's).
    const double tClientPiped = bestSeconds([&] {
        QFile::remove(dir.filePath(QStringLiteral("piped.7z")));   // 7-Zip adds to an archive that exists
        QProcess archiver;
        archiver.setStandardOutputFile(QProcess::nullDevice());
        archiver.setProgram(TQorSevenZip::Program());
        archiver.setArguments({QStringLiteral("a"), QStringLiteral("-t7z"), QStringLiteral("-m0=BZip2"), QStringLiteral("-mx=5"),
                        QStringLiteral("-pbench"), QStringLiteral("-siclient.sql"), QStringLiteral("-bd"), QStringLiteral("-y"),
                        dir.filePath(QStringLiteral("piped.7z"))});
        runClient(QStringLiteral("mariadb-dump"),
                  {QStringLiteral("--single-transaction"), QStringLiteral("--hex-blob"), QStringLiteral("--triggers"), kSource},
                  QString(), QString(), "QOR_APP", &archiver);
        archiver.waitForFinished(-1);
        if (archiver.exitCode() != 0)
            qFatal("7-Zip failed on the piped dump");
    });
    // The same archive made of mariadb-dump's file: what the backup format costs anyway.
    const double tClientArchive = seconds([&] {
        TQorSevenZip::Create(dir.filePath(QStringLiteral("client.qrd.zip")), dir.path(), {QStringLiteral("client.sql")},
                             QStringLiteral("bench"));
    });
    const double tOurDump = bestSeconds([&] { DumpDatabase(qortest::AppParams(kSource), ourDump); });
    const QString streamed = dir.filePath(QStringLiteral("streamed.qrd"));
    const double tStreamed = bestSeconds([&] {
        QFile(info).open(QIODevice::WriteOnly);
        WriteBackup(streamed, info, [&](const auto &write) { DumpDatabase(qortest::AppParams(kSource), write); });
    });
    const qint64 ourDumpSize = QFileInfo(ourDump).size();
    const double tArchive = seconds([&] {
        QFile::copy(ourDump, backup);
        QFile(info).open(QIODevice::WriteOnly);
        PackBackup(backup, info);
    });

    // The restores take turns, best of three below 300,000 rows (where a second is noise) and of
    // two above: a restore run just after another pays for the server writing out the one before.
    const int rounds = rows < 300000 ? 3 : 2;
    double tClientLoad = 1e9, tClientLoadOurs = 1e9, tOurRestore = 1e9, tQrdRestore = 1e9, tExtract = 1e9;
    bool oursEqual = true, clientEqual = true, qrdEqual = true;
    for (int round = 0; round < rounds; ++round) {
        tClientLoad = std::min(tClientLoad, seconds([&] {
            cnn.Execute(QStringLiteral("CREATE DATABASE %1").arg(kClientCopy));
            runClient(QStringLiteral("mariadb"), {kClientCopy}, clientDump, QString(), "QOR_ADMIN");
        }));
        clientEqual = clientEqual && checksums(cnn, kClientCopy) == sourceSums;
        cnn.Execute(QStringLiteral("DROP DATABASE %1").arg(kClientCopy));
        tClientLoadOurs = std::min(tClientLoadOurs, seconds([&] {
            cnn.Execute(QStringLiteral("CREATE DATABASE %1").arg(kOurCopy));
            runClient(QStringLiteral("mariadb"), {kOurCopy}, ourDump, QString(), "QOR_ADMIN");
            cnn.Execute(QStringLiteral("DROP DATABASE %1").arg(kOurCopy));
        }));
        tOurRestore = std::min(tOurRestore, seconds([&] { RestoreIntoDatabase(cnn, kOurCopy, ourDump); }));
        oursEqual = oursEqual && checksums(cnn, kOurCopy) == sourceSums;
        cnn.Execute(QStringLiteral("DROP DATABASE %1").arg(kOurCopy));
        tQrdRestore = std::min(tQrdRestore, seconds([&] {
            QElapsedTimer t;
            t.start();
            const TQorOpenedBackup opened = OpenBackup(streamed);
            tExtract = std::min(tExtract, double(t.nsecsElapsed()) / 1e9);
            RestoreIntoDatabase(cnn, kOurCopy, opened.Dump());
        }));
        qrdEqual = qrdEqual && checksums(cnn, kOurCopy) == sourceSums;
        cnn.Execute(QStringLiteral("DROP DATABASE %1").arg(kOurCopy));
    }

    RevokeProgramAccess(cnn, kSource, programUser);
    cnn.Execute(QStringLiteral("DROP DATABASE %1").arg(kSource));

    QTextStream out(stdout);
    const auto line = [&out](const char *what, double ours, double theirs) {
        out << QString::fromLatin1(what).leftJustified(34) << QString::number(ours, 'f', 2).rightJustified(7) << " s";
        if (theirs > 0)
            out << "   ratio " << QString::number(ours / theirs, 'f', 2);
        out << "\n";
    };
    out << "rows: " << rows << " (+ 100 rows, 1 view); our dump " << ourDumpSize / (1024 * 1024) << " MiB, .qrd "
        << QFileInfo(streamed).size() / (1024 * 1024) << " MiB\n";
    line("mariadb-dump", tClientDump, 0);
    line("our dump", tOurDump, tClientDump);
    line("our .qrd backup, dump streamed", tStreamed, tClientDump);
    line("mariadb-dump piped into 7-Zip", tClientPiped, tClientDump);
    line("our .qrd backup against that", tStreamed, tClientPiped);
    line("our .qrd backup in two passes", tOurDump + tArchive, tClientDump);
    line("  of which 7-Zip BZip2 archive", tArchive, 0);
    line("mariadb-dump + the same archive", tClientDump + tClientArchive, 0);
    line("two passes against that", tOurDump + tArchive, tClientDump + tClientArchive);
    line("mariadb client load", tClientLoad, 0);
    line("mariadb client load of our dump", tClientLoadOurs, tClientLoad);
    line("our restore of the plain dump", tOurRestore, tClientLoad);
    line("our restore of the .qrd", tQrdRestore, tClientLoad);
    line("  of which opening the archive", tExtract, 0);
    out << "copies equal (CHECKSUM TABLE): ours " << (oursEqual ? "yes" : "NO") << ", .qrd "
        << (qrdEqual ? "yes" : "NO") << ", client " << (clientEqual ? "yes" : "NO") << "\n";
    return oursEqual && qrdEqual && clientEqual ? 0 : 1;
}
