// The group card over the template database: a group copied from another with its rights and
// voucher column settings, the approval alone giving no row, a group without rights not saved, an
// editor who is no administrator unable to hand out a right or an option he lacks (checked in the
// database, also when the form is bypassed), the guards on one's own group and on the last
// administrators, the group list, and a screenshot of the card.
#include "KeyTyping.h"
#include "ShellCardFixture.h"

#include "controls/QorCheckBox.h"
#include "controls/QorCheckListEdit.h"
#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorSQLLookup.h"
#include "framework/QorCardButtons.h"
#include "util/SqlGuards.h"
#include "shell/QorAccessLists.h"
#include "shell/QorCustomCardDetailsRights.h"
#include "shell/QorGroupDetails.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QListWidget>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace shelltest;

namespace {

constexpr int kGroupCommand = 109;
constexpr int kStock = 6;

class GroupCardTest : public ShellCardFixture
{
protected:
    void SetUp() override
    {
        ShellCardFixture::SetUp();
        const auto rows = ExecuteOrRaise(*cnn, QStringLiteral("SELECT c.ID FROM tblcommands c INNER JOIN tblcommandcat cc ON "
                                                               "c.COMMANDCAT_ID = cc.ID WHERE cc.INACTIVE <> 1 AND c.INACTIVE <> 1 "
                                                               "ORDER BY c.ID LIMIT 4"));
        for (rows->First(); !rows->Eof(); rows->Next())
            commands << rows->Fields(0).AsInteger();
        ASSERT_EQ(commands.size(), 4);
    }

