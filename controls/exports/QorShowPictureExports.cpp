// The picture window's C functions, for programs and macros that load libqorpicture.so.
#include "controls/exports/qorpicture.h"

#include "controls/QorShowPicture.h"
#include "platform/com/Dispatch.h"
#include "platform/win/WinHandles.h"

#include <QApplication>

#include <cstring>

// The C names are those of the C++ functions they stand over: each is defined under its own name
// and carries the C name as its symbol.
#define QOR_PICTURE_EXPORT(ret, name, params)                                                     \
    extern "C" __attribute__((visibility("default"))) ret qorpic_##name params __asm__(#name);    \
    extern "C" ret qorpic_##name params

namespace {

// A caller without windows of its own gets an application object, made once; its windows then
// show and paint when the library is called.
bool gOwnApplication = false;

void ensurePictureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "qorpicture";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    gOwnApplication = true;
}

void letWindowsShow()
{
    if (gOwnApplication)
        QCoreApplication::processEvents();
}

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

QOR_PICTURE_EXPORT(uint32_t, ShowPictureForm, (QOROBJECT *shape, QORVARIANT fullname))
{
    try {
        ensurePictureApplication();
        // A QOROBJECT is an automation object, whichever library made it.
        TfrmQorShowPicture *form = ShowPictureForm(textOf(fullname), reinterpret_cast<com::Dispatch *>(shape));
        letWindowsShow();
        return win::HandleOf(form);
    } catch (...) {
        return 0;
    }
}

QOR_PICTURE_EXPORT(void, ClosePictureForm, (uint8_t free))
{
    try {
        ClosePictureForm(free != 0);
        letWindowsShow();
    } catch (...) {
    }
}

QOR_PICTURE_EXPORT(void, DoClickOnQor_PIC, (void)) {}
