/*
 * Puts lookups, SQL, column layout, colours and drill-down for the totals grids on top of a shared
 * detail report form. For the object and sales totals, the command number picks a row of a static
 * table that gives the card kind, captions and the detail command. Each GetSQL calls the base
 * version for what it does to the report variables in the filter record, drops the text it returns
 * and builds its own statement from those variables. The edit button is routed to DoBeforeEdit,
 * which opens a detail report and puts the row's ID into that report's lookups. Column numbers are
 * repeated in the money columns, captions, bold rules and colour bands, so they have to change
 * together.
 */
#include "reports/forms/grids/QorFinancialTotalReports.h"

#include "controls/QorEditBtn.h"
#include "controls/QorSQLLookup.h"
#include "db/QorDBUtils.h"
#include "framework/QorTransCard.h"
#include "platform/grid/DataGrid.h"
#include "reports/engine/sales/QorObjectBalanceReports.h"
#include "reports/engine/sales/QorProfitAndLoss.h"
#include "reports/engine/sales/QorSalesGroupSql.h"
#include "reports/forms/QorFilterBuilder.h"
#include "shell/QorMainForm.h"
#include "util/QorFormat.h"

#include <QLabel>
#include <QPointer>
#include <QTabWidget>

#include <map>
#include <memory>

namespace {

// Backgrounds for the grdGetCellColor overrides below. A selected row gets neither of them, so the
// selection stays visible.
const QColor kTotalsGreen(0xC0, 0xDC, 0xC0);
const QColor kTotalsCream(0xFF, 0xFB, 0xF0);

// The row's ID, 0 on a row without one (a statement group's heading).
qint64 TotalsRowID(const TQorCardDetails &ARow)
{
    // Negative IDs become 0 as well, so callers have a single value to test for a row that has no
    // object.
    return ARow.ID > 0 ? ARow.ID : 0;
}

// Commands of the object balances: the object kind, list caption and the liabilities details
// that a row opens, with the caption of that tab.
struct TObjectTotalsKind
{
    int command;
    TQorCardType type;
    const char16_t *caption;
    int details;
    const char16_t *tab;
};

// An entry ties one totals command to its details command: 174 lists customers, and a row of it
// opens 183. A new object kind needs its entry here, or ObjectTotalsKindOf returns null for its
// command.
const TObjectTotalsKind kObjectTotalsKinds[] = {
    {174, ctCustomer, u"TỔNG HỢP C.NỢ KHÁCH HÀNG", 183, u"C.NỢ PHẢI THU"},
    {175, ctSupplier, u"TỔNG HỢP C. NỢ PHẢI TRẢ", 184, u"C.NỢ PHẢI TRẢ/ĐẠI LÝ"},
    {176, ctEmployee, u"TỔNG HỢP C.NỢ NHÂN VIÊN", 185, u"C.NỢ TẠM ỨNG"},
};

const TObjectTotalsKind *ObjectTotalsKindOf(int ACommand)
{
    for (const TObjectTotalsKind &k : kObjectTotalsKinds)
        if (k.command == ACommand)
            return &k;
    // Null is a normal answer: the callers then keep the card type and window title they have and
    // open details command 148.
    return nullptr;
}

// Commands of the grouped sales totals: the card kind, caption and labels, and the grouped
// details a row opens with the caption of that tab.
struct TSalesTotalsKind
{
    int command;
    TQorCardType type;
    const char16_t *caption, *label, *hint;
    int details;
    const char16_t *tab;
};

// The labels and hints name the object lookup of the filter. The type also goes into FCardType,
// which GetSQL reads, so a wrong type here changes the figures and not just the wording.
const TSalesTotalsKind kSalesTotalsKinds[] = {
    {250, ctCustomer, u"TỔNG HỢP DOANH THU KHÁCH HÀNG", u"Khách hàng:", u"(Tên khách hàng)", 254,
     u"CHI TIẾT DOANH THU KHÁCH HÀNG"},
    {251, ctSupplier, u"TỔNG HỢP MUA HÀNG TỪ NGƯỜI BÁN", u"Người bán:", u"(Tên người bán, đại lý)", 255,
     u"CHI TIẾT MUA HÀNG NHÀ CUNG CẤP"},
    {252, ctEmployee, u"TỔNG HỢP DOANH THU NHÂN VIÊN", u"Nhân viên:", u"(Tên nhân viên)", 256,
     u"CHI TIẾT DOANH THU NHÂN VIÊN"},
};

const TSalesTotalsKind &SalesTotalsKindOf(int ACommand)
{
    for (const TSalesTotalsKind &k : kSalesTotalsKinds)
        if (k.command == ACommand)
            return k;
    // An unknown command falls back to the customer entry (250), so callers can use the reference
    // without a test. It points into the static table and stays valid for the whole run.
    return kSalesTotalsKinds[0];
}

// The detail reports open through the drill-down as commands of this type: the dispatcher still
// checks the user's right to view them.
constexpr int kDrillDownCommandType = 5000;

// "Chi tiết" on a totals row opens the detail report of the row (through the form's
// DoBeforeEdit) instead of reading a voucher of the row's ID.
TOnClickButton RowDetailsOnEdit(TfrmQorReportDetailsCustomForm &AForm)
{
    // The form is captured by reference, which works because the handler is kept in the form's own
    // FPrevEdit and so does not outlive it.
    return [&AForm](QObject *, bool &ADefault) {
        // Cleared before the row test, so that even a click on a header or an empty grid does not
        // fall through to the default edit.
        ADefault = false;
        TQorDBGrid *grid = AForm.grd;
        if (!grid->IsDataRow(grid->Row()))
            return;
        TQorCardDetails row = AForm.CardDetails();
        const int keyCol = grid->ColOfField(AForm.GetKeyFieldName());
        // The ID is read from the key column of the current grid row, since CardDetails()
        // describes the report and not the row. Without a key column it is 0, which each
        // DoBeforeEdit has to cope with.
        row.ID = keyCol >= 0 ? grid->CellValue(keyCol, grid->Row()).toLongLong() : 0;
        bool allow = true;
        // A virtual call, so each report decides which detail report opens. The value left in
        // allow is not read afterwards, because the default edit is already switched off.
        AForm.DoBeforeEdit(&AForm, nullptr, allow, row);
    };
}

} // namespace

