#include "db/QorDatabase.h"
#include "platform/core/Secrets.h"
#include "support/DatabaseFixture.h"
#include "support/TemplateDatabase.h"

#include <gtest/gtest.h>

using qortest::DatabaseFixture;

namespace {

class QorDatabaseTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        qortest::SetConnectParams(cnn, Params());
        cnn.Open();
        Exec(QStringLiteral("DROP TABLE IF EXISTS t; CREATE TABLE t (ID INT AUTO_INCREMENT PRIMARY KEY, "
                            "NAME VARCHAR(100), INACTIVE TINYINT(1), AMOUNT DECIMAL(30,9), "
                            "D DATE, DT DATETIME, PIC BLOB) ENGINE=InnoDB"));
    }

    int count(const QString &where = QStringLiteral("1"))
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM t WHERE ") + where).toInt();
    }

    // Kills the connection's session from another session of the program's account (killing
    // another account's session takes a power over the server that neither account holds).
    void killSession()
    {
        const unsigned long id = cnn.Native().ThreadId();
        dac::Connection killer;
        killer.Open(Params());
        killer.Execute(QStringLiteral("KILL CONNECTION %1").arg(id));
    }

    TQorConnection cnn;
};

} // namespace

TEST_F(QorDatabaseTest, ExecuteHandsTheOpenQueryToTheCaller)
{
    Exec(QStringLiteral("INSERT INTO t (NAME, INACTIVE) VALUES ('a', 1), ('b', 0)"));
    std::unique_ptr<TQorQuery> q;
    cnn.Execute(QStringLiteral("SELECT NAME, INACTIVE FROM t ORDER BY ID"), nullptr, &q);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(q->FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("a"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("INACTIVE")).DataType(), dac::FieldType::Integer);
    EXPECT_EQ(q->FieldByName(QStringLiteral("INACTIVE")).Value().typeId(), QMetaType::LongLong);
    EXPECT_EQ(q->FieldByName(QStringLiteral("INACTIVE")).AsInteger(), 1);

    // Without a variable the statement still runs; parameters and the flag change nothing.
    TQorParams params;
    cnn.Execute(QStringLiteral("INSERT INTO t (NAME) VALUES ('c')"), &params, nullptr, true);
    EXPECT_EQ(count(QStringLiteral("NAME='c'")), 1);
}

TEST_F(QorDatabaseTest, FailingExecuteAnswersZeroAndKeepsTheCallersVariable)
{
    std::unique_ptr<TQorQuery> q;
    ASSERT_EQ(cnn.Execute(QStringLiteral("SELECT 1 AS KEEP"), nullptr, &q), 0);
    TQorQuery *before = q.get();
    EXPECT_EQ(cnn.Execute(QStringLiteral("SELECT * FROM no_such_table"), nullptr, &q), 0);
    EXPECT_EQ(q.get(), before);
    EXPECT_EQ(q->FieldByName(QStringLiteral("KEEP")).AsInteger(), 1);
    EXPECT_TRUE(cnn.LastError().startsWith(QStringLiteral("#42S02")));
}

TEST_F(QorDatabaseTest, TextReachesTheServerByteForByte)
{
    // Braces, quotes, backslashes and Vietnamese: nothing rewrites the statement on the way.
    std::unique_ptr<TQorQuery> q;
    cnn.Execute(QStringLiteral("SELECT '{fn NOW()}' AS A, '{\"a\":1}' AS B, 'Đồng \\\\ ''x''' AS C"),
                nullptr, &q);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->FieldByName(QStringLiteral("A")).AsString(), QStringLiteral("{fn NOW()}"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("B")).AsString(), QStringLiteral("{\"a\":1}"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("C")).AsString(), QStringLiteral("Đồng \\ 'x'"));
}

