/*
 * Runs the message boxes without a person: a test queues a callback on the scripted runner, then
 * calls MsgBox, and the callback receives the open dialog, inspects it and closes it so that the
 * call can return. The callback must therefore be queued before the box is asked for. Where a
 * recording message sink is in scope, it answers instead and no dialog opens. After each test the
 * fixture checks that no hook, GDI object or hook instance block is left over. The last test saves
 * pictures of the boxes.
 */
#include "controls/QorMsgBox.h"

#include "controls/QorHookedMsgBox.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/WinMessageBox.h"
#include "platform/win/WinHooks.h"
#include "platform/win/WinMessages.h"
#include "util/QorHookStubs.h"
#include "util/QorMsgBox.h"

#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace win;

// The cast is to a reference, so a dialog of another kind throws std::bad_cast and fails the test
// instead of passing on a null pointer.
ui::WinMessageBox &boxOf(QDialog &dialog)
{
    return dynamic_cast<ui::WinMessageBox &>(dialog);
}

// Follows the order of the layout's button ids, so comparing the result checks the order of the
// buttons as well as their texts. The & of the access keys stays in.
QStringList captionsOf(QDialog &dialog)
{
    QStringList captions;
    for (const int id : boxOf(dialog).layout().buttonIds)
        captions.append(boxOf(dialog).button(id)->text());
    return captions;
}

// The line break is CR LF. The sink gets the text in this form, while the box's label shows it
// with a plain LF.
const QString NoRights = QStringLiteral(
    "Quyền của bạn không được thực hiện chức năng này.\r\n"
    "Bạn hãy liên hệ với người quản trị hệ thống đề nghị được cấp quyền.");

class MsgBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Qorvelmar"));
        // Caption changes outlive the box they were made for, so both the current and the saved
        // set are emptied to keep one test from colouring the next.
        QorUIUtils::ButtonCaptions().Captions.clear();
        QorUIUtils::ButtonCaptions().Saved.clear();
        // The baseline is taken before any box opens; TearDown compares against it, so a font or
        // brush left behind by a box fails the test.
        gdiObjects = GdiObjectCount();
    }
    void TearDown() override
    {
        EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join("; ").toStdString();
        EXPECT_EQ(HookCount(), 0);
        EXPECT_EQ(GdiObjectCount(), gdiObjects);
        // The blocks are counted only after this release. The hooks above are counted without any
        // such help, so each box must have removed its own.
        ReleaseObjectInstanceBlocks();
        EXPECT_EQ(HookInstanceBlockCount(), 0);
    }
    // Shows MsgBox, answers it by pressing the button, and returns MsgBox's answer.
    int press(int buttonId, std::uint32_t flags, QStringList *captions = nullptr)
    {
        // Runs inside the MsgBox call below. The captions have to be read here, before the click,
        // while the dialog is still open.
        runner.then([=](QDialog &dialog) {
            if (captions)
                *captions = captionsOf(dialog);
            boxOf(dialog).button(buttonId)->click();
        });
        return MsgBox(QStringLiteral("Bạn có chắc không?"), flags);
    }

    ui::ScriptedModalRunner runner;
    // Declared after the runner, so it is destroyed first and the runner is never in use after its
    // own end.
    ui::ScopedModalRunner runnerScope{runner};
    int gdiObjects = 0;
};

TEST_F(MsgBoxTest, AYesNoBoxWithTheWarningIconShowsTheVietnameseCaptionsAndAnswersSixOrSeven)
{
    QStringList captions;
    runner.then([&](QDialog &dialog) {
        captions = captionsOf(dialog);
        EXPECT_NE(boxOf(dialog).iconControl(), nullptr);
        EXPECT_EQ(boxOf(dialog).layout().icon, MB_ICONWARNING);
        boxOf(dialog).button(IDYES)->click();
    });
    // 52 is 4 (Yes and No) plus 48 (the warning icon).
    EXPECT_EQ(MsgBox(QStringLiteral("Xóa chứng từ?"), 52), IDYES);
    EXPECT_EQ(captions, QStringList({"Đồn&g ý", "Khô&ng"}));
    EXPECT_EQ(press(IDNO, 52), IDNO);
}

