// Which texts change a schema, so that what was read of it is read again: a table, view or
// database defined, altered, renamed or dropped, or another database chosen; a temporary table,
// rows and the words inside quotes do not.
#include "platform/dac/SchemaChanges.h"

#include <gtest/gtest.h>

TEST(SchemaChanges, TextsThatChangeASchemaAndTextsThatDoNot)
{
    const struct
    {
        const char *sql;
        bool changes;
    } cases[] = {
        {"ALTER TABLE tblinventory ADD COLUMN NOTE INT", true},
        {"create table x (a int)", true},
        {"  /* a note */ RENAME TABLE a TO b", true},
        {"DROP VIEW v", true},
        {"CREATE OR REPLACE VIEW v AS SELECT 1", true},
        {"USE `other`", true},
        {"UPDATE t SET NAME = 'DROP'; ALTER TABLE t ENGINE=InnoDB", true},
        {"CREATE TEMPORARY TABLE tmp (a int)", false},
        {"DROP TEMPORARY TABLE IF EXISTS tmp", false},
        {"SELECT 'ALTER TABLE t' AS x", false},
        {"INSERT INTO t VALUES ('x; CREATE TABLE y (a int)')", false},
        {"SELECT USER_ID, CREATEDTIME FROM tblinvoiceheader", false},
        {"UPDATE tblinvoiceheader SET STATUS_ID = 3 WHERE ID IN (1, 2)", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dac::ChangesSchema(QString::fromUtf8(c.sql)), c.changes) << c.sql;
}

TEST(SchemaChanges, OnlyAChangeIsCounted)
{
    const std::uint64_t before = dac::SchemaChanges();
    dac::NoteSchemaChange(QStringLiteral("SELECT 1"));
    dac::NoteSchemaChange(QStringLiteral("CREATE TEMPORARY TABLE tmp (a int)"));
    EXPECT_EQ(dac::SchemaChanges(), before);
    dac::NoteSchemaChange(QStringLiteral("ALTER TABLE t ADD b INT"));
    EXPECT_EQ(dac::SchemaChanges(), before + 1);
}
