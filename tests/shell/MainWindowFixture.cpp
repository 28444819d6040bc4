/*
 * Gives each test its own connection and main window, with a dispatcher that notes the command
 * number and hands back a plain form. The session values and user details are shared by the whole
 * process, so they are cleared both before and after a test. The window is built last, on the raw
 * pointer of the connection, and a test that needs a user signs in afterwards through one of the
 * two helpers.
 */
#include "MainWindowFixture.h"

#include "SignInDatabase.h"
#include "db/QorSignIn.h"
#include "shell/QorSessionInfo.h"

namespace shelltest {

void MainWindowFixture::SetUpTestSuite()
{
    TemplateDatabase::SetUpTestSuite();
    // The upgrade to the program's version runs once per test program; each suite copies it.
    StartFromBase(QStringLiteral("signed_in"), [](TQorConnection &) { BringUpForSignIn(); });
}

void MainWindowFixture::SetUp()
{
    SessionInfo.fill(QVariant());
    UserDetails = TQorUserDetails();
    cnn = OpenConnection();
    previousDispatcher = SetCommandDispatcher([this](QWidget *, const TQorCommandInfo &info,
                                                     const TProcBeforeShowForm &beforeShow, QWidget *&form) {
        dispatched << info.COMMAND_ID;
        auto *f = new TfrmQorForm;
        f->setWindowTitle(nextCaption.isEmpty() ? QStringLiteral("Lệnh %1").arg(info.COMMAND_ID) : nextCaption);
        f->IsCenterForm = info.COMMANDTYPE_ID == 5000;
        if (beforeShow)
            beforeShow(f, true);
        form = f;
        return true;
    });
    // Every command of the test dispatcher can open, whatever a program start run earlier in
    // this process put in place.
    SetCommandAvailable({});
    main = std::make_unique<TfrmMain>();
    main->SetConnection(cnn.get());
}

void MainWindowFixture::TearDown()
{
    // The window goes before the connection, because it was given only the raw pointer that cnn
    // owns.
    main.reset();
    SetCommandDispatcher(previousDispatcher);
    cnn.reset();
    SessionInfo.fill(QVariant());
    UserDetails = TQorUserDetails();
}

void MainWindowFixture::signInAdministrator()
{
    // A failed assertion returns from this helper only; the test itself would go on with the
    // session values still empty.
    ASSERT_EQ(GetLoginUser(*cnn, QStringLiteral("admin"), QString(), UserDetails), lrSignedIn);
    SessionInfo[lrUserName] = UserDetails.UserName;
    SessionInfo[lrUserID] = UserDetails.UserID;
    SessionInfo[lrGroupName] = UserDetails.GroupName;
    SessionInfo[lrDatabase] = DatabaseName();
    SessionInfo[lrServer] = qortest::Server().host;
    SessionInfo[lrCompanyName] = QStringLiteral("Công ty của bạn");
    SessionInfo[lrPeriodName] = QStringLiteral("Năm 2025");
}

void MainWindowFixture::signInGroups(const std::vector<int> &AGroupIDs)
{
    UserDetails = TQorUserDetails();
    UserDetails.UserName = QStringLiteral("thu-nghiem");
    UserDetails.UserID = 9999;
    UserDetails.GroupIDs = AGroupIDs;
}

} // namespace shelltest
