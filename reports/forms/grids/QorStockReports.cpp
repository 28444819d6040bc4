/*
 * Provides the shared base of the stock grids, with their colours and opening and closing
 * balances, and two forms on it: the totals per goods item and the stock card. A row of the totals
 * opens the card for its item. While the card builds its SQL it reads the opening balance, which
 * is kept in the form; the rows' running balances and the closing figures are then worked out from
 * it. That order matters, since both later steps use the stored opening.
 */
#include "reports/forms/grids/QorStockReports.h"
#include "reports/forms/grids/QorStockDetailsGrids.h"

#include "controls/QorCheckListEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorSmallChoiceDate.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "framework/QorTransCard.h"
#include "reports/engine/stock/QorNXTReports.h"
#include "reports/forms/QorFilterBuilder.h"
#include "reports/forms/QorReportOptions.h"
#include "shell/QorMainForm.h"
#include "util/QorFormat.h"

#include <QLabel>

#include <algorithm>

namespace {

// A colour value of the old system, written blue-green-red.
QColor Bgr(unsigned AValue)
{
    // The lowest byte is red and the third blue: 0xDCF8FF gives red 255, green 248, blue 220.
    return QColor::fromRgb(int(AValue & 0xFF), int((AValue >> 8) & 0xFF), int((AValue >> 16) & 0xFF));
}

} // namespace

// The descriptions of the stock detail grids point to these objects, so they have to remain static
// objects with a lasting address.
const QColor TfrmQorStockDetailsReportCustomForm::MoneyGreen = Bgr(0xC0DCC0);
const QColor TfrmQorStockDetailsReportCustomForm::Cream = Bgr(0xF0FBFF);
const QColor TfrmQorStockDetailsReportCustomForm::LightYellow = Bgr(0xF0FFFF);
const QColor TfrmQorStockDetailsReportCustomForm::Wheat = Bgr(0xDCF8FF);
const QColor TfrmQorStockDetailsReportCustomForm::PeachPuff = Bgr(0xD5EFFF);

// ------------------------------------------------------------------------------------------------
// The stock base

TfrmQorStockDetailsReportCustomForm::TfrmQorStockDetailsReportCustomForm(QWidget *AParent)
    : TfrmQorReportDetailsCustomForm(AParent)
{
    FChoiceDateSection = StockReportSection;
}

bool TfrmQorStockDetailsReportCustomForm::DoSetConnectionToCtrls()
{
    const bool result = TfrmQorReportDetailsCustomForm::DoSetConnectionToCtrls();
    // Follows the base setup on each call, so the forms that call this method get the working
    // period limit too.
    KeepInWorkingPeriod();
    return result;
}

// Keeps the opening quantity and value in the form and shows them. WriteClosingBalance and the
// stock card's running balances start from these two members, so this has to run before either.
void TfrmQorStockDetailsReportCustomForm::ReadOpeningBalance(const QString &AOpeningSQL)
{
    const QVariantList opening = OpeningRow(AOpeningSQL);
    // The query must give the quantity first and the value second. value() yields an invalid
    // variant for a missing entry, so an empty row does not read past the end.
    OpeningQty = TQorDecimal::FromVariant(opening.value(0));
    OpeningValue = TQorDecimal::FromVariant(opening.value(1));
    SetBalanceEdit(edtTDNO, OpeningQty, QuantityDecimals);
    // Money shows at least two decimals: a setting of 0 gives 2, a setting of 3 stays 3.
    SetBalanceEdit(edtTDCO, OpeningValue, qMax(2, FormatSettings().CurrencyDecimals));
}

// Closing is opening plus receipts less issues, once for the quantity and once for the value. The
// arguments are grid columns in the order quantity in, value in, quantity out, value out; a
// swapped pair would still compile and give wrong balances.
void TfrmQorStockDetailsReportCustomForm::WriteClosingBalance(int AQtyIn, int AValueIn, int AQtyOut, int AValueOut)
{
    // Without a data set there is nothing to sum, and the closing edits keep what they show.
    if (!grd->DataSet())
        return;
    SetBalanceEdit(edtTCNO, OpeningQty + ColumnSum(AQtyIn) - ColumnSum(AQtyOut), QuantityDecimals);
    SetBalanceEdit(edtTCCO, OpeningValue + ColumnSum(AValueIn) - ColumnSum(AValueOut),
                   qMax(2, FormatSettings().CurrencyDecimals));
}

// ------------------------------------------------------------------------------------------------
// Receipts, issues and balances per goods item

