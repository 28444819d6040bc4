// A PDF drawn by several threads: the parts each thread wrote become one file, read back with
// poppler's tools, with every page in the report's order on its own paper.
#include "platform/core/QorError.h"
#include "reports/engine/core/ParallelPdf.h"
#include "reports/engine/core/PdfMerge.h"
#include "reports/engine/core/ReportPainter.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What a command-line tool printed, its two streams kept apart so that a test can ask for an empty
// error stream, and its exit code. The code is -1 when the process crashed, so a crash cannot pass
// for success.
struct PdfToolRun
{
    QString out, err;
    int exitCode = -1;
};

// Runs the program directly, not through a shell, so arguments such as paths with spaces or
// accents need no quoting. It blocks for up to a minute.
PdfToolRun PdfTool(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    return {QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError()),
            process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1};
}

// One page of a part: its number in the whole report, counted from 0, and the paper it is drawn
// on.
struct PaperOf
{
    int page;
    QPageSize::PageSizeId size;
    QPageLayout::Orientation orientation;
};

// A file as Qt's writer makes it, holding the given pages of the whole (numbered from 0); page
// number 4 also carries a red picture.
rpt::PdfPart PartWith(const std::vector<PaperOf> &pages, const QString &title)
{
    rpt::PdfPart part;
    // The buffer writes straight into part.bytes, so the PDF needs no temporary file.
    QBuffer buffer(&part.bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("qorvelmar"));
    QPainter painter;
    for (const PaperOf &p : pages) {
        // The layout applies to the next page started, so it is set before begin() or newPage(),
        // never after.
        writer.setPageLayout(QPageLayout(QPageSize(p.size), p.orientation, QMarginsF()));
        // begin() opens the first page by itself. Beginning inside the loop gives that page its
        // own paper, and calling newPage() for it too would leave a blank page in front.
        if (!painter.isActive())
            painter.begin(&writer);
        else
            writer.newPage();
        // The printed number counts from 1: page 0 reads "Trang số 1". The tests find each page's
        // place in the merged file by this text.
        painter.drawText(QPointF(600, 600), QStringLiteral("Trang số %1 – đồng").arg(p.page + 1));
        if (p.page == 4) {
            QImage red(16, 16, QImage::Format_RGB32);
            red.fill(Qt::red);
            painter.drawImage(QRectF(600, 900, 2000, 2000), red);
        }
        // Entry n of pages names the report page that the n-th page of the bytes stands for, so
        // both must grow in step.
        part.pages.push_back(p.page);
    }
    // Ending the painter completes the file in part.bytes, which must happen before the part is
    // returned.
    painter.end();
    return part;
}

std::vector<rpt::PdfPart> ThreeParts()
{
    using P = QPageLayout;
    // The page numbers interleave on purpose. Parts joined end to end would read 1, 4, 5, 2, 6, 3,
    // so only a merge that sorts pages by their numbers passes. The titles differ too, to show
    // which one the merged file takes.
    return {PartWith({{0, QPageSize::A4, P::Portrait}, {3, QPageSize::A4, P::Portrait}, {4, QPageSize::A4, P::Landscape}},
                     QStringLiteral("Sổ chi tiết vật tư")),
            PartWith({{1, QPageSize::A4, P::Portrait}, {5, QPageSize::A4, P::Landscape}}, QStringLiteral("phần hai")),
            PartWith({{2, QPageSize::A5, P::Landscape}}, QStringLiteral("phần ba"))};
}

// A report of count pages of one line each, textOf(page) on page 1 up; every landscapeEvery-th
// page is landscape, the others portrait A4.
rpt::PreparedReport OneLinePages(int count, const std::function<QString(int)> &textOf, int landscapeEvery = 0)
{
    auto style = std::make_shared<rpt::MemoStyle>();
    style->fontSize = 12;
    rpt::PreparedReport report;
    for (int page = 1; page <= count; ++page) {
        rpt::PreparedPage p;
        // With landscapeEvery 7, pages 7, 14, 21 and so on are landscape. At 0 no page is, and
        // testing for it first avoids a division by zero.
        p.paperMm = landscapeEvery > 0 && page % landscapeEvery == 0 ? QSizeF(297, 210) : QSizeF(210, 297);
        rpt::PreparedItem item;
        item.rect = QRectF(50, 50, 500, 40);
        item.text = textOf(page);
        item.style = style;
        p.items.append(item);
        report.pages.append(p);
    }
    return report;
}

