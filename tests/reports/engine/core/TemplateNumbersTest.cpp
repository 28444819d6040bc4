// A template's numbers: a value that is not a number, not finite or outside what the page holds
// refuses the template at load, naming the object and the attribute, and leaves nothing to draw;
// values at the page's edges load and draw. The page drawing leaves out any rectangle that is not
// finite on the device, whoever made the page.
#include "platform/core/QorError.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportPainter.h"
#include "reports/engine/core/ReportPreview.h"
#include "reports/engine/filters/ReportFilters.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace template_numbers_test {

// A4 portrait is 210 × 297 mm: 793.7007… × 1122.5196… report units (mm × 96 / 25.4), shown to
// two decimals rounded up as 793.71 and 1122.52; its height in points is 297 × 72 / 25.4 =
// 841.889…, shown as 841.89. Landscape swaps the sides.
const QString Source = QStringLiteral("mau.fr3");

// The root's attributes come last as a parameter, so that they can be left out, but first in the
// text. The four-argument arg() fills all the places in one pass, so a '%' inside one piece is not
// taken for a marker by the next.
QString Template(const QString &pageAttributes, const QString &bandAttributes, const QString &objects,
                 const QString &rootAttributes = QString())
{
    return QStringLiteral("<QorReport version=\"1\" %1><Page name=\"Page1\" %2>"
                          "<Band kind=\"ReportTitle\" name=\"ReportTitle1\" %3>%4</Band></Page></QorReport>")
        .arg(rootAttributes, pageAttributes, bandAttributes, objects);
}

// Always named Logo1, the name the expected messages quote. The file is a bare name, so a test
// that draws the picture first saves logo.png in the folder its template is loaded from.
QString Picture(const QString &attributes)
{
    return QStringLiteral("<Picture name=\"Logo1\" file=\"logo.png\" %1/>").arg(attributes);
}

// A template whose only memo is valid, laid out: what a hostile load must take away.
void LoadAndPrepareAValidOne(rpt::Report &report)
{
    report.LoadFromText(Template(QStringLiteral("width=\"210\" height=\"297\""), QStringLiteral("height=\"40\""),
                                 QStringLiteral("<Memo name=\"Memo1\" x=\"0\" y=\"0\" w=\"100\" h=\"20\">A</Memo>")));
    report.PrepareReport();
    // ASSERT_EQ needs a function returning void, and on failure it leaves this helper alone, not
    // the test that called it.
    ASSERT_EQ(report.Prepared().pages.size(), 1);
}

// One refused template: its label, its text and the whole message the load must throw, compared
// word for word.
struct Hostile
{
    // Shown by SCOPED_TRACE when a check fails; the table fills it with string literals, so the
    // pointer stays valid for the whole run.
    const char *what;
    QString xml;
    QString message;
};

// The part both kinds of message share. The file name is spelled out here and must stay the same
// as Source, which the test hands to LoadFromText as the name to quote.
QString Starts(const QString &attribute, const QString &object)
{
    return QStringLiteral("Tệp mẫu in \"mau.fr3\": thuộc tính %1 của đối tượng %2").arg(attribute, object);
}

// The value is expected exactly as the template wrote it, case included: "NaN" must come back as
// "NaN" and an empty attribute as (""). arg() binds tighter than '+', so it fills only the second
// literal and never touches the text made by Starts.
QString NotANumber(const QString &attribute, const QString &object, const QString &written)
{
    return Starts(attribute, object) + QStringLiteral(" không phải là một số (\"%1\").").arg(written);
}

// Here the value stands without quotes and again as written, "1e308" and not its digits in full.
// The range is a whole phrase, because some ranges include their lower end and others must be
// above it.
QString OutOfRange(const QString &attribute, const QString &object, const QString &written, const QString &range)
{
    return Starts(attribute, object) + QStringLiteral(" là %1, %2.").arg(written, range);
}

