/*
 * Supplies the client's variant of the library's message box procedure and an icon setter for open
 * boxes. The hook's constructor hands the base class a settings object that is built on first use
 * and then shared by all hooks. Those settings carry the button captions, the notices for missing
 * buttons and a callback into ChangeMsgIcon, so the library reaches this code only through them.
 */
#include "controls/QorHookedMsgBox.h"

#include "platform/win/WinMessages.h"
#include "platform/win/WinTimers.h"
#include "util/QorUtilsVariant.h"

namespace QorUIUtils {

using namespace win;

namespace {

const WindowUtils::TMsgBoxFlavour &clientFlavour()
{
    // Built once, at the first hook. It stores the address of the caption list, which is itself a
    // function static and so outlives the hooks.
    static const WindowUtils::TMsgBoxFlavour flavour = [] {
        WindowUtils::TMsgBoxFlavour f;
        f.Captions = &ButtonCaptions();
        f.Positions = true;
        f.OneButtonIds = {IDCANCEL};
        f.MissingButtonText = QStringLiteral("MsgBox Không tìm được nút [%s]?");
        f.MissingUnknownText = QStringLiteral("MsgBox Không tìm được nút bấm?");
        f.ChangeIcon = [](const QVariant &icon, HWND box) { return HICON(ChangeMsgIcon(icon, box)); };
        return f;
    }();
    return flavour;
}

} // namespace

TButtonCaptionList &ButtonCaptions()
{
    // The two lists run in step: "OK" and "&Chấp nhận" both stand at index 0. An entry added to
    // one needs its partner at the same index in the other.
    static TButtonCaptionList list(
        {QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("&Abort"),
         QStringLiteral("&Retry"), QStringLiteral("&Ignore"), QStringLiteral("&Yes"),
         QStringLiteral("&No"), QStringLiteral("Close"), QStringLiteral("Help"),
         QStringLiteral("&Try Again"), QStringLiteral("&Continue"), QStringLiteral("YesToAll"),
         QStringLiteral("NoToAll")},
        {QStringLiteral("&Chấp nhận"), QStringLiteral("&Hủy bỏ"), QStringLiteral("Bỏ &dở"),
         QStringLiteral("&Làm lại"), QStringLiteral("&Bỏ qua"), QStringLiteral("Đồn&g ý"),
         QStringLiteral("Khô&ng"), QStringLiteral("Đóng"), QStringLiteral("Trợ giú&p"),
         QStringLiteral("&Thử lại"), QStringLiteral("&Tiếp tục"), QStringLiteral("Đồng ý tất"),
         QStringLiteral("Bỏ tất cả")});
    return list;
}

TWinProcHook::TWinProcHook(const TMsgBoxParams &params)
    : WindowUtils::TWinProcHook(params, clientFlavour())
{
}

TWinProcHook::~TWinProcHook()
{
    if (FRuntime.TimerRunning)
        KillTimer(mTIMERSTRUCT.hOwnerWindow, FRuntime.MBTIMERID);
}

std::int32_t ChangeMsgIcon(const QVariant &Icon, HWND HwndMSG)
{
    static HICON iconObject = 0;
    // Checked before an icon is loaded, so a box without an icon control, or an invalid or null
    // value, leaves both the box and iconObject untouched.
    if (!DlgItem(WidgetOf(HwndMSG), IDICON) || !Icon.isValid() || Icon.isNull())
        return 0;
    const HICON icon = WindowUtils::IsHandleValue(Icon)
        ? HICON(Icon.toUInt())
        : WindowUtils::IconFromName(VarToStr(Icon), iconObject);
    WindowUtils::ShowMsgIcon(HwndMSG, icon);
    return std::int32_t(icon);
}

} // namespace QorUIUtils
