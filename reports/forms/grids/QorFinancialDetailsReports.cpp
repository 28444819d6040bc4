/*
 * Sets up the pickers and grid columns of the cash book, ledger and liabilities reports, builds
 * their queries and works out their balances. Each report prepares its lookups and amount columns
 * first and then calls the shared binding, which ends by fitting the period to the working period.
 * GetSQL moves the pickers' choices into the report variables, reads the balance brought forward
 * and writes it into the query for the rows. That opening stays in members of the form, where
 * DoUpdateCalc takes it up again and adds the column sums to get the closing balance, so GetSQL
 * has to run first.
 */
#include "reports/forms/grids/QorFinancialDetailsReports.h"

#include "reports/forms/grids/QorTrialBalanceGrid.h"

#include "controls/QorEditBtn.h"
#include "db/QorDBUtils.h"
#include "reports/engine/finance/QorCashBookReport.h"
#include "reports/engine/finance/QorLedgerReport.h"
#include "reports/engine/finance/QorLiabilitiesReport.h"
#include "controls/QorSQLLookup.h"
#include "util/QorFormat.h"

#include <QLabel>

namespace {

// Amounts keep at least two decimals even where the currency format has fewer: a setting of 0
// gives 2, a setting of 4 stays 4.
int FinanceMoneyDecimals()
{
    return qMax(2, FormatSettings().CurrencyDecimals);
}

// The description column of the account reports, and the least width it narrows to so that the
// amounts and the balance right of it stay in sight in a window of 1366 pixels beside the
// navigation pane.
constexpr int kDescriptionCol = 6;
constexpr int kLeastDescriptionWidth = 120;

} // namespace

TfrmQorFinancialReportDetailCustomForm::TfrmQorFinancialReportDetailCustomForm(QWidget *AParent)
    : TfrmQorReportDetailsCustomForm(AParent)
{
    FChoiceDateSection = StockReportSection;
}

bool TfrmQorFinancialReportDetailCustomForm::DoSetConnectionToCtrls()
{
    // Once the controls are bound, a repeated call stops here, so a period chosen since then is
    // not moved again.
    if (HasInitControls())
        return true;
    const bool result = TfrmQorReportDetailsCustomForm::DoSetConnectionToCtrls();
    // Comes after the inherited binding, so that it works on the period the controls hold once
    // that is done.
    KeepInWorkingPeriod();
    return result;
}

bool TfrmQorFinancialReportDetailCustomForm::BindControlsOfFixedKind()
{
    // The class is named to bypass virtual dispatch. A report calls this helper from its own
    // DoSetConnectionToCtrls, and a plain call would lead back into that override and recurse.
    const bool result = TfrmQorFinancialReportDetailCustomForm::DoSetConnectionToCtrls();
    // Cleared after the binding, so that nothing done during it can leave the flag on.
    FAutoChangeCardType = false;
    return result;
}

bool TfrmQorFinancialReportDetailCustomForm::BindJobControls(const std::function<void()> &ASetup)
{
    // The caption is taken from the window title, so a report must set its title before it comes
    // here. ASetup must hold a function, because calling an empty std::function throws. The job
    // lookup is set up after ASetup and therefore has the last word on the object picker.
    SetReportCardKind(ctJob, windowTitle());
    ASetup();
    SetupObjectLookup(ctJob, QStringLiteral("Vụ việc/CT:"), QStringLiteral("(Vụ việc, công trình)"));
    return BindControlsOfFixedKind();
}

void TfrmQorFinancialReportDetailCustomForm::SetupAccountLedger()
{
    SetupLookup(ebtAccount, ctAccount, true, false, true);
    SetupLookup(ebtObject, ctCustomer, true, false, true);
    ebtAccount->SetLabelCaption(QStringLiteral("Tài khoản:"));
    ebtObject->SetLabelCaption(QStringLiteral("Đối tượng:"));
    // These numbers are tied to the column lists in DoSetupGrid of both the cash book and the
    // ledger: 8 and 9 are the two movements, 10 the running balance and 6 the description. Moving
    // a column there means changing them here, and in the ColumnSum calls too.
    SetCols(CurrCols, {8, 9});
    FAmountColumns = {8, 9, 10};
    FTotalCaptionCol = 6;
    grd->SetFloatingFooterVisible(true);
    LetDescriptionYield();
}

void TfrmQorFinancialReportDetailCustomForm::LetDescriptionYield()
{
    grd->SetYieldingColumn(kDescriptionCol, kLeastDescriptionWidth);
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
    // The cash book shows its balance as one signed figure, in edtTDNO for the opening and edtTCNO
    // for the closing, so the second pair of edits has nothing to show.
    edtTDCO->hide();
    edtTCCO->hide();
    return TfrmQorFinancialReportDetailCustomForm::DoSetConnectionToCtrls();
}

