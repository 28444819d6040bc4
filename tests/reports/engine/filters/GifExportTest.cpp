// The GIF pictures of pages, read back with Qt's own GIF reader: each must show the picture as Qt's
// conversion to 256 colours without dithering shows it (the colours themselves when there are
// 256 or fewer, else the nearest of a 6 × 6 × 6 cube), pixel for pixel.
#include "HandReport.h"

#include "platform/core/QorError.h"
#include "platform/ui/MessageSink.h"
#include "platform/win/WinMessages.h"
#include "reports/engine/filters/GifWriter.h"
#include "reports/engine/filters/ReportExports.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

QImage ReadGif(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    const QImage image = reader.read();
    EXPECT_FALSE(image.isNull()) << reader.errorString().toStdString();
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage ThroughPalette(const QImage &picture)
{
    return picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither).convertToFormat(QImage::Format_RGB32);
}

// The first place where the pictures differ, for the failure message.
QString FirstDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QStringLiteral("size %1×%2 against %3×%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 against %4").arg(x).arg(y).arg(a.pixel(x, y), 8, 16).arg(b.pixel(x, y), 8, 16);
    return {};
}

QImage Picture(int width, int height, const std::function<QRgb(int x, int y)> &colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colour(x, y));
    return image;
}

// Runs of a few colours of random lengths, running on from line to line.
QImage Runs(int width, int height, int colours, int longestRun, quint32 seed)
{
    QRandomGenerator random(seed);
    QRgb colour = 0;
    int left = 0;
    return Picture(width, height, [&](int, int) {
        if (left-- == 0) {
            colour = qRgb(random.bounded(colours) * 40, 90, 255 - random.bounded(colours) * 30);
            left = random.bounded(longestRun);
        }
        return colour;
    });
}

TEST(GifExport, PicturesDecodeToTheirPaletteColoursPixelForPixel)
{
    ASSERT_TRUE(QImageReader::supportedImageFormats().contains("gif"));
    QRandomGenerator random(20261216);
    const struct
    {
        const char *what;
        QImage picture;
    } cases[] = {
        {"one pixel", Picture(1, 1, [](int, int) { return qRgb(200, 10, 10); })},
        {"a blank A4 page at 150 dpi: one colour, runs far longer than the dictionary's", Picture(1240, 1754, [](int, int) { return qRgb(255, 255, 255); })},
        // 700 × 500 pixels of 256 greys take codes of about one pixel each: the 4,096 codes are
        // given out and the dictionary starts again some 90 times.
        {"noise of 256 greys", Picture(700, 500, [&](int, int) {
             const int g = random.bounded(256);
             return qRgb(g, g, g);
         })},
        {"exactly 256 colours", Picture(256, 3, [](int x, int) { return qRgb(x, 255 - x, 7); })},
        {"257 colours: the cube", Picture(257, 3, [](int x, int) { return qRgb(x % 256, x == 256 ? 1 : 255 - x, 7); })},
        {"a band of 300 colours, then white", Picture(600, 40, [](int x, int) { return x < 300 ? qRgb(x / 2, x % 2 * 100, 200) : qRgb(255, 255, 255); })},
        {"noise of any colour", Picture(300, 200, [&](int, int) { return 0xFF000000u | random.bounded(0x1000000u); })},
        {"long runs of a few colours across lines", Runs(900, 400, 4, 20000, 1)},
        {"short runs of a few colours", Runs(333, 200, 5, 12, 2)},
    };
    rpt::GifEncoder encoder;   // one encoder for all, as for the pages of a report
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QImage decoded = ReadGif(encoder.Encode(c.picture));
        const QImage expected = ThroughPalette(c.picture);
        EXPECT_TRUE(decoded == expected) << FirstDifference(decoded, expected).toStdString();
    }
}

TEST(GifExport, ThePaletteIsTheColoursInTheOrderMetOrElseTheCube)
{
    rpt::GifEncoder encoder;
    // Red, then white, then black: the palette of four (the smallest a GIF takes) in that order,
    // the unused fourth black.
    const QImage few = Picture(4, 2, [](int x, int y) { return y == 1 && x == 3 ? qRgb(0, 0, 0) : x == 0 && y == 0 ? qRgb(255, 0, 0) : qRgb(255, 255, 255); });
    const QByteArray bytes = encoder.Encode(few);
    EXPECT_EQ(bytes.mid(10, 1).toHex(), "91");   // a global palette of 2^(1 + 1) colours
    EXPECT_EQ(bytes.mid(13, 12).toHex(), "ff0000ffffff000000000000");

    // Over 256 colours each pixel takes the nearest of the cube 0, 51, 102, 153, 204, 255:
    // (100, 40, 200) becomes (102, 51, 204), as (100·5 + 127) / 255 = 2, (40·5 + 127) / 255 = 1,
    // (200·5 + 127) / 255 = 4.
    const QImage many = Picture(300, 2, [](int x, int y) { return y == 1 ? qRgb(100, 40, 200) : qRgb(x % 256, x / 256, 0); });
    const QImage decoded = ReadGif(encoder.Encode(many));
    EXPECT_EQ(decoded.pixel(7, 1), qRgb(102, 51, 204));
    EXPECT_EQ(decoded.pixel(299, 1), qRgb(102, 51, 204));
}

