/*
 * Drives the folder chooser through a real file dialog and checks what the user would meet: texts,
 * button states, error boxes and the folders left on disk. A dialog test queues a step with the
 * scripted runner and then calls PickFolder, which opens the dialog and has the step act on it;
 * the step ends by closing the dialog. Messages go to a recording sink, so a refusal can be
 * examined from inside the step. The rule for a new folder's name is also checked by itself,
 * without a dialog.
 */
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/FolderNames.h"
#include "platform/win/FolderPicker.h"
#include "platform/win/WinHandles.h"
#include "platform/win/WinMessages.h"
#include "support/ScopedUnprivileged.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <unistd.h>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace win;

// Hidden entries count too, so a stray one makes a comparison fail, and the sort by name lets the
// result be compared with a fixed list.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

TEST(FolderNames, OnlyAFreeNameThatStaysInItsFolderMakesANewFolder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("có sẵn"));
    // Opening for writing creates the file; a plain file occupies a name just as a folder does.
    QFile file(dir.filePath(QStringLiteral("tệp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A link to nothing: its name is taken all the same.
    ASSERT_EQ(::symlink("không-có", QFile::encodeName(dir.filePath(QStringLiteral("liên kết hỏng"))).constData()), 0);

    // "ạ" is 3 bytes in UTF-8: 85 of them are 255 bytes (the longest name), 86 are 258.
    const QString longest = QString(85, QChar(0x1EA1));
    const QString tooLong = QString(86, QChar(0x1EA1));
    // Here taken means accepted for a new folder, not already in use. The name with a zero
    // character matters because a C path ends there: x, zero, y would make a folder called x.
    const struct { QString name; bool taken; } cases[] = {
        {QStringLiteral("Sao lưu 2026"), true},
        {longest, true},
        {QStringLiteral(" "), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("../thoát"), false},
        {QStringLiteral("/tmp"), false},
        {QStringLiteral("x") + QChar(0) + QStringLiteral("y"), false},
        {tooLong, false},
        {QStringLiteral("có sẵn"), false},
        {QStringLiteral("tệp"), false},
        {QStringLiteral("liên kết hỏng"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsNewFolderName(dir.path(), c.name), c.taken) << c.name.toStdString();
}

QLabel *labelOf(QDialog &dialog, int id)
{
    return qobject_cast<QLabel *>(DlgItem(&dialog, id));
}

// Goes by role, because the button's text varies with the dialog's mode and language. Gives null
// when no button has that role.
QAbstractButton *okOf(QDialog &dialog)
{
    auto *box = dialog.findChild<QDialogButtonBox *>();
    for (QAbstractButton *button : box->buttons()) {
        if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
            return button;
    }
    return nullptr;
}

// Delivers the dialog's queued updates (they follow its own, on the same signals).
void flush()
{
    // Queued slots arrive as posted events, which this hands out at once; processEvents then
    // handles what is still pending.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The flush lets the labels and buttons catch up with the new folder before the caller checks
// them.
void enter(QFileDialog &dialog, const QString &folder)
{
    dialog.setDirectory(folder);
    flush();
}

// The view of folders the dialog shows (list or details, as last chosen).
QAbstractItemView *shownView(QFileDialog &dialog)
{
    // The dialog holds both views at once, along with other item views such as the sidebar, so
    // visibility and the object names Qt gives them pick the right one.
    for (auto *view : dialog.findChildren<QAbstractItemView *>()) {
        if (view->isVisible()
            && (view->objectName() == QLatin1String("listView") || view->objectName() == QLatin1String("treeView")))
            return view;
    }
    return nullptr;
}

// Selects the row of name in the folder shown, as a click on it does.
void select(QFileDialog &dialog, const QString &name)
{
    QAbstractItemView *view = shownView(dialog);
    ASSERT_NE(view, nullptr);
    // The folder's listing comes from another thread.
    const auto find = [&] {
        return view->model()->match(view->model()->index(0, 0, view->rootIndex()), Qt::DisplayRole, name, 1,
                                    Qt::MatchExactly);
    };
    // Runs the event loop while waiting, so the rows can arrive, and find() is then asked again
    // for a fresh index. A failed ASSERT ends just this helper, not the test that called it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find().size() == 1; })) << name.toStdString();
    // Replaces the earlier selection, and takes the whole row so that it works in the details view
    // as well.
    view->selectionModel()->setCurrentIndex(find().first(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    flush();
}

// Types name into the open name editor of the dialog's folder view and presses Enter.
void typeIntoEditor(QFileDialog &dialog, const QString &name)
{
    QApplication::processEvents();
    QLineEdit *editor = nullptr;
    // The inline editor is a child of the view's viewport, which tells it from the dialog's own
    // name box.
    for (auto *edit : dialog.findChildren<QLineEdit *>()) {
        if (edit->isVisible() && edit->parentWidget()->objectName() == QLatin1String("qt_scrollarea_viewport"))
            editor = edit;
    }
    ASSERT_NE(editor, nullptr) << "no name editor open";
    editor->setText(name);
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the commit of the text finish, so that the caller finds the rename done or refused.
    QApplication::processEvents();
}

// Gives each test a temporary folder holding a and khoá, a request that starts in a and refuses
// khoá, and replacements for the modal loop and the message boxes. A test may alter the request
// before it calls PickFolder.
class FolderPickerDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("khoá")));
        request.title = QStringLiteral("Chọn thư mục sao lưu");
        request.statusText = QStringLiteral("Sao lưu vào thư mục đã chọn");
        request.newFolderCaption = QStringLiteral("Thư mục mới");
        request.startFolder = folder(QStringLiteral("a"));
        // Judges by the end of the path, so ../khoá is refused as well, whether or not it has been
        // resolved.
        request.acceptSelection = [](const QString &f) { return !f.endsWith(QStringLiteral("khoá")); };
        request.showSelectedPath = true;
    }
    void TearDown() override
    {
        // A problem the runner noted fails the test even when the test's own checks passed.
        EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join("; ").toStdString();
    }
    QString folder(const QString &name) const { return QDir(dir.path()).filePath(name); }

    QTemporaryDir dir;
    FolderPickerRequest request;
    ui::ScriptedModalRunner runner;
    // Declared after the runner it refers to, so it is destroyed first; the sink and its scope
    // below keep the same order.
    ui::ScopedModalRunner runnerScope{runner};
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink sinkScope{sink};
};

TEST_F(FolderPickerDialog, ShowsItsTextsAndThePathOfEachSelection)
{
    // The step runs inside the PickFolder call further down, so what it captures by reference is
    // still alive.
    runner.then([&](QDialog &d) {
        auto &dialog = static_cast<QFileDialog &>(d);
        ASSERT_NE(labelOf(dialog, FolderPickerStatusId), nullptr);
        EXPECT_EQ(labelOf(dialog, FolderPickerStatusId)->text(), QStringLiteral("Sao lưu vào thư mục đã chọn"));
        auto *newFolder = qobject_cast<QToolButton *>(DlgItem(&dialog, FolderPickerNewFolderId));
        ASSERT_NE(newFolder, nullptr);
        EXPECT_EQ(newFolder->text(), QStringLiteral("Thư mục mới"));
        EXPECT_EQ(newFolder->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        flush();
        EXPECT_GE(newFolder->width(), newFolder->sizeHint().width()) << "the caption is cut off";

        QLabel *instruction = labelOf(dialog, FolderPickerInstructionId);
        ASSERT_NE(instruction, nullptr);
        // The dialog starts in a, so khoá comes first: each turn is then a real change of folder,
        // and the second shows that the buttons come back up.
        for (const QString &name : {QStringLiteral("khoá"), QStringLiteral("a")}) {
            enter(dialog, folder(name));
            EXPECT_EQ(instruction->text(), folder(name));
            const bool accepted = name == QStringLiteral("a");
            EXPECT_EQ(okOf(dialog)->isEnabled(), accepted) << name.toStdString();
            EXPECT_EQ(newFolder->isEnabled(), accepted) << name.toStdString();
        }
        // A folder typed into the name box counts the same, though the dialog itself would enable
        // OK for any folder that exists.
        auto *typed = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // Counted from a, the folder shown, this leads to its sibling khoá.
        typed->setText(QStringLiteral("../khoá"));
        flush();
        EXPECT_FALSE(okOf(dialog)->isEnabled());
        // With the box empty, the folder shown counts again, and a is accepted.
        typed->clear();
        flush();
        EXPECT_TRUE(okOf(dialog)->isEnabled());

        // A folder selected in the list, not entered, counts the same.
        enter(dialog, dir.path());
        select(dialog, QStringLiteral("khoá"));
        EXPECT_EQ(instruction->text(), folder(QStringLiteral("khoá")));
        EXPECT_FALSE(okOf(dialog)->isEnabled());
        select(dialog, QStringLiteral("a"));
        EXPECT_EQ(instruction->text(), folder(QStringLiteral("a")));
        EXPECT_TRUE(okOf(dialog)->isEnabled());
        // Closing by reject makes PickFolder return no value.
        dialog.reject();
    });
    EXPECT_FALSE(PickFolder(request).has_value());
}

TEST_F(FolderPickerDialog, WithoutPathShowingTheInstructionKeepsTheTitleAndThereIsNoStatusLine)
{
    request.showSelectedPath = false;
    request.statusText.reset();
    runner.then([&](QDialog &d) {
        auto &dialog = static_cast<QFileDialog &>(d);
        // Entering another folder would put its path into the label if paths were shown; here the
        // title has to stay.
        enter(dialog, folder(QStringLiteral("khoá")));
        EXPECT_EQ(labelOf(dialog, FolderPickerInstructionId)->text(), QStringLiteral("Chọn thư mục sao lưu"));
        // Without a status text the dialog has no such item at all, rather than a blank one.
        EXPECT_EQ(DlgItem(&dialog, FolderPickerStatusId), nullptr);
        dialog.reject();
    });
    PickFolder(request);
}

TEST_F(FolderPickerDialog, ATypedNameThatIsNoFolderGetsTheNameErrorBoxAndTheDialogStaysOpen)
{
    bool stayedOpen = false;
    runner.then([&](QDialog &d) {
        auto &dialog = static_cast<QFileDialog &>(d);
        enter(dialog, folder(QStringLiteral("a")));
        dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("không có"));
        // QFileDialog makes accept() protected, so it is called through QDialog, where it is
        // public; being virtual, it still runs the file dialog's own version.
        static_cast<QDialog &>(dialog).accept();
        // Noted here and checked after PickFolder returns, when the dialog is closed.
        stayedOpen = dialog.isVisible() && dialog.result() != QDialog::Accepted;
        ASSERT_EQ(sink.shown().size(), 1);
        EXPECT_EQ(sink.last().owner, &dialog);

        // A typed name of a folder that exists is taken.
        dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("../a"));
        static_cast<QDialog &>(dialog).accept();
    });
    const std::optional<QString> chosen = PickFolder(request);
    EXPECT_TRUE(stayedOpen);
    // Still one box: the second accept was taken without a message.
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Name \"không có\" is incorrect."));
    EXPECT_EQ(sink.last().title, QStringLiteral("Name Error"));
    EXPECT_EQ(sink.last().flags, std::uint32_t(MB_OK | MB_ICONERROR));
    // The refused name must not have been created as a folder.
    EXPECT_EQ(entriesOf(folder(QStringLiteral("a"))), QStringList());
    ASSERT_TRUE(chosen.has_value());
    // Canonical paths are compared because the typed ../a names the folder a by another route.
    EXPECT_EQ(QFileInfo(*chosen).canonicalFilePath(), QFileInfo(folder(QStringLiteral("a"))).canonicalFilePath());
}

