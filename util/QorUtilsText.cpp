/*
 * Small text helpers: ASCII case folding, trimming, lookup in "key=value;" lists, a test for web
 * addresses, and the rewriting of Google Drive file links into download links. Case is folded for
 * ASCII letters only, so results do not depend on a locale.
 */
#include "util/QorUtilsText.h"

#include "util/QorUtilsNumbers.h"
#include "util/QorUtilsVariant.h"

namespace {

// Must stay in lower case, as it is compared with lowered text.
const QString kGoogleDriveHost = QStringLiteral("drive.google.com");

} // namespace

QString UpperAscii(QString text)
{
    for (QChar &c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(char16_t(c.unicode() - 0x20));
    }
    return text;
}

QString TrimBlanksAndControls(const QString &text)
{
    qsizetype start = 0, end = text.size();
    // Drops every code up to the blank, tabs and line ends included; a no-break space stays.
    while (start < end && text[start].unicode() <= u' ')
        ++start;
    while (end > start && text[end - 1].unicode() <= u' ')
        --end;
    return text.mid(start, end - start);
}

QString StxToSpace(const QString &text)
{
    QString out = text;
    out.replace(QChar(2), QChar(u' '));
    return out;
}

QString GetKeyValue(const QString &text, const QString &key)
{
    // The added ";" ends the last item as well, so the search for its end always finds one.
    const QString items = text.endsWith(u';') ? text : text + u';';
    if (key.isEmpty())
        return QString();
    // UpperAscii keeps the length, so a position in the raised copy is valid in items.
    const qsizetype at = UpperAscii(items).indexOf(UpperAscii(key));
    if (at < 0)
        return QString();
    const qsizetype end = items.indexOf(u';', at);
    const QString item = items.mid(at, end - at);
    // The first "=" divides the item, so the value may hold more of them: "a=b=c" gives "b=c".
    const qsizetype equals = item.indexOf(u'=');
    if (equals < 0)
        return QString();
    return TrimBlanksAndControls(item.mid(equals + 1));
}

bool IsUrl(const QVariant &value)
{
    const QString text = VarToStr(value);
    for (const char *prefix : {"http", "ftp", "www", "localhost:"}) {
        if (text.startsWith(QLatin1String(prefix)))
            return true;
    }
    // What remains to be recognised is a dotted address of four numbers, whose first dot must be
    // among the first five characters.
    if (!text.left(5).contains(u'.'))
        return false;
    const QStringList pieces = text.split(u'.');
    if (pieces.size() != 4)
        return false;
    for (const QString &piece : pieces) {
        if (!IsNumber(piece))
            return false;
    }
    return true;
}

QString GoogleDriveDownloadUrl(const QString &link)
{
    QString work = link;
    work.replace(u'\\', u'/');
    if (!work.toLower().contains(kGoogleDriveHost + QStringLiteral("/file")))
        return link;
    const QStringList pieces = work.split(u'/');
    qsizetype host = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (pieces[i].toLower() == kGoogleDriveHost) {
            host = i;
            break;
        }
    }
    if (host + 3 >= pieces.size())
        return link;
    return QStringLiteral("https://") + kGoogleDriveHost + QStringLiteral("/uc?id=") + pieces[host + 3];
}

bool SameTextAscii(const QString &a, const QString &b)
{
    // Equal lengths also make each index of a valid in b.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'a' && x <= u'z')
            x -= 0x20;
        if (y >= u'a' && y <= u'z')
            y -= 0x20;
        if (x != y)
            return false;
    }
    return true;
}
