#pragma once
// The hook object of the client's message box (MsgBox): the utility library's box procedure
// with the client's own button captions and notices. Unlike the library's boxes it converts no
// texts, and its one-button box names button 2 "Đó&ng".
#include "util/QorMsgBox.h"

namespace QorUIUtils {

// The settings of one box. The input type is not read: the client's texts are Unicode.
using TMsgBoxParams = WindowUtils::TMsgBoxParams;
using TQorMsgTimerStruct = WindowUtils::TMsgTimerStruct;
using TQorMsgBoxStruct = WindowUtils::TMsgBoxStruct;

// The client's caption list: "&Chấp nhận", "&Hủy bỏ", ..., "Đồn&g ý", "Khô&ng", ... (arrButtons
// and arrButtonsSave).
TButtonCaptionList &ButtonCaptions();

class TWinProcHook final : public WindowUtils::TWinProcHook
{
public:
    explicit TWinProcHook(const TMsgBoxParams &params);
    // Also stops the count-down timer of the owner window.
    ~TWinProcHook() override;
};

// Puts the icon into the box's icon control (a file is loaded into one icon object that the
// unit keeps for all boxes); answers the handle, 0 when there is none.
std::int32_t ChangeMsgIcon(const QVariant &Icon, win::HWND HwndMSG);

} // namespace QorUIUtils
