/*
 * Moves typeface names between the interface font metrics and registry values. Each public
 * function begins with a fresh copy of the metrics; the two that alter fonts edit the faces in
 * that copy through take and pass it to writeAndNotify only when a face really differed. One table
 * pairs each value name with its metrics member, so saving and restoring agree on the names.
 */
#include "util/QorSysFonts.h"

#include "platform/win/Registry.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinHooks.h"

#include <utility>

namespace WindowUtils {

namespace {

const QString &key()
{
    static const QString text = QString::fromUtf16(SysFontKey);
    return text;
}

// The five fonts in the order the registry values are written and read.
std::pair<const char16_t *, QString win::NonClientMetrics::*> const Fonts[] = {
    {u"lfCaptionFont", &win::NonClientMetrics::CaptionFont},
    {u"lfSmCaptionFont", &win::NonClientMetrics::SmCaptionFont},
    {u"lfMenuFont", &win::NonClientMetrics::MenuFont},
    {u"lfMessageFont", &win::NonClientMetrics::MessageFont},
    {u"lfStatusFont", &win::NonClientMetrics::StatusFont},
};

// A face as a font description holds it: at most 31 characters before the terminating zero.
QString fontFitted(const QString &face)
{
    return face.left(win::LF_FACESIZE - 1);
}

// Takes the face when it differs; answers whether it did.
bool take(QString &current, const QString &face)
{
    // Cutting before comparing keeps an over-long name from counting as new each time: a
    // 40-character face is cut to 31 and then equals the 31 stored from it earlier.
    const QString wanted = fontFitted(face);
    if (current == wanted)
        return false;
    current = wanted;
    return true;
}

int writeAndNotify(const win::NonClientMetrics &metrics, win::HWND Window)
{
    // Written before the message goes out, so a receiver that rereads the metrics on it finds the
    // new faces.
    const int result = win::SetNonClientMetrics(metrics);
    if (Window)
        win::SendMessageW(Window, win::WM_WININICHANGE, win::SPI_SETNONCLIENTMETRICS, 0);
    else
        win::BroadcastMessage(win::WM_WININICHANGE, win::SPI_SETNONCLIENTMETRICS, 0);
    return result;
}

} // namespace

bool SaveFontSys()
{
    win::NonClientMetrics metrics;
    win::GetNonClientMetrics(metrics);
    if (!win::RegCreateKey(win::Hive::CurrentUser, key()))
        return true;
    for (const auto &[name, font] : Fonts)
        win::RegWriteString(win::Hive::CurrentUser, key(), QString::fromUtf16(name),
                            (metrics.*font).left(win::LF_FACESIZE));
    return true;
}

int RestoreFontSys(win::HWND Window)
{
    win::NonClientMetrics metrics;
    int result = win::GetNonClientMetrics(metrics);
    if (!win::RegKeyExists(win::Hive::CurrentUser, key()))
        return result;
    // take stands left of || below so that it runs for each saved face; with changed first,
    // short-circuiting would leave the fonts after the first difference untouched.
    bool changed = false;
    for (const auto &[name, font] : Fonts) {
        const auto saved = win::RegReadString(win::Hive::CurrentUser, key(), QString::fromUtf16(name));
        if (saved && !saved->isEmpty())
            changed = take(metrics.*font, *saved) || changed;
    }
    if (changed)
        result = writeAndNotify(metrics, Window);
    return result;
}

int ChangeFont(const QString &Face, QString &OldFace, win::HWND Window)
{
    win::NonClientMetrics metrics;
    int result = win::GetNonClientMetrics(metrics);
    // Read before the loop overwrites the caption face, and filled even when nothing changes. Face
    // and OldFace must be different strings, or Face would turn into the old caption face here.
    OldFace = metrics.CaptionFont.left(win::LF_FACESIZE);
    bool changed = false;
    for (QString *font : {&metrics.CaptionFont, &metrics.MessageFont, &metrics.MenuFont, &metrics.SmCaptionFont})
        changed = take(*font, Face) || changed;
    if (changed) {
        metrics.CaptionHeight = 18;
        result = writeAndNotify(metrics, Window);
    }
    return result;
}

} // namespace WindowUtils
