// The road from the login to the working session: a user who is not an administrator, of one
// group and one company; the failed upgrade's question; a sign-in that fails half way; the
// period and company changed after the sign-in; errors inside the main window's handlers.
#include "KeyTyping.h"
#include "LoginFixture.h"

#include "controls/QorEdit.h"
#include "db/QorCostItems.h"
#include "db/QorDBInfo.h"
#include "db/QorDBUtils.h"
#include "db/QorPasswords.h"
#include "framework/QorCardRecord.h"
#include "util/QorMessageTypes.h"
#include "db/QorTypes.h"
#include "framework/QorForm.h"
#include "platform/core/Secrets.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/WinMessages.h"
#include "shell/QorCardChooser.h"
#include "shell/QorConnectToServer.h"
#include "shell/QorDataMod.h"
#include "shell/QorMainForm.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStartup.h"
#include "shell/QorStatusProgressPanel.h"
#include "platform/ini/IniFile.h"
#include "shell/QorSysInfo.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace shelltest;

namespace {

// These two literals repeat the row of user 50 in the SQL of SetUpTestSuite, and the masking check
// of the first test spells the password out again, so the places have to change together.
const QString kClerk = QStringLiteral("thu-ngan");
const QString kClerkPassword = QStringLiteral("mk-dung-123");

// Group 95 has one company (2) and one stock; its user is the clerk, linked to an employee.
class LoginRoadTest : public LoginFixture
{
public:
    // Hides the base class's static method of the same name, so it calls that one itself, and does
    // so first because the INSERTs expect the tables to exist. The rows are added once and shared
    // by the tests below, which is why a test that alters shared rows or renames a table puts it
    // back at its end.
    static void SetUpTestSuite()
    {
        LoginFixture::SetUpTestSuite();
        // The tblcardcard rows carry the links: user 50 belongs to group 95, group 95 to company
        // 2, and stock 60 to groups 95 and 96. Company 3 is linked to no group here, so the clerk
        // must not be offered it, while the administrator picks it later. Period 2 is inserted as
        // locked, which the status bar text of the period test relies on.
        Exec(QStringLiteral(
            "INSERT INTO tblcompany (ID, NAME, CODE, CURRENCY_ID, PERIOD_ID) VALUES"
            " (2, 'Chi nhánh Đà Nẵng', 'DN', 1, 1), (3, 'Chi nhánh Huế', 'HUE', 1, 1);"
            "INSERT INTO tblgroup (ID, NAME, INACTIVE) VALUES (95, 'Nhóm bán hàng', 0);"
            "INSERT INTO tblemployee (ID, CODE, LASTNAME, NAME) VALUES (70, 'NV70', 'Trần', 'Bình');"
            "INSERT INTO tbluser (ID, NAME, PASSWORD, EMPLOYEE_ID, INACTIVE) VALUES (50, 'thu-ngan', 'mk-dung-123', 70, 0);"
            "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (50, 95);"
            "INSERT INTO tblstock (ID, NAME, CODE) VALUES (60, 'Kho Đà Nẵng', 'K60');"
            "INSERT INTO tblcardcard (TABLENAME, CARD_ID, COMPANY_ID) VALUES ('tblgroup', 95, 2);"
            "INSERT INTO tblcardcard (TABLENAME, CARD_ID, GROUP_ID) VALUES ('tblstock', 60, 95);"
            "INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, `VIEW`, `MENU`) VALUES (95, 121, 1, 1), (95, 93, 1, 1);"
            "INSERT INTO tblperiod (ID, NAME, CODE, `DATE`, MONTHS, ISLOCKED) VALUES"
            " (2, 'Năm 2026', '2026', '2026-01-01', 12, 1);"
            // Group 96 was saved without a company; its user is the storekeeper.
            "INSERT INTO tblgroup (ID, NAME, INACTIVE) VALUES (96, 'Nhóm thủ kho', 0);"
            "INSERT INTO tbluser (ID, NAME, PASSWORD, INACTIVE) VALUES (51, 'thu-kho', 'mk-kho-456', 0);"
            "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (51, 96);"
            "INSERT INTO tblcardcard (TABLENAME, CARD_ID, GROUP_ID) VALUES ('tblstock', 60, 96);"
            "INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, `VIEW`, `MENU`) VALUES (96, 121, 1, 1)"));
    }

protected:
    // Signing in leaves state in globals that outlive a test. The three ID lists are emptied here
    // so that the next test does not start with the rights of the previous user.
    void TearDown() override
    {
        // The window works on the data module's connection, so it is destroyed before the base
        // class does its own cleaning up.
        frmMainOwned.reset();
        LoginFixture::TearDown();
        UserGroupIDList.clear();
        UserCompanyIDList.clear();
        UserStockIDList.clear();
    }

