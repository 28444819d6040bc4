#pragma once
// A chart view's picture: its series drawn by Qt Charts over the labels of their points.
#include "reports/engine/core/ReportAddinModel.h"

#include <QBrush>
#include <QGraphicsScene>
#include <QImage>

class QCategoryAxis;
class QChart;

namespace rpt {

// What one chart draws: more series or more points in a series refuse the chart with a message
// naming it (a label a point and a legend line a series: more could not be read).
constexpr int MaxChartSeries = 200;
constexpr qsizetype MaxChartPoints = 2000;
// The largest value an axis shows (beyond it the axis' steps lose their digits): a thousand
// million million.
constexpr double MaxChartValue = 1e15;

// Throws qor::Error naming the chart when it has more series or points than it draws.
void CheckChartBounds(const ChartView &view, const std::vector<ChartSeries> &series);

// The value axis labelled at its ticks from low to high (made nice round numbers unless asked
// not to) as the report's number columns write amounts: thousands grouped with the program's
// separator. Qt's own value labels go through a printf format, which cannot group, so the ticks
// are categories ending on their values.
void LabelValueAxis(QCategoryAxis &axis, double low, double high, bool niceNumbers = true);

// The chart at size report units, laid out as it prints: the value axis labelled at its ticks
// as the report writes amounts, each point's label within its own category (on two lines when
// one is too short). Kept whole so that what it shows can be read back.
class ChartPicture
{
public:
    ChartPicture(const ChartView &chart, const std::vector<ChartSeries> &series, const QSizeF &size);
    const QChart &Chart() const { return *m_chart; }
    // The picture at pixelsPerUnit pixels to the report unit, on white.
    QImage Draw(double pixelsPerUnit) const;

private:
    mutable QGraphicsScene m_scene;   // owns the chart
    QChart *m_chart;
    QSizeF m_size;
};

// The chart at size report units, pixelsPerUnit pixels to the unit. The series carry their
// values and labels; a series of a kind the others cannot share axes with (a pie beside bars)
// is drawn alone: the first pie when there is one, else the rest.
QImage DrawChartPicture(const ChartView &chart, const std::vector<ChartSeries> &series, const QSizeF &size,
                        double pixelsPerUnit);

// The brush that gives bars and areas of the colour a lit, rounded look: light on the left,
// darker on the right.
QBrush ThreeDBrush(const QColor &color);

} // namespace rpt
