/*
 * Draws a month's values as bars and returns the picture as PNG bytes. MonthChartPng calls
 * DrawMonthChart, which takes each bar's place from MonthChartBar and scales its height to the
 * largest value. Nothing is kept between calls.
 */
#include "reports/engine/stock/QorMonthChart.h"

#include <QBuffer>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kMargin = 24;        // left and right of the bars, pixels
constexpr int kDayLabels = 64;     // under the bars: the days' numbers

} // namespace

std::pair<int, int> MonthChartBar(int ADay, int ADays, int AWidth)
{
    // Each day has an equal slot, 15% of it free before the bar and 70% filled. At width 798 with
    // 30 days a slot is 25 pixels: day 1 starts at 27, day 2 at 52, each 17 wide.
    const double slot = double(AWidth - 2 * kMargin) / std::max(1, ADays);
    const int left = kMargin + int((ADay - 1) * slot + slot * 0.15);
    return {left, std::max(1, int(slot * 0.7))};
}

QImage DrawMonthChart(const QList<double> &ADayValues, const QSize &ASize)
{
    QImage image(ASize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const int days = int(ADayValues.size());
    const int base = ASize.height() - kDayLabels;
    painter.setPen(Qt::black);
    painter.drawLine(kMargin, base, ASize.width() - kMargin, base);
    const double largest = days ? *std::max_element(ADayValues.begin(), ADayValues.end()) : 0;
    QFont font(QStringLiteral("DejaVu Sans"));
    // Four pixels to a report unit: the numbers print at about 8 points.
    font.setPixelSize(kDayLabels * 2 / 3);
    painter.setFont(font);
    for (int d = 1; d <= days; ++d) {
        const auto [left, width] = MonthChartBar(d, days, ASize.width());
        const double value = ADayValues[d - 1];
        // This also prevents a division by zero when no value is positive; a tiny positive value
        // still gets one pixel.
        if (largest > 0 && value > 0) {
            const int height = std::max(1, int((base - kMargin) * value / largest));
            painter.fillRect(QRect(left, base - height, width, height), MonthChartBarColour);
        }
        // The label box is three bars wide, centred on the bar, to give the number more room.
        painter.drawText(QRect(left - width, base + 2, 3 * width, kDayLabels - 4), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(d));
    }
    return image;
}

QByteArray MonthChartPng(const QList<double> &ADayValues, const QSize &ASize)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DrawMonthChart(ADayValues, ASize).save(&buffer, "PNG");
    return bytes;
}