    // Signs in through the dialog and puts a main window on the data module's connection.
    TfrmMain &signedInMain(const QString &user, const QString &password)
    {
        workInCompanyOne();
        startDataMod();
        // EXPECT and not ASSERT, because the fatal macros work only in functions that return void.
        // A failed sign-in is therefore recorded as a failure and the window is still built.
        EXPECT_EQ(attempt(serverText, user, password).result, 1);
        frmMainOwned = std::make_unique<TfrmMain>();
        frmMainOwned->SetConnection(DataMod->cnn);
        frmMainOwned->show();
        return *frmMainOwned;
    }

    // Returns the texts of the rows a user would see, leaving out those hidden by the search. If
    // the chooser has no such list, the loop does not run and the result is empty, so the caller's
    // comparison fails instead of the test crashing.
    static QStringList rowsOf(QDialog &chooser)
    {
        QStringList rows;
        auto *list = chooser.findChild<QListWidget *>(QStringLiteral("lstRows"));
        for (int i = 0; list && i < list->count(); ++i)
            if (!list->item(i)->isHidden())
                rows << list->item(i)->text();
        return rows;
    }

    // Types into the chooser's search box and presses Enter.
    static void typeAndChoose(QDialog &chooser, const QString &text)
    {
        // When the box is not found, ASSERT_TRUE leaves this helper only. The calling step goes
        // on, with the failure recorded and nothing typed.
        auto *search = chooser.findChild<QLineEdit *>(QStringLiteral("edtSearch"));
        ASSERT_TRUE(search);
        typeText(search, text);
        // The key goes to the search box itself, where the typing left off, so this also checks
        // that Enter in the box confirms the choice without moving to the list or a button.
        QTest::keyClick(search, Qt::Key_Return);
    }

    // Kept in the fixture so that the reference returned by signedInMain stays valid until
    // TearDown. A second call in one test would destroy the first window and leave the earlier
    // reference dangling.
    std::unique_ptr<TfrmMain> frmMainOwned;
};

} // namespace

