/*
 * Ties one export to a long run: each step sets the progress, then calls the window's callback,
 * then lets events be processed, where a stop is raised as an exception. The run object exists
 * only if no other was active at construction; without it a step reports nothing and lets the
 * export go on.
 */
#include "reports/engine/core/PageExportRun.h"

#include "shell/QorLongRun.h"

#include <QFileInfo>

namespace rpt {

PageExportRun::PageExportRun(const QString &file, std::function<void(int written, int total)> shown) : m_shown(std::move(shown))
{
    if (TQorLongRun::Running())
        return;
    m_run = std::make_unique<TQorLongRun>(QStringLiteral("xuất tệp \"%1\"").arg(QFileInfo(file).fileName()));
    TQorProgress &progress = m_run->Progress();
    progress.SetPrefix(QStringLiteral("Đang xuất tệp: "));
    progress.SetShowPercent(true);
}

PageExportRun::~PageExportRun()
{
    if (m_run) {
        TQorProgress &progress = m_run->Progress();
        progress.SetShowPercent(false);
        progress.SetPrefix(QString());
        progress.SetPosition(0);
    }
}

PageProgress PageExportRun::Progress()
{
    return [this](int written, int total) { return Step(written, total); };
}

bool PageExportRun::Step(int written, int total)
{
    if (!m_run)
        return true;
    TQorProgress &progress = m_run->Progress();
    progress.SetMax(total);
    progress.SetPosition(written);
    // Told before events are processed, because ProcessEvents may raise and leave the step there.
    if (m_shown)
        m_shown(written, total);
    // Raises once the user chose to stop, from this window or by closing the program.
    progress.ProcessEvents();
    return true;
}

} // namespace rpt
