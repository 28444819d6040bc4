/*
 * Builds the SELECT text that lists a catalog, and sets the record's columns and its ID and code
 * field names to match that text. SQLFromCardDetails picks one of four routes by card type
 * (company-bound, person, account or plain list), adds an ordering where the text has none, puts
 * in the table name and keeps the result in D.SQL. The texts depend on the global user details,
 * the user's ID lists and the current company and period, which must be set before a text is
 * built. A kept text does not follow later changes of them.
 */
#include "controls/QorCatalogSql.h"

#include "db/QorDBUtils.h"
#include "db/QorStoreSides.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

#include <algorithm>
#include <array>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Stands in for an empty column set in SQLFromCardDetails; each catalog then takes away the
// columns it lacks.
const TQorCardColumnSet AllCardColumns{ccName, ccCode, ccBalance};

// The object type voucher lines give a partner of the kind.
TQorObjectType partnerObjectType(TQorCardType AKind)
{
    // Kinds other than supplier and employee are taken as customers, here and in
    // partnerCategories, so both must be asked with a partner's kind.
    switch (AKind) {
    case ctSupplier: return otSupplier;
    case ctEmployee: return otEmployee;
    default: return otCustomer;
    }
}

// The account groups a partner's debt is kept on: receivables, payables, employees' advances.
QString partnerCategories(TQorCardType AKind)
{
    switch (AKind) {
    case ctSupplier: return QStringLiteral("9,14,16");
    case ctEmployee: return QStringLiteral("27");
    default: return QStringLiteral("10,13,15");
    }
}

// The joins of the company-bound catalogs; "%0:s" stands for the table.
const QString JoinIdNameCode = QStringLiteral(
    "SELECT DISTINCT c.ID, c.NAME,c.CODE FROM %0:s c INNER JOIN tblcardcard cc  ON c.ID=cc.CARD_ID AND "
    "strcmp(cc.TABLENAME,'%0:s')=0 ");
// DISTINCT is needed because a card bound to two of the user's companies has two rows in
// tblcardcard and would be listed twice.
const QString JoinIdName = QStringLiteral(
    "SELECT DISTINCT c.ID, c.NAME FROM %0:s c INNER JOIN tblcardcard cc  ON c.ID=cc.CARD_ID AND "
    "strcmp(cc.TABLENAME,'%0:s')=0 ");
// With the code as second column, the "order by 2" that SQLFromCardDetails appends sorts by code;
// the two joins above have the name there and sort by name.
const QString JoinIdCodeName = QStringLiteral(
    "SELECT DISTINCT c.ID,c.CODE,c.NAME FROM %0:s c INNER JOIN tblcardcard cc  ON c.ID=cc.CARD_ID AND "
    "strcmp(cc.TABLENAME,'%0:s')=0 ");

// One company-bound catalog: the text for users whose cards are limited (the join, with the
// filter whose "%1" is the user's company or group list), the plain text, the columns it lacks
// and whether it has a code column to filter on.
struct CompanyBoundList
{
    QString joined;
    // Goes directly behind the joined text, so it may also carry that text's ordering.
    QString filter;
    // True when "%1" takes the user's groups, false when it takes his companies.
    bool byGroups;
    QString plain;
    TQorCardColumnSet removed;
    bool hasCode;
};

