// Keys posted to one of the program's windows arrive pressed and released with the shift
// state's modifiers, and are handled before the call returns.
#include "controls/QorVirtualKeys.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

// Writes down each key event the widget gets: "press"/"release", the Qt key and the modifiers.
class KeyRecorder final : public QWidget
{
public:
    QStringList seen;

protected:
    void keyPressEvent(QKeyEvent *e) override { note(QStringLiteral("press"), e); }
    void keyReleaseEvent(QKeyEvent *e) override { note(QStringLiteral("release"), e); }

private:
    void note(const QString &what, const QKeyEvent *e)
    {
        seen << QStringLiteral("%1 %2 %3").arg(what).arg(e->key(), 0, 16).arg(int(e->modifiers()), 0, 16);
    }
};

} // namespace

TEST(PostKeyToWindow, TheKeyArrivesWithTheModifiersOfTheShiftState)
{
    struct Case
    {
        std::uint16_t Vk;
        std::uint32_t Shift;
        int Key;
        Qt::KeyboardModifiers Modifiers;
    };
    const Case cases[] = {
        {36, 4, Qt::Key_Home, Qt::ControlModifier},                    // VK_HOME, Ctrl
        {35, 5, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier}, // VK_END, Ctrl + Shift
        {65, 2, Qt::Key_A, Qt::AltModifier},                           // 'A', Alt
        {113, 0, Qt::Key_F2, {}},                                      // VK_F1 + 1
        {13, 8 | 16 | 32, Qt::Key_Return, {}},                         // mouse buttons only
    };
    for (const Case &c : cases) {
        KeyRecorder window;
        PostKeyToWindow(win::HandleOf(&window), c.Vk, c.Shift, false);
        const QString tail = QStringLiteral(" %1 %2").arg(c.Key, 0, 16).arg(int(c.Modifiers), 0, 16);
        EXPECT_EQ(window.seen, (QStringList{QStringLiteral("press") + tail, QStringLiteral("release") + tail}))
            << "key " << c.Vk << " shift " << c.Shift;
    }
    PostKeyToWindow(0, 36, 4, false); // no window: nothing happens
}

TEST(PostKeyToWindow, CtrlHomeThenCtrlShiftEndSelectAnEditsWholeText)
{
    QPlainTextEdit edit(QStringLiteral("Cà phê\nsữa đá"));
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(3);
    edit.setTextCursor(cursor);
    const win::HWND hwnd = win::HandleOf(&edit);
    PostKeyToWindow(hwnd, 36, kKeyCtrl, true);
    EXPECT_EQ(edit.textCursor().position(), 0);
    PostKeyToWindow(hwnd, 35, kKeyCtrl | kKeyShift, true);
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("Cà phê\u2029sữa đá")); // a paragraph break between the lines
    PostKeyToWindow(hwnd, 'B', kKeyShift, false); // typed over the selection
    PostKeyToWindow(hwnd, 'A', 0, false);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Ba"));
}
