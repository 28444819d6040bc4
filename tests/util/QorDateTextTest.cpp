/*
 * Checks how typed dates and times are read under given format settings. The settings helper
 * supplies a short date format and separators, and the tests pass them to TryStrToDate and
 * TryStrToDateTime, which answer whether the text was accepted and put the value in an argument.
 * Explicit settings keep these cases independent of the desktop's locale.
 */
#include "util/QorDateText.h"

#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

namespace {

// Only the three fields set here are chosen by the tests; the rest keep the defaults of
// TQorFormatSettings.
TQorFormatSettings settings(const char *shortDate, QChar dateSep, QChar timeSep = u':')
{
    TQorFormatSettings fs;
    fs.ShortDateFormat = QString::fromLatin1(shortDate);
    fs.DateSeparator = dateSep;
    fs.TimeSeparator = timeSep;
    return fs;
}

} // namespace

TEST(DateText, DatesInTheOrderOfTheShortDateFormat)
{
    // A date typed without a year takes the current one, so the "25/12" row cannot hold a fixed
    // year.
    const int thisYear = QDate::currentDate().year();
    struct Case
    {
        const char *text;
        TQorFormatSettings fs;
        QDate expected;   // invalid: the text is refused
    };
    // The first rows give the same day in several orders: "1/2/2024" under M/d and "02/01/2024"
    // under dd/MM are both 2 January. The refused rows cover a day that does not exist, a
    // separator other than the configured one, a time after the date, and text that is no date.
    const Case cases[] = {
        {"1/2/2024", settings("M/d/yyyy", u'/'), QDate(2024, 1, 2)},
        {"02/01/2024", settings("dd/MM/yyyy", u'/'), QDate(2024, 1, 2)},
        {"2024-01-02", settings("yyyy-MM-dd", u'-'), QDate(2024, 1, 2)},
        {" 2.1.24 ", settings("d.M.yy", u'.'), QDate(2024, 1, 2)},
        {"2/1/99", settings("d/M/yyyy", u'/'), QDate(1999, 1, 2)},
        {"25/12", settings("dd/MM/yyyy", u'/'), QDate(thisYear, 12, 25)},
        {"31/02/2024", settings("dd/MM/yyyy", u'/'), QDate()},
        {"02-01-2024", settings("dd/MM/yyyy", u'/'), QDate()},
        {"02/01/2024 10:00", settings("dd/MM/yyyy", u'/'), QDate()},
        {"", settings("dd/MM/yyyy", u'/'), QDate()},
        {"abc", settings("dd/MM/yyyy", u'/'), QDate()},
    };
    for (const Case &c : cases) {
        QDate d;
        // The validity of the expected date doubles as the expected answer; the value is compared
        // only for accepted texts.
        EXPECT_EQ(TryStrToDate(QString::fromLatin1(c.text), d, c.fs), c.expected.isValid()) << c.text;
        if (c.expected.isValid())
            EXPECT_EQ(d, c.expected) << c.text;
    }
}

// A missing time means midnight. With AM or PM the hour follows the 12-hour clock: 12:30 am is
// 00:30, and 13:00 PM is refused. Anything left over after the time refuses the whole text.
TEST(DateText, DateAndOptionalTime)
{
    const TQorFormatSettings fs = settings("dd/MM/yyyy", u'/');
    QDateTime v;
    ASSERT_TRUE(TryStrToDateTime(QStringLiteral("02/01/2024 13:05:09"), v, fs));
    EXPECT_EQ(v, QDateTime(QDate(2024, 1, 2), QTime(13, 5, 9)));
    ASSERT_TRUE(TryStrToDateTime(QStringLiteral("02/01/2024 1:05 PM"), v, fs));
    EXPECT_EQ(v, QDateTime(QDate(2024, 1, 2), QTime(13, 5)));
    ASSERT_TRUE(TryStrToDateTime(QStringLiteral("02/01/2024 12:30 am"), v, fs));
    EXPECT_EQ(v, QDateTime(QDate(2024, 1, 2), QTime(0, 30)));
    ASSERT_TRUE(TryStrToDateTime(QStringLiteral("02/01/2024"), v, fs));
    EXPECT_EQ(v, QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
    EXPECT_FALSE(TryStrToDateTime(QStringLiteral("02/01/2024 25:00"), v, fs));
    EXPECT_FALSE(TryStrToDateTime(QStringLiteral("02/01/2024 13:00 PM"), v, fs));
    EXPECT_FALSE(TryStrToDateTime(QStringLiteral("02/01/2024 10:00 x"), v, fs));
}

TEST(DateText, ATimeAloneFallsOnDayZero)
{
    const TQorFormatSettings fs = settings("dd/MM/yyyy", u'/');
    // Day zero of the date serial numbers; a time without a date is put on this day.
    const QDate dayZero(1899, 12, 30);
    QDateTime v;
    ASSERT_TRUE(TryStrToDateTime(QStringLiteral("10:30"), v, fs));
    EXPECT_EQ(v, QDateTime(dayZero, QTime(10, 30)));
    ASSERT_TRUE(TryStrToDateTime(QStringLiteral(" 2:05:09 PM "), v, fs));
    EXPECT_EQ(v, QDateTime(dayZero, QTime(14, 5, 9)));
    EXPECT_FALSE(TryStrToDateTime(QStringLiteral("10:30 x"), v, fs));
    EXPECT_FALSE(TryStrToDateTime(QStringLiteral("24:00"), v, fs));
    QDate d;
    EXPECT_FALSE(TryStrToDate(QStringLiteral("10:30"), d, fs)) << "a date alone takes no time";
}

TEST(DateText, TwoDigitYearsFallWithinFiftyYearsBeforeThisYear)
{
    struct Case
    {
        int year, digits, thisYear, expected;
    };
    // The window runs from fifty years before thisYear to forty-nine after it. In 2026 it starts
    // at 1976, so 76 gives 1976 but 75 gives 2075. Years typed with three or more digits are left
    // alone: 99 typed as 099 stays the year 99.
    const Case cases[] = {
        {99, 2, 2026, 1999}, {76, 2, 2026, 1976}, {75, 2, 2026, 2075}, {3, 1, 2026, 2003},
        {0, 2, 2026, 2000},  {49, 2, 2099, 2049}, {50, 2, 2100, 2050}, {99, 3, 2026, 99},
        {2024, 4, 2026, 2024},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExpandTwoDigitYear(c.year, c.digits, c.thisYear), c.expected)
            << c.year << " typed in " << c.thisYear;
}

TEST(DateText, ADateTimeThatTheZoneSkipsIsKept)
{
    // In Berlin the clocks went from 02:00 to 03:00 on 31 March 2024.
    qortest::TimeZoneScope berlin("Europe/Berlin");
    // Makes sure that local time really has the gap; otherwise the checks below would pass without
    // testing anything.
    ASSERT_FALSE(QDateTime(QDate(2024, 3, 31), QTime(2, 30)).isValid()) << "the zone data lack the change";
    QDateTime v;
    ASSERT_TRUE(TryStrToDateTime(QStringLiteral("31/03/2024 02:30"), v, settings("dd/MM/yyyy", u'/')));
    // The value must stay valid and keep 02:30 as typed, neither refused nor moved to 03:30.
    EXPECT_TRUE(v.isValid());
    EXPECT_EQ(v.date(), QDate(2024, 3, 31));
    EXPECT_EQ(v.time(), QTime(2, 30));
}
