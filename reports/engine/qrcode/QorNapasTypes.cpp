/*
 * Translates between QR types and template words, and picks the service code for a card or an
 * account.
 */
#include "reports/engine/qrcode/QorNapasTypes.h"
#include <array>

namespace {
// The type's number is the index here, so the order must follow TQorQRType.
const std::array<const char *, 4> templateWords = {"qr_only", "compact", "compact2", "print"};
}

QString QRTypeTemplate(TQorQRType type)
{
    return QString::fromLatin1(templateWords.at(size_t(type)));
}

TQorQRType QRTypeFromTemplate(const QString &word)
{
    for (size_t i = 0; i < templateWords.size(); ++i)
        if (word.trimmed().compare(QLatin1String(templateWords[i]), Qt::CaseInsensitive) == 0)
            return TQorQRType(i);
    // An unknown or empty word falls back to this type.
    return qrQr_only;
}

QString NapasServiceCode(bool isCardNumber)
{
    return isCardNumber ? QStringLiteral("QRIBFTTC") : QStringLiteral("QRIBFTTA");
}
