#pragma once
// Tables that a runner lays out on its template when the number of columns is known only at run
// time: memos added to the template's named bands in "Times New Roman" 8 with all four frame lines,
// money and quantity cells tagged for the program's formats.
#include "reports/engine/core/Report.h"

#include <QString>

struct TReportCell
{
    QString text;
    int align = Qt::AlignHCenter;
    bool bold = true;        // headers, group headers and sums; data cells are regular
    bool shaded = false;
    bool wrap = false;
    bool dotted = false;
    int tag = 0;             // 1 money, 2 quantity
    bool number = false;     // shown as a number, zeros hidden
};

class TReportTableWriter
{
public:
    explicit TReportTableWriter(rpt::Report &AReport) : m_report(AReport) {}

    // The template's band of the name; raises qor::Error naming the template and the band.
    rpt::Band *Band(const QString &AName);
    // A memo on the band; the band grows to hold it.
    void Add(rpt::Band *ABand, double x, double y, double w, double h, const TReportCell &ACell);

private:
    rpt::Report &m_report;
    int m_count = 0;
};

// "[ds."FIELD"]" and "[SUM(<ds."FIELD">,MasterData1)]".
QString ReportFieldText(const QString &ADataSet, const QString &AField);
QString ReportSumText(const QString &ADataSet, const QString &AField);