// Runs the whole program start with two scripted dialogs, first the login and then the company
// chooser. The session is read in the callback that receives the main window, and the checks
// follow after RunQorvelmar has returned.
TEST_F(LoginRoadTest, AClerkStartsInTheOnlyCompanyOfHisGroupWithHisEmployee)
{
    QStringList offered;
    ui::ScriptedModalRunner runner;
    runner
        .then([](QDialog &dialog) {
            auto &form = static_cast<TfrmConnectToServer &>(dialog);
            form.edtUser->setText(kClerk);
            form.edtPass->setText(kClerkPassword);
            form.cmdConnect->click();
        })
        .then([&offered](QDialog &chooser) {
            offered = rowsOf(chooser);
            // Enter without typing takes the row the chooser offers first. With a single row that
            // has to be company 2.
            QTest::keyClick(chooser.findChild<QLineEdit *>(QStringLiteral("edtSearch")), Qt::Key_Return);
        });
    ui::ScopedModalRunner inUse(runner);
    // Holds copies of the globals and of the panel's text. The window is handed over in the
    // callback, so its widgets are read there and not after the run.
    struct
    {
        QVariant company, companyName, user, group, employee, employeeName;
        int currentCompany = 0;
        QString companyPanel;
    } seen;
    const TQorStartupOptions o = startOptions([&seen](TfrmMain &main) {
        seen.company = SessionInfo[lrCompanyID];
        seen.companyName = SessionInfo[lrCompanyName];
        seen.user = SessionInfo[lrUserName];
        seen.group = SessionInfo[lrGroupName];
        seen.employee = SessionInfo[lrEmployeeID];
        seen.employeeName = SessionInfo[lrEmployeeName];
        seen.currentCompany = CurrentCompanyID;
        seen.companyPanel = main.ProgressPanel()->text();
    });
    EXPECT_EQ(RunQorvelmar(o), 0);
    // The runner collects its complaints instead of stopping the test, so they have to be looked
    // at here, and the joined texts tell which step went wrong.
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(offered, QStringList{QStringLiteral("Chi nhánh Đà Nẵng")});
    EXPECT_EQ(seen.company.toInt(), 2);
    // The working company is kept twice, in the session record and in the global CurrentCompanyID.
    // Both have to name company 2, or code reading one would disagree with code reading the other.
    EXPECT_EQ(seen.currentCompany, 2);
    EXPECT_EQ(seen.companyName.toString(), QStringLiteral("Chi nhánh Đà Nẵng"));
    EXPECT_EQ(seen.companyPanel, QStringLiteral("Chi nhánh Đà Nẵng"));
    EXPECT_EQ(seen.user.toString(), kClerk);
    EXPECT_EQ(seen.group.toString(), QStringLiteral("Nhóm bán hàng"));
    EXPECT_EQ(seen.employee.toInt(), 70);
    // The full name is put together from LASTNAME, a space and NAME of employee 70.
    EXPECT_EQ(seen.employeeName.toString(), QStringLiteral("Trần Bình"));
    // His group has a stock: no warning; the password that signed in is kept out of messages.
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    EXPECT_EQ(qor::Secrets::mask(QStringLiteral("mật khẩu mk-dung-123")), QStringLiteral("mật khẩu ***"));
}

// The template's administrator signs in without a password: he is asked to set one. Yes opens
// the password card, where the password typed is stored (as its hash); No, also what Enter
// answers, goes on with the password still empty.
TEST_F(LoginRoadTest, AnAdministratorWithoutAPasswordIsAskedToSetOne)
{
    const QString asked = QStringLiteral("Tài khoản quản trị \"admin\" chưa có mật khẩu nên ai cũng đăng nhập được.\r\nBạn có "
                                         "muốn đặt mật khẩu ngay bây giờ không?");
    // The Yes pass leaves a hash in the administrator's row, so the password is emptied again at
    // the top of the loop. Without that, the second pass would not reach the question.
    for (const int answer : {MsgType::kYes, MsgType::kNo}) {
        Exec(QStringLiteral("UPDATE tbluser SET PASSWORD = '' WHERE NAME = 'admin'"));
        workInCompanyOne();
        startDataMod();
        sink.clear();
        // The answer has to be set before the run, because the question comes up while
        // RunQorvelmar is still executing.
        sink.answer(answer);
        QString card;
        ui::ScriptedModalRunner runner;
        runner.then([](QDialog &dialog) {
            auto &login = static_cast<TfrmConnectToServer &>(dialog);
            login.edtUser->setText(QStringLiteral("admin"));
            login.edtPass->clear();
            QTest::mouseClick(login.cmdConnect, Qt::LeftButton);
        });
        // The password card is scripted for Yes only. In the No pass one dialog is expected, and
        // the count of opened dialogs below confirms that the card did not appear.
        if (answer == MsgType::kYes)
            runner.then([&card](QDialog &dialog) {
                card = dialog.metaObject()->className();
                auto *fresh = dialog.findChild<TQorEdit *>(QStringLiteral("edtNewPass"));
                auto *again = dialog.findChild<TQorEdit *>(QStringLiteral("edtReenterNewPass"));
                // Inside a lambda ASSERT_TRUE returns from the step alone, which keeps the null
                // pointers from being used below.
                ASSERT_TRUE(fresh && again);
                typeText(fresh, QStringLiteral("Quản-trị 1"));
                typeText(again, QStringLiteral("Quản-trị 1"));
                auto *bar = dialog.findChild<TQorCardRecord *>();
                ASSERT_TRUE(bar);
                // Saving goes through the button of the card's record bar, as a user would do it.
                // The dialog is closed afterwards so that its modal run ends and the start can go
                // on.
                QTest::mouseClick(bar->RecordButton(), Qt::LeftButton);
                dialog.close();
            });
        ui::ScopedModalRunner inUse(runner);
        EXPECT_EQ(RunQorvelmar(startOptions([](TfrmMain &) {})), 0);
        EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(QLatin1Char('\n')).toStdString();
        ASSERT_FALSE(sink.shown().isEmpty());
        EXPECT_EQ(sink.shown().first().text, asked);
        // In the Windows message box flags 0x100 makes the second button the default one, and the
        // second button of a Yes/No question is No.
        EXPECT_EQ(sink.shown().first().flags & 0x100u, 0x100u) << "No is the default button";
        const QString stored = Scalar(QStringLiteral("SELECT PASSWORD FROM tbluser WHERE NAME = 'admin'")).toString();
        if (answer == MsgType::kYes) {
            EXPECT_EQ(card, QStringLiteral("TfrmChangePass"));
            // The column holds a hash, so the typed text cannot be compared with it directly.
            // VerifyPassword checks one against the other.
            EXPECT_TRUE(VerifyPassword(QStringLiteral("Quản-trị 1"), stored)) << stored.toStdString();
        } else {
            EXPECT_EQ(runner.opened(), 1);
            EXPECT_TRUE(VerifyPassword(QString(), stored)) << "still empty";
        }
    }
    // Other tests of the suite sign the administrator in with an empty password, so his row must
    // be left that way.
    Exec(QStringLiteral("UPDATE tbluser SET PASSWORD = '' WHERE NAME = 'admin'"));
}

