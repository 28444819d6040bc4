/*
 * Turns the user's goods list into four fixed slots and reports the ordered quantity of each as a
 * column. The slot list is the shared key: the SQL builds QRY1 to QRY4 from it and the runner sets
 * the captions ITEM1 to ITEM4 from it, so column and caption match by position. Unused slots still
 * produce a zero column and a placeholder caption, which keeps the result's shape constant.
 */
#include "reports/engine/stock/QorOrderedItemsReport.h"

#include "db/QorDatabase.h"
#include "platform/dac/DataSet.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/ReportExpression.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/stock/QorStockReportParts.h"
#include "util/SqlGuards.h"

#include <QHash>

namespace {

// The count fixes how many QRY columns and ITEM variables exist, so a change here must be matched
// in the template.
constexpr int kSlots = 4;
const QString kNoItem = QStringLiteral("Chưa có hàng");

// Each slot's caption: the item's own name, read per ID, so that a name holding a comma stays
// whole.
QStringList SlotNames(TQorConnection &cnn, const QStringList &ids)
{
    QStringList present;
    for (const QString &id : ids)
        if (!id.isEmpty())
            present << id;
    QHash<QString, QString> names;
    // With no item chosen the query is skipped, because an empty IN () is not valid SQL.
    if (!present.isEmpty()) {
        auto rows = OpenReportQuery(cnn, QStringLiteral("SELECT ID, NAME FROM tblinventory WHERE ID IN (") + present.join(u',')
                                             + u')');
        for (int r = 0; r < rows->RecordCount(); ++r)
            names.insert(rows->Cell(r, 0).toString(), rows->Cell(r, 1).toString());
    }
    QStringList out;
    // Walks the slots rather than the result rows, so the captions keep the user's order whatever
    // order the database returns. An ID that was not found gets the placeholder too.
    for (const QString &id : ids) {
        const QString name = names.value(id);
        out << (name.isEmpty() ? kNoItem : name);
    }
    return out;
}

} // namespace

QStringList OrderedItemSlots(const TQorReportVars &AVars)
{
    QStringList ids = SqlIdList(AVars.Inventory.ListIDs).split(u',', Qt::SkipEmptyParts);
    // Padding comes before the cut, so the result has exactly four entries: "7,3" gives 7, 3 and
    // two empty strings, and five IDs lose the last.
    while (ids.size() < kSlots)
        ids << QString();
    return ids.mid(0, kSlots);
}

QString GetOrderedItemsSQL(const TQorReportVars &AVars, int AMode)
{
    QString columns;
    const QStringList ids = OrderedItemSlots(AVars);
    for (int k = 0; k < kSlots; ++k) {
        const QString alias = QStringLiteral("QRY") + QString::number(k + 1);
        // An item slot sums the quantity of its own lines and counts other goods as 0. A group
        // without any chosen goods therefore still appears, with zeros.
        if (!ids[k].isEmpty())
            columns += QStringLiteral(",sum(\r\n       CASE\r\n       WHEN PD.ITEM_ID = ") + ids[k]
                + QStringLiteral(" THEN\r\n         PD.QTY\r\n       ELSE\r\n         0\r\n       END) AS ") + alias
                + QStringLiteral("\r\n");
        else
            columns += QStringLiteral(",0 AS ") + alias + QStringLiteral("\r\n");
    }
    // The goods filter of the record is the slots' own choice, not a filter of the lines.
    TQorReportVars v = AVars;
    v.Inventory = TQorCardDetails();
    return rptsql::Lines({
        QStringLiteral("SELECT PD.CODEVEHICLE\r\n") + columns + QStringLiteral("     , HD.OBJECTNAME"),
        QStringLiteral("     , HD.SHIPADDRESS"), QStringLiteral("FROM"),
        GetReportFromSQL(v, QStringLiteral("tblorderheader"), QStringLiteral("tblorderdetails"), QStringLiteral("HD"),
                         QStringLiteral("PD"), false, false, QStringLiteral("INVOICEHEADER_ID")),
        QStringLiteral("WHERE ") + GetReportWhereSQL(v, QStringLiteral("HD"), QStringLiteral("PD"), true, true, true, true),
        QStringLiteral("AND HD.TRANSTYPE_ID=") + (AMode == 1 ? QStringLiteral("13") : QStringLiteral("12")),
        QStringLiteral("GROUP BY"), QStringLiteral("  PD.CODEVEHICLE"), QStringLiteral(", HD.OBJECTNAME"),
        QStringLiteral(", HD.SHIPADDRESS"),
        QStringLiteral("ORDER BY PD.CODEVEHICLE, HD.OBJECTNAME, HD.SHIPADDRESS"),
    });
}

void RunOrderedItemsReport(const TQorReportVars &AVars, int AMode)
{
    const QStringList names = SlotNames(*RptMod->Connection(), OrderedItemSlots(AVars));
    RunOneDataSetReport(AVars, GetOrderedItemsSQL(AVars, AMode), QStringLiteral("qry"), [&](rpt::Report &r, const dac::DataSet &) {
        // Captions are set as quoted text literals, so a goods name is not evaluated as an
        // expression.
        for (int k = 0; k < kSlots; ++k)
            r.SetVariable(QStringLiteral("ITEM") + QString::number(k + 1), rpt::TextLiteral(names[k]));
        r.SetVariable(QStringLiteral("STOCK"), rpt::TextLiteral(QStringLiteral("Kho: ") + AVars.Stock.ListCODEs));
    });
}