// The text of each page of a PDF file, in order.
QStringList PageTexts(const QString &path)
{
    // pdftotext ends each page with a form feed, so two pages split into three pieces, the last
    // one empty. Just that piece is dropped: a blank last page still counts.
    QStringList pages = PdfTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).out.split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace

TEST(PdfParts, MergedPagesStandInTheReportsOrderEachOnItsOwnPaper)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("merged.pdf"));
    {
        // The file lives in its own block so that it is closed, and its data flushed, before the
        // tools open it by path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        rpt::MergePdfParts(ThreeParts(), file);
    }
    const PdfToolRun info = PdfTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                        QStringLiteral("6"), path});
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_TRUE(info.err.isEmpty()) << info.err.toStdString();   // poppler finds nothing to mend
    EXPECT_TRUE(info.out.contains(QStringLiteral("Pages:           6")));
    // The merged file carries the title of the first part, not those of the other two.
    EXPECT_TRUE(info.out.contains(QStringLiteral("Title:           Sổ chi tiết vật tư"))) << info.out.toStdString();

    // A4 is 595 x 842 points, A5 420 x 595.
    const QStringList sizes{QStringLiteral("595 x 842"), QStringLiteral("595 x 842"), QStringLiteral("595 x 420"),
                            QStringLiteral("595 x 842"), QStringLiteral("842 x 595"), QStringLiteral("842 x 595")};
    // Page 3 is the A5 landscape sheet of the third part; pages 5 and 6 are A4 landscape from two
    // different parts.
    for (int page = 1; page <= 6; ++page)
        EXPECT_TRUE(info.out.contains(QStringLiteral("Page    %1 size:  %2 pts").arg(page).arg(sizes[page - 1])))
            << page << "\n" << info.out.toStdString();

    const QStringList texts = PageTexts(path);
    ASSERT_EQ(texts.size(), 6);
    for (int page = 1; page <= 6; ++page)
        EXPECT_EQ(texts[page - 1].trimmed(), QStringLiteral("Trang số %1 – đồng").arg(page));

    // The picture on the fifth page is drawn there.
    const QString png = dir.filePath(QStringLiteral("page5"));
    // At 30 dots to the inch the picture, 2000 units wide at the writer's default 1200 to the
    // inch, is about 50 pixels square. That is some 2500 red pixels, far above the 100 asked for
    // below.
    PdfTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-f"),
                                     QStringLiteral("5"), QStringLiteral("-l"), QStringLiteral("5"),
                                     QStringLiteral("-singlefile"), path, png});
    const QImage picture(png + QStringLiteral(".png"));
    ASSERT_FALSE(picture.isNull());
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
        {
            const QColor c = picture.pixelColor(x, y);   // the writer keeps pictures as JPEG
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    EXPECT_GT(red, 100);
}

TEST(PdfParts, PartsNotAsTheWriterMakesThemAreRefused)
{
    const QString malformed = QStringLiteral("Không ghép được các phần của tệp PDF: một phần không đúng dạng.");
    // Each of these helpers takes the parts by value and spoils one thing in its own copy. Cutting
    // the bytes loses the end of the file, where a PDF says how to find its objects.
    const auto cut = [](std::vector<rpt::PdfPart> parts) {
        parts[1].bytes.truncate(parts[1].bytes.size() / 2);
        return parts;
    };
    // Page 0 already belongs to the first part, and page 2 is now named by none.
    const auto claimTwice = [](std::vector<rpt::PdfPart> parts) {
        parts[2].pages = {0};
        return parts;
    };
    // The part holds one page but names two. Number 6 follows the last page, 5, so the numbers are
    // still unique and without gaps, and only the count is wrong.
    const auto miscount = [](std::vector<rpt::PdfPart> parts) {
        parts[2].pages = {2, 6};
        return parts;
    };
    const auto garbage = [](std::vector<rpt::PdfPart> parts) {
        parts[0].bytes = "%PDF-1.4\nnot a file\nstartxref\n99999\n%%EOF\n";
        return parts;
    };
    const std::vector<std::pair<const char *, std::vector<rpt::PdfPart>>> cases{
        {"no part", {}},
        {"a part cut half way", cut(ThreeParts())},
        {"a page claimed by two parts", claimTwice(ThreeParts())},
        {"more pages named than the part holds", miscount(ThreeParts())},
        {"a table of objects pointing past the end", garbage(ThreeParts())},
    };
    for (const auto &[name, parts] : cases) {
        QByteArray merged;
        QBuffer out(&merged);
        out.open(QIODevice::WriteOnly);
        // A merge that returns normally is a failure, and each case must give the same message,
        // whatever is wrong with the parts.
        try {
            rpt::MergePdfParts(parts, out);
            ADD_FAILURE() << name << ": merged";
        } catch (const qor::Error &e) {
            EXPECT_EQ(e.text(), malformed) << name;
        }
    }
}

