/*
 * Builds stock detail grids from constant descriptions: a generic form reads its description for
 * lookups, captions, columns, colours and SQL, and small subclasses bind one description each. The
 * command in the card details decides whether a form shows receipts or issues, and that side then
 * picks one half of each pair. Control setup must come before grid setup and SQL building, since
 * both use the side it stores. GetSQL copies the lookups' choices into the report variables and
 * hands them to the description's builder. The goods details build their SQL around an opening
 * balance instead, and a row of the order summary opens the order lines.
 */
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

#include <algorithm>
#include <tuple>
#include <vector>

// What one of the stock detail grids is made of. A form opened for an issue command takes the
// issue side of each pair (caption, lookup, column caption, colour); null there keeps the receipt's.
struct TQorStockDetailGridKind
{
    // A null IssueCaption keeps the receipt caption for both sides.
    const char16_t *Caption, *IssueCaption;
    // Handed to SetReportCardDetails beside the caption; unlike the caption it has no issue side.
    const char16_t *Table;
    // The form is for issues when opened for one of IssueCommands, or, with a ReceiveCommand, for
    // any other command than that one.
    int ReceiveCommand;
    // Read only when ReceiveCommand is 0. If this is empty as well, no command can match and the
    // form is always for receipts, as the goods details are.
    std::vector<int> IssueCommands;
    struct Lookup
    {
        // Both types must be given: IssueType has no fallback to Type, so a lookup that is the
        // same for both sides names its type twice.
        TQorCardType Type, IssueType;
        // A null Label leaves the edit's label alone, and IssueLabel is then not looked at. Hint
        // is one text for both sides.
        const char16_t *Label, *IssueLabel, *Hint;
        // The filter of the report's record that the lookup's choice fills, and its ID (if any).
        TQorCardDetails TQorReportVars::*Field;
        // Null where the card details are enough, as for the object of the receipt and issue
        // lines; GetSQL then writes no ID.
        int TQorReportVars::*IdField;
        // The chooser of the print dialog's filter that is handed the lookup's choice (if any).
        QWidget *(*PrintFilter)(TfrmFilterBuilder &);
    } Account, Object;
    // The money, amount, quantity and bold columns, the footer's "CỘNG:" column, and whether the
    // balances brought forward and closing show under the grid.
    struct TFigures
    {
        // Numbers are grid columns, counted from 1 as in Columns. Money goes to CurrCols, Amounts
        // to FAmountColumns and Quantities to QtyCols. The sets may overlap: column 12 of the
        // receipt and issue lines is in all four.
        std::vector<int> Money, Amounts, Quantities, Bold;
        int TotalCaptionCol;
        bool Balances;
    } Figures;
    // Columns 1..HiddenUpTo are hidden and centred before Columns apply.
    int HiddenUpTo;
    struct Column
    {
        int Col;
        const char16_t *Caption;
        int Width;
        char Align;
        // Last and defaulted, so that a column with the same caption for both sides can leave it
        // out.
        const char16_t *IssueCaption = nullptr;
    };
    std::vector<Column> Columns;
    struct Band
    {
        // Both ends belong to the band, so a single column repeats its number, as {12, 12} in the
        // order lines.
        int From, To;
        // Null: money green for receipts, wheat for issues.
        const QColor *Colour;
    };
    // The colours are held by address because they are defined in another source file, and may not
    // be constructed yet when these descriptions are. They are read only when a cell is painted.
    std::vector<Band> Bands;
    // The rows' SQL from the filters; null when the form builds it itself.
    QString (*Builder)(const TQorReportVars &, bool AIsReceive);
};

