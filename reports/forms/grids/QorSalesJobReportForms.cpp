/*
 * Runs six sales and job grids from one form class, each driven by a constant description of its
 * lookups, columns, colours, SQL builder and the details a row opens. Binding types the two
 * lookups and marks the columns; GetSQL then moves the lookups' choices into the filter record
 * through member pointers and calls the builder. Editing a totals row opens a details report with
 * the row's choices in its lookups, while the details grids leave editing to the base. Two of the
 * subclasses add difference totals under the grid, and registration also installs the job chooser
 * of the goods-by-job cross table.
 */
#include "reports/forms/grids/QorSalesJobReportForms.h"

#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorSQLLookup.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "framework/QorTransCard.h"
#include "reports/engine/sales/QorItemJobCrossReport.h"
#include "reports/engine/sales/QorJobReports.h"
#include "reports/forms/QorFilterBuilder.h"
#include "reports/forms/QorReportOptions.h"
#include "reports/engine/sales/QorSaleReports.h"
#include "shell/QorMainForm.h"
#include "util/QorFormat.h"

#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <vector>

// What one of the sales and job grids is made of.
struct TQorSalesJobReportKind
{
    // The descriptions are filled by position, so a field added or moved here shifts the values in
    // all six of them.
    const char16_t *Caption;
    // The table of the rows' IDs: vouchers for the details, cards for the totals.
    TQorCardType RowCardType;
    // One lookup of the filter strip. A null Hint leaves the text of the label beside it as it
    // was.
    struct Lookup
    {
        TQorCardType Type;
        const char16_t *Label, *Hint;
        // The filter of the report's record that the lookup's choice fills.
        TQorCardDetails TQorReportVars::*Field;
    } Account, Object;
    // Money fills CurrCols, Quantities fills QtyCols and Amounts fills FAmountColumns. The sets
    // may overlap: column 8 of the goods-by-job totals is in all three.
    std::vector<int> Money, Amounts, Quantities;
    struct Column
    {
        int Col;
        const char16_t *Caption;
        int Width;
        char Align;
    };
    std::vector<Column> Columns;
    // In each description it lies left of the first amount column, for example 5 against 7 in the
    // sales totals.
    int TotalCaptionCol;
    std::vector<int> Bold;
    // Both ends are included: {8, 9} colours columns 8 and 9, and {7, 7} just column 7.
    struct Band
    {
        int From, To;
        QColor Colour;
    };
    std::vector<Band> Bands;
    // A plain function pointer taking the filter record alone; a builder with a further argument
    // needs a wrapper such as SaleTotalBuilder.
    QString (*Builder)(const TQorReportVars &);
    // The details command a row opens (0: its voucher), its command type, and whether the details
    // take the row's goods and the job of column 14 (else the report's stocks and the row's ID).
    int DetailsCommand, DetailsCommandType;
    bool DetailsByGoodsAndJob;
    // A details form opened from a totals row (command type 5000); whether an administrator may
    // edit in it without the right.
    bool ReachedFromTotals, AdministratorEdits;
    // The columns of the names the details' account and object lookups are given (0: none).
    int AccountNameCol, ObjectNameCol;
    // Columns whose sum means nothing (unit prices): no total under them.
    std::vector<int> Untotalled;
};

