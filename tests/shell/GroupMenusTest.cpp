// A group made on the group card over the upgraded template gives its users the menus of the
// commands it holds the menu right for, and only those, in the main window's navigation.
#include "MainWindowFixture.h"

#include "controls/QorCheckListEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorSQLLookup.h"
#include "db/QorDBUtils.h"
#include "framework/QorCardRecord.h"
#include "shell/QorCommandTreeView.h"
#include "shell/QorCustomCardDetailsRights.h"
#include "shell/QorGroupDetails.h"

#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace shelltest;

namespace {

class GroupMenusTest : public MainWindowFixture
{
protected:
    // Commands the navigation shows somewhere, each under a category the rights grid lists.
    QList<int> menuCommands()
    {
        const auto rows = ExecuteOrRaise(
            *cnn, QStringLiteral("SELECT DISTINCT p.COMMAND_ID FROM tblpanel p INNER JOIN tblpanelcat pc ON pc.ID = p.PANELCAT_ID "
                                 "INNER JOIN tblmodule m ON m.ID = pc.MODULE_ID INNER JOIN tblcommands c ON c.ID = p.COMMAND_ID "
                                 "INNER JOIN tblcommandcat cc ON cc.ID = c.COMMANDCAT_ID WHERE p.INACTIVE <> 1 AND pc.INACTIVE "
                                 "<> 1 AND m.INACTIVE <> 1 AND c.INACTIVE <> 1 AND cc.INACTIVE <> 1 AND IFNULL(p.PARENT_ID, 0) "
                                 "<= 0 ORDER BY p.COMMAND_ID LIMIT 2"));
        QList<int> out;
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->Fields(0).AsInteger();
        return out;
    }
    // Every command the main window's navigation offers.
    QSet<int> navigationCommands()
    {
        QSet<int> out;
        for (QTreeWidget *tree : main->ToolPanels()->findChildren<QTreeWidget *>())
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if (auto *node = dynamic_cast<TQorCommandNode *>(*it))
                    out.insert(node->Info.COMMAND_ID);
        return out;
    }
};

TEST_F(GroupMenusTest, TheMenusOfAGroupsUsersAreTheCommandsItHoldsTheMenuRightFor)
{
    signInAdministrator();
    const QList<int> commands = menuCommands();
    ASSERT_EQ(commands.size(), 2);
    const int shown = commands[0], hidden = commands[1];

    TQorCardDetails details;
    details.Tag = 109;
    details.CommandInfo.COMMAND_ID = 109;
    details.TABLENAME = QStringLiteral("tblgroup");
    details.RightDetails.VIEW = details.RightDetails.INSERT = details.RightDetails.EDIT = true;
    details.RightDetails.HasQuery = details.RightDetails.HasQueryCmdRights = true;
    TfrmGroup card;
    card.construct(nullptr, cnn.get(), nullptr, details, false, 0);
    card.edtNAME->setText(QStringLiteral("Nhóm thực đơn"));
    card.chlStock->SQLLookup()->SetListIDs(QStringLiteral("6"));
    card.FComapnyRights->AddCard(1, QStringLiteral("Công ty 1")); // its users work in company 1
    QTreeWidget *grid = card.QorStringGrid1;
    // The "CHỌN" header switches every right of every command; the group starts with none.
    card.ClickHeader(TfrmGroup::colCheckAll);
    if (grid->topLevelItem(0)->checkState(TfrmGroup::colCheckAll) == Qt::Checked)
        card.ClickHeader(TfrmGroup::colCheckAll);
    card.ClickCheckBox(card.CommandItem(shown), TfrmGroup::colFirstRight + rkMenu, true);
    card.ClickCheckBox(card.CommandItem(shown), TfrmGroup::colFirstRight + rkView, true);
    card.ClickCheckBox(card.CommandItem(hidden), TfrmGroup::colFirstRight + rkView, true);
    card.CardRecord()->RecordButton()->click();
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    const int group = Scalar(QStringLiteral("SELECT ID FROM tblgroup WHERE NAME = 'Nhóm thực đơn'")).toInt();
    ASSERT_GT(group, 0);

    signInGroups({group});
    main->DoLoadPanels();
    const QSet<int> offered = navigationCommands();
    EXPECT_TRUE(offered.contains(shown));
    EXPECT_FALSE(offered.contains(hidden));
    EXPECT_EQ(offered.size(), 1);
}

} // namespace
