#include "reports/engine/stock/QorMonthReports.h"

#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "db/QorStoreSides.h"
#include "platform/dac/DataSet.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/ReportExpression.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/stock/QorMonthChart.h"
#include "reports/engine/stock/QorReportTable.h"
#include "reports/engine/stock/QorStockReportParts.h"
#include "shell/QorSessionInfo.h"
#include "util/QorDecimal.h"
#include "util/SqlGuards.h"

namespace {

QString Head(const TQorReportVars &v)
{
    return QStringLiteral("SET @DATE1 = ") + DateToSqlStr(v.Date1, true) + QStringLiteral(",\r\n    @DATE2 = ")
        + DateToSqlStr(v.Date2, true) + QStringLiteral(";\r\n");
}

// The days of the month of @DATE1: DAY2 of a Gregorian leap year, DAY1 otherwise.
const QString kDaysOfMonth = QStringLiteral(
    "WHERE\r\n  tbldayofmonth.DAY <= (SELECT\r\n                          CASE\r\n"
    "                          WHEN ((mod(year(@DATE1), 4) = 0)\r\n"
    "                            AND (mod(year(@DATE1), 100) <> 0))\r\n"
    "                            OR (mod(year(@DATE1), 400) = 0) THEN\r\n                            DAY2\r\n"
    "                          ELSE\r\n                            DAY1\r\n                          END AS LASTDAY\r\n"
    "                        FROM\r\n                          tblmonth\r\n                        WHERE\r\n"
    "                          MONTH = month(@DATE1))\r\nORDER BY tbldayofmonth.DAY");

// The rows of a report: the days of the month of @DATE1, or the months of a range that runs over
// more than one month (a year chosen gives its twelve months; the range's months when it lies in
// one year, all twelve otherwise). The row's number is the column DAY either way, as the
// templates read it; the bucket is the subquery's function of the posted date.
struct TPeriodRows
{
    QString Select, Key, Table, Bucket, Where;
};

bool RunsOverMonths(const TQorReportVars &v)
{
    const QDate first = v.Date1.date(), last = v.Date2.date();
    return first.isValid() && last.isValid() && (first.year() != last.year() || first.month() != last.month());
}

TPeriodRows PeriodRows(const TQorReportVars &v)
{
    if (!RunsOverMonths(v))
        return {QStringLiteral("tbldayofmonth.DAY"), QStringLiteral("tbldayofmonth.DAY"), QStringLiteral("tbldayofmonth"),
                QStringLiteral("day"), kDaysOfMonth};
    const QDate first = v.Date1.date(), last = v.Date2.date();
    const bool oneYear = first.year() == last.year();
    return {QStringLiteral("tblmonth.MONTH AS DAY"), QStringLiteral("tblmonth.MONTH"), QStringLiteral("tblmonth"),
            QStringLiteral("month"),
            QStringLiteral("WHERE\r\n  tblmonth.MONTH BETWEEN %1 AND %2\r\nORDER BY tblmonth.MONTH")
                .arg(oneYear ? first.month() : 1)
                .arg(oneYear ? last.month() : 12)};
}

// The store a line's goods come into (receipts) or leave (issues): a store transfer carries both
// stores, so that its receipt counts in the receiving store and its issue in the sending one.
QString SideStore(bool receipts)
{
    const QString line = QStringLiteral("tblstockreceive"), header = QStringLiteral("tblinvoiceheader");
    return receipts ? ReceivingStoreSql(line, header) : IssuingStoreSql(line, header);
}

// The lines of the range on the side's goods account (a receipt debits one, an issue credits one,
// as the stock card counts them: a return to the supplier is an issue whatever voucher carries
// it), of the working company and period; for a user limited to some stocks, only the goods that
// come into (or leave) them.
QString Conditions(bool receipts)
{
    QString text = QStringLiteral("                   tblinvoiceheader.POSTEDDATE <= @DATE2\r\n"
                                  "                   AND tblinvoiceheader.POSTEDDATE >= @DATE1\r\n"
                                  "                   AND tblinvoiceheader.COMPANY_ID = ")
        + QString::number(CurrentCompanyID) + QStringLiteral("\r\n                   AND tblinvoiceheader.PERIOD_ID = ")
        + QString::number(CurrentPeriodID) + QStringLiteral("\r\n");
    if (!UserDetails.IsAdmin) {
        const QString stocks = SqlIdList(UserStockIDList);
        if (!stocks.isEmpty())
            text += QStringLiteral("                   AND ") + SideStore(receipts) + QStringLiteral(" IN (") + stocks
                + QStringLiteral(")\r\n");
    }
    return text + QStringLiteral("                   AND ") + GetInventoryAccountCatFilter(QStringLiteral("goods.ACCOUNTCAT_ID"));
}

// The stock lines with the account of the side: the debit one for receipts, the credit one for
// issues.
QString Lines(bool receipts)
{
    return QStringLiteral("                 FROM\r\n                   tblstockreceive\r\n"
                          "                 INNER JOIN tblinvoiceheader\r\n"
                          "                 ON tblstockreceive.INVOICEHEADER_ID = tblinvoiceheader.ID\r\n"
                          "                 INNER JOIN tblaccount goods\r\n"
                          "                 ON tblstockreceive.")
        + (receipts ? QStringLiteral("DEBITACCOUNT_ID") : QStringLiteral("CREDITACCOUNT_ID"))
        + QStringLiteral(" = goods.ID\r\n                 WHERE\r\n");
}

// One column per job right of the day column: its name, its value per day and its sum. A template
// without the bands keeps its own layout.
void LayoutJobColumns(rpt::Report &r, const dac::DataSet &rows)
{
    rpt::Band *header = r.FindBand(QStringLiteral("PageHeader1"));
    rpt::Band *data = r.FindBand(QStringLiteral("MasterData1"));
    rpt::Band *summary = r.FindBand(QStringLiteral("ReportSummary1"));
    const int jobs = rows.FieldCount() - 1;
    if (!header || !data || !summary || jobs <= 0)
        return;
    TReportTableWriter out(r);
    constexpr double dayWidth = 60, pageWidth = 1046.93;
    const double w = std::min(120.0, (pageWidth - dayWidth) / jobs);
    const QString ds = QStringLiteral("frxJobMonth");
    for (int k = 0; k < jobs; ++k) {
        const QString field = rows.FieldDefs()[size_t(k + 1)].name;
        const double x = dayWidth + k * w;
        out.Add(header, x, 0, w, header->height, TReportCell{field, Qt::AlignHCenter, true, true, true});
        out.Add(data, x, 0, w, data->height, TReportCell{ReportFieldText(ds, field), Qt::AlignRight, false, false, false, false, 1, true});
        out.Add(summary, x, 0, w, 20, TReportCell{ReportSumText(ds, field), Qt::AlignRight, true, false, false, false, 1, true});
    }
}

// The currency line, and the heading of the rows' column: days or months.
void SetCurrency(rpt::Report &r, const QString &prefix, const TQorReportVars &AVars)
{
    r.SetVariable(QStringLiteral("CURRENCY"), rpt::TextLiteral(prefix + SessionInfo[lrCurrencyName].toString()));
    r.SetVariable(QStringLiteral("PERIODUNIT"),
                  rpt::TextLiteral(RunsOverMonths(AVars) ? QStringLiteral("Tháng") : QStringLiteral("Ngày")));
}

} // namespace

