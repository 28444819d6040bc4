/*
 * Works out stock on hand at an end date and prints it as a table whose number of columns depends
 * on the stocks chosen. The stock list is settled first, the query then sums one quantity and
 * value pair per stock, the rows are copied under printable names with their totals filled in, and
 * the layout draws cells from the field count and names it finds. These steps are tied together by
 * field position: fixed fields, stock pairs, then one closing pair. The same mode and stock list
 * must therefore go through the whole run, and the template must be loaded before it is laid out.
 */
#include "reports/engine/stock/QorStockByLocationReport.h"

#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "db/QorStoreSides.h"
#include "platform/core/QorError.h"
#include "platform/dac/DataSet.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/stock/QorReportTable.h"
#include "reports/engine/stock/QorStockReportParts.h"
#include "util/SqlGuards.h"

#include <QSet>

namespace {

// These texts are field names as well as column titles: StockByLocationRows gives them to the
// closing pair and LayoutStockByLocation prints them. Changing one also changes the field the
// cells are bound to.
const QString kStock = QStringLiteral("TỒN KHO");
const QString kValue = QStringLiteral("THÀNH TIỀN");
const QString kQty = QStringLiteral("SLG");

// The fields before the stock pairs: the item's five and the mode's extra ones.
int FirstPair(int AMode)
{
    // Must agree with the select list of GetStockByLocationSQL: CODE, MIN_IN_STOCK, NAME, IVCAT
    // and NUNIT make five, LOCATION makes six in mode 1, PACKAGE and EXPIREDDATE make seven in
    // mode 2. A field added there without a change here would be summed as a stock quantity.
    return 5 + (AMode == 1 ? 1 : AMode == 2 ? 2 : 0);
}

// The chosen stocks the user may see: all of them for an administrator or a user without stock
// limits.
QString AllowedStocks(const QString &AChosen)
{
    const QString chosen = SqlIdList(AChosen);
    // An empty result means that no stock was chosen, and the callers then fall back to a single
    // pair that is not split by stock.
    if (UserDetails.IsAdmin || chosen.isEmpty())
        return chosen;
    const QStringList allowed = SqlIdList(UserStockIDList).split(u',', Qt::SkipEmptyParts);
    if (allowed.isEmpty())
        return chosen;
    const QSet<QString> allowedSet(allowed.begin(), allowed.end());
    QStringList kept;
    // Walking the chosen list keeps its order, which later becomes the column order. Chosen
    // "8,3,5" against allowed "5,8,9" gives "8,5".
    for (const QString &id : chosen.split(u','))
        if (allowedSet.contains(id))
            kept << id;
    // When nothing chosen is allowed, the list must not become empty, since that would read as no
    // choice at all. The "0" keeps it a choice and keeps the IN (...) lists valid SQL.
    return kept.isEmpty() ? QStringLiteral("0") : kept.join(u',');
}

// The pair of one stock (of all for an ID of 0): quantity and value on hand at the end date. A
// line receives into the stock its goods come into and issues from the one they leave.
QString Pair(const TQorReportVars &v, const TStockReportArgs &a, qint64 AStockID, const QString &AQtyAlias,
             const QString &AValueAlias)
{
    // The balance is summed from the movements up to the end date, so no opening figure is needed
    // and the period's start plays no part in the pair.
    const QString upTo = QStringLiteral("HD.POSTEDDATE <= ") + DateToSqlStr(v.Date2, true) + QStringLiteral(" AND ");
    // With an ID of 0 the condition is empty and the side alone decides. A transfer of 10 from
    // stock 3 to stock 7 then adds and takes away the same 10 if it counts on both sides, while
    // the pair of stock 7 shows +10 and that of stock 3 shows -10.
    const auto inStock = [AStockID](const QString &AStore) {
        return AStockID > 0 ? QStringLiteral(" AND ") + AStore + QStringLiteral(" = ") + QString::number(AStockID) : QString();
    };
    const QString received = inStock(ReceivingStoreSql(QStringLiteral("PD"), QStringLiteral("HD")));
    const QString issued = inStock(IssuingStoreSql(QStringLiteral("PD"), QStringLiteral("HD")));
    // The ELSE 0.0 matters: a group with receipts but no issues would otherwise have a NULL sum on
    // one side, and the subtraction would turn the whole balance into NULL.
    auto sum = [&](const QString &side, const QString &AStockCondition, const QString &value) {
        return QStringLiteral("sum(CASE WHEN  ") + upTo + side + AStockCondition + QStringLiteral(" THEN ") + value
            + QStringLiteral(" ELSE 0.0 END)");
    };
    // Rounding is done per line, before the sum, so the balance equals the sum of the rounded
    // lines. Three lines of 1.004 at two places give 3.00, not 3.01.
    const QString qty = QStringLiteral("ROUND(") + a.qty + u',' + a.qtyDec + u')';
    const QString value = QStringLiteral("ROUND(") + a.qty + QStringLiteral(" * PD.UNITCOST, ") + a.money + u')';
    // The text starts with a comma so that pairs can be appended one after another behind the
    // fixed fields of the select list.
    return QStringLiteral(", ") + sum(a.receipt, received, qty) + QStringLiteral(" - ") + sum(a.issue, issued, qty)
        + QStringLiteral(" AS ") + AQtyAlias + QStringLiteral(",\r\nCAST(") + sum(a.receipt, received, value)
        + QStringLiteral(" - ") + sum(a.issue, issued, value) + QStringLiteral("  AS DECIMAL(30,") + a.money
        + QStringLiteral(")) AS ") + AValueAlias + QStringLiteral("\r\n");
}

// The prefix must stay the name under which RunStockByLocationReport binds the rows, or the cells
// find no data.
QString LocationFieldText(const QString &field)
{
    return ReportFieldText(QStringLiteral("frxTK"), field);
}

QString SumText(const QString &field)
{
    return ReportSumText(QStringLiteral("frxTK"), field);
}

} // namespace

