/*
 * Keeps the session's working company, period and shift in step with the database. ReadCompanyInfo
 * fills a login record from the company's row and the system settings, ApplyCompanyInfo copies
 * part of it to the globals, and LoadCompanyInfo runs both on SessionInfo and then reads the
 * system settings. The Choose functions let the user pick another company, shift or period and
 * store the choice. ChooseCompany stores just the ID and name, so LoadCompanyInfo has to follow
 * before the other company slots match.
 */
#include "shell/QorCompanyInfo.h"

#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "db/QorSystemSettings.h"
#include "db/QorTypes.h"
#include "db/QorCardCompanies.h"
#include "db/QorRights.h"
#include "db/QorSignIn.h"
#include "shell/QorCardChooser.h"
#include "shell/QorLoginLookups.h"
#include "util/SqlGuards.h"
#include "shell/QorDataMod.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysInfo.h"
#include "shell/QorSysSettings.h"


#include <algorithm>

namespace {

const QString kCompanyTable = QStringLiteral("tblcompany");
// The commands whose rights the choices of company, period and shift carry.
constexpr int kCompanyCommand = 93;
constexpr int kPeriodCommand = 121;
constexpr int kShiftCommand = 222;

// The slots that take a company-row field as it is.
struct TFieldSlot
{
    TLoginRecordSlot Slot;
    const char *Field;
};

// Every column named here must be in the result of the query in ReadCompanyInfo. The aliases
// there, such as PERIODNAME and CURRENCYNAME, keep the names of the joined tables apart from the
// company's own NAME.
const TFieldSlot kCompanyFields[] = {
    {lrProvinceID, "PROVINCE_ID"},     {lrCountryID, "COUNTRY_ID"},     {lrIncomeTax, "INCOMETAX"},
    {lrBookTypeID, "BOOKTYPE_ID"},     {lrCompanyID, "ID"},             {lrCurrencyID, "CURRENCY_ID"},
    {lrTaxCode, "TAXCODE"},            {lrCompanyName, "NAME"},         {lrTradeName, "NAME_TRADE"},
    {lrPeriodMonths, "MONTHS"},        {lrParentCompanyID, "COMPANY_ID"}, {lrCurrencyName, "CURRENCYNAME"},
    {lrCurrencyCode, "CURRENCYCODE"},  {lrCurrencyDecimals, "DEC"},     {lrCurrencyRate, "RATE"},
    {lrPeriodID, "PERIOD_ID"},         {lrPeriodName, "PERIODNAME"},    {lrCurrencyName2, "CURRENCYNAME2"},
    {lrParentCompanyName, "PARENTCOMPANYNAME"}, {lrWeb, "WEB"},         {lrEmail, "EMAIL"},
    {lrTel, "TEL1"},                   {lrFax, "FAX"},                  {lrCompanyCode, "CODE"},
};

// Option flags of the system table with their defaults; all but COSTMETHOD are Booleans.
struct TSystemFlag
{
    TLoginRecordSlot Slot;
    const char *Code;
    const char *Default;
};

// A default applies through GetSystemValue and is text like the stored value; after conversion any
// number but 0 means true.
const TSystemFlag kSystemFlags[] = {
    {lrPackageMethod, "PACKAGEMETHOD", "0"}, {lrPetrol, "PETROL", "0"},
    {lrMedicines, "MEDICINES", "0"},         {lrRequestJob, "REQUESTJOB", "0"},
    {lrAllowNegative, "ALLOWNAGATIVE", "0"}, {lrAllowUnitCalc, "ALLOWUNITCALC", "1"},
    {lrItemNameAndSpec, "ITEMNAMEANDSPEC", "1"}, {lrAllowShift, "ALLOWSHIFT", "0"},
    {lrAllowLocation, "ALLOWLOCATION", "0"}, {lrBarcodeIsCode, "BARCODEISCODE", "1"},
    {lrApproveTrans, "APPROVETRANS", "0"},   {lrImportIssueAuto, "IMPORTISSUEAUTO", "1"},
    {lrQtyOnly, "QTYONLY", "0"},
};

// Text that is not a whole number converts to 0, so such a value reads as false for a flag, even
// one whose default is "1".
int systemInt(TQorConnection &AConnection, const char *ACode, const char *ADefault)
{
    return GetSystemValue(AConnection, QString::fromLatin1(ACode), QString::fromLatin1(ADefault)).trimmed().toInt();
}

// A database NULL becomes an invalid QVariant, which later reads as 0 or an empty text through
// toInt and toString.
QVariant fieldValue(dac::DataSet &AQuery, const char *AField)
{
    const dac::Field field = AQuery.FieldByName(QString::fromLatin1(AField));
    return field.IsNull() ? QVariant() : field.Value();
}

} // namespace

