// Hostile templates: each opened, laid out as the preview lays it out (its first page drawn as
// the preview shows it) and its pages written to PDF as the preview's export writes them, or
// refused with its message, in a process of its own
// so that its peak memory is its own. Printed beside the floor, a one-memo template run the same
// way in a process of its own, and the goal: within 2 s and 300 MB. No database is needed.
// template_bounds [case]: one case alone (its number, as listed). With QOR_SHOT_DIR set, each
// case's first page is kept there as template-bounds-N.png.
#include "OffscreenApplication.h"
#include "platform/core/QorError.h"
#include "platform/dac/DataSet.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportPainter.h"
#include "reports/engine/designer/DesignerDocument.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Measures each case in child processes of the same program, because a process's peak memory never
// goes down again. The parent walks the list from Cases, gives each case a temporary folder, has
// one child write the picture files where the case needs them, and has another run it through
// RunCase. That child answers with one line of time, peak and outcome separated by semicolons,
// which the parent splits and prints beside the floor. Parent and children share only the folder
// and the case's index, so Cases must build the same list in the same order in each process.
QString Template(const QString &bands, const QString &paper = QStringLiteral(R"(width="210" height="297")"))
{
    // Both places are filled by one arg call, so a percent sign inside the bands is not taken for
    // a place of this text.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<QorReport version="1"><Page name="Page1" %2 margins="10,10,10,10">%1</Page></QorReport>)")
        .arg(bands, paper);
}

// Holds the objects in a report title, so a case lays them out once; MasterBand is for repeating
// them. The default height of 1000 keeps the band on one A4 page: 297 mm less two margins of 10 is
// 277 mm, about 1047 units at 96 to the inch.
QString Title(const QString &objects, int height = 1000)
{
    return QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="%2">%1</Band>)").arg(objects).arg(height);
}

// Rows of text columns then decimal columns, each row from make.
std::unique_ptr<dac::DataSet> Rows(const QStringList &texts, const QStringList &numbers, int count,
                                   const std::function<QVariantList(int)> &make)
{
    // The text fields are added before the decimal ones, so make must return its values in that
    // order, one for each field.
    auto ds = std::make_unique<dac::DataSet>();
    for (const QString &f : texts)
        ds->AddField(f, dac::FieldType::String);
    for (const QString &f : numbers)
        ds->AddField(f, dac::FieldType::Decimal);
    for (int r = 0; r < count; ++r) {
        const QVariantList row = make(r);
        ds->AppendRow(std::vector<QVariant>(row.begin(), row.end()));
    }
    ds->SetActive(true);
    return ds;
}

// Holds functions rather than finished data, so the parent can list the cases without building a
// template or a row; only the child that runs a case calls xml, rows and masters. The members with
// a default may be left off the end of an entry, and an empty function means the case does without
// that part.
struct Case
{
    QString name;
    std::function<QString()> xml;
    std::function<std::unique_ptr<dac::DataSet>()> rows;   // bound as "frxRows" when given
    std::function<std::unique_ptr<dac::DataSet>()> masters = {};   // bound as "frxMaster" when given
    // Put beside the template by the benchmark itself, so that what making them takes is no part of
    // the case's peak.
    std::function<void(const QString &folder)> files = {};
    // Instead of printing it: the template written to a file, opened in the designer, one memo
    // moved, and saved.
    bool designer = false;
};

// Elements the engine does not read, beside the page, each nested 63 deep (one less than the most),
// as many as make a template of about kilobytes.
QString NestedUnknown(int kilobytes)
{
    // One block is 460 characters: 17 for the opening Script tag, 186 and 248 for the 62 pairs, 9
    // for the closing tag. For 1,900 KB the division below gives 4,229 blocks, rounded down, so
    // the blocks stay just under the size asked for and the page adds a little.
    const QString one = QStringLiteral("<Script name=\"S\">") + QStringLiteral("<a>").repeated(62) + QStringLiteral("</a>").repeated(62)
                        + QStringLiteral("</Script>");
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<QorReport version="1">%1<Page name="Page1" width="210" height="297" margins="10,10,10,10"><Band kind="ReportTitle" name="T" height="40"><Memo name="M" x="0" y="0" w="200" h="20">Một</Memo></Band></Page></QorReport>)")
        .arg(one.repeated(kilobytes * 1024 / one.size()));
}

