/*
 * Builds the SQL of an account ledger and prints it. One query sums the lines before the period
 * into an opening row, the other lists the period's movements with a running balance. Both use the
 * same accounts and the same object condition, so the two parts of the report agree on what they
 * cover. The print run opens both and hands the opening balance to the template apart from the
 * lines.
 */
#include "reports/engine/finance/QorLedgerReport.h"

#include "controls/QorCatalogSql.h"
#include "db/QorDBUtils.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/finance/QorAccountJournalReport.h"
#include "reports/engine/finance/QorFinanceSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/sql/QorRunningBalanceSql.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

QString GetLedgerSQL(const TQorReportVars &AVars, bool AIsOpening, const QString &AOpeningBalance, TQorAccountRule ARule)
{
    const TQorCardDetails &account =
        AVars.Account.ID != 0 || !AVars.Account.ListIDs.isEmpty() ? AVars.Account : AVars.CardDetails2;
    // A list of IDs wins over a single ID: ID 5 without a list gives "5", while neither gives an
    // empty text, which the next step turns into all accounts.
    const QString chosen = account.ListIDs.isEmpty() && account.ID != 0 ? QString::number(account.ID) : account.ListIDs;
    // No account chosen ("<<TẤT CẢ>>") stands for every account: the ledger then lists each line.
    const QString list = SqlIdList(chosen).isEmpty() ? QStringLiteral("SELECT ID FROM tblaccount") : SqlInList(chosen);
    const TAccountSides sides = AccountSides(list, AVars);
    const QString object = FinanceObjectCondition(AVars);
    if (AIsOpening)
        return SplitBalanceColumns(sides.Debits, sides.Credits) + rptsql::CrLf + AccountLinesBeforeSQL(AVars, sides, object, true);
    // The balance keeps at least two decimals: a currency setting of 0 gives 2, one of 4 stays 4.
    const int decimals = qMax(2, FormatSettings().CurrencyDecimals);
    const QString inner = AccountMovementsSQL(AVars, sides, object, true);
    // A debit of 100 and a credit of 30 move the balance by 70 under the debit rule, else by -70.
    const QString movement = ARule == acrDebit ? QStringLiteral("d.TKNO - d.TKCO") : QStringLiteral("d.TKCO - d.TKNO");
    const QString running = RunningBalanceSQL(inner, AccountPostingOrder,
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
    // The rule is read for an ID above 0; a bare list of IDs runs as debits minus credits.
    const TQorAccountRule rule = AVars.Account.ID > 0 ? GetAccountRule(cnn, AVars.Account.ID) : acrDebit;
    TReportRun run(module);
    dac::DataSet &opening = run.Bind(module.frxDBDataset1, OpenReportQuery(cnn, GetLedgerSQL(AVars, true)), QStringLiteral("qry1"));
    opening.First();
    // The printed lines run from 0, as templates of the ledger expect: a template adds the balance
    // brought forward ("qry1") itself. Ours takes it, on the account's side, from OPENING.
    TQorDecimal debit, credit;
    if (!opening.Eof()) {
        debit = TQorDecimal::FromVariant(opening.FieldByName(QStringLiteral("TDNO")).Value());
        credit = TQorDecimal::FromVariant(opening.FieldByName(QStringLiteral("TDCO")).Value());
    }
    // An opening row of debit 0 and credit 250 gives 250 under the credit rule and -250 under the
    // debit rule.
    const TQorDecimal start = rule == acrDebit ? debit - credit : credit - debit;
    dac::DataSet &lines = run.Bind(module.frxDBDataset, OpenReportQuery(cnn, GetLedgerSQL(AVars, false, QStringLiteral("0"), rule)),
                                   QStringLiteral("qry"));
    lines.First();
    run.LoadTemplate(AVars);
    SetAccountReportTitles(AVars);
    module.rpt.SetVariable(QStringLiteral("OPENING"), start.ToString());
    run.Action(AVars);
}
