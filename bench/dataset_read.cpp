// Reads 100,000 and 1,000,000 rows of 10 mixed columns through the data set, every column of
// every row as a list's grid takes its cells' values, and prints the time beside a reader on the
// client library that reads the rows as the data set does, row by row as they arrive, and
// converts every column to its value (the floor), and beside the times the command-line client
// takes for the same query, buffering the rows (mariadb --batch) and row by row (--batch
// --quick). Each side runs once unseen to warm the server and the process, then five times in
// turns with the others; the best of each is kept, the machine's load printed before and after.
// The data set's best run is split into its read until the last row, while the server still
// sends, and what comes after the last row (taking the cells, freeing the set), which nothing
// overlaps. Also the memory a row takes while the set is open, from the unseen first read of each size: a
// later read reuses the blocks an earlier one freed, already resident, and would show less. And
// the least that taking as many cells as values costs with nothing read or made, beside the room
// the goal leaves after the read until the last row.
// Needs the server of scripts/db-server (source DIR/env first).
#include "ClientLibrary.h"
#include "MachineLoad.h"
#include "platform/dac/Connection.h"
#include "platform/core/ProcessSetup.h"
#include "support/BatchClient.h"
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char *kQuery = "SELECT * FROM bench_rows";

// Resident memory of the process now, in bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

struct Reading
{
    double ms = 0;
    double readMs = 0;      // the query, until its last row is held: while the server still sends
    double cellsMs = 0;     // taking every cell after the last row, as a grid does
    qint64 heldBytes = 0;   // what the read rows hold while the set is open
};

Reading readThroughDataSet(dac::Connection &cnn, qint64 &checksum)
{
    const qint64 before = residentBytes();
    QElapsedTimer t;
    t.start();
    auto ds = cnn.Query(QString::fromLatin1(kQuery));
    const double readMs = double(t.nsecsElapsed()) / 1e6;
    const int rows = ds->RecordCount(), columns = ds->FieldCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const QVariant value = ds->Cell(r, c);
            checksum += value.isNull() ? 1 : value.typeId();
        }
    double ms = double(t.nsecsElapsed()) / 1e6;
    const qint64 held = residentBytes() - before;
    // Freed inside the time, as the C reader frees its result; the memory read outside it.
    t.restart();
    ds.reset();
    ms += double(t.nsecsElapsed()) / 1e6;
    return {ms, readMs, ms - readMs, held};
}

// The floor: the same query on the client library, read row by row as the data set reads it
// (without the library's copy of the whole result), every column converted to its value:
// integers and numbers parsed, texts and dates copied. The result is freed inside the time, as
// the data set's read frees it.
double readInC(const QString &db, qint64 &checksum)
{
    bool ok = false;
    MYSQL *m = qorbench::ConnectClientLibrary("QOR_ADMIN_USER", "QOR_ADMIN_PASSWORD", db, ok);
    if (!ok)
        qFatal("the C reader could not connect: %s", mysql_error(m));
    QElapsedTimer t;
    t.start();
    if (mysql_query(m, kQuery) != 0)
        qFatal("the C reader's query failed: %s", mysql_error(m));
    MYSQL_RES *res = mysql_use_result(m);
    if (!res)
        qFatal("the C reader's result failed: %s", mysql_error(m));
    const unsigned columns = mysql_num_fields(res);
    const MYSQL_FIELD *fields = mysql_fetch_fields(res);
    std::string text;
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long *lengths = mysql_fetch_lengths(res);
        for (unsigned c = 0; c < columns; ++c) {
            if (!row[c]) {
                ++checksum;
                continue;
            }
            switch (fields[c].type) {
            case MYSQL_TYPE_TINY:
            case MYSQL_TYPE_SHORT:
            case MYSQL_TYPE_LONG:
            case MYSQL_TYPE_LONGLONG:
                checksum += std::strtoll(row[c], nullptr, 10) & 1;
                break;
            case MYSQL_TYPE_NEWDECIMAL:
            case MYSQL_TYPE_DOUBLE:
                checksum += std::strtod(row[c], nullptr) > 0;
                break;
            default:
                text.assign(row[c], lengths[c]);
                checksum += qint64(text.size());
            }
        }
    }
    if (mysql_errno(m) != 0)
        qFatal("the C reader's rows failed: %s", mysql_error(m));
    mysql_free_result(res);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    mysql_close(m);
    return ms;
}