QString GetItemsByMonthSQL(const TQorReportVars &AVars, bool AReceipts)
{
    QString item, stock;
    if (AVars.InventoryID > 0)
        item = QStringLiteral("                   AND tblstockreceive.ITEM_ID = ") + QString::number(AVars.InventoryID) + QStringLiteral("\r\n");
    // The stocks checked in the filter, or the one stock named: a list's first checked stock alone
    // would drop the others' lines.
    const QString stocks = !AVars.ListStock.trimmed().isEmpty() ? SqlIdList(AVars.ListStock)
                           : AVars.StockID > 0                  ? QString::number(AVars.StockID)
                                                                : QString();
    if (!stocks.isEmpty())
        stock = QStringLiteral("                   AND ") + SideStore(AReceipts) + QStringLiteral(" IN (") + stocks
            + QStringLiteral(")\r\n");
    const TPeriodRows rows = PeriodRows(AVars);
    return Head(AVars) + QStringLiteral("SELECT ") + rows.Select + QStringLiteral("\r\n     , IV.TOTAL\r\nFROM\r\n  ")
        + rows.Table
        + QStringLiteral("\r\nLEFT OUTER JOIN (SELECT (sum(tblstockreceive.QTY * tblstockreceive.UNITCOST)) AS TOTAL\r\n"
                         "                      , ")
        + rows.Bucket + QStringLiteral("(tblinvoiceheader.POSTEDDATE) AS DAY\r\n") + Lines(AReceipts) + Conditions(AReceipts)
        + QStringLiteral("\r\n") + item + stock + QStringLiteral(" GROUP BY DAY) IV\r\nON ") + rows.Key
        + QStringLiteral(" = IV.DAY\r\n") + rows.Where;
}

