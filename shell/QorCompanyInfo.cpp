#include "shell/QorCompanyInfo.h"

#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "db/QorSystemSettings.h"
#include "db/QorTypes.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorDataMod.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysInfo.h"
#include "shell/QorSysSettings.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kCompanyTable = QStringLiteral("tblcompany");

// The slots that take a company-row field as it is.
struct TFieldSlot
{
    TLoginRecordSlot Slot;
    const char *Field;
};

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

const TSystemFlag kSystemFlags[] = {
    {lrPackageMethod, "PACKAGEMETHOD", "0"}, {lrPetrol, "PETROL", "0"},
    {lrMedicines, "MEDICINES", "0"},         {lrRequestJob, "REQUESTJOB", "0"},
    {lrAllowNegative, "ALLOWNAGATIVE", "0"}, {lrAllowUnitCalc, "ALLOWUNITCALC", "1"},
    {lrItemNameAndSpec, "ITEMNAMEANDSPEC", "1"}, {lrAllowShift, "ALLOWSHIFT", "0"},
    {lrAllowLocation, "ALLOWLOCATION", "0"}, {lrBarcodeIsCode, "BARCODEISCODE", "1"},
    {lrApproveTrans, "APPROVETRANS", "0"},   {lrImportIssueAuto, "IMPORTISSUEAUTO", "1"},
    {lrQtyOnly, "QTYONLY", "0"},
};

int systemInt(TQorConnection &AConnection, const char *ACode, const char *ADefault)
{
    return GetSystemValue(AConnection, QString::fromLatin1(ACode), QString::fromLatin1(ADefault)).trimmed().toInt();
}

QVariant fieldValue(dac::DataSet &AQuery, const char *AField)
{
    const dac::Field field = AQuery.FieldByName(QString::fromLatin1(AField));
    return field.IsNull() ? QVariant() : field.Value();
}

// A plain list of the rows until the catalog list can be used for the choice.
bool chooseFromList(TQorConnection &AConnection, QWidget *AParent, const QString &ASQL, const QString &ACaption,
                    int APreselectID, int &AID, QString &AName)
{
    const auto query = ExecuteOrRaise(AConnection, ASQL);
    QDialog dialog(AParent);
    dialog.setObjectName(QStringLiteral("frmChooseCompany"));
    dialog.setWindowTitle(ACaption);
    auto *layout = new QVBoxLayout(&dialog);
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("lstRows"));
    layout->addWidget(list);
    for (; !query->Eof(); query->Next()) {
        auto *item = new QListWidgetItem(query->FieldByName(QStringLiteral("NAME")).AsString(), list);
        item->setData(Qt::UserRole, query->FieldByName(QStringLiteral("ID")).AsInteger());
        if (item->data(Qt::UserRole).toInt() == APreselectID)
            list->setCurrentItem(item);
    }
    if (!list->currentItem() && list->count() > 0)
        list->setCurrentRow(0);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    if (ui::runModal(dialog) != QDialog::Accepted || !list->currentItem())
        return false;
    AID = list->currentItem()->data(Qt::UserRole).toInt();
    AName = list->currentItem()->text();
    return true;
}

TCompanyChooser &companyChooser()
{
    static TCompanyChooser chooser = chooseFromList;
    return chooser;
}

} // namespace

QDate PeriodEndDate(const QDate &AStart, int AMonths)
{
    int month = AStart.month() + AMonths - 1;
    int year = AStart.year();
    while (month > 12) {
        ++year;
        month -= 12;
    }
    month = std::max(month, 1);
    const QDate first(year, month, 1);
    return QDate(year, month, first.daysInMonth());
}