TEST_F(FolderPickerDialog, ANewFolderTakesAValidNameInsideTheFolderShownAndAnyOtherNameIsRefused)
{
    runner.then([&](QDialog &d) {
        auto &dialog = static_cast<QFileDialog &>(d);
        enter(dialog, folder(QStringLiteral("a")));
        qobject_cast<QToolButton *>(DlgItem(&dialog, FolderPickerNewFolderId))->click();
        const QStringList made = entriesOf(folder(QStringLiteral("a")));
        ASSERT_EQ(made.size(), 1);   // the dialog's new folder under its own first name

        // A rename to this would move the new folder out of a and into its parent, so the listings
        // below check both places.
        typeIntoEditor(dialog, QStringLiteral("../thoát"));
        ASSERT_EQ(sink.shown().size(), 1);
        EXPECT_EQ(sink.last().text, QStringLiteral("Name \"../thoát\" is incorrect."));
        EXPECT_EQ(sink.last().title, QStringLiteral("Name Error"));
        EXPECT_EQ(sink.last().flags, std::uint32_t(MB_OK | MB_ICONERROR));
        EXPECT_EQ(entriesOf(dir.path()), QStringList({"a", "khoá"}));
        EXPECT_EQ(entriesOf(folder(QStringLiteral("a"))), made);

        // Named again, with a name a folder can take.
        QAbstractItemView *view = shownView(dialog);
        ASSERT_NE(view, nullptr);
        QModelIndex index = view->model()->index(0, 0, view->rootIndex());
        ASSERT_TRUE(index.isValid());
        // Opens a name editor again on row 0, the one folder there is.
        view->edit(index);
        typeIntoEditor(dialog, QStringLiteral("Sao lưu 2026"));
        EXPECT_EQ(sink.shown().size(), 1);
        EXPECT_EQ(entriesOf(folder(QStringLiteral("a"))), QStringList({"Sao lưu 2026"}));
        dialog.reject();
    });
    PickFolder(request);
}

