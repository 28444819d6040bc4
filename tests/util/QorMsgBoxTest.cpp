/*
 * Opens message boxes through the hooked calls and checks how they look, count down and close. A
 * test first queues a step on the scripted runner and then makes the blocking call; the step
 * receives the open dialog, inspects it, and either closes it or lets the count-down do so, after
 * which the call returns a button id. The hook, the captions and the input type are shared by the
 * whole program, so the fixture resets the hook and captions and compares resource counts after
 * each test.
 */
#include "util/QorMsgBox.h"

#include "platform/ui/Clock.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/WinMessageBox.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinTimers.h"
#include "util/QorHookStubs.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace WindowUtils;
using namespace win;

ui::WinMessageBox &boxOf(QDialog &dialog)
{
    // The cast is to a reference, so a dialog of another class throws std::bad_cast here instead
    // of giving a null pointer later.
    return dynamic_cast<ui::WinMessageBox &>(dialog);
}

QString captionOf(QDialog &dialog, int id)
{
    QPushButton *button = boxOf(dialog).button(id);
    // A missing button yields a readable text, so a wrong set of buttons shows up as a failed
    // comparison and not as a crash.
    return button ? button->text() : QStringLiteral("<none>");
}

struct Tick
{
    std::int32_t zero;
    HWND box;
    std::uint32_t timer;
    std::int32_t duration;
    std::int32_t count;
};
// Filled by recordTick, a plain function that cannot carry a test object; SetUp empties it.
QList<Tick> ticks;

std::int32_t recordTick(std::int32_t zero, HWND box, std::uint32_t timer, std::int32_t duration,
                        std::int32_t count)
{
    ticks.append(Tick{zero, box, timer, duration, count});
    return 0;
}

// Boxes run in their own event loops and are answered by the test's steps; time moves only when
// a step advances the clock. Every box must leave no hook, stub or handle behind.
class HookedBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Qorvelmar thử"));
        // With the list empty, the first box of each test has to fill it itself. The
        // drawing-object count is taken next, before the test makes fonts or icons of its own.
        ButtonCaptions().Captions.clear();
        gdiObjects = GdiObjectCount();
        ticks.clear();
    }
    void TearDown() override
    {
        // Stopping comes first, because a span still open would hold its hook, fonts and icons and
        // spoil the counts below.
        StopHookMsgBox();
        ButtonCaptions().Captions.clear();
        EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join("; ").toStdString();
        EXPECT_EQ(HookCount(), 0);
        EXPECT_EQ(GdiObjectCount(), gdiObjects);
        // This call frees only the blocks whose stubs have all been given back, so a count above
        // zero means a stub is still in use.
        ReleaseObjectInstanceBlocks();
        EXPECT_EQ(HookInstanceBlockCount(), 0) << "a stub was never given back";
    }

    // The order of these members matters: each scope refers to the object declared just before it,
    // and destruction in reverse order ends the scope first.
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner runnerScope{runner};
    ui::ManualClock clock;
    ui::ScopedClock clockScope{clock};
    int gdiObjects = 0;
};

TEST_F(HookedBoxTest, TheFirstBoxShowsTheVietnameseCaptionsOnBoldTallerButtons)
{
    runner.then([](QDialog &dialog) {
        EXPECT_EQ(captionOf(dialog, IDYES), QStringLiteral("Đồ&ng ý"));
        EXPECT_EQ(captionOf(dialog, IDNO), QStringLiteral("&Không"));
        EXPECT_EQ(captionOf(dialog, IDCANCEL), QStringLiteral("&Hủy bỏ"));
        QPushButton *yes = boxOf(dialog).button(IDYES);
        EXPECT_TRUE(yes->font().bold());
        EXPECT_EQ(yes->height(), 28);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Qorvelmar thử")) << "the application's title";
        yes->click();
    });
    EXPECT_EQ(HookedMsgBox(QStringLiteral("Lưu lại?"), MB_YESNOCANCEL + MB_ICONWARNING), IDYES);
}

