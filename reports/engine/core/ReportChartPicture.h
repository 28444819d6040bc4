#pragma once
// A chart view's picture: its series drawn by Qt Charts over the labels of their points.
#include "reports/engine/core/ReportAddinModel.h"

#include <QBrush>
#include <QGraphicsScene>
#include <QImage>

class QChart;

namespace rpt {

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
