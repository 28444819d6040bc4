#include "shell/QorLongRun.h"
#include "util/QorMessageTypes.h"

#include "controls/QorMsgBox.h"
#include "db/QorStatusProgress.h"
#include "framework/QorCloseGuard.h"
#include "platform/core/QorError.h"
#include "shell/QorMainForm.h"

#include <QPointer>
#include <QTimer>

namespace {

using namespace MsgType;

TQorLongRun *gRun = nullptr;
bool gStopRequested = false;
bool gCloseAfter = false;

} // namespace

class TQorLongRun::StoppableProgress : public TQorProgress
{
public:
    explicit StoppableProgress(const QString &AWork) : FWork(AWork) {}
    void SetPrefix(const QString &prefix) override { StatusProgress().SetPrefix(prefix); }
    void SetShowPercent(bool show) override { StatusProgress().SetShowPercent(show); }
    void SetMax(int max) override { StatusProgress().SetMax(max); }
    void SetPosition(int position) override { StatusProgress().SetPosition(position); }
    void ProcessEvents() override
    {
        StatusProgress().ProcessEvents();
        if (gStopRequested)
            throw qor::Error(QStringLiteral("Việc %1 đã dừng theo yêu cầu; không có dữ liệu nào được ghi.").arg(FWork));
    }

private:
    QString FWork;
};

TQorLongRun::TQorLongRun(const QString &AWork)
    : FWork(AWork)
    , FProgress(std::make_unique<StoppableProgress>(AWork))
{
    gRun = this;
    gStopRequested = false;
    gCloseAfter = false;
    // Every window of the program asks before it closes while a run goes: the one that started
    // the run is the only one the user can reach meanwhile.
    SetCloseGuard([](QWidget *) { return MayCloseWindow(); });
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

bool TQorLongRun::MayCloseWindow()
{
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
