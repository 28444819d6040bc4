// The Word export read back from its package: the pages' texts in order with a page break between
// pages, the markup of a cell as the paper gives it, and texts that XML must escape; and the
// XML encoder both document exports write their pages with.
#include "HandReport.h"

#include "reports/engine/filters/ReportExports.h"
#include "reports/engine/filters/XmlBytes.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

QByteArray DocxDocumentXml(const rpt::PreparedReport &report, const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("so-kho.docx"));
    rpt::FindExportFormat(QStringLiteral("docx"))->write(report, path, QStringLiteral("Sổ kho"));
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("word/document.xml")});
    EXPECT_TRUE(unzip.waitForFinished(60000));
    EXPECT_EQ(unzip.exitCode(), 0);
    return unzip.readAllStandardOutput();
}

// The texts of each page in order, a paragraph each (empty paragraphs left out): the pages are
// what the page breaks part.
struct DocxPages
{
    QList<QStringList> pages{QStringList()};
    QString error;
};

DocxPages ReadDocxPages(const QByteArray &xml)
{
    DocxPages out;
    QXmlStreamReader reader(xml);
    QString paragraph;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.qualifiedName() == u"w:br"
            && reader.attributes().value(QStringLiteral("w:type")) == u"page")
            out.pages.append(QStringList());
        else if (reader.isStartElement() && reader.qualifiedName() == u"w:t")
            paragraph += reader.readElementText();
        else if (reader.isEndElement() && reader.qualifiedName() == u"w:p") {
            if (!paragraph.isEmpty())
                out.pages.last().append(paragraph);
            paragraph.clear();
        }
    }
    if (reader.hasError())
        out.error = reader.errorString();
    return out;
}

// A page of a framed, bold, centred heading over two columns and a row of a two-line text and a
// number; a blank page; a page of a logo only; a last page of text.
rpt::PreparedReport DocxFourPages()
{
    rpt::PreparedItem heading = hand::Text(40, 20, QStringLiteral("Sổ chi tiết vật tư – ống nhựa Φ21"), {}, 400);
    auto look = std::make_shared<rpt::MemoStyle>(*heading.style);
    look->bold = true;
    look->fontSize = 14;
    look->hAlign = Qt::AlignHCenter;
    look->frame.top = look->frame.bottom = true;
    look->frame.width = 1.5;
    look->frame.dotted = true;
    heading.style = look;
    rpt::PreparedReport report;
    report.pages = {hand::Page({heading, hand::Text(40, 60, QStringLiteral("Hàng số 1\nống nhựa"), {}, 100),
                                hand::Text(150, 60, QStringLiteral("12.500"), 12500, 100)}),
                    hand::Page(), hand::Page({hand::Picture(40, 40)}),
                    hand::Page({hand::Text(40, 40, QStringLiteral("Trang cuối: Đặng Thị Hường"))})};
    return report;
}

TEST(DocxExport, EveryPageInOrderPartedByPageBreaks)
{
    QTemporaryDir dir;
    const QByteArray xml = DocxDocumentXml(DocxFourPages(), dir.path());
    const DocxPages read = ReadDocxPages(xml);
    EXPECT_EQ(read.error, QString());
    EXPECT_EQ(read.pages, (QList<QStringList>{{QStringLiteral("Sổ chi tiết vật tư – ống nhựa Φ21"), QStringLiteral("Hàng số 1"),
                                               QStringLiteral("ống nhựa"), QStringLiteral("12.500")},
                                              {},
                                              {},
                                              {QStringLiteral("Trang cuối: Đặng Thị Hường")}}));
    // Columns at 40 and 150, the heading reaching 440: 110 and 290 units, 15 twips a unit (1,650
    // and 4,350); the heading spans both, 400 units = 6,000 twips. Its row reaches the next one's
    // top: 60 - 20 = 40 units = 600 twips. Frame 1.5 points = 9 eighths; 14 points = 28 half points.
    for (const char *markup :
         {"<w:tblGrid><w:gridCol w:w=\"1650\"/><w:gridCol w:w=\"4350\"/></w:tblGrid>"
          "<w:tr><w:trPr><w:trHeight w:val=\"600\" w:hRule=\"atLeast\"/></w:trPr>",
          "<w:tc><w:tcPr><w:tcW w:w=\"6000\" w:type=\"dxa\"/><w:gridSpan w:val=\"2\"/><w:tcBorders>"
          "<w:top w:val=\"dotted\" w:sz=\"9\" w:space=\"0\" w:color=\"000000\"/>"
          "<w:bottom w:val=\"dotted\" w:sz=\"9\" w:space=\"0\" w:color=\"000000\"/></w:tcBorders></w:tcPr>",
          "<w:jc w:val=\"center\"/><w:rPr><w:b/><w:sz w:val=\"28\"/></w:rPr></w:pPr><w:r><w:rPr><w:b/><w:sz w:val=\"28\"/></w:rPr>",
          "<w:tcW w:w=\"1650\" w:type=\"dxa\"/></w:tcPr><w:p>"})
        EXPECT_TRUE(xml.contains(markup)) << markup;
}

