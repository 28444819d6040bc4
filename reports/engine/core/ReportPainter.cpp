#include "reports/engine/core/ReportPainter.h"

#include "platform/core/QorError.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace rpt {

namespace {

constexpr double Padding = 2.0;   // report units between a memo's frame and its text

void DrawFrame(QPainter &painter, const QRectF &r, const FrameLines &f)
{
    QPen pen(Qt::black, f.width);
    pen.setStyle(f.dotted ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    if (f.top)
        painter.drawLine(r.topLeft(), r.topRight());
    if (f.bottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    if (f.left)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (f.right)
        painter.drawLine(r.topRight(), r.bottomRight());
}

void DrawText(QPainter &painter, const PreparedItem &item)
{
    const MemoStyle &s = *item.style;
    if (s.fill.isValid())
        painter.fillRect(item.rect, s.fill);
    if (!item.text.isEmpty()) {
        QFont font(s.fontFamily);
        // Point sizes are taken on the report's 96 units to the inch; the painter's scale does
        // the rest, whatever the device's resolution.
        font.setPointSizeF(s.fontSize * 96.0 / painter.device()->logicalDpiY());
        font.setBold(s.bold);
        font.setItalic(s.italic);
        painter.setFont(font);
        painter.setPen(s.color.isValid() ? s.color : QColor(Qt::black));
        int flags = (s.hAlign ? s.hAlign : int(Qt::AlignLeft)) | (s.vAlign ? s.vAlign : int(Qt::AlignTop));
        if (s.wordWrap)
            flags |= Qt::TextWordWrap;
        painter.drawText(item.rect.adjusted(Padding, 0, -Padding, 0), flags, item.text);
    }
    if (s.frame.any())
        DrawFrame(painter, item.rect, s.frame);
}

void DrawPicture(QPainter &painter, const PreparedItem &item)
{
    QRectF target = item.rect;
    if (item.keepAspectRatio && !item.image.isNull()) {
        const QSizeF size = QSizeF(item.image.size()).scaled(target.size(), Qt::KeepAspectRatio);
        target = QRectF(target.topLeft() + QPointF((target.width() - size.width()) / 2,
                                                   (target.height() - size.height()) / 2),
                        size);
    }
    painter.drawImage(target, item.image);
}

QPageLayout LayoutOf(const PreparedPage &page)
{
    const QSizeF mm = page.paperMm;
    const bool landscape = mm.width() > mm.height();
    const QPageSize size(landscape ? mm.transposed() : mm, QPageSize::Millimeter);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// The scale that maps report units onto the device's pixels.
double ScaleFor(QPaintDevice &device)
{
    return device.logicalDpiX() / 96.0;
}

} // namespace

void DrawPage(QPainter &painter, const PreparedPage &page, double scale)
{
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PreparedItem &item : page.items) {
        if (item.kind == PreparedItem::Kind::Text)
            DrawText(painter, item);
        else
            DrawPicture(painter, item);
    }
    painter.restore();
}

void ExportPdf(const PreparedReport &report, const QString &path, const QString &title)
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("qorvelmar"));
    writer.setTitle(title);
    if (!report.pages.isEmpty())
        writer.setPageLayout(LayoutOf(report.pages.first()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw qor::Error(QStringLiteral("Không ghi được tệp PDF \"%1\".").arg(path));
    for (qsizetype i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(LayoutOf(report.pages[i]));
            writer.newPage();
        }
        DrawPage(painter, report.pages[i], ScaleFor(writer));
    }
    if (!painter.end())
        throw qor::Error(QStringLiteral("Không ghi được tệp PDF \"%1\".").arg(path));
    if (!QFile::exists(path))
        throw qor::Error(QStringLiteral("Không ghi được tệp PDF \"%1\".").arg(path));
}

void PrintPages(const PreparedReport &report, QPrinter &printer, int copies)
{
    copies = qMax(1, copies);
    // A printer that makes copies itself gets one pass; else every page is sent copies times.
    int passes = copies;
    if (printer.supportsMultipleCopies()) {
        printer.setCopyCount(copies);
        passes = 1;
    }
    if (!report.pages.isEmpty())
        printer.setPageLayout(LayoutOf(report.pages.first()));
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        throw qor::Error(QStringLiteral("Không in được báo cáo ra máy in \"%1\".").arg(printer.printerName()));
    bool first = true;
    for (int pass = 0; pass < passes; ++pass) {
        for (const PreparedPage &page : report.pages) {
            if (!first) {
                printer.setPageLayout(LayoutOf(page));
                if (!printer.newPage())
                    throw qor::Error(QStringLiteral("Máy in \"%1\" không nhận thêm trang.").arg(printer.printerName()));
            }
            first = false;
            DrawPage(painter, page, ScaleFor(printer));
        }
    }
    if (!painter.end())
        throw qor::Error(QStringLiteral("Không in được báo cáo ra máy in \"%1\".").arg(printer.printerName()));
}

} // namespace rpt
