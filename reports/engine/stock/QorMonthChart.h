#pragma once
// The bar chart of a by-month report: one bar a day of the month, its height the day's value
// against the month's largest, the day's number under it. The picture is a PNG, as a picture
// object of a template takes it from a variable.
#include <QByteArray>
#include <QImage>
#include <QList>

// The chart of the values (day 1 first; an absent or negative value draws no bar) on a picture
// of the size given, in pixels.
QImage DrawMonthChart(const QList<double> &ADayValues, const QSize &ASize);
QByteArray MonthChartPng(const QList<double> &ADayValues, const QSize &ASize);

// Where a day's bar stands on a picture of the width given: its left edge and its width.
std::pair<int, int> MonthChartBar(int ADay, int ADays, int AWidth);

// The colour of the bars.
inline const QColor MonthChartBarColour{0x2e, 0x6d, 0xb4};
