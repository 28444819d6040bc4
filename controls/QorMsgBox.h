#pragma once
// The client's message box. Every message of the client goes through MsgBox: the platform's
// message box with the caller's type flags (which choose the icon and the buttons: 16 error,
// 48 warning, 64 information; 4 Yes/No, 36 and 52 Yes/No with the question or warning icon,
// 308 Yes/No with the warning icon and No as default, 16384 a Help button; added together),
// the client's Vietnamese button captions on bold buttons, and the colours asked for. A refused
// command shows MsgUserNotExists. Main thread only.
#include "platform/win/WinHandles.h"

#include <QString>
#include <QVariant>

#include <cstdint>

// Shows the message (a value of any kind, shown as its text) and answers the pressed button's
// id: 1 OK, 2 Cancel, 6 Yes, 7 No, ...; 0 when no box could be shown. title: the application's
// title when empty. FORECOLOR and BACKCOLOR: the colours of the texts and of the box as Windows
// colour values, 0 for the system's (black cannot be asked for). hFontMsg: a font the box takes
// over and deletes; it does not change the text's font. Texts are shown as given; passwords the
// program knows are shown as "***". A confirmation goes ahead only on 6: 0 is no Yes.
int MsgBox(const QVariant &message, std::uint32_t ABtnType, const QString &title = QString(),
           std::int32_t FORECOLOR = 0, std::int32_t BACKCOLOR = 0, win::HFONT hFontMsg = 0);

// The fixed message of a refused command: white on dark red, error icon, one button.
void MsgUserNotExists();

// The one-line input dialog ("Đồng ý" and "Hủy bỏ") with defaultText filled in: the text typed, or an empty
// text when the user cancels.
QString InputQueryStr(const QString &caption, const QString &prompt, const QString &defaultText);

namespace QorUIUtils {

// The caption list of MsgBox is QorUIUtils::ButtonCaptions(). A caller that wants other
// captions for one box calls SaveMsgButtons, DefButton(true), sets entries of
// ButtonCaptions().Captions by index (5 and 6 are Yes and No), shows the box, and calls
// RestoreMsgButtons.
void DefButton(bool bReset);
void SaveMsgButtons();
void RestoreMsgButtons();

} // namespace QorUIUtils
