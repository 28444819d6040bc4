/*
 * Builds the text of a payment QR code, or the link to a ready picture of it, from one transfer
 * input. For the text, the account is cleaned, currency and bank are filled in from defaults and
 * tables, and the values are then nested as tag, length and value items. The checksum comes last
 * because it covers everything before it. The link takes the input as it stands, without any table
 * lookup.
 */
#include "reports/engine/qrcode/QorNapasPayload.h"
#include "controls/QorStripDiacritics.h"
#include "platform/core/QorError.h"
#include "reports/engine/qrcode/QorBankTables.h"
#include "util/QorFormat.h"
#include "util/QorNetwork.h"

namespace {

const QString napasNetworkId = QStringLiteral("A000000727");
// Item 62 holds the note as item 08: four characters of tag and length less than its own limit.
constexpr int maxNoteLength = 99 - 4;

// Plain printable ASCII: marks stripped from letters, any other character outside it dropped
// (a control character becomes a blank).
QString payloadText(const QString &text)
{
    QString ascii;
    // Marks are stripped before the range test, otherwise an accented letter would be dropped
    // whole instead of keeping its base letter.
    for (QChar c : StripDiacritics(text)) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            ascii += c;
        else if (c.unicode() < 0x20)
            ascii += QLatin1Char(' ');
    }
    return ascii;
}

// The general float-to-text form with '.' as the decimal separator, whatever the program's.
QString amountText(double amount)
{
    QString text = FloatToStr(amount);
    // With a comma as the program's separator, "1500,5" becomes "1500.5".
    text.replace(FormatSettings().DecimalSeparator, QLatin1Char('.'));
    return text;
}

// Fills BankBin (and the bank's code and short name) from the bank table.
void resolveBank(TQorNapas247Input &input)
{
    // A BIN that was given wins, and code and short name then stay as they are.
    if (!input.BankBin.trimmed().isEmpty())
        return;
    input.BankCode = input.BankCode.trimmed().toUpper();
    const QString shortName = input.BankShortName.trimmed();
    QString bin;
    // The code is tried first; the short name is used only when the code is empty or finds no row.
    int row = input.BankCode.isEmpty() ? -1 : FindBankInfo(input.BankCode, {bcCode}, bin, bcBin);
    if (row < 0 && !shortName.isEmpty()) {
        // A short name that starts with a digit is taken as the BIN itself, with no table lookup.
        if (shortName[0] >= u'0' && shortName[0] <= u'9')
            input.BankBin = shortName;
        else
            row = FindBankInfo(shortName, {bcShortName, bcCode}, bin, bcBin);
    }
    // The table's own spelling replaces what was given, so code, short name and BIN belong to the
    // same row.
    if (row >= 0) {
        input.BankBin = bin;
        input.BankCode = BankInfoCell(row, bcCode);
        input.BankShortName = BankInfoCell(row, bcShortName);
    }
}

// Without a currency the input becomes VND, 704 and VN, even if a country was given. VND without a
// number is completed the same way. Another currency without a number leaves here unresolved and
// is looked up in the currency table later.
void resolveCurrency(TQorNapas247Input &input)
{
    if (input.CurrCode.isEmpty()) {
        input.CurrCode = QStringLiteral("VND");
        input.CurrCodeNum = QStringLiteral("704");
        input.CountryCode = QStringLiteral("VN");
    }
    if (input.CountryCode.isEmpty())
        input.CountryCode = QStringLiteral("VN");
    if (input.CurrCodeNum.isEmpty() && input.CurrCode == QLatin1String("VND")) {
        input.CurrCodeNum = QStringLiteral("704");
        input.CountryCode = QStringLiteral("VN");
    }
}

} // namespace

// Tag 58 with value VN gives "5802VN". With the default limit a value of 120 characters is written
// as length 99 and its first 99 characters, so the length still matches what follows.
QString MakeTLV(const QString &tag, const QString &value, int fixedLength, int maxLength)
{
    if (value.isEmpty())
        return QString();
    QString cut = value;
    qsizetype length = fixedLength != 0 ? fixedLength : value.size();
    if (maxLength > 0 && maxLength < length) {
        cut = value.left(maxLength);
        if (fixedLength == 0)
            length = cut.size();
    }
    return tag + QStringLiteral("%1").arg(length, 2, 10, QLatin1Char('0')) + cut;
}

// The second item is itself a pair of items, BIN and account, so its length counts their tags and
// lengths too.
QString MakeNapasAccountInfo(const QString &bankBin, const QString &accountCode, bool isCardNumber)
{
    return MakeTLV(QStringLiteral("00"), napasNetworkId)
           + MakeTLV(QStringLiteral("01"), MakeTLV(QStringLiteral("00"), bankBin) + MakeTLV(QStringLiteral("01"), accountCode))
           + MakeTLV(QStringLiteral("02"), NapasServiceCode(isCardNumber));
}

