// A table's columns read from information_schema once a session and kept with the connection: asked
// again they come without a statement; a column added through any connection of the program,
// another session (the connection opened again) and another database each read them anew, and a
// temporary table changes nothing.
#include "QorConnectionFixture.h"

#include "db/QorDBUtils.h"
#include "db/QorSchemaCache.h"

using namespace qortest;

namespace {

class QorSchemaCacheTest : public QorConnectionFixture
{
protected:
    // The statements the connection sent while AWork ran.
    template <typename Work>
    int sentWhile(Work AWork)
    {
        int sent = 0;
        cnn.Native().SetObserver([&sent](const QString &) { ++sent; });
        AWork();
        cnn.Native().SetObserver({});
        return sent;
    }
    QStringList columns() { return TableColumnNames(cnn, QStringLiteral("sc_goods")); }
};

TEST_F(QorSchemaCacheTest, ColumnsAreReadOnceASessionUntilTheSchemaChanges)
{
    Exec(QStringLiteral("DROP TABLE IF EXISTS sc_goods; CREATE TABLE sc_goods (ID INT PRIMARY KEY, name VARCHAR(20))"));
    const QStringList two{QStringLiteral("ID"), QStringLiteral("NAME")};
    EXPECT_EQ(sentWhile([&] { EXPECT_EQ(columns(), two); }), 1);
    EXPECT_EQ(sentWhile([&] { EXPECT_EQ(columns(), two); }), 0) << "asked again in the same session";
    EXPECT_EQ(sentWhile([&] { EXPECT_EQ(TableColumnWidths(cnn, QStringLiteral("sc_goods")).value(QStringLiteral("NAME")), 20); }), 1);
    EXPECT_EQ(sentWhile([&] { TableColumnWidths(cnn, QStringLiteral("sc_goods")); }), 0);

    // A temporary table is no change of the schema.
    cnn.ExecuteDirect(QStringLiteral("CREATE TEMPORARY TABLE sc_scratch (X INT)"));
    EXPECT_EQ(sentWhile([&] { EXPECT_EQ(columns(), two); }), 0);

    // A column added by another connection of the program, then by this one.
    Exec(QStringLiteral("ALTER TABLE sc_goods ADD COLUMN NOTE VARCHAR(5)"));
    EXPECT_EQ(columns(), (QStringList{QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("NOTE")}));
    cnn.ExecuteDirect(QStringLiteral("ALTER TABLE sc_goods ADD COLUMN CODE INT"));
    const QStringList four{QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("NOTE"), QStringLiteral("CODE")};
    EXPECT_EQ(columns(), four);
    EXPECT_EQ(TableColumnWidths(cnn, QStringLiteral("sc_goods")).value(QStringLiteral("NOTE")), 5);

    // A new session reads them again.
    cnn.Close();
    cnn.Open();
    EXPECT_EQ(sentWhile([&] { EXPECT_EQ(columns(), four); }), 1);
    Exec(QStringLiteral("DROP TABLE sc_goods"));
}

TEST_F(QorSchemaCacheTest, AnotherDatabaseHasItsOwnColumns)
{
    const QString other = DatabaseName() + QStringLiteral("_sc");
    CreateProgramDatabase(other);
    Exec(QStringLiteral("CREATE TABLE sc_goods (ID INT PRIMARY KEY); CREATE TABLE `%1`.sc_goods (ID INT PRIMARY KEY, CODE INT)")
             .arg(other));
    EXPECT_EQ(columns(), QStringList{QStringLiteral("ID")});
    cnn.Native().SelectDatabase(other);
    EXPECT_EQ(columns(), (QStringList{QStringLiteral("ID"), QStringLiteral("CODE")}));
    cnn.Native().SelectDatabase(DatabaseName());
    EXPECT_EQ(columns(), QStringList{QStringLiteral("ID")});
    Exec(QStringLiteral("DROP TABLE sc_goods"));
    DropProgramDatabase(other);
}

} // namespace
