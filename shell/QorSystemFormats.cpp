#include "shell/QorSystemFormats.h"

namespace {

// The first character of a pattern that is neither a letter nor a quote: the separator it uses.
QChar firstSeparator(const QString &APattern, QChar ADefault)
{
    for (const QChar c : APattern)
        if (!c.isLetter() && c != u'\'' && !c.isSpace())
            return c;
    return ADefault;
}

} // namespace

QString ProgramDatePattern(const QString &AQtPattern, QChar ADateSeparator, QChar ATimeSeparator)
{
    QString out;
    for (qsizetype i = 0; i < AQtPattern.size();) {
        const QChar c = AQtPattern[i];
        if (c == u'\'') {
            // Quoted literal text; '' is a quote.
            const qsizetype end = AQtPattern.indexOf(u'\'', i + 1);
            const QString literal = AQtPattern.mid(i + 1, (end < 0 ? AQtPattern.size() : end) - i - 1);
            out += literal.isEmpty() ? QStringLiteral("'") : QStringLiteral("\"") + literal + QStringLiteral("\"");
            i = end < 0 ? AQtPattern.size() : end + 1;
            continue;
        }
        if (c == u'A' || c == u'a') {
            const bool upper = c == u'A';
            i += AQtPattern.mid(i, 2).compare(QLatin1String("ap"), Qt::CaseInsensitive) == 0 ? 2 : 1;
            out += upper ? QStringLiteral("AMPM") : QStringLiteral("am/pm");
            continue;
        }
        if (c == u't') {
            // The time zone has no place in the program's patterns; the blank before it goes too.
            while (out.endsWith(u' '))
                out.chop(1);
            ++i;
            continue;
        }
        if (c == ADateSeparator && c != ATimeSeparator)
            out += u'/';
        else if (c == ATimeSeparator)
            out += u':';
        else if (c == u'/' || c == u':' || c == u'"')
            out += QStringLiteral("\"") + c + QStringLiteral("\"");
        else
            out += c;
        ++i;
    }
    return out;
}

TQorFormatSettings SystemFormatSettings(const QLocale &ALocale, const TQorFormatSettings &ABase)
{
    TQorFormatSettings fs = ABase;
    const QString time = ALocale.timeFormat(QLocale::LongFormat);
    fs.TimeSeparator = firstSeparator(time, u':');
    fs.LongTimeFormat = ProgramDatePattern(time, fs.DateSeparator, fs.TimeSeparator);
    return fs;
}
