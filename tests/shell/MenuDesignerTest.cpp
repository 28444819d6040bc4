// The menu designer and the command editor over a company database made from the template:
// moving rows renumbers their level, new rows take their parent and the next index, edits are
// written at once (a refused one shows the stored value again), the main window's menus show the
// change after the next rebuild, only an administrator opens the designer, and the developers'
// texts list the commands.
#include "MainWindowFixture.h"

#include "controls/QorComboBoxEditLink.h"
#include "platform/grid/StringGrid.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorCommandTreeView.h"
#include "shell/QorMenuDesigner.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace shelltest;

namespace {

class MenuDesignerTest : public MainWindowFixture
{
public:
    static void SetUpTestSuite()
    {
        MainWindowFixture::SetUpTestSuite();
        RegisterMenuDesigner();
    }

protected:
    // A panel category of module 1 whose four panels' indexes go against their IDs.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        resetPanels();
    }

    static void resetPanels()
    {
        Exec(QStringLiteral(
            "DELETE FROM tblpanel WHERE PANELCAT_ID = 9900; DELETE FROM tblpanelcat WHERE ID = 9900;"
            "INSERT INTO tblpanelcat (ID, NAME, MODULE_ID, `INDEX`, INACTIVE) VALUES (9900, 'Thử nghiệm', 1, 99, 0);"
            "INSERT INTO tblpanel (ID, PARENT_ID, NAME, PANELCAT_ID, `INDEX`, COMMAND_ID, INACTIVE) VALUES"
            " (9904, 0, 'Một', 9900, 1, 22, 0), (9903, 0, 'Hai', 9900, 2, 22, 0),"
            " (9902, 0, 'Ba', 9900, 3, 22, 0), (9901, 0, 'Bốn', 9900, 4, 22, 0)"));
    }

    static QList<std::pair<int, int>> panelIndexes()
    {
        QList<std::pair<int, int>> rows;
        for (const TQorMenuRow &row :
             ReadMenuRows(*OpenConnection(), MenuLevel(mlPanels), 9900))
            rows << std::pair{row.ID, row.Values[MenuLevel(mlPanels).Columns.indexOf(QStringLiteral("INDEX"))].toInt()};
        return rows;
    }
};

TEST_F(MenuDesignerTest, MovingARowRenumbersItsLevel)
{
    const QList<int> order{9904, 9903, 9902, 9901};
    const struct
    {
        int from, to;
        QList<std::pair<int, int>> indexes; // (ID, INDEX) in the new order
    } cases[] = {
        // The third to the first: it takes 1, the rows after it 2, 3, 4.
        {3, 1, {{9902, 1}, {9904, 2}, {9903, 3}, {9901, 4}}},
        // The first to the third: it takes 3, the rows before it 2 and 1; the last keeps 4.
        {1, 3, {{9903, 1}, {9902, 2}, {9904, 3}, {9901, 4}}},
        // The last to the second.
        {4, 2, {{9904, 1}, {9901, 2}, {9903, 3}, {9902, 4}}},
    };
    for (const auto &c : cases) {
        resetPanels();
        const QList<int> moved = MoveMenuRow(*cnn, MenuLevel(mlPanels), order, c.from, c.to);
        QList<int> expectedOrder;
        for (const auto &[id, index] : c.indexes)
            expectedOrder << id;
        EXPECT_EQ(moved, expectedOrder) << c.from << "->" << c.to;
        EXPECT_EQ(panelIndexes(), c.indexes) << c.from << "->" << c.to;
    }
}

TEST_F(MenuDesignerTest, OnlyAnAdministratorOpensTheDesigner)
{
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    UserDetails.IsAdmin = false;
    OpenMenuDesigner(*main);
    EXPECT_EQ(runner.opened(), 0);
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("Quyền của bạn không được thực hiện chức năng này.")));

    signInAdministrator();
    sink.clear();
    QString opened;
    runner.then([&](QDialog &ADialog) {
        opened = QString::fromLatin1(ADialog.metaObject()->className());
        ADialog.reject();
    });
    OpenMenuDesigner(*main);
    EXPECT_EQ(opened, QStringLiteral("TfrmMenuDesigner"));
    EXPECT_TRUE(sink.shown().isEmpty());
}

// The designer and the command editor it opens are windows with a title and close with Esc, from
// wherever the focus is.
TEST_F(MenuDesignerTest, EscClosesTheDesignerAndItsCommandEditor)
{
    signInAdministrator();
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    QStringList closed;
    const auto escape = [&](QDialog &ADialog) {
        EXPECT_TRUE(ADialog.isWindow());
        EXPECT_TRUE(ADialog.windowFlags() & Qt::WindowTitleHint) << ADialog.metaObject()->className();
        QTest::keyClick(ADialog.focusWidget() ? ADialog.focusWidget() : &ADialog, Qt::Key_Escape);
        if (ADialog.isHidden())
            closed << QString::fromLatin1(ADialog.metaObject()->className());
    };
    runner.then([&](QDialog &ADialog) {
        static_cast<TfrmMenuDesigner &>(ADialog).Button1->click();
        escape(ADialog);
    });
    runner.then(escape);
    OpenMenuDesigner(*main);
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    EXPECT_EQ(closed, (QStringList{QStringLiteral("TfrmCommandEditor"), QStringLiteral("TfrmMenuDesigner")}));
}

