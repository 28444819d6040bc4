// The mail export: the report exported into a folder of its own, then handed to the desktop's
// mail program as the attachment of a new message. The program gets an argument list, never a
// command line, so a report title cannot become part of a command.
#include "reports/engine/filters/ReportExports.h"

#include "platform/core/QorError.h"
#include "platform/win/ShellExecute.h"

#include <QDir>
#include <QTemporaryDir>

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

} // namespace

QString MailReport(const PreparedReport &report, const ExportFormat &format, const QString &title)
{
    // The folder outlives this call: the mail program reads the file after we return.
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("qorvelmar-thu-XXXXXX")));
    if (!folder.isValid())
        throw qor::Error(QStringLiteral("Không tạo được thư mục tạm để gửi báo cáo qua thư."));
    folder.setAutoRemove(false);
    const QString path = folder.filePath(FileNameOf(title) + u'.' + format.suffix);
    const QStringList files = format.write(report, path, title);

    QStringList arguments{QStringLiteral("--utf8")};
    if (!title.trimmed().isEmpty())
        arguments << QStringLiteral("--subject") << title.trimmed();
    for (const QString &file : files)
        arguments << QStringLiteral("--attach") << file;
    const int result = win::ShellExecute(nullptr, QStringLiteral("open"), QStringLiteral("xdg-email"), arguments, QString(),
                                         win::SW_SHOWNORMAL);
    if (result == win::SE_ERR_FNF)
        throw qor::Error(QStringLiteral("Máy này chưa có chương trình gửi thư (xdg-email). Báo cáo đã được xuất ra tệp \"%1\": "
                                        "hãy đính kèm tệp này vào thư.")
                             .arg(path));
    if (result <= 32)
        throw qor::Error(QStringLiteral("Không mở được chương trình gửi thư (xdg-email). Báo cáo đã được xuất ra tệp \"%1\": "
                                        "hãy đính kèm tệp này vào thư.")
                             .arg(path));
    return path;
}

} // namespace rpt
