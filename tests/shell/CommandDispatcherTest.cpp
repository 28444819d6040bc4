// The program's dispatcher behind the main window: a walk over every command of the template's
// menus as the administrator and as a clerk with few rights, recording what each opens; the
// rights rules of the command centres; and the customer list opened from the navigation as a tab
// with a card from it, and a picture of that window.
#include "MainWindowFixture.h"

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

const QString kNoRights = QStringLiteral("Quyền của bạn không được thực hiện chức năng này.\r\n"
                                         "Bạn hãy liên hệ với người quản trị hệ thống đề nghị được cấp quyền.");

// Puts a class in place under a name while it lives, unless a class is registered there.
class ScopedStandIn
{
public:
    ScopedStandIn(const QString &AName, TQorFormClass AClass) : m_name(AName)
    {
        m_placed = !FindFormClass(AName);
        if (m_placed)
            RegisterFormClassAs(AName, AClass);
    }
    ~ScopedStandIn()
    {
        if (m_placed)
            RegisterFormClassAs(m_name, nullptr);
    }

private:
    QString m_name;
    bool m_placed = false;
};

class CommandDispatcherTest : public MainWindowFixture
{
public:
    static void SetUpTestSuite()
    {
        MainWindowFixture::SetUpTestSuite();
        RegisterProgramForms();
        // A clerk who may view the customers, stock receipts and one report.
        Exec(QStringLiteral(
            "INSERT INTO tbluser (ID, NAME, CODE, INACTIVE) VALUES (9801, 'thu-kho', 'thu-kho', 0);"
            "INSERT INTO tblgroup (ID, NAME, INACTIVE) VALUES (981, 'Thủ kho', 0);"
            "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (9801, 981);"
            "INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, `VIEW`, `MENU`) VALUES"
            " (981, 22, 1, 1), (981, 48, 1, 1), (981, 141, 1, 1)"));
    }

protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        InstallCommandDispatcher();
    }

    void signInClerk()
    {
        UserDetails = TQorUserDetails();
        UserDetails.UserID = 9801;
        UserDetails.UserName = QStringLiteral("thu-kho");
        UserDetails.GroupIDs = {981};
    }

    // Every command of the menus, with its type and picture.
    QList<TQorCommandInfo> menuCommands()
    {
        std::unique_ptr<TQorQuery> rows;
        cnn->Execute(QStringLiteral("SELECT DISTINCT c.ID, c.COMMANDTYPE_ID, c.IMAGELIST_INDEX FROM tblpanel p"
                                    " INNER JOIN tblcommands c ON c.ID = p.COMMAND_ID WHERE p.INACTIVE = 0"
                                    " AND c.INACTIVE = 0 ORDER BY c.ID"),
                     nullptr, &rows);
        QList<TQorCommandInfo> commands;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            TQorCommandInfo info;
            info.ID = info.COMMAND_ID = rows->FieldByName(QStringLiteral("ID")).AsInteger();
            info.COMMANDTYPE_ID = rows->FieldByName(QStringLiteral("COMMANDTYPE_ID")).AsInteger();
            info.IMAGELIST_INDEX = rows->FieldByName(QStringLiteral("IMAGELIST_INDEX")).AsInteger();
            commands << info;
        }
        return commands;
    }

    // What the command opened: "list" (a catalog or voucher list of the command's kind), "form"
    // (the command's own form), "panel" (the list of its panel rows), "no rights" (one message),
    // "not built" (one message), or a description of anything else.
    QString openCommand(const TQorCommandInfo &AInfo)
    {
        sink.clear();
        QWidget *form = nullptr;
        main->DoCommand(AInfo, &form);
        const QList<ui::MessageRequest> shown = sink.shown();
        QString outcome;
        if (!form && shown.size() == 1 && shown[0].text == kNoRights) {
            outcome = QStringLiteral("no rights");
        } else if (!form && shown.size() == 1 && shown[0].text == NotAvailableMessage()) {
            outcome = QStringLiteral("not built");
        } else if (form && shown.isEmpty()) {
            outcome = kindOf(AInfo.COMMAND_ID, form);
        } else {
            outcome = QStringLiteral("form %1, %2 messages%3")
                          .arg(form ? QString::fromLatin1(form->metaObject()->className()) : QStringLiteral("none"))
                          .arg(shown.size())
                          .arg(shown.isEmpty() ? QString() : QStringLiteral(": ") + shown[0].text);
        }
        if (form && main->FindTabForm(AInfo.COMMAND_ID) != form)
            outcome += QStringLiteral(" (not its tab)");
        main->CloseChildForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return outcome;
    }

    static QString kindOf(int ACommandID, QWidget *AForm)
    {
        auto *list = qobject_cast<TfrmCoreCardList *>(AForm);
        if (!list) {
            const QString expected = CommandFormClassName(ACommandID);
            return !expected.isEmpty() && FindFormClass(expected) == AForm->metaObject()
                       ? QStringLiteral("form")
                       : QStringLiteral("unexpected form %1").arg(QString::fromLatin1(AForm->metaObject()->className()));
        }
        const TQorCardDetails &D = list->CardDetails();
        TQorCardType kind = ctUnknown;
        TQorTransList trans;
        if (CardTypeOfCommand(ACommandID, kind)) {
            // The tax groups list its own table, without a kind.
            const bool right = D.CardType == kind || (ACommandID == 37 && D.TABLENAME == QStringLiteral("tbltaxcat"));
            return right ? QStringLiteral("list") : QStringLiteral("catalog list of kind %1").arg(D.CardType);
        }
        if (TransListOfCommand(ACommandID, CurrentPeriodID, trans))
            return D.TABLENAME == trans.TableName ? QStringLiteral("list") : QStringLiteral("voucher list of ") + D.TABLENAME;
        if (D.TABLENAME == QStringLiteral("tblpanel"))
            return D.SQL.endsWith(QStringLiteral("COMMAND_ID = ") + QString::number(ACommandID))
                       ? QStringLiteral("panel")
                       : QStringLiteral("panel list of another command");
        // A command with a list of its own (the services, say) lists its table instead.
        TQorCommandInfo command;
        command.ID = command.COMMAND_ID = ACommandID;
        TQorCardDetails own = CommandCardDetails(command);
        return SetupCardListDetails(nullptr, own, false) && own.TABLENAME == D.TABLENAME
                   ? QStringLiteral("list")
                   : QStringLiteral("list of ") + D.TABLENAME;
    }

    std::map<QString, int> walk(const char *AWho)
    {
        std::map<QString, int> counts;
        const QList<TQorCommandInfo> commands = menuCommands();
        EXPECT_GT(commands.size(), 100) << "the template's menus";
        for (const TQorCommandInfo &info : commands) {
            const QString outcome = openCommand(info);
            ++counts[outcome];
            const bool known = outcome == QStringLiteral("list") || outcome == QStringLiteral("form")
                               || outcome == QStringLiteral("panel") || outcome == QStringLiteral("no rights")
                               || outcome == QStringLiteral("not built");
            EXPECT_TRUE(known) << AWho << ", command " << info.COMMAND_ID << ": " << outcome.toStdString();
        }
        std::cout << "Commands of the menus as " << AWho << " (" << commands.size() << "):";
        for (const auto &[outcome, count] : counts)
            std::cout << "  " << outcome.toStdString() << " " << count << ";";
        std::cout << std::endl;
        return counts;
    }
};

