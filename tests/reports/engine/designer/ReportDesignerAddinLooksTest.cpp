// The designer draws each add-in object as it prints: the items of the scene painted into
// images and checked by their pixels, beside the printed report's own items and the chart's own
// picture.
#include "reports/engine/designer/DesignerAddinLooks.h"
#include "reports/engine/designer/DesignerItems.h"
#include "reports/engine/designer/DesignerScene.h"

#include "platform/dac/DataSet.h"
#include "reports/engine/core/ReportAddinModel.h"
#include "reports/engine/core/ReportChartPicture.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rpt::design;

namespace {

// One title band of add-in objects, in this order: a gradient, a bound check box, a check box
// without an expression, rich text with a field, a line chart, a cross table.
const QByteArray AddinsTemplate = R"(<QorReport version="1">
  <Page name="Page1" width="210" height="297" margins="10,10,10,10">
    <Band kind="ReportTitle" name="ReportTitle1" height="300">
      <Gradient name="grad" x="8" y="8" w="160" h="40" beginColor="#ff0000" endColor="#0000ff"/>
      <CheckBox name="boxBound" x="200" y="8" w="24" h="24" expression="frxItems.&quot;QTY&quot; &gt; 0"/>
      <CheckBox name="boxFree" x="240" y="8" w="24" h="24"/>
      <RichText name="rich" x="8" y="60" w="240" h="40"><p><b>Khách:</b> [frxItems."NAME"]</p></RichText>
      <Chart name="chart" x="8" y="110" w="300" h="180" dataset="frxItems" labelField="NAME" title="Doanh số">
        <Series kind="line" field="QTY" title="Số lượng"/>
      </Chart>
      <CrossTab name="cross" x="320" y="8" w="300" h="40" dataset="frxItems" rowField="NAME" columnField="UNIT"
                cellField="QTY" corner="Hàng"/>
    </Band>
  </Page>
</QorReport>
)";

enum AddinIndex { Grad, BoxBound, BoxFree, Rich, Chart, Cross };

// Within 3 of each channel.
bool NearColour(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
}

int DarkPixelsIn(const QImage &image, const QRect &area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += QColor(image.pixel(x, y)).lightness() < 128 ? 1 : 0;
    return dark;
}

class AddinLooksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("ADDINS.fr3"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(AddinsTemplate);
        file.close();
        items.AddField(QStringLiteral("NAME"), dac::FieldType::String);
        items.AddField(QStringLiteral("UNIT"), dac::FieldType::String);
        items.AddField(QStringLiteral("QTY"), dac::FieldType::Decimal);
        items.AppendRow({QStringLiteral("Gạo"), QStringLiteral("kg"), QStringLiteral("2.500")});
        items.SetActive(true);
        slot = {QStringLiteral("frxItems"), &items};
        run.LoadFromFile(path);
        run.AddDataSet(&slot);
        document = std::make_unique<Document>(path, &run);
        scene = std::make_unique<Scene>(*document);
    }

    ObjectItem &ItemAt(int index)
    {
        ObjectItem *item = scene->ItemOf(Ref{0, 0, index});
        EXPECT_NE(item, nullptr) << index;
        return *item;
    }

    const rpt::ReportObject &ObjectAt(int index) { return *document->ObjectAt(Ref{0, 0, index}); }

    // The item painted alone on white at one pixel a report unit, as the view draws it at 100 %,
    // with room to spare below it.
    QImage Painted(int index, int roomBelow = 0)
    {
        ObjectItem &item = ItemAt(index);
        QImage image(item.rect().size().toSize() + QSize(0, roomBelow), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionGraphicsItem option;
        item.paint(&painter, &option, nullptr);
        return image;
    }

    // A change made as the inspector makes it; the scene is drawn again once the change is over.
    void Change(int index, const std::function<void(rpt::ReportObject &)> &edit)
    {
        ASSERT_TRUE(document->Apply(QStringLiteral("Sửa"), [&](rpt::Report &) { edit(*document->ObjectAt(Ref{0, 0, index})); }));
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    QString path;
    dac::DataSet items;
    rpt::ReportDataSet slot;
    rpt::Report run;
    std::unique_ptr<Document> document;
    std::unique_ptr<Scene> scene;
};

} // namespace