const QString A4 = QStringLiteral("width=\"210\" height=\"297\"");
// The sides are still written 210 by 297; it is the orientation that turns them, so heights on
// this page are held to 793.71 and widths to 1122.52.
const QString Landscape = QStringLiteral("width=\"210\" height=\"297\" orientation=\"landscape\"");
const QString Band40 = QStringLiteral("height=\"40\"");
const QString Logo1 = QStringLiteral("Picture \"Logo1\"");
const QString Memo1 = QStringLiteral("Memo \"Memo1\"");
const QString QR1 = QStringLiteral("QRCode \"QR1\"");
const QString Title = QStringLiteral("Band \"ReportTitle1\"");
const QString Page1 = QStringLiteral("Page \"Page1\"");
// The limit for y, h and a band's height on upright A4. The limits for a turned page are written
// out in the cases that need them.
const QString Down = QStringLiteral("phải từ 0 đến 1122.52");
const QString Across = QStringLiteral("phải từ 0 đến 793.71");
// The lower end is excluded, unlike the ranges above: a size of 0 is refused, while 0.01 loads in
// the edge test below.
const QString Points = QStringLiteral("phải lớn hơn 0 và không quá 841.89");
const QString Paper = QStringLiteral("phải lớn hơn 0 và không quá 5080");

// A message names an object by its element and its quoted name. The "memo size 0" case writes its
// own element without a name, and there the message says just Memo.
QString Memo(const QString &attributes)
{
    return QStringLiteral("<Memo name=\"Memo1\" %1>A</Memo>").arg(attributes);
}

// The size is fixed at 60 × 60, and an element may not carry the same attribute twice. A case with
// a bad w or h therefore cannot pass it in here: "qr h inf" writes its own element, and "napas w"
// replaces the w already in the text.
QString QRCode(const QString &attributes, const QString &element = QStringLiteral("QRCode"))
{
    return QStringLiteral("<%1 name=\"QR1\" x=\"0\" y=\"0\" w=\"60\" h=\"60\" %2/>").arg(element, attributes);
}

