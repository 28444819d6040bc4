/*
 * Shows the state of the database service in one window and runs the work of its buttons. A
 * one-second timer and each activation of the window poll the service through DoRefresh, which
 * updates label, button and state. A start or stop takes time: cmdStartClick sends the request and
 * starts a second timer, StepStartStop polls until the service has changed or the limit is
 * reached, and EndStartStop undoes the waiting display. A non-zero FStepTimer marks a request
 * under way and keeps DoRefresh from overwriting Starting or Stopping. The rights button uses its
 * own root connection and then checks the server's settings.
 */
#include "servicemanager/QorMAIN.h"
#include "util/QorMessageTypes.h"

#include "controls/QorMsgBox.h"
#include "platform/core/QorError.h"
#include "platform/dac/Connection.h"
#include "platform/service/FirewallRules.h"
#include "platform/ui/Clock.h"
#include "servicemanager/DovraneAccounts.h"
#include "servicemanager/ServerSettingsDropIn.h"
#include "util/QorNetworkHost.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>

namespace {

// Divides both limits evenly, so the step counter lands exactly on the limit: after 60 steps for a
// stop, 240 for a start.
constexpr int kStep = 50;           // ms between two looks at the service while it changes
constexpr int kStopLimit = 3000;    // ms a stop is given
constexpr int kStartLimit = 12000;  // ms a start is given
using namespace MsgType;

// Besides being shown, these texts record which state the button was last drawn for: DoRefresh
// compares cmdStart's text with them.
const QString kStart = QStringLiteral("Start");
const QString kStop = QStringLiteral("Stop");

// Colours as the program has always given them (Windows order: blue, green, red).
const QColor kRunningColour(0x22, 0xB1, 0x4C);
const QColor kStoppedColour(0xED, 0x1C, 0x24);

void SetColour(QLabel *label, const QColor &colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

QLineEdit *ReadOnlyEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

// An error of a button's work ends up in the error box, as any error of the program does.
void Guarded(const std::function<void()> &work)
{
    // Qt does not support exceptions leaving a slot, so they are caught here, before they reach
    // the event loop.
    try {
        work();
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), kError);
    }
}

} // namespace

