/*
 * Builds and runs the stock reports that group a period's movements by customer, supplier or
 * department. One query lists vouchers, splitting each voucher's amounts among its objects; the
 * other totals goods items per object or department. A mode number steers both: 2 turns the report
 * to the supplier's side, and 0 makes the goods query group by department. Each runner hands its
 * SQL to RunOneDataSetReport with a callback that fills the template's heading variables and, for
 * goods, renames the issue columns. The mode given to the query and to the callback has to agree,
 * or headings and figures would describe opposite directions.
 */
#include "reports/engine/stock/QorObjectReports.h"

#include "db/QorDBUtils.h"
#include "platform/dac/DataSet.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/ReportExpression.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/stock/QorStockReportParts.h"

namespace {

// Every mode but 2 reads as a customer, 0 included, so the department runner passes its own label
// instead of calling this.
QString ObjectLabel(int AMode)
{
    return AMode == 2 ? QStringLiteral("Nhà cung cấp") : QStringLiteral("Khách hàng");
}

// Label and text are joined here, so the template receives one finished string per variable.
void SetObjectVariables(rpt::Report &r, const TQorReportVars &v, const QString &label, const QString &text)
{
    r.SetVariable(QStringLiteral("INVENTORY"), rpt::TextLiteral(label + QStringLiteral(": ") + text));
    r.SetVariable(QStringLiteral("STOCK"), rpt::TextLiteral(QStringLiteral("Kho: ") + v.Stock.TextDisplay));
}

// The issue columns' headings: what went out, or for suppliers what came in. The template is
// shared with the transport lists, which head these columns their own way.
void NameIssueColumns(rpt::Report &r, bool AReceived)
{
    if (!r.FindPage(QStringLiteral("Page1")))
        return;
    // The headings are UTF-8 bytes in plain char literals, hence fromUtf8 below; the memo names
    // are ASCII, so QLatin1String is enough for them. A memo the template lacks is skipped.
    const std::pair<const char *, const char *> names[] = {
        {"lbXuat", AReceived ? "NHẬP" : "XUẤT"}, {"lbThucXuat", AReceived ? "THỰC NHẬP" : "THỰC XUẤT"}};
    for (const auto &[name, text] : names)
        if (rpt::MemoView *memo = r.FindMemo(QLatin1String(name)))
            memo->text = QString::fromUtf8(text);
}

// One voucher's lines to one object, directly or through the invoice the voucher is linked to,
// with the lines' amount as the object's weight in the voucher.
QString ObjectLines(const TQorReportVars &v, bool byLink)
{
    // W sums absolute amounts, so negative lines cannot cancel others and distort the shares.
    // Lines without an object are left out and carry no weight. BYLINK is 0 for direct lines and 1
    // for linked ones, which lets the caller prefer the direct row.
    return QStringLiteral("SELECT HD.ID, PD.OBJECT_ID, CUS.CODE AS CCUS, CUS.NAME AS NCUS, ") + QString::number(byLink ? 1 : 0)
        + QStringLiteral(" AS BYLINK, sum(ABS(PD.AMOUNT)) AS W FROM ")
        + GetReportFromSQL(v, QStringLiteral("tblinvoiceheader"), QStringLiteral("tblstockreceive"), QStringLiteral("HD"),
                           QStringLiteral("PD"), byLink, true, QStringLiteral("INVOICEHEADER_ID"))
        + QStringLiteral(" WHERE ") + GetReportWhereSQL(v, QStringLiteral("HD"), QStringLiteral("PD"), true, true, true, true)
        + QStringLiteral(" AND PD.OBJECT_ID IS NOT NULL GROUP BY HD.ID, PD.OBJECT_ID");
}

} // namespace

