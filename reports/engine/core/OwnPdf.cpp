#include "reports/engine/core/OwnPdf.h"

#include "reports/engine/core/CellText.h"
#include "reports/engine/core/NumberLine.h"
#include "reports/engine/core/PageCanvas.h"
#include "reports/engine/core/PageDrawer.h"
#include "reports/engine/core/PdfWriter.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QPdfWriter>

#include <cmath>
#include <optional>

namespace rpt {

namespace {

// A glyph this close to where its advance brings it stays there: 1/4800 inch.
constexpr double Near = 0.02;

// Thrown while a page is drawn when our writer cannot draw it as Qt's would.
struct PageRefused
{
};

} // namespace

// The canvas that writes a page's operators into our writer's page stream. It keeps what the
// stream's graphics state holds (text colour, font, pen) and writes only what changes.
class PdfPageCanvas final : public PageCanvas
{
public:
    PdfPageCanvas(PdfWriter &writer, QPaintDevice &fontDevice) : m_writer(writer), m_fontDevice(fontDevice) {}

    void BeginPage(double) override
    {
        m_state = State();
        m_inText = false;
        // A painter takes each text's direction from the text itself.
        m_direction = Qt::LayoutDirectionAuto;
        m_writer.Content() << "2 J 0 G\n";   // frames: square caps, black
    }

    void EndPage() override { EndText(); }

    int LogicalDpiY() const override { return m_fontDevice.logicalDpiY(); }

    void UseFont(int fontId, const QFont &font) override
    {
        // The font made for the device once for each id: the page's styles take turns row by row.
        if (fontId >= int(m_deviceFonts.size()))
            m_deviceFonts.resize(size_t(fontId) + 1);
        DeviceFont &made = m_deviceFonts[size_t(fontId)];
        if (!made.font)
            made.font.emplace(font, &m_fontDevice);
        m_cells.UseFont(fontId, *made.font);
        m_font = &made;
    }

    void SetTextColor(const QColor &color) override { m_textColor = color; }

    void DrawText(const QRectF &rect, int flags, const QString &text) override
    {
        if (m_font && m_direction != Qt::RightToLeft && CellText::Handles(flags)) {
            if (!m_font->numbers)
                m_font->numbers = std::make_unique<NumberLine>(*m_font->font);
            if (m_font->numbers->LayOut(rect, flags, text)) {
                DrawNumbers(*m_font->numbers, rect);
                return;
            }
        }
        const std::optional<CellText::Placed> placed = m_cells.Glyphs(rect, flags, text, m_direction);
        if (!placed)
            throw PageRefused();
        if (placed->runs.isEmpty())
            return;
        if (!placed->kept)
            placed->kept = Encode(placed->runs, text);
        const auto &pieces = *static_cast<const std::vector<EncodedRun> *>(placed->kept.get());
        Clipped(placed->clip, rect, [&] {
            const long long cellX = PdfContent::Hundredths(rect.x()), cellY = PdfContent::Hundredths(rect.y());
            for (const EncodedRun &piece : pieces)
                DrawRun(piece, cellX, cellY);
        });
    }

    // A line of a number: its glyphs written at once, with nothing kept.
    void DrawNumbers(const NumberLine &line, const QRectF &rect)
    {
        if (!(line.Font() == m_numbersRaw)) {
            m_numbersFont = m_writer.Font(line.Font());
            m_numbersRaw = line.Font();
        }
        if (!m_numbersFont.font)
            throw PageRefused();
        Clipped(line.Clip(), rect, [&] {
            const double size = line.Font().pixelSize();
            StartRun(m_numbersFont, size, PdfContent::Hundredths(rect.x() + line.X().front()),
                     PdfContent::Hundredths(rect.y() + line.Baseline()));
            WriteLine(m_writer.Content(), *m_numbersFont.font, size, line.Glyphs().data(), line.X().data(),
                      qsizetype(line.Glyphs().size()), line.X().front());
        });
    }

    // What draw writes, clipped to rect when clip; the graphics state the clip's q saved comes
    // back with its Q.
    template <typename Draw>
    void Clipped(bool clip, const QRectF &rect, Draw draw)
    {
        if (!clip) {
            draw();
            return;
        }
        EndText();
        PdfContent &out = m_writer.Content();
        const State outside = m_state;
        out << "q ";
        out.Numbers({rect.x(), rect.y(), rect.width(), rect.height()}) << "re W n\n";
        draw();
        EndText();
        out << "Q\n";
        m_state = outside;
    }

