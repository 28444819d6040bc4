#include "platform/win/ShellExecute.h"

#include "platform/win/NativePath.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace win {
namespace {

bool isOpeningOperation(const QString &operation)
{
    static const QStringList opening = {QString(), QStringLiteral("open"), QStringLiteral("edit"),
                                        QStringLiteral("explore")};
    return opening.contains(operation.trimmed().toLower());
}

// An address with a scheme of at least two letters ("C:/x" is a drive path, not an address).
bool isAddress(const QString &file)
{
    const qsizetype colon = file.indexOf(u':');
    if (colon < 2)
        return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = file[i];
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'+' && c != u'-' && c != u'.')
            return false;
    }
    return true;
}

int openWithDesktop(const QUrl &url)
{
    return QDesktopServices::openUrl(url) ? SE_OK : SE_ERR_NOASSOC;
}

} // namespace

QString ProgramOnSearchPath(const QString &name)
{
    QStringList folders;
    for (const QString &folder : qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders.append(folder);
    if (folders.isEmpty())
        return {};
    const QString program = QStandardPaths::findExecutable(name, folders);
    return QFileInfo(program).isExecutable() && !QFileInfo(program).isDir() ? program : QString();
}

int ShellExecute(QWidget *, const QString &operation, const QString &file,
                 const QStringList &arguments, const QString &directory, int)
{
    if (!isOpeningOperation(operation))
        return SE_ERR_NOASSOC;
    if (file.trimmed().isEmpty())
        return SE_ERR_FNF;
    if (isAddress(file))
        return openWithDesktop(QUrl(file));

    QString path = NativePath(file);
    if (!path.contains(u'/')) {
        // A bare name is a program of the search path. A program of the same name in the current
        // folder (an unpacked archive, a stick, a share) is never started: only a document there,
        // which the desktop opens, is taken from it.
        const QString program = ProgramOnSearchPath(path);
        if (!program.isEmpty())
            path = program;
        else if (QFileInfo(path).isExecutable() && !QFileInfo(path).isDir())
            return SE_ERR_FNF;
    }
    const QFileInfo info(path);
    if (!info.exists())
        return SE_ERR_FNF;
    if (info.isDir() || !info.isExecutable())
        return openWithDesktop(QUrl::fromLocalFile(info.absoluteFilePath()));

    const QString workDir = directory.isEmpty() ? QString() : NativePath(directory);
    if (!workDir.isEmpty() && !QFileInfo(workDir).isDir())
        return SE_ERR_PNF;
    return QProcess::startDetached(info.absoluteFilePath(), arguments, workDir) ? SE_OK
                                                                              : SE_ERR_ACCESSDENIED;
}

} // namespace win