TEST_F(QorDatabaseTest, ValuesOfEveryKindOfColumn)
{
    cnn.ExecuteDirect(QStringLiteral(
        "INSERT INTO t (NAME, INACTIVE, AMOUNT, D, DT, PIC) VALUES "
        "('Hàng hóa', 0, 12345678901234567890.123456789, '2026-12-13', '2026-12-13 07:08:09', x'00FF10'),"
        "(NULL, NULL, -0.000000001, '0000-00-00', NULL, NULL)"));
    TQorQuery q;
    q.SetSQLConnection(&cnn);
    q.SQL.Add(QStringLiteral("SELECT t.*, 5 AS NAME FROM t"));
    q.SQL.Add(QStringLiteral("ORDER BY ID"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("Hàng hóa"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAME_1")).AsInteger(), 5);
    EXPECT_EQ(q.FieldByName(QStringLiteral("AMOUNT")).AsString(), QStringLiteral("12345678901234567890.123456789"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("D")).AsDate(), QDate(2026, 12, 13));
    EXPECT_EQ(q.FieldByName(QStringLiteral("DT")).AsDateTime(), QDateTime(QDate(2026, 12, 13), QTime(7, 8, 9)));
    EXPECT_EQ(q.FieldByName(QStringLiteral("PIC")).AsBytes(), QByteArray("\x00\xFF\x10", 3));
    q.Next();
    EXPECT_TRUE(q.FieldByName(QStringLiteral("NAME")).IsNull());
    EXPECT_EQ(q.FieldByName(QStringLiteral("AMOUNT")).AsString(), QStringLiteral("-0.000000001"));
    EXPECT_TRUE(q.FieldByName(QStringLiteral("D")).IsNull());   // a zero date reads as empty
    q.Next();
    EXPECT_TRUE(q.Eof());
}

TEST_F(QorDatabaseTest, RowsChangedAndRowsMatched)
{
    Exec(QStringLiteral("INSERT INTO t (ID, NAME) VALUES (1, 'a'), (2, 'a'), (3, 'b')"));
    TQorQuery q;
    q.SetSQLConnection(&cnn);
    q.SQL = QStringLiteral("UPDATE t SET NAME='a'");
    EXPECT_EQ(q.ExecSQL(true), 1);     // only 'b' changes
    EXPECT_EQ(q.ExecSQL(false), 0);
    EXPECT_EQ(cnn.ExecuteDirect(QStringLiteral("UPDATE t SET NAME='a'")), 0);
    EXPECT_EQ(cnn.RowsMatched(), 3);
    // A batch counts the rows of all its statements.
    EXPECT_EQ(cnn.ExecuteDirect(QStringLiteral("UPDATE t SET NAME='x' WHERE ID=1; DELETE FROM t WHERE ID=2; "
                                               "SELECT 1")), 2);
    EXPECT_EQ(cnn.RowsAffected(), 2);
    // Opening a query leaves the count of the last ExecuteDirect as it was.
    cnn.Execute(QStringLiteral("SELECT * FROM t"));
    EXPECT_EQ(cnn.RowsAffected(), 2);
}

TEST_F(QorDatabaseTest, FailingStatementOfABatchIsNamedAndTheRestNotRun)
{
    try {
        cnn.ExecuteDirect(QStringLiteral("INSERT INTO t (NAME) VALUES ('one');\n"
                                         "INSERT INTO missing (NAME) VALUES ('two');\n"
                                         "INSERT INTO t (NAME) VALUES ('three')"));
        FAIL() << "the batch should fail";
    } catch (const dac::DbError &e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("#42S02")));
        EXPECT_TRUE(e.text().contains(QStringLiteral("Câu lệnh thứ 2: INSERT INTO missing")));
    }
    EXPECT_EQ(count(QStringLiteral("NAME='one'")), 1);
    EXPECT_EQ(count(QStringLiteral("NAME='three'")), 0);
    // The connection is usable at once (no result left pending).
    EXPECT_EQ(cnn.ExecuteDirect(QStringLiteral("INSERT INTO t (NAME) VALUES ('four')")), 1);
}

// Statements that need one another's locks or values go in one text; each result set comes back
// in its order, those without one run and answer nothing.
TEST_F(QorDatabaseTest, EveryResultSetOfATextComesBackInItsOrder)
{
    const auto sets = cnn.Native().QueryEach(
        QStringLiteral("INSERT INTO t (NAME) VALUES ('a'), ('b'); SELECT NAME FROM t ORDER BY ID; "
                       "UPDATE t SET NAME = 'c' WHERE NAME = 'b'; SELECT COUNT(*) FROM t WHERE NAME = 'c'"));
    ASSERT_EQ(sets.size(), 2u);
    ASSERT_EQ(sets[0]->RecordCount(), 2);
    EXPECT_EQ(sets[0]->Cell(1, 0).toString(), QStringLiteral("b"));
    EXPECT_EQ(sets[1]->Fields(0).AsInteger(), 1);
    EXPECT_TRUE(cnn.Native().QueryEach(QStringLiteral("DELETE FROM t")).empty());
    EXPECT_EQ(count(), 0);
}

// The commit that asks in the same round trip whether the transaction still stood: a transaction
// the server no longer holds (here ended behind the connection's back) has nothing to commit.
TEST_F(QorDatabaseTest, CommitWhenOpenTellsWhetherTheServerStillHeldTheTransaction)
{
    cnn.StartTransaction();
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO t (NAME) VALUES ('kept')"));
    EXPECT_TRUE(cnn.Native().CommitWhenOpen());
    EXPECT_FALSE(cnn.InTransaction());
    EXPECT_EQ(count(QStringLiteral("NAME='kept'")), 1);

    cnn.StartTransaction();
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO t (NAME) VALUES ('gone'); ROLLBACK"));
    EXPECT_FALSE(cnn.Native().CommitWhenOpen());
    EXPECT_FALSE(cnn.InTransaction());
    EXPECT_EQ(count(QStringLiteral("NAME='gone'")), 0);
}

// A write held for the next text: inside a transaction it reaches the server with the next
// statement, in front of it (which sees it), counted apart from that statement's rows; it goes
// with a commit, dies with a rollback, and a failure in it is raised by the call that sent it,
// naming it. Outside a transaction it runs at once.
TEST_F(QorDatabaseTest, AWriteHeldForTheNextTextGoesInFrontOfItOrDiesWithTheTransaction)
{
    Exec(QStringLiteral("INSERT INTO t (ID, NAME) VALUES (1, 'a'), (2, 'a')"));
    QStringList sent;
    cnn.Native().SetObserver([&](const QString &sql) { sent << sql; });

    cnn.StartTransaction();
    sent.clear();
    cnn.ExecuteWithNext(QStringLiteral("UPDATE t SET NAME = 'held' WHERE ID = 1"));
    EXPECT_TRUE(sent.isEmpty());
    // The next statement finds the held write done and counts only its own rows (1, not 1 + 1).
    EXPECT_EQ(cnn.ExecuteDirect(QStringLiteral("UPDATE t SET INACTIVE = 1 WHERE NAME = 'held'")), 1);
    EXPECT_EQ(cnn.RowsMatched(), 1);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], QStringLiteral("UPDATE t SET NAME = 'held' WHERE ID = 1;UPDATE t SET INACTIVE = 1 WHERE NAME = 'held'"));
    // A held text of several statements: the next statement still counts only its own row (1),
    // not the held ones' besides (1 + 1 + 1), nor the last of them (1 + 1).
    cnn.ExecuteWithNext(QStringLiteral("UPDATE t SET INACTIVE = 2 WHERE ID = 1; UPDATE t SET INACTIVE = 2 WHERE ID = 2"));
    EXPECT_EQ(cnn.ExecuteDirect(QStringLiteral("UPDATE t SET INACTIVE = 1 WHERE ID = 1")), 1);
    EXPECT_EQ(cnn.RowsMatched(), 1);
    cnn.ExecuteWithNext(QStringLiteral("UPDATE t SET NAME = 'with the commit' WHERE ID = 2"));
    EXPECT_TRUE(cnn.Native().CommitWhenOpen());
    EXPECT_EQ(count(QStringLiteral("ID = 1 AND NAME = 'held' AND INACTIVE = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("ID = 2 AND NAME = 'with the commit' AND INACTIVE = 2")), 1); // both held writes ran

    cnn.StartTransaction();
    cnn.ExecuteWithNext(QStringLiteral("UPDATE t SET NAME = 'rolled back' WHERE ID = 1"));
    cnn.Rollback();
    sent.clear();
    cnn.ExecuteDirect(QStringLiteral("UPDATE t SET INACTIVE = 0 WHERE ID = 2"));
    EXPECT_EQ(sent, QStringList{QStringLiteral("UPDATE t SET INACTIVE = 0 WHERE ID = 2")}); // the dropped write never went
    EXPECT_EQ(count(QStringLiteral("NAME = 'rolled back'")), 0);

    cnn.StartTransaction();
    cnn.ExecuteWithNext(QStringLiteral("UPDATE missing SET NAME = 'x'"));
    try {
        cnn.ExecuteDirect(QStringLiteral("UPDATE t SET NAME = 'after' WHERE ID = 1"));
        FAIL() << "the held write should fail";
    } catch (const dac::DbError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("Câu lệnh thứ 1: UPDATE missing")));
    }
    cnn.Rollback();
    EXPECT_EQ(count(QStringLiteral("NAME = 'after'")), 0);

    cnn.ExecuteWithNext(QStringLiteral("UPDATE t SET NAME = 'at once' WHERE ID = 2"));
    EXPECT_EQ(count(QStringLiteral("ID = 2 AND NAME = 'at once'")), 1);
    cnn.Native().SetObserver({});
}

