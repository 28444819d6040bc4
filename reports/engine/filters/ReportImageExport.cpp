// Pictures of the pages as the page painter draws them, at 150 dots to the inch so that small
// print stays readable: BMP, JPEG and TIFF through Qt's image writers, GIF through our own.
#include "reports/engine/core/ReportPainter.h"
#include "reports/engine/filters/ExportFile.h"
#include "reports/engine/filters/GifWriter.h"
#include "reports/engine/filters/ReportFilters.h"

#include "platform/core/QorError.h"
#include "platform/core/WholeFile.h"
#include "platform/ui/MessageSink.h"
#include "platform/win/WinMessages.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <cmath>
#include <deque>
#include <future>
#include <limits>
#include <optional>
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

// The picture's size of a page, or nothing when a side is not a number or too large to count.
std::optional<QSize> PixelsOf(const PreparedPage &page)
{
    const QSizeF size = page.paperMm * UnitsPerMm * (Dpi / 96.0);
    const auto side = [](double v) -> std::optional<int> {
        if (!(v <= double(std::numeric_limits<int>::max())))   // NaN fails this too
            return std::nullopt;
        return qMax(1, int(std::ceil(v)));
    };
    const std::optional<int> width = side(size.width());
    const std::optional<int> height = side(size.height());
    if (!width || !height)
        return std::nullopt;
    return QSize(*width, *height);
}

QString TooLargeToDraw(const QString &file, qsizetype page)
{
    return QStringLiteral("Không ghi được tệp \"%1\": trang %2 quá lớn để vẽ thành ảnh.").arg(file).arg(page + 1);
}

void Draw(QImage &image, const PreparedPage &page, QSize pixels, const QString &file, qsizetype pageIndex)
{
    const double scale = Dpi / 96.0;
    if (image.size() != pixels) {
        image = QImage();   // the last page's picture goes before the next is made
        image = QImage(pixels, QImage::Format_RGB32);
        if (image.isNull())
            throw qor::Error(TooLargeToDraw(file, pageIndex));
        image.setDotsPerMeterX(qRound(Dpi / 0.0254));
        image.setDotsPerMeterY(qRound(Dpi / 0.0254));
    }
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    DrawPage(painter, page, scale);
}

// Why the page cannot become a picture of the format, before anything is drawn; empty when it can.
QString Refusal(const std::optional<QSize> &pixels, const QByteArray &format, const QString &file, qsizetype page)
{
    if (!pixels)
        return TooLargeToDraw(file, page);
    if (format == "gif" && !GifEncoder::Holds(*pixels))
        return QStringLiteral("Không ghi được tệp \"%1\": trang %2 rộng %3, cao %4 điểm ảnh, lớn hơn 65.535 điểm ảnh mỗi chiều mà ảnh GIF giữ được.")
            .arg(file)
            .arg(page + 1)
            .arg(pixels->width())
            .arg(pixels->height());
    return {};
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

namespace {

// The files of the pages as they are written: each beside its place under a name of its own, the
// pages' names taken only once every page is whole, so that a failed or stopped export leaves no
// page of its own and older files of those names as they were.
class PageFiles
{
public:
    PageFiles() = default;
    PageFiles(const PageFiles &) = delete;
    PageFiles &operator=(const PageFiles &) = delete;
    ~PageFiles()
    {
        for (const QString &part : m_parts)
            QFile::remove(part);
    }

    void Write(const QString &path, const QByteArray &bytes)
    {
        const QString part = qor::PartPathBeside(path);
        // A page whose name a folder holds could never take it: the export fails before any page
        // takes its name.
        if (QFileInfo(path).isDir())
            throw qor::Error(ExportFailed(path));
        QFile file(part);
        // A new file only: nothing of that name is followed or written over.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw qor::Error(ExportFailed(path));
        m_parts.append(part);
        m_targets.append(path);
        if (file.write(bytes) != bytes.size() || !file.flush())
            throw qor::Error(ExportFailed(path));
    }

    // Every page takes its name.
    void Commit()
    {
        while (!m_parts.isEmpty()) {
            if (!qor::TakeName(m_parts.front(), m_targets.front()))
                throw qor::Error(ExportFailed(m_targets.front()));
            m_parts.removeFirst();
            m_targets.removeFirst();
        }
    }

private:
    QStringList m_parts;
    QStringList m_targets;
};

} // namespace

QStringList ExportImages(const PreparedReport &report, const QString &path, const QByteArray &format, const PageProgress &progress)
{
    if (!MayOverwriteLaterPages(report, path))
        return {};
    // A few pages in flight, each drawn and encoded by a worker: memory stays that of a few pages
    // whatever the report's length. The files are written here, in page order, and the caller
    // hears of each.
    const int inFlight = qBound(1, QThread::idealThreadCount() - 1, 4);
    std::vector<PageSlot> pageSlots(static_cast<size_t>(inFlight));
    PageFiles written;
    // The same threads page after page keep their fonts loaded. The pool goes before the slots
    // and the files: it waits for its pages, also when a failure ends the export early.
    QThreadPool workers;
    workers.setMaxThreadCount(inFlight);
    std::deque<std::future<QByteArray>> pending;
    QStringList files;
    const int total = int(report.pages.size());
    int done = 0;
    const auto writeNext = [&] {
        const QByteArray bytes = pending.front().get();   // rethrows the page's failure
        pending.pop_front();
        written.Write(files[done], bytes);
        ++done;
        TellProgress(progress, done, total);
    };
    for (qsizetype p = 0; p < report.pages.size(); ++p) {
        if (pending.size() == pageSlots.size())
            writeNext();
        const PreparedPage &page = report.pages[p];
        const QString file = PageImagePath(path, int(p));
        const std::optional<QSize> pixels = PixelsOf(page);
        if (const QString refusal = Refusal(pixels, format, file, p); !refusal.isEmpty())
            throw qor::Error(refusal);
        PageSlot &slot = pageSlots[size_t(p) % pageSlots.size()];   // the page that had it is written
        auto makePage = std::make_shared<std::packaged_task<QByteArray()>>([&slot, &page, &format, file, p, size = *pixels] {
            Draw(slot.image, page, size, file, p);
            return Encode(slot, format, file);
        });
        pending.push_back(makePage->get_future());
        workers.start([makePage] { (*makePage)(); });
        files.append(file);
    }
    while (!pending.empty())
        writeNext();
    written.Commit();
    return files;
}

} // namespace rpt
