#include "UserTablesFixture.h"
#include "db/QorSystemSettings.h"

#include <gtest/gtest.h>

using namespace qortest;

namespace {

class QorSystemSettingsTest : public UserTablesFixture
{
protected:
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
    EXPECT_EQ(GetSystemValue(cnn, QStringLiteral("EMPTY"), QStringLiteral("d")), QString());
}

TEST_F(QorSystemSettingsTest, OneRowPerCodeWhateverIsStored)
{
    SetSystemValue(cnn, QStringLiteral("APPROVETRANS"), QStringLiteral("1"));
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
    const QString code = QStringLiteral("K'\\1");
    const QString value = QStringLiteral("C:\\dữ liệu\\'a' OR '1'='1");
    SetSystemValue(cnn, code, value);
    SetSystemValue(cnn, QStringLiteral("OTHER"), QStringLiteral("o"));
    EXPECT_EQ(GetSystemValue(cnn, code, QString()), value);
    EXPECT_EQ(GetSystemValue(cnn, QStringLiteral("OTHER"), QString()), QStringLiteral("o"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblsystem")).toInt(), 2);
}
