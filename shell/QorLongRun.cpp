#include "shell/QorLongRun.h"
#include "util/QorMessageTypes.h"

#include "controls/QorMsgBox.h"
#include "db/QorStatusProgress.h"
#include "framework/QorCloseGuard.h"
#include "platform/core/QorError.h"
#include "shell/QorMainForm.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace {

using namespace MsgType;

TQorLongRun *gRun = nullptr;
bool gStopRequested = false;
bool gCloseAfter = false;

// The long run of work started below the shell.
class RunScope : public TQorRunScope
{
public:
    explicit RunScope(const QString &AWork) : FRun(AWork) {}
    TQorProgress &Progress() override { return FRun.Progress(); }

private:
    TQorLongRun FRun;
};

const bool gMakerInstalled = [] {
    SetRunMaker([](const QString &AWork) -> std::unique_ptr<TQorRunScope> {
        if (TQorLongRun::Running())
            return nullptr;
        return std::make_unique<RunScope>(AWork);
    });
    return true;
}();

} // namespace

// The status bar's display while a run goes, in its place for every pass of the run (the
// database's own passes too, which report to the status bar): it shows on the display it replaced,
// and once the user chose to stop, the run's next turn of the window's events ends it.
class TQorLongRun::StoppableProgress : public TQorProgress
{
public:
    explicit StoppableProgress(const QString &AWork) : FWork(AWork), FShown(SetStatusProgress(this)) {}
    ~StoppableProgress() override { SetStatusProgress(FShown); }
    StoppableProgress(const StoppableProgress &) = delete;
    StoppableProgress &operator=(const StoppableProgress &) = delete;

    void SetPrefix(const QString &prefix) override { Shown().SetPrefix(prefix); }
    void SetShowPercent(bool show) override { Shown().SetShowPercent(show); }
    void SetMax(int max) override { Shown().SetMax(max); }
    void SetPosition(int position) override { Shown().SetPosition(position); }
    void ProcessEvents() override
    {
        Shown().ProcessEvents();
        if (gStopRequested)
            throw qor::Error(QStringLiteral("Việc %1 đã dừng theo yêu cầu; không có dữ liệu nào được ghi.").arg(FWork));
    }

private:
    TQorProgress &Shown()
    {
        if (FShown)
            return *FShown;
        static TQorProgress silent;
        return silent;
    }

    QString FWork;
    TQorProgress *FShown;
};

TQorLongRun::TQorLongRun(const QString &AWork)
    : FWork(AWork)
    , FOwner(QApplication::activeModalWidget())
    , FProgress(std::make_unique<StoppableProgress>(AWork))
{
    gRun = this;
    gStopRequested = false;
    gCloseAfter = false;
    // Every window of the program asks before it closes while a run goes: the one that started
    // the run is the only one the user can reach meanwhile.
    SetCloseGuard([](QWidget *AWindow) { return MayCloseWindow(AWindow); });
    if (frmMain)
        frmMain->SetCommandsEnabled(false);
}

TQorLongRun::~TQorLongRun()
{
    gRun = nullptr;
    gStopRequested = false;
    if (!frmMain)
        return;
    frmMain->SetCommandsEnabled(true);
    if (gCloseAfter) {
        gCloseAfter = false;
        QPointer<TfrmMain> window = frmMain;
        QTimer::singleShot(0, window, [window] {
            if (window)
                window->close();
        });
    }
}

TQorProgress &TQorLongRun::Progress()
{
    return *FProgress;
}

bool TQorLongRun::Running()
{
    return gRun != nullptr;
}

void TQorLongRun::RequestStop()
{
    if (gRun)
        gStopRequested = true;
}

bool TQorLongRun::MayCloseProgram()
{
    if (gRun && !gStopRequested)
        gCloseAfter = AskToStop(QStringLiteral("Thoát bây giờ sẽ hủy bỏ toàn bộ việc đang làm.\r\nBạn có muốn dừng lại và "
                                               "thoát chương trình không?"));
    return !gRun;
}

bool TQorLongRun::MayCloseWindow(QWidget *AWindow)
{
    if (gRun && !gRun->WorksFor(AWindow))
        return true;
    if (gRun && !gStopRequested)
        AskToStop(QStringLiteral("Cửa sổ này chỉ đóng được khi việc đó đã xong hoặc đã dừng.\r\nBạn có muốn dừng lại không? "
                                 "Dừng lại thì không có dữ liệu nào được ghi."));
    return !gRun;
}

bool TQorLongRun::AskToStop(const QString &AQuestion)
{
    if (MsgBox(QStringLiteral("Chương trình đang %1. ").arg(gRun->FWork) + AQuestion, kYesNoWarningNoFirst) != kYes)
        return false;
    gStopRequested = true;
    return true;
}

bool TQorLongRun::WorksFor(QWidget *AWindow) const
{
    const QWidget *owner = FOwner.data();
    return !owner || !AWindow || owner == AWindow || owner->isAncestorOf(AWindow) || AWindow->isAncestorOf(owner);
}
