/*
 * Builds the cash book's SQL and holds the frame that runs any report with a balance brought
 * forward. RunFromOpeningBalance asks a builder for the opening query, reads TD from it, and asks
 * the same builder for the lines query with that balance. GetCashBookSQL is such a builder: its
 * receipt and payment tests decide which lines are taken, on which side an amount counts and which
 * account is shown as reciprocal. The registration at the end ties runner names to the functions
 * of the financial reports.
 */
#include "reports/engine/finance/QorCashBookReport.h"

#include "reports/engine/finance/QorFinanceSql.h"
#include "reports/engine/finance/QorLedgerReport.h"
#include "reports/engine/finance/QorLiabilitiesReport.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "util/QorDecimal.h"

#include "controls/QorCatalogSql.h"
#include "db/QorDBUtils.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/sql/QorRunningBalanceSql.h"
#include "reports/engine/finance/QorAccountJournalReport.h"
#include "reports/engine/finance/QorTrialBalanceReport.h"
#include "util/QorFormat.h"

namespace {

// LEFT JOIN keeps a line that lacks one of its two accounts. The aliases dr and cr serve the
// category tests as well as the reciprocal account's code.
const QString kAccountJoins = QStringLiteral(
    "LEFT JOIN tblaccount AS dr ON DT.DEBITACCOUNT_ID = dr.ID\r\nLEFT JOIN tblaccount AS cr ON DT.CREDITACCOUNT_ID = cr.ID");

} // namespace

QString GetCashBookSQL(const TQorReportVars &AVars, bool AIsOpening, const QString &AOpeningBalance)
{
    // These two tests are used both inside the union's branches and around it, so they may name
    // only DT, dr and cr, aliases that have to exist at both levels.
    QString receipt, payment;
    if (!AVars.Account.ListIDs.isEmpty()) {
        const QString list = SqlInList(AVars.Account.ListIDs);
        receipt = QStringLiteral("DT.DEBITACCOUNT_ID IN (") + list + u')';
        payment = QStringLiteral("DT.CREDITACCOUNT_ID IN (") + list + u')';
    } else {
        receipt = QStringLiteral("dr.ACCOUNTCAT_ID IN (11,12)");
        payment = QStringLiteral("cr.ACCOUNTCAT_ID IN (11,12)");
    }
    // The brackets around the OR matter: AND binds tighter, so without them a receipt would pass
    // without the object condition and a payment without the conditions before it.
    const QString moves = QStringLiteral("             AND (") + receipt + QStringLiteral(" OR ") + payment + u')'
        + FinanceObjectCondition(AVars);
    const QString date1 = DateToSqlStr(AVars.Date1, true);
    if (AIsOpening) {
        // A transfer of 500 between two chosen accounts enters both sums and cancels out. The
        // union is asked for no period dates, because the opening needs the lines before Date1,
        // which the tail selects instead.
        return rptsql::Lines({
            QStringLiteral("SELECT sum(CASE WHEN ") + receipt + QStringLiteral(" THEN DT.AMOUNT ELSE 0 END) - sum(CASE WHEN ")
                + payment + QStringLiteral(" THEN DT.AMOUNT ELSE 0 END) AS TD FROM ("),
            FinanceLineUnion(AVars, QString(), QStringLiteral("             AND HD.POSTEDDATE < ") + date1 + moves, false, false),
            QStringLiteral(") DT"), kAccountJoins, QStringLiteral("WHERE DT.POSTEDDATE < ") + date1,
        });
    }
    // At least two decimals: a setting of 0 gives 2, a setting of 3 gives 3. THU, CHI and the
    // running TON use the same number, so the balance agrees with the rounded amounts of the rows.
    const QString decimals = QString::number(qMax(2, FormatSettings().CurrencyDecimals));
    // One row per voucher and reciprocal account: two vouchers that share a code stay apart.
    const QString inner = rptsql::Lines({
        QStringLiteral("(SELECT DT.ID, DT.POSTEDDATE, DT.CODE, DT.BILLDATE, DT.NAME"),
        QStringLiteral(", CASE WHEN ") + receipt + QStringLiteral(" THEN cr.CODE ELSE CASE WHEN ") + payment
            + QStringLiteral(" THEN dr.CODE END END AS RECIPORCALACCOUNT"),
        QStringLiteral(", ROUND(sum(CASE WHEN ") + receipt + QStringLiteral(" THEN DT.AMOUNT ELSE 0 END),") + decimals
            + QStringLiteral(") AS THU"),
        QStringLiteral(", ROUND(sum(CASE WHEN ") + payment + QStringLiteral(" THEN DT.AMOUNT ELSE 0 END),") + decimals
            + QStringLiteral(") AS CHI"),
        QStringLiteral(" , DT.SCREENTYPE_ID AS SCREENTYPE"), QStringLiteral(" , DT.TRANSTYPE_ID AS TRANSTYPE_ID"),
        QStringLiteral("FROM ("), FinanceLineUnion(AVars, QString(), moves, true, false), QStringLiteral(") DT"), kAccountJoins,
        QStringLiteral("WHERE DT.POSTEDDATE >= ") + date1 + QStringLiteral(" AND DT.POSTEDDATE <= ")
            + DateToSqlStr(AVars.Date2, true),
        QStringLiteral("GROUP BY DT.ID, DT.CODE, RECIPORCALACCOUNT)"),
    });
    // A transfer of 500 between two chosen accounts has THU 500 and CHI 500 in one row and leaves
    // TON unchanged; its reciprocal account is the credited one, as the receipt test comes first.
    // The order ends with the grouping keys that tell rows of one date and code apart, so the
    // balance does not depend on how ties fall.
    const QString running = RunningBalanceSQL(
        inner, QStringLiteral("d.POSTEDDATE, d.CODE, d.ID, d.RECIPORCALACCOUNT"),
        {{QStringLiteral("TON"), AOpeningBalance, QStringLiteral("d.THU - d.CHI"), decimals.toInt()}});
    // The order within a subquery is not binding on the outer query, so the rows are sorted again
    // by STT.
    return rptsql::Lines({
        QStringLiteral("SELECT a.ID, a.STT, a.POSTEDDATE, a.CODE, a.BILLDATE, a.NAME, a.RECIPORCALACCOUNT, a.THU, a.CHI, a.TON,"
                       " a.SCREENTYPE, a.TRANSTYPE_ID"),
        QStringLiteral("FROM ") + running + QStringLiteral(" a"), QStringLiteral("ORDER BY a.STT"),
    });
}