namespace {

using TStockDetailGridKind = TQorStockDetailGridKind;

// These three return the widget type the choosers have in common, so that one type of function
// pointer fits them all.
QWidget *StockDetailPrintInventory(TfrmFilterBuilder &AFilter) { return AFilter.ebtInventory; }
QWidget *StockDetailPrintStocks(TfrmFilterBuilder &AFilter) { return AFilter.cklStock; }
QWidget *StockDetailPrintObject(TfrmFilterBuilder &AFilter) { return AFilter.ebtObject; }

// Copied into the receipt and issue lines and the card below, so it has to stand above them:
// objects of one source file are constructed in the order they are written.
const TStockDetailGridKind::Lookup StockDetailStockLookup{ctStock, ctStock, u"Kho: ", nullptr, nullptr,
                                                          &TQorReportVars::Stock, &TQorReportVars::StockID,
                                                          StockDetailPrintStocks};

// The receipt and issue lines and the materials card: quantity, price, amount and a last money
// column.
const TStockDetailGridKind::TFigures StockDetailLineFigures{{12, 14, 15}, {12, 13, 14, 15}, {12}, {12, 14}, 6, false};

// With neither a receive command nor issue commands the side is always receipts. Receipts, issues
// and balances stand side by side here instead, in columns 9 to 14, each as a quantity and an
// amount. Builder is null because the SQL takes in the opening balance, which the form has to read
// first.
const TStockDetailGridKind StockDetailGoodsKind{
    .Caption = u"SỔ CHI TIẾT VLSPHH",
    .IssueCaption = nullptr,
    .Table = u"tblinvoiceheader",
    .ReceiveCommand = 0,
    .IssueCommands = {},
    .Account = {ctAccount, ctAccount, nullptr, nullptr, nullptr, &TQorReportVars::Account, nullptr, nullptr},
    .Object = {ctInventory, ctInventory, nullptr, nullptr, nullptr, &TQorReportVars::Inventory,
               &TQorReportVars::InventoryID, StockDetailPrintInventory},
    .Figures = {{9, 10, 11, 12}, {8, 9, 10, 11, 12, 13, 14}, {9, 11, 13}, {}, 6, true},
    .HiddenUpTo = 0,
    .Columns = {{1, u"ID", -1, 0},         {2, u"STT", 60, 'c'},       {3, u"NGÀY GHI", 80, 'c'},
                {4, u"SỐ CT", 80, 'c'},     {5, u"NGÀY HĐ", 80, 'c'},   {6, u"DIỄN GIẢI", 120, 'l'},
                {7, u"TKĐƯ", 80, 'c'},      {8, u"ĐƠN GIÁ", 120, 'r'},  {9, u"N: SLG", 90, 'c'},
                {10, u"N: T.TIỀN", 120, 'r'}, {11, u"X: SLG", 90, 'c'}, {12, u"X: T.TIỀN", 120, 'r'},
                {13, u"T: SLG", 90, 'c'},   {14, u"T: T.TIỀN", 120, 'r'}, {15, u"GHI CHÚ", -1, 0},
                {16, u"TRANSTYPE_ID", 0, 0}, {17, u"STOCKRECEIVE_ID", 0, 0}},
    .Bands = {{9, 10, &TfrmQorStockDetailsReportCustomForm::MoneyGreen},
              {11, 12, &TfrmQorStockDetailsReportCustomForm::Wheat},
              {13, 14, &TfrmQorStockDetailsReportCustomForm::Cream}},
    .Builder = nullptr,
};

// This kind lists its issue commands, so a command missing from the list counts as a receipt.
// Columns 12 to 14 change colour with the side, while the goods in columns 9 and 10 keep theirs.
const TStockDetailGridKind StockDetailLinesKind{
    .Caption = u"CHI TIẾT HÀNG NHẬP",
    .IssueCaption = u"CHI TIẾT HÀNG XUẤT",
    .Table = u"tblinvoiceheader",
    .ReceiveCommand = 0,
    .IssueCommands = {156, 159},
    .Account = StockDetailStockLookup,
    .Object = {ctSupplier, ctCustomer, nullptr, nullptr, nullptr, &TQorReportVars::Objects, nullptr,
               StockDetailPrintObject},
    .Figures = StockDetailLineFigures,
    .HiddenUpTo = 33,
    .Columns = {{1, u"ID", -1, 0},           {2, u"STT", 60, 0},          {3, u"ID1", -1, 0},
                {4, u"SỐ CT", 80, 0},         {5, u"NGÀY CT", 90, 0},      {6, u"DIỄN GIẢI", 150, 'l'},
                {7, u"ĐỐI TƯỢNG", 120, 'l'},  {8, u"ĐỊA CHỈ", -1, 'l'},    {9, u"MÃ HH", 90, 0},
                {10, u"TÊN HÀNG", 120, 'l'},  {11, u"ĐVT", 90, 0},         {12, u"SLG", 90, 0},
                {13, u"Đ. GIÁ", 120, 'r'},    {14, u"T. TIỀN", 120, 'r'},  {15, u"TẠM ỨNG", 100, 'r'},
                {16, u"KHO", 90, 0},          {17, u"VỊ TRÍ", -1, 0},      {18, u"LÔ", -1, 0},
                {19, u"MÃ VV", -1, 0},        {20, u"TÊN VV", 90, 0},      {21, u"MÃ XE", -1, 0},
                {22, u"TÊN XE", -1, 0},       {23, u"MÃ ĐTCF", -1, 0},     {24, u"TÊN ĐTCF", -1, 0},
                {25, u"MÃ BP", -1, 0},        {26, u"TÊN BP", -1, 0},      {27, u"GHI CHÚ", 90, 0},
                {28, u"NGÀY N/X", -1, 0},     {29, u"TÊN NV", 90, 0},      {30, u"CA", -1, 0},
                {31, u"TỒN TỐI THIỂU", -1, 0}, {32, u"TRANSTYPE_ID", -1, 0}, {33, u"STOCKRECEIVE_ID", -1, 0}},
    .Bands = {{12, 14, nullptr}, {9, 10, &TfrmQorStockDetailsReportCustomForm::PeachPuff}},
    .Builder = [](const TQorReportVars &AVars, bool AIsReceive) {
        return GetImportAndExportDetailsSQL(AVars, AIsReceive, 0, true, true);
    },
};

// The account lookup holds the supplier or customer and the object lookup the goods.
// TQorOrderSummaryReportForm::DoBeforeEdit relies on these places when it fills this form, so the
// two must change together. Columns ends at 31 and HiddenUpTo goes one further, which leaves
// column 32 hidden.
const TStockDetailGridKind StockDetailOrderLinesKind{
    .Caption = u"CHI TIẾT LỆNH NHẬP",
    .IssueCaption = u"CHI TIẾT LỆNH XUẤT",
    .Table = u"tblorderheader",
    .ReceiveCommand = 223,
    .IssueCommands = {},
    .Account = {ctSupplier, ctCustomer, u"Người bán: ", u"Người mua: ", u"(Tên đối tượng)",
                &TQorReportVars::Objects, nullptr, StockDetailPrintObject},
    .Object = {ctInventory, ctInventory, u"Mã VT/HH: ", nullptr, nullptr, &TQorReportVars::Inventory, nullptr,
               StockDetailPrintInventory},
    .Figures = {{12, 13, 15, 16}, {12, 13, 14, 16}, {12, 13, 30}, {12, 13}, 6, false},
    .HiddenUpTo = 32,
    .Columns = {{1, u"ID", -1, 0},           {2, u"STT", 60, 0},          {3, u"ID_TEMP", -1, 0},
                {4, u"NGÀY CT", 90, 0},       {5, u"SỐ CT", 90, 0},        {6, u"DIỄN GIẢI", 140, 'l'},
                {7, u"ĐỐI TƯỢNG", 150, 'l'},  {8, u"ĐỊA CHỈ", -1, 'l'},    {9, u"MÃ HH", 90, 0},
                {10, u"TÊN HÀNG", 120, 'l'},  {11, u"ĐVT", 90, 0},         {12, u"SLG ĐẶT", 90, 0},
                {13, u"ĐÃ NHẬP", 90, 0, u"ĐÃ XUẤT"},                      {14, u"Đ. GIÁ", 120, 'r'},
                {15, u"T. TIỀN", 120, 'r'},   {16, u"TẠM ỨNG", -1, 'r'},   {17, u"KHO", 90, 0},
                {18, u"VỊ TRÍ", -1, 0},       {19, u"MÃ VV", 70, 0},       {20, u"TÊN VV", -1, 0},
                {21, u"MÃ XE", -1, 0},        {22, u"TÊN XE", -1, 0},      {23, u"MÃ ĐTCF", 70, 0},
                {24, u"TÊN ĐTCF", -1, 0},     {25, u"MÃ BP", -1, 0},       {26, u"TÊN BP", 90, 0},
                {27, u"GHI CHÚ", 90, 'l'},    {28, u"TÊN NV", -1, 0},      {29, u"CA", -1, 0},
                {30, u"TỒN TỐI THIỂU", -1, 0}, {31, u"TRANSTYPE_ID", -1, 0}},
    .Bands = {{13, 15, nullptr}, {12, 12, &TfrmQorStockDetailsReportCustomForm::PeachPuff}},
    .Builder = [](const TQorReportVars &AVars, bool) { return GetOrderDetailsSQL(AVars, 0, true); },
};

// Shares its figures with the receipt and issue lines, so both must keep quantity, price, amount
// and the last money column at 12 to 15. Columns ends at 30; columns 31 to 35 are hidden through
// HiddenUpTo alone.
const TStockDetailGridKind StockDetailCardKind{
    .Caption = u"THẺ NHẬP VẬT TƯ/HÀNG HÓA",
    .IssueCaption = u"THẺ XUẤT VẬT TƯ/HÀNG HÓA",
    .Table = u"tblinvoiceheader",
    .ReceiveCommand = 213,
    .IssueCommands = {},
    .Account = StockDetailStockLookup,
    // The goods chosen beside the stocks narrow the card as well.
    .Object = {ctInventory, ctInventory, nullptr, nullptr, nullptr, &TQorReportVars::Inventory,
               &TQorReportVars::InventoryID, nullptr},
    .Figures = StockDetailLineFigures,
    .HiddenUpTo = 35,
    .Columns = {{1, u"ID", -1, 0},           {2, u"STT", 60, 0},          {3, u"ID_TEMP", -1, 0},
                {4, u"NGÀY CT", 90, 0},       {5, u"SỐ CT", 90, 0},        {6, u"DIỄN GIẢI", 140, 'l'},
                {7, u"ĐỐI TƯỢNG", 150, 'l'},  {8, u"ĐỊA CHỈ", -1, 'l'},    {9, u"MÃ HH", 90, 0},
                {10, u"TÊN HÀNG", 120, 'l'},  {11, u"ĐVT", 90, 0},         {12, u"SLG", 90, 0},
                {13, u"Đ. GIÁ", 90, 0},       {14, u"T. TIỀN", 120, 'r'},  {15, u"TIỀN THUẾ", 120, 'r'},
                {16, u"KHO", 90, 0},          {17, u"VỊ TRÍ", -1, 0},      {18, u"LÔ", -1, 0},
                {19, u"MÃ VV", 70, 0},        {20, u"TÊN VV", -1, 0},      {21, u"MÃ XE", -1, 0},
                {22, u"TÊN XE", -1, 0},       {23, u"MÃ ĐTCF", 70, 0},     {24, u"TÊN ĐTCF", -1, 0},
                {25, u"MÃ BP", -1, 0},        {26, u"TÊN BP", 90, 'l'},    {27, u"GHI CHÚ", 90, 0},
                {28, u"TÊN NV", 90, 0},       {29, u"TEL", -1, 0},         {30, u"TRANSTYPE_ID", -1, 0}},
    .Bands = {{12, 15, nullptr}},
    .Builder = [](const TQorReportVars &AVars, bool AIsReceive) { return GetTheVatTutDetailsSQL(AVars, AIsReceive); },
};

// Ordered, delivered and outstanding figures sit in pairs in columns 7 to 12, quantity first and
// value second. HiddenUpTo is 0 because each column has an entry of its own. Column 19 has two,
// and as entries apply in order the CUS_ID one comes last. DoBeforeEdit reads the row's object
// from that column, so a change in the order of the SQL's fields must be followed in ColCusID.
const TStockDetailGridKind StockDetailOrderSummaryKind{
    .Caption = u"TỔNG HỢP LỆNH NHẬP HÀNG",
    .IssueCaption = u"TỔNG HỢP LỆNH XUẤT HÀNG",
    .Table = u"tblinvoiceheader",
    .ReceiveCommand = 225,
    .IssueCommands = {},
    .Account = {ctStock, ctStock, u"Kho: ", nullptr, u"Tên kho", &TQorReportVars::Stock, nullptr,
                StockDetailPrintStocks},
    .Object = {ctSupplier, ctCustomer, u"Người bán:", u"Người mua:", nullptr, &TQorReportVars::Objects, nullptr,
               StockDetailPrintObject},
    .Figures = {{7, 8, 9, 10, 11, 12}, {7, 8, 9, 10, 11, 12}, {7, 9, 11}, {7, 9, 11}, 5, false},
    .HiddenUpTo = 0,
    .Columns = {{1, u"ID", -1, 0},
                {2, u"STT", 60, 'c'},
                {3, u"TÊN NHÀ CUNG CẤP", 140, 'l', u"TÊN KHÁCH HÀNG"},
                {4, u"MÃ HH", 90, 'c'},
                {5, u"TÊN HÀNG", 140, 'l'},
                {6, u"ĐVT", 80, 'c'},
                {7, u"SLG ĐẶT", 100, 'c'},
                {8, u"G.TRỊ ĐẶT", 0, 'r'},
                // Wide enough for their captions.
                {9, u"SLG THỰC NHẬP", 120, 'c', u"SLG THỰC XUẤT"},
                {10, u"G.TRỊ THỰC NHẬP", 0, 'r', u"G.TRỊ THỰC XUẤT"},
                {11, u"SLG CHƯA NHẬP", 120, 'c', u"SLG CHƯA XUẤT"},
                {12, u"G.TRỊ CHƯA NHẬP", 0, 'r', u"G.TRỊ CHƯA XUẤT"},
                {13, nullptr, 0, 0},
                {14, nullptr, 0, 'r'},
                {15, nullptr, 0, 'r'},
                {16, nullptr, 0, 0},
                {17, nullptr, 0, 0},
                {18, nullptr, 0, 0},
                {19, nullptr, 0, 0},
                {20, nullptr, 0, 0},
                {21, nullptr, 0, 0},
                {22, nullptr, 0, 0},
                {23, nullptr, 0, 0},
                {24, nullptr, 0, 0},
                {25, nullptr, 0, 0},
                {TQorOrderSummaryReportForm::ColCusID, u"CUS_ID", 0, 0}},
    .Bands = {{7, 8, &TfrmQorStockDetailsReportCustomForm::Cream},
              {9, 10, &TfrmQorStockDetailsReportCustomForm::MoneyGreen},
              {11, 12, &TfrmQorStockDetailsReportCustomForm::PeachPuff}},
    .Builder = [](const TQorReportVars &AVars, bool AIsReceive) {
        // GetOrderSummarySQL takes an order type rather than the side: receipts ask for
        // otSupplier, issues for otCustomer.
        return GetOrderSummarySQL(AVars, AIsReceive ? otSupplier : otCustomer);
    },
};

// A receive command, where there is one, decides alone: with 223, command 223 means receipts and
// 224 issues. Otherwise the issue list decides: with {156, 159}, command 156 is found and means
// issues, 105 is not found and means receipts. An unknown command therefore gives issues in the
// first case and receipts in the second.
bool StockDetailGridIsReceive(const TStockDetailGridKind &AKind, const TQorCardDetails &ACardDetails)
{
    const int command = ACardDetails.CommandInfo.COMMAND_ID;
    if (AKind.ReceiveCommand)
        return command == AKind.ReceiveCommand;
    return std::find(AKind.IssueCommands.begin(), AKind.IssueCommands.end(), command) == AKind.IssueCommands.end();
}

// The side of a pair for receipts or issues; an issue side left null keeps the receipt's.
const char16_t *StockDetailGridSide(bool AIsReceive, const char16_t *AReceive, const char16_t *AIssue)
{
    // Reads as (receipts or no issue side), so the result is null only when the receipt's side is
    // null itself.
    return AIsReceive || !AIssue ? AReceive : AIssue;
}

// The side is a parameter because DoGetCardDetails works it out from the details it is given, not
// from the form's stored one.
QString StockDetailGridCaption(const TStockDetailGridKind &AKind, bool AIsReceive)
{
    return QString::fromUtf16(StockDetailGridSide(AIsReceive, AKind.Caption, AKind.IssueCaption));
}

void StockDetailGridSetCols(TCols &ACols, const std::vector<int> &AColumns)
{
    // Cleared first, so that columns set earlier do not stay beside the new ones.
    ACols.reset();
    for (int c : AColumns)
        ACols.set(size_t(c));
}

} // namespace

