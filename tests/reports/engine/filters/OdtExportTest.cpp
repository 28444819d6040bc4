// The OpenDocument text export read back as a package: its parts, its XML, the pages' texts in
// order with a page break between pages, whatever the texts hold.
#include "HandReport.h"

#include "reports/engine/filters/OdfTextWriter.h"
#include "reports/engine/filters/ReportExports.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

QByteArray Unzip(const QStringList &arguments)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), arguments);
    EXPECT_TRUE(unzip.waitForFinished(60000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardError().toStdString();
    return unzip.readAllStandardOutput();
}

QByteArray Part(const QString &package, const QString &name)
{
    return Unzip({QStringLiteral("-p"), package, name});
}

// Called as (ExportOdt)(...): the engine's ExportOdt of the same arguments is found through the
// report's namespace wherever its header is seen.
QString ExportOdt(const rpt::PreparedReport &report, const QString &folder, const QString &title = QStringLiteral("Sổ kho"))
{
    const QString path = QDir(folder).filePath(QStringLiteral("so-kho.odt"));
    rpt::FindExportFormat(QStringLiteral("odt"))->write(report, path, title);
    return path;
}

// What content.xml holds: each paragraph's text in document order and how it looks (alignment,
// font size, weight), each table's column widths, how many of the body's elements begin a new
// page (their automatic style breaks before them), and each table row's cells as they stand: a
// cell's text ("" for an empty cell, once for each column it repeats over) after "(N cột) " for
// a cell spanned over N columns, "(covered)" for a column a span covers.
struct Content
{
    QStringList paragraphs;
    QStringList looks;
    QList<QStringList> columnWidths;
    int pageBreaks = 0;
    QList<QStringList> rows;
    QStringList declared;    // the automatic styles' names, as often as they are listed
    QSet<QString> used;      // the style names the body's elements give
    QString error;
};

Content ReadContent(const QByteArray &xml)
{
    Content out;
    QSet<QString> breaking;
    QHash<QString, QStringList> properties;   // by style name
    QString style;
    bool inCell = false;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.qualifiedName() == u"table:table-cell")
            inCell = false;
        if (!reader.isStartElement())
            continue;
        const auto attributes = reader.attributes();
        const QStringView element = reader.qualifiedName();
        if (element == u"table:table-row")
            out.rows.append(QStringList());
        else if (element == u"table:covered-table-cell")
            out.rows.last().append(QStringLiteral("(covered)"));
        else if (element == u"table:table-cell") {
            const QString spanned = attributes.value(QStringLiteral("table:number-columns-spanned")).toString();
            for (int i = std::max(1, attributes.value(QStringLiteral("table:number-columns-repeated")).toInt()); i > 0; --i)
                out.rows.last().append(spanned.isEmpty() ? QString() : QStringLiteral("(%1 cột) ").arg(spanned));
            inCell = true;
        }
        if (element == u"style:style") {
            style = attributes.value(QStringLiteral("style:name")).toString();
            out.declared.append(style);
        }
        if (attributes.value(QStringLiteral("fo:break-before")) == u"page")
            breaking.insert(style);
        for (const char *property : {"fo:text-align", "fo:font-size", "fo:font-weight", "fo:font-style", "style:column-width"})
            if (attributes.hasAttribute(QString::fromLatin1(property)))
                properties[style].append(attributes.value(QString::fromLatin1(property)).toString());
        const QString used = attributes.value(element.startsWith(u"text:") ? QStringLiteral("text:style-name")
                                                                              : QStringLiteral("table:style-name"))
                                 .toString();
        if (!used.isEmpty())
            out.used.insert(used);
        if ((element == u"text:p" || element == u"table:table") && breaking.contains(used))
            ++out.pageBreaks;
        if (element == u"table:table")
            out.columnWidths.append(QStringList());
        else if (element == u"table:table-column")
            out.columnWidths.last() += properties.value(used);
        else if (element == u"text:p") {
            out.looks.append(properties.value(used).join(u' '));
            out.paragraphs.append(reader.readElementText(QXmlStreamReader::IncludeChildElements));
            if (inCell)
                out.rows.last().last() += out.paragraphs.last();
        }
    }
    if (reader.hasError())
        out.error = reader.errorString();
    return out;
}

