#include "reports/engine/core/ReportChartPicture.h"
#include "reports/engine/core/ReportFunctions.h"

#include "platform/core/QorError.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QHash>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QSet>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace rpt {

namespace {

// Room kept between the labels of neighbouring points, in report units.
constexpr double PointLabelGap = 6;

// The n-th repeat of a label as invisible marks: n in binary, a zero-width space for each 0 and
// a zero-width non-joiner for each 1, so that a thousand repeats of one label take ten marks
// each and not a thousand (each mark is laid out as text, again at every layout of the axis).
QString RepeatMarks(int n)
{
    QString marks;
    for (; n > 0; n >>= 1)
        marks.prepend(QChar(n & 1 ? 0x200C : 0x200B));
    return marks;
}

// A category axis keeps one of equal labels: a label met again gets invisible marks, so that
// each point keeps its own place. Every label made is remembered, so each is looked up once.
QStringList Distinct(QStringList labels)
{
    QSet<QString> made;
    QHash<QString, int> repeats;
    made.reserve(labels.size());
    for (QString &label : labels) {
        if (made.contains(label)) {
            int &n = repeats[label];
            QString marked;
            do
                marked = label + RepeatMarks(++n);
            while (made.contains(marked));
            label = marked;
        }
        made.insert(label);
    }
    return labels;
}

// The decimals the value axis writes: none once its figures reach the hundreds, else as many as
// its step between ticks needs (a step of 0.5 writes one).
int ValueAxisDecimals(double low, double high, double step)
{
    if (std::max(std::abs(low), std::abs(high)) >= 100)
        return 0;
    int decimals = 0;
    for (double scaled = step; decimals < 6 && std::abs(scaled - std::round(scaled)) > 1e-6; scaled *= 10)
        ++decimals;
    return decimals;
}

} // namespace

void LabelValueAxis(QCategoryAxis &axis, double low, double high, bool niceNumbers)
{
    for (const QString &label : axis.categoriesLabels())
        axis.remove(label);
    axis.setRange(low, high > low ? high : low + 1);
    if (niceNumbers)
        axis.applyNiceNumbers();
    const int ticks = std::max(2, axis.tickCount());
    const double step = (axis.max() - axis.min()) / (ticks - 1);
    const int decimals = ValueAxisDecimals(axis.min(), axis.max(), step);
    const QString pattern = decimals == 0 ? QStringLiteral("#,##0") : QStringLiteral("#,##0.") + QString(decimals, u'0');
    axis.setStartValue(axis.min());
    for (int i = 0; i < ticks; ++i) {
        const double value = axis.min() + i * step;
        axis.append(FormatFloatPattern(pattern, value), value);
    }
    axis.setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
}

