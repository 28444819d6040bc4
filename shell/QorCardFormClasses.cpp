/*
 * Decides which form class edits a card and prepares the card details a catalog list or picker
 * works from: query, table, caption, key fields and rights. A class is found as a name first, by
 * card type, then by command, then by the card's columns, and the name is then looked up among the
 * registered form classes. List setup runs from general to particular: rights, then the card
 * type's query, then the command's, which replaces what the type put in. Both paths read CardType,
 * so a setup step that resets it also changes which form opens.
 */
#include "shell/QorCardFormClasses.h"

#include "controls/QorCatalogSql.h"
#include "db/QorRights.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorForm.h"
#include "shell/QorCommandTables.h"
#include "shell/QorLookupBalances.h"
#include "shell/QorSessionInfo.h"

#include <QHash>

namespace {

const char *const CatNoCode = "TfrmCusCatNoCode";
const char *const CatWithCode = "TfrmCusCatWithCode";

// The table is built at the first call and only read afterwards. A type left out is no error: it
// gives null, and FormCardClassName goes on to the command. Inserting a type twice would keep the
// later class.
const QHash<int, const char *> &cardTypeClasses()
{
    static const QHash<int, const char *> classes = [] {
        QHash<int, const char *> c;
        for (TQorCardType t : {ctCustomerCat, ctSupplierCat, ctInventoryCat, ctJobCat, ctAssetCat, ctDeliveryMethod,
                               ctPaymentMethod, ctBillLayout, ctBillPrintLayout, ctCOS, ctProjectCat, ctExpenseCat,
                               ctState, ctTitle, ctContractCat, ctReportCat, ctUnit, ctAccountRule, ctContractStatus,
                               ctDisburse, ctPaymentAdvance, ctCapitalSource, ctInvoiceType, ctReason})
            c.insert(t, CatNoCode);
        for (TQorCardType t : {ctCustomer, ctSupplier, ctEmployee, ctPersonal})
            c.insert(t, "TfrmCusDetails");
        for (TQorCardType t : {ctAsset, ctCustomerTrade, ctTerms, ctSalary, ctReport, ctTrans, ctTransCat})
            c.insert(t, "TfrmCustomCat");
        for (TQorCardType t : {ctTaxCat, ctPaymentKind})
            c.insert(t, "TfrmTaxCatDetails");
        c.insert(ctInventory, "TfrmInventDetails");
        c.insert(ctTax, "TfrmTaxDetails");
        c.insert(ctCountry, "TfrmCountry");
        c.insert(ctProvince, "TfrmProvinceDetails");
        c.insert(ctJob, "TfrmJobDetails");
        c.insert(ctAccount, "TfrmAccounts");
        c.insert(ctAccountCat, "TfrmAccCat");
        c.insert(ctDepartment, "TfrmDepartmentDetails");
        c.insert(ctCurrency, "TfrmCurrency");
        c.insert(ctBank, "TfrmBankDetails");
        c.insert(ctBankAccount, "TfrmBankAccountDetails");
        c.insert(ctProject, "TfrmProjectDetails");
        c.insert(ctExpense, "TfrmExpenseDetails");
        c.insert(ctContract, "TfrmContractDetails");
        c.insert(ctCompany, "TfrmCompany");
        c.insert(ctBookType, CatWithCode);
        c.insert(ctStock, "TfrmStockDetails");
        c.insert(ctCapitalPayment, "TfrmCapitalPayment");
        c.insert(ctUnitCalc, "TfrmUnitCalc");
        c.insert(ctVehicle, "TfrmVehicle");
        c.insert(ctGroup, "TfrmGroup");
        c.insert(ctUser, "TfrmUser");
        c.insert(ctPlanExcelTemplate, "TfrmQorPlanExcelTemplate");
        c.insert(ctPlanExcelUserEdit, "TfrmQorExcelUserEdit");
        c.insert(ctPlanProduct, "TfrmQorPlanProduct");
        return c;
    }();
    return classes;
}

// FormCardClassName asks here only when the card type has no class. Command 235 shows the effect:
// with ctPlanProduct the type's "TfrmQorPlanProduct" wins, and with a type that has no class the
// entry below gives "TfrmDMGTXLDetails". An unlisted command answers an empty string.
QString commandCardClassName(int ACommandID)
{
    static const QHash<int, const char *> classes = [] {
        QHash<int, const char *> c;
        for (int command : {38, 39, 40, 42, 43, 44, 45, 47, 95, 96})
            c.insert(command, "TfrmPurchaseInvoice");
        for (int command : {41, 46})
            c.insert(command, "TfrmSalePayment");
        for (int command : {48, 49, 98, 99, 100, 101, 169})
            c.insert(command, "TfrmStockReceive");
        for (int command : {58, 59})
            c.insert(command, "TfrmReceiveDetails");
        for (int command : {69, 70, 71, 72, 172, 173})
            c.insert(command, "TfrmOpeningObjects");
        for (int command : {116, 194})
            c.insert(command, CatNoCode);
        for (int command : {167, 168})
            c.insert(command, "TfrmStockOrder");
        for (int command : {205, 206})
            c.insert(command, "TfrmPurchaseInvoice2");
        c.insert(68, "TfrmOpenInventory");
        c.insert(73, "TfrmOpeningAccounts");
        c.insert(74, "TfrmPeriodicCount");
        c.insert(97, "TfrmGeneralJournal");
        c.insert(121, "TfrmPeriodDetails");
        c.insert(145, "TfrmServiceCatDetails");
        c.insert(146, "TfrmServiceDetails");
        c.insert(221, "TfrmKindOfInv");
        c.insert(222, "TfrmQorShift");
        c.insert(231, "TfrmDMCBNVDetails");
        c.insert(232, "TfrmDMDADetails");
        c.insert(233, "TfrmDMNVDetails");
        c.insert(234, "TfrmDMHHDetails");
        c.insert(235, "TfrmDMGTXLDetails");
        c.insert(236, "TfrmDMKHDetails");
        c.insert(237, "TfrmDMNBDetails");
        c.insert(238, "TfrmDMPLDetails");
        c.insert(239, "TfrmDMHDDetails");
        c.insert(240, "TfrmDATADetails");
        c.insert(241, "TfrmDMKMDetails");
        return c;
    }();
    const char *name = classes.value(ACommandID, nullptr);
    return name ? QString::fromLatin1(name) : QString();
}

// An empty name, meaning that no class is assigned, answers null without a search.
TQorFormClass registered(const QString &AName)
{
    return AName.isEmpty() ? nullptr : FindFormClass(AName);
}

// The range test guards the array index. ctUnknown and values outside the table give an empty
// string, which setOwnList takes as "keep the table there is".
QString tableOf(TQorCardType AType)
{
    return AType > ctUnknown && AType < CardTypeCount ? CardTableNames[AType].toString() : QString();
}

// Follows the same rule as tableOf: an empty caption leaves the present one in place.
QString captionOf(TQorCardType AType)
{
    return AType > ctUnknown && AType < CardTypeCount ? CardListCaptions[AType].toString() : QString();
}

// Both fields are overwritten, so an empty code field clears the old one. The names carry the
// alias used in the query, such as c.ID, and must change along with it.
void setKeys(TQorCardDetails &D, const QString &AIDField, const QString &ACodeField)
{
    D.FIELD_ID_NAME = AIDField;
    D.FIELD_CODE_NAME = ACodeField;
}

// A list of its own: its table, text, caption and key fields (an empty table or caption keeps
// the one there is); with ANoColumns, no card columns.
void setOwnList(TQorCardDetails &D, const QString &ATable, const QString &ASQL, const QString &ACaption,
                const QString &AIDField, const QString &ACodeField, bool ANoColumns = true)
{
    // Clearing the columns also takes ccCode away, so a card with no class by type or command then
    // gets the form for catalogs without a code.
    if (ANoColumns)
        D.CardColumns = {};
    if (!ATable.isEmpty())
        D.TABLENAME = ATable;
    // The query has no keep rule: whatever is passed replaces the old text.
    D.SQL = ASQL;
    if (!ACaption.isEmpty())
        D.CardListCaption = ACaption;
    setKeys(D, AIDField, ACodeField);
}

QString projectListSQL()
{
    // The right join keeps projects that have no account, with ACCOUNT null. A project with two
    // accounts is listed twice under the same ID.
    return QStringLiteral("SELECT c.ID\r\n     , c.NAME\r\n     , c.CODE\r\n     , pa.CODE AS ACCOUNT\r\n"
                          "     , cs.NAME AS SNAME\r\n     , c.CHARTERCODE\r\n     , c.INDUSTRYCODE\r\n     , c.BALANCE\r\n"
                          "FROM\r\n  tblprojectaccount pa\r\nRIGHT JOIN tblproject c\r\nON pa.PROJECT_ID = c.ID\r\n"
                          "LEFT JOIN tblcapitalsource cs\r\nON pa.CAPITALSOURCE_ID = cs.ID\r\nORDER BY\r\n  c.CODE");
}

// Each payment with its kind, the sum of its lines, the advance it pays and the advances its
// lines recover; beside it, what the same project account was paid earlier in the year.
QString capitalPaymentListSQL(int AYear)
{
    // Each side of the join has one row per payment, matched by ID. LKVTT adds the account's
    // payments of year %1 with an earlier date, or the same date and a lower ID. If the account is
    // paid 100 (ID 4) and 50 (ID 5) on one day and 30 (ID 6) the next, the three rows show null,
    // 100 and 150. The year limits only this sum; payments of other years are still listed.
    return QStringLiteral(
               "SELECT cp1.ID, cp1.CODE, cp1.BILLDATE, cp1.NAME, cp1.LOAITT, cp1.DVTH, cp2.LKVTT, cp1.DUTU, cp1.THTU,"
               " cp1.AMOUNT, cp1.PJNAME\r\n"
               "FROM (SELECT p.ID, p.CODE, p.BILLDATE, p.NAME, d.NAME AS LOAITT,"
               " (SELECT SUM(l.AMOUNT) FROM tblcapitalpaymentdetails l WHERE l.CAPITALPAYMENT_ID = p.ID) AS DVTH,"
               " IF(p.DISBURSE_ID = 1, p.AMOUNT, 0) AS DUTU,"
               " (SELECT SUM(l.RECOVERYOFADVANCE) FROM tblcapitalpaymentdetails l WHERE l.CAPITALPAYMENT_ID = p.ID)"
               " AS THTU, p.AMOUNT, pj.NAME AS PJNAME\r\n"
               "  FROM tblcapitalpayment p\r\n"
               "  LEFT JOIN tbldisburses d ON p.DISBURSE_ID = d.ID\r\n"
               "  LEFT JOIN tblprojectaccount pa ON p.PROJECTACCOUNTCODE = pa.CODE\r\n"
               "  LEFT JOIN tblproject pj ON pa.PROJECT_ID = pj.ID) CP1\r\n"
               "INNER JOIN (SELECT p.ID, (SELECT SUM(e.AMOUNT) FROM tblcapitalpayment e"
               " WHERE e.PROJECTACCOUNTCODE = p.PROJECTACCOUNTCODE AND YEAR(e.BILLDATE) = %1"
               " AND (e.BILLDATE < p.BILLDATE OR (e.BILLDATE = p.BILLDATE AND e.ID < p.ID))) AS LKVTT\r\n"
               "  FROM tblcapitalpayment p) CP2\r\n"
               "ON CP1.ID=CP2.ID")
        .arg(AYear);
}

QString contractListSQL(int AContractType)
{
    // BALANCE comes from a subquery because the joins repeat a contract for each line and
    // supplier. With lines of 10 and 20 and two suppliers, a sum over the joined rows would give
    // 60, while the subquery gives 30. GROUP BY then folds the repeated rows. The number fills %1
    // first, and the four table names then take %2 to %5 in order.
    return QStringLiteral(
               "SELECT DISTINCT \r\n  c.ID,\r\n  c.CODE,\r\n  c.DATE_SIGN,\r\n  c.NAME,\r\n"
               "  if(OBJECTTYPE_ID=1,%2.NAME,if(OBJECTTYPE_ID=2,%3.NAME,%3.NAME)) AS OBJECT_NAME,\r\n"
               "  (SELECT SUM(cts.AMOUNT) FROM tblcontractdetails cts WHERE cts.CONTRACT_ID=c.ID) AS BALANCE,\r\n"
               "  tblproject.NAME AS PROJECT_NAME\r\nFROM\r\n  tblcontract c\r\n LEFT JOIN tblcontractdetails\r\n"
               " ON c.ID = tblcontractdetails.CONTRACT_ID\r\n LEFT OUTER JOIN tblcontractsupplier\r\n"
               " ON c.ID = tblcontractsupplier.CONTRACT_ID\r\n  LEFT JOIN tblproject\r\n    ON c.PROJECT_ID = tblproject.ID\r\n"
               "LEFT OUTER JOIN %2 ON %5.OBJECT_ID = %2.ID LEFT OUTER JOIN %3 ON %5.OBJECT_ID = %3.ID LEFT OUTER JOIN %4 "
               "ON %5.OBJECT_ID = %4.ID  WHERE CONTRACTTYPE_ID = %1\r\nGROUP BY\r\n  c.CODE,\r\n  c.NAME,\r\n"
               "  c.DATE_SIGN,\r\n  tblproject.NAME")
        .arg(AContractType)
        .arg(QStringLiteral("tblcustomer"), QStringLiteral("tblsupplier"), QStringLiteral("tblemployee"),
             QStringLiteral("tblcontractsupplier"));
}

// Holds the replaceable query for the account list. It is empty until SetAccountBalanceListSql
// fills it, so it must be tested before it is called.
TAccountBalanceListSql &accountBalanceListSql()
{
    static TAccountBalanceListSql sql;
    return sql;
}

void setupByCardType(TQorCardDetails &D, TQorConnection *AConnection, bool AForLookup)
{
    // The working year, used only by the bank account and capital payment queries below.
    const int year = SessionInfo[lrPeriodYear].toInt();
    switch (D.CardType) {
    // Outside a picker BALANCE is a constant 0, so the goods list opens without working out any
    // stock.
    case ctInventory:
        // A picker's "SỐ DƯ" column shows what the user's stores hold of each goods.
        setOwnList(D, tableOf(ctInventory),
                   AForLookup ? GoodsLookupSql(AConnection, true)
                              : QStringLiteral("select ID,CODE,NAME,0 AS `BALANCE`,CODEMAKER from `%1`").arg(tableOf(ctInventory)),
                   {}, QStringLiteral("ID"), QStringLiteral("CODE"));
        break;
    case ctAccount:
        if (AForLookup) {
            // A picker's "SỐ DƯ" column shows each account's balance in the working period.
            setOwnList(D, {}, GetAccountBalanceSQL(D), {}, QStringLiteral("a.ID"), QStringLiteral("a.CODE"));
        } else {
            // The standard query is set first and stands unless a replacement has been installed.
            // Unlike the picker's branch, this one leaves the key fields as the caller set them.
            D.SQL = GetAccountBalanceSQL(D);
            if (const TAccountBalanceListSql &balances = accountBalanceListSql())
                D.SQL = balances();
            D.CardColumns = {};
            // The columns are given by position and the setting applies to both queries, so a
            // replacement query has to keep the same columns at those places.
            D.ListHiddenColIndexes = QStringLiteral("6,7,8");
        }
        break;
    case ctBank:
        setOwnList(D, {}, QStringLiteral("SELECT ID, SHORTNAME AS `TÊN NGẮN`, CODE, NAME FROM tblbank ORDER BY SHORTNAME;"),
                   {}, QStringLiteral("ID"), QStringLiteral("CODE"));
        break;
    case ctBankAccount:
        // The year is tested in the join and not in a WHERE, so an account without a balance that
        // year still appears, with BALANCE null. Two balance rows in the same year would list the
        // account twice.
        D.SQL = QStringLiteral("select c.ID,c.CODE,c.NAME,%2.BALANCE AS `BALANCE`from `%1` c left join %2  on c.ID = "
                               "%2.BANKACCOUNT_ID AND YEAR(BILLDATE) = %3")
                    .arg(tableOf(ctBankAccount), QStringLiteral("tblBankAccountBalance"))
                    .arg(year);
        setKeys(D, QStringLiteral("c.ID"), QStringLiteral("c.CODE"));
        break;
    case ctProject:
        setOwnList(D, {}, projectListSQL(), {}, QStringLiteral("c.ID"), QStringLiteral("c.CODE"));
        break;
    case ctCapitalPayment:
        setOwnList(D, {}, capitalPaymentListSQL(year), {}, QStringLiteral("cp1.ID"), QStringLiteral("cp1.CODE"));
        break;
    case ctVehicle:
        // A vehicle has one row for each entry in tblvehiclecapacity: capacities 5 and 8 give two
        // rows with the same ID. A vehicle with no entry gives one row with its own CAPACITY.
        setOwnList(D, tableOf(ctVehicle),
                   QStringLiteral("SELECT VH.ID\r\n     , vh.CODE\r\n     , vh.NAME\r\n"
                                  "     , ifnull(vc.CAPACITY, vh.CAPACITY) AS CAPACITY\r\n     , un.NAME AS UNIT\r\n"
                                  "     , CONCAT(EMP.LASTNAME,' ',EMP.NAME) AS EMPNAME\r\n     , vh.UNIT_ID\r\n"
                                  "     , vh.EMPLOYEE_ID\r\nFROM\r\n  tblvehicle vh\r\nLEFT JOIN tblvehiclecapacity vc\r\n"
                                  "ON vh.ID = vc.VEHICLE_ID\r\nLEFT JOIN tblunit un\r\nON vh.UNIT_ID = un.ID\r\n"
                                  "LEFT JOIN tblemployee emp\r\nON vh.EMPLOYEE_ID = emp.ID\r\nORDER BY\r\n  vh.CODE,CAPACITY"),
                   {}, QStringLiteral("VH.ID"), QStringLiteral("VH.CODE"));
        break;
    // Other types keep the query, keys and columns the caller brought, unless the command changes
    // them afterwards.
    default:
        break;
    }
}

// Catalogs of no kind of their own, listed by their command from their own table. A null code
// field keeps the one there is.
struct TCommandCatalog
{
    int Command;
    const char *Table;
    const char *SQL;
    // The captions are UTF-16 because they hold Vietnamese letters. The other texts are read as
    // Latin-1, so letters outside that set do not belong there.
    const char16_t *Caption;
    const char *IDField;
    // An empty string differs from null here: it clears the code field.
    const char *CodeField;
};

// A command listed here is settled by its row and never reaches the switch in setupByCommand. If a
// number stood here twice, the first row would win.
const TCommandCatalog kCommandCatalogs[] = {
    {37, "tbltaxcat", "select sv.ID, sv.NAME, sv.PURCHASEACCOUNT_ID, sv.SALEACCOUNT_ID FROM tbltaxcat sv",
     u"DANH MỤC NHÓM THUẾ", "sv.ID", nullptr},
    {116, "tblmaker", "select ID,'' AS CODE,NAME,0 AS BALANCE from tblmaker", u"DANH MỤC NHÀ SẢN XUẤT", "ID", ""},
    {145, "tblservicecat", "select sv.ID, sv.NAME, sv.PURCHASEACCOUNT_ID, sv.SALEACCOUNT_ID FROM tblservicecat sv",
     u"DANH MỤC NHÓM DỊCH VỤ, CHI PHÍ", "sv.ID", ""},
    {146, "tblservice",
     "select sv.ID,sv.CODE AS CODE,sv.NAME,sc.NAME AS CAT from tblservice sv LEFT JOIN tblservicecat sc ON "
     "sv.SERVICECAT_ID=sc.ID",
     u"DANH MỤC DỊCH VỤ, CHI PHÍ", "sv.ID", "sv.CODE"},
};

// The answer does not tell whether the details were changed: commands 6 and 215 put in their own
// query and still answer false. It becomes the result of SetupCardListDetails.
bool setupByCommand(TQorCardDetails &D)
{
    const TQorCardType kind = D.CardType;
    for (const TCommandCatalog &c : kCommandCatalogs) {
        if (c.Command != D.CommandInfo.COMMAND_ID)
            continue;
        // The last argument keeps the card columns. Command 37 depends on them, since it has no
        // class of its own: whether ccCode is among them picks its form.
        setOwnList(D, QString::fromLatin1(c.Table), QString::fromLatin1(c.SQL), QString::fromUtf16(c.Caption),
                   QString::fromLatin1(c.IDField), c.CodeField ? QString::fromLatin1(c.CodeField) : D.FIELD_CODE_NAME,
                   false);
        // With the type gone, the form class follows the command: 146 opens "TfrmServiceDetails"
        // whatever type the card came with.
        D.CardType = ctUnknown;
        return true;
    }
    switch (D.CommandInfo.COMMAND_ID) {
    case 6:
    case 215:
        // Both commands share one query and differ in the contract type: 6 lists type 1 and 215
        // lists type 2.
        setOwnList(D, {}, contractListSQL(D.CommandInfo.COMMAND_ID == 6 ? 1 : 2), {}, QStringLiteral("c.ID"),
                   QStringLiteral("c.CODE"));
        return false;
    case 10:
        // The left join keeps taxes without a category, with CAT null.
        setOwnList(D, QStringLiteral("tbltax"),
                   QStringLiteral("SELECT t.ID, t.NAME, t.CODE, tc.NAME AS CAT, t.PURCHASEACCOUNT_ID, t.SALEACCOUNT_ID "
                                  "FROM tbltax t LEFT JOIN tbltaxcat tc ON t.TAXCAT_ID=tc.ID"),
                   QStringLiteral("DANH MỤC THUẾ"), QStringLiteral("t.ID"), QStringLiteral("t.CODE"));
        return true;
    case 235:
        // The production products' list. The construction module's bid packages share the command
        // number but read their own table: their lookup keeps its own text and keys.
        if (kind != ctPlanProduct)
            return false;
        // The list is captioned like every other catalog list, by its kind's list caption.
        setOwnList(D, {},
                   QStringLiteral("SELECT ID      , CODE     , NAME     , MODEL     , CUSTOMERNAME     , TIMEPRODUCTION "
                                  "FROM  tbl_pl_product"),
                   captionOf(kind), QStringLiteral("ID"), QStringLiteral("CODE"));
        return true;
    case 230:
        // Gives one row per department, its process names joined by commas in the order of their
        // INDEX, as in "A,B". The inner joins leave out a department that has no process. The
        // empty last argument clears the code field, as the query returns no code.
        setOwnList(D, {},
                   QStringLiteral("SELECT d.ID\r\n     , d.NAME\r\n     , group_concat(p.NAME ORDER BY p.`INDEX`) AS "
                                  "LISTPROCCESS\r\n     , p.SHEETNAME\r\nFROM\r\n  tbl_pl_departmentproccess dp\r\n"
                                  "INNER JOIN tbl_pl_department d\r\nON dp.DEPARTMENT_ID = d.ID\r\nINNER JOIN "
                                  "tbl_pl_proccess p\r\nON dp.PROCCESS_ID = p.ID\r\nGROUP BY\r\n  d.NAME\r\n  ORDER BY "
                                  "d.`INDEX`"),
                   captionOf(kind), QStringLiteral("d.ID"), QString());
        return true;
    case 216:
        // Table, query and caption all follow the card type here, so the command needs a type that
        // has a table name.
        setOwnList(D, tableOf(kind),
                   QStringLiteral("SELECT ID\r\n     , NAME\r\n     , NOTE\r\nFROM ") + tableOf(kind) + QStringLiteral("\r\n"),
                   captionOf(kind), QStringLiteral("ID"), QString());
        return true;
    default:
        return false;
    }
}

} // namespace

