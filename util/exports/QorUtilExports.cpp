// The C face of the window, icon and font functions. Nothing thrown may cross into a C caller:
// every "_" function catches and answers E_UNEXPECTED with its out value left empty.
#include "util/exports/qorutil.h"

#include "util/exports/ExportValues.h"

#include "platform/com/Dispatch.h"
#include "platform/win/ShellFolders.h"
#include "platform/win/WinHooks.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WinWindows.h"
#include "util/QorDpi.h"
#include "util/QorIcons.h"
#include "util/QorMsgBoxCaptions.h"
#include "util/QorSysFonts.h"
#include "util/QorWinSkin.h"
#include "util/QorWindowFinders.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cstdlib>
#include <cstring>

// Gives a function C linkage and default visibility, so a C caller finds it by its plain name.
// Functions that hand their answer to safecall need no catch of their own. Those with other out
// values or a plain return clear them first and catch in place. Texts and objects written to an
// out value belong to the caller, who releases them through QorVariantClear, QorSysFreeString or
// QorObjectRelease.
#define QORUTIL_EXPORT extern "C" __attribute__((visibility("default")))

static_assert(sizeof(QORVARIANT) == 16, "a variant is 16 bytes, as macros lay it out");

using namespace qorexp;

namespace {
constexpr QORHRESULT S_OK_ = kOk;
constexpr QORHRESULT E_UNEXPECTED_ = kUnexpected;
} // namespace

// Counts the units before the terminator and leaves the allocation to QorSysAllocStringLen. Null
// stays null, while an empty text becomes a real block of length 0, so a caller can tell the two
// apart.
QORUTIL_EXPORT QORBSTR QorSysAllocString(const uint16_t *text)
{
    if (!text)
        return nullptr;
    uint32_t length = 0;
    while (text[length])
        ++length;
    return QorSysAllocStringLen(text, length);
}

// Lays out a four-byte length, the characters and a closing zero in one block, and returns the
// address of the characters. A length of 3 takes 4 + 4 * 2 = 12 bytes, stores 6 in the prefix and
// returns block + 4. The terminator is not counted. Null is answered when the length is too large
// or memory runs out.
QORUTIL_EXPORT QORBSTR QorSysAllocStringLen(const uint16_t *text, uint32_t length)
{
    // The length prefix counts bytes in 32 bits: 2^31 characters or more would wrap it.
    if (length >= 0x80000000u)
        return nullptr;
    // The size is computed in size_t, so adding the terminator and doubling cannot wrap in 32 bits
    // on a 64-bit build.
    auto *block = static_cast<unsigned char *>(std::malloc(4 + (size_t(length) + 1) * 2));
    if (!block)
        return nullptr;
    const uint32_t bytes = length * 2;
    std::memcpy(block, &bytes, 4);
    // Without a source text the characters are zeroed, so the caller gets a buffer of the asked
    // length to fill. With one, exactly length units are copied, zeros inside included.
    auto *chars = reinterpret_cast<uint16_t *>(block + 4);
    if (text)
        std::memcpy(chars, text, size_t(length) * 2);
    else
        std::memset(chars, 0, size_t(length) * 2);
    chars[length] = 0;
    return chars;
}

// Steps back over the prefix to the address malloc returned. Only a pointer laid out as
// QorSysAllocStringLen does it may come here; one into the middle of a text would free the wrong
// address.
QORUTIL_EXPORT void QorSysFreeString(QORBSTR text)
{
    if (text)
        std::free(reinterpret_cast<unsigned char *>(text) - 4);
}

// Reads the stored byte count instead of searching for a zero, so a text with zeros inside keeps
// its full length: a prefix of 6 gives 3. A null text has length 0.
QORUTIL_EXPORT uint32_t QorSysStringLen(QORBSTR text)
{
    if (!text)
        return 0;
    uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<unsigned char *>(text) - 4, 4);
    return bytes / 2;
}

