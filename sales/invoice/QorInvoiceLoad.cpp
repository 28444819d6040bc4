// Emptying and loading the invoice: the header values the kind remembers, a stored voucher with
// its stock and cash vouchers, its lines with their journal amounts, and the lines of a returned
// item taken into a return.
#include "sales/invoice/QorPurchaseInvoice.h"
#include "catalogs/vouchers/QorVoucherGridLines.h"
#include "catalogs/vouchers/QorVoucherSettingsFile.h"
#include "util/QorMessageTypes.h"

#include "catalogs/vouchers/QorDeviceItems.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "controls/QorMsgBox.h"
#include "controls/QorCheckBox.h"
#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "shell/QorAccountServices.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStockBalances.h"
#include "util/SqlGuards.h"
#include "util/QorUtilsDates.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHash>

// The journal amounts of one stored line, by amount kind, with its revenue's accounts.
struct TInvLoadJournal
{
    QHash<int, TQorDecimal> Sums;
    int RevenueDebit = 0;
    int RevenueCredit = 0;
};

// ------------------------------------------------------------------------------------------------
// Remembered header values

void TfrmPurchaseInvoice::CreateInvoieName()
{
    ssThisInvoice = FKind.SettingsSection;
    ssImportIssue = FKind.ImportIssueSection;
    ssReceivePayment = FKind.ReceivePaymentSection;
}

void TfrmPurchaseInvoice::DoLoadInvoiceInfo()
{
    if (!InfoFile)
        return;
    const QString &s = ssThisInvoice;
    edtCODEDOC->setText(InfoFile->ReadString(s, QStringLiteral("CODEDOC"), QStringLiteral("GT000001")));
    // The series a purchase starts with is the import purchases' own; a sale starts on none of it.
    edtSYMBOL->setText(
        InfoFile->ReadString(s, QStringLiteral("SYMBOL"), FKind.IsPurchase ? QStringLiteral("MHNK0001") : QString()));
    dedBILLDATE->SetValue(NewVoucherDate(*InfoFile, s, QStringLiteral("BILLDATE")));
    dedPOSTEDDATE->SetValue(NewVoucherDate(*InfoFile, s, QStringLiteral("POSTDATE")));
    chbISINCLUDETAX->setChecked(InfoFile->ReadBool(s, QStringLiteral("ISINCLUDETAX"), false));
    chbSearchInCard->setChecked(InfoFile->ReadBool(s, QStringLiteral("SEARCHINCARD"), true));
    chbSearchInCardClick();
    const int kind = InfoFile->ReadInteger(s, QStringLiteral("PAYMENTKIND_ID"), 1);
    if (ebtPAYMENTKIND_ID->SQLLookup()->ID() != kind)
        ebtPAYMENTKIND_ID->SQLLookup()->SetID(kind);
    else
        ebtPAYMENTKIND_IDFound(true);
    ebtStockIssue->SQLLookup()->SetID(InfoFile->ReadInteger(s, QStringLiteral("STOCKISSUE"), 0));
    ebtCURRENCY_ID->SQLLookup()->SetID(InfoFile->ReadInteger(s, QStringLiteral("CURRENCY_ID"), 1));
    if (!ssImportIssue.isEmpty()) {
        edtImportIssueDoc->setText(InfoFile->ReadString(ssImportIssue, QStringLiteral("CODEDOC"), QString()));
        edtImportIssueSymbol->setText(InfoFile->ReadString(ssImportIssue, QStringLiteral("SYMBOL"), QString()));
    }
    if (!ssReceivePayment.isEmpty())
        edtReceivePaymentDoc->setText(InfoFile->ReadString(ssReceivePayment, QStringLiteral("CODEDOC"), QString()));
}

void TfrmPurchaseInvoice::DoSaveInvoiceInfo()
{
    if (!InfoFile)
        return;
    const QString &s = ssThisInvoice;
    InfoFile->WriteString(s, QStringLiteral("CODEDOC"), edtCODEDOC->text());
    InfoFile->WriteString(s, QStringLiteral("SYMBOL"), edtSYMBOL->text());
    InfoFile->WriteFloat(s, QStringLiteral("BILLDATE"), SettingsDayNumber(dedBILLDATE->Value()));
    InfoFile->WriteFloat(s, QStringLiteral("POSTDATE"), SettingsDayNumber(dedPOSTEDDATE->Value()));
    // A return is never remembered: the next voucher of the kind would start as one.
    if (InvoiceTypeID() != kReturnInvoiceType)
        InfoFile->WriteInteger(s, QStringLiteral("InvoiceType"), InvoiceTypeID());
    InfoFile->WriteBool(s, QStringLiteral("ISINCLUDETAX"), chbISINCLUDETAX->isChecked());
    InfoFile->WriteBool(s, QStringLiteral("SEARCHINCARD"), chbSearchInCard->isChecked());
    InfoFile->WriteInteger(s, QStringLiteral("PAYMENTKIND_ID"), int(ebtPAYMENTKIND_ID->SQLLookup()->ID()));
    InfoFile->WriteInteger(s, QStringLiteral("STOCKISSUE"), int(ebtStockIssue->SQLLookup()->ID()));
    if (!ssImportIssue.isEmpty() && !grImportIssue->isHidden()) {
        InfoFile->WriteString(ssImportIssue, QStringLiteral("CODEDOC"), edtImportIssueDoc->text());
        InfoFile->WriteString(ssImportIssue, QStringLiteral("SYMBOL"), edtImportIssueSymbol->text());
    }
    if (!ssReceivePayment.isEmpty() && !grReceivePayment->isHidden())
        InfoFile->WriteString(ssReceivePayment, QStringLiteral("CODEDOC"), edtReceivePaymentDoc->text());
}

// ------------------------------------------------------------------------------------------------
// Loading a voucher

