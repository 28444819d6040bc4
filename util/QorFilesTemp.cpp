/*
 * Makes temporary files by first claiming a random ".tmp" name with an empty file and only then
 * renaming or filling it. newUniqueFile does the claiming, renamedTo puts the wanted extension on,
 * and an empty name passes through as the sign of failure.
 */
#include "util/QorFilesTemp.h"

#include "platform/win/MoveFile.h"
#include "platform/win/NativePath.h"
#include "platform/win/ShellFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

constexpr int kAttempts = 1000;

// Creates "<prefix><8 hex digits>.tmp" in the folder, failing when the name exists; answers its
// name, or an empty text when the folder takes no new file.
QString newUniqueFile(const QString &folder, const QString &prefix)
{
    const QString dir = folder.isEmpty() ? QStringLiteral("./") : folder.endsWith(u'/') ? folder : folder + u'/';
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // The number is padded to eight digits, so 0x1F gives "0000001F"; only the first three
        // characters of the prefix are used.
        const QString name = dir + prefix.left(3)
            + QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')).toUpper()
            + QStringLiteral(".tmp");
        QFile file(name);
        // NewOnly makes check and creation one step; testing for the name first would let another
        // process take it in between.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return name;
        if (QFileInfo::exists(name))
            continue;   // taken: try another name
        // The name is free, so the failure has another cause and further names are not tried.
        return QString();
    }
    return QString();
}

QString dotted(const QString &extension)
{
    return extension.startsWith(u'.') ? extension : u'.' + extension;
}

// The name with its extension (from the last "." of the file name) replaced.
QString withExtension(const QString &name, const QString &extension)
{
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot inside a folder name does not count: "/tmp/a.b/file" with "png" becomes
    // "/tmp/a.b/file.png".
    const QString stem = dot > slash ? name.left(dot) : name;
    return stem + dotted(extension);
}

QString renamedTo(const QString &name, const QString &extension)
{
    if (name.isEmpty() || extension.isEmpty())
        return name;
    const QString target = withExtension(name, extension);
    return win::MoveFile(name, target) ? target : name;
}

} // namespace

QString GetPathTemp()
{
    return win::TempPath();
}

QString GetTempFolder()
{
    return win::TempPath();
}

QString GetFileTemp(const QString &extension)
{
    return renamedTo(newUniqueFile(win::TempPath(), QString()), extension);
}

QString CreateTempFile(const QString &folder, const QString &extension, const QString &prefix)
{
    return renamedTo(newUniqueFile(win::NativePath(folder), prefix), extension);
}

QString ResourceToTempFile(const QString &resourceName)
{
    QFile resource(QStringLiteral(":/rcdata/") + resourceName);
    if (resourceName.isEmpty() || !resource.open(QIODevice::ReadOnly))
        return QString();
    const QString name = newUniqueFile(win::TempPath(), QString());
    if (name.isEmpty())
        return QString();
    QFile file(name);
    // A short write or a failed flush, as on a full disk, counts as failure, and the claimed file
    // is then removed.
    if (file.open(QIODevice::WriteOnly) && file.write(resource.readAll()) == resource.size() && file.flush())
        return name;
    file.remove();
    return QString();
}