// A master data band over "frxMaster" holding the objects: they print once a master row.
QString MasterBand(const QString &objects, int height = 60)
{
    // The data set name must stay the one RunCase gives to masters.
    return QStringLiteral(R"(<Band kind="MasterData" name="D" height="%2" dataset="frxMaster">%1</Band>)").arg(objects).arg(height);
}

// count memos of the text given side by side.
QString Memos(int count, const QString &text)
{
    QString objects;
    // The column starts again after 100 memos, the last at x 693, and y stays 0. Memo 100
    // therefore lies on memo 0, and 30,000 memos lie 300 deep at each place without making the
    // band taller.
    for (int i = 0; i < count; ++i)
        objects += QStringLiteral(R"(<Memo name="M%1" x="%2" y="0" w="5" h="5">%3</Memo>)").arg(i).arg(i % 100 * 7).arg(text);
    return objects;
}

// The key is the row number as text, so a memo that prints field K has a different text on each
// master row.
std::unique_ptr<dac::DataSet> Masters(int count)
{
    return Rows({QStringLiteral("K")}, {}, count, [](int i) { return QVariantList{QString::number(i)}; });
}

// A PNG of noise that packs to about 60 MB (4,500 × 4,500 pixels): no picture file is larger than
// 64 MB. With noiseRows, only that many rows are noise and the rest one colour: 7,000 × 7,000
// pixels with 1,900 rows of noise pack to about 40 MB and open to 196 MB.
void NoisePng(const QString &path, int side = 4500, int noiseRows = -1)
{
    // Three bytes a pixel with nothing to pack: 4,500 × 4,500 × 3 is about 60.8 million bytes. For
    // the larger picture only the noise counts, 7,000 × 1,900 × 3 or 39.9 million bytes, while the
    // opened image takes 4 bytes for each of its 49 million pixels.
    QImage image(side, side, QImage::Format_RGB888);
    image.fill(QColor(30, 120, 200));
    // A fixed start gives the same file on each run. It must not be 0, since the shifts below
    // would then give 0 for ever and the picture would pack to almost nothing.
    quint32 state = 2463534242u;
    // A negative noiseRows means every row. A count given by the caller must not exceed side, as
    // the loop goes by it alone.
    for (int y = 0; y < (noiseRows < 0 ? image.height() : noiseRows); ++y) {
        uchar *line = image.scanLine(y);
        // Counts bytes, not pixels: each step of the generator fills one colour channel with its
        // lowest byte.
        for (int x = 0; x < image.width() * 3; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            line[x] = uchar(state);
        }
    }
    QFile out(path);
    if (out.open(QIODevice::WriteOnly))
        image.save(&out, "PNG", noiseRows < 0 ? 100 : -1);   // all noise: stored, as it would not pack
}

// count pictures naming one file beside the template, spelled three ways.
QString PicturesOfOneFile(int count)
{
    // The three names differ as text but lead to one file. Opened at 4 bytes a pixel the picture
    // takes 81 MB, so holding it once for each spelling would need 243 MB of the 300 MB goal.
    const QString spellings[] = {QStringLiteral("a.png"), QStringLiteral("./a.png"), QStringLiteral(".//a.png")};
    QString objects;
    // Left and top are the same number, so the pictures run down a diagonal in steps of 5 and
    // start again at the corner with picture 50.
    for (int i = 0; i < count; ++i)
        objects += QStringLiteral(R"(<Picture name="P%1" x="%2" y="%2" w="300" h="300" file="%3"/>)").arg(i).arg(i % 50 * 5).arg(spellings[i % 3]);
    return objects;
}

