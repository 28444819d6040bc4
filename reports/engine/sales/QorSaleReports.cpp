#include "reports/engine/sales/QorSaleReports.h"

#include "db/QorDBUtils.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/stock/QorStockReportParts.h"
#include "shell/QorSessionInfo.h"

using rptsql::CrLf;

namespace {

// The builders read the customer named in the voucher header.
TQorReportVars SaleVars(const TQorReportVars &AVars)
{
    TQorReportVars v = AVars;
    v.ObjectInHeader = true;
    v.Objects.CardType = ctCustomer;
    return v;
}

// The rate of the unit AUnit to the goods' own unit, 1 when the goods have none for it.
QString UnitRate(const QString &AUnit)
{
    return QStringLiteral("ifnull((SELECT UCQ.RATE FROM tblunitcalc UCQ WHERE UCQ.ITEM_ID = PD2.ITEM_ID AND "
                          "UCQ.UNIT2_ID = %1 AND UCQ.RATE <> 0 LIMIT 1), 1)")
        .arg(AUnit);
}

// A fuel's actual quantity is already in the unit shown beside it.
bool ActualQty(const TQorReportVars &v)
{
    return v.UnitType != utBaseUnit && SessionInfo[lrPetrol].toBool();
}

// The quantity of a line in the unit the report shows beside it (UN): the line's quantity is in
// the line's own unit, so 10 sacks of 25 kg are 250 kg in the base unit, and in the goods'
// second unit that many of it.
QString QtyExpression(const TQorReportVars &v)
{
    if (ActualQty(v))
        return QStringLiteral("PD2.ACTQTY");
    const QString base = QStringLiteral("PD2.QTY*") + UnitRate(QStringLiteral("PD2.UNIT_ID"));
    return v.UnitType == utBaseUnit ? base : base + u'/' + UnitRate(QStringLiteral("IV.UNIT2_ID"));
}

// A line's price or unit cost (stored per the line's own unit) per the unit the report shows, so
// that the quantity times the price is the amount: a sack of 25 kg at 500,000 is 20,000 a kg.
QString PerShownUnit(const QString &AColumn, const TQorReportVars &v)
{
    const QString stored = QStringLiteral("PD2.") + AColumn;
    if (ActualQty(v))
        return stored + QStringLiteral(" AS ") + AColumn;
    const QString shown = v.UnitType == utBaseUnit ? stored : stored + u'*' + UnitRate(QStringLiteral("IV.UNIT2_ID"));
    return shown + u'/' + UnitRate(QStringLiteral("PD2.UNIT_ID")) + QStringLiteral(" AS ") + AColumn;
}

QString SaleFrom(const TQorReportVars &v)
{
    return GetReportFromSQL(v, QStringLiteral("tblinvoiceheader"), QStringLiteral("tbljournaldetails"), QStringLiteral("HD"),
                            QStringLiteral("PD"), false, false)
        + CrLf + QStringLiteral("INNER JOIN tblstockreceive PD2") + CrLf + QStringLiteral("ON PD.STOCKRECEIVE_ID = PD2.ID");
}

// Journal lines booked to or from a revenue category, of sales to customers or to no one named.
QString SaleWhere(const TQorReportVars &v)
{
    return QStringLiteral(" WHERE ") + GetReportWhereSQL(v, QStringLiteral("HD"), QStringLiteral("PD"), true, true, true, true)
        + CrLf + QStringLiteral("AND (catcr.ID IN(%3:s) OR catdr.ID IN(%3:s)) AND (HD.OBJECTTYPE_ID IS NULL OR HD.OBJECTTYPE_ID = 1)");
}

QString Format(const QString &text, const TQorReportVars &v)
{
    return rptsql::Fill(text, {QString(), QtyExpression(v), QString(), GetAccountCatList4And20()});
}

// The server drops an ORDER BY inside a derived table, so the numbering and the order are both
// taken outside it, over the derived table's own columns.
QString RowNumber(const QString &AOrder)
{
    return QStringLiteral("ROW_NUMBER() OVER (ORDER BY ") + AOrder + QStringLiteral(") AS STT");
}

QString SelectList(const QStringList &items)
{
    return items.join(CrLf + QStringLiteral("     , "));
}

} // namespace