// Each case spoils one thing in an otherwise valid template, so only one message can be right. A
// new case should do the same, or the result would depend on the order in which the loader checks.
const std::vector<Hostile> &HostileTemplates()
{
    // Built on the first call, after the namespace's string constants have been set up. Many
    // values lie just past their limit, to pin the limit itself: 1000 copies against 999, 5081 mm
    // against 5080, 65536 against 65535, encoding 6 against 5. The colour's range spans both
    // signed and unsigned 32-bit numbers, so 4294967296 is the first value too large.
    static const std::vector<Hostile> cases{
        // The issue's picture, and each kind of number that is not one.
        {"h nan", Template(A4, Band40, Picture("x=\"0\" y=\"0\" w=\"80\" h=\"nan\"")), NotANumber("h", Logo1, "nan")},
        {"h NaN", Template(A4, Band40, Picture("h=\"NaN\"")), NotANumber("h", Logo1, "NaN")},
        {"w inf", Template(A4, Band40, Picture("w=\"inf\"")), NotANumber("w", Logo1, "inf")},
        {"x -inf", Template(A4, Band40, Memo("x=\"-inf\"")), NotANumber("x", Memo1, "-inf")},
        {"y empty", Template(A4, Band40, Memo("y=\"\"")), NotANumber("y", Memo1, "")},
        {"x abc", Template(A4, Band40, Memo("x=\"abc\"")), NotANumber("x", Memo1, "abc")},
        {"h 1e308", Template(A4, Band40, Picture("h=\"1e308\"")), OutOfRange("h", Logo1, "1e308", Down)},
        {"y negative", Template(A4, Band40, Memo("y=\"-1\"")), OutOfRange("y", Memo1, "-1", Down)},
        // Larger than the page: 800 is wider than 793.71 but not taller than 1122.52.
        {"w past the width", Template(A4, Band40, Memo("w=\"800\"")), OutOfRange("w", Memo1, "800", Across)},
        {"x past the width", Template(A4, Band40, Memo("x=\"794\"")), OutOfRange("x", Memo1, "794", Across)},
        {"y past the height", Template(A4, Band40, Memo("y=\"1122.53\"")), OutOfRange("y", Memo1, "1122.53", Down)},
        {"h past the height", Template(A4, Band40, Memo("h=\"1123\"")), OutOfRange("h", Memo1, "1123", Down)},
        // Turned, the height is 793.71: a band or a y of 800 no longer fits.
        {"band turned", Template(Landscape, "height=\"800\"", ""),
         OutOfRange("height", Title, "800", QStringLiteral("phải từ 0 đến 793.71"))},
        {"y turned", Template(Landscape, Band40, Memo("y=\"800\"")),
         OutOfRange("y", Memo1, "800", QStringLiteral("phải từ 0 đến 793.71"))},
        {"band nan", Template(A4, "height=\"nan\"", ""), NotANumber("height", Title, "nan")},
        {"band past the height", Template(A4, "height=\"1200\"", ""), OutOfRange("height", Title, "1200", Down)},
        // Fonts: above 0, at most the paper's height in points (turned: 210 × 72 / 25.4 = 595.28).
        {"memo size 0", Template(A4, Band40, "<Memo size=\"0\">A</Memo>"), OutOfRange("size", "Memo", "0", Points)},
        {"memo size inf", Template(A4, Band40, Memo("size=\"inf\"")), NotANumber("size", Memo1, "inf")},
        {"memo size turned", Template(Landscape, Band40, Memo("size=\"600\"")),
         OutOfRange("size", Memo1, "600", QStringLiteral("phải lớn hơn 0 và không quá 595.28"))},
        {"frame width", Template(A4, Band40, Memo("frameWidth=\"800\" frame=\"all\"")),
         OutOfRange("frameWidth", Memo1, "800", Across)},
        {"frame width negative", Template(A4, Band40, Memo("frameWidth=\"-1\"")),
         OutOfRange("frameWidth", Memo1, "-1", Across)},
        {"frame width nan", Template(A4, Band40, Memo("frameWidth=\"nan\"")), NotANumber("frameWidth", Memo1, "nan")},
        {"tag", Template(A4, Band40, Memo("tag=\"1e10\"")),
         OutOfRange("tag", Memo1, "1e10", QStringLiteral("phải từ -2147483648 đến 2147483647"))},
        // The paper itself.
        {"paper nan", Template("width=\"nan\"", Band40, ""), NotANumber("width", Page1, "nan")},
        {"paper 0", Template("width=\"0\"", Band40, ""), OutOfRange("width", Page1, "0", Paper)},
        {"paper too tall", Template("height=\"5081\"", Band40, ""), OutOfRange("height", Page1, "5081", Paper)},
        {"paper 1e308", Template("height=\"1e308\"", Band40, ""), OutOfRange("height", Page1, "1e308", Paper)},
        // Margins: four numbers, each within its side of the paper as turned, leaving room.
        {"margins three", Template(A4 + " margins=\"10,10,10\"", Band40, ""),
         Starts("margins", Page1) + QStringLiteral(" phải có bốn số (trái, trên, phải, dưới), không phải \"10,10,10\".")},
        {"margins five", Template(A4 + " margins=\"10,10,10,10,10\"", Band40, ""),
         Starts("margins", Page1) + QStringLiteral(" phải có bốn số (trái, trên, phải, dưới), không phải \"10,10,10,10,10\".")},
        {"margins empty one", Template(A4 + " margins=\"10,,10,10\"", Band40, ""), NotANumber("margins", Page1, "")},
        {"margins nan", Template(A4 + " margins=\"10,nan,10,10\"", Band40, ""), NotANumber("margins", Page1, "nan")},
        {"margin negative", Template(A4 + " margins=\"-1,10,10,10\"", Band40, ""),
         OutOfRange("margins", Page1, "-1", QStringLiteral("phải từ 0 đến 210"))},
        {"top margin turned", Template(Landscape + " margins=\"10,250,10,0\"", Band40, ""),
         OutOfRange("margins", Page1, "250", QStringLiteral("phải từ 0 đến 210"))},
        // 100 + 110 = 210 leaves nothing between left and right; 150 + 150 = 300 > 297.
        {"no room across", Template(A4 + " margins=\"100,10,110,10\"", Band40, ""),
         Starts("margins", Page1) + QStringLiteral(" không để lại chỗ để in trên giấy 210 × 297 mm (lề 100, 10, 110, 10).")},
        {"no room down", Template(A4 + " margins=\"10,150,10,150\"", Band40, ""),
         Starts("margins", Page1) + QStringLiteral(" không để lại chỗ để in trên giấy 210 × 297 mm (lề 10, 150, 10, 150).")},
        // The report's copies.
        {"copies 0", Template(A4, Band40, "", "copies=\"0\""),
         OutOfRange("copies", "QorReport", "0", QStringLiteral("phải từ 1 đến 999"))},
        {"copies 1000", Template(A4, Band40, "", "copies=\"1000\""),
         OutOfRange("copies", "QorReport", "1000", QStringLiteral("phải từ 1 đến 999"))},
        {"copies nan", Template(A4, Band40, "", "copies=\"nan\""), NotANumber("copies", "QorReport", "nan")},
        // QR codes.
        {"qr h inf", Template(A4, Band40, "<QRCode name=\"QR1\" h=\"inf\"/>"), NotANumber("h", QR1, "inf")},
        {"qr font 0", Template(A4, Band40, QRCode("Font.Size=\"0\"")), OutOfRange("Font.Size", QR1, "0", Points)},
        {"qr font past the page", Template(A4, Band40, QRCode("Font.Size=\"842\"")),
         OutOfRange("Font.Size", QR1, "842", Points)},
        {"qr outline", Template(A4, Band40, QRCode("BarcodeFormat.OutlineWidth=\"65536\"")),
         OutOfRange("BarcodeFormat.OutlineWidth", QR1, "65536", QStringLiteral("phải từ 0 đến 65535"))},
        {"qr margin", Template(A4, Band40, QRCode("BarcodeFormat.OutlineWithMargin=\"-1\"")),
         OutOfRange("BarcodeFormat.OutlineWithMargin", QR1, "-1", QStringLiteral("phải từ 0 đến 65535"))},
        {"qr corner nan", Template(A4, Band40, QRCode("BarcodeFormat.RoundCorner=\"nan\"")),
         NotANumber("BarcodeFormat.RoundCorner", QR1, "nan")},
        {"qr encoding", Template(A4, Band40, QRCode("BarcodeFormat.QRcodeEncoding=\"6\"")),
         OutOfRange("BarcodeFormat.QRcodeEncoding", QR1, "6", QStringLiteral("phải từ 0 đến 5"))},
        {"qr colour", Template(A4, Band40, QRCode("BarcodeFormat.Color=\"4294967296\"")),
         OutOfRange("BarcodeFormat.Color", QR1, "4294967296", QStringLiteral("phải từ -2147483648 đến 4294967295"))},
        {"qr colour inf", Template(A4, Band40, QRCode("BarcodeFormat.Color=\"-inf\"")),
         NotANumber("BarcodeFormat.Color", QR1, "-inf")},
        {"napas w", Template(A4, Band40, QRCode("", QStringLiteral("QRcodeNapas247")).replace("w=\"60\"", "w=\"1e308\"")),
         OutOfRange("w", QStringLiteral("QRcodeNapas247 \"QR1\""), "1e308", Across)},
    };
    return cases;
}

