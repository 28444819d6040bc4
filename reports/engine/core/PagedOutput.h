#pragma once
// Pages drawn one after another on a paged device: a PDF writer or a printer.
#include "reports/engine/core/PreparedReport.h"

#include <QPainter>
#include <QString>

#include <functional>
#include <memory>

class QPagedPaintDevice;

namespace rpt {

class PageDrawer;
class PainterCanvas;

// Pages sent one by one to a PDF writer or a printer; the device starts on the first page's
// paper, and each page after it takes its own. An output given up half way leaves no file: the
// one it was writing (partialFile) is removed.
class PagedOutput
{
public:
    PagedOutput(QPagedPaintDevice &device, QString failed, QString pageRefused, QString partialFile);
    ~PagedOutput();
    PagedOutput(const PagedOutput &) = delete;
    PagedOutput &operator=(const PagedOutput &) = delete;

    // Called once the first page's paper is set, before the device starts.
    std::function<void()> OnFirstPaper;

    void Add(const PreparedPage &page);

    // With no page at all the device still gets its one blank page. Only the first call ends
    // the device.
    void Finish();

    // Gives the output up, unless it was finished or given up before.
    void Abort() noexcept;

private:
    void Begin();

    QPagedPaintDevice &m_device;
    QString m_failed;
    QString m_pageRefused;
    QString m_partialFile;
    QPainter m_painter;
    std::unique_ptr<PainterCanvas> m_canvas;
    std::unique_ptr<PageDrawer> m_drawer;
    bool m_finished = false;
};

} // namespace rpt