    TfrmGroup &openGroup(qint64 AID = 0, bool AGiveCompany = true)
    {
        TfrmGroup &g = open<TfrmGroup>(kGroupCommand, QStringLiteral("tblgroup"), AID > 0, AID);
        g.chlStock->SQLLookup()->SetListIDs(QString::number(kStock));
        // A group is given the company it works in; the refusal without one is tested alone.
        if (AGiveCompany && g.FComapnyRights->ListedIDs().isEmpty())
            g.FComapnyRights->AddCard(1, QStringLiteral("Công ty 1"));
        return g;
    }
    static QString companiesOf(qint64 AGroup)
    {
        return Scalar(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(COMPANY_ID ORDER BY COMPANY_ID), '') FROM tblcardcard WHERE "
                                     "TABLENAME = 'tblgroup' AND CARD_ID = %1")
                          .arg(AGroup))
            .toString();
    }
    static qint64 newGroup(const QString &AName, int AIsAdmin = 0)
    {
        Exec(QStringLiteral("INSERT INTO tblgroup (NAME, ISADMIN, INACTIVE) VALUES ('%1', %2, 0)").arg(AName).arg(AIsAdmin));
        return groupID(AName);
    }
    static qint64 groupID(const QString &AName)
    {
        return Scalar(QStringLiteral("SELECT IFNULL(MAX(ID), 0) FROM tblgroup WHERE NAME = '%1'").arg(SqlEscape(AName))).toLongLong();
    }
    // The group's rights, "command:MENU VIEW PRINT INSERT EDIT DELETE APPROVAL" in command order.
    static QString rights(qint64 AGroup)
    {
        return Scalar(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(CONCAT(COMMAND_ID, ':', MENU, VIEW, PRINT, `INSERT`, EDIT, "
                                     "`DELETE`, APPROVAL) ORDER BY COMMAND_ID), '') FROM tblgroupfunction WHERE GROUP_ID = %1")
                          .arg(AGroup))
            .toString();
    }
    static void check(TfrmGroup &AGroup, int ACommand, int AKind, bool AChecked)
    {
        QTreeWidgetItem *item = AGroup.CommandItem(ACommand);
        ASSERT_TRUE(item) << ACommand;
        AGroup.ClickCheckBox(item, TfrmGroup::colFirstRight + AKind, AChecked);
    }
    static bool checked(TfrmGroup &AGroup, int ACommand, int AColumn)
    {
        QTreeWidgetItem *item = AGroup.CommandItem(ACommand);
        return item && item->checkState(AColumn) == Qt::Checked;
    }
    // Clicks the check box of a command's cell in the rights grid with the mouse.
    static void clickBox(TfrmGroup &AGroup, int ACommand, int AColumn)
    {
        QTreeWidget *grid = AGroup.QorStringGrid1;
        QTreeWidgetItem *item = AGroup.CommandItem(ACommand);
        ASSERT_TRUE(item) << ACommand;
        grid->scrollToItem(item);
        QApplication::processEvents();
        QStyleOptionViewItem option;
        option.initFrom(grid->viewport());
        option.rect = QRect(grid->header()->sectionViewportPosition(AColumn), grid->visualItemRect(item).top(),
                            grid->header()->sectionSize(AColumn), grid->visualItemRect(item).height());
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, grid);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    }
    // A command row of the grid as "CHỌN/MENU VIEW PRINT INSERT EDIT DELETE APPROVAL", 1 ticked.
    static QString gridRow(TfrmGroup &AGroup, int ACommand)
    {
        QTreeWidgetItem *item = AGroup.CommandItem(ACommand);
        if (!item)
            return QStringLiteral("missing");
        const auto box = [&](int AColumn) { return item->checkState(AColumn) == Qt::Checked ? u'1' : u'0'; };
        QString out(box(TfrmGroup::colCheckAll));
        out += u'/';
        for (int k = 0; k < RightKindCount; ++k)
            out += box(TfrmGroup::colFirstRight + k);
        return out;
    }
    TfrmGroup &showGroup(qint64 AID)
    {
        TfrmGroup &g = openGroup(AID);
        g.resize(940, 900);
        g.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&g));
        QApplication::processEvents();
        return g;
    }

    // A signed-in editor who is no administrator, in one group.
    static void signInClerk(int AGroup)
    {
        Exec(QStringLiteral("INSERT INTO tbluser (NAME, PASSWORD, INACTIVE) VALUES ('thu-ky', '', 0)"));
        const int id = Scalar(QStringLiteral("SELECT ID FROM tbluser WHERE NAME = 'thu-ky'")).toInt();
        Exec(QStringLiteral("INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (%1, %2)").arg(id).arg(AGroup));
        UserDetails = TQorUserDetails();
        UserDetails.UserName = QStringLiteral("thu-ky");
        UserDetails.UserID = id;
        UserDetails.IsAdmin = false;
        UserDetails.GroupID = AGroup;
        UserDetails.GroupIDs = {AGroup};
        // The clerk works in the store his new groups are given.
        Exec(QStringLiteral("INSERT INTO tblcardcard (TABLENAME, CARD_ID, GROUP_ID) VALUES ('tblstock', %1, %2)").arg(kStock).arg(AGroup));
        UserDetails.StockIDs = {kStock};
        UserGroupIDList = QString::number(AGroup);
        UserStockIDList = QString::number(kStock);
    }

    QList<int> commands;
};