// ------------------------------------------------------------------------------------------------
// What the totals share

TfrmQorTotalsReportForm::TfrmQorTotalsReportForm(QWidget *AParent) : TfrmQorFinancialReportDetailCustomForm(AParent) {}

// The handler is assigned after the base set-up, so it is the one that stands when DoCreate
// returns.
void TfrmQorTotalsReportForm::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmQorFinancialReportDetailCustomForm::DoCreate(AOwner, ACardDetails, AConnection);
    FPrevEdit = RowDetailsOnEdit(*this);
}

TfrmQorObjectTotalsReportForm::TfrmQorObjectTotalsReportForm(QWidget *AParent) : TfrmQorTotalsReportForm(AParent) {}

void TfrmQorObjectTotalsReportForm::ShowFilterForm(TfrmFilterBuilder *AFilterForm)
{
    TfrmQorTotalsReportForm::ShowFilterForm(AFilterForm);
    // The base version accepts a null dialog and returns, so the pointer has to be tested again
    // before its object chooser is used.
    if (AFilterForm)
        SetChooserCardDetails(AFilterForm->ebtObject, FVarReport.Objects);
}

// Changes a copy of the filter record and hands it over whole through SetFilterInfo. Everything in
// the earlier rptVar is replaced by FVarReport, so SQL that should follow these variables must be
// built after this call.
void TfrmQorObjectTotalsReportForm::KeepReportVars(const TQorCardDetails &ACardDetails)
{
    FVarReport.CardDetails = ACardDetails;
    TFilterInfo info = FFilterInfo;
    info.rptVar = FVarReport;
    SetFilterInfo(info);
}

// Call it after the base DoSetupGrid and before the report's own columns: a later ApplyColumns
// overrides an earlier one. The job totals use this to retitle column 4 and widen it from 160 to
// 200.
void TfrmQorObjectTotalsReportForm::ApplyObjectColumns()
{
    ApplyColumns({{1, u"ID", 0, 0}, {2, u"STT", 40, 'c'}, {3, u"MÃ", 60, 'c'}, {4, u"TÊN", 160, 'l'}, {5, u"NHÓM", 80, 'l'}});
}

