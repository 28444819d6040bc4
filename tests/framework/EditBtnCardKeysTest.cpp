// F2 and F3 in a lookup edit with button open the card of the chosen province, or a new one, on a
// database made from the template: only for a user whose groups grant the catalog's right, and the
// saved card shows in the edit afterwards.
#include "CatalogCard.h"

#include "controls/QorEditBtn.h"
#include "framework/QorCardRecord.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "support/TemplateDatabase.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Opened once for the suite and shared by its tests, so what a test saves stays for those after
// it: the F2 test renames HGX and the F3 test adds LCX.
std::unique_ptr<TQorConnection> gEditBtnCardKeysCnn;

// The provinces' rights are guarded by command 18; the cashier's group may view and edit them
// but not add any.
constexpr int kCashier = 41;

// Every test gets a fresh form with one lookup edit, on a database made once for the suite.
// SetUp() signs nobody in, so a test calls SignIn() before it presses a key; the scripted runner
// and the recording sink then take the user's place at cards and messages.
class EditBtnCardKeysTest : public qortest::DatabaseFixture
{
public:
    // The template is built before the inserts, which need its tables. The rows form a chain: user
    // 41 is in group 41, and that group's row for command 18 holds VIEW 1, INSERT 0, EDIT 1, which
    // lets the cashier through on F2 and stops him on F3.
    static void SetUpTestSuite()
    {
        DatabaseFixture::SetUpTestSuite();
        gEditBtnCardKeysCnn = qortest::OpenQorConnection(Params());
        qortest::BuildCompanyTemplate(*gEditBtnCardKeysCnn);
        Exec(QStringLiteral("INSERT INTO tblgroup (ID, NAME, TIMETOLOCKTRANS) VALUES (41, 'Thu ngân', -1)"));
        Exec(QStringLiteral("INSERT INTO tblemployee (ID, NAME) VALUES (41, 'Lan')"));
        Exec(QStringLiteral("INSERT INTO tbluser (ID, NAME, EMPLOYEE_ID) VALUES (41, 'thu.ngan', 41)"));
        Exec(QStringLiteral("INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (41, 41)"));
        // INSERT is a reserved word in SQL, so the column of that name needs its backquotes.
        Exec(QStringLiteral("INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, VIEW, `INSERT`, EDIT) "
                            "VALUES (41, 18, 1, 0, 1)"));
        // The cashier made this card himself: the card base lets a user change only his own.
        Exec(QStringLiteral("INSERT INTO tblprovince (CODE, NAME, USER_ID, CREATEDTIME, ACCESSTIME) "
                            "VALUES ('HGX', 'Hà Giang', 41, NOW(), NOW())"));
    }
    static void TearDownTestSuite()
    {
        gEditBtnCardKeysCnn.reset();
        DatabaseFixture::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        // The signed-in user and the company are globals, saved here and put back in TearDown() so
        // that later tests don't inherit them.
        savedUser = UserDetails;
        savedCompany = CurrentCompanyID;
        CurrentCompanyID = 1;
        form.resize(420, 80);
        edit = new TQorEditBtn(&form);
        edit->setGeometry(20, 20, 300, 24);
        TQorSQLLookup &lookup = *edit->SQLLookup();
        lookup.SetConnection(gEditBtnCardKeysCnn.get());
        lookup.SetCardType(ctProvince);
        lookup.SetEnableSQLLookup(true);
        // Names the form class for the card; the tests rely on it when they cast the opened dialog
        // to CatalogCard.
        launcher.OnGetFormCardClass = [](QObject *, TQorFormClass &cls) { cls = &CatalogCard::staticMetaObject; };
        lookup.CardDetailsForm = &launcher;
        form.show();
        QApplication::setActiveWindow(&form);
        edit->setFocus();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        UserDetails = savedUser;
        CurrentCompanyID = savedCompany;
    }

