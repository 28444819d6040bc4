/*
 * Works out the first and last days of months and quarters from a table of month lengths, and
 * turns a pair of dates into a caption. GetPeriodKind sorts the pair into a whole year, a whole
 * month or neither, and packs the answer into one int that GetPeriodText decodes. The QDate
 * overloads set both times to midnight and forward to the QDateTime ones, so the rules stand in
 * one place.
 */
#include "controls/QorDatePeriods.h"

#include "util/QorUtilsDates.h"

#include <array>

namespace {

// Row 0 holds common years, row 1 leap years; the column is the month less one.
constexpr std::array<std::array<int, 12>, 2> kDaysInMonth{{
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
}};
constexpr std::array<int, 4> kQuarterFirstMonth{1, 4, 7, 10};
constexpr std::array<int, 4> kQuarterLastMonth{3, 6, 9, 12};

bool isLeapYear(int year)
{
    // 2024 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysIn(int month, int year)
{
    // The index is not range-checked, so the month must be 1 to 12 before it gets here.
    return kDaysInMonth[isLeapYear(year) ? 1 : 0][month - 1];
}

bool isMidnight(const QDateTime &value)
{
    return value.time() == QTime(0, 0);
}

} // namespace

QDate FirstDateOfMonth(const QDate &ADate)
{
    return QDate(ADate.year(), ADate.month(), 1);
}

int DaysInMonthOf(const QDate &ADate)
{
    return daysIn(ADate.month(), ADate.year());
}

QDate LastDateOfMonth(const QDate &ADate)
{
    return QDate(ADate.year(), ADate.month(), DaysInMonthOf(ADate));
}

QDate LastDateOfAMonth(int AMonth, int AYear)
{
    return QDate(AYear, AMonth, daysIn(AMonth, AYear));
}

int QuarterOfMonth(int AMonth)
{
    if (AMonth >= 1 && AMonth <= 3)
        return 1;
    if (AMonth >= 4 && AMonth <= 6)
        return 2;
    if (AMonth >= 7 && AMonth <= 9)
        return 3;
    return 4;
}

QDate QuarterBeginDate(int AQuarter, int AYear)
{
    // A quarter outside 1 to 4 makes at() throw std::out_of_range.
    return QDate(AYear, kQuarterFirstMonth.at(AQuarter - 1), 1);
}

QDate QuarterEndDate(int AQuarter, int AYear)
{
    return LastDateOfAMonth(kQuarterLastMonth.at(AQuarter - 1), AYear);
}

QDateTime EndOfMonthDate(int AYear, int AMonth)
{
    // Year 2024 with month 0 gives 31 December 2023, so a caller can pass the current month less
    // one.
    if (AMonth == 0) {
        AMonth = 12;
        --AYear;
    }
    return QDateTime(LastDateOfAMonth(AMonth, AYear), QTime(23, 59, 59, 999));
}

int GetPeriodKind(const QDateTime &ABegin, const QDateTime &AEnd)
{
    // An end taken from EndOfMonthDate carries 23:59:59.999 and therefore yields 0; pass plain
    // dates to have a month recognised.
    if (!isMidnight(ABegin) || !isMidnight(AEnd))
        return 0;
    const QDate begin = ABegin.date();
    const QDate end = AEnd.date();
    if (begin == QDate(begin.year(), 1, 1) && end == QDate(begin.year(), 12, 31))
        return begin.year();
    // 1 to 29 February 2024 gives 2, but 1 to 28 February 2024 gives 0.
    if (begin.day() == 1 && end == LastDateOfMonth(begin))
        return begin.month();
    return 0;
}

int GetPeriodKind(const QDate &ABegin, const QDate &AEnd)
{
    return GetPeriodKind(QDateTime(ABegin, QTime(0, 0)), QDateTime(AEnd, QTime(0, 0)));
}

QString GetPeriodText(bool AUpperFirst, const QDateTime &ABegin, const QDateTime &AEnd)
{
    const int kind = GetPeriodKind(ABegin, AEnd);
    QString text;
    // 0 is a free range, above 12 a year, and 1 to 12 a month, whose year comes from the begin
    // date.
    if (kind == 0)
        text = QStringLiteral("Ngày ") + ShortDateText(ABegin.date()) + QStringLiteral(" đến ") +
               ShortDateText(AEnd.date());
    else if (kind > 12)
        text = QStringLiteral("Năm ") + QString::number(kind);
    else
        text = QStringLiteral("Tháng ") + QString::number(kind) + QStringLiteral(" năm ") +
               QString::number(ABegin.date().year());
    // Each branch starts with a literal, so there is a first character to lower.
    if (!AUpperFirst)
        text[0] = text.at(0).toLower();
    return text;
}

QString GetPeriodText(bool AUpperFirst, const QDate &ABegin, const QDate &AEnd)
{
    return GetPeriodText(AUpperFirst, QDateTime(ABegin, QTime(0, 0)), QDateTime(AEnd, QTime(0, 0)));
}