// ------------------------------------------------------------------------------------------------
// Object balances

TQorTotalObjectsReportForm::TQorTotalObjectsReportForm(QWidget *AParent) : TfrmQorObjectTotalsReportForm(AParent)
{
    setWindowTitle(QStringLiteral("TỔNG HỢP CÔNG NỢ"));
    // The debt line is created on the status panel in the constructor, so DoRowChanged can use it
    // without a null test.
    FCurrencyDebts = std::make_unique<TCurrencyDebtLine>(pnStatus);
}

bool TQorTotalObjectsReportForm::DoSetConnectionToCtrls()
{
    // The binding below runs once; a repeated call returns before lookups and handlers are set up
    // a second time.
    if (HasInitControls())
        return true;
    // The entry has to be found before SetReportCardKind, because the type it gives is read back
    // from CardDetails() just below and steers the lookups, bold columns and colours.
    const TObjectTotalsKind *k = ObjectTotalsKindOf(CardDetails().CommandInfo.COMMAND_ID);
    SetReportCardKind(k ? k->type : CardDetails().CardType, k ? QString::fromUtf16(k->caption) : windowTitle());
    const TQorCardType type = CardDetails().CardType;
    // For employees the card type in FVarReport.Objects stays as it was; GetSQL passes on whatever
    // stands there.
    if (type == ctCustomer || type == ctSupplier)
        FVarReport.Objects.CardType = type;
    SetupLookup(ebtAccount, ctAccount, true, false, true);
    ebtAccount->SetLabelCaption(QStringLiteral("Tài khoản:"));
    SetupObjectLookup(ctStock, QStringLiteral("Kho/CH:"), QStringLiteral("(Tên kho, cửa hàng)"));
    SetCols(CurrCols, {6, 7, 8, 9});
    // The closing balance stands out; employees' advances show more columns so.
    const bool employees = type == ctEmployee;
    grd->OnGetCellBold = [this, employees](int ARow, int ACol) {
        return grd->IsDataRow(ARow) && (employees ? (ACol == 6 || ACol == 7 || ACol == 11 || ACol == 16) : ACol == 9);
    };
    // Column 4 holds the object's name; the footer puts its total caption there, left of the
    // amounts.
    FTotalCaptionCol = 4;
    grd->SetFloatingFooterVisible(true);
    ShowBalanceEdits(false);
    return BindControlsOfFixedKind();
}

void TQorTotalObjectsReportForm::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    // Has to come before GetSQL, which reads the variables out of the filter record that this call
    // replaces.
    KeepReportVars(ACardDetails);
    ACardDetails.SQL = GetSQL(&FFilterInfo, true, false);
}

int TQorTotalObjectsReportForm::DoSetupGrid()
{
    // The base set-up comes first, so the captions and widths below override its own. Column 10
    // gets width 0 and a null caption, which leaves the caption already stored for it.
    const int result = TfrmQorFinancialReportDetailCustomForm::DoSetupGrid();
    ApplyObjectColumns();
    ApplyColumns({{6, u"TỒN ĐẦU", 130, 'r'},
                  {7, u"PHÁT SINH TĂNG", 130, 'r'},
                  {8, u"PHÁT SINH GIẢM", 130, 'r'},
                  {9, u"TỒN CUỐI", 130, 'r'},
                  {10, nullptr, 0, 'r'}});
    return result;
}

QString TQorTotalObjectsReportForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    // Called for its effect on the report variables; the text it returns is dropped.
    TfrmQorFinancialReportDetailCustomForm::GetSQL(p, AReset, ACheckChange);
    TQorReportVars &vars = ReportVarsOf(p);
    vars.DoNotCheckApproval = false;
    vars.Objects.CardType = FVarReport.Objects.CardType;
    // No row yields -1, so the next DoRowChanged reads the debts again even if the same customer
    // is still current. This also covers a refresh whose SQL text has not changed.
    FCurrencyDebtsOf = -1; // the rows are read again: so are the debts
    return GetTotalObjectsSQL(vars, QString(), false);
}