    // Glyphs on one baseline, the first at x: "[<...>]TJ". A glyph follows the one before it by
    // its advance in the file's widths, and is moved by the difference when the layout put it
    // elsewhere.
    static void WriteLine(PdfContent &out, PdfFont &font, double size, const quint32 *glyphs, const double *xs, qsizetype n,
                          double x)
    {
        out << "[<";
        for (qsizetype i = 0; i < n; ++i) {
            if (std::abs(xs[i] - x) > Near) {
                out << '>';
                out.Number((x - xs[i]) * 1000 / size) << '<';
                x = xs[i];
            }
            if (glyphs[i] >= font.GlyphCount())
                throw PageRefused();
            out.Glyph(glyphs[i]);
            font.Use(glyphs[i]);
            x += font.Advance(glyphs[i]) * size / 1000;
        }
        out << ">]TJ\n";
    }

    void FlushText() override {}

    void FillRect(const QRectF &rect, const QColor &color) override
    {
        EndText();
        FillColor(color);
        m_writer.Content().Numbers({rect.x(), rect.y(), rect.width(), rect.height()}) << "re f\n";
    }

    void StrokeLines(const std::vector<QLineF> &lines, double width, bool dotted) override
    {
        EndText();
        PdfContent &out = m_writer.Content();
        if (width != m_state.lineWidth) {
            out.Number(width) << " w\n";
            m_state.lineWidth = width;
        }
        // Dots as long as the pen is wide, two widths apart, as Qt's dotted pen.
        const double dots = dotted ? (width > 0 ? width : 1) : 0;
        if (dots != m_state.dots) {
            if (dotted) {
                out << '[';
                out.Numbers({dots, 2 * dots}) << "] 0 d\n";
            } else {
                out << "[] 0 d\n";
            }
            m_state.dots = dots;
        }
        for (const QLineF &l : lines) {
            out.Numbers({l.x1(), l.y1()}) << "m ";
            out.Numbers({l.x2(), l.y2()}) << "l\n";
        }
        out << "S\n";
    }

    void DrawImage(const QRectF &target, const QImage &image) override
    {
        if (image.isNull() || target.isEmpty())
            return;
        EndText();
        const QByteArray name = m_writer.Image(image);
        // The picture's unit square, turned upright in the page's downward space.
        PdfContent &out = m_writer.Content();
        out << "q ";
        out.Numbers({target.width(), 0, 0, -target.height(), target.x(), target.y() + target.height()}) << "cm /";
        out << std::string_view(name.constData(), size_t(name.size())) << " Do Q\n";
    }

private:
    // What the stream's graphics state holds; invalid or negative when not known.
    struct State
    {
        QColor fill;
        QByteArray font;
        double fontSize = -1;
        double lineWidth = 1;   // the state's own starting width
        double dots = 0;        // the length of the dashes' dots; 0 for a solid pen
    };

    // The colour as a PDF colour; a colour seen through has no place in the stream.
    void FillColor(const QColor &color)
    {
        if (color == m_state.fill)
            return;
        if (color.alpha() != 255)
            throw PageRefused();
        m_writer.Content().Numbers({color.redF(), color.greenF(), color.blueF()}) << "rg\n";
        m_state.fill = color;
    }

    void EndText()
    {
        if (m_inText)
            m_writer.Content() << "ET\n";
        m_inText = false;
    }

    // A run's glyphs as the stream writes them, kept with the text's layout: a text shown again
    // costs a copy of its bytes.
    struct EncodedRun
    {
        PdfWriter::FontUse font;
        double size;
        long long x, y;         // the first glyph, in hundredths of a unit from the cell's corner
        long long endX, endY;   // where the run's last line starts, from its first glyph
        std::string body;       // the glyphs from the first one on: "[<...>]TJ" and the lines after it
    };

    // The runs' glyphs, line by line where the layout put them; each run's font learns the text's
    // characters, which its shared glyphs stand for.
    std::shared_ptr<void> Encode(const QList<QGlyphRun> &runs, const QString &text)
    {
        auto encoded = std::make_shared<std::vector<EncodedRun>>();
        for (const QGlyphRun &run : runs) {
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            const qsizetype n = std::min(glyphs.size(), positions.size());
            if (n == 0)
                continue;
            const QRawFont raw = run.rawFont();
            const PdfWriter::FontUse font = m_writer.Font(raw);
            if (!font.font)
                throw PageRefused();
            font.font->Printed(text);
            const double size = raw.pixelSize();
            m_xs.resize(size_t(n));
            for (qsizetype i = 0; i < n; ++i)
                m_xs[size_t(i)] = positions[i].x();
            const long long firstX = PdfContent::Hundredths(positions[0].x()),
                            firstY = PdfContent::Hundredths(positions[0].y());
            long long lineX = firstX, lineY = firstY;
            m_scratch.Clear();
            for (qsizetype from = 0; from < n;) {
                // A line's glyphs share its baseline; the next line starts from where this one
                // started (the text space runs up), counted in the hundredths written.
                qsizetype to = from + 1;
                while (to < n && std::abs(positions[to].y() - positions[from].y()) <= Near)
                    ++to;
                if (from > 0) {
                    const long long hx = PdfContent::Hundredths(positions[from].x()),
                                    hy = PdfContent::Hundredths(positions[from].y());
                    m_scratch.HundredthsNumber(hx - lineX) << ' ';
                    m_scratch.HundredthsNumber(lineY - hy) << " Td";
                    lineX = hx;
                    lineY = hy;
                }
                WriteLine(m_scratch, *font.font, size, glyphs.constData() + from, m_xs.data() + from, to - from,
                          double(lineX) / 100);
                from = to;
            }
            encoded->push_back({font, size, firstX, firstY, lineX - firstX, lineY - firstY, std::string(m_scratch.View())});
        }
        return encoded;
    }