QString FormCardClassNameByCardType(TQorCardType ACardType)
{
    // Only the low seven bits of the type count: 130 is looked up as 2. The keys are stored
    // unmasked, so a type numbered 128 or more could be inserted but never found.
    const char *name = cardTypeClasses().value(int(ACardType) & 0x7F, nullptr);
    return name ? QString::fromLatin1(name) : QString();
}

// The answer is never empty, since the last step always picks one of the two general catalog
// forms, by whether the card has a code column.
QString FormCardClassName(const TQorCardDetails &ACardDetails)
{
    QString name = FormCardClassNameByCardType(ACardDetails.CardType);
    if (name.isEmpty())
        name = commandCardClassName(ACardDetails.CommandInfo.COMMAND_ID);
    if (name.isEmpty())
        name = QString::fromLatin1(ACardDetails.CardColumns.contains(ccCode) ? CatWithCode : CatNoCode);
    return name;
}

// Looks at the type alone, with no fallback: a type without a class gives null here, while
// GetFormCardClass would go on to the command and the columns.
TQorFormClass GetFormCardClassByCardType(TQorCardType ACardType)
{
    return registered(FormCardClassNameByCardType(ACardType));
}

TQorFormClass GetFormCardClass(const TQorCardDetails &ACardDetails)
{
    return registered(FormCardClassName(ACardDetails));
}