TEST_F(GroupCardTest, ACopiedGroupTakesTheRightsAndVoucherColumnsAndAnApprovalAloneGivesNoRow)
{
    const qint64 source = newGroup(QStringLiteral("Kế toán"));
    const int a = commands[0], b = commands[1], c = commands[2];
    Exec(QStringLiteral("INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, MENU, VIEW, PRINT, `INSERT`, EDIT, `DELETE`, APPROVAL)"
                        " VALUES (%1, %2, 1, 1, 0, 0, 0, 0, 0), (%1, %3, 0, 1, 1, 1, 1, 1, 1)")
             .arg(source)
             .arg(a)
             .arg(b));
    Exec(QStringLiteral("INSERT INTO tbltranstypecolumns (TRANSTYPE_ID, COLUMN_ID, VIEW, READONLY, GROUP_ID) VALUES"
                        " (1, 1, 1, 0, %1), (1, 3, 1, 1, %1), (2, 4, 0, 1, %1)")
             .arg(source));
    Exec(QStringLiteral("INSERT INTO tblcardcard (TABLENAME, CARD_ID, GROUP_ID) VALUES ('tblstock', %1, %2)").arg(kStock).arg(source));

    TfrmGroup &card = openGroup(source);
    EXPECT_EQ(card.edtNAME->text(), QStringLiteral("Kế toán"));
    EXPECT_EQ(card.chlStock->SQLLookup()->ListIDs(), QString::number(kStock));
    EXPECT_TRUE(checked(card, a, TfrmGroup::colFirstRight + rkMenu));
    EXPECT_FALSE(checked(card, a, TfrmGroup::colFirstRight + rkPrint));
    EXPECT_FALSE(checked(card, a, TfrmGroup::colCheckAll));
    check(card, c, rkApproval, true);

    bool isDefault = true;
    card.DoTranCardDetailsCopy(nullptr, isDefault);
    EXPECT_FALSE(isDefault);
    EXPECT_EQ(card.edtNAME->text(), QStringLiteral("Kế toán - Copy"));
    save();
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    const qint64 copy = groupID(QStringLiteral("Kế toán - Copy"));
    ASSERT_GT(copy, source);
    EXPECT_EQ(rights(copy), QStringLiteral("%1:1100000,%2:0111111").arg(a).arg(b));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(TRANSTYPE_ID, '/', COLUMN_ID, '/', VIEW, READONLY) ORDER BY "
                                    "TRANSTYPE_ID, COLUMN_ID) FROM tbltranstypecolumns WHERE GROUP_ID = %1")
                         .arg(copy))
                  .toString(),
              QStringLiteral("1/1/10,1/3/11,2/4/01"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CARD_ID) FROM tblcardcard WHERE TABLENAME = 'tblstock' AND GROUP_ID = %1")
                         .arg(copy))
                  .toString(),
              QString::number(kStock));
    EXPECT_EQ(rights(source), QStringLiteral("%1:1100000,%2:0111111").arg(a).arg(b));
}

// The rights grid driven with the mouse: a right's box ticks that right alone, "CHỌN" switches its
// row (and shows whether the row holds every right), a right clicked after "CHỌN" changes only
// itself, and the saved group opens again showing what was saved.
TEST_F(GroupCardTest, RightsAreTickedOneByOneChonSwitchesItsRowAndTheSavedGroupReopensAsSaved)
{
    const qint64 id = newGroup(QStringLiteral("Bán hàng kho 1"));
    const int a = commands[0], b = commands[1], c = commands[2], d = commands[3];
    constexpr int right = TfrmGroup::colFirstRight;
    TfrmGroup &card = showGroup(id);
    for (int command : commands)
        ASSERT_EQ(gridRow(card, command), QStringLiteral("0/0000000")) << command;

    // a: MENU and XEM ticked one after the other, nothing else.
    clickBox(card, a, right + rkMenu);
    clickBox(card, a, right + rkView);
    EXPECT_EQ(gridRow(card, a), QStringLiteral("0/1100000"));
    // b: "CHỌN" ticks the row; SỬA and XÓA clicked after it go off, the other five stay.
    clickBox(card, b, TfrmGroup::colCheckAll);
    EXPECT_EQ(gridRow(card, b), QStringLiteral("1/1111111"));
    clickBox(card, b, right + rkEdit);
    clickBox(card, b, right + rkDelete);
    EXPECT_EQ(gridRow(card, b), QStringLiteral("0/1111001"));
    // c: every right ticked one by one: "CHỌN" shows the full row.
    for (int k = 0; k < RightKindCount; ++k)
        clickBox(card, c, right + k);
    EXPECT_EQ(gridRow(card, c), QStringLiteral("1/1111111"));
    // d: "CHỌN" twice leaves the row as it was; PRINT ticked after it is kept.
    clickBox(card, d, TfrmGroup::colCheckAll);
    clickBox(card, d, TfrmGroup::colCheckAll);
    clickBox(card, d, right + rkPrint);
    EXPECT_EQ(gridRow(card, d), QStringLiteral("0/0010000"));
    EXPECT_TRUE(card.CardRecord()->RecordButton()->isEnabled());

    save();
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    // Stored in the order MENU VIEW PRINT INSERT EDIT DELETE APPROVAL, one row per command.
    EXPECT_EQ(rights(id), QStringLiteral("%1:1100000,%2:1111001,%3:1111111,%4:0010000").arg(a).arg(b).arg(c).arg(d));

    TfrmGroup &again = showGroup(id);
    EXPECT_EQ(gridRow(again, a), QStringLiteral("0/1100000"));
    EXPECT_EQ(gridRow(again, b), QStringLiteral("0/1111001"));
    EXPECT_EQ(gridRow(again, c), QStringLiteral("1/1111111"));
    EXPECT_EQ(gridRow(again, d), QStringLiteral("0/0010000"));
}