TEST_F(AddinLooksTest, TheGradientRunsFromItsFirstColourToItsLastAndFollowsAChange)
{
    // 160 × 40 across: the first column is the first colour, the last the last.
    QImage image = Painted(Grad);
    ASSERT_EQ(image.size(), QSize(160, 40));
    EXPECT_TRUE(NearColour(image.pixelColor(0, 20), QColor(0xff, 0, 0))) << image.pixelColor(0, 20).name().toStdString();
    EXPECT_TRUE(NearColour(image.pixelColor(159, 20), QColor(0, 0, 0xff))) << image.pixelColor(159, 20).name().toStdString();
    EXPECT_TRUE(NearColour(image.pixelColor(0, 0), QColor(0xff, 0, 0))) << "from the object's own corner";

    Change(Grad, [](rpt::ReportObject &o) { static_cast<rpt::GradientView &>(o).beginColor = QColor(0, 0x80, 0); });
    image = Painted(Grad);
    EXPECT_TRUE(NearColour(image.pixelColor(0, 20), QColor(0, 0x80, 0))) << image.pixelColor(0, 20).name().toStdString();

    // Turned down the object: the top row is the first colour, the bottom row the last.
    Change(Grad, [](rpt::ReportObject &o) {
        static_cast<rpt::GradientView &>(o).direction = rpt::GradientView::Direction::Vertical;
    });
    image = Painted(Grad);
    EXPECT_TRUE(NearColour(image.pixelColor(80, 0), QColor(0, 0x80, 0))) << image.pixelColor(80, 0).name().toStdString();
    EXPECT_TRUE(NearColour(image.pixelColor(80, 39), QColor(0, 0, 0xff))) << image.pixelColor(80, 39).name().toStdString();
}

TEST_F(AddinLooksTest, ABoundCheckBoxShowsItsTickAndOneWithoutAnExpressionNone)
{
    // Inside the 24 × 24 frame, 3 units clear of it: the tick's strokes, or white.
    const QRect inside(3, 3, 18, 18);
    const QImage bound = Painted(BoxBound);
    const QImage free = Painted(BoxFree);
    EXPECT_GT(DarkPixelsIn(bound, inside), 20);
    EXPECT_EQ(DarkPixelsIn(free, inside), 0);
    // Both framed, as printed.
    EXPECT_GT(DarkPixelsIn(free, QRect(0, 12, 2, 1)), 0);

    // The tick in its own colour.
    Change(BoxBound, [](rpt::ReportObject &o) { static_cast<rpt::CheckBoxView &>(o).color = QColor(0xd0, 0, 0); });
    const QImage red = Painted(BoxBound);
    int reddish = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            reddish += QColor(red.pixel(x, y)).red() > 150 && QColor(red.pixel(x, y)).green() < 100 ? 1 : 0;
    EXPECT_GT(reddish, 10);
}

