/*
 * Turns the report's choices into one SQL text and runs it as a one-dataset report. KindOf decides
 * which objects the rows stand for, ShapeOf translates that kind into SQL fragments (alias, row
 * ID, joins, debit and credit conditions), and GetTotalObjectsSQL sets these fragments into one
 * common query. The inner query sums amounts per object before and from Date1, and the outer one
 * nets them into opening and closing balances. RunObjects checks the kind and the accounts first,
 * because the builder itself does not refuse a choice that gives no usable text.
 * GetUserViewWhereSQL adds the signed-in user's view limit from the session's globals.
 */
#include "reports/engine/sales/QorObjectBalanceReports.h"

#include "controls/QorCatalogSql.h"
#include "controls/QorMsgBox.h"
#include "db/QorDBUtils.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/sql/QorVoucherLinesSql.h"
#include "reports/engine/stock/QorStockReportParts.h"

using rptsql::CrLf;

namespace {

enum class TBalanceKind { None, Customer, Supplier, Employee, Job, Account };

// The chosen object type wins over everything else: command 181 with ctCustomer in Objects gives
// customer rows, not job rows. The command number decides only when neither Objects nor
// CardDetails has settled the kind.
TBalanceKind KindOf(const TQorReportVars &v)
{
    switch (v.Objects.CardType) {
    case ctCustomer:
        return TBalanceKind::Customer;
    case ctSupplier:
        return TBalanceKind::Supplier;
    case ctEmployee:
        return TBalanceKind::Employee;
    case ctJob:
        return TBalanceKind::Job;
    case ctAccount:
        return TBalanceKind::Account;
    default:
        break;
    }
    if (v.CardDetails.CardType == ctEmployee)
        return TBalanceKind::Employee;
    if (v.ReportID == 181)
        return TBalanceKind::Job;
    if (v.ReportID == 182)
        return TBalanceKind::Account;
    return TBalanceKind::None;
}

struct TBalanceShape
{
    QString alias;      // %4
    QString id;         // the row's ID expression
    QString fullName;
    QString groupJoin;  // joins the group as CUSCAT
    QString extraJoin;  // joins the object itself when the shared FROM does not
    // SQL conditions telling whether a line's amount counts as debit or as credit for the row.
    // Left empty, GetTotalObjectsSQL puts 1=1 in their place, and each amount then counts on both
    // sides and nets to zero.
    QString debit, credit;
    QString only;       // a condition that keeps lines of the kind (of a job, for jobs)
};

// Gives a condition in its own parentheses, so that it can be joined with AND or OR: {10, 13, 15}
// with catdr becomes (catdr.ID IN (10,13,15)).
QString Categories(std::initializer_list<int> ids, const char *alias)
{
    QStringList list;
    for (int id : ids)
        list << QString::number(id);
    return QStringLiteral("(") + QLatin1String(alias) + QStringLiteral(".ID IN (") + list.join(u',') + QStringLiteral("))");
}

// The group's alias is CUSCAT for every kind, since the common query reads CUSCAT.NAME. The LEFT
// JOIN keeps objects without a group, whose CATNAME is then NULL.
QString GroupJoin(const QString &table, const QString &alias, const QString &field)
{
    return QStringLiteral("LEFT JOIN ") + table + QStringLiteral(" CUSCAT") + CrLf + QStringLiteral("ON ") + alias + u'.' + field
        + QStringLiteral(" = CUSCAT.ID") + CrLf;
}

// Customers, suppliers and employees start with the account categories of their kind, while jobs
// have no side conditions until accounts are chosen. For accounts the list must not be empty, as
// it goes straight into an IN list. None leaves the alias and ID empty, which makes no valid
// query.
TBalanceShape ShapeOf(TBalanceKind kind, const QString &accounts)
{
    TBalanceShape s;
    switch (kind) {
    case TBalanceKind::Customer:
    case TBalanceKind::Supplier: {
        const bool customer = kind == TBalanceKind::Customer;
        s.alias = QStringLiteral("CUS");
        s.id = QStringLiteral("PD.OBJECT_ID");
        s.fullName = QStringLiteral("if(CUS.INDIVIDUAL,concat_ws(' ', CUS.LASTNAME, CUS.NAME),CUS.NAME)");
        s.groupJoin = GroupJoin(CardTableNames[customer ? ctCustomerCat : ctSupplierCat].toString(), s.alias,
                                GetFieldNameByCardType(customer ? ctCustomerCat : ctSupplierCat));
        s.debit = customer ? Categories({10, 13, 15}, "catdr") : Categories({9, 14, 16}, "catdr");
        s.credit = customer ? Categories({10, 13, 15}, "catcr") : Categories({9, 14, 16}, "catcr");
        // The partners' account categories hold accounts kept without a partner too (a count's
        // surplus on 3381): those lines make one row of no partner, so that the rows add up to
        // the balance of the category's accounts.
        break;
    }
    case TBalanceKind::Employee:
        // The employee of the line, whose ID the rows carry (not the voucher's salesperson).
        s.alias = QStringLiteral("EMP2");
        s.id = QStringLiteral("PD.") + GetFieldNameByCardType(ctEmployee);
        s.fullName = QStringLiteral("concat_ws(' ', EMP2.LASTNAME, EMP2.NAME)");
        s.groupJoin = GroupJoin(CardTableNames[ctDepartment].toString(), s.alias, GetFieldNameByCardType(ctDepartment));
        s.debit = Categories({27}, "catdr");
        s.credit = Categories({27}, "catcr");
        break;
    case TBalanceKind::Job:
        s.alias = QStringLiteral("JOB");
        s.id = QStringLiteral("PD.JOB_ID");
        s.fullName = QStringLiteral("JOB.NAME");
        s.groupJoin = GroupJoin(QStringLiteral("tbljobcat"), s.alias, QStringLiteral("JOBCAT_ID"));
        s.only = QStringLiteral("PD.JOB_ID IS NOT NULL");
        break;
    case TBalanceKind::Account:
        // A line counts once for each chosen account it touches: on its debit side for the one,
        // on its credit side for the other.
        s.alias = QStringLiteral("ACC");
        s.id = QStringLiteral("ACC.ID");
        s.fullName = QStringLiteral("ACC.NAME");
        s.extraJoin = QStringLiteral("INNER JOIN tblaccount ACC") + CrLf
            + QStringLiteral("ON ACC.ID IN (PD.DEBITACCOUNT_ID, PD.CREDITACCOUNT_ID) AND ACC.ID IN (") + accounts
            + QStringLiteral(")") + CrLf;
        s.groupJoin = GroupJoin(QStringLiteral("tblaccountcat"), s.alias, QStringLiteral("ACCOUNTCAT_ID"));
        s.debit = QStringLiteral("(PD.DEBITACCOUNT_ID = ACC.ID)");
        s.credit = QStringLiteral("(PD.CREDITACCOUNT_ID = ACC.ID)");
        // Leaves before the account list below can replace the sides. A line of 100 that debits
        // chosen account A and credits chosen account B is joined twice, and must give A only the
        // debit and B only the credit; tested against the whole list, both rows would get 100 on
        // both sides.
        return s;
    case TBalanceKind::None:
        break;
    }
    // Chosen accounts replace the category conditions rather than narrow them, so a customer
    // report over accounts 12 and 15 counts lines of these two whatever their category. For jobs
    // this is the only source of the two sides.
    if (!accounts.isEmpty()) {
        s.debit = QStringLiteral("(PD.DEBITACCOUNT_ID IN (") + accounts + QStringLiteral("))");
        s.credit = QStringLiteral("(PD.CREDITACCOUNT_ID IN (") + accounts + QStringLiteral("))");
    }
    return s;
}

// Makes one column of the inner SELECT, with its leading comma. Lines that miss the date or side
// condition add 0 instead of being filtered out, so one pass over the lines yields all four sums.
QString Sum(const QString &when, const QString &condition, const QString &column)
{
    return rptsql::Lines({QStringLiteral("       , sum("), QStringLiteral("         CASE"),
                          QStringLiteral("         WHEN ") + when + QStringLiteral(" AND ") + condition + QStringLiteral(" THEN"),
                          QStringLiteral("           PD.AMOUNT"), QStringLiteral("         ELSE"), QStringLiteral("           0"),
                          QStringLiteral("         END) AS ") + column});
}

void RunObjects(const TQorReportVars &AVars)
{
    const TBalanceKind kind = KindOf(AVars);
    const bool overAccounts = kind == TBalanceKind::Job || kind == TBalanceKind::Account;
    // Jobs and accounts need a chosen account list: without one, a job's amounts would count on
    // both sides, and the account join would have an empty IN list. The other kinds can fall back
    // on their categories.
    if (kind == TBalanceKind::None || (overAccounts && rptsql::ListOf(AVars.Account).isEmpty())) {
        MsgBox(QStringLiteral("Hãy chọn loại đối tượng."), 16);
        return;
    }
    RunOneDataSetReport(AVars, GetTotalObjectsSQL(AVars, QString(), true), QStringLiteral("qry"));
}

} // namespace

