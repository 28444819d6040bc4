// The card base over live catalogs of a database made from the template: new, edit, copy and
// delete with their checks, guards and messages, and what a save that fails leaves behind.
#include "CatalogCard.h"
#include "RecordFormTest.h"

#include "db/QorBuiltinAccounts.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCardRecord.h"
#include "framework/QorCoreCardList.h"
#include "framework/QorTransCard.h"
#include "platform/dac/DataSet.h"
#include "platform/ui/ModalRunner.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QDir>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Tests put their rows in with plain SQL and read them back the same way, so neither end of a
// check leans on the card under test. The card itself is driven through its edits, buttons and
// commands, and what it says to the user is read from the sink.
class CustomCardTest : public qortest::RecordFormTest
{
protected:
    // Grants the view, insert, edit and delete rights together. A test that wants a refusal takes
    // this value and clears single flags before it constructs the card, so one missing right is
    // the sole difference from a card that works.
    static TQorCardDetails details(TQorCardType kind)
    {
        TQorCardDetails d;
        d.CardType = kind;
        d.RightDetails.VIEW = d.RightDetails.INSERT = d.RightDetails.EDIT = d.RightDetails.DELETE = true;
        d.RightDetails.HasQuery = d.RightDetails.HasQueryCmdRights = true;
        return d;
    }

    // An id above zero also serves as the edit flag: 0 opens a new card, 5 opens row 5 for
    // editing. The row is not looked up here, so an id that has no row still goes in as an
    // existing card. The caller owns the card, which is destroyed at the end of its scope.
    std::unique_ptr<CatalogCard> open(TQorCardType kind, qint64 id)
    {
        auto card = std::make_unique<CatalogCard>();
        card->construct(nullptr, &cnn(), nullptr, details(kind), id > 0, id);
        return card;
    }

    // The id has to be read straight after the insert and over the same connection, because
    // another insert in between would replace it. Use it for statements that add a single row.
    static qint64 insert(const QString &sql)
    {
        cnn().ExecuteDirect(sql);
        return cnn().LastInsertID();
    }

    // Goes through the real button, so its enabled state counts: Qt's click() does nothing on a
    // disabled button. Saving a card on which nothing was changed therefore writes nothing and
    // reports nothing.
    static void save(CatalogCard &card) { card.CardRecord()->RecordButton()->click(); }
};

// The provinces of this test: a code of its own keeps them apart from the template's rows.
const QString kTricky = QStringLiteral("Tỉnh \"Đắk Lắk\" – O'B\\x; it's");

// Follows a new card through its whole cycle: nothing to save, text typed, row stored, form
// emptied for the next entry. The id and name of the stored row outlive the clearing, so a caller
// can still learn what was inserted.
TEST_F(CustomCardTest, NewCardIsInsertedAndTheFormStaysOpenForTheNext)
{
    auto card = open(ctProvince, 0);
    ASSERT_TRUE(card->HasCode());
    EXPECT_EQ(card->windowTitle(), QStringLiteral("DANH MỤC TỈNH"));
    EXPECT_EQ(card->CardRecord()->RecordButton()->text(), QStringLiteral("&Lưu"));
    EXPECT_FALSE(card->CardRecord()->RecordButton()->isEnabled());
    EXPECT_FALSE(card->CardButtons()->VisibleButtons().contains(cbtNew));
    EXPECT_FALSE(card->CardButtons()->VisibleButtons().contains(cbtDelete));
    EXPECT_EQ(card->StatusText(0), QStringLiteral("User tạo: admin"));
    EXPECT_TRUE(card->StatusText(1).startsWith(QStringLiteral("Thời gian tạo: ")));

    // The code carries a quote and a backslash, so a save that put the text into its SQL without
    // escaping would break the statement or store something else.
    card->edtCODE->setText(QStringLiteral("NEW'\\1"));
    card->edtNAME->setText(kTricky);
    EXPECT_TRUE(card->CardRecord()->RecordButton()->isEnabled());
    EXPECT_EQ(card->CardRecord()->CloseButton()->text(), QStringLiteral("Hủy"));
    save(*card);

    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    // Two layers of escaping are at work. The C++ literal yields NEW\'\\1 in the statement, and
    // the server reads that as NEW'\1, the very code typed above.
    const QVariant id = Scalar(QStringLiteral("SELECT ID FROM tblprovince WHERE CODE = 'NEW\\'\\\\1'"));
    ASSERT_TRUE(id.isValid());
    // Stored byte for byte, quotes, backslash and Vietnamese letters included.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT HEX(NAME) FROM tblprovince WHERE ID = %1").arg(id.toInt())).toString(),
              QString::fromLatin1(kTricky.toUtf8().toHex().toUpper()));
    EXPECT_EQ(card->CountSaved, 1);
    // GetCardID still gives the row just stored although the form is already cleared and IsEdit is
    // false. An id above zero is thus no proof that the card is in edit mode; compare the copy
    // test, where the id does go back to 0.
    EXPECT_EQ(card->GetCardID(), id.toLongLong());
    EXPECT_EQ(card->CardDetails().ID, id.toInt());
    EXPECT_EQ(card->CardDetails().NAME, kTricky);
    EXPECT_TRUE(card->JustInserted);
    // Cleared for the next card, still new, nothing to save.
    EXPECT_FALSE(card->IsEdit());
    EXPECT_TRUE(card->edtNAME->text().isEmpty());
    EXPECT_FALSE(card->CardRecord()->RecordButton()->isEnabled());
    // No modal result has been set, so a dialog run modally would stay open for the next entry. An
    // existing card ends with mrOk instead.
    EXPECT_EQ(card->ModalResult(), mrNone);
}

