// The whole road of the service manager on a private MariaDB server of the test's own: the window
// starts it through the process backend, makes the client's accounts (twice), the client's
// accounts sign in, and the window stops it again.
#include "db/QorAccountGrants.h"
#include "db/QorBuiltinAccounts.h"
#include "db/QorTypes.h"
#include "platform/dac/Connection.h"
#include "platform/dac/DataSet.h"
#include "platform/ini/IniFile.h"
#include "platform/service/CommandRunner.h"
#include "platform/service/PrivateMariadbService.h"
#include "platform/ui/MessageSink.h"
#include "servicemanager/DovraneSettings.h"
#include "servicemanager/QorMAIN.h"
#include "servicemanager/ServerSettingsDropIn.h"

#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

using State = TfrmMgrSV::TMgrState;

// Port 0 asks the system for a free port. The probe gives it up again when the function returns,
// which it must, as the database server is to listen on that same port later.
int FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The administrator of the private server bears the name of the system user who runs the test. It
// goes into ROOTUSER and is used again to sign in over the socket without a password. If the user
// number has no entry in the system's list, the name falls back to root.
QString OsUserName()
{
    const passwd *pw = getpwuid(geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QStringLiteral("root");
}

// First field of the first row, as text, or an empty string when the query returns no row. For a
// statement with several rows, such as SHOW GRANTS, this means the first line only, which is the
// one with the global rights.
QString One(dac::Connection &c, const QString &sql)
{
    auto rows = c.Query(sql);
    return rows->Eof() ? QString() : rows->Fields(0).AsString();
}

// Each test gets its own folder, port and settings file, and with them its own server. The
// settings object ties these together: the window, the service and the sign-in parameters all read
// from it.
class PrivateServerAccounts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // QTemporaryDir makes the folder for its owner alone. This adds the right to pass through
        // for everybody else, giving 0711: others can reach a path below that they know but cannot
        // list the folder.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                | QFile::ExeGroup | QFile::ExeOther);
        // A global of the program, saved before the settings are read and put back in TearDown, so
        // that later tests in the same process do not work with a file that has been deleted.
        m_savedSettings = SysInfoFileName;
        const QString file = m_dir.filePath(QStringLiteral("sysinfo.ini"));
        TIniFile ini(file);
        ini.WriteString(QStringLiteral("DOVRANE"), QStringLiteral("BACKEND"), QStringLiteral("process"));
        ini.WriteString(QStringLiteral("DOVRANE"), QStringLiteral("PRIVATEFOLDER"), m_dir.filePath(QStringLiteral("server")));
        // Picked at run time so that the private server does not collide with a database server
        // already running on the machine.
        ini.WriteInteger(QStringLiteral("DOVRANE"), QStringLiteral("PORT"), FreePort());
        ini.WriteString(QStringLiteral("DOVRANE"), QStringLiteral("ROOTUSER"), OsUserName());
        // Lies in the scratch folder and is not created. The first test checks that it still does
        // not exist after the accounts were made.
        ini.WriteString(QStringLiteral("DOVRANE"), QStringLiteral("DROPINFILE"), m_dir.filePath(QStringLiteral("90-test.cnf")));
        // The account names contain a space and the password is App'Pw\7, with a quote and a
        // backslash. A statement built without proper quoting would break on them or set a
        // different password, and the sign-in below would fail.
        ini.WriteString(QStringLiteral("SECURITY"), QStringLiteral("APPUSER"), QStringLiteral("qt app"));
        ini.WriteString(QStringLiteral("SECURITY"), QStringLiteral("APPPASSWORD"), QStringLiteral("App'Pw\\7"));
        ini.WriteString(QStringLiteral("SECURITY"), QStringLiteral("ADMINUSER"), QStringLiteral("qt admin"));
        ini.WriteString(QStringLiteral("SECURITY"), QStringLiteral("ADMINPASSWORD"), QStringLiteral("Adm-Pw-9"));
        // Comes last because it reads what the lines above wrote. The tests work with this object
        // and not with the file, apart from the part about generated passwords.
        m_settings = TDovraneSettings::Read(file);
    }

    void TearDown() override
    {
        // A server the test left running (after a failure) goes with the test.
        svc::ProcessRunner runner;
        // Built from the settings alone, so it can find and stop the server even if the test ended
        // early and its window is gone.
        svc::PrivateMariadbService service(m_settings.PrivateServer(), runner);
        // Stop only asks for the end, so the state is polled for up to 30 seconds. The wait
        // belongs here because the temporary folder is deleted after TearDown, and a server still
        // running would lose its data under its feet.
        if (service.Stop())
            EXPECT_TRUE(QTest::qWaitFor([&] { return service.Status() == svc::ServiceState::Stopped; }, 30000));
        SysInfoFileName = m_savedSettings;
    }

    dac::ConnectParams Tcp(const TQorAccount &account) const
    {
        dac::ConnectParams p;
        // The number and not "localhost", which MySQL and MariaDB clients take as a request for
        // the Unix socket. The accounts are to be tried over TCP.
        p.host = QStringLiteral("127.0.0.1");
        p.port = m_settings.Port;
        p.user = account.UserName;
        p.password = account.Password;
        return p;
    }

    QTemporaryDir m_dir;
    QString m_savedSettings;
    TDovraneSettings m_settings;
};

