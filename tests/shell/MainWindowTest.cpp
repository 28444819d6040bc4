// The main window against the upgraded template: the navigation built from the command model
// for the user's groups, the command search, one tab per command, the command centres, the
// status bar and the shift box.
#include "MainWindowFixture.h"

#include "shell/QorCommandTreeView.h"
#include "shell/QorCompanyHeader.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStatusProgressPanel.h"

#include <QAction>
#include <QComboBox>
#include <QStatusBar>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace shelltest;

namespace {

// A tab form that shows the working company.
class CompanyForm : public TfrmQorForm, public IQorCompanyInfo
{
public:
    // Holds the name from the last UpdateInfo; a test clears it to prove that a further call came.
    QString shown;
    void UpdateInfo(dac::DataSet &ACompany) override { shown = ACompany.FieldByName(QStringLiteral("NAME")).AsString(); }
};

// The name must be the object name of a label in the window, as the result of the lookup is used
// without a null check.
QString labelText(TfrmMain &main, const char *name)
{
    return main.findChild<QLabel *>(QString::fromLatin1(name))->text();
}

// The tool panel of a module by its caption; null when there is none.
QToolBox *navBarOf(TfrmMain &main, const QString &module)
{
    QTabWidget *panels = main.ToolPanels();
    for (int i = 0; i < panels->count(); ++i)
        if (panels->tabText(i) == module)
            return qobject_cast<QToolBox *>(panels->widget(i));
    return nullptr;
}

// A tree as indented text: one line per node, two blanks per level.
QStringList treeLines(QTreeWidget *tree)
{
    QStringList lines;
    // The iterator visits a parent before its children, so the lines come out in the order seen on
    // screen. A node's depth is the number of its ancestors: "Hiện sâu" lies in "Thư mục con" in
    // "Thư mục lồng", so it gets depth 2 and four blanks.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++depth;
        lines << QString(depth * 2, QLatin1Char(' ')) + (*it)->text(0);
    }
    return lines;
}

// A null bar is accepted and gives null, so the result of navBarOf can be passed on directly.
QTreeWidget *treeOf(QToolBox *bar, const QString &category)
{
    for (int i = 0; bar && i < bar->count(); ++i)
        if (bar->itemText(i) == category)
            return qobject_cast<QTreeWidget *>(bar->widget(i));
    return nullptr;
}

} // namespace

class MainWindowTest : public MainWindowFixture
{
public:
    // This hides the fixture's function of the same name, so that one has to be called explicitly,
    // and first: the inserts need the suite's database. The rows are added once and are shared by
    // the tests of the suite.
    static void SetUpTestSuite()
    {
        MainWindowFixture::SetUpTestSuite();
        // Two modules of their own, last in the order of modules, for group 90 only; 9001 is in
        // the group's menus, 9002 only in its rights. Folder 9104 sits in folder 9105 with a
        // smaller ID, so its rows come before its parent's.
        Exec(QStringLiteral(
            "INSERT INTO tblgroup (ID, NAME, INACTIVE) VALUES (90, 'Nhóm thử', 0);"
            "INSERT INTO tblcommands (ID, NAME, DESCRIPTION, COMMANDTYPE_ID, INACTIVE) VALUES"
            " (9001, 'cmdTestShown', 'Lệnh Thử Hiện', 0, 0), (9002, 'cmdTestHidden', 'Lệnh Kiểm Thử Ẩn', 0, 0);"
            "INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, `VIEW`, `MENU`) VALUES (90, 9001, 1, 1), (90, 9002, 1, 0),"
            " (28, 9001, 1, 1), (28, 9002, 1, 1);"
            "INSERT INTO tblmodule (ID, NAME, `INDEX`, INACTIVE) VALUES"
            " (901, 'Thử A', 1000, 0), (902, 'Thử B', 1001, 0), (903, 'Thử tắt', 1002, 1);"
            "INSERT INTO tblpanelcat (ID, MODULE_ID, NAME, `INDEX`, INACTIVE) VALUES"
            " (9011, 901, 'Nhóm A', 1, 0), (9021, 902, 'Nhóm B1', 1, 0), (9022, 902, 'Nhóm B2', 2, 0),"
            " (9031, 903, 'Nhóm tắt', 1, 0);"
            "INSERT INTO tblpanel (ID, PANELCAT_ID, PARENT_ID, NAME, COMMAND_ID, `INDEX`, INACTIVE) VALUES"
            " (9101, 9011, 0, 'Thư mục giữ', NULL, 1, 0),"
            " (9102, 9011, 9101, 'Hiện', 9001, 1, 0),"
            " (9103, 9011, 9101, 'Ẩn', 9002, 2, 0),"
            " (9105, 9011, 0, 'Thư mục rỗng', NULL, 2, 0),"
            " (9104, 9011, 9105, 'Thư mục con rỗng', NULL, 1, 0),"
            " (9106, 9011, 9104, 'Ẩn sâu', 9002, 1, 0),"
            " (9107, 9011, 99999, 'Mồ côi', 9001, 3, 0),"
            " (9108, 9011, 0, 'Thư mục lồng', NULL, 3, 0),"
            " (9100, 9011, 9108, 'Thư mục con', NULL, 1, 0),"
            " (9109, 9011, 9100, 'Hiện sâu', 9001, 1, 0),"
            " (9201, 9021, 0, 'Hiện B1', 9001, 1, 0),"
            " (9202, 9022, 0, 'Hiện B2', 9001, 1, 0),"
            " (9301, 9031, 0, 'Hiện tắt', 9001, 1, 0)"));
    }
};

