// The server login: the server text, the connection error messages, the period end, and the
// dialog and login loop against the live server, driven by a scripted modal runner.
#include "LoginFixture.h"
#include "ShellFixture.h"
#include "SignInDatabase.h"

#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "db/QorCostItems.h"
#include "db/QorDBInfoIni.h"
#include "db/QorDBUtils.h"
#include "db/QorTypes.h"
#include "framework/QorForm.h"
#include "platform/core/Secrets.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorAppIdentity.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorConnectToServer.h"
#include "shell/QorDataMod.h"
#include "shell/QorLoginLookups.h"
#include "shell/QorMainForm.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStartup.h"
#include "shell/QorSysInfo.h"
#include "shell/QorSysSettings.h"
#include "support/TemplateDatabase.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>


using namespace shelltest;

// Host and port are read from the same text by two separate functions, so each row gives the
// expected result of both.
TEST(LoginServerText, HostAndPortAreReadFromTheServerText)
{
    struct Case
    {
        QString text, host;
        bool hasPort;
        int port;
    };
    // Text after a second colon is ignored, so "srv:3308:x" gives 3308. A port that is not a
    // number, or is 0, counts as none and comes back as 0 with a false result. With nothing before
    // the colon the whole text stays the host, yet the port is still read from it, as ":3307"
    // shows.
    const Case cases[] = {
        {QStringLiteral("srv:3307"), QStringLiteral("srv"), true, 3307},
        {QStringLiteral(" srv "), QStringLiteral("srv"), false, 0},
        {QStringLiteral("srv:3308:x"), QStringLiteral("srv"), true, 3308},
        {QStringLiteral("srv:abc"), QStringLiteral("srv"), false, 0},
        {QStringLiteral("srv:0"), QStringLiteral("srv"), false, 0},
        {QStringLiteral(":3307"), QStringLiteral(":3307"), true, 3307},
    };
    for (const Case &c : cases) {
        QString host;
        // Starts at a value no row expects. The 0 of the rows without a port therefore has to be
        // written by ParseServerPort, even when it returns false.
        int port = -1;
        ParseServerHost(c.text, host);
        EXPECT_EQ(host, c.host) << c.text.toStdString();
        EXPECT_EQ(ParseServerPort(c.text, port), c.hasPort) << c.text.toStdString();
        EXPECT_EQ(port, c.port) << c.text.toStdString();
    }
}

TEST(LoginPeriod, ThePeriodEndsOnTheLastDayOfItsLastMonth)
{
    // The end is the start plus the months, less one day: 2025-07-01 plus 12 months is 2026-07-01,
    // and the day before is 2026-06-30.
    EXPECT_EQ(PeriodEndDate(QDate(2025, 7, 1), 12), QDate(2026, 6, 30));
    EXPECT_EQ(PeriodEndDate(QDate(2025, 1, 1), 24), QDate(2026, 12, 31));
    // A start in February of a leap year has to end on the 29th, so the length of the month comes
    // from the calendar.
    EXPECT_EQ(PeriodEndDate(QDate(2024, 2, 1), 1), QDate(2024, 2, 29));
    // Zero months counts as one, so the period ends with January and not on the day before it
    // starts.
    EXPECT_EQ(PeriodEndDate(QDate(2025, 1, 1), 0), QDate(2025, 1, 31));
}