std::vector<TStockColumn> StockColumnsOf(TQorConnection &AConnection, const TQorReportVars &AVars)
{
    std::vector<TStockColumn> stocks;
    // The list goes three times into the query below, and an empty one would leave IN () there,
    // which is not valid SQL.
    const QString list = AllowedStocks(AVars.ListStock);
    if (list.isEmpty())
        return stocks;
    // A stock that goods only came into by transfers has lines too: as the other stock of a transfer.
    auto rows = OpenReportQuery(AConnection, QStringLiteral("select s.STOCK_ID, tblstock.CODE as CODE from (select STOCK_ID from "
                                                            "tblstockreceive where STOCK_ID in (%1) union select STOCKISSUE_ID "
                                                            "from tblstockreceive where STOCKISSUE_ID in (%1)) s left JOIN "
                                                            "tblstock on s.STOCK_ID = tblstock.ID ORDER BY FIELD(s.STOCK_ID, %1)")
                                                     .arg(list));
    for (int r = 0; r < rows->RecordCount(); ++r)
        stocks.push_back({rows->Cell(r, 0).toLongLong(), rows->Cell(r, 1).toString()});
    return stocks;
}

QString GetStockByLocationSQL(const TQorReportVars &AVars, int AMode, const std::vector<TStockColumn> &AStocks)
{
    const TStockReportArgs a = MakeStockReportArgs(AVars);
    QString pairs;
    QString stockFilter;
    const QString chosen = AllowedStocks(AVars.ListStock);
    if (chosen.isEmpty()) {
        pairs = Pair(AVars, a, 0, QStringLiteral("TONKHO"), QStringLiteral("THANHTIEN"));
    } else {
        for (size_t k = 0; k < AStocks.size(); ++k) {
            // The alias comes from the position because two stocks may share a code.
            // StockByLocationRows puts the codes back by the same position.
            const QString alias = SqlIdent(QStringLiteral("Q") + QString::number(k));
            pairs += Pair(AVars, a, AStocks[k].ID, alias, alias + QStringLiteral("_GT"));
        }
        // Placeholders for the row totals, which StockByLocationRows fills in. They must stay the
        // last two fields, and the name SLG is also how that function recognises that stocks were
        // chosen.
        pairs += QStringLiteral(", cast(0 as decimal(18,4)) as SLG \r\n, cast(0 as decimal(30,9)) as THANHTIEN \r\n");
        // For transaction types 10 and 15 a line also counts through the stock it leaves. Without
        // that part, a transfer from a chosen stock to one not chosen would be dropped and the
        // balance would come out too high.
        stockFilter = QStringLiteral(" AND (PD.STOCK_ID IN (%1) OR (HD.TRANSTYPE_ID IN (10, 15) AND PD.STOCKISSUE_ID IN (%1))) ")
                          .arg(chosen);
    }
    QString extra, group, order;
    // Other modes, 3 included, add no field and keep one row per item, as FirstPair expects.
    if (AMode == 1) {
        extra = QStringLiteral(",lc.NAME as LOCATION");
        group = order = QStringLiteral(",LOCATION");
    } else if (AMode == 2) {
        // A date, so that the template writes it in its own form; no date stays empty.
        extra = QStringLiteral(",PACKAGE,EXPIREDDATE");
        group = QStringLiteral(",PACKAGE,EXPIREDDATE");
        // Batches of one item name are listed by expiry date, and the item code only decides after
        // that.
        order = QStringLiteral(",EXPIREDDATE");
    }
    // The outer select repeats the inner columns in their order, which the positional reading
    // relies on, and lets the sort use their aliases. Sorting by IVCAT first keeps a category's
    // rows together under its group header.
    return rptsql::Lines({
        QStringLiteral("select d.* from "), QStringLiteral("(SELECT IV.CODE,IV.MIN_IN_STOCK"), QStringLiteral(", IV.NAME"),
        QStringLiteral(", IVC.NAME AS IVCAT"), QStringLiteral(", UN.NAME AS NUNIT"), extra, pairs, QStringLiteral("   FROM"), a.from,
        QStringLiteral("LEFT JOIN tbllocation lc ON PD.LOCATION_ID=lc.ID"),
        QStringLiteral(" WHERE ") + GetReportWhereSQL(AVars, QStringLiteral("HD"), QStringLiteral("PD"), false, true, true, true)
            + stockFilter,
        QStringLiteral("   GROUP BY"), QStringLiteral("     IV.CODE"), QStringLiteral("   , IVC.NAME") + group + QStringLiteral(") d"),
        QStringLiteral("ORDER BY"), QStringLiteral("  d.IVCAT"), QStringLiteral(", d.NAME") + order + QStringLiteral(", d.CODE;"),
    });
}