// Fills AList and answers true for a company-bound type. For others it answers false and leaves
// AList alone, which sends SQLFromCardDetails on to its next route.
bool companyBoundList(TQorCardType AType, CompanyBoundList &AList)
{
    const QString byCompany = QStringLiteral("WHERE cc.COMPANY_ID IN (%1)");
    const TQorCardColumnSet noBalance{ccBalance};
    const TQorCardColumnSet noCodeBalance{ccCode, ccBalance};
    switch (AType) {
    case ctJob:
        AList = {JoinIdNameCode, byCompany, false, QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from `%s` c"),
                 noBalance, true};
        return true;
    case ctDepartment:
    case ctBank:
        AList = {JoinIdNameCode, byCompany, false, QStringLiteral("SELECT ID, NAME,CODE FROM %s c"), noBalance, true};
        return true;
    case ctBankAccount:
        AList = {JoinIdNameCode, byCompany, false, QStringLiteral("SELECT ID, NAME,CODE FROM %s c"), {}, true};
        return true;
    case ctProject:
        AList = {JoinIdNameCode, byCompany, false, QStringLiteral("SELECT ID, NAME, CODE FROM %s c"), noBalance, true};
        return true;
    case ctTerms:
        AList = {JoinIdName, byCompany, false, QStringLiteral("SELECT ID, NAME FROM %s c"), noCodeBalance, false};
        return true;
    case ctGroup:
    case ctUser:
        AList = {JoinIdName, byCompany, false, QStringLiteral("SELECT c.ID, c.NAME FROM %s c"), noCodeBalance, false};
        return true;
    case ctContract:
        // The ordering stands in both the filter and the plain text, so whichever is used sorts by
        // ID and gets no second "order by".
        AList = {JoinIdCodeName, QStringLiteral("WHERE cc.COMPANY_ID IN (%1) order by 1"), false,
                 QStringLiteral("select ID,CODE, NAME, 0 AS `BALANCE` from `%s` c order by 1"), noBalance, true};
        return true;
    case ctVehicle:
        AList = {JoinIdCodeName, QStringLiteral("WHERE cc.COMPANY_ID IN (%1) order by 1"), false,
                 QStringLiteral("select c.ID,c.CODE, c.NAME, 0 AS `BALANCE` from `%s` c order by 1"), noBalance, true};
        return true;
    case ctService:
        AList = {JoinIdCodeName, byCompany, false,
                 QStringLiteral("select c.ID,c.CODE, c.NAME, 0 AS `BALANCE` from `%s` c"), noBalance, true};
        return true;
    case ctStock:
        AList = {QStringLiteral("SELECT DISTINCT c.ID, c.NAME, c.CODE FROM %0:s c INNER JOIN tblcardcard cc  ON "
                                "c.ID=cc.CARD_ID AND strcmp(cc.TABLENAME,'%0:s')=0 "),
                 QStringLiteral("WHERE cc.GROUP_ID IN (%1)"), true, QStringLiteral("SELECT ID, NAME, CODE FROM %s c"),
                 noBalance, true};
        return true;
    case ctCompany:
        // A company is reached through the user's groups, not through a card of its own. With
        // groups 3 and 5, the tblcardcard rows of 'tblgroup' with CARD_ID 3 or 5 are found, and
        // their COMPANY_ID values are the companies listed. That is why the join is on COMPANY_ID
        // here and on CARD_ID in the other lists.
        AList = {QStringLiteral("SELECT DISTINCT c.ID, c.NAME FROM %s c INNER JOIN tblcardcard cc ON c.ID=cc.COMPANY_ID "),
                 QStringLiteral("WHERE cc.TABLENAME='tblgroup' AND CARD_ID IN (%1)"), true,
                 QStringLiteral("SELECT ID, NAME FROM %s c"), noCodeBalance, false};
        return true;
    default:
        return false;
    }
}

// One catalog listed from its own table alone.
struct PlainList
{
    QString text;
    TQorCardColumnSet removed;
    QString codeField; // empty: FIELD_CODE_NAME stays as it was
    // Entries that leave this out get "ID". Only a text joining a second table with an ID column
    // needs a qualified name.
    QString idField = QStringLiteral("ID");
};

