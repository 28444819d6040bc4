// The mail export: the report exported into a folder of its own, then handed to the desktop's
// mail program as the attachment of a new message. The program gets an argument list, never a
// command line, so a report title cannot become part of a command.
#include "reports/engine/filters/ReportExports.h"

#include "platform/core/QorError.h"
#include "platform/win/ShellExecute.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace rpt {

namespace {

// A file name from the report's title: letters, digits, spaces, '-' and '_'.
QString FileNameOf(const QString &title)
{
    QString name;
    for (const QChar c : title.trimmed())
        name += (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_') ? c : u'_';
    name = name.simplified().left(80);
    return name.isEmpty() ? QStringLiteral("Bao cao") : name;
}

// Folders of earlier mails, once their mail program has long read them: this user's own folders
// of this kind older than a day. (A mail's folder must outlive the call that starts the mail
// program, which reads the file later.)
void RemoveOldMailFolders()
{
    const QDateTime before = QDateTime::currentDateTime().addDays(-1);
    const QFileInfoList folders = QDir::temp().entryInfoList({QStringLiteral("qorvelmar-thu-*")}, QDir::Dirs | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo &folder : folders)
        if (folder.ownerId() == ::getuid() && folder.lastModified() < before)
            QDir(folder.absoluteFilePath()).removeRecursively();
}

} // namespace

QString MailReport(const PreparedReport &report, const ExportFormat &format, const QString &title, const PageProgress &progress)
{
    RemoveOldMailFolders();
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("qorvelmar-thu-XXXXXX")));
    if (!folder.isValid())
        throw qor::Error(QStringLiteral("Không tạo được thư mục tạm để gửi báo cáo qua thư."));
    const QString path = folder.filePath(FileNameOf(title) + u'.' + format.suffix);
    const QStringList files = WriteExport(format, report, path, title, progress);   // a failed export takes its folder along
    // From here the folder outlives this call: the mail program reads the file after we return,
    // and a message without one names the file for attaching by hand.
    folder.setAutoRemove(false);

    QStringList arguments{QStringLiteral("--utf8")};
    if (!title.trimmed().isEmpty())
        arguments << QStringLiteral("--subject") << title.trimmed();
    for (const QString &file : files)
        arguments << QStringLiteral("--attach") << file;
    // Only an executable mail program of the search path's absolute folders is started, directly:
    // nothing of the current folder, and nothing handed to the desktop's opener.
    const QString program = win::ProgramOnSearchPath(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        throw qor::Error(QStringLiteral("Máy này chưa có chương trình gửi thư (xdg-email). Báo cáo đã được xuất ra tệp \"%1\": "
                                        "hãy đính kèm tệp này vào thư.")
                             .arg(path));
    if (!QProcess::startDetached(program, arguments))
        throw qor::Error(QStringLiteral("Không mở được chương trình gửi thư (xdg-email). Báo cáo đã được xuất ra tệp \"%1\": "
                                        "hãy đính kèm tệp này vào thư.")
                             .arg(path));
    return path;
}

} // namespace rpt
