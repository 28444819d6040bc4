/*
 * Runs a card form through its life without a user: it is built, edited, saved, refused, closed
 * and embedded, and the outcome is compared with what the form logged. Handlers leave their names
 * in the form's calls list and saves raise CountSaved, while messages land in the fixture's sink.
 * Modal runs need their script step queued before ShowModal or ImageDblClick is called, because
 * those calls return only when the dialog has ended. Comparing the whole calls list also catches a
 * command that runs twice or drags another along.
 */
#include "TestCardForm.h"

#include "controls/QorImage.h"
#include "framework/QorFormRegistry.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Sets none of the single rights; NotCheckRights alone is expected to open the writing commands,
// so tests that use this say nothing about VIEW, EDIT and the like.
TQorCardDetails allRights()
{
    TQorCardDetails details;
    details.CardType = ctCustomer;
    details.RightDetails.NotCheckRights = true;
    return details;
}

// An edited card gets ID 7, a new one 0. Building the object and calling construct are separate
// steps, so a test that must set something up before the creation steps run, such as failInCreate,
// cannot use this helper.
std::unique_ptr<TestCardForm> openCard(const TQorCardDetails &details, bool isEdit)
{
    auto form = std::make_unique<TestCardForm>();
    form->construct(nullptr, nullptr, nullptr, details, isEdit, isEdit ? 7 : 0);
    return form;
}

// The order of the two members matters: scoped takes a reference to sink, so sink must be built
// before it and destroyed after it. GoogleTest makes a new fixture for each test, so the messages
// start out empty.
class FormTest : public ::testing::Test
{
protected:
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scoped{sink};
};

TEST_F(FormTest, ConstructionRunsTheDerivedStepsAndTakesTheCardDetails)
{
    auto form = openCard(allRights(), true);
    EXPECT_EQ(form->calls, QStringList{QStringLiteral("DoCreate")});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("DANH MỤC KHÁCH HÀNG"));
    EXPECT_EQ(form->CardDetails().TABLENAME, QStringLiteral("tblcustomer"));
    EXPECT_EQ(form->GetCardID(), 7);
    EXPECT_TRUE(form->EnableEvents());
    EXPECT_FALSE(form->IsDirty());
    EXPECT_TRUE(sink.shown().isEmpty());
    form->setObjectName(QStringLiteral("frmCustomer"));
    EXPECT_EQ(form->FormName(), QStringLiteral("frmCustomer"));
}

TEST_F(FormTest, AFailingStepIsShownAndTheFormIsStillUsable)
{
    auto form = std::make_unique<TestCardForm>();
    // Has to be set before construct, since that is where the creation step runs.
    form->failInCreate = true;
    form->construct(nullptr, nullptr, nullptr, allRights(), false, 0);
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().flags, 0x4010u);
    EXPECT_EQ(sink.last().text, QStringLiteral("hỏng khi tạo"));
    // Events must end up enabled even though creation broke off, otherwise the form would stay
    // deaf to later changes.
    EXPECT_TRUE(form->EnableEvents());
}

TEST_F(FormTest, TheRecordButtonFollowsChangesAndSaves)
{
    auto form = openCard(allRights(), true);
    QPushButton *recordButton = form->record->RecordButton();
    EXPECT_FALSE(recordButton->isEnabled()); // loading the record is no change

    form->edtNAME->setText(QStringLiteral("Khách mới"));
    EXPECT_TRUE(form->IsDirty());
    EXPECT_TRUE(recordButton->isEnabled());

    recordButton->click();
    EXPECT_EQ(form->CountSaved, 1);
    EXPECT_FALSE(form->IsDirty());
    EXPECT_FALSE(form->edtNAME->IsDirty());
    EXPECT_FALSE(recordButton->isEnabled());
}

TEST_F(FormTest, ARequiredEmptyControlStopsTheSave)
{
    auto form = openCard(allRights(), false);
    // Changing the check box enables the record button while edtNAME stays empty. On a disabled
    // button click() does nothing, and the test would then see no save for the wrong reason.
    form->chkINACTIVE->setChecked(true);
    ASSERT_TRUE(form->record->RecordButton()->isEnabled());

    form->record->RecordButton()->click();

    EXPECT_EQ(form->CountSaved, 0);
    // An ASSERT, because last() below needs at least one message to read.
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Hệ thống yêu cầu nhập dữ liệu tại \"Tên\"."));
    EXPECT_EQ(sink.last().flags, 0x4010u);

    // A handler that clears the default keeps the message back; the save still stops.
    form->OnErrorEmpty = [](QObject *, bool &isDefault) { isDefault = false; };
    form->record->RecordButton()->click();
    // Still the one message from the first click; a second would make this 2.
    EXPECT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(form->CountSaved, 0);

    // A hidden required control lets the save go on.
    form->edtNAME->hide();
    // The name is still empty here, so the save passes only because the control is hidden.
    form->record->RecordButton()->click();
    EXPECT_EQ(form->CountSaved, 1);
}

