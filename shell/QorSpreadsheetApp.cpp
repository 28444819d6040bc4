/*
 * Keeps the opened workbooks in one list for the whole process and looks them up by bare file name
 * before reading a file. ConnectExcelApp has to run before GetExcelWorkbook, which otherwise gives
 * null without setting a reason. The list owns the workbooks, and callers get plain pointers that
 * end with ReleaseExcelApp.
 */
#include "shell/QorSpreadsheetApp.h"

#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "shell/QorWorkbookOpenRun.h"

#include <QFileInfo>

#include <optional>

namespace {

using Books = std::vector<std::unique_ptr<office::Workbook>>;
// No value means not connected; an empty list means connected with nothing opened yet.
std::optional<Books> g_app;

QString fileNameOf(const QString &path)
{
    QString p = path;
    // Backslashes are turned first, so "C:\\plans\\a.xlsx" gives "a.xlsx" on a platform where only
    // "/" separates folders.
    return QFileInfo(p.replace(u'\\', u'/')).fileName();
}

} // namespace

bool IsExcelAppAlive() { return g_app.has_value(); }

bool ConnectExcelApp()
{
    if (!g_app)
        g_app.emplace();
    return true;
}

office::Workbook *GetExcelWorkbook(const QString &AFileName, QString *AWhy)
{
    if (!g_app)
        return nullptr;
    const QString name = fileNameOf(AFileName);
    for (const auto &book : *g_app) {
        if (fileNameOf(book->fullName()).compare(name, Qt::CaseInsensitive) == 0)
            return book.get();
    }
    // A long read shows on the status bar and in a window that can stop it.
    TQorWorkbookOpenRun run(AFileName);
    try {
        // When Open throws, nothing has been added, so a later call tries the file again.
        g_app->push_back(office::Workbook::Open(AFileName, run.Limits()));
        return g_app->back().get();
    } catch (const qor::Error &error) {
        if (AWhy)
            *AWhy = error.text();
        return nullptr;
    }
}

void ReleaseExcelApp() { g_app.reset(); }

QString GetExcelUserName(TQorConnection &AConnection, int AID, bool AUserFile)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString sql = QStringLiteral("SELECT ") + (AUserFile ? QStringLiteral("U.NAME") : QStringLiteral("T.NAME")) + crlf
                        + QStringLiteral("FROM") + crlf + QStringLiteral("  tbl_pl_exceluseredit U") + crlf
                        + QStringLiteral("INNER JOIN tbl_pl_exceltemplate T") + crlf + QStringLiteral("ON U.EXCELTEMPLATE_ID = T.ID")
                        + crlf + QStringLiteral("WHERE") + crlf + QStringLiteral("  U.ID = ") + QString::number(AID);
    const QVariant v = GetSqlValue(AConnection, sql);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}