TEST_F(GroupCardTest, AGroupWithoutRightsIsNotSavedAndItsRowIsRolledBack)
{
    TfrmGroup &card = openGroup();
    card.edtNAME->setText(QStringLiteral("Không quyền 'x'"));
    QTreeWidget *grid = card.QorStringGrid1;
    // The "CHỌN" header switches every right of every command off.
    card.ClickHeader(TfrmGroup::colCheckAll);
    if (grid->topLevelItem(0)->checkState(TfrmGroup::colCheckAll) == Qt::Checked)
        card.ClickHeader(TfrmGroup::colCheckAll);
    for (int kind = 0; kind < RightKindCount; ++kind)
        EXPECT_FALSE(checked(card, commands[0], TfrmGroup::colFirstRight + kind)) << kind;
    check(card, commands[0], rkApproval, true);
    save();
    EXPECT_EQ(sink.last().text, QStringLiteral("Không có thiết lập quyền nên không lưu được nhóm."));
    EXPECT_EQ(groupID(QStringLiteral("Không quyền 'x'")), 0);

    sink.clear();
    check(card, commands[0], rkView, true);
    save();
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    const qint64 id = groupID(QStringLiteral("Không quyền 'x'"));
    EXPECT_EQ(rights(id), QStringLiteral("%1:0100001").arg(commands[0]));
    // A new group of an administrator: the form's options, the working company and period.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ISADMIN, TRANSVIEWTYPE, '/', TIMETOLOCKTRANS, '/', COMPANY_ID, USER_ID) FROM "
                                    "tblgroup WHERE ID = %1")
                         .arg(id))
                  .toString(),
              QStringLiteral("04/-1/11"));
}

