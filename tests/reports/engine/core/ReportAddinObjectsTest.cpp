// The add-in objects of templates drawn on every page output: the texts they print read back
// from the PDF file, the pictures they print looked at pixel by pixel.
#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportAddinReader.h"
#include "reports/engine/core/ReportAddinWriter.h"
#include "reports/engine/core/ReportChartPicture.h"
#include "reports/engine/core/ReportPainter.h"
#include "reports/engine/core/ReportPictures.h"
#include "reports/engine/core/ReportPreview.h"
#include "platform/core/QorError.h"
#include "util/QorFormat.h"
#include "../qrcode/ScreenshotFolder.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <sys/stat.h>
#include <zlib.h>

namespace {

std::unique_ptr<dac::DataSet> Rows(const QStringList &fields, const std::vector<std::vector<QVariant>> &rows)
{
    auto ds = std::make_unique<dac::DataSet>();
    for (const QString &f : fields)
        ds->AddField(f, f == u"NAME" || f == u"REGION" ? dac::FieldType::String : dac::FieldType::Decimal);
    for (const auto &r : rows)
        ds->AppendRow(r);
    ds->SetActive(true);
    return ds;
}

QString Page(const QString &bands)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<QorReport version="1"><Page name="Page1" width="210" height="297" margins="10,10,10,10">%1</Page></QorReport>)")
        .arg(bands);
}

// The page drawn at one pixel to the report unit, on white.
QImage Drawn(rpt::Report &report, int page = 0)
{
    report.PrepareReport();
    QImage image(794, 1123, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    rpt::DrawPage(painter, report.Prepared().pages.at(page), 1.0);
    return image;
}

// The report's PDF, kept among the tests' pictures to be looked at, read back as text.
QString PdfText(rpt::Report &report)
{
    const QString path = ScreenshotPath(QStringLiteral("addin-objects.pdf"));
    rpt::ExportPdf(report, path);
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Pixels of the rectangle near the colour (each channel within 60).
int PixelsNear(const QImage &image, const QRect &area, const QColor &colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60
                && std::abs(c.blue() - colour.blue()) < 60)
                ++count;
        }
    return count;
}

class ReportAddinObjects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = FormatSettings();
        FormatSettings().DecimalSeparator = u',';
        FormatSettings().ThousandSeparator = u'.';
    }
    void TearDown() override { FormatSettings() = m_saved; }

    void Bind(const QString &name, std::unique_ptr<dac::DataSet> rows)
    {
        m_rows.push_back(std::move(rows));
        m_slots.push_back(std::make_unique<rpt::ReportDataSet>(rpt::ReportDataSet{name, m_rows.back().get()}));
        report.AddDataSet(m_slots.back().get());
    }

    rpt::Report report;

private:
    TQorFormatSettings m_saved;
    std::vector<std::unique_ptr<dac::DataSet>> m_rows;
    std::vector<std::unique_ptr<rpt::ReportDataSet>> m_slots;
};

