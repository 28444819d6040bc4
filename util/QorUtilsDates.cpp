/*
 * Writes dates and times as text by walking a format pattern, and reads day-month-year text back
 * into a date. The text functions fetch the shared format settings and hand a pattern to one
 * formatter; the short date pattern first passes a check that widens a two-digit year which would
 * read back in another century. The parser moves one position through the trimmed text with small
 * readers, then accepts the result only if the whole text was used and the date exists.
 */
#include "util/QorUtilsDates.h"

#include "platform/core/CalendarDateTime.h"
#include "platform/core/QorError.h"
#include "util/QorDateText.h"
#include "util/QorFormat.h"

#include <QLocale>

namespace {


// The number of times the letter at pos repeats (case-insensitive).
qsizetype runLength(const QString &pattern, qsizetype pos)
{
    // pos must lie inside the pattern. The result is at least 1, so a loop that steps by it always
    // moves on.
    const QChar c = pattern[pos].toLower();
    qsizetype n = 1;
    while (pos + n < pattern.size() && pattern[pos + n].toLower() == c)
        ++n;
    return n;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The date and time directives of the program's date formats: d dd ddd dddd, m mm mmm mmmm
// (minutes right after an hour), yy yyyy, h hh, n nn, s ss, z zzz, am/pm, a/p, ampm; "/" and
// ":" stand for the separators; quoted text is copied.
QString formatDateTime(const QString &pattern, const QDateTime &value, const TQorFormatSettings &fs)
{
    const QDate d = value.date();
    const QTime t = value.time();
    const QLocale names = QLocale::c();
    // Decided from the whole pattern beforehand, because the marker usually comes after the hour
    // it affects.
    const bool twelveHour = pattern.contains(QLatin1String("am/pm"), Qt::CaseInsensitive)
        || pattern.contains(QLatin1String("a/p"), Qt::CaseInsensitive)
        || pattern.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
    // Hours 0 and 12 both become 12, and 13 becomes 1.
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    QString out;
    QChar lastDirective;   // m right after an hour directive means minutes
    // Each branch that continues must move i itself; the others share the step at the bottom.
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar lower = c.toLower();
        if (c == u'"' || c == u'\'') {
            // Without a closing quote the rest of the pattern is copied, and i lands past the end,
            // which stops the loop.
            const qsizetype end = pattern.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // am/pm and a/p are written in the letter case of the pattern: "AM/PM" gives "PM".
        if (pattern.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += pattern.mid(t.hour() < 12 ? i : i + 3, 2);
            i += 5;
            continue;
        }
        if (pattern.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 4;
            continue;
        }
        if (pattern.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            out += pattern.mid(t.hour() < 12 ? i : i + 2, 1);
            i += 3;
            continue;
        }
        // Only directive letters are taken as a run. Other characters go one at a time, so two
        // separators in a row are both written.
        const qsizetype n = (lower == u'd' || lower == u'm' || lower == u'y' || lower == u'h'
                             || lower == u'n' || lower == u's' || lower == u'z')
            ? runLength(pattern, i)
            : 1;
        if (lower == u'd') {
            if (n >= 4) out += names.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (n == 3) out += names.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 2) out += twoDigits(d.day());
            else out += QString::number(d.day());
        } else if (lower == u'm' && lastDirective == u'h' && n <= 2) {
            out += n == 2 ? twoDigits(t.minute()) : QString::number(t.minute());
        } else if (lower == u'm') {
            if (n >= 4) out += names.monthName(d.month(), QLocale::LongFormat);
            else if (n == 3) out += names.monthName(d.month(), QLocale::ShortFormat);
            else if (n == 2) out += twoDigits(d.month());
            else out += QString::number(d.month());
        } else if (lower == u'y') {
            out += n <= 2 ? twoDigits(d.year() % 100) : QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
        } else if (lower == u'h') {
            const int h = twelveHour ? hour12 : t.hour();
            out += n >= 2 ? twoDigits(h) : QString::number(h);
        } else if (lower == u'n') {
            out += n >= 2 ? twoDigits(t.minute()) : QString::number(t.minute());
        } else if (lower == u's') {
            out += n >= 2 ? twoDigits(t.second()) : QString::number(t.second());
        } else if (lower == u'z') {
            out += n >= 3 ? QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'))
                          : QString::number(t.msec());
        } else if (c == u'/') {
            out += fs.DateSeparator;
        } else if (c == u':') {
            out += fs.TimeSeparator;
        } else {
            out += c;
        }
        // Only letters are remembered, so separators and blanks between an hour and its minutes do
        // not break the link, while a plain copied letter does.
        if (lower.isLetter())
            lastDirective = lower;
        i += n;
    }
    return out;
}

// Reads an unsigned number at pos; its digit count goes to digits.
bool readDateNumber(const QString &text, qsizetype &pos, int &value, int &digits)
{
    value = 0;
    digits = 0;
    // Stopping at nine digits keeps the value within an int (at most 999999999). A tenth digit
    // stays unread, so the caller's next separator or end check fails.
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9' && digits < 9) {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++digits;
        ++pos;
    }
    return digits > 0;
}