TEST_F(MsgBoxTest, EveryButtonSetCarriesTheClientsCaptions)
{
    struct Case
    {
        std::uint32_t flags;
        QStringList captions;
        int press;
        // What MsgBox returns, which can differ from the id of the button pressed: the single
        // button of a plain box has the id IDCANCEL, yet pressing it answers IDOK.
        int answer;
    };
    // The flags add up a button set, an icon and options: 3 + 32 is Yes, No and Cancel with the
    // question icon, and 0x4010 is the error icon plus a Help button, which is why that row has
    // two captions.
    const Case cases[] = {
        {16, {"Đó&ng"}, IDCANCEL, IDOK},
        {64, {"Đó&ng"}, IDCANCEL, IDOK},
        {1, {"&Chấp nhận", "&Hủy bỏ"}, IDOK, IDOK},
        {3 + 32, {"Đồn&g ý", "Khô&ng", "&Hủy bỏ"}, IDCANCEL, IDCANCEL},
        {308, {"Đồn&g ý", "Khô&ng"}, IDNO, IDNO},
        {0x4010, {"&Chấp nhận", "Trợ giú&p"}, IDOK, IDOK},
        {2, {"Bỏ &dở", "&Làm lại", "&Bỏ qua"}, IDRETRY, IDRETRY},
    };
    for (const Case &c : cases) {
        QStringList captions;
        EXPECT_EQ(press(c.press, c.flags, &captions), c.answer) << c.flags;
        EXPECT_EQ(captions, c.captions) << c.flags;
    }
}

TEST_F(MsgBoxTest, TheDefaultButtonTakesEnter)
{
    runner.then([](QDialog &dialog) {
        EXPECT_TRUE(boxOf(dialog).button(IDNO)->isDefault());
        // The key goes to the dialog, not to a button, so the answer depends on the default button
        // alone. 308 is 4 + 48 + 256, where 256 makes the second button, No, the default.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &enter);
    });
    EXPECT_EQ(MsgBox(QStringLiteral("x"), 308), IDNO);
}

TEST_F(MsgBoxTest, CaptionsChangedForOneBoxComeBackAfterIt)
{
    QorUIUtils::SaveMsgButtons();
    QorUIUtils::DefButton(true);
    // The keys are not the button ids: 5 sets the caption of Yes, whose id is 6, and 6 that of No,
    // whose id is 7.
    QorUIUtils::ButtonCaptions().Captions[5] = QStringLiteral("&Lưu");
    QorUIUtils::ButtonCaptions().Captions[6] = QStringLiteral("&Bỏ");
    QStringList captions;
    press(IDYES, 4, &captions);
    EXPECT_EQ(captions, QStringList({"&Lưu", "&Bỏ"}));
    // Brings back the captions as they were at SaveMsgButtons, so the save has to come before the
    // first change.
    QorUIUtils::RestoreMsgButtons();
    press(IDYES, 4, &captions);
    EXPECT_EQ(captions, QStringList({"Đồn&g ý", "Khô&ng"}));
}

TEST_F(MsgBoxTest, TextsShowAsGivenUnderTheApplicationsTitle)
{
    runner.then([](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Qorvelmar"));
        // The %d must come through untouched: the text is not used as a format string. With no
        // title given, the application's display name is shown.
        EXPECT_EQ(boxOf(dialog).prompt()->text(), QStringLiteral("Còn %d dòng"));
        boxOf(dialog).done(IDOK);
    });
    MsgBox(QStringLiteral("Còn %d dòng"), 64);
    runner.then([](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lỗi"));
        EXPECT_EQ(boxOf(dialog).prompt()->text(), QStringLiteral("42"));
        boxOf(dialog).done(IDOK);
    });
    // A number is shown as its decimal text, and a title that is given replaces the application's.
    MsgBox(42, 16, QStringLiteral("Lỗi"));
}