namespace {

// A point's label as it fits room: whole on one line; else wrapped at spaces onto two lines (a
// first word longer than the line cut where the line ends), and only what does not fit the two
// lines elided.
QStringList FittedLabelLines(const QString &label, const QFontMetricsF &metrics, double room)
{
    const QString text = label.simplified();
    if (metrics.horizontalAdvance(text) <= room)
        return {text};
    const QStringList words = text.split(u' ');
    QString first;
    qsizetype used = 0;
    for (; used < words.size(); ++used) {
        const QString longer = first.isEmpty() ? words[used] : first + u' ' + words[used];
        if (metrics.horizontalAdvance(longer) > room)
            break;
        first = longer;
    }
    QString rest = words.mid(used).join(u' ');
    if (first.isEmpty()) {
        qsizetype cut = rest.size() - 1;
        while (cut > 1 && metrics.horizontalAdvance(rest.left(cut)) > room)
            --cut;
        first = rest.left(cut);
        rest = rest.mid(cut);
    }
    return {first, metrics.elidedText(rest, Qt::ElideRight, room)};
}

// The least room in which a label shows whole: on one line, or wrapped at a space onto two.
double WholeLabelRoom(const QString &label, const QFontMetricsF &metrics)
{
    const QStringList words = label.simplified().split(u' ');
    double least = metrics.horizontalAdvance(words.join(u' '));
    for (qsizetype split = 1; split < words.size(); ++split)
        least = std::min(least, std::max(metrics.horizontalAdvance(words.first(split).join(u' ')),
                                         metrics.horizontalAdvance(words.sliced(split).join(u' '))));
    return least;
}

// Every how many points a label is shown. Each point shows its own while every label's first word
// fits its category (the rest wraps or is elided); once one does not, the labels would be cut to
// a letter or two and run into each other, so only every n-th is shown, the first always, with
// room enough between them for the widest whole.
qsizetype LabelStep(const QStringList &labels, const QFontMetricsF &metrics, double category)
{
    double widestWord = 0, widestWhole = 0;
    for (const QString &label : labels) {
        widestWord = std::max(widestWord, metrics.horizontalAdvance(label.simplified().section(u' ', 0, 0)));
        widestWhole = std::max(widestWhole, WholeLabelRoom(label, metrics));
    }
    if (widestWord <= category - PointLabelGap)
        return 1;
    qsizetype step = std::max<qsizetype>(2, qsizetype(std::ceil((widestWhole + PointLabelGap) / category)));
    return std::min(step, labels.size());
}

// A point's label lines as the axis's markup: the two lines of a wrapped label centred on each
// other, as the label is on its point.
QString LabelMarkup(QStringList lines)
{
    for (QString &line : lines)
        line = line.toHtmlEscaped();
    return lines.size() == 1 ? lines[0] : QStringLiteral("<div align=\"center\">%1</div>").arg(lines.join(QStringLiteral("<br>")));
}

// The labels the points show, laid out for the plot's width: every step-th point's (each point's
// while they fit), each as markup within the room to the next shown, and how far the widest
// reaching of them passes the chart's left and right sides.
struct PointLabels
{
    qsizetype step = 1;
    QStringList markup;
    double pastLeft = 0, pastRight = 0;
};

PointLabels LayPointLabels(const QChart &chart, const QFont &font, const QStringList &labels)
{
    PointLabels laid;
    const QFontMetricsF metrics(font);
    const QRectF plot = chart.plotArea();
    const double category = plot.width() / labels.size();
    laid.step = LabelStep(labels, metrics, category);
    const double room = laid.step * category - PointLabelGap;
    for (qsizetype i = 0; i < labels.size(); i += laid.step) {
        const QStringList lines = FittedLabelLines(labels[i], metrics, room);
        double half = PointLabelGap / 2;
        for (const QString &line : lines)
            half = std::max(half, metrics.horizontalAdvance(line) / 2 + PointLabelGap / 2);
        const double centre = plot.left() + (double(i) + 0.5) * category;
        laid.pastLeft = std::max(laid.pastLeft, half - centre);
        laid.pastRight = std::max(laid.pastRight, centre + half - chart.size().width());
        laid.markup << lines.join(u'\n');
    }
    // Equal labels made distinct before they become markup, so that the marks end the last line
    // and do not open a line of their own under a wrapped label.
    laid.markup = Distinct(laid.markup);
    for (QString &label : laid.markup)
        label = LabelMarkup(label.split(u'\n'));
    return laid;
}

// The points' labels put on the axes. Qt's own labels are cut to a share of the plot narrower
// than a category and never wrap, so the axis is given them as they show. While each point has
// its label, the points' axis shows them. Once they are shown every few points, the shown ones go
// on an axis of their own under the points' axis, each on its point: the points' axis draws no
// labels at all once its categories are narrower than two units (three hundred points on a
// page's width).
void ShowPointLabels(QChart &chart, QBarCategoryAxis &axis, const PointLabels &laid, qsizetype points)
{
    axis.setTruncateLabels(false);
    if (laid.step == 1) {
        axis.setCategories(laid.markup);
        return;
    }
    auto *shown = new QCategoryAxis();
    chart.addAxis(shown, Qt::AlignBottom);
    shown->setLabelsFont(axis.labelsFont());
    shown->setLabelsBrush(axis.labelsBrush());
    shown->setTruncateLabels(false);
    shown->setLineVisible(false);
    shown->setGridLineVisible(false);
    shown->setRange(-0.5, double(points) - 0.5);
    shown->setStartValue(-0.5);
    for (qsizetype i = 0; i < laid.markup.size(); ++i)
        shown->append(laid.markup[i], double(i * laid.step));
    shown->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis.setLabelsVisible(false);
}

// The chart lays its axes, labels and legend out when its layout is asked for, as a window
// would before showing it.
void LayOut(QChart &chart)
{
    QCoreApplication::sendPostedEvents(&chart);
    if (chart.layout())
        chart.layout()->activate();
}

Qt::Alignment LegendPlace(const QString &place)
{
    if (place.compare(u"left", Qt::CaseInsensitive) == 0)
        return Qt::AlignLeft;
    if (place.compare(u"top", Qt::CaseInsensitive) == 0)
        return Qt::AlignTop;
    if (place.compare(u"bottom", Qt::CaseInsensitive) == 0)
        return Qt::AlignBottom;
    return Qt::AlignRight;
}

// The colours a series takes when it has none of its own, in the order of the series: those the
// chart's light theme gives its first series. The theme counts bars and lines apart (every bar
// set inside one bar series, each line as a series), so left to it a line beside bars would take
// the first bars' colour; each series is given its own colour by its place instead.
QColor SeriesColour(const ChartSeries &s, size_t place)
{
    static const QColor palette[] = {QColor(0x20, 0x9f, 0xdf), QColor(0x99, 0xca, 0x53), QColor(0xf6, 0xa6, 0x25),
                                     QColor(0x6d, 0x5f, 0xd5), QColor(0xbf, 0x59, 0x3e)};
    return s.color.isValid() ? s.color : palette[place % std::size(palette)];
}

// The colour each bar set was given, for its edge when its bars are narrow (a lit set's brush is
// a gradient, which has no colour of its own).
using BarColours = QHash<const QBarSet *, QColor>;

QBarSet *BarSet(const ChartSeries &s, const QColor &colour, bool threeD, BarColours &colours)
{
    auto *set = new QBarSet(s.title);
    for (double v : s.values)
        set->append(v);
    set->setColor(colour);
    if (threeD)
        set->setBrush(ThreeDBrush(colour));
    colours.insert(set, colour);
    return set;
}

QPieSeries *Pie(const ChartSeries &s)
{
    auto *pie = new QPieSeries();
    pie->setName(s.title);
    for (qsizetype i = 0; i < s.values.size(); ++i) {
        QPieSlice *slice = pie->append(s.labels.value(i), s.values[i]);
        slice->setLabelVisible(s.showMarks);
    }
    return pie;
}

// The series drawn over a category axis of their points and a value axis; the points' labels
// returned, and the colour of each bar set put in colours.
QStringList AddAxisSeries(QChart &chart, const ChartView &view, const std::vector<ChartSeries> &series, BarColours &colours)
{
    QStringList categories;
    qsizetype points = 0;
    for (const ChartSeries &s : series) {
        points = std::max(points, s.values.size());
        if (categories.isEmpty())
            categories = s.labels;
    }
    for (qsizetype i = categories.size(); i < points; ++i)
        categories << QString::number(i + 1);
    auto *axisX = new QBarCategoryAxis();
    axisX->append(Distinct(categories));
    auto *axisY = new QCategoryAxis();
    chart.addAxis(axisX, Qt::AlignBottom);
    chart.addAxis(axisY, Qt::AlignLeft);
    auto *bars = new QBarSeries();
    auto *stacked = new QStackedBarSeries();
    // A bar series joins the chart where its first set stands, so that the legend lists the
    // series in their order, bars and lines alike, and with all its sets at once: a set added to
    // a series on a chart lays every bar of the series out again.
    QList<QBarSet *> barSets, stackedSets;
    for (size_t place = 0; place < series.size(); ++place) {
        const ChartSeries &s = series[place];
        if (s.kind == ChartSeries::Kind::Bar || s.kind == ChartSeries::Kind::StackedBar)
            (s.kind == ChartSeries::Kind::Bar ? barSets : stackedSets) << BarSet(s, SeriesColour(s, place), view.threeD, colours);
    }
    const auto join = [&](QAbstractBarSeries *b, QList<QBarSet *> &sets) {
        if (sets.isEmpty())
            return;
        b->append(sets);
        sets.clear();
        chart.addSeries(b);
    };
    // The value axis holds every point, every stack and nought.
    std::vector<double> up(size_t(points), 0.0), down(size_t(points), 0.0);
    double low = 0, high = 0;
    for (size_t place = 0; place < series.size(); ++place) {
        const ChartSeries &s = series[place];
        const QColor colour = SeriesColour(s, place);
        switch (s.kind) {
        case ChartSeries::Kind::Bar:
            join(bars, barSets);
            break;
        case ChartSeries::Kind::StackedBar:
            join(stacked, stackedSets);
            for (qsizetype i = 0; i < s.values.size(); ++i)
                (s.values[i] >= 0 ? up : down)[size_t(i)] += s.values[i];
            break;
        case ChartSeries::Kind::Line:
        case ChartSeries::Kind::Area: {
            auto *line = new QLineSeries();
            line->setName(s.title);
            for (qsizetype i = 0; i < s.values.size(); ++i)
                line->append(double(i), s.values[i]);
            line->setPointLabelsVisible(s.showMarks);
            QAbstractSeries *added = line;
            if (s.kind == ChartSeries::Kind::Area) {
                auto *area = new QAreaSeries(line);
                area->setName(s.title);
                area->setColor(colour);
                if (view.threeD)
                    area->setBrush(ThreeDBrush(colour));
                added = area;
            } else {
                QPen pen(colour);
                pen.setWidthF(2);
                line->setPen(pen);
            }
            chart.addSeries(added);
            added->attachAxis(axisX);
            added->attachAxis(axisY);
            break;
        }
        case ChartSeries::Kind::Pie: break;
        }
        for (double v : s.values) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    for (size_t i = 0; i < up.size(); ++i) {
        high = std::max(high, up[i]);
        low = std::min(low, down[i]);
    }
    for (QAbstractBarSeries *b : {static_cast<QAbstractBarSeries *>(bars), static_cast<QAbstractBarSeries *>(stacked)}) {
        if (b->count() == 0) {
            delete b;
            continue;
        }
        for (const ChartSeries &s : series)
            if (s.showMarks && (s.kind == ChartSeries::Kind::Bar || s.kind == ChartSeries::Kind::StackedBar))
                b->setLabelsVisible(true);
        b->attachAxis(axisX);
        b->attachAxis(axisY);
    }
    LabelValueAxis(*axisY, low, high);
    return categories;
}

// The theme edges every bar with a white line of one report unit, drawn over the bar's own edges:
// a bar not wider or not taller than the line shows no colour at all (a chart of a few hundred
// points showed its axes and not one bar; a stack of two hundred small parts, blank stacks), and
// one within two lines shows no more colour than white. The bars of a set with such bars are edged
// in their own colour with a line of one device pixel, so that each shows at least a pixel wide
// or tall, as a line, at any size the picture is drawn. Other sets keep the white edge that parts
// their bars from their neighbours.
void EdgeNarrowBars(QChart &chart, const BarColours &colours)
{
    const auto *categories = qobject_cast<QBarCategoryAxis *>(chart.axes(Qt::Horizontal).value(0));
    const auto *values = qobject_cast<QValueAxis *>(chart.axes(Qt::Vertical).value(0));
    if (!categories || categories->count() == 0 || !values || values->max() <= values->min())
        return;
    const double category = chart.plotArea().width() / categories->count();
    const double unitsPerValue = chart.plotArea().height() / (values->max() - values->min());
    for (QAbstractSeries *s : chart.series()) {
        auto *bars = qobject_cast<QAbstractBarSeries *>(s);
        if (!bars || bars->count() == 0)
            continue;
        // The sets of a bar series stand side by side within the bar's width, a stack's on each other.
        const int beside = bars->type() == QAbstractSeries::SeriesTypeBar ? bars->count() : 1;
        const double width = category * bars->barWidth() / beside;
        for (QBarSet *set : bars->barSets()) {
            const QPen edge = set->pen();
            if (edge.style() == Qt::NoPen)
                continue;
            const double least = 2 * edge.widthF();
            bool narrow = width <= least;
            for (int i = 0; i < set->count() && !narrow; ++i)
                narrow = set->at(i) != 0 && std::abs(set->at(i)) * unitsPerValue <= least;
            if (!narrow)
                continue;
            QPen own(colours.value(set, set->color()));
            own.setCosmetic(true);
            set->setPen(own);
        }
    }
}

} // namespace

QBrush ThreeDBrush(const QColor &color)
{
    QLinearGradient shade(0, 0, 1, 0);
    shade.setCoordinateMode(QGradient::ObjectMode);
    shade.setColorAt(0, color.lighter(150));
    shade.setColorAt(0.45, color);
    shade.setColorAt(1, color.darker(170));
    return QBrush(shade);
}

void CheckChartBounds(const ChartView &view, const std::vector<ChartSeries> &series)
{
    if (series.size() > size_t(MaxChartSeries))
        throw qor::Error(QStringLiteral("Biểu đồ \"%1\" có %2 dãy số, quá %3 dãy mà một biểu đồ vẽ được.")
                             .arg(view.name, QString::number(series.size()), QString::number(MaxChartSeries)));
    for (const ChartSeries &s : series) {
        if (s.values.size() > MaxChartPoints)
            throw qor::Error(QStringLiteral("Biểu đồ \"%1\" có %2 điểm ở dãy \"%3\", quá %4 điểm mà một biểu đồ vẽ được.")
                                 .arg(view.name, QString::number(s.values.size()), s.title, QString::number(MaxChartPoints)));
        for (double v : s.values)
            if (!(std::abs(v) <= MaxChartValue))
                throw qor::Error(QStringLiteral("Biểu đồ \"%1\" có giá trị %2 ở dãy \"%3\", ngoài khoảng ±%4 mà một biểu đồ vẽ được.")
                                     .arg(view.name, QString::number(v), s.title, FormatFloatPattern(QStringLiteral("#,##0"), MaxChartValue)));
    }
}

ChartPicture::ChartPicture(const ChartView &view, const std::vector<ChartSeries> &series, const QSizeF &size)
    : m_chart(new QChart()), m_size(size)
{
    CheckChartBounds(view, series);
    m_scene.addItem(m_chart);
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->setBackgroundRoundness(0);
    m_chart->setMargins(QMargins(2, 2, 2, 2));
    m_chart->resize(size);
    m_chart->setTitle(view.title);
    QFont titleFont(QStringLiteral("DejaVu Sans"), 10, QFont::Bold);
    m_chart->setTitleFont(titleFont);
    const auto pie = std::find_if(series.begin(), series.end(), [](const ChartSeries &s) { return s.kind == ChartSeries::Kind::Pie; });
    QStringList points;
    BarColours barColours;
    if (pie != series.end())
        m_chart->addSeries(Pie(*pie));
    else if (!series.empty())
        points = AddAxisSeries(*m_chart, view, series, barColours);
    if (view.legend.compare(u"none", Qt::CaseInsensitive) == 0)
        m_chart->legend()->hide();
    else
        m_chart->legend()->setAlignment(LegendPlace(view.legend));
    LayOut(*m_chart);
    if (auto *axis = qobject_cast<QBarCategoryAxis *>(m_chart->axes(Qt::Horizontal).value(0))) {
        if (!points.isEmpty()) {
            PointLabels laid = LayPointLabels(*m_chart, axis->labelsFont(), points);
            // A label shown wider than its point's category may reach past the chart's side,
            // where the picture ends: the plot gives way by as much.
            if (laid.pastLeft > 0 || laid.pastRight > 0) {
                m_chart->setMargins(m_chart->margins() + QMargins(int(std::ceil(laid.pastLeft)), 0, int(std::ceil(laid.pastRight)), 0));
                LayOut(*m_chart);
                laid = LayPointLabels(*m_chart, axis->labelsFont(), points);
            }
            ShowPointLabels(*m_chart, *axis, laid, points.size());
        }
        LayOut(*m_chart);
        EdgeNarrowBars(*m_chart, barColours);
    }
}

QImage ChartPicture::Draw(double pixelsPerUnit) const
{
    const QSize pixels(std::max(1, qRound(m_size.width() * pixelsPerUnit)), std::max(1, qRound(m_size.height() * pixelsPerUnit)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    m_scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)), m_chart->sceneBoundingRect());
    return image;
}

QImage DrawChartPicture(const ChartView &view, const std::vector<ChartSeries> &series, const QSizeF &size,
                        double pixelsPerUnit)
{
    return ChartPicture(view, series, size).Draw(pixelsPerUnit);
}

} // namespace rpt