TQorNXTTotalForm::TQorNXTTotalForm(QWidget *AParent)
    : TfrmQorStockDetailsReportCustomForm(AParent)
{
    setWindowTitle(QStringLiteral("TỔNG HỢP NXT"));
}

bool TQorNXTTotalForm::DoSetConnectionToCtrls()
{
    // The base setup comes first here, so the settings below are made on top of it. There is no
    // check for controls already set up, so they are made again on each call.
    const bool result = TfrmQorStockDetailsReportCustomForm::DoSetConnectionToCtrls();
    SetupLookup(ebtAccount, ctAccount, false, false);
    SetupLookup(ebtObject, ctStock, false, true);
    ebtObject->SetLabelCaption(QStringLiteral("Kho:"));
    lblObjects->setText(QStringLiteral("(Tên kho)"));
    grd->SetFloatingFooterVisible(true);
    SetCols(CurrCols, {8, 9, 10, 11, 12, 13, 14, 15, 16, 17});
    // The totals carry their opening and closing figures in the columns of each row, so the
    // separate amount and balance edits are not used.
    FAmountColumns.clear();
    ShowBalanceEdits(false);
    FTotalCaptionCol = 4;
    FAutoChangeCardType = false;
    KeepChooserInWorkingPeriod(FilterBar->ChoiceDate());
    return result;
}

void TQorNXTTotalForm::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    // Set before the base class sees the details. The rows stand for goods items, and DoBeforeEdit
    // takes the ID in the card details as the item.
    ACardDetails.LINK_FIELD_ID = QStringLiteral("ITEM_ID");
    SetReportCardDetails(ACardDetails, QStringLiteral("TỔNG HỢP NXT"), CardTableNames[ctInventory].toString());
    TfrmQorStockDetailsReportCustomForm::DoGetCardDetails(ACardDetails);
}

int TQorNXTTotalForm::DoSetupGrid()
{
    const int result = TfrmQorStockDetailsReportCustomForm::DoSetupGrid();
    // Opening, receipts, issues and closing take two columns each from 8 to 15, the quantity on
    // the even number and the money on the odd one. QtyCols and the colour bands repeat these
    // positions, so they have to move together.
    ApplyColumns({{1, u"ID", 0, 'l'},          {2, u"STT", 60, 'c'},          {3, u"NHÓM", 110, 'l'},
                  {4, u"TÊN", 160, 'l'},       {5, u"MÃ", 80, 'c'},           {6, u"ĐVT", 80, 'c'},
                  {7, u"ĐƠN GIÁ", 120, 'r'},   {8, u"TĐ SLG", 100, 'c'},      {9, u"TĐ TIỀN", 120, 0},
                  {10, u"NHẬP SLG", 100, 'c'}, {11, u"NHẬP TIỀN", 120, 0},    {12, u"XUẤT SLG", 100, 'c'},
                  {13, u"XUẤT TIỀN", 120, 0},  {14, u"TC SLG", 100, 'c'},     {15, u"TC TIỀN", 120, 0},
                  {16, u"DOANH THU", -1, 0},   {17, u"LỢI NHUẬN", -1, 0},     {18, nullptr, 0, 0},
                  {19, nullptr, 0, 0},         {20, nullptr, 0, 0},           {21, nullptr, 0, 0},
                  {22, nullptr, 0, 0}});
    SetCols(QtyCols, {8, 10, 12, 14});
    return result;
}

QString TQorNXTTotalForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    TfrmQorStockDetailsReportCustomForm::GetSQL(p, AReset, ACheckChange);
    TQorReportVars &vars = ReportVarsOf(p);
    // In this form the account edit really holds an account and the object edit the store; in the
    // stock card the store is in the account edit.
    vars.Account = ebtAccount->CardDetails();
    vars.Stock = ebtObject->CardDetails();
    return GetNXTTotalSQL(vars, true, true);
}

void TQorNXTTotalForm::grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont)
{
    TfrmQorStockDetailsReportCustomForm::grdGetCellColor(ARow, ACol, ASelected, ABrush, AFont);
    PaintBands(ARow, ACol, ASelected, ABrush, {{8, 9, LightYellow}, {10, 11, MoneyGreen}, {12, 13, Wheat}, {14, 15, Cream}});
}

