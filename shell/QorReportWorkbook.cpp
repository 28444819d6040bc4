#include "shell/QorReportWorkbook.h"

#include "controls/QorMsgBox.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "platform/office/Workbook.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/WinMessages.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysInfo.h"
#include "util/QorUtilsPaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

TQorReportWorkbook::TDocumentOpener &workbookOpener()
{
    static TQorReportWorkbook::TDocumentOpener open = [](const QString &APath) {
        return win::ShellExecute(nullptr, QStringLiteral("open"), APath, {}, {}, 1) > 32;
    };
    return open;
}

} // namespace

TQorReportWorkbook::TDocumentOpener TQorReportWorkbook::SetDocumentOpener(TDocumentOpener AOpener)
{
    TDocumentOpener previous = workbookOpener();
    workbookOpener() = std::move(AOpener);
    return previous;
}

TQorReportWorkbook::TQorReportWorkbook()
{
    const QString stored =
        SysInfoIni().ReadString(QStringLiteral("EXCEPREPORT"), QStringLiteral("Kovap"), DefaultFileName());
    FFileName = QDir::cleanPath(ExpandRelPath(SessionInfo[ProgramFolder].toString(), stored));
}

bool TQorReportWorkbook::OpenWorkbook()
{
    if (QFileInfo(FFileName).isFile())
        return true;
    MsgBox(QStringLiteral("Không tìm thấy file Excel báo cáo \"%1\".").arg(QDir::toNativeSeparators(FFileName)),
           win::MB_ICONERROR);
    return false;
}

bool TQorReportWorkbook::OpenSheet(const QVariant &)
{
    if (!OpenWorkbook())
        return false;
    if (workbookOpener() && workbookOpener()(FFileName))
        return true;
    MsgBox(QStringLiteral("Không mở được tệp báo cáo \"%1\": máy chưa có chương trình bảng tính nào mở được loại tệp này.")
               .arg(QDir::toNativeSeparators(FFileName)),
           win::MB_ICONERROR);
    return false;
}

QList<TQorReportWorkbook::TReportSheet> TQorReportWorkbook::ReportSheets() const
{
    QList<TReportSheet> sheets;
    std::unique_ptr<office::Workbook> book;
    try {
        book = office::Workbook::Open(FFileName);
    } catch (const qor::Error &e) {
        MsgBox(e.text(), win::MB_ICONERROR);
        return sheets;
    }
    for (int i = 0; i < book->sheetCount(); ++i) {
        const office::Worksheet *sheet = book->sheet(i);
        if (!sheet->name().toUpper().startsWith(QStringLiteral("BC_")))
            continue;
        // B6: row 6, column 2.
        const QString title = sheet->value(6, 2).toString();
        sheets << TReportSheet{i + 1, title.isEmpty() ? sheet->name() : title};
    }
    return sheets;
}
