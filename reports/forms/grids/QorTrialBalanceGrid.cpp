/*
 * Shows the trial balance as a coloured grid and passes a request for details on to the account's
 * ledger. Set-up runs through two levels: the base form picks the settings section for the period
 * and keeps the dates inside the working period, then the derived form marks, captions and colours
 * the columns and supplies the SQL. The column numbers in the marks, captions and colour bands all
 * mean the same result columns, so a change in the query's order has to be carried through all of
 * them.
 */
#include "reports/forms/grids/QorTrialBalanceGrid.h"

#include "controls/QorEditBtn.h"
#include "controls/QorSQLLookup.h"
#include "reports/engine/finance/QorTrialBalanceReport.h"
#include "reports/forms/grids/QorReportDetailsForm.h"

TfrmQorFinancialReportCustomForm::TfrmQorFinancialReportCustomForm(QWidget *AParent) : TfrmQorReportCustomForm(AParent)
{
    FChoiceDateSection = StockReportSection;
}

bool TfrmQorFinancialReportCustomForm::DoSetConnectionToCtrls()
{
    // A second call returns at once, so dates chosen since the first one are not pulled back into
    // the working period.
    if (HasInitControls())
        return true;
    const bool result = TfrmQorReportCustomForm::DoSetConnectionToCtrls();
    KeepInWorkingPeriod();
    return result;
}

TQorTrialBalanceReportForm::TQorTrialBalanceReportForm(QWidget *AParent) : TfrmQorFinancialReportCustomForm(AParent)
{
    setWindowTitle(QStringLiteral("CÂN ĐỐI PHÁT SINH"));
}

bool TQorTrialBalanceReportForm::DoSetConnectionToCtrls()
{
    if (HasInitControls())
        return true;
    const bool result = TfrmQorFinancialReportCustomForm::DoSetConnectionToCtrls();
    SetCols(CurrCols, {5, 6, 7, 8, 9, 10});
    FTotalCaptionCol = 4;
    grd->SetFloatingFooterVisible(true);
    grd->SetRangeSelect(true);
    grd->SetRowSelectMode(false);
    // The closing balances stand out.
    grd->BoldColumns = {9, 10};
    return result;
}

void TQorTrialBalanceReportForm::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    SetReportCardDetails(ACardDetails, QStringLiteral("CÂN ĐỐI PHÁT SINH"), QStringLiteral("tblaccount"));
    TfrmQorFinancialReportCustomForm::DoGetCardDetails(ACardDetails);
}

int TQorTrialBalanceReportForm::DoSetupGrid()
{
    const int result = TfrmQorFinancialReportCustomForm::DoSetupGrid();
    ApplyColumns({{1, u"ID", 0, 0},             {2, u"STT", 50, 'c'},           {3, u"MÃ TK", 70, 'c'},
                  {4, u"TÊN TK", 220, 'l'},     {5, u"DƯ ĐẦU NỢ", 125, 'r'},    {6, u"DƯ ĐẦU CÓ", 125, 'r'},
                  {7, u"PHÁT SINH NỢ", 125, 'r'}, {8, u"PHÁT SINH CÓ", 125, 'r'}, {9, u"DƯ CUỐI NỢ", 125, 'r'},
                  {10, u"DƯ CUỐI CÓ", 125, 'r'}, {11, nullptr, 0, 0}});
    return result;
}

QString TQorTrialBalanceReportForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    // Called for what the base does with the filter; its text is dropped and the query is built
    // from the variables taken from p.
    TfrmQorFinancialReportCustomForm::GetSQL(p, AReset, ACheckChange);
    return GetTrialBalanceSQL(ReportVarsOf(p), true, true);
}

void TQorTrialBalanceReportForm::grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont)
{
    TfrmQorFinancialReportCustomForm::grdGetCellColor(ARow, ACol, ASelected, ABrush, AFont);
    const QColor opening(0xFF, 0xFF, 0xF0), movement(0xC0, 0xDC, 0xC0), closing(0xFF, 0xFB, 0xF0);
    // Applied after the base's colours, so columns outside the bands, such as the account name in
    // 4, keep what the base gave them.
    PaintBands(ARow, ACol, ASelected, ABrush,
               {{3, 3, movement}, {5, 6, opening}, {7, 8, movement}, {9, 10, closing}});
}

void TQorTrialBalanceReportForm::DoBeforeEdit(QObject *, TQorQuery *, bool &AAllow, TQorCardDetails &)
{
    AAllow = false;
    // The account of the row the user is on.
    const qint64 account = GetCurrentID();
    // The account ID is captured by value before the ledger comes up. Object 0 clears any object a
    // reused ledger still had.
    OpenDetailsReport(this, 81, [account](TfrmQorReportDetailsCustomForm &ALedger, bool) {
        ALedger.ebtAccount->SQLLookup()->SetID(account);
        ALedger.ebtObject->SQLLookup()->SetID(0);
    });
}

void RegisterTrialBalanceForms()
{
    RegisterFormClass(&TfrmQorFinancialReportCustomForm::staticMetaObject);
    RegisterFormClass(&TQorTrialBalanceReportForm::staticMetaObject);
}