// Keeps the debt line in step with the current row but queries just when the object differs from
// the one last shown. Kinds other than customer and supplier give ID 0: the first call clears the
// line, and later ones return at the comparison.
void TQorTotalObjectsReportForm::DoRowChanged(int ARow)
{
    TfrmQorObjectTotalsReportForm::DoRowChanged(ARow);
    const TQorCardType type = CardDetails().CardType;
    const qint64 id = type == ctCustomer || type == ctSupplier ? GetCurrentID() : 0;
    if (id == FCurrencyDebtsOf)
        return;
    // Remembered before the checks below, so a row that cannot be shown is not tried again on each
    // event, just after the object changes or the SQL is rebuilt.
    FCurrencyDebtsOf = id;
    const dac::DataSet *rows = grd->DataSet();
    const int record = grd->RecordOfRow(grd->Row());
    const int code = rows ? rows->FindFieldIndex(QStringLiteral("CODE")) : -1;
    // An empty grid, a row without a record or a result without a CODE field clears the line, so
    // that the debts of the previous object do not stay on the screen.
    if (id <= 0 || record < 0 || code < 0) {
        FCurrencyDebts->Clear();
        return;
    }
    // The object's code leads the line: for a code of KH01 the prefix reads "KH01: ".
    FCurrencyDebts->Show(Connection(), {type == ctCustomer, int(CardTypeToObjectType(type)), id},
                         rows->Cell(record, code).toString() + QStringLiteral(": "));
}

void TQorTotalObjectsReportForm::grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont)
{
    TfrmQorFinancialReportDetailCustomForm::grdGetCellColor(ARow, ACol, ASelected, ABrush, AFont);
    if (CardDetails().CardType == ctEmployee) {
        // The bands are column ranges with both ends included. Employees have more columns, hence
        // their own bands; column 15 is a band of one.
        PaintBands(ARow, ACol, ASelected, ABrush, {{7, 10, kTotalsGreen}, {11, 13, kTotalsCream}, {15, 15, kTotalsCream}});
        if (ACol == 14 && grd->IsDataRow(ARow))
            AFont = Qt::red;
    } else {
        PaintBands(ARow, ACol, ASelected, ABrush, {{7, 8, kTotalsGreen}});
    }
}

void TQorTotalObjectsReportForm::DoBeforeEdit(QObject *, TQorQuery *, bool &AAllow, TQorCardDetails &ACardDetails)
{
    // The row is a total and not a card, so the ordinary edit is refused and a detail report opens
    // instead.
    AAllow = false;
    const TObjectTotalsKind *k = ObjectTotalsKindOf(CardDetails().CommandInfo.COMMAND_ID);
    const qint64 id = TotalsRowID(ACardDetails);
    const TQorCardType type = CardDetails().CardType;
    // The row's ID and type are copied into the lambda, so it does not depend on this grid's
    // current row when it runs. A row without an ID still opens the report, with 0 as its object.
    OpenDetailsReport(
        this, k ? k->details : 148,
        [id, type](TfrmQorReportDetailsCustomForm &ADetails, bool) {
            TQorSQLLookup *object = ADetails.ebtObject->SQLLookup();
            // The lookup must be of the right kind before it is given the ID, since the same
            // number can belong to a customer and to a supplier.
            if (object->CardType() != type)
                object->SetCardType(type);
            object->SetID(id);
        },
        1, k ? QString::fromUtf16(k->tab) : QString());
}

// ------------------------------------------------------------------------------------------------
// Profit and loss