// The session is given another database name before the sign-in, which makes the company chooser
// appear. The chooser is then rejected, and DoLogin has to return false with a message, since
// nobody can work without a company.
TEST_F(LoginRoadTest, ASignInToAnotherDatabaseThanTheLastAsksForTheCompany)
{
    // The administrator's company is valid, but the last database was another.
    SessionInfo[lrDatabase] = QStringLiteral("csdl_truoc");
    startDataMod();
    ui::ScriptedModalRunner runner;
    QString chooserTitle;
    // Nothing is typed: the dialog is confirmed with the values it was filled with when it opened.
    runner.then([](QDialog &dialog) { static_cast<TfrmConnectToServer &>(dialog).cmdConnect->click(); })
        .then([&chooserTitle](QDialog &chooser) {
            chooserTitle = chooser.windowTitle();
            chooser.reject();
        });
    ui::ScopedModalRunner inUse(runner);
    TfrmMain main;
    EXPECT_FALSE(main.DoLogin());
    EXPECT_EQ(chooserTitle, QStringLiteral("CHỌN CHI NHÁNH/CÔNG TY ĐỂ LÀM VIỆC"));
    ASSERT_FALSE(sink.shown().isEmpty());
    EXPECT_EQ(sink.last().text, QStringLiteral("Hệ thống yêu cầu phải chọn một công ty/đơn vị để làm việc."));
}