// An existing card differs from a new one in its end: RecordAndClose is set on opening, and the
// save then leaves mrOk and keeps the card in edit mode instead of emptying it.
TEST_F(CustomCardTest, ExistingCardLoadsSavesAndClosesWithOk)
{
    const qint64 id = insert(QStringLiteral("INSERT INTO tblprovince SET CODE='ED1', NAME='Hà Giang'"));
    auto card = open(ctProvince, id);
    EXPECT_EQ(card->windowTitle(), QStringLiteral("DANH MỤC TỈNH [Hà Giang]"));
    EXPECT_EQ(card->edtCODE->text(), QStringLiteral("ED1"));
    EXPECT_EQ(card->OldCODE, QStringLiteral("ED1"));
    EXPECT_TRUE(card->RecordAndClose);
    EXPECT_TRUE(card->CardButtons()->VisibleButtons().contains(cbtDelete));
    EXPECT_TRUE(card->CardButtons()->VisibleButtons().contains(cbtNewEasy));
    EXPECT_EQ(card->CardButtons()->Button(cbtNewEasy)->text(), QStringLiteral("Sao chép"));
    // Loading fills the same edits a user types into. That must not count as a change, or closing
    // a card that was merely looked at through Esc would ask about saving.
    EXPECT_FALSE(card->IsDirty());

    card->edtNAME->setText(kTricky);
    save(*card);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM tblprovince WHERE ID = %1").arg(id)).toString(), kTricky);
    EXPECT_EQ(card->ModalResult(), mrOk);
    EXPECT_TRUE(card->NotCloseQuery);
    EXPECT_TRUE(card->IsEdit());

    // A card that is gone cannot be opened.
    sink.clear();
    // The id is above zero, so open() asks for an existing card and the missing row is found out
    // while loading. Save must stay disabled afterwards, since there is no row it could update.
    auto gone = open(ctProvince, 999999);
    // This check is fatal on purpose: the lines after it read the last message, which exists just
    // when something was shown.
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("ID: 999999 not exist."));
    EXPECT_EQ(sink.last().flags, 0x4010u);
    EXPECT_FALSE(gone->CardRecord()->RecordButton()->isEnabled());
}

// Covers three outcomes of the code check: a new card gets a free code proposed, an existing card
// gets its stored code back, and the numbering mark passes untouched.
TEST_F(CustomCardTest, CodeCheckProposesTheNextFreeCodeOrKeepsTheOldOne)
{
    insert(QStringLiteral("INSERT INTO tblprovince SET CODE='DUP', NAME='Lai Châu'"));
    const qint64 other = insert(QStringLiteral("INSERT INTO tblprovince SET CODE='OTHER', NAME='Điện Biên'"));

    // A new card with a code in use: the free code is proposed and the save waits for the user.
    auto card = open(ctProvince, 0);
    card->edtCODE->setText(QStringLiteral("DUP"));
    card->edtNAME->setText(QStringLiteral("Sơn La"));
    save(*card);
    ASSERT_EQ(sink.shown().size(), 1);
    // The proposed code depends on what the table holds, so it is read from the edit and used for
    // the later checks rather than written into the test. What is fixed is its length of 8 and
    // that it differs from DUP.
    const QString proposed = card->edtCODE->text();
    EXPECT_NE(proposed, QStringLiteral("DUP"));
    EXPECT_EQ(proposed.size(), 8);
    EXPECT_EQ(sink.last().text,
              QStringLiteral("Mã \"DUP\" đã có trong CSDL, chương trình tạo mã mới là \"%1\"").arg(proposed));
    EXPECT_EQ(sink.last().flags, 48u);
    EXPECT_EQ(count(QStringLiteral("tblprovince"), QStringLiteral("NAME = 'Sơn La'")), 0);
    // The second click finds the proposed code free and goes through. The first click had stored
    // nothing, so the count of 1 below comes from this save alone.
    save(*card);
    EXPECT_EQ(count(QStringLiteral("tblprovince"), QStringLiteral("NAME = 'Sơn La' AND CODE = '%1'").arg(proposed)), 1);

    // An existing card changed to a code in use gets its own code back.
    sink.clear();
    auto edited = open(ctProvince, other);
    // This card's own stored code is OTHER. DUP belongs to the first row, so the check has an old
    // code to return to, which the new card above did not have.
    edited->edtCODE->setText(QStringLiteral("DUP"));
    save(*edited);
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text,
              QStringLiteral("Mã \"DUP\" đã có trong CSDL, chương trình sử dụng lại mã cũ là \"OTHER\""));
    EXPECT_EQ(edited->edtCODE->text(), QStringLiteral("OTHER"));

    // "#AutoCode" in any letter case is left to the card's own numbering.
    for (const QString &autoCode : {QStringLiteral("#AutoCode"), QStringLiteral("#AUTOCODE"), QStringLiteral("#autocode")}) {
        // The check is called on its own instead of through a save, so no row is written and the
        // code stays in the edit to be compared. The name is left empty, which this check accepts.
        auto fresh = open(ctProvince, 0);
        fresh->edtCODE->setText(autoCode);
        EXPECT_TRUE(fresh->DoCheckData()) << autoCode.toStdString();
        EXPECT_EQ(fresh->edtCODE->text(), autoCode);
    }
}