void RunFromOpeningBalance(const TQorReportVars &AVars,
                           const std::function<QString(bool AIsOpening, const QString &AOpening)> &ABuilder,
                           const std::function<void()> &AVariables)
{
    TRptMod &module = *RptMod;
    TQorConnection &cnn = *module.Connection();
    TReportRun run(module);
    dac::DataSet &opening = run.Bind(module.frxDBDataset1, OpenReportQuery(cnn, ABuilder(true, QString())), QStringLiteral("qry1"));
    // An aggregate without GROUP BY returns a row even when no line matches; the Eof test covers a
    // builder whose query returns none. TD goes on as decimal text, so the lines query starts from
    // the balance without a detour through double.
    opening.First();
    // No line before the start: the book opens at 0.
    const QString td = opening.Eof() ? QString() : TQorDecimal::FromVariant(opening.FieldByName(QStringLiteral("TD")).Value()).ToString();
    run.Bind(module.frxDBDataset, OpenReportQuery(cnn, ABuilder(false, td)), QStringLiteral("qry"));
    run.LoadTemplate(AVars);
    // The variables are set on the loaded template and before the action uses it. Calling an empty
    // std::function would throw, and the cash book passes none.
    if (AVariables)
        AVariables();
    run.Action(AVars);
}

void RunCashBookReport(const TQorReportVars &AVars)
{
    RunFromOpeningBalance(AVars, [&](bool AIsOpening, const QString &AOpening) { return GetCashBookSQL(AVars, AIsOpening, AOpening); });
}

void RegisterFinanceReportRunners()
{
    // A runner is registered under its string, so renaming a function does not change the name it
    // is found by. The form and the two ints belong to the common signature and are not used by
    // these reports.
    RegisterReportRunner("RunCashBookReport", [](TfrmQorForm *, const TQorReportVars &v, int, int) { RunCashBookReport(v); });
    RegisterReportRunner("RunLedgerReport", [](TfrmQorForm *, const TQorReportVars &v, int, int) { RunLedgerReport(v); });
    RegisterReportRunner("RunAccountJournalReport",
                         [](TfrmQorForm *, const TQorReportVars &v, int, int) { RunAccountJournalReport(v); });
    RegisterReportRunner("RunTrialBalanceReport", [](TfrmQorForm *, const TQorReportVars &v, int, int) { RunTrialBalanceReport(v); });
    RegisterReportRunner("RunDetailsLiabilitiesReport",
                         [](TfrmQorForm *, const TQorReportVars &v, int, int) { RunDetailsLiabilitiesReport(v); });
}