// Compares the navigation with a set worked out independently in SQL, so the test holds for
// whatever commands the template brings.
TEST_F(MainWindowTest, TheAdministratorSeesEveryModuleAndCategoryOfTheRowsWithoutEmptyFolders)
{
    signInAdministrator();
    main->DoLoadPanels();

    QSet<QString> expected;
    auto &admin = Admin();
    // A category counts when it has an active panel row that is a folder (no command) or a command
    // in the menus of group 28. The inserts above give that group both test commands, so "Thử A"
    // and "Thử B" are expected too, while the inactive "Thử tắt" is filtered out.
    std::unique_ptr<dac::DataSet> rows = admin.Query(QStringLiteral(
        "SELECT DISTINCT m.NAME, c.NAME FROM tblpanel p INNER JOIN tblpanelcat c ON p.PANELCAT_ID = c.ID"
        " INNER JOIN tblmodule m ON c.MODULE_ID = m.ID"
        " WHERE m.INACTIVE <> 1 AND c.INACTIVE <> 1 AND p.INACTIVE <> 1"
        " AND (p.COMMAND_ID IS NULL OR p.COMMAND_ID IN (SELECT COMMAND_ID FROM tblgroupfunction"
        " WHERE GROUP_ID = 28 AND `MENU` = 1))"));
    for (rows->First(); !rows->Eof(); rows->Next())
        expected << rows->Fields(0).AsString() + QStringLiteral(" / ") + rows->Fields(1).AsString();
    // Without this lower bound, a query that found nothing would match a navigation that is empty
    // as well.
    ASSERT_GT(expected.size(), 5);

    QSet<QString> shown;
    int commands = 0;
    QTabWidget *panels = main->ToolPanels();
    for (int m = 0; m < panels->count(); ++m) {
        auto *bar = qobject_cast<QToolBox *>(panels->widget(m));
        ASSERT_TRUE(bar);
        for (int c = 0; c < bar->count(); ++c) {
            shown << panels->tabText(m) + QStringLiteral(" / ") + bar->itemText(c);
            for (QTreeWidgetItemIterator it(qobject_cast<QTreeWidget *>(bar->widget(c))); *it; ++it) {
                const TQorCommandInfo &info = static_cast<TQorCommandNode *>(*it)->Info;
                // A node without a command is a folder, and a folder may stay only if it has
                // something in it.
                if (info.COMMAND_ID > 0)
                    ++commands;
                else
                    EXPECT_GT((*it)->childCount(), 0) << (*it)->text(0).toStdString();
            }
        }
    }
    EXPECT_EQ(shown, expected);
    EXPECT_GT(commands, 50);
    // The inactive module is not there; the last category built of the last module is shown open.
    EXPECT_EQ(navBarOf(*main, QStringLiteral("Thử tắt")), nullptr);
    EXPECT_EQ(main->NavBar(), navBarOf(*main, QStringLiteral("Thử B")));
    EXPECT_EQ(main->NavBar()->itemText(main->NavBar()->currentIndex()), QStringLiteral("Nhóm B1"));
}