bool TfrmPurchaseInvoice::DoLoadData()
{
    const QString settings = SessionInfo[SettingsFilePath].toString();
    InfoFile = settings.isEmpty() ? nullptr : std::make_unique<TIniFile>(settings);
    FLinkID = 0;
    FStoredDate = QDateTime();
    FStoredFlat = 0;
    FoldItemIDs.clear();
    FSavedLineIDs.clear();
    FIsInactive = false;
    FReturnDiscountTyped = false;
    const bool stored = IsEdit() && GetCardID() > 0 && RowData() && !RowData()->IsEmpty();
    if (!stored) {
        CreateInvoieName();
        int type = FKind.StartsAsReturn ? kReturnInvoiceType : 1;
        if (!FKind.StartsAsReturn && InfoFile) {
            const int remembered = InfoFile->ReadInteger(ssThisInvoice, QStringLiteral("InvoiceType"), 1);
            type = remembered > 0 && remembered != kReturnInvoiceType ? remembered : 1;
        }
        {
            TQorEventsOff off(FEnableEvents);
            SetInvoiceTypeID(type);
        }
        DoSetupScreenByTransTypeID();
        DoGetWidthColumns(grdTK, FormTypeID);
        ShowColsByVars();
        dedBILLDATE->SetValue(NewVoucherDate(QDate::currentDate()));
        dedPOSTEDDATE->SetValue(NewVoucherDate(QDate::currentDate()));
        chbSearchInCard->setChecked(true);
        chbSearchInCardClick();
        if (ebtPAYMENTKIND_ID->SQLLookup()->ID() != 1)
            ebtPAYMENTKIND_ID->SQLLookup()->SetID(1);
        else
            ebtPAYMENTKIND_IDFound(true);
        DoLoadInvoiceInfo();
        // A new voucher is in the company's currency.
        const qint64 currency = SessionInfo[lrCurrencyID].toLongLong();
        ebtCURRENCY_ID->SQLLookup()->SetID(currency > 0 ? currency : 1);
        DoUpdateTotal();
        return false;
    }
    try {
        dac::DataSet &row = *RowData();
        const auto text = [&row](const char *AName) { return row.FieldByName(QString::fromLatin1(AName)).AsString(); };
        const auto integer = [&row](const char *AName) { return row.FieldByName(QString::fromLatin1(AName)).AsInteger(); };
        const auto amount = [&row](const char *AName) {
            return TQorDecimal::FromVariant(row.FieldByName(QString::fromLatin1(AName)).Value());
        };
        FLinkID = integer("INVOICELINK_ID");
        TransTypeID = integer("TRANSTYPE_ID");
        FKind = InvoiceKindOfType(TransTypeID);
        CreateInvoieName();
        {
            TQorEventsOff off(FEnableEvents);
            SetInvoiceTypeID(integer("INVOICETYPE_ID") > 0 ? integer("INVOICETYPE_ID") : 1);
        }
        DoSetupScreenByTransTypeID();
        DoGetWidthColumns(grdTK, FormTypeID);
        ShowColsByVars();
        IsLoading = true;
        struct TLoadingEnd
        {
            bool &Flag;
            ~TLoadingEnd() { Flag = false; }
        } loadingEnd{IsLoading};
        chbSearchInCard->setChecked(!row.FieldByName(QStringLiteral("OBJECT_ID")).IsNull());
        chbSearchInCardClick();
        memNAME->setPlainText(text("NAME"));
        edtCODE->setText(text("CODE"));
        edtCODEDOC->setText(text("CODEDOC"));
        edtTel->setText(text("TEL"));
        edtSYMBOL->setText(text("SYMBOL"));
        const QDateTime bill = row.FieldByName(QStringLiteral("BILLDATE")).AsDateTime();
        const QDateTime posted = row.FieldByName(QStringLiteral("POSTEDDATE")).AsDateTime();
        dedBILLDATE->SetValue(bill.isValid() ? bill.date() : QDate());
        dedPOSTEDDATE->SetValue(posted.isValid() ? posted.date() : QDate());
        FStoredDate = bill.isValid() ? QDateTime(bill.date(), QTime(0, 0)) : QDateTime();
        FStoredFlat = integer("FLAT");

        TQorSQLLookup &object = *ebtOBJECT_ID->SQLLookup();
        const TQorCardType kind = ObjectTypeToCardType(static_cast<TQorObjectType>(integer("OBJECTTYPE_ID")));
        if (kind != ctUnknown && kind != object.CardType()) {
            object.SetCardType(kind);
            object.CardDetails.CardType = kind;
        }
        object.UpdateItemsLater = true;
        object.EnableCheck = true;
        object.SetID(integer("OBJECT_ID"));
        memOBJECTNAME->setPlainText(text("OBJECTNAME"));
        edtTAXCODE->setText(text("TAXCODE"));
        memADDRESS->setPlainText(text("ADDRESS"));
        edtOrderAddress->setPlainText(text("SHIPADDRESS"));

        ebtCURRENCY_ID->SQLLookup()->SetID(integer("CURRENCY_ID"));
        FCurrInfo.RATE = amount("RATE");
        if (FCurrInfo.RATE.IsZero())
            FCurrInfo.RATE = 1;
        edtRATE->SetFloatValue(FCurrInfo.RATE.ToDouble());

        ebtS_P_PERSON_ID->SQLLookup()->SetID(integer("S_P_PERSON_ID"));
        ebtStockIssue->SQLLookup()->SetID(integer("STOCK_ID"));
        ebtTAX_ID->SQLLookup()->SetID(integer("TAX_ID"));
        chbISINCLUDETAX->setChecked(integer("ISINCLUDETAX") != 0);
        const QDateTime promise = row.FieldByName(QStringLiteral("PROMISEDATE")).AsDateTime();
        dedPROMISEDATE->SetValue(promise.isValid() ? promise.date() : QDate());
        if (ebtPAYMENTKIND_ID->SQLLookup()->ID() != integer("PAYMENTKIND_ID"))
            ebtPAYMENTKIND_ID->SQLLookup()->SetID(integer("PAYMENTKIND_ID"));
        else
            ebtPAYMENTKIND_IDFound(true);
        edtS_P_PERSON->setText(text("S_P_PERSON"));
        ebtOrderID->SQLLookup()->SetID(integer("ORDERHEADER_ID"));
        ebtContract->SQLLookup()->SetID(integer("CONTRACT_ID"));
        FIsInactive = integer("INACTIVE") != 0;
        cbInvoiceStatus->SQLLookup()->SetID(integer("STATUS_ID"));

        LoadGridData();

        // The header's amounts were stored in the book currency.
        const auto shown = [&](const char *AName) { return TQorDecimal::Div(amount(AName), FCurrInfo.RATE); };
        SetAmount(edtORTHEREXPENSES, shown("ORTHEREXPENSES"));
        SetAmount(edtDISCOUNTING, shown("DISCOUNTING"));
        FTaxDiscounted = !Amount(edtDISCOUNTING).IsZero();
        SetAmount(edtPaymented, shown("PAYMENTED"));
        DoUpdateTotal();
        // A return saved with a discount of the user's own keeps it when saved again.
        FReturnDiscountTyped = TakesSourceDiscount() && Amount(edtDISCOUNTING) != ProposedReturnDiscount();
        if (!FIsOrder && !FIsQuote)
            GetInvoiceLinks();
        grdTK->SetIsDirty(false);
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
    return true;
}

int TfrmPurchaseInvoice::GetInvoiceLinks()
{
    const auto rows = ExecuteOrRaise(*Connection(), QStringLiteral("select * from `%1` where INVOICELINK_ID = %2")
                                                        .arg(SqlIdent(CardDetails().TABLENAME))
                                                        .arg(GetCardID()));
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const auto text = [&rows](const char *AName) { return rows->FieldByName(QString::fromLatin1(AName)).AsString(); };
        const int type = rows->FieldByName(QStringLiteral("TRANSTYPE_ID")).AsInteger();
        if (type == 1 || type == 4) {
            ImportIssueID = rows->FieldByName(QStringLiteral("ID")).AsInteger();
            edtImportIssueDoc->setText(text("CODEDOC"));
            edtImportIssueSymbol->setText(text("SYMBOL"));
            edtImportIssueCODE->setText(text("CODE"));
            mmImportIssueDesc->setPlainText(text("NAME"));
            ImportIssueOldCode = text("CODE");
        } else if (type == 36 || type == 35) {
            ReceivePaymentID = rows->FieldByName(QStringLiteral("ID")).AsInteger();
            edtReceivePaymentDoc->setText(text("CODEDOC"));
            edtReceivePaymentCODE->setText(text("CODE"));
            mmReceivePaymentDesc->setPlainText(text("NAME"));
            ReceivePaymentOldCode = text("CODE");
            if (FIsCredit)
                ebtPAYMENTKIND2_ID->SQLLookup()->SetID(rows->FieldByName(QStringLiteral("PAYMENTKIND_ID")).AsInteger());
        }
    }
    ShowHideInvoiceAuto();
    return 0;
}

