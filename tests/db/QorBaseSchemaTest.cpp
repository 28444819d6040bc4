// The base schema of a new company database and its structure record.
#include "support/SchemaManifest.h"
#include "support/TemplateDatabase.h"

#include "db/QorDBInfo.h"

#include <gtest/gtest.h>

using namespace qortest;

class BaseSchema : public TemplateDatabase
{
};

TEST_F(BaseSchema, MatchesTheManifest)
{
    // Both calls return their findings as a list. Comparing it with an empty one, instead of
    // testing isEmpty(), lets a failure print the differences themselves.
    EXPECT_EQ(SchemaDifferences(Admin(), QStringLiteral("base")), QStringList());
    EXPECT_EQ(RowDifferences(Admin(), QStringLiteral("base")), QStringList());
}

TEST_F(BaseSchema, KeepsTextsByteForByte)
{
    // Trailing blanks of identifiers and one stored backslash in template paths.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM tblpanel WHERE ID = 2")).toString(), QStringLiteral("Danh mục chi phí "));
    // The C++ escape is a single backslash, so a row stored with two of them fails.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FILE FROM tblreportinvoice WHERE ID = 4")).toString(),
              QStringLiteral("reports\\QorPHIEUXK.fr3"));
}

TEST_F(BaseSchema, ReadDBInfoReadsTheStructureRecord)
{
    auto cnn = OpenConnection();
    TQorDBInfo info;
    ASSERT_TRUE(ReadDBInfo(*cnn, QorAppCode(), 0, info));
    EXPECT_EQ(info.VERSION, QStringLiteral("1.0.0.0"));
    EXPECT_EQ(info.APPCODE, QStringLiteral("1000"));
    EXPECT_EQ(info.APPVERSION, QStringLiteral("1.0.0.0"));
    EXPECT_EQ(info.DATE.date(), QDate(2012, 9, 24));

    EXPECT_TRUE(ReadDBInfo(*cnn, QorAppCode(), 1, info));
    EXPECT_EQ(info.COMMAPNY, QStringLiteral("Công ty của bạn"));
    EXPECT_FALSE(ReadDBInfo(*cnn, QorAppCode(), 99, info)) << "an unknown company";
    EXPECT_FALSE(ReadDBInfo(*cnn, QStringLiteral("2000"), 0, info)) << "another program's code";
    // Spliced into the SQL text, this code would close its literal and add a condition true for
    // each row, so the 1000 record would be found.
    EXPECT_FALSE(ReadDBInfo(*cnn, QStringLiteral("1000' OR '1'='1"), 0, info)) << "the code is a value only";
}

TEST_F(BaseSchema, ReadDBInfoMakesAMissingRecordOnlyWhereTheVoucherTablesAre)
{
    auto cnn = OpenConnection();
    // Just the record's table goes. The voucher tables stay, which is what allows ReadDBInfo to
    // make it again, with one row at version 1.0.0.0.
    Exec(QStringLiteral("DROP TABLE tbldbinfo"));
    TQorDBInfo info;
    ASSERT_TRUE(ReadDBInfo(*cnn, QorAppCode(), 0, info));
    EXPECT_EQ(info.VERSION, QStringLiteral("1.0.0.0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tbldbinfo")).toInt(), 1);
    EXPECT_TRUE(CreateDBInfoTable(*cnn)) << "a second call finds the table and adds nothing";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tbldbinfo")).toInt(), 1);

    const QString other = DatabaseName() + QStringLiteral("_x");
    Exec(QStringLiteral("CREATE DATABASE `%1`").arg(other));
    // This database is empty, with no voucher tables to go by: the read must fail, and the count
    // of 0 shows that it left no table behind.
    cnn->Native().SelectDatabase(other);
    EXPECT_FALSE(ReadDBInfo(*cnn, QorAppCode(), 0, info));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1'").arg(other)).toInt(), 0);
    // cnn still has this database selected, so a query added below must select another one first.
    Exec(QStringLiteral("DROP DATABASE `%1`").arg(other));
}