// A clerks' group given no company would lock its users out at sign-in: its save is refused on the
// company page and writes nothing, and goes through once a company is listed. An administrators'
// group reaches every company and needs none.
TEST_F(GroupCardTest, AGroupWithoutACompanyIsRefusedUnlessItIsAnAdministratorsGroup)
{
    TfrmGroup &card = openGroup(0, false);
    ASSERT_TRUE(card.FComapnyRights->ListedIDs().isEmpty());
    card.edtNAME->setText(QStringLiteral("Thu ngân"));
    save();
    ASSERT_FALSE(sink.shown().isEmpty()) << "saved without a company";
    EXPECT_EQ(sink.last().text, QStringLiteral("Nhóm chưa được gán cho công ty nào nên người dùng của nhóm sẽ không đăng nhập "
                                               "được. Hãy thêm công ty ở trang \"GÁN CHO CÔNG TY\" rồi lưu lại."));
    EXPECT_EQ(card.pclGroup->currentWidget(), card.TabCompanies);
    EXPECT_EQ(groupID(QStringLiteral("Thu ngân")), 0);

    // The company page shown at its full height: the company chosen goes on the list's first row,
    // not below a screenful of blank rows.
    sink.clear();
    card.resize(900, 700);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    QCoreApplication::processEvents();
    TQorItemsGrid *list = card.FComapnyRights->grdGroups;
    ASSERT_GT(list->height(), 5 * list->DefaultRowHeight());
    ASSERT_TRUE(card.FComapnyRights->AddCard(1, QStringLiteral("Công ty 1")));
    EXPECT_EQ(list->Cells(1, 1), QStringLiteral("Công ty 1"));
    EXPECT_EQ(list->RowCount(), 2);
    save();
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    const qint64 id = groupID(QStringLiteral("Thu ngân"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(companiesOf(id), QStringLiteral("1"));

    TfrmGroup &admins = openGroup(0, false);
    admins.edtNAME->setText(QStringLiteral("Quản trị chi nhánh"));
    admins.chkIsAdmin->setChecked(true);
    save();
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    EXPECT_GT(groupID(QStringLiteral("Quản trị chi nhánh")), 0);
}

TEST_F(GroupCardTest, AnEditorWhoIsNoAdministratorCannotHandOutARightOrOptionHeLacks)
{
    const int a = commands[0], b = commands[1];
    const qint64 clerks = newGroup(QStringLiteral("Thủ kho"));
    Exec(QStringLiteral("UPDATE tblgroup SET TRANSVIEWTYPE = 2, TIMETOLOCKTRANS = 30 WHERE ID = %1").arg(clerks));
    // He may make groups, and holds two rights of one more command.
    Exec(QStringLiteral("INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, MENU, VIEW, PRINT, `INSERT`, EDIT, `DELETE`, APPROVAL)"
                        " VALUES (%1, %2, 0, 1, 1, 0, 0, 0, 0), (%1, %3, 1, 1, 0, 1, 1, 0, 0)")
             .arg(clerks)
             .arg(a)
             .arg(kGroupCommand));
    signInClerk(int(clerks));

    TfrmGroup &card = openGroup();
    card.ClickCheckBox(card.CommandItem(kGroupCommand), TfrmGroup::colCheckAll, false);
    // Only the commands his group has rows for, the rights he lacks greyed and left out.
    EXPECT_EQ(card.CommandItem(b), nullptr);
    QTreeWidgetItem *item = card.CommandItem(a);
    ASSERT_TRUE(item);
    EXPECT_TRUE(TfrmGroup::IsReadOnlyCell(item, TfrmGroup::colFirstRight + rkMenu));
    EXPECT_FALSE(TfrmGroup::IsReadOnlyCell(item, TfrmGroup::colFirstRight + rkView));
    check(card, a, rkMenu, true);
    EXPECT_FALSE(checked(card, a, TfrmGroup::colFirstRight + rkMenu));
    EXPECT_FALSE(card.chkIsAdmin->isEnabled());
    // The administrators' box ticked all the same is refused, and nothing is written.
    card.chkIsAdmin->setChecked(true);
    card.edtNAME->setText(QStringLiteral("Nhóm của thủ kho"));
    save();
    EXPECT_EQ(sink.last().text, QStringLiteral("Bạn không có quyền Admin nên không được tạo nhóm có quyền Admin."));
    EXPECT_EQ(groupID(QStringLiteral("Nhóm của thủ kho")), 0);
    sink.clear();
    card.chkIsAdmin->setChecked(false);
    save();
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    const qint64 made = groupID(QStringLiteral("Nhóm của thủ kho"));
    EXPECT_EQ(rights(made), QStringLiteral("%1:0110000").arg(a));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ISADMIN, TRANSVIEWTYPE, '/', TIMETOLOCKTRANS) FROM tblgroup WHERE ID = %1")
                         .arg(made))
                  .toString(),
              QStringLiteral("02/30"));

    // The write itself refuses what the form would have greyed out: a right of another command
    // and a right of his command that he lacks; a right the group held already may stay.
    Exec(QStringLiteral("UPDATE tblgroupfunction SET `DELETE` = 1 WHERE GROUP_ID = %1").arg(made));
    TQorCommandRights forged;
    forged.CommandID = a;
    forged.Group.fill(true);
    TQorCommandRights other;
    other.CommandID = b;
    other.Group.fill(true);
    cnn->StartTransaction();
    EXPECT_EQ(WriteGroupRights(*cnn, int(made), true, {forged, other}, UserDetails), 1);
    cnn->Commit();
    EXPECT_EQ(rights(made), QStringLiteral("%1:0110010").arg(a));
}