// The last day of the month in which a period of AMonths months ends; the start month counts as
// the first, and the start day plays no part. A start in November 2023 with 3 months gives month
// 13, which rolls over to January 2024, so the result is 31 January 2024.
QDate PeriodEndDate(const QDate &AStart, int AMonths)
{
    int month = AStart.month() + AMonths - 1;
    int year = AStart.year();
    while (month > 12) {
        ++year;
        month -= 12;
    }
    // A January start with 0 months gives month 0, for which no valid date exists; it is raised to
    // January.
    month = std::max(month, 1);
    const QDate first(year, month, 1);
    return QDate(year, month, first.daysInMonth());
}

// The company is the one whose ID is already in ARecord, so that slot must be set before the call.
// The inner joins mean that a company without a matching currency or period gives false, just like
// an unknown ID, while a missing parent company only leaves the parent's columns NULL.
bool ReadCompanyInfo(TQorConnection &AConnection, TLoginRecord &ARecord)
{
    const auto query = ExecuteOrRaise(
        AConnection,
        QStringLiteral(
            "select DISTINCT c1.* , c2.NAME AS PARENTCOMPANYNAME , c2.ADDRESS AS PARENTCOMPANYADDRESS,tblcurrency.NAME as "
            "CURRENCYNAME, tblcurrency.NAME2 as CURRENCYNAME2,  tblcurrency.CODE AS CURRENCYCODE, tblcurrency.RATE, "
            "tblcurrency.DEC,  tblperiod.`DATE` AS PERIODDATE, tblperiod.NAME AS PERIODNAME,  tblperiod.`MONTHS`, "
            "tblperiod.INACTIVE AS PERIODINACTIVE, tblperiod.ISLOCKED AS PERIODISLOCKED from `%1` c1  inner join "
            "tblcurrency    on c1.CURRENCY_ID = tblcurrency.ID inner join tblperiod on c1.PERIOD_ID = tblperiod.ID  "
            "left join `%1` c2 on c1.COMPANY_ID = c2.ID  WHERE c1.ID=")
                .arg(kCompanyTable)
            + QString::number(ARecord[lrCompanyID].toInt()));
    if (query->Eof())
        return false;
    // Filled apart: a flag that cannot be read leaves the record as it was.
    TLoginRecord record = ARecord;
    for (const TFieldSlot &f : kCompanyFields)
        record[f.Slot] = fieldValue(*query, f.Field);
    const QDate start = query->FieldByName(QStringLiteral("PERIODDATE")).AsDate();
    record[lrPeriodStart] = start;
    record[lrPeriodLocked] = query->FieldByName(QStringLiteral("PERIODISLOCKED")).AsInteger() != 0;
    record[lrPeriodInactive] = query->FieldByName(QStringLiteral("PERIODINACTIVE")).AsInteger() != 0;
    record[lrCompanyLoaded] = 1;
    record[lrStartMonth] = start.month();

    // Needs the months slot, which the loop over kCompanyFields has filled by now.
    const QDate end = PeriodEndDate(start, record[lrPeriodMonths].toInt());
    record[lrPeriodEnd] = end;
    // The year is that of the end, not the start: 12 months from October 2023 end in September
    // 2024 and count as 2024.
    record[lrPeriodYear] = end.year();

    // Read apart from the flags because its number is kept as it is, not reduced to true or false.
    record[lrCostMethod] = systemInt(AConnection, "COSTMETHOD", "0");
    for (const TSystemFlag &f : kSystemFlags)
        record[f.Slot] = systemInt(AConnection, f.Code, f.Default) != 0;
    ARecord = record;
    return true;
}