// ------------------------------------------------------------------------------------------------
// The mechanism

TfrmQorStockDetailGridForm::TfrmQorStockDetailGridForm(const TQorStockDetailGridKind &AKind, QWidget *AParent)
    : TfrmQorStockDetailsReportCustomForm(AParent), FKind(AKind)
{
    // The side is not known yet, so the receipt caption stands until DoSetConnectionToCtrls
    // replaces it. FKind is only a reference: a description has to outlive its forms, as the
    // constants above do.
    setWindowTitle(QString::fromUtf16(FKind.Caption));
}

// The side and the title are renewed on each call, the rest only while HasInitControls is false.
// FIsReceive has to be set before the lookups, which take their card type and label from it; the
// columns, the SQL and the cell colours read it later.
bool TfrmQorStockDetailGridForm::DoSetConnectionToCtrls()
{
    FIsReceive = StockDetailGridIsReceive(FKind, CardDetails());
    setWindowTitle(StockDetailGridCaption(FKind, FIsReceive));
    if (HasInitControls())
        return true;
    // Account lookups list their cards with columns; the object beside them is a plain list.
    const std::tuple<TQorEditBtn *, QLabel *, bool, const TQorStockDetailGridKind::Lookup *> lookups[] = {
        {ebtAccount, lblAccounts, true, &FKind.Account}, {ebtObject, lblObjects, false, &FKind.Object}};
    // For order lines opened for issues, the account edit gets ctCustomer, the label "Người mua: "
    // and its hint. The object edit gets ctInventory and, having no issue label, keeps "Mã VT/HH:
    // ".
    for (const auto &[edit, hint, cardColumns, lookup] : lookups) {
        SetupLookup(edit, FIsReceive ? lookup->Type : lookup->IssueType, true, cardColumns);
        if (lookup->Label)
            edit->SetLabelCaption(QString::fromUtf16(StockDetailGridSide(FIsReceive, lookup->Label, lookup->IssueLabel)));
        if (lookup->Hint)
            hint->setText(QString::fromUtf16(lookup->Hint));
    }
    grd->SetFloatingFooterVisible(true);
    StockDetailGridSetCols(CurrCols, FKind.Figures.Money);
    FAmountColumns = FKind.Figures.Amounts;
    // With no bold columns described, as for the goods details, the grid keeps its own setting.
    if (!FKind.Figures.Bold.empty())
        grd->BoldColumns = QSet<int>(FKind.Figures.Bold.begin(), FKind.Figures.Bold.end());
    FTotalCaptionCol = FKind.Figures.TotalCaptionCol;
    // Of these kinds only the goods details show the balances. The closing quantity is centred
    // there like the quantity columns of the grid.
    if (FKind.Figures.Balances)
        edtTCNO->setAlignment(Qt::AlignHCenter);
    else
        ShowBalanceEdits(false);
    // The base setup comes last here, after the lookups and column sets are in place, and its
    // result is returned.
    return TfrmQorStockDetailsReportCustomForm::DoSetConnectionToCtrls();
}

