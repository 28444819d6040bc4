// The C face of the window finders: windows of office programs, the taskbar and user forms.
#include "util/exports/ExportValues.h"

#include "util/QorWindowFinders.h"

using namespace qorexp;
using WindowUtils::GetHwndOfTarget;

namespace {

// The common way out for the finders that return a plain handle: the body's result is narrowed to
// 32 bits, and 0 is the value handed to guarded for the case without a result. Callers therefore
// cannot tell a failed search from a window that is not there; the two functions at the end return
// a code for that.
template <typename Body>
uint32_t window(Body body)
{
    return guarded(uint32_t(0), [&] { return uint32_t(body()); });
}

} // namespace

QOR_EXPORT_FN(uint32_t, FindHwnd, (uint32_t start, const uint16_t *classPart, const uint16_t *captionPart))
{
    return window([&] {
        // A null caption and an empty one are kept apart: null becomes nullopt, while an empty
        // text becomes a present but empty string. The class part has no such distinction and is
        // converted directly.
        const std::optional<QString> caption = captionPart ? std::optional<QString>(fromWide(captionPart)) : std::nullopt;
        return WindowUtils::FindHwnd(start, fromWide(classPart), caption);
    });
}

QOR_EXPORT_FN(uint32_t, GetHwndXLS, (void)) { return window([] { return WindowUtils::GetHwndXLS(); }); }
// The application is passed on as a QVariant and not as text, so an automation object in it keeps
// its type on the way to the finder. The other finders that take an application do the same.
QOR_EXPORT_FN(uint32_t, GetHwndXLS2, (QORVARIANT app)) { return window([&] { return WindowUtils::GetHwndXLS2(toQVariant(app)); }); }

QOR_EXPORT_FN(uint32_t, GetHwndInEXCEL2, (QORVARIANT app, QORVARIANT caption))
{
    return window([&] { return WindowUtils::GetHwndInEXCEL2(toQVariant(app), toQVariant(caption)); });
}

QOR_EXPORT_FN(uint32_t, GetHwndInWord, (QORVARIANT app, QORVARIANT what))
{
    return window([&] { return WindowUtils::GetHwndInWord(toQVariant(app), toQVariant(what)); });
}

QOR_EXPORT_FN(uint32_t, GetHwndInAccess, (QORVARIANT app, QORVARIANT what))
{
    return window([&] { return WindowUtils::GetHwndInAccess(toQVariant(app), toQVariant(what)); });
}

QOR_EXPORT_FN(uint32_t, GetHwndInPPT, (QORVARIANT app, QORVARIANT what))
{
    return window([&] { return WindowUtils::GetHwndInPPT(toQVariant(app), toQVariant(what)); });
}

QOR_EXPORT_FN(uint32_t, GetHwndTaskPane, (QORVARIANT app, QORVARIANT caption))
{
    return window([&] { return WindowUtils::GetHwndTaskPane(toQVariant(app), toQVariant(caption)); });
}

// The pane is a handle in the form GetHwndTaskPane returns, so the two calls can be chained. A
// caller should check for 0 in between, since a failed first search would be passed on as pane 0.
QOR_EXPORT_FN(uint32_t, GetHwndTaskPaneClient, (uint32_t pane, QORVARIANT caption, int32_t version))
{
    return window([&] { return WindowUtils::GetHwndTaskPaneClient(pane, toQVariant(caption), version); });
}

// These narrow texts are read as UTF-8, while FindHwnd takes 16-bit text.
QOR_EXPORT_FN(uint32_t, GetHwndInXLS, (const char *classPart, const char *captionPart, uint32_t mainWindow))
{
    return window([&] { return WindowUtils::GetHwndInXLS(fromUtf8(classPart), fromUtf8(captionPart), mainWindow); });
}

QOR_EXPORT_FN(uint32_t, GetHwndStatusXLS, (QORVARIANT app)) { return window([&] { return WindowUtils::GetHwndStatusXLS(toQVariant(app)); }); }
QOR_EXPORT_FN(uint32_t, GetHwndStatusWord, (QORVARIANT app)) { return window([&] { return WindowUtils::GetHwndStatusWord(toQVariant(app)); }); }
QOR_EXPORT_FN(uint32_t, GetHwndStatusAccess, (QORVARIANT app)) { return window([&] { return WindowUtils::GetHwndStatusAccess(toQVariant(app)); }); }
QOR_EXPORT_FN(uint32_t, GetHwndStatusPPT, (QORVARIANT app)) { return window([&] { return WindowUtils::GetHwndStatusPPT(toQVariant(app)); }); }
QOR_EXPORT_FN(uint32_t, GetHwndAppStatus, (QORVARIANT app)) { return window([&] { return WindowUtils::GetHwndAppStatus(toQVariant(app)); }); }
QOR_EXPORT_FN(uint32_t, GetHwndShellTraybar, (void)) { return window([] { return WindowUtils::GetHwndShellTraybar(); }); }
QOR_EXPORT_FN(uint32_t, GetHwndTraybar, (void)) { return window([] { return WindowUtils::GetHwndTraybar(); }); }
QOR_EXPORT_FN(uint32_t, GetHwndTrayIcon, (void)) { return window([] { return WindowUtils::GetHwndTrayIcon(); }); }
QOR_EXPORT_FN(uint32_t, GetHwndTrayClock, (void)) { return window([] { return WindowUtils::GetHwndTrayClock(); }); }
QOR_EXPORT_FN(uint32_t, GetHwndFml, (void)) { return window([] { return WindowUtils::GetHwndFml(); }); }
QOR_EXPORT_FN(uint32_t, GetHwndMenubar, (void)) { return window([] { return WindowUtils::GetHwndMenubar(); }); }

// xFrame is reduced to yes or no here, while GetHwndW and _GetHwnd pass the number on unchanged: a
// 2 arrives there as 2, but here as true.
QOR_EXPORT_FN(uint32_t, GetHwnd, (const char *caption, uint8_t xFrame))
{
    return window([&] { return WindowUtils::GetHwnd(fromUtf8(caption), xFrame != 0); });
}

QOR_EXPORT_FN(uint32_t, GetHwndW, (QORVARIANT caption, int32_t xFrame))
{
    return window([&] { return WindowUtils::GetHwndW(toQVariant(caption), xFrame); });
}

QOR_EXPORT_FN(QORHRESULT, _GetHwnd, (QORVARIANT target, int32_t xFrame, QORVARIANT *result))
{
    return safecall(result, [&] {
        const win::HWND found = GetHwndOfTarget(toQVariant(target), xFrame);
        // The handle is stored unsigned, because one with its top bit set, such as 0x80000010,
        // would read as a negative number in a signed 32-bit value.
        if (result)
            setUnsigned(result, found);
    });
}

// Works like _GetHwnd, with the selector passed on as a number. The search runs even when result
// is null; only its outcome is dropped.
QOR_EXPORT_FN(QORHRESULT, _GetHwndWhenChoose, (QORVARIANT target, int32_t selector, QORVARIANT *result))
{
    return safecall(result, [&] {
        const win::HWND found = WindowUtils::GetHwndWhenChooseTarget(toQVariant(target), selector);
        if (result)
            setUnsigned(result, found);
    });
}
