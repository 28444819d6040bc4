/*
 * Drives the REST connection and query classes over sockets, first against scripted peers and then
 * against the live server. A scripted handler reads the client's requests in the order the test
 * body makes them and writes prepared answers, so the two sides must be changed together. Commit,
 * rollback and the transaction question are answered by a line ended with CR LF; statements and
 * queries send a line plus a counted body and get an answer with an eight-byte length before it.
 * The live tests run the same SQL directly and through the peer and compare what comes back.
 */
#include "LineProtocolPeer.h"

#include "db/QorDBUtils.h"
#include "db/QorNetMessages.h"
#include "db/QorRESTConnection.h"
#include "platform/core/QorError.h"
#include "platform/net/TcpClient.h"
#include "support/DatabaseFixture.h"
#include "support/MemoryLimitedChild.h"
#include "support/TemplateDatabase.h"

#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

using qortest::LineProtocolPeer;

namespace {

const QString kName = QStringLiteral("c1");

// Turns the outcome of a call into text that can be compared: a qor::Error gives its message and a
// normal return gives a fixed marker, so an expected error that never comes fails the comparison.
// Other exception types pass through.
QString errorText(const std::function<void()> &run)
{
    try {
        run();
    } catch (const qor::Error &e) {
        return e.text();
    }
    return QStringLiteral("(no error)");
}

// A client connected to a peer that runs the given handler.
struct ScriptedPeer
{
    explicit ScriptedPeer(LineProtocolPeer::Handler handler) : peer(std::move(handler))
    {
        client.Port = peer.Port();
        client.ReadTimeout = 2000;
        client.Connect();
    }
    // Declared before the client, so the peer exists when the constructor asks for its port, and
    // the client is destroyed first.
    LineProtocolPeer peer;
    net::TcpClient client;
};

// Reads one request (line and stream) and answers with the given bytes.
LineProtocolPeer::Handler answerRequestWith(QByteArray answer)
{
    return [answer](QTcpSocket &s) {
        LineProtocolPeer::ReadLine(s);
        LineProtocolPeer::ReadRequestStream(s);
        LineProtocolPeer::WriteAll(s, answer);
        LineProtocolPeer::ReadLine(s, 1000);   // stays until the client is done
    };
}

// The length counts UTF-8 bytes, not characters: "Hà" has two characters but three bytes, so its
// prefix holds 3.
QByteArray counted(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    return LineProtocolPeer::BigEndian64(quint64(bytes.size())) + bytes;
}

} // namespace

TEST(QorRESTConnection, TheWireCarriesExactlyTheFramedBytes)
{
    QByteArray commitLine, statementLine, streamLength, streamBody;
    {
        ScriptedPeer p([&](QTcpSocket &s) {
            commitLine = LineProtocolPeer::ReadLine(s);
            statementLine = LineProtocolPeer::ReadLine(s);
            // A request's body has a four-byte length, read as a signed 32-bit number, unlike the
            // eight bytes before an answer.
            streamLength = LineProtocolPeer::ReadExactly(s, 4);
            streamBody = LineProtocolPeer::ReadExactly(s, qFromBigEndian<qint32>(streamLength.constData()));
            LineProtocolPeer::WriteAll(s, counted(QStringLiteral(
                "<MSG>10014</MSG><JSONSTRUCT>{\"connectionName\":\"c1\",\"rowsAffected\":3,\"dataSet\":\"\"}</JSONSTRUCT>")));
            LineProtocolPeer::ReadLine(s, 1000);
        });
        TQorRESTConnection link(&p.client, kName);
        link.Commit();   // no answer within the short wait: not an error
        EXPECT_EQ(link.Execute(QStringLiteral("UPDATE t SET N='Hà'\nWHERE 1")), 3);
        EXPECT_EQ(link.RowsAffected(), 3);
        p.client.Disconnect();
    }
    EXPECT_EQ(commitLine, QByteArray("<MSG>10018</MSG><JSONSTRUCT>{\"connectionName\":\"c1\"}</JSONSTRUCT>"));
    EXPECT_EQ(statementLine, QByteArray("<MSG>10014</MSG><JSONSTRUCT>{\"stream\":true}</JSONSTRUCT>"));
    // The body is plain ASCII: the accented letter goes out as an escape with upper-case hex
    // digits, and so does the line feed. Key order and the mixed case of the keys are compared
    // too, byte for byte.
    const QByteArray body("{\"connectionName\":\"c1\",\"commandText\":\"UPDATE t SET N='H\\u00E0'\\u000AWHERE 1\","
                          "\"CommandType\":1,\"paramCheck\":false,\"paramCount\":0,\"blobEnabled\":false}");
    EXPECT_EQ(streamBody, body);
    EXPECT_EQ(qFromBigEndian<qint32>(streamLength.constData()), body.size());
}

