/*
 * Builds the text of summing SQL columns, one set for each picked goods item, and hands the items'
 * names to the report. Both public functions go through ColumnsPerItem, which queries the items,
 * passes each ID and its running number to the caller's lambda, and sets the variable ITEMk under
 * the same number. Case writes the conditional part inside each sum. Each piece starts with a
 * comma and reads the alias PD, the opening balance also HD, dr and cr, so the text fits only
 * behind a first column in a SELECT that joins them.
 */
#include "reports/engine/stock/QorItemPivotSql.h"

#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/sql/QorReportSqlText.h"

using rptsql::CrLf;

namespace {

struct PickedItem
{
    QString id;
    QString name;
};

// The first ACount goods by name: the chosen ones, else every item that has a stock line.
std::vector<PickedItem> PickItems(TQorConnection &AConnection, const TQorReportVars &AVars, int ACount)
{
    const QString chosen = rptsql::ListOf(AVars.Inventory);
    // A negative count becomes LIMIT 0, 0, which the server accepts and answers with no rows.
    // Ordering by name before the limit decides both which items are kept and the number each one
    // gets.
    const QString limit = QStringLiteral("ORDER BY i.NAME LIMIT 0, ") + QString::number(std::max(0, ACount)) + u';';
    // Without a choice, DISTINCT reduces the stock lines to one row per item; joined directly, an
    // item with three lines would take three of the places.
    const QString sql = chosen.isEmpty()
        ? QStringLiteral("SELECT i.ID, i.NAME FROM tblinventory i INNER JOIN (SELECT DISTINCT ITEM_ID FROM "
                         "tblstockreceive) SD  ON i.ID = SD.ITEM_ID ")
            + limit
        : QStringLiteral("SELECT i.ID, i.NAME FROM tblinventory i WHERE i.ID IN (") + chosen + u')' + limit;
    std::vector<PickedItem> items;
    auto rows = OpenReportQuery(AConnection, sql);
    // IDs pass through an integer, so what the columns later compare with PD.ITEM_ID is a plain
    // number.
    for (rows->First(); !rows->Eof() && int(items.size()) < ACount; rows->Next())
        items.push_back({QString::number(rows->FieldByName(QStringLiteral("ID")).AsLargeInt()),
                         rows->FieldByName(QStringLiteral("NAME")).AsString()});
    return items;
}

// "ROUND(sum(CASE WHEN <when> THEN <value> ELSE 0 END), <places>)" laid out one part a line.
QString Case(const QString &when, const QString &value)
{
    // The text stops before END: each caller closes it with "END)" and the decimals, and has to
    // open "round(sum(" in front. Rows of other items add 0 to the sum.
    return rptsql::Lines({QStringLiteral("       CASE"), QStringLiteral("       WHEN ") + when + QStringLiteral(" THEN"),
                          QStringLiteral("         ") + value, QStringLiteral("       ELSE"), QStringLiteral("         0")});
}

// The item's name is stored as a value, so an apostrophe in it never reaches an expression.
void SetItemVariable(rpt::Report &AReport, int k, const QString &name)
{
    AReport.SetVariableValue(QStringLiteral("ITEM") + QString::number(k), name);
}

// The columns of each picked goods item (given its ID and number), its name set as ITEMk.
QString ColumnsPerItem(TQorConnection &AConnection, rpt::Report &AReport, const TQorReportVars &AVars, int ACount,
                       const std::function<QString(const QString &id, const QString &n)> &columnsOf)
{
    // The number in the column aliases and the one in the variable are the same k, so a heading
    // stays with its column. With fewer items than ACount there is no padding: three items for a
    // count of five give sets 1 to 3, and neither columns nor variables for 4 and 5.
    QString columns;
    int k = 1;
    for (const PickedItem &item : PickItems(AConnection, AVars, ACount)) {
        columns += columnsOf(item.id, QString::number(k));
        SetItemVariable(AReport, k, item.name);
        ++k;
    }
    return columns;
}

} // namespace