// ------------------------------------------------------------------------------------------------
// Lines

int TfrmPurchaseInvoice::LoadGridData()
{
    return LoadGridDataCustom(QStringLiteral(" WHERE %0:s.INVOICEHEADER_ID = ") + QString::number(GetCardID()), tblDetail,
                              false, 0, false);
}

// How one load reads its lines: the table and items it reads, whose lines they become and with
// which sign; the rate is the voucher's when the rows are read.
struct TfrmPurchaseInvoice::TLineLoad
{
    QString Lines;
    QString Items;
    QString ItemField;
    bool OrderMode = false;
    bool OrderForm = false;
    bool Services = false;
    bool SaleGoods = false;
    bool ItemIsReturn = false;
    // The loaded amounts are those the save compares against only for the voucher's own lines.
    bool OwnLines = false;
    int Sign = 1;
    TQorDecimal Rate;
};

// A line's accounts as they are shown: read from the line, or from its journal or its goods card
// (then found by ID in the lookups).
struct TfrmPurchaseInvoice::TLineAccounts
{
    int Debit = 0;
    int Credit = 0;
    QString DebitCode, DebitName;
    QString CreditCode, CreditName;
    bool ByLookup = false;
};

namespace {

dac::Field lineField(dac::DataSet &ARow, const char *AName)
{
    return ARow.FieldByName(QString::fromLatin1(AName));
}

TQorDecimal decimalField(dac::DataSet &ARow, const char *AName)
{
    return TQorDecimal::FromVariant(lineField(ARow, AName).Value());
}

// A stored money value, in the book currency, in the voucher's currency.
TQorDecimal fromBook(dac::DataSet &ARow, const char *AName, const TQorDecimal &ARate)
{
    return TQorDecimal::Div(decimalField(ARow, AName), ARate);
}

// The journal amounts of every line of ARows at once, by line and amount kind.
QHash<int, TInvLoadJournal> readLinesJournal(TQorConnection &AConnection, dac::DataSet &ARows)
{
    QHash<int, TInvLoadJournal> journal;
    QStringList ids;
    for (ARows.First(); !ARows.Eof(); ARows.Next())
        ids << QString::number(ARows.FieldByName(QStringLiteral("ID")).AsInteger());
    if (ids.isEmpty())
        return journal;
    const auto sums = ExecuteOrRaise(
        AConnection, QStringLiteral("SELECT STOCKRECEIVE_ID, SERVICE_ID, SUM(AMOUNT * IFNULL(`ABS`, 1)) AS T, "
                                    "MAX(CASE WHEN SERVICE_ID = 10 THEN DEBITACCOUNT_ID ELSE 0 END) AS D, "
                                    "MAX(CASE WHEN SERVICE_ID = 10 THEN CREDITACCOUNT_ID ELSE 0 END) AS C "
                                    "FROM tbljournaldetails WHERE STOCKRECEIVE_ID IN (%1) GROUP BY STOCKRECEIVE_ID, SERVICE_ID")
                         .arg(SqlIdList(ids.join(u','))));
    for (sums->First(); !sums->Eof(); sums->Next()) {
        TInvLoadJournal &j = journal[sums->Fields(0).AsInteger()];
        const int kind = sums->Fields(1).AsInteger();
        j.Sums[kind] += TQorDecimal::FromVariant(sums->Fields(2).Value());
        if (kind == 10) {
            j.RevenueDebit = sums->Fields(3).AsInteger();
            j.RevenueCredit = sums->Fields(4).AsInteger();
        }
    }
    return journal;
}

} // namespace

int TfrmPurchaseInvoice::LoadGridDataCustom(const QString &AWhere, const QString &ATable, bool AAppend, int ARow,
                                            bool AItemIsReturn)
{
    TLineLoad load = LineLoadOf(ATable, AAppend, ARow, AItemIsReturn);
    int counter = StartLineLoad(load, AAppend, ARow);
    const QString sql = LineLoadSql(load, AWhere, ARow);

    FIsLoadData = true;
    struct TLoadEnd
    {
        bool &Flag;
        ~TLoadEnd() { Flag = false; }
    } loadEnd{FIsLoadData};
    const std::unique_ptr<TQorQuery> rows = ExecuteOrRaise(*Connection(), sql);
    QHash<int, TInvLoadJournal> journal;
    if (!load.OrderMode && !load.OrderForm)
        journal = readLinesJournal(*Connection(), *rows);
    if (ARow <= 0)
        grdTK->SetRowCount(std::max(grdTK->RowCount(), grdTK->FixedRows() + counter + rows->RecordCount() + 1));

    // Every stored money value is in the book currency; the screen shows the voucher's.
    load.Rate = BookRate();
    int loaded = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const int item = lineField(*rows, load.Services ? "SERVICE_ID" : "ITEM_ID").AsInteger();
        if (item <= 0)
            continue;
        ++counter;
        const int r = grdTK->FixedRows() + counter - 1;
        if (r > grdTK->LastDataRow())
            grdTK->SetRowCount(r + 2);
        if (!LoadLine(load, *rows, journal.value(lineField(*rows, "ID").AsInteger()), item, counter, r))
            return loaded;
        ++loaded;
    }
    FinishLineLoad(counter, ARow);
    return loaded;
}

