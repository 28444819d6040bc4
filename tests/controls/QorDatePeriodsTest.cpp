/*
 * Checks how a begin and end date are classed as a whole month, a whole year or neither, what
 * Vietnamese caption each pair gets, and the month and quarter boundary helpers.
 */
#include "controls/QorDatePeriods.h"
#include "util/QorFormat.h"

#include <gtest/gtest.h>

namespace {

// For these cases, kind is the month number for a whole calendar month, the year itself for a
// whole year, and 0 for any other range.
struct DatePeriodCase
{
    QDate begin;
    QDate end;
    int kind;
    const char16_t *text;
};

TEST(DatePeriods, KindAndCaptionAcrossLeapYearsAndYearEnds)
{
    // Kind 0 captions spell out both dates, so the expected texts depend on this format.
    FormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    // 28 February completes the month in 1900 (divisible by 100, not by 400) but not in 2000.
    // January to March stays 0: a quarter has no kind of its own.
    const DatePeriodCase cases[] = {
        {QDate(2024, 2, 1), QDate(2024, 2, 29), 2, u"Tháng 2 năm 2024"},
        {QDate(2024, 2, 1), QDate(2024, 2, 28), 0, u"Ngày 01/02/2024 đến 28/02/2024"},
        {QDate(1900, 2, 1), QDate(1900, 2, 28), 2, u"Tháng 2 năm 1900"},
        {QDate(2000, 2, 1), QDate(2000, 2, 28), 0, u"Ngày 01/02/2000 đến 28/02/2000"},
        {QDate(2000, 2, 1), QDate(2000, 2, 29), 2, u"Tháng 2 năm 2000"},
        {QDate(2023, 1, 1), QDate(2023, 12, 31), 2023, u"Năm 2023"},
        {QDate(2023, 1, 1), QDate(2023, 3, 31), 0, u"Ngày 01/01/2023 đến 31/03/2023"},
        {QDate(2023, 12, 1), QDate(2023, 12, 31), 12, u"Tháng 12 năm 2023"},
        {QDate(2023, 12, 1), QDate(2024, 1, 31), 0, u"Ngày 01/12/2023 đến 31/01/2024"},
    };
    for (const DatePeriodCase &c : cases) {
        SCOPED_TRACE(c.begin.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(GetPeriodKind(c.begin, c.end), c.kind);
        EXPECT_EQ(GetPeriodText(true, c.begin, c.end), QString::fromUtf16(c.text));
    }
    // Passing false changes only the caption's first letter, to lower case.
    EXPECT_EQ(GetPeriodText(false, QDate(2024, 2, 1), QDate(2024, 2, 29)), QStringLiteral("tháng 2 năm 2024"));
    EXPECT_EQ(GetPeriodText(false, QDate(2023, 1, 1), QDate(2023, 12, 31)), QStringLiteral("năm 2023"));
    // A time of day never matches.
    EXPECT_EQ(GetPeriodKind(QDateTime(QDate(2024, 2, 1), QTime(0, 0)), QDateTime(QDate(2024, 2, 29), QTime(12, 0))), 0);
}

TEST(DatePeriods, MonthsAndQuarters)
{
    // Month 0 counts as December of the year before, and the result is the day's last millisecond.
    EXPECT_EQ(EndOfMonthDate(2024, 0), QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59, 999)));
    EXPECT_EQ(EndOfMonthDate(2024, 2), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)));
    EXPECT_EQ(QuarterOfMonth(0), 4);
    // 13 does not wrap round to January, which would give quarter 1.
    EXPECT_EQ(QuarterOfMonth(13), 4);
    EXPECT_EQ(QuarterOfMonth(3), 1);
    EXPECT_EQ(QuarterOfMonth(4), 2);
    EXPECT_EQ(QuarterOfMonth(9), 3);
    // The quarter comes before the year here, while EndOfMonthDate takes the year first.
    EXPECT_EQ(QuarterBeginDate(3, 2023), QDate(2023, 7, 1));
    EXPECT_EQ(QuarterEndDate(1, 2024), QDate(2024, 3, 31));
    EXPECT_EQ(QuarterEndDate(4, 2023), QDate(2023, 12, 31));
    EXPECT_EQ(DaysInMonthOf(QDate(2100, 2, 10)), 28);
    EXPECT_EQ(LastDateOfMonth(QDate(2024, 2, 10)), QDate(2024, 2, 29));
    EXPECT_EQ(FirstDateOfMonth(QDate(2024, 2, 10)), QDate(2024, 2, 1));
    EXPECT_EQ(LastDateOfAMonth(4, 2023), QDate(2023, 4, 30));
}

} // namespace