TEST(LoginErrors, ConnectionErrorsAreExplainedAndPasswordsMasked)
{
    // Registered before the messages are built, since LoginErrorMessage can mask only what is
    // already known as a secret.
    qor::Secrets::add(QStringLiteral("bi-mat-123"));
    struct Case
    {
        QString error;
        TLoginField focus;
        QString starts;
    };
    // The three socket errors share one explanation and send the user to the server field. An
    // unknown database leads to the database field. The last row matches none of the known errors,
    // so its own text is passed through with the secret replaced by *** and no field chosen.
    const Case cases[] = {
        {QStringLiteral("Socket Error # 10061 Connection refused."), TLoginField::Server,
         QStringLiteral("Không thể kết nối tới máy chủ \"srv:3307\".")},
        {QStringLiteral("Socket Error # 10060 Connection timed out."), TLoginField::Server,
         QStringLiteral("Không thể kết nối tới máy chủ \"srv:3307\".")},
        {QStringLiteral("Socket Error # 11004 Host not found."), TLoginField::Server,
         QStringLiteral("Không thể kết nối tới máy chủ \"srv:3307\".")},
        {QStringLiteral("#42000Unknown database 'abc'"), TLoginField::Database, QStringLiteral("Tên CSDL \"abc\" không đúng.")},
        {QStringLiteral("#28000Access denied for user 'x' (using password: bi-mat-123)"), TLoginField::Server,
         QStringLiteral("Lỗi kết nối tới hệ thống quản trị CSDL.\r\n")},
        {QStringLiteral("#HY000 lost: bi-mat-123"), TLoginField::None, QStringLiteral("#HY000 lost: ***")},
    };
    for (const Case &c : cases) {
        // No row expects User, so a focus the function forgot to set would show up, also in the
        // row that expects None.
        TLoginField focus = TLoginField::User;
        const QString text = LoginErrorMessage(c.error, QStringLiteral("srv:3307"), QStringLiteral("abc"), focus);
        EXPECT_TRUE(text.startsWith(c.starts)) << text.toStdString();
        // The access error is compared by its first line alone, so this check covers the rest of
        // the message, where the server's own text with the password could follow.
        EXPECT_FALSE(text.contains(QStringLiteral("bi-mat-123")));
        EXPECT_EQ(focus, c.focus) << c.error.toStdString();
    }
}

namespace {

using LoginTest = LoginFixture;

} // namespace

