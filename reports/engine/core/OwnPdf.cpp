#include "reports/engine/core/OwnPdf.h"

#include "reports/engine/core/CellText.h"
#include "reports/engine/core/PageCanvas.h"
#include "reports/engine/core/PageDrawer.h"
#include "reports/engine/core/PdfWriter.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPdfWriter>

#include <charconv>
#include <cmath>

namespace rpt {

namespace {

// Thrown while a page is drawn when our writer cannot draw it as Qt's would.
struct PageRefused
{
};

// Numbers in the page's stream: hundredths of a report unit (1/9600 inch) are finer than any
// device shows.
long long Hundredths(double v)
{
    return (long long)(v * 100 + (v < 0 ? -0.5 : 0.5));
}

void AppendHundredths(std::string &out, long long n)
{
    if (n < 0) {
        out += '-';
        n = -n;
    }
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n / 100).ptr;
    out.append(digits, end);
    const int hundredths = int(n % 100);
    if (hundredths) {
        out += '.';
        out += char('0' + hundredths / 10);
        if (hundredths % 10)
            out += char('0' + hundredths % 10);
    }
}

void AppendNumber(std::string &out, double v)
{
    AppendHundredths(out, Hundredths(v));
}

void AppendNumbers(std::string &out, std::initializer_list<double> values)
{
    for (const double v : values) {
        AppendNumber(out, v);
        out += ' ';
    }
}

void AppendGlyph(std::string &out, quint32 glyph)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    const char code[4] = {Hex[(glyph >> 12) & 15], Hex[(glyph >> 8) & 15], Hex[(glyph >> 4) & 15], Hex[glyph & 15]};
    out.append(code, 4);
}

// The colour as a PDF colour; a colour seen through has no place in the stream.
void AppendColor(std::string &out, const QColor &color, const char *op)
{
    if (color.alpha() != 255)
        throw PageRefused();
    AppendNumbers(out, {color.redF(), color.greenF(), color.blueF()});
    out += op;
}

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
        m_direction = QGuiApplication::layoutDirection();
        m_writer.Content() += "2 J 0 G\n";   // frames: square caps, black
    }

    void EndPage() override { EndText(); }

    int LogicalDpiY() const override { return m_fontDevice.logicalDpiY(); }

    void UseFont(int fontId, const QFont &font) override { m_cells.UseFont(fontId, QFont(font, &m_fontDevice)); }

    void SetTextColor(const QColor &color) override { m_textColor = color; }

    void DrawText(const QRectF &rect, int flags, const QString &text) override
    {
        bool clip = false;
        const QList<QGlyphRun> *runs = m_cells.Glyphs(rect, flags, text, m_direction, clip);
        if (!runs)
            throw PageRefused();
        if (runs->isEmpty())
            return;
        std::string &out = m_writer.Content();
        const State outside = m_state;
        if (clip) {
            EndText();
            out += "q ";
            AppendNumbers(out, {rect.x(), rect.y(), rect.width(), rect.height()});
            out += "re W n\n";
        }
        for (const QGlyphRun &run : *runs)
            DrawRun(run, rect.topLeft());
        if (clip) {
            EndText();
            out += "Q\n";
            m_state = outside;
        }
    }

    void FlushText() override {}

    void FillRect(const QRectF &rect, const QColor &color) override
    {
        EndText();
        std::string &out = m_writer.Content();
        FillColor(color);
        AppendNumbers(out, {rect.x(), rect.y(), rect.width(), rect.height()});
        out += "re f\n";
    }

    void StrokeLines(const std::vector<QLineF> &lines, double width, bool dotted) override
    {
        EndText();
        std::string &out = m_writer.Content();
        if (width != m_state.lineWidth) {
            AppendNumber(out, width);
            out += " w\n";
            m_state.lineWidth = width;
        }
        if (dotted != m_state.dotted) {
            if (dotted) {
                // Dots as long as the pen is wide, two widths apart, as Qt's dotted pen.
                const double w = width > 0 ? width : 1;
                out += '[';
                AppendNumbers(out, {w, 2 * w});
                out += "] 0 d\n";
            } else {
                out += "[] 0 d\n";
            }
            m_state.dotted = dotted;
        }
        for (const QLineF &l : lines) {
            AppendNumbers(out, {l.x1(), l.y1()});
            out += "m ";
            AppendNumbers(out, {l.x2(), l.y2()});
            out += "l\n";
        }
        out += "S\n";
    }

    void DrawImage(const QRectF &target, const QImage &image) override
    {
        if (image.isNull() || target.isEmpty())
            return;
        EndText();
        std::string &out = m_writer.Content();
        const QByteArray name = m_writer.Image(image);
        // The picture's unit square, turned upright in the page's downward space.
        out += "q ";
        AppendNumbers(out, {target.width(), 0, 0, -target.height(), target.x(), target.y() + target.height()});
        out += "cm /";
        out.append(name.constData(), size_t(name.size()));
        out += " Do Q\n";
    }