// The steps build on each other: the server must run before the accounts can be made, the accounts
// must exist before they can sign in, and the database must be granted before the program's
// account can use it.
TEST_F(PrivateServerAccounts, StartAccountsSignInAndStop)
{
    ui::RecordingMessageSink sink;
    // While this scope lasts, the window's messages are collected instead of being shown, so no
    // box waits for a click. It is declared before the window and therefore outlives it.
    ui::ScopedMessageSink sinkScope(sink);
    svc::ProcessRunner runner;
    // The manager asks for a controller by service name. The name is ignored and the private
    // server returned, so the window is wired to the test's server whatever it asks for. The
    // lambda holds the runner by reference, which is why the runner is declared first.
    auto manager = std::make_unique<TServiceManager>([&](const QString &) {
        return std::unique_ptr<svc::ServiceController>(new svc::PrivateMariadbService(m_settings.PrivateServer(), runner));
    });
    TfrmMgrSV window(m_settings, std::move(manager), runner);
    window.DoRefresh();
    ASSERT_EQ(window.State(), State::Stopped);

    window.cmdStartClick();
    // The click returns before the server is up, and the wait keeps the event loop running
    // meanwhile. It ends on any state other than Starting, including a failed start, so the next
    // line has to ask for Running separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.State() != State::Starting; }, 60000));
    ASSERT_EQ(window.State(), State::Running)
        << (sink.shown().isEmpty() ? std::string() : sink.last().text.toStdString());
    // Not just a check of the look: click() on a disabled button does nothing, and the steps below
    // would then fail with no message to explain it.
    ASSERT_TRUE(window.cmdUserRights->isEnabled());

    // Run twice: the second run changes nothing and succeeds as well.
    window.cmdUserRights->click();
    window.cmdUserRights->click();
    // One message for each click and no more. A warning or question besides the success message
    // would raise the count.
    ASSERT_EQ(sink.shown().size(), 2);
    for (const ui::MessageRequest &m : sink.shown()) {
        EXPECT_EQ(m.text, QStringLiteral("Quyền kết nối của hệ thống vào CSDL đã được cập nhật."));
        EXPECT_EQ(m.title, QStringLiteral("Cập nhật quyền"));
    }
    // The private server runs with the settings the client needs: no drop-in file was due.
    EXPECT_FALSE(QFile::exists(m_settings.DropInFile));

    dac::Connection root;
    dac::ConnectParams rootParams;
    // The administrator signs in over the socket as the user running the test, with no password
    // set.
    rootParams.socket = m_settings.ServerSocket();
    rootParams.user = OsUserName();
    root.Open(rootParams);
    // Asks the running server itself, which backs up the missing drop-in file: it was left out
    // because nothing differed.
    EXPECT_TRUE(MismatchedServerSettings(root).isEmpty());
    // Sorting the hosts inside GROUP_CONCAT makes the result a fixed string. The program's account
    // exists for any host, since other computers use it, and for localhost.
    EXPECT_EQ(One(root, QStringLiteral("SELECT GROUP_CONCAT(Host ORDER BY Host) FROM mysql.user WHERE User = 'qt app'")),
              QStringLiteral("%,localhost"));
    // The administrator's account has no "%" entry: it can be used from the server's own machine
    // and nowhere else.
    EXPECT_EQ(One(root, QStringLiteral("SELECT GROUP_CONCAT(Host ORDER BY Host) FROM mysql.user WHERE User = 'qt admin'")),
              QStringLiteral("127.0.0.1,localhost"));
    const QString programGrants = One(root, QStringLiteral("SHOW GRANTS FOR 'qt app'@'%'"));
    // Matching from the start of the line pins the list of global rights to CREATE alone, as a
    // second right would stand between CREATE and ON. The end of the line is left open.
    EXPECT_TRUE(programGrants.startsWith(QStringLiteral("GRANT CREATE ON *.* TO `qt app`@`%`"))) << programGrants.toStdString();
    EXPECT_FALSE(programGrants.contains(QStringLiteral("GRANT OPTION")));
    const QString adminGrants = One(root, QStringLiteral("SHOW GRANTS FOR 'qt admin'@'127.0.0.1'"));
    EXPECT_TRUE(adminGrants.contains(QStringLiteral("CREATE USER")) && adminGrants.endsWith(QStringLiteral("WITH GRANT OPTION")))
        << adminGrants.toStdString();
    // The administrator creates users and passes rights on, but must not gain control over the
    // server itself. ALL PRIVILEGES is listed because it would include the others without naming
    // them.
    for (const char *power : {"SUPER", "FILE", "SHUTDOWN", "PROCESS", "ALL PRIVILEGES"})
        EXPECT_FALSE(adminGrants.contains(QLatin1String(power))) << power;

    // The client's accounts sign in with the settings' passwords over TCP; the administrator
    // makes a company database and grants it to the program's account, as the database manager
    // does, and the program's account works in it.
    dac::Connection admin;
    admin.Open(Tcp(m_settings.Admin));
    // CURRENT_USER() gives the account the server matched, not the name that was sent. A fallback
    // to an anonymous account would show here.
    EXPECT_TRUE(One(admin, QStringLiteral("SELECT CURRENT_USER()")).startsWith(QStringLiteral("qt admin@")));
    admin.Execute(QStringLiteral("CREATE DATABASE qtfirm"));
    // Without this grant the program's account could not open the database: its global right, as
    // checked above, is CREATE and gives no access to data.
    GrantProgramAccess(admin, QStringLiteral("qtfirm"), m_settings.Program.UserName);
    dac::Connection program;
    dac::ConnectParams programParams = Tcp(m_settings.Program);
    programParams.database = QStringLiteral("qtfirm");
    program.Open(programParams);
    EXPECT_TRUE(One(program, QStringLiteral("SELECT CURRENT_USER()")).startsWith(QStringLiteral("qt app@")));
    // Two statements in one call, so the connection has to accept several at once. Creating the
    // table and filling it needs the rights from the grant and not just a successful sign-in.
    program.Execute(QStringLiteral("CREATE TABLE tblcheck (ID INT PRIMARY KEY); INSERT INTO tblcheck VALUES (1)"));
    EXPECT_EQ(One(program, QStringLiteral("SELECT COUNT(*) FROM tblcheck")), QStringLiteral("1"));
    // All sessions end before the server is asked to stop, so none of the test's own connections
    // is open during the shutdown.
    program.Close();
    admin.Close();
    root.Close();

    window.DoRefresh();
    // The same button starts and stops. The refresh before it makes sure the window knows the
    // server is running, which is what turns this click into a stop.
    window.cmdStartClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.State() == State::Stopped; }, 60000));
    EXPECT_EQ(window.cmdStart->text(), QStringLiteral("Start"));
    EXPECT_FALSE(window.cmdUserRights->isEnabled());
}