TEST_F(GroupCardTest, OnesOwnGroupAndTheLastAdministratorsGroupAreKept)
{
    UserDetails.GroupID = 28;
    TfrmGroup &own = openGroup(28);
    own.memNOTE->setPlainText(QStringLiteral("sửa"));
    save();
    EXPECT_EQ(sink.last().text, QStringLiteral("Bạn không được sửa nhóm mà bạn đang đăng nhập. Muốn sửa, xóa bạn phải đăng nhập với "
                                               "user thuộc nhóm khác có quyền quản trị tương đương."));
    own.CardButtons()->ClickButton(cbtDelete);
    EXPECT_EQ(sink.last().text, QStringLiteral("Bạn không được xóa nhóm mà mình đang đăng nhập. Muốn sửa, xóa bạn phải đăng nhập "
                                               "với user thuộc nhóm khác có quyền quản trị tương đương."));
    EXPECT_EQ(groupID(QStringLiteral("Quản trị hệ thống")), 28);

    // Seen by an editor of another group: switching the only administrators' group off is refused.
    const qint64 helpers = newGroup(QStringLiteral("Trợ lý"));
    Exec(QStringLiteral("INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, MENU, VIEW) VALUES (28, %1, 1, 1)").arg(commands[0]));
    UserDetails.IsAdmin = true;
    UserDetails.GroupID = int(helpers);
    UserDetails.GroupIDs = {int(helpers)};
    sink.clear();
    TfrmGroup &admins = openGroup(28);
    admins.chbINACTIVE->setChecked(true);
    save();
    EXPECT_EQ(sink.last().text, LastAdministratorText());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT INACTIVE FROM tblgroup WHERE ID = 28")).toInt(), 0);
    sink.answer(6);
    admins.CardButtons()->ClickButton(cbtDelete);
    EXPECT_EQ(sink.last().text, LastAdministratorText());
    EXPECT_EQ(groupID(QStringLiteral("Quản trị hệ thống")), 28);
}

TEST_F(GroupCardTest, TheListShowsTheGroupsAndRefusesDeletingOnesOwn)
{
    newGroup(QStringLiteral("Bán hàng"));
    TQorCardDetails details;
    details.Tag = kGroupCommand;
    details.CommandInfo.COMMAND_ID = kGroupCommand;
    details.RightDetails.VIEW = details.RightDetails.DELETE = details.RightDetails.EDIT = true;
    details.RightDetails.NotCheckRights = true;
    TfrmGroupAndRights list;
    list.construct(nullptr, details, cnn.get());
    EXPECT_EQ(list.windowTitle(), QStringLiteral("DANH SÁCH NHÓM VÀ QUYỀN"));
    EXPECT_EQ(list.ColCaptions[2], QStringLiteral("TÊN NHÓM"));
    EXPECT_EQ(list.ColCaptions[5], QStringLiteral("K.HOẠT ĐỘNG"));
    ASSERT_TRUE(list.FindRecord(28));
    bool isDefault = true;
    bool deleted = false;
    list.DoDeleteCommand(nullptr, isDefault, deleted);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(sink.last().text, QStringLiteral("Bạn không được xóa nhóm mà mình đang nằm trong."));
    EXPECT_EQ(groupID(QStringLiteral("Quản trị hệ thống")), 28);
}

