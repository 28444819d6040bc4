/*
 * Draws prepared pages through one painter that stays active from the first page to the end of the
 * output. Add sets the paper, starts the painter or asks for a new page, and hands the page to the
 * drawer. Finish and Abort share one flag, so whichever comes first settles the output and later
 * calls to either do nothing.
 */
#include "reports/engine/core/PagedOutput.h"

#include "platform/core/QorError.h"
#include "reports/engine/core/PageDrawer.h"
#include "reports/engine/core/PainterCanvas.h"
#include "reports/engine/core/PdfCompression.h"
#include "reports/engine/core/ReportPainter.h"

#include <QFile>
#include <QPageLayout>
#include <QPagedPaintDevice>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <vector>

namespace rpt {

namespace {

QPageLayout LayoutOf(const PreparedPage &page)
{
    // The size is given upright and the orientation turns it: 297 x 210 mm becomes 210 x 297 with
    // Landscape. A square page counts as portrait.
    const QSizeF mm = page.paperMm;
    const bool landscape = mm.width() > mm.height();
    const QPageSize size(landscape ? mm.transposed() : mm, QPageSize::Millimeter);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// The scale that maps report units onto the device's pixels.
double ScaleFor(QPaintDevice &device)
{
    // At 1200 dpi one report unit is 12.5 device pixels.
    return device.logicalDpiX() / 96.0;
}

} // namespace

void DrawPage(QPainter &painter, const PreparedPage &page, double scale)
{
    PainterCanvas canvas(painter);
    PageDrawer(canvas).Draw(page, scale);
}

PagedOutput::PagedOutput(QPagedPaintDevice &device, QString failed, QString pageRefused, QString partialFile)
    : m_device(device), m_failed(std::move(failed)), m_pageRefused(std::move(pageRefused)),
      m_partialFile(std::move(partialFile)), m_canvas(std::make_unique<PainterCanvas>(m_painter)),
      m_drawer(std::make_unique<PageDrawer>(*m_canvas))
{
}

PagedOutput::~PagedOutput() = default;

void PagedOutput::Add(const PreparedPage &page)
{
    // A new page has the writer deflate the one before it.
    const FastPdfCompression fast;
    // Set before the painter begins or newPage is called, since a page takes the layout in force
    // when it starts.
    m_device.setPageLayout(LayoutOf(page));
    if (!m_painter.isActive() && OnFirstPaper)
        OnFirstPaper();
    if (!m_painter.isActive())
        Begin();
    else if (!m_device.newPage())
        throw qor::Error(m_pageRefused);
    m_drawer->Draw(page, ScaleFor(m_device));
}

void PagedOutput::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    const FastPdfCompression fast;   // the last page and the fonts
    if (!m_painter.isActive())
        Begin();
    if (!m_painter.end())
        throw qor::Error(m_failed);
}

void PagedOutput::Abort() noexcept
{
    if (m_finished)
        return;
    m_finished = true;
    if (!m_painter.isActive())
        return;
    // The painter ends first, so the device is done with the file before it is removed.
    m_painter.end();
    if (!m_partialFile.isEmpty())
        QFile::remove(m_partialFile);
}

void PagedOutput::Begin()
{
    if (!m_painter.begin(&m_device))
        throw qor::Error(m_failed);
}

} // namespace rpt