// A changed code saved while the code box still has the focus is the card's code from then on:
// leaving the box afterwards asks nothing, and the screen keeps the code the database holds.
TEST_F(CustomCardTest, ACodeSavedFromItsBoxIsNotAskedAboutWhenTheBoxIsLeft)
{
    const qint64 id = insert(QStringLiteral("INSERT INTO tblprovince SET CODE='KEEP1', NAME='Hà Giang'"));
    auto card = open(ctProvince, id);
    card->edtCODE->setText(QStringLiteral("KEEP2"));
    // Clicking from code does not move the keyboard focus, so as far as the code box knows it has
    // not been left yet. That is the state the rest of the test depends on.
    save(*card);
    ASSERT_EQ(Scalar(QStringLiteral("SELECT CODE FROM tblprovince WHERE ID = %1").arg(id)).toString(), QStringLiteral("KEEP2"));
    sink.clear();
    sink.answer(7);   // No, had "Bạn thực sự muốn thay đổi mã?" been asked
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // The card is not shown here, so no real focus change could happen; the event is handed to the
    // box directly. sendEvent returns after the box has handled it, and the checks can follow at
    // once.
    QApplication::sendEvent(card->edtCODE, &out);
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    EXPECT_EQ(card->edtCODE->text(), QStringLiteral("KEEP2"));
}

// The save consists of several statements, and the later one fails after the province row has been
// inserted. Row, transaction and form must all be as if the save had not been tried, so that the
// user can simply press save again.
TEST_F(CustomCardTest, SaveRefusedHalfWayLeavesNoRowAndTheCardAsTyped)
{
    auto card = open(ctProvince, 0);
    card->edtCODE->setText(QStringLiteral("HALF1"));
    card->edtNAME->setText(kTricky);
    // The second statement of the save hits a name that exists: the server refuses it, and its
    // message quotes the program account's password, which must not be shown.
    const QString password = ProgramAccount().Password;
    // IGNORE lets the row be there already, so the name exists after this line in either case. The
    // plain INSERT set as the failing statement is then sure to collide with it.
    Exec(QStringLiteral("INSERT IGNORE INTO tblunit (NAME) VALUES ('%1')").arg(password));
    card->failingStatement = QStringLiteral("INSERT INTO tblunit (NAME) VALUES ('%1')").arg(password);
    save(*card);

    EXPECT_EQ(count(QStringLiteral("tblprovince"), QStringLiteral("CODE = 'HALF1'")), 0);
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().flags, 0x4010u);
    EXPECT_TRUE(sink.last().text.contains(QStringLiteral("Duplicate entry '***'"))) << sink.last().text.toStdString();
    EXPECT_FALSE(sink.last().text.contains(password));
    // A transaction left open here would also block the next try: the card refuses to save while
    // its connection is in one, as the following test shows.
    EXPECT_FALSE(cnn().InTransaction());
    // The card stays changed and new, so the next save inserts. Had it switched to edit mode, that
    // save would look for a row that was rolled back.
    EXPECT_TRUE(card->IsDirty());
    EXPECT_FALSE(card->IsEdit());
    EXPECT_EQ(card->edtNAME->text(), kTricky);
    EXPECT_EQ(card->edtCODE->text(), QStringLiteral("HALF1"));
    EXPECT_EQ(card->CountSaved, 0);
    EXPECT_TRUE(card->CardRecord()->RecordButton()->isEnabled());

    // Once the cause is gone the same card saves, once.
    card->failingStatement.clear();
    save(*card);
    EXPECT_EQ(count(QStringLiteral("tblprovince"), QStringLiteral("CODE = 'HALF1'")), 1);
}

