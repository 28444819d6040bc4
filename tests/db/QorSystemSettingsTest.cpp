/*
 * Stores and reads settings in tblsystem through SetSystemValue and GetSystemValue on a live
 * database, and checks the resulting rows with plain SQL beside the two functions. The tests cover
 * the default for an absent value, one row per code, text full of SQL quoting characters, and
 * texts too long for their column. The expected counts rely on starting with none of the tested
 * codes stored.
 */
#include "UserTablesFixture.h"
#include "db/QorSystemSettings.h"

#include <gtest/gtest.h>

using namespace qortest;

namespace {

class QorSystemSettingsTest : public UserTablesFixture
{
protected:
    // The code goes into the SQL text unescaped, so pass only codes without quotes or backslashes.
    int rows(const QString &code)
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM tblsystem WHERE CODE = '%1'").arg(code)).toInt();
    }
};

} // namespace

TEST_F(QorSystemSettingsTest, MissingOrNullValueGivesTheDefault)
{
    Exec(QStringLiteral("INSERT INTO tblsystem (CODE, NAME, VALUE) VALUES ('NULLED', 'NULLED', NULL), ('EMPTY', 'EMPTY', '')"));
    EXPECT_EQ(GetSystemValue(cnn, QStringLiteral("APPROVETRANS"), QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(GetSystemValue(cnn, QStringLiteral("NULLED"), QStringLiteral("d")), QStringLiteral("d"));
    // An empty string counts as a stored value, so the default "d" is not used.
    EXPECT_EQ(GetSystemValue(cnn, QStringLiteral("EMPTY"), QStringLiteral("d")), QString());
}

TEST_F(QorSystemSettingsTest, OneRowPerCodeWhateverIsStored)
{
    SetSystemValue(cnn, QStringLiteral("APPROVETRANS"), QStringLiteral("1"));
    // MySQL can report zero affected rows for an UPDATE that changes nothing; taking that for a
    // missing row would insert a duplicate here.
    SetSystemValue(cnn, QStringLiteral("APPROVETRANS"), QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("APPROVETRANS")), 1) << "storing the same value again adds no row";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM tblsystem WHERE CODE = 'APPROVETRANS'")).toString(),
              QStringLiteral("APPROVETRANS"));

    SetSystemValue(cnn, QStringLiteral("APPROVETRANS"), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("APPROVETRANS")), 1);
    EXPECT_EQ(GetSystemValue(cnn, QStringLiteral("APPROVETRANS"), QStringLiteral("x")), QStringLiteral("0"));
}

TEST_F(QorSystemSettingsTest, QuotesAndBackslashesAreStoredAsGiven)
{
    // After C++ escaping the code is K'\1: a quote that would end an SQL literal and a backslash
    // that MySQL reads as an escape.
    const QString code = QStringLiteral("K'\\1");
    const QString value = QStringLiteral("C:\\dữ liệu\\'a' OR '1'='1");
    SetSystemValue(cnn, code, value);
    SetSystemValue(cnn, QStringLiteral("OTHER"), QStringLiteral("o"));
    EXPECT_EQ(GetSystemValue(cnn, code, QString()), value);
    EXPECT_EQ(GetSystemValue(cnn, QStringLiteral("OTHER"), QString()), QStringLiteral("o"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblsystem")).toInt(), 2);
}

// A value or a code the columns cannot hold whole is refused with the column named, and
// nothing is stored: neither a cut value nor a row under a cut code.
TEST_F(QorSystemSettingsTest, WhatTheColumnsCannotHoldIsRefusedWhole)
{
    SetSystemValue(cnn, QStringLiteral("REPORTTITLE"), QStringLiteral("cũ"));
    const QString longValue = QString(300, u'ơ');
    try {
        SetSystemValue(cnn, QStringLiteral("REPORTTITLE"), longValue);
        ADD_FAILURE() << "a 300-character value was taken";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Không lưu được giá trị của cột \"VALUE\"")))
            << e.what();
    }
    EXPECT_EQ(GetSystemValue(cnn, QStringLiteral("REPORTTITLE"), QString()), QStringLiteral("cũ"));
    EXPECT_THROW(SetSystemValue(cnn, QStringLiteral("NEWTITLE"), longValue), dac::DbError);
    EXPECT_EQ(rows(QStringLiteral("NEWTITLE")), 0) << "the row of a refused value stays out";

    const QString longCode = QStringLiteral("INVOICEPRINTMODE_2"); // 18 characters, the column holds 15
    try {
        SetSystemValue(cnn, longCode, QStringLiteral("1"));
        ADD_FAILURE() << "an 18-character code was taken";
    } catch (const qor::Error &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Không lưu được thiết lập \"INVOICEPRINTMODE_2\": mã dài 18 ký tự, quá độ rộng "
                                           "15 ký tự của cột \"CODE\"."));
    }
    // The prefix search also finds a row under the code cut to 15 characters, INVOICEPRINTMOD,
    // which a search for the full code would miss.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblsystem WHERE CODE LIKE 'INVOICEPRINT%'")).toInt(), 0);

    // Inside the caller's transaction the refusal leaves the transaction to the caller.
    cnn.StartTransaction();
    SetSystemValue(cnn, QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_THROW(SetSystemValue(cnn, QStringLiteral("REPORTTITLE"), longValue), dac::DbError);
    // Had the refused call committed, A would outlive the rollback below; had it rolled back, the
    // transaction would already be closed.
    EXPECT_TRUE(cnn.InTransaction());
    cnn.Rollback();
    EXPECT_EQ(rows(QStringLiteral("A")), 0);
}
