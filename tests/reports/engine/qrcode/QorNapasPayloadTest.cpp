/*
 * Checks the text of a bank transfer code and the tables it draws on. Fixed payloads pin the exact
 * bytes, then a table of inputs is built into payloads and taken apart again by a separate reader,
 * level by level, so that a mistake in the builder can't hide in its own checks. Further tests
 * cover refused input, the item builder, the picture link and the bank and currency look-ups. The
 * tests share no state and can run in any order.
 */
#include "TlvReader.h"
#include "platform/core/QorError.h"
#include "reports/engine/qrcode/QorBankTables.h"
#include "reports/engine/qrcode/QorNapasPayload.h"
#include <gtest/gtest.h>

namespace {

// Fields left unset keep their defaults, which give dong (704), country VN, an account rather than
// a card, and neither amount nor note.
TQorNapas247Input transfer(const QString &shortName, const QString &account)
{
    TQorNapas247Input input;
    input.BankShortName = shortName;
    input.AccountCode = account;
    return input;
}

// The second payload differs from the first by items 54 and 62, and therefore also in its CRC. In
// both, item 38 is 54 long: 14 for the identifier, 28 for the bank and account, 12 for the
// service.
TEST(NapasPayloadTest, ExamplesByteForByte)
{
    TQorNapas247Input input = transfer(QStringLiteral("Vietcombank"), QStringLiteral("0123456789"));
    EXPECT_EQ(GenNapas247Text(input),
              QStringLiteral("00020101021238540010A00000072701240006970436011001234567890208QRIBFTTA53037045802VN630459B0"));
    input.Amount = 2500000;
    input.Content = QStringLiteral("Thanh toan HD 12");
    EXPECT_EQ(GenNapas247Text(input), QStringLiteral("00020101021238540010A00000072701240006970436011001234567890208QRIBFTTA"
                                                     "5303704540725000005802VN62200816Thanh toan HD 126304734A"));
    // 0x29B1 is the well-known check value of CRC-16/CCITT-FALSE for these nine digits.
    EXPECT_EQ(CalcCRC16("123456789"), 0x29B1);
}

// One input and what the reader should find in its payload. An empty currency, amount or note
// means that the item must be absent, not present with no value.
struct PayloadCase
{
    const char *name;
    TQorNapas247Input input;
    QString bin, account, service, currency, amount, country, note;
};

TEST(NapasPayloadTest, ItemsReadBackByAnIndependentReader)
{
    // The input is taken by value, so each case changes its own copy and vcb stays as it was for
    // the next one.
    auto with = [](TQorNapas247Input in, auto change) {
        change(in);
        return in;
    };
    const TQorNapas247Input vcb = transfer(QStringLiteral("Vietcombank"), QStringLiteral("0123456789"));
    const QString longNote = QString(120, QLatin1Char('x'));
    // Several cases settle which value wins: a given BIN is used although the name "Nobody" is
    // unknown, and a BIN typed as the short name is still found. A currency outside the table
    // drops item 53 and leaves the country at VN. The long note keeps 95 of its 120 letters,
    // because item 62 holds at most 99 and the inner tag and length take 4.
    const PayloadCase cases[] = {
        {"by code, lower case", with(vcb, [](auto &i) { i.BankShortName.clear(); i.BankCode = "vcb"; }),
         "970436", "0123456789", "QRIBFTTA", "704", "", "VN", ""},
        {"short name taken as BIN", with(vcb, [](auto &i) { i.BankShortName = "970436"; }),
         "970436", "0123456789", "QRIBFTTA", "704", "", "VN", ""},
        {"BIN given", with(vcb, [](auto &i) { i.BankShortName = "Nobody"; i.BankBin = "970422"; }),
         "970422", "0123456789", "QRIBFTTA", "704", "", "VN", ""},
        {"card with amount", with(vcb, [](auto &i) { i.BankShortName = "mbbank"; i.IsCardNumber = true; i.Amount = 1500000; }),
         "970422", "0123456789", "QRIBFTTC", "704", "1500000", "VN", ""},
        {"yen", with(vcb, [](auto &i) { i.CurrCode = "JPY"; }), "970436", "0123456789", "QRIBFTTA", "392", "", "JP", ""},
        {"dollar has no number", with(vcb, [](auto &i) { i.CurrCode = "USD"; }),
         "970436", "0123456789", "QRIBFTTA", "", "", "VN", ""},
        {"yuan keeps RC", with(vcb, [](auto &i) { i.CurrCode = "cny"; i.Amount = 1234.5; }),
         "970436", "0123456789", "QRIBFTTA", "156", "1234.5", "RC", ""},
        {"two-line note", with(vcb, [](auto &i) { i.Content = "  Dong 1\r\nDong 2 \r\n"; }),
         "970436", "0123456789", "QRIBFTTA", "704", "", "VN", "Dong 1 Dong 2"},
        {"marks stripped", with(vcb, [](auto &i) { i.Content = QStringLiteral("Thanh toán hóa đơn Đợt 2"); i.AccountCode = " 0123456789 "; }),
         "970436", "0123456789", "QRIBFTTA", "704", "", "VN", "Thanh toan hoa don Dot 2"},
        {"long note cut to fit", with(vcb, [&](auto &i) { i.Content = longNote; }),
         "970436", "0123456789", "QRIBFTTA", "704", "", "VN", longNote.left(95)},
    };
    for (const PayloadCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString payload = GenNapas247Text(c.input);
        const auto items = ReadTlv(payload);
        ASSERT_TRUE(items.has_value()) << payload.toStdString();
        // Every item in its place, closed by the CRC over all before it.
        QStringList expectedTags{"00", "01", "38"};
        if (!c.currency.isEmpty())
            expectedTags << "53";
        if (!c.amount.isEmpty())
            expectedTags << "54";
        expectedTags << "58";
        if (!c.note.isEmpty())
            expectedTags << "62";
        expectedTags << "63";
        // The order of the tags is compared as well as their presence. This also tells a missing
        // item from an empty one, which the value checks below can't, since TlvValue gives an
        // empty text for both.
        EXPECT_EQ(TlvTags(*items), expectedTags);
        EXPECT_EQ(TlvValue(*items, "00"), "01");
        EXPECT_EQ(TlvValue(*items, "01"), "12");
        EXPECT_EQ(TlvValue(*items, "53"), c.currency);
        EXPECT_EQ(TlvValue(*items, "54"), c.amount);
        EXPECT_EQ(TlvValue(*items, "58"), c.country);
        // Just the four CRC digits are cut off; the "6304" before them is part of what the CRC
        // covers.
        EXPECT_EQ(TlvValue(*items, "63"), CrcOf(payload.chopped(4).toUtf8()));

        // Item 38 is itself a list of items, and its item 01 is one more list, holding the BIN and
        // the account, so the reader is run once per level.
        const auto account = ReadTlv(TlvValue(*items, "38"));
        ASSERT_TRUE(account.has_value());
        EXPECT_EQ(TlvTags(*account), (QStringList{"00", "01", "02"}));
        EXPECT_EQ(TlvValue(*account, "00"), "A000000727");
        EXPECT_EQ(TlvValue(*account, "02"), c.service);
        const auto beneficiary = ReadTlv(TlvValue(*account, "01"));
        ASSERT_TRUE(beneficiary.has_value());
        EXPECT_EQ(TlvValue(*beneficiary, "00"), c.bin);
        EXPECT_EQ(TlvValue(*beneficiary, "01"), c.account);

        // With no note there is no item 62. The reader then gets an empty text and returns an
        // empty list rather than nothing, so the assertion still holds.
        const auto additional = ReadTlv(TlvValue(*items, "62"));
        ASSERT_TRUE(additional.has_value());
        EXPECT_EQ(TlvValue(*additional, "08"), c.note);
        // Plain printable ASCII keeps one character equal to one byte, so the lengths counted in
        // characters also hold for the encoded bytes.
        for (QChar ch : payload)
            ASSERT_TRUE(ch.unicode() >= 0x20 && ch.unicode() < 0x7F) << payload.toStdString();
    }
}

TEST(NapasPayloadTest, MissingAccountOrBankIsRefused)
{
    // Blank accounts count as missing. Sixty digits are too many because the bank and account
    // would take 74, and item 38 would reach 14 + 78 + 12 = 104, over the 99 that a two-digit
    // length can state.
    const struct
    {
        TQorNapas247Input input;
        const char *message;
    } cases[] = {
        {transfer(QStringLiteral("Vietcombank"), QString()), "Account is incorrect."},
        {transfer(QStringLiteral("Vietcombank"), QStringLiteral("  ")), "Account is incorrect."},
        {transfer(QStringLiteral("Nobody Bank"), QStringLiteral("0123")), "BIN is incorrect."},
        {transfer(QString(), QStringLiteral("0123")), "BIN is incorrect."},
        // An account that would not fit its item is refused rather than cut into a broken code.
        {transfer(QStringLiteral("VCB"), QString(60, QLatin1Char('1'))), "Account is incorrect."},
    };
    for (const auto &c : cases) {
        try {
            GenNapas247Text(c.input);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const qor::Error &error) {
            EXPECT_EQ(error.text(), QString::fromLatin1(c.message));
        }
    }
}

TEST(NapasPayloadTest, ItemsAreCutToTheirLimit)
{
    // An empty value gives no item at all, which is how a payload without an amount or note comes
    // to lack those tags.
    EXPECT_EQ(MakeTLV("08", ""), "");
    EXPECT_EQ(MakeTLV("08", "abc"), "0803abc");
    EXPECT_EQ(MakeTLV("08", "abcdef", 0, 4), "0804abcd");
    // The third argument, 2, is written as the length in place of the counted one, while the six
    // letters stay whole.
    EXPECT_EQ(MakeTLV("01", "abcdef", 2, 99), "0102abcdef");
    EXPECT_EQ(MakeTLV("08", QString(150, 'y')), "0899" + QString(99, 'y'));
    EXPECT_EQ(MakeNapasAccountInfo("970436", "0123456789", false),
              "0010A00000072701240006970436011001234567890208QRIBFTTA");
    // A line break becomes one space, the control character is dropped, and the ends are trimmed
    // after that, so no blank is left behind "b".
    EXPECT_EQ(CleanNapasContent("\r\n\t a\r\nb \x01"), "a b");
}

TEST(NapasPayloadTest, ImageLinkEncodesItsValues)
{
    TQorNapas247Input input = transfer(QStringLiteral("Vietcombank"), QStringLiteral(" 0123456789 "));
    // Without amount, note and owner the link has no query part, and the blanks around the account
    // are gone.
    EXPECT_EQ(GetQRImageLink(input, qrQr_only), "https://img.vietqr.io/image/Vietcombank-0123456789-qr_only.jpg");
    input.Amount = 150000;
    // The "&" in the note must come out as %26, or the service would read a second amount. The
    // owner keeps its marks, encoded as UTF-8 bytes, unlike the note in a payload.
    input.Content = QStringLiteral("HD 12&amount=1");
    input.Owner = QStringLiteral("NGUYỄN VĂN A");
    EXPECT_EQ(GetQRImageLink(input, qrCompact2, "http://127.0.0.1:1"),
              "http://127.0.0.1:1/image/Vietcombank-0123456789-compact2.jpg?amount=150000"
              "&addInfo=HD%2012%26amount%3D1&accountName=NGUY%E1%BB%84N%20V%C4%82N%20A");
}

TEST(BankTablesTest, LookUpsByCodeNameAndBin)
{
    // The look-up returns a row counted from 0 and writes the wanted cell into value. The text
    // "kept" shows that a miss returns -1 and leaves value alone.
    QString value = QStringLiteral("kept");
    EXPECT_EQ(FindBankInfo("vcb", {bcCode}, value, bcBin), 1);
    EXPECT_EQ(value, "970436");
    // The columns are given as a set, and the text may match in any of them: here 970415 is found
    // as a BIN.
    EXPECT_EQ(FindBankInfo("970415", {bcCode, bcShortName, bcBin}, value, bcName), 0);
    EXPECT_EQ(value, QStringLiteral("Ngân hàng TMCP Công thương Việt Nam"));
    EXPECT_EQ(FindBankInfo("VBSP", {bcShortName}, value, bcName), 62);
    EXPECT_EQ(value, QStringLiteral("Ngân hàng Chính sách Xã hội"));
    value = QStringLiteral("kept");
    EXPECT_EQ(FindBankInfo("No bank", {bcCode, bcShortName, bcBin}, value, bcBin), -1);
    EXPECT_EQ(value, "kept");
    // An empty text finds the first empty cell: the SWIFT code of CAKE, row 19.
    EXPECT_EQ(FindBankInfo("", {bcSwiftCode}, value, bcShortName), 18);
    EXPECT_EQ(value, "CAKE");

    EXPECT_EQ(BankInfoCell(0, bcUrlLogo), "https://api.vietqr.io/img/ICB.png");
    EXPECT_EQ(BankInfoCell(21, bcUrlLogo), "https://api.vietqr.io/img/VIETTELMONEY.png");
    EXPECT_EQ(BankInfoCell(43, bcUrlLogo), "https://api.vietqr.io/img/NHB.png");
    EXPECT_EQ(BankInfoCell(45, bcUrlLogo), "https://api.vietqr.io/img/IBK.png");
    EXPECT_EQ(BankInfoCell(26, bcUrlLogo), "https://api.vietqr.io/img/OCEANBANK.png");
    EXPECT_TRUE(BankInfoCell(20, bcUrlLogo).endsWith("/portal-service/resources/icons/TIMO.png"));
    EXPECT_EQ(BankInfoCell(62, bcBin), "999888");
    // Row 62 is the last one, so 63 must throw instead of reading past the table.
    EXPECT_THROW(BankInfoCell(63, 0), std::out_of_range);

    EXPECT_EQ(FindCurrencyInfo("jpy", cuCode, cuNumber, value), 0);
    EXPECT_EQ(value, "392");
    EXPECT_EQ(FindCurrencyInfo("IDR", cuCode, cuCountry, value), 4);
    EXPECT_EQ(value, "RI");
    // The dollar is not in the table, which is why its payload above has no item 53.
    EXPECT_EQ(FindCurrencyInfo("USD", cuCode, cuNumber, value), -1);
    EXPECT_EQ(CurrencyInfoCell(8, cuName), "Viet Nam");

    // Positions from FindBankInList count within the list passed in, not within the built-in
    // table.
    const TQorBankList list = {{"ICB", "VietinBank", "970415", "Công thương", "", ""},
                               {"VCB", "Vietcombank", "970436", "Ngoại thương", "", ""}};
    EXPECT_EQ(FindBankInList("vietcombank", list, bfShortName), 1);
    // Only the first field of the set counts: the code, not the BIN.
    EXPECT_EQ(FindBankInList("970436", list, bfCode | bfBin), -1);
    EXPECT_EQ(FindBankInList("970436", list, bfBin | bfName), 1);
    EXPECT_EQ(FindBankInList("VCB", {}, bfCode), -1);
}

} // namespace