    // Text in the font and size, its first line starting at x, y (hundredths of a unit): the
    // operators that set the text's state where it changes, and the line's start.
    void StartRun(const PdfWriter::FontUse &font, double size, long long x, long long y)
    {
        PdfContent &out = m_writer.Content();
        if (!m_inText) {
            out << "BT\n";
            m_inText = true;
            m_lineStarted = false;
        }
        FillColor(m_textColor);
        if (m_state.font != font.name || m_state.fontSize != size) {
            // The size whole: glyphs follow one another by their widths scaled by it.
            const QByteArray exact = QByteArray::number(size, 'g', 12);
            out << '/' << std::string_view(font.name.constData(), size_t(font.name.size())) << ' ';
            out << std::string_view(exact.constData(), size_t(exact.size())) << " Tf\n";
            m_state.font = font.name;
            m_state.fontSize = size;
        }
        // A line starts from where the one before it started (the text space runs up), counted
        // in the hundredths written, so that no rounding adds up.
        if (m_lineStarted) {
            out.HundredthsNumber(x - m_lineX) << ' ';
            out.HundredthsNumber(m_lineY - y) << " Td";
        } else {
            out << "1 0 0 -1 ";
            out.HundredthsNumber(x) << ' ';
            out.HundredthsNumber(y) << " Tm";
            m_lineStarted = true;
        }
        m_lineX = x;
        m_lineY = y;
    }

    void DrawRun(const EncodedRun &run, long long cellX, long long cellY)
    {
        StartRun(run.font, run.size, cellX + run.x, cellY + run.y);
        m_writer.Content() << run.body;
        m_lineX += run.endX;
        m_lineY += run.endY;
    }

    PdfWriter &m_writer;
    QPaintDevice &m_fontDevice;
    CellText m_cells;
    // The fonts made for the device once for each id, and their number lines once one is shown.
    struct DeviceFont
    {
        std::optional<QFont> font;
        std::unique_ptr<NumberLine> numbers;
    };
    std::vector<DeviceFont> m_deviceFonts;   // by font id
    DeviceFont *m_font = nullptr;            // the one in use
    State m_state;
    bool m_inText = false;
    bool m_lineStarted = false;           // a line started in this text object, at m_lineX, m_lineY
    long long m_lineX = 0, m_lineY = 0;   // hundredths of a report unit
    QColor m_textColor = Qt::black;
    Qt::LayoutDirection m_direction = Qt::LayoutDirectionAuto;
    PdfContent m_scratch;       // a run's bytes while they are encoded
    std::vector<double> m_xs;   // and its glyphs' places across
    QRawFont m_numbersRaw;  // the font of the number lines last written, and its use in the file
    PdfWriter::FontUse m_numbersFont{QByteArray(), nullptr};
};

struct OwnPdf::Parts
{
    Parts(const QString &title, const QString &creator, int resolution)
        : writer(title, creator), fontDevice(&nowhere), canvas(writer, fontDevice), drawer(canvas)
    {
        fontDevice.setResolution(resolution);
    }

    PdfWriter writer;
    QBuffer nowhere;         // the font device is never drawn on
    QPdfWriter fontDevice;
    PdfPageCanvas canvas;
    PageDrawer drawer;
};

OwnPdf::OwnPdf(const QString &title, const QString &creator, int resolution)
    : d(std::make_unique<Parts>(title, creator, resolution))
{
}

OwnPdf::~OwnPdf() = default;

bool OwnPdf::Add(const PreparedPage &page)
{
    d->writer.BeginPage(page.paperMm);
    try {
        d->drawer.Draw(page, 1.0);
    } catch (const PageRefused &) {
        d->writer.DropPage();
        return false;
    }
    d->writer.EndPage();
    return true;
}

int OwnPdf::PageCount() const
{
    return d->writer.PageCount();
}

QByteArray OwnPdf::Finish()
{
    return d->writer.Finish();
}

} // namespace rpt