// Texts that would end an element, start an entity or a section, a lone surrogate and control
// characters XML does not allow still give well-formed XML, on every page alike.
TEST(DocxExport, HostileTextsGiveWellFormedXmlOnEveryPage)
{
    const struct
    {
        QString text;
        QString readBack;
    } cases[] = {
        {QStringLiteral("<w:t>"), QStringLiteral("<w:t>")},
        {QStringLiteral("A & B &amp; &#0;"), QStringLiteral("A & B &amp; &#0;")},
        {QStringLiteral("]]><![CDATA[x"), QStringLiteral("]]><![CDATA[x")},
        {QStringLiteral("\"'</w:body>"), QStringLiteral("\"'</w:body>")},
        {QStringLiteral("Hàng") + QChar(0xD800) + QStringLiteral("B") + QChar(0xDC01), QStringLiteral("Hàng\uFFFDB\uFFFD")},
        {QStringLiteral("a") + QChar(0x01) + QStringLiteral("b") + QChar(0x0B) + QChar(0x1F) + QChar(0xFFFE) + QStringLiteral("c"),
         QStringLiteral("abc")},
    };
    QList<rpt::PreparedItem> items;
    QStringList expected;
    for (const auto &c : cases) {
        items.append(hand::Text(40, 40 + 20 * double(items.size()), c.text));
        expected << c.readBack;
    }
    rpt::PreparedReport report;
    report.pages = {hand::Page(items), hand::Page(items)};
    QTemporaryDir dir;
    const DocxPages read = ReadDocxPages(DocxDocumentXml(report, dir.path()));
    EXPECT_EQ(read.error, QString());
    EXPECT_EQ(read.pages, (QList<QStringList>{expected, expected}));
}

// The bytes a text becomes, by hand: markup characters as entities, Vietnamese and other letters
// in two or three bytes, a pair of surrogates as one four-byte character, a lone one as U+FFFD
// (EF BF BD), characters XML does not allow dropped, tab and line ends kept.
TEST(XmlBytes, EncodesTextsAsEscapedUtf8)
{
    const struct
    {
        QString text;
        std::string bytes;
    } cases[] = {
        {QStringLiteral("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&apos;f"},
        // Markup alone, the longest a text can grow: 6 + 6 + 6 + 4 + 4 + 5 = 31 bytes for 6 characters.
        {QStringLiteral("\"\"'<>&"), "&quot;&quot;&apos;&lt;&gt;&amp;"},
        {QStringLiteral("đ Φ €"), "\xC4\x91 \xCE\xA6 \xE2\x82\xAC"},   // U+0111, U+03A6, U+20AC
        {QString::fromUtf8("\xF0\x9F\x98\x80!"), "\xF0\x9F\x98\x80!"},   // U+1F600
        {QStringLiteral("x") + QChar(0xDC00) + QChar(0xD83D) + QStringLiteral("y"), "x\xEF\xBF\xBD\xEF\xBF\xBDy"},
        {QStringLiteral("\t\n\r") + QChar(0x00) + QChar(0x1F) + QChar(0x7F) + QChar(0xFFFE) + QChar(0xFFFF) + QChar(0xFFFD),
         "\t\n\r\x7F\xEF\xBF\xBD"},
        {QString(), ""},
    };
    rpt::XmlBytes bytes;
    for (const auto &c : cases) {
        bytes.Text(c.text);
        EXPECT_EQ(std::string(bytes.Data(), size_t(bytes.Size())), c.bytes) << c.text.toStdString();
        bytes.Clear();
    }
    bytes << "<n v=\"" << -120 << "\"/>";
    EXPECT_EQ(std::string(bytes.Data(), size_t(bytes.Size())), "<n v=\"-120\"/>");
}

// Room is made for the longest a text can grow: 100,000 '&' become 100,000 × 5 = 500,000 bytes,
// written after markup already in the buffer and into a fresh one. Line ends become the markup
// asked for, longer than any entity, and the room grows for it: "a\n\nb\n" with "</p><p x>" is
// a + 2 breaks + b + 1 break.
TEST(XmlBytes, MakesRoomForTheLongestTextAndItsLineBreaks)
{
    const QString ampersands(100000, u'&');
    std::string expected;
    for (int i = 0; i < 100000; ++i)
        expected += "&amp;";
    rpt::XmlBytes fresh, after;
    fresh.Text(ampersands);
    EXPECT_EQ(fresh.View(), expected);
    after << "<p>";
    after.Text(ampersands) << "</p>";
    EXPECT_EQ(after.View(), "<p>" + expected + "</p>");

    const std::string lineBreak = "</p><p style=\"" + std::string(40, 'x') + "\">";   // 56 bytes, more than 6 a character
    rpt::XmlBytes lines;
    lines.Text(QStringLiteral("a\n\nb\n"), lineBreak);
    EXPECT_EQ(lines.View(), "a" + lineBreak + lineBreak + "b" + lineBreak);
    lines.Clear();
    lines.Text(QString(2000, u'\n'), lineBreak);
    EXPECT_EQ(lines.Size(), 2000 * 56);
}

} // namespace