void GetUserViewWhereSQL(const TQorCardDetails &ACardDetails, bool AWithCompanyPeriod, const QString &ALineAlias,
                         const QString &AUserAlias, QString &AWhere)
{
    // This replaces whatever the caller had in AWhere; without the flag the caller's text stays
    // and the limit is added to it.
    if (AWithCompanyPeriod)
        AWhere = QStringLiteral(" %0:s.COMPANY_ID = ") + QString::number(CurrentCompanyID) + QStringLiteral(" AND %0:s.PERIOD_ID = ")
            + QString::number(CurrentPeriodID);
    const QString groups = QStringLiteral("%1:s.GROUP_ID IN (") + SqlInList(UserGroupIDList) + QStringLiteral(") ");
    QString limit;
    // A leader sees the vouchers of the user's groups, while another user under tvtUser sees only
    // those with the user ID from ACardDetails. Under tvtStock, vouchers that name no stock stay
    // visible too. A view type not listed here adds no limit.
    switch (UserDetails.RightDetails.TransViewType) {
    case tvtUser:
        limit = UserDetails.IsLeader ? groups
                                     : QStringLiteral("%0:s.USER_ID=") + QString::number(ACardDetails.UserDetails.UserID)
                + QStringLiteral(" ");
        break;
    case tvtStock:
        limit = QStringLiteral("(%0:s.STOCK_ID IN(") + SqlInList(UserStockIDList) + QStringLiteral(") OR %0:s.STOCK_ID IS NULL) ");
        break;
    case tvtGroup:
        limit = groups;
        break;
    default:
        break;
    }
    if (!limit.isEmpty())
        AWhere += (AWhere.isEmpty() ? QString() : QStringLiteral(" AND ")) + limit;
    // Filled last and over the whole text, so a condition the caller passed in may use the alias
    // placeholders as well.
    AWhere = rptsql::Fill(AWhere, {ALineAlias, AUserAlias});
}