void TfrmQorStockDetailGridForm::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    // The side is taken from the details passed in and not from FIsReceive, so the caption does
    // not depend on DoSetConnectionToCtrls having run.
    SetReportCardDetails(ACardDetails, StockDetailGridCaption(FKind, StockDetailGridIsReceive(FKind, ACardDetails)),
                         QString::fromUtf16(FKind.Table));
    TfrmQorStockDetailsReportCustomForm::DoGetCardDetails(ACardDetails);
}

int TfrmQorStockDetailGridForm::DoSetupGrid()
{
    const int result = TfrmQorStockDetailsReportCustomForm::DoSetupGrid();
    // The blanket hiding has to come before the described columns; the other way round it would
    // hide those as well.
    for (int c = 1; c <= FKind.HiddenUpTo; ++c)
        ApplyColumns({{c, nullptr, 0, 'c'}});
    // Column 13 of the order lines reads "ĐÃ NHẬP" for receipts and "ĐÃ XUẤT" for issues; column
    // 12 has no issue caption and reads "SLG ĐẶT" for both.
    for (const auto &c : FKind.Columns)
        ApplyColumns({{c.Col, StockDetailGridSide(FIsReceive, c.Caption, c.IssueCaption), c.Width, c.Align}});
    StockDetailGridSetCols(QtyCols, FKind.Figures.Quantities);
    return result;
}

