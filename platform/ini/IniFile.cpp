/*
 * Gives typed access to an ini file by loading all its lines, working on that list and, for a
 * change, saving the whole list again. The number, flag and date methods are layers over
 * ReadString and WriteString, so the rules for finding, quoting and refusing text sit in those
 * two. Nothing parsed is kept between calls: a line index from findSection, findKey or sectionEnd
 * belongs to one loaded IniText and goes stale once lines are added or removed. A missing entry or
 * unreadable number gives the caller's default, while a refused or failed write raises qor::Error.
 */
#include "platform/ini/IniFile.h"

#include "platform/core/CalendarDateTime.h"
#include "platform/core/QorError.h"

#include <cmath>

using ini::IniText;

namespace {

constexpr qint64 kMSecsPerDay = 86400000;

// A value, key or section that would break the line structure could smuggle other keys into the
// file; it is refused rather than written.
void checkWritable(const QString &section, const QString &key, const QString &value)
{
    // A value "a\n[b]" would come back from the next load as two lines, the second being a section
    // header.
    auto breaks = [](const QString &s) { return s.contains(u'\n') || s.contains(u'\r'); };
    // A header's name ends at its first ']', so "a]b" would be found again only as "a".
    if (section.isEmpty() || breaks(section) || section.contains(u']'))
        throw qor::Error(QStringLiteral("Tên mục \"%1\" của tệp cấu hình không hợp lệ.").arg(section));
    // Lines split at their first '=', so key "a=b" with value "1" would read back as key "a" with
    // value "b=1". A line starting with '[' or ';' is not taken for a key line at all.
    if (key.trimmed().isEmpty() || breaks(key) || key.contains(u'=') || key.trimmed().startsWith(u'[') ||
        key.trimmed().startsWith(u';'))
        throw qor::Error(QStringLiteral("Tên khóa \"%1\" của tệp cấu hình không hợp lệ.").arg(key));
    if (breaks(value))
        throw qor::Error(QStringLiteral("Giá trị của khóa \"%1\" không được có nhiều dòng.").arg(key));
}

} // namespace

TIniFile::TIniFile(const QString &fileName) : FFileName(fileName) {}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const IniText t = Load();
    const int h = t.findSection(section);
    if (h < 0)
        return defaultValue;
    const int line = t.findKey(h, key);
    if (line < 0)
        return defaultValue;
    // The result needs no check: findKey returns only lines that splitKeyLine has accepted.
    QString k, v;
    IniText::splitKeyLine(t.lines[line], k, v);
    // Blanks around the value are already gone, so those inside quotes survive.
    return IniText::unquote(v);
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    const QString s = ReadString(section, key, QString()).trimmed();
    bool ok = false;
    int v = 0;
    // The prefix must come first: "$1F" gives 31, but "-$1F" goes to the decimal branch, fails
    // there and gives the default. So does a number beyond the range of int.
    if (s.startsWith(u'$'))
        v = s.mid(1).toInt(&ok, 16);
    else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = s.mid(2).toInt(&ok, 16);
    else
        v = s.toInt(&ok, 10);
    return ok ? v : defaultValue;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Any non-zero integer counts as true; a word such as "true" is no integer and gives the
    // default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString &section, const QString &key, double defaultValue) const
{
    QString s = ReadString(section, key, QString()).trimmed();
    // Each comma turns into a point: "1,5" reads as 1.5, but "1,234.5" becomes "1.234.5", which
    // does not parse and gives the default.
    s.replace(u',', u'.');
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? v : defaultValue;
}