TfrmPurchaseInvoice::TLineLoad TfrmPurchaseInvoice::LineLoadOf(const QString &ATable, bool AAppend, int ARow,
                                                               bool AItemIsReturn) const
{
    TLineLoad load;
    load.Lines = SqlIdent(ATable);
    load.OrderMode = ATable.compare(QStringLiteral("tblorderdetails"), Qt::CaseInsensitive) == 0;
    load.OrderForm = FIsOrder || FIsQuote;
    load.Services = FIsService;
    load.SaleGoods = !FKind.IsPurchase && !load.Services;
    load.ItemIsReturn = AItemIsReturn;
    load.Sign = AItemIsReturn ? -1 : 1;
    load.OwnLines = IsEdit() && !AAppend && ARow <= 0 && ATable == tblDetail;
    load.Items = load.Services ? QStringLiteral("tblservice") : QStringLiteral("tblinventory");
    load.ItemField = load.Services ? QStringLiteral("SERVICE_ID") : QStringLiteral("ITEM_ID");
    return load;
}

int TfrmPurchaseInvoice::StartLineLoad(const TLineLoad &ALoad, bool AAppend, int ARow)
{
    if (ARow > 0)
        return ARow - grdTK->FixedRows();
    if (AAppend)
        return std::max(0, grdTK->GetLastRow(icItem) - grdTK->FixedRows() + 1);
    TQorEventsOff off(FEnableEvents);
    grdTK->ClearRect(0, grdTK->FixedRows(), grdTK->ColCount() - 1, grdTK->RowCount() - 1);
    if (ALoad.OwnLines)
        FOldJournal.clear();
    return 0;
}

QString TfrmPurchaseInvoice::LineLoadSql(const TLineLoad &ALoad, const QString &AWhere, int ARow) const
{
    const bool services = ALoad.Services;
    QString sql =
        QStringLiteral("SELECT DISTINCT %0.*, tblunit.NAME AS NUNIT, tbljob.CODE AS CJOB, tbljob.NAME AS NJOB, tblexpense.CODE "
                       "AS CEXPENSE, tblexpense.NAME AS NEXPENSE, %1.CODE AS CINVENTORY, %1.NAME AS NINVENTORY");
    if (services)
        sql += QStringLiteral(", %1.PRICE, %1.PURCHASEACCOUNT_ID, %1.SALEACCOUNT_ID");
    else
        sql += QStringLiteral(
            ", tblstock_2.CODE AS CSTOCKISSUE, tblstock_2.NAME AS NSTOCKISSUE, tblstock.CODE AS CSTOCK, tblstock.NAME AS "
            "NSTOCK, %1.SPECIFICATION, %1.COS_ID, %1.IMPORTTAX_ID, %1.EXCISETAX_ID, %1.MIN_IN_STOCK, %1.MAXRECEIVE, "
            "%1.PURCHASEACCOUNT_ID, %1.COSACCOUNNT_ID, %1.INCOMEACCOUNT_ID, %1.SALERETURNACCOUNT_ID, tblunit_1.NAME AS "
            "NUNIT1, tbltaximport.CODE AS CTAXIMPORT, tbltaximport.NAME AS NTAXIMPORT, lc.NAME AS LOCATION_NAME, uc.RATE AS "
            "UCRATE");
    sql += QStringLiteral(
        ", tblaccount.CODE AS CDEBITACCOUNT, tblaccount.NAME AS NDEBITACCOUNT, tblaccount_2.CODE AS CCREDITACCOUNT, "
        "tblaccount_2.NAME AS NCREDITACCOUNT, tbltax.CODE AS CTAX, tbltax.NAME AS NTAX, tblvehicle.CODE AS CVEHICLE, "
        "tblvehicle.NAME AS NVEHICLE, tblcustomer.NAME AS NCUS, tblcustomer.CODE AS CCUS, tblsupplier.NAME AS NSUP, "
        "tblsupplier.CODE AS CSUP, tblemployee.NAME AS NEMP, tblemployee.CODE AS CEMP FROM %0 LEFT OUTER JOIN tblunit ON "
        "tblunit.ID = %0.UNIT_ID LEFT OUTER JOIN tbljob ON tbljob.ID = %0.JOB_ID LEFT OUTER JOIN tblexpense ON tblexpense.ID "
        "= %0.EXPENSESOBJECT_ID LEFT OUTER JOIN %1 ON %1.ID = %0.%2 LEFT OUTER JOIN tblaccount ON tblaccount.ID = "
        "%0.DEBITACCOUNT_ID LEFT OUTER JOIN tblaccount tblaccount_2 ON tblaccount_2.ID = %0.CREDITACCOUNT_ID LEFT OUTER "
        "JOIN tbltax tbltax ON tbltax.ID = %0.TAX_ID LEFT OUTER JOIN tblvehicle ON tblvehicle.ID = %0.VEHICLE_ID ");
    if (!services)
        sql += QStringLiteral(
            "LEFT OUTER JOIN tbltax tbltaximport ON tbltaximport.ID = %0.TAXIMPORT_ID LEFT OUTER JOIN tblunit tblunit_1 ON "
            "tblunit_1.ID = %0.UNIT2_ID LEFT OUTER JOIN tblstock tblstock_2 ON tblstock_2.ID = %0.STOCKISSUE_ID LEFT OUTER "
            "JOIN tblstock ON tblstock.ID = %0.STOCK_ID LEFT OUTER JOIN tblunitcalc uc ON %1.ID = uc.ITEM_ID AND %0.UNIT_ID "
            "= uc.UNIT2_ID LEFT OUTER JOIN tbllocation lc ON lc.ID = %0.LOCATION_ID ");
    sql += QStringLiteral("LEFT OUTER JOIN tblcustomer ON %0.OBJECT_ID = tblcustomer.ID LEFT OUTER JOIN tblsupplier ON "
                          "%0.OBJECT_ID = tblsupplier.ID LEFT OUTER JOIN tblemployee ON %0.OBJECT_ID = tblemployee.ID ");
    QString where = AWhere;
    where.replace(QStringLiteral("%0:s"), ALoad.Lines);
    sql = sql.replace(QStringLiteral("%0"), ALoad.Lines)
              .replace(QStringLiteral("%1"), ALoad.Items)
              .replace(QStringLiteral("%2"), ALoad.ItemField);
    sql += where;
    if (services)
        sql += QStringLiteral(" AND %1.SERVICE_ID > 12 ").arg(ALoad.Lines);
    sql += ARow > 0 ? QStringLiteral(" ORDER BY %1.ID DESC LIMIT 0,1").arg(ALoad.Lines)
                    : QStringLiteral(" ORDER BY %1.LINE, %1.ID").arg(ALoad.Lines);
    return sql;
}

