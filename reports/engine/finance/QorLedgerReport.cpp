#include "reports/engine/finance/QorLedgerReport.h"

#include "controls/QorCatalogSql.h"
#include "db/QorDBUtils.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/finance/QorFinanceSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/sql/QorRunningBalanceSql.h"
#include "util/QorFormat.h"

QString GetLedgerSQL(const TQorReportVars &AVars, bool AIsOpening, const QString &AOpeningBalance, TQorAccountRule ARule)
{
    const TQorCardDetails &account =
        AVars.Account.ID != 0 || !AVars.Account.ListIDs.isEmpty() ? AVars.Account : AVars.CardDetails2;
    const QString list = SqlInList(account.ListIDs.isEmpty() && account.ID != 0 ? QString::number(account.ID)
                                                                                : account.ListIDs);
    const QString debit = QStringLiteral("DT.DEBITACCOUNT_ID IN (") + list + u')';
    const QString credit = QStringLiteral("DT.CREDITACCOUNT_ID IN (") + list + u')';
    const QString touches = QStringLiteral("\r\n  (") + debit + QStringLiteral("\r\n  OR ") + credit + QStringLiteral(")\r\n");
    const QString head = touches + FinanceObjectCondition(AVars) + QStringLiteral(" AND ");
    const QString date1 = DateToSqlStr(AVars.Date1, true);
    const QString debits = QStringLiteral("sum(CASE WHEN ") + debit + QStringLiteral(" THEN DT.AMOUNT ELSE 0 END)");
    const QString credits = QStringLiteral("sum(CASE WHEN ") + credit + QStringLiteral(" THEN DT.AMOUNT ELSE 0 END)");
    if (AIsOpening) {
        return rptsql::Lines({
            SplitBalanceColumns(debits, credits),
            QStringLiteral("FROM ("),
            FinanceLineUnion(AVars, head, QStringLiteral("             AND HD.POSTEDDATE < ") + date1, false, true),
            QStringLiteral(") DT"), QStringLiteral("WHERE ") + touches + QStringLiteral("  AND DT.POSTEDDATE < ") + date1,
        });
    }
    const int decimals = qMax(2, FormatSettings().CurrencyDecimals);
    // One row per voucher and reciprocal account: two vouchers that share a code stay apart.
    const QString inner = rptsql::Lines({
        QStringLiteral("(SELECT DT.POSTEDDATE, DT.CODE, DT.BILLDATE, DT.NAME, DT.ID, DT.SCREENTYPE_ID AS SCREENTYPE,"
                       " DT.TRANSTYPE_ID AS TRANSTYPE_ID"),
        QStringLiteral(", CASE WHEN ") + debit + QStringLiteral(" THEN dtcr.CODE ELSE CASE WHEN ") + credit
            + QStringLiteral(" THEN dtdr.CODE END END AS RECIPORCALACCOUNT"),
        QStringLiteral(", ") + debits + QStringLiteral(" AS TKNO"), QStringLiteral(", ") + credits + QStringLiteral(" AS TKCO"),
        QStringLiteral("FROM ("), FinanceLineUnion(AVars, head, QString(), true, true), QStringLiteral(") DT"),
        QStringLiteral("LEFT JOIN tblaccount AS dtdr ON DT.DEBITACCOUNT_ID = dtdr.ID"),
        QStringLiteral("LEFT JOIN tblaccount AS dtcr ON DT.CREDITACCOUNT_ID = dtcr.ID"),
        QStringLiteral("WHERE ") + touches + QStringLiteral("  AND DT.POSTEDDATE >= ") + date1
            + QStringLiteral("  AND DT.POSTEDDATE <= ") + DateToSqlStr(AVars.Date2, true),
        QStringLiteral("GROUP BY DT.ID, DT.CODE, RECIPORCALACCOUNT)"),
    });
    const QString movement = ARule == acrDebit ? QStringLiteral("d.TKNO - d.TKCO") : QStringLiteral("d.TKCO - d.TKNO");
    const QString running = RunningBalanceSQL(inner, QStringLiteral("d.POSTEDDATE, d.CODE, d.ID, d.RECIPORCALACCOUNT"),
                                              {{QStringLiteral("BALANCE"), AOpeningBalance, movement, decimals}});
    return rptsql::Lines({
        QStringLiteral("SELECT a.ID, a.STT, a.BILLDATE, a.CODE, a.BILLDATE, a.NAME, a.RECIPORCALACCOUNT, a.TKNO, a.TKCO,"
                       " a.BALANCE, a.SCREENTYPE, a.TRANSTYPE_ID, a.POSTEDDATE"),
        QStringLiteral("FROM ") + running + QStringLiteral(" a"), QStringLiteral("ORDER BY a.STT"),
    });
}

void RunLedgerReport(const TQorReportVars &AVars)
{
    TRptMod &module = *RptMod;
    TQorConnection &cnn = *module.Connection();
    const TQorAccountRule rule = AVars.Account.ID > 0 ? GetAccountRule(cnn, AVars.Account.ID) : acrDebit;
    TReportRun run(module);
    dac::DataSet &opening = run.Bind(module.frxDBDataset1, OpenReportQuery(cnn, GetLedgerSQL(AVars, true)), QStringLiteral("qry1"));
    opening.First();
    // Each printed row shows the account's balance: the lines run from the balance brought
    // forward on the account's side.
    TQorDecimal debit, credit;
    if (!opening.Eof()) {
        debit = TQorDecimal::FromVariant(opening.FieldByName(QStringLiteral("TDNO")).Value());
        credit = TQorDecimal::FromVariant(opening.FieldByName(QStringLiteral("TDCO")).Value());
    }
    const TQorDecimal start = rule == acrDebit ? debit - credit : credit - debit;
    dac::DataSet &lines = run.Bind(module.frxDBDataset, OpenReportQuery(cnn, GetLedgerSQL(AVars, false, start.ToString(), rule)),
                                   QStringLiteral("qry"));
    lines.First();
    run.LoadTemplate(AVars);
    module.rpt.SetVariable(QStringLiteral("Title3"),
                           AVars.Account.ListIDs.isEmpty() ? QStringLiteral("''")
                                                           : QStringLiteral("'Tài khoản: ") + AVars.Account.CODE
                                   + QStringLiteral(" - ") + AVars.Account.NAME + u'\'');
    module.rpt.SetVariable(QStringLiteral("OBJECT"), AVars.Objects.ListIDs.isEmpty()
                                                         ? QStringLiteral("''")
                                                         : QStringLiteral("'\u00D0ối tượng: ") + AVars.Objects.ListNames + u'\'');
    run.Action(AVars);
}