// A check box per line, ticked by the line's PAID; rich text with a field in it; a cross table of
// sales by region and month in the summary. The PDF holds each as text.
TEST_F(ReportAddinObjects, ThePdfHoldsTheTicksTheRichTextAndTheCrossTableSums)
{
    Bind(QStringLiteral("frxLines"), Rows({QStringLiteral("NAME"), QStringLiteral("PAID")},
                                          {{QStringLiteral("Hóa đơn một"), 1}, {QStringLiteral("Hóa đơn hai"), 0}}));
    Bind(QStringLiteral("frxSales"),
         Rows({QStringLiteral("REGION"), QStringLiteral("MONTH"), QStringLiteral("AMOUNT")},
              {{QStringLiteral("Bắc"), 1, QStringLiteral("100.50")}, {QStringLiteral("Bắc"), 2, QStringLiteral("200")},
               {QStringLiteral("Nam"), 1, QStringLiteral("50.25")}, {QStringLiteral("Bắc"), 1, QStringLiteral("10")},
               {QStringLiteral("Nam"), 3, QStringLiteral("7")}}));
    report.LoadFromText(Page(QStringLiteral(R"(
<Band kind="ReportTitle" name="T" height="60">
  <Gradient name="Shade" x="0" y="0" w="718" h="60" beginColor="#fff4ce" endColor="#ffffff" direction="vertical"/>
  <RichText name="Rich1" x="0" y="0" w="600" h="60"><p align="center"><b>BÁO CÁO</b> bán hàng <span color="#c00000" size="12">[KY]</span></p><p>Dòng <i>hai</i> <img src="/etc/passwd"/>hết</p></RichText>
</Band>
<Band kind="MasterData" name="D" height="24" dataset="frxLines">
  <CheckBox name="Paid" x="0" y="2" w="20" h="20" expression="&lt;frxLines.&quot;PAID&quot;&gt; = 1"/>
  <Memo name="N" x="30" y="2" w="200" h="20">[frxLines."NAME"]</Memo>
  <CheckBox name="PaidNumber" x="240" y="2" w="20" h="20" expression="&lt;frxLines.&quot;PAID&quot;&gt;"/>
</Band>
<Band kind="ReportSummary" name="S" height="420">
  <Chart name="Chart1" x="0" y="130" w="600" h="280" dataset="frxSales" labelField="REGION" title="Doanh số" legend="bottom">
    <Series kind="bar" field="AMOUNT" title="Số tiền" color="#1f4e9a" marks="1"/>
  </Chart>
  <CrossTab name="Cross1" x="0" y="10" w="500" h="100" dataset="frxSales" rowField="REGION" columnField="MONTH"
            cellField="AMOUNT" corner="Vùng" format="%2.2n"/>
</Band>)")));
    report.SetVariable(QStringLiteral("KY"), QStringLiteral("'Quý 1'"));
    EXPECT_TRUE(report.UndrawnObjectKinds().isEmpty()) << report.UndrawnObjectKinds().join(u',').toStdString();
    const QString text = PdfText(report);
    const QStringList lines = text.split(u'\n');
    const auto lineWith = [&lines](const QString &word) {
        for (const QString &l : lines)
            if (l.contains(word))
                return l.simplified();
        return QString();
    };
    EXPECT_EQ(lineWith(QStringLiteral("BÁO CÁO")), QStringLiteral("BÁO CÁO bán hàng Quý 1"));
    // The picture of the markup is no part of it: its text runs on.
    EXPECT_EQ(lineWith(QStringLiteral("Dòng")), QStringLiteral("Dòng hai hết"));
    // Ticked by a comparison, then by the number itself: 1 ticks, 0 does not.
    EXPECT_EQ(lineWith(QStringLiteral("Hóa đơn một")), QStringLiteral("✔ Hóa đơn một ✔"));
    EXPECT_EQ(lineWith(QStringLiteral("Hóa đơn hai")), QStringLiteral("Hóa đơn hai"));
    EXPECT_EQ(lineWith(QStringLiteral("Vùng")), QStringLiteral("Vùng 1 2 3 Tổng"));
    // Bắc: month 1 = 100,50 + 10 = 110,50; month 2 = 200; total 310,50.
    EXPECT_EQ(lineWith(QStringLiteral("Bắc")), QStringLiteral("Bắc 110,50 200,00 310,50"));
    // Nam: month 1 = 50,25; month 3 = 7; total 57,25.
    EXPECT_EQ(lineWith(QStringLiteral("Nam")), QStringLiteral("Nam 50,25 7,00 57,25"));
    // Columns: 110,50 + 50,25 = 160,75; 200; 7; all 310,50 + 57,25 = 367,75.
    const QStringList totals = lines.filter(QStringLiteral("367,75"));
    ASSERT_EQ(totals.size(), 1);
    EXPECT_EQ(totals.first().simplified(), QStringLiteral("Tổng 160,75 200,00 7,00 367,75"));
}

// Check boxes of the summary tick by sums over the data band, as a memo beside them would show
// them: 200.000 + 225.000 + 200.000 = 625.000 is over 500.000 and not over 700.000, over three
// lines. Two boxes holding the same sum keep one sum each: counted twice, 1.250.000 would tick both.
TEST_F(ReportAddinObjects, CheckBoxesTickBySumsOverTheDataBand)
{
    Bind(QStringLiteral("frxLines"), Rows({QStringLiteral("NAME"), QStringLiteral("AMOUNT")},
                                          {{QStringLiteral("Gạo"), 200000}, {QStringLiteral("Nước mắm"), 225000},
                                           {QStringLiteral("Đường"), 200000}}));
    report.LoadFromText(Page(QStringLiteral(R"(
<Band kind="MasterData" name="D" height="20" dataset="frxLines">
  <Memo name="N" x="0" y="0" w="200" h="20">[frxLines."NAME"]</Memo>
</Band>
<Band kind="ReportSummary" name="S" height="24">
  <CheckBox name="Over500" x="0" y="2" w="20" h="20" expression="SUM(&lt;frxLines.&quot;AMOUNT&quot;&gt;, D) &gt; 500000"/>
  <CheckBox name="Over700" x="100" y="2" w="20" h="20" expression="SUM(&lt;frxLines.&quot;AMOUNT&quot;&gt;, D) &gt; 700000"/>
  <CheckBox name="Over700Too" x="200" y="2" w="20" h="20" expression="SUM(&lt;frxLines.&quot;AMOUNT&quot;&gt;, D) &gt; 700000"/>
  <CheckBox name="ThreeLines" x="300" y="2" w="20" h="20" expression="COUNT(D) = 3"/>
</Band>)")));
    report.PrepareReport();
    QStringList ticks;  // the summary's boxes left to right: the mark, or "-" for an empty box
    for (const rpt::PreparedItem &item : report.Prepared().pages.front().items)
        if (item.bandKind == rpt::BandKind::ReportSummary)
            ticks << (item.text.isEmpty() ? QStringLiteral("-") : item.text);
    EXPECT_EQ(ticks, QStringList({QStringLiteral("✔"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("✔")}));
}

// A cross table taller than its band grows the band, so that the band after it starts under its
// last row, and rows past the page's foot go on the next page, the page count knowing it too.
TEST_F(ReportAddinObjects, ACrossTableTallerThanItsBandGrowsItAndFlowsOnToTheNextPage)
{
    // The page is 100 mm high with 10 mm margins and a 20-unit footer: rows start at
    // 10 mm = 37,795 units and end by 90 mm = 340,157 - 20 = 320,157 units. A row is 18 high.
    struct Case
    {
        int regions;
        int titleHeight;         // the data band before the table's band
        QList<int> rowsByPage;   // the table's rows (heading, regions, totals) on each page
        int summaryPage;
        double summaryTop;
    } cases[] = {
        // 1 + 3 + 1 = 5 rows, 90 high, in a band of 20: the summary at 37,795 + 90.
        {3, 0, {5}, 0, 37.795 + 90},
        // 1 + 20 + 1 = 22 rows: 15 fit (37,795 + 15 × 18 = 307,8 <= 320,157; a 16th would end at
        // 325,8); the other 7 start page 2, the summary under them at 37,795 + 7 × 18.
        {20, 0, {15, 7}, 1, 37.795 + 7 * 18},
        // After a band of 250 only 320,157 - 287,795 = 32,4 is left: the grown band of 90 does
        // not fit and starts page 2 whole, as any band would.
        {3, 250, {0, 5}, 1, 37.795 + 90},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.regions * 1000 + c.titleHeight);
        std::vector<std::vector<QVariant>> rows;
        for (int r = 1; r <= c.regions; ++r)
            rows.push_back({QStringLiteral("R%1").arg(r, 2, 10, QLatin1Char('0')), 1, QStringLiteral("5")});
        rpt::Report grown;
        auto sales = Rows({QStringLiteral("REGION"), QStringLiteral("MONTH"), QStringLiteral("AMOUNT")}, rows);
        rpt::ReportDataSet slot{QStringLiteral("frxSales"), sales.get()};
        grown.AddDataSet(&slot);
        auto one = Rows({QStringLiteral("NAME")}, {{QStringLiteral("một")}});
        rpt::ReportDataSet oneSlot{QStringLiteral("frxOne"), one.get()};
        grown.AddDataSet(&oneSlot);
        grown.LoadFromText(QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<QorReport version="1"><Page name="Page1" width="210" height="100" margins="10,10,10,10">
<Band kind="MasterData" name="Gap" height="%1" dataset="frxOne"/>
<Band kind="MasterData" name="D" height="20" dataset="frxOne">
  <CrossTab name="Cross1" x="0" y="0" w="300" h="20" dataset="frxSales" rowField="REGION" columnField="MONTH"
            cellField="AMOUNT" corner="Vùng" rowHeaderWidth="100" cellHeight="18"/>
</Band>
<Band kind="ReportSummary" name="S" height="20"><Memo name="End" x="400" y="0" w="100" h="20">HẾT</Memo></Band>
<Band kind="PageFooter" name="F" height="20"><Memo name="No" x="400" y="0" w="200" h="20">Trang [Page#]/[TotalPages]</Memo></Band>
</Page></QorReport>)").arg(c.titleHeight));
        grown.PrepareReport();
        const auto &pages = grown.Prepared().pages;
        ASSERT_EQ(pages.size(), c.rowsByPage.size());
        for (qsizetype p = 0; p < pages.size(); ++p) {
            int tableRows = 0;
            for (const rpt::PreparedItem &item : pages[p].items)
                if (std::abs(item.rect.left() - 37.795) < 0.01 && std::abs(item.rect.width() - 100) < 0.01) {
                    EXPECT_NEAR(item.rect.top(), 37.795 + tableRows * 18, 0.01) << item.text.toStdString();
                    ++tableRows;
                }
            EXPECT_EQ(tableRows, c.rowsByPage[p]) << "page " << p + 1;
            const QString footer = QStringLiteral("Trang %1/%2").arg(p + 1).arg(pages.size());
            EXPECT_TRUE(std::any_of(pages[p].items.begin(), pages[p].items.end(),
                                    [&](const rpt::PreparedItem &i) { return i.text == footer; }))
                << footer.toStdString();
        }
        const auto &last = pages[c.summaryPage].items;
        const auto end = std::find_if(last.begin(), last.end(), [](const rpt::PreparedItem &i) { return i.text == u"HẾT"; });
        ASSERT_NE(end, last.end());
        EXPECT_NEAR(end->rect.top(), c.summaryTop, 0.01);
    }
}

// The rich text's runs keep their look: the bold word bold, the span red at 12 points.
TEST_F(ReportAddinObjects, RichTextRunsKeepTheirLook)
{
    report.LoadFromText(Page(QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="60">
  <RichText name="R" x="0" y="0" w="600" h="60"><p><b>Đậm</b> thường <span color="#c00000" size="12" style="x">Đỏ</span><img src="/etc/passwd"/><a href="http://x">.</a></p></RichText></Band>)")));
    // Only the markup's own elements and attributes are held: the picture, the link and the
    // style are not, the link's text is.
    EXPECT_EQ(static_cast<const rpt::RichTextView &>(*report.FindObject(QStringLiteral("R"))).markup,
              QStringLiteral(R"(<p><b>Đậm</b> thường <span color="#c00000" size="12">Đỏ</span>.</p>)"));
    report.PrepareReport();
    std::map<QString, const rpt::MemoStyle *> styles;
    for (const rpt::PreparedItem &item : report.Prepared().pages.at(0).items)
        styles[item.text] = item.style.get();
    ASSERT_EQ(styles.size(), 4u);   // the link's "." is a run of its own look
    EXPECT_TRUE(styles[QStringLiteral("Đậm")]->bold);
    EXPECT_FALSE(styles[QStringLiteral("thường")]->bold);
    EXPECT_EQ(styles[QStringLiteral("Đỏ")]->color, QColor(QStringLiteral("#c00000")));
    EXPECT_DOUBLE_EQ(styles[QStringLiteral("Đỏ")]->fontSize, 12);
    EXPECT_EQ(styles[QStringLiteral(".")]->color, QColor(Qt::black));

    // A line break starts a line under the first, within the same paragraph.
    report.LoadFromText(Page(QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="60">
  <RichText name="R" x="0" y="0" w="600" h="60"><p>Một<br/>Hai</p></RichText></Band>)")));
    report.PrepareReport();
    const QList<rpt::PreparedItem> &lines = report.Prepared().pages.at(0).items;
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].text, "Hai");
    EXPECT_GE(lines[1].rect.top(), lines[0].rect.bottom() - 1);
}

// A field's value printed in rich text is text, whatever it holds: a customer named
// "A <b>B</b> & C" prints those four words as written, none of them bold, the ampersand kept.
TEST_F(ReportAddinObjects, AFieldsValueInRichTextPrintsAsWritten)
{
    Bind(QStringLiteral("frxCustomer"), Rows({QStringLiteral("NAME")}, {{QStringLiteral("A <b>B</b> & C")}}));
    report.LoadFromText(Page(QStringLiteral(R"(<Band kind="MasterData" name="D" height="60" dataset="frxCustomer">
  <RichText name="R" x="0" y="0" w="600" h="60"><p>[frxCustomer."NAME"]</p></RichText></Band>)")));
    report.PrepareReport();
    QStringList printed;
    for (const rpt::PreparedItem &item : report.Prepared().pages.at(0).items) {
        printed << item.text;
        EXPECT_FALSE(item.style->bold) << item.text.toStdString();
    }
    EXPECT_EQ(printed.join(u' '), QStringLiteral("A <b>B</b> & C"));
}

// Gradients run their way, the OLE object's stored picture shows, a chart's series take their
// colours: bars of 30 and 10 stacked reach three times as high for the first series as the second.
TEST_F(ReportAddinObjects, GradientsOlePicturesAndChartsAreDrawn)
{
    QImage green(8, 8, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    green.save(&buffer, "PNG");
    Bind(QStringLiteral("frxMonths"), Rows({QStringLiteral("NAME"), QStringLiteral("A"), QStringLiteral("B")},
                                           {{QStringLiteral("T1"), 30, 10}, {QStringLiteral("T2"), 30, 10}}));
    report.LoadFromText(Page(QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="700">
  <Gradient name="G1" x="0" y="0" w="200" h="40" beginColor="#ff0000" endColor="#0000ff"/>
  <Gradient name="G2" x="300" y="0" w="40" h="200" beginColor="#ff0000" endColor="#0000ff" direction="vertical"/>
  <OLE name="Ole1" x="0" y="100" w="40" h="40">%1</OLE>
  <Chart name="C1" x="0" y="300" w="600" h="350" dataset="frxMonths" labelField="NAME" legend="none">
    <Series kind="stackedbar" field="A" color="#ff0000"/>
    <Series kind="stackedbar" field="B" color="#0000ff"/>
  </Chart></Band>)")
                                 .arg(QString::fromLatin1(png.toBase64()))));
    const QImage page = Drawn(report);
    const QPoint origin(qRound(10 * 96 / 25.4), qRound(10 * 96 / 25.4));   // the margins, 10 mm
    const QColor red(255, 0, 0), blue(0, 0, 255);
    EXPECT_GT(PixelsNear(page, QRect(origin + QPoint(2, 5), QSize(10, 30)), red), 250);
    EXPECT_GT(PixelsNear(page, QRect(origin + QPoint(188, 5), QSize(10, 30)), blue), 250);
    EXPECT_GT(PixelsNear(page, QRect(origin + QPoint(305, 2), QSize(30, 10)), red), 250);
    EXPECT_GT(PixelsNear(page, QRect(origin + QPoint(305, 188), QSize(30, 10)), blue), 250);
    EXPECT_GT(PixelsNear(page, QRect(origin + QPoint(10, 110), QSize(20, 20)), QColor(0, 200, 0)), 350);
    const QRect chart(origin + QPoint(0, 300), QSize(600, 350));
    const int redBars = PixelsNear(page, chart, red), blueBars = PixelsNear(page, chart, blue);
    ASSERT_GT(blueBars, 500);
    EXPECT_NEAR(double(redBars) / blueBars, 3.0, 0.4);

    // Points given before printing stand instead of the field's: 10 and 10 against B's 10.
    report.SetBeforePrint([](rpt::ReportObject &o) {
        if (o.kind() == rpt::ReportObject::Kind::Chart)
            static_cast<rpt::ChartView &>(o).series[0].values = {10, 10};
    });
    const QImage given = Drawn(report);
    EXPECT_NEAR(double(PixelsNear(given, chart, red)) / PixelsNear(given, chart, blue), 1.0, 0.2);
}

// A template's number, colour or series kind that is none refuses it, naming the object.
TEST_F(ReportAddinObjects, BadAttributesRefuseTheTemplate)
{
    const QString cases[][2] = {
        {QStringLiteral(R"(<Gradient name="G" w="10" h="10" beginColor="rödlich"/>)"), QStringLiteral("beginColor")},
        {QStringLiteral(R"(<Chart name="C" w="10" h="10"><Series kind="radar" field="A"/></Chart>)"), QStringLiteral("radar")},
        {QStringLiteral(R"(<CrossTab name="X" w="10" h="10" cellWidth="nan"/>)"), QStringLiteral("cellWidth")},
    };
    for (const auto &[element, named] : cases) {
        try {
            report.LoadFromText(Page(QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="40">%1</Band>)").arg(element)));
            ADD_FAILURE() << element.toStdString();
        } catch (const std::exception &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(named)) << e.what();
        }
    }
}

// Each add-in object written back reads as it was: the template's text of one object, read,
// written and read again, gives the same text.
TEST_F(ReportAddinObjects, EachKindIsWrittenAsItIsRead)
{
    const QString elements[] = {
        QStringLiteral(R"(<CheckBox name="C" x="1" y="2" w="20" h="20" expression="&lt;ds.&quot;PAID&quot;&gt; = 1" color="#c00000"/>)"),
        QStringLiteral(R"(<Gradient name="G" x="0" y="0" w="200" h="40" beginColor="#ff0000" endColor="#0000ff" direction="vertical"/>)"),
        QStringLiteral(R"(<RichText name="R" x="0" y="0" w="300" h="40"><p align="center"><b>Đậm</b> và <span color="#c00000" size="12">[KY]</span><br/>hết</p></RichText>)"),
        QStringLiteral(R"(<Chart name="H" x="0" y="0" w="300" h="200" dataset="frxSales" labelField="REGION" title="Doanh số" legend="bottom" threeD="1"><Series kind="line" field="AMOUNT" title="Số tiền" color="#1f4e9a" marks="1"/><Series kind="pie" field="QTY"/></Chart>)"),
        QStringLiteral(R"(<CrossTab name="X" x="0" y="0" w="300" h="100" dataset="frxSales" rowField="REGION" columnField="MONTH" cellField="AMOUNT" corner="Vùng" rowHeaderWidth="90" cellWidth="70" cellHeight="16" font="DejaVu Serif" size="7" format="%2.2n" totals="0"/>)"),
        QStringLiteral(R"(<OLE name="O" x="0" y="0" w="40" h="40">iVBORw0KGgo=</OLE>)"),
    };
    const auto written = [this](const QString &element) {
        report.LoadFromText(Page(QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="300">%1</Band>)").arg(element)));
        const rpt::ReportObject &o = *report.Pages().at(0)->bands.at(0)->objects.at(0);
        QString text;
        QXmlStreamWriter xml(&text);
        xml.writeStartElement(rpt::AddinElementName(o.kind()));
        xml.writeAttribute(QStringLiteral("name"), o.name);
        for (const auto &[name, v] : {std::pair{"x", o.bounds.x()}, {"y", o.bounds.y()}, {"w", o.bounds.width()}, {"h", o.bounds.height()}})
            xml.writeAttribute(QLatin1String(name), QString::number(v));
        rpt::WriteAddinContent(xml, o);
        xml.writeEndElement();
        return text;
    };
    for (const QString &element : elements) {
        const QString once = written(element);
        EXPECT_EQ(written(once), once);
        EXPECT_EQ(once, element);
    }
}

} // namespace

namespace {

// The message a report's preparation refuses with; empty when it is laid out.
QString Refusal(rpt::Report &report)
{
    try {
        report.PrepareReport();
    } catch (const qor::Error &e) {
        return e.text();
    }
    return {};
}

QString Loaded(rpt::Report &report, const QString &xml)
{
    try {
        report.LoadFromText(xml);
    } catch (const qor::Error &e) {
        return e.text();
    }
    return {};
}

} // namespace

// A memo or a check box whose expression nests past the bound refuses the report with a message
// naming it, on every preparation (preview, print, export), instead of running out of stack.
TEST_F(ReportAddinObjects, ExpressionsNestedPastTheBoundNameTheirObject)
{
    const QString deep = QString(10000, u'(') + u'1' + QString(10000, u')');
    report.LoadFromText(Page(QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="40">
  <Memo name="Memo1" x="0" y="0" w="100" h="20">Số [%1]</Memo></Band>)").arg(deep)));
    for (int run = 0; run < 2; ++run) {
        const QString refused = Refusal(report);
        EXPECT_TRUE(refused.contains(QStringLiteral("của đối tượng \"Memo1\"")) && refused.contains(QStringLiteral("quá 128 tầng")))
            << refused.toStdString();
    }
    report.LoadFromText(Page(QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="40">
  <CheckBox name="Chk1" x="0" y="0" w="20" h="20" expression="%1"/></Band>)").arg(QString(100000, u'-') + u'1')));
    const QString refused = Refusal(report);
    EXPECT_TRUE(refused.contains(QStringLiteral("\"Chk1\"")) && refused.contains(QStringLiteral("quá 128 tầng"))) << refused.toStdString();
    // A picture's expression is read only where the picture is placed.
    report.LoadFromText(Page(QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="40">
  <Picture name="Pic1" x="0" y="0" w="20" h="20" expression="%1"/></Band>)").arg(deep)));
    const QString picture = Refusal(report);
    EXPECT_TRUE(picture.contains(QStringLiteral("\"Pic1\"")) && picture.contains(QStringLiteral("quá 128 tầng"))) << picture.toStdString();
}

// An element the engine does not draw is kept with what it holds, down to 64 levels; one nested
// deeper (10,000 levels in 70 KB, each level an indent on every line of each save) refuses the
// template, naming it.
TEST_F(ReportAddinObjects, UnknownElementsNestedPastTheBoundRefuseTheTemplate)
{
    const auto nested = [](int levels) {
        return QStringLiteral("<Script name=\"S1\">") + QStringLiteral("<a>").repeated(levels - 1) + u'x'
               + QStringLiteral("</a>").repeated(levels - 1) + QStringLiteral("</Script>");
    };
    const QString band = QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="40">%1</Band>)");
    EXPECT_EQ(Loaded(report, Page(band.arg(nested(64)))), QString());
    EXPECT_EQ(report.FindBand(QStringLiteral("T"))->keptElements.size(), 1);
    EXPECT_EQ(Loaded(report, Page(band.arg(nested(10000)))),
              QStringLiteral("Tệp mẫu in \"(mẫu in)\": đối tượng Script \"S1\" lồng nhau quá 64 tầng."));
    EXPECT_TRUE(report.Pages().empty()) << "nothing of a refused template is kept";
}

// Rich text nested past its bound, or longer than it, is refused when the template is read; a
// text that grows past it once its expressions are worked out refuses the report; both name it.
TEST_F(ReportAddinObjects, RichTextPastItsBoundsIsRefusedNamingIt)
{
    const QString band = QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="60"><RichText name="R1" x="0" y="0" w="600" h="60">%1</RichText></Band>)");
    // 200,000 nested bold elements (1.4 MB); 33 are one too many, 32 are read.
    EXPECT_EQ(Loaded(report, Page(band.arg(QStringLiteral("<b>").repeated(200000) + u'x' + QStringLiteral("</b>").repeated(200000)))),
              QStringLiteral("Tệp mẫu in \"(mẫu in)\": đối tượng RichText \"R1\" lồng nhau quá 32 tầng."));
    EXPECT_EQ(Loaded(report, Page(band.arg(QStringLiteral("<b>").repeated(31) + u'x' + QStringLiteral("</b>").repeated(31)))), QString());
    EXPECT_NE(Loaded(report, Page(band.arg(QStringLiteral("<b>").repeated(32) + u'x' + QStringLiteral("</b>").repeated(32)))), QString());
    // 120,000 characters of words against the 100,000 allowed.
    EXPECT_EQ(Loaded(report, Page(band.arg(QStringLiteral("chữ ").repeated(30000)))),
              QStringLiteral("Tệp mẫu in \"(mẫu in)\": đối tượng RichText \"R1\" dài quá 100000 ký tự."));
    // Two stretches of 50,001 characters: 100,002 shown.
    report.LoadFromText(Page(band.arg(QStringLiteral("<p>[DAI]<b>[DAI]</b></p>"))));
    report.SetVariableValue(QStringLiteral("DAI"), QString(50001, u'a'));
    EXPECT_EQ(Refusal(report), QStringLiteral("Văn bản định dạng \"R1\" của mẫu in có hơn 100000 ký tự để in."));
    report.SetVariableValue(QStringLiteral("DAI"), QStringLiteral("ngắn"));
    EXPECT_EQ(Refusal(report), QString());
}

// Twelve months and the total on A4 portrait: 190 mm (718.1 units) across, less the rows' names
// (100), leave 618.1 for cells of 80, seven a page. Months 1-7 print on page 1, months 8-12 and
// "Tổng" on page 2 under the rows' names again; nothing passes the paper's right margin at
// 200 mm (755.9 units). Sums past a double's digits print exactly. A memo drawn under the table
// prints under its last row, on page 2, as far under it as it was drawn under the table's box,
// and the next band under the memo; a table drawn under another prints under its last row.
TEST_F(ReportAddinObjects, ACrossTableWiderThanThePageContinuesOnTheNextPage)
{
    std::vector<std::vector<QVariant>> rows;
    for (int month = 1; month <= 12; ++month)
        rows.push_back({QStringLiteral("Bắc"), month, QStringLiteral("1")});
    rows.push_back({QStringLiteral("Tây"), 1, QStringLiteral("2.675")});   // 2,68: half up, where a double holds 2.67499...
    rows.push_back({QStringLiteral("Nam"), 12, QStringLiteral("1234567890123456.70")});
    rows.push_back({QStringLiteral("Nam"), 12, QStringLiteral("0.08")});
    Bind(QStringLiteral("frxSales"), Rows({QStringLiteral("REGION"), QStringLiteral("MONTH"), QStringLiteral("AMOUNT")}, rows));
    report.LoadFromText(Page(QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="140">
  <CrossTab name="Cross1" x="0" y="0" w="700" h="100" dataset="frxSales" rowField="REGION" columnField="MONTH"
            cellField="AMOUNT" corner="Vùng" format="%2.2n"/>
  <Memo name="Note" x="0" y="110" w="300" h="20">Ghi chú dưới bảng</Memo></Band>
  <Band kind="ReportSummary" name="S" height="20"><Memo name="End" x="0" y="0" w="300" h="20">Hết</Memo></Band>)")));
    report.PrepareReport();
    const auto &pages = report.Prepared().pages;
    ASSERT_EQ(pages.size(), 2);
    // Each page holds 5 rows of 18 (the heading, Bắc, Nam, Tây, the totals): page 2's rows end
    // 90 under its top margin of 10 mm (37.8); the memo, 10 under the table's box, prints 10
    // under them, over none of the table's cells.
    const auto note = std::find_if(pages[1].items.begin(), pages[1].items.end(),
                                   [](const rpt::PreparedItem &item) { return item.text == u"Ghi chú dưới bảng"; });
    ASSERT_NE(note, pages[1].items.end()) << "the memo prints after the table's last page";
    EXPECT_NEAR(note->rect.top(), 10 * 96 / 25.4 + 90 + 10, 0.01);
    for (const rpt::PreparedItem &item : pages[1].items)
        if (item.text == u"Hết")
            EXPECT_NEAR(item.rect.top(), note->rect.bottom(), 0.01) << "the band grows down to the memo's foot";
        else if (item.text != u"Ghi chú dưới bảng")
            EXPECT_LE(item.rect.bottom(), note->rect.top() - 10 + 0.01) << item.text.toStdString();
    for (const rpt::PreparedItem &item : pages[0].items)
        EXPECT_NE(item.text, u"Ghi chú dưới bảng");
    const auto headings = [&](int page) {
        QStringList texts;
        for (const rpt::PreparedItem &item : pages[page].items) {
            EXPECT_LE(item.rect.right(), 200 * 96 / 25.4 + 0.01) << item.text.toStdString();
            if (item.style->bold && item.style->fill.isValid() && item.rect.top() < 37.8 + 18)
                texts << item.text;
        }
        return texts;
    };
    EXPECT_EQ(headings(0), (QStringList{"Vùng", "1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(headings(1), (QStringList{"Vùng", "8", "9", "10", "11", "12", "Tổng"}));
    QStringList first, second;
    for (const rpt::PreparedItem &item : pages[0].items)
        first << item.text;
    for (const rpt::PreparedItem &item : pages[1].items)
        second << item.text;
    EXPECT_TRUE(first.contains(QStringLiteral("2,68"))) << first.join(u'|').toStdString();
    // Nam's December and Nam's total: 1,234,567,890,123,456.70 + 0.08; December's total with
    // Bắc's 1; the grand total with Bắc's 12 and Tây's 2.675. A double would write ...456,75.
    EXPECT_EQ(second.count(QStringLiteral("1.234.567.890.123.456,78")), 2) << second.join(u'|').toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("1.234.567.890.123.457,78"))) << second.join(u'|').toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("1.234.567.890.123.471,46"))) << second.join(u'|').toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("12,00"))) << "Bắc's total";
    // The preview's two pages, kept to be looked at.
    rpt::ReportPreview preview(report, QStringLiteral("Bảng chéo 12 tháng"));
    preview.resize(1000, 820);
    preview.FitWidth();
    for (int page = 0; page < 2; ++page) {
        preview.SetCurrentPage(page);
        EXPECT_TRUE(preview.grab().save(ScreenshotPath(QStringLiteral("cross-table-across-page%1.png").arg(page + 1))));
    }

    // Three regions across and the total fit one page: each table is the heading, three rows and
    // the totals, 90 high where 20 were drawn, so the second, drawn 10 under the first's box,
    // prints 70 lower: 100 under the top margin, under the first's last row.
    report.LoadFromText(Page(QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="60">
  <CrossTab name="C1" x="0" y="0" w="300" h="20" dataset="frxSales" rowField="REGION" columnField="REGION" cellField="AMOUNT" corner="Một"/>
  <CrossTab name="C2" x="0" y="30" w="300" h="20" dataset="frxSales" rowField="REGION" columnField="REGION" cellField="AMOUNT" corner="Hai"/></Band>
  <Band kind="ReportSummary" name="S" height="20"><Memo name="End" x="0" y="0" w="300" h="20">Hết</Memo></Band>)")));
    report.PrepareReport();
    ASSERT_EQ(report.Prepared().pages.size(), 1);
    const auto &items = report.Prepared().pages[0].items;
    const auto hai = std::find_if(items.begin(), items.end(), [](const rpt::PreparedItem &item) { return item.text == u"Hai"; });
    ASSERT_NE(hai, items.end());
    EXPECT_NEAR(hai->rect.top(), 10 * 96 / 25.4 + 100, 0.01);
    EXPECT_EQ(std::count_if(items.begin(), items.end(),
                            [](const rpt::PreparedItem &item) { return item.rect.top() < 10 * 96 / 25.4 + 90 - 0.01; }),
              25) << "the first table's 5 × 5 cells above the second";
    const auto end = std::find_if(items.begin(), items.end(), [](const rpt::PreparedItem &item) { return item.text == u"Hết"; });
    ASSERT_NE(end, items.end());
    EXPECT_NEAR(end->rect.top(), 10 * 96 / 25.4 + 190, 0.01) << "the next band under the second table";
}

// A thousand rows of distinct regions and months would be a million cells: the table holds only
// the cells met and stops, with a message naming it, once its rows times its columns pass the
// most it prints.
TEST_F(ReportAddinObjects, ACrossTableOfTooManyCellsIsRefusedNamingIt)
{
    std::vector<std::vector<QVariant>> rows;
    for (int r = 0; r < 1000; ++r)
        rows.push_back({QStringLiteral("V%1").arg(r), r, QStringLiteral("1")});
    Bind(QStringLiteral("frxSales"), Rows({QStringLiteral("REGION"), QStringLiteral("MONTH"), QStringLiteral("AMOUNT")}, rows));
    report.LoadFromText(Page(QStringLiteral(R"(<Band kind="ReportSummary" name="S" height="100">
  <CrossTab name="Cross1" x="0" y="0" w="700" h="100" dataset="frxSales" rowField="REGION" columnField="MONTH" cellField="AMOUNT"/></Band>)")));
    EXPECT_EQ(Refusal(report), QStringLiteral("Bảng chéo \"Cross1\" có hơn 100000 ô (dòng × cột) trên bộ dữ liệu \"frxSales\": quá nhiều để in."));
}

// A chart of more points or series than it draws is refused naming it; points of one label each
// keep a place of their own.
TEST_F(ReportAddinObjects, ChartsPastTheirBoundsAreRefusedNamingThem)
{
    std::vector<std::vector<QVariant>> rows;
    for (int r = 0; r < 2001; ++r)
        rows.push_back({QStringLiteral("T"), r});
    Bind(QStringLiteral("frxPoints"), Rows({QStringLiteral("NAME"), QStringLiteral("A")}, rows));
    report.LoadFromText(Page(QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="300">
  <Chart name="C1" x="0" y="0" w="600" h="300" dataset="frxPoints" labelField="NAME"><Series kind="bar" field="A" title="Số"/></Chart></Band>)")));
    EXPECT_EQ(Refusal(report), QStringLiteral("Biểu đồ \"C1\" có 2001 điểm ở dãy \"Số\" (bộ dữ liệu \"frxPoints\"), quá 2000 điểm mà một biểu đồ vẽ được."));
    report.LoadFromText(Page(QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="300">
  <Chart name="C2" x="0" y="0" w="600" h="300">%1</Chart></Band>)").arg(QStringLiteral("<Series kind=\"line\" title=\"s\"/>").repeated(10000))));
    EXPECT_EQ(Refusal(report), QStringLiteral("Biểu đồ \"C2\" có 10000 dãy số, quá 200 dãy mà một biểu đồ vẽ được."));

    rpt::ChartView view;
    view.name = QStringLiteral("C3");
    rpt::ChartSeries same;
    same.values = QList<double>(300, 1.0);
    same.labels = QStringList(300, QStringLiteral("Hà Nội"));
    const rpt::ChartPicture picture(view, {same}, QSizeF(600, 300));
    EXPECT_TRUE(picture.Draw(2).save(ScreenshotPath(QStringLiteral("chart-300-points-one-label.png"))));
    const auto *axis = qobject_cast<QBarCategoryAxis *>(picture.Chart().axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->count(), 300);
    // A point of no number or past any number would draw axes of "nan" or "inf".
    for (const double v : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        same.values[7] = v;
        EXPECT_THROW({ const rpt::ChartPicture unbounded(view, {same}, QSizeF(600, 300)); }, qor::Error) << v;
    }
}

// How far an opaque pixel leans to one channel (0 red, 1 green, 2 blue): that channel less the
// most of the other two. White and greys lean 0, the pure colour 255, half of it over white 127.
int Lean(QRgb pixel, int channel)
{
    const int v[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
    return v[channel] - std::max(v[(channel + 1) % 3], v[(channel + 2) % 3]);
}

// Whether the columns x0 to x1 of the rows y0 to y1 of a picture of 32-bit pixels hold one leaning
// to the channel by at least 100 (more than a third of a pixel of the pure colour).
bool Shows(const QImage &image, int x0, int x1, int y0, int y1, int channel)
{
    for (int y = y0; y <= y1; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = x0; x <= x1; ++x)
            if (Lean(row[x], channel) >= 100)
                return true;
    }
    return false;
}

// A chart of 600 × 350 units with no legend as the engine draws it (3 pixels to the unit), with
// where its plot lies in the picture and the columns of each of its points.
struct DrawnChart
{
    explicit DrawnChart(const std::vector<rpt::ChartSeries> &series, bool threeD = false) : points(int(series.at(0).values.size()))
    {
        rpt::ChartView view;
        view.name = QStringLiteral("C");
        view.legend = QStringLiteral("none");
        view.threeD = threeD;
        const rpt::ChartPicture picture(view, series, QSizeF(600, 350));
        image = picture.Draw(rpt::PicturePixelsPerUnit);
        const QRectF units = picture.Chart().plotArea();
        plot = QRectF(units.topLeft() * rpt::PicturePixelsPerUnit, units.size() * rpt::PicturePixelsPerUnit);
    }
    // The first and the last column of the i-th point (one at least).
    int From(int i) const { return int(std::floor(plot.left() + i * plot.width() / points)); }
    int To(int i) const { return std::max(From(i), int(std::ceil(plot.left() + (i + 1) * plot.width() / points)) - 1); }
    // The points whose columns show nothing of the channel between rows y0 and y1.
    int Missing(int channel, int y0, int y1) const
    {
        int missing = 0;
        for (int i = 0; i < points; ++i)
            missing += Shows(image, From(i), To(i), y0, y1, channel) ? 0 : 1;
        return missing;
    }

    int points;
    QImage image;
    QRectF plot;   // in pixels
};

// A bar chart of many points draws every bar, however narrow, in its own colour. The points are
// 10, the first and the last 30: the value axis runs from 0 to 30 (round steps of 10), so every
// bar fills the plot's lowest quarter and only the first and the last reach above the lowest
// third. The theme's white edge of one report unit once covered every bar of a few hundred
// points: the chart showed its axes and no bar.
TEST_F(ReportAddinObjects, ChartsOfManyPointsDrawEveryBar)
{
    const auto values = [](int points) {
        QList<double> v(points, 10.0);
        v.first() = v.last() = 30;
        return v;
    };
    // As the report prints it: 300 red bars on the page drawn at a pixel to the unit, the chart
    // 600 × 350 at the margins (10 mm). Its plot leaves the value axis' labels (under 40 units)
    // on the left and the points' labels (under 60) below, and half a label (under 20) above: the
    // first bar stands within 80 units of the chart's left edge, the last within 40 of its right;
    // the bars of 10 rise to a third of a plot from under 20 to between 290 and 350, so to rows
    // 194 to 238: rows 120 to 180 lie above them, rows 240 to 260 within them.
    std::vector<std::vector<QVariant>> rows;
    const QList<double> printed = values(300);
    for (int r = 0; r < 300; ++r)
        rows.push_back({QStringLiteral("T%1").arg(r), printed[r]});
    Bind(QStringLiteral("frxPoints"), Rows({QStringLiteral("NAME"), QStringLiteral("A")}, rows));
    report.LoadFromText(Page(QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="400">
  <Chart name="C1" x="0" y="0" w="600" h="350" dataset="frxPoints" labelField="NAME" legend="none"><Series kind="bar" field="A" color="#ff0000"/></Chart></Band>)")));
    const QImage page = Drawn(report);
    EXPECT_TRUE(page.save(ScreenshotPath(QStringLiteral("chart-300-bars-page.png"))));
    const int origin = qRound(10 * 96 / 25.4);
    const auto at = [origin](int units) { return origin + units; };
    EXPECT_TRUE(Shows(page, at(0), at(80), at(120), at(180), 0));
    EXPECT_TRUE(Shows(page, at(560), at(600), at(120), at(180), 0));
    EXPECT_FALSE(Shows(page, at(100), at(540), at(120), at(180), 0));
    int bare = 0;   // stretches of 20 pixels across the bars of 10 with no red
    for (int x = at(100); x <= at(540); x += 20)
        bare += Shows(page, x, x + 19, at(240), at(260), 0) ? 0 : 1;
    EXPECT_EQ(bare, 0);

    // The picture as the engine draws it, point by point: every bar seen in the lowest quarter
    // of the plot; bars side by side (three series: a third of the room each) and lit bars (shaded
    // from light to dark) too.
    struct Case
    {
        const char *name;
        rpt::ChartSeries::Kind kind;
        int points;
        int series;
        bool threeD;
    };
    const Case cases[] = {{"300 bars", rpt::ChartSeries::Kind::Bar, 300, 1, false},
                          {"1,000 bars", rpt::ChartSeries::Kind::Bar, 1000, 1, false},
                          {"500 lit stacks", rpt::ChartSeries::Kind::StackedBar, 500, 1, true},
                          {"100 points of 3 bars side by side", rpt::ChartSeries::Kind::Bar, 100, 3, false}};
    const QColor colours[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<rpt::ChartSeries> series(size_t(c.series));
        for (int s = 0; s < c.series; ++s) {
            series[size_t(s)].kind = c.kind;
            series[size_t(s)].color = colours[s];
            series[size_t(s)].values = values(c.points);
        }
        const DrawnChart chart(series, c.threeD);
        const QRectF plot = chart.plot;
        const int highTop = int(plot.top() + plot.height() / 6), highBottom = int(plot.top() + plot.height() / 2);
        for (int s = 0; s < c.series; ++s) {
            EXPECT_EQ(chart.Missing(s, int(plot.bottom() - plot.height() / 4), int(plot.bottom()) - 3), 0);
            EXPECT_TRUE(Shows(chart.image, chart.From(0), chart.To(0), highTop, highBottom, s));
            EXPECT_TRUE(Shows(chart.image, chart.From(c.points - 1), chart.To(c.points - 1), highTop, highBottom, s));
            EXPECT_FALSE(Shows(chart.image, chart.To(0) + 3, chart.From(c.points - 1) - 3, highTop, highBottom, s));
        }
    }

    // Parts of a stack thinner than the edge show too: 12 points, each a red part of 0.5 under a
    // blue one of 100. The stacks reach 100.5, so the axis runs to 150 (round steps of 50), and a
    // red part is 0.5 / 150 of a plot under 350 units tall: under 1.2 units, 3.5 pixels.
    std::vector<rpt::ChartSeries> stack(2);
    for (size_t s = 0; s < 2; ++s) {
        stack[s].kind = rpt::ChartSeries::Kind::StackedBar;
        stack[s].color = colours[s == 0 ? 0 : 2];
        stack[s].values = QList<double>(12, s == 0 ? 0.5 : 100);
    }
    const DrawnChart thin(stack);
    EXPECT_EQ(thin.Missing(0, int(thin.plot.bottom()) - 6, int(thin.plot.bottom())), 0);
    EXPECT_EQ(thin.Missing(2, int(thin.plot.top() + thin.plot.height() / 2), int(thin.plot.bottom()) - 8), 0);
}

// Pictures: one that is no picture, or claims more pixels than a picture may have, refuses the
// report naming it; a file outside the template's folder (also in a folder beside it whose name
// starts with the folder's name), or no regular file (a pipe would hold the report for ever), too. A big picture is kept at the size it prints at, once for every
// object that shows it; a gradient is a line of pixels.
TEST_F(ReportAddinObjects, PicturesAreReadWithinTheirFolderAndTheirBudget)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("tpl")));
    const QString folder = root.filePath(QStringLiteral("tpl"));
    QImage big(4000, 2000, QImage::Format_RGB32);
    big.fill(QColor(0, 160, 0));
    ASSERT_TRUE(big.save(folder + QStringLiteral("/big.png")));
    ASSERT_TRUE(big.save(root.filePath(QStringLiteral("outside.png"))));
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("tpl-private")));
    ASSERT_TRUE(big.save(root.filePath(QStringLiteral("tpl-private/secret.png"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe.png")).constData(), 0600), 0);
    const auto load = [&](const QString &objects) {
        report.LoadFromText(Page(QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="900">%1</Band>)").arg(objects)), folder);
    };
    // 40 objects of the same 4000 × 2000 picture in 100 × 100 units: 300 × 150 pixels, decoded once.
    QString copies;
    for (int i = 0; i < 40; ++i)
        copies += QStringLiteral(R"(<Picture name="P%1" x="%2" y="0" w="100" h="100" file="big.png"/>)").arg(i).arg(i * 2);
    load(copies + QStringLiteral(R"(<Gradient name="G" x="0" y="200" w="700" h="600"/>)"));
    report.PrepareReport();
    const auto &items = report.Prepared().pages.at(0).items;
    ASSERT_EQ(items.size(), 41);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(items[i].image.size(), QSize(300, 150));
        EXPECT_EQ(items[i].image.cacheKey(), items[0].image.cacheKey());
    }
    EXPECT_EQ(items[40].image.size(), QSize(2100, 1));   // 700 units at 3 pixels, across

    const QByteArray notAPicture = QByteArrayLiteral("GIF89a but not really");
    // A PNG whose header claims 10,000 × 10,000 pixels: 100 million, past the 50 million allowed.
    const auto chunk = [](const char *type, const QByteArray &data) {
        QByteArray out;
        for (int shift = 24; shift >= 0; shift -= 8)
            out += char(quint32(data.size()) >> shift);
        const QByteArray typed = QByteArray(type) + data;
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size())));
        out += typed;
        for (int shift = 24; shift >= 0; shift -= 8)
            out += char(crc >> shift);
        return out;
    };
    const QByteArray huge = QByteArray::fromHex("89504e470d0a1a0a") + chunk("IHDR", QByteArray::fromHex("00002710000027100802000000"))
                            + chunk("IDAT", QByteArray::fromHex("789c030000000001")) + chunk("IEND", QByteArray());
    const struct
    {
        QString object;
        QString refusal;
    } refused[] = {
        {QStringLiteral(R"(<OLE name="Ole1" x="0" y="0" w="40" h="40">%1</OLE>)").arg(QString::fromLatin1(notAPicture.toBase64())),
         QStringLiteral("Ảnh của đối tượng \"Ole1\" trong mẫu in không đọc được (không phải ảnh PNG, JPEG, BMP hay ảnh bị hỏng).")},
        {QStringLiteral(R"(<OLE name="Ole2" x="0" y="0" w="40" h="40">%1</OLE>)").arg(QString::fromLatin1(huge.toBase64())),
         QStringLiteral("Ảnh của đối tượng \"Ole2\" trong mẫu in quá lớn: 10000 × 10000 điểm ảnh, quá 50 triệu điểm ảnh mà một ảnh được có.")},
        {QStringLiteral(R"(<Picture name="Out" x="0" y="0" w="40" h="40" file="../outside.png"/>)"),
         QStringLiteral("Ảnh \"../outside.png\" của đối tượng \"Out\" nằm ngoài thư mục của mẫu in: mẫu in chỉ lấy ảnh trong thư mục của nó.")},
        {QStringLiteral(R"(<Picture name="Near" x="0" y="0" w="40" h="40" file="../tpl-private/secret.png"/>)"),
         QStringLiteral("Ảnh \"../tpl-private/secret.png\" của đối tượng \"Near\" nằm ngoài thư mục của mẫu in: mẫu in chỉ lấy "
                        "ảnh trong thư mục của nó.")},
        {QStringLiteral(R"(<Picture name="Abs" x="0" y="0" w="40" h="40" file="%1"/>)").arg(root.filePath(QStringLiteral("outside.png"))),
         QStringLiteral("Ảnh \"%1\" của đối tượng \"Abs\" nằm ngoài thư mục của mẫu in: mẫu in chỉ lấy ảnh trong thư mục của nó.")
             .arg(root.filePath(QStringLiteral("outside.png")))},
        {QStringLiteral(R"(<Picture name="Pipe" x="0" y="0" w="40" h="40" file="pipe.png"/>)"),
         QStringLiteral("Ảnh \"pipe.png\" của đối tượng \"Pipe\" không phải là một tệp ảnh đọc được.")},
    };
    for (const auto &c : refused) {
        load(c.object);
        EXPECT_EQ(Refusal(report), c.refusal);
    }
    // A file that is not there prints nothing, as before.
    load(QStringLiteral(R"(<Picture name="None" x="0" y="0" w="40" h="40" file="missing.png"/>)"));
    EXPECT_EQ(Refusal(report), QString());
    EXPECT_TRUE(report.Prepared().pages.at(0).items.isEmpty());
}

// Pictures of one report share a budget: distinct pictures past it refuse the report, naming the
// picture that passed it (here a budget of 10 MB, and pictures of 4 MB each).
TEST(ReportPictures, DistinctPicturesPastTheBudgetAreRefused)
{
    QTemporaryDir folder;
    rpt::ReportPictures pictures({folder.path()}, qint64(10) << 20);
    for (int i = 0; i < 3; ++i) {
        QImage image(1000, 1000, QImage::Format_RGB32);
        image.fill(QColor(i, 0, 0));
        const QString file = QStringLiteral("p%1.png").arg(i);
        ASSERT_TRUE(image.save(folder.filePath(file)));
        if (i < 2) {
            EXPECT_EQ(pictures.FromFile(file, QSizeF(400, 400), true, QStringLiteral("P%1").arg(i)).size(), QSize(1000, 1000));
            EXPECT_EQ(pictures.FromFile(file, QSizeF(400, 400), true, QStringLiteral("again")).size(), QSize(1000, 1000));
        } else {
            try {
                pictures.FromFile(file, QSizeF(400, 400), true, QStringLiteral("P2"));
                ADD_FAILURE() << "the third picture passed the budget";
            } catch (const qor::Error &e) {
                EXPECT_EQ(e.text(), QStringLiteral("Các ảnh và biểu đồ của mẫu in cần hơn 10 MB bộ nhớ: quá nhiều để in (đến đối tượng \"P2\")."));
            }
        }
    }
}