TEST(TemplateNumbers, AHostileNumberRefusesTheTemplateByObjectAndAttributeLeavingNothingToDraw)
{
    for (const Hostile &c : HostileTemplates()) {
        // Adds the case's label to any failure in this pass of the loop; without it a failed check
        // would not say which template it was about.
        SCOPED_TRACE(c.what);
        rpt::Report report;
        // Something must be loaded and laid out first: on a fresh report the checks for emptiness
        // below would pass even if a refusal cleared nothing.
        LoadAndPrepareAValidOne(report);
        try {
            report.LoadFromText(c.xml, QString(), Source);
            // ADD_FAILURE records the failure and goes on, where FAIL would end the test and skip
            // the remaining cases.
            ADD_FAILURE() << "loaded";
        } catch (const qor::Error &e) {
            // Comparing the full text checks the object, the attribute, the written value and the
            // range together. An exception of another type is not caught here and fails the test.
            EXPECT_EQ(e.text(), c.message);
        }
        EXPECT_TRUE(report.Pages().empty()) << "the template loaded before is gone, not half replaced";
        // Checked before the next PrepareReport, so it is the refused load itself that must have
        // dropped the page laid out earlier.
        EXPECT_TRUE(report.Prepared().IsEmpty());
        // With no pages left, laying out must be a harmless step and not an error, since a caller
        // may still ask for it after a refusal.
        EXPECT_NO_THROW(report.PrepareReport());
        EXPECT_TRUE(report.Prepared().IsEmpty()) << "a refused template lays out nothing";
    }
}