std::unique_ptr<dac::DataSet> StockByLocationRows(const dac::DataSet &ARows, int AMode,
                                                  const std::vector<TStockColumn> &AStocks)
{
    // Chosen stocks end in the totals, even when none of them has a line.
    const bool chosen = ARows.FindFieldIndex(QStringLiteral("SLG")) >= 0;
    const int first = FirstPair(AMode);
    QStringList names;
    // The fixed fields get no new name, as the layout goes on binding CODE, NAME and the others by
    // the query's names.
    for (int c = 0; c < first; ++c)
        names << QString();
    if (!chosen) {
        names << kStock << kValue;
    } else {
        for (const TStockColumn &s : AStocks)
            names << s.Code << s.Code + QStringLiteral("_GT");
        names << kQty << kValue;
    }
    auto rows = WithFieldNames(ARows, names);
    if (chosen) {
        // Each row's totals over its stock pairs, exactly.
        const int last = rows->FieldCount() - 2;
        for (int r = 0; r < rows->RecordCount(); ++r) {
            TQorDecimal qty, value;
            // In mode 2 with three stocks there are 7 + 6 + 2 = 15 fields, so last is 13: the
            // pairs start at 7, 9 and 11, and the totals go into 13 and 14.
            for (int c = first; c < last; c += 2) {
                qty += DecimalCell(*rows, r, c);
                value += DecimalCell(*rows, r, c + 1);
            }
            rows->SetCell(r, last, qty.ToString());
            rows->SetCell(r, last + 1, value.ToString());
        }
    }
    rows->First();
    return rows;
}

