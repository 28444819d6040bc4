/*
 * Implements the small choice and text helpers, turning 1-based positions into the 0-based ones of
 * QString and back.
 */
#include "util/QorCore.h"

#include <algorithm>

QVariant IIf(bool condition, const QVariant &ifTrue, const QVariant &ifFalse)
{
    return condition ? ifTrue : ifFalse;
}

int IIfInt(bool condition, int ifTrue, int ifFalse)
{
    return condition ? ifTrue : ifFalse;
}

QString CopyW(const QString &text, int start, int count)
{
    // 64-bit arithmetic: start and count may lie anywhere in the Integer range.
    const qint64 length = text.size();
    qint64 wanted = count;
    // The count from start to the end: with 5 characters and start 3 it is 3. A start beyond the
    // end makes it 0 or less, which also ends in an empty text.
    if (wanted == -1)
        wanted = length - start + 1;
    if (wanted < 0)
        return QString();
    const qint64 first = std::max<qint64>(start, 1);
    if (first > length)
        return QString();
    wanted = std::min(wanted, length - first + 1);
    return text.mid(first - 1, wanted);
}

QString LeftW(const QString &text, int count)
{
    if (count <= 0)
        return QString();
    return text.left(count);
}

int InStr(const QString &text, const QString &sub)
{
    if (sub.isEmpty())
        return 0;
    // indexOf gives -1 when nothing is found, so adding 1 yields both the 1-based position and the
    // 0 for absent.
    return int(text.indexOf(sub, 0, Qt::CaseSensitive)) + 1;
}

int InStrRevChar(const QString &text, QChar ch)
{
    if (text.isEmpty())
        return 0;
    return int(text.lastIndexOf(ch, -1, Qt::CaseSensitive)) + 1;
}