void LoadCompanyInfo()
{
    if (!DataMod || !DataMod->cnn->Connected())
        return;
    TQorConnection &cnn = *DataMod->cnn;
    const auto query = ExecuteOrRaise(
        cnn,
        QStringLiteral(
            "select DISTINCT c1.* , c2.NAME AS PARENTCOMPANYNAME , c2.ADDRESS AS PARENTCOMPANYADDRESS,tblcurrency.NAME as "
            "CURRENCYNAME, tblcurrency.NAME2 as CURRENCYNAME2,  tblcurrency.CODE AS CURRENCYCODE, tblcurrency.RATE, "
            "tblcurrency.DEC,  tblperiod.`DATE` AS PERIODDATE, tblperiod.NAME AS PERIODNAME,  tblperiod.`MONTHS`, "
            "tblperiod.INACTIVE AS PERIODINACTIVE, tblperiod.ISLOCKED AS PERIODISLOCKED from `%1` c1  inner join "
            "tblcurrency    on c1.CURRENCY_ID = tblcurrency.ID inner join tblperiod on c1.PERIOD_ID = tblperiod.ID  "
            "left join `%1` c2 on c1.COMPANY_ID = c2.ID  WHERE c1.ID=")
                .arg(kCompanyTable)
            + QString::number(SessionInfo[lrCompanyID].toInt()));
    if (query->Eof())
        return;
    for (const TFieldSlot &f : kCompanyFields)
        SessionInfo[f.Slot] = fieldValue(*query, f.Field);
    const QDate start = query->FieldByName(QStringLiteral("PERIODDATE")).AsDate();
    SessionInfo[lrPeriodStart] = start;
    SessionInfo[lrPeriodLocked] = query->FieldByName(QStringLiteral("PERIODISLOCKED")).AsInteger() != 0;
    SessionInfo[lrPeriodInactive] = query->FieldByName(QStringLiteral("PERIODINACTIVE")).AsInteger() != 0;
    SessionInfo[lrCompanyLoaded] = 1;
    SessionInfo[lrStartMonth] = start.month();

    CurrentPeriodID = SessionInfo[lrPeriodID].toInt();
    CurrentCompanyID = SessionInfo[lrCompanyID].toInt();
    CurrentCompanyName = SessionInfo[lrCompanyName].toString();

    const QDate end = PeriodEndDate(start, SessionInfo[lrPeriodMonths].toInt());
    SessionInfo[lrPeriodEnd] = end;
    SessionInfo[lrPeriodYear] = end.year();

    SessionInfo[lrCostMethod] = systemInt(cnn, "COSTMETHOD", "0");
    for (const TSystemFlag &f : kSystemFlags)
        SessionInfo[f.Slot] = systemInt(cnn, f.Code, f.Default) != 0;
    UseTransApproval = SessionInfo[lrApproveTrans].toBool();

    ReadSysSettings();
}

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

bool IsPeriodLocked(TQorConnection &AConnection, int APeriodID)
{
    const auto query =
        ExecuteOrRaise(AConnection, QStringLiteral("SELECT ISLOCKED FROM tblperiod WHERE ID = ") + QString::number(APeriodID));
    return !query->Eof() && query->Fields(0).AsInteger() == 1;
}

int GetCurrentShift(TQorConnection &AConnection)
{
    auto query = ExecuteOrRaise(AConnection, QStringLiteral("SELECT ID,NAME FROM tblshift WHERE DATE_FORMAT(current_timestamp(), "
                                                            "'%H:%i:%s') BETWEEN STARTHOUR AND ENDHOUR;"));
    if (query->Eof())
        query = ExecuteOrRaise(AConnection, QStringLiteral("SELECT ID,NAME FROM tblshift LIMIT 0,1"));
    if (query->Eof())
        return 0;
    SessionInfo[lrShiftID] = query->FieldByName(QStringLiteral("ID")).AsInteger();
    SessionInfo[lrShiftName] = query->FieldByName(QStringLiteral("NAME")).AsString();
    return SessionInfo[lrShiftID].toInt();
}

TCompanyChooser SetCompanyChooser(TCompanyChooser AChooser)
{
    TCompanyChooser previous = companyChooser();
    companyChooser() = AChooser ? std::move(AChooser) : TCompanyChooser(chooseFromList);
    return previous;
}

bool ChooseCompany(TQorConnection &AConnection, QWidget *AParentWindow)
{
    const QString sql = UserDetails.IsAdmin
                            ? QStringLiteral("SELECT ID, NAME FROM tblcompany")
                            : QStringLiteral("SELECT DISTINCT c.ID, c.NAME FROM tblcompany c INNER JOIN tblcardcard cc ON "
                                             "c.ID=cc.COMPANY_ID WHERE cc.TABLENAME='tblgroup' AND CARD_ID IN (%1)")
                                  .arg(UserGroupIDList.isEmpty() ? QStringLiteral("0") : UserGroupIDList);
    int id = 0;
    QString name;
    if (!companyChooser()(AConnection, AParentWindow, sql, QStringLiteral("CHỌN CHI NHÁNH/CÔNG TY ĐỂ LÀM VIỆC"),
                          SessionInfo[lrCompanyID].toInt(), id, name))
        return false;
    SessionInfo[lrCompanyID] = id;
    SessionInfo[lrCompanyName] = name;
    CurrentCompanyID = id;
    CurrentCompanyName = name;
    SysInfoIni().WriteString(QStringLiteral("LOGIN"), QStringLiteral("COMPANY_ID"), QString::number(id));
    return true;
}