QString ReadError(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString() : QString();
}

// The text in a look of its own.
rpt::PreparedItem OdtStyled(rpt::PreparedItem item, double size, bool bold, bool italic, int align)
{
    auto style = std::make_shared<rpt::MemoStyle>(*item.style);
    style->fontSize = size;
    style->bold = bold;
    style->italic = italic;
    style->hAlign = align;
    item.style = style;
    return item;
}

// Four pages: a page of Vietnamese texts in two rows (a heading across the columns, bold and
// centred), a blank page, a page of a logo only, and a last page of text.
rpt::PreparedReport FourPages()
{
    const rpt::PreparedItem heading =
        OdtStyled(hand::Text(40, 20, QStringLiteral("Sổ chi tiết vật tư – ống nhựa Φ21"), {}, 400), 14, true, false, Qt::AlignHCenter);
    rpt::PreparedReport report;
    report.pages = {hand::Page({heading, hand::Text(40, 60, QStringLiteral("Hàng số 1"), {}, 100),
                                hand::Text(150, 60, QStringLiteral("12.500"), 12500, 100)}),
                    hand::Page(), hand::Page({hand::Picture(40, 40)}),
                    hand::Page({hand::Text(40, 40, QStringLiteral("Trang cuối: Đặng Thị Hường"))})};
    return report;
}