// Fills the report variables from the two edits and returns the builder's SQL. Without a builder
// the result is empty, and the form's own override must supply the SQL, using the variables filled
// here.
QString TfrmQorStockDetailGridForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    // Called for its effect on the filter; the text it returns is dropped.
    TfrmQorStockDetailsReportCustomForm::GetSQL(p, AReset, ACheckChange);
    TQorReportVars &vars = ReportVarsOf(p);
    const std::pair<TQorEditBtn *, const TQorStockDetailGridKind::Lookup *> lookups[] = {{ebtAccount, &FKind.Account},
                                                                                          {ebtObject, &FKind.Object}};
    for (const auto &[edit, lookup] : lookups) {
        // The member pointer names the variable to fill, so the same edit sets Stock in one form
        // and Objects in another.
        TQorCardDetails &field = vars.*(lookup->Field);
        field = edit->CardDetails();
        // The ID is read from the details just stored, so the two agree.
        if (lookup->IdField)
            vars.*(lookup->IdField) = int(field.ID);
    }
    return FKind.Builder ? FKind.Builder(vars, FIsReceive) : QString();
}

// Carries the grid's current choices into the print dialog, so that printing starts from the same
// filters.
void TfrmQorStockDetailGridForm::ShowPrintOptions(TfrmReportOptions *ADialog)
{
    TfrmQorStockDetailsReportCustomForm::ShowPrintOptions(ADialog);
    // Without a dialog, or with one that has no filter form, only the base class's part is done.
    TfrmFilterBuilder *filter = ADialog ? ADialog->FilterForm() : nullptr;
    if (!filter)
        return;
    const std::pair<TQorEditBtn *, const TQorStockDetailGridKind::Lookup *> lookups[] = {{ebtAccount, &FKind.Account},
                                                                                          {ebtObject, &FKind.Object}};
    for (const auto &[edit, lookup] : lookups) {
        // A lookup without a chooser, such as the account of the goods details, is left out.
        if (lookup->PrintFilter)
            SetChooserCardDetails(lookup->PrintFilter(*filter), edit->CardDetails());
    }
}

