// A printed chart's axes read back from the chart it lays out: amounts on the value axis written as
// the report's number columns write them, and the points' names whole wherever their category
// has room for them.
#include "reports/engine/core/ReportChartPicture.h"

#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QLegend>
#include <QLegendMarker>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// A bar chart of one series with the given labels and values, laid out at width × height.
std::unique_ptr<rpt::ChartPicture> BarChartPicture(const QStringList &labels, const QList<double> &values,
                                                  double width = 600, double height = 235)
{
    rpt::ChartView view;
    view.title = QStringLiteral("Doanh số theo mặt hàng (đồng)");
    view.legend = QStringLiteral("none");
    rpt::ChartSeries bars;
    bars.values = values;
    bars.labels = labels;
    return std::make_unique<rpt::ChartPicture>(view, std::vector<rpt::ChartSeries>{bars}, QSizeF(width, height));
}

QStringList ValueAxisLabelsOf(const rpt::ChartPicture &picture)
{
    auto *axis = qobject_cast<QCategoryAxis *>(picture.Chart().axes(Qt::Vertical).value(0));
    return axis ? axis->categoriesLabels() : QStringList{QStringLiteral("(no category axis)")};
}

// Each point's label as the axis shows it: its lines, the axis's markup read as a reader sees it.
std::vector<QStringList> PointLabelLinesOf(const rpt::ChartPicture &picture)
{
    std::vector<QStringList> shown;
    auto *axis = qobject_cast<QBarCategoryAxis *>(picture.Chart().axes(Qt::Horizontal).value(0));
    if (!axis)
        return shown;
    for (const QString &label : axis->categories()) {
        QTextDocument markup;
        markup.setHtml(label);
        shown.push_back(markup.toPlainText().remove(QChar(0x200B)).split(u'\n'));
    }
    return shown;
}

double PlotWidthOf(const rpt::ChartPicture &picture)
{
    return picture.Chart().plotArea().width();
}

const QString FishSauce = QStringLiteral("Nước mắm Phú Quốc");

} // namespace

// The ticks stay Qt's nice numbers; their labels group thousands with "," and write decimals only
// where the step between ticks needs them.
TEST(ReportChartPicture, ValueAxisLabelsAreGroupedAtNiceTicks)
{
    const struct
    {
        const char *what;
        QList<double> values;
        QStringList expected;
    } cases[] = {
        // 0 to 225,000: a range of 500,000 (2.25 rounded up to 5 × 10^5) over 4 steps is 125,000,
        // rounded to 100,000; ticks 0 to ceil(2.25) × 100,000 = 300,000.
        {"the sale's three goods", {200000, 225000, 200000}, {"0", "100,000", "200,000", "300,000"}},
        // 0 to 1,234,567: range 2,000,000, step 500,000, top ceil(2.47) × 500,000 = 1,500,000.
        {"millions", {1234567, 300000}, {"0", "500,000", "1,000,000", "1,500,000"}},
        // 0 to 1.5: range 2, step 0.5, top ceil(3) × 0.5 = 1.5: one decimal for the half steps.
        {"a small range", {1.5, 0.5}, {"0.0", "0.5", "1.0", "1.5"}},
        // 0 to 80: range 100, step 25 rounded to 20, top 4 × 20 = 80: whole steps, no decimals.
        {"whole steps under a hundred", {40, 80}, {"0", "20", "40", "60", "80"}},
        // -150 to 300: range 500, step 125 rounded to 100, floor(-1.5) = -2 to ceil(3) = 3.
        {"a loss", {-150, 300}, {"-200", "-100", "0", "100", "200", "300"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList labels;
        for (qsizetype i = 0; i < c.values.size(); ++i)
            labels << QStringLiteral("H%1").arg(i + 1);
        EXPECT_EQ(ValueAxisLabelsOf(*BarChartPicture(labels, c.values)), c.expected);
    }
}

// At the printed sale's size (600 × 235, three goods), "Nước mắm Phú Quốc" has a third of the plot
// and shows whole; with six goods it no longer fits one line and wraps to two, nothing cut.
TEST(ReportChartPicture, PointLabelsUseTheirCategoryBeforeWrapping)
{
    const QList<double> amounts{200000, 225000, 200000};
    const auto sale = BarChartPicture({QStringLiteral("Gạo ST25"), FishSauce, QStringLiteral("Đường cát trắng")}, amounts);
    const std::vector<QStringList> shown = PointLabelLinesOf(*sale);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], QStringList{QStringLiteral("Gạo ST25")});
    EXPECT_EQ(shown[1], QStringList{FishSauce});
    EXPECT_EQ(shown[2], QStringList{QStringLiteral("Đường cát trắng")});

    const QStringList six{QStringLiteral("Gạo ST25"), FishSauce, QStringLiteral("Đường"), QStringLiteral("Muối"),
                          QStringLiteral("Bột ngọt"), QStringLiteral("Dầu ăn")};
    const auto narrow = BarChartPicture(six, {1, 2, 3, 4, 5, 6});
    const QFontMetricsF metrics(qobject_cast<const QBarCategoryAxis *>(narrow->Chart().axes(Qt::Horizontal).value(0))->labelsFont());
    const double category = PlotWidthOf(*narrow) / 6;
    ASSERT_GT(metrics.horizontalAdvance(FishSauce), category) << "the name must be wider than its category here";
    const QStringList lines = PointLabelLinesOf(*narrow).at(1);
    ASSERT_EQ(lines.size(), 2) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines.join(u' '), FishSauce);
    for (const QString &line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), category) << line.toStdString();
}