void TQorNXTTotalForm::DoBeforeEdit(QObject *, TQorQuery *, bool &AAllow, TQorCardDetails &ACardDetails)
{
    // The row is not edited; its stock card is opened instead.
    AAllow = false;
    const qint64 item = ACardDetails.ID;
    // Read now and captured by value, so the card can be filled without going back to this grid.
    const QString goodsName = grd->Cells(4, grd->Row());
    OpenDetailsReport(this, 102, [item, goodsName](TfrmQorReportDetailsCustomForm &ACard, bool AIsNew) {
        // The form opened for the command may be of another class, whose edits have other
        // meanings; it is then left as it is.
        if (!qobject_cast<TQorNXTDetailsReportForm *>(&ACard))
            return;
        if (AIsNew)
            ACard.ebtAccount->SetLabelCaption(QStringLiteral("Kho: "));
        // The card's store is set to ID 0, whatever store the totals were read for; the goods item
        // is what carries over.
        ACard.ebtAccount->SQLLookup()->SetID(0);
        ACard.ebtObject->SQLLookup()->SetID(item);
        ACard.ebtObject->setToolTip(goodsName);
        ACard.lblObjects->setText(goodsName);
    });
}

// ------------------------------------------------------------------------------------------------
// The stock card

TQorNXTDetailsReportForm::TQorNXTDetailsReportForm(QWidget *AParent)
    : TfrmQorStockDetailsReportCustomForm(AParent)
{
    setWindowTitle(QStringLiteral("THẺ KHO"));
}

bool TQorNXTDetailsReportForm::DoSetConnectionToCtrls()
{
    // The lookups, the handler and the column sets are made once; later calls stop here.
    if (HasInitControls())
        return true;
    SetupLookup(ebtAccount, ctStock, true, true);
    ebtAccount->SetLabelCaption(QStringLiteral("Kho: "));
    // A store chosen applies at once: the card is read again for it, as for a new period.
    ebtAccount->SQLLookup()->OnFound = [this](QObject *, bool AFound) {
        // OnFound is assigned as a whole, so this handler calls ebtAccountFound itself.
        ebtAccountFound(AFound);
        // FStoresRead holds the stores of the last SQL built. Finding the same stores again
        // therefore causes no new reading, nor does a change while FAutoChangeCardType is off.
        if (FAutoChangeCardType && ChosenStores() != FStoresRead)
            TransCard->DoRefresh();
    };
    SetupLookup(ebtObject, ctInventory, true, false);
    // The caption the report dialog names when Print finds no goods chosen.
    ebtObject->SetLabelCaption(QStringLiteral("Hàng Hóa:"));
    grd->SetFloatingFooterVisible(true);
    // Totals are for quantities and amounts in and out, revenue and profit. Unit prices and
    // running balances are left out, as their sums mean nothing.
    SetCols(CurrCols, {13, 15, 16, 18, 22, 23});
    FAmountColumns = {14, 15, 17, 18, 20, 21, 22, 23};
    FTotalCaptionCol = 5;
    return TfrmQorStockDetailsReportCustomForm::DoSetConnectionToCtrls();
}

void TQorNXTDetailsReportForm::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    SetReportCardDetails(ACardDetails, QStringLiteral("THẺ KHO"), QStringLiteral("tblinvoiceheader"));
    TfrmQorStockDetailsReportCustomForm::DoGetCardDetails(ACardDetails);
}

int TQorNXTDetailsReportForm::DoSetupGrid()
{
    const int result = TfrmQorStockDetailsReportCustomForm::DoSetupGrid();
    ApplyColumns({{1, u"ID", -1, 0},           {2, u"STT", 60, 'c'},          {3, u"SỐ CT", 80, 'c'},
                  {4, u"NGÀY", 80, 'c'},        {5, u"DIỄN GIẢI", 120, 'l'},   {6, u"ĐỐI TƯỢNG", 0, 0},
                  {7, u"LÔ", 0, 'c'},           {8, u"HSD", 0, 'c'},           {9, u"VỊ TRÍ", 0, 'c'},
                  {10, u"XE", 0, 'c'},          {11, u"VỤ VIỆC", 0, 'c'},      {12, u"TỒN T. THIỂU", 0, 'c'},
                  {13, u"N: SLG", 90, 'c'},     {14, u"N: Đ. GIÁ", 120, 0},    {15, u"N: T.TIỀN", 120, 0},
                  {16, u"X: SLG", 90, 'c'},     {17, u"X: Đ. GIÁ", 120, 0},    {18, u"X: T.TIỀN", 120, 0},
                  {19, u"T: SLG", 90, 'c'},     {20, u"T: Đ. GIÁ", 120, 0},    {21, u"T: T.TIỀN", 120, 0},
                  {22, u"DOANH THU", 120, 0},   {23, u"LÃI", 120, 0},          {24, u"GHI CHÚ", 120, 0},
                  {25, u"QTY_BALANCE", 0, 0},   {26, u"TRANSTYPE_ID", 0, 0},   {27, u"STOCKRECEIVE_ID", 0, 0}});
    SetCols(QtyCols, {13, 16, 19});
    return result;
}