void TfrmQorStockDetailGridForm::grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont)
{
    TfrmQorStockDetailsReportCustomForm::grdGetCellColor(ARow, ACol, ASelected, ABrush, AFont);
    // Selected rows and rows without data keep the colours the base class gave.
    if (!grd->IsDataRow(ARow) || ASelected)
        return;
    // The first band that holds the column wins. Column 13 of the receipt and issue lines falls in
    // 12 to 14, whose colour is null, so it turns green for receipts and wheat for issues. Column
    // 15 is in no band and keeps the base colour.
    for (const auto &band : FKind.Bands) {
        if (ACol >= band.From && ACol <= band.To) {
            ABrush = band.Colour ? *band.Colour : FIsReceive ? MoneyGreen : Wheat;
            return;
        }
    }
}

// ------------------------------------------------------------------------------------------------
// Goods details through their inventory accounts, with balances brought forward and closing

TQorGoodsDetailsAccountingReportForm::TQorGoodsDetailsAccountingReportForm(QWidget *AParent)
    : TfrmQorStockDetailGridForm(StockDetailGoodsKind, AParent)
{
}

QString TQorGoodsDetailsAccountingReportForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    // Needed for the variables it fills; its text is empty, as this kind has no builder.
    TfrmQorStockDetailGridForm::GetSQL(p, AReset, ACheckChange);
    const TQorReportVars &vars = ReportVarsOf(p);
    // With ACheckChange set the opening query is not run, and the figures from the last reading go
    // into the SQL below.
    if (!ACheckChange)
        ReadOpeningBalance(GetGoodsDetailsAccountingSQL(vars, true));
    // The opening quantity and value become part of the text, so they have to be read before it is
    // built.
    return GetGoodsDetailsAccountingSQL(vars, false, OpeningQty.ToString(), OpeningValue.ToString());
}

