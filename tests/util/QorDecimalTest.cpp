/*
 * Tests TQorDecimal, a decimal number with nine places after the point: reading and writing it,
 * its arithmetic, and its behaviour at large sizes. Results are mostly compared as text, which
 * shows every digit and so catches an error that a comparison of doubles would hide.
 */
#include "util/QorDecimal.h"

#include "platform/core/QorError.h"

#include <gtest/gtest.h>

namespace {

// Parses and writes back in one step, so the table checks the normalised form: no trailing zeros,
// no plus sign, no negative zero.
QString parsed(const char *text) { return TQorDecimal::Parse(QString::fromLatin1(text)).ToString(); }

TQorDecimal d(const char *text) { return TQorDecimal::Parse(QString::fromLatin1(text)); }

} // namespace

TEST(QorDecimalTest, ReadsAndWritesPlainDecimalText)
{
    const struct
    {
        const char *text, *expected;
    } cases[] = {
        {"150", "150"},
        {"150.000000000", "150"},
        {"0.5", "0.5"},
        {"-3.25", "-3.25"},
        {"  +12.300 ", "12.3"},
        {".25", "0.25"},
        {"1E-5", "0.00001"},
        {"1.5e3", "1500"},
        {"0.0000000005", "0.000000001"},     // beyond nine places: half away from zero
        {"-0.0000000005", "-0.000000001"},
        {"0.0000000004", "0"},
        {"123456789012345678901.123456789", "123456789012345678901.123456789"},
        {"-0", "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parsed(c.text), QString::fromLatin1(c.expected)) << c.text;

    // Parse raises instead of returning a default. "1e" lacks the digits of its exponent, while
    // "1e999" is well formed but too large to hold.
    for (const char *bad : {"", " ", "-", ".", "-.", "1.2.3", "12a", "abc", "1e", "0x10", "1e999"})
        EXPECT_THROW(TQorDecimal::Parse(QString::fromLatin1(bad)), qor::Error) << bad;

    // The double nearest to 0.1 is not exactly 0.1; at nine places the difference disappears.
    EXPECT_EQ(TQorDecimal::FromDouble(0.1).ToString(), QStringLiteral("0.1"));
    EXPECT_EQ(TQorDecimal::FromVariant(QVariant()).ToString(), QStringLiteral("0"));
    EXPECT_EQ(TQorDecimal::FromVariant(QVariant(qlonglong(-7))).ToString(), QStringLiteral("-7"));
    EXPECT_EQ(TQorDecimal::FromVariant(QVariant(QStringLiteral("2.500000000"))).ToString(), QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(d("1234.5").ToDouble(), 1234.5);
}

// MulDiv and SumMulDiv round only the final quotient. Rounding 100000 ÷ 3 first and then
// multiplying by 3 would give 99999.999999999.
TEST(QorDecimalTest, ProductsAndQuotientsAreRoundedOnce)
{
    // Three units bought for 100,000: the whole is 100,000, not three times a rounded third.
    EXPECT_EQ(TQorDecimal::MulDiv(3, 100000, 3).ToString(), QStringLiteral("100000"));
    EXPECT_EQ(TQorDecimal::Div(100000, 3).ToString(), QStringLiteral("33333.333333333"));
    EXPECT_EQ(TQorDecimal::Div(200000, 3).ToString(), QStringLiteral("66666.666666667"));
    EXPECT_EQ(TQorDecimal::Div(-200000, 3).ToString(), QStringLiteral("-66666.666666667"));
    EXPECT_EQ(TQorDecimal::Mul(d("0.333333333"), 12).ToString(), QStringLiteral("3.999999996"));
    // The exact product is 0.0000000005, half of the last place, and is rounded away from zero to
    // 0.000000001.
    EXPECT_EQ(TQorDecimal::Mul(d("0.000000005"), d("0.1")).ToString(), QStringLiteral("0.000000001"));
    // (1 × 100 + 2 × 200) ÷ 3
    EXPECT_EQ(TQorDecimal::SumMulDiv(1, 100, 2, 200, 3).ToString(), QStringLiteral("166.666666667"));
    EXPECT_EQ((d("0.1") + d("0.2")).ToString(), QStringLiteral("0.3"));
    EXPECT_TRUE(d("0.3") - d("0.1") == d("0.2"));
    EXPECT_LT(d("-1"), d("0.000000001"));
}

TEST(QorDecimalTest, LargeValuesStayExactAndOverflowRaises)
{
    // 10^12 units at 10^9 each, plus as much again: the intermediate products exceed 128 bits.
    const TQorDecimal q = d("1000000000000.123456789"), m = d("999999999.987654321");
    // The quantities cancel out, since (q×m + q×m) ÷ 2q is m, so a digit lost on the way would
    // show. Counted in billionths, q is about 10^21 and m about 10^18, which makes each product
    // about 10^39.
    EXPECT_EQ(TQorDecimal::SumMulDiv(q, m, q, m, q + q).ToString(), QStringLiteral("999999999.987654321"));
    EXPECT_EQ(TQorDecimal::MulDiv(q, m, m).ToString(), QStringLiteral("1000000000000.123456789"));
    EXPECT_EQ(TQorDecimal::Mul(d("100000000000000000000"), d("1000000")).ToString(),
              QStringLiteral("100000000000000000000000000"));
    // The product, 10^46, does not fit and must raise instead of wrapping round to a wrong number.
    EXPECT_THROW(TQorDecimal::Mul(d("100000000000000000000000"), d("100000000000000000000000")), qor::Error);
    EXPECT_THROW(TQorDecimal::Div(1, 0), qor::Error);
    EXPECT_THROW(TQorDecimal::SumMulDiv(1, 1, 1, 1, 0), qor::Error);
}