void TQorCashBookDetalsReportForm::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    // Filled in before the inherited call, so that the record it receives already carries this
    // caption and table.
    SetReportCardDetails(ACardDetails, QStringLiteral("SỔ QUỸ"), QStringLiteral("tblinvoiceheader"));
    TfrmQorFinancialReportDetailCustomForm::DoGetCardDetails(ACardDetails);
}

int TQorCashBookDetalsReportForm::DoSetupGrid()
{
    const int result = TfrmQorFinancialReportDetailCustomForm::DoSetupGrid();
    // Each entry gives a column's number, title, width and alignment. ID, SCREENTYPE and
    // TRANSTYPE_ID get width 0: they are part of the result but are not meant to be read in the
    // grid.
    ApplyColumns({{1, u"ID", 0, 0},          {2, u"STT", 50, 'c'},     {3, u"NGÀY", 90, 'c'},  {4, u"SỐ CT", 90, 'c'},
                  {5, u"NGÀY HD", 90, 'c'},  {6, u"NỘI DUNG", 260, 'l'}, {7, u"TKĐƯ", 80, 'c'}, {8, u"THU", 120, 'r'},
                  {9, u"CHI", 120, 'r'},     {10, u"TỒN", 120, 'r'},   {11, u"SCREENTYPE", 0, 'r'},
                  {12, u"TRANSTYPE_ID", 0, 0}});
    return result;
}

QString TQorCashBookDetalsReportForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    // Called for what it does to the filter record; the text it returns is dropped, as the cash
    // book has its own query.
    TfrmQorFinancialReportDetailCustomForm::GetSQL(p, AReset, ACheckChange);
    TQorReportVars &vars = ReportVarsOf(p);
    vars.Account = ebtAccount->CardDetails();
    vars.AccountID = int(vars.Account.ID);
    vars.Objects = ebtObject->CardDetails();
    // With ACheckChange set, the opening is neither read nor shown again. The text below then uses
    // the stored one, so unchanged choices still give the same text as the last full call.
    if (!ACheckChange) {
        OpeningValue = TQorDecimal::FromVariant(OpeningRow(GetCashBookSQL(vars, true)).value(0));
        SetBalanceEdit(edtTDNO, OpeningValue, FinanceMoneyDecimals());
    }
    return GetCashBookSQL(vars, false, OpeningValue.ToString());
}

void TQorCashBookDetalsReportForm::DoUpdateCalc()
{
    TfrmQorFinancialReportDetailCustomForm::DoUpdateCalc();
    // Opening plus receipts less payments: 500 brought forward, 300 in and 120 out close at 680.
    // Without a data set there are no columns to sum, and the edit is left as it is.
    if (grd->DataSet())
        SetBalanceEdit(edtTCNO, OpeningValue + ColumnSum(8) - ColumnSum(9), FinanceMoneyDecimals());
}

void TQorCashBookDetalsReportForm::DoAlignAmountEdits(int)
{
    // The column passed in is ignored; the edits are placed by the running balance in column 10.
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
    // Columns 8 and 9 must stay debit and credit in this order, since the closing balance adds the
    // first and subtracts the second.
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
        // QList::value gives an invalid QVariant for an index that is not there, so a row with no
        // values causes no out-of-range access.
        OpeningDebit = TQorDecimal::FromVariant(opening.value(0));
        OpeningCredit = TQorDecimal::FromVariant(opening.value(1));
        // Both sides are shown as they were read, not netted; only the query and the closing
        // balance work with their difference.
        SetBalanceEdit(edtTDNO, OpeningDebit, FinanceMoneyDecimals());
        SetBalanceEdit(edtTDCO, OpeningCredit, FinanceMoneyDecimals());
    }
    const qint64 account = ebtAccount->SQLLookup()->ID();
    // Without a connection or a chosen account there is no account to ask about, and the balance
    // is kept on the debit side.
    const TQorAccountRule rule = Connection() && account > 0 ? GetAccountRule(*Connection(), int(account)) : acrDebit;
    // The running balance starts on the account's own side. With 100 debit and 700 credit brought
    // forward, a debit account starts at -600 and a credit account at 600.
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
    // Here v is debit less credit whatever the account's rule. An opening of 100 debit and 700
    // credit with movements of 200 and 50 gives -450, so the debit edit shows 0 and the credit
    // edit 450. A balance of zero shows 0 in both.
    SetBalanceEdit(edtTCNO, v > TQorDecimal() ? v : TQorDecimal(), FinanceMoneyDecimals());
    SetBalanceEdit(edtTCCO, v > TQorDecimal() ? TQorDecimal() : -v, FinanceMoneyDecimals());
}

