// Text drawn from kept layouts must be what QPainter::drawText draws: every case is drawn both
// ways, on a raster image compared pixel for pixel and in a PDF read back with its positions.
#include "reports/engine/core/CellText.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct TextCase
{
    const char *name;
    QSizeF cell;   // report units
    int flags;
    QString text;
    bool bold = false;
    bool italic = false;
};

const int Wrap = Qt::TextWordWrap;

const std::vector<TextCase> &Cases()
{
    static const std::vector<TextCase> cases = {
        {"left top", {120, 20}, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Mã hàng")},
        {"right vcentre", {120, 20}, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("1.234.567,00")},
        {"centre bottom", {120, 30}, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Đơn vị tính")},
        {"no flags", {120, 20}, 0, QStringLiteral("Kho 01")},
        {"wrap over two lines", {90, 40}, Qt::AlignLeft | Qt::AlignTop | Wrap, QStringLiteral("Nhập kho hàng hóa tháng")},
        {"wrap over three lines centred", {70, 60}, Qt::AlignHCenter | Qt::AlignVCenter | Wrap,
         QStringLiteral("Xuất kho theo hóa đơn bán lẻ số 15")},
        {"wrap right bottom", {70, 60}, Qt::AlignRight | Qt::AlignBottom | Wrap, QStringLiteral("Số lượng tồn cuối kỳ")},
        {"wrap taller than its cell", {70, 18}, Qt::AlignLeft | Qt::AlignTop | Wrap,
         QStringLiteral("Xuất kho theo hóa đơn bán lẻ số 15")},
        {"wrap taller than its cell, bottom", {70, 18}, Qt::AlignHCenter | Qt::AlignBottom | Wrap,
         QStringLiteral("Xuất kho theo hóa đơn bán lẻ số 15")},
        {"wider than its cell", {40, 20}, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("999.999.999.999,99")},
        {"wider than its cell, right", {40, 20}, Qt::AlignRight | Qt::AlignTop, QStringLiteral("999.999.999.999,99")},
        {"wider than its cell, centred", {40, 20}, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("999.999.999.999,99")},
        {"spaces only", {60, 20}, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("   ")},
        {"spaces only, wrapped", {60, 20}, Qt::AlignHCenter | Qt::AlignVCenter | Wrap, QStringLiteral("   ")},
        {"trailing spaces, right", {100, 20}, Qt::AlignRight | Qt::AlignTop, QStringLiteral("  12,50  ")},
        {"trailing spaces, right, wrapped", {100, 20}, Qt::AlignRight | Qt::AlignTop | Wrap, QStringLiteral("  12,50  ")},
        {"Vietnamese with diacritics", {160, 20}, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Hàng hóa Đặc biệt")},
        {"bold", {160, 20}, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Hàng hóa Đặc biệt"), true},
        {"italic", {160, 20}, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Hàng hóa Đặc biệt"), false, true},
        {"bold italic wrapped", {80, 50}, Qt::AlignLeft | Qt::AlignVCenter | Wrap, QStringLiteral("Hàng hóa Đặc biệt"), true, true},
        {"amount", {110, 20}, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("999.999.999.999,99")},
        {"line feeds", {120, 50}, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Dòng một\nDòng hai\r\tba")},
        {"line feeds centred", {120, 50}, Qt::AlignHCenter | Qt::AlignBottom | Wrap, QStringLiteral("Dòng một\n\nDòng ba")},
        {"spaces at the break, right", {60, 40}, Qt::AlignRight | Qt::AlignTop | Wrap, QStringLiteral("Số lượng     tồn kho")},
        {"a word longer than the line", {50, 40}, Qt::AlignLeft | Qt::AlignTop | Wrap, QStringLiteral("ABCDEFGHIJKLMNOP")},
        {"right to left", {120, 20}, Qt::AlignRight | Qt::AlignTop, QStringLiteral("שלום 12,50 ")},
        // drawText shows the first variant that fits: the short one here.
        {"length variants", {50, 20}, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Số lượng tồn cuối kỳ\x9cSL tồn")},
        {"justified, left to drawText", {120, 40}, Qt::AlignJustify | Wrap, QStringLiteral("Hàng hóa Đặc biệt số 15")},
    };
    return cases;
}

using DrawFn = std::function<void(QPainter &, const QRectF &, int, const QString &)>;

void DrawWithDrawText(QPainter &painter, const QRectF &rect, int flags, const QString &text)
{
    painter.drawText(rect, flags, text);
}

// Each case in a cell of its own down the device, the device's font set for the case; the cell
// of every case is drawn a second time further right and at a fraction of a unit off, which
// draws it from the layout kept the first time.
void DrawCases(QPainter &painter, double scale, const std::function<void(const QFont &)> &useFont, const DrawFn &draw,
               const std::function<void(QPainter &)> &finish = {}, bool outlineCells = true)
{
    painter.scale(scale, scale);
    painter.setPen(Qt::black);
    double y = 5;
    for (const TextCase &c : Cases()) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(9 * 96.0 / painter.device()->logicalDpiY());
        font.setBold(c.bold);
        font.setItalic(c.italic);
        painter.setFont(font);
        useFont(painter.font());
        for (const QPointF at : {QPointF(5, y), QPointF(200.37, y + 0.29)}) {
            if (outlineCells)
                painter.drawRect(QRectF(at, c.cell));   // to see the cell when looking at a failing image
            draw(painter, QRectF(at, c.cell), c.flags, c.text);
        }
        y += c.cell.height() + 6;
    }
    if (finish)
        finish(painter);
}

double CasesHeight()
{
    double h = 5;
    for (const TextCase &c : Cases())
        h += c.cell.height() + 6;
    return h;
}

struct BothWays
{
    DrawFn kept;
    std::function<void(const QFont &)> useFont;
    std::function<void(QPainter &)> flush;
    std::unique_ptr<rpt::CellText> cells = std::make_unique<rpt::CellText>();
    int fontId = 0;

    BothWays()
    {
        useFont = [this](const QFont &font) { cells->UseFont(fontId++, font); };
        kept = [this](QPainter &p, const QRectF &r, int flags, const QString &text) { cells->Draw(p, r, flags, text); };
        // The texts kept are drawn once, at the end of the page.
        flush = [this](QPainter &p) { cells->Flush(p); };
    }
};

QImage Raster(double scale, const std::function<void(const QFont &)> &useFont, const DrawFn &draw,
             const std::function<void(QPainter &)> &finish = {})
{
    QImage image(int(std::ceil(400 * scale)), int(std::ceil(CasesHeight() * scale)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    DrawCases(painter, scale, useFont, draw, finish);
    return image;
}

// The first row of pixels where the two images differ, or -1.
int FirstDifferentRow(const QImage &a, const QImage &b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return y;
    return -1;
}

const TextCase *CaseAtRow(int row, double scale)
{
    double y = 5;
    for (const TextCase &c : Cases()) {
        y += c.cell.height() + 6;
        if (row < y * scale)
            return &c;
    }
    return nullptr;
}

TEST(CellText, DrawsThePixelsDrawTextDraws)
{
    // At the screen's scale and at a 300 dpi device's scale (300 / 96 = 3.125).
    for (double scale : {1.0, 3.125}) {
        BothWays kept;
        const QImage expected = Raster(scale, [](const QFont &) {}, DrawWithDrawText);
        const QImage drawn = Raster(scale, kept.useFont, kept.kept, kept.flush);
        const int row = FirstDifferentRow(expected, drawn);
        if (row >= 0) {
            expected.save(QStringLiteral("/tmp/celltext-expected.png"));
            drawn.save(QStringLiteral("/tmp/celltext-drawn.png"));
        }
        EXPECT_EQ(row, -1) << "scale " << scale << ", case \"" << (row >= 0 ? CaseAtRow(row, scale)->name : "")
                           << "\" (images in /tmp/celltext-*.png)";
    }
}

TEST(CellText, LeavesOtherFlagsToDrawText)
{
    for (int flags : {int(Qt::AlignLeft | Qt::AlignTop), int(Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap), 0})
        EXPECT_TRUE(rpt::CellText::Handles(flags)) << flags;
    for (int flags : {int(Qt::AlignJustify), int(Qt::AlignLeft | Qt::AlignRight), int(Qt::AlignTop | Qt::AlignBottom),
                      int(Qt::AlignLeft | Qt::TextDontClip), int(Qt::AlignLeft | Qt::TextWrapAnywhere),
                      int(Qt::AlignLeading | Qt::TextShowMnemonic)})
        EXPECT_FALSE(rpt::CellText::Handles(flags)) << flags;
}

// The PDF as the file "page.pdf" in dir, for poppler's tools.
QString PdfFileIn(const QTemporaryDir &dir, const QByteArray &pdf)
{
    QFile file(dir.filePath(QStringLiteral("page.pdf")));
    file.open(QIODevice::WriteOnly);
    file.write(pdf);
    return file.fileName();
}

// Every word's text and box as poppler reads them from a PDF.
QString WordsWithBoxes(const QByteArray &pdf)
{
    QTemporaryDir dir;
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), PdfFileIn(dir, pdf), QStringLiteral("-")});
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QByteArray Pdf(const std::function<void(const QFont &)> &useFont, const DrawFn &draw,
               const std::function<void(QPainter &)> &finish = {})
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    // Without the cells' outlines: a PDF writer writes a line's pen again after each text, and
    // a viewer draws the same line a pixel wider or narrower for it.
    DrawCases(painter, writer.logicalDpiX() / 96.0, useFont, draw, finish, false);
    painter.end();
    return bytes;
}

// The page's drawing operators: the writer's streams that set a font, inflated.
QByteArray PageOperators(const QByteArray &pdf)
{
    QByteArray operators;
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at)) {
        const qsizetype start = at + 7, end = pdf.indexOf("endstream", start);
        if (end < 0)
            break;
        at = end + 9;
        QByteArray zipped = pdf.mid(start, end - start);
        if (!zipped.startsWith('\x78'))   // not deflated: a font's or a picture's raw bytes
            continue;
        // qUncompress wants the size first; one big enough will do.
        zipped.prepend(QByteArray::fromHex("00100000"));
        const QByteArray stream = qUncompress(zipped);
        if (stream.contains(" Tf"))
            operators += stream;
    }
    return operators;
}

// The words of a page with their boxes rounded to a thousandth of a point: the writer places
// glyphs of a whole run by moves from one to the next, and those sums may end a millionth apart.
QStringList RoundedWords(const QString &bboxes)
{
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QStringList out;
    for (QRegularExpressionMatchIterator it = word.globalMatch(bboxes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString line = m.captured(5);
        for (int i = 1; i <= 4; ++i)
            line += u' ' + QString::number(m.captured(i).toDouble(), 'f', 3);
        out << line;
    }
    return out;
}

// The page as poppler draws it, at 150 dots to the inch.
QImage Rendered(const QByteArray &pdf)
{
    QTemporaryDir dir;
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"),
                                                   QStringLiteral("-singlefile"), PdfFileIn(dir, pdf),
                                                   dir.filePath(QStringLiteral("page"))});
    return QImage(dir.filePath(QStringLiteral("page.png")));
}

// On a PDF writer the texts that fit their cells are kept and drawn at the end of the page in
// one run per font: a reader finds the same words in the same places, the page looks the same,
// and the page holds one text object per run instead of one per cell.
TEST(CellText, PdfHoldsTheSameWordsAtTheSamePlaces)
{
    BothWays kept;
    const QByteArray expectedPdf = Pdf([](const QFont &) {}, DrawWithDrawText);
    const QByteArray drawnPdf = Pdf(kept.useFont, kept.kept, kept.flush);
    const QStringList expected = RoundedWords(WordsWithBoxes(expectedPdf));
    ASSERT_TRUE(expected.contains(QStringLiteral("Đặc 49.840 397.513 67.270 407.990"))) << expected.join(u'\n').toStdString();
    ASSERT_FALSE(expected.filter(QStringLiteral("999.999.999.999,99 ")).isEmpty());
    EXPECT_EQ(RoundedWords(WordsWithBoxes(drawnPdf)), expected);
    const QImage expectedPage = Rendered(expectedPdf), drawnPage = Rendered(drawnPdf);
    ASSERT_FALSE(expectedPage.isNull());
    EXPECT_EQ(FirstDifferentRow(expectedPage, drawnPage), -1);
}

// A page of plain cells, in two colours: one text object for each colour, where each cell had
// its own.
TEST(CellText, APageOfCellsIsOneTextObjectForEachFontAndColour)
{
    const auto page = [](bool keep) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        QPainter painter(&writer);
        painter.scale(writer.logicalDpiX() / 96.0, writer.logicalDpiX() / 96.0);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(9 * 96.0 / writer.logicalDpiY());
        painter.setFont(font);
        rpt::CellText cells;
        cells.UseFont(0, painter.font());
        for (int row = 0; row < 30; ++row)
            for (int col = 0; col < 4; ++col) {
                painter.setPen(col == 3 ? Qt::red : Qt::black);
                const QRectF cell(10 + col * 120, 10 + row * 20, 110, 20);
                const QString text = QStringLiteral("Hàng %1-%2").arg(row).arg(col);
                if (keep)
                    cells.Draw(painter, cell, Qt::AlignRight | Qt::AlignVCenter, text);
                else
                    painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, text);
            }
        cells.Flush(painter);
        painter.end();
        return PageOperators(bytes);
    };
    EXPECT_EQ(page(false).count("BT\n"), 120);   // 30 rows × 4 cells
    const QByteArray kept = page(true);
    EXPECT_EQ(kept.count("BT\n"), 2);
    EXPECT_EQ(kept.count(" Tj\n"), page(false).count(" Tj\n")) << "every glyph drawn once";
}

} // namespace
