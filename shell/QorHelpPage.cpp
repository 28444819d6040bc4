/*
 * Copies the help page built into the program out to a real file, because another program cannot
 * read a Qt resource path, and hands that file to the desktop. The page is written afresh on each
 * opening, so the copy on disk follows the built-in one. An empty path from WriteHelpPage stands
 * for any failure, and OpenHelpPage then stops before launching.
 */
#include "shell/QorHelpPage.h"

#include "controls/QorMsgBox.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/WinMessages.h"
#include "shell/QorAppIdentity.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

// The resources of a static library are registered by hand, from outside any namespace.
static void initHelpResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(QorHelp);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

QByteArray helpPageText()
{
    initHelpResources();
    QFile page(QStringLiteral(":/help/") + AppIdentity().HelpPage);
    return page.open(QIODevice::ReadOnly) ? page.readAll() : QByteArray();
}

} // namespace

QString WriteHelpPage(const QString &AFolder)
{
    const QString folder =
        AFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) : AFolder;
    const QByteArray text = helpPageText();
    // A missing resource is caught before mkpath runs, so it leaves no empty folder behind.
    if (folder.isEmpty() || text.isEmpty() || !QDir().mkpath(folder))
        return QString();
    const QString path = QDir(folder).filePath(AppIdentity().HelpPage);
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier page
    // whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return QString();
    return path;
}

void OpenHelpPage(QWidget *AOwner, const QString &AFolder)
{
    const QString path = WriteHelpPage(AFolder);
    if (path.isEmpty()) {
        MsgBox(QStringLiteral("Không ghi được trang hướng dẫn sử dụng vào thư mục dữ liệu của chương trình."),
               win::MB_ICONERROR);
        return;
    }
    // Windows' ShellExecute answers 32 or less on failure.
    if (win::ShellExecute(AOwner, QStringLiteral("open"), path, {}, {}, win::SW_SHOWNORMAL) > 32)
        return;
    MsgBox(QStringLiteral("Máy tính chưa đặt chương trình để mở trang web (trình duyệt), nên không mở được trang "
                          "hướng dẫn sử dụng.\r\nBạn có thể mở trang này bằng một trình duyệt bất kỳ: %1")
               .arg(QDir::toNativeSeparators(path)),
           win::MB_ICONWARNING);
}
