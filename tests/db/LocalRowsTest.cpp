// Rows sent from memory with LOAD DATA LOCAL: they arrive whole and exact on the program's own
// account (which holds no FILE right), and no request of a statement or a server for a local
// file is ever answered with a file from the client's disk.
#include "platform/dac/Connection.h"
#include "platform/dac/LocalRows.h"
#include "support/DatabaseFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using qortest::DatabaseFixture;

namespace {

class LocalRowsTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        cnn.Open(Params());
        cnn.Execute(QStringLiteral("DROP TABLE IF EXISTS loaded; CREATE TABLE loaded (ID INT PRIMARY KEY, "
                                   "AMOUNT DECIMAL(30,9) NULL, NAME VARCHAR(20) NULL)"));
    }

    QString loaded()
    {
        const auto rows = cnn.Query(QStringLiteral("SELECT ID, ifnull(AMOUNT, 'NULL'), ifnull(NAME, 'NULL') FROM "
                                                   "loaded ORDER BY ID"));
        QStringList out;
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->Fields(0).AsString() + u'|' + rows->Fields(1).AsString() + u'|' + rows->Fields(2).AsString();
        return out.join(u';');
    }

    static QString loadInto(const QString &name)
    {
        return QStringLiteral("LOAD DATA LOCAL INFILE '%1' INTO TABLE loaded (ID, AMOUNT, NAME)").arg(name);
    }

    dac::Connection cnn;
};

TEST_F(LocalRowsTest, RowsFromMemoryArriveWholeAndExact)
{
    const QByteArray rows = "1\t123456789012.123456789\tHàng một\n2\t\\N\t\\N\n3\t-0.000000001\t\n";
    const dac::ExecResult r = dac::LoadLocalRows(cnn, loadInto(QLatin1String(dac::kLocalRowsName)), rows);
    EXPECT_EQ(r.affected, 3);
    EXPECT_EQ(loaded(), QStringLiteral("1|123456789012.123456789|Hàng một;2|NULL|NULL;3|-0.000000001|"));
}

// Every request for a local file other than the rows armed for the statement running is
// refused, the session stays usable and nothing is loaded: a file that exists is never read.
TEST_F(LocalRowsTest, NoRequestIsAnsweredWithAFileOfTheDisk)
{
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("secret.tsv"));
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("7\t7\tsecret\n");
    file.close();
    const QByteArray rows = "1\t1\tarmed\n";
    const struct
    {
        const char *what;
        std::function<void()> run;
    } cases[] = {
        {"a plain statement naming a file", [&] { cnn.Execute(loadInto(secret)); }},
        {"a plain statement naming the memory rows, none armed",
         [&] { cnn.Execute(loadInto(QLatin1String(dac::kLocalRowsName))); }},
        {"armed rows, the statement naming a file", [&] { dac::LoadLocalRows(cnn, loadInto(secret), rows); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.run(), dac::DbError);
        EXPECT_EQ(loaded(), QString());
    }
}

} // namespace