TEST_F(MsgBoxTest, TheNoRightsMessageIsWhiteOnDarkRedWithTheErrorIcon)
{
    runner.then([](QDialog &dialog) {
        ui::WinMessageBox &box = boxOf(dialog);
        EXPECT_EQ(box.prompt()->text(), QString(NoRights).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_EQ(box.layout().icon, MB_ICONERROR);
        EXPECT_EQ(captionsOf(dialog), QStringList({"Đó&ng"}));
        EXPECT_EQ(box.prompt()->palette().color(QPalette::WindowText), QColor(Qt::white));
        EXPECT_EQ(box.prompt()->palette().color(QPalette::Window), QColor(121, 0, 0));
        box.button(IDCANCEL)->click();
    });
    MsgUserNotExists();

    // The same message again, now caught by the sink, which shows what is passed on before a box
    // alters it: the raw line breaks, the flags and the title already filled in.
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scope(sink);
    MsgUserNotExists();
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, NoRights);
    EXPECT_EQ(sink.last().flags, 16u);
    EXPECT_EQ(sink.last().title, QStringLiteral("Qorvelmar"));
}

TEST_F(MsgBoxTest, ALaterActivationChangesNothing)
{
    runner.then([](QDialog &dialog) {
        QPushButton *yes = boxOf(dialog).button(IDYES);
        const QRect before = yes->geometry();
        // A marker text: if activation set the captions a second time, "mine" would be
        // overwritten.
        yes->setText(QStringLiteral("mine"));
        // Activation is sent both as the Windows message and as the Qt event, since either could
        // set off the work done when a box first opens.
        SendMessageW(HandleOf(&dialog), WM_ACTIVATE, WA_ACTIVE, 0);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&dialog, &activate);
        EXPECT_EQ(yes->geometry(), before);
        EXPECT_EQ(yes->text(), QStringLiteral("mine"));
        yes->click();
    });
    EXPECT_EQ(MsgBox(QStringLiteral("x"), 4), IDYES);
}

TEST_F(MsgBoxTest, ABoxShownWhileAnotherIsOpenStacksAboveItWithItsOwnHook)
{
    int inner = 0;
    runner.then([&](QDialog &outer) {
        // Queued from within the outer callback, just before the nested MsgBox that uses it up.
        runner.then([&outer](QDialog &dialog) {
            EXPECT_EQ(dialog.parentWidget(), &outer);
            EXPECT_TRUE(outer.isVisible());
            EXPECT_EQ(captionsOf(dialog), QStringList({"Đó&ng"}));
            boxOf(dialog).button(IDCANCEL)->click();
        });
        inner = MsgBox(QStringLiteral("Đã lưu"), 64);
        // Read again after the inner box has closed, to see that its single caption did not reach
        // the outer box.
        EXPECT_EQ(captionsOf(outer), QStringList({"Đồn&g ý", "Khô&ng"}));
        boxOf(outer).button(IDNO)->click();
    });
    EXPECT_EQ(MsgBox(QStringLiteral("Lưu?"), 36), IDNO);
    EXPECT_EQ(inner, IDOK);
}

TEST_F(MsgBoxTest, InTestsARecordingSinkAnswersNestedBoxesWithoutShowingAny)
{
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scope(sink);
    // The answers are used in the order given. The third question finds none left and gets its
    // default button, which for 308 is No.
    sink.answer(IDYES).answer(IDNO);
    EXPECT_EQ(MsgBox(QStringLiteral("Một?"), 36), IDYES);
    EXPECT_EQ(MsgBox(QStringLiteral("Hai?"), 36, QStringLiteral("T")), IDNO);
    EXPECT_EQ(MsgBox(QStringLiteral("Ba?"), 308), IDNO) << "unscripted: the default button";
    // The font belongs to the box from the MsgBox call on, so the test must not delete it. If it
    // were left alive, the GDI count in TearDown would also be off.
    const HFONT font = WindowUtils::CreateFontEx(0, QStringLiteral("Tahoma"), 8, false, false, false, false);
    EXPECT_EQ(MsgBox(QStringLiteral("Bốn"), 64, QString(), 0, 0, font), IDOK);
    EXPECT_FALSE(FontOf(font)) << "the box owns the font handed to it, shown or not";
    ASSERT_EQ(sink.shown().size(), 4);
    EXPECT_EQ(sink.shown().at(1).title, QStringLiteral("T"));
    EXPECT_EQ(runner.opened(), 0);
}

