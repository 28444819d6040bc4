/*
 * Builds the joins that a report's filters need around its voucher lines, and a union of stock
 * lines and journal lines that uses those joins. Joins are added only for filters that are set,
 * each under a fixed alias that conditions elsewhere in the query can name. GetAllLinesSQL asks
 * GetLineJoinsSQL for the joins once and repeats them, with one shared condition, in both halves
 * of the union.
 */
#include "reports/engine/sql/QorVoucherLinesSql.h"

#include "db/QorDBUtils.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "shell/QorAccountServices.h"

using rptsql::CrLf;

namespace {

// Both halves of the union select this one list, because UNION matches columns by position and
// needs the same number on each side. A column added here must exist in both tblstockreceive and
// tbljournaldetails.
const QString UnionColumns = rptsql::Lines({
    QStringLiteral("     PD.INVOICEHEADER_ID"), QStringLiteral("     , PD.DEBITACCOUNT_ID"),
    QStringLiteral("     , PD.CREDITACCOUNT_ID"), QStringLiteral("     , PD.OBJECTTYPE_ID"),
    QStringLiteral("     , PD.OBJECT_ID"), QStringLiteral("     , PD.DEPARTMENT_ID"), QStringLiteral("     , PD.STOCK_ID"),
    QStringLiteral("     , PD.STOCKISSUE_ID"), QStringLiteral("     , PD.JOB_ID"),
    QStringLiteral("     , PD.EXPENSESOBJECT_ID"), QStringLiteral("     , PD.TAX_ID"), QStringLiteral("     , PD.VEHICLE_ID"),
    QStringLiteral("     , PD.EMPLOYEE_ID"), QStringLiteral("     , PD.ITEM_ID"), QStringLiteral("     , PD.AMOUNT"),
    QStringLiteral("     , PD.FLAT"), QStringLiteral("     , PD.UNIT_ID"),
});

// The line field that holds the object of each object type.
QString ObjectTypeIDField(TQorObjectType type)
{
    switch (type) {
    case otCustomer:
    case otSupplier:
        return QStringLiteral("OBJECT_ID");
    case otUnknown:  // objects of no type are people, as the CUS join of the lines reads them
    case otEmployee:
    case otPersonal:
        return QStringLiteral("EMPLOYEE_ID");
    case otCompany:
        return QStringLiteral("COMPANY_ID");
    }
    // No field for the type: the caller then adds no object condition.
    return {};
}

} // namespace

bool IsCardFilterSet(const TQorCardDetails &Details)
{
    return !Details.ListIDs.isEmpty() || Details.ID != 0;
}