// Many pages handed over to the drawing threads come out in the order they were handed over,
// whichever thread drew each.
TEST(ParallelPdf, PagesComeOutInTheOrderHandedOver)
{
    constexpr int count = 150;
    const rpt::PreparedReport report =
        OneLinePages(count, [](int page) { return QStringLiteral("Trang %1 của %2").arg(page).arg(count); }, 7);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dài.pdf"));
    rpt::ExportPdf(report, path, QStringLiteral("Báo cáo dài"));

    const QStringList texts = PageTexts(path);
    ASSERT_EQ(texts.size(), count);
    for (int page = 1; page <= count; ++page)
        ASSERT_EQ(texts[page - 1].trimmed(), QStringLiteral("Trang %1 của %2").arg(page).arg(count)) << page;
    // Page 7 is landscape and page 8 portrait again, which shows that each paper size stayed with
    // its page.
    const PdfToolRun info = PdfTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("7"), QStringLiteral("-l"),
                                                        QStringLiteral("8"), path});
    EXPECT_TRUE(info.err.isEmpty()) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("Page    7 size:  842 x 595 pts"))) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("Page    8 size:  595 x 842 pts"))) << info.out.toStdString();
}

namespace {

// The second byte of each deflated stream's zlib header in a PDF: its level's class (0x5E for
// levels 2 to 5, 0x9C for zlib's default of 6).
QList<uchar> DeflateLevelBytes(const QByteArray &pdf)
{
    QList<uchar> levels;
    // The search steps over the 7 characters of "stream\n" to the data. It also stops at
    // "endstream\n", but what follows there does not start with 0x78, the usual first byte of zlib
    // data, so it is passed over like any stream not deflated.
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at + 7))
        if (pdf.size() > at + 8 && uchar(pdf[at + 7]) == 0x78)
            levels << uchar(pdf[at + 8]);
    return levels;
}

} // namespace

// A report's PDF has its pages deflated at the fast level, whose pages still read back; a PDF
// writer drawn on outside a report keeps zlib's default level.
TEST(ParallelPdf, PagesAreDeflatedFastAndOtherStreamsAtTheLevelAskedFor)
{
    const rpt::PreparedReport report = OneLinePages(3, [](int page) { return QStringLiteral("Phiếu xuất kho số %1").arg(page); });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nhanh.pdf"));
    rpt::ExportPdf(report, path, QStringLiteral("Báo cáo"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<uchar> reportLevels = DeflateLevelBytes(file.readAll());
    // Without this, a file with no deflated stream would pass the loop below unchecked.
    ASSERT_GE(reportLevels.size(), 3) << "a stream for each page";
    for (uchar level : reportLevels)
        EXPECT_EQ(level, 0x5E);
    const QStringList texts = PageTexts(path);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[2].trimmed(), QStringLiteral("Phiếu xuất kho số 3"));

    QByteArray plain;
    QBuffer buffer(&plain);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.drawText(QPointF(100, 100), QStringLiteral("Phiếu xuất kho"));
    // The file is complete only after end(), so its bytes are read after it.
    painter.end();
    const QList<uchar> plainLevels = DeflateLevelBytes(plain);
    ASSERT_FALSE(plainLevels.isEmpty());
    for (uchar level : plainLevels)
        EXPECT_EQ(level, 0x9C);
}