namespace {

const QColor SalesJobCornsilk(0xFF, 0xF8, 0xDC), SalesJobGreen(0xC0, 0xDC, 0xC0), SalesJobCream(0xFF, 0xFB, 0xF0);

QString SaleTotalBuilder(const TQorReportVars &AVars)
{
    return GetSaleTotalSQL(AVars, true);
}

QString SaleDetailBuilder(const TQorReportVars &AVars)
{
    return GetSaleDetailSQL(AVars, true);
}

using Vars = TQorReportVars;
using Kind = TQorSalesJobReportKind;

// The last member says where the choice goes. This lookup and JobStocks differ in label and hint
// but fill the same Stock field, which GetSQL also checks for when it sets StockID.
const Kind::Lookup SalesShops{ctStock, u"Cửa hàng:", nullptr, &Vars::Stock};
const Kind::Lookup JobStocks{ctStock, u"Kho/CH:", u"(Tên kho/cửa hàng)", &Vars::Stock};
const Kind::Lookup JobDepartments{ctDepartment, u"Bộ phận:", u"(Tên bộ phận)", &Vars::Dep};
const Kind::Lookup JobsChosen{ctJob, u"Vụ việc/CT:", u"(Tên vụ việc, công trình)", &Vars::Job};

// The voucher columns the job details and the goods-by-job details begin with, then ARest.
std::vector<Kind::Column> JobVoucherColumns(std::initializer_list<Kind::Column> ARest)
{
    // Columns 1 to 8 are taken here, so ARest has to begin at 9, as both callers do.
    std::vector<Kind::Column> columns{{1, u"ID", 0, 0},          {2, u"STT", 60, 'c'},         {3, u"ID_TEM", 0, 'c'},
                                      {4, u"NGÀY CT", 90, 'c'},   {5, u"SỐ CT", 90, 'c'},       {6, u"DIỄN GIẢI", 130, 'l'},
                                      {7, u"ĐỐI TƯỢNG", 130, 'l'}, {8, u"TÊN VỤ VIỆC/CT", 130, 'l'}};
    columns.insert(columns.end(), ARest);
    return columns;
}

// A row opens command 165 with the report's stocks and its own ID. Name columns 0 and 5 leave the
// details' stock label alone and put the goods' name beside the object lookup.
const Kind SaleTotalKind{
    u"TỔNG HỢP DOANH THU",
    ctInventory,
    SalesShops,
    {ctInventoryCat, u"Nhóm hàng:", nullptr, &Vars::InventoryCat},
    {7, 8, 9, 10, 11},
    {7, 8, 9, 10, 11},
    {},
    {{1, u"ID", 0, 0},
     {2, u"STT", 60, 'c'},
     {3, u"NHÓM HH", 140, 'l'},
     {4, u"MÃ HH", 80, 'c'},
     {5, u"TÊN", 160, 'l'},
     {6, u"ĐVT", 70, 'c'},
     {7, u"SLG", 100, 'c'},
     {8, u"DOANH THU", 120, 'r'},
     {9, u"GIÁ VỐN", 120, 'r'},
     {10, u"TRẢ LẠI", 120, 'r'},
     {11, u"LÃI/LỖ", 120, 'r'},
     {12, nullptr, 0, 0},
     {13, nullptr, 0, 0}},
    5,
    {7, 8, 11},
    {},
    SaleTotalBuilder,
    165,
    1,
    false,
    false, false,
    0, 5, {},
};

// The unit prices 9 and 10 are formatted as money but listed as untotalled, since adding up prices
// gives no meaningful figure. Details command 0 leaves opening a row to the base form.
const Kind SaleDetailKind{
    u"CHI TIẾT DOANH THU",
    ctUnknown,
    SalesShops,
    {ctInventory, u"Mặt hàng:", nullptr, &Vars::Inventory},
    {9, 10, 11, 12, 13},
    {8, 9, 10, 11, 12, 13},
    {},
    {{1, u"ID", 0, 0},         {2, u"STT", 60, 'c'},        {3, u"NGÀY", 90, 'l'},      {4, u"SỐ HĐ", 90, 'c'},
     {5, u"MÃ HH", 90, 'c'},    {6, u"TÊN", 140, 'l'},       {7, u"ĐVT", 80, 'c'},       {8, u"SLG", 100, 'c'},
     {9, u"ĐƠN GIÁ", 120, 'r'}, {10, u"Đ. GIÁ VỐN", 120, 'r'}, {11, u"DOANH THU", 120, 'r'}, {12, u"GIÁ VỐN", 120, 0},
     {13, u"LÃI/LỖ", 120, 0},   {14, u"NHÂN VIÊN", 130, 0},  {15, u"KHÁCH HÀNG", 140, 0}, {16, u"CỬA HÀNG", 80, 0},
     {17, u"VỤ VIỆC", 0, 0},    {18, u"LÔ", 0, 0},           {19, u"VỊ TRÍ", 0, 0},      {20, u"XE", 0, 0},
     {21, u"CA", 70, 0},        {22, u"GHI CHÚ", 80, 0},     {23, nullptr, 0, 0},        {24, nullptr, 0, 0},
     {25, nullptr, 0, 0},       {26, nullptr, 0, 0},         {27, nullptr, 0, 0},        {28, nullptr, 0, 0},
     {29, nullptr, 0, 0},       {30, nullptr, 0, 0}},
    6,
    {8, 11, 13},
    {},
    SaleDetailBuilder,
    0,
    0,
    false,
    false, false,
    0, 0, {9, 10},
};

// The row's ID is a job and goes to the object lookup of the details, the stocks to the account
// lookup. JobDetailsKind has its lookups in that same order.
const Kind JobTotalKind{
    u"T.H CHI PHÍ, LỢI NHUẬN VỤ VIỆC/CT",
    ctJob,
    JobStocks,
    JobDepartments,
    {7, 8, 9},
    {7, 8, 9},
    {},
    {{1, u"ID", 0, 0},
     {2, u"STT", 60, 'c'},
     {3, u"ID_TEM", 0, 'c'},
     {4, u"NHÓM VỤ VIỆC", 110, 'l'},
     {5, u"MÃ VỤ VIỆC", 90, 'c'},
     {6, u"TÊN VỤ VIỆC", 170, 'l'},
     {7, u"DOANH THU", 120, 'r'},
     {8, u"CHI PHÍ", 120, 'r'},
     {9, u"LỢI NHUẬN", 120, 'r'},
     {10, u"GHI CHÚ", 80, 'c'},
     {11, nullptr, 0, 0}},
    6,
    {},
    {{7, 7, SalesJobCornsilk}, {8, 8, SalesJobGreen}, {9, 9, SalesJobCream}},
    GetJobTotalSQL,
    242,
    5000,
    false,
    false, false,
    0, 6, {},
};

// The one description where an administrator may edit without holding the right.
const Kind JobDetailsKind{
    u"CHI TIẾT VỤ VIỆC/CT",
    ctUnknown,
    JobStocks,
    JobsChosen,
    {9, 10},
    {9, 10},
    {},
    JobVoucherColumns({{9, u"DOANH THU", 120, 'r'}, {10, u"CHI PHÍ", 120, 'r'}, {11, nullptr, 0, 0}, {12, nullptr, 0, 0}}),
    6,
    {},
    {{9, 9, SalesJobCornsilk}, {10, 10, SalesJobGreen}},
    GetJobDetailsSQL,
    0,
    0,
    false,
    true, true,
    0, 0, {},
};

// A row stands for goods and a job together: its ID is the goods, column 14 the job. Hence the
// details take names from column 6 for the account lookup and column 4 for the object lookup.
const Kind JobWithInventoryTotalKind{
    u"T.H VẬT TƯ/HÀNG HÓA THEO VỤ VIỆC/CT",
    ctInventory,
    JobStocks,
    JobDepartments,
    {8, 9, 10, 11, 12, 13},
    {8, 9, 10, 11, 12, 13},
    {8, 10, 12},
    {{1, u"ID", 0, 0},
     {2, u"STT", 60, 'c'},
     {3, u"ID_TEM", 0, 'c'},
     {4, u"TÊN VỤ VIỆC", 140, 'l'},
     {5, u"MÃ VTHH", 90, 'c'},
     {6, u"TÊN VTHH", 140, 'l'},
     {7, u"ĐVT", 80, 'c'},
     {8, u"SLG XUẤT", 100, 'c'},
     {9, u"G.TRỊ XUẤT", 120, 'r'},
     {10, u"SLG NHẬP LẠI", 100, 'c'},
     {11, u"G.TRỊ NHẬP LẠI", 120, 'r'},
     {12, u"SLG THỰC XUẤT", 100, 'c'},
     {13, u"G.TRỊ THỰC XUẤT", 120, 'r'},
     {14, u"JOB_ID", 0, 0}},
    6,
    {},
    {{8, 9, SalesJobCornsilk}, {10, 11, SalesJobGreen}, {12, 13, SalesJobCream}},
    GetJobWithInventoryTotalSQL,
    243,
    5000,
    true,
    false, false,
    6, 4, {},
};

// Here the account lookup chooses goods, not stocks, so GetSQL leaves StockID as the base filled
// it. DoUpdateCalc relies on issues being in 10 and 11 and returns in 12 and 13.
const Kind JobWithInventoryDetailsKind{
    u"CHI TIẾT XUẤT VT/HH CHO VỤ VIỆC/CT",
    ctUnknown,
    {ctInventory, u"Mã VT/HH:", u"(Tên vật tư, hàng hóa)", &Vars::Inventory},
    JobsChosen,
    {10, 11, 12, 13},
    {10, 11, 12, 13},
    {10, 12},
    JobVoucherColumns({{9, u"TÊN VT/HH", 130, 'l'},
                       {10, u"SLG XUẤT", 100, 'c'},
                       {11, u"G. TRỊ XUẤT", 120, 'r'},
                       {12, u"SLG NHẬP LẠI", 100, 'c'},
                       {13, u"G. TRỊ NHẬP LẠI", 120, 'r'},
                       {14, nullptr, 0, 0}}),
    6,
    {},
    {{10, 11, SalesJobCornsilk}, {12, 13, SalesJobGreen}},
    GetJobWithInventoryDetailsSQL,
    0,
    0,
    false,
    true, false,
    0, 0, {},
};

// At least two decimals, even when the format settings ask for fewer: 0 gives 2, 3 stays 3.
int SalesJobMoneyDecimals()
{
    return qMax(2, FormatSettings().CurrencyDecimals);
}

} // namespace