// Texts and objects own something and are released by type; other types are just reset. Emptying
// comes last, because the type and pointer are still needed for the release and because a second
// clear must find nothing left to free.
QORUTIL_EXPORT void QorVariantClear(QORVARIANT *value)
{
    if (!value)
        return;
    if (value->vt == QOR_VT_BSTR)
        QorSysFreeString(value->value.bstrVal);
    if (value->vt == QOR_VT_DISPATCH)
        QorObjectRelease(value->value.pdispVal);
    empty(value);
}

// Gives up one reference. The object may live on while others hold it, but the caller must not use
// this handle again unless it holds another reference.
QORUTIL_EXPORT void QorObjectRelease(QOROBJECT *object)
{
    if (object)
        dispatchOf(object)->Release();
}

// Copies up to the first zero byte, so the caller's buffer can go away afterwards. Null gives null
// rather than an empty text.
QORUTIL_EXPORT char *QorTextAlloc(const char *text)
{
    return text ? toText(QByteArray(text)) : nullptr;
}

// Ends in free, so memory from toText has to come from malloc; a block made with new must not be
// passed here. Null is accepted.
QORUTIL_EXPORT void QorTextFree(char *text)
{
    std::free(text);
}

QORUTIL_EXPORT QORHRESULT _Sleep(int32_t milliseconds)
{
    // Negative waits are raised to 0 first. Converted straight to unsigned, -1 would become the
    // largest possible number of milliseconds.
    return safecall(nullptr, [&] { QThread::msleep(ulong(std::max(0, milliseconds))); });
}

QORUTIL_EXPORT QORHRESULT _ExtractIcon(QORVARIANT, QORBSTR file, int32_t index, QORVARIANT *icon)
{
    // Asks for the large icon alone and ignores the first parameter. The handle starts at 0, so
    // that is the answer when the extraction sets none.
    return safecall(icon, [&] {
        win::HICON large = 0;
        WindowUtils::ShellExtractIconEx(fromBstr(file), index, &large, nullptr);
        setUnsigned(icon, large);
    });
}

// Fetches the icons one at a time from index upwards and reports how many steps succeeded. The
// arrays given must have room for count handles; either may be null when that size is not wanted.
QORUTIL_EXPORT QORHRESULT _ExtractIconEx(QORBSTR file, int32_t index, uint32_t *large, uint32_t *small,
                                         uint32_t count, QORVARIANT *found)
{
    return safecall(found, [&] {
        int32_t total = 0;
        for (uint32_t i = 0; i < count; ++i) {
            win::HICON l = 0;
            win::HICON s = 0;
            // The first position without an icon ends the loop, and array entries from there on
            // keep what the caller had in them. With index 2, count 5 and success at positions 2
            // and 3 only, two entries are written and the answer is 2.
            if (WindowUtils::ShellExtractIconEx(fromBstr(file), index + int(i), large ? &l : nullptr,
                                                small ? &s : nullptr) == 0)
                break;
            if (large)
                large[i] = l;
            if (small)
                small[i] = s;
            ++total;
        }
        setSigned(found, total);
    });
}

QORUTIL_EXPORT QORHRESULT _DragForm(QORVARIANT window, int32_t flag)
{
    // Only the low byte of the flag is passed on, so 256 counts as 0 and 257 as 1.
    return safecall(nullptr, [&] { WindowUtils::DragForm_(windowOf(window), uint8_t(flag & 0xFF)); });
}

QORUTIL_EXPORT QORHRESULT _SetWinSkinEx(QORVARIANT window, QORBSTR points, int32_t lines)
{
    return safecall(nullptr, [&] { WindowUtils::SetWinSkinEx(windowOf(window), fromBstr(points), lines); });
}

QORUTIL_EXPORT QORHRESULT _SetFormNoCaption(QORVARIANT window, int32_t caption)
{
    return safecall(nullptr, [&] { WindowUtils::SetFormNoCaption(windowOf(window), caption); });
}

