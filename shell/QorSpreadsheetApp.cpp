#include "shell/QorSpreadsheetApp.h"

#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "shell/QorLongRun.h"

#include <QFileInfo>

#include <optional>

namespace {

using Books = std::vector<std::unique_ptr<office::Workbook>>;
std::optional<Books> g_app;

QString fileNameOf(const QString &path)
{
    QString p = path;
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

office::Workbook *GetExcelWorkbook(const QString &AFileName)
{
    if (!g_app)
        return nullptr;
    const QString name = fileNameOf(AFileName);
    for (const auto &book : *g_app) {
        if (fileNameOf(book->fullName()).compare(name, Qt::CaseInsensitive) == 0)
            return book.get();
    }
    // A workbook of many sheets shows its reading on the status bar, and closing the program
    // stops it there.
    std::unique_ptr<TQorLongRun> run;
    if (!TQorLongRun::Running())
        run = std::make_unique<TQorLongRun>(QStringLiteral("mở sổ tính \"%1\"").arg(name));
    office::ReadLimits limits;
    limits.progress = [&run](qint64 done, qint64 total) {
        if (!run)
            return true;
        TQorProgress &progress = run->Progress();
        if (done == 1) {
            progress.SetPrefix(QStringLiteral("Đang mở sổ tính: "));
            progress.SetShowPercent(true);
            progress.SetMax(int(total));
        }
        progress.SetPosition(int(done));
        progress.ProcessEvents();
        if (done == total) {
            progress.SetShowPercent(false);
            progress.SetPrefix(QString());
        }
        return true;
    };
    try {
        g_app->push_back(office::Workbook::Open(AFileName, limits));
        return g_app->back().get();
    } catch (const qor::Error &) {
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