TEST_F(HookedBoxTest, CaptionChangesHoldForLaterBoxes)
{
    // Queues the step and then opens the box, which blocks until the step has closed it; the shown
    // captions are therefore compared before the next call begins.
    auto expectCaptions = [this](QStringList expected, int type) {
        runner.then([expected, type](QDialog &dialog) {
            const QList<int> ids = boxOf(dialog).layout().buttonIds;
            QStringList shown;
            for (const int id : ids)
                shown.append(captionOf(dialog, id));
            EXPECT_EQ(shown, expected) << "type " << type;
            boxOf(dialog).done(IDCANCEL);
        });
        HookedMsgBox(QStringLiteral("x"), std::uint32_t(type));
    };
    expectCaptions({"Đó&ng"}, MB_OK);
    DefButton(true, true);
    expectCaptions({"&Yes", "&No"}, MB_YESNO);
    // A box whose only button is OK reads "Đó&ng" whatever the list holds, here even after the
    // switch to English.
    expectCaptions({"Đó&ng"}, MB_OK);
    // The list now has ids 1 to 3 only. Abort is id 3 and reads "C", while Retry and Ignore, ids 4
    // and 5, have no entry and keep the box's own captions instead of "Loi".
    SetButtonTextArr(QVariantList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    expectCaptions({"A", "B"}, MB_OKCANCEL);
    expectCaptions({"C", "&Retry", "&Ignore"}, MB_ABORTRETRYIGNORE);
}

TEST_F(HookedBoxTest, ACountDownShowsTheTicksLeftThenClicksItsButton)
{
    TMsgTimerStruct timer;
    // The duration counts ticks, not milliseconds: five ticks of 1000 ms each.
    timer.nDuration = 5;
    timer.nInterval = 1000;
    timer.nDisplayOnButton_ID = IDCANCEL;
    timer.nExpireButtonClick_ID = IDYES;
    timer.DisableButton_IDs = QVariantList{IDNO, 0};
    timer.bAddProgress = true;
    timer.lpFunc = &recordTick;
    runner.then([this](QDialog &dialog) {
        ui::WinMessageBox &box = boxOf(dialog);
        QProgressBar *bar = box.findChild<QProgressBar *>();
        ASSERT_NE(bar, nullptr);
        // The bar starts on the row below the prompt, since QRect::bottom() is the last row inside
        // it, and the buttons move down to make room.
        EXPECT_EQ(bar->geometry(), QRect(box.prompt()->x(), box.prompt()->geometry().bottom() + 1,
                                         box.prompt()->width() - 7, 16));
        EXPECT_EQ(bar->maximum(), 5);
        EXPECT_EQ(bar->value(), 5);
        EXPECT_GT(box.button(IDYES)->y(), bar->geometry().bottom());
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Còn %d giây")) << "shown as typed until a tick";
        EXPECT_FALSE(box.button(IDNO)->isEnabled());
        QStringList shown;
        // Each tick shows the duration less the ticks so far: 5 - 1 = 4 first, 0 on the fifth.
        for (int i = 0; i < 5; ++i) {
            clock.advance(1000);
            shown.append(box.button(IDCANCEL)->text());
        }
        EXPECT_EQ(shown, QStringList({"4", "3", "2", "1", "0"}));
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Còn 0 giây"));
        EXPECT_EQ(box.prompt()->text(), QStringLiteral("Tự chọn sau 0 giây"));
        EXPECT_EQ(bar->value(), 0);
        // One interval passes after the zero. By then the count-down is over: the disabled button
        // works again and no timer is left. The callback is not told of this interval, which is
        // why five ticks are recorded and not six.
        clock.advance(1000);
        EXPECT_TRUE(box.button(IDNO)->isEnabled());
        EXPECT_EQ(clock.activeTimers(), 0);
        // The click is posted: the box's own loop takes it.
    });
    EXPECT_EQ(MsgBoxTimer(timer, QStringLiteral("Tự chọn sau %d giây"), MB_YESNOCANCEL,
                          QStringLiteral("Còn %d giây"), itUnicode),
              IDYES);
    ASSERT_EQ(ticks.size(), 5);
    EXPECT_EQ(ticks.last().zero, 0);
    EXPECT_EQ(ticks.last().duration, 5);
    EXPECT_EQ(ticks.last().count, 5);
    EXPECT_NE(ticks.last().box, 0u);
}

TEST_F(HookedBoxTest, AMissingExpiryButtonIsNamedInThePromptAndTheBoxStays)
{
    TMsgTimerStruct timer;
    timer.nDuration = 1;
    timer.nInterval = 500;
    // A Yes/No box has no Help button, so the expiry has nothing to click.
    timer.nExpireButtonClick_ID = IDHELP;
    runner.then([this](QDialog &dialog) {
        // Two intervals of 500 ms: the first uses up the duration of 1, the second finds it
        // expired and replaces the prompt with the message.
        clock.advance(1000);
        EXPECT_EQ(boxOf(dialog).prompt()->text(), QStringLiteral("MsgBox can not find button [Help]?"));
        EXPECT_TRUE(dialog.isVisible());
        boxOf(dialog).button(IDNO)->click();
    });
    EXPECT_EQ(MsgBoxTimer(timer, QStringLiteral("x"), MB_YESNO, QStringLiteral("t"), itUnicode), IDNO);
}

TEST_F(HookedBoxTest, ANegativeDurationNeverExpiresAndOtherTimersDoNotCount)
{
    TMsgTimerStruct timer;
    timer.nDuration = -1;
    timer.nInterval = 1000;
    timer.nDisplayOnButton_ID = IDCANCEL;
    runner.then([this](QDialog &dialog) {
        // This timer fires every 100 ms, thirty times in the 3000 ms below. The button shows -1 -
        // 3 = -4, so only the box's own three ticks were counted.
        SetTimer(HandleOf(&dialog), 65535, 100); // someone else's timer on the box
        clock.advance(3000);
        EXPECT_EQ(boxOf(dialog).button(IDCANCEL)->text(), QStringLiteral("-4"));
        // The remaining count moves further below zero with each tick and never meets the end, so
        // the box waits for a click.
        clock.advance(60000);
        EXPECT_TRUE(dialog.isVisible());
        boxOf(dialog).button(IDOK)->click();
    });
    EXPECT_EQ(MsgBoxTimer(timer, QStringLiteral("x"), MB_OKCANCEL, QStringLiteral("t"), itUnicode), IDOK);
}

TEST_F(HookedBoxTest, TextsAreConvertedFromTheCallersEncoding)
{
    const QString tcvn3 = QStringLiteral("Vi") + QChar(0xD6) + QStringLiteral("t");
    runner.then([](QDialog &dialog) {
        EXPECT_EQ(boxOf(dialog).prompt()->text(), QStringLiteral("Việt"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Việt"));
        boxOf(dialog).done(IDOK);
    });
    MsgBoxW(tcvn3, MB_OK, tcvn3, itTCVN3);
    // The input type stays set after the box has closed, so later code can still read which
    // encoding the last box used.
    EXPECT_EQ(GetInputType(), itTCVN3);
}

TEST_F(HookedBoxTest, TheSharedHookChangesEveryBoxOfItsSpanAndPlacesIt)
{
    QWidget reference;
    reference.setGeometry(100, 200, 800, 600);
    reference.show();
    // The second argument picks English captions, as the "&Yes" below shows. The next start asks
    // for another encoding and Vietnamese, and both are ignored.
    StartHookMsgBox(itUnicode, true, 0, 0, 0);
    StartHookMsgBox(itTCVN3, false, 0, 0, 0);
    EXPECT_EQ(HookCount(), 1) << "a second start while the span runs does nothing";
    EXPECT_EQ(GetInputType(), itUnicode);
    // Two boxes in a row show that the hook is kept after the first one closes, until the span is
    // stopped.
    for (int box = 0; box < 2; ++box) {
        runner.then([](QDialog &dialog) {
            EXPECT_EQ(captionOf(dialog, IDYES), QStringLiteral("&Yes"));
            boxOf(dialog).done(IDYES);
        });
        EXPECT_EQ(MsgBoxEx(QStringLiteral("x"), MB_YESNO, QStringLiteral("t")), IDYES);
    }

    TMsgBoxParams params;
    params.ParentHwnd = HandleOf(&reference);
    // An x of -5005 is not used as a coordinate: the box comes out centred over ParentHwnd. The y
    // of 0 is taken as it stands.
    params.Pos = QPoint(-5005, 0);
    params.InputType = itUnicode;
    // Unlike StartHookMsgBox, this start ends a running span and begins a new one, so the count
    // stays at one hook.
    StartHookMsgBoxEx(params);
    EXPECT_EQ(HookCount(), 1) << "the new span replaced the old one";
    runner.then([&reference](QDialog &dialog) {
        const QRect box = dialog.frameGeometry();
        EXPECT_EQ(box.x(), reference.frameGeometry().x() + (reference.frameGeometry().width() - box.width()) / 2);
        EXPECT_EQ(box.y(), 0);
        boxOf(dialog).done(IDOK);
    });
    MsgBoxEx(QStringLiteral("x"), MB_OK, QStringLiteral("t"));
    StopHookMsgBox();
    EXPECT_EQ(HookCount(), 0);
}

TEST_F(HookedBoxTest, TheFirstBoxOfASpanTakesTheFontAndIconGivenAndLaterOnesShowTheirOwn)
{
    QTemporaryDir folder;
    const QString iconFile = folder.filePath(QStringLiteral("stop.png"));
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(iconFile));

    TMsgBoxParams params;
    // The font is handed over with the parameters and not deleted in this test; the count in
    // TearDown fails if the span does not delete it.
    params.hFontMsg = CreateFontEx(0, QStringLiteral("Tahoma"), 9, true, false, false, false);
    params.Icon = iconFile;
    // Windows colours keep red in the lowest byte, so 0x00FFFF is red 255, green 255, blue 0:
    // yellow.
    params.BACKCOLOR = 0x00FFFF;
    params.InputType = itUnicode;
    StartHookMsgBoxEx(params);
    runner.then([](QDialog &dialog) {
        QLabel *icon = boxOf(dialog).iconControl();
        EXPECT_EQ(icon->pixmap().toImage().pixelColor(16, 16), QColor(Qt::red));
        EXPECT_EQ(boxOf(dialog).prompt()->palette().color(QPalette::Window), QColor(255, 255, 0));
        boxOf(dialog).done(IDOK);
    });
    // The error flag gives the box an icon control, which the picture from the file can then
    // replace.
    MsgBoxEx(QStringLiteral("x"), MB_ICONERROR, QStringLiteral("t"));
    runner.then([](QDialog &dialog) {
        // The given icon was used up by the first box; this one has to show its own, so it is
        // enough that the picture is not empty.
        EXPECT_FALSE(boxOf(dialog).iconControl()->pixmap().isNull());
        boxOf(dialog).done(IDOK);
    });
    MsgBoxEx(QStringLiteral("y"), MB_ICONERROR, QStringLiteral("t"));
    StopHookMsgBox();
}

TEST_F(HookedBoxTest, ColoursPaintTheBoxAndItsTexts)
{
    runner.then([](QDialog &dialog) {
        QLabel *prompt = boxOf(dialog).prompt();
        EXPECT_EQ(prompt->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        EXPECT_EQ(prompt->palette().color(QPalette::Window), QColor(121, 0, 0));
        // A palette colour alone paints nothing on a label; without this flag the prompt would not
        // fill its own background.
        EXPECT_TRUE(prompt->autoFillBackground());
        const QImage shot = dialog.grab().toImage();
        // A point in the corner, away from the texts and buttons, shows the colour of the dialog
        // itself.
        EXPECT_EQ(shot.pixelColor(2, 2), QColor(121, 0, 0));
        boxOf(dialog).done(IDOK);
    });
    // The numbers are text and background colour: 16777215 is 0xFFFFFF, white, and 121 lies in the
    // lowest byte, which is red.
    HookedMsgBox(QStringLiteral("x"), MB_OK, QString(), 16777215, 121);
}

TEST_F(HookedBoxTest, ChangeMsgIconNeedsAnIconControl)
{
    // MB_OK alone brings no icon, so the box has no icon control and both calls answer 0.
    runner.then([](QDialog &dialog) {
        EXPECT_EQ(ChangeMsgIcon(QVariant(), HandleOf(&dialog)), 0);
        EXPECT_EQ(ChangeMsgIcon(QStringLiteral("/no/such/icon.ico"), HandleOf(&dialog)), 0);
        boxOf(dialog).done(IDOK);
    });
    HookedMsgBox(QStringLiteral("x"), MB_OK);
}

TEST_F(HookedBoxTest, WithARecordingSinkNoBoxIsMadeAndNothingIsLeftBehind)
{
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scope(sink);
    // Only the first message has an answer queued. The second falls back to IDOK for its single
    // button.
    sink.answer(IDNO);
    // 36 is MB_YESNO (4) plus MB_ICONQUESTION (32). There is no count-down, so "%d" reaches the
    // sink as typed.
    EXPECT_EQ(HookedMsgBox(QStringLiteral("Xóa %d dòng?"), 36, QStringLiteral("Hỏi")), IDNO);
    EXPECT_EQ(MsgBoxStr(0, QStringLiteral("a"), QStringLiteral("b"), MB_OK), IDOK);
    ASSERT_EQ(sink.shown().size(), 2);
    EXPECT_EQ(sink.shown().first().text, QStringLiteral("Xóa %d dòng?"));
    EXPECT_EQ(sink.shown().first().flags, 36u);
    EXPECT_EQ(sink.shown().first().title, QStringLiteral("Hỏi"));
    // The sink took both messages before a dialog was made; TearDown then checks that no hook,
    // stub or drawing object was left by the calls.
    EXPECT_EQ(runner.opened(), 0);
}

} // namespace
