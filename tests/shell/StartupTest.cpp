// The start of the client, run on real folders with a main window whose login and menus the test
// scripts; no box waits for a person.
#include "ShellFixture.h"

#include "db/QorStatusProgress.h"
#include "platform/core/QorError.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorAppIdentity.h"
#include "shell/QorDataMod.h"
#include "shell/QorMainForm.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStartup.h"
#include "shell/QorStatusProgressPanel.h"
#include "support/TestServer.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTimer>

using namespace shelltest;

namespace {

// What the scripted main window saw.
struct Seen
{
    int logins = 0;
    int menus = 0;
    bool shownWhenLogin = false;
    bool hadTheDataModConnection = false;
    bool progressGoesToPanel5 = false;
};

// Stands in for the main window: it counts the calls, records the state found at login into a Seen
// that outlives it, and lets the test's functions decide what happens.
class ScriptedMain : public TfrmMain
{
public:
    ScriptedMain(Seen &seen, std::function<bool()> login, std::function<void(TfrmMain &)> menus)
        : m_seen(seen), m_login(std::move(login)), m_menus(std::move(menus))
    {
    }

    bool DoLogin() override
    {
        ++m_seen.logins;
        // Read at the moment of the call, as the window and the data module are gone once the run
        // returns.
        m_seen.shownWhenLogin = isVisible();
        m_seen.hadTheDataModConnection = DataMod && Connection() == DataMod->cnn;
        // The cast turns the panel into the same base type, so that the two addresses can be
        // compared.
        m_seen.progressGoesToPanel5 = &StatusProgress() == static_cast<TQorProgress *>(ProgressPanel());
        return m_login();
    }

    void DoCreateMenus() override
    {
        ++m_seen.menus;
        m_menus(*this);
    }

private:
    Seen &m_seen;
    std::function<bool()> m_login;
    std::function<void(TfrmMain &)> m_menus;
};

// Queues the close for the event loop, because the menus are built before the loop starts. With
// the window as context, the call is dropped if the window is destroyed first.
void closeSoon(TfrmMain &window)
{
    QTimer::singleShot(0, &window, &QWidget::close);
}

} // namespace

class StartupTest : public ShellFixture
{
protected:
    // Builds the options of one run in the test's own folders. The window made gets copies of both
    // functions but a reference to the fixture's record, which the test reads after the window is
    // destroyed. By default the menu step closes the window, without which the loop would keep
    // running.
    TQorStartupOptions options(std::function<bool()> login, std::function<void(TfrmMain &)> menus = closeSoon)
    {
        TQorStartupOptions o;
        o.ProgramFolder = folder(QStringLiteral("prog"));
        o.RoamingFolder = folder(QStringLiteral("roaming"));
        o.CreateMainWindow = [this, login, menus] { return std::make_unique<ScriptedMain>(seen, login, menus); };
        o.CreateReportModule = [this] {
            ++reportModules;
            return std::make_unique<QObject>();
        };
        return o;
    }

    Seen seen;
    int reportModules = 0;
};

TEST_F(StartupTest, SignedInTheMenusAndReportModuleComeThenTheLoopRunsUntilTheWindowCloses)
{
    const TQorStartupOptions o = options([] { return true; });
    // The result 0 comes back only after the queued close has ended the loop.
    EXPECT_EQ(RunQorvelmar(o), 0);
    EXPECT_EQ(seen.logins, 1);
    EXPECT_TRUE(seen.shownWhenLogin);
    EXPECT_TRUE(seen.hadTheDataModConnection);
    EXPECT_TRUE(seen.progressGoesToPanel5);
    EXPECT_EQ(seen.menus, 1);
    EXPECT_EQ(reportModules, 1);
    EXPECT_TRUE(sink.shown().isEmpty());
    // The settings file is in the writable program folder, the cloud folder in place, the
    // application titled; after the end nothing of the start is left.
    EXPECT_TRUE(QFile::exists(o.ProgramFolder + QStringLiteral("/sysinfo.ini")));
    EXPECT_EQ(CloudFolder, o.RoamingFolder + QStringLiteral("/QorCLOUD/web2"));
    EXPECT_TRUE(QFileInfo(CloudFolder).isDir());
    EXPECT_EQ(QApplication::applicationDisplayName(), AppIdentity().AppTitle);
    EXPECT_EQ(DataMod, nullptr);
    EXPECT_EQ(frmMain, nullptr);
    EXPECT_NE(&StatusProgress(), nullptr);
}

TEST_F(StartupTest, GivingUpTheLoginEndsWithoutMenusOrReportModule)
{
    EXPECT_EQ(RunQorvelmar(options([] { return false; })), 0);
    EXPECT_EQ(seen.logins, 1);
    EXPECT_EQ(seen.menus, 0);
    EXPECT_EQ(reportModules, 0);
    EXPECT_EQ(DataMod, nullptr);
    EXPECT_EQ(frmMain, nullptr);
}

