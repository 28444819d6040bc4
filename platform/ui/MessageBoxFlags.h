#pragma once
// What the type flags of a message box make of it, by the Windows rules the program's messages
// are written against: the low four bits choose the buttons, the next four the icon, the next
// four the default button; MB_HELP adds a Help button that does not close the box. The one
// button of an OK box is control IDCANCEL, so that Esc closes it, and answers IDOK.
#include <QList>

#include <cstdint>

namespace ui {

struct MessageBoxLayout
{
    bool valid = false;     // false: the flags name no button set; no box is shown, it answers 0
    QList<int> buttonIds;   // the buttons' control ids, left to right
    int defaultButton = 0;  // control id of the button that has the focus and takes Enter
    int escapeAnswer = 0;   // what Esc and the window's close button answer; 0: they do nothing
    std::uint32_t icon = 0; // MB_ICONERROR, MB_ICONQUESTION, MB_ICONWARNING, MB_ICONINFORMATION, 0

    // What the box answers when the button is pressed: its id, except IDOK for the single
    // button of an MB_OK box (whose control id is IDCANCEL); 0 for the Help button.
    int answerOf(int buttonId) const;
    // What pressing Enter answers.
    int defaultAnswer() const;
};

MessageBoxLayout DecodeMessageBoxFlags(std::uint32_t flags);

} // namespace ui