void GetItemPivotColumnsSQL(TQorConnection &AConnection, rpt::Report &AReport, const TQorReportVars &AVars,
                            const QString &AQtyExpression, bool AWithAmounts, int ACount, QString &AColumns)
{
    AColumns = ColumnsPerItem(AConnection, AReport, AVars, ACount, [&](const QString &id, const QString &n) {
        const QString when = QStringLiteral("PD.ITEM_ID = ") + id;
        QString columns = QStringLiteral("     , ROUND(sum(") + CrLf + Case(when, AQtyExpression) + CrLf
            + QStringLiteral("       END),%0:d) AS ITEM") + n + CrLf;
        if (AWithAmounts) {
            columns += QStringLiteral("     , round(sum(") + CrLf + Case(when, QStringLiteral("PD.QTY")) + CrLf
                + QStringLiteral("       END), %0:d) AS ITEM1") + n + CrLf;
            // An item without quantity in the rows has no average price: the server's NULL, which
            // prints blank.
            columns += QStringLiteral("     , round(sum(") + CrLf + Case(when, QStringLiteral("PD.AMOUNT")) + CrLf
                + QStringLiteral("       END), %1:d) / round(sum(") + CrLf + Case(when, QStringLiteral("PD.QTY")) + CrLf
                + QStringLiteral("       END), %1:d) AS ITEMSAMOUNT") + n + CrLf;
            columns += QStringLiteral("     , round(sum(") + CrLf + Case(when, QStringLiteral("PD.AMOUNT")) + CrLf
                + QStringLiteral("       END), %1:d) AS TOTAL_AMOUNT") + n + CrLf;
        }
        return columns;
    });
}

void GetItemStockPivotColumnsSQL(TQorConnection &AConnection, rpt::Report &AReport, const TQorReportVars &AVars,
                                 const QString &AAccountCatField, bool AOpening, int ACount, QString &AColumns)
{
    // The comparison is strict: a voucher posted on Date1 itself is not part of the opening
    // balance.
    const QString before = QStringLiteral("HD.POSTEDDATE < ") + DateToSqlStr(AVars.Date1, true) + QStringLiteral(" AND ");
    const QString debit = GetInventoryAccountCatFilter(QStringLiteral("dr.ACCOUNTCAT_ID"));
    const QString credit = GetInventoryAccountCatFilter(QStringLiteral("cr.ACCOUNTCAT_ID"));
    AColumns = ColumnsPerItem(AConnection, AReport, AVars, ACount, [&](const QString &id, const QString &n) {
        const QString ofItem = QStringLiteral(" AND PD.ITEM_ID = ") + id;
        QString columns;
        if (AOpening) {
            // Received before the period less issued before it.
            auto opening = [&](const QString &value, const QString &name) {
                // This text continues a "round(sum(" that the caller has already written, closes
                // it, and opens a second one for the issues. Each side is rounded before the
                // subtraction: 10 received and 4 issued before Date1 give 6.
                return Case(before + debit + ofItem, value) + CrLf + QStringLiteral("       END), %0:d) - round(sum(") + CrLf
                    + Case(before + credit + ofItem, value) + CrLf + QStringLiteral("       END), %0:d) AS ") + name + n
                    + CrLf;
            };
            columns += QStringLiteral(" ,round(sum(") + CrLf + opening(QStringLiteral("PD.ACTQTY"), QStringLiteral("TDITEM"));
            columns += QStringLiteral("     , round(sum(") + CrLf + opening(QStringLiteral("PD.QTY"), QStringLiteral("TDACITEM"));
        } else {
            // No date is tested here, so the rows of the caller's query alone decide which period
            // the movement covers.
            const QString when = QStringLiteral(" ") + GetInventoryAccountCatFilter(AAccountCatField) + ofItem;
            columns += QStringLiteral(" ,round(sum(") + CrLf + Case(when, QStringLiteral("PD.ACTQTY")) + CrLf
                + QStringLiteral("       END), %0:d) AS ITEM") + n + CrLf;
            columns += QStringLiteral("     ,  round(sum(") + CrLf + Case(when, QStringLiteral("PD.QTY")) + CrLf
                + QStringLiteral("       END), %0:d) AS ACITEM") + n + CrLf;
        }
        return columns;
    });
}
