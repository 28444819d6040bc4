// The Unicode input box driven offscreen: the macro's box is caught, its edit covered by the
// program's own; typed Vietnamese comes back on OK, nothing on Cancel; the password character,
// the place, the count-down and the tick callback.
#include "platform/ui/Clock.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/WinInputBox.h"
#include "platform/win/WinHooks.h"
#include "util/QorInputBox.h"

#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

using namespace WindowUtils;

namespace {

// Types as a Vietnamese keyboard does: plain letters as keys, the others committed by the input
// method.
void typeText(QLineEdit *edit, const QString &text)
{
    // The split falls at 128 because toLatin1() gives 0 for a letter such as "ộ" (U+1ED9), which
    // no key press could carry. sendEvent delivers at once, so the committed letters keep their
    // place among the key presses.
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(edit, c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QCoreApplication::sendEvent(edit, &commit);
        }
    }
}

QLineEdit *unicodeEdit()
{
    // qobject_cast answers null for a null pointer and for a widget that is no QLineEdit, so the
    // first test checks the result before using it.
    return qobject_cast<QLineEdit *>(win::WidgetOf(InputBoxUnicodeEdit()));
}

// The callback is a plain function pointer with no room for context, so its result goes into a
// global. It keeps the last count received, not the number of calls, and a test that reads it has
// to set it to 0 first.
int inputTicks = 0;
std::int32_t countTicks(std::int32_t, win::HWND, std::uint32_t, std::int32_t, std::int32_t count)
{
    inputTicks = count;
    return 0;
}

class InputBoxTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // ask() has normally stopped the hook already; this second stop covers a test that left
        // early, so that its hook cannot reach the next test's box.
        StopHookInputBox();
        EXPECT_EQ(win::HookCount(), hooks);
    }

    // Shows the macro's box with the hook running; step answers it.
    QString ask(const TInputBoxParams &params, std::uint8_t inputType, ui::ScriptedModalRunner::Step step,
                const QString &prompt = QStringLiteral("Tên khách hàng"))
    {
        // The order matters: the hook has to run before showModal makes the box, and the scripted
        // runner has to be in place before the modal loop starts. The text is fetched by
        // StopHookInputBox after the box has closed, while hostAnswer keeps what the box itself
        // returned, so tests can compare the two.
        StartHookInputBox(params, inputType);
        ui::ScriptedModalRunner runner;
        runner.then(std::move(step));
        ui::ScopedModalRunner inUse(runner);
        hostAnswer = ui::WinInputBox::showModal(&owner, prompt, QStringLiteral("Nhập"), QStringLiteral("KH01"));
        EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
        return StopHookInputBox();
    }

    // Counted while the fixture is built, before any test code runs, so TearDown compares with
    // this figure and not with zero.
    int hooks = win::HookCount();
    QWidget owner;
    ui::InputBoxAnswer hostAnswer;
};

} // namespace

TEST_F(InputBoxTest, TypedVietnameseComesBackOnOkAndNothingOnCancel)
{
    TInputBoxParams params;
    params.OkCaption = QStringLiteral("&Chấp nhận");
    const QString typed = ask(params, 2, [](QDialog &box) {
        QLineEdit *edit = unicodeEdit();
        ASSERT_NE(edit, nullptr);
        // It covers the box's own field, which is hidden, and starts with its text selected.
        auto *own = box.findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
        EXPECT_FALSE(own->isVisible());
        EXPECT_EQ(edit->text(), QStringLiteral("KH01"));
        EXPECT_EQ(edit->selectedText(), QStringLiteral("KH01"));
        EXPECT_EQ(static_cast<ui::WinInputBox &>(box).button(1)->text(), QStringLiteral("&Chấp nhận"));
        // "KH01" is still selected, so the first key replaces it; that is why the expected result
        // does not begin with the old text.
        typeText(edit, QStringLiteral("Công ty Hà Nội"));
        // An input method's commit, as Vietnamese keyboards send their letters.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral(" Đức"));
        QCoreApplication::sendEvent(edit, &commit);
        // The picture goes beside the test program. Neither mkpath nor save is checked, so a
        // folder that cannot be written does not fail the test.
        const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(shots);
        box.grab().save(shots + QStringLiteral("/inputbox.png"));
        QTest::mouseClick(static_cast<ui::WinInputBox &>(box).button(1), Qt::LeftButton);
    });
    EXPECT_EQ(typed, QStringLiteral("Công ty Hà Nội Đức"));
    // What the macro's own box would have given: its 8-bit field lost the letters.
    EXPECT_TRUE(hostAnswer.accepted);

    // Text is typed before Cancel on purpose: "Bỏ" is in the edit when the box closes, and the
    // stop call must still answer an empty string.
    const QString cancelled = ask(TInputBoxParams(), 2, [](QDialog &box) {
        typeText(unicodeEdit(), QStringLiteral("Bỏ"));
        QTest::mouseClick(static_cast<ui::WinInputBox &>(box).button(2), Qt::LeftButton);
    });
    EXPECT_EQ(cancelled, QString());
    EXPECT_FALSE(hostAnswer.accepted);
}