// Two refusals that come before a statement is sent: one for the state of the connection, one for
// the rights given to the card. Its count of writes shows that the save routine did not get that
// far.
TEST_F(CustomCardTest, SaveIsRefusedWhileATransactionIsOpenOrWithoutTheRight)
{
    auto card = open(ctProvince, 0);
    card->edtCODE->setText(QStringLiteral("BUSY1"));
    card->edtNAME->setText(QStringLiteral("Bắc Kạn"));
    cnn().StartTransaction();
    save(*card);
    // The transaction is ended before the first fatal check. A failed ASSERT leaves the test at
    // once, and the tests after it use the same connection.
    cnn().Rollback();
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Transaction đang làm việc. Bạn đợi vài giây rồi thực hiện lại lệnh."));
    // The write counter is the telling check here. A row inserted inside the transaction would
    // have vanished with the rollback anyway, so counting rows could not show whether the card had
    // tried.
    EXPECT_EQ(card->writes, 0);

    sink.clear();
    TQorCardDetails noInsert = details(ctProvince);
    noInsert.RightDetails.INSERT = false;
    // Built by hand because open() hands out full rights.
    CatalogCard refused;
    refused.construct(nullptr, &cnn(), nullptr, noInsert, false, 0);
    refused.edtNAME->setText(QStringLiteral("Bắc Kạn"));
    // The save routine is called directly, so the refusal must come from the check of the right
    // itself and not from a disabled button.
    refused.DoRecordProc([&] { return refused.DoRecordData(); }, true);
    ASSERT_EQ(sink.shown().size(), 1);
    // Compares the four bits under 0xF0 and leaves the others free: 16 passes, and so would
    // 0x4010, because 0x4010 & 0xF0 is 16.
    EXPECT_EQ(sink.last().flags & 0xF0u, 16u);
    EXPECT_EQ(refused.writes, 0);
    EXPECT_EQ(count(QStringLiteral("tblprovince"), QStringLiteral("CODE = 'BUSY1'")), 0);
}

TEST_F(CustomCardTest, CopyInsertsANewCardWithAFreshCode)
{
    const qint64 id = insert(QStringLiteral("INSERT INTO tblprovince SET CODE='CP1', NAME='Cao Bằng'"));
    auto card = open(ctProvince, id);
    card->CardButtons()->ClickButton(cbtNewEasy);
    EXPECT_FALSE(card->IsEdit());
    // With the id back at 0 and edit mode off, the following save inserts. If the old id stayed,
    // the copy would overwrite the row it was made from.
    EXPECT_EQ(card->GetCardID(), 0);
    const QString code = card->edtCODE->text();
    EXPECT_NE(code, QStringLiteral("CP1"));
    EXPECT_EQ(count(QStringLiteral("tblprovince"), QStringLiteral("CODE = '%1'").arg(code)), 0);
    // The copy gets a name of its own so that the two rows can be counted apart: one Cao Bằng left
    // as it was, and one new row under the fresh code.
    card->edtNAME->setText(QStringLiteral("Cao Bằng - Copy"));
    save(*card);
    EXPECT_EQ(count(QStringLiteral("tblprovince"), QStringLiteral("NAME = 'Cao Bằng'")), 1);
    EXPECT_EQ(count(QStringLiteral("tblprovince"), QStringLiteral("NAME = 'Cao Bằng - Copy' AND CODE = '%1'").arg(code)), 1);
}

// The same card is asked twice. After No the row and the card are still usable, which lets the
// second call go through with Yes.
TEST_F(CustomCardTest, DeleteAsksAndRemovesTheRow)
{
    const qint64 id = insert(QStringLiteral("INSERT INTO tblprovince SET CODE='DEL1', NAME='Tuyên Quang'"));
    auto card = open(ctProvince, id);
    sink.answer(7);
    EXPECT_FALSE(card->TranCard()->DoDelete());
    EXPECT_EQ(sink.last().text, QStringLiteral("Bạn có muốn xóa đối tượng này không?"));
    EXPECT_EQ(sink.last().flags, 52u);
    EXPECT_EQ(count(QStringLiteral("tblprovince"), QStringLiteral("ID = %1").arg(id)), 1);

    sink.answer(6);
    EXPECT_TRUE(card->TranCard()->DoDelete());
    EXPECT_EQ(count(QStringLiteral("tblprovince"), QStringLiteral("ID = %1").arg(id)), 0);
    EXPECT_EQ(card->ModalResult(), mrOk);
    // The deletion counts as a saved change although no save ran, so code that looks at CountSaved
    // to learn whether something was altered also notices a delete.
    EXPECT_EQ(card->CountSaved, 1);
    EXPECT_TRUE(card->edtNAME->text().isEmpty());
}

