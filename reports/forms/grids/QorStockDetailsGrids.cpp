#include "reports/forms/grids/QorStockDetailsGrids.h"

#include "controls/QorCheckListEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorSQLLookup.h"
#include "db/QorCostItems.h"
#include "framework/QorTransCard.h"
#include "reports/engine/stock/QorOrderReports.h"
#include "reports/engine/stock/QorStockDetailsReports.h"
#include "reports/forms/QorFilterBuilder.h"
#include "reports/forms/QorReportOptions.h"
#include "shell/QorMainForm.h"
#include "util/QorFormat.h"

#include <QLabel>
#include <QPointer>

namespace {

int StockDetailsCommandOf(const TQorCardDetails &ACardDetails)
{
    return ACardDetails.CommandInfo.COMMAND_ID;
}

// The report dialog's filter form, to which a grid hands its lookups' choices.
TfrmFilterBuilder *StockDetailsPrintFilter(TfrmReportOptions *ADialog)
{
    return ADialog ? ADialog->FilterForm() : nullptr;
}

const QColor &StockDetailsReceiveColour(bool AIsReceive)
{
    return AIsReceive ? TfrmQorStockDetailsReportCustomForm::MoneyGreen : TfrmQorStockDetailsReportCustomForm::Wheat;
}

} // namespace

// ------------------------------------------------------------------------------------------------
// Goods details through their inventory accounts

TQorGoodsDetailsAccountingReportForm::TQorGoodsDetailsAccountingReportForm(QWidget *AParent)
    : TfrmQorStockDetailsReportCustomForm(AParent)
{
    setWindowTitle(QStringLiteral("SỔ CHI TIẾT VLSPHH"));
}

bool TQorGoodsDetailsAccountingReportForm::DoSetConnectionToCtrls()
{
    if (HasInitControls())
        return true;
    SetupLookup(ebtAccount, ctAccount, true, true);
    SetupLookup(ebtObject, ctInventory, true, false);
    grd->SetFloatingFooterVisible(true);
    SetCols(CurrCols, {9, 10, 11, 12});
    FAmountColumns = {8, 9, 10, 11, 12, 13, 14};
    FTotalCaptionCol = 6;
    edtTCNO->setAlignment(Qt::AlignHCenter);
    return TfrmQorStockDetailsReportCustomForm::DoSetConnectionToCtrls();
}

void TQorGoodsDetailsAccountingReportForm::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    SetReportCardDetails(ACardDetails, QStringLiteral("SỔ CHI TIẾT VLSPHH"), QStringLiteral("tblinvoiceheader"));
    TfrmQorStockDetailsReportCustomForm::DoGetCardDetails(ACardDetails);
}

int TQorGoodsDetailsAccountingReportForm::DoSetupGrid()
{
    const int result = TfrmQorStockDetailsReportCustomForm::DoSetupGrid();
    ApplyColumns({{1, u"ID", -1, 0},         {2, u"STT", 60, 'c'},       {3, u"NGÀY GHI", 80, 'c'},
                  {4, u"SỐ CT", 80, 'c'},     {5, u"NGÀY HĐ", 80, 'c'},   {6, u"DIỄN GIẢI", 120, 'l'},
                  {7, u"TKĐƯ", 80, 'c'},      {8, u"ĐƠN GIÁ", 120, 'r'},  {9, u"N: SLG", 90, 'c'},
                  {10, u"N: T.TIỀN", 120, 'r'}, {11, u"X: SLG", 90, 'c'}, {12, u"X: T.TIỀN", 120, 'r'},
                  {13, u"T: SLG", 90, 'c'},   {14, u"T: T.TIỀN", 120, 'r'}, {15, u"GHI CHÚ", -1, 0},
                  {16, u"TRANSTYPE_ID", 0, 0}, {17, u"STOCKRECEIVE_ID", 0, 0}});
    SetCols(QtyCols, {9, 11, 13});
    return result;
}

QString TQorGoodsDetailsAccountingReportForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    TfrmQorStockDetailsReportCustomForm::GetSQL(p, AReset, ACheckChange);
    TQorReportVars &vars = ReportVarsOf(p);
    vars.Account = ebtAccount->CardDetails();
    vars.Inventory = ebtObject->CardDetails();
    vars.InventoryID = int(vars.Inventory.ID);
    if (!ACheckChange)
        ReadOpeningBalance(GetGoodsDetailsAccountingSQL(vars, true));
    return GetGoodsDetailsAccountingSQL(vars, false, OpeningQty.ToString(), OpeningValue.ToString());
}

void TQorGoodsDetailsAccountingReportForm::DoUpdateCalc()
{
    TfrmQorStockDetailsReportCustomForm::DoUpdateCalc();
    WriteClosingBalance(9, 10, 11, 12);
}

void TQorGoodsDetailsAccountingReportForm::DoAlignAmountEdits(int)
{
    TfrmQorStockDetailsReportCustomForm::DoAlignAmountEdits(13);
}

void TQorGoodsDetailsAccountingReportForm::ShowPrintOptions(TfrmReportOptions *ADialog)
{
    TfrmQorStockDetailsReportCustomForm::ShowPrintOptions(ADialog);
    if (TfrmFilterBuilder *filter = StockDetailsPrintFilter(ADialog))
        SetChooserCardDetails(filter->ebtInventory, ebtObject->CardDetails());
}

void TQorGoodsDetailsAccountingReportForm::grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont)
{
    TfrmQorStockDetailsReportCustomForm::grdGetCellColor(ARow, ACol, ASelected, ABrush, AFont);
    PaintBands(ARow, ACol, ASelected, ABrush, {{9, 10, MoneyGreen}, {11, 12, Wheat}, {13, 14, Cream}});
}

// ------------------------------------------------------------------------------------------------
// Receipt and issue lines

TQorImportAndExportDetailsReportForm::TQorImportAndExportDetailsReportForm(QWidget *AParent)
    : TfrmQorStockDetailsReportCustomForm(AParent)
{
    setWindowTitle(QStringLiteral("CHI TIẾT HÀNG NHẬP"));
}

bool TQorImportAndExportDetailsReportForm::DoSetConnectionToCtrls()
{
    if (HasInitControls())
        return true;
    const int command = StockDetailsCommandOf(CardDetails());
    FScreenTypeID = command == 156 || command == 159 ? 6 : 2;
    FIsReceive = FScreenTypeID == 2;
    setWindowTitle(FIsReceive ? QStringLiteral("CHI TIẾT HÀNG NHẬP") : QStringLiteral("CHI TIẾT HÀNG XUẤT"));
    SetupLookup(ebtAccount, ctStock, true, true);
    ebtAccount->SetLabelCaption(QStringLiteral("Kho: "));
    SetupLookup(ebtObject, FIsReceive ? ctSupplier : ctCustomer, true, false);
    grd->SetFloatingFooterVisible(true);
    SetCols(CurrCols, {12, 14, 15});
    FAmountColumns = {12, 13, 14, 15};
    grd->BoldColumns = {12, 14};
    FTotalCaptionCol = 6;
    ShowBalanceEdits(false);
    return TfrmQorStockDetailsReportCustomForm::DoSetConnectionToCtrls();
}

void TQorImportAndExportDetailsReportForm::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    const int command = StockDetailsCommandOf(ACardDetails);
    SetReportCardDetails(ACardDetails,
                         command == 156 || command == 159 ? QStringLiteral("CHI TIẾT HÀNG XUẤT")
                                                          : QStringLiteral("CHI TIẾT HÀNG NHẬP"),
                         QStringLiteral("tblinvoiceheader"));
    TfrmQorStockDetailsReportCustomForm::DoGetCardDetails(ACardDetails);
}