QString GetSaleDetailSQL(const TQorReportVars &AVars, bool)
{
    const TQorReportVars v = SaleVars(AVars);
    const QString select = SelectList({
        QStringLiteral("HD.BILLDATE"), QStringLiteral("HD.CODE AS INVOICECODE"), QStringLiteral("IV.CODE AS ITEMCODE"),
        QStringLiteral("IV.NAME AS ITEMNAME"), QStringLiteral("UN.NAME AS UNIT"), QStringLiteral("(%1:s)*PD2.ABS AS QTY"),
        PerShownUnit(QStringLiteral("ITEMSAMOUNT"), v), PerShownUnit(QStringLiteral("UNITCOST"), v), QStringLiteral("PD.AMOUNT*PD2.ABS AS SALESAMOUNT"),
        QStringLiteral("PD2.AMOUNT*PD2.ABS AS COSTAMOUNT"), QStringLiteral("(PD.AMOUNT-PD2.AMOUNT)*PD2.ABS AS GROSSPROFIT"),
        QStringLiteral("concat_ws(' ', EMP.LASTNAME, EMP.NAME) AS EMPLOYEENAME"),
        QStringLiteral("if(HD.OBJECT_ID IS NULL, HD.OBJECTNAME, if(CUS.INDIVIDUAL, concat_ws(' ', CUS.LASTNAME, CUS.NAME), "
                       "CUS.NAME)) AS OBJECTNAME"),
        QStringLiteral("STK.CODE AS STOCK"), QStringLiteral("JOB.NAME AS JOB"), QStringLiteral("PD2.PACKAGE"),
        QStringLiteral("LC.NAME AS LOCATION"), QStringLiteral("VH.NAME AS VEHICLE"), QStringLiteral("SH.NAME AS SHIFT"),
        QStringLiteral("PD2.NOTE"), QStringLiteral("PD.CREDITACCOUNT_ID"), QStringLiteral("PK.NAME AS PAYMENTNAME"),
        QStringLiteral("HD.CREATEDTIME"), QStringLiteral("HD.ID AS INVOICEID"), QStringLiteral("PD2.ID AS DETAILSID"),
        QStringLiteral("PD2.ITEM_ID"), QStringLiteral("OE.CODE AS DTCF"), QStringLiteral("HD.ID"),
    });
    // A sale without a payment kind is still a sale: the totals count it, so the details list it.
    const QString text = rptsql::Lines({
        QStringLiteral("SELECT ") + select, QStringLiteral("FROM"), SaleFrom(v), QStringLiteral("LEFT JOIN tblpaymentkind PK"),
        QStringLiteral("ON HD.PAYMENTKIND_ID = PK.ID"), QStringLiteral(" LEFT JOIN tblstock STK "),
        QStringLiteral(" ON PD.STOCK_ID = STK.ID "), QStringLiteral("LEFT JOIN tblshift SH"),
        QStringLiteral("ON HD.SHIFT_ID = SH.ID"), QStringLiteral(" LEFT JOIN tbllocation LC "),
        QStringLiteral(" ON PD2.LOCATION_ID = LC.ID "), SaleWhere(v),
    });
    return QStringLiteral("SELECT \r\n       ID\r\n     , ") + RowNumber(QStringLiteral("d.BILLDATE, d.DETAILSID"))
        + QStringLiteral("\r\n     , d.*\r\nFROM (") + Format(text, v) + QStringLiteral(") d") + CrLf
        + QStringLiteral(" ORDER BY STT");
}

QString GetSaleTotalSQL(const TQorReportVars &AVars, bool)
{
    const TQorReportVars v = SaleVars(AVars);
    // A return's cost is signed like its quantity and profit, so that the totals equal the sums
    // of the details.
    const QString select = SelectList({
        QStringLiteral("IV.ID"), QStringLiteral("IVC.NAME AS ITEMCAT"), QStringLiteral("IV.CODE AS ITEMCODE"),
        QStringLiteral("IV.NAME AS ITEMNAME"), QStringLiteral("UN.NAME AS UNIT"), QStringLiteral("SUM(%1:s*PD2.ABS) AS QTY"),
        QStringLiteral("SUM(if(catcr.ID IN(%3:s),PD.AMOUNT,0)) AS SALESAMOUNT"),
        QStringLiteral("SUM(PD2.AMOUNT*PD2.ABS) AS COSTAMOUNT"),
        QStringLiteral("SUM(if(catdr.ID IN(%3:s),PD.AMOUNT,0)) AS SALESRETURNAMOUNT"),
        QStringLiteral("SUM((PD.AMOUNT-PD2.AMOUNT)*PD2.ABS) AS GROSSPROFIT"), QStringLiteral("IV.ID AS ITEMID"),
        QStringLiteral("IVC.ID AS ITEMCADID"),
    });
    const QString text = rptsql::Lines({
        QStringLiteral("SELECT      ") + select, QStringLiteral("FROM"), SaleFrom(v), QStringLiteral(" LEFT JOIN tblstock STK "),
        QStringLiteral(" ON PD.STOCK_ID = STK.ID "), SaleWhere(v),
        QStringLiteral("GROUP BY      IVC.NAME,IVC.ID,IV.ID     , IV.NAME     , IV.CODE     , UN.NAME"),
    });
    return QStringLiteral("SELECT      ID\r\n     , ") + RowNumber(QStringLiteral("d.ITEMCAT, d.ITEMNAME, d.ITEMID"))
        + CrLf + QStringLiteral(", ITEMCAT\r\n, ITEMCODE\r\n, ITEMNAME\r\n, UNIT\r\n, QTY\r\n, SALESAMOUNT\r\n, COSTAMOUNT\r\n"
                         ", SALESRETURNAMOUNT\r\n, GROSSPROFIT\r\n, ITEMID\r\n, ITEMCADID")
        + CrLf + QStringLiteral("FROM (") + Format(text, v) + QStringLiteral(") d") + CrLf + QStringLiteral(" ORDER BY STT");
}

void RunSaleDetailReport(const TQorReportVars &AVars, bool)
{
    RunOneDataSetReport(SaleVars(AVars), GetSaleDetailSQL(AVars, true), QStringLiteral("frxSale"));
}

void RunSaleTotalReport(const TQorReportVars &AVars, bool)
{
    RunOneDataSetReport(SaleVars(AVars), GetSaleTotalSQL(AVars, true), QStringLiteral("frxSale"));
}

void RunSalesGroupDetailsReport(const TQorReportVars &AVars)
{
    RunSaleDetailReport(AVars, true);
}