// Group 90 has 9001 in its menus but not 9002. So 9103 and 9106 are dropped; 9104 is then empty
// and goes, which empties 9105 and removes it too. 9107 names the parent 99999, which does not
// exist. What stays is 9101 with 9102, and 9108 with 9100 and 9109.
TEST_F(MainWindowTest, ATreeShowsOnlyTheGroupsMenuCommandsAndPrunesTheFoldersLeftEmpty)
{
    signInGroups({90});
    main->DoLoadPanels();

    QToolBox *a = navBarOf(*main, QStringLiteral("Thử A"));
    QToolBox *b = navBarOf(*main, QStringLiteral("Thử B"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(navBarOf(*main, QStringLiteral("Thử tắt")), nullptr);
    // The orphan and the folders holding only a command outside the menus are gone; a folder whose
    // rows came before its parent's keeps its place.
    EXPECT_EQ(treeLines(treeOf(a, QStringLiteral("Nhóm A"))),
              (QStringList{QStringLiteral("Thư mục giữ"), QStringLiteral("  Hiện"), QStringLiteral("Thư mục lồng"),
                           QStringLiteral("  Thư mục con"), QStringLiteral("    Hiện sâu")}));
    EXPECT_EQ(b->count(), 2);
    EXPECT_EQ(main->NavBar(), b);
    QTreeWidget *open = CurrentCommandTree(b);
    ASSERT_TRUE(open);
    EXPECT_EQ(b->itemText(b->currentIndex()), QStringLiteral("Nhóm B1"));

    // Every node carries its record.
    TQorCommandNode *shownNode = FindNodeByID(treeOf(a, QStringLiteral("Nhóm A")), 9102);
    ASSERT_TRUE(shownNode);
    EXPECT_EQ(shownNode->Info.COMMAND_ID, 9001);
    EXPECT_EQ(shownNode->Info.PARENT_ID, 9101);
    // Panel 9103 stands for command 9002, which the group may view but does not have in its menus.
    EXPECT_EQ(FindNodeByID(treeOf(a, QStringLiteral("Nhóm A")), 9103), nullptr);

    // Activating a command opens it.
    emit treeOf(b, QStringLiteral("Nhóm B2"))->itemActivated(treeOf(b, QStringLiteral("Nhóm B2"))->topLevelItem(0), 0);
    EXPECT_EQ(dispatched, QList<int>{9001});
}

TEST_F(MainWindowTest, ACommandThatRebuildsTheNavigationLeavesTheClickedTreeToFinishItsClick)
{
    signInGroups({90});
    main->DoLoadPanels();
    main->show();
    QToolBox *b = navBarOf(*main, QStringLiteral("Thử B"));
    ASSERT_TRUE(b);
    // The tree must be on the visible page and laid out before its item rectangle is read below;
    // otherwise the mouse events would have no valid place to hit.
    main->ToolPanels()->setCurrentWidget(b);
    QPointer<QTreeWidget> tree = CurrentCommandTree(b);
    ASSERT_TRUE(tree);
    QCoreApplication::processEvents();

    // The command signs in again, say, and so builds the trees anew while the click is running.
    bool aliveAfterRebuild = false;
    // Replaces the fixture's dispatcher for this test; TearDown puts back the one from before the
    // fixture. The navigation is rebuilt inside the call, while the clicked tree is still handling
    // its mouse event, so deleting the tree at that moment would leave the handler running on a
    // destroyed object.
    SetCommandDispatcher([&](QWidget *, const TQorCommandInfo &info, const TProcBeforeShowForm &, QWidget *&) {
        dispatched << info.COMMAND_ID;
        main->DoLoadPanels();
        aliveAfterRebuild = !tree.isNull();
        // No form was made, so false is returned and there is nothing to put on a tab.
        return false;
    });
    const QPoint at = tree->visualItemRect(tree->topLevelItem(0)).center();
    // A double click, as the mouse delivers it: a click, then the second press.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // One entry for the whole double click: the later press on the old tree must not run the
    // command again.
    EXPECT_EQ(dispatched, QList<int>{9001});
    EXPECT_TRUE(aliveAfterRebuild);

    // Delivers the pending delete requests now, without returning to an event loop. The guarded
    // pointer turning null shows that the old tree was only put off, not leaked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tree.isNull());
    QToolBox *rebuilt = navBarOf(*main, QStringLiteral("Thử B"));
    ASSERT_TRUE(rebuilt);
    EXPECT_NE(rebuilt, b);
}

TEST_F(MainWindowTest, ReadsThatFailAreReportedNotTakenForNothingThere)
{
    signInGroups({90});
    // Fills the navigation first, so that the count of 0 after the failed read shows that the old
    // panels were removed and not that none had been loaded.
    main->DoLoadPanels();
    struct Case
    {
        const char *table;   // hidden while the read runs
        std::function<void()> read;
    };
    const Case cases[] = {
        {"tblpanelcat", [&] {
             main->DoLoadPanels();
             EXPECT_EQ(main->ToolPanels()->count(), 0);
         }},
        {"tblcommands", [&] { EXPECT_FALSE(main->DoCommand(9001, QVariant())); }},
        {"tblshift", [&] { main->DoLoadShifts(1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        // The sink is shared by the cases, and the check below takes its first message, which must
        // belong to this case.
        sink.clear();
        // Both markers take the same name: "tblshift" gives RENAME TABLE tblshift TO tblshift_tam.
        // A read of the table then fails on the server as an unknown table.
        Exec(QStringLiteral("RENAME TABLE %1 TO %1_tam").arg(QLatin1String(c.table)));
        c.read();
        // The table gets its name back before the fatal assertion below, as a test that stopped in
        // between would leave the later ones without it.
        Exec(QStringLiteral("RENAME TABLE %1_tam TO %1").arg(QLatin1String(c.table)));
        ASSERT_FALSE(sink.shown().isEmpty());
        const QString shown = sink.shown().first().text;
        // The message has to begin with the SQL state, and 42S02 is the one for a table that does
        // not exist.
        EXPECT_TRUE(shown.startsWith(QStringLiteral("#42S02"))) << shown.toStdString();
        EXPECT_TRUE(main->AutoRead);
    }
}

TEST_F(MainWindowTest, ASearchTheServerCannotAnswerSaysSoInTheStatusBar)
{
    signInGroups({90});
    main->DoLoadPanels();
    sink.clear();
    main->SearchBox()->setEditText(QStringLiteral("thử"));
    Exec(QStringLiteral("RENAME TABLE tblcommands TO tblcommands_tam"));
    // A result of 0 is also what a search without hits gives, so only the text in the status bar
    // tells the two apart.
    EXPECT_EQ(main->FillCommandSearch(main->SearchBox(), false), 0);
    Exec(QStringLiteral("RENAME TABLE tblcommands_tam TO tblcommands"));
    EXPECT_TRUE(main->AdvOfficeStatusBar1()->currentMessage().startsWith(QStringLiteral("#42S02")))
        << main->AdvOfficeStatusBar1()->currentMessage().toStdString();
    EXPECT_TRUE(sink.shown().isEmpty()) << "no message box while typing";
}

// The search goes by the description of the command, not by the panels. Command 9002 is found
// although group 90 has it outside its menus, and 9001 appears once although several panels point
// to it.
TEST_F(MainWindowTest, TheSearchFindsCommandsByPartOfTheirNameInAnyCaseMenuRightOrNot)
{
    signInGroups({90});
    main->DoLoadPanels();
    QComboBox *box = main->SearchBox();
    struct Case
    {
        QString typed;
        QStringList found;
    };
    // The last entry holds a quote and a backslash: they have to be searched for as plain text.
    // Read as part of the statement, they would change the condition or break the statement
    // instead of finding nothing.
    const Case cases[] = {
        // Once, however many panels hold the command, its menu right or not.
        {QStringLiteral("KIỂM THỬ"), {QStringLiteral("Lệnh Kiểm Thử Ẩn")}},
        {QStringLiteral("thử hiện"), {QStringLiteral("Lệnh Thử Hiện")}},
        {QStringLiteral("không có lệnh này"), {}},
        {QStringLiteral("x' OR 1=1 -- \\"), {}},
    };
    for (const Case &c : cases) {
        box->setEditText(c.typed);
        EXPECT_EQ(main->FillCommandSearch(box, false), c.found.size()) << c.typed.toStdString();
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        EXPECT_EQ(items, c.found) << c.typed.toStdString();
        // Filling an empty combo box makes its first entry current, which would overwrite what the
        // user is typing; the typed text has to survive the refill.
        EXPECT_EQ(box->currentText(), c.typed);
    }
    // The same text again with the list dropped down asks nothing; Enter on an entry opens it.
    box->setEditText(QStringLiteral("kiểm thử"));
    EXPECT_EQ(main->FillCommandSearch(box, false), 1);
    // Here 0 means that no new search was made, not that the list is empty: the entry found before
    // is still there.
    EXPECT_EQ(main->FillCommandSearch(box, true), 0);
    EXPECT_EQ(box->count(), 1);
    box->setEditText(QStringLiteral("Lệnh Kiểm Thử Ẩn"));
    emit box->lineEdit()->returnPressed();
    // Pending events are run first, so the command counts even if it is opened from the event
    // queue and not within the signal.
    QCoreApplication::processEvents();
    EXPECT_EQ(dispatched, QList<int>{9002});
}

TEST_F(MainWindowTest, ACommandHasOneTabAndTheCentresOutliveCloseAll)
{
    signInGroups({90});
    QList<bool> flags;
    // Notes whether the callback was given a new form. The test dispatcher passes true for the
    // form it makes; for a form already on a tab the window calls back itself with false, without
    // asking the dispatcher.
    const TProcBeforeShowForm record = [&flags](QWidget *, bool isNew) { flags << isNew; };
    TQorCommandInfo shown;
    shown.ID = shown.COMMAND_ID = 9001;
    nextCaption = QStringLiteral("Nhập & Xuất");
    QWidget *first = nullptr;
    QWidget *second = nullptr;
    int tab = -1;
    ASSERT_TRUE(main->DoCommand(shown, &first, record, &tab));
    ASSERT_TRUE(main->DoCommand(shown, &second, record, &tab));
    EXPECT_EQ(dispatched, QList<int>{9001});
    EXPECT_EQ(flags, (QList<bool>{true, false}));
    EXPECT_EQ(first, second);
    EXPECT_EQ(main->TabCount(), 1);
    EXPECT_EQ(main->TabSet()->tabBar()->tabData(tab).toInt(), 9001);
    // A single ampersand in a tab text marks a shortcut letter and is not drawn, so the caption's
    // ampersand has to be doubled.
    EXPECT_EQ(main->TabSet()->tabText(tab), QStringLiteral("Nhập && Xuất"));
    EXPECT_TRUE(main->TabSet()->tabToolTip(tab).endsWith(QStringLiteral("Mã lệnh: 9001")));
    EXPECT_TRUE(main->AutoRead);

    // By number: only a command the groups have, and the same tab again.
    EXPECT_TRUE(main->DoCommand(9001, QVariant()));
    // Group 90 was given rights to 9001 and 9002 only, so 110 is refused before the dispatcher is
    // asked.
    EXPECT_FALSE(main->DoCommand(110, QVariant()));
    EXPECT_EQ(dispatched, QList<int>{9001});

    // A centre: no close button, and neither the close request nor "close all" closes it.
    TQorCommandInfo centre;
    centre.ID = centre.COMMAND_ID = 5002;
    // The test dispatcher makes a centre form of exactly this command type.
    centre.COMMANDTYPE_ID = 5000;
    ASSERT_TRUE(main->DoCommand(centre, nullptr, {}, &tab));
    QTabBar *bar = main->TabSet()->tabBar();
    // The style decides on which side a tab has its close button, so both sides are checked.
    EXPECT_EQ(bar->tabButton(tab, QTabBar::RightSide), nullptr);
    EXPECT_EQ(bar->tabButton(tab, QTabBar::LeftSide), nullptr);
    main->CloseTab(tab);
    EXPECT_EQ(main->TabCount(), 2);

    // A form busy with a background task refuses to close.
    auto *busy = qobject_cast<TfrmQorForm *>(first);
    busy->SetThreadRunning(true);
    // The result is 2 here, where both tabs stay, and again below, where one closes. It is
    // therefore not the number of forms closed; TabCount tells what is left.
    EXPECT_EQ(main->CloseChildForms(), 2);
    EXPECT_EQ(main->TabCount(), 2);
    busy->SetThreadRunning(false);

    EXPECT_EQ(main->CloseChildForms(), 2);
    ASSERT_EQ(main->TabCount(), 1);
    EXPECT_EQ(main->TabSet()->tabBar()->tabData(0).toInt(), 5002);
    EXPECT_TRUE(main->acCloseAll->isEnabled());
}

TEST_F(MainWindowTest, ClosingTheLastTabStartsTheConnectionAfresh)
{
    signInGroups({90});
    // The server gives every connection its own thread number, so a different number after the
    // last tab closes proves a new server session behind the same connection object.
    const int before = int(cnn->Native().ThreadId());
    TQorCommandInfo shown;
    shown.ID = shown.COMMAND_ID = 9001;
    ASSERT_TRUE(main->DoCommand(shown));
    main->CloseTab(0);
    EXPECT_EQ(main->TabCount(), 0);
    // The window is never shown in this test, so isVisible would be false in any case; isHidden
    // looks at the state of the tab set itself.
    EXPECT_TRUE(main->TabSet()->isHidden());
    const int after = int(cnn->Native().ThreadId());
    EXPECT_NE(after, before);
}

TEST_F(MainWindowTest, TheStatusBarNamesTheLocalHostAndTheLockedPeriod)
{
    struct Case
    {
        QString server;
        bool locked;
        QString database, period;
    };
    // The host name is shown in lower case and the loopback address as it is, but another address
    // only as "Server". One window serves all cases, so the third also proves that the lock mark
    // of the second is taken away again.
    const Case cases[] = {
        {QStringLiteral("LOCALHOST"), false, QStringLiteral("CSDL: localhost\\qor"), QStringLiteral("Kỳ: Năm 2025")},
        {QStringLiteral("127.0.0.1"), true, QStringLiteral("CSDL: 127.0.0.1\\qor"), QStringLiteral("Kỳ: Năm 2025 [ĐÃ KHÓA]")},
        {QStringLiteral("10.0.0.5"), false, QStringLiteral("CSDL: Server\\qor"), QStringLiteral("Kỳ: Năm 2025")},
    };
    for (const Case &c : cases) {
        SessionInfo[lrServer] = c.server;
        SessionInfo[lrDatabase] = QStringLiteral("qor");
        SessionInfo[lrUserName] = QStringLiteral("admin");
        SessionInfo[lrGroupName] = QStringLiteral("Quản trị hệ thống");
        SessionInfo[lrPeriodName] = QStringLiteral("Năm 2025");
        SessionInfo[lrPeriodLocked] = c.locked;
        SessionInfo[lrCompanyName] = QStringLiteral("Công ty của bạn");
        main->UpdateStatusInfo();
        EXPECT_EQ(main->StatusPanel(0)->text(), c.database);
        EXPECT_EQ(main->StatusPanel(1)->text(), QStringLiteral("Đăng nhập: admin"));
        EXPECT_TRUE(main->StatusPanel(1)->toolTip().contains(QStringLiteral("Quản trị hệ thống")));
        EXPECT_EQ(main->StatusPanel(2)->text(), c.period);
        EXPECT_EQ(main->ProgressPanel()->text(), QStringLiteral("Công ty của bạn"));
    }
}

TEST_F(MainWindowTest, TheShiftBoxListsTheShiftsByStartAndKeepsTheChoice)
{
    // The existing shifts are removed so that the count is exact: two shifts and the entry for
    // managing them make 3. The IDs run against the starting hours, so sorting by ID would put "Ca
    // chiều" first and fail.
    Exec(QStringLiteral("DELETE FROM tblshift;"
                        "INSERT INTO tblshift (ID, NAME, STARTHOUR, ENDHOUR) VALUES"
                        " (1, 'Ca chiều', '14:00:00', '21:59:59'), (2, 'Ca sáng', '06:00:00', '13:59:59')"));
    SessionInfo[lrAllowShift] = true;
    SessionInfo[lrShiftID] = 1;
    main->DoLoadShifts(1);
    QComboBox *box = main->ShiftBox();
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(0), QStringLiteral("Ca sáng"));
    EXPECT_EQ(box->itemText(2), QString::fromUtf16(ManageShiftsEntry));
    EXPECT_EQ(box->currentText(), QStringLiteral("Ca chiều"));
    // The signal is emitted directly because a combo box sends it only for a choice by the user,
    // not for a change of index in code. Index 0 is the morning shift, which has ID 2.
    emit box->activated(0);
    EXPECT_EQ(SessionInfo[lrShiftID].toInt(), 2);
    EXPECT_EQ(SessionInfo[lrShiftName].toString(), QStringLiteral("Ca sáng"));
}

TEST_F(MainWindowTest, AfterSignInTheWindowShowsItsNavigationAndCentres)
{
    signInAdministrator();
    main->show();
    main->DoCreateMenus();
    EXPECT_GT(main->ToolPanels()->count(), 0);
    // The centres whose view items are checked are open.
    EXPECT_EQ(dispatched, (QList<int>{5002, 5003}));
    EXPECT_EQ(main->TabCount(), 2);
    EXPECT_TRUE(main->acCreateDB->isEnabled());
    EXPECT_TRUE(main->StatusPanel(0)->text().endsWith(DatabaseName()));
    QCoreApplication::processEvents();
    const QString picture = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("mainwindow.png"));
    // Only the saving is checked, not what the picture shows; the file stays in the test program's
    // folder to be looked at.
    EXPECT_TRUE(main->grab().save(picture)) << picture.toStdString();
}

TEST_F(MainWindowTest, WithoutADispatcherTheSignInOpensNoCentreAndSaysNothing)
{
    // Has to come before DoCreateMenus, which is what opens the centres after signing in.
    SetCommandDispatcher({});
    signInAdministrator();
    main->DoCreateMenus();
    EXPECT_GT(main->ToolPanels()->count(), 0);
    EXPECT_EQ(main->TabCount(), 0);
    EXPECT_TRUE(sink.shown().isEmpty());
    // Asked for by the user, a centre says that it is not available yet.
    main->acCenterCommands->trigger();
    ASSERT_FALSE(sink.shown().isEmpty());
    EXPECT_EQ(sink.last().text, NotAvailableMessage());
    EXPECT_EQ(main->TabCount(), 0);
}

TEST_F(MainWindowTest, AChangeOfCompanyShowsItsHeaderAndTellsTheFormsThatShowIt)
{
    // Gives the company known details, so that the header lines below can be compared as whole
    // texts, with their blanks.
    Exec(QStringLiteral("UPDATE tblcompany SET ADDRESS = '12 Lê Lợi', WEB = 'qor.vn', EMAIL = 'a@qor.vn', TEL1 = '028',"
                        " FAX = '029' WHERE ID = 1"));
    signInAdministrator();
    auto *showing = new CompanyForm;
    // This form does not implement IQorCompanyInfo, so the window has to pass over it when it
    // tells the forms of the change.
    auto *other = new TfrmQorForm;
    ASSERT_TRUE(main->AddMDIForm(showing, 9001, 0));
    ASSERT_TRUE(main->AddMDIForm(other, 9002, 0));

    ASSERT_TRUE(main->ChangeCompany(*cnn, 1));
    EXPECT_EQ(labelText(*main, "lblCty"), QStringLiteral("Công ty của bạn"));
    EXPECT_EQ(labelText(*main, "lblDiaChi"), QStringLiteral("12 Lê Lợi"));
    EXPECT_EQ(labelText(*main, "lblLienLac"), QStringLiteral("Website: qor.vn        Email: a@qor.vn"));
    EXPECT_EQ(labelText(*main, "lblLienlac2"), QStringLiteral("Phone: 028                  Fax: 029"));
    // Compares the label with its own upper case, so the test does not depend on the wording.
    EXPECT_EQ(labelText(*main, "lblApp"), labelText(*main, "lblApp").toUpper());
    EXPECT_EQ(showing->shown, QStringLiteral("Công ty của bạn"));
    EXPECT_TRUE(main->AutoRead);

    // A company that does not exist: the administrator sees the first one, anyone else none.
    showing->shown.clear();
    ASSERT_TRUE(main->ChangeCompany(*cnn, 999));
    EXPECT_EQ(showing->shown, QStringLiteral("Công ty của bạn"));
    // Replaces the administrator's details, so the same missing company now takes the other path:
    // the change still succeeds, but the header is left without a name.
    signInGroups({90});
    ASSERT_TRUE(main->ChangeCompany(*cnn, 999));
    EXPECT_TRUE(labelText(*main, "lblCty").isEmpty());
}