// ------------------------------------------------------------------------------------------------
// The family


TfrmQorSalesJobReportForm::TfrmQorSalesJobReportForm(const TQorSalesJobReportKind &AKind, QWidget *AParent)
    : TfrmQorFinancialReportDetailCustomForm(AParent), FKind(AKind)
{
    setWindowTitle(QString::fromUtf16(FKind.Caption));
}

bool TfrmQorSalesJobReportForm::DoSetConnectionToCtrls()
{
    // Besides saving work, this keeps the strip's controls from moving another 24 pixels to the
    // right on a second call.
    if (HasInitControls())
        return true;
    // The two arrays run in step: index 0 is the account edit with its lookup, index 1 the object
    // edit.
    const std::pair<TQorEditBtn *, QLabel *> edits[] = {{ebtAccount, lblAccounts}, {ebtObject, lblObjects}};
    const TQorSalesJobReportKind::Lookup *lookups[] = {&FKind.Account, &FKind.Object};
    for (int k = 0; k < 2; ++k) {
        auto [edit, label] = edits[k];
        SetupLookup(edit, lookups[k]->Type, true, false);
        edit->SetLabelCaption(QString::fromUtf16(lookups[k]->Label));
        if (lookups[k]->Hint)
            label->setText(QString::fromUtf16(lookups[k]->Hint));
    }
    // Room on the left for the longer captions ("Vụ việc/CT:", "Nhóm hàng:").
    for (QWidget *w : {static_cast<QWidget *>(ebtAccount), static_cast<QWidget *>(ebtObject), static_cast<QWidget *>(lblAccounts),
                       static_cast<QWidget *>(lblObjects)})
        w->move(w->x() + 24, w->y());
    // The lookups here are stocks, goods and jobs, never accounts that retype the object.
    FAutoChangeCardType = false;
    // Cleared first so that just the description's columns are marked, whatever was set before.
    CurrCols.reset();
    for (int c : FKind.Money)
        CurrCols.set(size_t(c));
    QtyCols.reset();
    for (int c : FKind.Quantities)
        QtyCols.set(size_t(c));
    FAmountColumns = FKind.Amounts;
    FTotalCaptionCol = FKind.TotalCaptionCol;
    grd->SetFloatingFooterVisible(true);
    grd->BoldColumns = QSet<int>(FKind.Bold.begin(), FKind.Bold.end());
    ShowBalanceEdits(false);
    return BindControlsOfFixedKind();
}