TfrmMgrSV::TfrmMgrSV(const TDovraneSettings &settings, std::unique_ptr<TServiceManager> manager,
                     svc::CommandRunner &runner, QWidget *parent)
    : QWidget(parent), FServiceName(settings.ServiceName), FSettings(settings), SM(std::move(manager)), FRunner(runner)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);

    Label1 = new QLabel(QStringLiteral("QUẢN TRỊ CSDL MÁY CHỦ"), this);
    QFont titleFont = Label1->font();
    titleFont.setBold(true);
    titleFont.setPointSize(12);
    Label1->setFont(titleFont);
    Label1->setAlignment(Qt::AlignCenter);

    lbServerName = ReadOnlyEdit(this);
    lbServerIP = ReadOnlyEdit(this);
    Label2 = new QLabel(QStringLiteral("Trạng thái:"), this);
    lbStatus = new QLabel(QStringLiteral("Status..."), this);
    QFont bold = lbStatus->font();
    bold.setBold(true);
    lbStatus->setFont(bold);

    // The dots match neither kStart nor kStop, so the first refresh that sees a running or stopped
    // service updates the row, whichever it is.
    cmdStart = new QPushButton(QStringLiteral("..."), this);
    cmdStart->setToolTip(QStringLiteral("Sau khi nhấp chuột, bạn hãy đợi vài giây để hệ thống hoàn thành lệnh"));
    cmdStart->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    // Keeps the other picture of cmdStart; the two change places with the state.
    BitBtn1 = new QPushButton(kStart, this);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    BitBtn1->hide();

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();

    edtPort = new QLineEdit(QString::number(settings.Port), this);
    edtPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtPort));
    edtPort->setToolTip(QStringLiteral("Cổng chia sẻ dữ liệu của CSDL"));
    edtPort->setMaximumWidth(80);
    BitBtn2 = new QPushButton(QStringLiteral("Mở cổng kết nối"), this);
    BitBtn2->setToolTip(QStringLiteral("Thêm cổng vào danh danh hợp lệ trong Firewall"));
    cmdUserRights = new QPushButton(QStringLiteral("Quyền CSDL"), this);
    cmdUserRights->setToolTip(QStringLiteral("Cập nhật quyền kết nối từ xa vào CSDL máy chủ"));
    cmdUserRights->setEnabled(false);
    lblLink = new QLabel(QStringLiteral("Dovrane %1").arg(QLatin1String(DovraneVersion)), this);
    lblLink->setEnabled(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Tên máy tính:"), this), 1, 0);
    grid->addWidget(lbServerName, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Địa chỉ IP:"), this), 2, 0);
    grid->addWidget(lbServerIP, 2, 1, 1, 2);
    grid->addWidget(Label2, 3, 0);
    grid->addWidget(lbStatus, 3, 1);
    grid->addWidget(cmdStart, 3, 2);
    grid->addWidget(ProgressBar1, 4, 1, 1, 2);
    auto *portRow = new QHBoxLayout;
    portRow->addWidget(edtPort);
    portRow->addWidget(BitBtn2);
    portRow->addStretch();
    grid->addLayout(portRow, 5, 1, 1, 2);
    grid->addWidget(cmdUserRights, 6, 2);
    grid->setRowStretch(7, 1);
    grid->addWidget(lblLink, 8, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    connect(cmdStart, &QPushButton::clicked, this, [this] { Guarded([this] { cmdStartClick(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn2Click(); }); });
    connect(cmdUserRights, &QPushButton::clicked, this, [this] { Guarded([this] { cmdUserRightsClick(); }); });

    // Creation.
    lbServerName->setText(GetLocalComputerName());
    lbServerIP->setText(GetLocalIP());
    setWindowTitle(Label1->text() + QStringLiteral(" [") + FServiceName + u']');
    resize(435, 295);
    // The manager connection comes before the service is opened on it, and the timer starts last,
    // so that DoRefresh finds both in place and the controls built.
    SM->Connect(QString(), QString(), SC_MANAGER_ALL_ACCESS);
    SM->OpenServiceConnection(FServiceName);
    FRefreshTimer = ui::clock().startTimer(1000, [this] { DoRefresh(); });
}

TfrmMgrSV::~TfrmMgrSV()
{
    // The timers' callbacks capture this, so both must be stopped before the window is gone.
    // EndStartStop also takes back the wait cursor, which belongs to the whole application and
    // would otherwise stay.
    ui::clock().stopTimer(FRefreshTimer);
    if (FStepTimer)
        EndStartStop();
}

void TfrmMgrSV::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Catches up at once when the user returns, instead of up to a second later. Losing activation
    // raises the same event and is passed over.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        DoRefresh();
}

void TfrmMgrSV::SwapGlyphs()
{
    // A plain exchange: a second call restores the first pair, so it may run only when the state
    // shown changes. That is why DoRefresh tests the button's text first.
    const QIcon icon = cmdStart->icon();
    cmdStart->setIcon(BitBtn1->icon());
    BitBtn1->setIcon(icon);
}

void TfrmMgrSV::DoRefresh()
{
    // Only the two settled states are acted on; with a pending status the label and the buttons
    // stay as they were.
    const int status = SM->GetStatus();
    if (status == SERVICE_RUNNING) {
        cmdUserRights->setEnabled(true);
        // During a request the state belongs to cmdStartClick and StepStartStop. Otherwise Failed
        // or Unknown also ends here, once the service is seen running.
        if (!FStepTimer)
            FState = TMgrState::Running;
        if (cmdStart->text() != kStop) {
            lbStatus->setText(QStringLiteral("Đang chia sẻ (RUNNING)"));
            SetColour(lbStatus, kRunningColour);
            cmdStart->setText(kStop);
            SwapGlyphs();
        }
    } else if (status == SERVICE_STOPPED) {
        cmdUserRights->setEnabled(false);
        if (!FStepTimer)
            FState = TMgrState::Stopped;
        if (cmdStart->text() != kStart) {
            SwapGlyphs();
            cmdStart->setText(kStart);
            lbStatus->setText(QStringLiteral("Ngừng chia chia (STOP)"));
            SetColour(lbStatus, kStoppedColour);
        }
    }
}

void TfrmMgrSV::cmdStartClick()
{
    if (FStepTimer)
        return;   // one request at a time
    // The direction is taken from the service now, not from the button's text, which can be up to
    // a second old. StepStartStop later compares against this value.
    FWasRunning = SM->ServiceRunning();
    ProgressBar1->show();
    bool accepted;
    if (FWasRunning) {
        accepted = SM->StopService();
        FLimit = kStopLimit;
        FState = TMgrState::Stopping;
    } else {
        accepted = SM->StartService();
        FLimit = kStartLimit;
        FState = TMgrState::Starting;
    }
    // Override cursors form a stack, so this call needs exactly one restore, which EndStartStop
    // makes.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ProgressBar1->setRange(0, FLimit);
    ProgressBar1->setValue(0);
    FCounter = 0;
    cmdStart->setEnabled(false);
    // FStepTimer is still 0 here, so EndStartStop only undoes the display. Failed is set after it
    // and lasts until a refresh sees the service running or stopped.
    if (!accepted) {
        // Nothing will change: the request never reached the service.
        EndStartStop();
        FState = TMgrState::Failed;
        MsgBox(FWasRunning ? QStringLiteral("Không gửi được lệnh dừng tới dịch vụ CSDL.")
                           : QStringLiteral("Không gửi được lệnh khởi động tới dịch vụ CSDL."),
               kError);
        return;
    }
    FStepTimer = ui::clock().startTimer(kStep, [this] { StepStartStop(); });
}

void TfrmMgrSV::StepStartStop()
{
    // Time is counted in ticks, not read from a clock: a start that brings no change ends on tick
    // 240, when FCounter reaches 12000. Late ticks make the real wait longer.
    FCounter += kStep;
    if (FCounter <= FLimit)
        ProgressBar1->setValue(FCounter);
    DoRefresh();
    const bool running = SM->ServiceRunning();
    if (running != FWasRunning) {
        // Done as far as the request goes; the state shows "stopped" or "running" once the
        // service reports it (a pending state may come first).
        EndStartStop();
        // Repeated because FStepTimer is now 0: only this refresh may move FState on to Running or
        // Stopped. With a pending status that is left to a later refresh.
        DoRefresh();
    } else if (FCounter >= FLimit) {
        // Ends the request before the message, so the step timer and the wait cursor are gone
        // while the user reads it.
        EndStartStop();
        FState = TMgrState::Failed;
        MsgBox(QStringLiteral("Dịch vụ CSDL chưa %1 sau %2 giây.")
                   .arg(FWasRunning ? QStringLiteral("dừng") : QStringLiteral("khởi động"))
                   .arg(FLimit / 1000),
               kWarning);
    }
}

void TfrmMgrSV::EndStartStop()
{
    // Also called with no timer running, when the request was not accepted. It must run once per
    // override cursor set, hence the destructor's test of FStepTimer.
    if (FStepTimer)
        ui::clock().stopTimer(FStepTimer);
    FStepTimer = 0;
    QApplication::restoreOverrideCursor();
    ProgressBar1->hide();
    cmdStart->setEnabled(true);
}

void TfrmMgrSV::BitBtn2Click()
{
    bool ok = false;
    // toInt clears ok for an empty field and for a number beyond int, such as 99999999999; the
    // field's validator lets both through. The throw ends in Guarded's error box.
    const int port = edtPort->text().toInt(&ok);
    if (!ok)
        throw qor::Error(QStringLiteral("\"%1\" không phải là một số nguyên hợp lệ.").arg(edtPort->text()));
    switch (svc::OpenFirewallPort(FRunner, FServiceName, port)) {
    case svc::FirewallOutcome::Opened:
        break;
    case svc::FirewallOutcome::NoTool:
        MsgBox(QStringLiteral("Máy này không có công cụ tường lửa (ufw hoặc firewall-cmd): không mở được cổng %1.").arg(port),
               kWarning);
        break;
    case svc::FirewallOutcome::Failed:
        MsgBox(QStringLiteral("Không mở được cổng %1 trong tường lửa.").arg(port), kError);
        break;
    }
}

void TfrmMgrSV::cmdUserRightsClick()
{
    dac::Connection cnn;
    dac::ConnectParams root;
    // As "localhost" does: the server's socket, where Debian's root is known by the system
    // user it runs as and needs no password.
    root.socket = FSettings.ServerSocket();
    root.user = FSettings.RootUser;
    root.password = FSettings.RootPassword;
    // A failed open is judged by IsOpen below, so an exception and a quiet failure lead to the
    // same message.
    try {
        cnn.Open(root);
    } catch (const std::exception &) {
    }
    if (!cnn.IsOpen()) {
        MsgBox(QStringLiteral("Lỗi đăng kết nối vào CSDL máy chủ."), kError, QStringLiteral("Lỗi kết nối"));
        return;
    }
    const QString title = QStringLiteral("Cập nhật quyền");
    const TAccountStepResult result = UpdateClientAccounts(cnn, FSettings.Program, FSettings.Admin, FSettings.SettingsFile);
    // The notes about new passwords come before the outcome and do not depend on it: a password
    // already written to the file has to be made known even if another step failed.
    if (result.ProgramPasswordMade)
        MsgBox(QStringLiteral("Tài khoản \"%1\" của chương trình kết nối được từ các máy khác, nên không được tạo với mật khẩu "
                              "mặc định: Dovrane đã tạo một mật khẩu ngẫu nhiên và ghi vào tệp thiết lập \"%2\" (mục SECURITY, "
                              "khóa APPPASSWORD). Hãy chép tệp thiết lập này cho chương trình ở các máy trạm.")
                   .arg(FSettings.Program.UserName, FSettings.SettingsFile),
               kInformation, title);
    if (result.AdminPasswordMade)
        MsgBox(QStringLiteral("Tài khoản quản trị \"%1\" không được tạo với mật khẩu mặc định: Dovrane đã tạo một mật khẩu "
                              "ngẫu nhiên và ghi vào tệp thiết lập \"%2\" (mục SECURITY, khóa ADMINPASSWORD).")
                   .arg(FSettings.Admin.UserName, FSettings.SettingsFile),
               kInformation, title);
    if (!result.Refusal.isEmpty())
        MsgBox(result.Refusal, kError, title);
    else if (result.ok())
        MsgBox(QStringLiteral("Quyền kết nối của hệ thống vào CSDL đã được cập nhật."), kInformation, title);
    else
        MsgBox(QStringLiteral("Không cập nhật được quyền kết nối của %1.\r\n%2")
                   .arg(result.Missing.join(QStringLiteral(", ")), result.FirstError),
               kError, title);
    // Runs after a failed account update too, as it needs only the open root connection.
    UpdateServerSettings(cnn);
    cnn.Close();
}

void TfrmMgrSV::UpdateServerSettings(dac::Connection &root)
{
    QList<TServerSetting> mismatched;
    try {
        // If the server cannot be asked, there is nothing to compare, and the file is left alone
        // without a message.
        mismatched = MismatchedServerSettings(root);
    } catch (const std::exception &) {
        return;
    }
    if (mismatched.isEmpty())
        return;
    QStringList options;
    for (const TServerSetting &s : mismatched)
        options << s.Option;
    // The file gets the whole required set, not only the mismatched options named in the message.
    // The comparison is with the running server's values, so the message returns on each click
    // until a restart has applied the file.
    if (WriteServerSettingsDropIn(FSettings.DropInFile, FRunner))
        MsgBox(QStringLiteral("Máy chủ CSDL chưa chạy với %1.\r\nCấu hình đã được ghi vào %2; hãy khởi động lại dịch vụ CSDL.")
                   .arg(options.join(QStringLiteral(", ")), FSettings.DropInFile),
               kInformation);
    else
        MsgBox(QStringLiteral("Máy chủ CSDL chưa chạy với %1.\r\nKhông ghi được cấu hình vào %2.")
                   .arg(options.join(QStringLiteral(", ")), FSettings.DropInFile),
               kError);
}