namespace {

// The statement with a heading row before each statement group: its name with the number of its
// accounts, and the group's sum in the value column. IS_GROUP tells the headings apart.
QString ProfitAndLossGridSQL(const QString &AStatement)
{
    // AStatement becomes the CTE pl, so it must be a single SELECT that supplies each pl column
    // named below, CAT_QD_NAME included. Headings get IS_GROUP 1, and the descending sort puts
    // them above the accounts of their group. For group 4 with three accounts, the heading's name
    // ends in " (3)". The order of the outer SELECT fixes the grid's column numbers: BALANCE is 4,
    // ACCOUNTCAT_QD_ID 6 and IS_GROUP 8.
    return QStringLiteral("WITH pl AS (\r\n") + AStatement
        + QStringLiteral(
              "\r\n)\r\n"
              "SELECT g.CAT, g.NAME, g.CODE, g.BALANCE, g.ACCOUNTCAT_ID, g.ACCOUNTCAT_QD_ID, g.ID, g.IS_GROUP\r\n"
              "FROM (\r\n"
              "  SELECT pl.CAT, pl.NAME, pl.CODE, pl.BALANCE, pl.ACCOUNTCAT_ID, pl.ACCOUNTCAT_QD_ID, pl.ID, 0 AS IS_GROUP\r\n"
              "  FROM pl\r\n"
              "  UNION ALL\r\n"
              "  SELECT NULL, concat(pl.CAT_QD_NAME, ' (', count(*), ')'), NULL, sum(pl.BALANCE), NULL,\r\n"
              "         pl.ACCOUNTCAT_QD_ID, NULL, 1\r\n"
              "  FROM pl\r\n"
              "  GROUP BY pl.ACCOUNTCAT_QD_ID, pl.CAT_QD_NAME\r\n"
              ") g\r\n"
              "ORDER BY g.ACCOUNTCAT_QD_ID, g.IS_GROUP DESC, g.CODE, g.ID");
}

// Position of IS_GROUP in the outer SELECT above, counted from 1 because grid column 0 holds the
// [+/-] marks. Move it together with that SELECT.
constexpr int kProfitGroupFlagCol = 8;

} // namespace

TQorProfitAndLostReportForm::TQorProfitAndLostReportForm(QWidget *AParent) : TfrmQorTotalsReportForm(AParent)
{
    setWindowTitle(QStringLiteral("BÁO CÁO LÃI LỖ"));
}

bool TQorProfitAndLostReportForm::DoSetConnectionToCtrls()
{
    if (HasInitControls())
        return true;
    grd->SetFilterEditRow(false);
    // In this report ebtAccount chooses a stock or shop, in spite of its name, and ebtObject
    // chooses a job. Code that reads them as account and customer would filter on the wrong IDs.
    SetupLookup(ebtAccount, ctStock, true, false, true);
    ebtAccount->SetLabelCaption(QStringLiteral("Kho/CH:"));
    ebtAccount->setToolTip(QStringLiteral("Chọn kho hoặc cửa hàng"));
    lblAccounts->setText(QStringLiteral("(Chọn kho, cửa hàng)"));
    SetupObjectLookup(ctJob, QStringLiteral("Vụ việc/CT:"), QStringLiteral("(Tên vụ việc, công trình)"));
    SetCols(CurrCols, {4, 5});
    grd->OnGetCellBold = [this](int ARow, int) { return IsGroupRow(ARow); };
    FAmountColumns = {4};
    ShowBalanceEdits(false);
    grd->SetFloatingFooterVisible(true);
    // Cells can be selected as ranges, which goes together with switching whole-row selection off
    // on the next line.
    grd->SetRangeSelect(true);
    grd->SetRowSelectMode(false);
    return BindControlsOfFixedKind();
}

void TQorProfitAndLostReportForm::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    // Also stores the details in the form; they are stored once more below, after the hidden
    // columns and column list have been cleared, so that the form does not keep the old ones.
    SetReportCardDetails(ACardDetails, QStringLiteral("BÁO CÁO LÃI LỖ"), QStringLiteral("tblinvoiceheader"));
    ACardDetails.ListHiddenColIndexes.clear();
    ACardDetails.CardColumns = {};
    // The statement keeps the rights the user has on its own command: it grants no view right.
    SetCardDetails(ACardDetails);
    // Comes last because the base builds the SQL here, and the report variables take their card
    // details from what the form holds by then.
    TfrmQorFinancialReportDetailCustomForm::DoGetCardDetails(ACardDetails);
}

