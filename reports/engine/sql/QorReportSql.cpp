/*
 * Builds the FROM and WHERE texts that report queries share over voucher headers and their lines.
 * GetReportFromSQL and GetTransListFromSQL choose the line source, tie it to the header and have
 * rptsql::Fill put names into numbered places: 0 the header table, 1 the line source, 2 the header
 * alias, 3 the line alias. GetReportWhereSQL narrows a copy of the filters to what the user may
 * see and writes them as conditions on the same aliases. Its conditions on goods groups and kinds
 * name IVC and IV, which JoinBlock joins. Both texts of one query need the same aliases and the
 * same OnlyTableHeader.
 */
#include "reports/engine/sql/QorReportSql.h"

#include "db/QorCardCompanies.h"
#include "db/QorCardLinks.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/sql/QorReportStores.h"
#include "reports/engine/sql/QorStockLinesSql.h"
#include "reports/engine/sql/QorVoucherLinesSql.h"
#include "shell/QorAccountServices.h"
#include "shell/QorDataMod.h"
#include "util/SqlGuards.h"

#include <QSet>

using rptsql::CrLf;

namespace {

// The result still holds its places 2 and 3, so it has to pass through rptsql::Fill. By default it
// reads: line INVOICEHEADER_ID = header ID.
QString LinkCondition(const QString &ALinkField, bool ALinkByInvoiceLink)
{
    const QString field = ALinkField.isEmpty() ? QStringLiteral("INVOICEHEADER_ID") : ALinkField;
    return QStringLiteral(" %3:s.") + field
        + (ALinkByInvoiceLink ? QStringLiteral(" = %2:s.INVOICELINK_ID") : QStringLiteral(" = %2:s.ID"));
}

// An empty table name stands for the union of all line kinds, set in brackets so that the alias
// the callers write after it makes it a derived table.
QString LineSource(const TQorReportVars &AVars, const QString &ALineTable, bool AUseStockLines,
                   const QString &AUnionParam)
{
    QString source = ALineTable;
    if (source.isEmpty())
        source = QStringLiteral(" (") + GetAllLinesSQL(AVars, AUnionParam) + QStringLiteral(") ");
    // Only the table tblstockreceive is exchanged for the stock lines query; the flag does nothing
    // for other tables or the union.
    if (AUseStockLines && source == QLatin1String("tblstockreceive"))
        source = GetReportStockLinesSQL(AVars, QStringLiteral("tblinvoiceheader"), QStringLiteral("tblstockreceive"), 0,
                                        false, QString(), QStringLiteral("HD"));
    return source;
}

// The join of the object table CUS, on the header's or the line's columns.
QString ObjectJoin(const TQorReportVars &AVars)
{
    const QString on = AVars.ObjectInHeader ? QStringLiteral("%2:s") : QStringLiteral("%3:s");
    const TQorCardType type = AVars.Objects.CardType;
    // Each kind of object has its own table, so the same ID can occur in several. The type test
    // keeps a supplier's line from picking up the customer of that number; lines without a type
    // are matched by ID alone.
    if (type != ctUnknown && type != ctEmployee)
        return QStringLiteral("   LEFT JOIN `") + CardTableNames[type].toString() + QStringLiteral("` CUS") + CrLf
            + QStringLiteral("   ON ") + on + QStringLiteral(".OBJECT_ID = CUS.ID AND (") + on
            + QStringLiteral(".OBJECTTYPE_ID IS NULL OR ") + on + QStringLiteral(".OBJECTTYPE_ID = ")
            + QString::number(int(CardTypeToObjectType(type))) + u')';
    // Unknown kinds join the employee as CUS too, so the province join that follows finds its
    // alias.
    return QStringLiteral("   LEFT JOIN tblemployee CUS\r\n   ON ") + on + QStringLiteral(".EMPLOYEE_ID = CUS.ID ");
}

// Left joins, so a line that lacks an account stays in; GetAccountsNotNullSQL is there for queries
// that must drop it.
QString AccountJoins(const QString &alias)
{
    return GetAccountJoinSql(alias + QStringLiteral(".DEBITACCOUNT_ID"), QStringLiteral("LEFT"), QStringLiteral("dr"),
                             QStringLiteral("catdr"))
        + CrLf
        + GetAccountJoinSql(alias + QStringLiteral(".CREDITACCOUNT_ID"), QStringLiteral("LEFT"), QStringLiteral("cr"),
                            QStringLiteral("catcr"))
        + CrLf;
}

QString JoinBlock(const TQorReportVars &AVars)
{
    // With headers alone there is no line alias to refer to, so the joins for goods, jobs,
    // vehicles and the like fall away and the accounts are read from the header.
    if (AVars.OnlyTableHeader) {
        QString text = AccountJoins(QStringLiteral("%2:s"));
        const TQorCardType type = AVars.Objects.CardType;
        if (type != ctUnknown && type != ctEmployee) {
            TQorReportVars header = AVars;
            // Forces the object's columns onto the header alias, whatever the caller's setting, as
            // place 3 has no table here. Unknown kinds and employees get no CUS at all.
            header.ObjectInHeader = true;
            text += ObjectJoin(header) + CrLf;
        }
        return text;
    }
    QStringList lines;
    // Services take the same aliases IV, IVC and UN as goods, so the fields and conditions written
    // for goods work for both. UN2 exists for goods only.
    if (AVars.ItemIsService) {
        lines << QStringLiteral("   LEFT JOIN tblservice IV") << QStringLiteral("   ON %3:s.SERVICE_ID = IV.ID")
              << QStringLiteral("   LEFT JOIN tblservicecat IVC") << QStringLiteral("   ON IV.SERVICECAT_ID = IVC.ID")
              << QStringLiteral("   LEFT JOIN tblunit UN") << QStringLiteral("   ON IV.UNIT_ID = UN.ID");
    } else {
        // UN is the unit the report shows: the base unit or, with any other unit type, the second
        // one. UN2 is the second unit in either case, and UNBASE further down is the unit written
        // on the line.
        lines << QStringLiteral("   LEFT JOIN tblinventory IV") << QStringLiteral("   ON %3:s.ITEM_ID = IV.ID")
              << QStringLiteral("   LEFT JOIN tblinventorycat IVC") << QStringLiteral("   ON IV.INVENTORYCAT_ID = IVC.ID")
              << QStringLiteral("   LEFT JOIN tblunit UN2") << QStringLiteral("   ON IV.UNIT2_ID = UN2.ID")
              << QStringLiteral("   LEFT JOIN tblunit UN")
              << QStringLiteral("   ON IV.") + (AVars.UnitType == utBaseUnit ? QStringLiteral("UNIT_ID") : QStringLiteral("UNIT2_ID"))
                     + QStringLiteral(" = UN.ID");
    }
    // The province join must follow ObjectJoin, because it reads CUS. EMP is the salesperson named
    // by the header, EMP2 the employee of the line.
    lines << QStringLiteral("   LEFT JOIN tblunit UNBASE") << QStringLiteral("   ON %3:s.UNIT_ID = UNBASE.ID")
          << QStringLiteral("   LEFT OUTER JOIN tbljob JOB") << QStringLiteral("   ON %3:s.JOB_ID = JOB.ID")
          << QStringLiteral("   LEFT OUTER JOIN tblvehicle VH") << QStringLiteral("   ON %3:s.VEHICLE_ID = VH.ID")
          << QStringLiteral("   LEFT JOIN tblinventory OE") << QStringLiteral("   ON %3:s.EXPENSESOBJECT_ID = OE.ID")
          << QStringLiteral("   LEFT JOIN tbldepartment DEP") << QStringLiteral("   ON %3:s.DEPARTMENT_ID = DEP.ID")
          << QStringLiteral("   LEFT JOIN tblemployee EMP") << QStringLiteral("   ON %2:s.S_P_PERSON_ID = EMP.ID")
          << ObjectJoin(AVars) << QStringLiteral("   LEFT JOIN tblprovince PV") << QStringLiteral("   ON CUS.PROVINCE_ID = PV.ID")
          << QStringLiteral("   LEFT JOIN tblemployee EMP2") << QStringLiteral("   ON EMP2.ID = %3:s.EMPLOYEE_ID");
    return AccountJoins(QStringLiteral("%3:s")) + lines.join(CrLf) + CrLf;
}

// The IDs of the chosen list that are also allowed; "0" (no card has it) when none is.
QString KeepAllowed(const QString &chosen, const QStringList &allowedIDs)
{
    // Keeps the order of the chosen list: "3,5,9" against 5, 9 and 12 gives "5,9". An empty chosen
    // list would give "0" too, so callers deal with that case first.
    const QSet<QString> allowedSet(allowedIDs.begin(), allowedIDs.end());
    QStringList kept;
    for (const QString &id : SqlIdList(chosen).split(u',', Qt::SkipEmptyParts))
        if (allowedSet.contains(id))
            kept << id;
    // An empty result would read as no filter and let every row through, hence the "0".
    return kept.isEmpty() ? QStringLiteral("0") : kept.join(u',');
}

// The IDs of the list that are also in the allowed list; the filter then stands for them alone.
// With none left it stands for no row at all (no card has the ID 0).
QString NarrowList(const QString &chosen, const QString &allowed)
{
    const QStringList allowedIDs = SqlIdList(allowed).split(u',', Qt::SkipEmptyParts);
    // An empty allowed list means the user is not limited here, so the choice stands.
    if (allowedIDs.isEmpty())
        return chosen;
    // Nothing chosen means every card, which for a limited user is the whole allowed list.
    if (SqlIdList(chosen).isEmpty())
        return allowedIDs.join(u',');
    return KeepAllowed(chosen, allowedIDs);
}

// The outcome goes into ListIDs; the ID of the details stays as it was.
void Narrow(TQorCardDetails &details, const QString &allowed)
{
    details.ListIDs = NarrowList(CardDetailsIDs(details), allowed);
}

// A chosen list of a catalog whose cards belong to companies keeps only the cards linked to the
// user's companies, as the user's own lists show them. A list with nothing chosen stands for every
// card and stays so: the company filter already keeps the vouchers to the user's companies.
void NarrowToUserCompanies(TQorConnection &AConnection, TQorCardDetails &details)
{
    const QString chosen = SqlIdList(CardDetailsIDs(details));
    const TQorCardType kind = details.CardType;
    // The range test comes before the catalog is asked and before the type is used as an index
    // into CardTableNames. A result of 0 from GetCheckCompany leaves the choice as it is.
    if (chosen.isEmpty() || kind <= ctUnknown || kind >= CardTypeCount || GetCheckCompany(AConnection, kind) == 0)
        return;
    const QString table = details.TABLENAME.isEmpty() ? CardTableNames[kind].toString() : details.TABLENAME;
    // The string goes into the lookup as company IDs and is read afterwards as card IDs. Without
    // any company the lookup is skipped and the filter ends as "0": unlike in NarrowList, an empty
    // allowed list here means nothing is allowed.
    QString cards = SqlIdList(UserCompanyIDList);
    TNativeIntArray found;
    if (!cards.isEmpty())
        GetCardCardLinks(AConnection, 0, cards, table, false, found);
    details.ListIDs = KeepAllowed(chosen, cards.split(u',', Qt::SkipEmptyParts));
}

// The connection the report's text is made for: the report module's, else the data module's.
TQorConnection *ReportConnection()
{
    if (RptMod && RptMod->Connection())
        return RptMod->Connection();
    return DataMod ? DataMod->cnn : nullptr;
}

} // namespace