TEST(QorRESTConnection, ConnectionMessagesAndTheirAnswers)
{
    ScriptedPeer p([](QTcpSocket &s) {
        const auto answer = [&](const QString &line) { LineProtocolPeer::WriteAll(s, line.toUtf8() + "\r\n"); };
        LineProtocolPeer::ReadLine(s);   // commit
        answer(BuildNetMessage(-2, QStringLiteral("{\"code\":\"\",\"codeNumber\":1,\"message\":\"Giao dịch đã đóng.\"}")));
        LineProtocolPeer::ReadLine(s);   // rollback, answered with another code
        answer(BuildNetMessage(10016, QStringLiteral("{}")));
        LineProtocolPeer::ReadLine(s);   // in transaction?
        // A result of true under a code other than 10016 must count as no, so the first question
        // below gives false and the second, with the right code, true.
        answer(BuildNetMessage(10018, QStringLiteral("{\"result\":true}")));
        LineProtocolPeer::ReadLine(s);
        answer(BuildNetMessage(10016, QStringLiteral("{\"result\":true}")));
        LineProtocolPeer::ReadLine(s, 1000);
    });
    TQorRESTConnection link(&p.client, kName);
    EXPECT_EQ(errorText([&] { link.Commit(); }), QStringLiteral("Giao dịch đã đóng."));
    // Rollback accepts an answer with a foreign code, where a statement raises an error (see the
    // unknown code case below).
    EXPECT_NO_THROW(link.Rollback());
    EXPECT_FALSE(link.InTransaction());
    EXPECT_TRUE(link.InTransaction());
    p.client.Disconnect();
}