// The scale is the number of pixels to a report unit, but the canvas is twice the page whatever
// the scale: for A4, 1588 × 2246 pixels. At scale 1 the page takes only the upper left quarter,
// and a scale that is not a number still gets a usable image.
QImage Drawn(const rpt::PreparedPage &page, double scale)
{
    QImage image(qCeil(page.paperMm.width() * rpt::UnitsPerMm * 2), qCeil(page.paperMm.height() * rpt::UnitsPerMm * 2),
                 QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so without the fill the counts and the image
    // comparisons would mean nothing.
    image.fill(Qt::white);
    QPainter painter(&image);
    rpt::DrawPage(painter, page, scale);
    // Ends the painting before the image is returned, as an active painter still holds it.
    painter.end();
    return image;
}

// Counts exact matches only, alpha included, so the colour must come from qRgb, which is opaque
// like the pixels of an RGB32 image. Each comparison adds 0 or 1.
int PixelsOf(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

// Everything that is not pure white counts, so even a faint smoothed edge of a stray line or
// letter would show up.
int NonWhitePixels(const QImage &image)
{
    return image.width() * image.height() - PixelsOf(image, qRgb(255, 255, 255));
}

// A loose match for the logo's (0, 0, 139) after a GIF palette has shifted it. White paper fails
// on red and green, black on blue.
bool Bluish(QRgb pixel)
{
    return qRed(pixel) < 60 && qGreen(pixel) < 60 && qBlue(pixel) > 100;
}

// One flat colour, so scaling the picture blends no new shades and its pixels can be counted
// exactly. Its 80 × 60 size has the same proportions as the rectangles it is drawn in.
QImage Logo()
{
    QImage logo(80, 60, QImage::Format_RGB32);
    logo.fill(QColor(0, 0, 139));
    return logo;
}

// The issue's file: a picture 80 wide and "nan" high. Refused by name, the file as it was and
// nothing written beside it; the same file 60 high draws the picture.
TEST(TemplateNumbers, TheIssuesPictureIsRefusedAndDrawsOnceItsHeightIsANumber)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(Logo().save(dir.filePath(QStringLiteral("logo.png"))));
    const QString path = dir.filePath(Source);
    // Writes the template with the given height and returns the bytes, so that the test can later
    // compare the file with them. The QFile is closed when the lambda returns, before the report
    // reads the file.
    const auto write = [&](const QString &height) {
        const QByteArray bytes = Template(A4 + QStringLiteral(" margins=\"0,0,0,0\""), Band40,
                                          Picture(QStringLiteral("x=\"0\" y=\"0\" w=\"80\" h=\"%1\"").arg(height)))
                                     .toUtf8();
        QFile file(path);
        // WriteOnly truncates, so the second call replaces the whole template. This is EXPECT and
        // not ASSERT because ASSERT cannot be used in a lambda that returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return bytes;
    };
    const QByteArray hostile = write(QStringLiteral("nan"));
    rpt::Report report;
    try {
        report.LoadFromFile(path);
        FAIL() << "loaded";
    } catch (const qor::Error &e) {
        // Loaded from a file, the template is named in the message by the path that was passed in,
        // not by the bare file name.
        EXPECT_EQ(e.text(), QStringLiteral("Tệp mẫu in \"%1\": thuộc tính h của đối tượng Picture \"Logo1\" "
                                           "không phải là một số (\"nan\").")
                                .arg(path));
    }
    EXPECT_TRUE(report.Pages().empty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), hostile);
    file.close();
    // entryList sorts by name, which puts logo.png before mau.fr3. Any further entry, such as a
    // copy left beside the template, would make the lists differ.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList({QStringLiteral("logo.png"), Source}));

    // The same report object is used again, so this also shows that a refused load does not stop a
    // later good one.
    write(QStringLiteral("60"));
    report.LoadFromFile(path);
    report.PrepareReport();
    ASSERT_EQ(report.Prepared().pages.size(), 1);
    // At the paper's corner (no margins), the picture 80 × 60 units drawn at scale 2 covers
    // 160 × 120 pixels of its colour.
    EXPECT_EQ(PixelsOf(Drawn(report.Prepared().pages.first(), 2), qRgb(0, 0, 139)), 160 * 120);
}

