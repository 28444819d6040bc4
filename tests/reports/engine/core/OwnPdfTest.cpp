// Pages written by our own PDF writer must read and look as Qt's writer makes them: the same page
// drawn both ways is read back with poppler's tools, word by word with its box, and rendered.
// Pages it cannot draw the same are refused whole and go to Qt's writer.
#include "reports/engine/core/CellText.h"
#include "reports/engine/core/NumberLine.h"
#include "reports/engine/core/OwnPdf.h"
#include "reports/engine/core/PagedOutput.h"
#include "reports/engine/core/ReportPainter.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {
namespace ownpdf {

struct Cell
{
    QRectF rect;   // report units
    QString text;
    int hAlign = Qt::AlignLeft;
    int vAlign = Qt::AlignVCenter;
    bool wrap = false;
    bool bold = false, italic = false;
    double size = 9;
    QColor color, fill;
    rpt::FrameLines frame;
    QString family = QStringLiteral("DejaVu Sans");
};

rpt::PreparedItem TextItem(const Cell &c)
{
    auto style = std::make_shared<rpt::MemoStyle>();
    style->fontFamily = c.family;
    style->fontSize = c.size;
    style->bold = c.bold;
    style->italic = c.italic;
    style->hAlign = c.hAlign;
    style->vAlign = c.vAlign;
    style->wordWrap = c.wrap;
    style->color = c.color;
    style->fill = c.fill;
    style->frame = c.frame;
    rpt::PreparedItem item;
    item.rect = c.rect;
    item.text = c.text;
    item.style = style;
    return item;
}

rpt::FrameLines Frame(bool dotted, double width)
{
    rpt::FrameLines f;
    f.top = f.bottom = f.left = f.right = true;
    f.dotted = dotted;
    f.width = width;
    return f;
}

// A page of what reports print: texts of every alignment, wrapped and not, overflowing their
// cells, numbers (laid out without QTextLayout), Vietnamese in three styles, colours, fills,
// solid and dotted frames, and a picture seen through in part.
rpt::PreparedPage SamplePage()
{
    rpt::PreparedPage page;
    page.paperMm = QSizeF(210, 297);
    const std::vector<Cell> cells = {
        {{40, 40, 700, 30}, QStringLiteral("BÁO CÁO CHI TIẾT XUẤT KHO"), Qt::AlignHCenter, Qt::AlignVCenter, false, true, false, 15},
        {{40, 80, 120, 20}, QStringLiteral("Mã hàng"), Qt::AlignLeft, Qt::AlignTop, false, true, false, 9, {}, QColor(0xee, 0xee, 0xee), Frame(false, 1)},
        {{160, 80, 200, 20}, QStringLiteral("Tên hàng hóa – Đặc biệt"), Qt::AlignHCenter, Qt::AlignVCenter, false, false, true, 9, {}, {}, Frame(false, 1)},
        {{360, 80, 120, 20}, QStringLiteral("1.234.567,89"), Qt::AlignRight, Qt::AlignVCenter, false, false, false, 9, {}, {}, Frame(false, 1)},
        {{480, 80, 120, 20}, QStringLiteral("(12.500)"), Qt::AlignRight, Qt::AlignBottom, false, true, false, 9, QColor(Qt::red), {}, Frame(true, 1)},
        {{600, 80, 120, 20}, QStringLiteral("31/12/2025"), Qt::AlignHCenter, Qt::AlignVCenter, false, false, false, 9, {}, {}, Frame(true, 2)},
        {{40, 110, 90, 45}, QStringLiteral("Xuất kho theo hóa đơn bán lẻ số 15"), Qt::AlignLeft, Qt::AlignTop, true},
        {{140, 110, 70, 60}, QStringLiteral("Số lượng tồn cuối kỳ"), Qt::AlignRight, Qt::AlignBottom, true, true, true},
        {{220, 110, 40, 20}, QStringLiteral("999.999.999.999,99"), Qt::AlignLeft, Qt::AlignVCenter},
        {{270, 110, 40, 20}, QStringLiteral("Hàng hóa quá dài cho ô"), Qt::AlignRight, Qt::AlignTop},
        {{320, 110, 60, 20}, QStringLiteral("12 345 678"), Qt::AlignHCenter, Qt::AlignVCenter, true},
        {{390, 110, 40, 40}, QStringLiteral("1 234 567 890"), Qt::AlignLeft, Qt::AlignTop, true},
        {{440, 110, 150, 20}, QStringLiteral("Tỷ lệ: 10% + 5,5 - 2"), Qt::AlignLeft, Qt::AlignVCenter, false, false, false, 11},
        {{600, 110, 120, 30}, QStringLiteral("Dòng một\nDòng hai"), Qt::AlignLeft, Qt::AlignTop},
        {{40, 180, 300, 20}, QStringLiteral("Ưu đãi: Ỗ ỗ Ữ ữ Ậ ậ Ợ ợ Ễ ễ"), Qt::AlignLeft, Qt::AlignVCenter, false, false, false, 10, QColor(0, 0, 160)},
        {{360, 180, 120, 20}, QStringLiteral("0"), Qt::AlignRight, Qt::AlignVCenter, false, false, false, 7},
    };
    for (const Cell &c : cells)
        page.items.append(TextItem(c));
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 2; y < 8; ++y)
        for (int x = 0; x < 20; ++x)
            picture.setPixelColor(x, y, QColor(0, 120, 0));
    rpt::PreparedItem image;
    image.kind = rpt::PreparedItem::Kind::Picture;
    image.rect = QRectF(500, 180, 200, 100);
    image.image = picture;
    page.items.append(image);
    return page;
}

