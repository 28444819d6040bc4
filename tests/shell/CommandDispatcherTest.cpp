// The program's dispatcher behind the main window with the shell's forms: the rights rules of the
// command centres; and the customer list opened from the navigation as a tab with a card from it,
// and a picture of that window. The walk over every command lives with the whole program's tests.
#include "CommandWalkFixture.h"

#include "controls/QorMsgBox.h"
#include "framework/QorCoreCardList.h"
#include "framework/QorCustomCardForm.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "platform/ui/ModalRunner.h"
#include "db/QorDBUtils.h"
#include "shell/QorCommandDispatcher.h"
#include "shell/QorCardFormClasses.h"
#include "shell/QorCommandTables.h"
#include "shell/QorCommandTreeView.h"
#include "shell/QorStartup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <QToolBox>
#include <QTreeWidget>

#include <iostream>
#include <map>

// A customer card standing in for the real one while that is not built: it shows the name.
class StandInCustomerCard : public TfrmCustomCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit StandInCustomerCard(QWidget *AParent = nullptr) : TfrmCustomCard(AParent) {}
};

using namespace shelltest;

namespace {

class CommandDispatcherTest : public CommandWalkFixture
{
public:
    static void SetUpTestSuite()
    {
        RegisterProgramForms();
        CommandWalkFixture::SetUpTestSuite();
    }
};

TEST_F(CommandDispatcherTest, OnlyTheCommandCentresOpenWithoutAskingForRights)
{
    signInClerk();
    TQorCommandInfo centre;
    centre.ID = centre.COMMAND_ID = 5001;
    centre.COMMANDTYPE_ID = 5000;
    // Not one of the clerk's commands, yet not refused: the centre itself is not built yet.
    EXPECT_EQ(openCommand(centre), FindFormClass(QStringLiteral("TfrmCenter")) ? QStringLiteral("form")
                                                                                 : QStringLiteral("not built"));
    // A report marked like a centre's command still needs its right.
    TQorCommandInfo report;
    report.ID = report.COMMAND_ID = 142;
    report.COMMANDTYPE_ID = 5000;
    EXPECT_EQ(openCommand(report), QStringLiteral("no rights"));
    // Command 0 is nothing.
    sink.clear();
    QWidget *form = nullptr;
    EXPECT_FALSE(DoCmd(main.get(), cnn.get(), TQorCommandInfo(), {}, form));
    EXPECT_TRUE(sink.shown().isEmpty());
}

TEST_F(CommandDispatcherTest, TheCustomerListOpensFromTheNavigationAsATabAndACardFromIt)
{
    ScopedStandIn listForm(QStringLiteral("TfrmCustomCardList"), &TfrmCoreCardList::staticMetaObject);
    ScopedStandIn card(QStringLiteral("TfrmCusDetails"), &StandInCustomerCard::staticMetaObject);
    Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE, NAME, ADDRESS) VALUES"
                        " (7001, 'KH\\'01', 'Công ty Hòa Bình', '12 Lê Lợi, Quận 1'),"
                        " (7002, 'KH02', 'Cửa hàng Đức Thành', '5 Trần Phú')"));
    signInAdministrator();
    main->resize(1100, 640);
    main->show();
    QApplication::setActiveWindow(main.get());
    main->DoLoadPanels();
    main->UpdateStatusInfo();
    QCoreApplication::processEvents();

    // The customers' node, on its module's page.
    TQorCommandNode *node = nullptr;
    QTreeWidget *tree = nullptr;
    for (QTreeWidget *t : main->findChildren<QTreeWidget *>()) {
        for (QTreeWidgetItemIterator it(t); *it && !node; ++it)
            if (auto *n = dynamic_cast<TQorCommandNode *>(*it); n && n->Info.COMMAND_ID == 22)
                node = n, tree = t;
        if (node)
            break;
    }
    ASSERT_TRUE(node) << "the menus hold the customer list";
    for (QWidget *w = tree; w; w = w->parentWidget()) {
        if (const int page = main->ToolPanels()->indexOf(w); page >= 0)
            main->ToolPanels()->setCurrentIndex(page);
        if (auto *box = qobject_cast<QToolBox *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            if (box->indexOf(w) >= 0)
                box->setCurrentWidget(w);
    }
    tree->setCurrentItem(node);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Return);
    QCoreApplication::processEvents();

    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    ASSERT_EQ(main->TabCount(), 1);
    EXPECT_EQ(main->TabSet()->tabBar()->tabData(0).toInt(), 22);
    auto *list = qobject_cast<TfrmCoreCardList *>(main->GetTab(0));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->CardDetails().CardType, ctCustomer);
    ASSERT_TRUE(list->grd);
    QStringList names;
    for (int row = list->grd->FixedRows(); row < list->grd->RowCount(); ++row)
        for (int col = 0; col < list->grd->ColCount(); ++col)
            names << list->grd->Cells(col, row);
    EXPECT_TRUE(names.contains(QStringLiteral("Công ty Hòa Bình")));
    EXPECT_TRUE(names.contains(QStringLiteral("KH'01")));

    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(main->grab().save(folder.filePath(QStringLiteral("main-window-customer-list.png"))));

    // Opening the command again shows the same tab.
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(main->TabCount(), 1);

    // A card of the list opens through the list's card launcher, with the customer's card.
    ASSERT_TRUE(list->CardDetailsForm);
    TQorCustomCardDetailsForm &cards = *list->CardDetailsForm;
    cards.GetParams(list, list, cnn.get(), nullptr, list->CardDetails(), true, 7001, false);
    QString title;
    QString cardClass;
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    runner.then([&](QDialog &dialog) {
        cardClass = QString::fromLatin1(dialog.metaObject()->className());
        title = dialog.windowTitle();
        dialog.reject();
    });
    cards.Execute(list, false, false, false);
    EXPECT_EQ(runner.opened(), 1);
    EXPECT_EQ(cardClass, QString::fromLatin1(FindFormClass(QStringLiteral("TfrmCusDetails"))->className()));
    EXPECT_TRUE(title.contains(QStringLiteral("Công ty Hòa Bình"))) << title.toStdString();
    EXPECT_TRUE(sink.shown().isEmpty());

    main->CloseChildForms();
    Exec(QStringLiteral("DELETE FROM tblcustomer WHERE ID IN (7001, 7002)"));
}

TEST_F(CommandDispatcherTest, ACatalogWhoseListIsNotBuiltSaysSoAndOpensNothing)
{
    if (FindFormClass(QStringLiteral("TfrmListInventory")))
        GTEST_SKIP() << "the goods list is built";
    signInAdministrator();
    TQorCommandInfo goods;
    goods.ID = goods.COMMAND_ID = 12;
    EXPECT_EQ(openCommand(goods), QStringLiteral("not built"));
    EXPECT_EQ(main->TabCount(), 0);
}

} // namespace

#include "CommandDispatcherTest.moc"