// A statement kept prepared: the first text that executes it prepares it in a round trip of its
// own, later ones only execute it, with their own values. The session is still a plain one: a
// lost connection is made again and the statement prepared again on it, inside a text with others
// too; a statement changed under the same name, or a database chosen anew, is prepared again.
TEST_F(QorDatabaseTest, AStatementKeptPreparedIsPreparedOncePerSession)
{
    Exec(QStringLiteral(R"(INSERT INTO t (ID, NAME) VALUES (1, 'a'), (2, 'a'), (3, 'b'), (4, 'it''s \\'))"));
    QStringList sent;
    cnn.Native().SetObserver([&](const QString &sql) { sent << sql; });
    // A quote and a backslash in the statement reach the server as written.
    const QString statement = QStringLiteral(R"(SELECT COUNT(*) FROM t WHERE NAME <> 'it''s \\' AND NAME = ? AND ID > ?)");
    const auto rows = [&](const char *name, int above) {
        const QString text = cnn.Native().PreparedText(QStringLiteral("qt_rows"), statement,
                                                       {QStringLiteral("'%1'").arg(QLatin1String(name)), QString::number(above)});
        return cnn.Native().Query(text)->Fields(0).AsInteger();
    };
    const QString prepare =
        QStringLiteral(R"(PREPARE qt_rows FROM 'SELECT COUNT(*) FROM t WHERE NAME <> \'it\'\'s \\\\\' AND NAME = ? AND ID > ?')");

    EXPECT_EQ(rows("a", 0), 2);
    EXPECT_EQ(sent, (QStringList{prepare, QStringLiteral("EXECUTE qt_rows USING 'a', 0")}));
    sent.clear();
    EXPECT_EQ(rows("a", 1), 1);
    EXPECT_EQ(rows("b", 0), 1);
    EXPECT_EQ(sent, (QStringList{QStringLiteral("EXECUTE qt_rows USING 'a', 1"), QStringLiteral("EXECUTE qt_rows USING 'b', 0")}));
    EXPECT_FALSE(cnn.Native().CarriesSessionState());

    // A new session, made again behind the caller's back, with the statement in a longer text.
    killSession();
    sent.clear();
    const QString text = cnn.Native().PreparedText(QStringLiteral("qt_rows"), statement, {QStringLiteral("'a'"), QStringLiteral("0")});
    auto sets = cnn.Native().QueryEach(QStringLiteral("SELECT 7;") + text);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[1]->Fields(0).AsInteger(), 2);
    // The text went to the lost session first; the new one was given the statement before it ran.
    EXPECT_EQ(sent, (QStringList{QStringLiteral("SELECT 7;EXECUTE qt_rows USING 'a', 0"), prepare}));

    // A session lost inside a transaction: the caller hears of it, and the next text prepares anew.
    cnn.StartTransaction();
    killSession();
    EXPECT_THROW(cnn.ExecuteDirect(QStringLiteral("UPDATE t SET NAME = 'x' WHERE ID = 1")), dac::DbError);
    cnn.Rollback();
    EXPECT_EQ(rows("b", 0), 1);
    // So too when it is the preparing that finds the session gone: the transaction went with it.
    cnn.StartTransaction();
    cnn.ExecuteDirect(QStringLiteral("UPDATE t SET NAME = 'x' WHERE ID = 1"));
    killSession();
    EXPECT_THROW(cnn.Native().Query(cnn.Native().PreparedText(QStringLiteral("qt_other"), QStringLiteral("SELECT ?"), {QStringLiteral("1")})),
                 dac::DbError);
    EXPECT_FALSE(cnn.InTransaction());
    EXPECT_EQ(count(QStringLiteral("NAME = 'x'")), 0);

    // Another statement under the name replaces it.
    sent.clear();
    EXPECT_EQ(cnn.Native().Query(cnn.Native().PreparedText(QStringLiteral("qt_rows"), QStringLiteral("SELECT ? + 1"), {QStringLiteral("41")}))
                  ->Fields(0).AsInteger(), 42);
    EXPECT_EQ(sent.size(), 2);
    EXPECT_EQ(rows("a", 0), 2);
    EXPECT_FALSE(cnn.Native().CarriesSessionState());

    EXPECT_THROW(cnn.Native().PreparedText(QStringLiteral("qt rows; DROP TABLE t"), statement, {}), dac::DbError);
    cnn.Native().SetObserver({});
}