QString GetJobsByMonthSQL(const TQorReportVars &AVars, bool AReceipts, const QStringList &AJobIDs)
{
    QString select, sums;
    for (int k = 0; k < AJobIDs.size(); ++k) {
        const QString alias = SqlIdent(QStringLiteral("J") + QString::number(k));
        select += QStringLiteral(",IV.") + alias;
        sums += QStringLiteral("sum(CASE WHEN tblstockreceive.JOB_ID = ") + QString::number(AJobIDs[k].toLongLong())
            + QStringLiteral(" THEN tblstockreceive.QTY * tblstockreceive.UNITCOST ELSE 0 END) AS ") + alias + u',';
    }
    const TPeriodRows rows = PeriodRows(AVars);
    return Head(AVars) + QStringLiteral("SELECT ") + rows.Select + select + QStringLiteral("\r\nFROM\r\n  ") + rows.Table
        + QStringLiteral("\r\nLEFT OUTER JOIN (SELECT ") + sums + u' ' + rows.Bucket
        + QStringLiteral("(tblinvoiceheader.POSTEDDATE) AS DAY\r\n") + Lines(AReceipts) + Conditions(AReceipts)
        + QStringLiteral(" GROUP BY DAY) IV\r\nON ") + rows.Key + QStringLiteral(" = IV.DAY\r\n") + rows.Where;
}

void RunItemsByMonthReport(const TQorReportVars &AVars, bool AReceipts)
{
    RunOneDataSetReport(AVars, GetItemsByMonthSQL(AVars, AReceipts), QStringLiteral("frxInvMonth"),
                        [AVars](rpt::Report &r, const dac::DataSet &rows) {
                            SetCurrency(r, QStringLiteral("\u0110ơn vị tính: "), AVars);
                            // The chart the commands are named after, for a template that shows it.
                            QList<double> days;
                            const int total = rows.FindFieldIndex(QStringLiteral("TOTAL"));
                            for (int d = 0; d < rows.RecordCount(); ++d)
                                days << (total < 0 ? 0.0 : TQorDecimal::FromVariant(rows.Cell(d, total)).ToDouble());
                            r.SetVariableValue(QStringLiteral("CHART"), MonthChartPng(days, QSize(4188, 1200)));
                        });
}

void RunJobsByMonthReport(const TQorReportVars &AVars, bool AReceipts)
{
    TRptMod &module = *RptMod;
    TQorConnection &cnn = *module.Connection();
    QStringList ids, names{QStringLiteral("DAY")};
    {
        auto jobs = OpenReportQuery(cnn, QStringLiteral("SELECT ID, NAME from tbljob ORDER BY ID"));
        for (int r = 0; r < jobs->RecordCount(); ++r) {
            ids << jobs->Cell(r, 0).toString();
            names << jobs->Cell(r, 1).toString();
        }
    }
    auto rows = OpenReportQuery(cnn, GetJobsByMonthSQL(AVars, AReceipts, ids));
    TReportRun run(module);
    // Each job's column is named as the job is; two jobs of one name keep two columns.
    dac::DataSet &bound = run.Bind(module.frxDBDataset, WithFieldNames(*rows, names), QStringLiteral("frxJobMonth"));
    bound.First();
    run.LoadTemplate(AVars);
    // The template's chart shows a stacked bar per job over the rows.
    module.rpt.SetBeforePrint([&module](rpt::ReportObject &o) { module.rptJobMonthBeforePrint(o); });
    LayoutJobColumns(module.rpt, bound);
    SetCurrency(module.rpt, QString(), AVars);
    run.Action(AVars);
}
