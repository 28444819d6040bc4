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

struct TSalesGroupParts
{
    QString alias, idField, fullName, groupJoin, lineTable, periodColumns, sign, from, where;
    QString debit, credit;  // the lines on the debit side and on the credit side
};

TSalesGroupParts PartsOf(const TQorReportVars &v, const QString &ALineTable)
{
    TSalesGroupParts p;
    const TQorCardType kind = v.Objects.CardType;
    const bool supplier = kind == ctSupplier;
    if (kind == ctCustomer || supplier) {
        p.alias = QStringLiteral("CUS");
        p.idField = QStringLiteral("OBJECT_ID");
        p.fullName = QStringLiteral("if(CUS.INDIVIDUAL,concat(CUS.LASTNAME, ' ',CUS.NAME),CUS.NAME)");
        const TQorCardType group = supplier ? ctSupplierCat : ctCustomerCat;
        p.groupJoin = QStringLiteral("LEFT JOIN ") + CardTableNames[group].toString() + QStringLiteral(" CUSCAT") + CrLf
            + QStringLiteral("ON CUS.") + GetFieldNameByCardType(group) + QStringLiteral(" = CUSCAT.ID") + CrLf;
    } else {
        // The employee of the line, whose ID the rows carry.
        p.alias = QStringLiteral("EMP2");
        p.idField = QStringLiteral("EMPLOYEE_ID");
        p.fullName = QStringLiteral("concat(EMP2.LASTNAME, ' ',EMP2.NAME)");
        p.groupJoin = QStringLiteral("LEFT JOIN ") + CardTableNames[ctDepartment].toString() + QStringLiteral(" CUSCAT") + CrLf
            + QStringLiteral("ON PD.DEPARTMENT_ID = CUSCAT.ID") + CrLf;
    }
    int side = supplier ? 1 : 2;
    p.lineTable = !ALineTable.isEmpty() ? ALineTable
                                        : (supplier ? QStringLiteral("tblstockreceive") : QStringLiteral("tbljournaldetails"));
    p.periodColumns = supplier ? QStringLiteral("     , d.PS_NO\r\n     , d.PS_CO") : QStringLiteral("     , d.PS_CO\r\n     , d.PS_NO");
    QString &debit = p.debit;
    QString &credit = p.credit;
    const QString accounts = rptsql::ListOf(v.Account);
    if (!accounts.isEmpty()) {
        debit = QStringLiteral("(PD.DEBITACCOUNT_ID IN (") + accounts + QStringLiteral("))");
        credit = QStringLiteral("(PD.CREDITACCOUNT_ID IN (") + accounts + QStringLiteral("))");
        if (v.Account.ID != 0 && RptMod && RptMod->Connection())
            side = GetAccountRule(*RptMod->Connection(), v.Account.ID) == acrDebit ? 1 : 2;
    } else if (supplier) {
        debit = GetInventoryAccountCatSQL(QStringLiteral("dr.ACCOUNTCAT_ID"));
        credit = GetInventoryAccountCatSQL(QStringLiteral("cr.ACCOUNTCAT_ID"));
    } else {
        debit = GetAccountCatFilter4And20(QStringLiteral("dr.ACCOUNTCAT_ID"));
        credit = GetAccountCatFilter4And20(QStringLiteral("cr.ACCOUNTCAT_ID"));
    }
    p.sign = side == 1 ? QStringLiteral("-1*") : QString();
    p.from = GetReportFromSQL(v, QStringLiteral("tblinvoiceheader"), p.lineTable, QStringLiteral("HD"), QStringLiteral("PD"), false,
                              false)
        + CrLf + p.groupJoin;
    QString user;
    GetUserViewWhereSQL(v.CardDetails, false, QStringLiteral("HD"), QStringLiteral("USER"), user);
    p.where = GetReportWhereSQL(v, QStringLiteral("HD"), QStringLiteral("PD"), true, true, true, true) + CrLf
        + (user.trimmed().isEmpty() ? QString() : QStringLiteral("AND ") + user) + QStringLiteral(" AND (") + debit
        + QStringLiteral(" OR ") + credit + QStringLiteral(") AND ") + GetAccountsNotNullSQL(QStringLiteral("PD"));
    // The period sums keep the conditions in their own texts.
    p.periodColumns += CrLf + QStringLiteral("     , ") + p.sign + QStringLiteral("(d.PS_CO-d.PS_NO) AS TC");
    return p;
}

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

} // namespace