// A statement kept prepared that writes, executed from a text outside a transaction, is weighed as
// the write it is: a value its column cannot hold (1E30 in DECIMAL(30,9), 21 digits before the
// point at most) is refused naming the column, and nothing of it is stored, as the refusal says.
// Before, the text ran as a read, the server stored the clamped value and the refusal told the
// user it was not saved.
TEST_F(QorDatabaseTest, AStatementKeptPreparedThatWritesKeepsNothingItCannotHold)
{
    Exec(QStringLiteral("INSERT INTO t (ID, NAME, AMOUNT) VALUES (1, 'a', 5)"));
    const QString statement = QStringLiteral("UPDATE t SET AMOUNT = ? WHERE ID = ?");
    const auto update = [&](const char *amount) {
        return cnn.ExecuteDirect(cnn.Native().PreparedText(QStringLiteral("qt_amount"), statement, {QString::fromLatin1(amount), QStringLiteral("1")}));
    };
    ASSERT_FALSE(cnn.InTransaction());
    try {
        update("1E30");
        ADD_FAILURE() << "the clamped value went through";
    } catch (const dac::DbError &e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Không lưu được giá trị của cột \"AMOUNT\""))) << e.text().toStdString();
    }
    EXPECT_FALSE(cnn.InTransaction());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AMOUNT FROM t WHERE ID = 1")).toString(), QStringLiteral("5.000000000"));
    EXPECT_EQ(update("12.5"), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AMOUNT FROM t WHERE ID = 1")).toString(), QStringLiteral("12.500000000"));
}