QDateTime TIniFile::ReadDateTime(const QString &section, const QString &key, const QDateTime &defaultValue) const
{
    // NaN marks a missing or unreadable entry, because 0 and negative numbers are valid days.
    const double nan = std::nan("");
    const double d = ReadFloat(section, key, nan);
    return std::isnan(d) ? defaultValue : DayNumberToDateTime(d);
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    // Checked before the file is loaded, so a refused entry leaves it untouched.
    checkWritable(section, key, value);
    IniText t = Load();
    const QString line = key.trimmed() + u'=' + value;
    const int h = t.findSection(section);
    if (h < 0) {
        if (!t.lines.isEmpty() && !t.lines.last().trimmed().isEmpty())
            t.lines.append(QString());
        t.lines.append(u'[' + section + u']');
        t.lines.append(line);
    } else if (const int k = t.findKey(h, key); k >= 0) {
        t.lines[k] = line;
    } else {
        // After the section's last non-blank line, so the blank line before the next section stays.
        int at = t.sectionEnd(h);
        // With the header at 0, a key at 1, a blank at 2 and the next header at 3, the position
        // drops from 3 to 2. The bound h + 1 keeps a new key below its header when the section
        // holds only blank lines.
        while (at > h + 1 && t.lines[at - 1].trimmed().isEmpty())
            --at;
        t.lines.insert(at, line);
    }
    t.save(FFileName, FNewFilePermissions);
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteFloat(const QString &section, const QString &key, double value)
{
    // Fifteen digits write 0.1 as "0.1", and leave a five-digit day number ten decimals, finer
    // than a millisecond.
    WriteString(section, key, QString::number(value, 'g', 15));
}

void TIniFile::WriteDateTime(const QString &section, const QString &key, const QDateTime &value)
{
    WriteFloat(section, key, DateTimeToDayNumber(value));
}

QStringList TIniFile::ReadSections() const
{
    const IniText t = Load();
    QStringList out;
    for (const QString &line : t.lines) {
        const QString s = line.trimmed();
        if (s.startsWith(u'[') && s.contains(u']')) {
            const QString name = s.mid(1, s.indexOf(u']') - 1).trimmed();
            if (!out.contains(name, Qt::CaseInsensitive))
                out.append(name);
        }
    }
    return out;
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    QStringList out;
    for (const QString &kv : ReadSectionValues(section))
        out.append(kv.left(kv.indexOf(u'=')));
    return out;
}

QStringList TIniFile::ReadSectionValues(const QString &section) const
{
    const IniText t = Load();
    const int h = t.findSection(section);
    QStringList out;
    if (h < 0)
        return out;
    QStringList seen;
    QString k, v;
    for (int i = h + 1, end = t.sectionEnd(h); i < end; ++i) {
        // Skipping repeated keys lists the same value that ReadString would find, the first one.
        if (!IniText::splitKeyLine(t.lines[i], k, v) || seen.contains(k, Qt::CaseInsensitive))
            continue;
        seen.append(k);
        out.append(k + u'=' + IniText::unquote(v));
    }
    return out;
}

bool TIniFile::SectionExists(const QString &section) const
{
    return Load().findSection(section) >= 0;
}

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    const IniText t = Load();
    const int h = t.findSection(section);
    return h >= 0 && t.findKey(h, key) >= 0;
}

void TIniFile::EraseSection(const QString &section)
{
    IniText t = Load();
    bool changed = false;
    // Searched anew each round because erasing shifts the lines; going on until none is left keeps
    // a later duplicate section from taking the erased one's place.
    for (int h = t.findSection(section); h >= 0; h = t.findSection(section)) {
        const int end = t.sectionEnd(h);
        t.lines.erase(t.lines.begin() + h, t.lines.begin() + end);
        changed = true;
    }
    if (changed)
        t.save(FFileName, FNewFilePermissions);
}

void TIniFile::DeleteKey(const QString &section, const QString &key)
{
    IniText t = Load();
    const int h = t.findSection(section);
    if (h < 0)
        return;
    const int k = t.findKey(h, key);
    if (k < 0)
        return;
    t.lines.removeAt(k);
    t.save(FFileName, FNewFilePermissions);
}

// A day number is the days since 30 December 1899, signed, with the time of day as the fraction
// away from zero: -1.25 is 29 December 1899 06:00 (day -1, a quarter day), not 28 December 18:00.
double TIniFile::DateTimeToDayNumber(const QDateTime &value)
{
    const qint64 days = qor::kDayZero.daysTo(value.date());
    const double fraction = double(value.time().msecsSinceStartOfDay()) / double(kMSecsPerDay);
    return days < 0 ? double(days) - fraction : double(days) + fraction;
}

QDateTime TIniFile::DayNumberToDateTime(double dayNumber)
{
    double whole = 0;
    // modf gives both parts the sign of the number; the time of day needs the fraction positive,
    // so -1.25 splits into day -1 and 0.25, which is 06:00.
    const double fraction = std::fabs(std::modf(dayNumber, &whole));
    qint64 days = qint64(whole);
    qint64 msecs = std::llround(fraction * double(kMSecsPerDay));
    if (msecs >= kMSecsPerDay) {   // a fraction that rounds up to a whole day
        msecs -= kMSecsPerDay;
        days += dayNumber < 0 ? -1 : 1;
    }
    return qor::CalendarDateTime(qor::kDayZero.addDays(days), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}