TEST(QorRESTConnection, BrokenAnswersRaiseTheirTexts)
{
    const QString statementPrefix = QStringLiteral("Error readStream() in TQorRESTConnection.Execute(): ");
    const QString queryPrefix = QStringLiteral("Error readStream() in TQorRESTQuery.ExecSQLCustom(): ");
    struct Case
    {
        const char *what;
        QByteArray answer;
        bool query;
        QString error;
    };
    // Announces 100 bytes but holds 60, so the client is still waiting for 40 when the connection
    // drops.
    const QByteArray cut = LineProtocolPeer::BigEndian64(100) + QByteArray(60, 'x');
    // Failures while reading carry a prefix naming the method, one for statements and one for
    // queries; errors found in a complete answer do not. The length is checked before the body:
    // 2^40 is refused against the limit of 268435456 (256 MiB) although no body follows. 2^31 is
    // one more than a signed 32-bit number can hold, so its text shows that the length is not cut
    // to that type.
    const Case cases[] = {
        {"dropped after 60 of 100 bytes", cut, false, statementPrefix + QStringLiteral("Máy chủ ứng dụng đã đóng kết nối.")},
        {"dropped, query", cut, true, queryPrefix + QStringLiteral("Máy chủ ứng dụng đã đóng kết nối.")},
        {"length beyond any answer", LineProtocolPeer::BigEndian64(quint64(1) << 40), true,
         queryPrefix + QStringLiteral("Độ dài câu trả lời (1099511627776 byte) vượt quá giới hạn 268435456 byte.")},
        {"a length of 2^31", LineProtocolPeer::BigEndian64(2147483648u), false,
         statementPrefix + QStringLiteral("Độ dài câu trả lời (2147483648 byte) vượt quá giới hạn 268435456 byte.")},
        {"unknown code", counted(BuildNetMessage(10016, QStringLiteral("{}"))), false, QStringLiteral("Error unknown.")},
        {"server error", counted(BuildNetMessage(-2, QStringLiteral("{\"message\":\"#42S02Bảng không có\"}"))), true,
         QStringLiteral("#42S02Bảng không có")},
        {"no code", counted(QStringLiteral("<JSONSTRUCT>{}</JSONSTRUCT>")), false,
         QStringLiteral("Không chuyển được \"\" thành số nguyên.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPeer p([&](QTcpSocket &s) {
            LineProtocolPeer::ReadLine(s);
            LineProtocolPeer::ReadRequestStream(s);
            LineProtocolPeer::WriteAll(s, c.answer);
            // Only the two cut cases match here. The others keep the connection open, so their
            // errors come from the answer itself and not from a hang-up.
            if (c.answer.startsWith(cut))
                return;   // the connection drops here
            LineProtocolPeer::ReadLine(s, 1000);
        });
        // An unusual value, so the check below shows that a failed exchange leaves the client's
        // own time-out as it was.
        p.client.ReadTimeout = 777;
        TQorRESTConnection link(&p.client, kName);
        std::unique_ptr<TQorQuery> q;
        EXPECT_EQ(errorText([&] {
                      if (c.query)
                          link.Execute(QStringLiteral("SELECT 1"), nullptr, &q, false);
                      else
                          link.Execute(QStringLiteral("DELETE FROM t"));
                  }),
                  c.error);
        EXPECT_FALSE(q);
        EXPECT_EQ(p.client.ReadTimeout, 777);
        p.client.Disconnect();
    }
}

TEST(QorRESTConnection, ATimeOutNamesTheWaitAndLaterExchangesDropTheLateAnswer)
{
    ScriptedPeer p([](QTcpSocket &s) {
        LineProtocolPeer::ReadLine(s);
        LineProtocolPeer::ReadRequestStream(s);
        QThread::msleep(400);   // the client gives up meanwhile
        LineProtocolPeer::WriteAll(s, counted(BuildNetMessage(10014, QStringLiteral("{\"rowsAffected\":1,\"dataSet\":\"\"}"))));
        LineProtocolPeer::ReadLine(s);
        LineProtocolPeer::ReadRequestStream(s);
        LineProtocolPeer::WriteAll(s, counted(BuildNetMessage(10014, QStringLiteral("{\"rowsAffected\":2,\"dataSet\":\"\"}"))));
        LineProtocolPeer::ReadLine(s, 1000);
    });
    // Shorter than the peer's 400 ms pause, so the first call gives up about 200 ms before its
    // answer is sent.
    p.client.ReadTimeout = 200;
    TQorRESTConnection link(&p.client, kName);
    TQorRESTQuery q;
    q.SetConnection(&link);
    EXPECT_EQ(errorText([&] { q.ExecSQLCustom(QStringLiteral("DELETE FROM t"), true); }),
              QStringLiteral("Error readStream() in TQorRESTQuery.ExecSQLCustom(): "
                             "Hết thời gian chờ dữ liệu từ máy chủ ứng dụng (200 ms)."));
    // Without this wait the second request could go out before the late answer arrives, and there
    // would be nothing yet to drop.
    ASSERT_TRUE(p.client.WaitForData(3000));   // the late answer has come
    p.client.ReadTimeout = 3000;
    // The late answer says 1 and the right one 2, so a result of 1 would mean that the old answer
    // was taken for the new request.
    EXPECT_EQ(q.ExecSQLCustom(QStringLiteral("DELETE FROM t"), true), 2);
    p.client.Disconnect();
}