// Answers true for every type: one without an entry of its own falls to the last case, which
// selects the whole table and removes no column.
bool plainList(TQorCardType AType, PlainList &AList)
{
    const TQorCardColumnSet noCodeBalance{ccCode, ccBalance};
    const TQorCardColumnSet noBalance{ccBalance};
    const QString code = QStringLiteral("CODE");
    switch (AType) {
    case ctCustomerCat: case ctSupplierCat: case ctInventoryCat: case ctCountry: case ctProvince: case ctJobCat:
    case ctAssetCat: case ctDeliveryMethod: case ctPaymentMethod: case ctBillPrintLayout: case ctProjectCat:
    case ctExpenseCat: case ctState: case ctTitle: case ctSalary: case ctContractCat: case ctReport:
    case ctReportCat: case ctTrans: case ctTransCat: case ctUnit: case ctTaxCat: case ctBookType:
    case ctAccountRule: case ctPaymentKind: case ctDistrict: case ctWard: case ctVillage: case ctRoad:
        // The constant code and balance keep the four-column shape of the other lists, while both
        // are taken out of the columns to show.
        AList = {QStringLiteral("select ID,NAME,'' AS `CODE`,0 AS `BALANCE` from `%s`"), noCodeBalance, {}};
        return true;
    case ctBillLayout:
        AList = {QStringLiteral("select ID,NAME,'' as CODE,0 AS `BALANCE` from `%s`"), noCodeBalance, {}};
        return true;
    case ctAccountCatQD:
        AList = {QStringLiteral("select ID,NAME,'' AS `CODE`,0 AS `BALANCE`  from `%s` order by ID"), noCodeBalance, {}};
        return true;
    case ctAccountCat:
        // Accounts' categories are sorted by their tblaccountcat_qd row first and by name within
        // it. The inner join leaves out a category that has no such row.
        AList = {QStringLiteral("select ac.ID,ac.NAME,'' AS `CODE`,0 AS `BALANCE`  from `%s` ac INNER JOIN "
                                "tblaccountcat_qd qd ON ac.ACCOUNTCAT_QD_ID = qd.ID order by qd.ID,ac.NAME"),
                 noCodeBalance, {}, QStringLiteral("ac.ID")};
        return true;
    case ctContractStatus:
    case ctStatus:
        AList = {QStringLiteral("select ID,NAME from `%s` order by ID"), noCodeBalance, {}};
        return true;
    case ctCustomerTrade:
    case ctCOS:
        // The code is taken out of the columns but still named as code field, so a condition can
        // use it though it is not shown.
        AList = {QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from `%s`"), noCodeBalance, code};
        return true;
    case ctTax:
        AList = {QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from `%s`"), noBalance, code};
        return true;
    case ctExpense:
        AList = {QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from `%s`"), noBalance, {}};
        return true;
    case ctInventory:
        // Nothing is removed here, and since the code comes second the appended ordering sorts by
        // code.
        AList = {QStringLiteral("select ID,CODE, NAME,0 AS `BALANCE`,CODEMAKER from `%s`"), {}, code};
        return true;
    case ctCurrency:
        AList = {QStringLiteral("select ID,NAME,CODE, `RATE`, 0 AS `BALANCE` from `%s`"), noBalance, code};
        return true;
    case ctUnitCalc:
        AList = {QStringLiteral("select ID,CODE, NAME, 0 AS `BALANCE` from `%s`"), noCodeBalance, code};
        return true;
    case ctCompanies:
        AList = {QStringLiteral("select ID,CODE, NAME, 0 AS `BALANCE` from `%s`"), noBalance, code};
        return true;
    case ctReason:
    case ctPeriod:
        AList = {QStringLiteral("select ID,CODE, NAME, 0 AS `BALANCE` from `%s` c"), noCodeBalance, code};
        return true;
    case ctLocation:
        AList = {QStringLiteral("select ID,NAME from `%s` order by 1"), noCodeBalance, {}};
        return true;
    case ctShift:
        AList = {QStringLiteral("select ID,NAME from `%s` order by STARTHOUR"), noCodeBalance, {}};
        return true;
    case ctPlanDepartment: case ctPlanExcelTemplate: case ctPlanExcelUserEdit:
        AList = {QStringLiteral("select ID, NAME from `%s` order by 1"), noCodeBalance, {}};
        return true;
    case ctPlanProccess:
        // INDEX is a reserved word in MySQL, hence the backquotes.
        AList = {QStringLiteral("select ID, NAME, `INDEX` from `%s` order by 2"), noCodeBalance, {}};
        return true;
    case ctPlanProduct:
        // Listed by code, as the other catalogs are by their second column (the general rule
        // below appends the ordering).
        AList = {QStringLiteral("SELECT c.ID      , c.CODE     , c.NAME     , c.MODEL     , c.CUSTOMERNAME     , "
                                "c.TIMEPRODUCTION FROM  `%s` c"),
                 noCodeBalance, {}};
        return true;
    default:
        AList = {QStringLiteral("select * from `%s`"), {}, {}};
        return true;
    }
}

// Takes ARemoved out of a copy of ASet and returns the copy. For example, name, code and balance
// less code and balance leaves the name; a column that was not in the set does no harm.
TQorCardColumnSet without(TQorCardColumnSet ASet, TQorCardColumnSet ARemoved)
{
    for (TQorCardColumn c : {ccID, ccName, ccCode, ccBalance}) {
        if (ARemoved.contains(c))
            ASet.remove(c);
    }
    return ASet;
}

bool viewsOwnRows()
{
    return UserDetails.RightDetails.TransViewType == tvtUser;
}

// The condition on the rows' owner that person catalogs add for users who see their own rows.
QString userPart(TQorCardType AType)
{
    // Users who see a group's rows or all rows get no condition here; GetCardScopeWhere covers the
    // group case.
    if (!viewsOwnRows())
        return {};
    // A leader is matched by his groups, another user by his own ID. User 7 gives "u.ID=7 "; for
    // employees, with his own card 12, it becomes "(u.ID=7 OR c.ID=12)", so he finds his own card
    // whoever entered it. The closing blank separates the OR that may follow. The aliases are
    // those personListText joins, so this condition fits no other text.
    QString part = UserDetails.IsLeader
        ? QStringLiteral("UG.GROUP_ID IN (") + SqlInList(UserGroupIDList) + QStringLiteral(")") + QStringLiteral(" ")
        : QStringLiteral("u.ID=") + QString::number(UserDetails.UserID) + QStringLiteral(" ");
    if (AType == ctEmployee)
        part = QStringLiteral("(") + part + QStringLiteral("OR c.ID=") + QString::number(UserDetails.EmployeeID)
            + QStringLiteral(")");
    return part;
}

// Gives the select list, the partner's own table, its category and its balance, but not the whole
// statement: the user's name is selected from U, which personListText joins afterwards. Persons
// with no category or no postings stay in the list through the left joins, the latter with balance
// 0.
QString personBaseText(TQorCardType AType)
{
    const QString columns = QStringLiteral("     , c.CODE") + CRLF
        + QStringLiteral("     , ") + BalanceShownSql(AType, QStringLiteral("IFNULL(bal.BALANCE, 0)")) + QStringLiteral(" AS `BALANCE`") + CRLF
        + QStringLiteral("     , dep.NAME AS CAT") + CRLF + QStringLiteral("     , U.NAME AS USER_NAME") + CRLF
        + QStringLiteral("FROM") + CRLF;
    // DISTINCT folds the rows that the join on tblusergroup multiplies: a card whose user is in
    // three groups comes back three times, alike in every selected column.
    const QString start = QStringLiteral("SELECT DISTINCT c.ID") + CRLF;
    // The balances come as a subquery already summed to one row per partner, so joining them
    // cannot multiply the cards.
    const QString balances = CRLF + QStringLiteral("LEFT JOIN (") + PartnerBalancesSql(AType) + QStringLiteral(") bal") + CRLF
        + QStringLiteral("ON bal.OBJECT_ID = c.ID");
    switch (AType) {
    case ctCustomer:
        return start + QStringLiteral("     , IF(c.INDIVIDUAL = 0, c.NAME, concat(c.LASTNAME, ' ', c.NAME)) AS NAME")
            + CRLF + columns + QStringLiteral("  tblcustomer c") + CRLF + QStringLiteral("LEFT JOIN tblcustomercat dep")
            + CRLF + QStringLiteral("ON c.CUSTOMERCAT_ID = dep.ID") + balances;
    case ctSupplier:
        return start + QStringLiteral("     , IF(c.INDIVIDUAL = 0, c.NAME, concat(c.LASTNAME, ' ', c.NAME)) AS NAME")
            + CRLF + columns + QStringLiteral("  tblsupplier c") + CRLF + QStringLiteral("LEFT JOIN tblsuppliercat dep")
            + CRLF + QStringLiteral("ON c.SUPPLIERCAT_ID = dep.ID") + balances;
    default:
        return start + QStringLiteral("     , concat(c.LASTNAME, ' ', c.NAME) AS NAME") + CRLF + columns
            + QStringLiteral("  tblemployee c") + CRLF + QStringLiteral("LEFT JOIN tbldepartment dep") + CRLF
            + QStringLiteral("ON c.DEPARTMENT_ID = dep.ID") + balances;
    }
}

// Completes personBaseText with the remaining joins and one WHERE made of up to three conditions:
// the general scope, the company binding and the owner. The joins must all be added before the
// WHERE, and a condition that is empty must leave no stray AND behind.
QString personListText(TQorCardDetails &D)
{
    QString text = personBaseText(D.CardType);
    QString companyCondition;
    if (!UserDetails.IsAdmin && D.RecordWithCompany) {
        // The mark here stands for the table name and is filled by withTable at the very end.
        // GetCardScopeWhere uses the same mark for an alias, but replaces it in its own text
        // before that text is added here.
        text += QStringLiteral(" INNER JOIN tblcardcard cc ")
            + QStringLiteral(" ON c.ID=cc.CARD_ID AND strcmp(cc.TABLENAME,'%0:s')=0 ");
        companyCondition = QStringLiteral("cc.COMPANY_ID IN (") + SqlInList(UserCompanyIDList) + QStringLiteral(")");
    }
    text += CRLF + QStringLiteral("LEFT JOIN tblusergroup UG") + CRLF + QStringLiteral("ON c.USER_ID = UG.USER_ID") + CRLF
        + QStringLiteral("LEFT JOIN tbluser U") + CRLF + QStringLiteral("ON c.USER_ID = U.ID");
    // The company part of the scope is asked for unless the user sees all rows.
    QString where = GetCardScopeWhere(D, UserDetails.RightDetails.TransViewType != tvtAll, QStringLiteral("c"),
                                      QStringLiteral("UG"));
    if (!companyCondition.isEmpty())
        where = where.isEmpty() ? companyCondition : QStringLiteral("(") + where + QStringLiteral(") AND ") + companyCondition;
    const QString part = userPart(D.CardType);
    if (!part.isEmpty())
        where = where.isEmpty() ? part : where + QStringLiteral("AND ") + part;
    if (!where.isEmpty())
        text += QStringLiteral(" WHERE ") + where;
    // Replaces the default column set that SQLFromCardDetails put in. The field names are
    // qualified because several joined tables have an ID or a CODE.
    D.CardColumns = {};
    D.FIELD_ID_NAME = QStringLiteral("c.ID");
    D.FIELD_CODE_NAME = QStringLiteral("c.CODE");
    return text;
}

QString accountListText()
{
    // The light form of the account list: the balance is a constant 0 and no ledger line is read.
    // It brings its own ordering by code.
    return QStringLiteral("SELECT a.ID") + CRLF + QStringLiteral("     , a.CODE") + CRLF + QStringLiteral("     , a.NAME")
        + CRLF + QStringLiteral("     , 0 AS `BALANCE`") + CRLF + QStringLiteral("     , ac.NAME AS CAT") + CRLF
        + QStringLiteral("FROM") + CRLF + QStringLiteral("  tblaccount a") + CRLF
        + QStringLiteral("INNER JOIN tblaccountcat ac") + CRLF + QStringLiteral("ON a.ACCOUNTCAT_ID = ac.ID order by a.CODE");
}

// Lines set aside from the ledgers (FLAT) repeat what another line posts: a balance counting
// them would differ from the trial balance.
const QString kPostedOnly = QStringLiteral(" AND PD.FLAT IS NULL");

// One side of the balances: the lines of stock receipts and journals posted to the account on
// the given side (DEBITACCOUNT_ID or CREDITACCOUNT_ID), summed per account.
QString accountSideText(const QString &ASide, const QString &AAlias, const QString &ACompany, const QString &APeriod,
                        bool ASpaceBeforePeriod)
{
    // A clerk's balance counts his stores' lines and the lines of no store; a transfer's debit
    // for the store the goods come into, its credit for the one they leave.
    const bool debit = ASide == QLatin1String("DEBITACCOUNT_ID");
    // Both halves of the union below use the aliases PD and HD, so one condition serves for both.
    const QString stores = UserStoresOnlySql(debit ? ReceivingStoreSql(QStringLiteral("PD"), QStringLiteral("HD"))
                                                   : IssuingStoreSql(QStringLiteral("PD"), QStringLiteral("HD")));
    // The two forms differ in a blank after the equals sign, which changes nothing in what the
    // query finds.
    const QString firstPeriod = ASpaceBeforePeriod ? QStringLiteral("      AND HD.PERIOD_ID = ") : QStringLiteral("      AND HD.PERIOD_ID =");
    // UNION ALL matters: a plain UNION folds equal rows, so two lines of 100 on the same account
    // would count as 100 instead of 200. After the union, PD names its result and no longer a
    // table. The whole is a LEFT JOIN on the outer account "a", so an account with no line on this
    // side stays, with a NULL amount that GetAccountBalanceSQL turns into 0.
    return QStringLiteral("LEFT JOIN") + CRLF + QStringLiteral("(") + CRLF + QStringLiteral("SELECT a.ID") + CRLF
        + QStringLiteral("     , a.CODE") + CRLF + QStringLiteral("     , sum(PD.AMOUNT) AS AMOUNT") + CRLF
        + QStringLiteral("FROM") + CRLF + QStringLiteral("  ((SELECT PD.") + ASide + CRLF
        + QStringLiteral("         , PD.AMOUNT") + CRLF + QStringLiteral("    FROM") + CRLF
        + QStringLiteral("      tblstockreceive PD") + CRLF + QStringLiteral("    INNER JOIN tblinvoiceheader HD") + CRLF
        + QStringLiteral("    ON HD.ID = PD.INVOICEHEADER_ID") + CRLF + QStringLiteral("    WHERE") + CRLF
        + QStringLiteral("      HD.COMPANY_ID = ") + ACompany + CRLF + firstPeriod + APeriod + kPostedOnly + stores + QStringLiteral(")") + CRLF
        + QStringLiteral("  UNION ALL") + CRLF + QStringLiteral("  (") + CRLF + QStringLiteral("  SELECT PD.") + ASide + CRLF
        + QStringLiteral("       , PD.AMOUNT") + CRLF + QStringLiteral("  FROM") + CRLF
        + QStringLiteral("    tbljournaldetails PD") + CRLF + QStringLiteral("  INNER JOIN tblinvoiceheader HD") + CRLF
        + QStringLiteral("  ON HD.ID = PD.INVOICEHEADER_ID") + CRLF + QStringLiteral("  WHERE") + CRLF
        + QStringLiteral("    HD.COMPANY_ID = ") + ACompany + CRLF + QStringLiteral("    AND HD.PERIOD_ID =") + APeriod
        + kPostedOnly + stores + QStringLiteral(")) PD") + CRLF + QStringLiteral("INNER JOIN") + CRLF + QStringLiteral("  tblaccount a") + CRLF
        + QStringLiteral("ON PD.") + ASide + QStringLiteral(" = a.ID") + CRLF + QStringLiteral("GROUP BY") + CRLF
        + QStringLiteral("  a.ID) ") + AAlias + CRLF + QStringLiteral("ON ") + AAlias + QStringLiteral(".ID = a.ID") + CRLF;
}

// Replaces every table mark, in both spellings, including the one inside the quotes of the strcmp
// conditions. A text must therefore carry these marks for nothing but the table.
QString withTable(QString AText, const QString &ATable)
{
    const QString table = SqlIdent(ATable);
    AText.replace(QStringLiteral("%0:s"), table);
    AText.replace(QStringLiteral("%s"), table);
    return AText;
}

} // namespace

QString BalanceAllowedSql(TQorCardType AKind)
{
    // An empty answer means no condition at all, which callers must tell apart from a condition
    // that fails.
    if (UserDetails.IsAdmin)
        return QString();
    // The reports that show the kind's balances: the receivables, the payables, the advances, and
    // for an account the ledger.
    QString commands;
    switch (AKind) {
    case ctCustomer:
        commands = QStringLiteral("174,183,148");
        break;
    case ctSupplier:
        commands = QStringLiteral("175,184,148");
        break;
    case ctEmployee:
        commands = QStringLiteral("176,185");
        break;
    default:
        commands = QStringLiteral("81");
        break;
    }
    // One active group of the user with the view right on one of the commands is enough, and a
    // NULL in INACTIVE counts as active. The check is part of the query, so a changed group right
    // shows at the next run even where the text was kept; the user's ID, however, is fixed in the
    // text.
    return QStringLiteral("EXISTS (SELECT 1 FROM tblgroupfunction gf INNER JOIN tblusergroup ug ON ug.GROUP_ID = "
                          "gf.GROUP_ID INNER JOIN tblgroup g ON g.ID = gf.GROUP_ID WHERE ug.USER_ID = %1 AND "
                          "IFNULL(g.INACTIVE, 0) <> 1 AND gf.`VIEW` = 1 AND gf.COMMAND_ID IN (%2))")
        .arg(UserDetails.UserID)
        .arg(commands);
}

QString BalanceShownSql(TQorCardType AKind, const QString &ABalance)
{
    const QString allowed = BalanceAllowedSql(AKind);
    // A balance the user may not see becomes NULL, so it cannot be mistaken for a real 0. Both
    // values are put in by a single arg call, which leaves any percent sign inside them alone.
    return allowed.isEmpty() ? ABalance : QStringLiteral("IF(%1, %2, NULL)").arg(allowed, ABalance);
}

QString UserStoresOnlySql(const QString &AStore)
{
    if (UserDetails.IsAdmin)
        return QString();
    // Starts with AND, so it can only follow an existing condition. A user without stores gets IN
    // (NULL), which matches nothing, and so counts just the lines that name no store.
    return QStringLiteral(" AND (%1 IN (%2) OR %1 IS NULL)").arg(AStore, SqlInList(UserStockIDList));
}

// Yields one row per partner, OBJECT_ID and BALANCE, for the current company and period. Lines
// from receipts and journals are put together first, then each is judged by the categories of its
// debit and credit accounts.
QString PartnerBalancesSql(TQorCardType AKind)
{
    const QString cats = partnerCategories(AKind);
    // Debits less credits on the partner accounts. A customer with 500 debited and 200 credited
    // owes 300; a line with both sides on such accounts adds and subtracts the same amount and
    // cancels out.
    const QString owed = QStringLiteral("SUM(IF(dr.ACCOUNTCAT_ID IN (%1), PD.AMOUNT, 0)) - "
                                        "SUM(IF(cr.ACCOUNTCAT_ID IN (%1), PD.AMOUNT, 0))")
                             .arg(cats);
    // The columns are named one by one so that both tables give the same ones in the same order,
    // as the union needs.
    const QString lines = QStringLiteral("SELECT INVOICEHEADER_ID, OBJECTTYPE_ID, OBJECT_ID, DEBITACCOUNT_ID, "
                                         "CREDITACCOUNT_ID, AMOUNT, FLAT, STOCK_ID FROM %1");
    // For suppliers the sign is turned: 200 debited and 500 credited gives -300, shown as 300 owed
    // to them. The account joins are left joins, so a line with one account missing still counts
    // by the other. A line without an object type is taken for the kind its accounts belong to.
    // The closing arg call belongs to the last literal alone, as it binds tighter than the plus
    // signs; the other parts must have no open mark left.
    return QStringLiteral("SELECT PD.OBJECT_ID, ") + (AKind == ctSupplier ? QStringLiteral("-(") + owed + u')' : owed)
        + QStringLiteral(" AS BALANCE FROM (") + lines.arg(QStringLiteral("tblstockreceive")) + QStringLiteral(" UNION ALL ")
        + lines.arg(QStringLiteral("tbljournaldetails"))
        + QStringLiteral(") PD INNER JOIN tblinvoiceheader HD ON HD.ID = PD.INVOICEHEADER_ID"
                         " LEFT JOIN tblaccount dr ON dr.ID = PD.DEBITACCOUNT_ID"
                         " LEFT JOIN tblaccount cr ON cr.ID = PD.CREDITACCOUNT_ID WHERE HD.COMPANY_ID = ")
        + QString::number(CurrentCompanyID) + QStringLiteral(" AND HD.PERIOD_ID = ") + QString::number(CurrentPeriodID)
        + QStringLiteral(" AND PD.FLAT IS NULL") + UserStoresOnlySql(QStringLiteral("PD.STOCK_ID"))
        + QStringLiteral(" AND (PD.OBJECTTYPE_ID = ")
        + QString::number(int(partnerObjectType(AKind)))
        + QStringLiteral(" OR PD.OBJECTTYPE_ID IS NULL) AND (dr.ACCOUNTCAT_ID IN (%1) OR cr.ACCOUNTCAT_ID IN (%1))"
                         " GROUP BY PD.OBJECT_ID")
              .arg(cats);
}


QString StoreLookupSql()
{
    // Administrators get every store, others those of their list; an empty list becomes IN(NULL)
    // and gives no rows. The second column is the name, so the list is sorted by it.
    const QString where =
        UserDetails.IsAdmin ? QString() : QStringLiteral(" where ID IN(") + SqlInList(UserStockIDList) + QStringLiteral(")");
    return QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from `tblstock`") + where + QStringLiteral(" order by 2");
}

QString SqlInList(const QString &AIDList)
{
    const QString list = SqlIdList(AIDList);
    // "IN ()" is a syntax error in MySQL, whereas IN (NULL) is valid and matches no row. An empty
    // list thus means access to nothing, not to everything.
    return list.isEmpty() ? QStringLiteral("NULL") : list;
}

// Builds the condition on company and owner from the user's view type, with AAlias0 for the table
// that holds the rows and AAlias1 for the one that holds GROUP_ID.
QString GetCardScopeWhere(const TQorCardDetails &D, bool ACompanyFlag, const QString &AAlias0, const QString &AAlias1)
{
    QString where;
    if (ACompanyFlag) {
        // SqlIdList is called directly, because an empty list must be noticed here: it falls back
        // to the current company instead of matching nothing. With a list, rows of no company are
        // admitted too.
        const QString companies = SqlIdList(UserCompanyIDList);
        where = companies.isEmpty()
            ? QStringLiteral(" %0:s.COMPANY_ID = ") + QString::number(CurrentCompanyID)
            : QStringLiteral(" (%0:s.COMPANY_ID IS NULL OR  %0:s.COMPANY_ID IN (") + companies + QStringLiteral("))");
    }
    // Rows whose user is in no group have a NULL GROUP_ID through the left join and are let in on
    // purpose by the first half.
    const QString groupForm = QStringLiteral("(%1:s.GROUP_ID IS NULL OR %1:s.GROUP_ID IN (") + SqlInList(UserGroupIDList)
        + QStringLiteral("))") + QStringLiteral(" ");
    QString user;
    switch (UserDetails.RightDetails.TransViewType) {
    case tvtUser:
        user = UserDetails.IsLeader ? groupForm
                                    : QStringLiteral("%0:s.USER_ID=") + QString::number(UserDetails.UserID) + QStringLiteral(" ");
        // An employee's own card is added with OR, and the brackets keep that OR from undoing the
        // company condition joined to it with AND.
        if (D.CardType == ctEmployee)
            user = QStringLiteral("(") + user + QStringLiteral("OR %0:s.ID=") + QString::number(UserDetails.EmployeeID)
                + QStringLiteral(")");
        break;
    case tvtGroup:
        user = groupForm;
        break;
    default:
        break;
    }
    if (!user.isEmpty())
        where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + user;
    where.replace(QStringLiteral("%0:s"), AAlias0);
    where.replace(QStringLiteral("%1:s"), AAlias1);
    // For companies 1,2 and user 7, no leader, with alias c: " (c.COMPANY_ID IS NULL OR
    // c.COMPANY_ID IN (1,2)) AND c.USER_ID=7 ". The word WHERE is left to the caller, who must
    // also expect an empty text, as when all rows are seen and no company part is asked for.
    return where;
}

// Lists the accounts with their balance in the current company and period, joining the debit sums
// as dr and the credit sums as cr. It sets the columns and field names itself, so it can be called
// without SQLFromCardDetails.
QString GetAccountBalanceSQL(TQorCardDetails &D)
{
    D.CardColumns = {};
    D.FIELD_ID_NAME = QStringLiteral("a.ID");
    D.FIELD_CODE_NAME = QStringLiteral("a.CODE");
    // At least two decimals are kept: a setting of 0 gives 2, a setting of 3 gives 3.
    const int digits = std::max(2, FormatSettings().CurrencyDecimals);
    const QString company = QString::number(CurrentCompanyID);
    const QString period = QString::number(CurrentPeriodID);
    // The account rule decides the sign. With 500 debited and 200 credited, rule 2 gives -300 and
    // the other rules give 300. The text ends with its own ordering and a semicolon, so nothing
    // may be appended to it.
    return QStringLiteral("SELECT a.ID") + CRLF + QStringLiteral("     , a.CODE") + CRLF + QStringLiteral("     , a.NAME")
        + CRLF
        + QStringLiteral("     , ")
        + BalanceShownSql(ctAccount, QStringLiteral("ROUND((ifnull(cr.AMOUNT, 0) - ifnull(dr.AMOUNT, 0)) * "
                                                    "if(ac.ACCOUNTRULE_ID = 2, 1, -1),")
                                         + QString::number(digits) + u')')
        + QStringLiteral(" AS BALANCE") + CRLF + QStringLiteral("     , ac.NAME AS CAT ") + CRLF
        + QStringLiteral("FROM") + CRLF + QStringLiteral("  tblaccount a") + CRLF
        + accountSideText(QStringLiteral("DEBITACCOUNT_ID"), QStringLiteral("dr"), company, period, true)
        + accountSideText(QStringLiteral("CREDITACCOUNT_ID"), QStringLiteral("cr"), company, period, false)
        + QStringLiteral("INNER JOIN tblaccountcat ac") + CRLF + QStringLiteral("ON ac.ID = a.ACCOUNTCAT_ID") + CRLF
        + QStringLiteral("ORDER BY a.CODE;");
}

QString SQLFromCardDetails(TQorCardDetails &D, bool AIsGetDataControl)
{
    // Done before the early return below, so a record that brings its own SQL also gets a column
    // set.
    if (D.CardColumns.isEmpty())
        D.CardColumns = AllCardColumns;
    // The range check keeps the type from indexing outside CardTableNames. A table name given by
    // the caller is left as it is.
    if (D.TABLENAME.isEmpty() && D.CardType > ctUnknown && D.CardType < CardTypeCount)
        D.TABLENAME = CardTableNames[D.CardType].toString();
    // A text already there wins, whether given by the caller or built earlier, and the field names
    // then stay untouched. To have it built anew after a change of user, company or period, D.SQL
    // must be emptied first.
    if (!D.SQL.isEmpty())
        return D.SQL;

    QString text;
    bool withBalances = false;
    CompanyBoundList bound;
    PlainList plain;
    if (companyBoundList(D.CardType, bound)) {
        // The stores and the companies a user who is no administrator reaches are his groups',
        // whether or not their cards are bound to companies: his lists of them, and the check
        // lists he hands them out with, offer no other.
        const bool ownReach = !UserDetails.IsAdmin && (D.CardType == ctStock || D.CardType == ctCompany);
        // An administrator gets the plain list. Others get it when cards are not bound to
        // companies, except for stores and companies, which always go through the join.
        if (!ownReach && (UserDetails.IsAdmin || !D.RecordWithCompany)) {
            text = bound.plain;
        } else {
            const QString list = bound.byGroups ? UserGroupIDList : UserCompanyIDList;
            // The list is put into the filter alone, before joining the texts, so arg never meets
            // the table marks of the join.
            text = bound.joined + bound.filter.arg(SqlInList(list));
        }
        D.CardColumns = without(D.CardColumns, bound.removed);
        D.FIELD_ID_NAME = QStringLiteral("c.ID");
        if (bound.hasCode)
            D.FIELD_CODE_NAME = QStringLiteral("c.CODE");
    } else if (D.CardType == ctCustomer || D.CardType == ctSupplier || D.CardType == ctEmployee) {
        text = personListText(D);
    } else if (D.CardType == ctAccount) {
        // A data control gets the list without ledger sums; other callers get the computed
        // balances.
        if (AIsGetDataControl) {
            D.CardColumns = {};
            D.FIELD_ID_NAME = QStringLiteral("a.ID");
            D.FIELD_CODE_NAME = QStringLiteral("a.CODE");
            text = accountListText();
        } else {
            text = GetAccountBalanceSQL(D);
            withBalances = true;
        }
    } else {
        // The answer can be ignored, since plainList fills the entry for whatever type arrives.
        plainList(D.CardType, plain);
        text = plain.text;
        D.CardColumns = without(D.CardColumns, plain.removed);
        D.FIELD_ID_NAME = plain.idField;
        if (!plain.codeField.isEmpty())
            D.FIELD_CODE_NAME = plain.codeField;
    }
    // The text is lowered for the test, so "ORDER BY" is found as well. The number means the
    // second selected column, so the column order of each text decides the sorting: by name for
    // banks, by code for services.
    if (!withBalances && !text.toLower().contains(QStringLiteral("order by")))
        text += QStringLiteral(" order by 2");
    // Without a table name D.SQL stays empty and an empty text is returned, though the columns and
    // field names have already been set.
    if (!D.TABLENAME.isEmpty())
        D.SQL = withTable(text, D.TABLENAME);
    return D.SQL;
}
