/*
 * Finds the existing spelling of a Windows-style path. The whole path is tried first and walked
 * part by part only when that fails. The walk keeps the part resolved so far in current, and each
 * further name is looked up inside it, so a corrected folder name carries over to everything below
 * it.
 */
#include "platform/win/NativePath.h"

#include <QDir>
#include <QFileInfo>

namespace win {
namespace {

QString joined(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// The entry of the folder whose name equals name without regard to case, or an empty text.
QString caseInsensitiveMatch(const QString &folder, const QString &name)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

} // namespace

bool EntryExists(const QString &nativePath)
{
    const QFileInfo info(nativePath);
    // exists() follows a link to its target, so a link whose target is gone needs the second test.
    return info.exists() || info.isSymLink();
}

QString NativePath(const QString &path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    if (p.isEmpty() || EntryExists(p))
        return p;

    const QStringList parts = p.split(u'/');
    QString current = p.startsWith(u'/') ? QStringLiteral("/") : QString();
    // "/Data/x" splits into "", "Data", "x"; the leading empty part is already in current as "/".
    for (qsizetype i = p.startsWith(u'/') ? 1 : 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        QString next = joined(current, part);
        if (!part.isEmpty() && part != u"." && part != u".." && !EntryExists(next)) {
            const QString match = caseInsensitiveMatch(current, part);
            if (match.isEmpty()) {
                // Not there in any case: the rest stays as written.
                QStringList rest = parts.mid(i);
                return joined(current, rest.join(u'/'));
            }
            next = joined(current, match);
        } else if (part.isEmpty()) {
            // A doubled or trailing slash gives an empty part. Keeping the slash lets "docs/" end
            // as "docs/", and joined adds no second one.
            next = current + u'/';
        }
        current = next;
    }
    return current;
}

} // namespace win
