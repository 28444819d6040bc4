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

// Each point's label as the axes show it: its lines, the axis's markup read as a reader sees it;
// no lines where a point shows no label.
std::vector<QStringList> PointLabelLinesOf(const rpt::ChartPicture &picture)
{
    const QList<QAbstractAxis *> axes = picture.Chart().axes(Qt::Horizontal);
    auto *points = qobject_cast<QBarCategoryAxis *>(axes.value(0));
    if (!points)
        return {};
    const auto lines = [](const QString &label) {
        QTextDocument markup;
        markup.setHtml(label);
        return markup.toPlainText().remove(QChar(0x200B)).remove(QChar(0x200C)).split(u'\n');
    };
    std::vector<QStringList> shown(size_t(points->count()));
    if (points->labelsVisible())
        for (qsizetype i = 0; i < points->count(); ++i)
            shown[size_t(i)] = lines(points->at(i));
    else if (auto *every = qobject_cast<QCategoryAxis *>(axes.value(1)))
        for (const QString &label : every->categoriesLabels())
            shown.at(size_t(qRound(every->endValue(label)))) = lines(label);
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

// Labels that cannot each have their category's width are shown every n-th point, the first
// always, n the fewest points whose width holds the widest label whole (on two lines at most)
// and the gap of 6 between labels; the points between keep a place but no text. The plot is the
// chart's width less 48.5625 (the value axis's labels and the margins): 551.4375 at 600, 559.4375
// at 608. At the axis font "H288" is 31.8906 wide (every code alike: the digits are of one width)
// and "Ngày" 31.0156, so "Ngày 31" needs 31.0156 on two lines.
TEST(ReportChartPicture, LabelsTooManyForTheAxisAreShownEveryFewPointsWhole)
{
    const struct
    {
        const char *what;
        int points;
        QString (*label)(int);
        double width;
        int step;
        double gaveWay = 0;   // how much narrower the plot is for the labels at its ends
    } cases[] = {
        // Category 559.4375 / 288 = 1.9425; (31.8906 + 6) / 1.9425 = 19.51, so every 20th: H001,
        // H021, …, H281 (15 labels), each on one line in 20 × 1.9425 − 6 = 32.85.
        {"288 goods by code", 288, [](int i) { return QStringLiteral("H%1").arg(i, 3, 10, QChar(u'0')); }, 608, 20},
        // The same for 288 points of one name: each shown one keeps it.
        {"288 points of one code", 288, [](int) { return QStringLiteral("H288"); }, 608, 20},
        // Category 551.4375 / 31 = 17.79: "Ngày" (31.0156 + 6 = 37.02) is cut in it; 37.02 / 17.79
        // = 2.08, so every 3rd: days 1, 4, …, 31.
        {"31 days", 31, [](int i) { return QStringLiteral("Ngày %1").arg(i); }, 600, 3},
        // Category 551.4375 / 16 = 34.46: "Ngày" is narrower, but not with the gap (37.02): every
        // 2nd (37.02 / 34.46 = 1.07).
        {"16 days", 16, [](int i) { return QStringLiteral("Ngày %1").arg(i); }, 600, 2},
        // Category 551.4375 / 12 = 45.95: "Ngày" fits (37.02), so each day keeps its label
        // (wrapped as before where one line is too short).
        // Category 551.4375 / 22 = 25.07: "Nước" is cut in it; the name needs 65.0156 on two lines
        // ("Nước mắm" over "Phú Quốc", 57.1875), (65.0156 + 6) / 25.07 = 2.83, so every 3rd: 0, 3,
        // …, 21, the last point. Its centre, 37.0625 + 21.5 × 25.07 = 576.0, and half the label
        // and gap, 65.0156 / 2 + 3 = 35.51, reach 611.5, past the chart's 600 by 11.5: the plot
        // gives way by 12 (539.4375: category 24.52, still every 3rd, (65.0156 + 6) / 24.52 = 2.90;
        // the last reaches 37.0625 + 21.5 × 24.52 + 35.51 = 599.75).
        {"22 of a long name", 22, [](int) { return FishSauce; }, 600, 3, 12},
        {"12 days", 12, [](int i) { return QStringLiteral("Ngày %1").arg(i); }, 600, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList labels;
        for (int i = 1; i <= c.points; ++i)
            labels << c.label(i);
        const auto picture = BarChartPicture(labels, QList<double>(c.points, 1.0), c.width);
        const QFontMetricsF metrics(qobject_cast<const QBarCategoryAxis *>(picture->Chart().axes(Qt::Horizontal).value(0))->labelsFont());
        ASSERT_NEAR(PlotWidthOf(*picture), c.width - 48.5625 - c.gaveWay, 0.01) << "the plot's width worked out above";
        ASSERT_NEAR(metrics.horizontalAdvance(QStringLiteral("H288")), 31.8906, 0.01) << "the label widths worked out above";
        ASSERT_NEAR(metrics.horizontalAdvance(QStringLiteral("Ngày")), 31.0156, 0.01) << "the label widths worked out above";
        ASSERT_NEAR(metrics.horizontalAdvance(QStringLiteral("Nước mắm")), 65.0156, 0.01) << "the label widths worked out above";
        const std::vector<QStringList> shown = PointLabelLinesOf(*picture);
        ASSERT_EQ(shown.size(), size_t(c.points)) << "every point keeps its place";
        for (int i = 0; i < c.points; ++i)
            EXPECT_EQ(shown[size_t(i)].join(u' '), i % c.step == 0 ? labels[i] : QString()) << "point " << i + 1;
    }
}