void ApplyCompanyInfo(const TLoginRecord &ARecord)
{
    CurrentPeriodID = ARecord[lrPeriodID].toInt();
    SetWorkingCompany(ARecord[lrCompanyID].toInt());
    CurrentCompanyName = ARecord[lrCompanyName].toString();
    UseTransApproval = ARecord[lrApproveTrans].toBool();
}

// A null AConnection means the data module's connection. With no open connection, or when the
// company cannot be found, it returns quietly and the session and globals stay as they were.
void LoadCompanyInfo(TQorConnection *AConnection)
{
    TQorConnection *cnn = AConnection ? AConnection : DataMod ? DataMod->cnn : nullptr;
    if (!cnn || !cnn->Connected())
        return;
    if (!ReadCompanyInfo(*cnn, SessionInfo))
        return;
    ApplyCompanyInfo(SessionInfo);
    ReadSysSettings();
}

// A company in the user's own list is accepted without a query. An administrator may also work in
// one outside the list, provided that its row exists.
bool CheckCompany(TQorConnection &AConnection)
{
    const int id = SessionInfo[lrCompanyID].toInt();
    const TNativeIntArray &ids = UserDetails.CompanyIDs;
    if (std::find(ids.begin(), ids.end(), id) != ids.end())
        return true;
    if (!UserDetails.IsAdmin)
        return false;
    return !ExecuteOrRaise(AConnection, QStringLiteral("SELECT ID FROM tblcompany WHERE ID = ") + QString::number(id))->Eof();
}

// Asks the table instead of the session's lrPeriodLocked, so a lock set since the company was
// loaded counts. A period that is not found counts as not locked.
bool IsPeriodLocked(TQorConnection &AConnection, int APeriodID)
{
    const auto query =
        ExecuteOrRaise(AConnection, QStringLiteral("SELECT ISLOCKED FROM tblperiod WHERE ID = ") + QString::number(APeriodID));
    return !query->Eof() && query->Fields(0).AsInteger() == 1;
}

QString LockedPeriodText(const QString &APeriodName)
{
    return QStringLiteral("Kỳ \"%1\" đã bị khóa, bạn không thể ghi sổ được. Để ghi sổ được, bạn cần liên hệ với người quản "
                          "trị hệ thống để mở khóa cho kỳ này.")
        .arg(APeriodName);
}

// The database server's clock decides, not this computer's. Both ends of a shift's hours are
// included, so two shifts can match at the moment they meet; the first row returned is taken.
int GetCurrentShift(TQorConnection &AConnection)
{
    auto query = ExecuteOrRaise(AConnection, QStringLiteral("SELECT ID,NAME FROM tblshift WHERE DATE_FORMAT(current_timestamp(), "
                                                            "'%H:%i:%s') BETWEEN STARTHOUR AND ENDHOUR;"));
    // Outside all shift hours some shift is still chosen: the first one the table returns.
    if (query->Eof())
        query = ExecuteOrRaise(AConnection, QStringLiteral("SELECT ID,NAME FROM tblshift LIMIT 0,1"));
    // With no shifts at all the result is 0 and the session keeps its previous shift.
    if (query->Eof())
        return 0;
    SessionInfo[lrShiftID] = query->FieldByName(QStringLiteral("ID")).AsInteger();
    SessionInfo[lrShiftName] = query->FieldByName(QStringLiteral("NAME")).AsString();
    return SessionInfo[lrShiftID].toInt();
}