void LayoutStockByLocation(rpt::Report &AReport, const dac::DataSet &ARows, int AMode, bool AShowValue)
{
    TReportTableWriter out(AReport);
    if (!AReport.FindPage(QStringLiteral("Page1")))
        throw qor::Error(QStringLiteral("Mẫu in \"%1\" thiếu trang \"Page1\".").arg(AReport.FileName()));
    // The bands and the memo are all looked up before the first cell is added, so an unsuitable
    // template fails before any column is drawn.
    rpt::Band *header = out.Band(QStringLiteral("PageHeader1"));
    rpt::Band *group = out.Band(QStringLiteral("GroupHeader1"));
    rpt::Band *data = out.Band(QStringLiteral("MasterData1"));
    rpt::Band *footer = out.Band(QStringLiteral("GroupFooter1"));
    rpt::Band *summary = out.Band(QStringLiteral("ReportSummary1"));
    rpt::MemoView *memo15 = AReport.FindMemo(QStringLiteral("Memo15"));
    if (!memo15)
        throw qor::Error(QStringLiteral("Mẫu in \"%1\" thiếu đối tượng \"Memo15\".").arg(AReport.FileName()));

    const int fields = ARows.FieldCount();
    const double pairWidth = AShowValue ? 160 : 110;
    // Centres the table on 523.465 by an estimated width. 502.56 is the sum of the four fixed
    // columns, and the mode's extra fields count as half pairs. Mode 1 with values and no chosen
    // stock has 8 fields: 2 * 160 + 502.56 = 822.56, so left is 112.185. Four stocks with values
    // in mode 0 would give a negative left, and the table then starts at the edge.
    double left = 523.465 - ((double(fields) - 4) / 2 * pairWidth + 502.56) / 2;
    if (left < 0)
        left = 0;
    memo15->visible = AShowValue;
    // The right edge lands on 1047 - left, so the memo keeps the same margin on the right as the
    // table has on the left.
    memo15->bounds = QRectF(1047 - left - 427.09, 171.2, 427.09, 18.9);

    // A title cell is two rows high, because a pair with values stacks its title over the two
    // subtitles.
    constexpr double headerH = 38.4, rowH = 19.2;
    double x = left;
    const TReportCell blank{QString(), Qt::AlignHCenter, true};
    const TReportCell shaded{QString(), Qt::AlignHCenter, true, true};
    // A fixed column: header, group header, data, group footer, summary.
    auto column = [&](double w, const QString &title, const TReportCell &groupCell, const TReportCell &dataCell, const TReportCell &summaryCell) {
        out.Add(header, x, 0, w, headerH, TReportCell{title, Qt::AlignHCenter, true, true, true});
        out.Add(group, x, 0, w, rowH, groupCell);
        out.Add(data, x, 0, w, rowH, dataCell);
        out.Add(footer, x, 0, w, rowH, blank);
        out.Add(summary, x, 0, w, rowH, summaryCell);
        // x is shared with the pairs below, so the order of the calls is the order of the columns.
        x += w;
    };
    auto dataCell = [](const QString &text, int align, bool wrap = false) {
        return TReportCell{text, align, false, false, wrap, true};
    };
    column(30.24, QStringLiteral("STT"), shaded, dataCell(QStringLiteral("[Line]"), Qt::AlignHCenter), blank);
    column(96, QStringLiteral("MÃ HÀNG"), shaded, dataCell(LocationFieldText(QStringLiteral("CODE")), Qt::AlignHCenter), blank);
    column(310.08, QStringLiteral("TÊN HÀNG"), TReportCell{LocationFieldText(QStringLiteral("IVCAT")), Qt::AlignLeft, true, true, true},
           dataCell(LocationFieldText(QStringLiteral("NAME")), Qt::AlignLeft, true),
           TReportCell{QStringLiteral("Cộng:"), Qt::AlignLeft, true});
    column(66.24, QStringLiteral("\u0110VT"), shaded, dataCell(LocationFieldText(QStringLiteral("NUNIT")), Qt::AlignHCenter), blank);
    if (AMode == 1)
        column(165.6, QStringLiteral("VỊ TRÍ"), shaded, dataCell(LocationFieldText(QStringLiteral("LOCATION")), Qt::AlignHCenter), blank);
    if (AMode == 2) {
        // The expiry column holds a whole date, "28/10/2025", in the cells' font.
        column(159.84, QStringLiteral("LÔ"), shaded, dataCell(LocationFieldText(QStringLiteral("PACKAGE")), Qt::AlignHCenter), blank);
        column(72, QStringLiteral("HẠN SD"), shaded, dataCell(LocationFieldText(QStringLiteral("EXPIREDDATE")), Qt::AlignHCenter),
               blank);
    }

    // The pairs: quantity and value of each stock, the last pair the totals.
    for (int c = FirstPair(AMode); c + 1 < fields; c += 2) {
        // In mode 1 with two stocks there are 12 fields and the pairs start at 6, 8 and 10; at 10
        // the test holds. Without chosen stocks the only pair is also the last and takes the
        // general title.
        const bool lastPair = c + 2 >= fields;
        // Names are read back from the rows rather than from the stock list, since a code met
        // twice has to be told apart and the cells must use the name the field really has.
        const QString qty = ARows.FieldDefs()[size_t(c)].name;
        const QString value = ARows.FieldDefs()[size_t(c + 1)].name;
        const QString title = lastPair ? kStock : qty;
        auto numbers = [&](const QString &field, double w, int tag, int align) {
            out.Add(group, x, 0, w, rowH, shaded);
            out.Add(data, x, 0, w, rowH, TReportCell{LocationFieldText(field), align, false, false, false, true, tag, true});
            out.Add(footer, x, 0, w, rowH, TReportCell{SumText(field), align, true, false, false, false, tag, true});
            out.Add(summary, x, 0, w, rowH, TReportCell{SumText(field), align, true, false, false, false, tag, true});
            x += w;
        };
        if (AShowValue) {
            // The header cells are placed before numbers() is called, because each call moves x
            // on. The widths 50 and 110 must add up to the 160 used for the title and for
            // centring.
            out.Add(header, x, 0, 160, rowH, TReportCell{title, Qt::AlignHCenter, true, true, true});
            out.Add(header, x, rowH, 50, rowH, TReportCell{kQty, Qt::AlignHCenter, true, true});
            out.Add(header, x + 50, rowH, 110, rowH, TReportCell{kValue, Qt::AlignHCenter, true, true});
            numbers(qty, 50, 2, Qt::AlignHCenter);
            numbers(value, 110, 1, Qt::AlignRight);
        } else {
            out.Add(header, x, 0, 110, headerH, TReportCell{title, Qt::AlignHCenter, true, true, true});
            // The value field stays in the rows and is only passed over, as the loop still steps
            // by two.
            numbers(qty, 110, 2, Qt::AlignHCenter);
        }
    }
}

void RunStockByLocationReport(const TQorReportVars &AVars, int AMode)
{
    TRptMod &module = *RptMod;
    TQorConnection &cnn = *module.Connection();
    const std::vector<TStockColumn> stocks = StockColumnsOf(cnn, AVars);
    auto result = OpenReportQuery(cnn, GetStockByLocationSQL(AVars, AMode, stocks));
    TReportRun run(module);
    // The report gets the renamed copy, so the raw result can be released right after. The layout
    // reads the bound rows for its field names, hence binding comes before it.
    dac::DataSet &rows = run.Bind(module.frxDBDataset, StockByLocationRows(*result, AMode, stocks), QStringLiteral("frxTK"));
    result.reset();
    run.LoadTemplate(AVars);
    // Needs the bands of the loaded template, and must be done before the action puts the report
    // out.
    LayoutStockByLocation(module.rpt, rows, AMode, AVars.ShowValue);
    run.Action(AVars);
}