// The sender may be an open form or the object that launches one; each carries its own card
// details. A null sender or one of another kind gives null.
TQorFormClass GetFormCardClassBySender(QObject *ASender)
{
    if (auto *form = qobject_cast<TfrmQorForm *>(ASender))
        return GetFormCardClass(form->CardDetails());
    if (auto *launcher = qobject_cast<TQorCustomCardDetailsForm *>(ASender))
        return GetFormCardClass(launcher->CardDetails);
    return nullptr;
}

bool SetupCardListDetails(TQorConnection *AConnection, TQorCardDetails &ACardDetails, bool AForLookup)
{
    TQorCardDetails &D = ACardDetails;
    D.UserDetails = UserDetails;
    bool result = false;
    // These two commands drop the card type before anything reads it, so no type's query is
    // applied and the form comes from the command, "TfrmStockOrder". Their query stays the
    // caller's.
    if (D.CommandInfo.COMMAND_ID == 167 || D.CommandInfo.COMMAND_ID == 168) {
        D.CardType = ctUnknown;
        D.CardColumns = {};
        D.TABLENAME = QStringLiteral("tblorderheader");
        result = true;
    }
    // Worked out before setupByCommand, which may reset the card type; later on, the rights would
    // be asked for with changed details. ChooseCard relies on the VIEW right filled in here.
    const int guard = GetCardTypeCommandID(D);
    GetCommandRights(AConnection, UserDetails.UserID, guard, D.RightDetails);
    setupByCardType(D, AConnection, AForLookup);
    // The command runs last so that its list replaces the type's. The result is true for 167 and
    // 168, the kCommandCatalogs rows, 10, 216, 230, and 235 with ctPlanProduct.
    if (setupByCommand(D))
        result = true;
    return result;
}

// Replaces the query for account lists; pickers keep the standard one. The function is called anew
// at each list setup, so whatever it captures must live as long as it is installed. Passing an
// empty one brings the standard query back.
void SetAccountBalanceListSql(TAccountBalanceListSql ASql)
{
    accountBalanceListSql() = std::move(ASql);
}