TEST_F(FormTest, ARequiredCheckBoxCountsAsFilledOnceToggled)
{
    auto form = openCard(allRights(), true);
    form->chkINACTIVE->SetAllowEmpty(false);
    // True means that a required control is still empty.
    EXPECT_TRUE(form->DoCheckEmpty());
    EXPECT_TRUE(sink.last().text.contains(QStringLiteral("Ngừng theo dõi")));
    form->chkINACTIVE->setChecked(true);
    // The box ends up unchecked yet counts as filled: what matters is that it was toggled, not its
    // value.
    form->chkINACTIVE->setChecked(false);
    EXPECT_FALSE(form->DoCheckEmpty());
}

TEST_F(FormTest, WithoutEditAndInsertRightsTheWritingCommandsAreDisabledAndRefused)
{
    // Unlike allRights, this leaves NotCheckRights at its default, so the single rights below
    // decide.
    TQorCardDetails details;
    details.RightDetails.VIEW = true;
    details.RightDetails.PRINT = true;
    auto form = openCard(details, true);

    EXPECT_FALSE(form->bar->Button(cbtNew)->isEnabled());
    EXPECT_FALSE(form->bar->Button(cbtNewEasy)->isEnabled());
    EXPECT_FALSE(form->bar->Button(cbtDelete)->isEnabled());
    // The edit button is expected to stay enabled although EDIT is not granted; only the new and
    // delete buttons are off.
    EXPECT_TRUE(form->bar->Button(cbtEdit)->isEnabled());
    EXPECT_TRUE(form->bar->Button(cbtPrint)->isEnabled());

    form->edtNAME->setText(QStringLiteral("đổi"));
    EXPECT_TRUE(form->IsDirty());
    // A change alone does not enable the button; the right is needed as well.
    EXPECT_FALSE(form->record->RecordButton()->isEnabled());

    // Called from code, the command still checks the right.
    form->tranCard->DoNew();
    EXPECT_FALSE(form->calls.contains(QStringLiteral("new")));
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("Quyền của bạn không được thực hiện chức năng này.")));
}

TEST_F(FormTest, EachShortcutRunsItsCommand)
{
    auto form = openCard(allRights(), true);
    form->show();
    form->activateWindow();
    // Shortcuts reach only an active window, so the test stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->edtNAME->setFocus();

    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *call;
    } keys[] = {
        {Qt::Key_F3, Qt::NoModifier, "new"},     {Qt::Key_F7, Qt::NoModifier, "neweasy"},
        {Qt::Key_F2, Qt::NoModifier, "edit"},    {Qt::Key_F8, Qt::NoModifier, "delete"},
        {Qt::Key_F5, Qt::NoModifier, "refresh"}, {Qt::Key_F9, Qt::NoModifier, "print"},
        {Qt::Key_F1, Qt::NoModifier, "help"},
    };
    for (const auto &k : keys) {
        form->calls.clear();
        QTest::keyClick(form->edtNAME, Qt::Key(k.key), k.modifiers);
        EXPECT_EQ(form->calls, QStringList{QString::fromLatin1(k.call)}) << k.call;
    }

    // Gives the card something to save. The list is cleared afterwards so that it holds only what
    // the key press causes.
    form->edtNAME->setText(QStringLiteral("Khách sửa"));
    form->calls.clear();
    QTest::keyClick(form->edtNAME, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(form->calls, QStringList{QStringLiteral("saved")});

    form->calls.clear();
    // Comes last because it closes the form.
    QTest::keyClick(form->edtNAME, Qt::Key_Escape);
    EXPECT_EQ(form->calls, QStringList{QStringLiteral("close")});
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FormTest, TheRecordBarsShortcutClicksItsRecordButton)
{
    auto form = openCard(allRights(), true);
    QWidget host;
    // A second record bar in another window, tied to the same card, so its save shows up in the
    // form's list. The host is declared after the form and thus destroyed first, taking the bar
    // with it while tranCard still exists.
    auto *bar = new TQorCardRecord(&host);
    bar->SetTransCard(form->tranCard);
    CreateRecordAction(&host, bar);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    form->calls.clear();
    // Enter on the number pad is a key of its own in Qt, distinct from the Key_Return used above.
    QTest::keyClick(&host, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(form->calls, QStringList{QStringLiteral("saved")});
}

TEST_F(FormTest, AnErrorInAHandlerIsShownAndTheFormGoesOn)
{
    auto form = openCard(allRights(), true);
    form->bar->SetVisibleButtons({cbtNew, cbtRefresh});
    form->failOn = QStringLiteral("refresh");

    form->bar->Button(cbtRefresh)->click();
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("lỗi trong xử lý"));
    EXPECT_EQ(sink.last().flags, 0x4010u);

    // failOn still names refresh, so only that handler fails and this one runs normally.
    form->bar->Button(cbtNew)->click();
    EXPECT_EQ(form->calls.last(), QStringLiteral("new"));
    form->edtNAME->setText(QStringLiteral("vẫn dùng được"));
    form->record->RecordButton()->click();
    EXPECT_EQ(form->CountSaved, 1);
}

