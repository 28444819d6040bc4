/*
 * Builds and prints the detailed debt book of customers, suppliers, employees or chosen accounts.
 * The filter is first turned into one debit test and one credit test on the voucher lines, and
 * both queries sum and filter with these same tests. The opening query has to run first, because
 * its debit minus credit is the balance from which the lines query starts. The balance direction
 * is settled once and turns the opening balance and the movements together.
 */
#include "reports/engine/finance/QorLiabilitiesReport.h"

#include "controls/QorCatalogSql.h"
#include "controls/QorMsgBox.h"
#include "db/QorDBUtils.h"
#include "reports/engine/core/ReportExpression.h"
#include "reports/engine/finance/QorCurrencyDebts.h"
#include "reports/engine/finance/QorFinanceSql.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/sql/QorRunningBalanceSql.h"
#include "util/QorDecimal.h"
#include "util/QorFormat.h"

namespace {

// The SQL tests that decide whether a line counts as a debit or as a credit of the book. An empty
// test means nothing was chosen, and the queries then write FALSE in its place.
struct Conditions
{
    QString debit, credit;
    // " AND (debit OR credit)"; empty without conditions.
    QString Filter() const
    {
        // When one test is empty, joining the two texts yields just the other one, without a stray
        // OR.
        const QString both = !debit.isEmpty() && !credit.isEmpty() ? debit + QStringLiteral(" OR ") + credit : debit + credit;
        return both.isEmpty() ? QString() : QStringLiteral(" AND (") + both + u')';
    }
};

// Chosen accounts win over the kind of object; without them the tests compare the category of each
// side's account. Both tests are set together or both stay empty. The aliases PD, catdr and catcr
// must exist in the FROM part that the query is built with.
Conditions ConditionsOf(const TQorReportVars &v)
{
    Conditions c;
    const QString accounts = v.Account.ListIDs.trimmed();
    if (!accounts.isEmpty()) {
        const QString list = SqlInList(accounts);
        c.debit = QStringLiteral("(PD.DEBITACCOUNT_ID IN (") + list + QStringLiteral("))");
        c.credit = QStringLiteral("(PD.CREDITACCOUNT_ID IN (") + list + QStringLiteral("))");
        return c;
    }
    QString cats;
    switch (CardTypeToObjectType(v.Objects.CardType)) {
    case otCustomer: cats = QStringLiteral("10,13,15"); break;
    case otSupplier: cats = QStringLiteral("9,14,16"); break;
    // Employees are looked for in CardDetails, not in Objects, and just when Objects is neither a
    // customer nor a supplier.
    default:
        if (v.CardDetails.CardType == ctEmployee)
            cats = QStringLiteral("27");
    }
    if (!cats.isEmpty()) {
        c.debit = QStringLiteral("(catdr.ID IN (") + cats + QStringLiteral("))");
        c.credit = QStringLiteral("(catcr.ID IN (") + cats + QStringLiteral("))");
    }
    return c;
}

// FALSE for an empty condition keeps the CASE valid SQL, and each line then adds 0.
QString LiabilitySumWhen(const QString &ACondition, const QString &AValue)
{
    return QStringLiteral("sum(CASE WHEN ") + (ACondition.isEmpty() ? QStringLiteral("FALSE") : ACondition)
        + QStringLiteral(" THEN ") + AValue + QStringLiteral(" ELSE 0 END)");
}

} // namespace

// The accounts are tested first, so a supplier report on a chosen account of the debit rule runs
// as debit, although suppliers alone would run as credit.
TQorAccountRule LiabilitiesRule(const TQorReportVars &AVars, TQorAccountRule AChosenAccountRule)
{
    if (!AVars.Account.ListIDs.trimmed().isEmpty())
        return AChosenAccountRule;
    return AVars.Objects.CardType == ctSupplier ? acrCredit : acrDebit;
}

