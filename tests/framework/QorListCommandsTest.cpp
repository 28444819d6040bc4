// The list's commands over a live database: new, edit, quick new, help and delete through their
// keys, the reports of a delete (rows gone meanwhile, a foreign key, the whole table, an inactive
// card), the card forms kept per class, and the approval-status menu.
#include "ListDatabase.h"
#include "TestCardForm.h"

#include "controls/QorMsgBox.h"
#include "db/QorDbMessages.h"
#include "controls/QorSQLLookup.h"
#include "framework/QorCardRecord.h"
#include "framework/QorCoreCardList.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorListForms.h"
#include "framework/QorTransCard.h"
#include "platform/dac/DataSet.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

using frameworktest::ListDatabase;

namespace {

// A voucher-like list that offers the approval statuses.
class ApprovalList : public TfrmCoreCardList
{
public:
    // Everything else stays as in the base class. With this answer the four status commands stand
    // at the top of mpExport, which ApprovalStatusesSetTheCheckedVouchers relies on.
    bool DoSetupApproveStatus() override { return true; }
};

// The tests here delete, add and change rows, so tbldel is built anew for each of them and no test
// may count on what another one left. The IDs run from 1 to 6 and the list is ordered by ID, so in
// a freshly opened list data row n is the card with ID n.
class QorListCommandsTest : public ListDatabase
{
protected:
    // The base class goes first: Exec works on the connection it provides.
    void SetUp() override
    {
        ListDatabase::SetUp();
        // The child table is named before the table it refers to, as the foreign key would hold
        // tbldel back. InnoDB is named for both tables because the key is enforced only there. The
        // one child row points to ID 3, so row 3 alone cannot be deleted, and row 4 is the one
        // inactive card.
        Exec(QStringLiteral(
            "DROP TABLE IF EXISTS tbldelchild, tbldel;"
            "CREATE TABLE tbldel (ID INT NOT NULL PRIMARY KEY, CODE VARCHAR(25), NAME VARCHAR(255), "
            "INACTIVE TINYINT(1) DEFAULT 0, STATUS_ID INT DEFAULT 1) ENGINE=InnoDB;"
            "INSERT INTO tbldel (ID, CODE, NAME, INACTIVE) VALUES (1, 'K01', 'Khách lẻ', 0), (2, 'K02', 'Công ty An Bình', 0),"
            "(3, 'K03', 'Cửa hàng Hoa Mai', 0), (4, 'K04', 'Đại lý Phú Thọ', 1), (5, 'K05', 'Nhà sách Việt', 0),"
            "(6, 'K06', 'Siêu thị Hòa Bình', 0);"
            "CREATE TABLE tbldelchild (ID INT NOT NULL PRIMARY KEY, PARENT_ID INT, "
            "FOREIGN KEY (PARENT_ID) REFERENCES tbldel (ID)) ENGINE=InnoDB;"
            "INSERT INTO tbldelchild VALUES (1, 3)"));
        launcher.OnGetFormCardClass = [](QObject *, TQorFormClass &cls) { cls = &TestCardForm::staticMetaObject; };
        // The program shows the database layer's messages in its message box.
        previousHandler = SetDbMessageHandler(
            [](const QString &text, int flags, const QString &title) { return MsgBox(text, flags, title); });
    }
    void TearDown() override
    {
        // The handler is global to the program, so the one found in SetUp is put back before the
        // next test runs.
        SetDbMessageHandler(previousHandler);
        ListDatabase::TearDown();
    }

