/*
 * Joins a path to its base folder unless the path already stands on its own.
 */
#include "util/QorFilesRelPath.h"

#include "util/QorUtilsPaths.h"

bool IsUrlText(const QString &text)
{
    for (const char *prefix : {"http", "ftp", "www", "localhost:"}) {
        if (text.startsWith(QLatin1String(prefix)))
            return true;
    }
    // The dot of "book.xls" is the fifth character and counts; that of "report.xls" is the seventh
    // and does not.
    return text.left(5).contains(u'.');
}

QString ResolveRelPath(const QString &base, const QString &relativePath)
{
    if (IsUrlText(relativePath) || IsNetworkPath(relativePath) || relativePath.startsWith(u'/'))
        return relativePath;
    return JoinRelativePath(base, relativePath, false);
}
