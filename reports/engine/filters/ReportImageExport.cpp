// Pictures of the pages as the page painter draws them, at 150 dots to the inch so that small
// print stays readable: BMP, JPEG and TIFF through Qt's image writers, GIF through our own.
#include "reports/engine/core/ReportPainter.h"
#include "reports/engine/filters/ExportFile.h"
#include "reports/engine/filters/GifWriter.h"
#include "reports/engine/filters/ReportFilters.h"

#include "platform/core/QorError.h"
#include "platform/ui/MessageSink.h"
#include "platform/win/WinMessages.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <deque>
#include <future>
#include <vector>

namespace rpt {

namespace {

constexpr double Dpi = 150;

// A page in the making: its picture and the encoder's buffers, which serve page after page.
struct PageSlot
{
    QImage image;
    GifEncoder gif;
};

void Draw(QImage &image, const PreparedPage &page)
{
    const double scale = Dpi / 96.0;
    const QSizeF size = page.paperMm * UnitsPerMm * scale;
    const QSize pixels(qCeil(size.width()), qCeil(size.height()));
    if (image.size() != pixels) {
        image = QImage(pixels, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(Dpi / 0.0254));
        image.setDotsPerMeterY(qRound(Dpi / 0.0254));
    }
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    DrawPage(painter, page, scale);
}

QByteArray Encode(PageSlot &slot, const QByteArray &format, const QString &path)
{
    if (format == "gif")
        return slot.gif.Encode(slot.image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (format == "jpeg" || format == "jpg")
        writer.setQuality(90);
    if (format == "tiff")
        writer.setCompression(1);   // LZW: a page is a few hundred kilobytes instead of six megabytes
    if (!writer.write(slot.image))
        throw qor::Error(QStringLiteral("Không ghi được tệp ảnh \"%1\": %2").arg(path, writer.errorString()));
    return bytes;
}

} // namespace

QString PageImagePath(const QString &path, int page)
{
    if (page == 0)
        return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString base = path.left(path.size() - suffix.size());
    return QStringLiteral("%1_%2%3").arg(base).arg(page + 1).arg(suffix);
}

namespace {

// The save dialog asked about the first page's file only: the files of the later pages that are
// already there are named and overwritten only when the user says so.
bool MayOverwriteLaterPages(const PreparedReport &report, const QString &path)
{
    QStringList existing;
    for (qsizetype p = 1; p < report.pages.size(); ++p)
        if (QFileInfo::exists(PageImagePath(path, int(p))))
            existing.append(QFileInfo(PageImagePath(path, int(p))).fileName());
    if (existing.isEmpty())
        return true;
    const QString shown = existing.size() > 5 ? existing.mid(0, 5).join(QStringLiteral(", ")) + QStringLiteral(", ...")
                                              : existing.join(QStringLiteral(", "));
    return ui::MessageBoxW(0,
                           QStringLiteral("Ảnh của các trang sau sẽ ghi đè %1 tệp đã có: %2.\nGhi đè các tệp này?").arg(existing.size()).arg(shown),
                           QStringLiteral("Xuất ảnh"), win::MB_YESNO | win::MB_ICONWARNING)
           == win::IDYES;
}

} // namespace

QStringList ExportImages(const PreparedReport &report, const QString &path, const QByteArray &format)
{
    if (!MayOverwriteLaterPages(report, path))
        return {};
    // A few pages in flight, each drawn, encoded and written by a worker: memory stays that of a
    // few pages whatever the report's length. Each page's file is written once the page before it
    // is, so that a failure leaves the pages before it written and none after, as when each page
    // is made in turn.
    const int inFlight = qBound(1, QThread::idealThreadCount() - 1, 4);
    std::vector<PageSlot> pageSlots(static_cast<size_t>(inFlight));
    // The same threads page after page keep their fonts loaded. The pool goes before the slots:
    // it waits for its pages, also when a failure ends the export early.
    QThreadPool workers;
    workers.setMaxThreadCount(inFlight);
    std::deque<std::shared_future<void>> pending;
    QStringList files;
    for (qsizetype p = 0; p < report.pages.size(); ++p) {
        if (pending.size() == pageSlots.size()) {
            pending.front().get();
            pending.pop_front();
        }
        PageSlot &slot = pageSlots[size_t(p) % pageSlots.size()];   // the page that had it is written
        const PreparedPage &page = report.pages[p];
        const QString file = PageImagePath(path, int(p));
        const std::shared_future<void> before = pending.empty() ? std::shared_future<void>() : pending.back();
        auto makePage = std::make_shared<std::packaged_task<void()>>([&slot, &page, &format, file, before] {
            Draw(slot.image, page);
            const QByteArray bytes = Encode(slot, format, file);
            if (before.valid())
                before.get();   // rethrows the failure of a page before
            WriteExportFile(file, bytes);
        });
        pending.push_back(makePage->get_future().share());
        workers.start([makePage] { (*makePage)(); });
        files.append(file);
    }
    for (const std::shared_future<void> &page : pending)
        page.get();
    return files;
}

} // namespace rpt
