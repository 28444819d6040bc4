#include "reports/engine/core/ReportBudget.h"

#include "platform/core/QorError.h"

#include <algorithm>

namespace rpt {

void ReportBudget::CrossCells(qint64 cells, const QString &objectName)
{
    m_crossCells += cells;
    if (m_crossCells > MaxReportCrossCells)
        throw qor::Error(QStringLiteral("Các bảng chéo của báo cáo in hơn %1 ô cộng lại (đến bảng chéo \"%2\", tính mỗi lần nó "
                                        "được in): quá nhiều để in.")
                             .arg(QString::number(MaxReportCrossCells), objectName));
}

void ReportBudget::ChartPoints(qint64 points, const QString &objectName)
{
    m_chartPoints += std::max(points, LeastChartPoints);
    if (m_chartPoints > MaxReportChartPoints)
        throw qor::Error(QStringLiteral("Các biểu đồ của báo cáo vẽ hơn %1 điểm cộng lại (đến biểu đồ \"%2\", tính mỗi lần nó "
                                        "được vẽ, mỗi lần ít nhất %3 điểm): quá nhiều để in.")
                             .arg(QString::number(MaxReportChartPoints), objectName, QString::number(LeastChartPoints)));
}

void ReportBudget::Page(int pageNumber)
{
    if (pageNumber > MaxReportPages)
        throw qor::Error(QStringLiteral("Báo cáo dài hơn %1 trang: quá nhiều để in.").arg(QString::number(MaxReportPages)));
}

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
