/*
 * Builds account balances by turning each voucher line into a debit row and a credit row, summing
 * them per account and giving the difference the sign of the account's category.
 * GetProfitAndLostSQL wraps that query, keeping only the three statement groups and joining the
 * accounts again so that those without movement appear. Both texts take the company, the period
 * and the approval setting from the session's globals when they are built.
 * InstallAccountBalanceList hands the same balances to the account list.
 */
#include "reports/engine/sales/QorProfitAndLoss.h"

#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/sql/QorReportStores.h"
#include "shell/QorCardFormClasses.h"

using rptsql::CrLf;

namespace {

// One side of one line table: each line counts once for its debit and once for its credit
// account.
QString Side(const char *table, bool debit, const QString &condition)
{
    // The condition is appended straight after the FLAT test, so it must be empty or begin with "
    // AND ".
    return rptsql::Lines({
        QStringLiteral("    SELECT `pd`.`") + (debit ? QStringLiteral("DEBITACCOUNT_ID") : QStringLiteral("CREDITACCOUNT_ID"))
            + QStringLiteral("` AS `ACCOUNT_ID`"),
        QStringLiteral("         , ") + (debit ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral(" AS `ISDEBIT`"),
        QStringLiteral("         , `pd`.`AMOUNT` AS `AMOUNT`"),
        QStringLiteral("         , `pd`.`INVOICEHEADER_ID` AS `INVOICEHEADER_ID`"),
        QStringLiteral("         , `pd`.`FLAT` AS `FLAT`"), QStringLiteral("         , `pd`.`JOB_ID` AS `JOB_ID`"),
        QStringLiteral("    FROM"), QStringLiteral("      `") + QLatin1String(table) + QStringLiteral("` `pd`"),
        QStringLiteral("    WHERE"), QStringLiteral("      isnull(`pd`.`FLAT`)") + condition,
    });
}

} // namespace

QString GetAccountBalancesSQL(const TQorReportVars &, const QString &ALinesWhere, const QString &AOuterWhere,
                              bool AWithoutFlat, bool AAllAccounts)
{
    // The caller's text is added without parentheses and goes into all four selects. An OR in it
    // needs parentheses of its own, and its columns must exist in both line tables.
    const QString condition = ALinesWhere.isEmpty() ? QString() : QStringLiteral(" AND ") + ALinesWhere;
    // A plain UNION would merge equal rows: two lines of 100 on the same account, side, voucher
    // and job would count as one.
    const QString unionAll = CrLf + QStringLiteral("    UNION ALL") + CrLf;
    const QString lines = Side("tblstockreceive", true, condition) + unionAll + Side("tblstockreceive", false, condition)
        + unionAll + Side("tbljournaldetails", true, condition) + unionAll + Side("tbljournaldetails", false, condition);
    QString grouped = QStringLiteral("  SELECT PD.ACCOUNT_ID\r\n       , sum(if(PD.ISDEBIT = 1, PD.AMOUNT, 0)) AS DR_AMOUNT\r\n"
                                     "       , sum(if(PD.ISDEBIT = 0, PD.AMOUNT, 0)) AS CR_AMOUNT\r\n  FROM\r\n(\r\n")
        + lines + CrLf + QStringLiteral(") PD") + CrLf
        + QStringLiteral("  INNER JOIN tblinvoiceheader HD\r\n  ON HD.ID = PD.INVOICEHEADER_ID\r\n  WHERE\r\n")
        + QStringLiteral("    HD.COMPANY_ID = ") + QString::number(CurrentCompanyID) + CrLf
        + QStringLiteral("    AND HD.PERIOD_ID = ") + QString::number(CurrentPeriodID) + CrLf;
    if (AWithoutFlat)
        grouped += QStringLiteral(" AND PD.FLAT IS NULL\r\n");
    // With approval in use, only vouchers of status 3 count towards the balances.
    if (UseTransApproval)
        grouped += QStringLiteral(" AND HD.STATUS_ID = 3 \r\n");
    // A further condition joins the others: a second WHERE would break the statement.
    if (!AOuterWhere.trimmed().isEmpty())
        grouped += QStringLiteral(" AND (") + AOuterWhere + QStringLiteral(")\r\n");
    grouped += QStringLiteral("  GROUP BY\r\n    PD.ACCOUNT_ID");
    // With 500 credit and 120 debit, an account of rule 2 shows 380 and any other -380. The RIGHT
    // JOIN brings in accounts without lines, whose missing sums ifnull turns into 0; the LEFT JOIN
    // lists only accounts that have lines.
    QString text = QStringLiteral("SELECT a.ID\r\n     , a.CODE\r\n     , a.NAME\r\n"
                                  "     , round((ifnull(CR_AMOUNT, 0) - ifnull(DR_AMOUNT, 0)) * if(ac.ACCOUNTRULE_ID = 2, 1, -1), 4) AS BALANCE\r\n"
                                  "     , ac.NAME AS CAT\r\n     , acq.NAME AS `CAT_QD_NAME`\r\n     , a.ACCOUNTCAT_ID\r\n"
                                  "     , ac.ACCOUNTCAT_QD_ID AS ACCOUNTCAT_QD_ID\r\nFROM\r\n  (\r\n")
        + grouped + CrLf + QStringLiteral("  ) d") + CrLf + (AAllAccounts ? QStringLiteral("RIGHT") : QStringLiteral("LEFT"))
        + QStringLiteral(" JOIN tblaccount a\r\nON d.ACCOUNT_ID = a.ID\r\nINNER JOIN tblaccountcat ac\r\nON ac.ID = a.ACCOUNTCAT_ID\r\n"
                         "INNER JOIN tblaccountcat_qd acq\r\nON acq.ID = ac.ACCOUNTCAT_QD_ID");
    // Without AAllAccounts the text ends after the last join, so that a caller can still append a
    // WHERE, as GetProfitAndLostSQL does.
    if (AAllAccounts)
        text += QStringLiteral("\r\nORDER BY a.CODE");
    return text;
}

QString GetProfitAndLostSQL(const TQorReportVars &AVars, const QString &AWhere, bool AWithoutFlat)
{
    // The lines are named pd in the union, and the server tells aliases apart by case.
    QString condition =
        GetAccountsNotNullSQL(QStringLiteral("pd")) + ReportStoreCondition(AVars, QStringLiteral("pd.STOCK_ID"), true);
    const QString jobs = rptsql::ListOf(AVars.Job);
    if (!jobs.isEmpty())
        condition += QStringLiteral(" AND pd.JOB_ID IN(") + jobs + u')';
    // Added without parentheses, so an OR in the caller's condition must bring its own, or it
    // would loosen the account, stock and job conditions before it.
    if (!AWhere.isEmpty())
        condition += QStringLiteral(" AND ") + AWhere;
    // Relies on the balance text having no ORDER BY, hence the false for AAllAccounts. The group
    // filter is repeated outside, because the RIGHT JOIN there brings back accounts of every
    // group.
    const QString balances = GetAccountBalancesSQL(AVars, condition, QString(), AWithoutFlat, false)
        + QStringLiteral(" WHERE ac.ACCOUNTCAT_QD_ID IN(4,5,6)");
    return QStringLiteral("SELECT \r\n      acq.NAME AS `CAT_QD_NAME`\r\n     , ac.NAME AS CAT\r\n     , a.NAME\r\n     , a.CODE\r\n"
                          "     , ifnull(BALANCE,0) AS BALANCE\r\n     , a.ACCOUNTCAT_ID\r\n     , ac.ACCOUNTCAT_QD_ID AS ACCOUNTCAT_QD_ID\r\n"
                          "     , a.ID AS ID\r\nFROM\r\n  (\r\n")
        + balances + QStringLiteral(") d")
        + QStringLiteral("\r\nRIGHT JOIN tblaccount a\r\nON d.ID = a.ID\r\nINNER JOIN tblaccountcat ac\r\nON ac.ID = a.ACCOUNTCAT_ID\r\n"
                         "INNER JOIN tblaccountcat_qd acq\r\nON acq.ID = ac.ACCOUNTCAT_QD_ID\r\nWHERE\r\n"
                         "  ac.ACCOUNTCAT_QD_ID IN (4, 5, 6)\r\nORDER BY\r\n  ac.ACCOUNTCAT_QD_ID,a.CODE");
}

void InstallAccountBalanceList()
{
    // A function is handed over rather than a finished text, so company, period and approval
    // setting are read each time it is called, not once at installation.
    SetAccountBalanceListSql([] { return GetAccountBalancesSQL(TQorReportVars(), QString(), QString(), true, true); });
}