TEST_F(CommandDispatcherTest, EveryMenuCommandOpensOrSaysWhyNotForTheAdministrator)
{
    signInAdministrator();
    const auto counts = walk("administrator");
    EXPECT_EQ(counts.count(QStringLiteral("no rights")), 0u) << "the administrator holds every right";
    // With a stand-in for the filter list most lists are made from, each list of the menus runs
    // its text on the template and shows the command's kind of rows.
    ScopedStandIn listForm(QStringLiteral("TfrmCustomCardList"), &TfrmCoreCardList::staticMetaObject);
    const auto lists = walk("administrator, the filter list standing in");
    EXPECT_GT(lists.count(QStringLiteral("list")) ? lists.at(QStringLiteral("list")) : 0, 20);
}

TEST_F(CommandDispatcherTest, EveryMenuCommandOpensOrSaysWhyNotForAClerk)
{
    signInClerk();
    const auto counts = walk("clerk");
    const int refused = counts.count(QStringLiteral("no rights")) ? counts.at(QStringLiteral("no rights")) : 0;
    // Of the menu commands the clerk may view only the customers, the stock receipts and a report:
    // every other one is refused, with one message each.
    int allowed = 0;
    for (const TQorCommandInfo &info : menuCommands())
        allowed += QList<int>{22, 48, 141}.contains(info.COMMAND_ID) ? 1 : 0;
    EXPECT_GE(allowed, 2);
    EXPECT_EQ(refused, int(menuCommands().size()) - allowed);
}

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