void TQorGoodsDetailsAccountingReportForm::DoUpdateCalc()
{
    TfrmQorStockDetailGridForm::DoUpdateCalc();
    // Columns 9 and 10 are the receipts' quantity and amount, 11 and 12 the issues'. An opening
    // quantity of 10 with 5 received and 3 issued closes at 12.
    WriteClosingBalance(9, 10, 11, 12);
}

void TQorGoodsDetailsAccountingReportForm::DoAlignAmountEdits(int)
{
    // The column asked for is ignored: 13 is the first of the two balance columns, quantity and
    // then amount.
    TfrmQorStockDetailGridForm::DoAlignAmountEdits(13);
}

// ------------------------------------------------------------------------------------------------
// The lines, order lines and materials card

TQorImportAndExportDetailsReportForm::TQorImportAndExportDetailsReportForm(QWidget *AParent)
    : TfrmQorStockDetailGridForm(StockDetailLinesKind, AParent)
{
}

TQorOrdertDetailsReportForm::TQorOrdertDetailsReportForm(QWidget *AParent)
    : TfrmQorStockDetailGridForm(StockDetailOrderLinesKind, AParent)
{
}

TQorTheVatTutDetailsReportForm::TQorTheVatTutDetailsReportForm(QWidget *AParent)
    : TfrmQorStockDetailGridForm(StockDetailCardKind, AParent)
{
}