int TQorImportAndExportDetailsReportForm::DoSetupGrid()
{
    const int result = TfrmQorStockDetailsReportCustomForm::DoSetupGrid();
    for (int c = 1; c <= 33; ++c)
        ApplyColumns({{c, nullptr, 0, 'c'}});
    ApplyColumns({{1, u"ID", -1, 0},           {2, u"STT", 60, 0},          {3, u"ID1", -1, 0},
                  {4, u"SỐ CT", 80, 0},         {5, u"NGÀY CT", 90, 0},      {6, u"DIỄN GIẢI", 150, 'l'},
                  {7, u"ĐỐI TƯỢNG", 120, 'l'},  {8, u"ĐỊA CHỈ", -1, 'l'},    {9, u"MÃ HH", 90, 0},
                  {10, u"TÊN HÀNG", 120, 'l'},  {11, u"ĐVT", 90, 0},         {12, u"SLG", 90, 0},
                  {13, u"Đ. GIÁ", 120, 'r'},    {14, u"T. TIỀN", 120, 'r'},  {15, u"TẠM ỨNG", 100, 'r'},
                  {16, u"KHO", 90, 0},          {17, u"VỊ TRÍ", -1, 0},      {18, u"LÔ", -1, 0},
                  {19, u"MÃ VV", -1, 0},        {20, u"TÊN VV", 90, 0},      {21, u"MÃ XE", -1, 0},
                  {22, u"TÊN XE", -1, 0},       {23, u"MÃ ĐTCF", -1, 0},     {24, u"TÊN ĐTCF", -1, 0},
                  {25, u"MÃ BP", -1, 0},        {26, u"TÊN BP", -1, 0},      {27, u"GHI CHÚ", 90, 0},
                  {28, u"NGÀY N/X", -1, 0},     {29, u"TÊN NV", 90, 0},      {30, u"CA", -1, 0},
                  {31, u"TỒN TỐI THIỂU", -1, 0}, {32, u"TRANSTYPE_ID", -1, 0}, {33, u"STOCKRECEIVE_ID", -1, 0}});
    SetCols(QtyCols, {12});
    return result;
}

QString TQorImportAndExportDetailsReportForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    TfrmQorStockDetailsReportCustomForm::GetSQL(p, AReset, ACheckChange);
    TQorReportVars &vars = ReportVarsOf(p);
    vars.Stock = ebtAccount->CardDetails();
    vars.StockID = int(vars.Stock.ID);
    vars.Objects = ebtObject->CardDetails();
    return GetImportAndExportDetailsSQL(vars, FIsReceive, 0, true, true);
}

void TQorImportAndExportDetailsReportForm::ShowPrintOptions(TfrmReportOptions *ADialog)
{
    TfrmQorStockDetailsReportCustomForm::ShowPrintOptions(ADialog);
    if (TfrmFilterBuilder *filter = StockDetailsPrintFilter(ADialog)) {
        SetChooserCardDetails(filter->cklStock, ebtAccount->CardDetails());
        SetChooserCardDetails(filter->ebtObject, ebtObject->CardDetails());
    }
}

void TQorImportAndExportDetailsReportForm::grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont)
{
    TfrmQorStockDetailsReportCustomForm::grdGetCellColor(ARow, ACol, ASelected, ABrush, AFont);
    PaintBands(ARow, ACol, ASelected, ABrush, {{12, 14, StockDetailsReceiveColour(FIsReceive)}, {9, 10, PeachPuff}});
}

// ------------------------------------------------------------------------------------------------
// Warehouse order lines

TQorOrdertDetailsReportForm::TQorOrdertDetailsReportForm(QWidget *AParent)
    : TfrmQorStockDetailsReportCustomForm(AParent)
{
    setWindowTitle(QStringLiteral("CHI TIẾT LỆNH NHẬP"));
}

bool TQorOrdertDetailsReportForm::DoSetConnectionToCtrls()
{
    if (HasInitControls())
        return true;
    FIsReceive = StockDetailsCommandOf(CardDetails()) == 223;
    setWindowTitle(FIsReceive ? QStringLiteral("CHI TIẾT LỆNH NHẬP") : QStringLiteral("CHI TIẾT LỆNH XUẤT"));
    SetupLookup(ebtAccount, FIsReceive ? ctSupplier : ctCustomer, true, true);
    ebtAccount->SetLabelCaption(FIsReceive ? QStringLiteral("Người bán: ") : QStringLiteral("Người mua: "));
    lblAccounts->setText(QStringLiteral("(Tên đối tượng)"));
    SetupLookup(ebtObject, ctInventory, true, false);
    ebtObject->SetLabelCaption(QStringLiteral("Mã VT/HH: "));
    grd->SetFloatingFooterVisible(true);
    SetCols(CurrCols, {12, 13, 15, 16});
    FAmountColumns = {12, 13, 14, 16};
    grd->BoldColumns = {12, 13};
    FTotalCaptionCol = 6;
    ShowBalanceEdits(false);
    return TfrmQorStockDetailsReportCustomForm::DoSetConnectionToCtrls();
}

