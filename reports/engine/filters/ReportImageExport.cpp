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

namespace rpt {

namespace {

constexpr double Dpi = 150;

// Draws each page into one picture kept from page to page and encodes it: a long report takes
// the memory of one page whatever its length.
class PagePictures
{
public:
    explicit PagePictures(const QByteArray &format) : m_format(format) {}

    QByteArray Encode(const PreparedPage &page, const QString &path)
    {
        Draw(page);
        if (m_format == "gif")
            return m_gif.Encode(m_image);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, m_format);
        if (m_format == "jpeg" || m_format == "jpg")
            writer.setQuality(90);
        if (m_format == "tiff")
            writer.setCompression(1);   // LZW: a page is a few hundred kilobytes instead of six megabytes
        if (!writer.write(m_image))
            throw qor::Error(QStringLiteral("Không ghi được tệp ảnh \"%1\": %2").arg(path, writer.errorString()));
        return bytes;
    }

private:
    void Draw(const PreparedPage &page)
    {
        const double scale = Dpi / 96.0;
        const QSizeF size = page.paperMm * UnitsPerMm * scale;
        const QSize pixels(qCeil(size.width()), qCeil(size.height()));
        if (m_image.size() != pixels) {
            m_image = QImage(pixels, QImage::Format_RGB32);
            m_image.setDotsPerMeterX(qRound(Dpi / 0.0254));
            m_image.setDotsPerMeterY(qRound(Dpi / 0.0254));
        }
        m_image.fill(Qt::white);
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        DrawPage(painter, page, scale);
    }

    QByteArray m_format;
    QImage m_image;
    GifEncoder m_gif;
};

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
    PagePictures pictures(format);
    QStringList files;
    for (qsizetype p = 0; p < report.pages.size(); ++p) {
        const QString file = PageImagePath(path, int(p));
        WriteExportFile(file, pictures.Encode(report.pages[p], file));
        files.append(file);
    }
    return files;
}

} // namespace rpt
