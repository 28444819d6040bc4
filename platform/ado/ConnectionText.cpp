/*
 * Cuts a connection text into items to look up one value or to drop passwords. Masking works on
 * the raw text by pattern instead, so it also serves for text that is no list of items, such as a
 * driver's message.
 */
#include "platform/ado/ConnectionText.h"

#include "platform/core/Secrets.h"

#include <QRegularExpression>
#include <QStringList>

namespace ado {
namespace {

// Braces are counted, so nested ones hold; a closing brace with none open is plain text. Extended
// Properties="Excel 8.0;HDR=YES" stays one item, and an empty text gives one empty item.
QStringList items(const QString &text)
{
    QStringList list;
    QString item;
    bool inQuotes = false;
    int braces = 0;
    for (const QChar c : text) {
        if (c == u'"')
            inQuotes = !inQuotes;
        else if (c == u'{')
            ++braces;
        else if (c == u'}' && braces > 0)
            --braces;
        if (c == u';' && !inQuotes && braces == 0) {
            list.append(item);
            item.clear();
        } else {
            item += c;
        }
    }
    list.append(item);
    return list;
}

} // namespace

QString ConnectionValue(const QString &text, const QString &key)
{
    for (const QString &item : items(text)) {
        const qsizetype eq = item.indexOf(u'=');
        if (eq < 0 || item.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QString value = item.mid(eq + 1).trimmed();
        // Only one matching outer pair goes; quotes or braces further in stay part of the value.
        if (value.size() >= 2 && ((value.startsWith(u'"') && value.endsWith(u'"')) || (value.startsWith(u'{') && value.endsWith(u'}'))))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

QString MaskedConnectionText(const QString &text)
{
    static const QRegularExpression password(QStringLiteral(R"(((?:\bPWD|\bPassword)\s*=\s*)(\{[^}]*\}|[^;"]+))"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString masked = text;
    masked.replace(password, QStringLiteral("\\1***"));
    return qor::Secrets::mask(masked);
}

QString WithoutPasswords(const QString &text)
{
    QStringList kept;
    for (const QString &item : items(text)) {
        // Without "=" indexOf gives -1 and left returns the whole item, so the test for "=" below
        // is what keeps a bare word PWD from counting as a password.
        const QString key = item.left(item.indexOf(u'=')).trimmed();
        const bool password = item.contains(u'=')
                              && (key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0
                                  || key.endsWith(QLatin1String("Password"), Qt::CaseInsensitive));
        if (!password)
            kept.append(item);
    }
    return kept.join(u';');
}

} // namespace ado