    // Opens a list on tbldel the way the program does and hands it to the test, which owns it. The
    // list type can be a subclass, and the function passed in can change the list before it is
    // built.
    template <typename List = TfrmCoreCardList>
    std::unique_ptr<List> Open(const std::function<void(List &)> &before = {})
    {
        TQorCardDetails cd;
        cd.TABLENAME = QStringLiteral("tbldel");
        cd.SQL = QStringLiteral("SELECT ID, CODE, NAME, INACTIVE, STATUS_ID FROM tbldel ORDER BY ID");
        cd.RightDetails.NotCheckRights = true;
        cd.RightDetails.APPROVAL = true;
        auto list = std::make_unique<List>();
        list->CardDetailsForm = &launcher;
        // This has to come before construct: settings such as NotShowModal must be in place when
        // the list builds itself and reads its rows.
        if (before)
            before(*list);
        list->construct(nullptr, cd, &Cnn());
        QApplication::processEvents();
        return list;
    }
    // Turns a data row counted from 1 into a grid row counted from 0, past the fixed rows. With
    // two fixed rows, data row 3 is grid row 2 + 3 - 1 = 4.
    static int Row(const TfrmCoreCardList &l, int dataRow) { return l.grd->FixedRows() + dataRow - 1; }
    // Ticks the boxes of the given data rows, counted as in Row. The check column is shown first,
    // since the boxes are in column 0. RealRowIndex turns the row as displayed into the index the
    // box state is kept under. Boxes already ticked are left alone, so a second call adds to the
    // first.
    static void Check(TfrmCoreCardList &l, std::initializer_list<int> dataRows)
    {
        l.SetShowCheckCol(true);
        for (int r : dataRows)
            l.grd->SetCheckBoxState(0, l.grd->RealRowIndex(Row(l, r)), true);
    }
    // Shortcuts are only delivered in the active window, so a test calls this before it sends a
    // key, and again after a dialog has taken the activation. A failed ASSERT_TRUE leaves this
    // helper only; the calling test runs on, marked as failed.
    static void Activate(QWidget &w)
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Counts what the database holds, whatever the list still shows. The condition is appended as
    // it is, so it must bring its own WHERE.
    static int Count(const QString &where = QString())
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM tbldel ") + where).toInt();
    }

    TQorCustomCardDetailsForm launcher;
    // Receives messages only in tests that install it with ScopedMessageSink. It records each
    // message and gives the answers queued with answer(), in order.
    ui::RecordingMessageSink sink;
    TQorMessageHandler previousHandler;
};

// The two steps of the runner are used up in order: F3 opens the first card, which is filled in
// and saved, and F2 opens the second, which is only looked at and cancelled.
TEST_F(QorListCommandsTest, NewEditAndHelpRunFromTheirKeys)
{
    ui::ScopedMessageSink sinkScope(sink);
    auto l = Open();
    Activate(*l);
    // The second step copies what it sees into these variables, so that the card can be judged
    // after it has closed.
    qint64 editedID = 0;
    bool editedIsEdit = false;
    int rowsShown = 0;
    ui::ScriptedModalRunner runner;
    runner
        .then([](QDialog &d) {
            auto &card = static_cast<TestCardForm &>(d);
            EXPECT_FALSE(card.IsEdit());
            card.edtNAME->setText(QStringLiteral("Khách mới"));
            card.record->ClickButton(TQorCardRecord::cbtSelect);
        })
        .then([&](QDialog &d) {
            auto &card = static_cast<TestCardForm &>(d);
            editedIsEdit = card.IsEdit();
            editedID = card.GetCardID();
            // A card without a data set gives -1, which keeps that case apart from a data set with
            // 0 rows.
            rowsShown = card.SQL() ? card.SQL()->RecordCount() : -1;
            card.done(mrCancel);
        });
    ui::ScopedModalRunner scope(runner);

    // The card is modal, so by the time keyClick returns the first step has saved it and
    // CountSaved can be checked.
    QTest::keyClick(l->grd->View(), Qt::Key_F3);
    EXPECT_EQ(l->CountSaved, 1);
    EXPECT_TRUE(l->CardDetails().Found);

    l->grd->SetRow(Row(*l, 5));
    // The card that just closed had the activation; without this F2 might not reach the list.
    Activate(*l);
    QTest::keyClick(l->grd->View(), Qt::Key_F2);
    EXPECT_TRUE(editedIsEdit);
    EXPECT_EQ(editedID, 5);
    EXPECT_EQ(rowsShown, 1);
    // The problems are checked together with the steps left: the first shows a step that went
    // wrong, the second a card that never opened.
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    EXPECT_EQ(runner.stepsLeft(), 0);

    Activate(*l);
    QTest::keyClick(l->grd->View(), Qt::Key_F1);
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().title, QStringLiteral("TRỢ GIÚP"));
    // The mask keeps bits 4 to 7 of the flags. These tests see 64 there for help and for success,
    // 48 for a partly done delete and 16 when nothing was done.
    EXPECT_EQ(sink.last().flags & 0xF0u, 64u);
    const QStringList lines = sink.last().text.split(QStringLiteral("\r\n"));
    // The size is asserted, not just expected, because the lines below index up to 30 and a
    // shorter text would be read past its end.
    ASSERT_EQ(lines.size(), 31);
    EXPECT_EQ(lines[0], QStringLiteral("(*) CÁCH TÌM & LỌC DỮ LIỆU (FILTER):"));
    EXPECT_EQ(lines[7], QStringLiteral("\t>20 & <50 (lọc số lượng lớn hơn 20 VÀ nhỏ hơn 50)"));
    EXPECT_EQ(lines[10], QStringLiteral("F4\tChọn cột cần lọc"));
    EXPECT_EQ(lines[30], QStringLiteral("CTRL+SH+C\tĐóng tất cả cửa sổ"));
}