void TQorOrdertDetailsReportForm::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    SetReportCardDetails(ACardDetails,
                         StockDetailsCommandOf(ACardDetails) == 223 ? QStringLiteral("CHI TIẾT LỆNH NHẬP")
                                                                    : QStringLiteral("CHI TIẾT LỆNH XUẤT"),
                         QStringLiteral("tblorderheader"));
    TfrmQorStockDetailsReportCustomForm::DoGetCardDetails(ACardDetails);
}

int TQorOrdertDetailsReportForm::DoSetupGrid()
{
    const int result = TfrmQorStockDetailsReportCustomForm::DoSetupGrid();
    for (int c = 1; c <= 32; ++c)
        ApplyColumns({{c, nullptr, 0, 'c'}});
    ApplyColumns({{1, u"ID", -1, 0},           {2, u"STT", 60, 0},          {3, u"ID_TEMP", -1, 0},
                  {4, u"NGÀY CT", 90, 0},       {5, u"SỐ CT", 90, 0},        {6, u"DIỄN GIẢI", 140, 'l'},
                  {7, u"ĐỐI TƯỢNG", 150, 'l'},  {8, u"ĐỊA CHỈ", -1, 'l'},    {9, u"MÃ HH", 90, 0},
                  {10, u"TÊN HÀNG", 120, 'l'},  {11, u"ĐVT", 90, 0},         {12, u"SLG ĐẶT", 90, 0},
                  {13, FIsReceive ? u"ĐÃ NHẬP" : u"ĐÃ XUẤT", 90, 0},        {14, u"Đ. GIÁ", 120, 'r'},
                  {15, u"T. TIỀN", 120, 'r'},   {16, u"TẠM ỨNG", -1, 'r'},   {17, u"KHO", 90, 0},
                  {18, u"VỊ TRÍ", -1, 0},       {19, u"MÃ VV", 70, 0},       {20, u"TÊN VV", -1, 0},
                  {21, u"MÃ XE", -1, 0},        {22, u"TÊN XE", -1, 0},      {23, u"MÃ ĐTCF", 70, 0},
                  {24, u"TÊN ĐTCF", -1, 0},     {25, u"MÃ BP", -1, 0},       {26, u"TÊN BP", 90, 0},
                  {27, u"GHI CHÚ", 90, 'l'},    {28, u"TÊN NV", -1, 0},      {29, u"CA", -1, 0},
                  {30, u"TỒN TỐI THIỂU", -1, 0}, {31, u"TRANSTYPE_ID", -1, 0}});
    SetCols(QtyCols, {12, 13, 30});
    return result;
}

QString TQorOrdertDetailsReportForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    TfrmQorStockDetailsReportCustomForm::GetSQL(p, AReset, ACheckChange);
    TQorReportVars &vars = ReportVarsOf(p);
    vars.Objects = ebtAccount->CardDetails();
    vars.Inventory = ebtObject->CardDetails();
    return GetOrderDetailsSQL(vars, 0, true);
}

void TQorOrdertDetailsReportForm::ShowPrintOptions(TfrmReportOptions *ADialog)
{
    TfrmQorStockDetailsReportCustomForm::ShowPrintOptions(ADialog);
    if (TfrmFilterBuilder *filter = StockDetailsPrintFilter(ADialog)) {
        SetChooserCardDetails(filter->ebtObject, ebtAccount->CardDetails());
        SetChooserCardDetails(filter->ebtInventory, ebtObject->CardDetails());
    }
}

void TQorOrdertDetailsReportForm::grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont)
{
    TfrmQorStockDetailsReportCustomForm::grdGetCellColor(ARow, ACol, ASelected, ABrush, AFont);
    PaintBands(ARow, ACol, ASelected, ABrush, {{13, 15, StockDetailsReceiveColour(FIsReceive)}, {12, 12, PeachPuff}});
}

