/*
 * Shows message boxes through a hooked platform box, and asks for a line of text with a Qt dialog.
 * MsgBox hands colours and font to the hook, which lives until the box has closed. The captions
 * are state shared by all boxes, reached through ButtonCaptions().
 */
#include "controls/QorMsgBox.h"

#include "controls/QorHookedMsgBox.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/WinMessages.h"
#include "util/QorUtilsVariant.h"

#include <QApplication>
#include <QInputDialog>

#include <exception>

int MsgBox(const QVariant &message, std::uint32_t ABtnType, const QString &title,
           std::int32_t FORECOLOR, std::int32_t BACKCOLOR, win::HFONT hFontMsg)
{
    try {
        // No reset here, so captions a caller has set for this one box stay.
        QorUIUtils::DefButton(false);
        QorUIUtils::TMsgBoxParams params;
        params.FORECOLOR = FORECOLOR;
        params.BACKCOLOR = BACKCOLOR;
        params.hFontMsg = hFontMsg;
        const win::HWND owner = win::GetActiveWindow();
        QorUIUtils::TWinProcHook hook(params);
        return WindowUtils::ShowHookedBox(hook, owner, VarToStr(message),
                                          title.isEmpty() ? QGuiApplication::applicationDisplayName()
                                                          : title,
                                          ABtnType);
    } catch (const std::exception &) {
        return 0;
    }
}

void MsgUserNotExists()
{
    // Windows colour values hold red in the lowest byte: 121 is red 121 without green or blue, and
    // 16777215 (0xFFFFFF) is white.
    MsgBox(QStringLiteral("Quyền của bạn không được thực hiện chức năng này.\r\n"
                          "Bạn hãy liên hệ với người quản trị hệ thống đề nghị được cấp quyền."),
           win::MB_ICONERROR, QString(), 16777215, 121);
}

QString InputQueryStr(const QString &caption, const QString &prompt, const QString &defaultText)
{
    // An open modal dialog comes first as owner, so that the input box opens over it.
    QWidget *owner = QApplication::activeModalWidget();
    QInputDialog dialog(owner ? owner : QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("Đồng ý"));
    dialog.setCancelButtonText(QStringLiteral("Hủy bỏ"));
    // An accepted empty text and a cancel give the same answer.
    return ui::runModal(dialog) == QDialog::Accepted ? dialog.textValue() : QString();
}

namespace QorUIUtils {

void DefButton(bool bReset)
{
    ButtonCaptions().Fill(false, bReset);
}

void SaveMsgButtons()
{
    DefButton(false);
    ButtonCaptions().Save();
}

void RestoreMsgButtons()
{
    ButtonCaptions().Restore();
}

} // namespace QorUIUtils
