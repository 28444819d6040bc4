// Writes whose values the server would cut or mangle fail, naming the column; what a
// transaction wrote before is rolled back by the caller, so nothing cut stays stored.
#include "UserTablesFixture.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

using namespace qortest;

namespace {

class QorLostValuesTest : public UserTablesFixture
{
protected:
    // The error text of ASql, in a transaction that is rolled back (AInTransaction) or alone; a
    // failure when it wrote.
    QString refusal(const char *ASql, bool AInTransaction = true)
    {
        QString text;
        if (AInTransaction)
            cnn.StartTransaction();
        try {
            cnn.ExecuteDirect(QString::fromUtf8(ASql));
            ADD_FAILURE() << "the write went through";
        } catch (const dac::DbError &e) {
            text = e.text();
        }
        if (AInTransaction)
            cnn.Rollback();
        return text;
    }
    // ARefusal names AColumn, no transaction is left open, and the money table and the customer
    // "KH01" hold what they held before.
    void expectNothingKept(const QString &ARefusal, const char *AColumn)
    {
        EXPECT_TRUE(ARefusal.startsWith(QStringLiteral("Không lưu được giá trị của cột \"%1\"").arg(QLatin1String(AColumn))))
            << ARefusal.toStdString();
        EXPECT_FALSE(cnn.InTransaction());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblmoney")).toInt(), 0);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(CODE, '|', NAME) FROM tblcustomer")).toString(),
                  QStringLiteral("KH01|Cửa hàng Hoa Mai"));
    }
};

} // namespace

TEST_F(QorLostValuesTest, ACardSaveWithAValueItsColumnCannotHoldFails)
{
    Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE, NAME) VALUES (1, 'KH01', 'Cửa hàng Hoa Mai')"));
    struct Case
    {
        const char *sql;
        const char *column;
        const char *why;
    };
    const Case cases[] = {
        {"UPDATE tblcustomer SET NAME = 'Cửa hàng 😀 Hoa Mai' WHERE ID = 1", "NAME", "ký tự mà cột không lưu được"},
        {"UPDATE tblcustomer SET CODE = 'KH-0123456789-0123456789-0123456789' WHERE ID = 1", "CODE", "dài quá"},
        {"INSERT INTO tblcustomer SET CODE = 'KH02', NAME = 'Mới', INACTIVE = ''", "INACTIVE", "không đúng kiểu"},
        // The last write of a batch, and a write followed by a statement that reads no table.
        {"INSERT INTO tblcustomer SET CODE = 'KH03'; UPDATE tblcustomer SET NAME = '🌸' WHERE ID = 1", "NAME", ""},
        {"UPDATE tblcustomer SET CODE = REPEAT('x', 30) WHERE ID = 1; SELECT LAST_INSERT_ID()", "CODE", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        const QString text = refusal(c.sql);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Không lưu được giá trị của cột \"%1\": ").arg(QLatin1String(c.column))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.why))) << text.toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(CODE, '|', NAME, '|', INACTIVE) FROM tblcustomer")).toString(),
                  QStringLiteral("KH01|Cửa hàng Hoa Mai|0"));
    }
}

TEST_F(QorLostValuesTest, WritesThatLoseNothingGoThrough)
{
    Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tblprice (ID INT AUTO_INCREMENT PRIMARY KEY, PRICE DECIMAL(18,2))"));
    // A decimal rounded to its column's scale is a note, not a lost value; the warnings read
    // after it keep the new row's ID.
    EXPECT_EQ(cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblprice (PRICE) VALUES (1234.5678)")), 1);
    EXPECT_EQ(cnn.LastInsertID(), Scalar(QStringLiteral("SELECT ID FROM tblprice")).toLongLong());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PRICE FROM tblprice")).toString(), QStringLiteral("1234.57"));
    // A text as wide as its column fits.
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblcustomer SET CODE = '%1', NAME = 'Bà Nguyễn Thị Ánh'")
                          .arg(QString(25, u'Đ')));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CODE FROM tblcustomer")).toString(), QString(25, u'Đ'));
}

// A number beyond its column is not stored as the column's largest: a rate of 20 digits into the
// header's DECIMAL(20,4), an amount 10^21 times too large into a line's DECIMAL(30,4). The write
// fails naming the column; rolled back, nothing of the transaction stays.
TEST_F(QorLostValuesTest, AMoneyValueBeyondItsColumnFails)
{
    Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tblmoney (ID INT AUTO_INCREMENT PRIMARY KEY, RATE DECIMAL(20,4), "
                        "AMOUNT DECIMAL(30,4)); DELETE FROM tblmoney"));
    const struct
    {
        const char *sql;
        const char *column;
    } cases[] = {
        {"INSERT INTO tblmoney SET RATE = 12345678901234567890, AMOUNT = 100", "RATE"},
        {"INSERT INTO tblmoney SET RATE = -26000, AMOUNT = 100 * 10000000000000000000000000", "AMOUNT"},
        {"INSERT INTO tblmoney SET RATE = 25000, AMOUNT = 2500000; UPDATE tblmoney SET RATE = 1E20", "RATE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        const QString text = refusal(c.sql);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Không lưu được giá trị của cột \"%1\": số vượt quá giới hạn")
                                        .arg(QLatin1String(c.column))))
            << text.toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblmoney")).toInt(), 0);
    }
}

