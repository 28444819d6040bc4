/*
 * Passes a workbook's path to a replaceable opener function and shows an error box when that
 * function is empty or answers false. The opener lives in one function-local static, made on first
 * use.
 */
#include "shell/QorSpreadsheetOpener.h"

#include "controls/QorMsgBox.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/WinMessages.h"

#include <QDir>

namespace {

TDocumentOpener &documentOpener()
{
    static TDocumentOpener open = [](const QString &APath) {
        // ShellExecute reports success by a value above 32; lower values are error codes.
        return win::ShellExecute(nullptr, QStringLiteral("open"), APath, {}, {}, win::SW_SHOWNORMAL) > 32;
    };
    return open;
}

} // namespace

TDocumentOpener SetDocumentOpener(TDocumentOpener AOpener)
{
    TDocumentOpener previous = documentOpener();
    documentOpener() = std::move(AOpener);
    return previous;
}

bool OpenInSpreadsheetProgram(const QString &APath)
{
    if (documentOpener() && documentOpener()(APath))
        return true;
    MsgBox(QStringLiteral("Không mở được tệp \"%1\": máy chưa có chương trình bảng tính nào mở được loại tệp này.")
               .arg(QDir::toNativeSeparators(APath)),
           win::MB_ICONERROR);
    return false;
}
