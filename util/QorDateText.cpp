/*
 * Parses typed dates and times with a small scanner that moves forward over the text and skips
 * blanks before each part. A date is tried first, then an optional time behind it; if there is no
 * date, a fresh scanner reads the whole text as a time. Text left over at the end makes the parse
 * fail, and the caller's output variable is written only on success.
 */
#include "util/QorDateText.h"

#include "platform/core/CalendarDateTime.h"

#include <optional>

namespace {

enum class DateOrder { MDY, DMY, YMD };

// The first d, m or y in the format decides, in either case: "dd/mm/yyyy" gives DMY. A format with
// none of them counts as MDY.
DateOrder dateOrder(const QString &shortDateFormat)
{
    for (const QChar c : shortDateFormat) {
        switch (c.toLower().unicode()) {
        case u'd':
            return DateOrder::DMY;
        case u'm':
            return DateOrder::MDY;
        case u'y':
            return DateOrder::YMD;
        default:
            break;
        }
    }
    return DateOrder::MDY;
}

class Scanner
{
public:
    explicit Scanner(const QString &text) : m_text(text) {}

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    bool atEnd()
    {
        skipBlanks();
        return m_pos >= m_text.size();
    }

    // Digits after optional blanks; the number of digits read goes to `digits`.
    std::optional<int> number(int *digits = nullptr)
    {
        skipBlanks();
        int value = 0;
        int count = 0;
        while (m_pos < m_text.size() && m_text[m_pos].unicode() >= u'0' && m_text[m_pos].unicode() <= u'9') {
            // Nine digits reach at most 999,999,999, which fits an int; a tenth could overflow.
            if (count < 9)
                value = value * 10 + (m_text[m_pos].unicode() - u'0');
            else
                return std::nullopt;   // no part of a date or time has so many digits
            ++count;
            ++m_pos;
        }
        if (count == 0)
            return std::nullopt;
        if (digits)
            *digits = count;
        return value;
    }

    // The character after optional blanks, consumed when it is there.
    bool take(QChar c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // A word (case-insensitive) after optional blanks, consumed when it is there.
    bool takeWord(QStringView word)
    {
        skipBlanks();
        if (QStringView(m_text).mid(m_pos).startsWith(word, Qt::CaseInsensitive)) {
            m_pos += word.size();
            return true;
        }
        return false;
    }

private:
    // Only a reference is kept, so the text must outlive the scanner.
    const QString &m_text;
    qsizetype m_pos = 0;
};

std::optional<QDate> scanDate(Scanner &s, const TQorFormatSettings &fs)
{
    int digits1 = 0, digits2 = 0, digits3 = 0;
    const auto n1 = s.number(&digits1);
    // A number without the date separator behind it is no date. The scanner has already moved past
    // the number by then, so a second attempt needs a new one.
    if (!n1 || !s.take(fs.DateSeparator))
        return std::nullopt;
    const auto n2 = s.number(&digits2);
    if (!n2)
        return std::nullopt;
    std::optional<int> n3;
    if (s.take(fs.DateSeparator)) {
        n3 = s.number(&digits3);
        if (!n3)
            return std::nullopt;
    }
    const DateOrder order = dateOrder(fs.ShortDateFormat);
    int y = 0, m = 0, d = 0;
    // Without a third number only the order of day and month matters, so YMD is read like MDY,
    // month first.
    if (!n3) {
        y = QDate::currentDate().year();
        if (order == DateOrder::DMY) {
            d = *n1;
            m = *n2;
        } else {
            m = *n1;
            d = *n2;
        }
    } else {
        switch (order) {
        case DateOrder::MDY:
            m = *n1, d = *n2, y = ExpandTwoDigitYear(*n3, digits3);
            break;
        case DateOrder::DMY:
            d = *n1, m = *n2, y = ExpandTwoDigitYear(*n3, digits3);
            break;
        case DateOrder::YMD:
            y = ExpandTwoDigitYear(*n1, digits1), m = *n2, d = *n3;
            break;
        }
    }
    const QDate date(y, m, d);
    // Refuses days that do not exist, such as 30 February.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> scanTime(Scanner &s, const TQorFormatSettings &fs)
{
    const auto hour = s.number();
    if (!hour)
        return std::nullopt;
    int minute = 0, second = 0, msec = 0;
    if (s.take(fs.TimeSeparator)) {
        const auto mi = s.number();
        if (!mi)
            return std::nullopt;
        minute = *mi;
        if (s.take(fs.TimeSeparator)) {
            const auto se = s.number();
            if (!se)
                return std::nullopt;
            second = *se;
            if (s.take(fs.DecimalSeparator)) {
                const auto ms = s.number();
                if (!ms)
                    return std::nullopt;
                msec = *ms;
            }
        }
    }
    int h = *hour;
    // The longer mark is tried first: taking "P" from "PM" would leave the "M" unread and the end
    // check would fail.
    const bool pm = s.takeWord(u"PM") || s.takeWord(u"P");
    const bool am = !pm && (s.takeWord(u"AM") || s.takeWord(u"A"));
    if (am || pm) {
        // With a mark the clock has 12 hours: 12 AM becomes 0, 12 PM becomes 0 + 12 = 12, 3 PM
        // becomes 15, and 13 PM is refused.
        if (h > 12)
            return std::nullopt;
        if (h == 12)
            h = 0;
        if (pm)
            h += 12;
    }
    const QTime time(h, minute, second, msec);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

int ExpandTwoDigitYear(int year, int digits, int thisYear)
{
    // The digit count matters too: "024" was typed with three digits and stays 24.
    if (year > 99 || digits > 2)
        return year;
    // In 2026 the base is 1976 and its century 1900. A typed 30 first becomes 1930, which lies
    // before the base, and so moves on to 2030.
    const int base = thisYear - TwoDigitYearCenturyWindow;
    year += base / 100 * 100;
    if (year < base)
        year += 100;
    return year;
}

bool TryStrToDate(const QString &AText, QDate &ADate, const TQorFormatSettings &ASettings)
{
    Scanner s(AText);
    const auto date = scanDate(s, ASettings);
    if (!date || !s.atEnd())
        return false;
    ADate = *date;
    return true;
}

bool TryStrToDateTime(const QString &AText, QDateTime &AValue, const TQorFormatSettings &ASettings)
{
    Scanner s(AText);
    const auto date = scanDate(s, ASettings);
    QTime time(0, 0);
    // Once a date has been read, anything behind it must be a complete time, or the whole text is
    // refused.
    if (date && !s.atEnd()) {
        const auto t = scanTime(s, ASettings);
        if (!t || !s.atEnd())
            return false;
        time = *t;
    }
    if (date) {
        AValue = qor::CalendarDateTime(*date, time);
        return true;
    }
    // No date: a time alone is that time on day zero.
    Scanner timeOnly(AText);
    // Starts again from the first character. "10:30" gets here because the date scan stops at the
    // colon; an impossible date such as 30/2/2024 gets here too, and fails on its unread
    // separators.
    const auto t = scanTime(timeOnly, ASettings);
    if (!t || !timeOnly.atEnd())
        return false;
    AValue = qor::CalendarDateTime(QDate(1899, 12, 30), *t);
    return true;
}
