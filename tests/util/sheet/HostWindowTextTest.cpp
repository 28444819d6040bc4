/*
 * Runs the helpers that read, write and paste window text against real line edits, addressed by
 * window handle. Writing is checked both by the edit's new text and by the message a subclassed
 * window receives; pasting is checked by the edit and by what the clipboard holds afterwards.
 */
#include "util/sheet/QorHostWindowText.h"

#include "platform/win/WinHooks.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <gtest/gtest.h>

namespace {

// Counts the "text was set" messages the window receives.
class TextSetCounter final : public win::WindowProcedure
{
public:
    int count = 0;

protected:
    bool WindowProc(win::WinMessage &message) override
    {
        if (message.message == kTextSetMessage)
            ++count;
        return false;
    }
};

} // namespace

TEST(HostWindowText, ReadsAndWritesAnEditsText)
{
    QLineEdit edit(QStringLiteral("cũ"));
    const win::HWND hwnd = win::HandleOf(&edit);
    TextSetCounter counter;
    // The counter must be in place before the write below, or its message would go uncounted.
    ASSERT_TRUE(counter.Subclass(hwnd));

    // A starting value unlike the edit's text shows whether the call wrote to its output at all.
    QString text = QStringLiteral("giữ");
    GetWindowTextEx(hwnd, true, text);   // no formula bar here: unchanged
    EXPECT_EQ(text, QStringLiteral("giữ"));
    EXPECT_EQ(LPenHelper(16398, nullptr), 32);
    GetWindowTextEx(hwnd, false, text);
    EXPECT_EQ(text, QStringLiteral("cũ"));

    // 0 is the answer for success here, and one write brings exactly one message.
    EXPECT_EQ(SetWindowTextEx(hwnd, QStringLiteral("Cà phê sữa"), false), 0);
    EXPECT_EQ(edit.text(), QStringLiteral("Cà phê sữa"));
    EXPECT_EQ(counter.count, 1);
    counter.Unsubclass();
}

TEST(HostWindowText, PastingKeepsTheClipboard)
{
    QClipboard *clipboard = QApplication::clipboard();
    // Puts known text on the clipboard first, so that the check after pasting can tell whether it
    // was restored.
    clipboard->setText(QStringLiteral("của người dùng"));
    QLineEdit edit(QStringLiteral("x"));
    const win::HWND hwnd = win::HandleOf(&edit);
    EXPECT_TRUE(PasteTextToWindow(hwnd, QStringLiteral("Trà đá")));
    EXPECT_EQ(edit.text(), QStringLiteral("Trà đá"));
    EXPECT_EQ(clipboard->text(), QStringLiteral("của người dùng"));

    // A window that never shows the text: three tries, still true, clipboard as it was.
    QLineEdit digits;
    // The validator admits digits only, so the line edit rejects the pasted letters and stays
    // empty, which forces the retries.
    digits.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), &digits));
    EXPECT_TRUE(PasteTextToWindow(win::HandleOf(&digits), QStringLiteral("chữ")));
    EXPECT_EQ(digits.text(), QString());
    EXPECT_EQ(clipboard->text(), QStringLiteral("của người dùng"));
    EXPECT_FALSE(PasteTextToWindow(0, QStringLiteral("x")));
}
