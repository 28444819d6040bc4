#pragma once
// What one report prints in all, whatever the structure of its template: the cells of its cross
// tables over every band and every record they print in (a cross table in a data band prints
// once a record), the points of its charts, its pages, and the objects it prints with the bytes of
// their texts (each print of a memo in a data band is one more, however many pages they land on). A report past one of them is refused with a
// message naming what is too large, as soon as the print that passes it is asked for and before
// it is made, so that a hostile template ends in a few seconds and not when memory runs out. The
// bytes of its picture files count into the pictures' budget (ReportPictures).
#include <QString>
#include <QtGlobal>

#include <utility>
#include <vector>

namespace rpt {

// About two tables at the most cells a table prints: a hundred megabytes of printed cells.
constexpr qint64 MaxReportCrossCells = 200'000;
// Eight charts of two thousand points. A chart's picture takes about ten megabytes of the
// pictures' budget however few points it draws: a chart counts 800 points at least, so that a
// small chart in a data band of thousands of records is bounded too (twenty such charts).
constexpr qint64 MaxReportChartPoints = 16'000;
constexpr qint64 LeastChartPoints = 800;
constexpr int MaxReportPages = 10'000;
// The objects a report prints, each about 170 bytes as it is held, and the bytes their texts hold
// (two a character): under 300 megabytes together. A stock card of 100,000 lines prints 1.3
// million objects (13 a line). One page holds at most
// a few thousand objects that can be read; a page past 50,000 is refused with the band that
// passed it, before the rest of its records are laid out.
constexpr qint64 MaxReportItems = 1'500'000;
constexpr qint64 MaxReportTextBytes = qint64(128) << 20;
constexpr qint64 MaxPageItems = 50'000;

class ReportBudget
{
public:
    // Each throws qor::Error naming the object (or the report) once the report's total passes its
    // bound; the count stays at what passed it.
    void CrossCells(qint64 cells, const QString &objectName);
    void ChartPoints(qint64 points, const QString &objectName);
    // The charts a band prints at each of its records (each chart's points and name, in the order
    // they are drawn) over that many records, weighed before any is drawn: throws as ChartPoints
    // would at the print that would pass the bound, and counts nothing.
    void ChartPointsAhead(const std::vector<std::pair<qint64, QString>> &charts, qint64 records) const;
    void Page(int pageNumber);
    // One printed object of textBytes bytes of text, made by the object named.
    void Item(qint64 textBytes, const QString &objectName);
    // The objects of a page once the band named is laid on it.
    void PageItems(qint64 items, const QString &bandName);

private:
    qint64 m_crossCells = 0;
    qint64 m_chartPoints = 0;
    qint64 m_items = 0;
    qint64 m_textBytes = 0;
};

} // namespace rpt