// The list itself is the first modal dialog here and the card opened by F7 is the second. No step
// closes the list: saving the card has to end it with mrOk, and that is what makes Execute return
// true.
TEST_F(QorListCommandsTest, QuickNewInAChooserMakesTheNewCardTheChoice)
{
    auto l = Open();
    ui::ScriptedModalRunner runner;
    runner
        .then([](QDialog &d) {
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            QTest::keyClick(&d, Qt::Key_F7);
        })
        .then([](QDialog &d) {
            auto &card = static_cast<TestCardForm &>(d);
            card.edtNAME->setText(QStringLiteral("Khách nhanh"));
            card.record->ClickButton(TQorCardRecord::cbtSelect);
        });
    ui::ScopedModalRunner scope(runner);
    EXPECT_TRUE(l->Execute(nullptr, QString()));
    EXPECT_EQ(l->ModalResult(), mrOk);
    EXPECT_TRUE(l->CardDetails().Found);
    EXPECT_EQ(l->CountSaved, 1);
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
}

TEST_F(QorListCommandsTest, DeletingRowsThatWentMeanwhileReportsWhatWasNotDeleted)
{
    ui::ScopedMessageSink sinkScope(sink);
    auto l = Open();
    Check(*l, {1, 2, 4, 5, 6});
    // Row 4 is inactive: the current row must be one the user may delete.
    l->grd->SetRow(Row(*l, 1));
    // The rows go straight from the table while the list still shows them checked.
    Exec(QStringLiteral("DELETE FROM tbldel WHERE ID IN (5, 6)"));
    // The first answer goes to the question and lets the delete proceed; the second dismisses the
    // report.
    sink.answer(6).answer(1);
    // Five rows are checked: 1, 2, 4, 5 and 6. The database still has 1, 2 and 4, so three are
    // reported as deleted and 5 - 3 = 2 as not deleted. Row 4 goes although it is inactive,
    // because the inactive test looks at the current row.
    EXPECT_TRUE(l->TransCard->DoDelete());
    ASSERT_EQ(sink.shown().size(), 2);
    EXPECT_EQ(sink.shown()[0].text, QStringLiteral("Bạn có muốn xóa 5 đối tượng đang chọn không?"));
    EXPECT_EQ(sink.shown()[0].flags, 52u);
    EXPECT_EQ(sink.last().text, QStringLiteral("Có 3 đối tượng đã bị xóa khỏi CSDL.\r\n2 đối tượng không xóa được "
                                               "nguyên nhân có thể nhóm của user đăng nhập bị giới hạn quyền."));
    EXPECT_EQ(sink.last().flags & 0xF0u, 48u);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(l->ModalResult(), mrAll);
    // CountSaved rises by one for the whole command, not by one for each of the three rows.
    EXPECT_EQ(l->CountSaved, 1);

    // The deleted rows left the list; the one left goes meanwhile too: nothing is deleted.
    ASSERT_EQ(l->grd->DataRowCount(), 1);
    // Column 0 holds the check boxes, so ID is column 1, CODE column 2 and NAME column 3.
    EXPECT_EQ(l->grd->Cells(3, Row(*l, 1)), QStringLiteral("Cửa hàng Hoa Mai"));
    // The child row has to go first, or the foreign key would refuse the delete of card 3.
    Exec(QStringLiteral("DELETE FROM tbldelchild; DELETE FROM tbldel"));
    sink.clear();
    sink.answer(6).answer(1);
    // No box is ticked any more, so the command works on the current row. The delete runs without
    // an error but removes no row, and that alone makes DoDelete return false.
    EXPECT_FALSE(l->TransCard->DoDelete());
    EXPECT_EQ(sink.last().text, QStringLiteral("Không đối tượng nào được xóa khỏi CSDL.\r\n1 đối tượng không xóa được "
                                               "nguyên nhân có thể nhóm của user đăng nhập bị giới hạn quyền."));
    EXPECT_EQ(sink.last().flags & 0xF0u, 16u);
}

