#include "shell/QorReportWorkbook.h"

#include "controls/QorMsgBox.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "platform/office/Workbook.h"
#include "platform/xlsx/XlsxActiveSheet.h"
#include "platform/xlsx/XlsxPackageWriter.h"
#include "platform/win/WinMessages.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSpreadsheetOpener.h"
#include "shell/QorSysInfo.h"
#include "util/QorUtilsPaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The sheet's position from 0: a number counts from 1, a name is found without regard to case;
// -1 for a sheet the workbook does not hold.
int SheetIndex(const QStringList &ANames, const QVariant &ASheet)
{
    if (ASheet.typeId() == QMetaType::Int || ASheet.typeId() == QMetaType::LongLong) {
        const int number = ASheet.toInt();
        return number >= 1 && number <= ANames.size() ? number - 1 : -1;
    }
    for (int i = 0; i < ANames.size(); ++i)
        if (ANames[i].compare(ASheet.toString(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Makes the sheet the workbook's active one in its file; every other part keeps its bytes. The
// file is replaced only once the copy written reads back with the same sheets.
void MakeActiveInFile(const QString &APath, const QVariant &ASheet)
{
    xlsx::XlsxLimits limits;
    limits.KeepParts = true;
    xlsx::XlsxWorkbook file = xlsx::XlsxWorkbook::Read(APath, limits);
    const QStringList names = file.SheetNames();
    const int index = SheetIndex(names, ASheet);
    if (index < 0)
        return;
    QStringList sheetParts;
    for (const xlsx::XlsxSheet &sheet : file.Sheets())
        sheetParts << sheet.Part;
    std::vector<xlsx::XlsxPart> parts = file.TakeParts();
    if (!xlsx::MakeSheetActive(parts, sheetParts, index, APath))
        return;
    xlsx::WritePackage(APath, parts, [&](const QString &AWritten) {
        if (xlsx::XlsxWorkbook::Read(AWritten).SheetNames() != names)
            throw qor::Error(QStringLiteral("Bản ghi lại của sổ tính \"%1\" không đọc lại được.").arg(APath));
    });
}

} // namespace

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

bool TQorReportWorkbook::OpenSheet(const QVariant &ASheet)
{
    if (!OpenWorkbook())
        return false;
    try {
        MakeActiveInFile(FFileName, ASheet);
    } catch (const qor::Error &) {
        // A workbook that is no package, or one this cannot edit without loss, still opens: on
        // the sheet it was saved with.
    }
    return OpenInSpreadsheetProgram(FFileName);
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