// A name that two lines cannot hold is cut at the end of the second, ending in "…"; markup
// characters in a name show as typed.
TEST(ReportChartPicture, OnlyWhatDoesNotFitTwoLinesIsElided)
{
    const QString longName = QStringLiteral("Nước mắm Phú Quốc loại đặc biệt 40 độ đạm chai thủy tinh 500 ml hộp quà tặng Tết");
    const QString marked = QStringLiteral("Bia & nước <ngọt>");
    const auto picture = BarChartPicture({longName, marked, QStringLiteral("Muối")}, {1, 2, 3});
    const std::vector<QStringList> shown = PointLabelLinesOf(*picture);
    ASSERT_EQ(shown.size(), 3u);
    const QStringList lines = shown[0];
    ASSERT_EQ(lines.size(), 2) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026))) << lines[1].toStdString();
    QString kept = lines.join(u' ');
    kept.chop(1);
    EXPECT_TRUE(longName.startsWith(kept)) << kept.toStdString();
    EXPECT_GT(kept.size(), FishSauce.size()) << "the second line is used before cutting";
    EXPECT_EQ(shown[1], QStringList{marked});
}

// Series without their own colour take the next colour each, bars and lines alike, and the legend
// lists them in their order; a series given a colour keeps it.
TEST(ReportChartPicture, EachSeriesHasItsOwnColourAndPlaceInTheLegend)
{
    rpt::ChartView view;
    view.title = QStringLiteral("Doanh thu theo hàng");
    rpt::ChartSeries amount, quantity, discount;
    amount.title = QStringLiteral("AMOUNT");
    amount.values = {1, 2, 3};
    quantity.title = QStringLiteral("QTY");
    quantity.kind = rpt::ChartSeries::Kind::Line;
    quantity.values = {1, 2, 3};
    discount.title = QStringLiteral("Giảm giá");
    discount.kind = rpt::ChartSeries::Kind::Line;
    discount.color = QColor(Qt::red);
    discount.values = {3, 2, 1};
    const rpt::ChartPicture picture(view, {quantity, amount, discount}, QSizeF(400, 240));
    QStringList names;
    QList<QColor> colours;
    for (QLegendMarker *marker : picture.Chart().legend()->markers()) {
        names << marker->label();
        colours << marker->brush().color();
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("QTY"), QStringLiteral("AMOUNT"), QStringLiteral("Giảm giá")}));
    // The line first, then the bars: the theme's first two colours in that order; then the series' own.
    EXPECT_EQ(colours, (QList<QColor>{QColor(0x20, 0x9f, 0xdf), QColor(0x99, 0xca, 0x53), QColor(Qt::red)}));
}
