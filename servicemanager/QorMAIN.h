#pragma once
// The service manager's one window: the computer's name and address, whether the database
// service runs (shares the database), starting and stopping it, opening its port in the
// firewall, and making the client's two database accounts as root.
#include "servicemanager/DovraneSettings.h"
#include "servicemanager/ServiceManager.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace dac {
class Connection;
}
namespace svc {
class CommandRunner;
}

inline constexpr const char *DovraneVersion = "2.0.3.036";

class TfrmMgrSV : public QWidget
{
    Q_OBJECT
public:
    // What the window shows of the service: the last state it saw, or the request under way.
    enum class TMgrState { Unknown, Stopped, Starting, Running, Stopping, Failed };

    // The window controls the service through the manager and runs the firewall's and the
    // server settings' commands through the runner; both outlive it.
    TfrmMgrSV(const TDovraneSettings &settings, std::unique_ptr<TServiceManager> manager,
              svc::CommandRunner &runner, QWidget *parent = nullptr);
    ~TfrmMgrSV() override;

    TMgrState State() const { return FState; }

    // The controls by their names, for the tests.
    QLabel *Label1, *lbStatus, *Label2, *lblLink;
    QLineEdit *lbServerName, *lbServerIP, *edtPort;
    QPushButton *cmdStart, *BitBtn1, *BitBtn2, *cmdUserRights;
    QProgressBar *ProgressBar1;

    void DoRefresh();
    void cmdStartClick();
    void BitBtn2Click();
    void cmdUserRightsClick();

protected:
    void changeEvent(QEvent *event) override;

private:
    void SwapGlyphs();
    void StepStartStop();
    void EndStartStop();
    void UpdateServerSettings(dac::Connection &root);

    QString FServiceName;
    TDovraneSettings FSettings;
    std::unique_ptr<TServiceManager> SM;
    svc::CommandRunner &FRunner;
    TMgrState FState = TMgrState::Unknown;
    int FRefreshTimer = 0;
    // The start or stop under way.
    int FStepTimer = 0;
    bool FWasRunning = false;
    int FCounter = 0;
    int FLimit = 0;
};