TEST_F(CustomCardTest, DeleteWithoutTheRightIsRefusedThroughEveryRoad)
{
    // The Delete button shows on every existing card; the right decides. Without DELETE, or
    // with DELETE but without EDIT (which takes DELETE with it), nothing is asked or deleted.
    const qint64 id = insert(QStringLiteral("INSERT INTO tblprovince SET CODE='NODEL1', NAME='Hà Giang'"));
    // One way of lacking the right to delete. The row is shared by both cases, so it has to
    // survive the first for the second to mean anything.
    struct Case
    {
        const char *what;
        bool edit, del;
    };
    for (const Case &c : {Case{"no DELETE", true, false}, Case{"DELETE without EDIT", false, true}}) {
        TQorCardDetails d = details(ctProvince);
        d.RightDetails.EDIT = c.edit;
        d.RightDetails.DELETE = c.del;
        CatalogCard card;
        card.construct(nullptr, &cnn(), nullptr, d, true, id);
        ASSERT_TRUE(card.CardButtons()->VisibleButtons().contains(cbtDelete)) << c.what;
        QAction *f8 = nullptr;
        for (QAction *action : card.actions())
            if (action->shortcut() == QKeySequence(Qt::Key_F8))
                f8 = action;
        // Fatal, because the F8 road below calls trigger() through this pointer.
        ASSERT_TRUE(f8) << c.what;
        // F8 clicks the button only when the bar enables it: it may say nothing at all.
        struct Road
        {
            const char *what;
            std::function<void()> run;
            bool speaks;
        };
        // The lambdas hold the card and the F8 action by reference, so the array is built anew
        // inside the loop, next to the card it works on.
        const Road roads[] = {
            {"the action handler", [&] { card.actDeleteExecute(); }, true},
            {"the handler itself",
             [&] {
                 // The handler reports through these two references. deleted starts as false, so a
                 // true afterwards could come from the handler alone.
                 bool isDefault = true, deleted = false;
                 card.DotrcarddetailsDelete(&card, isDefault, deleted);
                 EXPECT_FALSE(deleted);
             },
             true},
            {"F8", [&] { f8->trigger(); }, false},
            {"the command", [&] { EXPECT_FALSE(card.TranCard()->DoDelete()); }, true},
        };
        for (const Road &r : roads) {
            const char *road = r.what;
            // Cleared for each road, so that the count below belongs to this one and a message
            // from the road before cannot stand in for a missing one.
            sink.clear();
            sink.answer(6);   // a question, if one came, would be answered Yes
            r.run();
            EXPECT_EQ(count(QStringLiteral("tblprovince"), QStringLiteral("ID = %1").arg(id)), 1) << c.what << ", " << road;
            ASSERT_LE(sink.shown().size(), 1) << c.what << ", " << road;
            if (r.speaks)
                EXPECT_EQ(sink.shown().size(), 1) << c.what << ", " << road;
            // Reached by F8 too. That road may stay silent, but if it does speak the text must be
            // the refusal of the right and not the question whether to delete.
            if (!sink.shown().isEmpty()) {
                EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("Quyền của bạn không được thực hiện chức năng này.")))
                    << c.what << ", " << road << ": " << sink.last().text.toStdString();
            }
        }
    }
}

// One table of cases drives the guards that stop a delete before the question; the last part lets
// a delete run into the server's foreign key.
TEST_F(CustomCardTest, DeleteGuardsRefuseWithTheirMessages)
{
    const qint64 inactive = insert(QStringLiteral("INSERT INTO tblprovince SET CODE='INA1', NAME='Yên Bái', INACTIVE=1"));
    // This country is held by the province inserted next, which makes it a row the server will not
    // delete.
    const qint64 country = insert(QStringLiteral("INSERT INTO tblcountry SET NAME='Lào'"));
    insert(QStringLiteral("INSERT INTO tblprovince SET CODE='VT1', NAME='Viêng Chăn', COUNTRY_ID=%1").arg(country));

    struct Case
    {
        const char *what;
        TQorCardType kind;
        qint64 id;
        // Company and user stand for who is logged in. They let one row meet different guards:
        // company 1 seen from company 1 is one's own, seen from company 2 it is the only one left;
        // user 1 seen by user 99 works the same way.
        int companyId;
        int userId;
        QString message;
    };
    const QList<Case> cases{
        {"an inactive card", ctProvince, inactive, 1, 1,
         QStringLiteral("Đối tượng này đang ở chế độ ngừng hoạt động nên không thể xóa.")},
        {"the company one works in", ctCompany, 1, 1, 1,
         QStringLiteral("Bạn không thể xóa tự xóa công ty của mình. Muốn xóa bạn hãy đăng nhập bằng tài khoản của "
                        "công ty khác.")},
        {"the only company", ctCompany, 1, 2, 1, QStringLiteral("Bạn không thể xóa công ty duy nhất.")},
        {"a group one belongs to", ctGroup, 28, 1, 1,
         QStringLiteral("Bạn không thể xóa tự xóa nhóm mà mình nằm trong nó.")},
        {"oneself", ctUser, 1, 1, 1, QStringLiteral("Bạn không thể xóa tự xóa chính mình.")},
        {"the only user", ctUser, 1, 1, 99, QStringLiteral("Bạn không thể xóa tài khoản duy nhất.")},
    };
    for (const Case &c : cases) {
        sink.clear();
        CurrentCompanyID = c.companyId;
        UserDetails.UserID = c.userId;
        auto card = open(c.kind, c.id);
        // Drops whatever opening the card may have shown, so the single message counted below is
        // the one from the delete.
        sink.clear();
        // No answer is prepared, and exactly one message is expected. The guard must therefore
        // speak instead of the question, not after it.
        EXPECT_FALSE(card->TranCard()->DoDelete()) << c.what;
        ASSERT_EQ(sink.shown().size(), 1) << c.what;
        EXPECT_EQ(sink.last().text, c.message) << c.what;
        EXPECT_EQ(sink.last().flags, 16u) << c.what;
    }
    EXPECT_EQ(count(QStringLiteral("tblprovince"), QStringLiteral("ID = %1").arg(inactive)), 1);

    // A row other tables use: the explanation, a rule, then the server's own words.
    CurrentCompanyID = 1;
    // The last case left user 99 logged in, so the working identity is put back before the next
    // card is opened.
    UserDetails.UserID = 1;
    auto card = open(ctCountry, country);
    sink.clear();
    sink.answer(6);
    EXPECT_FALSE(card->TranCard()->DoDelete());
    // The first message is the question, answered Yes; the second is the failure. No guard stops
    // this card, and it is the server that refuses.
    ASSERT_EQ(sink.shown().size(), 2);
    const QString shown = sink.last().text;
    const QString head = QStringLiteral("Đối tượng này không xóa được vì nó đã tham gia ít nhất một lần vào các "
                                        "sổ/table khác. Để xóa thành công, bạn cần phải xóa các đối tượng có liên "
                                        "quan đến nó trước.\r\n--------------------------------\r\n"
                                        "#23000Cannot delete or update a parent row:");
    // Compared by its beginning, since the rest of the server's text goes into details of the
    // table. The name of the foreign key is looked for separately.
    EXPECT_TRUE(shown.startsWith(head)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("FK_tblprovince_tblcountry_ID")));
    EXPECT_EQ(sink.last().flags, 0x4010u);
    EXPECT_EQ(count(QStringLiteral("tblcountry"), QStringLiteral("ID = %1").arg(country)), 1);
}