TEST_F(MsgBoxTest, InputQueryStrGivesTheTypedTextOrNothing)
{
    runner.then([](QDialog &dialog) {
        // The query opens a QInputDialog, not a WinMessageBox, so boxOf would throw here.
        auto &input = dynamic_cast<QInputDialog &>(dialog);
        EXPECT_EQ(input.textValue(), QStringLiteral("cũ"));
        EXPECT_EQ(input.windowTitle(), QStringLiteral("Đổi tên"));
        input.setTextValue(QStringLiteral("Kho chính"));
        input.accept();
    });
    EXPECT_EQ(InputQueryStr(QStringLiteral("Đổi tên"), QStringLiteral("Tên mới"), QStringLiteral("cũ")),
              QStringLiteral("Kho chính"));
    // Cancelling gives an empty string, not the initial "c".
    runner.then([](QDialog &dialog) { dialog.reject(); });
    EXPECT_EQ(InputQueryStr(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")), QString());
}

// Writes a picture of each kind of box under the build folder, for a person to look at.
TEST_F(MsgBoxTest, ScreenshotsOfEachIconKind)
{
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    // Only queues the picture; the box has to be opened afterwards. The name is captured by value
    // because the callback runs after this function has returned.
    auto shoot = [&](const QString &name) {
        runner.then([&folder, name](QDialog &dialog) {
            const QImage shot = dialog.grab().toImage();
            EXPECT_FALSE(shot.isNull());
            EXPECT_TRUE(shot.save(folder.filePath(name + QStringLiteral(".png"))));
            dialog.done(IDOK);
        });
    };
    const struct
    {
        const char *name;
        std::uint32_t flags;
        const char *text;
    } kinds[] = {
        {"msgbox-none", 0, "Đã ghi dữ liệu."},
        {"msgbox-error", 16, "Không kết nối được máy chủ CSDL.\r\nBạn kiểm tra lại mạng."},
        {"msgbox-question", 36, "Bạn có muốn lưu lại thay đổi không?"},
        {"msgbox-warning", 52, "Chứng từ đã khóa sổ. Bạn vẫn muốn xóa?"},
        {"msgbox-information", 64 + 3, "Có bản cập nhật mới. Cài đặt ngay?"},
        {"msgbox-help", 0x4010, "Số lượng vượt quá tồn kho."},
    };
    for (const auto &kind : kinds) {
        shoot(QString::fromLatin1(kind.name));
        MsgBox(QString::fromUtf8(kind.text), kind.flags, QStringLiteral("Qorvelmar"));
    }
    shoot(QStringLiteral("msgbox-no-rights"));
    MsgUserNotExists();

    // The countdown runs on this clock, so the picture is taken 3000 ms in without any waiting.
    // The clock must be in place before the timed box opens.
    ui::ManualClock clock;
    ui::ScopedClock clockScope(clock);
    WindowUtils::TMsgTimerStruct timer;
    timer.nDuration = 10;
    timer.nInterval = 1000;
    timer.bAddProgress = true;
    timer.nDisplayOnButton_ID = IDCANCEL;
    runner.then([&folder, &clock](QDialog &dialog) {
        clock.advance(3000);
        EXPECT_TRUE(dialog.grab().toImage().save(folder.filePath(QStringLiteral("msgbox-countdown.png"))));
        dialog.done(IDOK);
    });
    WindowUtils::MsgBoxTimer(timer, QStringLiteral("Chương trình tự đóng sau %d giây."), 1 + 48,
                             QStringLiteral("Qorvelmar"), WindowUtils::itUnicode);
    // TearDown expects a hook count of zero, so the hook is stopped before the test ends.
    WindowUtils::StopHookMsgBox();
    // Six kinds, the no-rights box and the countdown make 8. The folder survives between runs, so
    // after a picture is renamed the old file still counts and this gives 9 until it is deleted.
    EXPECT_EQ(folder.entryList({QStringLiteral("msgbox-*.png")}).size(), 8);
}

} // namespace