TEST(QorRESTConnection, ALineThatNeverEndsIsRefusedWithinAMemoryLimit)
{
    // The peer answers the question with a line that goes on until the client hangs up (or
    // 2 GiB, so that a client without a limit fails the test rather than the machine).
    LineProtocolPeer peer([](QTcpSocket &s) {
        LineProtocolPeer::ReadLine(s);
        const QByteArray chunk(64 * 1024, 'x');
        s.write("10016 ");
        for (qint64 sent = 0; sent < (qint64(2) << 30) && s.state() == QAbstractSocket::ConnectedState;
             sent += chunk.size()) {
            s.write(chunk);
            if (!s.waitForBytesWritten(5000))
                break;
        }
    });
    const int port = peer.Port();
    // The limit of 256 MiB is sixteen times the longest line allowed (16777216 bytes), so ordinary
    // use fits while a client that stores the endless line runs out long before 2 GiB.
    const qortest::ChildOutcome outcome = qortest::RunUnderMemoryLimit(256ll * 1024 * 1024, [port] {
        net::TcpClient client;
        client.Port = port;
        client.ReadTimeout = 20000;
        client.Connect();
        TQorRESTConnection link(&client, kName);
        const QString text = errorText([&] { link.InTransaction(); });
        // An addition to the text makes the comparison below fail if the client refused the line
        // but kept the connection.
        return text + (client.Connected() ? QStringLiteral(" (still connected)") : QString());
    });
    EXPECT_TRUE(outcome.Finished) << outcome.Text.toStdString();
    EXPECT_EQ(outcome.Text, QStringLiteral("Máy chủ ứng dụng gửi một dòng dài quá 16777216 byte; kết nối đã được đóng."));
}

TEST(QorRESTConnection, AnAnswerThatTricklesInMeetsOneDeadlineForTheWhole)
{
    // Every byte comes well within the read time-out, the whole answer well after it.
    const auto trickle = [](QTcpSocket &s, const QByteArray &answer) {
        // At 30 ms a byte only about ten bytes arrive within 300 ms. A time-out started afresh by
        // each byte would not fire, and the call would succeed.
        for (const char byte : answer) {
            if (s.state() != QAbstractSocket::ConnectedState)
                return;
            LineProtocolPeer::WriteAll(s, QByteArray(1, byte));
            QThread::msleep(30);
        }
        LineProtocolPeer::ReadLine(s, 1000);
    };
    const QString timedOut = QStringLiteral("Hết thời gian chờ dữ liệu từ máy chủ ứng dụng (300 ms).");
    {
        ScriptedPeer p([&](QTcpSocket &s) {
            LineProtocolPeer::ReadLine(s);
            trickle(s, BuildNetMessage(10016, QStringLiteral("{\"result\":true}")).toUtf8() + "\r\n");
        });
        p.client.ReadTimeout = 300;
        TQorRESTConnection link(&p.client, kName);
        EXPECT_EQ(errorText([&] { link.InTransaction(); }), timedOut);
        p.client.Disconnect();
    }
    {
        ScriptedPeer p([&](QTcpSocket &s) {
            LineProtocolPeer::ReadLine(s);
            LineProtocolPeer::ReadRequestStream(s);
            // The eight length bytes alone take about 240 ms, so the deadline falls inside the
            // body: length and body share one allowance.
            trickle(s, counted(BuildNetMessage(10014, QStringLiteral("{\"rowsAffected\":1,\"dataSet\":\"\"}"))));
        });
        p.client.ReadTimeout = 300;
        TQorRESTConnection link(&p.client, kName);
        TQorRESTQuery q;
        q.SetConnection(&link);
        EXPECT_EQ(errorText([&] { q.ExecSQLCustom(QStringLiteral("DELETE FROM t"), true); }),
                  QStringLiteral("Error readStream() in TQorRESTQuery.ExecSQLCustom(): ") + timedOut);
        p.client.Disconnect();
    }
}

