#include "reports/forms/grids/QorFinancialDetailsReports.h"

#include "controls/QorEditBtn.h"
#include "db/QorDBUtils.h"
#include "reports/engine/finance/QorCashBookReport.h"
#include "reports/engine/finance/QorLedgerReport.h"
#include "controls/QorSQLLookup.h"
#include "util/QorFormat.h"

#include <QLabel>

namespace {

int MoneyDecimals()
{
    return qMax(2, FormatSettings().CurrencyDecimals);
}

} // namespace

TfrmQorFinancialReportDetailCustomForm::TfrmQorFinancialReportDetailCustomForm(QWidget *AParent)
    : TfrmQorReportDetailsCustomForm(AParent)
{
    FChoiceDateSection = StockReportSection;
}

bool TfrmQorFinancialReportDetailCustomForm::DoSetConnectionToCtrls()
{
    if (HasInitControls())
        return true;
    const bool result = TfrmQorReportDetailsCustomForm::DoSetConnectionToCtrls();
    KeepInWorkingPeriod();
    return result;
}

void TfrmQorFinancialReportDetailCustomForm::SetupAccountLedger()
{
    SetupLookup(ebtAccount, ctAccount, true, false, true);
    SetupLookup(ebtObject, ctCustomer, true, false, true);
    ebtAccount->SetLabelCaption(QStringLiteral("Tài khoản:"));
    ebtObject->SetLabelCaption(QStringLiteral("Đối tượng:"));
    SetCols(CurrCols, {8, 9});
    FAmountColumns = {8, 9, 10};
    FTotalCaptionCol = 6;
    grd->SetFloatingFooterVisible(true);
}

// ------------------------------------------------------------------------------------------------
// The cash book

TQorCashBookDetalsReportForm::TQorCashBookDetalsReportForm(QWidget *AParent)
    : TfrmQorFinancialReportDetailCustomForm(AParent)
{
    setWindowTitle(QStringLiteral("SỔ QUỸ"));
}

bool TQorCashBookDetalsReportForm::DoSetConnectionToCtrls()
{
    if (HasInitControls())
        return true;
    SetupAccountLedger();
    edtTDCO->hide();
    edtTCCO->hide();
    return TfrmQorFinancialReportDetailCustomForm::DoSetConnectionToCtrls();
}

void TQorCashBookDetalsReportForm::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    SetReportCardDetails(ACardDetails, QStringLiteral("SỔ QUỸ"), QStringLiteral("tblinvoiceheader"));
    TfrmQorFinancialReportDetailCustomForm::DoGetCardDetails(ACardDetails);
}

int TQorCashBookDetalsReportForm::DoSetupGrid()
{
    const int result = TfrmQorFinancialReportDetailCustomForm::DoSetupGrid();
    ApplyColumns({{1, u"ID", 0, 0},          {2, u"STT", 50, 'c'},     {3, u"NGÀY", 90, 'c'},  {4, u"SỐ CT", 90, 'c'},
                  {5, u"NGÀY HD", 90, 'c'},  {6, u"NỘI DUNG", 260, 'l'}, {7, u"TKĐƯ", 80, 'c'}, {8, u"THU", 120, 'r'},
                  {9, u"CHI", 120, 'r'},     {10, u"TỒN", 120, 'r'},   {11, u"SCREENTYPE", 0, 'r'},
                  {12, u"TRANSTYPE_ID", 0, 0}});
    return result;
}

QString TQorCashBookDetalsReportForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    TfrmQorFinancialReportDetailCustomForm::GetSQL(p, AReset, ACheckChange);
    TQorReportVars &vars = ReportVarsOf(p);
    vars.Account = ebtAccount->CardDetails();
    vars.AccountID = int(vars.Account.ID);
    vars.Objects = ebtObject->CardDetails();
    if (!ACheckChange) {
        OpeningValue = TQorDecimal::FromVariant(OpeningRow(GetCashBookSQL(vars, true)).value(0));
        SetBalanceEdit(edtTDNO, OpeningValue, MoneyDecimals());
    }
    return GetCashBookSQL(vars, false, OpeningValue.ToString());
}