TEST_F(QorDatabaseTest, TransactionsCommitAndRollBack)
{
    cnn.StartTransaction();
    EXPECT_TRUE(cnn.InTransaction());
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO t (NAME) VALUES ('kept')"));
    cnn.Commit();
    EXPECT_FALSE(cnn.InTransaction());
    cnn.StartTransaction();
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO t (NAME) VALUES ('dropped')"));
    cnn.Rollback();
    EXPECT_EQ(count(QStringLiteral("NAME='kept'")), 1);
    EXPECT_EQ(count(QStringLiteral("NAME='dropped'")), 0);
}

TEST_F(QorDatabaseTest, LostConnectionOutsideATransactionReconnectsAndRuns)
{
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO t (NAME) VALUES ('before')"));
    cnn.ExecuteDirect(QStringLiteral("DELETE FROM t WHERE NAME = 'before'"));
    const unsigned long before = cnn.Native().ThreadId();
    killSession();
    EXPECT_EQ(cnn.ExecuteDirect(QStringLiteral("INSERT INTO t (NAME) VALUES ('after')")), 1);
    EXPECT_NE(cnn.Native().ThreadId(), before);
    EXPECT_EQ(count(QStringLiteral("NAME='after'")), 1);
    // The session is set up again, not left as it was changed before the loss.
    std::unique_ptr<TQorQuery> q;
    cnn.Execute(QStringLiteral("SELECT @@SESSION.sql_mode AS M, @@character_set_client AS C"), nullptr, &q);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->FieldByName(QStringLiteral("M")).AsString(),
              QStringLiteral("NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION"));
    EXPECT_TRUE(q->FieldByName(QStringLiteral("C")).AsString().startsWith(QStringLiteral("utf8")));
    // A query reconnects the same way.
    killSession();
    cnn.Execute(QStringLiteral("SELECT COUNT(*) AS N FROM t"), nullptr, &q);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->FieldByName(QStringLiteral("N")).AsInteger(), 1);
}