void TfrmQorSalesJobReportForm::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    // ctUnknown stands for voucher rows, which live in the invoice header table; other kinds use
    // their card table, as ctJob does for the job totals.
    const QString table = FKind.RowCardType == ctUnknown ? QStringLiteral("tblinvoiceheader")
                                                          : CardTableNames[FKind.RowCardType].toString();
    // The edit right is only widened: a user who holds it keeps it, and an administrator without
    // it gains it where the description allows.
    if (FKind.ReachedFromTotals) {
        // Opened from a totals row; the right to view was asked of this command on the way in.
        ACardDetails.RightDetails.EDIT = ACardDetails.RightDetails.EDIT || (FKind.AdministratorEdits && UserDetails.IsAdmin);
        ACardDetails.RightDetails.HasQueryCmdRights = true;
        ACardDetails.CommandInfo.COMMANDTYPE_ID = 5000;
    }
    // Caption and table go into the record before the base works on it.
    SetReportCardDetails(ACardDetails, QString::fromUtf16(FKind.Caption), table);
    TfrmQorFinancialReportDetailCustomForm::DoGetCardDetails(ACardDetails);
}

int TfrmQorSalesJobReportForm::DoSetupGrid()
{
    // The base goes first, so that the description's captions, widths and alignments are applied
    // last.
    const int result = TfrmQorFinancialReportDetailCustomForm::DoSetupGrid();
    for (const auto &c : FKind.Columns)
        ApplyColumns({{c.Col, c.Caption, c.Width, c.Align}});
    return result;
}

QString TfrmQorSalesJobReportForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    // Called for its work on the filter record; its SQL is dropped. It has to come before the
    // fields are filled below, or it could overwrite them.
    TfrmQorFinancialReportDetailCustomForm::GetSQL(p, AReset, ACheckChange);
    SetBalanceEdit(edtTDNO, TQorDecimal(), SalesJobMoneyDecimals());
    SetBalanceEdit(edtTDCO, TQorDecimal(), SalesJobMoneyDecimals());
    TQorReportVars &vars = ReportVarsOf(p);
    // The member pointers pick the target: the job totals fill Stock and Dep, the job details
    // Stock and Job.
    vars.*(FKind.Account.Field) = ebtAccount->CardDetails();
    vars.*(FKind.Object.Field) = ebtObject->CardDetails();
    // StockID is an int copy of the chosen stock's ID and is set only where the account lookup
    // fills Stock.
    if (FKind.Account.Field == &TQorReportVars::Stock)
        vars.StockID = int(vars.Stock.ID);
    return FKind.Builder(vars);
}

void TfrmQorSalesJobReportForm::grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont)
{
    TfrmQorFinancialReportDetailCustomForm::grdGetCellColor(ARow, ACol, ASelected, ABrush, AFont);
    // Selected cells and rows without data keep the colours the base gave them.
    if (!grd->IsDataRow(ARow) || ASelected)
        return;
    // The first band holding the column wins. Only the background changes; the font colour stays
    // the base's.
    for (const auto &band : FKind.Bands) {
        if (ACol >= band.From && ACol <= band.To) {
            ABrush = band.Colour;
            return;
        }
    }
}

void TfrmQorSalesJobReportForm::DoWriteTotal(TQorDBGrid *Sender, TQorListFieldCalcs &ListFieldCalcs)
{
    // Has to happen before the base call, which would otherwise total these columns too. The list
    // is the caller's own, so the removal outlasts this call.
    ListFieldCalcs.removeIf([this](const TQorFieldCalc &ACalc) {
        return std::find(FKind.Untotalled.begin(), FKind.Untotalled.end(), ACalc.ColIndex) != FKind.Untotalled.end();
    });
    // Dropping the calculation does not clear text already in the footer, so it is blanked here.
    // The grid may be null.
    if (Sender) {
        for (int c : FKind.Untotalled)
            Sender->SetFooterText(c, QString());
    }
    TfrmQorFinancialReportDetailCustomForm::DoWriteTotal(Sender, ListFieldCalcs);
}