// PICK numbers the rows of one voucher and object with the direct one first. WT and N are window
// functions of the outer SELECT, so they are computed after PICK = 1 has removed the linked
// duplicates, and the shares of a voucher add up to 1.
QString GetVouchersByObjectSQL(const TQorReportVars &AVars, int AMode)
{
    // A voucher reached both directly and through its link counts its direct lines once. Each
    // object of a voucher gets the share of the voucher's amounts that its lines carry: the whole
    // amounts when all lines go to one object, never the whole amounts twice.
    const QString pairs = rptsql::Lines({
        QStringLiteral("SELECT p.ID, p.OBJECT_ID, p.CCUS, p.NCUS, p.W"),
        QStringLiteral("     , SUM(p.W) OVER (PARTITION BY p.ID) AS WT"),
        QStringLiteral("     , COUNT(*) OVER (PARTITION BY p.ID) AS N"),
        QStringLiteral("FROM (SELECT u.*, ROW_NUMBER() OVER (PARTITION BY u.ID, u.OBJECT_ID ORDER BY u.BYLINK) AS PICK"),
        QStringLiteral("      FROM (") + ObjectLines(AVars, false) + QStringLiteral(" UNION ALL ") + ObjectLines(AVars, true)
            + QStringLiteral(") u) p"),
        QStringLiteral("WHERE p.PICK = 1"),
    });
    // Objects with weights 300 and 100 in one voucher get 0.75 and 0.25, so an amount of 1000
    // becomes 750 and 250. When all weights are 0 the voucher is split evenly, which also avoids
    // dividing by zero.
    const QString share = QStringLiteral("(CASE WHEN HD2.N = 1 THEN 1 WHEN HD2.WT = 0 THEN 1 / HD2.N ELSE HD2.W / HD2.WT END)");
    // Vouchers of this type count negatively, so they reduce the object's sums; a voucher without
    // a type falls to the ELSE branch and stays positive.
    const QString returnType = QString::number(AMode == 2 ? 3 : 6);
    // The expression is pasted straight after (-1)*, so a sum must come in its own parentheses, as
    // TOTAL's does; otherwise the sign would reach its first term alone.
    auto amount = [&](const QString &expression, const QString &name) {
        return QStringLiteral("     , ROUND(CASE WHEN HD.TRANSTYPE_ID = ") + returnType + QStringLiteral(" THEN (-1)*") + expression
            + QStringLiteral("\r\n       ELSE ") + expression + QStringLiteral(" END * ") + share + QStringLiteral(", 9) AS ") + name;
    };
    // The inner join gives one row per voucher and object and drops vouchers that have no object.
    // OBJECT_ID in the order keeps objects of the same name from mixing.
    return rptsql::Lines({
        QStringLiteral("SELECT HD.CODE"), QStringLiteral("     , HD.BILLDATE"), QStringLiteral("     , HD.NAME"),
        QStringLiteral("     , HD2.CCUS"), QStringLiteral("     , HD2.NCUS"),
        amount(QStringLiteral("HD.ITEMSAMOUNT"), QStringLiteral("ITEMSAMOUNT")),
        amount(QStringLiteral("HD.ORTHEREXPENSES"), QStringLiteral("ORTHEREXPENSES")),
        amount(QStringLiteral("HD.TAXAMOUNT"), QStringLiteral("TAXAMOUNT")),
        amount(QStringLiteral("(HD.TAXAMOUNT + HD.ITEMSAMOUNT + HD.ORTHEREXPENSES)"), QStringLiteral("TOTAL")),
        QStringLiteral("FROM"), QStringLiteral(" tblinvoiceheader HD"), QStringLiteral("INNER JOIN ("), pairs,
        QStringLiteral(") HD2"), QStringLiteral("ON HD.ID = HD2.ID"),
        QStringLiteral("ORDER BY HD2.NCUS, HD2.OBJECT_ID, HD.BILLDATE, HD.ID"),
    });
}