QORUTIL_EXPORT QORHRESULT _SetTextUnicode(QORVARIANT window, QORBSTR text, QORVARIANT *windowOut)
{
    return safecall(windowOut, [&] {
        const win::HWND hwnd = windowOf(window);
        win::DefWindowSetText(hwnd, fromBstr(text));
        setUnsigned(windowOut, hwnd);
    });
}

QORUTIL_EXPORT QORHRESULT _SendMessage(QORVARIANT window, int32_t message, QORVARIANT wParam, QORVARIANT lParam,
                                       QORVARIANT *result)
{
    // Both parameters pass through a 64-bit integer, so a handle or pointer stored as a number
    // keeps its bits. The answer is cut to its low 32 bits, so a pointer-sized result does not
    // survive whole.
    return safecall(result, [&] {
        const std::intptr_t answer = win::SendMessageW(windowOf(window), uint32_t(message),
                                                       std::uintptr_t(toInteger(wParam)), std::intptr_t(toInteger(lParam)));
        setSigned(result, int32_t(answer));
    });
}

QORUTIL_EXPORT QORHRESULT _SetWindowLong(QORVARIANT window, int32_t index, QORVARIANT value, QORVARIANT *previous)
{
    return safecall(previous, [&] {
        // The value is narrowed to 32 bits by its pattern: 2147483648, given as a positive number,
        // arrives as 0x80000000, the same bits as the negative form. The previous value goes back
        // signed.
        setSigned(previous, win::SetWindowLongW(windowOf(window), index, int32_t(toInteger(value))));
    });
}

QORUTIL_EXPORT QORHRESULT _GetWindowLong(QORVARIANT window, int32_t index, QORVARIANT *value)
{
    return safecall(value, [&] { setSigned(value, win::GetWindowLongW(windowOf(window), index)); });
}

QORUTIL_EXPORT QORHRESULT _CreatehFont(QORBSTR face, uint8_t size, int16_t bold, int16_t italic, int16_t underline,
                                       int16_t strike, QORVARIANT *font)
{
    return safecall(font, [&] {
        // The face goes through the 8-bit form the font call takes.
        const QString eightBit = QString::fromLatin1(fromBstr(face).toLatin1());
        // Style flags count as set for any nonzero value, so both -1 and 1 work. The handle
        // belongs to the caller, who can end it with _DeleteObject.
        setUnsigned(font, WindowUtils::CreateFontEx(0, eightBit, size, bold != 0, italic != 0, underline != 0,
                                                    strike != 0));
    });
}

QORUTIL_EXPORT QORHRESULT _DeleteObject(QORVARIANT object, QORVARIANT *deleted)
{
    return safecall(deleted, [&] {
        deleted->vt = QOR_VT_BOOL;
        // An automation Boolean is -1 for true, not 1.
        deleted->value.boolVal = win::DeleteObject(win::HGDIOBJ(toInteger(object))) ? -1 : 0;
    });
}

QORUTIL_EXPORT QORHRESULT _GetSysDir(QORVARIANT *folder)
{
    return safecall(folder, [&] {
        QString path = win::SystemDirectory();
        // Drops a closing slash so callers can append their own, but leaves a path that is just
        // "/" alone, since cutting it would leave no path at all.
        if (path.size() > 1 && path.endsWith(u'/'))
            path.chop(1);
        folder->vt = QOR_VT_BSTR;
        // At most 260 characters are returned; a longer path is cut. The text is freed when the
        // caller clears the variant.
        folder->value.bstrVal = toBstr(path.left(260));
    });
}

QORUTIL_EXPORT QORHRESULT _FindWindowEx(QORVARIANT parent, QORVARIANT after, QORBSTR className, QORBSTR windowText,
                                        QORVARIANT *window)
{
    return safecall(window, [&] {
        setUnsigned(window, win::FindWindowExW(windowOf(parent), windowOf(after), fromBstr(className),
                                               fromBstr(windowText)));
    });
}

QORUTIL_EXPORT QORHRESULT _FindWindow(QORBSTR className, QORBSTR windowText, QORVARIANT *window)
{
    return safecall(window, [&] { setUnsigned(window, win::FindWindowW(fromBstr(className), fromBstr(windowText))); });
}