QByteArray ByQt(const std::vector<rpt::PreparedPage> &pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    rpt::PagedOutput output(writer, QStringLiteral("hỏng"), QStringLiteral("hỏng"), QString());
    for (const rpt::PreparedPage &page : pages)
        output.Add(page);
    output.Finish();
    return bytes;
}

QByteArray ByUs(const std::vector<rpt::PreparedPage> &pages)
{
    rpt::OwnPdf pdf(QStringLiteral("Báo cáo"), QStringLiteral("qorvelmar"), 300);
    for (const rpt::PreparedPage &page : pages)
        EXPECT_TRUE(pdf.Add(page));
    return pdf.Finish();
}

QString FileIn(const QTemporaryDir &dir, const QByteArray &pdf, const QString &name)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(pdf);
    return file.fileName();
}

QString Tool(const QString &program, const QStringList &args)
{
    QProcess tool;
    tool.start(program, args);
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

struct Word
{
    QString text;
    double box[4];
};

std::vector<Word> Words(const QByteArray &pdf)
{
    QTemporaryDir dir;
    const QString bboxes = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), FileIn(dir, pdf, QStringLiteral("p.pdf")),
                                                              QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<Word> out;
    for (QRegularExpressionMatchIterator it = word.globalMatch(bboxes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        Word w{m.captured(5), {}};
        for (int i = 0; i < 4; ++i)
            w.box[i] = m.captured(i + 1).toDouble();
        out.push_back(w);
    }
    return out;
}

QImage Rendered(const QByteArray &pdf, int page = 1)
{
    QTemporaryDir dir;
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("600"),
                       // The top of the page, where the sample is.
                       QStringLiteral("-x"), QStringLiteral("0"), QStringLiteral("-y"), QStringLiteral("0"), QStringLiteral("-W"),
                       QStringLiteral("4960"), QStringLiteral("-H"), QStringLiteral("2000"), QStringLiteral("-f"),
                       QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
                       FileIn(dir, pdf, QStringLiteral("p.pdf")), dir.filePath(QStringLiteral("page"))});
    return QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
}