void TfrmQorSalesJobReportForm::DoAlignAmountEdits(int)
{
    // The column asked for is ignored: the edits are always placed by column 10 and the one after
    // it.
    TfrmQorFinancialReportDetailCustomForm::DoAlignAmountEdits(10);
}

void TfrmQorSalesJobReportForm::DoBeforeEdit(QObject *ASender, TQorQuery *ARow, bool &AAllow, TQorCardDetails &ACardDetails)
{
    // Without a details command the row is a voucher, and the base opens it.
    if (!FKind.DetailsCommand) {
        TfrmQorFinancialReportDetailCustomForm::DoBeforeEdit(ASender, ARow, AAllow, ACardDetails);
        return;
    }
    // Refused before the row is checked, so a totals row never goes on to the ordinary card edit,
    // even when no data row is current.
    AAllow = false;
    if (!grd->IsDataRow(grd->Row()))
        return;
    // The details take the report's stocks and the row's item or job, or the row's goods and job.
    const qint64 rowID = ACardDetails.ID;
    const bool byGoodsAndJob = FKind.DetailsByGoodsAndJob;
    // Column 14 holds the job ID only in the goods-by-job totals; elsewhere the job stays 0 and is
    // not used.
    const qint64 jobID = byGoodsAndJob ? grd->CellValue(14, grd->Row()).toLongLong() : 0;
    const QString stocks = ebtAccount->SQLLookup()->ListIDs();
    // Column 0 means no name. The empty string it gives makes setFilters leave that label alone.
    auto nameIn = [this](int ACol) { return ACol ? grd->Cells(ACol, grd->Row()) : QString(); };
    const QString accountName = nameIn(FKind.AccountNameCol), objectName = nameIn(FKind.ObjectNameCol);
    // Captures values, not the grid, so the choices stay those of the row the user was on while
    // the details form is opened and set up.
    const auto setFilters = [rowID, byGoodsAndJob, jobID, stocks, accountName,
                             objectName](TfrmQorReportDetailsCustomForm &ADetails, bool) {
        TfrmQorReportDetailsCustomForm *details = &ADetails;
        if (byGoodsAndJob) {
            // For a row with ID 12 and 7 in column 14, the account lookup gets goods 12 and the
            // object lookup job 7.
            details->ebtAccount->SQLLookup()->SetID(rowID);
            details->ebtObject->SQLLookup()->SetID(jobID);
        } else {
            details->ebtAccount->SQLLookup()->SetListIDs(stocks);
            // No stock chosen in the totals means every stock: the details say so as the totals do,
            // not with an empty box.
            if (stocks.isEmpty())
                details->ebtAccount->SetAllowMultiSelect(true);
            // The row's ID is the goods in the sales totals and the job in the job totals.
            details->ebtObject->SQLLookup()->SetID(rowID);
        }
        // Names go in after the lookups are set, so that they replace any text the lookups put
        // there.
        const std::pair<QLabel *, QString> names[] = {{details->lblAccounts, accountName}, {details->lblObjects, objectName}};
        for (const auto &[label, name] : names) {
            if (!name.isEmpty())
                label->setText(name);
        }
        // Taken last, so the tooltips show the final label texts, including a name just written.
        details->ebtAccount->setToolTip(details->lblAccounts->text());
        details->ebtObject->setToolTip(details->lblObjects->text());
    };
    OpenDetailsReport(this, FKind.DetailsCommand, setFilters, FKind.DetailsCommandType);
}

// ------------------------------------------------------------------------------------------------
// The six forms

TQorSaleTotalReportForm::TQorSaleTotalReportForm(QWidget *AParent)
    : TfrmQorSalesJobReportForm(SaleTotalKind, AParent)
{
}

TQorSaleDetailReportForm::TQorSaleDetailReportForm(QWidget *AParent)
    : TfrmQorSalesJobReportForm(SaleDetailKind, AParent)
{
}

