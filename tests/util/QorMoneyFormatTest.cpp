#include "util/QorMoneyFormat.h"

#include "util/QorFormat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class MoneyFormatTest : public ::testing::Test
{
protected:
    void TearDown() override { FormatSettings() = TQorFormatSettings{}; }

    // Vietnamese display: "." groups thousands, "," before decimals, the symbol after the amount.
    static TQorFormatSettings vietnamese()
    {
        TQorFormatSettings fs;
        fs.DecimalSeparator = u',';
        fs.ThousandSeparator = u'.';
        fs.CurrencyString = QStringLiteral("₫");
        fs.CurrencyFormat = 3;   // "1 $"
        fs.NegCurrFormat = 8;    // "-1 $"
        fs.CurrencyDecimals = 0;
        return fs;
    }
};

} // namespace

TEST_F(MoneyFormatTest, PatternTexts)
{
    EXPECT_EQ(CurrencyFormatStr(true), QStringLiteral("%2.2m"));
    EXPECT_EQ(CurrencyFormatStr(false), QStringLiteral("%2.2n"));
    FormatSettings().CurrencyDecimals = 0;
    EXPECT_EQ(CurrencyFormatStr(true), QStringLiteral("%2.0m"));
    EXPECT_EQ(FloatFormatStr(3, false), QStringLiteral("%2.3n"));
    EXPECT_EQ(FloatFormatStr(0, true), QStringLiteral("%2.0m"));
}

TEST_F(MoneyFormatTest, AmountsUnderTwoDisplaySettings)
{
    struct Case
    {
        double value;
        bool symbol;
        const char16_t *enUS;
        const char16_t *vi;
    };
    const Case cases[] = {
        {1234567.891, true, u"$1,234,567.89", u"1.234.568 ₫"},
        {1234567.891, false, u"1,234,567.89", u"1.234.568"},
        {-1234.5, true, u"($1,234.50)", u"-1.235 ₫"},
        {-1234.5, false, u"-1,234.50", u"-1.235"},
        {0.0, true, u"$0.00", u"0 ₫"},
        {0.0, false, u"0.00", u" 0"},   // width 2 pads a one-character result
        {0.125, false, u"0.13", u" 0"},  // ties round away from zero
        {2.5, false, u"2.50", u" 3"},
        {-0.005, true, u"($0.01)", u"0 ₫"},
        {999.995, false, u"1,000.00", u"1.000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatMoney(c.symbol, c.value), QString::fromUtf16(c.enUS)) << c.value;
    FormatSettings() = vietnamese();
    for (const Case &c : cases)
        EXPECT_EQ(FormatMoney(c.symbol, c.value), QString::fromUtf16(c.vi)) << c.value;
}

// A total shown while a save writes its SQL (the save's scope puts ',' and '.' into the program's
// settings and keeps the user's aside) is shown with the user's marks: 1,500,300.75 rounds to
// 1.500.301 with no decimals, "." grouping the thousands, as the list's rows show it.
TEST_F(MoneyFormatTest, AnAmountShownDuringASaveTakesTheUsersMarks)
{
    FormatSettings() = vietnamese();
    const TQorFormatSettings users = FormatSettings();
    SetTypingFormatSettings(&users);
    FormatSettings().ThousandSeparator = u',';
    FormatSettings().DecimalSeparator = u'.';
    EXPECT_EQ(FormatMoney(true, 1500300.75), QStringLiteral("1.500.301 ₫"));
    EXPECT_EQ(FormatMoney(false, -1234.5), QStringLiteral("-1.235"));
    SetTypingFormatSettings(nullptr);
}

TEST_F(MoneyFormatTest, ZeroTest)
{
    EXPECT_TRUE(IsZeroValue(0.0));
    EXPECT_TRUE(IsZeroValue(-0.0));
    EXPECT_FALSE(IsZeroValue(1e-300));
    EXPECT_FALSE(IsZeroValue(std::nan("")));
}
