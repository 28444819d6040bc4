// The chart of the reports by month, made from the rows the runner bound.
#include "reports/engine/QorReportMod.h"

#include "util/QorDecimal.h"
#include "util/QorFormat.h"

void TRptMod::rptJobMonthBeforePrint(rpt::ReportObject &Sender)
{
    rptFormatMoneyBeforePrint(Sender);
    if (Sender.kind() != rpt::ReportObject::Kind::Chart)
        return;
    auto &chart = static_cast<rpt::ChartView &>(Sender);
    chart.series.clear();
    chart.threeD = false;
    chart.dataSet = frxDBDataset.UserName;
    const dac::DataSet *rows = frxDBDataset.DataSet;
    if (!rows)
        return;
    // Every row from the first, read in place: the bands walking the same rows keep their row.
    const QStringList fields = rows->FieldNames();
    for (int f = 1; f < fields.size(); ++f) {
        rpt::ChartSeries series;
        series.kind = rpt::ChartSeries::Kind::StackedBar;
        series.title = fields.at(f);
        series.showMarks = false;
        for (int r = 0; r < rows->RecordCount(); ++r) {
            const QVariant value = rows->Cell(r, f);
            series.values << (value.isNull() ? 0.0 : TQorDecimal::FromVariant(value).ToDouble());
            series.labels << Format(QStringLiteral("%.0f"), {TQorDecimal::FromVariant(rows->Cell(r, 0)).ToDouble()});
        }
        chart.series.push_back(std::move(series));
    }
}
