#include "reports/engine/core/ReportChartPicture.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>

namespace rpt {

namespace {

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

QBarSet *BarSet(const ChartSeries &s, bool threeD)
{
    auto *set = new QBarSet(s.title);
    for (double v : s.values)
        set->append(v);
    if (s.color.isValid())
        set->setColor(s.color);
    if (threeD)
        set->setBrush(ThreeDBrush(s.color.isValid() ? s.color : QColor(0x20, 0x9f, 0xdf)));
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

void AddAxisSeries(QChart &chart, const ChartView &view, const std::vector<ChartSeries> &series)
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
    // A category axis keeps one of equal labels: a label met again gets invisible marks, so that
    // each point keeps its own place.
    for (qsizetype i = 1; i < categories.size(); ++i)
        while (categories.mid(0, i).contains(categories[i]))
            categories[i] += QChar(0x200B);
    auto *axisX = new QBarCategoryAxis();
    axisX->append(categories);
    auto *axisY = new QValueAxis();
    chart.addAxis(axisX, Qt::AlignBottom);
    chart.addAxis(axisY, Qt::AlignLeft);
    auto *bars = new QBarSeries();
    auto *stacked = new QStackedBarSeries();
    // The value axis holds every point, every stack and nought.
    std::vector<double> up(size_t(points), 0.0), down(size_t(points), 0.0);
    double low = 0, high = 0;
    for (const ChartSeries &s : series) {
        switch (s.kind) {
        case ChartSeries::Kind::Bar: bars->append(BarSet(s, view.threeD)); break;
        case ChartSeries::Kind::StackedBar:
            stacked->append(BarSet(s, view.threeD));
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
                if (s.color.isValid())
                    area->setColor(s.color);
                if (view.threeD)
                    area->setBrush(ThreeDBrush(s.color.isValid() ? s.color : QColor(0x20, 0x9f, 0xdf)));
                added = area;
            } else {
                QPen pen(s.color.isValid() ? s.color : QColor(0x20, 0x9f, 0xdf));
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
        chart.addSeries(b);
        b->attachAxis(axisX);
        b->attachAxis(axisY);
    }
    axisY->setRange(low, high > low ? high : low + 1);
    axisY->applyNiceNumbers();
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

QImage DrawChartPicture(const ChartView &view, const std::vector<ChartSeries> &series, const QSizeF &size,
                        double pixelsPerUnit)
{
    const QSize pixels(std::max(1, qRound(size.width() * pixelsPerUnit)), std::max(1, qRound(size.height() * pixelsPerUnit)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QGraphicsScene scene;
    auto *chart = new QChart();   // the scene's from here on
    scene.addItem(chart);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->resize(size);
    chart->setTitle(view.title);
    QFont titleFont(QStringLiteral("DejaVu Sans"), 10, QFont::Bold);
    chart->setTitleFont(titleFont);
    const auto pie = std::find_if(series.begin(), series.end(), [](const ChartSeries &s) { return s.kind == ChartSeries::Kind::Pie; });
    if (pie != series.end())
        chart->addSeries(Pie(*pie));
    else if (!series.empty())
        AddAxisSeries(*chart, view, series);
    if (view.legend.compare(u"none", Qt::CaseInsensitive) == 0)
        chart->legend()->hide();
    else
        chart->legend()->setAlignment(LegendPlace(view.legend));
    // The chart lays its axes, labels and legend out when its layout is asked for, as a window
    // would before showing it.
    QCoreApplication::sendPostedEvents(chart);
    if (chart->layout())
        chart->layout()->activate();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)), chart->sceneBoundingRect());
    return image;
}

} // namespace rpt