int TQorProfitAndLostReportForm::DoSetupGrid()
{
    const int result = TfrmQorFinancialReportDetailCustomForm::DoSetupGrid();
    ApplyColumns({{0, u"[+/-]", 40, 0},
                  {1, u"NHÓM CHỈ TIÊU", 120, 'l'},
                  {2, u"TÊN CHỈ TIÊU", 260, 'l'},
                  {3, u"MÃ CHỈ TIÊU", 80, 'c'},
                  {4, u"GIÁ TRỊ", 140, 'r'},
                  {5, u"ACC_CAT_ID", 0, 'c'},
                  {6, u"ACC_CAT_QD_ID", 0, 'c'},
                  {7, u"ID", 0, 'c'},
                  {kProfitGroupFlagCol, nullptr, 0, 'c'},
                  {9, nullptr, 0, 'c'}});
    FColAmount = 4;
    // DoUpdateCalc gathers the group sums by walking the grid's rows, so the grid has to hold the
    // whole statement and not one page of it.
    grd->SetPageMode(false);
    // Quantity columns are tested before money columns when a number is formatted; emptying the
    // set makes sure the amounts get the money format.
    SetCols(QtyCols, {});
    return result;
}

QString TQorProfitAndLostReportForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    TfrmQorFinancialReportDetailCustomForm::GetSQL(p, AReset, ACheckChange);
    // Both edits are reset whenever the SQL is built, while edtTCNO gets the profit later in
    // DoUpdateCalc. At least two decimals are shown: a setting of 0 gives 2, a setting of 4 gives
    // 4.
    SetBalanceEdit(edtTDNO, TQorDecimal(), qMax(2, FormatSettings().CurrencyDecimals));
    SetBalanceEdit(edtTDCO, TQorDecimal(), qMax(2, FormatSettings().CurrencyDecimals));
    return ProfitAndLossGridSQL(GetProfitAndLostSQL(ReportVarsOf(p), QString(), true));
}

bool TQorProfitAndLostReportForm::IsGroupRow(int ARow) const
{
    // The data-row test comes first, so header and footer rows are not read as if they carried the
    // flag.
    return grd->IsDataRow(ARow) && grd->CellValue(kProfitGroupFlagCol, ARow).toInt() == 1;
}

// Works out the profit from the heading rows already in the grid, without another query. The base
// runs first, so the footer and edit values written here are the ones that remain.
void TQorProfitAndLostReportForm::DoUpdateCalc()
{
    TfrmQorFinancialReportDetailCustomForm::DoUpdateCalc();
    if (!grd->DataSet())
        return;
    // Each statement group's sum by the group's number.
    std::map<int, TQorDecimal> sums;
    // Account rows are skipped, since their amounts are already in the heading's sum. The sum is
    // assigned and not added, which relies on one heading for each group number.
    for (int row = grd->FixedRows(); row < grd->FixedRows() + grd->DataRowCount(); ++row)
        if (IsGroupRow(row))
            sums[grd->CellValue(FColAmount + 2, row).toInt()] = TQorDecimal::FromVariant(grd->CellValue(FColAmount, row));
    // A group without accounts has no heading, and the map then supplies a default decimal. With
    // 100 in group 4, 60 in group 5 and 15 in group 6, the profit is 25.
    Profit = sums[4] - sums[5] - sums[6];
    grd->SetFooterText(2, QStringLiteral("LỢI NHUẬN:"));
    grd->SetFooterFloat(FColAmount, Profit.ToDouble());
    SetBalanceEdit(edtTCNO, Profit, qMax(2, FormatSettings().CurrencyDecimals));
}

void TQorProfitAndLostReportForm::DoAlignAmountEdits(int)
{
    // The requested column is ignored: the edits line up with the value column, number 4, which
    // must match FColAmount.
    TfrmQorFinancialReportDetailCustomForm::DoAlignAmountEdits(4);
}

void TQorProfitAndLostReportForm::grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont)
{
    TfrmQorFinancialReportDetailCustomForm::grdGetCellColor(ARow, ACol, ASelected, ABrush, AFont);
    if (IsGroupRow(ARow)) {
        if (!ASelected)
            ABrush = kTotalsCream;
    } else if (ACol != FColAmount) {
        PaintBands(ARow, ACol, ASelected, ABrush, {{12, 13, kTotalsGreen}});
    }
}

void TQorProfitAndLostReportForm::DoBeforeEdit(QObject *, TQorQuery *, bool &AAllow, TQorCardDetails &ACardDetails)
{
    AAllow = false;
    const qint64 id = TotalsRowID(ACardDetails);
    // Headings carry a NULL ID, which arrives here as 0; the flag test also stops a heading if an
    // ID should ever reach it.
    if (id == 0 || IsGroupRow(grd->Row()))
        return;
    // In the opened report ebtAccount takes the account ID of the row, and the object is set to 0.
    // The stock and job chosen in this report are not passed on.
    OpenDetailsReport(this, 81, [id](TfrmQorReportDetailsCustomForm &ADetails, bool) {
        ADetails.ebtAccount->SQLLookup()->SetID(id);
        ADetails.ebtObject->SQLLookup()->SetID(0);
    });
}