// Has no result code, so a failed search shows only as an emptied window value.
QORUTIL_EXPORT void _FindHwnd(QORVARIANT *start, QORBSTR classPart, QORBSTR captionPart, QORVARIANT *window)
{
    safecall(window, [&] {
        const win::HWND from = start ? windowOf(*start) : 0;
        // A null caption means none was given and is passed as no value, while an empty text is
        // passed as a text. The search can therefore tell the two apart.
        const std::optional<QString> caption = captionPart ? std::optional<QString>(fromBstr(captionPart)) : std::nullopt;
        setUnsigned(window, WindowUtils::FindHwnd(from, fromBstr(classPart), caption));
    });
}

QORUTIL_EXPORT QORHRESULT _DirectoryExists(QORBSTR folder, int16_t *exists)
{
    if (exists)
        *exists = 0;
    const QFileInfo info(fromBstr(folder));
    // The answer is an automation Boolean, -1 or 0. An empty name is ruled out before the folder
    // is looked at.
    if (exists)
        *exists = !fromBstr(folder).isEmpty() && info.isDir() ? -1 : 0;
    return S_OK_;
}

QORUTIL_EXPORT QORHRESULT _FileExists(QORBSTR file, int16_t *exists)
{
    if (exists)
        *exists = 0;
    const QFileInfo info(fromBstr(file));
    // A folder also exists on disk, so it is excluded explicitly: this gives -1 for an existing
    // entry that is not a folder.
    if (exists)
        *exists = !fromBstr(file).isEmpty() && info.exists() && !info.isDir() ? -1 : 0;
    return S_OK_;
}

QORUTIL_EXPORT QORHRESULT _DestroyIcon(QORVARIANT icon, int32_t *destroyed)
{
    // Cleared before the try, so an icon value that cannot be converted leaves 0 behind. Success
    // is 1 here, not the -1 of the Boolean answers.
    if (destroyed)
        *destroyed = 0;
    try {
        ensureApplication();
        const bool done = win::DestroyIcon(win::HICON(toInteger(icon)));
        if (destroyed)
            *destroyed = done ? 1 : 0;
        return S_OK_;
    } catch (...) {
        return E_UNEXPECTED_;
    }
}

QORUTIL_EXPORT QORHRESULT _GetFuncPtr(QORVARIANT function, QORVARIANT *value)
{
    return safecall(value, [&] {
        // The 64-bit type keeps a whole address; a 32-bit variant would cut it on a 64-bit system.
        value->vt = QOR_VT_I8;
        value->value.llVal = toInteger(function);
    });
}

QORUTIL_EXPORT int32_t PixelsPerInch(uint32_t window)
{
    try {
        ensureApplication();
        return GetWindowPPI(window);
    } catch (...) {
        // The fallback is 96, the usual pixels per inch at 100% scaling, so a caller dividing by
        // the answer does not meet a zero.
        return 96;
    }
}

// Answers bits 0 to 15 without extending the sign: 0x00020005 gives 5, and -1 gives 65535.
QORUTIL_EXPORT int32_t GetHiWord(int32_t value)
{
    return value & 0xFFFF;
}

// Answers bits 16 to 31. The unsigned cast makes the shift bring in zeros, so 0x00020005 gives 2,
// and -1 gives 65535 instead of a negative number.
QORUTIL_EXPORT int32_t GetLoWord(int32_t value)
{
    return int32_t((uint32_t(value) >> 16) & 0xFFFF);
}

// Puts high in bits 16 to 31 and the low half of low beneath it. Masking keeps a negative low from
// disturbing the upper half: low -1 and high 1 give 65536 + 65535 = 131071. The sum is unsigned
// because high 65535 would overflow a signed product. GetHiWord then returns the low part and
// GetLoWord the high part.
QORUTIL_EXPORT int32_t IntegersToLong(int32_t low, int32_t high)
{
    return int32_t(uint32_t(high) * 65536u + (uint32_t(low) & 0xFFFFu));
}