// Shows that the two ways out differ: the close action asks about unsaved changes, the close
// button drops them.
TEST_F(CustomCardTest, ClosingAsksOnlyThroughEscAndApplyKeepsEditing)
{
    const qint64 id = insert(QStringLiteral("INSERT INTO tblprovince SET CODE='CL1', NAME='Lạng Sơn'"));
    auto card = open(ctProvince, id);
    card->show();
    card->edtNAME->setText(QStringLiteral("Lạng Sơn mới"));

    // Esc asks; Cancel keeps the card open and unsaved.
    sink.answer(2);
    card->actCloseExecute();
    ASSERT_EQ(sink.shown().size(), 1);
    // The title in the question still carries the name as loaded, although the edit already holds
    // the new one.
    EXPECT_EQ(sink.last().text, QStringLiteral("\"DANH MỤC TỈNH [Lạng Sơn]\" có sự thay đổi, bạn có muốn lưu không?"));
    EXPECT_EQ(sink.last().flags, 35u);
    EXPECT_TRUE(card->isVisible());

    // The close button closes a changed card without a question.
    sink.clear();
    card->CardRecord()->CloseButton()->click();
    EXPECT_TRUE(sink.shown().isEmpty());
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM tblprovince WHERE ID = %1").arg(id)).toString(),
              QStringLiteral("Lạng Sơn"));

    // A failed apply leaves the card editing.
    auto fresh = open(ctProvince, 0);
    fresh->edtCODE->setText(QStringLiteral("AP1"));
    fresh->edtNAME->setText(QStringLiteral("Bắc Giang"));
    fresh->failingStatement = QStringLiteral("SELECT * FROM no_such_table");
    EXPECT_FALSE(fresh->DoApply());
    // After a failed apply the card reports edit mode although it has no row, whereas a plain save
    // that fails leaves a new card as new. Code that reads IsEdit after a failure has to allow for
    // both.
    EXPECT_TRUE(fresh->IsEdit());
    EXPECT_EQ(count(QStringLiteral("tblprovince"), QStringLiteral("CODE = 'AP1'")), 0);
}

TEST_F(CustomCardTest, ScreenshotOfAnExistingCard)
{
    const qint64 id = insert(QStringLiteral("INSERT INTO tblprovince SET CODE='SS1', NAME='Thừa Thiên Huế'"));
    auto card = open(ctProvince, id);
    card->show();
    card->edtNAME->setText(QStringLiteral("Thừa Thiên - Huế"));
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    // Saving a picture does not create missing folders, so the path is made first. mkpath also
    // succeeds when the folder exists, which allows repeated runs.
    QDir().mkpath(folder.path());
    EXPECT_TRUE(card->grab().save(folder.filePath(QStringLiteral("catalog-card.png"))));
}

TEST_F(CustomCardTest, HelpAndShortcuts)
{
    auto card = open(ctProvince, 0);
    card->TranCard()->DoHelp();
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().flags, 64u);
    const QStringList lines = sink.last().text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines.first(), QStringLiteral("+ Thao tác xóa trong danh sách (lưới), nhấn phím DELETE để xóa một ô chọn; "
                                            "nhấn CTRL + DELETE để xóa cả dòng."));
    EXPECT_EQ(lines.last(), QStringLiteral("+ F4 : Ở các điều khiển mở màn hình quản trị danh sách đối tượng để thực "
                                           "hiện nhiều chức năng hơn."));
    QStringList keys;
    for (QAction *action : card->actions())
        keys << action->shortcut().toString(QKeySequence::PortableText);
    // Portable key names are compared, so the result does not depend on the platform's or
    // language's spelling. Further shortcuts on the card would not fail the test.
    for (const char *key : {"F3", "F7", "F2", "F8", "F5", "F9", "F1", "Ctrl+Return", "Esc"})
        EXPECT_TRUE(keys.contains(QString::fromLatin1(key))) << key;
}

} // namespace

