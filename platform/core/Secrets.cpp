/*
 * Keeps one process-wide list of secrets behind one mutex, which adding, clearing and masking hold
 * while they use it.
 */
#include "platform/core/Secrets.h"

#include <QMutex>
#include <QStringList>
#include <algorithm>

namespace qor::Secrets {
namespace {

QMutex &guard()
{
    static QMutex m;
    return m;
}

QStringList &known()
{
    static QStringList list;
    return list;
}

} // namespace

void add(const QString &secret)
{
    // Replacing an empty string would insert "***" between all characters of a text.
    if (secret.isEmpty())
        return;
    QMutexLocker lock(&guard());
    QStringList &list = known();
    if (list.contains(secret))
        return;
    list.append(secret);
    // Longest first, so that a password containing another is masked whole.
    std::sort(list.begin(), list.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
}

void clear()
{
    QMutexLocker lock(&guard());
    known().clear();
}

QString mask(const QString &text)
{
    QMutexLocker lock(&guard());
    QString out = text;
    // With "abcd" and "abc" known, "abcd" becomes "***"; the shorter first would leave "***d".
    for (const QString &s : known())
        out.replace(s, QStringLiteral("***"));
    return out;
}

} // namespace qor::Secrets
