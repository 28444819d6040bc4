#include "controls/QorShowPictureExports.h"

#include "controls/QorShowPicture.h"
#include "platform/win/WinHandles.h"

#include <cstring>

// The C names are those of the C++ functions they stand over: each is defined under its own name
// and carries the C name as its symbol.
#define QOR_PICTURE_EXPORT(ret, name, params)                                                     \
    extern "C" __attribute__((visibility("default"))) ret qorpic_##name params __asm__(#name);    \
    extern "C" ret qorpic_##name params

namespace {

// The text a variant holds (a BSTR: UTF-16 with its byte length before it); empty for any other.
QString textOf(const QORVARIANT &value)
{
    if (value.vt != QOR_VT_BSTR || !value.value.bstrVal)
        return QString();
    std::uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<const char *>(value.value.bstrVal) - sizeof bytes, sizeof bytes);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(value.value.bstrVal), qsizetype(bytes / 2));
}

} // namespace

QOR_PICTURE_EXPORT(uint32_t, ShowPictureForm, (QOROBJECT *, QORVARIANT fullname))
{
    try {
        return win::HandleOf(ShowPictureForm(textOf(fullname)));
    } catch (...) {
        return 0;
    }
}

QOR_PICTURE_EXPORT(void, ClosePictureForm, (uint8_t free))
{
    try {
        ClosePictureForm(free != 0);
    } catch (...) {
    }
}

QOR_PICTURE_EXPORT(void, DoClickOnQor_PIC, (void)) {}