TEST_F(FormTest, AModalFormIsDrivenByTheScript)
{
    auto form = openCard(allRights(), true);
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner scopedRunner(runner);
    runner.then([](QDialog &dialog) {
        auto &card = static_cast<TestCardForm &>(dialog);
        card.record->CloseButton()->click();
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);

    // A handler can take the record button's result back: the card stays open until closed.
    form->tranCard->OnSelect = [&](QObject *, bool &) {
        form->Save();
        form->SetModalResult(mrNone);
    };
    runner.then([](QDialog &dialog) {
        auto &card = static_cast<TestCardForm &>(dialog);
        card.edtNAME->setText(QStringLiteral("Khách mới"));
        card.record->RecordButton()->click();
        // Deferred to the next turn of the event loop, so the check sees the state after the click
        // has been dealt with. With the card as context, the call is dropped if the card is
        // destroyed first.
        QTimer::singleShot(0, &card, [&card] {
            card.calls << (card.isVisible() ? QStringLiteral("still open") : QStringLiteral("closed"));
            card.close();
        });
    });
    // The cancel comes from card.close(); the record button's own result was taken back by the
    // handler.
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(form->CountSaved, 1);
    EXPECT_TRUE(form->calls.contains(QStringLiteral("still open")));
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
}

TEST_F(FormTest, TheRecordButtonEndsAModalRunWithOk)
{
    auto form = openCard(allRights(), true);
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner scopedRunner(runner);
    runner.then([](QDialog &dialog) {
        auto &card = static_cast<TestCardForm &>(dialog);
        card.edtNAME->setText(QStringLiteral("Khách mới"));
        card.record->RecordButton()->click();
    });
    // With no handler resetting the result, the same click ends the run with mrOk.
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(form->CountSaved, 1);
}

TEST_F(FormTest, FormsAreCreatedFromTheirRegisteredClass)
{
    RegisterFormClass(&TestCardForm::staticMetaObject);
    // Found in lower case, so the lookup ignores case.
    TQorFormClass cls = FindFormClass(QStringLiteral("testcardform"));
    ASSERT_EQ(cls, &TestCardForm::staticMetaObject);
    EXPECT_EQ(FindFormClass(QStringLiteral("TfrmNotBuiltYet")), nullptr);
    std::unique_ptr<TfrmQorForm> form(CreateForm(cls));
    ASSERT_NE(form, nullptr);
    form->construct(nullptr, allRights(), nullptr);
    EXPECT_EQ(static_cast<TestCardForm *>(form.get())->calls, QStringList{QStringLiteral("DoCreate")});
    // A class that is not a form gives null instead of an object.
    EXPECT_EQ(CreateForm(&QObject::staticMetaObject), nullptr);
}

TEST_F(FormTest, AnEmbeddedFormKeepsItsOwnDirtyState)
{
    TestCardForm outer;
    outer.construct(nullptr, allRights(), nullptr);
    auto form = openCard(allRights(), true);
    QWidget *page = new QWidget(&outer);
    form->SetPatent(page, true);
    EXPECT_EQ(form->ParentForm(), &outer);
    form->edtNAME->setText(QStringLiteral("đổi"));
    EXPECT_TRUE(form->IsDirty());
    EXPECT_FALSE(outer.IsDirty());
    // Only the outer form's own controls; the embedded one has the same class and would bring the
    // count to 4.
    EXPECT_EQ(outer.DataControls().size(), 2);
    // Takes the form away from page, which outer deletes, and leaves the unique_ptr as its only
    // owner.
    form->setParent(nullptr);
}

} // namespace

