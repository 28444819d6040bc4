/*
 * Writes the SQL text of the grouped sales and purchase reports; the queries themselves are run
 * elsewhere. Each public function goes through the same steps: ObjectsKindOf or JobsKindOf settles
 * whose rows they are, PartsOf turns that and the report variables into fragments, and
 * SalesGroupTotalsText or SalesGroupDetailsText sets the fragments into an inner grouped select,
 * d, under an outer select that numbers the rows. The fragments lean on the aliases
 * GetReportFromSQL joins (CUS, EMP, EMP2, JOB, dr, cr, USER) for the header HD and the lines PD;
 * the group table CUSCAT is joined here.
 */
#include "reports/engine/sales/QorSalesGroupSql.h"

#include "db/QorDBUtils.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/sales/QorObjectBalanceReports.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "shell/QorAccountServices.h"
#include "shell/QorStockBalances.h"

using rptsql::CrLf;

namespace {

// Finished fragments for the query texts. The field from already ends with groupJoin, and where
// already holds debit and credit; the texts use those two again only for the period sums.
struct TSalesGroupParts
{
    QString alias, idField, fullName, groupJoin, lineTable, periodColumns, sign, from, where;
    QString debit, credit;  // the lines on the debit side and on the credit side
};

// Who the rows are: the alias, the line's ID field, the full name and the joins that bring the
// card and its group; and which side (1 purchases, 2 sales) and line table the report takes.
struct TSalesGroupKind
{
    // fullName is an SQL expression, not a column name. An empty lineTable is a choice of its own:
    // GetReportFromSQL then reads all kinds of voucher lines together.
    QString alias, idField, fullName, joins, lineTable;
    QString only;  // keeps the lines that carry a card of the kind
    int side = 2;
    bool debitFirst = false;  // PS_NO before PS_CO
    bool purchases = false;   // the default accounts of purchases (goods, costs) instead of sales
    // Matters only together with purchases, where it picks other default account categories.
    bool jobs = false;
};

// The left join keeps cards without a group; their CATNAME is null. AAlias must already be joined
// before this text.
QString SalesGroupJoin(const QString &AGroupTable, const QString &AAlias, const QString &AGroupField)
{
    // Both query texts read CUSCAT.NAME, so a kind needs a group table to make a complete query.
    if (AGroupTable.isEmpty())
        return QString();
    return QStringLiteral("LEFT JOIN ") + AGroupTable + QStringLiteral(" CUSCAT") + CrLf + QStringLiteral("ON ") + AAlias
        + u'.' + AGroupField + QStringLiteral(" = CUSCAT.ID") + CrLf;
}

// concat_ws skips nulls, so a person without a last name shows the name alone, with no leading
// space.
const QString kSalesGroupPersonName = QStringLiteral("if(CUS.INDIVIDUAL,concat_ws(' ', CUS.LASTNAME, CUS.NAME),CUS.NAME)");

// Any card type other than customer or supplier, the unknown one included, gives rows per
// employee.
TSalesGroupKind ObjectsKindOf(const TQorReportVars &v, const QString &ALineTable)
{
    TSalesGroupKind k;
    const TQorCardType kind = v.Objects.CardType;
    const bool supplier = kind == ctSupplier;
    if (kind == ctCustomer || supplier) {
        // CUS needs no join here, since GetReportFromSQL joins it to the table of the same card
        // type.
        k.alias = QStringLiteral("CUS");
        k.idField = QStringLiteral("OBJECT_ID");
        k.fullName = kSalesGroupPersonName;
        const TQorCardType group = supplier ? ctSupplierCat : ctCustomerCat;
        k.joins = SalesGroupJoin(CardTableNames[group].toString(), k.alias, GetFieldNameByCardType(group));
    } else {
        // The employee of the line, whose ID the rows carry.
        k.alias = QStringLiteral("EMP2");
        k.idField = QStringLiteral("EMPLOYEE_ID");
        k.fullName = QStringLiteral("concat_ws(' ', EMP2.LASTNAME, EMP2.NAME)");
        // The group is the department of the line, not of the employee's card, so one employee
        // with lines in two departments gets two rows in the totals.
        k.joins = SalesGroupJoin(CardTableNames[ctDepartment].toString(), QStringLiteral("PD"), QStringLiteral("DEPARTMENT_ID"));
    }
    // Purchases count from the debit side, sales from the credit side; PartsOf may still change
    // this for a chosen account.
    k.side = supplier ? 1 : 2;
    k.debitFirst = k.purchases = supplier;
    k.lineTable = !ALineTable.isEmpty() ? ALineTable
                                        : (supplier ? QStringLiteral("tblstockreceive") : QStringLiteral("tbljournaldetails"));
    return k;
}

// The card type gives both the row's ID field on the line and the table its name comes from.
TSalesGroupKind JobsKindOf(TQorCardType ACardType, TQorCardType AGroupCardType, bool AIsSale)
{
    TSalesGroupKind k;
    k.jobs = true;
    k.idField = GetFieldNameByCardType(ACardType);
    if (ACardType == ctCustomer || ACardType == ctSupplier || ACardType == ctEmployee) {
        k.alias = QStringLiteral("CUS");
        k.fullName = ACardType == ctEmployee ? QStringLiteral("concat_ws(' ', CUS.LASTNAME, CUS.NAME)") : kSalesGroupPersonName;
    } else {
        k.alias = QStringLiteral("OBJ");
        k.fullName = QStringLiteral("OBJ.NAME");
        // No shared join goes by OBJ, so the card's table is joined here, and before the group
        // join below, which reads a column of OBJ.
        k.joins = QStringLiteral("LEFT JOIN ") + CardTableNames[ACardType].toString() + QStringLiteral(" OBJ") + CrLf
            + QStringLiteral("ON OBJ.ID = PD.") + k.idField + CrLf;
    }
    // CUSCAT is the job group table whatever the card type; AGroupCardType only names the field
    // that points to it.
    k.joins += SalesGroupJoin(CardTableNames[ctJobCat].toString(), k.alias, GetFieldNameByCardType(AGroupCardType));
    // A line of no job is no job's sale: it would make a row without a job, and opening its
    // details would list every job's vouchers.
    k.only = QStringLiteral(" AND PD.") + k.idField + QStringLiteral(" IS NOT NULL");
    k.side = AIsSale ? 2 : 1;
    k.debitFirst = k.purchases = !AIsSale;
    // Purchases of jobs read every kind of voucher line.
    k.lineTable = AIsSale ? QStringLiteral("tbljournaldetails") : QString();
    return k;
}

// Chosen accounts replace the default account categories; without them the kind decides which
// categories make up the two sides.
TSalesGroupParts PartsOf(const TQorReportVars &v, const TSalesGroupKind &k)
{
    TSalesGroupParts p;
    p.alias = k.alias;
    p.idField = k.idField;
    p.fullName = k.fullName;
    p.groupJoin = k.joins;
    p.lineTable = k.lineTable;
    int side = k.side;
    // Only the order of the columns differs; the outer select takes them from d by name.
    p.periodColumns = k.debitFirst ? QStringLiteral("     , d.PS_NO\r\n     , d.PS_CO") : QStringLiteral("     , d.PS_CO\r\n     , d.PS_NO");
    QString &debit = p.debit;
    QString &credit = p.credit;
    const QString accounts = rptsql::ListOf(v.Account);
    if (!accounts.isEmpty()) {
        debit = QStringLiteral("(PD.DEBITACCOUNT_ID IN (") + accounts + QStringLiteral("))");
        credit = QStringLiteral("(PD.CREDITACCOUNT_ID IN (") + accounts + QStringLiteral("))");
        // A single chosen account sets the sign by its own rule, whatever the kind says. A list
        // without an ID, or a report without a connection, keeps the kind's side.
        if (v.Account.ID != 0 && RptMod && RptMod->Connection())
            side = GetAccountRule(*RptMod->Connection(), v.Account.ID) == acrDebit ? 1 : 2;
    } else if (k.purchases && !k.jobs) {
        debit = GetInventoryAccountCatSQL(QStringLiteral("dr.ACCOUNTCAT_ID"));
        credit = GetInventoryAccountCatSQL(QStringLiteral("cr.ACCOUNTCAT_ID"));
    } else if (k.purchases) {
        debit = GetAccountCatFilter5And6And21(QStringLiteral("dr.ACCOUNTCAT_ID"));
        credit = GetAccountCatFilter5And6And21(QStringLiteral("cr.ACCOUNTCAT_ID"));
    } else {
        debit = GetAccountCatFilter4And20(QStringLiteral("dr.ACCOUNTCAT_ID"));
        credit = GetAccountCatFilter4And20(QStringLiteral("cr.ACCOUNTCAT_ID"));
    }
    // The net is PS_CO-PS_NO, turned round for the debit side: purchases of 100 with 30 going back
    // give -1*(30-100) = 70.
    p.sign = side == 1 ? QStringLiteral("-1*") : QString();
    // The two false flags link the lines by the header's ID and read the line table as it is. The
    // group join comes last because it refers to aliases joined before it.
    p.from = GetReportFromSQL(v, QStringLiteral("tblinvoiceheader"), p.lineTable, QStringLiteral("HD"), QStringLiteral("PD"), false,
                              false)
        + CrLf + p.groupJoin;
    QString user;
    GetUserViewWhereSQL(v.CardDetails, false, QStringLiteral("HD"), QStringLiteral("USER"), user);
    // The brackets keep the OR between the sides from loosening the other conditions. Lines with
    // only one account are left out.
    p.where = GetReportWhereSQL(v, QStringLiteral("HD"), QStringLiteral("PD"), true, true, true, true) + CrLf
        + (user.trimmed().isEmpty() ? QString() : QStringLiteral("AND ") + user) + QStringLiteral(" AND (") + debit
        + QStringLiteral(" OR ") + credit + QStringLiteral(") AND ") + GetAccountsNotNullSQL(QStringLiteral("PD")) + k.only;
    // The period sums keep the conditions in their own texts.
    p.periodColumns += CrLf + QStringLiteral("     , ") + p.sign + QStringLiteral("(d.PS_CO-d.PS_NO) AS TC");
    return p;
}

// A line that meets both conditions is added to both sums and cancels out in the net: 50 between
// two chosen accounts gives PS_NO 50, PS_CO 50 and TC 0.
QString PeriodSums(const QString &debit, const QString &credit)
{
    auto sum = [](const QString &when, const char *name) {
        return rptsql::Lines({QStringLiteral("       , sum("), QStringLiteral("         CASE"),
                              QStringLiteral("         WHEN ") + when + QStringLiteral(" THEN"), QStringLiteral("           PD.AMOUNT"),
                              QStringLiteral("         ELSE"), QStringLiteral("           0"),
                              QStringLiteral("         END) AS ") + QLatin1String(name)});
    };
    return sum(debit, "PS_NO") + CrLf + sum(credit, "PS_CO");
}

// The ID ends the sort order, so cards of equal group and name are numbered the same way on every
// run. AJobs changes only the layout of the columns.
QString SalesGroupTotalsText(const TSalesGroupParts &p, bool AJobs)
{
    // Rows group by the card's ID: two customers or jobs of one code or name stay apart.
    return rptsql::Lines({
        QStringLiteral("SELECT     d.ID"), QStringLiteral("     , ROW_NUMBER() OVER (ORDER BY d.CATNAME, d.NAME, d.ID) AS STT"),
        AJobs ? QStringLiteral("     , d.CODE\r\n     , d.FULLNAME\r\n     , d.CATNAME") : QStringLiteral("     , d.CODE, d.FULLNAME, d.CATNAME"),
        p.periodColumns + (AJobs ? QString() : QStringLiteral("\r\n,d.NAME")), QStringLiteral("FROM"),
        QStringLiteral("  ("), QStringLiteral("  SELECT ") + p.alias + QStringLiteral(".CODE"),
        QStringLiteral("       , PD.") + p.idField + QStringLiteral(" ID"), QStringLiteral("       , ") + p.fullName + QStringLiteral(" AS FULLNAME"),
        QStringLiteral("       , ") + p.alias + QStringLiteral(".NAME AS NAME"), QStringLiteral("       , CUSCAT.NAME AS CATNAME"),
        PeriodSums(p.debit, p.credit), QStringLiteral("  FROM"), p.from, QStringLiteral("  WHERE"), p.where, QStringLiteral("  GROUP BY"),
        QStringLiteral("    PD.") + p.idField, QStringLiteral("  , CUSCAT.NAME"), QStringLiteral("  ) d"), QStringLiteral("ORDER BY"),
        QStringLiteral("  STT"),
    });
}

// Groups by voucher and job: a voucher with lines for two jobs gives two rows, and its lines
// without a job share one more. EMPNAME is the salesperson of the header, not the employee of the
// line.
QString SalesGroupDetailsText(const TSalesGroupParts &p)
{
    return rptsql::Lines({
        QStringLiteral("SELECT     d.ID"), QStringLiteral("     , ROW_NUMBER() OVER (ORDER BY d.POSTEDDATE, d.ID, d.JOB_ID) AS STT"),
        QStringLiteral(",d.POSTEDDATE\r\n,d.CODE\r\n,d.BILLDATE\r\n,d.NAME\r\n,d.CATNAME\r\n,d.FULLNAME"), p.periodColumns,
        QStringLiteral(",d.EMPNAME"), QStringLiteral(",d.JOBNAME"), QStringLiteral(",d.TRANSTYPE_ID"), QStringLiteral("FROM"),
        QStringLiteral("  ("), QStringLiteral("  SELECT "), QStringLiteral("         HD.ID"), QStringLiteral("       , HD.POSTEDDATE"),
        QStringLiteral("       , HD.CODE"), QStringLiteral("       , HD.BILLDATE"), QStringLiteral("       , HD.NAME"),
        QStringLiteral("       , HD.TRANSTYPE_ID"), QStringLiteral("       , ") + p.fullName + QStringLiteral(" AS FULLNAME"),
        QStringLiteral("       , CUSCAT.NAME AS CATNAME"), QStringLiteral("       , concat_ws(' ', EMP.LASTNAME, EMP.NAME) AS EMPNAME"),
        QStringLiteral("       , JOB.NAME AS JOBNAME"), QStringLiteral("       , JOB.ID AS JOB_ID"), PeriodSums(p.debit, p.credit),
        QStringLiteral("  FROM"), p.from, QStringLiteral("  WHERE"), p.where, QStringLiteral("  GROUP BY"),
        QStringLiteral("    HD.ID, JOB.ID"), QStringLiteral("  ) d"), QStringLiteral("ORDER BY"), QStringLiteral("  STT"),
    });
}

} // namespace

