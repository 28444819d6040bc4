#include "shell/QorWorkbookOpenRun.h"

#include "platform/core/QorError.h"
#include "shell/QorLongRun.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>

namespace {

// The readers count in units of their own (bytes, rows); the displays show a share of this.
constexpr int kSteps = 1000;
// A read shorter than this shows on the status bar alone.
constexpr int kWindowAfterMs = 500;
constexpr int kWindowWidth = 480;

} // namespace

TQorWorkbookOpenRun::TQorWorkbookOpenRun(const QString &AFileName)
{
    if (TQorLongRun::Running())
        return;
    const QString name = QFileInfo(QString(AFileName).replace(u'\\', u'/')).fileName();
    FRun = std::make_unique<TQorLongRun>(QStringLiteral("mở tệp \"%1\"").arg(name));
    FWindow = std::make_unique<QProgressDialog>(QStringLiteral("Đang mở tệp \"%1\"…").arg(name), QStringLiteral("Hủy"), 0,
                                                kSteps, QApplication::activeWindow());
    FWindow->setObjectName(QStringLiteral("dlgWorkbookOpen"));
    FWindow->setWindowTitle(QStringLiteral("Mở tệp"));
    FWindow->setWindowModality(Qt::ApplicationModal);
    // Wide enough for its title and a long file name.
    FWindow->setMinimumWidth(kWindowWidth);
    FWindow->setMinimumDuration(kWindowAfterMs);
    FWindow->setAutoClose(false);
    FWindow->setAutoReset(false);
    FWindow->setValue(0);
    QObject::connect(FWindow.get(), &QProgressDialog::canceled, [] { TQorLongRun::RequestStop(); });
    QObject::connect(FWindow.get(), &QDialog::rejected, [] { TQorLongRun::RequestStop(); });
}

TQorWorkbookOpenRun::~TQorWorkbookOpenRun()
{
    if (FStarted) {
        TQorProgress &progress = FRun->Progress();
        progress.SetShowPercent(false);
        progress.SetPrefix(QString());
        progress.SetPosition(0);
    }
}

office::ReadLimits TQorWorkbookOpenRun::Limits(office::ReadLimits ALimits)
{
    ALimits.progress = [this](qint64 done, qint64 total) { return Step(done, total); };
    return ALimits;
}

bool TQorWorkbookOpenRun::Step(qint64 ADone, qint64 ATotal)
{
    if (!FRun)
        return true;
    const int at = ATotal > 0 ? int(std::clamp<qint64>(ADone, 0, ATotal) * kSteps / ATotal) : kSteps;
    TQorProgress &progress = FRun->Progress();
    if (!FStarted) {
        FStarted = true;
        progress.SetPrefix(QStringLiteral("Đang mở tệp: "));
        progress.SetShowPercent(true);
        progress.SetMax(kSteps);
    }
    progress.SetPosition(at);
    FWindow->setValue(at);
    try {
        // Raises once the user chose "Hủy" or to close the program.
        progress.ProcessEvents();
    } catch (const qor::Error &) {
        return false;
    }
    return true;
}