// ------------------------------------------------------------------------------------------------
// The details launcher with real cards

#include "framework/QorCardListHost.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "platform/ui/ModalRunner.h"

namespace {

// A modeless list that keeps one card form per class, as the catalog list does.
class KeepingList : public TfrmQorForm, public TQorCardListHost
{
public:
    void SetListCardID(qint64 AID) override { listCardID = AID; }
    void RefreshToCard(qint64 AID, bool) override { refreshedTo = AID; }
    void RefreshAfterDelete() override {}
    bool ListNotShowModal() const override { return true; }
    // Matches the exact class: a form of a derived class is not returned. Null tells the launcher
    // that there is no form to reuse.
    TfrmQorForm *GetChildForm(TQorFormClass AClass) override
    {
        for (TfrmQorForm *f : children)
            if (f && f->metaObject() == AClass)
                return f;
        return nullptr;
    }
    void AddChildForm(TfrmQorForm *AForm) override { children.append(AForm); }

    // Guarded pointers, since the list does not own these forms. One that is deleted elsewhere
    // turns into null, which the search above skips.
    QList<QPointer<TfrmQorForm>> children;
    qint64 listCardID = 0;
    qint64 refreshedTo = 0;
};

TEST_F(CustomCardTest, DetailsLauncherWithoutAClassOpensNothing)
{
    TQorCustomCardDetailsForm launcher(nullptr, nullptr, &cnn(), nullptr, details(ctProvince), false, 0);
    bool asked = false;
    // The hook is called but leaves the class empty. The flag separates this from a launcher that
    // gave up without asking.
    launcher.OnGetFormCardClass = [&](QObject *, TQorFormClass &cls) {
        asked = true;
        cls = nullptr;
    };
    EXPECT_FALSE(launcher.Execute(nullptr, false, false, false));
    EXPECT_TRUE(asked);
    EXPECT_EQ(launcher.Form(), nullptr);
}

TEST_F(CustomCardTest, ModalCardSavedThenCancelledCountsAsChosen)
{
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner scopedRunner(runner);
    // The script is prepared before Execute, because a modal run gives control back only after the
    // dialog has ended. The runner carries it out in place of the user.
    runner.then([](QDialog &dialog) {
        auto &card = dynamic_cast<CatalogCard &>(dialog);
        card.edtCODE->setText(QStringLiteral("MOD1"));
        card.edtNAME->setText(QStringLiteral("Phú Thọ"));
        card.CardRecord()->RecordButton()->click();
        // Saving a new card leaves it open, so it has to be closed as well. The close button alone
        // would mean not chosen; the one save before it makes Execute return true.
        card.CardRecord()->CloseButton()->click();
    });
    TQorCustomCardDetailsForm launcher(nullptr, nullptr, &cnn(), nullptr, details(ctProvince), false, 0);
    launcher.OnGetFormCardClass = [](QObject *, TQorFormClass &cls) { cls = &CatalogCard::staticMetaObject; };
    EXPECT_TRUE(launcher.Execute(nullptr, false, false, false));
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    const QVariant id = Scalar(QStringLiteral("SELECT ID FROM tblprovince WHERE CODE = 'MOD1'"));
    ASSERT_TRUE(id.isValid());
    EXPECT_EQ(launcher.CountSaved(), 1);
    EXPECT_EQ(launcher.CardDetails.ID, id.toInt());
    EXPECT_EQ(launcher.CardDetails.NAME, QStringLiteral("Phú Thọ"));
    EXPECT_EQ(launcher.Form(), nullptr);

    // Cancelled without a save: not chosen.
    runner.then([](QDialog &dialog) { dynamic_cast<CatalogCard &>(dialog).CardRecord()->CloseButton()->click(); });
    TQorCustomCardDetailsForm untouched(nullptr, nullptr, &cnn(), nullptr, details(ctProvince), false, 0);
    // The class comes in as the last argument here, where the launcher above got it from its hook.
    // Both ways lead to the same form.
    EXPECT_FALSE(untouched.Execute(nullptr, false, false, false, {}, &CatalogCard::staticMetaObject));
}

TEST_F(CustomCardTest, ModelessListReusesItsOpenCardOfTheClass)
{
    const qint64 first = insert(QStringLiteral("INSERT INTO tblprovince SET CODE='RU1', NAME='Hòa Bình'"));
    const qint64 second = insert(QStringLiteral("INSERT INTO tblprovince SET CODE='RU2', NAME='Ninh Bình'"));
    KeepingList list;
    // The list is given both as owner and as host, so the launcher can ask it for an open form of
    // the class before creating one.
    TQorCustomCardDetailsForm launcher(&list, &list, &cnn(), nullptr, details(ctProvince), true, first);
    QList<bool> created;
    const TProcBeforeShowForm before = [&](QWidget *, bool justCreated) { created << justCreated; };
    ASSERT_TRUE(launcher.Execute(nullptr, false, true, false, before, &CatalogCard::staticMetaObject));
    TfrmQorForm *form = launcher.Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("DANH MỤC TỈNH [Hòa Bình]"));