// Lines without a card stay in, unlike in the job reports, and gather under a null ID unless an
// object filter drops them.
QString GetSalesTotalGroupByObjectsSQL(const TQorReportVars &AVars, const QString &ALineTable, bool)
{
    return SalesGroupTotalsText(PartsOf(AVars, ObjectsKindOf(AVars, ALineTable)), false);
}

// Built from the same parts as the totals, so with equal variables the amounts of both reports add
// up to the same sums.
QString GetSalesDetailsGroupByObjectsSQL(const TQorReportVars &AVars, const QString &ALineTable, bool)
{
    return SalesGroupDetailsText(PartsOf(AVars, ObjectsKindOf(AVars, ALineTable)));
}

QString GetSalesTotalGroupByJobsSQL(const TQorReportVars &AVars, TQorCardType ACardType, TQorCardType AGroupCardType,
                                    bool AIsSale)
{
    return SalesGroupTotalsText(PartsOf(AVars, JobsKindOf(ACardType, AGroupCardType, AIsSale)), true);
}

QString GetSalesDetailsGroupByJobsSQL(const TQorReportVars &AVars, TQorCardType ACardType, TQorCardType AGroupCardType,
                                      bool AIsSale)
{
    return SalesGroupDetailsText(PartsOf(AVars, JobsKindOf(ACardType, AGroupCardType, AIsSale)));
}
