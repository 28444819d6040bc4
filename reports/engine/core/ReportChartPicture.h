#pragma once
// A chart view's picture: its series drawn by Qt Charts over the labels of their points.
#include "reports/engine/core/ReportAddinModel.h"

#include <QBrush>
#include <QImage>

namespace rpt {

// The chart at size report units, pixelsPerUnit pixels to the unit. The series carry their
// values and labels; a series of a kind the others cannot share axes with (a pie beside bars)
// is drawn alone: the first pie when there is one, else the rest.
QImage DrawChartPicture(const ChartView &chart, const std::vector<ChartSeries> &series, const QSizeF &size,
                        double pixelsPerUnit);

// The brush that gives bars and areas of the colour a lit, rounded look: light on the left,
// darker on the right.
QBrush ThreeDBrush(const QColor &color);

} // namespace rpt