// A new folder goes into the folder shown, so the button is down where the user cannot write,
// though the folder may be chosen. Run as an ordinary user: root writes everywhere.
TEST_F(FolderPickerDialog, TheNewFolderButtonIsDownInAFolderTheUserCannotWrite)
{
    // QTemporaryDir gives access to its owner alone, while the ordinary user has to pass through
    // it to reach the folders inside.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("chỉ đọc")));
    // Mode 0555 lets the folder be listed and entered but not written.
    ASSERT_EQ(::chmod(QFile::encodeName(folder(QStringLiteral("chỉ đọc"))).constData(), 0555), 0);
    // Owning a is what lets the test user write in it; a group id of -1 leaves the group as it is.
    // Giving a file away needs root, so this comes before the switch of user.
    ASSERT_EQ(::chown(QFile::encodeName(folder(QStringLiteral("a"))).constData(), qortest::ScopedUnprivileged::User(),
                      gid_t(-1)),
              0);
    qortest::ScopedUnprivileged asUser(qortest::ScopedUnprivileged::AsRealUser);
    runner.then([&](QDialog &d) {
        auto &dialog = static_cast<QFileDialog &>(d);
        auto *newFolder = qobject_cast<QToolButton *>(DlgItem(&dialog, FolderPickerNewFolderId));
        ASSERT_NE(newFolder, nullptr);
        for (const auto &[name, writable] : {std::pair{"chỉ đọc", false}, std::pair{"a", true}}) {
            enter(dialog, folder(QString::fromUtf8(name)));
            EXPECT_EQ(newFolder->isEnabled(), writable) << name;
            // Neither name ends in khoá, so OK stays up whether or not the folder can be written.
            EXPECT_TRUE(okOf(dialog)->isEnabled()) << name;
        }
        dialog.reject();
    });
    PickFolder(request);
}

} // namespace
