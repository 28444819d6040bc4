// The login as a first user meets it, driven by keys and clicks: the database list without the
// server's own databases, the special entries read whole, a wrong password replaced by the next
// typing, and the log off that closes the user's windows, hides the previous session and does not
// end the program on Esc.
#include "KeyTyping.h"
#include "LoginFixture.h"

#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorMsgBox.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/WinMessages.h"
#include "shell/QorConnectToServer.h"
#include "shell/QorDataMod.h"
#include "shell/QorMainForm.h"
#include "shell/QorSessionInfo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>

using namespace shelltest;

namespace {

class LoginUseTest : public LoginFixture
{
protected:
    // The main window of the administrator signed in to company one, shown with its status.
    std::unique_ptr<TfrmMain> signedInMain()
    {
        workInCompanyOne();
        startDataMod();
        if (attempt(serverText, QStringLiteral("admin"), QString()).result != 1) {
            ADD_FAILURE() << "the administrator could not sign in";
            return nullptr;
        }
        auto main = std::make_unique<TfrmMain>();
        main->SetConnection(DataMod->cnn);
        main->show();
        main->UpdateStatusInfo();
        return main;
    }
};

// Runs the dialog with the given step and closes it afterwards when the step left it open.
void runDialog(const std::function<void(TfrmConnectToServer &)> &step)
{
    ui::ScriptedModalRunner runner;
    runner.then([&](QDialog &dialog) {
        auto &form = static_cast<TfrmConnectToServer &>(dialog);
        step(form);
        if (dialog.isVisible())
            form.cmdClose->click();
    });
    ui::ScopedModalRunner inUse(runner);
    ShowLoginDialog();
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST_F(LoginUseTest, TheDatabaseListLeavesOutTheServersOwnDatabasesAndReadsWhole)
{
    startDataMod();
    QStringList listed;
    QString screenshot;
    runDialog([&](TfrmConnectToServer &form) {
        QTest::keyClick(form.edtDB, Qt::Key_F4);
        QAbstractItemView *list = form.edtDB->view();
        EXPECT_TRUE(list->isVisible());
        for (int i = 0; i < form.edtDB->count(); ++i)
            listed << form.edtDB->itemText(i);
        // Every entry reads whole in the list.
        for (int i = 0; i < form.edtDB->count(); ++i)
            EXPECT_GE(list->visualRect(list->model()->index(i, 0)).width(),
                      list->fontMetrics().horizontalAdvance(form.edtDB->itemText(i)))
                << form.edtDB->itemText(i).toStdString();
        QCoreApplication::processEvents();
        const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
        folder.mkpath(QStringLiteral("."));
        screenshot = folder.filePath(QStringLiteral("login-list-open.png"));
        // The list is a window of its own: the picture is of the screen, where both are.
        const QRect shown = form.frameGeometry().united(list->window()->frameGeometry()).adjusted(-8, -8, 8, 8);
        EXPECT_TRUE(QGuiApplication::primaryScreen()
                        ->grabWindow(0, shown.x(), shown.y(), shown.width(), shown.height())
                        .save(screenshot));

        // Chosen with the keyboard, the new-database entry reads whole in the closed box and
        // says where the new name goes.
        QTest::keyClick(list, Qt::Key_End);
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(form.edtDB->currentText(), QString::fromUtf16(NewDatabaseEntry));
        QLineEdit *text = form.edtDB->lineEdit();
        EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(text->text()) + 4);
        EXPECT_EQ(text->cursorPosition(), 0);
        EXPECT_TRUE(form.lbDBHint->isVisible());
        EXPECT_TRUE(form.lbDBHint->text().startsWith(QStringLiteral("Tên của CSDL mới")));
        EXPECT_EQ(form.cmdConnect->text(), QStringLiteral("&Tạo CSDL"));
        EXPECT_TRUE(form.grab().save(folder.filePath(QStringLiteral("login-new-database.png"))));
    });
    for (const char *own : {"information_schema", "mysql", "performance_schema", "sys"})
        EXPECT_FALSE(listed.contains(QLatin1String(own))) << own;
    EXPECT_TRUE(listed.contains(DatabaseName()));
    ASSERT_GE(listed.size(), 3);
    EXPECT_EQ(listed.mid(listed.size() - 2),
              (QStringList{QString::fromUtf16(NewDatabaseEntry), QString::fromUtf16(RestoreDatabaseEntry)}));
}

TEST_F(LoginUseTest, AfterAWrongPasswordTheNextTypingReplacesIt)
{
    startDataMod();
    QString afterTyping;
    bool selected = false;
    runDialog([&](TfrmConnectToServer &form) {
        form.edtServer->setText(serverText);
        form.edtUser->setText(QStringLiteral("admin"));
        form.edtPass->setFocus();
        form.edtPass->clear();
        typeText(form.edtPass, QStringLiteral("sai"));
        QTest::mouseClick(form.cmdConnect, Qt::LeftButton);
        selected = form.focusWidget() == form.edtPass && form.edtPass->selectedText() == QStringLiteral("sai");
        typeText(form.edtPass, QStringLiteral("x"));
        afterTyping = form.edtPass->text();
    });
    ASSERT_FALSE(sink.shown().isEmpty());
    EXPECT_EQ(sink.last().text, QStringLiteral("Mật khẩu đăng nhập sai. Bạn hãy kiểm tra lại."));
    EXPECT_TRUE(selected);
    EXPECT_EQ(afterTyping, QStringLiteral("x"));
}

TEST_F(LoginUseTest, LogOffHidesTheSessionAndEscAsksBeforeTheProgramEnds)
{
    std::unique_ptr<TfrmMain> signedIn = signedInMain();
    ASSERT_TRUE(signedIn);
    TfrmMain &main = *signedIn;
    auto *splitter = main.findChild<QSplitter *>(QStringLiteral("LeftSplitter"));

    struct Case
    {
        int answer;        // to "end the program?"
        bool stillOpen;    // the main window afterwards
    };
    for (const Case c : {Case{win::IDNO, true}, Case{win::IDYES, false}}) {
        sink.clear();
        sink.answer(c.answer);
        bool sessionHidden = false;
        ui::ScriptedModalRunner runner;
        runner.then([&](QDialog &dialog) {
            sessionHidden = !splitter->isVisible() && !main.statusBar()->isVisible();
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        if (c.stillOpen)
            runner.then([](QDialog &dialog) { static_cast<TfrmConnectToServer &>(dialog).cmdConnect->click(); });
        ui::ScopedModalRunner inUse(runner);
        main.MenuAction(QStringLiteral("&Log off"))->trigger();
        EXPECT_TRUE(sessionHidden);
        ASSERT_FALSE(sink.shown().isEmpty());
        EXPECT_TRUE(sink.shown().first().text.startsWith(QStringLiteral("Bạn chưa đăng nhập lại.")));
        EXPECT_EQ(main.isVisible(), c.stillOpen);
        EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(QLatin1Char('\n')).toStdString();
        if (c.stillOpen) {
            EXPECT_TRUE(splitter->isVisible());
            EXPECT_TRUE(main.statusBar()->isVisible());
            EXPECT_EQ(main.StatusPanel(1)->text(), QStringLiteral("Đăng nhập: admin"));
        }
    }
}

// The login panel at the right of the tool bar names who is signed in; its pop-up offers the
// account (the password change of the menu, under its right) and signing out (the menu's log off).
TEST_F(LoginUseTest, TheLoginPanelNamesTheUserAndOffersTheAccountAndSigningOut)
{
    std::unique_ptr<TfrmMain> signedIn = signedInMain();
    ASSERT_TRUE(signedIn);
    TfrmMain &main = *signedIn;
    auto *panel = main.findChild<QToolButton *>(QStringLiteral("btnLogin"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(), QStringLiteral("admin"));
    ASSERT_NE(panel->menu(), nullptr);
    QStringList items;
    for (QAction *a : panel->menu()->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("Xem sửa thông tin tài khoản"), QStringLiteral("Log out - Đăng xuất")}));

    auto *change = main.findChild<QAction *>(QStringLiteral("mnChangePassword"));
    ASSERT_NE(change, nullptr);
    QSignalSpy changeAsked(change, &QAction::triggered);
    {
        ui::ScriptedModalRunner runner;
        runner.then([](QDialog &dialog) { dialog.reject(); });
        ui::ScopedModalRunner inUse(runner);
        panel->menu()->actions().at(0)->trigger();
    }
    EXPECT_EQ(changeAsked.count(), 1);

    // Signing out asks who signs in; signing in again keeps the window.
    sink.clear();
    bool loginAsked = false;
    ui::ScriptedModalRunner runner;
    runner.then([&](QDialog &dialog) {
        loginAsked = dynamic_cast<TfrmConnectToServer *>(&dialog) != nullptr;
        static_cast<TfrmConnectToServer &>(dialog).cmdConnect->click();
    });
    ui::ScopedModalRunner inUse(runner);
    panel->menu()->actions().at(1)->trigger();
    EXPECT_TRUE(loginAsked);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(panel->text(), QStringLiteral("admin"));
}

// A form with edits not yet saved: closing it asks whether to save them, and Cancel keeps it open.
class EditedForm : public QWidget
{
public:
    int asked = 0;

protected:
    void closeEvent(QCloseEvent *AEvent) override
    {
        ++asked;
        if (MsgBox(QStringLiteral("Bạn có muốn lưu lại thay đổi không?"), win::MB_YESNOCANCEL) == win::IDCANCEL)
            AEvent->ignore();
    }
};

// Log off closes the user's windows before the login box shows: a voucher in its tab and a card
// in a window of its own are gone behind the box. The voucher asks as it does when closed; Cancel
// keeps it, and then the user stays signed in and no login box shows.
TEST_F(LoginUseTest, LogOffClosesTheUsersWindowsBeforeTheLoginShowsAndStopsWhenOneStays)
{
    std::unique_ptr<TfrmMain> signedIn = signedInMain();
    ASSERT_TRUE(signedIn);
    TfrmMain &main = *signedIn;
    auto *splitter = main.findChild<QSplitter *>(QStringLiteral("LeftSplitter"));
    QPointer<EditedForm> voucher = new EditedForm;
    ASSERT_GE(main.AddChildForm(voucher), 0);
    QPointer<QWidget> card = new QWidget;
    card->setAttribute(Qt::WA_DeleteOnClose);
    card->show();

    // Cancel to saving: the voucher stays, the session too, and nobody is asked to sign in.
    sink.clear();
    sink.answer(win::IDCANCEL);
    {
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner inUse(runner);
        main.MenuAction(QStringLiteral("&Log off"))->trigger();
        EXPECT_EQ(runner.opened(), 0);
    }
    ASSERT_TRUE(voucher);
    EXPECT_EQ(voucher->asked, 1);
    EXPECT_EQ(main.TabCount(), 1);
    EXPECT_TRUE(splitter->isVisible());
    EXPECT_TRUE(main.statusBar()->isVisible());

    // No to saving: every window is gone before the login box shows.
    card = new QWidget;
    card->setAttribute(Qt::WA_DeleteOnClose);
    card->show();
    sink.clear();
    sink.answer(win::IDNO);
    int tabsBehindTheBox = -1;
    bool cardBehindTheBox = true;
    ui::ScriptedModalRunner runner;
    runner.then([&](QDialog &dialog) {
        tabsBehindTheBox = main.TabCount();
        cardBehindTheBox = card && card->isVisible();
        static_cast<TfrmConnectToServer &>(dialog).cmdConnect->click();
    });
    ui::ScopedModalRunner inUse(runner);
    main.MenuAction(QStringLiteral("&Log off"))->trigger();
    EXPECT_EQ(runner.opened(), 1);
    EXPECT_EQ(tabsBehindTheBox, 0);
    EXPECT_FALSE(cardBehindTheBox);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.StatusPanel(1)->text(), QStringLiteral("Đăng nhập: admin"));
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(QLatin1Char('\n')).toStdString();
}

// A tool that closes the user's windows and then says how it went (the carry-over does): the
// closed windows are gone from the screen while its message shows, none stands as a blank window
// of its own behind the message.
TEST_F(LoginUseTest, WindowsClosedTogetherLeaveNoBlankWindowBehindTheMessageThatFollows)
{
    std::unique_ptr<TfrmMain> signedIn = signedInMain();
    ASSERT_TRUE(signedIn);
    TfrmMain &main = *signedIn;
    for (const char *title : {"DANH MỤC KHO", "DANH MỤC HÀNG"}) {
        auto *list = new QWidget;
        list->setWindowTitle(QString::fromUtf8(title));
        ASSERT_GE(main.AddChildForm(list), 0);
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(main.TabCount(), 2);
    main.CloseChildForms();
    QStringList shown;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != &main && window->isVisible())
            shown << window->windowTitle();
    EXPECT_EQ(main.TabCount(), 0);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
}