TEST_F(LoginRoadTest, AUserWhoseGroupHasNoCompanyIsToldSoAndTheDialogComesBack)
{
    workInCompanyOne();
    startDataMod();
    // Collects the window titles in the order the dialogs open. Two equal titles mean that the
    // login dialog came back with nothing in between.
    QStringList opened;
    ui::ScriptedModalRunner runner;
    runner
        .then([&opened](QDialog &dialog) {
            opened << dialog.windowTitle();
            auto &form = static_cast<TfrmConnectToServer &>(dialog);
            form.edtUser->setText(QStringLiteral("thu-kho"));
            form.edtPass->setText(QStringLiteral("mk-kho-456"));
            QTest::mouseClick(form.cmdConnect, Qt::LeftButton);
        })
        .then([&opened](QDialog &dialog) {
            opened << dialog.windowTitle();
            // Here the type is the thing being tested, so the cast is dynamic: another dialog
            // gives null and a failed check, where a static_cast would go unnoticed.
            EXPECT_TRUE(dynamic_cast<TfrmConnectToServer *>(&dialog));
            // Ends the login loop. Without this the dialog would be waiting for another sign-in
            // and DoLogin could not return false.
            dialog.reject();
        });
    ui::ScopedModalRunner inUse(runner);
    TfrmMain main;
    EXPECT_FALSE(main.DoLogin());
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(QLatin1Char('\n')).toStdString();
    // No empty company chooser between the two dialogs.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1], opened[0]);
    ASSERT_EQ(sink.shown().size(), 1) << sink.last().text.toStdString();
    EXPECT_EQ(sink.last().text, QStringLiteral("Nhóm của tài khoản (user) đăng nhập chưa được gán cho công ty/đơn vị nào nên "
                                               "không thể làm việc.\r\nBạn hãy liên hệ người quản trị hệ thống để được gán "
                                               "nhóm cho công ty/đơn vị."));
    // The mask 0xF0 keeps the icon bits of the flags and drops the button and default button bits,
    // so the check concerns the error icon alone.
    EXPECT_EQ(sink.last().flags & 0xF0, unsigned(win::MB_ICONERROR));
}

TEST_F(LoginRoadTest, AfterAFailedUpgradeYesContinuesAndNoKeepsTheDialog)
{
    // The last step cannot run: a table it changes is missing.
    Exec(QStringLiteral("RENAME TABLE tblcountry TO tblcountry_tam; UPDATE tbldbinfo SET VERSION = '1.1.4.7'"));
    struct Case
    {
        int answer;
        int signedIn;
    };
    // The refusal comes first and the acceptance second. Both passes expect the same version in
    // the question's title, so a failed upgrade must not have moved the stored version on.
    for (const Case c : {Case{win::IDNO, 0}, Case{win::IDYES, 1}}) {
        // Each pass starts from a new data module and an empty session. Otherwise a user ID left
        // from before would hide whether this sign-in stored one.
        FreeDataMod();
        SessionInfo.fill(QVariant());
        startDataMod();
        sink.clear();
        sink.answer(c.answer);
        EXPECT_EQ(attempt(serverText, QStringLiteral("admin"), QString()).result, c.signedIn);
        // Stays empty when no message begins with the upgrade error, and the comparison below then
        // fails. The low four bits of the flags give the set of buttons, so the expected text is
        // the title, a bar and the value of MB_YESNO.
        QString question;
        for (const ui::MessageRequest &m : sink.shown())
            if (m.text.startsWith(QStringLiteral("Lỗi nâng cấp CSDL.")))
                question = m.title + QStringLiteral("|") + QString::number(m.flags & 0xF);
        EXPECT_EQ(question, QStringLiteral("CSDL version: 1.1.4.7|%1").arg(win::MB_YESNO));
        EXPECT_EQ(SessionInfo[lrUserID].isValid(), c.signedIn == 1);
    }
    // The table gets its name back and the version is set to the current structure, or the tests
    // that follow would sign in to a database still due for an upgrade.
    Exec(QStringLiteral("RENAME TABLE tblcountry_tam TO tblcountry; UPDATE tbldbinfo SET VERSION = '%1'").arg(QorStructureVersion()));
}

