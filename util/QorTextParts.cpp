/*
 * Cuts, joins and searches short texts in free functions that keep no state. GetOptionValue does
 * the splitting and leaves the matching to FindKeyValue; MidW and EscapeSqlQuotes pass their work
 * to CopyW and SqlEscape.
 */
#include "util/QorTextParts.h"

#include "util/QorCore.h"
#include "util/SqlGuards.h"

QString MidW(const QString &AText, int AStart, int ACount)
{
    // For a 5-character text from 2 this gives 5 - 2 + 1 = 4, the characters 2 to 5; a start of 6
    // gives 0 and so an empty text.
    const int count = ACount == 0 ? int(AText.size()) - AStart + 1 : ACount;
    return count <= 0 ? QString() : CopyW(AText, AStart, count);
}

QString EscapeSqlQuotes(const QString &AText)
{
    return SqlEscape(AText);
}

QString SplitPart(const QString &AText, int AN, const QString &ASeparator)
{
    if (AN <= 0 || ASeparator.isEmpty())
        return QString();
    QString text = AText;
    // Gives the last piece an end to find: "a,b" becomes "a,b,", so piece 2 lies between the
    // 0-based positions 2 and 3.
    if (text.size() > ASeparator.size() && !text.endsWith(ASeparator))
        text += ASeparator;
    qsizetype start = 0;   // 0-based position where the next search begins
    qsizetype found = -1;
    for (int i = 1; i <= AN; ++i) {
        if (i > 1)
            start = found + 1;
        found = text.indexOf(ASeparator, start);
        if (found < 0)
            return QString();
    }
    return text.mid(start, found - start);
}

QString IntArrayToStr(const std::vector<int> &AValues, const QString &ASeparator)
{
    QString out;
    for (size_t i = 0; i < AValues.size(); ++i) {
        if (i > 0)
            out += ASeparator;
        out += QString::number(AValues[i]);
    }
    return out;
}

QString FindKeyValue(const QStringList &AItems, const QString &AKey, const QString &ADefault)
{
    QString result = ADefault;
    const QString key = AKey.toUpper();
    for (const QString &item : AItems) {
        // "a=b=c" gives the key A the value "b=c"; spaces around a key are not trimmed.
        const qsizetype eq = item.indexOf(u'=');
        if (eq >= 0 && item.left(eq).toUpper() == key)
            result = item.mid(eq + 1);
    }
    return result;
}

QString GetOptionValue(const QString &AOptions, const QString &AKey, const QString &ADefault,
                       const QString &ASeparator)
{
    const QString separator = ASeparator.isEmpty() ? QStringLiteral("||") : ASeparator;
    QStringList items;
    QString piece;
    for (const QChar c : AOptions) {
        // With "||", "a=1||b=2" yields "a=1", an empty piece and "b=2"; FindKeyValue skips the
        // empty one for lack of "=".
        if (separator.contains(c)) {
            items.append(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    items.append(piece);
    return FindKeyValue(items, AKey, ADefault);
}