TEST(QorRESTConnection, AnswersWithoutRowsAndMissingClients)
{
    {
        // A length of zero means an answer without text, which counts as no rows affected and not
        // as an error.
        ScriptedPeer p(answerRequestWith(LineProtocolPeer::BigEndian64(0)));
        TQorRESTConnection link(&p.client, kName);
        EXPECT_EQ(link.Execute(QStringLiteral("DELETE FROM t")), 0);
        p.client.Disconnect();
    }
    {
        // A query answered as a statement loads no rows.
        ScriptedPeer p(answerRequestWith(counted(BuildNetMessage(
            10014, QStringLiteral("{\"rowsAffected\":4,\"dataSet\":\"{\\\"fields\\\":[],\\\"rows\\\":[[1]]}\"}")))));
        TQorRESTConnection link(&p.client, kName);
        TQorRESTQuery q;
        q.SetConnection(&link);
        q.SQL.SetText(QStringLiteral("SELECT 1"));
        q.Open();
        // The count is taken from the answer, but the row inside its dataSet is ignored because
        // code 10014 is a statement's.
        EXPECT_EQ(q.RowsAffected(), 4);
        EXPECT_EQ(q.FieldCount(), 0);
        EXPECT_TRUE(q.Active());
        p.client.Disconnect();
    }
    TQorRESTQuery empty;
    empty.Open();   // no SQL: nothing is sent, and no connection is needed
    EXPECT_TRUE(empty.Active());
    // Unlike Open, ExecSQL asks for a connection even when there is no SQL.
    EXPECT_EQ(errorText([&] { empty.ExecSQL(false); }), QStringLiteral("No connection"));

    EXPECT_EQ(errorText([] { TQorRESTConnection link(nullptr, kName); }), QStringLiteral("AClient parameter not assign."));
    net::TcpClient idle;
    TQorRESTConnection link(&idle, kName);
    EXPECT_EQ(errorText([&] { link.Execute(QStringLiteral("SELECT 1")); }), QStringLiteral("Connection not is connected."));
}

// ---- against the live server ---------------------------------------------------------------------

namespace {

// Gives each test two roads to one table: direct goes straight to the database, while remote goes
// through client to a peer that runs the live server's handler with the same connection
// parameters.
class QorRESTLiveTest : public qortest::DatabaseFixture
{
protected:
    void SetUp() override
    {
        qortest::SetConnectParams(direct, Params());
        direct.Open();
        // Rows 2 and 3 hold NULLs among the text, dates and blob, beside a negative amount and a
        // date in 1900. InnoDB is named because the rollback test needs a transactional table.
        Exec(QStringLiteral("DROP TABLE IF EXISTS r; CREATE TABLE r (ID INT AUTO_INCREMENT PRIMARY KEY, "
                            "NAME VARCHAR(100), AMOUNT DECIMAL(20,4), D DATE, DT DATETIME, PIC BLOB) ENGINE=InnoDB; "
                            "INSERT INTO r (ID, NAME, AMOUNT, D, DT, PIC) VALUES "
                            "(1, 'Hà Nội', 12.5, '2024-02-29', '2024-03-01 08:30:15', 'AB'), "
                            "(2, NULL, -3.25, NULL, '1999-12-31 23:59:59', NULL), "
                            "(3, 'Đà Nẵng', 0, '1900-01-01', NULL, 'C')"));
        peer = std::make_unique<LineProtocolPeer>(qortest::LiveServerHandler(Params()));
        client.Port = peer->Port();
        client.ReadTimeout = 10000;
        client.Connect();
        remote = std::make_unique<TQorConnection>(nullptr, &client, kName);
    }

