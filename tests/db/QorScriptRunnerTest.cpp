// The script runner reads and checks statements ahead of the server: whatever it found ahead,
// the statements run in order, every statement before a failing or refused one stays done, none
// after it runs, and the first fault in the script's order is the one reported.
#include "EndlessStatement.h"

#include "db/QorScriptRunner.h"
#include "db/QorScriptRunnerReader.h"
#include "platform/core/QorError.h"
#include "support/DatabaseFixture.h"
#include "support/MemoryLimitedChild.h"

#include <cstdio>

#include <QBuffer>

using namespace qortest;

namespace {

class QorScriptRunnerAhead : public DatabaseFixture
{
protected:
    void SetUp() override { Exec(QStringLiteral("DROP TABLE IF EXISTS ahead")); }

    // A script that makes the table and fills it with `inserts` statements of 1,000 rows each,
    // then carries `tail`.
    static QByteArray script(int inserts, const QByteArray &tail)
    {
        QByteArray text = "CREATE TABLE ahead (ID INT PRIMARY KEY, NAME VARCHAR(40));\n";
        for (int i = 0; i < inserts; ++i) {
            text += "INSERT INTO ahead VALUES ";
            for (int r = 0; r < 1000; ++r) {
                const int id = i * 1000 + r + 1;
                text += (r ? ",(" : "(") + QByteArray::number(id) + ",'Hàng hóa số " + QByteArray::number(id) + "')";
            }
            text += ";\n";
        }
        return text + tail;
    }

    static qint64 rows() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM ahead")).toLongLong(); }
};

TEST_F(QorScriptRunnerAhead, RunsInOrderAndStopsAtTheFirstFault)
{
    const struct
    {
        const char *tail;     // after the table and its 20 inserts (statements 1-21)
        const char *message;  // empty: the script runs through
        qint64 rows;
    } cases[] = {
        {"INSERT INTO ahead VALUES (30001, 'x');\nINSERT INTO ahead VALUES (30002, 'y');\n", "", 20002},
        // A server error comes before a refusal the reader found later.
        {"INSERT INTO nosuch VALUES (1);\nUSE mysql;\nINSERT INTO ahead VALUES (30001, 'x');\n",
         "Lỗi ở câu lệnh thứ 22 (dòng 22)", 20000},
        {"INSERT INTO ahead VALUES (30001, 'x');\nUSE mysql;\nINSERT INTO ahead VALUES (30002, 'y');\n",
         "không được phép chạy khi khôi phục (câu lệnh thứ 23, dòng 23;", 20001},
        // A duplicate key stops the run; the statement after it, already read, never runs.
        {"INSERT INTO ahead VALUES (5, 'again');\nINSERT INTO ahead VALUES (30001, 'x');\n",
         "Lỗi ở câu lệnh thứ 22 (dòng 22)", 20000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tail);
        Exec(QStringLiteral("DROP TABLE IF EXISTS ahead"));
        QByteArray text = script(20, c.tail);
        QBuffer buffer(&text);
        buffer.open(QIODevice::ReadOnly);
        dac::Connection connection;
        connection.Open(Params());
        TQorScriptRunner runner(connection);
        int lastPercent = -1;
        runner.SetOnProgress([&lastPercent](int percent) { lastPercent = percent; });
        QString error;
        try {
            runner.Run(buffer, text.size(), QStringLiteral("ahead.sql"));
        } catch (const qor::Error &e) {
            error = e.text();
        }
        if (*c.message == 0) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(runner.StatementsRun(), 23);
            EXPECT_EQ(lastPercent, 100);
        } else {
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
        }
        EXPECT_EQ(rows(), c.rows);
        // The session is the caller's again, whatever the run read ahead.
        EXPECT_EQ(connection.Query(QStringLiteral("SELECT DATABASE()"))->Fields(0).AsString(), DatabaseName());
    }
}