// The line table is used as given, or built here from all voucher lines when empty. Side and user
// conditions go into the outer WHERE in both cases, so a table passed in need not be narrowed
// beforehand.
QString GetTotalObjectsSQL(const TQorReportVars &AVars, const QString &ALineTable, bool ASplitSides)
{
    const TBalanceKind kind = KindOf(AVars);
    const QString accounts = rptsql::ListOf(AVars.Account);
    const TBalanceShape s = ShapeOf(kind, accounts);
    const bool supplier = kind == TBalanceKind::Supplier;
    // Suppliers normally carry credit balances, so the signed form turns them positive: a net of
    // -60 shows as 60. The split form needs no sign, and in both forms suppliers list the credit
    // movement first.
    const QString sign = supplier ? QStringLiteral("-1*") : QString();
    const QString period = supplier ? QStringLiteral("     , d.PS_CO\r\n     , d.PS_NO") : QStringLiteral("     , d.PS_NO\r\n     , d.PS_CO");

    // Each condition only when it is there: a report without one adds nothing to the text.
    QStringList conditions;
    QString user;
    GetUserViewWhereSQL(AVars.CardDetails, false, QStringLiteral("HD"), QStringLiteral("USER"), user);
    if (!user.trimmed().isEmpty())
        conditions << user;
    QStringList sides;
    for (const QString &side : {s.debit, s.credit})
        if (!side.isEmpty())
            sides << side;
    // The outer parentheses hold the OR together once the condition is joined to the others with
    // AND. A line is kept when either of its sides belongs to the kind.
    const QString accountCondition = sides.isEmpty() ? QString() : u'(' + sides.join(QStringLiteral(" OR ")) + u')';
    if (!accountCondition.isEmpty())
        conditions << accountCondition;
    if (!s.only.isEmpty())
        conditions << s.only;

    QString lineTable = ALineTable;
    if (lineTable.isEmpty()) {
        // The shared line conditions each begin with " AND ".
        const bool ownAccounts = !accountCondition.isEmpty() && kind != TBalanceKind::Account;
        // The account kind cannot be narrowed here, because its conditions name ACC, which is
        // joined only outside this derived table. The 1=1 then gives the shared conditions
        // something to follow.
        const QString lineWhere = (ownAccounts ? accountCondition : QStringLiteral("1=1"))
            + GetReportWhereSQL(AVars, QString(), QStringLiteral("PD"), false, false, false, false);
        lineTable = QStringLiteral(" (") + GetAllLinesSQL(AVars, lineWhere) + QStringLiteral(") ");
    }
    const QString debit = s.debit.isEmpty() ? QStringLiteral("1=1") : s.debit;
    const QString credit = s.credit.isEmpty() ? QStringLiteral("1=1") : s.credit;
    // Date1 itself belongs to the period: a voucher posted on that day counts in PS, and only
    // earlier ones count in the opening balance.
    const QString before = QStringLiteral("HD.POSTEDDATE < ") + DateToSqlStr(AVars.Date1, true);
    const QString from = QStringLiteral("HD.POSTEDDATE >= ") + DateToSqlStr(AVars.Date1, true);

    QString outer = QStringLiteral("     , d.CODE, d.FULLNAME, d.CATNAME\r\n");
    // Debit and credit are netted first, then the result goes to one column by its sign. With 100
    // debit and 30 credit before Date1, then 20 debit and 150 credit, TD_NO is 70 and TD_CO 0; the
    // close is 70+20-150 = -60, so TC_NO is 0 and TC_CO 60. The signed form gives TD 70 and TC
    // -60.
    if (ASplitSides)
        outer += QStringLiteral("     , if(d.TD_NO-d.TD_CO>0,d.TD_NO-d.TD_CO,0) AS TD_NO\r\n"
                                "     ,-if(d.TD_NO-d.TD_CO<0,d.TD_NO-d.TD_CO,0) AS TD_CO\r\n")
            + period + CrLf
            + QStringLiteral("     , if(d.TD_NO-d.TD_CO+d.PS_NO-d.PS_CO>0,d.TD_NO-d.TD_CO+d.PS_NO-d.PS_CO,0) AS TC_NO\r\n"
                             "     ,-if(d.TD_NO-d.TD_CO+d.PS_NO-d.PS_CO<0,d.TD_NO-d.TD_CO+d.PS_NO-d.PS_CO,0) AS TC_CO");
    else
        outer += QStringLiteral("     , ") + sign + QStringLiteral("(d.TD_NO-d.TD_CO) AS TD\r\n") + period + CrLf
            + QStringLiteral("     , ") + sign + QStringLiteral("(d.TD_NO-d.TD_CO+d.PS_NO-d.PS_CO) AS TC");
    outer += QStringLiteral("\r\n,d.NAME");

    QString where = GetReportWhereSQL(AVars, QStringLiteral("HD"), QStringLiteral("PD"), false, true, true, true);
    for (const QString &c : conditions)
        where += CrLf + QStringLiteral("AND ") + c;

    // The rows are numbered over the ordered result: the server drops an ORDER BY inside a
    // derived table.
    const QString text = rptsql::Lines({
        QStringLiteral("SELECT     d.ID"), QStringLiteral("     ,ROW_NUMBER() OVER (ORDER BY d.CATNAME, d.NAME, d.ID) AS STT "), outer,
        QStringLiteral("FROM"), QStringLiteral("  ("), QStringLiteral("  SELECT ") + s.alias + QStringLiteral(".CODE"),
        QStringLiteral("       , ") + s.id + QStringLiteral(" ID"), QStringLiteral("       , ") + s.fullName + QStringLiteral(" AS FULLNAME"),
        QStringLiteral("       , ") + s.alias + QStringLiteral(".NAME AS NAME"), QStringLiteral("       , CUSCAT.NAME AS CATNAME"),
        Sum(before, debit, QStringLiteral("TD_NO")), Sum(before, credit, QStringLiteral("TD_CO")),
        Sum(from, debit, QStringLiteral("PS_NO")), Sum(from, credit, QStringLiteral("PS_CO")), QStringLiteral("  FROM"),
        GetReportFromSQL(AVars, QStringLiteral("tblinvoiceheader"), lineTable, QStringLiteral("HD"), QStringLiteral("PD"), false, false),
        s.extraJoin + s.groupJoin + QStringLiteral("  WHERE"), where, QStringLiteral("  GROUP BY"),
        QStringLiteral("    ") + s.id, QStringLiteral("  , CUSCAT.NAME"), QStringLiteral("  ) d"), QStringLiteral("ORDER BY"),
        QStringLiteral("  STT"),
    });
    return text;
}

void RunTotalObjectsReport(const TQorReportVars &AVars)
{
    RunObjects(AVars);
}

// Runs the same checks and query as RunTotalObjectsReport, so a change in RunObjects reaches both.
void RunSalesGroupTotalReport(const TQorReportVars &AVars)
{
    RunObjects(AVars);
}