// A report of Vietnamese text in black, in colours (over 256 colours once smoothed) and on a
// landscape page: each page's GIF shows what its BMP shows, through the palette.
TEST(GifExport, TheGifOfEachPageShowsItsBmpThroughThePalette)
{
    auto red = std::make_shared<rpt::MemoStyle>(*hand::Text(0, 0, QString()).style);
    red->color = Qt::red;
    auto blue = std::make_shared<rpt::MemoStyle>(*red);
    blue->color = Qt::blue;
    rpt::PreparedItem total = hand::Text(40, 100, QStringLiteral("Tổng cộng: 12.500.000 đồng"), {}, 300);
    total.style = red;
    rpt::PreparedItem note = hand::Text(40, 130, QStringLiteral("Ghi chú: hàng đã giao đủ"), {}, 300);
    note.style = blue;
    rpt::PreparedPage landscape = hand::Page({hand::Text(40, 40, QStringLiteral("Bảng kê ngang – trang ba"), {}, 400)});
    landscape.paperMm = QSizeF(297, 210);
    rpt::PreparedReport report;
    report.pages = {hand::Page({hand::Text(40, 40, QStringLiteral("Sổ chi tiết vật tư – ống nhựa Φ21, Đà Nẵng"), {}, 400)}),
                    hand::Page({hand::Text(40, 40, QStringLiteral("Phiếu xuất kho số 7")), total, note}), landscape};
    QTemporaryDir dir;
    const QStringList gifs = rpt::FindExportFormat(QStringLiteral("gif"))->write(report, dir.filePath(QStringLiteral("trang.gif")), QString());
    const QStringList bmps = rpt::FindExportFormat(QStringLiteral("bmp"))->write(report, dir.filePath(QStringLiteral("trang.bmp")), QString());
    ASSERT_EQ(gifs.size(), 3);
    ASSERT_EQ(bmps.size(), 3);
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p + 1);
        QFile gif(gifs[p]);
        ASSERT_TRUE(gif.open(QIODevice::ReadOnly));
        const QImage decoded = ReadGif(gif.readAll());
        const QImage expected = ThroughPalette(QImage(bmps[p]).convertToFormat(QImage::Format_RGB32));
        EXPECT_TRUE(decoded == expected) << FirstDifference(decoded, expected).toStdString();
    }
    // The second page's smoothed red, blue and black take more colours than a palette holds, so
    // that it went through the cube; the third is landscape: 297 mm at 150 dpi is 1753.9 pixels,
    // 210 mm 1240.2, each rounded up.
    const QImage second(bmps[1]);
    QSet<QRgb> colours;
    for (int y = 0; y < second.height(); ++y)
        for (int x = 0; x < second.width(); ++x)
            colours.insert(second.pixel(x, y));
    EXPECT_GT(colours.size(), 256);
    EXPECT_EQ(QImage(bmps[2]).size(), QSize(1754, 1241));
}

// The pages of a long export are made a few at a time: each file must hold its own page, the
// same bytes as when that page is exported alone.
TEST(GifExport, EachPageOfALongExportIsThePageAlone)
{
    // Pages of 30 lines each, so that the workers' pages overlap in time.
    rpt::PreparedReport report;
    for (int p = 0; p < 7; ++p) {
        QList<rpt::PreparedItem> lines;
        for (int line = 0; line < 30; ++line)
            lines.append(hand::Text(40 + p * 20, 40 + line * 30, QStringLiteral("Trang %1 – Hàng số %2").arg(p + 1).arg(p * 1111 + line), {}, 300));
        report.pages.append(hand::Page(lines));
    }
    QTemporaryDir dir;
    for (const QString id : {QStringLiteral("gif"), QStringLiteral("bmp")}) {
        SCOPED_TRACE(id.toStdString());
        const rpt::ExportFormat *format = rpt::FindExportFormat(id);
        const QStringList files = format->write(report, dir.filePath(QStringLiteral("dai.") + format->suffix), QString());
        ASSERT_EQ(files.size(), 7);
        for (int p = 0; p < 7; ++p) {
            rpt::PreparedReport alone;
            alone.pages = {report.pages[p]};
            const QString single = format->write(alone, dir.filePath(QStringLiteral("mot-%1.%2").arg(p).arg(format->suffix)), QString()).value(0);
            QFile a(files[p]);
            QFile b(single);
            ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            EXPECT_TRUE(a.readAll() == b.readAll()) << "page " << p + 1;
        }
    }
}