// The accounts step never takes over an account that is not the program's own (root above all),
// and never leaves the program's account, which other computers reach, with the default password.
TEST_F(PrivateServerAccounts, ForeignAccountsAreLeftAloneAndNeitherAccountKeepsItsDefaultPassword)
{
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink sinkScope(sink);
    svc::ProcessRunner runner;
    // Makes a window with settings that a case has altered, while its controller still uses the
    // fixture's own. All windows therefore meet the same running server, however wrong their
    // account names are. The refresh is needed for the window to see that the server runs.
    const auto window = [&](const TDovraneSettings &settings) {
        auto manager = std::make_unique<TServiceManager>([&](const QString &) {
            return std::unique_ptr<svc::ServiceController>(new svc::PrivateMariadbService(m_settings.PrivateServer(), runner));
        });
        auto w = std::make_unique<TfrmMgrSV>(settings, std::move(manager), runner);
        w->DoRefresh();
        return w;
    };
    {
        // This window lives only for the block. The server goes on running after it is destroyed,
        // and later windows find it by its settings.
        auto starter = window(m_settings);
        starter->cmdStartClick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return starter->State() != State::Starting; }, 60000));
        ASSERT_EQ(starter->State(), State::Running);
    }
    dac::Connection root;
    dac::ConnectParams rootParams;
    rootParams.socket = m_settings.ServerSocket();
    rootParams.user = OsUserName();
    root.Open(rootParams);
    // Besides an account with a global right: power that comes through a role (the default one
    // or not), through signing in as another account, or through a single routine. None shows in
    // the account's own privileges.
    for (const char *statement : {
             "CREATE USER 'qt other'@'localhost' IDENTIFIED BY 'Other-Pw-1'",
             "GRANT PROCESS ON *.* TO 'qt other'@'localhost'",
             "CREATE ROLE qt_power",
             "GRANT SUPER, FILE, PROCESS ON *.* TO qt_power",
             "CREATE USER 'qt roled'@'localhost' IDENTIFIED BY 'Other-Pw-2'",
             "GRANT qt_power TO 'qt roled'@'localhost'",
             "SET DEFAULT ROLE qt_power FOR 'qt roled'@'localhost'",
             "CREATE USER 'qt proxy'@'localhost' IDENTIFIED BY 'Other-Pw-3'",
             "GRANT PROXY ON 'qt other'@'localhost' TO 'qt proxy'@'localhost'",
             "CREATE DATABASE qtroutines",
             "CREATE PROCEDURE qtroutines.p() SELECT 1",
             "CREATE USER 'qt routine'@'localhost' IDENTIFIED BY 'Other-Pw-4'",
             "GRANT EXECUTE ON PROCEDURE qtroutines.p TO 'qt routine'@'localhost'",
         })
        root.Execute(QLatin1String(statement));
    // A snapshot of all accounts as one string, with the Priv column, in which MariaDB keeps
    // rights and password data together. A new account, a changed password or a changed global
    // right each make it differ. The ordering keeps two snapshots of the same state equal.
    const auto accounts = [&] {
        return One(root, QStringLiteral("SELECT GROUP_CONCAT(CONCAT(User, '@', Host, ' ', Priv) ORDER BY User, Host "
                                        "SEPARATOR '\n') FROM mysql.global_priv"));
    };
    // Taken after the foreign accounts are in place, so it includes them and lacks the program's
    // two accounts, which must not appear while the cases run.
    const QString before = accounts();
    // Both arguments are filled in by one call, and %1 occurs twice: for APPUSER and root the
    // message opens with APPUSER "root" and names APPUSER again in its advice.
    const auto serverOwn = [](const char *key, const char *name) {
        return QStringLiteral("%1 \"%2\" là tài khoản riêng của máy chủ CSDL: Dovrane không tạo lại và không đổi mật khẩu "
                              "của nó. Hãy đặt %1 là một tài khoản riêng của chương trình.")
            .arg(QLatin1String(key), QLatin1String(name));
    };
    // The placeholders do not follow the order of the sentence: the name is %3 and comes before
    // the rights, %2. The name has a default because the cases with an ordinary global right all
    // use "qt other".
    const auto otherRights = [](const char *key, const char *rights, const char *name = "qt other") {
        return QStringLiteral("%1 \"%3\" là một tài khoản đã có trên máy chủ CSDL với quyền khác (%2): Dovrane không "
                              "tạo lại và không đổi mật khẩu của nó. Hãy đặt %1 là một tài khoản riêng của chương trình.")
            .arg(QLatin1String(key), QLatin1String(rights), QLatin1String(name));
    };
    const auto noName = [](const char *key) {
        return QStringLiteral("%1 trống: Dovrane không tạo tài khoản không tên, tài khoản mà máy chủ CSDL cho mọi người dùng. "
                              "Hãy đặt %1 là một tài khoản riêng của chương trình.")
            .arg(QLatin1String(key));
    };
    const auto noPassword = [](const char *name, const char *key) {
        return QStringLiteral("Mật khẩu của tài khoản \"%1\" trong tệp thiết lập (mục SECURITY, khóa %2) đang trống: "
                              "Dovrane không tạo tài khoản không có mật khẩu. Hãy đặt mật khẩu cho khóa này.")
            .arg(QLatin1String(name), QLatin1String(key));
    };
    // The two flags are false unless a row sets them, so that just the rows about missing
    // passwords need to mention them. The other rows keep the passwords from the settings file.
    const struct
    {
        const char *program;
        const char *admin;
        QString refusal;
        bool programWithoutPassword = false;
        bool adminWithoutPassword = false;
    } cases[] = {
        {"root", "qt admin", serverOwn("APPUSER", "root")},
        {"public", "qt admin", serverOwn("APPUSER", "public")},
        {"qt app", "PUBLIC", serverOwn("ADMINUSER", "PUBLIC")},
        {"", "qt admin", noName("APPUSER")},
        {"qt app", "", noName("ADMINUSER")},
        {"qt app", "qt admin", noPassword("qt app", "APPPASSWORD"), true, false},
        {"qt app", "qt admin", noPassword("qt admin", "ADMINPASSWORD"), false, true},
        {"qt app", "root", serverOwn("ADMINUSER", "root")},
        {"qt app", "mariadb.sys", serverOwn("ADMINUSER", "mariadb.sys")},
        {"qt other", "qt admin", otherRights("APPUSER", "PROCESS ON *.*")},
        {"qt app", "qt other", otherRights("ADMINUSER", "PROCESS ON *.*")},
        {"qt roled", "qt admin", otherRights("APPUSER", "ROLE qt_power", "qt roled")},
        {"qt app", "qt roled", otherRights("ADMINUSER", "ROLE qt_power", "qt roled")},
        {"qt proxy", "qt admin", otherRights("APPUSER", "PROXY ON qt other@localhost", "qt proxy")},
        {"qt app", "qt proxy", otherRights("ADMINUSER", "PROXY ON qt other@localhost", "qt proxy")},
        {"qt routine", "qt admin", otherRights("APPUSER", "EXECUTE ON PROCEDURE qtroutines.p", "qt routine")},
        {"qt app", "qt routine", otherRights("ADMINUSER", "EXECUTE ON PROCEDURE qtroutines.p", "qt routine")},
    };
    // The bad account stands once in the program's place and once in the administrator's, with a
    // good one beside it. Both spellings of "public" are tried, since the name must be recognised
    // in either case.
    for (const auto &c : cases) {
        TDovraneSettings settings = m_settings;
        settings.Program.UserName = QLatin1String(c.program);
        settings.Admin.UserName = QLatin1String(c.admin);
        if (c.programWithoutPassword)
            settings.Program.Password.clear();
        if (c.adminWithoutPassword)
            settings.Admin.Password.clear();
        sink.clear();
        // The window is a temporary and is gone at the end of this line. The click does its work
        // before returning, so the message is already in the sink.
        window(settings)->cmdUserRights->click();
        ASSERT_FALSE(sink.shown().isEmpty()) << c.program << ' ' << c.admin;
        EXPECT_EQ(sink.shown().first().text, c.refusal);
        // Also holds when only the administrator is refused: with "qt app" and "root", the
        // faultless program account must not have been created either. Both accounts have to be
        // examined before the first one is touched.
        EXPECT_EQ(accounts(), before) << c.program << ' ' << c.admin;
    }
    // The settings hold the default passwords: random ones are made, written and said, never
    // shown, and the server's general log never sees them (the accounts are set by hash).
    root.Execute(QStringLiteral("SET GLOBAL log_output = 'TABLE'"));
    // The log was directed to a table just before, which is what makes it possible to query it
    // with SQL below.
    root.Execute(QStringLiteral("SET GLOBAL general_log = 1"));
    TDovraneSettings settings = m_settings;
    settings.Program.Password = DefaultProgramAccount().Password;
    settings.Admin.Password = DefaultAdminAccount().Password;
    // Both keys are removed from the file, so that whatever is read from it afterwards must have
    // been written by this run. The defaults are set in the object separately, as the window works
    // with that.
    TIniFile(settings.SettingsFile).DeleteKey(QStringLiteral("SECURITY"), QStringLiteral("APPPASSWORD"));
    TIniFile(settings.SettingsFile).DeleteKey(QStringLiteral("SECURITY"), QStringLiteral("ADMINPASSWORD"));
    sink.clear();
    window(settings)->cmdUserRights->click();
    // The log is switched off before the check, because the query below contains the passwords
    // itself. Were it logged, it would find its own text and the count would not be 0.
    root.Execute(QStringLiteral("SET GLOBAL general_log = 0"));
    const QString written = TIniFile(settings.SettingsFile).ReadString(QStringLiteral("SECURITY"), QStringLiteral("APPPASSWORD"), {});
    const QString writtenAdmin =
        TIniFile(settings.SettingsFile).ReadString(QStringLiteral("SECURITY"), QStringLiteral("ADMINPASSWORD"), {});
    // A length of 32 rules out both a missing key, which would read as empty, and an unfinished
    // write. The two are compared as well, since one shared password would let the program's
    // account open the administrator's.
    EXPECT_EQ(written.size(), 32);
    EXPECT_EQ(writtenAdmin.size(), 32);
    EXPECT_NE(written, writtenAdmin);
    // Two notices and then the success message, in that order. The positions are used below, so
    // the test stops here if the count is different.
    ASSERT_EQ(sink.shown().size(), 3);
    EXPECT_EQ(sink.shown().at(0).text,
              QStringLiteral("Tài khoản \"qt app\" của chương trình kết nối được từ các máy khác, nên không được tạo với mật khẩu "
                             "mặc định: Dovrane đã tạo một mật khẩu ngẫu nhiên và ghi vào tệp thiết lập \"%1\" (mục SECURITY, "
                             "khóa APPPASSWORD). Hãy chép tệp thiết lập này cho chương trình ở các máy trạm.")
                  .arg(settings.SettingsFile));
    EXPECT_EQ(sink.shown().at(1).text,
              QStringLiteral("Tài khoản quản trị \"qt admin\" không được tạo với mật khẩu mặc định: Dovrane đã tạo một mật khẩu "
                             "ngẫu nhiên và ghi vào tệp thiết lập \"%1\" (mục SECURITY, khóa ADMINPASSWORD).")
                  .arg(settings.SettingsFile));
    // The notices say where the password was written but not what it is, so a picture or a copy of
    // the message gives nothing away.
    for (const ui::MessageRequest &m : sink.shown())
        EXPECT_FALSE(m.text.contains(written) || m.text.contains(writtenAdmin));
    EXPECT_EQ(sink.shown().at(2).text, QStringLiteral("Quyền kết nối của hệ thống vào CSDL đã được cập nhật."));
    // QString's arg has no escape for a percent sign. Replacing %1 in %%%1%% leaves two signs on
    // either side of the password, which LIKE treats the same as one.
    EXPECT_EQ(One(root, QStringLiteral("SELECT COUNT(*) FROM mysql.general_log WHERE argument LIKE '%%%1%%' OR argument "
                                       "LIKE '%%%2%%'")
                            .arg(written, writtenAdmin)),
              QStringLiteral("0"));
    // Gives the zero above its meaning: the log did record the statements that set the accounts,
    // so the passwords are absent from a log that was really kept.
    EXPECT_NE(One(root, QStringLiteral("SELECT COUNT(*) FROM mysql.general_log WHERE argument LIKE 'ALTER USER%'")),
              QStringLiteral("0"));
    dac::Connection program;
    // Signs in with the password read back from the file, which proves that the file and the
    // server agree.
    program.Open(Tcp({QStringLiteral("qt app"), written}));
    EXPECT_TRUE(One(program, QStringLiteral("SELECT CURRENT_USER()")).startsWith(QStringLiteral("qt app@")));
    dac::Connection admin;
    admin.Open(Tcp({QStringLiteral("qt admin"), writtenAdmin}));
    EXPECT_TRUE(One(admin, QStringLiteral("SELECT CURRENT_USER()")).startsWith(QStringLiteral("qt admin@")));
    // The counterpart: with the default passwords both accounts must be turned away, as Open
    // reports by an exception.
    for (const TQorAccount &withDefault : {TQorAccount{QStringLiteral("qt app"), DefaultProgramAccount().Password},
                                           TQorAccount{QStringLiteral("qt admin"), DefaultAdminAccount().Password}}) {
        dac::Connection c;
        EXPECT_THROW(c.Open(Tcp(withDefault)), std::exception) << withDefault.UserName.toStdString();
    }
}

// Needs no server: the file is written to a scratch folder and read back as text.
TEST(ServerSettingsDropIn, TheFileHoldsEverySettingTheClientNeeds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("90-qorvelmar.cnf"));
    svc::ProcessRunner runner;
    // The third argument is the list of folders in which a drop-in file may lie. The scratch
    // folder has to be named there or the path would be refused.
    ASSERT_TRUE(WriteServerSettingsDropIn(path, runner, {dir.path()}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The line breaks on both sides make sure the section header stands on a line of its own.
    EXPECT_TRUE(text.contains(QStringLiteral("\n[mysqld]\n")));
    // The line break added to each setting pins the end of the value: "lower_case_table_names = 1"
    // would otherwise also be found in a line ending in 10.
    for (const char *line : {"lower_case_table_names = 1", "character-set-server = utf8mb3",
                             "collation-server = utf8mb3_unicode_ci", "max_allowed_packet = 64M",
                             "explicit_defaults_for_timestamp = OFF"})
        EXPECT_TRUE(text.contains(QLatin1String(line) + u'\n')) << line;
}

} // namespace