// A double click on a picture control without a pick of its own loads a chosen file of at most
// 65,536 bytes, whatever the control's own limit; a larger file is refused with its limit named.
TEST_F(FormTest, ADoubleClickedPictureLoadsAFileUpToTheLimitAndRefusesALargerOne)
{
    QTemporaryDir dir;
    // A picture file of exactly ASize bytes: a small PNG and bytes after its end, which readers skip.
    auto pictureFile = [&dir](const QString &AName, qint64 ASize, QColor AColour) {
        QImage image(16, 8, QImage::Format_RGB32);
        image.fill(AColour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // ASize must be at least the PNG's own length; below that nothing is appended and the file
        // is larger than asked.
        bytes.append(QByteArray(int(ASize - bytes.size()), '\0'));
        QFile file(dir.filePath(AName));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        // The file is closed when this local goes out of scope, so its bytes are on disk before
        // the caller uses the name.
        return file.fileName();
    };
    TfrmQorForm form;
    auto *image = new TQorImage(&form);
    image->SetClickToAssignPicture(false);
    image->SetPictureSize(psTiny);
    const struct
    {
        qint64 size;
        bool loads;
    } cases[] = {{65536, true}, {65537, false}};
    // The limit itself and one byte more.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        // Without this reset the picture loaded at 65536 would still be there at 65537, and
        // HasPicture() would be true despite the refusal.
        image->Clear();
        image->SetIsDirty(false);
        sink.clear();
        const QString file = pictureFile(QStringLiteral("ảnh %1.png").arg(c.size), c.size, Qt::darkBlue);
        QString dialogName;
        ui::ScriptedModalRunner runner;
        runner.then([&](QDialog &dialog) {
            dialogName = dialog.objectName();
            // A reference cast throws if the dialog is of another type.
            auto &files = dynamic_cast<QFileDialog &>(dialog);
            files.selectFile(file);
            // accept() is protected in QFileDialog but public in QDialog; being virtual, the file
            // dialog's version still runs.
            static_cast<QDialog &>(files).accept();
        });
        ui::ScopedModalRunner inUse(runner);
        form.ImageDblClick(image);
        EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
        EXPECT_EQ(dialogName, QStringLiteral("dlgOpenPicture"));
        EXPECT_EQ(image->HasPicture(), c.loads);
        EXPECT_EQ(image->IsDirty(), c.loads);
        if (c.loads) {
            // The full length, padding included: the file's bytes are kept as they are, not
            // encoded anew.
            EXPECT_EQ(image->PictureBytes().size(), c.size);
            EXPECT_EQ(image->Picture().pixelColor(0, 0), QColor(Qt::darkBlue));
            EXPECT_TRUE(sink.shown().isEmpty());
        } else {
            ASSERT_EQ(sink.shown().size(), 1);
            EXPECT_EQ(sink.last().text, QStringLiteral("Dung lượng tệp ảnh chỉ cho phép <= 65536 bytes"));
            // Masks out the other bits: 0x4010 & 0xF0 is 0x10.
            EXPECT_EQ(sink.last().flags & 0xF0, 0x10u) << "the error icon";
        }
    }

    // Closing the dialog without a file keeps the picture; a sender without a picture opens nothing.
    QFile old(pictureFile(QStringLiteral("cũ.png"), 200, Qt::red));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    ASSERT_TRUE(image->Assign(old.readAll()));
    ui::ScriptedModalRunner runner;
    // One step for three calls, as only the first is expected to open a dialog.
    runner.then([](QDialog &dialog) { dialog.reject(); });
    ui::ScopedModalRunner inUse(runner);
    form.ImageDblClick(image);
    QLabel notAPicture(&form);
    form.ImageDblClick(&notAPicture);
    form.ImageDblClick(nullptr);
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    EXPECT_EQ(image->Picture().pixelColor(0, 0), QColor(Qt::red));
}