// Drives a complete start: the login dialog is confirmed as it was filled, the company chooser
// accepted, and the main window passed to the callback. What the callback copied is checked
// afterwards together with the numbering rows and the settings file.
TEST_F(LoginTest, TheStartSignsTheAdministratorInAndKeepsTheSession)
{

    ui::ScriptedModalRunner runner;
    runner.then([](QDialog &dialog) { static_cast<TfrmConnectToServer &>(dialog).cmdConnect->click(); })
        .then([](QDialog &chooser) {
            // The company choice: the template's one company.
            ASSERT_EQ(chooser.windowTitle(), QStringLiteral("CHỌN CHI NHÁNH/CÔNG TY ĐỂ LÀM VIỆC"));
            // Accepts without choosing a row, so the company the chooser has preselected is taken.
            chooser.accept();
        });
    ui::ScopedModalRunner inUse(runner);

    // Filled inside the callback, where the main window is at hand, and compared after the program
    // run has ended.
    struct
    {
        QVariant user, group, company, period, database, server, companyName;
        int companyID = 0, periodID = 0;
        QString statusDatabase, statusUser, companyHeader;
        QDate periodEnd;
        QVariant approve, unitCalc;
    } seen;
    const TQorStartupOptions o = startOptions([&seen](TfrmMain &main) {
        seen.user = SessionInfo[lrUserName];
        seen.group = SessionInfo[lrGroupName];
        seen.company = SessionInfo[lrCompanyID];
        seen.companyName = SessionInfo[lrCompanyName];
        seen.period = SessionInfo[lrPeriodID];
        seen.database = SessionInfo[lrDatabase];
        seen.server = SessionInfo[lrServer];
        seen.companyID = CurrentCompanyID;
        seen.periodID = CurrentPeriodID;
        seen.statusDatabase = main.StatusPanel(0)->text();
        seen.statusUser = main.StatusPanel(1)->text();
        seen.companyHeader = main.findChild<QLabel *>(QStringLiteral("lblCty"))->text();
        seen.periodEnd = SessionInfo[lrPeriodEnd].toDate();
        seen.approve = SessionInfo[lrApproveTrans];
        seen.unitCalc = SessionInfo[lrAllowUnitCalc];
    });
    EXPECT_EQ(RunQorvelmar(o), 0);
    // Exactly the login and the company chooser, so no further dialog was opened through the
    // runner.
    EXPECT_EQ(runner.opened(), 2);
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(QLatin1Char('\n')).toStdString();
    // No error was shown on the way.
    for (const ui::MessageRequest &m : sink.shown())
        EXPECT_NE(m.flags & 0x10u, 0x10u) << m.text.toStdString();

    EXPECT_EQ(seen.user.toString(), QStringLiteral("admin"));
    EXPECT_FALSE(seen.group.toString().isEmpty());
    EXPECT_EQ(seen.company.toInt(), 1);
    EXPECT_EQ(seen.companyName.toString(), QStringLiteral("Công ty của bạn"));
    EXPECT_EQ(seen.period.toInt(), 1);
    EXPECT_EQ(seen.companyID, 1);
    EXPECT_EQ(seen.periodID, 1);
    EXPECT_EQ(seen.periodEnd, QDate(2025, 12, 31));
    // Option flags are Booleans; the stock balances' copy follows the approval flag.
    EXPECT_EQ(seen.approve.typeId(), QMetaType::Bool);
    EXPECT_EQ(seen.unitCalc.typeId(), QMetaType::Bool);
    // UseTransApproval is a second copy of the session's approval flag, and the two must not drift
    // apart.
    EXPECT_EQ(UseTransApproval, seen.approve.toBool());
    EXPECT_EQ(seen.database.toString(), DatabaseName());
    EXPECT_EQ(seen.server.toString(), qortest::Server().host);
    // Only the end is compared: the panel shows something before the backslash, and the database
    // name has to close the text.
    EXPECT_TRUE(seen.statusDatabase.endsWith(QStringLiteral("\\") + DatabaseName())) << seen.statusDatabase.toStdString();
    EXPECT_EQ(seen.statusUser, QStringLiteral("Đăng nhập: admin"));
    EXPECT_EQ(seen.companyHeader, QStringLiteral("Công ty của bạn"));

    // The chosen company got its numbering rows.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tbltranstypecatcompany WHERE COMPANY_ID = 1")).toInt(),
              Scalar(QStringLiteral("SELECT COUNT(*) FROM tbltranstypecat")).toInt());
    // The login keys are kept, the password never.
    TIniFile ini(settingsPath);
    // SVRNAME keeps the server text as it was entered, while the port is also stored under a key
    // of its own, as the next check shows.
    EXPECT_EQ(ini.ReadString(QStringLiteral("LOGIN"), QStringLiteral("SVRNAME"), QString()), serverText);
    EXPECT_EQ(ini.ReadString(QStringLiteral("LOGIN"), QStringLiteral("PORT"), QString()),
              QString::number(qortest::Server().port));
    EXPECT_EQ(ini.ReadString(QStringLiteral("LOGIN"), QStringLiteral("USER"), QString()), QStringLiteral("admin"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("LOGIN"), QStringLiteral("DB"), QString()), DatabaseName());
    EXPECT_EQ(ini.ReadString(QStringLiteral("LOGIN"), QStringLiteral("COMPANY_ID"), QString()), QStringLiteral("1"));
    // Reading with "none" as the default and getting it back means that the settings hold no value
    // for PWD.
    EXPECT_EQ(ini.ReadString(QStringLiteral("LOGIN"), QStringLiteral("PWD"), QStringLiteral("none")), QStringLiteral("none"));
}