bool TfrmPurchaseInvoice::LoadLine(const TLineLoad &ALoad, dac::DataSet &ARow, const TInvLoadJournal &AJournal, int AItem,
                                   int ACounter, int r)
{
    const TQorDecimal lineSign(lineField(ARow, "ABS").AsInteger() < 0 ? -1 : 1);
    const TQorDecimal qtySign = TQorDecimal::Mul(lineSign, TQorDecimal(ALoad.Sign));
    FillLineAmounts(ALoad, ARow, AJournal, r);
    const TLineAccounts accounts = ReadLineAccounts(ALoad, ARow, AJournal, r, lineSign);
    const TQorItemInfo info = FillLineInfo(ALoad, ARow, AItem, ACounter, r, lineSign);
    FillLineGoods(ARow, AItem, r);
    PutLineAccounts(ALoad, accounts, info, r);
    PutLineCards(ALoad, ARow, r, qtySign);
    SetStoredCell(icQty, r, TQorDecimal::Mul(decimalField(ARow, "QTY"), qtySign));
    if (ALoad.OrderMode && !ALoad.OrderForm) {
        FIsLoadData = false;
        const bool kept = EditCellDone(grdTK, icItem, r, true) && EditCellDone(grdTK, icQty, r, true);
        if (!kept)
            return false;
        FIsLoadData = true;
    } else {
        // Costs are the cost engine's, in the book currency on the screen too.
        SetStoredCell(icUnitCost, r, decimalField(ARow, "UNITCOST"));
    }
    FillLinePrices(ALoad, ARow, r, qtySign);
    PutLineOrderAndObject(ALoad, ARow, r);
    if (ALoad.OwnLines)
        KeepJournalAmounts(r);
    if (TQorItemInfo *kept = LineInfo(r)) {
        kept->ReturnedQty = ALoad.ItemIsReturn ? Cell(icQty, r) : TQorDecimal();
        kept->ReturnedDiscount = ALoad.ItemIsReturn ? Cell(icDiscount, r) : TQorDecimal();
        for (std::size_t i = 0; i < kReturnedChargeColumns.size(); ++i)
            kept->ReturnedCharges[i] = ALoad.ItemIsReturn ? Cell(kReturnedChargeColumns[i], r) : TQorDecimal();
    }
    if (ALoad.ItemIsReturn && FKind.IsPurchase && !ALoad.Services && !ALoad.OrderMode)
        ProposeWhatIsLeft(r);
    return true;
}

void TfrmPurchaseInvoice::FillLineAmounts(const TLineLoad &ALoad, dac::DataSet &ARow, const TInvLoadJournal &AJournal, int r)
{
    const TQorDecimal &rate = ALoad.Rate;
    const TQorDecimal dsign(ALoad.Sign);
    for (int col : {icDiscount, icAmount, icImportTaxAmount, icExciseTax, icEnvironmentTax, icInsurance, icTaxAmount,
                    icTransport, icOtherCosts})
        grdTK->SetCells(col, r, QString());
    if (ALoad.OrderMode || ALoad.OrderForm) {
        if (!ALoad.Services)
            SetStoredCell(icImportTaxAmount, r, fromBook(ARow, "IMPORTTAXAMOUNT", rate));
        SetStoredCell(icTaxAmount, r, TQorDecimal::Mul(fromBook(ARow, "TAXAMOUNT", rate), dsign));
        SetStoredCell(icOtherCosts, r, fromBook(ARow, "OTHEREXPENSES", rate));
        SetStoredCell(icAmount, r, TQorDecimal::Mul(fromBook(ARow, "AMOUNT", rate), dsign));
    } else {
        for (int col : {icImportTaxAmount, icExciseTax, icEnvironmentTax, icInsurance, icTaxAmount, icTransport,
                        icOtherCosts}) {
            const TQorDecimal sum = AJournal.Sums.value(GetServiceID(col));
            if (!sum.IsZero())
                SetStoredCell(col, r, TQorDecimal::Mul(TQorDecimal::Div(sum, rate), dsign));
        }
        if (ALoad.SaleGoods && !AJournal.Sums.value(10).IsZero())
            SetStoredCell(icAmount, r, TQorDecimal::Mul(TQorDecimal::Div(AJournal.Sums.value(10), rate), dsign));
    }
    // Signed as the amount is, so that a line taken back lowers its negative amount's size by it.
    SetStoredCell(icDiscount, r, TQorDecimal::Mul(fromBook(ARow, "DISCOUNTAMOUNT", rate), dsign));
}

TfrmPurchaseInvoice::TLineAccounts TfrmPurchaseInvoice::ReadLineAccounts(const TLineLoad &ALoad, dac::DataSet &ARow,
                                                                         const TInvLoadJournal &AJournal, int r,
                                                                         const TQorDecimal &ALineSign) const
{
    TLineAccounts accounts;
    accounts.Debit = lineField(ARow, "DEBITACCOUNT_ID").AsInteger();
    accounts.Credit = lineField(ARow, "CREDITACCOUNT_ID").AsInteger();
    accounts.DebitCode = lineField(ARow, "CDEBITACCOUNT").AsString();
    accounts.DebitName = lineField(ARow, "NDEBITACCOUNT").AsString();
    accounts.CreditCode = lineField(ARow, "CCREDITACCOUNT").AsString();
    accounts.CreditName = lineField(ARow, "NCREDITACCOUNT").AsString();
    if (ALoad.SaleGoods && !ALoad.OrderForm) {
        accounts.Debit = AJournal.RevenueDebit;
        accounts.Credit = AJournal.RevenueCredit;
        if (Cell(icAmount, r).IsZero() && accounts.Credit == 0) {
            accounts.Debit = FPaymentAccountID;
            accounts.Credit = lineField(ARow, "INCOMEACCOUNT_ID").AsInteger();
        }
        accounts.ByLookup = true;
    } else if (FKind.IsPurchase && accounts.Debit == 0) {
        accounts.Debit = lineField(ARow, "PURCHASEACCOUNT_ID").AsInteger();
        accounts.ByLookup = true;
    }
    if (ALineSign.Sign() < 0) {
        std::swap(accounts.Debit, accounts.Credit);
        std::swap(accounts.DebitCode, accounts.CreditCode);
        std::swap(accounts.DebitName, accounts.CreditName);
    }
    return accounts;
}

