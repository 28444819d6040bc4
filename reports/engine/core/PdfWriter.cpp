/*
 * Builds the PDF in memory: objects are appended to m_file as they become ready, while m_offsets
 * records by number where each one starts. NewObject hands out a number before its object is
 * written, which lets pages refer to the resources and the page tree that only Finish writes. A
 * page's operators gather in m_content between BeginPage and EndPage, which deflates them into the
 * file. Pictures go in when first asked for, fonts at the end, once the glyphs in use are known.
 * Finish comes last and gives the file away.
 */
#include "reports/engine/core/PdfWriter.h"

#include <QDateTime>
#include <QPageSize>
#include <QTimeZone>

#include <zlib.h>


#include <algorithm>

namespace rpt {

namespace {

// zlib's level for the streams: a report's pages are the same few operators over and over, and
// at 2 they deflate several times faster than at the default 6 for streams a fifth larger.
constexpr int DeflateLevel = 2;

// The place of a stream's length, written once the stream is: wide enough for any length.
constexpr int LengthWidth = 12;

// A text string of the information dictionary: UTF-16 with its byte order mark, in hex.
QByteArray TextString(const QString &text)
{
    QByteArray hex = "<FEFF";
    // Each UTF-16 unit takes four hex digits: "Aé" becomes <FEFF004100E9>.
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

QByteArray Date(const QDateTime &at)
{
    // In minutes. The sign is written apart, so hours and minutes come from the absolute value:
    // 420 gives +07'00' and -330 gives -05'30'.
    const int offset = at.offsetFromUtc() / 60;
    QByteArray zone = offset == 0 ? QByteArray("Z")
                                  : (offset > 0 ? "+" : "-") + QByteArray::number(std::abs(offset) / 60).rightJustified(2, '0')
                                        + '\'' + QByteArray::number(std::abs(offset) % 60).rightJustified(2, '0') + '\'';
    return "(D:" + at.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + zone + ')';
}

QByteArray Ref(int number)
{
    return QByteArray::number(number) + " 0 R";
}

} // namespace

PdfWriter::PdfWriter(const QString &title, const QString &creator)
    : m_title(title), m_creator(creator), m_zlib(std::make_unique<z_stream>())
{
    // make_unique has zeroed the stream, so its allocator pointers are null and zlib uses its own.
    if (deflateInit(m_zlib.get(), DeflateLevel) != Z_OK)
        throw std::bad_alloc();
    m_file = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    m_offsets.push_back(-1);   // object 0 is never used
    m_catalog = NewObject();
    m_info = NewObject();
    m_pageTree = NewObject();
    m_resources = NewObject();
}

// deflateEnd must run before m_zlib frees the structure it works on. The destructor stands here
// because the header only declares z_stream_s, and unique_ptr needs the whole type to delete it.
PdfWriter::~PdfWriter()
{
    deflateEnd(m_zlib.get());
}

int PdfWriter::NewObject()
{
    m_offsets.push_back(-1);
    return int(m_offsets.size() - 1);
}

void PdfWriter::WriteObject(int number, const QByteArray &dictionary)
{
    m_offsets[size_t(number)] = m_file.size();
    m_file += QByteArray::number(number) + " 0 obj\n" + dictionary + "\nendobj\n";
}

void PdfWriter::WriteStream(int number, const QByteArray &dictionary, std::string_view data)
{
    m_offsets[size_t(number)] = m_file.size();
    m_file += QByteArray::number(number) + " 0 obj\n" + dictionary + " /Filter /FlateDecode /Length ";
    const qsizetype lengthAt = m_file.size();
    // The length is unknown until the data is deflated, so blanks hold its place; 345 later fills
    // three of the twelve and the rest remain as spaces.
    m_file += QByteArray(LengthWidth, ' ') + ">>\nstream\n";
    const qsizetype start = m_file.size();
    // Deflated straight into the file, by one zlib stream made again for each.
    z_stream &z = *m_zlib;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    z.avail_in = uInt(data.size());
    qsizetype written = start;
    // deflateBound is room enough to finish in a single call; a further round, should one be
    // needed, offers half of what the file then holds plus 4096 bytes.
    for (qsizetype room = qsizetype(deflateBound(&z, uLong(data.size())));; room = written / 2 + 4096) {
        if (m_file.capacity() < written + room)
            m_file.reserve(std::max(written + room, 2 * m_file.capacity()));
        m_file.resize(written + room);
        z.next_out = reinterpret_cast<Bytef *>(m_file.data() + written);
        z.avail_out = uInt(room);
        const int result = deflate(&z, Z_FINISH);
        // With the stream starting at 1000, 500 bytes of room and 380 left over, written is 1120
        // and the length 120.
        written = m_file.size() - qsizetype(z.avail_out);
        if (result == Z_STREAM_END)
            break;
        if (result != Z_OK && result != Z_BUF_ERROR)
            throw std::bad_alloc();
    }
    deflateReset(&z);
    m_file.resize(written);
    const QByteArray length = QByteArray::number(written - start);
    std::copy(length.begin(), length.end(), m_file.begin() + lengthAt);
    m_file += "\nendstream\nendobj\n";
}

void PdfWriter::BeginPage(QSizeF paperMm)
{
    // The paper as Qt's writer states it: a size within a point of a standard paper is that paper.
    const bool landscape = paperMm.width() > paperMm.height();
    // Standard sizes are looked up upright, so a landscape page is turned for the lookup and back
    // after it: 297 x 210 mm is found as 595 x 842 points and kept as 842 x 595.
    m_paperPoints = QPageSize(landscape ? paperMm.transposed() : paperMm, QPageSize::Millimeter).sizePoints();
    if (landscape)
        m_paperPoints.transpose();
    m_content.Clear();
    // Report units are three quarters of a point, and run down from the paper's top.
    m_content << "0.75 0 0 -0.75 0 ";
    // On a page 842 points high, y = 0 lands on 842 and y = 96, an inch down, on 842 - 72 = 770.
    m_content.HundredthsNumber(100LL * m_paperPoints.height()) << " cm\n";
}

void PdfWriter::DropPage()
{
    // Only the operators go. A picture or font first asked for on the dropped page is still kept
    // for the file.
    m_content.Clear();
}

void PdfWriter::EndPage()
{
    const int contents = NewObject(), page = NewObject();
    WriteStream(contents, "<<", m_content.View());
    // The pages share one resource dictionary, so font and picture names must be unique in the
    // whole file.
    WriteObject(page, "<< /Type /Page /Parent " + Ref(m_pageTree) + " /MediaBox [0 0 "
                          + QByteArray::number(m_paperPoints.width()) + ' ' + QByteArray::number(m_paperPoints.height())
                          + "] /Resources " + Ref(m_resources) + " /Contents " + Ref(contents) + " >>");
    m_pages.push_back(page);
    m_content.Clear();
}

PdfWriter::FontUse PdfWriter::Font(const QRawFont &font)
{
    for (KeptFont &k : m_fonts)
        if (k.raw == font)
            return {k.name, k.font.get()};
    // Another size of a font kept is the same font in the file.
    for (const KeptFont &k : m_fonts)
        if (k.font && k.raw.familyName() == font.familyName() && k.raw.styleName() == font.styleName()
            && k.raw.weight() == font.weight() && k.raw.style() == font.style()) {
            m_fonts.push_back({font, k.object, k.name, k.font});
            return {k.name, k.font.get()};
        }
    if (!PdfFont::Embeddable(font)) {
        m_fonts.push_back({font, 0, QByteArray(), nullptr});
        return {QByteArray(), nullptr};
    }
    const int object = NewObject();
    // Names have their own counter because m_fonts may hold several entries for one font. The
    // shared pointer keeps the PdfFont in place when the vector grows.
    m_fonts.push_back({font, object, "F" + QByteArray::number(++m_fontNames), std::make_shared<PdfFont>(font)});
    return {m_fonts.back().name, m_fonts.back().font.get()};
}

QByteArray PdfWriter::Image(const QImage &image)
{
    // Copies that share their pixels share this key and go in once; an equal picture loaded
    // separately has another key and is added again.
    const qint64 key = image.cacheKey();
    for (const KeptImage &k : m_images)
        if (k.key == key)
            return k.name;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray pixels, alpha;
    pixels.reserve(qsizetype(rgb.width()) * rgb.height() * 3);
    // Goes row by row because QImage pads each row to a multiple of four bytes: 5 pixels take 15
    // bytes of a 16-byte row.
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
    const int object = NewObject();
    QByteArray mask;
    // RGB888 has dropped the transparency, so it is written as a separate gray picture that the
    // main one names as its soft mask.
    if (image.hasAlphaChannel()) {
        const QImage a = image.convertToFormat(QImage::Format_Alpha8);
        for (int y = 0; y < a.height(); ++y)
            alpha.append(reinterpret_cast<const char *>(a.constScanLine(y)), a.width());
        const int maskObject = NewObject();
        WriteStream(maskObject,
                    "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(a.width()) + " /Height "
                        + QByteArray::number(a.height()) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
                    std::string_view(alpha.constData(), size_t(alpha.size())));
        mask = " /SMask " + Ref(maskObject);
    }
    WriteStream(object,
                "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(rgb.width()) + " /Height "
                    + QByteArray::number(rgb.height()) + " /ColorSpace /DeviceRGB /BitsPerComponent 8" + mask,
                std::string_view(pixels.constData(), size_t(pixels.size())));
    m_images.push_back({key, object, "Im" + QByteArray::number(qsizetype(m_images.size() + 1))});
    return m_images.back().name;
}

QByteArray PdfWriter::Finish()
{
    QByteArray fonts, images;
    std::vector<int> written;
    for (const KeptFont &k : m_fonts) {
        // Entries for different sizes of one font share its object number, and the object must be
        // written only once.
        if (!k.font || std::find(written.begin(), written.end(), k.object) != written.end())
            continue;
        written.push_back(k.object);
        fonts += '/' + k.name + ' ' + Ref(k.object) + ' ';
        // Must run before the table below is written: the font may ask for further numbers, and
        // each lengthens m_offsets.
        k.font->Write(k.object, [this] { return NewObject(); },
                      [this](int number, const QByteArray &dictionary, const QByteArray &stream) {
                          if (stream.isEmpty())
                              WriteObject(number, dictionary);
                          else
                              WriteStream(number, dictionary, std::string_view(stream.constData(), size_t(stream.size())));
                      });
    }
    for (const KeptImage &k : m_images)
        images += '/' + k.name + ' ' + Ref(k.object) + ' ';
    WriteObject(m_resources, "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font << " + fonts + ">> /XObject << " + images
                                 + ">> >>");
    QByteArray kids;
    for (const int page : m_pages)
        kids += Ref(page) + ' ';
    WriteObject(m_pageTree, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(qsizetype(m_pages.size()))
                                + " >>");
    WriteObject(m_catalog, "<< /Type /Catalog /Pages " + Ref(m_pageTree) + " >>");
    WriteObject(m_info, "<< /Title " + TextString(m_title) + " /Creator " + TextString(m_creator) + " /Producer "
                            + TextString(m_creator) + " /CreationDate " + Date(QDateTime::currentDateTime()) + " >>");

    const qint64 xref = m_file.size();
    m_file += "xref\n0 " + QByteArray::number(qsizetype(m_offsets.size())) + '\n';
    for (const qint64 offset : m_offsets)
        m_file += offset < 0 ? QByteArray("0000000000 65535 f \n")
                             : QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    m_file += "trailer\n<< /Size " + QByteArray::number(qsizetype(m_offsets.size())) + " /Root " + Ref(m_catalog)
              + " /Info " + Ref(m_info) + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    // m_file is empty after this, without even its header, so no page or picture may be added
    // afterwards.
    return std::exchange(m_file, QByteArray());
}

} // namespace rpt