// Every range at its edge loads, and the preview, the page drawing and a GIF export (drawn on
// its worker threads) draw it.
TEST(TemplateNumbers, ValuesAtThePagesEdgesLoadAndDraw)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(Logo().save(dir.filePath(QStringLiteral("logo.png"))));
    // The limits as the messages print them must themselves load: 793.71 is accepted although the
    // page is 793.7007… wide. Memo1 fills the page and Memo2 sits on its far corner with no size;
    // between them and the two QR codes, tag, encoding and colour are tried at both ends. Zero
    // margins leave room for a band as tall as the page. The picture comes last, after Memo1,
    // which covers the same area.
    const QString xml = Template(
        A4 + QStringLiteral(" margins=\"0,0,0,0\""), QStringLiteral("height=\"1122.52\""),
        Memo(QStringLiteral("x=\"0\" y=\"0\" w=\"793.71\" h=\"1122.52\" size=\"841.89\" frameWidth=\"0\" "
                            "tag=\"-2147483648\" frame=\"all\""))
            + QStringLiteral("<Memo name=\"Memo2\" x=\"793.71\" y=\"1122.52\" w=\"0\" h=\"0\" size=\"0.01\" "
                             "frameWidth=\"793.71\" frame=\"all\" tag=\"2147483647\">B</Memo>")
            + QStringLiteral("<QRCode name=\"QR1\" x=\"700\" y=\"1000\" w=\"90\" h=\"90\" Font.Size=\"841.89\" "
                             "BarcodeFormat.OutlineWidth=\"65535\" BarcodeFormat.OutlineWithMargin=\"0\" "
                             "BarcodeFormat.RoundCorner=\"65535\" BarcodeFormat.QRcodeEncoding=\"5\" "
                             "BarcodeFormat.Color=\"-2147483648\"/>")
            + QStringLiteral("<QRCode name=\"QR2\" x=\"600\" y=\"1000\" w=\"90\" h=\"90\" "
                             "BarcodeFormat.OutlineWithMargin=\"65535\" BarcodeFormat.QRcodeEncoding=\"0\" "
                             "BarcodeFormat.Color=\"4294967295\"/>")
            + Picture(QStringLiteral("x=\"0\" y=\"0\" w=\"80\" h=\"60\"")),
        QStringLiteral("copies=\"999\""));
    rpt::Report report;
    // The second argument is the folder in which the picture's bare file name is looked up.
    report.LoadFromText(xml, dir.path(), Source);
    EXPECT_EQ(report.PrintSettings().Copies, 999);
    report.PrepareReport();
    ASSERT_EQ(report.Prepared().pages.size(), 1);

    // At scale 1 a unit is one pixel, so the picture must show all of its 80 × 60 = 4800 pixels in
    // spite of the full-page memo under it.
    const QImage drawn = Drawn(report.Prepared().pages.first(), 1);
    EXPECT_EQ(PixelsOf(drawn, qRgb(0, 0, 139)), 80 * 60);

    rpt::ReportPreview preview(report, QStringLiteral("Mẫu"));
    preview.resize(900, 700);
    preview.FitWidth();
    // The size of the picture depends on the preview's zoom, so the check asks only that some of
    // its colour appears. grab() renders the widget without showing it on a screen.
    EXPECT_GT(PixelsOf(preview.grab().toImage().convertToFormat(QImage::Format_RGB32), qRgb(0, 0, 139)), 0)
        << "the preview shows the picture";

    const QString gif = dir.filePath(QStringLiteral("trang.gif"));
    const QStringList written = rpt::ExportImages(report.Prepared(), gif, "gif");
    // A report of one page is written under the very name asked for; the export of two pages
    // further down takes its names from the returned list.
    ASSERT_EQ(written, QStringList{gif});
    const QImage read(gif);
    ASSERT_FALSE(read.isNull());
    // At 150 dpi the picture covers 125 × 93.75 pixels from the corner; a GIF of many colours
    // takes the nearest of its palette.
    EXPECT_TRUE(Bluish(read.pixel(62, 46))) << "the picture is drawn";
}

// With the aspect ratio not kept, the picture fills whatever rectangle it is given, so the
// rectangle alone decides what is drawn.
rpt::PreparedItem LogoItem(const QRectF &rect)
{
    rpt::PreparedItem item;
    item.kind = rpt::PreparedItem::Kind::Picture;
    item.rect = rect;
    item.keepAspectRatio = false;
    item.image = Logo();
    return item;
}

