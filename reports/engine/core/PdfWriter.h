#pragma once
// A PDF file written by us rather than by Qt's PDF writer, for the pages of a long report: their
// content is a few operators per cell written straight into the page's stream, where Qt's writer
// spent most of a page's drawing on its own bookkeeping for each glyph. It holds pages, the
// TrueType fonts they use (embedded with the glyphs used only) and pictures; the file has the form
// MergePdfParts reads.
#include "reports/engine/core/PdfContent.h"
#include "reports/engine/core/PdfFont.h"

#include <QByteArray>
#include <QImage>
#include <QRawFont>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>
#include <string_view>
#include <vector>

struct z_stream_s;

namespace rpt {

class PdfWriter
{
public:
    PdfWriter(const QString &title, const QString &creator);
    ~PdfWriter();
    PdfWriter(const PdfWriter &) = delete;
    PdfWriter &operator=(const PdfWriter &) = delete;

    // A page of that paper starts; its content is written into Content() in the page's own
    // space: report units (1/96 inch) from the paper's top left corner, y downwards.
    void BeginPage(QSizeF paperMm);
    PdfContent &Content() { return m_content; }
    // The page is added to the file; or it is dropped, as if never begun.
    void EndPage();
    void DropPage();
    int PageCount() const { return int(m_pages.size()); }

    // The name a page's content uses for the font or the picture (F1, Im1...), each added to the
    // file once. A font that is not PdfFont::Embeddable gives no font.
    struct FontUse
    {
        QByteArray name;
        PdfFont *font;
    };
    FontUse Font(const QRawFont &font);
    QByteArray Image(const QImage &image);

    // The whole file: the fonts, the pictures, the page tree, the catalog and the information.
    QByteArray Finish();

private:
    int NewObject();
    void WriteObject(int number, const QByteArray &dictionary);
    // dictionary is left open: the stream's length and filter close it.
    void WriteStream(int number, const QByteArray &dictionary, std::string_view data);

    QByteArray m_file;
    std::vector<qint64> m_offsets;   // by object number; -1 while not written
    int m_pageTree, m_resources, m_catalog, m_info;
    QString m_title, m_creator;

    PdfContent m_content;
    QSize m_paperPoints;
    std::unique_ptr<z_stream_s> m_zlib;
    std::vector<int> m_pages;

    struct KeptFont
    {
        QRawFont raw;   // the font of the glyph runs it was looked up by
        int object;
        QByteArray name;
        std::shared_ptr<PdfFont> font;
    };
    std::vector<KeptFont> m_fonts;
    int m_fontNames = 0;
    struct KeptImage
    {
        qint64 key;
        int object;
        QByteArray name;
    };
    std::vector<KeptImage> m_images;
};

} // namespace rpt