private:
    // What the stream's graphics state holds; NaN or invalid when not known.
    struct State
    {
        QColor fill;
        QByteArray font;
        double fontSize = -1;
        double lineWidth = 1;   // the state's own starting width
        bool dotted = false;
    };

    void FillColor(const QColor &color)
    {
        if (color == m_state.fill)
            return;
        AppendColor(m_writer.Content(), color, "rg\n");
        m_state.fill = color;
    }

    void EndText()
    {
        if (m_inText)
            m_writer.Content() += "ET\n";
        m_inText = false;
    }

    // The run's glyphs, each where the layout put it: a glyph follows the one before it by its
    // advance in the file's widths, and is moved by the difference when the layout put it
    // elsewhere.
    void DrawRun(const QGlyphRun &run, QPointF at)
    {
        const QRawFont raw = run.rawFont();
        if (!m_lastRaw.isValid() || !(raw == m_lastRaw)) {
            if (!PdfFont::Embeddable(raw))
                throw PageRefused();
            m_lastFont = m_writer.Font(raw);
            m_lastRaw = raw;
        }
        PdfFont &font = *m_lastFont.font;
        const double size = raw.pixelSize();
        std::string &out = m_writer.Content();
        if (!m_inText) {
            out += "BT\n";
            m_inText = true;
            m_lineStarted = false;
        }
        FillColor(m_textColor);
        if (m_state.font != m_lastFont.name || m_state.fontSize != size) {
            out += '/';
            out.append(m_lastFont.name.constData(), size_t(m_lastFont.name.size()));
            out += ' ';
            AppendNumber(out, size);
            out += " Tf\n";
            m_state.font = m_lastFont.name;
            m_state.fontSize = size;
        }
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const qsizetype n = std::min(glyphs.size(), positions.size());
        // A glyph this close to where its advance brings it stays there: 1/4800 inch.
        constexpr double Near = 0.02;
        bool open = false;
        double x = 0, y = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const double gx = at.x() + positions[i].x(), gy = at.y() + positions[i].y();
            if (!open || std::abs(gy - y) > Near) {
                if (open)
                    out += ">]TJ\n";
                // A line starts from where the one before it started (the text space runs up),
                // counted in the hundredths written, so that no rounding adds up.
                const long long hx = Hundredths(gx), hy = Hundredths(gy);
                if (m_lineStarted) {
                    AppendHundredths(out, hx - m_lineX);
                    out += ' ';
                    AppendHundredths(out, m_lineY - hy);
                    out += " Td[<";
                } else {
                    out += "1 0 0 -1 ";
                    AppendHundredths(out, hx);
                    out += ' ';
                    AppendHundredths(out, hy);
                    out += " Tm[<";
                    m_lineStarted = true;
                }
                m_lineX = hx;
                m_lineY = hy;
                open = true;
                x = double(hx) / 100;
                y = gy;
            } else if (std::abs(gx - x) > Near) {
                out += '>';
                AppendNumber(out, (x - gx) * 1000 / size);
                out += '<';
                x = gx;
            }
            const quint32 glyph = glyphs[i];
            if (glyph >= font.GlyphCount())
                throw PageRefused();
            AppendGlyph(out, glyph);
            font.Use(glyph);
            x += font.Advance(glyph) * size / 1000;
        }
        if (open)
            out += ">]TJ\n";
    }

    PdfWriter &m_writer;
    QPaintDevice &m_fontDevice;
    CellText m_cells;
    State m_state;
    bool m_inText = false;
    bool m_lineStarted = false;   // a line started in this text object, at m_lineX, m_lineY
    long long m_lineX = 0, m_lineY = 0;   // hundredths of a report unit
    QColor m_textColor = Qt::black;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    QRawFont m_lastRaw;
    PdfWriter::FontUse m_lastFont{QByteArray(), nullptr};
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