// Outside a transaction the server would store the cut or clamped value before it warns: the
// write fails all the same and nothing of it stays, neither the changed row nor a new one; a
// write that loses nothing is kept and its new row's ID read as before.
TEST_F(QorLostValuesTest, AWriteOutsideATransactionThatLosesAValueKeepsNothing)
{
    Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tblmoney (ID INT AUTO_INCREMENT PRIMARY KEY, RATE DECIMAL(20,4), "
                        "AMOUNT DECIMAL(30,4)); DELETE FROM tblmoney"));
    Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE, NAME) VALUES (1, 'KH01', 'Cửa hàng Hoa Mai')"));
    ASSERT_FALSE(cnn.InTransaction());
    const struct
    {
        const char *sql;
        const char *column;
    } cases[] = {
        {"UPDATE tblcustomer SET NAME = 'Cửa hàng 😀 Hoa Mai' WHERE ID = 1", "NAME"},
        {"INSERT INTO tblmoney SET RATE = 12345678901234567890, AMOUNT = 100", "RATE"},
        // A batch whose first write loses nothing: the second's loss takes both back.
        {"INSERT INTO tblmoney SET RATE = 25000, AMOUNT = 2500000; UPDATE tblmoney SET RATE = 1E20", "RATE"},
        {"UPDATE tblcustomer SET CODE = REPEAT('x', 30) WHERE ID = 1; SELECT LAST_INSERT_ID()", "CODE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        expectNothingKept(refusal(c.sql, false), c.column);
    }
    EXPECT_EQ(cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblmoney SET RATE = 25000, AMOUNT = 2500000")), 1);
    EXPECT_FALSE(cnn.InTransaction());
    EXPECT_EQ(cnn.LastInsertID(), Scalar(QStringLiteral("SELECT ID FROM tblmoney")).toLongLong());
    EXPECT_GT(cnn.LastInsertID(), 0);
}

// The same batch, the first write after the session was lost: the text runs on a new session in a
// transaction of its own all the same, so that the insert of 2,500,000 goes back with the update
// of RATE to 1E20, which DECIMAL(20,4) cannot hold. The session is lost inside the caller's
// transaction (the caller hears of it and the handle is dropped) or between two writes (the
// connection finds out on the batch itself).
TEST_F(QorLostValuesTest, ABatchAfterALostConnectionThatLosesAValueKeepsNothing)
{
    Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tblmoney (ID INT AUTO_INCREMENT PRIMARY KEY, RATE DECIMAL(20,4), "
                        "AMOUNT DECIMAL(30,4)); DELETE FROM tblmoney"));
    Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE, NAME) VALUES (1, 'KH01', 'Cửa hàng Hoa Mai')"));
    for (const bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction ? "lost inside a transaction" : "lost between writes");
        if (inTransaction) {
            cnn.StartTransaction();
            KillSession(qint64(cnn.Native().ThreadId()));
            EXPECT_THROW(cnn.ExecuteDirect(QStringLiteral("UPDATE tblcustomer SET NAME = 'x' WHERE ID = 1")), dac::DbError);
            cnn.Rollback();
        } else {
            KillSession(qint64(cnn.Native().ThreadId()));
        }
        expectNothingKept(
            refusal("INSERT INTO tblmoney SET RATE = 25000, AMOUNT = 2500000; UPDATE tblmoney SET RATE = 1E20", false),
            "RATE");
    }
}

// The server keeps the warnings of a text's last statement only: a rate of 20 digits clamped into
// DECIMAL(20,4) (stored as 9999999999999999.9999) by the first statement, followed by clean ones,
// fails all the same, naming the column, in a transaction as outside one, also when the text
// starts with SET or sets a variable between its writes, and when a later statement of the text
// fails. Nothing of the text stays; a text of several clean writes is kept whole.
TEST_F(QorLostValuesTest, AValueLostByAnyStatementOfATextKeepsNothingOfIt)
{
    Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tblmoney (ID INT AUTO_INCREMENT PRIMARY KEY, RATE DECIMAL(20,4), "
                        "AMOUNT DECIMAL(30,4)); DELETE FROM tblmoney"));
    Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE, NAME) VALUES (1, 'KH01', 'Cửa hàng Hoa Mai')"));
    const struct
    {
        const char *sql;
        const char *column;
    } cases[] = {
        {"INSERT INTO tblmoney SET RATE = 12345678901234567890, AMOUNT = 100; INSERT INTO tblmoney SET RATE = 25000, AMOUNT = 1",
         "RATE"},
        {"UPDATE tblcustomer SET NAME = 'Hoa 😀 Mai' WHERE ID = 1; UPDATE tblcustomer SET CODE = 'KH09' WHERE ID = 1; "
         "SELECT 1",
         "NAME"},
        {"SET @rate = 12345678901234567890; INSERT INTO tblmoney SET RATE = @rate, AMOUNT = 1", "RATE"},
        {"INSERT INTO tblmoney SET RATE = 25000, AMOUNT = 1E27; SET @a = 1; INSERT INTO tblmoney SET RATE = 1, AMOUNT = 1",
         "AMOUNT"},
        {"INSERT INTO tblmoney SET RATE = 1E20, AMOUNT = 1; INSERT INTO tblmissing SET X = 1", "RATE"},
    };
    for (const bool inTransaction : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.sql) + (inTransaction ? " (in a transaction)" : ""));
            expectNothingKept(refusal(c.sql, inTransaction), c.column);
        }
    }
    // Clean writes of one text, with a variable set between them, are kept, their result read as before.
    const std::unique_ptr<TQorQuery> last =
        ExecuteOrRaise(cnn, QStringLiteral("INSERT INTO tblmoney SET RATE = 25000, AMOUNT = 1.5; SET @a = 2; "
                                           "UPDATE tblmoney SET AMOUNT = AMOUNT * @a; SELECT SUM(AMOUNT) AS S FROM tblmoney"));
    EXPECT_EQ(last->Fields(0).AsString(), QStringLiteral("3.0000"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(RATE, '|', AMOUNT) FROM tblmoney")).toString(), QStringLiteral("25000.0000|3.0000"));
}
