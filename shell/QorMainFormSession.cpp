// The session of the main window after the sign-in: signing in again (log off), and changing the
// working period and company.
#include "shell/QorMainForm.h"

#include "controls/QorMsgBox.h"
#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "platform/win/WinMessages.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysSettings.h"

#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

namespace {

const QString kQuitQuestion =
    QStringLiteral("Bạn chưa đăng nhập lại.\r\nBạn có muốn thoát khỏi chương trình không?");

// Closes the windows of the session: the forms shown as windows of their own (a card or voucher
// opened from a list or a centre), then the tabs but the command centres. Each form asks as it
// does when its user closes it (a voucher with unsaved edits asks whether to save); false, and
// the form stays in front, when one stays open.
bool CloseSessionWindows(TfrmMain &AMain)
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &AMain && w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            windows << w;
    for (const QPointer<QWidget> &w : windows) {
        if (w && w->isVisible() && !w->close()) {
            w->raise();
            w->activateWindow();
            return false;
        }
    }
    return AMain.CloseTabForms(true);
}

} // namespace

void TfrmMain::ShowSession(bool AShown)
{
    LeftSplitter->setVisible(AShown);
    AdvToolBar1->setVisible(AShown);
    FStatusBar->setVisible(AShown);
    menuBar()->setEnabled(AShown);
}

void TfrmMain::DoLogOff()
{
    const QString database = SessionInfo[lrDatabase].toString();
    const QString user = SessionInfo[lrUserName].toString();
    const QString server = SessionInfo[lrServer].toString();
    // Nothing of this session stays on screen for whoever signs in next: its windows close
    // first, and a user who keeps one open (Cancel to saving a voucher) stays signed in.
    const bool closed = CloseSessionWindows(*this);
    UpdateBackground();
    if (!closed)
        return;
    // The previous session is out of sight while the dialog asks who signs in.
    ShowSession(false);
    bool signedIn = false;
    try {
        while (!(signedIn = DoLogin())) {
            // Giving up the dialog ends the program only when the user says so.
            if (MsgBox(kQuitQuestion, win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES)
                break;
        }
    } catch (...) {
        ShowSession(true);
        throw;
    }
    if (!signedIn) {
        // A tab that refuses to close keeps the window, and the previous session, open.
        if (!close())
            ShowSession(true);
        return;
    }
    ShowSession(true);
    UpdateStatusInfo();
    auto differs = [](const QVariant &now, const QString &before) {
        return now.toString().compare(before, Qt::CaseInsensitive) != 0;
    };
    if (differs(SessionInfo[lrUserName], user) || differs(SessionInfo[lrDatabase], database)
        || differs(SessionInfo[lrServer], server))
        DoLoadPanels();
}

void TfrmMain::ChooseWorkingPeriod()
{
    bool changed = false;
    RunBracketed([&] { changed = ChoosePeriod(*FConnection, this); });
    if (changed)
        ReloadCompany();
}

void TfrmMain::ChooseWorkingCompany()
{
    QWidget *parent = QApplication::activeWindow() ? QApplication::activeWindow() : this;
    if (!ChooseCompany(*FConnection, parent) || !ChangeCompany(*FConnection, CurrentCompanyID))
        return;
    ReloadCompany();
    CreateCompanyNumbering(*FConnection, CurrentCompanyID);
}

void TfrmMain::ReloadCompany()
{
    CloseChildForms();
    ReadSysSettings();
    LoadCompanyInfo(FConnection);
    UpdateStatusInfo();
}