// The opening form ignores ARule, AOpeningBalance and AByPostedDate: its row is the same for both
// rules, and the direction matters first in the lines form.
QString GetDetailsLiabilitiesSQL(const TQorReportVars &AVars, bool AIsOpening, TQorAccountRule ARule,
                                 const QString &AOpeningBalance, bool AByPostedDate)
{
    const Conditions c = ConditionsOf(AVars);
    const QString filter = c.Filter();
    // A line whose debit and credit accounts both match adds its amount to both sums and so leaves
    // the balance unchanged. The debit test comes first in the reciprocal column, so such a line
    // shows the code of its credit account.
    const QString debits = LiabilitySumWhen(c.debit, QStringLiteral("PD.AMOUNT"));
    const QString credits = LiabilitySumWhen(c.credit, QStringLiteral("PD.AMOUNT"));
    if (AIsOpening) {
        // Cuts the five characters of the leading " AND ", since this text starts a condition of
        // its own: " AND (x OR y)" becomes "(x OR y)".
        QString unionWhere = filter.isEmpty() ? QString() : filter.mid(5);
        // Without a header alias the shared conditions may begin with their own AND.
        QString shared = GetReportWhereSQL(AVars, QString(), QStringLiteral("PD"), false, false, true, true).trimmed();
        if (shared.startsWith(QStringLiteral("AND "), Qt::CaseInsensitive))
            shared = shared.mid(4);
        // The joining AND is written just when both parts hold something, so the condition neither
        // starts nor ends with one.
        if (!shared.isEmpty())
            unionWhere += (unionWhere.isEmpty() ? QString() : QStringLiteral(" AND ")) + shared;
        // The date test is strictly below Date1, so a voucher posted at Date1 itself stays out of
        // the balance brought forward.
        return rptsql::Lines({
            SplitBalanceColumns(debits, credits),
            QStringLiteral("FROM ") + GetReportFromSQL(AVars, QStringLiteral("tblinvoiceheader"), QString(), QStringLiteral("HD"),
                                                       QStringLiteral("PD"), false, false, QStringLiteral("INVOICEHEADER_ID"),
                                                       unionWhere),
            QStringLiteral("WHERE ") + GetReportWhereSQL(AVars, QStringLiteral("HD"), QStringLiteral("PD"), false, false, true, true),
            QStringLiteral("  AND HD.POSTEDDATE < ") + DateToSqlStr(AVars.Date1, true) + filter,
        });
    }
    const int decimals = qMax(2, FormatSettings().CurrencyDecimals);
    // One row per voucher and reciprocal account.
    const QString inner = rptsql::Lines({
        QStringLiteral("(SELECT HD.POSTEDDATE, HD.CODE, HD.BILLDATE, HD.NAME, HD.ID, HD.SCREENTYPE_ID AS SCREENTYPE,"
                       " HD.TRANSTYPE_ID"),
        QStringLiteral(", CASE WHEN ") + (c.debit.isEmpty() ? QStringLiteral("FALSE") : c.debit)
            + QStringLiteral(" THEN cr.CODE ELSE CASE WHEN ") + (c.credit.isEmpty() ? QStringLiteral("FALSE") : c.credit)
            + QStringLiteral(" THEN dr.CODE END END AS RECIPORCALACCOUNT"),
        QStringLiteral(", ") + debits + QStringLiteral(" AS TKNO"), QStringLiteral(", ") + credits + QStringLiteral(" AS TKCO"),
        QStringLiteral("FROM ") + GetReportFromSQL(AVars, QStringLiteral("tblinvoiceheader"), QString(), QStringLiteral("HD"),
                                                   QStringLiteral("PD"), false, false, QStringLiteral("INVOICEHEADER_ID")),
        QStringLiteral("WHERE ") + GetReportWhereSQL(AVars, QStringLiteral("HD"), QStringLiteral("PD"), true, true, true, true)
            + filter,
        QStringLiteral("GROUP BY HD.ID, HD.CODE, RECIPORCALACCOUNT)"),
    });
    // The balance brought forward is debit minus credit; the credit rule runs it the other way.
    TQorDecimal opening = TQorDecimal::Parse(SqlDecimalText(AOpeningBalance));
    // Debits of 40 against credits of 100 come in as -60 and start the credit rule at 60.
    if (ARule == acrCredit)
        opening = -opening;
    // The movement must take the same direction as the opening balance above: from 60, a credit of
    // 50 and a debit of 30 lead to 80 under the credit rule.
    const QString movement = ARule == acrCredit ? QStringLiteral("d.TKCO - d.TKNO") : QStringLiteral("d.TKNO - d.TKCO");
    // Voucher ID and reciprocal account complete the order: vouchers with the same date and code
    // still get a fixed place, so the running balance does not vary between runs.
    const QString running = RunningBalanceSQL(inner, QStringLiteral("d.POSTEDDATE, d.CODE, d.ID, d.RECIPORCALACCOUNT"),
                                              {{QStringLiteral("TON"), opening.ToString(), movement, decimals}});
    // By bill date the movements come on the side that raises the balance first, then the signed
    // balance itself: an advance to a supplier reads as a negative balance in the same column.
    const QString columns = AByPostedDate
        ? QStringLiteral("SELECT a.ID, a.STT, a.POSTEDDATE, a.CODE, a.BILLDATE, a.NAME, a.RECIPORCALACCOUNT, a.TKNO, a.TKCO")
        : QStringLiteral("SELECT a.ID, a.STT, a.BILLDATE, a.CODE, a.BILLDATE, a.NAME, a.RECIPORCALACCOUNT, ")
            + (ARule == acrCredit ? QStringLiteral("a.TKCO, a.TKNO") : QStringLiteral("a.TKNO, a.TKCO"))
            + QStringLiteral(", a.TON");
    // SQL does not promise to keep the order of a subquery, so the outer query sorts by STT
    // itself.
    return rptsql::Lines({
        columns,
        QStringLiteral("     , CASE WHEN a.TON > 0 THEN a.TON ELSE 0 END AS SODUNO"),
        QStringLiteral("     , CASE WHEN a.TON < 0 THEN -a.TON ELSE 0 END AS SODUCO"),
        QStringLiteral(", a.SCREENTYPE, a.TRANSTYPE_ID"), QStringLiteral("FROM ") + running + QStringLiteral(" a"),
        QStringLiteral("ORDER BY a.STT"),
    });
}

