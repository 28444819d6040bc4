// A voucher's rate box shows the rate in the user's marks, every digit of it, and reads back what
// it shows, or what the user types in those marks, as the same rate; anything else is no rate.
#include "catalogs/vouchers/QorVoucherRate.h"

#include "support/VietnameseMarks.h"

#include <gtest/gtest.h>

namespace {

struct Shown
{
    const char *rate;
    const char *enUS;
    const char *vietnamese;
};

// The RATE column keeps 16 digits before the point and 4 after; both ends of it are shown whole.
const Shown kShown[] = {
    {"25000", "25,000", "25.000"},
    {"25400.5", "25,400.5", "25.400,5"},
    {"1.2345", "1.2345", "1,2345"},
    {"999", "999", "999"},
    {"1000", "1,000", "1.000"},
    {"123456.78", "123,456.78", "123.456,78"},
    {"0.0001", "0.0001", "0,0001"},
    {"9999999999999999.9999", "9,999,999,999,999,999.9999", "9.999.999.999.999.999,9999"},
};

std::optional<QString> readBack(const char *AText)
{
    const std::optional<TQorDecimal> rate = VoucherRateOf(QString::fromUtf8(AText));
    return rate ? std::optional<QString>(rate->ToString()) : std::nullopt;
}

TEST(VoucherRate, ShownInTheUsersMarksAndReadBackAsTheSameRate)
{
    for (const Shown &c : kShown) {
        const TQorDecimal rate = TQorDecimal::Parse(QString::fromLatin1(c.rate));
        EXPECT_EQ(VoucherRateText(rate), QString::fromLatin1(c.enUS));
        EXPECT_EQ(readBack(c.enUS), QString::fromLatin1(c.rate)) << c.enUS;
    }
    const qortest::VietnameseMarks desktop(true);
    for (const Shown &c : kShown) {
        const TQorDecimal rate = TQorDecimal::Parse(QString::fromLatin1(c.rate));
        EXPECT_EQ(VoucherRateText(rate), QString::fromLatin1(c.vietnamese));
        EXPECT_EQ(readBack(c.vietnamese), QString::fromLatin1(c.rate)) << c.vietnamese;
    }
}

// Typed by hand: with or without the thousands marks, blanks around; a mark out of place, the
// other marks' habit or a rate the column cannot hold is refused, never read as another number.
TEST(VoucherRate, TypedTextsReadWithTheUsersMarks)
{
    const struct
    {
        const char *typed;
        std::optional<const char *> enUS, vietnamese;
    } cases[] = {
        {"25000", "25000", "25000"},
        {" 25.000 ", "25", "25000"},              // the point is decimal in one, thousands in the other
        {"25,000", "25000", "25"},
        {"25.400,5", std::nullopt, "25400.5"},
        {"25,400.5", "25400.5", std::nullopt},
        {"2.50.00", std::nullopt, std::nullopt},   // marks out of place
        {"25.00", "25", std::nullopt},             // a thousands group of two
        {"1,5,0", std::nullopt, std::nullopt},
        {"25000.00001", std::nullopt, std::nullopt},
        {"25000,00001", std::nullopt, std::nullopt},
        {"0", std::nullopt, std::nullopt},
        {"-25000", std::nullopt, std::nullopt},
        {"10000000000000000", std::nullopt, std::nullopt},   // 10^16: beyond the column
        {"abc", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    auto expected = [](std::optional<const char *> AText) {
        return AText ? std::optional<QString>(QString::fromLatin1(*AText)) : std::nullopt;
    };
    for (const auto &c : cases)
        EXPECT_EQ(readBack(c.typed), expected(c.enUS)) << c.typed;
    const qortest::VietnameseMarks desktop(true);
    for (const auto &c : cases)
        EXPECT_EQ(readBack(c.typed), expected(c.vietnamese)) << c.typed;
}

} // namespace
