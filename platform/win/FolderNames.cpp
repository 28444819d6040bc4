#include "platform/win/FolderNames.h"

#include "platform/ui/MessageSink.h"
#include "platform/win/WinMessages.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace win {

namespace {

constexpr qsizetype kLongestNameBytes = 255;

} // namespace

bool IsNewFolderName(const QString &parentFolder, const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return false;
    if (name.toUtf8().size() > kLongestNameBytes)
        return false;
    // Whatever stands at the name is taken, a link that leads nowhere too: the rename would fail.
    struct stat st {};
    return ::lstat(QFile::encodeName(QDir(parentFolder).filePath(name)).constData(), &st) != 0 && errno == ENOENT;
}

void ShowFolderNameError(QWidget *dialog, const QString &name)
{
    ui::MessageBoxW(HandleOf(dialog), QStringLiteral("Name \"") + name + QStringLiteral("\" is incorrect."),
                    QStringLiteral("Name Error"), MB_OK | MB_ICONERROR);
}

} // namespace win
