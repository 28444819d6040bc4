#include "reports/engine/finance/QorTrialBalanceReport.h"

#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "db/QorStoreSides.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/sql/QorReportStores.h"

namespace {

// One side of the lines of a table: the account of that side with its amount as a debit or a
// credit, and the line's two stores with the side (1 debit, 2 credit) for the store filter.
QString TrialBalanceSide(const QString &ATable, bool ADebit, const QString &ALineFilter)
{
    return rptsql::Lines({
        ADebit ? QStringLiteral("   SELECT `pd`.`DEBITACCOUNT_ID` AS `ACCOUNT_ID`") : QStringLiteral("    SELECT `pd`.`CREDITACCOUNT_ID` AS `ACCOUNT_ID`"),
        ADebit ? QStringLiteral("         , `pd`.`AMOUNT` AS `DR_AMOUNT`") : QStringLiteral("         , 0 AS DR_AMOUNT"),
        ADebit ? QStringLiteral("         , 0 AS CR_AMOUNT") : QStringLiteral("         , `pd`.`AMOUNT` AS `CR_AMOUNT`"),
        QStringLiteral("         , `pd`.`INVOICEHEADER_ID` AS `INVOICEHEADER_ID`"),
        QStringLiteral("         , `pd`.`FLAT` AS `FLAT`"),
        QStringLiteral("         , `pd`.`JOB_ID` AS `JOB_ID`"),
        QStringLiteral("         , `pd`.`STOCK_ID` AS `STOCK_ID`"),
        QStringLiteral("         , `pd`.`STOCKISSUE_ID` AS `STOCKISSUE_ID`"),
        ADebit ? QStringLiteral("         , 1 AS `SIDE`") : QStringLiteral("         , 2 AS `SIDE`"),
        QStringLiteral("    FROM ") + ATable + QStringLiteral(" `pd`"),
        QStringLiteral("    WHERE isnull(`pd`.`FLAT`)") + ALineFilter,
    });
}

} // namespace

QString GetTrialBalanceSQL(const TQorReportVars &AVars, bool ASplit, bool ALinesWithoutFlat)
{
    // All stores keep the lines of no store: a dollar settlement's exchange difference and a
    // general journal line belong to none, and the balance would still look even without them.
    // A store transfer's line debits the goods into one store and credits them out of the other:
    // each side counts for its own store only, so a store's goods close at what it holds.
    const QString stores =
        ReportStoreCondition(AVars, SideStoreSql(QStringLiteral("DT"), QStringLiteral("DT"), QStringLiteral("HD")), true);
    QString filter;
    const QString jobs = rptsql::ListOf(AVars.Job);
    if (!jobs.isEmpty())
        filter += QStringLiteral("AND PD.JOB_ID IN(") + jobs + u')';
    QStringList sides;
    for (const QString &table : {QStringLiteral("tblstockreceive"), QStringLiteral("tbljournaldetails")})
        for (bool debit : {true, false})
            sides << TrialBalanceSide(table, debit, filter);

    const QString date1 = DateToSqlStr(AVars.Date1, true);
    const QString date2 = DateToSqlStr(AVars.Date2, true);
    const QString period = QStringLiteral("HD.POSTEDDATE >= ") + date1 + QStringLiteral(" AND HD.POSTEDDATE <= ") + date2;
    QStringList perAccount{
        QStringLiteral("  SELECT DT.ACCOUNT_ID"),
        QStringLiteral("     , sum(if(HD.POSTEDDATE < ") + date1 + QStringLiteral(", DT.DR_AMOUNT, 0)) - sum(if(HD.POSTEDDATE < ")
            + date1 + QStringLiteral(", DT.CR_AMOUNT, 0)) AS TD"),
        QStringLiteral("     , sum(if(") + period + QStringLiteral(", DT.DR_AMOUNT, 0)) AS TKNO"),
        QStringLiteral("     , sum(if(") + period + QStringLiteral(", DT.CR_AMOUNT, 0)) AS TKCO"),
        QStringLiteral("  FROM ("),
        sides.join(QStringLiteral("\r\n    UNION ALL\r\n")),
        QStringLiteral("  ) DT"),
        QStringLiteral("  INNER JOIN tblinvoiceheader HD"),
        QStringLiteral("  ON HD.ID = DT.INVOICEHEADER_ID"),
        QStringLiteral("  WHERE"),
        QStringLiteral("    HD.COMPANY_ID = ") + QString::number(CurrentCompanyID),
        QStringLiteral("    AND HD.PERIOD_ID = ") + QString::number(CurrentPeriodID) + stores,
    };
    if (ALinesWithoutFlat)
        perAccount << QStringLiteral(" AND DT.FLAT IS NULL");
    if (UseTransApproval)
        perAccount << QStringLiteral(" AND HD.STATUS_ID = 3 ");
    perAccount << QStringLiteral("    AND HD.POSTEDDATE <= ") + date2 << QStringLiteral("  GROUP BY")
               << QStringLiteral("    DT.ACCOUNT_ID");

    const QString closing = QStringLiteral("d.TD + d.TKNO - d.TKCO");
    const QString columns =
        ASplit ? QStringLiteral("a.CODE, a.NAME, if(d.TD > 0, d.TD, 0) AS TDNO, -if(d.TD < 0, d.TD, 0) AS TDCO, d.TKNO, d.TKCO,"
                                " if(%1 > 0, %1, 0) AS TCNO, -if(%1 < 0, %1, 0) AS TCCO")
                     .arg(closing)
               : QStringLiteral("a.CODE, a.NAME, if(acr.ID=1,1,-1)*d.TD AS TD, d.TKNO, d.TKCO, if(acr.ID=1,1,-1)*(%1) AS TC")
                     .arg(closing);
    // Row numbers follow the account codes through a window function, whatever order the server
    // reads the accounts in.
    return rptsql::Lines({
        QStringLiteral("SELECT d.ID"),
        QStringLiteral("     , ROW_NUMBER() OVER (ORDER BY d.CODE, d.ID) AS STT"),
        QStringLiteral("     , d.*"),
        QStringLiteral("FROM"),
        QStringLiteral("  (SELECT ") + columns,
        QStringLiteral("     , a.ID"),
        QStringLiteral("FROM"),
        QStringLiteral("  (") + rptsql::Lines(perAccount) + QStringLiteral(") d"),
        QStringLiteral("INNER JOIN tblaccount a"),
        QStringLiteral("ON d.ACCOUNT_ID = a.ID"),
        QStringLiteral("INNER JOIN tblaccountcat ac"),
        QStringLiteral("ON a.ACCOUNTCAT_ID = ac.ID"),
        QStringLiteral("INNER JOIN tblaccountrule acr"),
        QStringLiteral("ON ac.ACCOUNTRULE_ID = acr.ID"),
        QStringLiteral("WHERE"),
        QStringLiteral("  d.TD <> 0"),
        QStringLiteral("  OR d.TKNO <> 0"),
        QStringLiteral("  OR d.TKCO <> 0) d"),
        QStringLiteral("ORDER BY STT"),
    });
}

void RunTrialBalanceReport(const TQorReportVars &AVars)
{
    TRptMod &module = *RptMod;
    TReportRun run(module);
    run.Bind(module.frxDBDataset, OpenReportQuery(*module.Connection(), GetTrialBalanceSQL(AVars, true, true)),
             QStringLiteral("qry"));
    run.LoadTemplate(AVars);
    run.Action(AVars);
}