// Squares of 8 × 8 pixels (at 600 dots to the inch) whose average shade differs by more than a
// sixth of the scale: a renderer places glyphs to a fraction of a pixel, and the two writers'
// positions differ in their last digits, so that edges differ in a pixel's shade, where a glyph,
// accent or line missing or out of place changes a whole square.
int DifferentSquares(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    int count = 0;
    constexpr int Side = 8;
    for (int y = 0; y + Side <= a.height(); y += Side)
        for (int x = 0; x + Side <= a.width(); x += Side) {
            int sumA = 0, sumB = 0;
            for (int dy = 0; dy < Side; ++dy) {
                const QRgb *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y + dy)) + x;
                const QRgb *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y + dy)) + x;
                for (int dx = 0; dx < Side; ++dx) {
                    sumA += qGray(rowA[dx]);
                    sumB += qGray(rowB[dx]);
                }
            }
            if (std::abs(sumA - sumB) > Side * Side * 255 / 6)
                ++count;
        }
    return count;
}

TEST(OwnPdf, APageReadsAndLooksAsQtsWriterMakesIt)
{
    const std::vector<rpt::PreparedPage> pages = {SamplePage()};
    const QByteArray qt = ByQt(pages), ours = ByUs(pages);
    const std::vector<Word> expected = Words(qt), read = Words(ours);
    ASSERT_GT(expected.size(), 40u);
    ASSERT_EQ(read.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(read[i].text, expected[i].text);
        // A twentieth of a point: glyphs are placed to a hundredth of a report unit (0.0075 pt).
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(read[i].box[k], expected[i].box[k], 0.05) << expected[i].text.toStdString() << " edge " << k;
    }
    const QImage qtPage = Rendered(qt), ourPage = Rendered(ours);
    ASSERT_FALSE(qtPage.isNull());
    const int different = DifferentSquares(qtPage, ourPage);
    if (different != 0) {
        qtPage.save(QStringLiteral("/tmp/ownpdf-qt.png"));
        ourPage.save(QStringLiteral("/tmp/ownpdf-ours.png"));
        for (const auto &[name, bytes] : {std::pair{"/tmp/ownpdf-qt.pdf", qt}, std::pair{"/tmp/ownpdf-ours.pdf", ours}}) {
            QFile file(QString::fromLatin1(name));
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
        }
    }
    EXPECT_EQ(different, 0) << "pictures and files in /tmp/ownpdf-*";
    // The fonts are embedded with the glyphs used only: the file is no larger than Qt's.
    EXPECT_LE(ours.size(), qt.size()) << ours.size() << " beside " << qt.size();
}

TEST(OwnPdf, RefusesWhatOnlyQtsWriterDrawsTheSameAndWritesNothingOfIt)
{
    struct Refused
    {
        const char *why;
        Cell cell;
    };
    const std::vector<Refused> refused = {
        {"right to left", {{40, 40, 200, 20}, QStringLiteral("שלום 12,50")}},
        {"length variants", {{40, 40, 50, 20}, QStringLiteral("Số lượng tồn cuối kỳ\x9cSL tồn")}},
        {"a font without TrueType outlines", {{40, 40, 200, 20}, QStringLiteral("Nimbus"), Qt::AlignLeft, Qt::AlignTop, false, false, false, 9, {}, {}, {}, QStringLiteral("Nimbus Sans")}},
        // The family has no italic face: Qt slants the upright one.
        {"an italic drawn from an upright face", {{40, 40, 200, 20}, QStringLiteral("Nghiêng"), Qt::AlignLeft, Qt::AlignTop, false, false, true, 9, {}, {}, {}, QStringLiteral("DejaVu Math TeX Gyre")}},
        {"a fill seen through", {{40, 40, 200, 20}, QStringLiteral("Mờ"), Qt::AlignLeft, Qt::AlignTop, false, false, false, 9, {}, QColor(255, 0, 0, 128)}},
    };
    for (const Refused &r : refused) {
        rpt::OwnPdf pdf(QString(), QString(), 300);
        rpt::PreparedPage page;
        page.paperMm = QSizeF(210, 297);
        page.items.append(TextItem({{40, 10, 200, 20}, QStringLiteral("Trang bị từ chối")}));
        page.items.append(TextItem(r.cell));
        EXPECT_FALSE(pdf.Add(page)) << r.why;
        EXPECT_EQ(pdf.PageCount(), 0) << r.why;
        EXPECT_TRUE(pdf.Add(SamplePage())) << r.why;
        QTemporaryDir dir;
        const QString read = Tool(QStringLiteral("pdftotext"), {FileIn(dir, pdf.Finish(), QStringLiteral("p.pdf")), QStringLiteral("-")});
        EXPECT_FALSE(read.contains(QStringLiteral("Trang bị từ chối"))) << r.why;
        EXPECT_TRUE(read.contains(QStringLiteral("Tên hàng hóa – Đặc biệt"))) << r.why;
    }
}

