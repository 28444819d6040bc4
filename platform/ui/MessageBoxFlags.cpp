/*
 * Splits message-box flags into a layout a box can be built from, and maps a pressed button to the
 * caller's answer. The decoder picks a row of a fixed table by the low bits, then adjusts it for
 * Help, the default button and the icon. Both answer methods work from that layout alone.
 */
#include "platform/ui/MessageBoxFlags.h"

#include "platform/win/WinMessages.h"

namespace ui {

using namespace win;

int MessageBoxLayout::answerOf(int buttonId) const
{
    if (buttonId == IDHELP)
        return 0;
    if (buttonId == IDCANCEL && escapeAnswer == IDOK) // the OK box's one button
        return IDOK;
    return buttonId;
}

// Help gives no answer, so when it is the default the first button stands in.
int MessageBoxLayout::defaultAnswer() const
{
    return defaultButton == IDHELP ? answerOf(buttonIds.value(0)) : answerOf(defaultButton);
}

MessageBoxLayout DecodeMessageBoxFlags(std::uint32_t flags)
{
    struct ButtonSet
    {
        QList<int> ids;
        int escape;
    };
    static const ButtonSet sets[] = {
        {{IDCANCEL}, IDOK}, // MB_OK: its one button is control IDCANCEL, answering IDOK
        {{IDOK, IDCANCEL}, IDCANCEL},
        {{IDABORT, IDRETRY, IDIGNORE}, 0},
        {{IDYES, IDNO, IDCANCEL}, IDCANCEL},
        {{IDYES, IDNO}, 0},
        {{IDRETRY, IDCANCEL}, IDCANCEL},
        {{IDCANCEL, IDTRYAGAIN, IDCONTINUE}, IDCANCEL},
    };
    MessageBoxLayout layout;
    const std::uint32_t type = flags & MB_TYPEMASK;
    if (type >= std::size(sets))
        return layout;
    layout.valid = true;
    layout.buttonIds = sets[type].ids;
    layout.escapeAnswer = sets[type].escape;
    if (flags & MB_HELP) {
        // Beside Help, the OK box's button is an ordinary OK button.
        if (type == MB_OK)
            layout.buttonIds = {IDOK};
        layout.buttonIds.append(IDHELP);
    }
    // A number past the last button falls back to the first. Yes/No/Cancel with 0x100 gives index
    // 1, IDNO.
    const int defaultIndex = int((flags & MB_DEFMASK) >> 8);
    layout.defaultButton = layout.buttonIds.value(defaultIndex, layout.buttonIds.first());
    const std::uint32_t icon = flags & MB_ICONMASK;
    if (icon == MB_ICONERROR || icon == MB_ICONQUESTION || icon == MB_ICONWARNING
        || icon == MB_ICONINFORMATION)
        layout.icon = icon;
    return layout;
}

} // namespace ui