TEST_F(QorListCommandsTest, ADeleteRefusedByAForeignKeyKeepsEveryRow)
{
    ui::ScopedMessageSink sinkScope(sink);
    auto l = Open();
    Activate(*l);
    l->grd->SetRow(Row(*l, 3));
    sink.answer(6).answer(1);
    QTest::keyClick(l->grd->View(), Qt::Key_F8);
    ASSERT_EQ(sink.shown().size(), 2);
    EXPECT_EQ(sink.shown()[0].text, QStringLiteral("Bạn có muốn xóa đối tượng đang chọn không?"));
    // Only the start of the message is compared: the explanation, a line of 32 dashes and the
    // SQLSTATE 23000 with the server's first words. What follows is the server's own description
    // of the constraint.
    const QString head = QStringLiteral("Đối tượng này không xóa được vì nó đã tham gia ít nhất một lần vào các "
                                        "sổ/table khác. Để xóa thành công, bạn cần phải xóa các đối tượng có liên "
                                        "quan đến nó trước.\r\n") +
                         QString(32, u'-') + QStringLiteral("\r\n#23000Cannot delete or update a parent row:");
    EXPECT_TRUE(sink.last().text.startsWith(head)) << sink.last().text.toStdString();
    EXPECT_EQ(sink.last().flags, 0x4010u);
    EXPECT_EQ(Count(), 6);

    // Several rows with one of them referenced: the statement is refused whole.
    sink.clear();
    // Cards 2 and 5 have no child rows and could go by themselves. That the count stays at 6 shows
    // they were not deleted apart from card 3.
    Check(*l, {2, 3, 5});
    l->grd->SetRow(Row(*l, 2));
    sink.answer(6).answer(1);
    EXPECT_FALSE(l->TransCard->DoDelete());
    EXPECT_TRUE(sink.last().text.startsWith(head.left(40)));
    EXPECT_EQ(Count(), 6);
    // A successful delete sets mrAll, which tells the caller that rows have gone, so a refused one
    // must not leave it behind.
    EXPECT_NE(l->ModalResult(), mrAll);
}

