#include "util/QorDateText.h"

#include <gtest/gtest.h>

namespace {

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
    const int thisYear = QDate::currentDate().year();
    struct Case
    {
        const char *text;
        TQorFormatSettings fs;
        QDate expected;   // invalid: the text is refused
    };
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
        EXPECT_EQ(TryStrToDate(QString::fromLatin1(c.text), d, c.fs), c.expected.isValid()) << c.text;
        if (c.expected.isValid())
            EXPECT_EQ(d, c.expected) << c.text;
    }
}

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