// The pieces name the line alias as "%3:s" and are filled together at the end. The card joins are
// LEFT joins, so a line without the card stays in the result and it is left to the WHERE
// conditions to drop it.
QString GetLineJoinsSQL(const TQorReportVars &Vars, const QString &HeaderTable, const QString &LineTable,
                        const QString &HeaderAlias, const QString &LineAlias, bool WithAccounts)
{
    QStringList joins;
    if (WithAccounts) {
        joins << GetAccountJoinSql(QStringLiteral("%3:s.DEBITACCOUNT_ID"), QStringLiteral("LEFT"), QStringLiteral("dr"),
                                   QStringLiteral("catdr"))
              << GetAccountJoinSql(QStringLiteral("%3:s.CREDITACCOUNT_ID"), QStringLiteral("LEFT"), QStringLiteral("cr"),
                                   QStringLiteral("catcr"));
    }
    // A goods group or goods kind is a condition on the goods joined here, so either needs them
    // as a goods filter does.
    if (IsCardFilterSet(Vars.Inventory) || IsCardFilterSet(Vars.InventoryCat) || IsCardFilterSet(Vars.KINDINV_ID)) {
        // UN2 is the unit in the goods card's UNIT2_ID, while UN follows the report's unit type
        // and is the base unit only for utBaseUnit.
        joins << QStringLiteral("   LEFT JOIN tblinventory IV") << QStringLiteral("   ON %3:s.ITEM_ID = IV.ID")
              << QStringLiteral("   LEFT JOIN tblinventorycat IVC") << QStringLiteral("   ON IV.INVENTORYCAT_ID = IVC.ID")
              << QStringLiteral("   LEFT JOIN tblunit UN2") << QStringLiteral("   ON IV.UNIT2_ID = UN2.ID")
              << QStringLiteral("   LEFT JOIN tblunit UN")
              << QStringLiteral("   ON IV.") + (Vars.UnitType == utBaseUnit ? QStringLiteral("UNIT_ID") : QStringLiteral("UNIT2_ID"))
                     + QStringLiteral(" = UN.ID");
    } else if (Vars.ItemIsService) {
        // Services take the same aliases IV and IVC as goods, so the two branches must exclude
        // each other; a goods filter wins over ItemIsService.
        joins << QStringLiteral("   LEFT JOIN tblservice IV") << QStringLiteral("   ON %3:s.SERVICE_ID = IV.ID")
              << QStringLiteral("   LEFT JOIN tblservicecat IVC") << QStringLiteral("   ON IV.SERVICECAT_ID = IVC.ID");
    }
    if (IsCardFilterSet(Vars.Unit_ID))
        joins << QStringLiteral("   LEFT JOIN tblunit UNBASE") << QStringLiteral("   ON %3:s.UNIT_ID = UNBASE.ID");
    if (IsCardFilterSet(Vars.Job))
        joins << QStringLiteral("   LEFT OUTER JOIN tbljob JOB") << QStringLiteral("   ON %3:s.JOB_ID = JOB.ID");
    if (IsCardFilterSet(Vars.Vehicle))
        joins << QStringLiteral("   LEFT OUTER JOIN tblvehicle VH") << QStringLiteral("   ON %3:s.VEHICLE_ID = VH.ID");
    if (IsCardFilterSet(Vars.ExpenseObject))
        joins << QStringLiteral("   LEFT JOIN tblinventory OE") << QStringLiteral("   ON %3:s.EXPENSESOBJECT_ID = OE.ID");
    // Either filter needs the department, but it is joined once, since the alias DEP may not occur
    // twice.
    if (IsCardFilterSet(Vars.S_P_PERSON_ID) || IsCardFilterSet(Vars.Dep))
        joins << QStringLiteral("   LEFT JOIN tbldepartment DEP") << QStringLiteral("   ON %3:s.DEPARTMENT_ID = DEP.ID");
    if (IsCardFilterSet(Vars.EMPLOYEE_ID))
        joins << QStringLiteral("   LEFT JOIN tblemployee EMP2") << QStringLiteral("   ON EMP2.ID = %3:s.EMPLOYEE_ID");
    if (IsCardFilterSet(Vars.Objects)) {
        const TQorCardType type = Vars.Objects.CardType;
        if (type != ctUnknown && type != ctEmployee) {
            // The type test keeps object 7 of another type from being read as card 7 of this
            // table, while a line with no type is matched by ID alone. The test stands in the ON
            // part, so a line of another type stays with an empty CUS instead of being dropped.
            joins << QStringLiteral("   LEFT JOIN `") + CardTableNames[type].toString() + QStringLiteral("` CUS")
                  << QStringLiteral("   ON %3:s.OBJECT_ID = CUS.ID AND (%3:s.OBJECTTYPE_ID IS NULL OR %3:s.OBJECTTYPE_ID = ")
                         + QString::number(int(CardTypeToObjectType(type))) + QStringLiteral(")");
        } else {
            joins << QStringLiteral("   LEFT JOIN tblemployee CUS") << QStringLiteral("   ON %3:s.EMPLOYEE_ID = CUS.ID");
        }
    }
    QString text;
    for (const QString &join : joins)
        text += CrLf + join;
    return rptsql::Fill(text, {HeaderTable, LineTable, HeaderAlias, LineAlias});
}

// Where is used unchanged in both halves, so it must name the lines as PD and may otherwise use
// only the aliases of the joins added here.
QString GetAllLinesSQL(const TQorReportVars &Vars, const QString &Where)
{
    const TQorObjectType objectType = CardTypeToObjectType(Vars.Objects.CardType);
    const QString idField = ObjectTypeIDField(objectType);
    QString objectCondition;
    const QString objects = rptsql::ListOf(Vars.Objects);
    if (!objects.isEmpty() && !idField.isEmpty()) {
        objectCondition = QStringLiteral("PD.") + idField + QStringLiteral(" IN (") + objects + QStringLiteral(")");
        // OBJECT_ID serves customers and suppliers alike, so the IDs alone would also find lines
        // of the other type. EMPLOYEE_ID and COMPANY_ID are tested without a type.
        if (idField == QLatin1String("OBJECT_ID"))
            objectCondition += QStringLiteral(" AND PD.OBJECTTYPE_ID = ") + QString::number(int(objectType)) + u' ';
    }
    QString condition = Where;
    // The object condition is tied to Where by AND without brackets, so a caller with an OR at the
    // top level of Where must bracket it.
    if (!objectCondition.isEmpty())
        condition += (condition.isEmpty() ? QString() : QStringLiteral(" AND ")) + objectCondition;
    if (!condition.isEmpty())
        condition = QStringLiteral("WHERE") + CrLf + condition;
    const QString joins = GetLineJoinsSQL(Vars, QStringLiteral("tblinvoiceheader"), QStringLiteral("tblstockreceive"),
                                          QStringLiteral("HD"), QStringLiteral("PD"), true);
    auto half = [&](const QString &table) {
        return QStringLiteral("SELECT ") + CrLf + UnionColumns + CrLf + QStringLiteral("FROM") + CrLf + QStringLiteral("  ")
            + table + QStringLiteral(" PD") + CrLf + joins + CrLf + condition;
    };
    // UNION ALL keeps equal rows. The column list has no line ID, so two lines of one voucher with
    // the same accounts and amount look identical, and a plain UNION would merge them and lose an
    // amount.
    return half(QStringLiteral("tblstockreceive")) + CrLf + QStringLiteral("UNION ALL") + CrLf
        + half(QStringLiteral("tbljournaldetails"));
}