TQorJobTotalReportForm::TQorJobTotalReportForm(QWidget *AParent)
    : TfrmQorSalesJobReportForm(JobTotalKind, AParent)
{
}

TQorJobDetailsReportForm::TQorJobDetailsReportForm(QWidget *AParent)
    : TfrmQorSalesJobReportForm(JobDetailsKind, AParent)
{
    // The closing balance edit is reused for the profit, as this report has no balances.
    edtTCNO->SetLabelCaption(QStringLiteral("Lợi nhuận:"));
}

void TQorJobDetailsReportForm::DoUpdateCalc()
{
    TfrmQorSalesJobReportForm::DoUpdateCalc();
    // Binding hides the balance edits, so this one is shown again at each recalculation.
    edtTCNO->show();
    // Sales less costs over the rows shown: 500 and 320 give 180, and a loss comes out negative.
    SetBalanceEdit(edtTCNO, ColumnSum(9) - ColumnSum(10), SalesJobMoneyDecimals());
}

TQorJobWithInventoryTotalReportForm::TQorJobWithInventoryTotalReportForm(QWidget *AParent)
    : TfrmQorSalesJobReportForm(JobWithInventoryTotalKind, AParent)
{
}

TQorJobWithInventoryDetailsReportForm::TQorJobWithInventoryDetailsReportForm(QWidget *AParent)
    : TfrmQorSalesJobReportForm(JobWithInventoryDetailsKind, AParent)
{
    // The two closing edits hold the net issue here, quantity in this one and value in edtTCCO
    // beside it.
    edtTCNO->SetLabelCaption(QStringLiteral("Tổng thực xuất:"));
    edtTCNO->setAlignment(Qt::AlignCenter);
}

void TQorJobWithInventoryDetailsReportForm::DoUpdateCalc()
{
    TfrmQorSalesJobReportForm::DoUpdateCalc();
    edtTCNO->show();
    edtTCCO->show();
    // Issued less returned: 100 out and 15 back give 85. The value below follows the same rule but
    // with money decimals.
    SetBalanceEdit(edtTCNO, ColumnSum(10) - ColumnSum(12), QuantityDecimals);
    SetBalanceEdit(edtTCCO, ColumnSum(11) - ColumnSum(13), SalesJobMoneyDecimals());
}

namespace {

// The goods-by-job cross table asks for its jobs through the job lookup of the report dialog it
// was asked for from.
void ChooseItemJobCrossJobs(TfrmQorForm *AOwner, TQorCardDetails &AJob)
{
    auto *dialog = qobject_cast<TfrmReportOptions *>(AOwner);
    // The cast gives null for a null owner or one that is not the report dialog; AJob is then left
    // unchanged.
    TfrmFilterBuilder *filter = dialog ? dialog->FilterForm() : nullptr;
    if (!filter || !filter->ebtJob)
        return;
    // The result of Execute is not looked at: AJob takes whatever the lookup holds once it
    // returns.
    filter->ebtJob->SQLLookup()->Execute(dialog->window(), QString(), true);
    AJob = filter->ebtJob->CardDetails();
}

} // namespace

void RegisterSalesJobReportForms()
{
    // Through this hook the cross table reaches the dialog's job lookup without knowing the form
    // classes.
    ItemJobCrossJobChooser = ChooseItemJobCrossJobs;
    // Only the six concrete forms are registered; their shared base needs a description that a
    // caller creating forms by class could not supply.
    RegisterFormClass(&TQorSaleTotalReportForm::staticMetaObject);
    RegisterFormClass(&TQorSaleDetailReportForm::staticMetaObject);
    RegisterFormClass(&TQorJobTotalReportForm::staticMetaObject);
    RegisterFormClass(&TQorJobDetailsReportForm::staticMetaObject);
    RegisterFormClass(&TQorJobWithInventoryTotalReportForm::staticMetaObject);
    RegisterFormClass(&TQorJobWithInventoryDetailsReportForm::staticMetaObject);
}
