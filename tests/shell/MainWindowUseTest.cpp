// The main window as a first user meets it, driven by keys and clicks: the command search chosen
// with the keyboard, the command tree opened from the keyboard, the clock of the status bar, the
// smallest size of the window, the shift chooser and the help page; and pictures of the window at
// two sizes, for a person to look at.
#include "KeyTyping.h"
#include "MainWindowFixture.h"

#include "platform/ui/Clock.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorHelpPage.h"
#include "shell/QorCommandTreeView.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStatusProgressPanel.h"
#include "util/QorUtilsDates.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

using namespace shelltest;

namespace {

class MainWindowUseTest : public MainWindowFixture
{
public:
    static void SetUpTestSuite()
    {
        MainWindowFixture::SetUpTestSuite();
        // Group 91 sees one module with two commands in a folder.
        Exec(QStringLiteral(
            "INSERT INTO tblgroup (ID, NAME, INACTIVE) VALUES (91, 'Nhóm kho', 0);"
            "INSERT INTO tblcommands (ID, NAME, DESCRIPTION, COMMANDTYPE_ID, INACTIVE) VALUES"
            " (9501, 'cmdReceive', 'Phiếu nhập kho thử', 0, 0), (9502, 'cmdIssue', 'Phiếu xuất kho thử', 0, 0);"
            "INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, `VIEW`, `MENU`) VALUES (91, 9501, 1, 1), (91, 9502, 1, 1);"
            "INSERT INTO tblmodule (ID, NAME, `INDEX`, INACTIVE) VALUES (951, 'Kho thử', 2000, 0);"
            "INSERT INTO tblpanelcat (ID, MODULE_ID, NAME, `INDEX`, INACTIVE) VALUES (9511, 951, 'Chứng từ kho', 1, 0);"
            "INSERT INTO tblpanel (ID, PANELCAT_ID, PARENT_ID, NAME, COMMAND_ID, `INDEX`, INACTIVE) VALUES"
            " (9601, 9511, 0, 'Phiếu kho', NULL, 1, 0),"
            " (9602, 9511, 9601, 'Phiếu nhập kho', 9501, 1, 0),"
            " (9603, 9511, 9601, 'Phiếu xuất kho', 9502, 2, 0)"));
    }

protected:
    void showSignedIn(const std::vector<int> &groups)
    {
        signInGroups(groups);
        main->show();
        QApplication::setActiveWindow(main.get());
        main->DoLoadPanels();
        QCoreApplication::processEvents();
    }

    QTreeWidget *commandTree() const
    {
        return CurrentCommandTree(main->NavBar());
    }

    static QString screenshotPath(const QString &name)
    {
        const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
        EXPECT_TRUE(folder.mkpath(QStringLiteral(".")));
        return folder.filePath(name);
    }
};

} // namespace