// An export whose pages our writer refuses in part: the refused ones are drawn by Qt's writer
// and the file holds every page in the report's order.
TEST(OwnPdf, AReportMixingRefusedPagesKeepsEveryPageInOrder)
{
    rpt::PreparedReport report;
    for (int i = 0; i < 6; ++i) {
        rpt::PreparedPage page;
        page.paperMm = QSizeF(210, 297);
        page.items.append(TextItem({{40, 40, 300, 20}, QStringLiteral("Trang số %1").arg(i + 1)}));
        if (i % 3 == 1)
            page.items.append(TextItem({{40, 80, 300, 20}, QStringLiteral("Nimbus"), Qt::AlignLeft, Qt::AlignTop, false, false,
                                        false, 9, {}, {}, {}, QStringLiteral("Nimbus Sans")}));
        report.pages.append(page);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mixed.pdf"));
    rpt::ExportPdf(report, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    for (int i = 0; i < 6; ++i) {
        const QString read = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(i + 1), QStringLiteral("-l"),
                                                                 QString::number(i + 1), path, QStringLiteral("-")});
        EXPECT_TRUE(read.contains(QStringLiteral("Trang số %1").arg(i + 1))) << i << read.toStdString();
    }
    const QString fonts = Tool(QStringLiteral("pdffonts"), {path});
    EXPECT_TRUE(fonts.contains(QStringLiteral("CID TrueType"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("NimbusSans"))) << fonts.toStdString();
}

void Put16(QByteArray &into, quint32 v)
{
    into.append(char(v >> 8)).append(char(v & 0xFF));
}

void Put32(QByteArray &into, quint32 v)
{
    Put16(into, v >> 16);
    Put16(into, v & 0xFFFF);
}

quint32 Read(const QByteArray &from, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | quint8(from[at + i]);
    return v;
}

// DejaVu Sans renamed to family, whose character map reaches only the characters of text, and
// gives the eth Ð the glyph of Đ, as Liberation, Arial and Times do (DejaVu draws them apart).
QByteArray FontSharingEthWithDStroke(const QString &family, const QString &text)
{
    QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray original = file.readAll();
    const QRawFont raw(original, 12);
    std::map<quint32, quint32> glyphOf;   // character → glyph
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    for (qsizetype i = 0; i < text.size(); ++i)
        glyphOf[text[i].unicode()] = glyphs[i];
    glyphOf[0x00D0] = glyphOf.at(0x0110);

    // One segment for each character, and the closing one.
    QByteArray ends, starts, deltas, offsets;
    for (const auto &[c, g] : glyphOf) {
        Put16(ends, c);
        Put16(starts, c);
        Put16(deltas, (g - c) & 0xFFFF);
        Put16(offsets, 0);
    }
    Put16(ends, 0xFFFF);
    Put16(starts, 0xFFFF);
    Put16(deltas, 1);
    Put16(offsets, 0);
    const quint32 segments = quint32(glyphOf.size() + 1);
    QByteArray subtable;
    Put16(subtable, 4);
    Put16(subtable, 16 + 8 * segments);
    Put16(subtable, 0);
    Put16(subtable, 2 * segments);
    quint32 power = 1, log2 = 0;
    while (power * 2 <= segments)
        power *= 2, ++log2;
    Put16(subtable, 2 * power);
    Put16(subtable, log2);
    Put16(subtable, 2 * segments - 2 * power);
    subtable += ends;
    Put16(subtable, 0);
    subtable += starts + deltas + offsets;
    QByteArray cmap;
    Put16(cmap, 0);
    Put16(cmap, 1);
    Put16(cmap, 3);
    Put16(cmap, 1);
    Put32(cmap, 12);
    cmap += subtable;

    // The family and style names, in UTF-16 for Windows' platform.
    QByteArray name, strings;
    const std::pair<quint32, QString> names[] = {{1, family}, {2, QStringLiteral("Regular")}, {4, family}, {6, family}};
    Put16(name, 0);
    Put16(name, std::size(names));
    Put16(name, 6 + 12 * std::size(names));
    for (const auto &[id, value] : names) {
        QByteArray utf16;
        for (const QChar c : value)
            Put16(utf16, c.unicode());
        for (const quint32 field : {3u, 1u, 0x409u, id, quint32(utf16.size()), quint32(strings.size())})
            Put16(name, field);
        strings += utf16;
    }
    name += strings;

    std::map<QByteArray, QByteArray> tables;
    for (quint32 i = 0, count = Read(original, 4, 2); i < count; ++i) {
        const qsizetype entry = 12 + 16 * i;
        tables[original.mid(entry, 4)] = original.mid(Read(original, entry + 8, 4), Read(original, entry + 12, 4));
    }
    tables["cmap"] = cmap;
    tables["name"] = name;
    QByteArray font;
    Put32(font, 0x00010000);
    Put16(font, quint32(tables.size()));
    for (int i = 0; i < 3; ++i)
        Put16(font, 0);   // the search hints: no reader here needs them
    quint32 at = 12 + 16 * quint32(tables.size());
    for (const auto &[tag, data] : tables) {
        font += tag;
        Put32(font, 0);
        Put32(font, at);
        Put32(font, quint32(data.size()));
        at += quint32((data.size() + 3) / 4 * 4);
    }
    for (const auto &[tag, data] : tables) {
        font += data;
        while (font.size() % 4)
            font.append('\0');
    }
    return font;
}

// Text read back from an exported file gives the characters the report printed: Đ is D with
// stroke (U+0110), never the eth (U+00D0) a font may draw with the same glyph. In a font that
// shares the glyph, and in faces our writer draws and those it leaves to Qt's.
TEST(OwnPdf, TextReadsBackWithTheCharactersPrinted)
{
    const QString printed = QStringLiteral("Đơn vị ĐẶNG đồng");
    const QString shared = QStringLiteral("Qor Shared Eth");
    ASSERT_GE(QFontDatabase::addApplicationFontFromData(FontSharingEthWithDStroke(shared, printed)), 0);
    const QRawFont fixture = QRawFont::fromFont(QFont(shared));
    ASSERT_EQ(fixture.familyName(), shared);
    ASSERT_EQ(fixture.glyphIndexesForString(QStringLiteral("Ð")), fixture.glyphIndexesForString(QStringLiteral("Đ")));

    rpt::PreparedReport report;
    std::vector<std::string> faces;
    for (const auto &[family, bold] : {std::pair{shared, false}, std::pair{QStringLiteral("DejaVu Sans"), true},
                                       std::pair{QStringLiteral("Nimbus Roman"), false}}) {
        rpt::PreparedPage page;
        page.paperMm = QSizeF(210, 297);
        Cell cell{{40, 40, 500, 20}, printed};
        cell.family = family;
        cell.bold = bold;
        page.items.append(TextItem(cell));
        report.pages.append(page);
        faces.push_back(family.toStdString() + (bold ? " bold" : ""));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.pdf"));
    rpt::ExportPdf(report, path);
    for (size_t i = 0; i < faces.size(); ++i) {
        const QString page = QString::number(i + 1);
        const QString read = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), page, QStringLiteral("-l"), page, path,
                                                                 QStringLiteral("-")});
        EXPECT_EQ(read.trimmed(), printed) << faces[i];
    }
}

