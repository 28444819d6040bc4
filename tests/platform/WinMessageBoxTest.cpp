/*
 * Checks how a Windows flag word turns into a message box and how the box's answer gets back to
 * the caller. Most tests queue a step on a scripted runner before calling MessageBoxW. The step
 * receives the opened dialog, inspects it and ends it, and the call then returns the answer.
 * Scoped objects put the runner or a recording sink in place for the length of a test, so steps
 * and answers must be queued before the call that uses them.
 */
#include "platform/core/Secrets.h"
#include "platform/ui/MessageBoxFlags.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/WinMessageBox.h"
#include "platform/win/WinMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace win;

// Casting to a reference makes a dialog of another type throw std::bad_cast here, instead of
// handing a null pointer to the checks.
ui::WinMessageBox &boxOf(QDialog &dialog)
{
    return dynamic_cast<ui::WinMessageBox &>(dialog);
}

// Follows the layout's list of ids, so a comparison covers the order of the buttons as well as
// their text. The '&' of a keyboard shortcut is part of the caption.
QStringList captionsOf(const ui::WinMessageBox &box)
{
    QStringList captions;
    for (const int id : box.layout().buttonIds)
        captions.append(box.button(id)->text());
    return captions;
}

TEST(MessageBoxFlagsTest, ButtonSetsDefaultsEscapeAndIconFollowTheWindowsRules)
{
    struct Case
    {
        std::uint32_t flags;
        QList<int> buttons;
        int defaultButton;
        // 0 means the set has no way out by Esc, as with Yes/No.
        int escapeAnswer;
        std::uint32_t icon;
    };
    // The flags are sums: 308 = 4 (Yes/No) + 48 (warning icon) + 256 (second button is the
    // default), hence IDNO. A lone OK button carries the id IDCANCEL, but beside a Help button, as
    // in 0x4010, it is IDOK.
    const Case cases[] = {
        {0, {IDCANCEL}, IDCANCEL, IDOK, 0},
        {16, {IDCANCEL}, IDCANCEL, IDOK, MB_ICONERROR},
        {1 + 64, {IDOK, IDCANCEL}, IDOK, IDCANCEL, MB_ICONINFORMATION},
        {2, {IDABORT, IDRETRY, IDIGNORE}, IDABORT, 0, 0},
        {3 + 0x200, {IDYES, IDNO, IDCANCEL}, IDCANCEL, IDCANCEL, 0},
        {36, {IDYES, IDNO}, IDYES, 0, MB_ICONQUESTION},
        {52, {IDYES, IDNO}, IDYES, 0, MB_ICONWARNING},
        {308, {IDYES, IDNO}, IDNO, 0, MB_ICONWARNING},
        {5, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL, 0},
        {6, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, IDCANCEL, IDCANCEL, 0},
        {0x4010, {IDOK, IDHELP}, IDOK, IDOK, MB_ICONERROR},
        {4 + 0x300, {IDYES, IDNO}, IDYES, 0, 0}, // a default beyond the buttons is the first
    };
    for (const Case &c : cases) {
        const ui::MessageBoxLayout layout = ui::DecodeMessageBoxFlags(c.flags);
        SCOPED_TRACE(c.flags);
        EXPECT_TRUE(layout.valid);
        EXPECT_EQ(layout.buttonIds, c.buttons);
        EXPECT_EQ(layout.defaultButton, c.defaultButton);
        EXPECT_EQ(layout.escapeAnswer, c.escapeAnswer);
        EXPECT_EQ(layout.icon, c.icon);
    }
    // answerOf turns the id of the pressed control into the value the caller gets. The two differ
    // for the lone OK button and agree for Cancel in an OK/Cancel box.
    const ui::MessageBoxLayout ok = ui::DecodeMessageBoxFlags(MB_OK);
    EXPECT_EQ(ok.answerOf(IDCANCEL), IDOK) << "the single button of an OK box answers IDOK";
    EXPECT_EQ(ui::DecodeMessageBoxFlags(MB_OKCANCEL).answerOf(IDCANCEL), IDCANCEL);
    // 6 is the highest button set in the table above; 7 is the first number past it.
    EXPECT_FALSE(ui::DecodeMessageBoxFlags(7).valid);
}