// Changes the variables in place, so callers that need the user's original choice pass a copy, as
// GetReportWhereSQL does. Administrators keep their filters untouched.
void ApplyUserCardLimits(TQorReportVars &AVars)
{
    if (UserDetails.IsAdmin)
        return;
    // Comes before the connection test because it needs only the session's company list.
    Narrow(AVars.Company_ID, UserCompanyIDList);
    TQorConnection *connection = ReportConnection();
    if (!connection)
        return;
    // Objects of a kind not named (an object column of any kind) have no catalog to ask.
    for (TQorCardDetails *details : {&AVars.Job, &AVars.Dep, &AVars.InventoryCat, &AVars.Inventory, &AVars.ExpenseObject,
                                     &AVars.Vehicle, &AVars.CONTRACT_ID, &AVars.Objects})
        NarrowToUserCompanies(*connection, *details);
}

// The inner join leaves out vouchers without lines; GetTransListFromSQL is the one that keeps
// them. The result has no FROM keyword.
QString GetReportFromSQL(const TQorReportVars &AVars, const QString &AHeaderTable, const QString &ALineTable,
                         const QString &AHeaderAlias, const QString &ALineAlias, bool ALinkByInvoiceLink,
                         bool AUseStockLines, const QString &ALinkField, const QString &AUnionParam)
{
    const QString link = LinkCondition(ALinkField, ALinkByInvoiceLink);
    const QString source = LineSource(AVars, ALineTable, AUseStockLines, AUnionParam);
    const QStringList names{AHeaderTable, source, AHeaderAlias, ALineAlias};
    QString start;
    if (AVars.OnlyTableHeader)
        start = QStringLiteral("   %0:s %2:s");
    else if (!AHeaderTable.isEmpty() && !source.isEmpty())
        start = QStringLiteral("   %1:s %3:s\r\n   INNER JOIN %0:s %2:s\r\n   ON ") + link;
    QString text = rptsql::Fill(start, names);
    text += CrLf + QStringLiteral("   LEFT JOIN tbluser U") + CrLf + QStringLiteral("   ON ") + AHeaderAlias
        + QStringLiteral(".USER_ID = U.ID");
    text += CrLf + rptsql::Fill(JoinBlock(AVars), names);
    // Joins the user table a second time, under the alias USER, which conditions on the user's
    // view refer to. This call has its own list of names, so place 0 is the header alias here, not
    // the header table.
    text += CrLf + rptsql::Fill(QStringLiteral("LEFT JOIN tbluser USER\r\nON %0:s.USER_ID = USER.ID"), {AHeaderAlias});
    return text;
}