// ------------------------------------------------------------------------------------------------
// Sales per customer, supplier or employee

TQorSalesTotalGroupByObjectsReportForm::TQorSalesTotalGroupByObjectsReportForm(QWidget *AParent)
    : TfrmQorObjectTotalsReportForm(AParent)
{
    setWindowTitle(QStringLiteral("TỔNG HỢP DOANH THU KHÁCH HÀNG"));
}

// Called from both the object and the job totals while their controls are bound. As in the profit
// report, ebtAccount serves as the stock lookup here.
void TQorSalesTotalGroupByObjectsReportForm::SetupSalesTotals()
{
    SetCols(CurrCols, {6, 7, 8});
    grd->OnGetCellBold = [this](int ARow, int ACol) { return ACol == 8 && grd->IsDataRow(ARow); };
    FTotalCaptionCol = 4;
    grd->SetFloatingFooterVisible(true);
    SetupLookup(ebtAccount, ctStock, true, false, true);
    ebtAccount->SetLabelCaption(QStringLiteral("Kho/CH:"));
    lblAccounts->setText(QStringLiteral("(Kho, cửa hàng)"));
    ShowBalanceEdits(false);
}

bool TQorSalesTotalGroupByObjectsReportForm::DoSetConnectionToCtrls()
{
    if (HasInitControls())
        return true;
    // The order below matters: FCardType feeds GetSQL and the object lookup, and KeepReportVars
    // copies CardDetails(), so SetReportCardKind must have set the kind before it.
    const TSalesTotalsKind &k = SalesTotalsKindOf(CardDetails().CommandInfo.COMMAND_ID);
    // The report keeps the rights of its own command; it grants none.
    FCardType = k.type;
    SetReportCardKind(k.type, QString::fromUtf16(k.caption));
    KeepReportVars(CardDetails());
    SetupSalesTotals();
    SetupObjectLookup(FCardType, QString::fromUtf16(k.label), QString::fromUtf16(k.hint));
    return BindControlsOfFixedKind();
}

void TQorSalesTotalGroupByObjectsReportForm::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    // The report variables were already put into the filter record when the controls were bound,
    // so here just the SQL is rebuilt.
    ACardDetails.SQL = GetSQL(&FFilterInfo, true, false);
}

int TQorSalesTotalGroupByObjectsReportForm::DoSetupGrid()
{
    const int result = TfrmQorFinancialReportDetailCustomForm::DoSetupGrid();
    ApplyObjectColumns();
    ApplyColumns({{6, u"DOANH THU", 130, 'r'},
                  {7, u"TRẢ LẠI", 130, 'r'},
                  {8, u"DOANH THU THUẦN", 130, 'r'},
                  {9, nullptr, 0, 0}});
    return result;
}

QString TQorSalesTotalGroupByObjectsReportForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    // Fills the report variables before the card type is overridden below; in the other order the
    // base could undo the override.
    TfrmQorFinancialReportDetailCustomForm::GetSQL(p, AReset, ACheckChange);
    TQorReportVars &vars = ReportVarsOf(p);
    // The kind decides the accounts even before an object is chosen.
    vars.Objects.CardType = FCardType == ctEmployee ? ctUnknown : FCardType;
    return GetSalesTotalGroupByObjectsSQL(vars, QString(), false);
}

void TQorSalesTotalGroupByObjectsReportForm::DoBeforeEdit(QObject *, TQorQuery *, bool &AAllow,
                                                          TQorCardDetails &ACardDetails)
{
    AAllow = false;
    const TSalesTotalsKind &k = SalesTotalsKindOf(CardDetails().CommandInfo.COMMAND_ID);
    const qint64 id = TotalsRowID(ACardDetails);
    // Copied before the detail report is opened, so the lambda carries the stock selection itself
    // and not a pointer into this form.
    const TQorCardDetails stocks = ebtAccount->SQLLookup()->CardDetails;
    OpenDetailsReport(
        this, k.details,
        [id, stocks](TfrmQorReportDetailsCustomForm &ADetails, bool) {
            // Hands on the whole stock selection, so the details cover the same stocks as the
            // total in the row.
            ADetails.ebtAccount->SQLLookup()->AssignOwnerCardDetails(stocks);
            ADetails.ebtObject->SQLLookup()->SetID(id);
        },
        kDrillDownCommandType, QString::fromUtf16(k.tab));
}