// Fill, text and all four frame lines are red, so whichever part of a bad cell were drawn, it
// would add pixels that are neither white nor the logo's blue. The kind is left at its default.
rpt::PreparedItem RedCell(const QRectF &rect)
{
    auto style = std::make_shared<rpt::MemoStyle>();
    style->fontFamily = QStringLiteral("DejaVu Sans");
    style->fill = Qt::red;
    style->color = Qt::red;
    style->frame.left = style->frame.top = style->frame.right = style->frame.bottom = true;
    rpt::PreparedItem item;
    item.rect = rect;
    item.text = QStringLiteral("Đỏ");
    item.style = style;
    return item;
}

// A page made by hand with the valid picture among rectangles that are not finite, or not once
// scaled (1.5e308 × 1.5625 overflows the largest double, 1.797e308): only the picture is drawn.
rpt::PreparedPage HostilePage()
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    rpt::PreparedPage page;
    page.paperMm = QSizeF(210, 297);
    // The eight cells put a bad value in each of x, y, width and height, first not finite and then
    // finite but too large once scaled; at scale 2, 1.5e308 overflows as well. The valid picture
    // stands among them and not at the end, so drawing has to carry on past the bad items before
    // it and also leave out those after it.
    page.items = {RedCell(QRectF(0, 0, 100, nan)),     RedCell(QRectF(nan, 0, 100, 20)),
                  RedCell(QRectF(0, 0, inf, 20)),      RedCell(QRectF(0, -inf, 100, 20)),
                  RedCell(QRectF(0, 0, 1.5e308, 20)),    RedCell(QRectF(0, 0, 100, 1.5e308)),
                  RedCell(QRectF(-1.5e308, 0, 100, 20)), RedCell(QRectF(0, -1.5e308, 100, 20)),
                  LogoItem(QRectF(10, 10, 80, 60)),    LogoItem(QRectF(200, 200, nan, 60)),
                  LogoItem(QRectF(200, 200, 80, 1.5e308)), LogoItem(QRectF(inf, 200, 80, 60))};
    return page;
}

TEST(TemplateNumbers, ThePageDrawingLeavesOutRectanglesThatAreNotFinite)
{
    // The hostile page with its bad items taken away. The paper must be the same size, or the
    // images could not be equal.
    rpt::PreparedPage valid;
    valid.paperMm = QSizeF(210, 297);
    valid.items = {LogoItem(QRectF(10, 10, 80, 60))};
    const QImage drawn = Drawn(HostilePage(), 2);
    // 80 × 60 units at scale 2: 160 × 120 pixels, and nothing else.
    EXPECT_EQ(PixelsOf(drawn, qRgb(0, 0, 139)), 160 * 120);
    // The same number as the blue pixels above: every pixel that is not white belongs to the
    // picture, so no red got through.
    EXPECT_EQ(NonWhitePixels(drawn), 160 * 120);
    // The counts say nothing about position; equality with the valid page also proves that the
    // picture is in its right place.
    EXPECT_EQ(drawn, Drawn(valid, 2));

    EXPECT_EQ(NonWhitePixels(Drawn(valid, std::numeric_limits<double>::quiet_NaN())), 0)
        << "a scale that is not a number draws nothing";

    // The GIF export draws at 150 dpi (scale 150 / 96 = 1.5625), on its worker threads: the
    // hostile page comes out as the page of the valid picture alone.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    rpt::PreparedReport report;
    // Both pages go through one export, so they get the same scaling and the same reduction to a
    // palette. The names come back in page order: the first is the hostile page, the second the
    // valid one.
    report.pages = {HostilePage(), valid};
    const QStringList written = rpt::ExportImages(report, dir.filePath(QStringLiteral("trang.gif")), "gif");
    ASSERT_EQ(written.size(), 2);
    // A GIF is read back as palette indexes; converting both to RGB32 makes the comparison one of
    // colours, not of how each palette happens to be ordered.
    const QImage hostile = QImage(written[0]).convertToFormat(QImage::Format_RGB32);
    const QImage alone = QImage(written[1]).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(hostile.isNull());
    // The picture's centre: (10 + 40) × 1.5625 = 78, (10 + 30) × 1.5625 = 62.5.
    EXPECT_TRUE(Bluish(hostile.pixel(78, 62))) << "the picture is drawn";
    // Exact equality is possible here, though the blue itself is only matched loosely, because
    // both images went through the same export.
    EXPECT_EQ(hostile, alone);
}

} // namespace template_numbers_test