// The package as the format wants it: "mimetype" first and stored, so that its media type
// stands at byte 38 for programs that look there; every other part listed in the manifest;
// every XML part well-formed; the texts of every page in order, Vietnamese whole; three page
// breaks for four pages.
TEST(OdtExport, IsAWholePackageHoldingEveryPageInOrder)
{
    QTemporaryDir dir;
    const QString path = (ExportOdt)(FourPages(), dir.path(), QStringLiteral("Sổ kho & vật tư"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(38 + 39);
    // Local header: signature, method at 8 (0 = stored), name length at 26, extra length at 28.
    EXPECT_TRUE(head.startsWith("PK\x03\x04"));
    EXPECT_EQ(head[8], 0);
    EXPECT_EQ(head[26], 8);
    EXPECT_EQ(head[28], 0);
    EXPECT_EQ(head.mid(30, 8), "mimetype");
    EXPECT_EQ(head.mid(38), "application/vnd.oasis.opendocument.text");

    const QStringList parts = QString::fromUtf8(Unzip({QStringLiteral("-Z1"), path})).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(parts.first(), QStringLiteral("mimetype"));
    QXmlStreamReader manifest(Part(path, QStringLiteral("META-INF/manifest.xml")));
    QSet<QString> listed;
    while (!manifest.atEnd())
        if (manifest.readNext() == QXmlStreamReader::StartElement && manifest.name() == u"file-entry")
            listed.insert(manifest.attributes().value(QStringLiteral("manifest:full-path")).toString());
    EXPECT_FALSE(manifest.hasError());
    EXPECT_EQ(listed, (QSet<QString>{"/", "content.xml", "styles.xml", "meta.xml"}));
    for (const QString &part : parts) {
        SCOPED_TRACE(part.toStdString());
        if (part != u"mimetype")
            EXPECT_EQ(ReadError(Part(path, part)), QString());
        EXPECT_TRUE(part == u"mimetype" || part == u"META-INF/manifest.xml" || listed.contains(part));
    }
    EXPECT_TRUE(QString::fromUtf8(Part(path, QStringLiteral("meta.xml"))).contains(QStringLiteral("<dc:title>Sổ kho &amp; vật tư</dc:title>")));
    // The first page's paper with its table where it stands: 20 units from the top (15 points), 40
    // from the left (30 points), and right of its edge at 440 the rest of 210 mm = 793.70 units:
    // (793.70 - 440) × 0.75 = 265.28 points.
    EXPECT_TRUE(Part(path, QStringLiteral("styles.xml"))
                    .contains("fo:page-width=\"210.0mm\" fo:page-height=\"297.0mm\" style:print-orientation=\"portrait\" "
                              "fo:margin-top=\"15.00pt\" fo:margin-bottom=\"0pt\" fo:margin-left=\"30.00pt\" fo:margin-right=\"265.28pt\""));

    const Content content = ReadContent(Part(path, QStringLiteral("content.xml")));
    EXPECT_EQ(content.error, QString());
    // The blank and the logo page are an empty paragraph each; the last paragraph ends the document.
    EXPECT_EQ(content.paragraphs, (QStringList{QStringLiteral("Sổ chi tiết vật tư – ống nhựa Φ21"), QStringLiteral("Hàng số 1"),
                                               QStringLiteral("12.500"), QString(), QString(),
                                               QStringLiteral("Trang cuối: Đặng Thị Hường"), QString()}));
    EXPECT_EQ(content.pageBreaks, 3);   // four pages
    EXPECT_EQ(content.looks.mid(0, 3), (QStringList{"center 14.00pt bold", "start 9.00pt", "start 9.00pt"}));
    // Columns start at 40 and 150 (report units, 3/4 of a point each); the heading reaches 440:
    // (150 - 40) × 0.75 = 82.5 points, (440 - 150) × 0.75 = 217.5 points.
    EXPECT_EQ(content.columnWidths, (QList<QStringList>{{"82.50pt", "217.50pt"}, {"150.00pt"}}));   // the last page: 200 × 0.75
}

// content.xml lists its styles before the pages, so a look, a column width or a table width that
// a later page brings first must be listed there all the same, once, and given to its own text:
// pages 2 and 4 bring nothing new, page 3 a bold 12 pt right-aligned text, page 5 new columns,
// page 6 a text that differs from page 1's by italic alone, page 7 a look only on a memo printed
// over by another at its place, page 8 a new look on a page of the first's columns, page 9 new
// columns only as the table rounds a memo's left edge (150.5 to 151; cut down to 150 they would
// be page 1's).
TEST(OdtExport, StylesALaterPageBringsAreListedOnceAndGivenToTheirTexts)
{
    const auto plainPage = [] {
        return hand::Page({hand::Text(40, 40, QStringLiteral("Mã"), {}, 100), hand::Text(150, 40, QStringLiteral("Tên"), {}, 100)});
    };
    rpt::PreparedItem covered = OdtStyled(hand::Text(40, 40, QStringLiteral("bị đè")), 20, true, true, Qt::AlignHCenter);
    rpt::PreparedReport report;
    report.pages = {plainPage(), plainPage(),
                    hand::Page({hand::Text(40, 40, QStringLiteral("Mã"), {}, 100),
                                OdtStyled(hand::Text(150, 40, QStringLiteral("Tổng"), {}, 100), 12, true, false, Qt::AlignRight)}),
                    plainPage(),
                    hand::Page({hand::Text(40, 40, QStringLiteral("Mã"), {}, 100), hand::Text(200, 40, QStringLiteral("Tên"), {}, 100)}),
                    hand::Page({OdtStyled(hand::Text(40, 40, QStringLiteral("Ghi chú"), {}, 100), 9, false, true, 0),
                                hand::Text(150, 40, QStringLiteral("Tên"), {}, 100)}),
                    hand::Page({covered, hand::Text(40, 40, QStringLiteral("đè lên"), {}, 100), hand::Text(150, 40, QStringLiteral("Tên"), {}, 100)}),
                    hand::Page({OdtStyled(hand::Text(40, 40, QStringLiteral("Ký tên"), {}, 100), 10.5, false, false, Qt::AlignHCenter),
                                hand::Text(150, 40, QStringLiteral("Tên"), {}, 100)}),
                    hand::Page({hand::Text(40, 40, QStringLiteral("Cả dòng"), {}, 210), hand::Text(150.5, 60, QStringLiteral("Lẻ"), {}, 50)})};
    QTemporaryDir dir;
    const Content content = ReadContent(Part(ExportOdt(report, dir.path()), QStringLiteral("content.xml")));
    EXPECT_EQ(content.error, QString());
    EXPECT_EQ(content.pageBreaks, 8);   // nine pages
    const QString plain = QStringLiteral("start 9.00pt");
    EXPECT_EQ(content.paragraphs, (QStringList{"Mã", "Tên", "Mã", "Tên", "Mã", "Tổng", "Mã", "Tên", "Mã", "Tên", "Ghi chú", "Tên",
                                               "đè lên", "Tên", "Ký tên", "Tên", "Cả dòng", "Lẻ", QString()}));
    EXPECT_EQ(content.looks.mid(0, 16), (QStringList{plain, plain, plain, plain, plain, "end 12.00pt bold", plain, plain, plain, plain,
                                                     "start 9.00pt italic", plain, plain, plain, "center 10.50pt", plain}));
    // Columns from 40 and 150, the last reaching 250: 110 × 0.75 = 82.5 and 100 × 0.75 = 75 points;
    // page 5's from 40 and 200 reaching 300: 160 × 0.75 = 120 and 75 points; page 9's from 40 and
    // 151 reaching 250: 111 × 0.75 = 83.25 and 99 × 0.75 = 74.25 points.
    const QStringList first{"82.50pt", "75.00pt"};
    EXPECT_EQ(content.columnWidths, (QList<QStringList>{first, first, first, first, {"120.00pt", "75.00pt"}, first, first, first,
                                                        {"83.25pt", "74.25pt"}}));
    for (const QString &name : content.used)
        EXPECT_EQ(content.declared.count(name), 1) << name.toStdString();
    EXPECT_EQ(QSet<QString>(content.declared.begin(), content.declared.end()).size(), content.declared.size());
}

// A row holds one cell for each of the table's two columns, whatever its cells are: a heading
// spanned over both is itself and one covered cell (1 + 1), a row of two texts is those two cells
// and nothing more, a row whose only text stands in the second column starts with one empty cell.
TEST(OdtExport, EachRowHoldsOneCellForEachColumn)
{
    rpt::PreparedReport report;
    report.pages = {hand::Page({hand::Text(40, 20, QStringLiteral("Bảng kê hàng nhập"), {}, 400),
                                hand::Text(40, 60, QStringLiteral("Mã"), {}, 100), hand::Text(150, 60, QStringLiteral("Tên hàng"), {}, 100),
                                hand::Text(150, 100, QStringLiteral("Tổng"), {}, 100)})};
    QTemporaryDir dir;
    const Content content = ReadContent(Part(ExportOdt(report, dir.path()), QStringLiteral("content.xml")));
    EXPECT_EQ(content.columnWidths.value(0).size(), 2);
    EXPECT_EQ(content.rows, (QList<QStringList>{{QStringLiteral("(2 cột) Bảng kê hàng nhập"), QStringLiteral("(covered)")},
                                                {QStringLiteral("Mã"), QStringLiteral("Tên hàng")},
                                                {QString(), QStringLiteral("Tổng")}}));
}

// A text of several lines is a paragraph for each line, an empty line and a last line end
// included, every one in its own memo's look: a bold right-aligned 12 pt memo's three lines, then
// a plain memo's two on the next row, then the bold memo's look again.
TEST(OdtExport, EachLineOfATextIsAParagraphInItsMemosLook)
{
    const rpt::PreparedItem bold = OdtStyled(hand::Text(40, 40, QStringLiteral("Dòng một\n\nDòng <ba>\n"), {}, 100), 12, true, false, Qt::AlignRight);
    rpt::PreparedItem again = bold;
    again.rect.moveTop(100);
    again.text = QStringLiteral("Tổng\ncộng");
    rpt::PreparedReport report;
    report.pages = {hand::Page({bold, hand::Text(40, 70, QStringLiteral("Hàng\nsố 2"), {}, 100), again})};
    QTemporaryDir dir;
    const Content content = ReadContent(Part(ExportOdt(report, dir.path()), QStringLiteral("content.xml")));
    EXPECT_EQ(content.error, QString());
    EXPECT_EQ(content.paragraphs, (QStringList{"Dòng một", "", "Dòng <ba>", "", "Hàng", "số 2", "Tổng", "cộng", QString()}));
    const QString strong = QStringLiteral("end 12.00pt bold"), plain = QStringLiteral("start 9.00pt");
    EXPECT_EQ(content.looks.mid(0, 8), (QStringList{strong, strong, strong, strong, plain, plain, strong, strong}));
    EXPECT_EQ(content.rows, (QList<QStringList>{{"Dòng mộtDòng <ba>"}, {"Hàngsố 2"}, {"Tổngcộng"}}));
}

// Texts that would end an element, start an entity or a section, a lone surrogate and control
// characters XML does not allow still give well-formed XML: markup arrives as text, a lone
// surrogate as U+FFFD, the disallowed characters dropped. The title too.
TEST(OdtExport, HostileTextsGiveWellFormedXml)
{
    const struct
    {
        QString text;
        QString readBack;
    } cases[] = {
        {QStringLiteral("<text:p>"), QStringLiteral("<text:p>")},
        {QStringLiteral("A & B &amp; &#0;"), QStringLiteral("A & B &amp; &#0;")},
        {QStringLiteral("]]><![CDATA[x"), QStringLiteral("]]><![CDATA[x")},
        {QStringLiteral("\"'</table:table>"), QStringLiteral("\"'</table:table>")},
        {QStringLiteral("Hàng") + QChar(0xD800) + QStringLiteral("B") + QChar(0xDC01), QStringLiteral("Hàng\uFFFDB\uFFFD")},
        {QStringLiteral("a") + QChar(0x01) + QStringLiteral("b") + QChar(0x0B) + QChar(0x1F) + QChar(0xFFFE) + QStringLiteral("c"),
         QStringLiteral("abc")},
    };
    QList<rpt::PreparedItem> items;
    for (const auto &c : cases)
        items.append(hand::Text(40, 40 + 20 * double(items.size()), c.text));
    rpt::PreparedReport report;
    report.pages = {hand::Page(items), hand::Page(items)};
    QTemporaryDir dir;
    const QString path = (ExportOdt)(report, dir.path(), QStringLiteral("</dc:title><x a='&'>") + QChar(0xDBFF) + QChar(0x02));

    const Content content = ReadContent(Part(path, QStringLiteral("content.xml")));
    EXPECT_EQ(content.error, QString());
    QStringList expected;
    for (const auto &c : cases)
        expected << c.readBack;
    EXPECT_EQ(content.paragraphs, expected + expected + QStringList{QString()});
    EXPECT_EQ(content.pageBreaks, 1);
    QXmlStreamReader meta(Part(path, QStringLiteral("meta.xml")));
    QString title;
    while (!meta.atEnd())
        if (meta.readNext() == QXmlStreamReader::StartElement && meta.name() == u"title")
            title = meta.readElementText();
    EXPECT_FALSE(meta.hasError()) << meta.errorString().toStdString();
    EXPECT_EQ(title, QStringLiteral("</dc:title><x a='&'>\uFFFD"));
}

// A document given up half written (as when a page cannot be written) leaves the older file of
// that name as it was and nothing else behind; a finished one replaces it.
TEST(OdtExport, AnUnfinishedDocumentLeavesTheOlderFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("so-kho.odt"));
    QFile older(path);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older document");
    older.close();
    const rpt::PreparedReport report = FourPages();
    rpt::OdfTextStyles styles;
    rpt::CellGrid grid;
    grid.LayPage(report.pages.first());
    styles.Note(grid, false);
    {
        rpt::OdfTextWriter document(path, QString(), rpt::FirstPagePaper(report.pages.first(), rpt::PageTable(report.pages.first())), styles);
        document.AddPage(grid);
    }
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), "older document");
    older.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"so-kho.odt"});

    ExportOdt(report, dir.path());
    EXPECT_EQ(ReadContent(Part(path, QStringLiteral("content.xml"))).pageBreaks, 3);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"so-kho.odt"});
}

} // namespace