// The right join keeps every voucher, with null line columns where it has no lines. The further
// joins come from GetLineJoinsSQL instead of JoinBlock.
QString GetTransListFromSQL(const TQorReportVars &AVars, const QString &AHeaderTable, const QString &ALineTable,
                            const QString &AHeaderAlias, const QString &ALineAlias, bool ALinkByInvoiceLink,
                            bool AUseStockLines, bool AFlag, const QString &ALinkField, const QString &AUnionParam)
{
    const QString link = LinkCondition(ALinkField, ALinkByInvoiceLink);
    const QString source = LineSource(AVars, ALineTable, AUseStockLines, AUnionParam);
    QString start;
    if (AVars.OnlyTableHeader)
        start = QStringLiteral("   %0:s %2:s");
    else if (!AHeaderTable.isEmpty() && !source.isEmpty())
        start = QStringLiteral("   %1:s %3:s\r\n   RIGHT JOIN %0:s %2:s\r\n   ON ") + link;
    // The joins get the resolved source, not ALineTable, so both parts speak of the same lines.
    return rptsql::Fill(start, {AHeaderTable, source, AHeaderAlias, ALineAlias})
        + GetLineJoinsSQL(AVars, AHeaderTable, source, AHeaderAlias, ALineAlias, AFlag);
}