// A row is switched off and on by a tick in its INACTIVE cell, written at once.
TEST_F(MenuDesignerTest, TheInactiveColumnIsATickWrittenAsItIsTicked)
{
    signInAdministrator();
    TfrmMenuDesigner designer(main.get());
    designer.construct(main.get(), TQorCardDetails(), cnn.get());
    designer.LoadLevel(mlPanelCats);
    int position = 0;
    for (int i = 0; i < designer.Rows(mlPanelCats).size(); ++i)
        if (designer.Rows(mlPanelCats)[i].ID == 9900)
            position = i + 1;
    ASSERT_GT(position, 0);
    designer.SelectRow(mlPanelCats, position);
    grid::StringGrid *panels = designer.Grids[mlPanels];
    const int inactive = MenuLevel(mlPanels).Columns.indexOf(QStringLiteral("INACTIVE")) + 1;
    ASSERT_TRUE(panels->IsCheckBoxCell(inactive, 1));
    const int id = designer.Rows(mlPanels).first().ID;
    ASSERT_FALSE(panels->CheckBoxState(inactive, 1));
    for (const int expected : {1, 0}) {
        ASSERT_TRUE(panels->ToggleCheckBox(inactive, 1));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT INACTIVE FROM tblpanel WHERE ID = %1").arg(id)).toInt(), expected);
    }
    EXPECT_TRUE(sink.shown().isEmpty());
}