// The administrator is signed in first, then the clerk's sign-in is made to fail on one table
// after another. Session, user details, group list and settings file must all still be the
// administrator's, so nothing may be stored before the sign-in has succeeded.
TEST_F(LoginRoadTest, ASignInThatFailsHalfWayLeavesThePreviousSessionWhole)
{
    workInCompanyOne();
    startDataMod();
    ASSERT_EQ(attempt(serverText, QStringLiteral("admin"), QString()).result, 1);
    // Copies and not references, since a failing sign-in that wrote to the globals would otherwise
    // be compared with itself.
    const TLoginRecord before = SessionInfo;
    const QString groupsBefore = UserGroupIDList;
    const QByteArray settingsBefore = settingsNow();
    for (const char *table : {"tblcurrency", "tblsystem", "tblperiod"}) {
        SCOPED_TRACE(table);
        sink.clear();
        // The one argument fills both places, so tblcurrency becomes tblcurrency_tam for the
        // length of one attempt.
        Exec(QStringLiteral("RENAME TABLE %1 TO %1_tam").arg(QLatin1String(table)));
        const Attempt a = attempt(serverText, kClerk, kClerkPassword);
        // Renamed back before the first check, because an ASSERT that fails leaves the test at
        // once and would leave the table under its temporary name.
        Exec(QStringLiteral("RENAME TABLE %1_tam TO %1").arg(QLatin1String(table)));
        EXPECT_TRUE(a.stayedOpen);
        ASSERT_FALSE(sink.shown().isEmpty());
        // 42S02 is the SQLSTATE for a table that does not exist, so the sign-in failed for the
        // reason set up here and not for another.
        EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("#42S02"))) << sink.last().text.toStdString();
        EXPECT_EQ(SessionInfo, before);
        EXPECT_EQ(UserDetails.UserName, QStringLiteral("admin"));
        EXPECT_EQ(UserGroupIDList, groupsBefore);
        EXPECT_EQ(settingsNow(), settingsBefore);
    }
}

TEST_F(LoginRoadTest, AWrongPasswordOfOneLetterMasksNothingAfterwards)
{
    startDataMod();
    // The administrator's password is empty, so the letter is wrong and the sign-in fails. Were it
    // kept as a secret, the text below would lose every n: its first word would read "Đă***g".
    EXPECT_EQ(attempt(serverText, QStringLiteral("admin"), QStringLiteral("n")).result, 0);
    EXPECT_EQ(qor::Secrets::mask(QStringLiteral("Đăng nhập lần nữa")), QStringLiteral("Đăng nhập lần nữa"));
}