TQorItemInfo TfrmPurchaseInvoice::FillLineInfo(const TLineLoad &ALoad, dac::DataSet &ARow, int AItem, int ACounter, int r,
                                               const TQorDecimal &ALineSign)
{
    TQorConnection &cnn = *Connection();
    const bool services = ALoad.Services;
    grdTK->SetCells(icLine, r, QString::number(ACounter));
    TQorItemInfo info;
    if (const TQorItemInfo *kept = LineInfo(r))
        info = *kept;
    // Lines taken from another voucher become new lines of this one.
    info.DetailID = info.OldDetailID =
        (ALoad.OrderMode && !ALoad.OrderForm) || ALoad.ItemIsReturn ? 0 : lineField(ARow, "ID").AsInteger();
    info.ItemID = info.OldItemID = info.PrevItem = AItem;
    info.STOCKRECEIVE_ID = ALoad.OrderMode ? 0 : lineField(ARow, "STOCKRECEIVE_ID").AsInteger();
    info.UNIT_ID = lineField(ARow, "UNIT_ID").AsInteger();
    info.Tax = TQorTaxInfo();
    info.Tax.TaxID = lineField(ARow, "TAX_ID").AsInteger();
    if (services) {
        info.PurchaseAccountID = lineField(ARow, "PURCHASEACCOUNT_ID").AsInteger();
        info.SalesAccountID = lineField(ARow, "SALEACCOUNT_ID").AsInteger();
        if (info.Tax.TaxID > 0)
            GetTaxInfo(cnn, info.Tax);
    } else {
        info.UNIT2_ID = lineField(ARow, "UNIT2_ID").AsInteger();
        ReadLineGoodsFacts(cnn, ARow, info);
        // An import tax chosen on the line outranks the goods card's: its rate and accounts are
        // the ones the line was bought with, and a return takes its share back by them.
        if (const int importTax = lineField(ARow, "TAXIMPORT_ID").AsInteger(); importTax > 0) {
            info.ImportTax = TQorTaxInfo();
            info.ImportTax.TaxID = importTax;
            GetTaxInfo(cnn, info.ImportTax);
        }
        info.MAX_IN_STOCK = lineField(ARow, "MAXRECEIVE").AsFloat();
    }
    const double qty = lineField(ARow, "QTY").AsFloat() * ALineSign.ToDouble() * ALoad.Sign;
    info.UnitCost = lineField(ARow, "UNITCOST").AsFloat();
    // Goods taken back from a sale, now or when the return was stored, keep the sale's cost.
    info.CostFromSale = !services && !FKind.IsPurchase &&
                        (ALoad.ItemIsReturn || (ALineSign.Sign() < 0 && lineField(ARow, "ORDERHEADER_ID").AsInteger() > 0));
    info.TotalCost = qty * info.UnitCost;
    if (!services)
        GetUnitCalcInfo(cnn, AItem, info.UNIT_ID, qty, info.UnitCalc);
    info.QTY_OLD = ALoad.OrderMode ? 0 : info.UnitCalc.QTY;
    grdTK->SetCellData<TQorItemInfo>(icItem, r, info);
    if (ALoad.SaleGoods && !ALoad.OrderForm && !SessionFlag(lrAllowNegative)) {
        TQorItemInfo *kept = LineInfo(r);
        kept->QTY_ONHAND = ItemBalance(kept, r);
        Lines().ShowStockComment(r, kept->QTY_ONHAND);
        if (kept->QTY_ONHAND < 0)
            SetCellComment(icQty, r, CellComment(icItem, r));
    }
    return info;
}

void TfrmPurchaseInvoice::FillLineGoods(dac::DataSet &ARow, int AItem, int r)
{
    const TQorCardDetails goods = LineGoodsCard(edlInventory->SQLLookup()->CardDetails, AItem,
                                                lineField(ARow, "CINVENTORY").AsString(), lineField(ARow, "NINVENTORY").AsString());
    grdTK->SetCellCardDetails(icItem, r, goods);
    grdTK->SetCells(icItem, r, goods.CODE);
    grdTK->SetCellData<TQorItemInfo>(icItem, r, *LineInfo(r));
    grdTK->SetCells(icName, r, lineField(ARow, "NAME").AsString());
}

void TfrmPurchaseInvoice::PutLineCard(int ACol, int r, TQorCardType AType, int AID, const QString &ACode,
                                      const QString &AName, const QString &AText)
{
    if (AID <= 0) {
        grdTK->SetCells(ACol, r, QString());
        return;
    }
    grdTK->SetCellCardDetails(ACol, r, FoundCard(AType, AID, ACode, AName));
    grdTK->SetCells(ACol, r, AText);
}

void TfrmPurchaseInvoice::PutLineAccounts(const TLineLoad &ALoad, const TLineAccounts &AAccounts, const TQorItemInfo &AInfo,
                                          int r)
{
    if (ALoad.OrderMode || ALoad.OrderForm) {
        grdTK->SetCellCardDetailsID(icDebit, r, edlDebit, FKind.IsPurchase ? AInfo.PurchaseAccountID : FPaymentAccountID);
        grdTK->SetCellCardDetailsID(icCredit, r, edlCreat, FKind.IsPurchase ? FPaymentAccountID : AInfo.SalesAccountID);
    } else if (AAccounts.ByLookup) {
        grdTK->SetCellCardDetailsID(icDebit, r, edlDebit, AAccounts.Debit);
        grdTK->SetCellCardDetailsID(icCredit, r, edlCreat, AAccounts.Credit);
    } else {
        PutLineCard(icDebit, r, ctAccount, AAccounts.Debit, AAccounts.DebitCode, AAccounts.DebitName, AAccounts.DebitCode);
        PutLineCard(icCredit, r, ctAccount, AAccounts.Credit, AAccounts.CreditCode, AAccounts.CreditName,
                    AAccounts.CreditCode);
    }
}