// The way a new user gives a group its store: the drop-down opened with F4, the store ticked with
// the keyboard, the list closed with Escape, and a click on the save button of the window.
TEST_F(GroupCardTest, AStoreTickedInTheDropDownIsSavedWithTheGroup)
{
    TfrmGroup &card = openGroup();
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    card.chlStock->SetCheckAll(false);
    card.edtNAME->setFocus();
    typeText(card.edtNAME, QStringLiteral("Nhóm bán lẻ"));
    card.chlStock->setFocus();
    QTest::keyClick(card.chlStock, Qt::Key_F4);
    ASSERT_TRUE(card.chlStock->ListVisible());
    QListWidget *list = card.chlStock->ListWidget();
    int row = -1;
    for (int i = 0; i < card.chlStock->Count(); ++i)
        if (card.chlStock->SQLLookup()->Items()->Record(i) && card.chlStock->SQLLookup()->Items()->Record(i)->ID == kStock)
            row = i;
    ASSERT_GT(row, 0);
    for (int i = 0; i < row; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
    QTest::keyClick(list, Qt::Key_Escape);
    ASSERT_FALSE(card.chlStock->ListVisible());
    EXPECT_FALSE(card.chlStock->text().isEmpty());

    QPushButton *record = card.CardRecord()->RecordButton();
    QTest::mouseClick(card.windowHandle(), Qt::LeftButton, Qt::NoModifier, record->mapTo(&card, record->rect().center()));
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    const qint64 id = groupID(QStringLiteral("Nhóm bán lẻ"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CARD_ID) FROM tblcardcard WHERE TABLENAME = 'tblstock' AND GROUP_ID = %1")
                         .arg(id))
                  .toString(),
              QString::number(kStock));
    const QString folder = qEnvironmentVariable("QOR_SHOT_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        card.grab().save(QDir(folder).filePath(QStringLiteral("group-store-saved.png")));
}

// With a larger font than the window was laid out for, the bottom buttons keep their whole
// captions and a rights row holds its accented letters.
TEST_F(GroupCardTest, TheButtonsAndRightsRowsShowTheirWholeTexts)
{
    // A stored group shows every bottom button: new, copy, delete, print and help.
    TfrmGroup &card = openGroup(newGroup(QStringLiteral("Nhóm chữ lớn")));
    QFont large = card.font();
    large.setPointSize(large.pointSize() + 3);
    card.setFont(large);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    QApplication::processEvents();
    for (QToolButton *button : card.findChildren<QToolButton *>()) {
        if (!button->isVisibleTo(&card) || !qobject_cast<TQorCardButtons *>(button->parentWidget()))
            continue;
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        // Whole on screen: not cut by the bar nor by the panel that holds the bar.
        EXPECT_TRUE((QRegion(button->rect()) - button->visibleRegion()).isEmpty()) << button->text().toStdString();
    }
    QTreeWidget *grid = card.QorStringGrid1;
    QTreeWidgetItem *row = card.CommandItem(commands[0]);
    ASSERT_TRUE(row);
    const QRect accents = QFontMetrics(grid->font()).tightBoundingRect(QStringLiteral("Ữậ"));
    EXPECT_GE(grid->visualItemRect(row).height(), accents.height() + 2);
}

TEST_F(GroupCardTest, Screenshot)
{
    const qint64 id = newGroup(QStringLiteral("Nhóm ảnh chụp"));
    TfrmGroup &card = openGroup(id);
    card.show();
    QApplication::processEvents();
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screenshot-group-card.png"));
    EXPECT_TRUE(card.grab().save(path));
    card.pclGroup->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_TRUE(card.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screenshot-group-companies.png"))));
}

} // namespace