// ------------------------------------------------------------------------------------------------
// The materials card

TQorTheVatTutDetailsReportForm::TQorTheVatTutDetailsReportForm(QWidget *AParent)
    : TfrmQorStockDetailsReportCustomForm(AParent)
{
    setWindowTitle(QStringLiteral("THẺ NHẬP VẬT TƯ/HÀNG HÓA"));
}

bool TQorTheVatTutDetailsReportForm::DoSetConnectionToCtrls()
{
    FIsReceive = StockDetailsCommandOf(CardDetails()) == 213;
    setWindowTitle(FIsReceive ? QStringLiteral("THẺ NHẬP VẬT TƯ/HÀNG HÓA") : QStringLiteral("THẺ XUẤT VẬT TƯ/HÀNG HÓA"));
    if (HasInitControls())
        return true;
    SetupLookup(ebtAccount, ctStock, true, true);
    ebtAccount->SetLabelCaption(QStringLiteral("Kho: "));
    SetupLookup(ebtObject, ctInventory, true, false);
    grd->SetFloatingFooterVisible(true);
    SetCols(CurrCols, {12, 14, 15});
    FAmountColumns = {12, 13, 14, 15};
    grd->BoldColumns = {12, 14};
    FTotalCaptionCol = 6;
    ShowBalanceEdits(false);
    return TfrmQorStockDetailsReportCustomForm::DoSetConnectionToCtrls();
}

void TQorTheVatTutDetailsReportForm::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    SetReportCardDetails(ACardDetails,
                         StockDetailsCommandOf(ACardDetails) == 213 ? QStringLiteral("THẺ NHẬP VẬT TƯ/HÀNG HÓA")
                                                                    : QStringLiteral("THẺ XUẤT VẬT TƯ/HÀNG HÓA"),
                         QStringLiteral("tblinvoiceheader"));
    TfrmQorStockDetailsReportCustomForm::DoGetCardDetails(ACardDetails);
}

int TQorTheVatTutDetailsReportForm::DoSetupGrid()
{
    const int result = TfrmQorStockDetailsReportCustomForm::DoSetupGrid();
    for (int c = 1; c <= 35; ++c)
        ApplyColumns({{c, nullptr, 0, 'c'}});
    ApplyColumns({{1, u"ID", -1, 0},           {2, u"STT", 60, 0},          {3, u"ID_TEMP", -1, 0},
                  {4, u"NGÀY CT", 90, 0},       {5, u"SỐ CT", 90, 0},        {6, u"DIỄN GIẢI", 140, 'l'},
                  {7, u"ĐỐI TƯỢNG", 150, 'l'},  {8, u"ĐỊA CHỈ", -1, 'l'},    {9, u"MÃ HH", 90, 0},
                  {10, u"TÊN HÀNG", 120, 'l'},  {11, u"ĐVT", 90, 0},         {12, u"SLG", 90, 0},
                  {13, u"Đ. GIÁ", 90, 0},       {14, u"T. TIỀN", 120, 'r'},  {15, u"TIỀN THUẾ", 120, 'r'},
                  {16, u"KHO", 90, 0},          {17, u"VỊ TRÍ", -1, 0},      {18, u"LÔ", -1, 0},
                  {19, u"MÃ VV", 70, 0},        {20, u"TÊN VV", -1, 0},      {21, u"MÃ XE", -1, 0},
                  {22, u"TÊN XE", -1, 0},       {23, u"MÃ ĐTCF", 70, 0},     {24, u"TÊN ĐTCF", -1, 0},
                  {25, u"MÃ BP", -1, 0},        {26, u"TÊN BP", 90, 'l'},    {27, u"GHI CHÚ", 90, 0},
                  {28, u"TÊN NV", 90, 0},       {29, u"TEL", -1, 0},         {30, u"TRANSTYPE_ID", -1, 0}});
    SetCols(QtyCols, {12});
    return result;
}

QString TQorTheVatTutDetailsReportForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    TfrmQorStockDetailsReportCustomForm::GetSQL(p, AReset, ACheckChange);
    TQorReportVars &vars = ReportVarsOf(p);
    vars.Stock = ebtAccount->CardDetails();
    vars.StockID = int(vars.Stock.ID);
    // The goods chosen beside the stocks narrow the card as well.
    vars.Inventory = ebtObject->CardDetails();
    vars.InventoryID = int(vars.Inventory.ID);
    return GetTheVatTutDetailsSQL(vars, FIsReceive);
}

void TQorTheVatTutDetailsReportForm::ShowPrintOptions(TfrmReportOptions *ADialog)
{
    TfrmQorStockDetailsReportCustomForm::ShowPrintOptions(ADialog);
    if (TfrmFilterBuilder *filter = StockDetailsPrintFilter(ADialog))
        SetChooserCardDetails(filter->cklStock, ebtAccount->CardDetails());
}

void TQorTheVatTutDetailsReportForm::grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont)
{
    TfrmQorStockDetailsReportCustomForm::grdGetCellColor(ARow, ACol, ASelected, ABrush, AFont);
    PaintBands(ARow, ACol, ASelected, ABrush, {{12, 15, StockDetailsReceiveColour(FIsReceive)}});
}

// ------------------------------------------------------------------------------------------------
// Orders per object and goods item

TQorNXTTotalForm::TCommandOpener TQorOrderSummaryReportForm::CommandOpener;

TQorOrderSummaryReportForm::TQorOrderSummaryReportForm(QWidget *AParent)
    : TfrmQorStockDetailsReportCustomForm(AParent)
{
    setWindowTitle(QStringLiteral("TỔNG HỢP LỆNH NHẬP HÀNG"));
}

void TQorOrderSummaryReportForm::SetReceiving()
{
    FIsReceive = StockDetailsCommandOf(CardDetails()) == 225;
    FObjectType = FIsReceive ? otSupplier : otCustomer;
    setWindowTitle(FIsReceive ? QStringLiteral("TỔNG HỢP LỆNH NHẬP HÀNG") : QStringLiteral("TỔNG HỢP LỆNH XUẤT HÀNG"));
}

bool TQorOrderSummaryReportForm::DoSetConnectionToCtrls()
{
    SetReceiving();
    if (HasInitControls())
        return true;
    SetupLookup(ebtAccount, ctStock, true, true);
    ebtAccount->SetLabelCaption(QStringLiteral("Kho: "));
    lblAccounts->setText(QStringLiteral("Tên kho"));
    SetupLookup(ebtObject, FIsReceive ? ctSupplier : ctCustomer, true, false);
    ebtObject->SetLabelCaption(FIsReceive ? QStringLiteral("Người bán:") : QStringLiteral("Người mua:"));
    grd->SetFloatingFooterVisible(true);
    SetCols(CurrCols, {7, 8, 9, 10, 11, 12});
    FAmountColumns = {7, 8, 9, 10, 11, 12};
    grd->BoldColumns = {7, 9, 11};
    FTotalCaptionCol = 5;
    ShowBalanceEdits(false);
    return TfrmQorStockDetailsReportCustomForm::DoSetConnectionToCtrls();
}

void TQorOrderSummaryReportForm::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    SetReportCardDetails(ACardDetails,
                         StockDetailsCommandOf(ACardDetails) == 225 ? QStringLiteral("TỔNG HỢP LỆNH NHẬP HÀNG")
                                                                    : QStringLiteral("TỔNG HỢP LỆNH XUẤT HÀNG"),
                         QStringLiteral("tblinvoiceheader"));
    TfrmQorStockDetailsReportCustomForm::DoGetCardDetails(ACardDetails);
}

