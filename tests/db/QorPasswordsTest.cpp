/*
 * Checks the stored form of a password and how it is verified. A hash is one text of four parts
 * joined by "$": algorithm, iteration count, salt and key, the last two in Base64. A stored value
 * that does not have this form is compared as clear text and reported as needing a rehash.
 */
#include "db/QorPasswords.h"

#include <gtest/gtest.h>

TEST(QorPasswordsTest, HashFormatAndCheck)
{
    // The password holds a "$" itself, yet the hash still splits into four parts, since the
    // password is not part of it.
    const QString password = QStringLiteral("Mật khẩu $1");
    const QString hash = HashPassword(password, 1000);
    const QStringList parts = hash.split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], QStringLiteral("pbkdf2-sha256"));
    EXPECT_EQ(parts[1], QStringLiteral("1000"));
    EXPECT_EQ(QByteArray::fromBase64(parts[2].toLatin1()).size(), 16);
    EXPECT_EQ(QByteArray::fromBase64(parts[3].toLatin1()).size(), 32);
    EXPECT_NE(HashPassword(password, 1000), hash) << "every hash has its own salt";

    EXPECT_TRUE(IsPasswordHash(hash));
    EXPECT_FALSE(PasswordNeedsRehash(hash));
    EXPECT_TRUE(VerifyPassword(password, hash));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("mật khẩu $1"), hash));
    // The stored text does not serve as its own password, unlike a clear value in the next test.
    EXPECT_FALSE(VerifyPassword(hash, hash));
    EXPECT_TRUE(IsPasswordHash(HashPassword(QString(), 1000)));
    EXPECT_TRUE(VerifyPassword(QString(), HashPassword(QString(), 1000)));
}

TEST(QorPasswordsTest, AnythingElseIsAClearPassword)
{
    const QString hash = HashPassword(QStringLiteral("x"), 1000);
    const QStringList parts = hash.split(QLatin1Char('$'));
    // Each entry after the first two spoils one thing in a good hash: a missing key, a count of
    // zero, a count that is no number, a salt that is not Base64, another algorithm name.
    const QString notHashes[] = {
        QString(),
        QStringLiteral("secret"),
        QStringLiteral("pbkdf2-sha256$1000$") + parts[2],
        QStringLiteral("pbkdf2-sha256$0$") + parts[2] + u'$' + parts[3],
        QStringLiteral("pbkdf2-sha256$abc$") + parts[2] + u'$' + parts[3],
        QStringLiteral("pbkdf2-sha256$1000$!!$") + parts[3],
        QStringLiteral("pbkdf2-sha1$1000$") + parts[2] + u'$' + parts[3],
    };
    for (const QString &value : notHashes) {
        EXPECT_FALSE(IsPasswordHash(value)) << qPrintable(value);
        EXPECT_TRUE(PasswordNeedsRehash(value)) << qPrintable(value);
        EXPECT_TRUE(VerifyPassword(value, value)) << qPrintable(value);
        EXPECT_FALSE(VerifyPassword(value + u'x', value)) << qPrintable(value);
    }
}