TEST_F(LoginTest, FailedSignInsShowTheirMessageKeepTheDialogOpenAndWriteNothing)
{
    startDataMod();
    // The file's whole content is kept, so a sign-in that fails may not change even a single key
    // of it.
    const QByteArray before = settingsNow();
    struct Case
    {
        // The message is compared as a beginning, because the last row's text goes on with a port
        // that is known only at run time.
        QString server, user, password, message;
    };
    // The rows fail at different points: the password of a known user, a user name that does not
    // exist, and a port on which nothing listens, where no connection is made at all.
    const Case cases[] = {
        {serverText, QStringLiteral("admin"), QStringLiteral("sai-mat-khau"),
         QStringLiteral("Mật khẩu đăng nhập sai. Bạn hãy kiểm tra lại.")},
        {serverText, QStringLiteral("khong-co-ai"), QString(), QStringLiteral("Tên đăng nhập sai. Bạn hãy kiểm tra lại.")},
        {qortest::Server().host + QStringLiteral(":") + closedPort(), QStringLiteral("admin"), QString(),
         QStringLiteral("Không thể kết nối tới máy chủ \"%1:").arg(qortest::Server().host)},
    };
    for (const Case &c : cases) {
        sink.clear();
        const Attempt a = attempt(c.server, c.user, c.password);
        EXPECT_EQ(a.result, 0);
        EXPECT_TRUE(a.stayedOpen) << c.message.toStdString();
        ASSERT_FALSE(sink.shown().isEmpty()) << c.message.toStdString();
        EXPECT_TRUE(sink.last().text.startsWith(c.message)) << sink.last().text.toStdString();
        // 16 is the error icon with a single OK button, and comparing the whole value rules out
        // further flags.
        EXPECT_EQ(sink.last().flags, 16u);
        // The program's own database account is used behind the sign-in, and its password must not
        // come out in what the user reads.
        EXPECT_FALSE(sink.last().text.contains(qortest::Server().appPassword));
        EXPECT_EQ(settingsNow(), before);
        EXPECT_FALSE(SessionInfo[lrUserID].isValid());
    }
}

TEST_F(LoginTest, ASignInAsAnotherUserOrToAnotherDatabaseClosesTheTabsTheSameOneKeepsThem)
{
    startDataMod();
    TfrmMain main;
    // Fills the session with the real user, database and server, which the cases below are
    // compared against.
    ASSERT_EQ(attempt(serverText, QStringLiteral("admin"), QString()).result, 1);
    struct Case
    {
        const char *what;
        // Alters the remembered session and not the sign-in that follows. With the user ID set to
        // 9999, the next sign-in as admin looks like a change of user, so its tabs have to go.
        std::function<void()> change;
        bool kept;
    };
    const Case cases[] = {
        {"the same sign-in", [] {}, true},
        {"another user", [] { SessionInfo[lrUserID] = 9999; }, false},
        {"another database", [] { SessionInfo[lrDatabase] = QStringLiteral("csdl_khac"); }, false},
        {"another server", [] { SessionInfo[lrServer] = QStringLiteral("may-chu-khac"); }, false},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(main.AddMDIForm(new TfrmQorForm, 9001, 0));
        c.change();
        ASSERT_EQ(attempt(serverText, QStringLiteral("admin"), QString()).result, 1) << c.what;
        EXPECT_EQ(main.TabCount(), c.kept ? 1 : 0) << c.what;
        // Closes the tab that was kept, so that the next case starts from none and its count is
        // not off by one.
        main.CloseChildForms();
    }
}

TEST_F(LoginTest, ADatabaseOfAnotherProgramIsRefusedBeforeTheUserIsChecked)
{
    startDataMod();
    const QByteArray before = settingsNow();
    // The database is marked as belonging to another program, and the sign-in uses a name that
    // does not exist. Which of the two messages appears tells which check runs first.
    Exec(QStringLiteral("UPDATE tbldbinfo SET APPCODE = '2000'"));
    sink.clear();
    const Attempt a = attempt(serverText, QStringLiteral("khong-co-ai"), QString());
    // The code is put back before the checks, so that a failed ASSERT does not leave the database
    // refused for the tests after this one.
    Exec(QStringLiteral("UPDATE tbldbinfo SET APPCODE = '1000'"));
    EXPECT_TRUE(a.stayedOpen);
    // One message, so the unknown user was not reported on top of the wrong database.
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Tệp CSDL không đúng cấu trúc của \"%1\".").arg(AppIdentity().AppFullName));
    EXPECT_EQ(settingsNow(), before);
}