// count pictures side by side, each naming a file of its own: p1.png, p2.png, ...
QString PicturesOfFiles(int count)
{
    QString objects;
    // Counted from 1 to match the file names NoiseFiles writes. Two pictures share a row: 1 and 2
    // are at y 0, 3 and 4 at y 310, with the odd ones on the right.
    for (int i = 1; i <= count; ++i)
        objects += QStringLiteral(R"(<Picture name="P%1" x="%2" y="%3" w="300" h="300" file="p%1.png"/>)").arg(i).arg(i % 2 * 350).arg((i - 1) / 2 * 310);
    return objects;
}

// count PNG files of 7,000 × 7,000 pixels, about 40 MB each.
std::function<void(const QString &)> NoiseFiles(int count)
{
    // The count is captured by value because the function is called after NoiseFiles has returned.
    // The noise is made once and copied, which spares the generator but still leaves separate
    // files. Six of them come to about 240 MB on disk and seven to about 280 MB, either side of
    // the 256 MB the cases are about.
    return [count](const QString &folder) {
        NoisePng(folder + QStringLiteral("/p1.png"), 7000, 1900);
        for (int i = 2; i <= count; ++i)
            QFile::copy(folder + QStringLiteral("/p1.png"), folder + QStringLiteral("/p%1.png").arg(i));
    };
}

// The fields R, C and V must match the columns that crossRows and diagonal make. The name Cross1
// is also what the case of four tables replaces to give each table a name of its own.
QString CrossTab(int width = 700)
{
    return QStringLiteral(R"(<CrossTab name="Cross1" x="0" y="0" w="%1" h="60" dataset="frxRows" rowField="R" columnField="C" cellField="V" format="%2.2n"/>)").arg(width);
}

// Takes its labels from R, and the series given read V, so points must supply both. The case of
// three charts finds the text Chart1 and replaces it, so a change of name here has to be made
// there too.
QString Chart(const QString &series)
{
    return QStringLiteral(R"(<Chart name="Chart1" x="0" y="0" w="700" h="400" dataset="frxRows" labelField="R">%1</Chart>)").arg(series);
}