TEST_F(MainWindowUseTest, AMatchOfTheSearchOpensItsCommandOnceByKeyboardOrMouse)
{
    showSignedIn({91});
    // The command opens no tab (as one not yet in this version): each request reaches the
    // dispatcher, so a second one would be counted.
    SetCommandDispatcher([this](QWidget *, const TQorCommandInfo &info, const TProcBeforeShowForm &, QWidget *&) {
        dispatched << info.COMMAND_ID;
        return false;
    });
    QLineEdit *edit = main->SearchBox()->lineEdit();
    QCompleter *matches = main->SearchBox()->completer();

    // Typing drops the matches down; Down and Enter choose the first.
    edit->setFocus();
    typeText(edit, QStringLiteral("nhập kho"));
    ASSERT_TRUE(matches->popup()->isVisible());
    QTest::keyClick(matches->popup(), Qt::Key_Down);
    QTest::keyClick(matches->popup(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(dispatched, QList<int>{9501});

    // The mouse, on a match of another command.
    edit->clear();
    typeText(edit, QStringLiteral("xuất"));
    ASSERT_TRUE(matches->popup()->isVisible());
    QAbstractItemView *list = matches->popup();
    const QRect first = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(dispatched, (QList<int>{9501, 9502}));
}

// With the search's matches dropped down, a click on a button of the window closes the matches
// and also presses the button: the matches do not use the click up.
TEST_F(MainWindowUseTest, AClickBesideTheSearchMatchesReachesWhatWasClicked)
{
    showSignedIn({91});
    main->resize(1000, 700);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    QLineEdit *edit = main->SearchBox()->lineEdit();
    QWidget *popup = main->SearchBox()->completer()->popup();
    edit->setFocus();
    typeText(edit, QStringLiteral("nhập kho"));
    ASSERT_TRUE(popup->isVisible());
    // A button of the window that the matches do not cover.
    auto *button = new QPushButton(QStringLiteral("Thử"), main.get());
    button->setGeometry(20, main->height() - 80, 120, 30);
    button->show();
    button->raise();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    const QPoint onButton = button->mapToGlobal(button->rect().center());
    ASSERT_FALSE(popup->geometry().contains(onButton));
    ASSERT_EQ(QApplication::widgetAt(onButton), button);
    // While the list is open the window system hands it every click, this one outside it.
    const QPointF local = popup->mapFromGlobal(QPointF(onButton));
    QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(onButton), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(popup, &press);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(clicks, 1);
}

TEST_F(MainWindowUseTest, TheCommandTreeSelectsOnAClickAndOpensOnEnterSpaceOrADoubleClick)
{
    showSignedIn({91});
    QTreeWidget *tree = commandTree();
    ASSERT_TRUE(tree);
    QTreeWidgetItem *receive = tree->topLevelItem(0)->child(0);
    QTreeWidgetItem *issue = tree->topLevelItem(0)->child(1);
    ASSERT_EQ(receive->text(0), QStringLiteral("Phiếu nhập kho"));
    // The whole name shows in a tooltip, for a panel too narrow for it.
    EXPECT_TRUE(receive->toolTip(0).startsWith(QStringLiteral("Phiếu nhập kho")));

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(issue).center());
    EXPECT_EQ(tree->currentItem(), issue);
    EXPECT_TRUE(dispatched.isEmpty()) << "a click only selects";

    struct Case
    {
        const char *how;
        std::function<void()> open;
        int command;
    };
    const Case cases[] = {
        {"Enter", [&] { QTest::keyClick(tree, Qt::Key_Return); }, 9502},
        {"Space", [&] {
             tree->setCurrentItem(receive);
             QTest::keyClick(tree, Qt::Key_Space);
         }, 9501},
        {"double click", [&] {
             const QPoint at = tree->visualItemRect(issue).center();
             QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
             QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
         }, 9502},
    };
    for (const Case &c : cases) {
        dispatched.clear();
        main->CloseChildForms();
        tree->setFocus();
        c.open();
        EXPECT_EQ(dispatched, QList<int>{c.command}) << c.how;
    }
}

TEST_F(MainWindowUseTest, TheStatusBarsDateAndTimeFollowTheClock)
{
    ui::ManualClock clock;
    ui::ScopedClock inUse(clock);
    TfrmMain window;
    window.StatusPanel(3)->setText(QStringLiteral("-"));
    window.StatusPanel(4)->setText(QStringLiteral("-"));
    const QString before = QLocale().toString(QTime::currentTime(), QLocale::ShortFormat);
    clock.advance(1000);
    const QString after = QLocale().toString(QTime::currentTime(), QLocale::ShortFormat);
    const QString shown = window.StatusPanel(4)->text();
    EXPECT_TRUE(shown == before || shown == after) << shown.toStdString();
    EXPECT_EQ(window.StatusPanel(3)->text(), ShortDateText(QDate::currentDate()));
}

TEST_F(MainWindowUseTest, TheWindowShrinksNoFurtherThanItsHeaderAndStatusBarFit)
{
    showSignedIn({91});
    SessionInfo[lrServer] = QStringLiteral("may-chu-ke-toan.congty.vn");
    SessionInfo[lrDatabase] = QStringLiteral("csdl_cong_ty_thuong_mai");
    SessionInfo[lrUserName] = QStringLiteral("nguyen-van-an");
    SessionInfo[lrPeriodName] = QStringLiteral("Năm tài chính 2025");
    SessionInfo[lrPeriodLocked] = true;
    SessionInfo[lrCompanyName] = QStringLiteral("Công ty TNHH Thương mại Dịch vụ Qor");
    main->UpdateStatusInfo();
    main->resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_GE(main->width(), 800);
    EXPECT_GE(main->height(), 560);
    // Every panel of the status bar shows its whole text; the search box is on the tool bar.
    for (int i = 0; i < 5; ++i)
        EXPECT_GE(main->StatusPanel(i)->width(), main->StatusPanel(i)->sizeHint().width()) << "panel " << i;
    QWidget *search = main->SearchBox();
    EXPECT_TRUE(search->isVisible());
    EXPECT_TRUE(main->findChild<QToolBar *>(QStringLiteral("AdvToolBar1"))->rect().contains(
        search->geometry()));
}

TEST_F(MainWindowUseTest, PicturesOfTheWindowAtTwoSizes)
{
    signInAdministrator();
    SessionInfo[lrPeriodLocked] = false;
    SetCommandDispatcher({});
    main->show();
    main->DoCreateMenus();
    for (const QSize size : {QSize(1024, 700), QSize(1600, 1000)}) {
        main->resize(size);
        QCoreApplication::processEvents();
        // The navigation is a quarter of the window, the tool panels' tabs all in sight.
        auto *splitter = main->findChild<QSplitter *>(QStringLiteral("LeftSplitter"));
        EXPECT_GE(splitter->sizes().value(0), size.width() / 5);
        const QString file = screenshotPath(QStringLiteral("mainwindow-%1x%2.png").arg(size.width()).arg(size.height()));
        EXPECT_TRUE(main->grab().save(file)) << file.toStdString();
    }
}

TEST_F(MainWindowUseTest, TheManageEntryOfTheShiftBoxChoosesAShift)
{
    Exec(QStringLiteral("DELETE FROM tblshift;"
                        "INSERT INTO tblshift (ID, NAME, STARTHOUR, ENDHOUR) VALUES"
                        " (1, 'Ca sáng', '06:00:00', '13:59:59'), (2, 'Ca chiều', '14:00:00', '21:59:59')"));
    signInAdministrator();
    SessionInfo[lrAllowShift] = true;
    SessionInfo[lrShiftID] = 1;
    main->DoLoadShifts(1);
    QComboBox *box = main->ShiftBox();
    ui::ScriptedModalRunner runner;
    QString title;
    runner.then([&title](QDialog &chooser) {
        title = chooser.windowTitle();
        auto *search = chooser.findChild<QLineEdit *>(QStringLiteral("edtSearch"));
        typeText(search, QStringLiteral("chiều"));
        QTest::keyClick(search, Qt::Key_Return);
    });
    ui::ScopedModalRunner inUse(runner);
    emit box->activated(box->count() - 1);
    EXPECT_EQ(title, QStringLiteral("DANH MỤC CA LÀM VIỆC"));
    EXPECT_EQ(SessionInfo[lrShiftID].toInt(), 2);
    EXPECT_EQ(SessionInfo[lrShiftName].toString(), QStringLiteral("Ca chiều"));
    EXPECT_EQ(box->currentText(), QStringLiteral("Ca chiều"));
}

TEST_F(MainWindowUseTest, TheHelpPageShipsWithTheProgramInVietnamese)
{
    QTemporaryDir folder;
    const QString page = WriteHelpPage(folder.path());
    ASSERT_FALSE(page.isEmpty());
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Hướng dẫn sử dụng")));
    EXPECT_TRUE(text.contains(QStringLiteral("Đăng nhập lần đầu")));
}