// ------------------------------------------------------------------------------------------------
// Orders per object and goods item


TQorOrderSummaryReportForm::TQorOrderSummaryReportForm(QWidget *AParent)
    : TfrmQorStockDetailGridForm(StockDetailOrderSummaryKind, AParent)
{
}

// Opens the order lines for the current row instead of editing it. The goods item comes from the
// card details and the supplier or customer from the row's ColCusID cell.
void TQorOrderSummaryReportForm::DoBeforeEdit(QObject *, TQorQuery *, bool &AAllow, TQorCardDetails &ACardDetails)
{
    AAllow = false;
    const qint64 item = ACardDetails.ID;
    const qint64 object = grd->CellValue(ColCusID, grd->Row()).toLongLong();
    // The details form follows the side of the summary: 223 for receipts, 224 for issues. Both IDs
    // are captured by value, so filling the form does not go back to the grid.
    OpenDetailsReport(this, FIsReceive ? 223 : 224, [item, object](TfrmQorReportDetailsCustomForm &ADetails, bool) {
        // The names cross over here: in the order lines ebtAccount is the supplier or customer and
        // ebtObject the goods.
        ADetails.ebtAccount->SQLLookup()->SetID(object);
        ADetails.ebtObject->SQLLookup()->SetID(item);
    });
}

void RegisterStockDetailsGridForms()
{
    // Only the concrete forms are registered; the generic form cannot be made from a parent alone,
    // as its constructor needs a description.
    RegisterFormClass(&TQorGoodsDetailsAccountingReportForm::staticMetaObject);
    RegisterFormClass(&TQorImportAndExportDetailsReportForm::staticMetaObject);
    RegisterFormClass(&TQorOrdertDetailsReportForm::staticMetaObject);
    RegisterFormClass(&TQorTheVatTutDetailsReportForm::staticMetaObject);
    RegisterFormClass(&TQorOrderSummaryReportForm::staticMetaObject);
}