void TfrmPurchaseInvoice::PutLineCards(const TLineLoad &ALoad, dac::DataSet &ARow, int r, const TQorDecimal &AQtySign)
{
    // A card column shows the card's code (its name where it has none), ACode and AName naming the
    // row's fields.
    const auto put = [&](int ACol, TQorCardType AType, const char *AID, const char *ACode, const char *AName) {
        const QString name = lineField(ARow, AName).AsString();
        const QString code = ACode ? lineField(ARow, ACode).AsString() : QString();
        PutLineCard(ACol, r, AType, lineField(ARow, AID).AsInteger(), code, name, ACode ? code : name);
    };
    put(icUnit, ctUnit, "UNIT_ID", nullptr, "NUNIT");
    put(icTax, ctTax, "TAX_ID", "CTAX", "NTAX");
    put(icVehicle, ctVehicle, "VEHICLE_ID", "CVEHICLE", "NVEHICLE");
    if (!ALoad.Services) {
        put(icUnit2, ctUnit, "UNIT2_ID", nullptr, "NUNIT1");
        put(icImportTax, ctTax, "TAXIMPORT_ID", "CTAXIMPORT", "NTAXIMPORT");
        put(icStock, ctStock, "STOCK_ID", "CSTOCK", "NSTOCK");
        put(icStockIssue, ctStock, "STOCKISSUE_ID", "CSTOCKISSUE", "NSTOCKISSUE");
        put(icLocation, ctLocation, "LOCATION_ID", nullptr, "LOCATION_NAME");
        SetStoredCell(icRateQty, r, decimalField(ARow, "RATEQTY"));
        SetStoredCell(icActQty, r, TQorDecimal::Mul(decimalField(ARow, "ACTQTY"), AQtySign));
        SetStoredCell(icPrice2, r, fromBook(ARow, "ITEMSAMOUNT2", ALoad.Rate));
        SetCell(icAmount2, r, TQorDecimal::Mul(Cell(icPrice2, r), Cell(icActQty, r)));
    }
    put(icJob, ctJob, "JOB_ID", "CJOB", "NJOB");
    put(icExpenseObject, ctExpense, "EXPENSESOBJECT_ID", "CEXPENSE", "NEXPENSE");
}

void TfrmPurchaseInvoice::FillLinePrices(const TLineLoad &ALoad, dac::DataSet &ARow, int r, const TQorDecimal &AQtySign)
{
    const TQorDecimal &rate = ALoad.Rate;
    SetStoredCell(icPrice, r, fromBook(ARow, "ITEMSAMOUNT", rate));
    SetStoredCell(icSalePrice, r, fromBook(ARow, "SALEPRICE", rate));
    SetStoredCell(icDiscountPercent, r, decimalField(ARow, "DISCOUNTPERCENT"));
    SetStoredCell(icDiscountUnit, r, fromBook(ARow, "DISCOUNTUNIT", rate));
    if (TQorItemInfo *kept = LineInfo(r))
        kept->UnitPrice = Cell(icPrice, r).ToDouble();
    SetStoredCell(icQtyLoss, r, TQorDecimal::Mul(decimalField(ARow, "QTY_LOSS"), TQorDecimal(ALoad.Sign)));
    const QDateTime lineDate = lineField(ARow, "BILLDATE").AsDateTime();
    grdTK->SetCells(icBillDate, r, CellDateText(lineDate.date()));
    const QDateTime expiry = lineField(ARow, "EXPIREDDATE").AsDateTime();
    grdTK->SetCells(icExpiredDate, r, CellDateText(expiry.date()));
    grdTK->SetCells(icPackage, r, lineField(ARow, "PACKAGE").AsString());
    grdTK->SetCells(icNote, r, lineField(ARow, "NOTEITEM").AsString());
    if (FKind.IsPurchase || ALoad.Services)
        SetStoredCell(icAmount, r, TQorDecimal::Mul(fromBook(ARow, "AMOUNT", rate), AQtySign));
}

void TfrmPurchaseInvoice::PutLineOrderAndObject(const TLineLoad &ALoad, dac::DataSet &ARow, int r)
{
    const int order = ALoad.ItemIsReturn ? int(ebtOrderID->SQLLookup()->ID()) : lineField(ARow, "ORDERHEADER_ID").AsInteger();
    if (order > 0)
        grdTK->SetCellCardDetailsID(icOrder, r, edlOrderID, order);
    const int objectType = lineField(ARow, "OBJECTTYPE_ID").AsInteger();
    const int objectID = lineField(ARow, "OBJECT_ID").AsInteger();
    if (objectID > 0 && objectType >= 1 && objectType <= 3) {
        const char *p = objectType == 1 ? "CUS" : objectType == 2 ? "SUP" : "EMP";
        const QString code = lineField(ARow, (QByteArray("C") + p).constData()).AsString();
        PutLineCard(icObject, r, ObjectTypeToCardType(static_cast<TQorObjectType>(objectType)), objectID, code,
                    lineField(ARow, (QByteArray("N") + p).constData()).AsString(), code);
    }
}

void TfrmPurchaseInvoice::FinishLineLoad(int ACounter, int ARow)
{
    DoUpdateCountCodes();
    QStringList ids;
    for (int r = grdTK->FixedRows(); r <= grdTK->LastDataRow(); ++r)
        if (LineFilled(r) && CardID(icItem, r) > 0)
            ids << QString::number(CardID(icItem, r));
    FoldItemIDs = ids.join(u',');
    FIsLoadData = false;
    if (ARow <= 0 && grdTK->FixedRows() + ACounter > grdTK->LastDataRow())
        grdTK->SetRowCount(grdTK->RowCount() + 1);
    DoUpdateTotal();
}

