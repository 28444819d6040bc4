/*
 * Pins down how values, names and id lists are prepared before they go into SQL text. SqlEscape
 * rewrites what it is given, while SqlIdent and SqlIdList hand back an accepted value or throw
 * qor::Error. IsEmptyIdList throws on the same malformed lists as SqlIdList, so a bad list is
 * never reported as merely empty or filled.
 */
#include "util/SqlGuards.h"

#include "platform/core/QorError.h"

#include <gtest/gtest.h>

TEST(SqlGuards, EscapeWritesEverySpecialCharacterAsABackslashEscape)
{
    // Plain letters stand between the seven special characters, so each escape can be told apart
    // in the result; 0x1A, for one, becomes \Z.
    const QString special = QStringLiteral("a\\b'c\"d") + QChar(u'\0') + QStringLiteral("e\nf\rg") + QChar(0x1A);
    EXPECT_EQ(SqlEscape(special), QStringLiteral("a\\\\b\\'c\\\"d\\0e\\nf\\rg\\Z"));
    // Ordinary text, Vietnamese and percent signs included, comes back byte for byte.
    for (const QString &plain : {QString(), QStringLiteral("Công ty TNHH Hoàng Hà"), QStringLiteral("50% giảm; -- x")})
        EXPECT_EQ(SqlEscape(plain), plain);
}

TEST(SqlGuards, IdentAcceptsOnlyPlainNamesUpTo64Characters)
{
    // 64 characters is the longest name accepted; the 65 in the list below is the first length
    // refused.
    for (const QString &ok : {QStringLiteral("tblinvoiceheader"), QStringLiteral("CODE_FIRSTSTR"),
                              QStringLiteral("a$1"), QString(64, u'x')})
        EXPECT_EQ(SqlIdent(ok), ok);
    for (const QString &bad : {QString(), QString(65, u'x'), QStringLiteral("tbl`x"), QStringLiteral("a b"),
                               QStringLiteral("t;DROP TABLE x"), QStringLiteral("db.t"), QStringLiteral("bảng"),
                               QStringLiteral("CODE'")}) {
        try {
            SqlIdent(bad);
            ADD_FAILURE() << "accepted " << bad.toStdString();
        } catch (const qor::Error &e) {
            // Only the start of the message is fixed, which leaves its remainder free to change.
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Tên bảng hoặc cột không hợp lệ"))) << e.what();
        }
    }
}

TEST(SqlGuards, IdListIsNormalisedOrRefused)
{
    const std::vector<std::pair<QString, QString>> good{
        {QStringLiteral("1,2,3"), QStringLiteral("1,2,3")},
        {QStringLiteral(" 1 , -2 ,3 "), QStringLiteral("1,-2,3")},
        {QStringLiteral("\t42\n"), QStringLiteral("42")},
        {QString(), QString()},
        {QStringLiteral("   "), QString()},
    };
    for (const auto &[in, out] : good)
        EXPECT_EQ(SqlIdList(in), out) << in.toStdString();
    EXPECT_TRUE(IsEmptyIdList(QStringLiteral(" ")));
    // 0 counts as an id, so this list is not empty.
    EXPECT_FALSE(IsEmptyIdList(QStringLiteral("0")));

    // Blanks may surround an item but not split it or part the sign from its digits. The last
    // entry is an Arabic-Indic one: a digit in Unicode, yet refused.
    for (const QString &bad : {QStringLiteral("1,2);DROP TABLE x"), QStringLiteral("1,,2"), QStringLiteral("1,"),
                               QStringLiteral(",1"), QStringLiteral("a"), QStringLiteral("1 2"), QStringLiteral("- 1"),
                               QStringLiteral("1.5"), QStringLiteral("0x10"), QStringLiteral("١")}) {
        EXPECT_THROW(SqlIdList(bad), qor::Error) << bad.toStdString();
        EXPECT_THROW(IsEmptyIdList(bad), qor::Error) << bad.toStdString();
    }
}
