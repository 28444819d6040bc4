/*
 * Builds the SQL of one account's journal and runs its report. GetAccountJournalSQL takes the
 * debit and credit tests from AccountSides and, by its flag, wraps either the lines before Date1
 * into one balance row or the period's movements into a running balance. Both queries use the same
 * account and object conditions, so the opening and the rows after it cover the same selection.
 * RunFromOpeningBalance calls the builder twice, since the second query starts from the first
 * one's result.
 */
#include "reports/engine/finance/QorAccountJournalReport.h"

#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/ReportExpression.h"
#include "reports/engine/finance/QorCashBookReport.h"
#include "reports/engine/finance/QorFinanceSql.h"
#include "shell/QorAccountServices.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/sql/QorRunningBalanceSql.h"
#include "util/QorDecimal.h"

namespace {

// " AND DT.OBJECT_ID = n AND DT.OBJECTTYPE_ID = k " for an object of a known kind; else nothing.
QString JournalObjectCondition(const TQorCardDetails &AObject)
{
    // The kind is tested together with the ID, so an object of another kind with the same number
    // does not match. Without an ID or a known kind the condition is empty and the journal covers
    // all objects.
    const TQorObjectType type = CardTypeToObjectType(AObject.CardType);
    if (AObject.ID == 0 || type == otUnknown)
        return QString();
    return QStringLiteral(" AND DT.OBJECT_ID = ") + QString::number(AObject.ID) + QStringLiteral(" AND DT.OBJECTTYPE_ID = ")
        + QString::number(int(type)) + QStringLiteral(" ");
}

} // namespace

QString GetAccountJournalSQL(const TQorReportVars &AInVars, bool AIsOpening, const QString &AOpeningBalance)
{
    // The journal lists the account's vouchers as they were entered, approved or not.
    TQorReportVars AVars = AInVars;
    AVars.DoNotCheckApproval = true;
    const TAccountSides sides = AccountSides(QString::number(AVars.CardDetails2.ID), AVars);
    const QString object = JournalObjectCondition(AVars.CardDetails1);
    if (AIsOpening) {
        // The inner query names the difference TD so that the CASEs can reuse it: a TD of -300
        // gives TDNO 0 and TDCO 300. A NULL TD fails both comparisons, so both columns are then 0.
        return rptsql::Lines({
            QStringLiteral("SELECT a.TD, CASE WHEN a.TD > 0 THEN a.TD ELSE 0 END AS TDNO,"
                           " CASE WHEN a.TD < 0 THEN -a.TD ELSE 0 END AS TDCO"),
            QStringLiteral("FROM (SELECT ") + sides.Debits + QStringLiteral(" - ") + sides.Credits + QStringLiteral(" AS TD"),
            AccountLinesBeforeSQL(AVars, sides, object, false),
            QStringLiteral(") a"),
        });
    }
    // Amounts are summed as stored: the balance is not rounded.
    const QString running = RunningBalanceSQL(AccountMovementsSQL(AVars, sides, object, false), AccountPostingOrder,
                                              {{QStringLiteral("TON"), AOpeningBalance, QStringLiteral("d.TKNO - d.TKCO"), 9}});
    // From an opening of 100, a debit of 50 and then a credit of 200 give TON 150 and -50; the
    // second row shows TCNO 0 and TCCO 50.
    return rptsql::Lines({
        QStringLiteral("SELECT a.STT, a.POSTEDDATE, a.CODE, a.BILLDATE, a.NAME, a.ID, a.SCREENTYPE, a.RECIPORCALACCOUNT,"
                       " a.TKNO, a.TKCO, a.TON"),
        QStringLiteral(", CASE WHEN a.TON > 0 THEN a.TON ELSE 0 END AS TCNO, CASE WHEN a.TON < 0 THEN -a.TON ELSE 0 END AS TCCO"),
        QStringLiteral("FROM ") + running + QStringLiteral(" a"),
        QStringLiteral("ORDER BY a.STT"),
    });
}

void SetAccountReportTitles(const TQorReportVars &AVars)
{
    TRptMod &module = *RptMod;
    // The values are expressions, so an empty choice is the quoted literal '' and a name goes
    // through TextLiteral. The titles read Account and Objects while the journal's SQL reads
    // CardDetails2 and CardDetails1; they agree only when the caller fills both pairs alike.
    module.rpt.SetVariable(QStringLiteral("Title3"), AVars.Account.ListIDs.isEmpty()
                                                         ? QStringLiteral("''")
                                                         : rpt::TextLiteral(QStringLiteral("Tài khoản: ") + AVars.Account.CODE
                                                                                + QStringLiteral(" - ") + AVars.Account.NAME));
    module.rpt.SetVariable(QStringLiteral("OBJECT"), AVars.Objects.ListIDs.isEmpty()
                                                         ? QStringLiteral("''")
                                                         : rpt::TextLiteral(QStringLiteral("\u0110ối tượng: ") + AVars.Objects.ListNames));
}

void RunAccountJournalReport(const TQorReportVars &AVars)
{
    RunFromOpeningBalance(
        AVars, [&](bool AIsOpening, const QString &AOpening) { return GetAccountJournalSQL(AVars, AIsOpening, AOpening); },
        [&] { SetAccountReportTitles(AVars); });
}