void TfrmPurchaseInvoice::ebtOrderIDFound(bool AFound)
{
    const qint64 source = ebtOrderID->SQLLookup()->ID();
    if (!AFound || source <= 0 || IsLoading || IsDestroying() || FIsLoadData || !Connection())
        return;
    // The completion of a number still being typed finds a source on every key.
    if (FSourceTyped && ebtOrderID->hasFocus())
        return;
    bool hasRows = false;
    for (int r = grdTK->FixedRows(); r <= grdTK->LastDataRow() && !hasRows; ++r)
        hasRows = LineFilled(r);
    // Confirmed twice over (Enter, then leaving the box): the lines are there already.
    if (source == FSourceTaken && hasRows)
        return;
    const bool fromInvoice = InvoiceScreenTexts(FKind, IsReturn(), SessionFlag(lrPetrol)).OrderFromInvoices;
    const QString table = fromInvoice ? QStringLiteral("tblstockreceive") : QStringLiteral("tblorderdetails");
    // The source's partner and stock become the voucher's; a return takes the currency and rate
    // of the invoice it takes back, so that its lines reverse the invoice's own amounts.
    const auto head = ExecuteOrRaise(*Connection(),
                                     QStringLiteral("SELECT OBJECTTYPE_ID, OBJECT_ID, STOCK_ID, CURRENCY_ID, RATE FROM %1 WHERE ID = %2")
                                         .arg(fromInvoice ? QStringLiteral("tblinvoiceheader") : QStringLiteral("tblorderheader"))
                                         .arg(source));
    if (head->Eof())
        return;
    const int objectType = head->Fields(0).AsInteger();
    const int objectID = head->Fields(1).AsInteger();
    const int stock = head->Fields(2).AsInteger();
    TQorSQLLookup &partner = *ebtOBJECT_ID->SQLLookup();
    const TQorCardType kind = ObjectTypeToCardType(static_cast<TQorObjectType>(objectType));
    if (kind != ctUnknown && kind != partner.CardType()) {
        partner.SetCardType(kind);
        partner.CardDetails.CardType = kind;
    }
    if (objectID > 0)
        partner.SetID(objectID);
    if (stock > 0 && !hasRows)
        ebtStockIssue->SQLLookup()->SetID(stock);
    if (fromInvoice && !hasRows && head->Fields(3).AsInteger() > 0) {
        ebtCURRENCY_ID->SQLLookup()->SetID(head->Fields(3).AsInteger());
        const TQorDecimal rate = TQorDecimal::FromVariant(head->Fields(4).Value());
        if (!rate.IsZero()) {
            FCurrInfo.RATE = rate;
            edtRATE->SetFloatValue(rate.ToDouble());
        }
    }
    QString where = QStringLiteral(" WHERE %0:s.INVOICEHEADER_ID=") + QString::number(source);
    if (fromInvoice) {
        where += QStringLiteral(" AND %0:s.OBJECT_ID=") + IntToSqlStr(quint32(partner.ID()), false) +
                 QStringLiteral(" AND %0:s.OBJECTTYPE_ID=") + IntToSqlStr(quint32(objectType), false);
        if (stock > 0)
            where += QStringLiteral(" AND %0:s.STOCK_ID=") + QString::number(stock);
        where.replace(QStringLiteral("=NULL"), QStringLiteral(" IS NULL"), Qt::CaseInsensitive);
    }
    bool append = false;
    if (hasRows) {
        TQorEventsOff off(FEnableEvents);
        append = MsgBox(QStringLiteral("Bạn có muốn xóa các mặt hàng đã có trong phiếu/chứng từ không?"),
                        MsgType::kYesNoQuestion) != MsgType::kYes;
    }
    FSourceTaken = source;
    // Kept lines that came from this source already: appended, they would be taken twice.
    if (append && HoldsLinesOf(source))
        return;
    // Copied lines only note their stock shortages.
    struct TAlertBack
    {
        bool &Flag;
        ~TAlertBack() { Flag = true; }
    } alertBack{FDisplayAlert};
    FDisplayAlert = false;
    LoadGridDataCustom(where, table, append, 0, fromInvoice);
    if (!FKind.IsPurchase && GoodsInvoice() && !IsReturn() && !SessionFlag(lrAllowNegative))
        FindFirstShortRow(true);
}

void TfrmPurchaseInvoice::ConfirmTypedSource()
{
    if (!std::exchange(FSourceTyped, false))
        return;
    TQorSQLLookup &source = *ebtOrderID->SQLLookup();
    if (source.CardDetails.Found && source.ID() > 0)
        ebtOrderIDFound(true);
}

bool TfrmPurchaseInvoice::HoldsLinesOf(qint64 ASource) const
{
    for (int r = grdTK->FixedRows(); r <= grdTK->LastDataRow(); ++r)
        if (LineFilled(r) && CardID(icOrder, r) == ASource)
            return true;
    return false;
}

void TfrmPurchaseInvoice::DoUpdateItemReturned(QObject *, int ARow)
{
    const int row = ARow >= 0 ? ARow : grdTK->Row();
    const int item = CardID(icItem, row);
    if (item <= 0)
        return;
    const QString table = QStringLiteral("tblstockreceive");
    QString where = GetReturnedItemWhere(item, 0, int(ebtStockIssue->SQLLookup()->ID()),
                                         chbSearchInCard->isChecked() ? int(ebtOBJECT_ID->SQLLookup()->ID()) : 0,
                                         grdTK->Cells(icPackage, row).trimmed(), table, QString());
    // Only lines of goods kept in stock are returns of them.
    where += QStringLiteral(" AND ") +
             GetInventoryAccountCatFilter(FKind.IsPurchase ? QStringLiteral("tblaccount.ACCOUNTCAT_ID")
                                                           : QStringLiteral("tblaccount_2.ACCOUNTCAT_ID"));
    {
        TQorEventsOff off(FEnableEvents);
        LoadGridDataCustom(where, table, false, row, true);
    }
    DoUpdateGrid(icPrice, row, false);
}

bool TfrmPurchaseInvoice::DoImport(bool AAppend, const QString &AFileName)
{
    const QString name = QFileInfo(AFileName).fileName();
    TDeviceFile file;
    try {
        file = ReadDeviceFile(AFileName);
    } catch (const std::exception &error) {
        MsgBox(QString::fromUtf8(error.what()), MsgType::kError);
        return false;
    }
    bool allTaken = false;
    const std::vector<TDeviceItem> items = DeviceFileItems(*Connection(), file, name, allTaken);
    if (items.empty())
        return false;
    int count = 0;
    if (AAppend) {
        count = std::max(0, grdTK->GetLastRow(icItem) - grdTK->FixedRows() + 1);
    } else {
        ClearVoucherLines(grdTK, FEnableEvents);
    }
    for (const TDeviceItem &item : items) {
        ++count;
        const int row = grdTK->FixedRows() + count - 1;
        if (grdTK->LastDataRow() < row)
            grdTK->SetRowCount(row + 2);
        grdTK->SetCells(icLine, row, QString::number(count));
        TQorCardDetails goods = LineGoodsCard(edlInventory->SQLLookup()->CardDetails, item.ID, item.Code, item.Name);
        goods.TextDisplay = item.Name;
        grdTK->SetCellCardDetails(icItem, row, goods);
        grdTK->SetCells(icItem, row, item.Code);
        EditCellDone(grdTK, icItem, row, true);
        SetCell(icQty, row, TQorDecimal::FromDouble(item.Qty));
        EditCellDone(grdTK, icQty, row, true);
        DoUpdateGrid(icQty, row, false);
    }
    if (grdTK->LastDataRow() < grdTK->FixedRows() + count)
        grdTK->SetRowCount(grdTK->RowCount() + 1);
    DoUpdateCountCodes();
    DoUpdateTotal();
    grdTK->SetIsDirty(true);
    if (allTaken)
        SayDeviceItemsAdded(items.size(), name);
    return true;
}