TEST_F(LoginTest, TheSpecialEntriesReachTheDatabaseManagerAndTheDialogComesBack)
{
    startDataMod();
    QList<TDatabaseManagerMode> opened;
    // The opener is replaced by one that notes the mode, so no real database manager appears. The
    // previous one is kept and set again after DoLogin, because the lambda refers to a local
    // variable of this test.
    const TDatabaseManagerOpener previous =
        SetDatabaseManagerOpener([&opened](TDatabaseManagerMode mode) { opened << mode; });
    ui::ScriptedModalRunner runner;
    runner
        .then([](QDialog &dialog) {
            auto &form = static_cast<TfrmConnectToServer &>(dialog);
            // Putting the special entry in the database box has to change the button's caption to
            // the restore command, and the click then leads to the manager instead of a sign-in.
            form.edtDB->setEditText(QString::fromUtf16(RestoreDatabaseEntry));
            EXPECT_EQ(form.cmdConnect->text(), QStringLiteral("&Khôi phục CSDL"));
            form.cmdConnect->click();
        })
        .then([](QDialog &dialog) {
            auto &form = static_cast<TfrmConnectToServer &>(dialog);
            // On its return the dialog shows the real database name again, so the special entry
            // was not taken over as the database to use.
            EXPECT_EQ(form.edtDB->currentText(), DatabaseName());
            // Closing the second dialog ends the loop, and DoLogin returns false because nobody
            // signed in.
            form.cmdClose->click();
        });
    ui::ScopedModalRunner inUse(runner);
    TfrmMain main;
    EXPECT_FALSE(main.DoLogin());
    SetDatabaseManagerOpener(previous);
    EXPECT_EQ(opened, QList<TDatabaseManagerMode>{TDatabaseManagerMode::Restore});
    EXPECT_EQ(runner.opened(), 2);
    // The special entry must not reach the session either, where it would pass for the last
    // database used.
    EXPECT_TRUE(SessionInfo[lrDatabase].toString().isEmpty());
}

TEST_F(LoginTest, TheLookupsOfTheSignInReadTheEmployeeAndSetThePeriod)
{
    auto cnn = OpenConnection();
    // Starts with a text so that the check for an empty name proves that the function clears it
    // when the user has no employee.
    QString name = QStringLiteral("x");
    EXPECT_EQ(GetUserEmployee(*cnn, 1, name), 0);
    EXPECT_TRUE(name.isEmpty());
    Exec(QStringLiteral("INSERT INTO tblemployee (ID, CODE, LASTNAME, NAME) VALUES (7, 'NV7', 'Nguyễn', 'An');"
                        "UPDATE tbluser SET EMPLOYEE_ID = 7 WHERE ID = 1"));
    EXPECT_EQ(GetUserEmployee(*cnn, 1, name), 7);
    EXPECT_EQ(name, QStringLiteral("Nguyễn An"));
    // The user's link is removed before the employee is deleted, so no row points to an employee
    // that is gone.
    Exec(QStringLiteral("UPDATE tbluser SET EMPLOYEE_ID = NULL WHERE ID = 1; DELETE FROM tblemployee WHERE ID = 7"));

    // The period the working company already has changes nothing; another one moves the working
    // company only.
    const int savedCompany = CurrentCompanyID;
    // SetCompanyPeriod is given no company and works on this global. The value is therefore set
    // for the calls below and put back afterwards.
    CurrentCompanyID = 1;
    // IGNORE leaves a company 2 that already exists as it is, where a plain INSERT would fail on
    // the duplicate key.
    Exec(QStringLiteral("INSERT IGNORE INTO tblcompany (ID, NAME, CODE, PERIOD_ID) VALUES (2, 'Chi nhánh', 'CN2', 1)"));
    EXPECT_FALSE(SetCompanyPeriod(*cnn, 1));
    Exec(QStringLiteral("INSERT INTO tblperiod (ID, NAME, CODE, `DATE`) VALUES (2, 'Năm 2026', '2026', '2026-01-01')"));
    EXPECT_TRUE(SetCompanyPeriod(*cnn, 2));
    // The pairs are "ID:period", so "1:2,2:1" says that company 1 moved to period 2 and company 2
    // stayed in period 1.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ID, ':', PERIOD_ID ORDER BY ID) FROM tblcompany WHERE ID IN (1, 2)"))
                  .toString(),
              QStringLiteral("1:2,2:1"));
    // Moves company 1 back to period 1, which must happen before period 2 is deleted below, while
    // CurrentCompanyID is still 1.
    EXPECT_TRUE(SetCompanyPeriod(*cnn, 1));
    CurrentCompanyID = savedCompany;
    Exec(QStringLiteral("DELETE FROM tblcompany WHERE ID = 2; DELETE FROM tblperiod WHERE ID = 2"));

    // The last extension is replaced whatever its case. A name without an extension, as in the
    // next check, comes back unchanged and gets none added.
    EXPECT_EQ(ChangeFileExtText(QStringLiteral("/bk/Data.7Z"), QStringLiteral(".ini")), QStringLiteral("/bk/Data.ini"));
    EXPECT_EQ(ChangeFileExtText(QStringLiteral("/bk/data"), QStringLiteral(".ini")), QStringLiteral("/bk/data"));
}