// One statement of 300 MB (a backup of 28 KB packs it) is longer than the server's
// max_allowed_packet (64 MB on the program's servers): the run stops as soon as the reading
// passes the limit, naming it, and the statement never reaches the server.
TEST_F(QorScriptRunnerAhead, AStatementLongerThanTheServerTakesIsRefusedAtOnce)
{
    const QString refusal = QStringLiteral("Câu lệnh bắt đầu ở dòng 2 dài hơn 67108864 byte, giới hạn max_allowed_packet của "
                                           "máy chủ; máy chủ không nhận câu lệnh dài như vậy.");
    const QByteArray head = "CREATE TABLE ahead (ID INT PRIMARY KEY, NAME LONGTEXT);\nINSERT INTO ahead VALUES (1, '";
    const qint64 fill = 300ll * 1024 * 1024;
    {
        EndlessStatement script(head, fill);
        dac::Connection connection;
        connection.Open(Params());
        TQorScriptRunner runner(connection);
        try {
            runner.Run(script, script.size(), QStringLiteral("lớn.sql"));
            ADD_FAILURE() << "not refused";
        } catch (const qor::Error &e) {
            EXPECT_EQ(e.text(), refusal);
        }
        EXPECT_EQ(runner.StatementsRun(), 1);
        EXPECT_EQ(rows(), 0);
    }
    // The reader alone, in a child capped 200 MB above what it starts with.
    const qortest::ChildOutcome outcome = qortest::RunUnderMemoryLimit(200ll * 1024 * 1024, [&] {
        EndlessStatement script(head, fill);
        TQorScriptReader reader(script, 64ll * 1024 * 1024);
        QByteArray statement;
        int line = 0;
        try {
            while (reader.Next(statement, line)) {
            }
            return QStringLiteral("read whole");
        } catch (const qor::Error &e) {
            return e.text();
        }
    });
    EXPECT_TRUE(outcome.Finished) << outcome.Text.toStdString();
    EXPECT_EQ(outcome.Text, refusal);
    std::printf("[ memory   ] a 300 MB statement: peak %.1f MB above the start\n", double(outcome.PeakGrowthBytes) / (1 << 20));
}

// Six statements of 60 MB each, within what the server takes: the runner reads the next one only
// once the statements read ahead hold little, so the run holds about one statement at a time
// (reading three ahead took 676 MB). The run is in a child whose peak is printed and bounded.
TEST_F(QorScriptRunnerAhead, LongStatementsAreReadAheadOneAtATime)
{
    constexpr qint64 kText = 60ll * 1000 * 1000;
    EndlessStatement::Pieces pieces{{"CREATE TABLE ahead (ID INT PRIMARY KEY, NAME LONGTEXT);\n", 0}};
    for (int i = 1; i <= 6; ++i) {
        pieces.append({(i > 1 ? QByteArray("');\n") : QByteArray()) + "INSERT INTO ahead VALUES (" + QByteArray::number(i) + ", '",
                       kText});
    }
    pieces.append({"');\n", 0});
    const qortest::ChildOutcome outcome = qortest::RunUnderMemoryLimit(1500ll * 1024 * 1024, [&] {
        EndlessStatement script(pieces);
        dac::Connection connection;
        connection.Open(Params());
        TQorScriptRunner runner(connection);
        try {
            runner.Run(script, script.size(), QStringLiteral("dài.sql"));
        } catch (const qor::Error &e) {
            return e.text();
        }
        return QStringLiteral("%1 statements").arg(runner.StatementsRun());
    });
    std::printf("[ memory   ] six 60 MB statements: peak %.1f MB above the start\n",
                double(outcome.PeakGrowthBytes) / (1 << 20));
    EXPECT_TRUE(outcome.Finished) << outcome.Text.toStdString();
    EXPECT_EQ(outcome.Text, QStringLiteral("7 statements"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(LENGTH(NAME)) FROM ahead")).toLongLong(), 6 * kText);
    EXPECT_LT(outcome.PeakGrowthBytes, 300ll * 1024 * 1024);
}

} // namespace