void TQorNXTDetailsReportForm::DoWriteTotal(TQorDBGrid *Sender, TQorListFieldCalcs &ListFieldCalcs)
{
    if (Sender) {
        // Prices (14, 17) and running balances (19 to 21) have no meaningful sum, so their footers
        // are emptied before the base class writes its totals.
        for (int c : {14, 17, 19, 20, 21})
            Sender->SetFooterText(c, QString());
    }
    TfrmQorStockDetailsReportCustomForm::DoWriteTotal(Sender, ListFieldCalcs);
}

QString TQorNXTDetailsReportForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    TfrmQorStockDetailsReportCustomForm::GetSQL(p, AReset, ACheckChange);
    TQorReportVars &vars = ReportVarsOf(p);
    vars.Stock = ebtAccount->CardDetails();
    vars.StockID = int(vars.Stock.ID);
    // Noted with each SQL built, for the OnFound handler to compare with.
    FStoresRead = ChosenStores();
    vars.Inventory = ebtObject->CardDetails();
    vars.InventoryID = int(vars.Inventory.ID);
    // When only a change is being checked, the opening balance stays as last read.
    if (!ACheckChange)
        ReadOpeningBalance(GetNXTDetailsSQL(vars, true));
    return GetNXTDetailsSQL(vars, false);
}

QString TQorNXTDetailsReportForm::ChosenStores()
{
    const TQorSQLLookup &stores = *ebtAccount->SQLLookup();
    // Joins the single choice and the list into one text to compare. The bar keeps them apart:
    // without it ID 1 with list 23 and ID 12 with list 3 would both read 123.
    return QString::number(stores.CardDetails.ID) + u'|' + stores.ListIDs();
}

void TQorNXTDetailsReportForm::DoRowsRead(dac::DataSet &ARows)
{
    // Relies on GetSQL having read the opening balance for these same rows.
    FillNXTRunningBalances(ARows, OpeningQty, OpeningValue);
}

void TQorNXTDetailsReportForm::DoUpdateCalc()
{
    TfrmQorStockDetailsReportCustomForm::DoUpdateCalc();
    // Receipts are in columns 13 and 15, issues in 16 and 18; the prices between them, 14 and 17,
    // take no part.
    WriteClosingBalance(13, 15, 16, 18);
}

void TQorNXTDetailsReportForm::DoAlignAmountEdits(int)
{
    // The column passed in is ignored; the edits line up with column 20, within the balance
    // columns 19 to 21.
    TfrmQorStockDetailsReportCustomForm::DoAlignAmountEdits(20);
}

void TQorNXTDetailsReportForm::ShowPrintOptions(TfrmReportOptions *ADialog)
{
    TfrmQorStockDetailsReportCustomForm::ShowPrintOptions(ADialog);
    TfrmFilterBuilder *filter = ADialog ? ADialog->FilterForm() : nullptr;
    if (!filter)
        return;
    // The store goes to the dialog's check list and the goods to its edit; without a filter form
    // neither is reached.
    SetChooserCardDetails(filter->cklStock, ebtAccount->CardDetails());
    SetChooserCardDetails(filter->ebtInventory, ebtObject->CardDetails());
}

void TQorNXTDetailsReportForm::grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont)
{
    TfrmQorStockDetailsReportCustomForm::grdGetCellColor(ARow, ACol, ASelected, ABrush, AFont);
    PaintBands(ARow, ACol, ASelected, ABrush, {{13, 15, MoneyGreen}, {16, 18, Wheat}, {19, 21, Cream}});
}

void RegisterStockReportForms()
{
    RegisterReportCustomForm();
    RegisterReportDetailsForm();
    RegisterFormClass(&TfrmQorStockDetailsReportCustomForm::staticMetaObject);
    RegisterFormClass(&TQorNXTTotalForm::staticMetaObject);
    RegisterFormClass(&TQorNXTDetailsReportForm::staticMetaObject);
    // Brings in the detail grids as well, so one call registers the whole group of stock forms.
    RegisterStockDetailsGridForms();
}