    launcher.CardID = second;
    ASSERT_TRUE(launcher.Execute(nullptr, false, true, false, before, &CatalogCard::staticMetaObject));
    EXPECT_EQ(launcher.Form(), form);
    EXPECT_EQ(list.children.size(), 1);
    // The flags show one creation followed by one reuse. The extra parentheses keep the macro from
    // splitting the braces at the comma.
    EXPECT_EQ(created, (QList<bool>{true, false}));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("DANH MỤC TỈNH [Ninh Bình]"));
    EXPECT_EQ(static_cast<CatalogCard *>(form)->edtCODE->text(), QStringLiteral("RU2"));

    // A save tells the list which card to show.
    auto *card = static_cast<CatalogCard *>(form);
    card->edtNAME->setText(QStringLiteral("Ninh Bình mới"));
    card->CardRecord()->RecordButton()->click();
    EXPECT_EQ(list.listCardID, second);
    EXPECT_EQ(list.refreshedTo, second);
    // Deleted while the list and the launcher still exist; the list's guarded pointer becomes null
    // instead of dangling.
    delete form;
}

// A lookup opens the registered catalog list to choose from and takes the card chosen there. A lookup over a connection lets the list read the catalog; one holding only its own rows
// hands them to the list.
TEST_F(CustomCardTest, ALookupChoosesItsCardFromTheCatalogList)
{
    const qint64 id = insert(QStringLiteral("INSERT INTO tblprovince SET CODE='LK1', NAME='Lai Châu'"));
    RegisterCoreCardList();
    ASSERT_NE(DefaultCardListLauncher(), nullptr);

    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner scopedRunner(runner);
    // Starts at -1 so that a script that did not run cannot be taken for a list with no rows.
    int rowsShown = -1;
    auto choose = [&](qint64 wanted) {
        // The wanted id is copied into the script because choose() has returned by the time it
        // runs. The row count is held by reference, as the test reads it after Execute.
        runner.then([&rowsShown, wanted](QDialog &dialog) {
            auto &list = dynamic_cast<TfrmCoreCardList &>(dialog);
            rowsShown = list.grd->DataRowCount();
            // Selecting takes the row the list stands on, so the record is found first. A failure
            // here leaves just the script, and the checks after Execute still run.
            ASSERT_TRUE(list.FindRecord(int(wanted)));
            bool useDefault = true;
            list.DoSelectCommand(nullptr, useDefault);
        });
    };

    TQorEdit edit;
    TQorSQLLookup &lookup = *edit.SQLLookup();
    lookup.SetConnection(&cnn());
    lookup.SetCardType(ctProvince);
    lookup.SetEnableSQLLookup(true);
    choose(id);
    EXPECT_TRUE(lookup.Execute(nullptr, QString(), false));
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    EXPECT_GT(rowsShown, 0); // read from the catalog; the province is among them (found above)
    EXPECT_EQ(edit.CardDetails().ID, id);
    EXPECT_EQ(lookup.CardDetails.NAME, QStringLiteral("Lai Châu"));

    // Rows of its own, no connection: the list shows exactly those.
    dac::DataSet rows;
    // Fields come first, then the rows that follow their order, and the set is opened last. It is
    // declared before the lookup that points to it, so it is destroyed after it.
    rows.AddField(QStringLiteral("ID"), dac::FieldType::Integer);
    rows.AddField(QStringLiteral("NAME"), dac::FieldType::String);
    rows.AppendRow({7, QStringLiteral("Kho chính")});
    rows.AppendRow({9, QStringLiteral("Kho phụ")});
    rows.SetActive(true);
    TQorEdit own;
    TQorSQLLookup &ownLookup = *own.SQLLookup();
    ownLookup.UpdateCardType(ctStock);
    ownLookup.CardDetails.TABLENAME = QStringLiteral("tblstock");
    ownLookup.SetLinkQuery(&rows);
    ownLookup.SetSQL(QStringLiteral("select ID, NAME from the rows"));
    ownLookup.SetEnableSQLLookup(true);
    choose(9);
    EXPECT_TRUE(ownLookup.Execute(nullptr, QString(), false));
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    // Exactly the two rows handed over. A list that had read the stock table instead could show
    // another number, and choosing id 9 would not have to give Kho phụ.
    EXPECT_EQ(rowsShown, 2);
    EXPECT_EQ(own.CardDetails().ID, 9);
    EXPECT_EQ(ownLookup.CardDetails.NAME, QStringLiteral("Kho phụ"));
}

} // namespace
