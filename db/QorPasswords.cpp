/*
 * Turns a password into a text that can be stored, and checks a typed password against such a
 * text. HashPassword draws a salt, derives the key and joins scheme, count, salt and key with "$";
 * parseHash takes the text apart again. Its answer alone decides whether VerifyPassword derives a
 * key or compares clear text, so the writing and the parsing must change together.
 */
#include "db/QorPasswords.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

constexpr QLatin1StringView Scheme("pbkdf2-sha256");
constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;
// A stored count above this is not one we wrote; refusing it keeps a damaged row from tying up
// the sign-in for minutes.
constexpr int MaxIterations = 10'000'000;

struct ParsedHash
{
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool decodeBase64(const QString &text, QByteArray &out)
{
    const auto r = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Empty bytes are refused too: a stored key of no bytes would ask for a derived key of no
    // bytes, and the two would match for any password.
    if (!r || r.decoded.isEmpty())
        return false;
    out = r.decoded;
    return true;
}

bool parseHash(const QString &stored, ParsedHash &out)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != Scheme)
        return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    if (!ok || out.iterations < 1 || out.iterations > MaxIterations)
        return false;
    return decodeBase64(parts[2], out.salt) && decodeBase64(parts[3], out.key);
}

QByteArray deriveKey(const QString &password, const QByteArray &salt, int iterations, int length)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, quint64(length));
}

bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QString HashPassword(const QString &APassword, int AIterations)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    // The generator fills 32-bit words, here 16 / 4 = 4 of them, so SaltBytes must stay a multiple
    // of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), SaltBytes / 4);
    const QByteArray key = deriveKey(APassword, salt, AIterations, KeyBytes);
    return Scheme + QLatin1Char('$') + QString::number(AIterations) + QLatin1Char('$')
           + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(key.toBase64());
}

bool IsPasswordHash(const QString &AStored)
{
    ParsedHash h;
    return parseHash(AStored, h);
}

bool VerifyPassword(const QString &ATyped, const QString &AStored)
{
    ParsedHash h;
    if (!parseHash(AStored, h))
        return ATyped == AStored;
    // The stored key's own length is the length derived, so a key that is not KeyBytes long can
    // still match.
    return equalInConstantTime(deriveKey(ATyped, h.salt, h.iterations, int(h.key.size())), h.key);
}