QORUTIL_EXPORT intptr_t GetFuncPtr(void *address)
{
    return reinterpret_cast<intptr_t>(address);
}

// Takes the points as a variant, so they need not be a text as in _SetWinSkinEx. Errors end here
// without a sign to the caller.
QORUTIL_EXPORT void SetWinSkinEx(uint32_t window, QORVARIANT points, int32_t lines)
{
    try {
        ensureApplication();
        WindowUtils::SetWinSkinEx(window, toQVariant(points), lines);
    } catch (...) {
    }
}

QORUTIL_EXPORT int32_t SetFormNoCaption(uint32_t window, int32_t caption)
{
    try {
        ensureApplication();
        return WindowUtils::SetFormNoCaption(window, caption);
    } catch (...) {
        return 0;
    }
}

QORUTIL_EXPORT int32_t WindowStyle(uint32_t window, int32_t style, uint8_t set)
{
    try {
        ensureApplication();
        return WindowUtils::WindowStyle(window, style, set);
    } catch (...) {
        return 0;
    }
}

// Ignores its parameter and answers -1 whether or not the saving worked, so the result cannot
// serve as a check.
QORUTIL_EXPORT int16_t SaveFontSys(int32_t)
{
    try {
        ensureApplication();
        WindowUtils::SaveFontSys();
    } catch (...) {
    }
    return -1;
}

QORUTIL_EXPORT int32_t RestoreFontSys(uint32_t window)
{
    try {
        ensureApplication();
        return WindowUtils::RestoreFontSys(window);
    } catch (...) {
        return 0;
    }
}

// Hands back the previous face through oldFace as a text the caller frees. It is nulled first, so
// after an error the caller finds null and not an unset pointer. A null face is passed on as a
// null text.
QORUTIL_EXPORT int32_t ChangeFont(const uint16_t *face, QORBSTR *oldFace, uint32_t window)
{
    if (oldFace)
        *oldFace = nullptr;
    try {
        ensureApplication();
        QString old;
        const int32_t result = WindowUtils::ChangeFont(
            face ? QString::fromUtf16(reinterpret_cast<const char16_t *>(face)) : QString(), old, window);
        if (oldFace)
            *oldFace = toBstr(old);
        return result;
    } catch (...) {
        return 0;
    }
}

QORUTIL_EXPORT int32_t GetAssociatedIcon(QORBSTR file, uint32_t *large, uint32_t *small)
{
    if (large)
        *large = 0;
    if (small)
        *small = 0;
    try {
        ensureApplication();
        // Both sizes are fetched into locals whichever the caller asked for, and copied out after
        // the call returns. An error therefore leaves the zeros set above.
        win::HICON l = 0;
        win::HICON s = 0;
        const int32_t count = WindowUtils::GetAssociatedIcon(fromBstr(file), &l, &s);
        if (large)
            *large = l;
        if (small)
            *small = s;
        return count;
    } catch (...) {
        // A C caller cannot take an error: no icon.
        return 0;
    }
}

QORUTIL_EXPORT QORHRESULT _GetAssociatedIcon(QORBSTR file, QORVARIANT *large, QORVARIANT *small, int32_t *count)
{
    if (count)
        *count = 0;
    empty(large);
    empty(small);
    try {
        ensureApplication();
        win::HICON l = 0;
        win::HICON s = 0;
        const int32_t found = WindowUtils::GetAssociatedIcon(fromBstr(file), &l, &s);
        // Handles are stored as signed numbers here, unlike in _ExtractIcon. The bits are the
        // same, so 0xFFFFFFFE reads as -2.
        if (large)
            setSigned(large, int32_t(l));
        if (small)
            setSigned(small, int32_t(s));
        if (count)
            *count = found;
        return S_OK_;
    } catch (...) {
        // The first icon may already be stored when an error comes, so both are emptied again. The
        // count needs no reset, as it is written last.
        empty(large);
        empty(small);
        return E_UNEXPECTED_;
    }
}