int TQorOrderSummaryReportForm::DoSetupGrid()
{
    const int result = TfrmQorStockDetailsReportCustomForm::DoSetupGrid();
    const bool in = FIsReceive;
    ApplyColumns({{1, u"ID", -1, 0},
                  {2, u"STT", 60, 'c'},
                  {3, in ? u"TÊN NHÀ CUNG CẤP" : u"TÊN KHÁCH HÀNG", 140, 'l'},
                  {4, u"MÃ HH", 90, 'c'},
                  {5, u"TÊN HÀNG", 140, 'l'},
                  {6, u"ĐVT", 80, 'c'},
                  {7, u"SLG ĐẶT", 100, 'c'},
                  {8, u"G.TRỊ ĐẶT", 0, 'r'},
                  // Wide enough for their captions.
                  {9, in ? u"SLG THỰC NHẬP" : u"SLG THỰC XUẤT", 120, 'c'},
                  {10, in ? u"G.TRỊ THỰC NHẬP" : u"G.TRỊ THỰC XUẤT", 0, 'r'},
                  {11, in ? u"SLG CHƯA NHẬP" : u"SLG CHƯA XUẤT", 120, 'c'},
                  {12, in ? u"G.TRỊ CHƯA NHẬP" : u"G.TRỊ CHƯA XUẤT", 0, 'r'}});
    for (int c = 13; c <= 25; ++c)
        ApplyColumns({{c, nullptr, 0, c == 14 || c == 15 ? 'r' : char(0)}});
    ApplyColumns({{19, u"CUS_ID", 0, 0}});
    FColCusID = 19;
    SetCols(QtyCols, {7, 9, 11});
    return result;
}

QString TQorOrderSummaryReportForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    TfrmQorStockDetailsReportCustomForm::GetSQL(p, AReset, ACheckChange);
    TQorReportVars &vars = ReportVarsOf(p);
    vars.Stock = ebtAccount->CardDetails();
    vars.Objects = ebtObject->CardDetails();
    return GetOrderSummarySQL(vars, FObjectType);
}

void TQorOrderSummaryReportForm::ShowPrintOptions(TfrmReportOptions *ADialog)
{
    TfrmQorStockDetailsReportCustomForm::ShowPrintOptions(ADialog);
    if (TfrmFilterBuilder *filter = StockDetailsPrintFilter(ADialog)) {
        SetChooserCardDetails(filter->cklStock, ebtAccount->CardDetails());
        SetChooserCardDetails(filter->ebtObject, ebtObject->CardDetails());
    }
}

void TQorOrderSummaryReportForm::grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont)
{
    TfrmQorStockDetailsReportCustomForm::grdGetCellColor(ARow, ACol, ASelected, ABrush, AFont);
    PaintBands(ARow, ACol, ASelected, ABrush, {{7, 8, Cream}, {9, 10, MoneyGreen}, {11, 12, PeachPuff}});
}

void TQorOrderSummaryReportForm::DoBeforeEdit(QObject *, TQorQuery *, bool &AAllow, TQorCardDetails &ACardDetails)
{
    AAllow = false;
    TQorCommandInfo command;
    command.COMMAND_ID = FIsReceive ? 223 : 224;
    command.COMMANDTYPE_ID = 1;
    const qint64 item = ACardDetails.ID;
    const qint64 object = grd->CellValue(FColCusID, grd->Row()).toLongLong();
    QPointer<TQorOrderSummaryReportForm> self(this);
    const TProcBeforeShowForm beforeShow = [self, item, object](QWidget *AForm, bool AIsNew) {
        auto *details = qobject_cast<TQorOrdertDetailsReportForm *>(AForm);
        if (!details || !self)
            return;
        if (AIsNew)
            details->DoSetConnectionToCtrls();
        self->CopyConditionsTo(details);
        details->ebtAccount->SQLLookup()->SetID(object);
        details->ebtObject->SQLLookup()->SetID(item);
        // A form made a moment ago has read its rows without the object and item: it reads them
        // again too.
        details->TransCard->DoRefresh();
    };
    if (CommandOpener)
        CommandOpener(command, nullptr, beforeShow);
    else if (frmMain)
        frmMain->DoCommand(command, nullptr, beforeShow);
}

void RegisterStockDetailsGridForms()
{
    RegisterFormClass(&TQorGoodsDetailsAccountingReportForm::staticMetaObject);
    RegisterFormClass(&TQorImportAndExportDetailsReportForm::staticMetaObject);
    RegisterFormClass(&TQorOrdertDetailsReportForm::staticMetaObject);
    RegisterFormClass(&TQorTheVatTutDetailsReportForm::staticMetaObject);
    RegisterFormClass(&TQorOrderSummaryReportForm::staticMetaObject);
}