class WinMessageBoxTest : public ::testing::Test
{
protected:
    ui::ScriptedModalRunner runner;
    // Declared after runner because it refers to it: members are built in this order and destroyed
    // in reverse, so the runner outlives its scope.
    ui::ScopedModalRunner scope{runner};
    // The runner only records a dialog that had no step; this check turns the record into a
    // failure of the test.
    void TearDown() override { EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join("; ").toStdString(); }
};

TEST_F(WinMessageBoxTest, ShowsTheButtonsOfItsFlagsInEnglishAndAnswersThePressedOne)
{
    runner.then([](QDialog &dialog) {
        ui::WinMessageBox &box = boxOf(dialog);
        EXPECT_EQ(ClassNameOf(&box), QStringLiteral("#32770"));
        EXPECT_EQ(captionsOf(box), QStringList({"&Yes", "&No", "Cancel"}));
        // The "\r\n" passed in below arrives in the label as a single "\n".
        EXPECT_EQ(box.prompt()->text(), QStringLiteral("Lưu?\nChắc chưa"));
        EXPECT_EQ(DlgItem(&box, IDPROMPT), box.prompt());
        EXPECT_EQ(DlgItem(&box, IDICON), box.iconControl());
        EXPECT_NE(box.iconControl(), nullptr);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Hỏi"));
        box.button(IDNO)->click();
    });
    EXPECT_EQ(ui::MessageBoxW(0, QStringLiteral("Lưu?\r\nChắc chưa"), QStringLiteral("Hỏi"), 3 + 32), IDNO);
}

TEST_F(WinMessageBoxTest, TheSingleOkButtonIsControlTwoAndAnswersOk)
{
    runner.then([](QDialog &dialog) {
        ui::WinMessageBox &box = boxOf(dialog);
        EXPECT_EQ(captionsOf(box), QStringList({"OK"}));
        EXPECT_EQ(box.iconControl(), nullptr);
        // Presses control two, yet the call below returns IDOK, because the layout translates the
        // id on the way out.
        box.button(IDCANCEL)->click();
    });
    EXPECT_EQ(ui::MessageBoxW(0, QStringLiteral("x"), QString(), MB_OK), IDOK);
}

TEST_F(WinMessageBoxTest, EscapeAnswersOnlyWhereTheBoxHasAWayOut)
{
    // sendEvent delivers the key before it returns, so the caller can check at once whether the
    // box is still open.
    auto pressEscape = [](QDialog &dialog) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &escape);
    };
    runner.then([&](QDialog &dialog) {
        pressEscape(dialog);
        EXPECT_TRUE(dialog.isVisible()) << "a Yes/No box ignores Esc";
        // Esc left the box open, so a button has to end it.
        boxOf(dialog).button(IDYES)->click();
    });
    EXPECT_EQ(ui::MessageBoxW(0, QStringLiteral("x"), QString(), MB_YESNO), IDYES);
    runner.then(pressEscape);
    EXPECT_EQ(ui::MessageBoxW(0, QStringLiteral("x"), QString(), MB_YESNOCANCEL), IDCANCEL);
    runner.then(pressEscape);
    EXPECT_EQ(ui::MessageBoxW(0, QStringLiteral("x"), QString(), MB_OK), IDOK);
}

TEST_F(WinMessageBoxTest, TheHelpButtonDoesNotCloseTheBox)
{
    runner.then([](QDialog &dialog) {
        ui::WinMessageBox &box = boxOf(dialog);
        // The box must survive this click, since the OK press after it supplies the answer.
        box.button(IDHELP)->click();
        EXPECT_TRUE(box.isVisible());
        box.button(IDOK)->click();
    });
    EXPECT_EQ(ui::MessageBoxW(0, QStringLiteral("x"), QString(), 0x4010), IDOK);
}

TEST_F(WinMessageBoxTest, FlagsWithoutAButtonSetShowNothing)
{
    // No step is queued, and TearDown still demands an empty problem list, so the flags have to be
    // turned down before the runner is asked to open anything.
    EXPECT_EQ(ui::MessageBoxW(0, QStringLiteral("x"), QString(), 9), 0);
    EXPECT_EQ(runner.opened(), 0);
}

