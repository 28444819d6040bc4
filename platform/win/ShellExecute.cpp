#include "platform/win/ShellExecute.h"

#include "platform/win/NativePath.h"

#include <QDesktopServices>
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
    QFileInfo info(path);
    if (!info.exists() && !path.contains(u'/')) {
        path = QStandardPaths::findExecutable(path);
        info = QFileInfo(path);
    }
    if (path.isEmpty() || !info.exists())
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