// With every box ticked the delete must still be limited to the IDs the list has read. A delete of
// the table without a condition would also take card 7, which came later and was never shown to
// the user.
TEST_F(QorListCommandsTest, EveryRowCheckedDeletesThoseRowsOnly)
{
    ui::ScopedMessageSink sinkScope(sink);
    // Card 3 is among the checked ones, and its child row would make the server refuse the whole
    // delete.
    Exec(QStringLiteral("DELETE FROM tbldelchild"));
    auto l = Open();
    l->SetShowCheckCol(true);
    // Ticks all six rows, including the inactive card 4; the 6 in the question below confirms the
    // number.
    l->DoCheckAll(0, 1, -1);
    // Row 1 is active. With row 4 as the current row the command would be turned down before
    // asking.
    l->grd->SetRow(Row(*l, 1));
    // Another user adds a row after the list was read.
    Exec(QStringLiteral("INSERT INTO tbldel (ID, CODE, NAME) VALUES (7, 'K07', 'Khách đến sau')"));
    sink.answer(6).answer(1);
    EXPECT_TRUE(l->TransCard->DoDelete());
    EXPECT_EQ(sink.shown()[0].text, QStringLiteral("Bạn có muốn xóa 6 đối tượng đang chọn không?"));
    EXPECT_EQ(sink.last().text, QStringLiteral("Có 6 đối tượng đã bị xóa khỏi CSDL."));
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Count(QStringLiteral("WHERE ID = 7")), 1);
}

TEST_F(QorListCommandsTest, AnInactiveCardIsNeitherDeletedNorChosen)
{
    ui::ScopedMessageSink sinkScope(sink);
    auto l = Open();
    l->grd->SetRow(Row(*l, 4));
    // No answer is queued, as no question is expected: the one message shown is the refusal
    // itself.
    EXPECT_FALSE(l->TransCard->DoDelete());
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Đối tượng 'Đại lý Phú Thọ' đang ở chế độ ngừng hoạt động, bạn không "
                                               "thể chọn hoặc xóa."));
    EXPECT_EQ(Count(), 6);
    l->TransCard->DoSelect();
    EXPECT_EQ(sink.shown().size(), 2);
    // mrNone means the choice did not end the list, so a chooser would stay open for another card.
    EXPECT_EQ(l->ModalResult(), mrNone);
}

// The list is built by hand here because Open passes no lookup to construct. DisplayFieldIndex
// counts the query's fields from 0, so 1 is CODE, and TextDisplay becomes "K02" while NAME still
// carries the card's name.
TEST_F(QorListCommandsTest, AChoiceForALookupShowsItsDisplayField)
{
    TQorEdit edit;
    TQorSQLLookup *lookup = edit.SQLLookup();
    lookup->DisplayFieldIndex = 1;   // CODE
    TQorCardDetails cd;
    cd.TABLENAME = QStringLiteral("tbldel");
    cd.SQL = QStringLiteral("SELECT ID, CODE, NAME, INACTIVE FROM tbldel ORDER BY ID");
    cd.RightDetails.NotCheckRights = true;
    TfrmCoreCardList l;
    l.construct(lookup, cd, &Cnn());
    QApplication::processEvents();
    l.grd->SetRow(Row(l, 2));
    l.TransCard->DoSelect();
    EXPECT_EQ(l.ModalResult(), mrOk);
    const TQorCardDetails &chosen = l.CardDetails();
    EXPECT_EQ(chosen.ID, 2);
    EXPECT_EQ(chosen.TextDisplay, QStringLiteral("K02"));
    EXPECT_EQ(chosen.NAME, QStringLiteral("Công ty An Bình"));
    // With no box ticked the current row counts as a choice of one: ListIDs holds just its ID and
    // CountChecked is 1, but HasList stays false.
    EXPECT_EQ(chosen.ListIDs, QStringLiteral("2"));
    EXPECT_EQ(chosen.CountChecked, 1);
    EXPECT_FALSE(chosen.HasList);
}