bool readSeparator(const QString &text, qsizetype &pos, QChar dateSeparator)
{
    // The position moves only on success, so a caller can also use this to probe for an optional
    // part.
    if (pos < text.size() && (text[pos] == dateSeparator || text[pos] == u'-')) {
        ++pos;
        return true;
    }
    return false;
}

// The short date format for a date: a year of two digits ("yy") that reads back as another
// century (1950 under "dd/MM/yy" in 2026 would read back as 2050) is written whole.
QString shortDatePattern(const QDate &date, const TQorFormatSettings &fs)
{
    const QString &pattern = fs.ShortDateFormat;
    // An invalid date or a negative year keeps the pattern as it is; so does a year that its last
    // two digits give back.
    if (!date.isValid() || date.year() < 0 || ExpandTwoDigitYear(date.year() % 100, 2) == date.year())
        return pattern;
    QString whole;
    for (qsizetype i = 0; i < pattern.size();) {
        if (pattern[i].toLower() != u'y') {
            whole += pattern[i++];
            continue;
        }
        const qsizetype n = runLength(pattern, i);
        // Only runs of one or two letters are widened: "dd/MM/yy" becomes "dd/MM/yyyy", while
        // "yyyy" is kept.
        whole += n <= 2 ? QStringLiteral("yyyy") : pattern.mid(i, n);
        i += n;
    }
    return whole;
}

} // namespace

QString ShortDateText(const QDate &date)
{
    const TQorFormatSettings &fs = FormatSettings();
    return formatDateTime(shortDatePattern(date, fs), QDateTime(date, QTime(0, 0)), fs);
}

QString CellDateText(const QDate &date)
{
    // Validity is tested here because the formatter does not: an invalid QDate reports day, month
    // and year 0, and those would be printed.
    return date.isValid() ? ShortDateText(date) : QString();
}

QString DateTimeText(const QDateTime &value)
{
    const TQorFormatSettings &fs = FormatSettings();
    const bool midnight = value.time() == QTime(0, 0);
    // Day zero at midnight goes on to the date text below, so a value without a time still shows
    // something.
    if (value.date() == qor::kDayZero && !midnight)
        return TimeText(value.time());
    QString text = formatDateTime(shortDatePattern(value.date(), fs), value, fs);
    if (!midnight)
        text += u' ' + TimeText(value.time());
    return text;
}

QString TimeText(const QTime &value)
{
    const TQorFormatSettings &fs = FormatSettings();
    // The fixed day only carries the time into the formatter.
    return formatDateTime(fs.LongTimeFormat, QDateTime(qor::kDayZero, value), fs);
}

QDateTime StrToDateDMY(const QString &text)
{
    const QString s = text.trimmed();
    const QChar separator = FormatSettings().DateSeparator;
    const int thisYear = QDate::currentDate().year();
    qsizetype pos = 0;
    int day = 0, month = 0, year = thisYear, digits = 4;
    // Day and month are both required; the chain stops at the first reader that fails.
    bool ok = readDateNumber(s, pos, day, digits) && readSeparator(s, pos, separator)
        && readDateNumber(s, pos, month, digits);
    // The year is optional, but a separator after the month demands one: "25-12" is accepted and
    // "25-12-" is refused. The digit count goes along with the year because "24" and "0024" have
    // the same value.
    if (ok && readSeparator(s, pos, separator)) {
        ok = readDateNumber(s, pos, year, digits);
        year = ExpandTwoDigitYear(year, digits, thisYear);
    }
    const QDate date(year, month, day);
    // The position test refuses trailing text such as "25-12-2024x", and the validity test refuses
    // days such as 31-2. The message quotes the text as it was given, before trimming.
    if (!ok || pos != s.size() || !date.isValid())
        throw qor::Error(QStringLiteral("\"%1\" không phải là ngày hợp lệ (ngày-tháng-năm).").arg(text));
    return qor::CalendarDateTime(date, QTime(0, 0));
}

bool SecondsElapsed(int seconds, const QDateTime &moment, const QDateTime &now)
{
    const qint64 wanted = seconds < 1 ? 1 : seconds;
    // Part seconds are dropped: 1999 ms counts as 1, so a wait of 2 is met from 2000 ms on. An
    // invalid moment gives a distance of 0 and so false.
    const qint64 elapsed = qAbs(moment.msecsTo(now)) / 1000;
    return elapsed >= wanted;
}