TEST_F(LoginTest, AnOlderDatabaseIsUpgradedAtSignIn)
{
    // Brings back the database with the old version number, which the next line makes sure of.
    // Without it the sign-in would have nothing to upgrade.
    ReloadBase();
    ASSERT_EQ(Scalar(QStringLiteral("SELECT VERSION FROM tbldbinfo")).toString(), QStringLiteral("1.0.0.0"));
    startDataMod();
    // The result is left aside: the test is decided by the version stored afterwards and by the
    // absence of the upgrade error among the messages.
    attempt(serverText, QStringLiteral("admin"), QString());
    EXPECT_NE(Scalar(QStringLiteral("SELECT VERSION FROM tbldbinfo")).toString(), QStringLiteral("1.0.0.0"));
    for (const ui::MessageRequest &m : sink.shown())
        EXPECT_FALSE(m.text.startsWith(QStringLiteral("Lỗi nâng cấp CSDL"))) << m.text.toStdString();
    // The data module is let go before the database is prepared anew, so the tests that follow
    // find it ready for signing in again.
    FreeDataMod();
    BringUpForSignIn();
}

TEST_F(LoginTest, AProgramAccountTheServerRefusesIsExplainedAndTheListStaysClosed)
{
    // The settings name the program's account with a password the server does not know.
    QFile f(settingsPath);
    // Opening for writing alone empties the file first, so the changed settings replace the old
    // ones completely.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only the password is exchanged and the other settings stay, so the refusal comes from the
    // account and not from the server or port.
    f.write(QString::fromUtf8(settings).replace(qortest::Server().appPassword, QStringLiteral("khong-dung")).toUtf8());
    f.close();
    // Started after the file was rewritten, so that the login works with the wrong password.
    startDataMod();
    ui::ScriptedModalRunner runner;
    // Starts as true, so the last check fails if the scripted step is not reached.
    bool listOpened = true;
    runner.then([&](QDialog &dialog) {
        auto &form = static_cast<TfrmConnectToServer &>(dialog);
        form.edtDB->showPopup();
        // Read straight after showPopup returns and before the dialog closes, since a closed
        // dialog would report the list as hidden in either case.
        listOpened = form.edtDB->view()->isVisible();
        form.cmdClose->click();
    });
    ui::ScopedModalRunner inUse(runner);
    EXPECT_FALSE(ShowLoginDialog());
    ASSERT_FALSE(sink.shown().isEmpty());
    EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("Lỗi kết nối tới hệ thống quản trị CSDL.\r\n")))
        << sink.last().text.toStdString();
    EXPECT_FALSE(listOpened) << "an empty list does not drop down after the error";
}