void TQorCashBookDetalsReportForm::DoUpdateCalc()
{
    TfrmQorFinancialReportDetailCustomForm::DoUpdateCalc();
    if (grd->DataSet())
        SetBalanceEdit(edtTCNO, OpeningValue + ColumnSum(8) - ColumnSum(9), MoneyDecimals());
}

void TQorCashBookDetalsReportForm::DoAlignAmountEdits(int)
{
    TfrmQorFinancialReportDetailCustomForm::DoAlignAmountEdits(10);
}

// ------------------------------------------------------------------------------------------------
// The ledger

TQorLedgerReportForm::TQorLedgerReportForm(QWidget *AParent)
    : TfrmQorFinancialReportDetailCustomForm(AParent)
{
    setWindowTitle(QStringLiteral("SỔ CÁI"));
}

bool TQorLedgerReportForm::DoSetConnectionToCtrls()
{
    if (HasInitControls())
        return true;
    SetupAccountLedger();
    return TfrmQorFinancialReportDetailCustomForm::DoSetConnectionToCtrls();
}

void TQorLedgerReportForm::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    SetReportCardDetails(ACardDetails, QStringLiteral("SỔ CÁI"), QStringLiteral("tblinvoiceheader"));
    TfrmQorFinancialReportDetailCustomForm::DoGetCardDetails(ACardDetails);
}

int TQorLedgerReportForm::DoSetupGrid()
{
    const int result = TfrmQorFinancialReportDetailCustomForm::DoSetupGrid();
    ApplyColumns({{1, u"ID", 0, 0},          {2, u"STT", 50, 'c'},           {3, u"NGÀY", 100, 'c'},
                  {4, u"SỐ CT", 90, 'c'},    {5, u"NGÀY HD", 90, 'c'},       {6, u"NỘI DUNG", 260, 'l'},
                  {7, u"TKĐƯ", 80, 'c'},     {8, u"PHÁT SINH NỢ", 120, 'r'}, {9, u"PHÁT SINH CÓ", 120, 'r'},
                  {10, u"SỐ DƯ", 120, 'r'},  {11, u"SCREENTYPE", 0, 0},      {12, u"TRANSTYPE_ID", 0, 0},
                  {13, nullptr, 0, 0}});
    return result;
}

QString TQorLedgerReportForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    TfrmQorFinancialReportDetailCustomForm::GetSQL(p, AReset, ACheckChange);
    TQorReportVars &vars = ReportVarsOf(p);
    if (!ACheckChange) {
        const QVariantList opening = OpeningRow(GetLedgerSQL(vars, true));
        OpeningDebit = TQorDecimal::FromVariant(opening.value(0));
        OpeningCredit = TQorDecimal::FromVariant(opening.value(1));
        SetBalanceEdit(edtTDNO, OpeningDebit, MoneyDecimals());
        SetBalanceEdit(edtTDCO, OpeningCredit, MoneyDecimals());
    }
    const qint64 account = ebtAccount->SQLLookup()->ID();
    const TQorAccountRule rule = Connection() && account > 0 ? GetAccountRule(*Connection(), int(account)) : acrDebit;
    const TQorDecimal opening = rule == acrDebit ? OpeningDebit - OpeningCredit : OpeningCredit - OpeningDebit;
    return GetLedgerSQL(vars, false, opening.ToString(), rule);
}

void TQorLedgerReportForm::DoUpdateCalc()
{
    TfrmQorFinancialReportDetailCustomForm::DoUpdateCalc();
    if (!grd->DataSet())
        return;
    // The closing balance on the side its sign gives.
    const TQorDecimal v = OpeningDebit - OpeningCredit + ColumnSum(8) - ColumnSum(9);
    SetBalanceEdit(edtTCNO, v > TQorDecimal() ? v : TQorDecimal(), MoneyDecimals());
    SetBalanceEdit(edtTCCO, v > TQorDecimal() ? TQorDecimal() : -v, MoneyDecimals());
}

void RegisterFinancialReportForms()
{
    RegisterFormClass(&TQorLedgerReportForm::staticMetaObject);
    RegisterFormClass(&TfrmQorFinancialReportDetailCustomForm::staticMetaObject);
    RegisterFormClass(&TQorCashBookDetalsReportForm::staticMetaObject);
}