TEST_F(InputBoxTest, TitleAndPromptAreConvertedFromTheCallersEncoding)
{
    // "Tªn" is TCVN3 for "Tên"; the box shows it in Unicode.
    QString title;
    QString prompt;
    // Input type 3 marks the prompt as TCVN3, where the other tests pass 2 for text that is
    // already Unicode. The step copies both texts out because the box can be reached only while it
    // is open.
    ask(TInputBoxParams(), 3, [&](QDialog &box) {
        title = box.windowTitle();
        prompt = static_cast<ui::WinInputBox &>(box).prompt()->text();
        box.reject();
    }, QStringLiteral("T\u00AAn"));
    EXPECT_EQ(prompt, QStringLiteral("Tên"));
    EXPECT_FALSE(title.isEmpty());
}

TEST_F(InputBoxTest, APasswordStarShowsBlackCirclesInTahoma)
{
    TInputBoxParams params;
    params.PassChar = QStringLiteral("*");
    ask(params, 2, [](QDialog &box) {
        QLineEdit *edit = unicodeEdit();
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        // A star is not shown as typed: the edit's style answers U+25CF, the black circle, in its
        // place. Another character, such as the "#" below, is used unchanged.
        EXPECT_EQ(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit), 0x25CF);
        EXPECT_EQ(edit->font().family(), QStringLiteral("Tahoma"));
        box.reject();
    });
    params.PassChar = QStringLiteral("#");
    ask(params, 2, [](QDialog &box) {
        EXPECT_EQ(unicodeEdit()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, unicodeEdit()),
                  int('#'));
        box.reject();
    });
}

TEST_F(InputBoxTest, CentredOverItsOwnerAndNeverLeftOfTheScreen)
{
    // The owner is given a known place and shown first, since the expected position is worked out
    // from its frame on screen.
    owner.setGeometry(100, 50, 800, 600);
    owner.show();
    TInputBoxParams params;
    params.CenterH = true;
    QRect placed;
    ask(params, 2, [&](QDialog &box) {
        placed = box.frameGeometry();
        box.reject();
    });
    const QRect parent = owner.frameGeometry();
    // With an owner frame at x 100 and 800 wide, a box 300 wide would stand at 100 + (800 - 300) /
    // 2 = 350.
    EXPECT_EQ(placed.x(), parent.x() + (parent.width() - placed.width()) / 2);

    // Centring over this owner would give a negative x, for a 300-wide box -2000 + 250 = -1750, so
    // the place is held at the screen's left edge, 0.
    owner.move(-2000, 50);
    ask(params, 2, [&](QDialog &box) {
        placed = box.frameGeometry();
        box.reject();
    });
    EXPECT_EQ(placed.x(), 0);
}

TEST_F(InputBoxTest, TheCountDownShowsZeroOnItsLastTickAndExpiresQuietly)
{
    // The clock is put in place before the box starts its timer and outlives it; the count-down
    // then moves only through advance(), with no real waiting.
    ui::ManualClock clock;
    ui::ScopedClock clockInUse(clock);
    TInputBoxParams params;
    params.Interval = 1000;
    params.Duration = 3;
    QStringList prompts;
    bool stillOpen = false;
    ask(params, 2, [&](QDialog &box) {
        auto &input = static_cast<ui::WinInputBox &>(box);
        // Duration 3 counts ticks: the first three show 3 - 1 = 2, then 1, then 0. The fourth
        // second finds the count used up and leaves the prompt at 0.
        for (int tick = 0; tick < 4; ++tick) {
            clock.advance(1000);
            prompts << input.prompt()->text();
        }
        // A click posted at expiry would arrive here. No ExpireClickId was set, so the box has to
        // be still visible afterwards.
        QCoreApplication::processEvents();
        stillOpen = box.isVisible();
        box.reject();
    }, QStringLiteral("Còn %d giây"));
    EXPECT_EQ(prompts, (QStringList{QStringLiteral("Còn 2 giây"), QStringLiteral("Còn 1 giây"),
                                    QStringLiteral("Còn 0 giây"), QStringLiteral("Còn 0 giây")}));
    EXPECT_TRUE(stillOpen);
}

TEST_F(InputBoxTest, ACallbackWithoutIntervalTicksEverySecondAndExpiryClicksItsButton)
{
    ui::ManualClock clock;
    ui::ScopedClock clockInUse(clock);
    TInputBoxParams params;
    params.Callback = &countTicks;
    params.Duration = 2;
    params.ExpireClickId = 1;
    inputTicks = 0;
    // The step returns without closing the box. Expiry presses button 1, the OK button, and so the
    // typed text comes back as if the user had accepted it.
    const QString typed = ask(params, 2, [&](QDialog &) {
        typeText(unicodeEdit(), QStringLiteral("Hết giờ"));
        // No Interval was given, so the tick length is 1000 ms: nothing at 999 ms, the first tick
        // one millisecond later.
        clock.advance(999);
        EXPECT_EQ(inputTicks, 0);
        clock.advance(1);
        EXPECT_EQ(inputTicks, 1);
        // Two more seconds pass but the count stops at 2, the Duration, so the last value seen by
        // the callback is 2 and not 3.
        clock.advance(2000);
        // The timed click of OK comes from the event loop.
    });
    EXPECT_EQ(inputTicks, 2);
    EXPECT_EQ(typed, QStringLiteral("Hết giờ"));
}