// Returns conditions without the WHERE keyword. With a header alias the text opens with a date
// condition; with an empty one it can open with AND, so the caller must put a condition before it.
QString GetReportWhereSQL(const TQorReportVars &AVars, const QString &AHeaderAlias, const QString &ALineAlias,
                          bool AWithDate1, bool AWithDates, bool AUserStockLimits, bool ANoFlatLines)
{
    TQorReportVars v = AVars;
    // The current period and company stand in for an empty choice, and this must happen before the
    // user's limits. The other way round, an empty company filter would first be filled with all
    // the user's companies, and the current one would never be set.
    if (v.Period_ID.ListIDs.isEmpty() && v.Period_ID.ID == 0)
        v.Period_ID.ID = CurrentPeriodID;
    if (v.Company_ID.ListIDs.isEmpty() && v.Company_ID.ID == 0)
        v.Company_ID.ID = CurrentCompanyID;
    ApplyUserCardLimits(v);

    // The list of a filter: trimmed lists for most, as they stand for a few; checked either way.
    auto ids = [](const TQorCardDetails &d) { return rptsql::IdsOf(d); };
    QString text = QStringLiteral(" ");
    const QString &H = AHeaderAlias;
    if (!H.isEmpty()) {
        // Each of the three branches writes a condition, so every later one can start with AND.
        // AWithDate1 counts only together with AWithDates; without dates any posted voucher will
        // do.
        if (AWithDates && AWithDate1)
            text += H + QStringLiteral(".POSTEDDATE >= ") + DateToSqlStr(v.Date1, true) + QStringLiteral(" AND ") + H
                + QStringLiteral(".POSTEDDATE <= ") + DateToSqlStr(v.Date2, true);
        else if (AWithDates)
            text += H + QStringLiteral(".POSTEDDATE <= ") + DateToSqlStr(v.Date2, true);
        else
            text += H + QStringLiteral(".POSTEDDATE IS NOT NULL ");
        // The status is tested only where approval is in use and the report does not waive it.
        if (!v.DoNotCheckApproval && UseTransApproval)
            text += QStringLiteral(" AND ") + H + QStringLiteral(".STATUS_ID = 3 ");
        // The pointers go to the narrowed copy v, not to AVars; taking them from AVars would
        // bypass the user's limits.
        const std::pair<const char *, const TQorCardDetails *> headerLists[] = {
            {".SHIFT_ID", &v.Shift_ID},           {".COMPANY_ID", &v.Company_ID},
            {".PERIOD_ID", &v.Period_ID},         {".USER_ID", &v.User_ID},
            {".S_P_PERSON_ID", &v.S_P_PERSON_ID}, {".ORDERHEADER_ID", &v.ORDERHEADER_ID},
            {".CONTRACT_ID", &v.CONTRACT_ID},
        };
        for (const auto &[column, details] : headerLists) {
            const QString list = ids(*details);
            if (!list.isEmpty())
                text += QStringLiteral(" AND ") + H + QLatin1String(column) + QStringLiteral(" IN (") + list
                    + QStringLiteral(") ");
        }
        // Salespeople named in the header: each name becomes a quoted SQL text.
        const QString names = QuoteListItems(v.ebtS_P_PERSON.ListNames.trimmed(), QStringLiteral(","));
        if (!names.isEmpty())
            text += QStringLiteral(" AND ") + H + QStringLiteral(".S_P_PERSON IN (") + names + QStringLiteral(") ");
    }

    // Line columns: qualified by the line alias, or by the header alias for vouchers read by
    // their headers alone; unqualified without an alias.
    const QString alias = v.OnlyTableHeader ? AHeaderAlias : ALineAlias;
    // The dot is part of the prefix, so an empty alias leaves bare column names.
    const QString L = alias.isEmpty() ? QString() : alias + u'.';
    auto lineIn = [&](const QString &column, const TQorCardDetails &details) {
        const QString list = ids(details);
        if (!list.isEmpty())
            text += QStringLiteral(" AND ") + L + column + QStringLiteral(" IN (") + list + QStringLiteral(") ");
    };
    // StoresFilteredApart leaves the whole store condition out of this text, so a report that sets
    // it has to restrict the stores in its own query.
    if (!v.StoresFilteredApart)
        text += ReportStoreCondition(v, L + QStringLiteral("STOCK_ID"), AUserStockLimits);
    const QString accounts = ids(v.Account);
    // An account matches on either side of the line. The outer brackets are needed because OR
    // binds more loosely than the ANDs around it.
    if (!accounts.isEmpty())
        text += QStringLiteral(" AND (") + L + QStringLiteral("DEBITACCOUNT_ID IN (") + accounts + QStringLiteral(") OR ") + L
            + QStringLiteral("CREDITACCOUNT_ID IN (") + accounts + QStringLiteral(")) ");
    const TQorCardType objectType = v.Objects.CardType;
    // Applies the same rule as ObjectJoin: a chosen object counts only on lines of its own type or
    // of none.
    if (v.Objects.ID != 0 && objectType != ctUnknown && objectType != ctEmployee) {
        const QString number = QString::number(int(CardTypeToObjectType(objectType)));
        text += QStringLiteral(" AND (") + L + QStringLiteral("OBJECTTYPE_ID = ") + number + QStringLiteral(" OR ") + L
            + QStringLiteral("OBJECTTYPE_ID IS NULL) ");
    }
    lineIn(QStringLiteral("OBJECT_ID"), v.Objects);
    lineIn(QStringLiteral("EMPLOYEE_ID"), v.EMPLOYEE_ID);
    lineIn(QStringLiteral("DEPARTMENT_ID"), v.Dep);
    // These columns belong to lines and goods, which a query over headers alone does not join.
    if (!v.OnlyTableHeader) {
        if (ANoFlatLines)
            text += QStringLiteral(" AND ") + L + QStringLiteral("FLAT IS NULL ");
        const QString cats = ids(v.InventoryCat);
        // Goods groups, and kinds below, are tested on the joined goods card rather than on the
        // line, so L is not used.
        if (!cats.isEmpty())
            text += QStringLiteral(" AND IVC.ID IN (") + cats + QStringLiteral(") ");
        lineIn(QStringLiteral("ITEM_ID"), v.Inventory);
        const QString kinds = ids(v.KINDINV_ID);
        if (!kinds.isEmpty())
            text += QStringLiteral(" AND IV.KIND_ID IN (") + kinds + QStringLiteral(") ");
        lineIn(QStringLiteral("VEHICLE_ID"), v.Vehicle);
        lineIn(QStringLiteral("JOB_ID"), v.Job);
        lineIn(QStringLiteral("EXPENSESOBJECT_ID"), v.ExpenseObject);
        lineIn(QStringLiteral("LOCATION_ID"), v.LOCATION_ID);
        // Packages are texts, not IDs, so the items are quoted instead of going through the ID
        // list.
        if (!v.PACKAGES.isEmpty())
            text += QStringLiteral(" AND ") + L + QStringLiteral("PACKAGE IN (") + QuoteListItems(v.PACKAGES, QStringLiteral(","))
                + QStringLiteral(") ");
    }
    return text;
}