// The least that taking `cells` cells as values costs, read from nowhere and made of nothing, taken
// and looked at as the data set's read takes them: every cell an integer from an array, or every
// cell a copy of one text already made (no text to allocate or decode). Best of five. What the
// data set's cells cost after the last row can come no lower than this, and the C reader pays none of it.
double leastValuesMs(qsizetype cells, bool sharedText, qint64 &checksum)
{
    const std::vector<qint64> numbers(sharedText ? 0 : size_t(cells), 7);   // the integers read, when those are taken
    const QString text = QStringLiteral("Hàng hóa số 1 - Đồ dùng văn phòng");
    double best = 1e18;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        for (qsizetype c = 0; c < cells; ++c) {
            const QVariant value = sharedText ? QVariant(text) : QVariant(qlonglong(numbers[size_t(c)]));
            checksum += value.isNull() ? 1 : value.typeId();
        }
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

void fill(dac::Connection &cnn, int rows)
{
    cnn.Execute(QStringLiteral(
        "DROP TABLE IF EXISTS bench_rows;"
        "CREATE TABLE bench_rows (ID INT PRIMARY KEY, CODE VARCHAR(20), NAME VARCHAR(100), "
        "AMOUNT DECIMAL(30,9), QTY DOUBLE, CREATEDTIME DATETIME, INACTIVE TINYINT(1), NOTE TEXT, "
        "D DATE, RATE DECIMAL(18,4)) ENGINE=InnoDB;"
        "INSERT INTO bench_rows SELECT seq, CONCAT('HH', LPAD(seq, 7, '0')), "
        "CONCAT('Hàng hóa số ', seq, ' - Đồ dùng văn phòng'), seq * 1000.123456789, seq / 7, "
        "'2026-01-01' + INTERVAL seq MINUTE, seq % 2, IF(seq % 3 = 0, NULL, 'Ghi chú'), "
        "'2026-01-01' + INTERVAL (seq % 365) DAY, seq % 100 / 3 FROM seq_1_to_%1").arg(rows));
}

} // namespace

int main(int argc, char **argv)
{
    qor::PrepareProcessEnvironment();
    QCoreApplication app(argc, argv);
    const QString db = QStringLiteral("qor_bench_read");
    dac::Connection cnn;
    cnn.Open(qortest::AdminParams());
    cnn.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1").arg(db));
    cnn.SelectDatabase(db);

    QTextStream out(stdout);
    out << "columns: 10 (integers, texts, decimals, a double, dates, a flag, nulls); best of 5\n";
    qint64 checksum = 0;
    for (const int rows : {100000, 1000000}) {
        fill(cnn, rows);
        // Runs unseen: the server's cache and the process's memory warmed for both sides.
        const qint64 heldBytes = readThroughDataSet(cnn, checksum).heldBytes;
        readInC(db, checksum);
        Reading ours{1e18};
        double client = 1e18, quick = 1e18, inC = 1e18;
        const QString loadBefore = qorbench::LoadNow();
        for (int i = 0; i < 5; ++i) {
            const Reading r = readThroughDataSet(cnn, checksum);
            inC = std::min(inC, readInC(db, checksum));
            if (r.ms < ours.ms)
                ours = r;
            // The tables are the administrator's: the program's account may not read them.
            client = std::min(client, qortest::TimeBatchClient(db, QString::fromLatin1(kQuery), "QOR_ADMIN", {},
                                                               QString()));
            quick = std::min(quick, qortest::TimeBatchClient(db, QString::fromLatin1(kQuery), "QOR_ADMIN",
                                                             {QStringLiteral("--quick")}, QString()));
        }
        out << "rows: " << rows << " (load " << loadBefore << " before, " << qorbench::LoadNow() << " after)\n";
        out << "  data set:            " << QString::number(ours.ms, 'f', 1) << " ms (read until the last row "
            << QString::number(ours.readMs, 'f', 1) << ", cells after it and freeing " << QString::number(ours.cellsMs, 'f', 1)
            << ")\n";
        out << "  C reader, row by row: " << QString::number(inC, 'f', 1) << " ms\n";
        out << "  mariadb --batch:     " << QString::number(client, 'f', 1) << " ms\n";
        out << "  mariadb --quick:     " << QString::number(quick, 'f', 1) << " ms\n";
        out << "  ratio:               " << QString::number(ours.ms / inC, 'f', 2) << " beside the C reader (goal <= 1.10), "
            << QString::number(ours.ms / quick, 'f', 2) << " beside --quick, " << QString::number(ours.ms / client, 'f', 2)
            << " beside --batch\n";
        const qsizetype cells = qsizetype(rows) * 10;
        out << "  values alone:        " << QString::number(leastValuesMs(cells, false, checksum), 'f', 1) << " ms for "
            << cells << " cells as integers, " << QString::number(leastValuesMs(cells, true, checksum), 'f', 1)
            << " ms as copies of one text made before (the least the cells can cost after the last row); the goal leaves "
            << QString::number(1.10 * inC - ours.readMs, 'f', 1) << " ms after the read until the last row\n";
        out << "  memory per row:      " << heldBytes / rows << " bytes (resident growth while the first set of this size is open)\n";
        out.flush();
    }
    cnn.Execute(QStringLiteral("DROP DATABASE %1").arg(db));

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    out << "peak memory (RSS):     " << usage.ru_maxrss / 1024 << " MiB\n";
    out << "checksum:              " << checksum << "\n";
    return 0;
}