TEST_F(LoginRoadTest, ThePeriodAndTheCompanyChangeAfterTheSignIn)
{
    TfrmMain &main = signedInMain(QStringLiteral("admin"), QString());
    main.UpdateStatusInfo();
    // Opens one tab so that its closing can be seen later, when the period changes and TabCount
    // has to be 0.
    ASSERT_TRUE(main.AddMDIForm(new TfrmQorForm, 9001, 0));

    // The period, from its panel of the status bar.
    const QString otherPeriods = Scalar(QStringLiteral("SELECT GROUP_CONCAT(ID, ':', IFNULL(PERIOD_ID, 0) ORDER BY ID)"
                                                       " FROM tblcompany WHERE ID <> %1").arg(CurrentCompanyID)).toString();
    // Both steps belong to one runner and are used up in order: the click on the status panel
    // takes the first and the menu item the second. Changing the order of the actions below means
    // changing the steps too.
    ui::ScriptedModalRunner runner;
    QString periodTitle, companyTitle;
    runner
        .then([&periodTitle](QDialog &chooser) {
            periodTitle = chooser.windowTitle();
            typeAndChoose(chooser, QStringLiteral("2026"));
        })
        .then([&companyTitle](QDialog &chooser) {
            companyTitle = chooser.windowTitle();
            // Typed in lower case while the company's name has a capital, so the search has to
            // ignore case, for accented letters as well.
            typeAndChoose(chooser, QStringLiteral("huế"));
        });
    ui::ScopedModalRunner inUse(runner);
    main.StatusPanelClick(2);
    EXPECT_EQ(periodTitle, QStringLiteral("CHỌN KỲ LÀM VIỆC"));
    EXPECT_EQ(CurrentPeriodID, 2);
    EXPECT_EQ(SessionInfo[lrPeriodID].toInt(), 2);
    EXPECT_EQ(SessionInfo[lrPeriodYear].toInt(), 2026);
    // The text is made of the period's name and a mark for a locked period, which appears because
    // period 2 was inserted with ISLOCKED set to 1.
    EXPECT_EQ(main.StatusPanel(2)->text(), QStringLiteral("Kỳ: Năm 2026 [ĐÃ KHÓA]"));
    // Only the working company moves to the chosen period; the other companies keep theirs.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PERIOD_ID FROM tblcompany WHERE ID = %1").arg(CurrentCompanyID)).toInt(), 2);
    // Each company gives one "ID:period" pair, sorted by ID so that the two texts can be compared.
    // With company 1 as the working one and the inserted rows untouched, both read "2:1,3:1".
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ID, ':', IFNULL(PERIOD_ID, 0) ORDER BY ID) FROM tblcompany"
                                    " WHERE ID <> %1").arg(CurrentCompanyID)).toString(),
              otherPeriods);
    EXPECT_EQ(main.TabCount(), 0) << "the forms of the previous period are closed";

    // The company, from its menu item.
    main.MenuAction(QStringLiteral("&Thông tin công ty"))->trigger();
    EXPECT_EQ(companyTitle, QStringLiteral("CHỌN CHI NHÁNH/CÔNG TY ĐỂ LÀM VIỆC"));
    // The change has to reach the global, the session record, the progress panel, the header label
    // and the settings file, which are checked one by one down to the COMPANY_ID key.
    EXPECT_EQ(CurrentCompanyID, 3);
    EXPECT_EQ(SessionInfo[lrCompanyName].toString(), QStringLiteral("Chi nhánh Huế"));
    EXPECT_EQ(main.ProgressPanel()->text(), QStringLiteral("Chi nhánh Huế"));
    EXPECT_EQ(main.findChild<QLabel *>(QStringLiteral("lblCty"))->text(), QStringLiteral("Chi nhánh Huế"));
    EXPECT_EQ(TIniFile(settingsPath).ReadString(QStringLiteral("LOGIN"), QStringLiteral("COMPANY_ID"), QString()),
              QStringLiteral("3"));
    // The INSERTs of this suite give company 3 no rows in this table, so choosing it has to add
    // one for every row of tbltranstypecat.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tbltranstypecatcompany WHERE COMPANY_ID = 3")).toInt(),
              Scalar(QStringLiteral("SELECT COUNT(*) FROM tbltranstypecat")).toInt());
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(main.AutoRead);

    // The choice of a period was written to the company's row, so the companies go back to period
    // 1, the value they were inserted with.
    Exec(QStringLiteral("UPDATE tblcompany SET PERIOD_ID = 1"));
}

TEST_F(LoginRoadTest, AnErrorInAMenuItemIsShownAndTheWindowGoesOn)
{
    TfrmMain &main = signedInMain(kClerk, kClerkPassword);
    // Drops what the sign-in may have shown, so that the count of one below stands for the menu
    // item's error alone.
    sink.clear();
    // The clerk's rights cannot be read.
    Exec(QStringLiteral("RENAME TABLE tblgroupfunction TO tblgroupfunction_tam"));
    main.MenuAction(QStringLiteral("Chọn kỳ làm việc"))->trigger();
    // Comes before the checks, since a failed ASSERT would otherwise leave the rights table
    // renamed for the tests that follow.
    Exec(QStringLiteral("RENAME TABLE tblgroupfunction_tam TO tblgroupfunction"));
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("#42S02"))) << sink.last().text.toStdString();
    EXPECT_TRUE(main.isVisible());
    // AutoRead has to be true after the handler was cut short by the error too, not just after a
    // run that went through.
    EXPECT_TRUE(main.AutoRead);

    // The same item works once the table is back; his rights open the choice.
    ui::ScriptedModalRunner runner;
    bool opened = false;
    runner.then([&opened](QDialog &chooser) {
        opened = true;
        chooser.reject();
    });
    ui::ScopedModalRunner inUse(runner);
    main.MenuAction(QStringLiteral("Chọn kỳ làm việc"))->trigger();
    EXPECT_TRUE(opened);
    // The sink was not cleared in between, so a count still at one means that the second trigger
    // showed no message.
    EXPECT_EQ(sink.shown().size(), 1);
}
