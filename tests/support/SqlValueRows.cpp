/*
 * Scans a data script for the word VALUES in any letter case and turns the bracketed lists after
 * it into rows of strings. One position runs through the whole scan: a reader starts on its
 * opening character and leaves the position just past its closing one, so the caller goes on from
 * there. A text or list that does not end throws instead of giving a partial row.
 */
#include "SqlValueRows.h"

#include <stdexcept>

namespace qortest {

namespace {

// A quoted text starting at APos (on the opening quote); APos ends after the closing quote.
QString quotedText(const QString &AText, int &APos)
{
    QString value;
    for (++APos; APos < AText.size(); ++APos) {
        const QChar c = AText.at(APos);
        if (c == QLatin1Char('\\') && APos + 1 < AText.size()) {
            const QChar n = AText.at(++APos);
            value.append(n == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : n == QLatin1Char('t') ? QChar(QLatin1Char('\t')) : n);
        } else if (c == QLatin1Char('\'')) {
            // Two quotes in a row are one quote inside the text: 'a''b' reads as a'b.
            if (APos + 1 < AText.size() && AText.at(APos + 1) == QLatin1Char('\'')) {
                value.append(c);
                ++APos;
            } else {
                ++APos;
                return value;
            }
        } else {
            value.append(c);
        }
    }
    throw std::runtime_error("unterminated text in a data script");
}

// One value list starting at APos (on "("); APos ends after ")".
QStringList valueList(const QString &AText, int &APos)
{
    QStringList row;
    QString bare;
    bool quoted = false;
    // Closes a value at its comma or bracket. A quoted text is already in the row, so the blanks
    // gathered around it are dropped, and a quoted 'NULL' stays a text while a bare NULL becomes
    // \N.
    auto finish = [&] {
        if (!quoted) {
            const QString v = bare.trimmed();
            row.append(v.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0 ? QStringLiteral("\\N") : v);
        }
        bare.clear();
        quoted = false;
    };
    for (++APos; APos < AText.size();) {
        const QChar c = AText.at(APos);
        if (c == QLatin1Char('\'')) {
            row.append(quotedText(AText, APos));
            quoted = true;
        } else if (c == QLatin1Char(',') || c == QLatin1Char(')')) {
            finish();
            ++APos;
            if (c == QLatin1Char(')'))
                return row;
        } else {
            bare.append(c);
            ++APos;
        }
    }
    throw std::runtime_error("unterminated value list in a data script");
}

} // namespace

QList<QStringList> SqlValueRows(const QString &AScript)
{
    QList<QStringList> rows;
    int pos = 0;
    while ((pos = AScript.indexOf(QLatin1String("VALUES"), pos, Qt::CaseInsensitive)) >= 0) {
        pos += 6;
        for (;;) {
            while (pos < AScript.size() && AScript.at(pos).isSpace())
                ++pos;
            // Anything but an opening bracket ends this statement's lists, and the search for the
            // next VALUES goes on from here.
            if (pos >= AScript.size() || AScript.at(pos) != QLatin1Char('('))
                break;
            rows.append(valueList(AScript, pos));
            while (pos < AScript.size() && AScript.at(pos).isSpace())
                ++pos;
            if (pos < AScript.size() && AScript.at(pos) == QLatin1Char(','))
                ++pos;
        }
    }
    return rows;
}

} // namespace qortest