// ------------------------------------------------------------------------------------------------
// Sales per job

TQorSalesTotalGroupByJobsReportForm::TQorSalesTotalGroupByJobsReportForm(QWidget *AParent)
    : TQorSalesTotalGroupByObjectsReportForm(AParent)
{
    setWindowTitle(QStringLiteral("TỔNG HỢP DOANH THU VỤ VIỆC/CÔNG TRÌNH"));
}

bool TQorSalesTotalGroupByJobsReportForm::DoSetConnectionToCtrls()
{
    if (HasInitControls())
        return true;
    FCardType = ctJob;
    // The shared set-up is passed as a callback, so BindJobControls decides at which point it
    // runs. The kind table is not used: FCardType is set directly, as the table has no entry for
    // jobs.
    return BindJobControls([this] { SetupSalesTotals(); });
}

void TQorSalesTotalGroupByJobsReportForm::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    // The parent builds the SQL through the virtual GetSQL, so this already yields the job
    // statement; afterwards the card type is set to job.
    TQorSalesTotalGroupByObjectsReportForm::DoGetCardDetails(ACardDetails);
    ACardDetails.CardType = ctJob;
}

int TQorSalesTotalGroupByJobsReportForm::DoSetupGrid()
{
    const int result = TQorSalesTotalGroupByObjectsReportForm::DoSetupGrid();
    ApplyColumns({{4, u"VỤ VIỆC/CÔNG TRÌNH", 200, 'l'}});
    return result;
}

QString TQorSalesTotalGroupByJobsReportForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    // Goes to the detail form's version and skips the parent, whose statement is grouped by
    // customer, supplier or employee.
    TfrmQorFinancialReportDetailCustomForm::GetSQL(p, AReset, ACheckChange);
    return GetSalesTotalGroupByJobsSQL(ReportVarsOf(p), ctJob, ctJobCat, true);
}

void TQorSalesTotalGroupByJobsReportForm::DoBeforeEdit(QObject *, TQorQuery *, bool &AAllow,
                                                       TQorCardDetails &ACardDetails)
{
    AAllow = false;
    const qint64 id = TotalsRowID(ACardDetails);
    const TQorCardDetails stocks = ebtAccount->SQLLookup()->CardDetails;
    const QString stockLabel = ebtAccount->LabelCaption();
    const QString objectLabel = ebtObject->LabelCaption();
    // Also hands over both label captions, so the opened report names its lookups as this one
    // does. The lambda captures by value and holds its own copies of stocks, labels and ID.
    OpenDetailsReport(
        this, 257,
        [=](TfrmQorReportDetailsCustomForm &ADetails, bool) {
            ADetails.ebtAccount->SQLLookup()->AssignOwnerCardDetails(stocks);
            ADetails.ebtAccount->SetLabelCaption(stockLabel);
            ADetails.ebtObject->SetLabelCaption(objectLabel);
            ADetails.ebtObject->SQLLookup()->SetID(id);
        },
        kDrillDownCommandType, QStringLiteral("CHI TIẾT DOANH THU VỤ VIỆC/CÔNG TRÌNH"));
}

// Registers the four forms that can be opened. The two intermediate classes are left out; they
// have no Q_INVOKABLE constructor, which Qt needs to create an object from its meta-object.
void RegisterFinancialTotalReportForms()
{
    RegisterFormClass(&TQorTotalObjectsReportForm::staticMetaObject);
    RegisterFormClass(&TQorProfitAndLostReportForm::staticMetaObject);
    RegisterFormClass(&TQorSalesTotalGroupByObjectsReportForm::staticMetaObject);
    RegisterFormClass(&TQorSalesTotalGroupByJobsReportForm::staticMetaObject);
}