QString GetSalesTotalGroupByObjectsSQL(const TQorReportVars &AVars, const QString &ALineTable, bool)
{
    const TSalesGroupParts p = PartsOf(AVars, ALineTable);
    // Objects group by their ID: two customers of one code or name stay apart.
    return rptsql::Lines({
        QStringLiteral("SELECT     d.ID"), QStringLiteral("     , ROW_NUMBER() OVER (ORDER BY d.CATNAME, d.NAME, d.ID) AS STT"),
        QStringLiteral("     , d.CODE, d.FULLNAME, d.CATNAME"), p.periodColumns, QStringLiteral(",d.NAME"), QStringLiteral("FROM"),
        QStringLiteral("  ("), QStringLiteral("  SELECT ") + p.alias + QStringLiteral(".CODE"),
        QStringLiteral("       , PD.") + p.idField + QStringLiteral(" ID"), QStringLiteral("       , ") + p.fullName + QStringLiteral(" AS FULLNAME"),
        QStringLiteral("       , ") + p.alias + QStringLiteral(".NAME AS NAME"), QStringLiteral("       , CUSCAT.NAME AS CATNAME"),
        PeriodSums(p.debit, p.credit), QStringLiteral("  FROM"), p.from, QStringLiteral("  WHERE"), p.where, QStringLiteral("  GROUP BY"),
        QStringLiteral("    PD.") + p.idField, QStringLiteral("  , CUSCAT.NAME"), QStringLiteral("  ) d"), QStringLiteral("ORDER BY"),
        QStringLiteral("  STT"),
    });
}

QString GetSalesDetailsGroupByObjectsSQL(const TQorReportVars &AVars, const QString &ALineTable, bool)
{
    const TSalesGroupParts p = PartsOf(AVars, ALineTable);
    return rptsql::Lines({
        QStringLiteral("SELECT     d.ID"), QStringLiteral("     , ROW_NUMBER() OVER (ORDER BY d.POSTEDDATE, d.ID, d.JOB_ID) AS STT"),
        QStringLiteral(",d.POSTEDDATE\r\n,d.CODE\r\n,d.BILLDATE\r\n,d.NAME\r\n,d.CATNAME\r\n,d.FULLNAME"), p.periodColumns,
        QStringLiteral(",d.EMPNAME"), QStringLiteral(",d.JOBNAME"), QStringLiteral(",d.TRANSTYPE_ID"), QStringLiteral("FROM"),
        QStringLiteral("  ("), QStringLiteral("  SELECT "), QStringLiteral("         HD.ID"), QStringLiteral("       , HD.POSTEDDATE"),
        QStringLiteral("       , HD.CODE"), QStringLiteral("       , HD.BILLDATE"), QStringLiteral("       , HD.NAME"),
        QStringLiteral("       , HD.TRANSTYPE_ID"), QStringLiteral("       , ") + p.fullName + QStringLiteral(" AS FULLNAME"),
        QStringLiteral("       , CUSCAT.NAME AS CATNAME"), QStringLiteral("       , concat(EMP.LASTNAME, ' ',EMP.NAME) AS EMPNAME"),
        QStringLiteral("       , JOB.NAME AS JOBNAME"), QStringLiteral("       , JOB.ID AS JOB_ID"), PeriodSums(p.debit, p.credit),
        QStringLiteral("  FROM"), p.from, QStringLiteral("  WHERE"), p.where, QStringLiteral("  GROUP BY"),
        QStringLiteral("    HD.ID, JOB.ID"), QStringLiteral("  ) d"), QStringLiteral("ORDER BY"), QStringLiteral("  STT"),
    });
}
