/*
 * Checks how money amounts are spelled out in Vietnamese (VND) and English (USD), comparing whole
 * sentences down to the punctuation. The wording is state that outlives a test: IniReadFileFrom
 * sets it and later calls read it, so a test that wants other words writes a settings file, loads
 * it and only then asks for text. Tables of amount, separator flag and expected sentence cover the
 * default rules; the tests after them turn to units, encodings, settings and amounts that give no
 * words.
 */
#include "reports/engine/vouchers/QorAmountWords.h"
#include "reports/engine/vouchers/QorAmountWordsSettings.h"
#include "util/QorVietnamese.h"
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Every test starts and ends with the default wording, whatever a settings file said.
class AmountWordsTest : public ::testing::Test
{
protected:
    void SetUp() override { IniReadFileFrom(missingFile()); }
    // Runs even when a fatal assertion ends the test early, so changed words cannot reach the next
    // one.
    void TearDown() override { IniReadFileFrom(missingFile()); }

    void useSettings(const QByteArray &iniText)
    {
        const QString path = dir.filePath(QStringLiteral("pelmox.ini"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(iniText);
        // QFile buffers what is written; closing flushes it before IniReadFileFrom opens the same
        // path.
        file.close();
        IniReadFileFrom(path);
    }

    // The folder "none" is never created, so there is nothing to read at this path and the
    // defaults apply, whatever settings the machine holds.
    QString missingFile() const { return dir.filePath(QStringLiteral("none/pelmox.ini")); }

    QTemporaryDir dir;
};

// Serves the English table too; the words are UTF-8 and go through fromUtf8 before the comparison.
struct VndCase
{
    double amount;
    bool sep;
    const char *words;
};

TEST_F(AmountWordsTest, VietnameseReadsTheGroupRules)
{
    // Amounts sit where a rule changes. 1005 splits into 1 and 005, and the second group reads its
    // empty hundreds ("không trăm") and tens ("lẻ"); in 1000000005 the empty million and thousand
    // groups are skipped. 5.999 rounds up to 6 with no cents left, and -0.004 rounds to zero and
    // loses its minus.
    const VndCase cases[] = {
        {0, true, "Không đồng."},
        {-0.004, true, "Không đồng."},
        {1, true, "Một đồng chẵn."},
        {15, true, "Mười lăm đồng chẵn."},
        {21, true, "Hai mươi mốt đồng chẵn."},
        {24, true, "Hai mươi bốn đồng chẵn."},
        {105, true, "Một trăm lẻ năm đồng chẵn."},
        {110, true, "Một trăm mười đồng chẵn."},
        {114, true, "Một trăm mười bốn đồng chẵn."},
        {171, true, "Một trăm bảy mươi mốt đồng chẵn."},
        {1005, false, "Một ngàn không trăm lẻ năm đồng chẵn."},
        // With the separator every group read but the last is followed by a comma.
        {1005, true, "Một ngàn, không trăm lẻ năm đồng chẵn."},
        {1000000, true, "Một triệu đồng chẵn."},
        {1200000, true, "Một triệu, hai trăm ngàn đồng chẵn."},
        {1200000, false, "Một triệu hai trăm ngàn đồng chẵn."},
        {5.5, true, "Năm đồng và năm mươi xu."},
        // The cents are a number of cents: 0.05 is 5 cents, read "năm", not "không năm".
        {5.05, true, "Năm đồng và năm xu."},
        {0.08, true, "Không đồng và tám xu."},
        {3.10, true, "Ba đồng và mười xu."},
        {3.15, true, "Ba đồng và mười lăm xu."},
        {0.5, true, "Không đồng và năm mươi xu."},
        {5.999, true, "Sáu đồng chẵn."},
        {-5, true, "Âm năm đồng chẵn."},
        {-1234, false, "Âm một ngàn hai trăm ba mươi bốn đồng chẵn."},
        {1000000000, true, "Một tỷ đồng chẵn."},
        {1000000005, true, "Một tỷ, không trăm lẻ năm đồng chẵn."},
        {2000001000, true, "Hai tỷ, không trăm lẻ một ngàn đồng chẵn."},
        {25000000000, false, "Hai mươi lăm tỷ đồng chẵn."},
        {999999999999, true,
         "Chín trăm chín mươi chín tỷ, chín trăm chín mươi chín triệu, chín trăm chín mươi chín ngàn, "
         "chín trăm chín mươi chín đồng chẵn."},
        {999999999999, false,
         "Chín trăm chín mươi chín tỷ chín trăm chín mươi chín triệu chín trăm chín mươi chín ngàn "
         "chín trăm chín mươi chín đồng chẵn."},
    };
    for (const VndCase &c : cases)
        EXPECT_EQ(VND(c.amount, 3, QString(), QString(), 1, c.sep), QString::fromUtf8(c.words))
            << c.amount << " sep " << c.sep;
}

TEST_F(AmountWordsTest, EnglishReadsHundredsWithAnd)
{
    // "And" follows the hundreds inside a group but does not join groups: 1005 is "one thousand
    // five". Unlike the Vietnamese, an amount below one dollar names its cents alone.
    const VndCase cases[] = {
        {0, true, "None."},
        {0.004, true, "None."},
        {123.45, true, "One hundred and twenty three dollars and forty five cents."},
        {0.5, true, "Fifty cents."},
        {8.08, true, "Eight dollars and eight cents."},
        {0.05, true, "Five cents."},
        {1000, true, "One thousand dollars only."},
        {115, true, "One hundred and fifteen dollars only."},
        {40, true, "Forty dollars only."},
        {-5, true, "Minus five dollars only."},
        {1005, false, "One thousand five dollars only."},
        {999999999999, true,
         "Nine hundred and ninety nine billion, nine hundred and ninety nine million, nine hundred and ninety "
         "nine thousand, nine hundred and ninety nine dollars only."},
    };
    for (const VndCase &c : cases)
        EXPECT_EQ(USD(c.amount, QString(), QString(), 1, c.sep), QString::fromUtf8(c.words)) << c.amount;
}

TEST_F(AmountWordsTest, DollarPaymentReadsItsCentsAsANumber)
{
    // 8.08 = 8 dollars and 8 cents; 46.54 = 46 dollars and 54 cents.
    const QString dollars = QStringLiteral("đô la");
    const QString cents = QStringLiteral("xu");
    EXPECT_EQ(VND(8.08, 3, dollars, cents, 1, true), QStringLiteral("Tám đô la và tám xu."));
    // 46.54 has no exact binary form, so cents cut off instead of rounded could come out as 53.
    EXPECT_EQ(VND(46.54, 3, dollars, cents, 1, true), QStringLiteral("Bốn mươi sáu đô la và năm mươi bốn xu."));
    // Bon changes the four in the ones place: 54 now ends in "tư", while the four of 46 counts
    // tens and stays "bốn".
    useSettings("[num2string]\nBon=tư\n");
    EXPECT_EQ(VND(46.54, 3, dollars, cents, 1, true), QStringLiteral("Bốn mươi sáu đô la và năm mươi tư xu."));
}

// The argument before the separator flag selects how the fraction is read: 1 takes it as two
// decimals, 100 multiplies it into a count of sub-units.
TEST_F(AmountWordsTest, SubUnitsCountedPerUnit)
{
    // 0.237 x 100 = 23.7 sub-units, read as 24; whole amounts get no "only" word.
    EXPECT_EQ(VND(5.237, 3, QString(), QString(), 100, true), QStringLiteral("Năm đồng và hai mươi bốn xu."));
    EXPECT_EQ(USD(5.237, QString(), QString(), 100, true), QStringLiteral("Five dollars and twenty four cents."));
    EXPECT_EQ(VND(7, 3, QString(), QString(), 100, true), QStringLiteral("Bảy đồng."));
    EXPECT_EQ(USD(7, QString(), QString(), 100, true), QStringLiteral("Seven dollars."));
    // Half a sub-unit rounds to none: the amount reads whole, not "và xu".
    EXPECT_EQ(VND(5.005, 3, QString(), QString(), 100, true), QStringLiteral("Năm đồng."));
}

TEST_F(AmountWordsTest, GivenUnitsStandAfterTheNumberUnconverted)
{
    // The blanks around the unit are trimmed, so single spaces remain in the sentence.
    EXPECT_EQ(VND(15, 3, QStringLiteral(" USD "), QStringLiteral("cent"), 1, true),
              QStringLiteral("Mười lăm USD chẵn."));
    // Selector 1 encodes the number words and the joining "và"; the expected text is built in
    // pieces because the caller's units stay as given.
    EXPECT_EQ(VND(15.25, 1, QStringLiteral("USD"), QStringLiteral("cent"), 1, true),
              UnicodeToTCVN3Str(QStringLiteral("Mười lăm")) + QStringLiteral(" USD")
                  + UnicodeToTCVN3Str(QStringLiteral(" và hai mươi lăm")) + QStringLiteral(" cent."));
    EXPECT_EQ(USD(3, QStringLiteral("euros"), QString(), 1, true), QStringLiteral("Three euros only."));
}

TEST_F(AmountWordsTest, EightBitFormsAreTheUnicodeWordsEncoded)
{
    // The Unicode sentence serves as the reference, so these amounts need only bring varied words:
    // zero, cents, a minus and large groups.
    for (double amount : {0.0, 1.0, 24.0, 1005.0, 1200000.0, 5.05, -7.0, 987654321987.0}) {
        const QString unicode = VND(amount, 3);
        EXPECT_EQ(VND(amount, 1), UnicodeToTCVN3Str(unicode)) << amount;
        EXPECT_EQ(VND(amount, 2), UnicodeToVniStr(unicode)) << amount;
        EXPECT_EQ(VND(amount, 9), unicode) << "other selectors read as Unicode";
    }
}

TEST_F(AmountWordsTest, SettingsFileChangesTheWording)
{
    // Blanks around keys and values are dropped. An empty Unit1V or OnlyV removes that word, and
    // DecTransV=0 leaves the cents in figures without "và": 5.05 gives "5", not "05".
    useSettings("[NUM2STRING]\n"
                "Ngan = nghìn \nLinh=linh\nBon=tư\nBay=bẩy\nUnit1V=\nOnlyV=  \nEndPoint= ! \nDecTransV=0\n");
    EXPECT_EQ(VND(1074, 3, QString(), QString(), 1, false), QStringLiteral("Một nghìn không trăm bẩy mươi tư!"));
    EXPECT_EQ(VND(1004, 3, QString(), QString(), 1, false), QStringLiteral("Một nghìn không trăm linh tư!"));
    EXPECT_EQ(VND(5.5, 3, QString(), QStringLiteral("hào"), 1, false), QStringLiteral("Năm 50 hào!"));
    EXPECT_EQ(VND(5.05, 3, QString(), QStringLiteral("hào"), 1, false), QStringLiteral("Năm 5 hào!"));

    // Loading starts again from the defaults: "đồng" and the full stop return because this file
    // does not name them, and DecTransV has to be repeated. FirstCharIsUpper acts on both
    // languages.
    useSettings("[num2string]\nFirstCharIsUpper=0\nDecTransV=0\nUnit2V=xu\n");
    EXPECT_EQ(VND(5.5, 3), QStringLiteral("năm đồng 50 xu."));
    EXPECT_EQ(USD(2), QStringLiteral("two dollars only."));
}

TEST_F(AmountWordsTest, ChoosingAndSampleFunctions)
{
    EXPECT_EQ(Num2Str(21, 1), QStringLiteral("Hai mươi mốt đồng chẵn."));
    EXPECT_EQ(Num2Str(21, 2), QStringLiteral("Twenty one dollars only."));
    // Vidu strings its arguments together as plain text; the flag leaves no trace.
    EXPECT_EQ(Vidu(1234.5, QStringLiteral("a"), QStringLiteral("b"), 100, true), QStringLiteral("1234.5ab100"));
}

TEST_F(AmountWordsTest, AmountsThatCannotBeReadGiveValueError)
{
    // Size counts whatever the sign, as -1e16 shows. The tables above read up to 999,999,999,999;
    // the exact limit below 1e15 is not pinned down here.
    for (double amount : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e15, -1e16}) {
        EXPECT_EQ(VND(amount, 3), QStringLiteral("#VALUE")) << amount;
        EXPECT_EQ(USD(amount), QStringLiteral("#VALUE")) << amount;
    }
}

} // namespace