// A number's line is laid out as QTextLayout lays it out in CellText: the same glyphs at the same
// places, in each style; any other text is left to CellText.
TEST(NumberLine, LaysANumberOutAsCellTextDoes)
{
    QBuffer nowhere;
    QPdfWriter device(&nowhere);
    device.setResolution(300);
    struct Case
    {
        QString text;
        QSizeF cell;
        int flags;
    };
    const int Wrap = Qt::TextWordWrap;
    const std::vector<Case> cases = {
        {QStringLiteral("1.234.567,89"), {110, 20}, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("(12.500)"), {60, 20}, Qt::AlignHCenter | Qt::AlignBottom},
        {QStringLiteral("-5"), {40, 20}, Qt::AlignLeft | Qt::AlignTop},
        {QStringLiteral("31/12/2025 10:45"), {40, 20}, Qt::AlignRight | Qt::AlignVCenter},   // overflows: clipped
        {QStringLiteral("10% + 5,5"), {90, 18}, 0},
        {QStringLiteral("777 111 000"), {200, 30}, Qt::AlignRight | Qt::AlignBottom | Wrap},
        {QStringLiteral("12345678901234567890"), {50, 30}, Qt::AlignLeft | Qt::AlignTop | Wrap},   // one word: one line
        {QStringLiteral("71/74"), {30, 14}, Qt::AlignHCenter | Qt::AlignVCenter},
    };
    // A TrueType font and one of PostScript outlines.
    for (const QString &family : {QStringLiteral("DejaVu Sans"), QStringLiteral("Nimbus Roman")})
    for (const bool bold : {false, true})
        for (const bool italic : {false, true}) {
            QFont font(family);
            font.setPointSizeF(9 * 96.0 / device.logicalDpiY());
            font.setBold(bold);
            font.setItalic(italic);
            const QFont deviceFont(font, &device);
            rpt::CellText cells;
            cells.UseFont(0, deviceFont);
            rpt::NumberLine line(deviceFont);
            for (const Case &c : cases) {
                const QRectF rect(QPointF(17.3, 41.7), c.cell);
                const std::string name = c.text.toStdString() + ", " + family.toStdString() + (bold ? " bold" : "")
                                         + (italic ? " italic" : "");
                ASSERT_TRUE(line.LayOut(rect, c.flags, c.text)) << name;
                const auto placed = cells.Glyphs(rect, c.flags, c.text, Qt::LeftToRight);
                ASSERT_TRUE(placed.has_value()) << name;
                ASSERT_EQ(placed->runs.size(), 1) << name;
                const QGlyphRun &run = placed->runs.front();
                EXPECT_TRUE(run.rawFont() == line.Font()) << name;
                EXPECT_EQ(placed->clip, line.Clip()) << name;
                ASSERT_EQ(run.glyphIndexes().size(), qsizetype(line.Glyphs().size())) << name;
                for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i) {
                    EXPECT_EQ(run.glyphIndexes()[i], line.Glyphs()[size_t(i)]) << name << " glyph " << i;
                    EXPECT_DOUBLE_EQ(run.positions()[i].x(), line.X()[size_t(i)]) << name << " glyph " << i;
                    EXPECT_DOUBLE_EQ(run.positions()[i].y(), line.Baseline()) << name << " glyph " << i;
                }
            }
            for (const QString &other : {QStringLiteral("12 kg"), QStringLiteral(" 12"), QStringLiteral("12 "), QStringLiteral(""),
                                         QStringLiteral("PX001")})
                EXPECT_FALSE(line.LayOut(QRectF(0, 0, 100, 20), Qt::AlignLeft, other)) << other.toStdString();
            // Wider than its cell with a space to break at: word wrap makes two lines of it.
            EXPECT_FALSE(line.LayOut(QRectF(0, 0, 30, 40), Qt::AlignLeft | Wrap, QStringLiteral("123 456 789")));
        }
}

} // namespace ownpdf
} // namespace