    void TearDown() override
    {
        // The remote connection was given a pointer to client, so it goes first; the peer goes
        // last, after the client has hung up.
        remote.reset();
        client.Disconnect();
        peer.reset();
    }

    TQorConnection direct;
    std::unique_ptr<LineProtocolPeer> peer;
    net::TcpClient client;
    std::unique_ptr<TQorConnection> remote;
};

} // namespace

TEST_F(QorRESTLiveTest, TheSameQueryGivesTheSameDataSetOnBothRoads)
{
    // ID is selected twice so that both roads must name a repeated column alike, and ORDER BY lets
    // the rows be compared in step.
    const QString sql = QStringLiteral("SELECT ID, NAME, AMOUNT, D, DT, PIC, ID AS ID FROM r ORDER BY ID");
    std::unique_ptr<TQorQuery> a, b;
    direct.Execute(sql, nullptr, &a);
    EXPECT_EQ(remote->ConnectionType(), cntREST);
    remote->Execute(sql, nullptr, &b);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->SQLConnection(), remote.get());
    ASSERT_EQ(b->RecordCount(), 3);
    EXPECT_EQ(b->FieldNames(), a->FieldNames());
    for (a->First(), b->First(); !a->Eof(); a->Next(), b->Next()) {
        for (int c = 0; c < a->FieldCount(); ++c) {
            SCOPED_TRACE(a->FieldNames()[c].toStdString() + " row " + std::to_string(a->RecNo()));
            EXPECT_EQ(b->Fields(c).IsNull(), a->Fields(c).IsNull());
            if (a->Fields(c).IsNull())
                continue;
            // Each value is read in its own type, so the comparison does not hang on how amounts,
            // dates or bytes are written as text; integers and strings fall to the default.
            switch (a->Fields(c).DataType()) {
            case dac::FieldType::Decimal:
                EXPECT_EQ(b->Fields(c).AsFloat(), a->Fields(c).AsFloat());
                break;
            case dac::FieldType::Date:
            case dac::FieldType::DateTime:
                EXPECT_EQ(b->Fields(c).AsDateTime(), a->Fields(c).AsDateTime());
                break;
            case dac::FieldType::Blob:
                EXPECT_EQ(b->Fields(c).AsBytes(), a->Fields(c).AsBytes());
                break;
            default:
                EXPECT_EQ(b->Fields(c).AsString(), a->Fields(c).AsString());
            }
        }
    }
    EXPECT_TRUE(b->Eof());
}

TEST_F(QorRESTLiveTest, StatementsCountsAndTransactionsRunOnTheServer)
{
    // Rows 1 and 2 become 13.5 and -2.25 and row 3 stays 0, so both counts below find one row
    // above zero; the direct one also shows that the update is visible outside the remote
    // connection.
    EXPECT_EQ(remote->ExecuteDirect(QStringLiteral("UPDATE r SET AMOUNT = AMOUNT + 1 WHERE ID <= 2")), 2);
    EXPECT_EQ(remote->RowsAffected(), 2);
    EXPECT_EQ(GetRecordCount(*remote, QStringLiteral("r"), QStringLiteral("WHERE AMOUNT > 0")),
              GetRecordCount(direct, QStringLiteral("r"), QStringLiteral("WHERE AMOUNT > 0")));

    EXPECT_FALSE(remote->InTransaction());
    remote->StartTransaction();
    EXPECT_TRUE(remote->InTransaction());
    remote->ExecuteDirect(QStringLiteral("DELETE FROM r"));
    remote->Rollback();
    EXPECT_FALSE(remote->InTransaction());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM r")).toInt(), 3);

    const auto failure = [](TQorConnection &c) {
        return errorText([&] { c.ExecuteDirect(QStringLiteral("DELETE FROM no_such_table")); });
    };
    EXPECT_EQ(failure(*remote), failure(direct));
    // Rules out that both roads agree only because neither raised an error.
    EXPECT_TRUE(failure(*remote).startsWith(u'#'));
}