void RunDetailsLiabilitiesReport(const TQorReportVars &AVars)
{
    // Without an account or a kind of object the book has nothing to sum: every voucher of the
    // period would be listed at 0. The user is told what to choose instead.
    if (AVars.Account.ListIDs.trimmed().isEmpty() && ConditionsOf(AVars).Filter().isEmpty()) {
        MsgBox(QStringLiteral("Hãy chọn tài khoản hoặc loại đối tượng."), 16);
        return;
    }
    TRptMod &module = *RptMod;
    TQorConnection &cnn = *module.Connection();
    // Several accounts given as a list without an ID above 0 fall back to the debit rule, which
    // LiabilitiesRule then returns for them.
    const TQorAccountRule chosen = AVars.Account.ID > 0 ? GetAccountRule(cnn, AVars.Account.ID) : acrDebit;
    const TQorAccountRule rule = LiabilitiesRule(AVars, chosen);
    TReportRun run(module);
    dac::DataSet &opening =
        run.Bind(module.frxDBDataset1, OpenReportQuery(cnn, GetDetailsLiabilitiesSQL(AVars, true, rule)), QStringLiteral("qry1"));
    opening.First();
    // Kept as debit minus credit whatever the rule. The lines query turns the sign itself for the
    // credit rule, so turning it here too would undo that.
    TQorDecimal balance;
    if (!opening.Eof())
        balance = TQorDecimal::FromVariant(opening.FieldByName(QStringLiteral("TDNO")).Value())
            - TQorDecimal::FromVariant(opening.FieldByName(QStringLiteral("TDCO")).Value());
    dac::DataSet &lines = run.Bind(module.frxDBDataset,
                                   OpenReportQuery(cnn, GetDetailsLiabilitiesSQL(AVars, false, rule, balance.ToString())),
                                   QStringLiteral("qry"));
    lines.First();
    run.LoadTemplate(AVars);
    // Without accounts the variable is an empty quoted text rather than nothing at all, as it is
    // for the object below.
    const QString account = AVars.Account.ListIDs.isEmpty()
        ? QStringLiteral("''")
        : rpt::TextLiteral(QStringLiteral("Tài khoản: ") + AVars.Account.CODE + QStringLiteral(" - ") + AVars.Account.NAME);
    // With every object checked, a single word for all replaces the list of names.
    const QString object = AVars.Objects.ListIDs.isEmpty()
        ? QStringLiteral("''")
        : rpt::TextLiteral(QStringLiteral("\u0110ối tượng: ")
                           + (AVars.Objects.IsCheckAll ? QStringLiteral("Tất cả") : AVars.Objects.ListNames));
    module.rpt.SetVariable(QStringLiteral("ACCOUNT"), account);
    module.rpt.SetVariable(QStringLiteral("OBJECT"), object);
    // One customer's or supplier's debts in other currencies, read from the items its payments meet.
    TCurrencyDebtPartner partner;
    // LiabilitiesPartner both decides whether the report is about one partner and fills it in, so
    // it has to run before the debts are read. Otherwise the text stays empty.
    const QString debts = LiabilitiesPartner(AVars, partner) ? CurrencyDebtsText(PartnerCurrencyDebts(cnn, partner)) : QString();
    module.rpt.SetVariable(QStringLiteral("CURRENCYDEBT"), rpt::TextLiteral(debts));
    run.Action(AVars);
}
