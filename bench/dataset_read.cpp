// Reads 100,000 rows of 10 mixed columns through the data set and prints the time beside the time
// the command-line client (mariadb --batch) takes for the same query, and the peak memory.
// Needs the server of scripts/db-server (source DIR/env first).
#include "platform/dac/Connection.h"
#include "platform/core/ProcessSetup.h"
#include "support/BatchClient.h"
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <sys/resource.h>

namespace {

const char *kQuery = "SELECT * FROM bench_rows";

double readThroughDataSet(dac::Connection &cnn, qint64 &checksum)
{
    QElapsedTimer t;
    t.start();
    auto ds = cnn.Query(QString::fromLatin1(kQuery));
    for (ds->First(); !ds->Eof(); ds->Next()) {
        checksum += ds->Fields(0).AsLargeInt();
        checksum += ds->Fields(1).AsString().size();
        checksum += qint64(ds->Fields(3).AsFloat());
        checksum += ds->Fields(5).AsDateTime().date().day();
    }
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qor::PrepareProcessEnvironment();
    QCoreApplication app(argc, argv);
    const QString db = QStringLiteral("qor_bench_read");
    dac::Connection cnn;
    cnn.Open(qortest::AdminParams());
    cnn.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1; USE %1").arg(db));
    cnn.SelectDatabase(db);
    cnn.Execute(QStringLiteral(
        "CREATE TABLE bench_rows (ID INT PRIMARY KEY, CODE VARCHAR(20), NAME VARCHAR(100), "
        "AMOUNT DECIMAL(30,9), QTY DOUBLE, CREATEDTIME DATETIME, INACTIVE TINYINT(1), NOTE TEXT, "
        "D DATE, RATE DECIMAL(18,4)) ENGINE=InnoDB;"
        "INSERT INTO bench_rows SELECT seq, CONCAT('HH', LPAD(seq, 6, '0')), "
        "CONCAT('Hàng hóa số ', seq, ' - Đồ dùng văn phòng'), seq * 1000.123456789, seq / 7, "
        "'2026-01-01' + INTERVAL seq MINUTE, seq % 2, IF(seq % 3 = 0, NULL, 'Ghi chú'), "
        "'2026-01-01' + INTERVAL (seq % 365) DAY, seq % 100 / 3 FROM seq_1_to_100000"));

    qint64 checksum = 0;
    readThroughDataSet(cnn, checksum); // warm the server's cache
    double ours = 1e18, client = 1e18;
    for (int i = 0; i < 3; ++i) {
        ours = std::min(ours, readThroughDataSet(cnn, checksum));
        client = std::min(client, qortest::TimeBatchClient(db, QString::fromLatin1(kQuery)));
    }
    cnn.Execute(QStringLiteral("DROP DATABASE %1").arg(db));

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    QTextStream out(stdout);
    out << "rows: 100000, columns: 10 (best of 3)\n";
    out << "data set:            " << QString::number(ours, 'f', 1) << " ms\n";
    out << "mariadb --batch:     " << QString::number(client, 'f', 1) << " ms\n";
    out << "ratio:               " << QString::number(ours / client, 'f', 2) << "\n";
    out << "peak memory (RSS):   " << usage.ru_maxrss / 1024 << " MiB\n";
    out << "checksum:            " << checksum << "\n";
    return 0;
}