// The place in this list is the number used on the command line, between the processes and in the
// picture names; the number that opens a case's name is not. The floor must stay first, because
// main runs index 0 as the floor. An entry put in the middle shifts the numbers of those after it.
std::vector<Case> Cases()
{
    // Fills every cell of the table. With 300 columns, row 301 of the data has i / 300 = 1 and i %
    // 300 + 1 = 2, so it is the second column of the second line.
    const auto crossRows = [](int rows, int columns) {
        return [rows, columns] {
            return Rows({QStringLiteral("R"), QStringLiteral("C")}, {QStringLiteral("V")}, rows * columns, [columns](int i) {
                return QVariantList{QStringLiteral("Hàng %1").arg(i / columns), QString::number(i % columns + 1), QStringLiteral("1234.5")};
            });
        };
    };
    // Each data row brings a new line and a new column, so the table grows with the square of the
    // rows: 1,000 rows make 1,000 × 1,000 cells with 1,000 of them filled.
    const auto diagonal = [](int rows) {
        return [rows] {
            return Rows({QStringLiteral("R"), QStringLiteral("C")}, {QStringLiteral("V")}, rows,
                        [](int i) { return QVariantList{QStringLiteral("Hàng %1").arg(i), QString::number(i), QStringLiteral("1")}; });
        };
    };
    // Every point has the same label, and the values run from 0 to 96 and start again, so the
    // number of points is what changes between the cases.
    const auto points = [](int count) {
        return [count] {
            return Rows({QStringLiteral("R")}, {QStringLiteral("V")}, count,
                        [](int i) { return QVariantList{QStringLiteral("Tháng"), QString::number(i % 97)}; });
        };
    };
    // A picture that packs small and opens large: 5000 × 5000 pixels of one colour, about 75 KB.
    const auto bigPng = [] {
        // Returns the file as base64 text to stand inside the template, or an empty text if the
        // image cannot be written. Opened at 4 bytes a pixel it takes 100 MB, so forty copies each
        // opened alone would need 4 GB.
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        QImage image(5000, 5000, QImage::Format_RGB32);
        image.fill(QColor(30, 120, 200));
        return image.save(&png, "PNG") ? QString::fromLatin1(png.data().toBase64()) : QString();
    };
    // The members stand in the order of Case: name, xml, rows, masters, files, designer. An empty
    // pair of braces skips one, as in the designer cases, which have to pass over three to reach
    // the last.
    return {
        {QStringLiteral("floor: one memo"), [] { return Template(Title(QStringLiteral(R"(<Memo name="M" x="0" y="0" w="200" h="20">Một</Memo>)"), 40)); }, {}},
        {QStringLiteral("4: unknown element 10,000 deep (70 KB)"),
         [] { return Template(Title(QStringLiteral("<Script name=\"S\">") + QStringLiteral("<a>").repeated(9999) + QStringLiteral("</a>").repeated(9999) + QStringLiteral("</Script>"))); }, {}},
        {QStringLiteral("5: memo [((…1…))] 10,000 deep"),
         [] { return Template(Title(QStringLiteral(R"(<Memo name="M" x="0" y="0" w="200" h="20">[%1]</Memo>)").arg(QString(10000, u'(') + u'1' + QString(10000, u')')))); }, {}},
        {QStringLiteral("5: check box of 100,000 signs"),
         [] { return Template(Title(QStringLiteral(R"(<CheckBox name="K" x="0" y="0" w="20" h="20" expression="%1"/>)").arg(QString(100000, u'-') + u'1'))); }, {}},
        {QStringLiteral("6: cross table 1,000 distinct rows"), [] { return Template(Title(CrossTab(), 60)); }, diagonal(1000)},
        {QStringLiteral("6: cross table 3,000 distinct rows"), [] { return Template(Title(CrossTab(), 60)); }, diagonal(3000)},
        {QStringLiteral("6: cross table 300 × 300 (90,000 cells)"), [] { return Template(Title(CrossTab(), 60)); }, crossRows(300, 300)},
        {QStringLiteral("7: cross table 12 months on A4 portrait"), [] { return Template(Title(CrossTab(), 60)); }, crossRows(20, 12)},
        {QStringLiteral("8: chart 1,000 points"), [] { return Template(Title(Chart(QStringLiteral(R"(<Series kind="bar" field="V"/>)")))); }, points(1000)},
        {QStringLiteral("8: chart 2,000 points (the most)"), [] { return Template(Title(Chart(QStringLiteral(R"(<Series kind="bar" field="V"/>)")))); }, points(2000)},
        {QStringLiteral("8: chart 3,000 points"), [] { return Template(Title(Chart(QStringLiteral(R"(<Series kind="bar" field="V"/>)")))); }, points(3000)},
        {QStringLiteral("8: chart 200 series of 12 points"),
         [] { return Template(Title(Chart(QStringLiteral(R"(<Series kind="stackedbar" field="V"/>)").repeated(200)))); }, points(12)},
        {QStringLiteral("8: chart 10,000 series"),
         [] { return Template(Title(Chart(QStringLiteral(R"(<Series kind="line" field="V"/>)").repeated(10000)))); }, points(12)},
        {QStringLiteral("10: rich text 200,000 nested <b> (1.4 MB)"),
         [] { return Template(Title(QStringLiteral(R"(<RichText name="R" x="0" y="0" w="700" h="900">%1x%2</RichText>)").arg(QStringLiteral("<b>").repeated(200000), QStringLiteral("</b>").repeated(200000)))); }, {}},
        {QStringLiteral("10: rich text 10 MB of words"),
         [] { return Template(Title(QStringLiteral(R"(<RichText name="R" x="0" y="0" w="700" h="900">%1</RichText>)").arg(QStringLiteral("chữ hoa ").repeated(1310720)))); }, {}},
        {QStringLiteral("10: rich text 90,000 characters of markup"),
         [] { return Template(Title(QStringLiteral(R"(<RichText name="R" x="0" y="0" w="700" h="900"><p>%1</p></RichText>)").arg(QStringLiteral("chữ <b>đậm</b> ").repeated(6000)))); }, {}},
        {QStringLiteral("11: 100 page-size gradients"),
         [] {
             // The gradients lie exactly on each other and each fills the page's width: 190 mm
             // between the margins is 718 units.
             QString objects;
             for (int i = 0; i < 100; ++i)
                 objects += QStringLiteral(R"(<Gradient name="G%1" x="0" y="0" w="718" h="1000" beginColor="#ff0000" endColor="#0000ff"/>)").arg(i);
             return Template(Title(objects));
         }, {}},
        {QStringLiteral("1: cross table 316 × 316 in a data band over 40 master rows"),
         [] { return Template(MasterBand(CrossTab())); }, crossRows(316, 316), [] { return Masters(40); }},
        {QStringLiteral("1: cross table 316 × 316 in a data band over 120 master rows"),
         [] { return Template(MasterBand(CrossTab())); }, crossRows(316, 316), [] { return Masters(120); }},
        {QStringLiteral("1: cross table 40 × 40 in a data band over 2,000 master rows"),
         [] { return Template(MasterBand(CrossTab())); }, crossRows(40, 40), [] { return Masters(2000); }},
        {QStringLiteral("1: four cross tables 316 × 316 in one band"),
         [] { return Template(Title(CrossTab() + CrossTab().replace(QStringLiteral("Cross1"), QStringLiteral("Cross2")) + CrossTab().replace(QStringLiteral("Cross1"), QStringLiteral("Cross3")) + CrossTab().replace(QStringLiteral("Cross1"), QStringLiteral("Cross4")), 60)); },
         crossRows(316, 316)},
        {QStringLiteral("1: a data band on a page of its own over 20,000 rows"),
         [] { return Template(MasterBand(QStringLiteral(R"(<Memo name="M" x="0" y="0" w="200" h="20">[frxMaster."K"]</Memo>)"), 20).replace(QStringLiteral("dataset="), QStringLiteral("newPage=\"1\" dataset="))); },
         {}, [] { return Masters(20000); }},
        {QStringLiteral("2: 20 pictures naming one 60 MB PNG three ways"),
         [] { return Template(Title(PicturesOfOneFile(20))); }, {}, {}, [](const QString &folder) { NoisePng(folder + QStringLiteral("/a.png")); }},
        {QStringLiteral("2: 120 pictures naming one 60 MB PNG three ways"),
         [] { return Template(Title(PicturesOfOneFile(120))); }, {}, {}, [](const QString &folder) { NoisePng(folder + QStringLiteral("/a.png")); }},
        {QStringLiteral("5: six pictures of 40 MB, each a file of its own"), [] { return Template(Title(PicturesOfFiles(6))); }, {}, {}, NoiseFiles(6)},
        {QStringLiteral("5: seven pictures of 40 MB (past the pictures' 256 MB)"), [] { return Template(Title(PicturesOfFiles(7))); }, {}, {}, NoiseFiles(7)},
        {QStringLiteral("4: chart 200 series × 2,000 points"),
         [] { return Template(Title(Chart(QStringLiteral(R"(<Series kind="line" field="V"/>)").repeated(200)))); }, points(2000)},
        {QStringLiteral("4: three charts 200 series × 2,000 points"),
         [] {
             // Each chart gets its own name. Together they ask for 3 × 200 × 2,000 points, or 1.2
             // million, against 16,000 in the case of 8 series.
             QString charts;
             for (int i = 1; i <= 3; ++i)
                 charts += Chart(QStringLiteral(R"(<Series kind="line" field="V"/>)").repeated(200)).replace(QStringLiteral("Chart1"), QStringLiteral("Chart%1").arg(i));
             return Template(Title(charts));
         }, points(2000)},
        {QStringLiteral("4: chart 8 series × 2,000 points (the most a report draws)"),
         [] { return Template(Title(Chart(QStringLiteral(R"(<Series kind="line" field="V"/>)").repeated(8)))); }, points(2000)},
        {QStringLiteral("4: chart 2,000 points in a data band over 40 master rows"),
         [] { return Template(MasterBand(Chart(QStringLiteral(R"(<Series kind="bar" field="V"/>)")), 400)); }, points(2000), [] { return Masters(40); }},
        {QStringLiteral("4: chart 12 points in a data band over 2,000 master rows"),
         [] { return Template(MasterBand(Chart(QStringLiteral(R"(<Series kind="bar" field="V"/>)")), 400)); }, points(12), [] { return Masters(2000); }},
        {QStringLiteral("3: designer: a template of 1,900 KB of unknown elements 63 deep opened, a memo moved, saved"),
         [] { return NestedUnknown(1900); }, {}, {}, {}, true},
        {QStringLiteral("3: a template of 2,100 KB opened"), [] { return NestedUnknown(2100); }, {}, {}, {}, true},
        {QStringLiteral("print budget: a memo of 1.9 MB and a field in a data band over 1,000 rows"),
         [] { return Template(MasterBand(Memos(1, QString(1'900'000, u'x') + QStringLiteral("[frxMaster.\"K\"]")))); }, {}, [] { return Masters(1000); }},
        {QStringLiteral("print budget: a memo of 1.9 MB and a field in a data band over 4,000 rows"),
         [] { return Template(MasterBand(Memos(1, QString(1'900'000, u'x') + QStringLiteral("[frxMaster.\"K\"]")))); }, {}, [] { return Masters(4000); }},
        {QStringLiteral("print budget: 30,000 memos over 1,000 rows"),
         [] { return Template(MasterBand(Memos(30000, QStringLiteral("1")))); }, {}, [] { return Masters(1000); }},
        {QStringLiteral("print budget: 100 memos over 100,000 rows on one page"),
         [] { return Template(MasterBand(Memos(100, QStringLiteral("1")), 0)); }, {}, [] { return Masters(100000); }},
        {QStringLiteral("print budget: 1,000 memos over 1,501 rows (past the report's 1,500,000 objects)"),
         [] { return Template(MasterBand(Memos(1000, QStringLiteral("1")))); }, {}, [] { return Masters(1501); }},
        {QStringLiteral("11: 40 copies of a 5000 × 5000 PNG"),
         [bigPng] {
             // The picture is made once and its text put in forty times. bigPng is captured by
             // copy because this runs after Cases has returned.
             const QString png = bigPng();
             QString objects;
             for (int i = 0; i < 40; ++i)
                 objects += QStringLiteral(R"(<OLE name="O%1" x="%2" y="%2" w="300" h="300">%3</OLE>)").arg(i).arg(i * 10).arg(png);
             return Template(Title(objects));
         }, {}},
    };
}

// The highest resident size since the process began, which Linux gives in kilobytes. It never
// falls, so the template text and the rows made before the timer starts are part of it.
long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs one case in this process: "milliseconds;peak kB;pages or the refusal".
// folder: the template's folder, holding the case's files.
int RunCase(int index, const QString &folder)
{
    // Copied, because the list it comes from is gone at the end of this statement. An index
    // outside the list throws here, outside the try blocks, and the child ends without an answer.
    const Case c = Cases().at(size_t(index));
    const QString xml = c.xml();
    // Held outside the try block so that the rows outlive the report, which is given only pointers
    // to them.
    std::unique_ptr<dac::DataSet> rows = c.rows ? c.rows() : nullptr;
    std::unique_ptr<dac::DataSet> masters = c.masters ? c.masters() : nullptr;
    const QDir dir(folder);
    QElapsedTimer timer;
    QString outcome;
    if (c.designer) {
        const QString file = dir.filePath(QStringLiteral("MAU.fr3"));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(xml.toUtf8());
        // Closed before the document opens it, so that the buffered end of the template is on
        // disk.
        out.close();
        timer.start();
        try {
            rpt::design::Document document(file, nullptr);
            const double opened = double(timer.nsecsElapsed()) / 1e6;
            // The result of the search is used directly, so the template of a designer case must
            // hold an object named M, as NestedUnknown's does.
            document.Change(QStringLiteral("Di chuyển"), [](rpt::Report &report) { report.FindObject(QStringLiteral("M"))->bounds.translate(8, 0); });
            // Counted from the start of the timer, like opened; the message takes differences. If
            // opening ended at 300 ms and the edit at 320, the edit took 20.
            const double edited = double(timer.nsecsElapsed()) / 1e6;
            document.Save();
            outcome = QStringLiteral("opened in %1 ms, one edit %2 ms, saved in %3 ms")
                          .arg(opened, 0, 'f', 0)
                          .arg(edited - opened, 0, 'f', 0)
                          .arg(double(timer.nsecsElapsed()) / 1e6 - edited, 0, 'f', 0);
        } catch (const qor::Error &e) {
            outcome = QStringLiteral("refused: ") + e.text();
        }
        // Must keep the same layout as the line at the end of the function, since the parent reads
        // both alike.
        QTextStream(stdout) << QString::number(double(timer.nsecsElapsed()) / 1e6, 'f', 0) << ';' << PeakKilobytes() << ';' << outcome << Qt::endl;
        return 0;
    }
    // Started after the template text and the rows are made, so their time is left out although
    // their memory counts in the peak.
    timer.start();
    try {
        rpt::Report report;
        rpt::ReportDataSet slot{QStringLiteral("frxRows"), rows.get()};
        rpt::ReportDataSet masterSlot{QStringLiteral("frxMaster"), masters.get()};
        if (rows)
            report.AddDataSet(&slot);
        if (masters)
            report.AddDataSet(&masterSlot);
        // The folder is passed along because the picture names in the template are relative to it;
        // the files were put there before this process started.
        report.LoadFromText(xml, dir.path());
        report.PrepareReport();
        // An A4 page at 96 dots to the inch: 210 mm is 794 pixels and 297 mm is 1123, which is why
        // the page is drawn at scale 1.
        QImage first(794, 1123, QImage::Format_RGB32);
        first.fill(Qt::white);
        {
            // The painter lives in a block of its own so that it has finished with the image
            // before the image is saved.
            QPainter painter(&first);
            // Page 0 is taken without asking, so a case must print at least one page or be refused
            // earlier.
            rpt::DrawPage(painter, report.Prepared().pages.at(0), 1.0);
        }
        // With QOR_SHOT_DIR set, the first page is kept there to be looked at.
        if (const QString shots = qEnvironmentVariable("QOR_SHOT_DIR"); !shots.isEmpty())
            first.save(QStringLiteral("%1/template-bounds-%2.png").arg(shots).arg(index));
        const int pages = int(report.Prepared().pages.size());
        // Written into the case's folder, so it goes when the parent removes that folder.
        rpt::ExportPdf(report.Prepared(), dir.filePath(QStringLiteral("out.pdf")));   // as the preview's "Xuất PDF"
        outcome = QStringLiteral("%1 pages").arg(pages);
    } catch (const qor::Error &e) {
        // A refusal is a result like any other and is reported with its time and peak. Only
        // qor::Error is caught; another exception ends the child without an answer line.
        outcome = QStringLiteral("refused: ") + e.text();
    }
    // Includes saving the picture of the first page when QOR_SHOT_DIR is set, so such a run is
    // slower than one without it.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    QTextStream(stdout) << QString::number(ms, 'f', 0) << ';' << PeakKilobytes() << ';' << outcome << Qt::endl;
    return 0;
}

} // namespace