// ------------------------------------------------------------------------------------------------
// Liabilities details

TQorDetailsLiabilitiesReportForm::TQorDetailsLiabilitiesReportForm(QWidget *AParent)
    : TfrmQorFinancialReportDetailCustomForm(AParent)
{
    setWindowTitle(QStringLiteral("CHI TIẾT CÔNG NỢ"));
    // The label inside becomes a child of pnStatus and is deleted with it; the unique_ptr owns
    // only the small object around it.
    FCurrencyDebts = std::make_unique<TCurrencyDebtLine>(pnStatus);
}


bool TQorDetailsLiabilitiesReportForm::DoSetConnectionToCtrls()
{
    if (HasInitControls())
        return true;
    TQorCardDetails cd = CardDetails();
    // The command that opened the report picks the object kind and its texts: 184, for example,
    // gives suppliers. A command not in the table matches no row, so the record keeps the kind it
    // came with and the label and hint stay unchanged.
    const struct
    {
        int command;
        TQorCardType type;
        const char16_t *caption, *label, *hint;
    } kinds[] = {{183, ctCustomer, u"CHI TIẾT C.NỢ KHÁCH HÀNG", u"Khách hàng:", u"(Tên khách hàng)"},
                 {184, ctSupplier, u"CHI TIẾT C. NỢ PHẢI TRẢ", u"Người bán:", u"(Tên người bán/Đại lý)"},
                 {185, ctEmployee, u"CHI TIẾT C.NỢ NHÂN VIÊN", u"Nhân viên:", u"(Tên nhân viên)"}};
    for (const auto &k : kinds) {
        if (k.command != cd.CommandInfo.COMMAND_ID)
            continue;
        cd.CardType = k.type;
        cd.CardListCaption = QString::fromUtf16(k.caption);
        ebtObject->SetLabelCaption(QString::fromUtf16(k.label));
        lblObjects->setText(QString::fromUtf16(k.hint));
    }
    // Derived after the loop, so that the table matches the kind finally settled on; the object
    // lookup below takes its kind from the same record.
    cd.TABLENAME = CardTableNames[cd.CardType].toString();
    SetCardDetails(cd);
    FIsAccounting = false;
    SetupLookup(ebtAccount, ctAccount, true, false, true);
    SetupLookup(ebtObject, cd.CardType, true, false, true);
    ebtObject->SQLLookup()->SetEnableSQLLookup(false);
    ebtAccount->SetLabelCaption(QStringLiteral("Tài khoản:"));
    SetCols(CurrCols, {8, 9});
    FAmountColumns = {10, 11};
    FTotalCaptionCol = 6;
    grd->SetFloatingFooterVisible(true);
    LetDescriptionYield();
    // As in the cash book, one signed figure is enough here; its side comes from FAccRull.
    edtTDCO->hide();
    edtTCCO->hide();
    return TfrmQorFinancialReportDetailCustomForm::DoSetConnectionToCtrls();
}

void TQorDetailsLiabilitiesReportForm::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    // The list keeps the object kind it was opened for; the rows are vouchers.
    ACardDetails.TABLENAME = QStringLiteral("tblinvoiceheader");
    FAccRull = ebtObject->SQLLookup()->CardType() == ctSupplier ? acrCredit : acrDebit;
    // This does more than fetch a text: with ACheckChange off, GetSQL also reads the opening
    // balance and refreshes its edit and the currency line.
    ACardDetails.SQL = GetSQL(&FFilterInfo, true, false);
}

int TQorDetailsLiabilitiesReportForm::DoSetupGrid()
{
    const int result = TfrmQorFinancialReportDetailCustomForm::DoSetupGrid();
    // Columns 8 and 9 are what raises and what lowers the balance, not debit and credit as in the
    // ledger.
    ApplyColumns({{1, u"ID", 0, 0},           {2, u"STT", 50, 'c'},       {3, u"NGÀY", 120, 'c'},
                  {4, u"SỐ CT", 90, 'c'},     {5, u"NGÀY HD", 90, 'c'},   {6, u"NỘI DUNG", 260, 'l'},
                  {7, u"TKĐƯ", 80, 'c'},      {8, u"PS TĂNG", 120, 'r'},  {9, u"PS GIẢM", 120, 'r'},
                  {10, u"TỒN CUỐI", 120, 'r'}, {11, u"SCREENTYPE", 0, 'r'}, {12, u"TRANSTYPE_ID", 0, 0},
                  {13, nullptr, 0, 0},        {14, nullptr, 0, 0}});
    return result;
}

QString TQorDetailsLiabilitiesReportForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    // Must come first: the object kind and the employee fields set below replace what this call
    // leaves in the variables.
    TfrmQorFinancialReportDetailCustomForm::GetSQL(p, AReset, ACheckChange);
    TQorReportVars &vars = ReportVarsOf(p);
    // The object kind decides the accounts even before an object is chosen.
    vars.Objects.CardType = ebtObject->SQLLookup()->CardType();
    // An employee's liabilities are the lines that name him, as his balance counts them; the
    // voucher's salesperson may be someone else.
    if (vars.Objects.CardType == ctEmployee) {
        vars.EMPLOYEE_ID = ebtObject->CardDetails();
        vars.S_P_PERSON_ID = TQorCardDetails();
    }
    const qint64 account = ebtAccount->SQLLookup()->ID();
    const TQorAccountRule chosen = Connection() && account > 0 ? GetAccountRule(*Connection(), int(account)) : acrDebit;
    // The chosen account's rule is only one input; LiabilitiesRule decides together with the
    // variables, which is why the object kind is set before. The result is kept even when only
    // checking for changes, and DoUpdateCalc reads it later.
    FAccRull = LiabilitiesRule(vars, chosen);
    if (!ACheckChange) {
        const QVariantList opening = OpeningRow(GetDetailsLiabilitiesSQL(vars, true, FAccRull));
        OpeningDebit = TQorDecimal::FromVariant(opening.value(0));
        OpeningCredit = TQorDecimal::FromVariant(opening.value(1));
        // Shown as a positive figure when the balance is on its usual side: 200 debit and 900
        // credit under acrCredit show 700.
        const TQorDecimal shown = FAccRull == acrCredit ? OpeningCredit - OpeningDebit : OpeningDebit - OpeningCredit;
        SetBalanceEdit(edtTDNO, shown, FinanceMoneyDecimals());
        ShowCurrencyDebts(vars);
    }
    // The opening goes in as debit less credit under either rule, -700 for those same figures,
    // with the rule passed beside it. The ledger differs: its query gets an opening already turned
    // to the account's side.
    return GetDetailsLiabilitiesSQL(vars, false, FAccRull, (OpeningDebit - OpeningCredit).ToString(), FIsAccounting);
}

void TQorDetailsLiabilitiesReportForm::DoUpdateCalc()
{
    TfrmQorFinancialReportDetailCustomForm::DoUpdateCalc();
    if (!grd->DataSet())
        return;
    // The closing balance on the side the opening edit shows it: what raised it less what lowered it.
    const TQorDecimal opening = FAccRull == acrCredit ? OpeningCredit - OpeningDebit : OpeningDebit - OpeningCredit;
    // The sums need no turning by rule, because the columns already hold increases and decreases:
    // 700 brought forward, 400 up and 150 down close at 950.
    SetBalanceEdit(edtTCNO, opening + ColumnSum(8) - ColumnSum(9), FinanceMoneyDecimals());
}

void TQorDetailsLiabilitiesReportForm::DoAlignAmountEdits(int)
{
    // Placed by the running balance in column 10, whichever column is passed in.
    TfrmQorFinancialReportDetailCustomForm::DoAlignAmountEdits(10);
}

void TQorDetailsLiabilitiesReportForm::ShowCurrencyDebts(const TQorReportVars &AVars)
{
    TCurrencyDebtPartner partner;
    // When the variables do not give a partner, the line is cleared, so that the debts of the one
    // shown before do not linger.
    if (LiabilitiesPartner(AVars, partner))
        FCurrencyDebts->Show(Connection(), partner);
    else
        FCurrencyDebts->Clear();
}

void TQorDetailsLiabilitiesReportForm::grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont)
{
    // The inherited colours come first, so that the green band over columns 8 to 9 is laid on top.
    // PaintBands is not given AFont, so the text keeps its inherited colour.
    TfrmQorFinancialReportDetailCustomForm::grdGetCellColor(ARow, ACol, ASelected, ABrush, AFont);
    PaintBands(ARow, ACol, ASelected, ABrush, {{8, 9, QColor(0xC0, 0xDC, 0xC0)}});
}

// The registry receives only meta-objects, and Qt can create an object from one only through a
// Q_INVOKABLE constructor, so a report added here needs such a constructor. The trial balance
// forms are registered through their own function.
void RegisterFinancialReportForms()
{
    RegisterFormClass(&TQorDetailsLiabilitiesReportForm::staticMetaObject);
    RegisterFormClass(&TQorLedgerReportForm::staticMetaObject);
    RegisterFormClass(&TfrmQorFinancialReportDetailCustomForm::staticMetaObject);
    RegisterFormClass(&TQorCashBookDetalsReportForm::staticMetaObject);
    RegisterTrialBalanceForms();
}