// Names the aliases of JoinBlock's full set of joins, so it does not suit a query over headers
// alone. The list has no leading comma; the caller adds one when other fields come first.
QString GetReportJoinFieldsSQL(const TQorReportVars &AVars)
{
    QString text = QStringLiteral(
        "IVC.NAME AS INV_CAT_NAME\r\n,IV.CODE AS IV_CODE\r\n,IV.NAME AS IV_NAME\r\n,JOB.NAME AS JOB_NAME\r\n"
        ",VH.CODE AS VEHICLE_CODE\r\n,VH.NAME AS VEHICLE_NAME\r\n,OE.CODE AS OE_CODE\r\n,OE.NAME AS OE_NAME\r\n"
        ",DEP.CODE AS DEP_CODE\r\n,DEP.NAME AS DEP_NAME\r\n,dr.CODE AS DEBITACCOUNT\r\n,cr.CODE AS CREDITACCOUNT\r\n");
    // The field brings its own comma, because the list before it ends without one.
    if (AVars.Objects.CardType != ctUnknown)
        text += QStringLiteral(",CUS.NAME AS CUS_NAME");
    return text;
}

// True only when both accounts are set: a line with a debit account and no credit account fails.
QString GetAccountsNotNullSQL(const QString &AAlias)
{
    return rptsql::Fill(QStringLiteral("NOT (%0:s.DEBITACCOUNT_ID IS NULL\r\nOR %0:s.CREDITACCOUNT_ID IS NULL)"), {AAlias});
}

QString GetAccountCatQDFilterSQL(const QString &AAlias1, const QString &AAlias2)
{
    // Drops a line only when both categories are set and one of them is 7: 7 with 3 goes, 3 with 4
    // stays, 7 with null stays. The null tests are needed because NOT over an IN on null yields
    // null, which WHERE treats as false.
    return rptsql::Fill(QStringLiteral("  ((%0:s.ACCOUNTCAT_QD_ID IS NULL\r\n  OR %1:s.ACCOUNTCAT_QD_ID IS NULL)\r\n"
                                       "  OR NOT (%0:s.ACCOUNTCAT_QD_ID IN (%2:d)\r\n  OR %1:s.ACCOUNTCAT_QD_ID IN (%2:d)))"),
                        {AAlias1, AAlias2, QStringLiteral("7")});
}