TEST_F(MenuDesignerTest, TheDesignerAddsEditsAndMovesRowsAndTheMenusFollow)
{
    signInAdministrator();
    TfrmMenuDesigner designer(main.get());
    designer.construct(main.get(), TQorCardDetails(), cnn.get());
    auto positionOf = [&designer](TQorMenuLevelKind AKind, int AID) {
        for (int i = 0; i < designer.Rows(AKind).size(); ++i)
            if (designer.Rows(AKind)[i].ID == AID)
                return i + 1;
        return 0;
    };
    const int module = 1;
    ASSERT_GT(positionOf(mlModules, module), 0);
    designer.SelectRow(mlModules, positionOf(mlModules, module));
    QList<int> before;
    for (const TQorMenuRow &row : designer.Rows(mlPanelCats))
        before << row.ID;
    const int categories = int(before.size());

    // A category added under the module takes the module and the next index.
    designer.AddRow(mlPanelCats);
    ASSERT_EQ(designer.Rows(mlPanelCats).size(), categories + 1);
    int added = 0;
    for (const TQorMenuRow &row : designer.Rows(mlPanelCats))
        if (!before.contains(row.ID))
            added = row.ID;
    ASSERT_GT(added, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MODULE_ID FROM tblpanelcat WHERE ID = %1").arg(added)).toInt(), module);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT `INDEX` FROM tblpanelcat WHERE ID = %1").arg(added)).toInt(),
              categories + 1);
    Exec(QStringLiteral("DELETE FROM tblpanelcat WHERE ID = %1").arg(added));

    // The test category: its panels, renamed through the grid.
    designer.LoadLevel(mlPanelCats);
    const int position = positionOf(mlPanelCats, 9900);
    ASSERT_GT(position, 0);
    designer.SelectRow(mlPanelCats, position);
    ASSERT_EQ(designer.Rows(mlPanels).size(), 4);
    const int name = MenuLevel(mlPanels).Columns.indexOf(QStringLiteral("NAME")) + 1;
    designer.Grids[mlPanels]->SetCells(name, 2, QStringLiteral("Phiếu nhập O'Brien \\ kho"));
    designer.CellEdited(mlPanels, name, 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM tblpanel WHERE ID = 9903")).toString(),
              QStringLiteral("Phiếu nhập O'Brien \\ kho"));

    // A number column refuses text: the stored value comes back.
    const int index = MenuLevel(mlPanels).Columns.indexOf(QStringLiteral("INDEX")) + 1;
    sink.clear();
    designer.Grids[mlPanels]->SetCells(index, 2, QStringLiteral("hai"));
    designer.CellEdited(mlPanels, index, 2);
    EXPECT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(designer.Grids[mlPanels]->Cells(index, 2), QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT `INDEX` FROM tblpanel WHERE ID = 9903")).toInt(), 2);

    // Moved up from the third place to the first; the designer stays on it.
    designer.MoveRow(mlPanels, 3, 1);
    EXPECT_EQ(designer.Rows(mlPanels).first().ID, 9902);
    EXPECT_EQ(designer.Grids[mlPanels]->Row(), 1);

    // A panel's command is chosen by its name; the cell and the row keep its number.
    const int command = MenuLevel(mlPanels).Columns.indexOf(QStringLiteral("COMMAND_ID")) + 1;
    grid::StringGrid *panels = designer.Grids[mlPanels];
    designer.show();
    panels->EditCell(command, 1);
    TQorComboBox *commands = designer.FQorComboBoxLink->ComboBox();
    ASSERT_TRUE(commands);
    const QString receipts = Scalar(QStringLiteral("SELECT NAME FROM tblcommands WHERE ID = 48")).toString();
    ASSERT_GE(commands->findText(receipts), 0) << receipts.toStdString();
    commands->SetItemIndex(commands->findText(receipts));
    panels->HideInplaceEdit();
    EXPECT_EQ(panels->Cells(command, 1), QStringLiteral("48"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COMMAND_ID FROM tblpanel WHERE ID = 9902")).toInt(), 48);

    designer.resize(1000, 680);
    designer.show();
    QApplication::processEvents();
    const QDir shots(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    ASSERT_TRUE(shots.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(designer.grab().save(shots.filePath(QStringLiteral("menu-designer.png"))));

    // After the next rebuild the navigation shows the renamed panel.
    main->DoLoadPanels();
    bool found = false;
    for (QTreeWidget *tree : main->findChildren<QTreeWidget *>())
        if (TQorCommandNode *node = FindNodeByID(tree, 9903))
            found = node->text(0) == QStringLiteral("Phiếu nhập O'Brien \\ kho");
    EXPECT_TRUE(found);
}

TEST_F(MenuDesignerTest, NamesWithPercentNumbersAreStoredAsTyped)
{
    // "%1" and its kin in a name are text: none of them takes the place of a value of the SQL.
    signInAdministrator();
    TfrmMenuDesigner designer(main.get());
    designer.construct(main.get(), TQorCardDetails(), cnn.get());
    designer.SelectRow(mlModules, 1);
    designer.LoadLevel(mlPanelCats);
    for (int i = 0; i < designer.Rows(mlPanelCats).size(); ++i)
        if (designer.Rows(mlPanelCats)[i].ID == 9900)
            designer.SelectRow(mlPanelCats, i + 1);
    ASSERT_EQ(designer.Rows(mlPanels).size(), 4);
    const int name = MenuLevel(mlPanels).Columns.indexOf(QStringLiteral("NAME")) + 1;
    for (const char *typed : {"Giảm %1 cho khách", "%4 và %1%", "Lãi 10%2 O'Brien"}) {
        sink.clear();
        designer.Grids[mlPanels]->SetCells(name, 2, QString::fromUtf8(typed));
        designer.CellEdited(mlPanels, name, 2);
        EXPECT_TRUE(sink.shown().isEmpty()) << typed << ": " << (sink.shown().isEmpty() ? "" : sink.last().text.toStdString());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM tblpanel WHERE ID = 9903")).toString(), QString::fromUtf8(typed));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblpanel WHERE PANELCAT_ID = 9900 AND NAME = 'Hai'")).toInt(), 0);
    }

    // A new row under the category, named with a place-holder, keeps its name and its index.
    const int added = AddMenuRow(*cnn, MenuLevel(mlPanels), 9900, 4, QStringLiteral("Mới %1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(NAME, '|', `INDEX`, '|', PANELCAT_ID) FROM tblpanel WHERE ID = %1")
                         .arg(added))
                  .toString(),
              QStringLiteral("Mới %1|5|9900"));

    // The developers' list of commands writes such a name as it is, beside its number.
    Exec(QStringLiteral("INSERT INTO tblcommands (ID, NAME, COMMANDCAT_ID) VALUES (99001, 'cmdGiam%1', 1)"));
    const QStringList lines = CommandConstantsText(*cnn).split(QStringLiteral("\r\n"));
    Exec(QStringLiteral("DELETE FROM tblcommands WHERE ID = 99001"));
    EXPECT_TRUE(lines.contains(QStringLiteral("\tcmdGiam%1 = 99001;")));
}

TEST_F(MenuDesignerTest, TheCommandEditorWritesTheCommandsForTheDevelopers)
{
    signInAdministrator();
    TfrmCommandEditor editor;
    editor.construct(main.get(), TQorCardDetails(), cnn.get());
    editor.GenerateConst();
    const QStringList lines = editor.Memo1->toPlainText().split(QLatin1Char('\n'));
    const QString goods = Scalar(QStringLiteral("SELECT TRIM(NAME) FROM tblcommands WHERE ID = 12")).toString();
    EXPECT_TRUE(lines.contains(QStringLiteral("\t%1 = 12;").arg(goods))) << goods.toStdString();
    EXPECT_EQ(lines.size(), Scalar(QStringLiteral("SELECT COUNT(*) FROM tblcommands")).toInt() + 1);

    editor.GenerateProcedure();
    EXPECT_TRUE(editor.Memo1->toPlainText().contains(QStringLiteral("function DoCmd")));
    EXPECT_TRUE(editor.Memo1->toPlainText().contains(QStringLiteral("MsgUserNotExists;")));
}

} // namespace