// Totals one row per goods item and owner, the owner being the department in mode 0 and the object
// otherwise. The balance is X less N: a supplier who delivered 10 and took back 2 shows QTY_X 10,
// QTY_N 2 and QTY_TC 8.
QString GetItemsByObjectSQL(const TQorReportVars &AVars, int AMode)
{
    const TStockReportArgs a = MakeStockReportArgs(AVars);
    // For suppliers, "N" is what went back to them and "X" what came from them.
    const QString &in = AMode == 2 ? a.issue : a.receipt;
    const QString &out = AMode == 2 ? a.receipt : a.issue;
    const QString period = QStringLiteral("HD.POSTEDDATE >= ") + DateToSqlStr(AVars.Date1, true)
        + QStringLiteral(" AND HD.POSTEDDATE <= ") + DateToSqlStr(AVars.Date2, true);
    // Returns two select columns with their leading commas, so it must follow another column.
    // Quantities are rounded to the quantity decimals, while values are left unrounded.
    auto sums = [&](const QString &side, const QString &qtyName, const QString &valueName) {
        return rptsql::Lines({
            QStringLiteral("        , ROUND(sum("), QStringLiteral("          CASE"),
            QStringLiteral("          WHEN ") + period, QStringLiteral("           AND ") + side + QStringLiteral(" THEN"),
            QStringLiteral("            ") + a.qty, QStringLiteral("          ELSE"), QStringLiteral("            0"),
            QStringLiteral("          END),") + a.qtyDec + QStringLiteral(") AS ") + qtyName, QStringLiteral("        , sum("),
            QStringLiteral("          CASE"), QStringLiteral("          WHEN ") + period,
            QStringLiteral("           AND ") + side + QStringLiteral(" THEN"), QStringLiteral("            PD.QTY * PD.UNITCOST"),
            QStringLiteral("          ELSE"), QStringLiteral("            0"), QStringLiteral("          END) AS ") + valueName,
        });
    };
    QString where = StockReportWhere(AVars, true);
    // Movements without a department would otherwise gather in a nameless row.
    if (AMode == 0)
        where += QStringLiteral(" AND PD.DEPARTMENT_ID IS NOT NULL");
    // Rows of one name are kept apart by the object or department itself.
    const QString owner = AMode == 0 ? QStringLiteral("PD.DEPARTMENT_ID") : QStringLiteral("PD.OBJECT_ID");
    return rptsql::Lines({
        QStringLiteral("SELECT d.*"), QStringLiteral("     , d.QTY_X - d.QTY_N AS QTY_TC"), QStringLiteral("     , d.X - d.N AS TC"),
        QStringLiteral("FROM"), QStringLiteral("  (SELECT IV.CODE"), QStringLiteral("        , IV.NAME"),
        AMode == 0 ? QStringLiteral("        , DEP.NAME AS NCUS") : QStringLiteral("        , CUS.NAME AS NCUS"),
        QStringLiteral("        , ") + owner + QStringLiteral(" AS OWNER_ID"), QStringLiteral("        , UN.NAME AS NUNIT"),
        sums(in, QStringLiteral("QTY_N"), QStringLiteral("N")), sums(out, QStringLiteral("QTY_X"), QStringLiteral("X")),
        QStringLiteral("   FROM"), a.from, QStringLiteral("   WHERE"), where, QStringLiteral("   GROUP BY"),
        QStringLiteral("    NCUS, OWNER_ID, IV.CODE) d"), QStringLiteral("   ORDER BY d.NCUS, d.OWNER_ID, d.CODE"),
    });
}

void RunVouchersByObjectReport(const TQorReportVars &AVars, int AMode)
{
    RunOneDataSetReport(AVars, GetVouchersByObjectSQL(AVars, AMode), QStringLiteral("qry"),
                        [&](rpt::Report &r, const dac::DataSet &) {
                            SetObjectVariables(r, AVars, ObjectLabel(AMode), AVars.Objects.TextDisplay);
                        });
}

void RunItemsByObjectReport(const TQorReportVars &AVars, int AMode)
{
    // The callback holds AMode by reference, so it must not be kept beyond this call.
    RunOneDataSetReport(AVars, GetItemsByObjectSQL(AVars, AMode), QStringLiteral("qry"), [&](rpt::Report &r, const dac::DataSet &) {
        SetObjectVariables(r, AVars, ObjectLabel(AMode), AVars.Objects.TextDisplay);
        // In mode 2 the query puts receipts in the X columns, so their headings must say received.
        NameIssueColumns(r, AMode == 2);
    });
}

void RunItemsByDepartmentReport(const TQorReportVars &AVars)
{
    // Mode 0 keeps issues in the X columns, which is why the headings stay those of goods going
    // out.
    RunOneDataSetReport(AVars, GetItemsByObjectSQL(AVars, 0), QStringLiteral("qry"), [&](rpt::Report &r, const dac::DataSet &) {
        SetObjectVariables(r, AVars, QStringLiteral("Bộ phận"), AVars.Dep.TextDisplay);
        NameIssueColumns(r, false);
    });
}