// When the fourth page's file cannot be written (a folder holds its name), the export fails naming
// it and leaves no page, neither the three before it nor any after.
TEST(GifExport, AFailedPageLeavesNoPage)
{
    rpt::PreparedReport report;
    for (int p = 0; p < 7; ++p)
        report.pages.append(hand::Page({hand::Text(40, 40, QStringLiteral("Trang %1").arg(p + 1))}));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dai.gif"));
    QStringList pages{path};   // then dai_2.gif ... dai_7.gif
    for (int p = 2; p <= 7; ++p)
        pages.append(dir.filePath(QStringLiteral("dai_%1.gif").arg(p)));
    ASSERT_TRUE(QDir().mkpath(pages[3]));
    ui::RecordingMessageSink messages;
    ui::ScopedMessageSink inUse{messages};
    messages.answer(win::IDYES);   // overwrite the later pages' files
    try {
        rpt::FindExportFormat(QStringLiteral("gif"))->write(report, path, QString());
        ADD_FAILURE() << "reported success";
    } catch (const qor::Error &e) {
        EXPECT_TRUE(e.text().contains(pages[3])) << e.text().toStdString();
    }
    for (int p = 0; p < 7; ++p)
        EXPECT_FALSE(QFileInfo(pages[p]).isFile()) << "page " << p + 1;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The picture of a page is 150 dots to the inch: a side of S mm is ceil(S × 150 / 25.4) pixels.
// A page the format cannot hold, or too large to draw at all, stops the export with a message
// before it is drawn, and no page is left: neither the one before it nor those after.
TEST(GifExport, APageTooLargeForThePictureStopsTheExportNamingIt)
{
    struct Case
    {
        const char *format;
        QSizeF paperMm;
        QString says;   // after "Không ghi được tệp "<page 2's file>": trang 2 "
    };
    const QString gifLimit = QStringLiteral(" điểm ảnh, lớn hơn 65.535 điểm ảnh mỗi chiều mà ảnh GIF giữ được.");
    const QString tooLarge = QStringLiteral("quá lớn để vẽ thành ảnh.");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QList<Case> cases{
        // 11,200 × 150 / 25.4 = 66,141.7 → 66,142 wide; 100 × 150 / 25.4 = 590.6 → 591 tall
        {"gif", {11200, 100}, QStringLiteral("rộng 66142, cao 591") + gifLimit},
        {"gif", {100, 11200}, QStringLiteral("rộng 591, cao 66142") + gifLimit},
        {"gif", {nan, 100}, tooLarge},
        // 11,853,334 mm is 70,000,004 pixels: a line of them is more than a picture can hold
        {"bmp", {11853334, 100}, tooLarge},
        {"bmp", {100, nan}, tooLarge},
        {"jpeg", {1e300, 100}, tooLarge},   // more pixels than can be counted
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 × %3 mm").arg(QLatin1String(c.format)).arg(c.paperMm.width()).arg(c.paperMm.height()).toStdString());
        rpt::PreparedReport report;
        for (int p = 0; p < 3; ++p)
            report.pages.append(hand::Page({hand::Text(40, 40, QStringLiteral("Trang %1").arg(p + 1))}));
        report.pages[1].paperMm = c.paperMm;
        QTemporaryDir dir;
        const rpt::ExportFormat &format = *rpt::FindExportFormat(QLatin1String(c.format));
        const QString path = dir.filePath(QStringLiteral("lon.") + format.suffix);
        const QString second = dir.filePath(QStringLiteral("lon_2.") + format.suffix);
        try {
            format.write(report, path, QString());
            ADD_FAILURE() << "reported success";
        } catch (const qor::Error &e) {
            EXPECT_EQ(e.text(), QStringLiteral("Không ghi được tệp \"%1\": trang 2 %2").arg(second, c.says));
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// A page of exactly the 65,535 pixels a GIF side holds is written whole: 11,097.2 × 150 / 25.4 =
// 65,534.6 → 65,535 wide, 10 × 150 / 25.4 = 59.1 → 60 tall.
TEST(GifExport, APageOfTheLargestSideAGifHoldsIsWritten)
{
    rpt::PreparedReport report;
    report.pages = {hand::Page({hand::Text(40, 10, QStringLiteral("Dài"))})};
    report.pages[0].paperMm = QSizeF(11097.2, 10);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dai.gif"));
    ASSERT_EQ(rpt::FindExportFormat(QStringLiteral("gif"))->write(report, path, QString()), QStringList{path});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(10);
    ASSERT_EQ(header.size(), 10);
    EXPECT_EQ(quint8(header[6]) | quint8(header[7]) << 8, 65535);
    EXPECT_EQ(quint8(header[8]) | quint8(header[9]) << 8, 60);
    EXPECT_EQ(QImageReader(path).size(), QSize(65535, 60));
}

// The encoder itself refuses a picture it would write wrongly: empty, or a side over 65,535.
TEST(GifExport, TheEncoderRefusesAPictureItCannotHold)
{
    rpt::GifEncoder encoder;
    for (const QSize size : {QSize(65536, 1), QSize(1, 65536)}) {
        const QImage image(size, QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull());
        EXPECT_THROW(encoder.Encode(image), qor::Error);
    }
    EXPECT_THROW(encoder.Encode(QImage()), qor::Error);
    EXPECT_EQ(ReadGif(encoder.Encode(Picture(65535, 1, [](int, int) { return qRgb(1, 2, 3); }))).size(), QSize(65535, 1));
}

} // namespace
