/*
 * Gives each sign-in test a settings file that points at the suite's database, and drives the
 * login dialog or the whole start against it. SetUp writes the file into a temporary folder;
 * startDataMod and startOptions both pass that folder on as the program folder. The session's
 * state lives in globals, so it is cleared before each test and again afterwards, when the data
 * module is freed.
 */
#include "LoginFixture.h"

#include "SignInDatabase.h"
#include "controls/QorEdit.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "db/QorTypes.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorConnectToServer.h"
#include "shell/QorDataMod.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysInfo.h"
#include "shell/QorSysSettings.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

namespace shelltest {

void LoginFixture::SetUpTestSuite()
{
    TemplateDatabase::SetUpTestSuite();
    // The upgrade to the program's version runs once per test program; each suite copies it.
    StartFromBase(QStringLiteral("signed_in"), [](TQorConnection &) { BringUpForSignIn(); });
}

void LoginFixture::SetUp()
{
    ASSERT_TRUE(tmp.isValid());
    SessionInfo.fill(QVariant());
    UserDetails = TQorUserDetails();
    const qortest::ServerInfo &s = qortest::Server();
    serverText = s.host + QStringLiteral(":") + QString::number(s.port);
    settingsPath = tmp.filePath(QStringLiteral("sysinfo.ini"));
    // The four values go in through one arg call, so a password that itself contains %1 is not
    // substituted again. The bytes stay in settings for comparison with settingsNow.
    settings = QStringLiteral("[LOGIN]\r\nSVRNAME=%1\r\nUSER=admin\r\nDB=%2\r\n[SECURITY]\r\nAPPUSER=%3\r\nAPPPASSWORD=%4\r\n")
                   .arg(serverText, DatabaseName(), s.appUser, s.appPassword)
                   .toUtf8();
    QFile f(settingsPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(settings);
}

void LoginFixture::TearDown()
{
    FreeDataMod();
    SessionInfo.fill(QVariant());
    UserDetails = TQorUserDetails();
    SysInfoFileName.clear();
    CurrentCompanyID = 0;
    CurrentPeriodID = 0;
    LoginPort = 3306;
    UseTransApproval = false;
}

void LoginFixture::workInCompanyOne() const
{
    // Adds a key that the text from SetUp lacks, so settingsNow no longer equals settings after
    // this.
    TIniFile(settingsPath).WriteString(QStringLiteral("LOGIN"), QStringLiteral("COMPANY_ID"), QStringLiteral("1"));
}

void LoginFixture::startDataMod()
{
    TSysInfoPlaces places;
    places.ProgramFolder = tmp.path();
    places.RoamingFolder = tmp.filePath(QStringLiteral("roaming"));
    // A failed ASSERT returns from this helper only: no data module is made, but the calling test
    // runs on.
    ASSERT_TRUE(LocateSysInfoFile(places));
    CreateDataMod();
}

QByteArray LoginFixture::settingsNow() const
{
    QFile f(settingsPath);
    // A file that cannot be opened reads as empty, the same as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

LoginFixture::Attempt LoginFixture::attempt(const QString &server, const QString &user, const QString &password)
{
    Attempt a;
    ui::ScriptedModalRunner runner;
    // Queued before ShowLoginDialog, which runs the script while the dialog is open and returns
    // after it is closed.
    runner.then([&](QDialog &dialog) {
        auto &form = static_cast<TfrmConnectToServer &>(dialog);
        form.edtServer->setText(server);
        form.edtUser->setText(user);
        form.edtPass->setText(password);
        form.cmdConnect->click();
        // A dialog still visible with result 0 has not accepted the sign-in. It is then closed by
        // its own button, so that ShowLoginDialog can return.
        a.stayedOpen = dialog.isVisible() && dialog.result() == 0;
        if (a.stayedOpen)
            form.cmdClose->click();
    });
    ui::ScopedModalRunner inUse(runner);
    a.result = ShowLoginDialog() ? 1 : 0;
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(QLatin1Char('\n')).toStdString();
    return a;
}

TQorStartupOptions LoginFixture::startOptions(std::function<void(TfrmMain &)> AOnMenus) const
{
    TQorStartupOptions o;
    o.ProgramFolder = tmp.path();
    o.RoamingFolder = tmp.filePath(QStringLiteral("roaming"));
    // AOnMenus is captured by value because the window is created after startOptions has returned.
    o.CreateMainWindow = [AOnMenus] {
        auto w = std::make_unique<RecordingMain>();
        w->OnMenus = AOnMenus;
        return w;
    };
    return o;
}

QString LoginFixture::closedPort()
{
    QTcpServer probe;
    // Without a port given, the system picks a free one. It has to be read before close, which
    // gives it up.
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QString::number(port);
}

void RecordingMain::DoCreateMenus()
{
    if (OnMenus)
        OnMenus(*this);
    // The zero timer closes the window from the event loop, after the call that is creating the
    // menus has returned.
    QTimer::singleShot(0, this, &QWidget::close);
}

} // namespace shelltest