// The details go to the chooser with the current company's ID and are read back with the chosen
// one. Cancelling returns false before anything is stored.
bool ChooseCompany(TQorConnection &AConnection, QWidget *AParentWindow)
{
    TQorCardDetails details;
    details.CardType = ctCompany;
    details.TABLENAME = kCompanyTable;
    details.RecordWithCompany = GetCheckCompany(AConnection, ctCompany) != 0;
    details.ID = SessionInfo[lrCompanyID].toInt();
    details.CardListCaption = QStringLiteral("CHỌN CHI NHÁNH/CÔNG TY ĐỂ LÀM VIỆC");
    details.CommandInfo.ID = details.CommandInfo.COMMAND_ID = kCompanyCommand;
    GetCommandRights(&AConnection, UserDetails.UserID, kCompanyCommand, details.RightDetails);
    // Set after the rights are read, which would otherwise overwrite it: choosing a company must
    // work even for a user without the right to view the catalog.
    details.RightDetails.VIEW = true;
    // Administrators see every company, others those linked to one of their groups. An empty group
    // list becomes IN (0), since IN () is a syntax error in SQL.
    details.SQL = UserDetails.IsAdmin
                      ? QStringLiteral("SELECT ID, NAME FROM tblcompany")
                      : QStringLiteral("SELECT DISTINCT c.ID, c.NAME FROM tblcompany c INNER JOIN tblcardcard cc ON "
                                       "c.ID=cc.COMPANY_ID WHERE cc.TABLENAME='tblgroup' AND CARD_ID IN (%1)")
                            .arg(IsEmptyIdList(UserGroupIDList) ? QStringLiteral("0") : SqlIdList(UserGroupIDList));
    if (!ChooseCard(AConnection, AParentWindow, details, SessionInfo[lrCompanyName].toString()))
        return false;
    SessionInfo[lrCompanyID] = details.ID;
    SessionInfo[lrCompanyName] = details.NAME;
    SetWorkingCompany(details.ID);
    CurrentCompanyName = details.NAME;
    // Written only after a choice was accepted, so a cancelled dialog leaves the remembered
    // company alone.
    SysInfoIni().WriteString(QStringLiteral("LOGIN"), QStringLiteral("COMPANY_ID"), QString::number(details.ID));
    return true;
}

bool ChooseShift(TQorConnection &AConnection, QWidget *AParentWindow)
{
    TQorCardDetails details;
    details.CardType = ctShift;
    details.TABLENAME = QStringLiteral("tblshift");
    details.ID = SessionInfo[lrShiftID].toInt();
    details.CardListCaption = CardListCaptions[ctShift].toString();
    details.SQL = QStringLiteral("SELECT ID, NAME FROM tblshift ORDER BY STARTHOUR");
    details.CommandInfo.ID = details.CommandInfo.COMMAND_ID = kShiftCommand;
    GetCommandRights(&AConnection, UserDetails.UserID, kShiftCommand, details.RightDetails);
    // As with the company, viewing is granted whatever the user's rights on the command; the other
    // rights stay as read.
    details.RightDetails.VIEW = true;
    if (!ChooseCard(AConnection, AParentWindow, details, SessionInfo[lrShiftName].toString()))
        return false;
    // The shift is kept in the session record alone; nothing is written to the settings file here.
    SessionInfo[lrShiftID] = details.ID;
    SessionInfo[lrShiftName] = details.NAME;
    return true;
}

// Unlike the other two choosers, this one does not force the VIEW right, so the chooser gets the
// user's rights as they were read. False means either a cancelled choice or that SetCompanyPeriod
// returned false.
bool ChoosePeriod(TQorConnection &AConnection, QWidget *AParentWindow)
{
    TQorCardDetails details;
    details.CardType = ctUnknown;
    details.TABLENAME = QStringLiteral("tblperiod");
    details.ID = CurrentPeriodID;
    details.SQL = QStringLiteral("SELECT ID, NAME, DATE, ISLOCKED from tblperiod");
    details.CardListCaption = QStringLiteral("CHỌN KỲ LÀM VIỆC");
    details.CommandInfo.ID = details.CommandInfo.COMMAND_ID = kPeriodCommand;
    GetCommandRights(&AConnection, UserDetails.UserID, kPeriodCommand, details.RightDetails);
    if (!ChooseCard(AConnection, AParentWindow, details, SessionInfo[lrPeriodName].toString()))
        return false;
    CurrentPeriodID = details.ID;
    return SetCompanyPeriod(AConnection, details.ID);
}