QString CleanNapasContent(const QString &text)
{
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    // Both ends move inwards and stop when they meet, so a text of blanks alone gives an empty
    // one.
    qsizetype first = 0, last = line.size();
    while (first < last && line[first].unicode() <= 0x20)
        ++first;
    while (last > first && line[last - 1].unicode() <= 0x20)
        --last;
    return line.mid(first, last - first);
}

// Each byte enters at the high end and leaves bit by bit, highest first; the polynomial is applied
// whenever the bit shifted out is 1. The ASCII text "123456789" gives 0x29B1.
quint16 CalcCRC16(const QByteArray &bytes)
{
    quint16 crc = 0xFFFF;
    for (char byte : bytes) {
        crc ^= quint16(quint8(byte)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

// The input is taken by value, so cleaning and completing it here does not reach the caller's
// copy.
QString GenNapas247Text(TQorNapas247Input input)
{
    // Cleaning comes before the test, so an account made only of dropped characters counts as
    // missing.
    input.AccountCode = payloadText(input.AccountCode).trimmed();
    if (input.AccountCode.isEmpty())
        throw qor::Error(QStringLiteral("Account is incorrect."));
    resolveCurrency(input);
    resolveBank(input);
    input.BankBin = payloadText(input.BankBin).trimmed();
    if (input.BankBin.isEmpty())
        throw qor::Error(QStringLiteral("BIN is incorrect."));
    if (input.Content.isEmpty())
        input.Content = QStringLiteral(" ");
    // The table row also replaces the country. If the currency is not found, the number stays
    // empty and item 53 is left out.
    if (input.CurrCodeNum.isEmpty() && !input.CurrCode.isEmpty()) {
        QString number;
        const int row = FindCurrencyInfo(input.CurrCode.trimmed(), cuCode, cuNumber, number);
        if (row >= 0) {
            input.CurrCodeNum = number;
            input.CountryCode = CurrencyInfoCell(row, cuCountry);
        }
    }

    // A value cut to fit its item would leave the items inside it with wrong lengths: an account
    // too long for item 38 is refused, and the note is cut so that item 62 keeps it whole.
    const QString accountInfo = MakeNapasAccountInfo(input.BankBin, input.AccountCode, input.IsCardNumber);
    // With a six-digit BIN the fixed parts take 44 characters, so an account may have up to 55. An
    // account long enough to be cut inside an inner item still ends above 99 here and is refused.
    if (accountInfo.size() > 99)
        throw qor::Error(QStringLiteral("Account is incorrect."));
    // Line breaks become one blank before the letters are reduced to ASCII.
    const QString note = CleanNapasContent(payloadText(CleanNapasContent(input.Content))).left(maxNoteLength);

    QString text = MakeTLV(QStringLiteral("00"), QStringLiteral("01"))
                   + MakeTLV(QStringLiteral("01"), QStringLiteral("12"))
                   + MakeTLV(QStringLiteral("38"), accountInfo)
                   + MakeTLV(QStringLiteral("53"), payloadText(input.CurrCodeNum).trimmed());
    // A zero amount leaves item 54 out.
    if (input.Amount != 0)
        text += MakeTLV(QStringLiteral("54"), amountText(input.Amount));
    // A note that is empty after cleaning gives no item 08, and item 62 then disappears as well.
    text += MakeTLV(QStringLiteral("58"), payloadText(input.CountryCode).trimmed())
            + MakeTLV(QStringLiteral("62"), MakeTLV(QStringLiteral("08"), note));
    // The checksum also covers its own tag and length, so these are appended before it is
    // calculated. Its value is padded to four digits: 0x1A is written as 001A.
    text += QLatin1String("6304");
    return text + QStringLiteral("%1").arg(CalcCRC16(text.toUtf8()), 4, 16, QLatin1Char('0')).toUpper();
}

// The path joins short name, account and template word with hyphens. The short name must already
// be filled in, as no bank is looked up here.
QString GetQRImageLink(const TQorNapas247Input &input, TQorQRType type, const QString &host)
{
    QString link = host + QLatin1String("/image/") + URLEncode(input.BankShortName) + QLatin1Char('-')
                   + URLEncode(input.AccountCode.trimmed()) + QLatin1Char('-') + QRTypeTemplate(type)
                   + QLatin1String(".jpg");
    // Zero or empty values are left out, and without any value the question mark goes too.
    QStringList query;
    if (input.Amount != 0)
        query << QLatin1String("amount=") + URLEncode(amountText(input.Amount));
    if (!input.Content.isEmpty())
        query << QLatin1String("addInfo=") + URLEncode(input.Content);
    if (!input.Owner.isEmpty())
        query << QLatin1String("accountName=") + URLEncode(input.Owner);
    if (!query.isEmpty())
        link += QLatin1Char('?') + query.join(QLatin1Char('&'));
    return link;
}