// A session that carries state of its own is never replaced behind the caller's back: the
// statement would run in a session without that state (an ID 0 taken as "next number", a time
// moved by the time zone, a lock no longer held).
TEST_F(QorDatabaseTest, LostSessionWithStateOfItsOwnIsNeverReplayed)
{
    const char *stateful[] = {"SET SESSION sql_mode='NO_AUTO_VALUE_ON_ZERO'",
                              "SET time_zone = '+07:00'",
                              "SET @saved = 1",
                              "SELECT @n := 5",
                              "CREATE TEMPORARY TABLE tmp_rows (ID INT)",
                              "LOCK TABLES t WRITE",
                              "SELECT GET_LOCK('qt_state_lock', 0)",
                              "SET autocommit = 0; COMMIT"};
    for (const char *statement : stateful) {
        cnn.Close();
        cnn.Open();
        EXPECT_FALSE(cnn.Native().CarriesSessionState()) << statement;
        cnn.ExecuteDirect(QString::fromLatin1(statement));
        EXPECT_TRUE(cnn.Native().CarriesSessionState()) << statement;
        killSession();
        EXPECT_THROW(cnn.ExecuteDirect(QStringLiteral("INSERT INTO t (ID, NAME) VALUES (0, 'lost')")), dac::DbError)
            << statement;
        EXPECT_EQ(count(), 0) << statement;
        // The caller heard of it; the next statement gets a fresh session, set up as usual.
        std::unique_ptr<TQorQuery> q;
        cnn.Execute(QStringLiteral("SELECT @@SESSION.sql_mode AS M, @saved AS S"), nullptr, &q);
        ASSERT_TRUE(q) << statement;
        EXPECT_EQ(q->FieldByName(QStringLiteral("M")).AsString(), QStringLiteral("NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION"));
        EXPECT_TRUE(q->FieldByName(QStringLiteral("S")).IsNull());
        EXPECT_FALSE(cnn.Native().CarriesSessionState()) << statement;
    }
    // Reading carries nothing: a plain session is still reconnected.
    cnn.Execute(QStringLiteral("SELECT @@SESSION.time_zone, COUNT(*) FROM t"));
    EXPECT_FALSE(cnn.Native().CarriesSessionState());
}

TEST_F(QorDatabaseTest, LostConnectionInsideATransactionIsNeverReplayed)
{
    cnn.StartTransaction();
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO t (NAME) VALUES ('header')"));
    killSession();
    EXPECT_THROW(cnn.ExecuteDirect(QStringLiteral("INSERT INTO t (NAME) VALUES ('line')")), dac::DbError);
    EXPECT_FALSE(cnn.InTransaction());
    EXPECT_NO_THROW(cnn.Rollback());   // the caller's rollback finds nothing left to undo
    EXPECT_EQ(count(), 0);             // neither half of the voucher is there
    // The next statement, outside the transaction, works on a new session.
    EXPECT_EQ(cnn.ExecuteDirect(QStringLiteral("INSERT INTO t (NAME) VALUES ('later')")), 1);
}

TEST_F(QorDatabaseTest, ServerErrorsCarrySqlStateAndNeverAPassword)
{
    qor::Secrets::add(QStringLiteral("S3cret-pw"));
    try {
        cnn.ExecuteDirect(QStringLiteral("SELEC 'S3cret-pw'"));
        FAIL();
    } catch (const dac::DbError &e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("#42000You have an error in your SQL syntax")));
        EXPECT_FALSE(e.text().contains(QStringLiteral("S3cret-pw")));
        EXPECT_TRUE(e.text().contains(QStringLiteral("***")));
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("S3cret-pw")));
    }
}

TEST(QorConnectionOpen, BadAddressesAndAccountsGiveClearErrors)
{
    struct Case
    {
        const char *what;
        std::function<void(TQorConnection &)> change;
        QString textStart;
        int socketError;
    } cases[] = {
        {"closed port", [](TQorConnection &c) { c.Port = 1; }, QStringLiteral("Socket Error # 10061"), 10061},
        {"unknown host", [](TQorConnection &c) { c.Server = QStringLiteral("no-such-host.invalid"); },
         QStringLiteral("Socket Error # 11004"), 11004},
        {"wrong password", [](TQorConnection &c) { c.Password = QStringLiteral("Wr0ng-secret"); },
         QStringLiteral("#28000Access denied"), 0},
        {"unknown database", [](TQorConnection &c) { c.Database = QStringLiteral("no_such_db_x"); },
         QStringLiteral("#42000Unknown database"), 0},
    };
    for (const Case &c : cases) {
        TQorConnection cnn;
        qortest::SetConnectParams(cnn, qortest::AppParams());
        cnn.ConnectTimeout = 5;
        c.change(cnn);
        try {
            cnn.Open();
            ADD_FAILURE() << c.what << ": connected";
        } catch (const dac::DbError &e) {
            EXPECT_TRUE(e.text().startsWith(c.textStart)) << c.what << ": " << e.what();
            EXPECT_EQ(e.socketError(), c.socketError) << c.what;
            EXPECT_FALSE(e.text().contains(cnn.Password)) << c.what;
        }
        EXPECT_FALSE(cnn.Connected()) << c.what;
    }
}
