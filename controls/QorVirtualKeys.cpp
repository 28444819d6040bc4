/*
 * Translates between Qt's key numbers and virtual-key codes, and posts key strokes built from such
 * codes. The Qt-to-code direction holds the table of special keys; the reverse direction runs
 * candidate Qt keys through it, so a pair is written down once. A posted stroke is translated in
 * reverse first, then travels through Qt's event queue to the window.
 */
#include "controls/QorVirtualKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

int VirtualKeyOf(int AQtKey)
{
    if (AQtKey >= Qt::Key_0 && AQtKey <= Qt::Key_9)
        return AQtKey; // the digits and the capital letters share their codes
    if (AQtKey >= Qt::Key_A && AQtKey <= Qt::Key_Z)
        return AQtKey;
    // F1 to F24 run consecutively in both numberings, so the offset carries over: F5 gives 112 + 4
    // = 116.
    if (AQtKey >= Qt::Key_F1 && AQtKey <= Qt::Key_F24)
        return VK_F1 + (AQtKey - Qt::Key_F1);
    switch (AQtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Select: return 41;
    case Qt::Key_Print: return 42;
    case Qt::Key_Execute: return 43;
    case Qt::Key_SysReq: return 44;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    default: return 0;
    }
}

int VirtualKeyOf(const QKeyEvent *AEvent)
{
    return AEvent ? VirtualKeyOf(AEvent->key()) : 0;
}

int QtKeyOf(int AVirtualKey)
{
    // Must precede the searches below: VirtualKeyOf answers 0 for a key outside its table, so
    // searching for 0 would return the first such key.
    if (AVirtualKey <= 0)
        return 0;
    if (AVirtualKey == VK_SPACE)
        return Qt::Key_Space;
    if ((AVirtualKey >= '0' && AVirtualKey <= '9') || (AVirtualKey >= 'A' && AVirtualKey <= 'Z'))
        return AVirtualKey;
    // The other keys are read back from the one table above: the first Qt key giving the code.
    for (int key : {int(Qt::Key_Select), int(Qt::Key_Execute)})
        if (VirtualKeyOf(key) == AVirtualKey)
            return key;
    // Scans upward, so where two keys share a code the lower wins: 9 gives Key_Tab, not
    // Key_Backtab, and 13 gives Key_Return, not Key_Enter. Key_Select and Key_Execute lie above
    // this range, hence their own loop.
    for (int key = Qt::Key_Escape; key <= Qt::Key_Help; ++key)
        if (VirtualKeyOf(key) == AVirtualKey)
            return key;
    return 0;
}

void PostKeyToWindow(win::HWND AWindow, std::uint16_t AVirtualKey, std::uint32_t AShiftState, bool AExtended)
{
    Q_UNUSED(AExtended)
    QWidget *window = win::WidgetOf(AWindow);
    if (!window)
        return;
    const int key = QtKeyOf(AVirtualKey);
    Qt::KeyboardModifiers modifiers;
    if (AShiftState & kKeyShift)
        modifiers |= Qt::ShiftModifier;
    if (AShiftState & kKeyAlt)
        modifiers |= Qt::AltModifier;
    if (AShiftState & kKeyCtrl)
        modifiers |= Qt::ControlModifier;
    // A letter, digit or space pressed without Ctrl or Alt types its character, as the system's
    // own key translation would.
    QString text;
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier)) &&
        (key == Qt::Key_Space || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))) {
        const QChar c{char16_t(key)};
        text = (modifiers & Qt::ShiftModifier) ? QString(c) : QString(c.toLower());
    }
    // The queue takes ownership of both events and delivers the press before the release.
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
    // Other pending events run here too, and a handler may delete the window, so the pointer must
    // not be used afterwards.
    QCoreApplication::processEvents();
}
