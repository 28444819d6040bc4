/*
 * Reads a date-time by sorting the words of a header text by their shape rather than by a fixed
 * layout. Each token is tried as a time, a number, a month name and then a half-day mark, and what
 * it gives is gathered in one Parts value. Words that fit none of these, such as "Sun" or "GMT",
 * are ignored. Order matters only between day and year, and for AM or PM, which must follow the
 * time.
 */
#include "util/QorNetworkDate.h"
#include "platform/core/CalendarDateTime.h"

#include <QRegularExpression>
#include <QStringList>

namespace {


// Gives 1 to 12, or 0 for no month. Only the first three letters count, so "Nov" and "November"
// both give 11.
int monthNumber(const QString &token)
{
    static const QStringList months = {
        QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("apr"),
        QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("aug"),
        QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
    if (token.size() < 3)
        return 0;
    const QString lower = token.toLower();
    for (qsizetype i = 0; i < months.size(); ++i) {
        if (lower.startsWith(months[i]))
            return int(i) + 1;
    }
    return 0;
}

bool allDigits(const QString &token)
{
    if (token.isEmpty())
        return false;
    for (const QChar c : token) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// One or two digits are taken as 1950 to 2049: 94 gives 1994, 49 gives 2049. Longer years stay as
// written.
int fullYear(int year, qsizetype digits)
{
    if (digits > 2)
        return year;
    return year < 50 ? 2000 + year : 1900 + year;
}

// A day or month of 0 and a year of -1 mean not yet read; the year cannot use 0, because "00"
// stands for 2000.
struct Parts
{
    int day = 0, month = 0, year = -1;
    qsizetype yearDigits = 4;
    QTime time{0, 0};
    bool haveTime = false;
};

bool readTime(const QString &token, Parts &parts)
{
    const QStringList hms = token.split(u':');
    if (hms.size() < 2 || hms.size() > 3)
        return false;
    int values[3] = {0, 0, 0};
    for (qsizetype i = 0; i < hms.size(); ++i) {
        if (!allDigits(hms[i]) || hms[i].size() > 2)
            return false;
        values[i] = hms[i].toInt();
    }
    parts.time = QTime(values[0], values[1], values[2]);
    // An out-of-range time such as "25:00" leaves haveTime false, so a later token may still
    // supply the time; if none does, QDateTime takes the invalid time as midnight.
    parts.haveTime = parts.time.isValid();
    return parts.haveTime;
}

void readNumber(const QString &token, Parts &parts)
{
    const int value = token.toInt();
    // The first number from 1 to 31 with at most two digits is the day, the next number the year.
    // In "06-Nov-94" 6 is the day and 94 the year.
    if (parts.day == 0 && token.size() <= 2 && value >= 1 && value <= 31)
        parts.day = value;
    else if (parts.year < 0) {
        parts.year = value;
        parts.yearDigits = token.size();
    }
}

// 12 AM becomes 0:00 and 1 PM becomes 13:00; 12 PM and hours already past noon stay.
void applyHalfDay(const QString &token, Parts &parts)
{
    const QString upper = token.toUpper();
    const int hour = parts.time.hour();
    if (upper == u"PM" && hour < 12)
        parts.time = parts.time.addSecs(12 * 3600);
    else if (upper == u"AM" && hour == 12)
        parts.time = parts.time.addSecs(-12 * 3600);
}

} // namespace

QDateTime InternetToDateTimeSafecall(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QStringList tokens = text.trimmed().split(separators, Qt::SkipEmptyParts);
    Parts parts;
    for (const QString &raw : tokens) {
        // "06-Nov-94" is a date in one token; a zone such as "-0700" or "+01:00" is skipped.
        if (raw.startsWith(u'+') || raw.startsWith(u'-'))
            continue;
        // Zones must be gone before this split, or the digits of "-0700" could be read as a year.
        const QStringList pieces = raw.contains(u'-') ? raw.split(u'-', Qt::SkipEmptyParts) : QStringList{raw};
        for (const QString &token : pieces) {
            if (token.contains(u':')) {
                if (!parts.haveTime)
                    readTime(token, parts);
            } else if (allDigits(token)) {
                readNumber(token, parts);
            } else if (const int month = monthNumber(token); month && parts.month == 0) {
                parts.month = month;
            } else if (parts.haveTime && (token.compare(u"AM", Qt::CaseInsensitive) == 0
                                          || token.compare(u"PM", Qt::CaseInsensitive) == 0)) {
                applyHalfDay(token, parts);
            }
        }
    }
    if (parts.year < 0 || parts.month == 0 || parts.day == 0)
        return qor::kDayZeroMidnight;
    // Catches days the month does not have, such as 31 February.
    const QDate date(fullYear(parts.year, parts.yearDigits), parts.month, parts.day);
    if (!date.isValid())
        return qor::kDayZeroMidnight;
    return QDateTime(date, parts.time);
}
