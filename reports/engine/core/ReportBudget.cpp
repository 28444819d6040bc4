/*
 * Keeps running totals of what one report prints and throws qor::Error once a bound is passed.
 * Cross table cells, chart points, objects and text bytes add up in the members over the whole
 * report, so one ReportBudget has to serve one report from start to end; page numbers and the
 * objects of a page are counted by the caller and only compared here. Reaching a bound exactly is
 * allowed.
 */
#include "reports/engine/core/ReportBudget.h"

#include "platform/core/QorError.h"

#include <algorithm>

namespace rpt {

// A total of 200,000 cells still passes and 200,001 throws.
void ReportBudget::CrossCells(qint64 cells, const QString &objectName)
{
    m_crossCells += cells;
    if (m_crossCells > MaxReportCrossCells)
        throw qor::Error(QStringLiteral("Các bảng chéo của báo cáo in hơn %1 ô cộng lại (đến bảng chéo \"%2\", tính mỗi lần nó "
                                        "được in): quá nhiều để in.")
                             .arg(QString::number(MaxReportCrossCells), objectName));
}

namespace {

// The chart points after a print of a chart of points, refused past the bound naming the chart.
qint64 AfterChart(qint64 counted, qint64 points, const QString &objectName)
{
    counted += std::max(points, LeastChartPoints);
    if (counted > MaxReportChartPoints)
        throw qor::Error(QStringLiteral("Các biểu đồ của báo cáo vẽ hơn %1 điểm cộng lại (đến biểu đồ \"%2\", tính mỗi lần nó "
                                        "được vẽ, mỗi lần ít nhất %3 điểm): quá nhiều để in.")
                             .arg(QString::number(MaxReportChartPoints), objectName, QString::number(LeastChartPoints)));
    return counted;
}

} // namespace

// The total is set only when AfterChart returns, so a refused chart leaves it as it was. A chart
// of 5 points counts 800: twenty of them make 16,000 and pass, the next one throws.
void ReportBudget::ChartPoints(qint64 points, const QString &objectName)
{
    m_chartPoints = AfterChart(m_chartPoints, points, objectName);
}

void ReportBudget::ChartPointsAhead(const std::vector<std::pair<qint64, QString>> &charts, qint64 records) const
{
    // Each print adds at least LeastChartPoints: the walk ends within the bound's prints.
    qint64 counted = m_chartPoints;
    // Records outside and charts inside follow the order of drawing, so the error names the chart
    // that would pass the bound. With no charts nothing would ever throw, and the test for empty
    // spares a walk over every record.
    for (qint64 r = 0; r < records && !charts.empty(); ++r)
        for (const auto &[points, name] : charts)
            counted = AfterChart(counted, points, name);
}

void ReportBudget::Page(int pageNumber)
{
    if (pageNumber > MaxReportPages)
        throw qor::Error(QStringLiteral("Báo cáo dài hơn %1 trang: quá nhiều để in.").arg(QString::number(MaxReportPages)));
}

// Both totals grow before either is tested, and the count of objects is tested first, so it gives
// the message when both are passed at once.
void ReportBudget::Item(qint64 textBytes, const QString &objectName)
{
    ++m_items;
    m_textBytes += textBytes;
    if (m_items > MaxReportItems)
        throw qor::Error(QStringLiteral("Báo cáo in hơn %1 đối tượng cộng lại (đến đối tượng \"%2\", tính mỗi lần nó được in): "
                                        "quá nhiều để in.")
                             .arg(QString::number(MaxReportItems), objectName));
    if (m_textBytes > MaxReportTextBytes)
        throw qor::Error(QStringLiteral("Chữ của các đối tượng báo cáo in cần hơn %1 MB bộ nhớ cộng lại (đến đối tượng \"%2\", "
                                        "tính mỗi lần nó được in): quá nhiều để in.")
                             .arg(QString::number(MaxReportTextBytes >> 20), objectName));
}

void ReportBudget::PageItems(qint64 items, const QString &bandName)
{
    if (items > MaxPageItems)
        throw qor::Error(QStringLiteral("Một trang của báo cáo in hơn %1 đối tượng (đến dải \"%2\"): quá nhiều để in.")
                             .arg(QString::number(MaxPageItems), bandName));
}

} // namespace rpt