TEST_F(StartupTest, ClosingTheLoginDialogEndsTheStartWithoutAMessage)
{
    // No window factory is given, so the program's own window and login dialog are used, and the
    // scripted runner presses the dialog's close button in place of a person.
    TQorStartupOptions o;
    o.ProgramFolder = folder(QStringLiteral("prog"));
    o.RoamingFolder = folder(QStringLiteral("roaming"));
    ui::ScriptedModalRunner runner;
    runner.then([](QDialog &dialog) { dialog.findChild<QPushButton *>(QStringLiteral("cmdClose"))->click(); });
    ui::ScopedModalRunner runnerInUse(runner);
    EXPECT_EQ(RunQorvelmar(o), 0);
    EXPECT_EQ(runner.opened(), 1);
    EXPECT_TRUE(runner.problems().isEmpty());
    EXPECT_TRUE(sink.shown().isEmpty());
}

TEST_F(StartupTest, AnErrorWhileTheMenusAreBuiltIsShownAndEndsTheProgram)
{
    // The error leaves DoCreateMenus and has to be caught by the run, which turns it into one
    // message and the result 1. The report module comes after the menus and is therefore not made.
    const auto failingMenus = [](TfrmMain &) { throw qor::Error(QStringLiteral("Mất kết nối tới máy chủ.")); };
    EXPECT_EQ(RunQorvelmar(options([] { return true; }, failingMenus)), 1);
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Mất kết nối tới máy chủ."));
    EXPECT_EQ(sink.last().flags, 16u);
    EXPECT_EQ(sink.last().title, AppIdentity().AppTitle);
    EXPECT_EQ(reportModules, 0);
    EXPECT_EQ(DataMod, nullptr);
}

TEST_F(StartupTest, WithoutAWritableSettingsFileTheProgramEndsWithAFailure)
{
    TQorStartupOptions o = options([] { return true; });
    // The same two folders that options() made writable become read-only, so neither can take the
    // settings file.
    o.ProgramFolder = folder(QStringLiteral("prog"), false);
    o.RoamingFolder = folder(QStringLiteral("roaming"), false);
    int status = 0;
    {
        // Root may write regardless of folder modes, so the run happens as an ordinary user; the
        // scope ends before the checks.
        ScopedUnprivileged asUser;
        status = RunQorvelmar(o);
    }
    EXPECT_NE(status, 0);
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("Chương trình không tạo được thư mục lưu thông tin tại")));
    EXPECT_EQ(sink.last().flags, 16u);
    EXPECT_EQ(seen.logins, 0);
    EXPECT_EQ(DataMod, nullptr);
}

// A connection error whose server text holds a password of the settings file: the box shows
// "***" in its place.
TEST_F(StartupTest, NoPasswordOfTheSettingsIsShown)
{
    const qortest::ServerInfo &s = qortest::Server();
    const QString pwd = QStringLiteral("pwd-of-login-5531");
    const QString rootPwd = QStringLiteral("root-pwd-7719");
    // The file must exist before the run, which takes from it the passwords to be masked.
    writeFile(folder(QStringLiteral("prog")) + QStringLiteral("/sysinfo.ini"),
              QStringLiteral("[LOGIN]\nPWD=%1\nPASSWORDROOT=%2\n").arg(pwd, rootPwd).toUtf8());
    QString openText;
    // The first call hands the error back in code and text, the second raises it, so the run ends
    // with 1 and its box shows the text. Both ways must mask the passwords.
    const auto login = [&] {
        int code = 0;
        // A database named like the passwords makes the server repeat them in its error (the server
        // keeps names in lower case, hence passwords in lower case).
        DataMod->Open(s.host, QString::number(s.port), s.appUser, s.appPassword, pwd + u'_' + rootPwd, code, openText);
        DataMod->Open(s.host, QString::number(s.port), s.appUser, s.appPassword, pwd + u'_' + rootPwd);
        return true;
    };
    EXPECT_EQ(RunQorvelmar(options(login)), 1);
    ASSERT_EQ(sink.shown().size(), 1);
    const QString shown = sink.last().text;
    // The SQL state shows that the server's own message arrived; the database name appears in it
    // with both halves masked.
    EXPECT_TRUE(shown.contains(QStringLiteral("#42000"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("***_***"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(pwd) || shown.contains(rootPwd)) << shown.toStdString();
    EXPECT_TRUE(openText.contains(QStringLiteral("***_***"))) << openText.toStdString();
    EXPECT_FALSE(openText.contains(pwd) || openText.contains(rootPwd));
}

TEST(StatusProgressPanelTest, ShowsPrefixAndPercentThenItsOwnText)
{
    TQorStatusProgressPanel panel;
    panel.SetText(QStringLiteral("Công ty 100%"));
    EXPECT_EQ(panel.text(), QStringLiteral("Công ty 100%"));
    panel.SetPrefix(QStringLiteral("Đang thực hiện [1/4] ... "));
    panel.SetShowPercent(true);
    panel.SetMax(200);
    // 50 of 200 is 25%; the panel's own text is hidden while the prefix and percentage are shown.
    panel.SetPosition(50);
    EXPECT_EQ(panel.text(), QStringLiteral("Đang thực hiện [1/4] ... 25%"));
    panel.SetPosition(500);   // beyond the maximum: full
    EXPECT_EQ(panel.value(), 200);
    // With the prefix empty and the percentage off, the text given first comes back, its own 100%
    // untouched.
    panel.SetPrefix(QString());
    panel.SetShowPercent(false);
    panel.SetPosition(0);
    EXPECT_EQ(panel.text(), QStringLiteral("Công ty 100%"));
}