// The child modes are tried first and return at once, so only a plain call reaches the loop that
// starts processes. A child that fell through to that loop would start children of its own.
int main(int argc, char **argv)
{
    // Made before anything else because the drawing needs the application, and so does the path by
    // which the program starts itself.
    const std::unique_ptr<QApplication> app = qorbench::OffscreenApplication(argc, argv);
    if (argc > 3 && QByteArray(argv[1]) == "--files") {
        // The case must have files to make, as calling an empty function throws; the parent asks
        // for this mode only after checking.
        Cases().at(size_t(QByteArray(argv[2]).toInt())).files(QString::fromLocal8Bit(argv[3]));
        return 0;
    }
    // Without a folder the system's temporary one is used, which lets a case be run by hand; the
    // picture files are then not made for it.
    if (argc > 2 && QByteArray(argv[1]) == "--case")
        return RunCase(QByteArray(argv[2]).toInt(), argc > 3 ? QString::fromLocal8Bit(argv[3]) : QDir::tempPath());
    // A word that is not a number reads as 0, and the loop treats 0 like no argument: every case
    // runs. A number past the end of the list prints the floor alone.
    const int only = argc > 1 ? QByteArray(argv[1]).toInt() : -1;
    const std::vector<Case> cases = Cases();
    QTextStream out(stdout);
    const auto run = [&](int index, double &ms, double &mb, QString &outcome) {
        // The files are made by a process of their own too: a child of a process that grew to make
        // them would start at that size.
        QTemporaryDir folder;
        // Waits until the files are written, so the case's child finds them complete. The folder
        // lasts until the end of this call, longer than both children.
        if (cases[size_t(index)].files)
            QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("--files"), QString::number(index), folder.path()});
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--case"), QString::number(index), folder.path()});
        // Waits ten minutes at most. A child still running then is killed when the QProcess object
        // is destroyed.
        child.waitForFinished(600000);
        // An answer of 350;81920;3 pages gives 350 ms, 80 MB and the outcome "3 pages".
        const QStringList parts = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(u';');
        ms = parts.value(0).toDouble();
        mb = parts.value(1).toDouble() / 1024;
        // The outcome is joined again from the third part on, because a refusal's message may hold
        // semicolons itself. No output at all splits into a single empty part, and the exit code
        // is shown instead.
        outcome = parts.size() > 2 ? parts.mid(2).join(u';') : QStringLiteral("(no answer: %1)").arg(child.exitCode());
    };
    double floorMs = 0, floorMb = 0;
    QString floorOutcome;
    // Runs even when a single case was asked for, as each printed line compares with it.
    run(0, floorMs, floorMb, floorOutcome);
    out << QStringLiteral("floor (one memo, open, lay out, draw, PDF): %1 ms, %2 MB peak; goal for each case: 2000 ms, 300 MB")
               .arg(floorMs, 0, 'f', 0).arg(floorMb, 0, 'f', 0) << Qt::endl;
    for (int i = 1; i < int(cases.size()); ++i) {
        if (only > 0 && i != only)
            continue;
        double ms = 0, mb = 0;
        QString outcome;
        run(i, ms, mb, outcome);
        // The name goes in before the later values, so a case's name must not hold a percent sign
        // followed by a digit. The limits themselves still count as within, and the peak is
        // compared before it is rounded: 307,500 kB is 300.3 MB, printed as 300 but past the goal.
        // The outcome is cut at 160 characters to keep a long refusal short.
        out << QStringLiteral("%1. %2: %3 ms (floor %4), %5 MB peak (floor %6) %7 — %8")
                   .arg(i)
                   .arg(cases[size_t(i)].name)
                   .arg(ms, 0, 'f', 0)
                   .arg(floorMs, 0, 'f', 0)
                   .arg(mb, 0, 'f', 0)
                   .arg(floorMb, 0, 'f', 0)
                   .arg(ms <= 2000 && mb <= 300 ? QStringLiteral("within the goal") : QStringLiteral("PAST THE GOAL"))
                   .arg(outcome.left(160))
            << Qt::endl;
    }
    return 0;
}