// A modeless card outlives the command that opened it, so the list has to find it again by its
// class, reuse it for the next row, and take over its count of saved cards when it closes.
TEST_F(QorListCommandsTest, TheListKeepsOneCardFormPerClassWhileItIsShownModeless)
{
    auto l = Open<TfrmCoreCardList>([](TfrmCoreCardList &list) { list.NotShowModal = true; });
    l->show();
    // While no card is open the list's close button is its cancel button, so Esc closes the list.
    ASSERT_EQ(l->CancelButton(), l->QorCardRecord1->CloseButton());
    l->grd->SetRow(Row(*l, 2));
    l->TransCard->DoEdit();
    TfrmQorForm *card = l->GetChildForm(&TestCardForm::staticMetaObject);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetCardID(), 2);
    EXPECT_TRUE(card->isVisible());
    // Esc belongs to the card now.
    EXPECT_EQ(l->CancelButton(), nullptr);

    l->grd->SetRow(Row(*l, 5));
    l->TransCard->DoEdit();
    // The same pointer comes back for row 5: no second form was made, and the launcher's CardID
    // shows that the new ID was passed on.
    EXPECT_EQ(l->GetChildForm(&TestCardForm::staticMetaObject), card);
    EXPECT_EQ(launcher.CardID, 5);
    EXPECT_EQ(l->Forms->Count(), 1);

    // A card still loading stays open when the list closes its cards.
    QPointer<TfrmQorForm> alive(card);
    // CloseAll returns false as soon as a card has to stay, so the caller must not go on as if all
    // cards were gone.
    card->IsLoading = true;
    EXPECT_FALSE(l->Forms->CloseAll(nullptr));
    EXPECT_TRUE(card->isVisible());
    card->IsLoading = false;
    // Stands for two saves made in the card. The list had counted none, so its own CountSaved must
    // be 2 after the card closes.
    card->CountSaved = 2;
    EXPECT_TRUE(l->Forms->CloseAll(nullptr));
    // The closed card is deleted through a deferred event. No event loop runs in the test, so the
    // event is sent by hand; otherwise the QPointer would still hold the form.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(l->CountSaved, 2);
    EXPECT_EQ(l->CancelButton(), l->QorCardRecord1->CloseButton());
}

TEST_F(QorListCommandsTest, ApprovalStatusesSetTheCheckedVouchers)
{
    ui::ScopedMessageSink sinkScope(sink);
    auto l = Open<ApprovalList>();
    const QList<QAction *> items = l->mpExport->actions();
    // Four statuses and the separator are the least the menu must have, and the lines below index
    // items 0 to 4.
    ASSERT_GE(items.size(), 5);
    QStringList names;
    for (int i = 0; i < 4; ++i)
        names.append(items[i]->text());
    EXPECT_EQ(names, (QStringList{QStringLiteral("Hủy bỏ"), QStringLiteral("Đã duyệt"), QStringLiteral("Đang duyệt"),
                                  QStringLiteral("Chờ duyệt")}));
    EXPECT_TRUE(items[4]->isSeparator());
    EXPECT_TRUE(items[1]->isEnabled());

    Check(*l, {2, 6});
    // The position in the menu is not the status number: the item at index 1 writes STATUS_ID 3.
    items[1]->trigger();
    EXPECT_EQ(sink.last().text, QStringLiteral("Có 2 phiếu đã được thực hiện."));
    EXPECT_EQ(sink.last().title, QStringLiteral("Đã duyệt"));
    // The two counts belong together. This one shows that no other row got the status, the next
    // that the two rows are those that were checked.
    EXPECT_EQ(Count(QStringLiteral("WHERE STATUS_ID = 3")), 2);
    EXPECT_EQ(Count(QStringLiteral("WHERE STATUS_ID = 3 AND ID IN (2, 6)")), 2);
}

} // namespace
