// The script runner reads and checks statements ahead of the server: whatever it found ahead,
// the statements run in order, every statement before a failing or refused one stays done, none
// after it runs, and the first fault in the script's order is the one reported.
#include "db/QorScriptRunner.h"
#include "platform/core/QorError.h"
#include "support/DatabaseFixture.h"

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

} // namespace