TEST_F(AddinLooksTest, RichTextIsLaidOutAsPrintedWithItsFieldAsWritten)
{
    run.PrepareReport();
    ASSERT_EQ(run.Prepared().pages.size(), 1);
    const rpt::PreparedPage &page = run.Prepared().pages.front();
    // The band starts at the top margin and the objects at the left one: 10 mm each.
    const QPointF richOnPage(10 * rpt::UnitsPerMm + 8, 10 * rpt::UnitsPerMm + 60);
    const auto printedRun = [&](const QString &text) -> const rpt::PreparedItem * {
        for (const rpt::PreparedItem &item : page.items)
            if (item.text == text)
                return &item;
        return nullptr;
    };

    const rpt::PreparedPage look = PrintedLook(ObjectAt(Rich));
    ASSERT_EQ(look.items.size(), 2);
    EXPECT_EQ(look.items[0].text, QStringLiteral("Khách:"));
    EXPECT_EQ(look.items[1].text, QStringLiteral("[frxItems.\"NAME\"]")) << "shown as written, as a memo shows it";
    // The word the field does not change stands where the print puts it, in the print's look.
    const rpt::PreparedItem *printed = printedRun(QStringLiteral("Khách:"));
    ASSERT_NE(printed, nullptr);
    EXPECT_EQ(look.items[0].rect.translated(richOnPage), printed->rect);
    EXPECT_TRUE(*look.items[0].style == *printed->style);
    EXPECT_TRUE(look.items[0].style->bold);
    const rpt::PreparedItem *value = printedRun(QStringLiteral("Gạo"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(look.items[1].rect.topLeft() + richOnPage, value->rect.topLeft());

    // Painted: dark text on the first line (9 points is 12 units high), none below it.
    const QImage image = Painted(Rich);
    EXPECT_GT(DarkPixelsIn(image, QRect(0, 0, 240, 14)), 40);
    EXPECT_EQ(DarkPixelsIn(image, QRect(0, 20, 240, 20)), 0);
    EXPECT_GT(DarkPixelsIn(image, QRect(60, 0, 180, 14)), 20) << "the field's text after the bold word";
}

TEST_F(AddinLooksTest, TheChartIsItsOwnPictureOverPlaceholderPoints)
{
    const auto &chart = static_cast<const rpt::ChartView &>(ObjectAt(Chart));
    // Three points, A, B and C worth 1, 2 and 3, for each series in its own kind.
    std::vector<rpt::ChartSeries> series = chart.series;
    ASSERT_EQ(series.size(), 1u);
    series[0].values = {1, 2, 3};
    series[0].labels = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // The page draws charts at 3 pixels a unit (288 to the inch), scaled onto the object.
    QImage expected(300, 180, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.drawImage(QRectF(0, 0, 300, 180), rpt::DrawChartPicture(chart, series, QSizeF(300, 180), 3));
    }
    const QImage painted = Painted(Chart);
    EXPECT_TRUE(painted == expected);

    // A move keeps the picture made; a new title makes another.
    const qint64 made = PrintedLook(ObjectAt(Chart)).items.front().image.cacheKey();
    Change(Chart, [](rpt::ReportObject &o) { o.bounds.translate(40, 4); });
    EXPECT_EQ(PrintedLook(ObjectAt(Chart)).items.front().image.cacheKey(), made);
    EXPECT_TRUE(Painted(Chart) == expected);
    Change(Chart, [](rpt::ReportObject &o) { static_cast<rpt::ChartView &>(o).title = QStringLiteral("Sản lượng"); });
    EXPECT_NE(PrintedLook(ObjectAt(Chart)).items.front().image.cacheKey(), made);
    EXPECT_FALSE(Painted(Chart) == expected);
}

TEST_F(AddinLooksTest, TheCrossTableShowsItsCaptionsAndASampleCell)
{
    const rpt::PreparedPage look = PrintedLook(ObjectAt(Cross));
    // Rows of 18 units: the heading (corner, the column field, the total), the row field's row
    // with the sample figure and its total, the totals' row.
    QList<QStringList> rows(3);
    for (const rpt::PreparedItem &item : look.items)
        rows[int(item.rect.top() / 18)] << item.text;
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("Hàng"), QStringLiteral("UNIT"), QStringLiteral("Tổng")}));
    EXPECT_EQ(rows[1], (QStringList{QStringLiteral("NAME"), QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(rows[2], (QStringList{QStringLiteral("Tổng"), QStringLiteral("1"), QStringLiteral("1")}));
    // The name column is 100 units wide, the cells 80: "UNIT" heads the column from 100 on.
    EXPECT_EQ(look.items[1].rect, QRectF(100, 0, 80, 18));

    // Painted within the object, 300 × 40: two rows and most of the third; its foot and the
    // 20 units below the object stay white, as the designer keeps every object to its frame.
    const QImage image = Painted(Cross, 20);
    EXPECT_GT(DarkPixelsIn(image, QRect(0, 0, 260, 40)), 100);
    EXPECT_EQ(DarkPixelsIn(image, QRect(0, 42, 300, 18)), 0);
}