    static void SignIn(int AUserID, bool AAdmin)
    {
        UserDetails = TQorUserDetails();
        UserDetails.UserID = AUserID;
        UserDetails.UserName = AAdmin ? QStringLiteral("admin") : QStringLiteral("thu.ngan");
        UserDetails.IsAdmin = AAdmin;
    }
    static qint64 ProvinceID(const QString &ACode)
    {
        return Scalar(QStringLiteral("SELECT ID FROM tblprovince WHERE CODE = '%1'").arg(ACode)).toLongLong();
    }

    // The order of these members matters: they are destroyed from last to first, so each scoped
    // object goes before the sink or runner it refers to, and the form, which owns the edit, goes
    // before the launcher that the edit's lookup points to.
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scopedSink{sink};
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner scopedRunner{runner};
    TQorCustomCardDetailsForm launcher;
    TfrmQorForm form;
    TQorEditBtn *edit = nullptr;
    TQorUserDetails savedUser;
    int savedCompany = 0;
};

TEST_F(EditBtnCardKeysTest, F2OpensTheShownCardWithTheUsersRightsAndShowsItSaved)
{
    SignIn(kCashier, false);
    edit->SQLLookup()->SetID(ProvinceID(QStringLiteral("HGX")));
    ASSERT_EQ(edit->text(), QStringLiteral("Hà Giang"));
    TQorRightDetails rightsInCard;
    // Queued before the key press, because the step has to be ready when the card opens. It fills
    // rightsInCard by reference, and a dialog of another class makes the cast throw std::bad_cast.
    runner.then([&](QDialog &dialog) {
        auto &card = dynamic_cast<CatalogCard &>(dialog);
        rightsInCard = card.CardDetails().RightDetails;
        EXPECT_EQ(card.edtNAME->text(), QStringLiteral("Hà Giang"));
        card.edtNAME->setText(QStringLiteral("Hà Giang mới"));
        card.CardRecord()->RecordButton()->click();
        card.CardRecord()->CloseButton()->click();
    });
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    EXPECT_EQ(runner.opened(), 1);
    EXPECT_TRUE(rightsInCard.VIEW && rightsInCard.EDIT);
    EXPECT_FALSE(rightsInCard.INSERT);
    // The new name is looked for in the table and in the edit, since a lookup that kept its old
    // text would pass the first check alone.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM tblprovince WHERE CODE = 'HGX'")).toString(),
              QStringLiteral("Hà Giang mới"));
    EXPECT_EQ(edit->text(), QStringLiteral("Hà Giang mới"));
    EXPECT_EQ(edit->SQLLookup()->CardDetails.ID, ProvinceID(QStringLiteral("HGX")));
    EXPECT_TRUE(sink.shown().isEmpty());
}

TEST_F(EditBtnCardKeysTest, F3WithoutTheInsertRightIsRefused)
{
    SignIn(kCashier, false);
    QTest::keyClick(edit, Qt::Key_F3);
    EXPECT_EQ(runner.opened(), 0);
    // Ends the test here when no message came, as last() would have nothing to read.
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("Quyền của bạn không được thực hiện chức năng này.")));
}

TEST_F(EditBtnCardKeysTest, F3OpensANewCardAndTheEditShowsItOnceSaved)
{
    // The cashier has no INSERT right, so the administrator opens the new card.
    SignIn(1, true);
    runner.then([](QDialog &dialog) {
        auto &card = dynamic_cast<CatalogCard &>(dialog);
        EXPECT_TRUE(card.edtNAME->text().isEmpty());
        card.edtCODE->setText(QStringLiteral("LCX"));
        card.edtNAME->setText(QStringLiteral("Lào Cai"));
        card.CardRecord()->RecordButton()->click();
        card.CardRecord()->CloseButton()->click();
    });
    QTest::keyClick(edit, Qt::Key_F3);
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    const qint64 id = ProvinceID(QStringLiteral("LCX"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(edit->SQLLookup()->CardDetails.ID, id);
    EXPECT_EQ(edit->text(), QStringLiteral("Lào Cai"));
}

} // namespace