TEST_F(WinMessageBoxTest, ABoxOpenedFromABoxStaysAboveIt)
{
    runner.then([this](QDialog &outer) {
        // Queued while the outer step is still running, so it serves the box opened inside that
        // step. The inner call returns before the outer box gets its own answer.
        runner.then([&outer](QDialog &inner) {
            EXPECT_EQ(inner.parentWidget(), &outer);
            EXPECT_TRUE(inner.isModal());
            EXPECT_TRUE(outer.isVisible());
            boxOf(inner).button(IDCANCEL)->click();
        });
        EXPECT_EQ(ui::MessageBoxW(GetActiveWindow(), QStringLiteral("inner"), QString(), MB_OK), IDOK);
        boxOf(outer).button(IDYES)->click();
    });
    EXPECT_EQ(ui::MessageBoxW(0, QStringLiteral("outer"), QString(), MB_YESNO), IDYES);
}

// A message whose owner window was closed meanwhile (an import window closed while its file was
// still being read) stands on its own: over the hidden window it would never be shown, yet hold
// every window as modal.
TEST_F(WinMessageBoxTest, ABoxWhoseOwnerWasClosedStandsOnItsOwn)
{
    // Shown and then hidden, the widget still exists and has a handle to pass as owner, but is no
    // longer visible.
    QWidget closed;
    closed.show();
    closed.hide();
    runner.then([&closed](QDialog &box) {
        EXPECT_NE(box.parentWidget(), &closed);
        EXPECT_EQ(box.parentWidget(), nullptr);
        boxOf(box).button(IDCANCEL)->click();
    });
    EXPECT_EQ(ui::MessageBoxW(HandleOf(&closed), QStringLiteral("Lỗi đọc tệp."), QString(), MB_OK), IDOK);
}

TEST_F(WinMessageBoxTest, PasswordsNeverShow)
{
    // The list of secrets outlives the box, so the test empties it at the end to keep later texts
    // unmasked.
    qor::Secrets::add(QStringLiteral("s3cret!"));
    runner.then([](QDialog &dialog) {
        ui::WinMessageBox &box = boxOf(dialog);
        // The whole registered text is what gets masked: "s3cret" without its "!" stays readable.
        EXPECT_EQ(box.prompt()->text(), QStringLiteral("login s3cret failed: ***"));
        EXPECT_EQ(box.windowTitle(), QStringLiteral("*** title"));
        // Text set after the box has opened must pass through the same masking as the text it
        // opened with.
        box.setControlText(IDPROMPT, QStringLiteral("again s3cret!"));
        EXPECT_EQ(box.prompt()->text(), QStringLiteral("again ***"));
        box.done(IDOK);
    });
    ui::MessageBoxW(0, QStringLiteral("login s3cret failed: s3cret!"), QStringLiteral("s3cret! title"), 0);
    qor::Secrets::clear();
}

TEST(RecordingMessageSinkTest, AnswersFromTheScriptThenWithTheDefaultButtonAndRecordsAll)
{
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scope(sink);
    qor::Secrets::add(QStringLiteral("pw-1"));
    // One answer for three calls. Flags 52 would give IDYES by default, so IDNO from the first
    // call shows that the script was used. The second gets IDNO from its own default button, and
    // the third gets IDOK although its lone button has the id IDCANCEL.
    sink.answer(IDNO);
    EXPECT_EQ(ui::MessageBoxW(0, QStringLiteral("Xóa? pw-1"), QStringLiteral("T"), 52), IDNO);
    EXPECT_EQ(ui::MessageBoxW(0, QStringLiteral("Xóa?"), QStringLiteral("T"), 308), IDNO);
    EXPECT_EQ(ui::MessageBoxW(0, QStringLiteral("Xong"), QString(), 64), IDOK);
    ASSERT_EQ(sink.shown().size(), 3);
    EXPECT_EQ(sink.shown().at(0).text, QStringLiteral("Xóa? ***"));
    EXPECT_EQ(sink.shown().at(1).flags, 308u);
    EXPECT_EQ(sink.last().text, QStringLiteral("Xong"));
    qor::Secrets::clear();
}

TEST(ScriptedModalRunnerTest, ADialogWithoutAStepIsNotShownAndIsReported)
{
    // Uses its own runner instead of the fixture, whose TearDown would fail on the very problem
    // this test expects.
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner scope(runner);
    EXPECT_EQ(ui::MessageBoxW(0, QStringLiteral("x"), QStringLiteral("T"), MB_OK), 0);
    // Stops the test on a wrong count, because first() needs a list that is not empty.
    ASSERT_EQ(runner.problems().size(), 1);
    EXPECT_TRUE(runner.problems().first().contains(QStringLiteral("\"T\"")));
}

} // namespace
