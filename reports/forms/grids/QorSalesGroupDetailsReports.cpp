/*
 * Shows sales or purchases voucher by voucher for one kind of object picked by the command ID,
 * with a variant for jobs. Binding reads the command and types the object lookup; GetSQL later
 * takes the kind back from that lookup, not from the command, so the lookup has to be typed before
 * a query is built. The job form shares the columns and the stock set-up but binds its lookups and
 * builds its query its own way.
 */
#include "reports/forms/grids/QorSalesGroupDetailsReports.h"

#include "controls/QorEditBtn.h"
#include "controls/QorSQLLookup.h"
#include "reports/engine/sales/QorSalesGroupSql.h"

#include <QLabel>

namespace {

// The object kind, caption and label of the grouped details by command; any other command
// lists customers.
struct TSalesDetailsKind
{
    int command;
    TQorCardType type;
    const char16_t *caption, *label;
};

const TSalesDetailsKind kSalesDetailsKinds[] = {
    {254, ctCustomer, u"CHI TIẾT DOANH THU KHÁCH HÀNG", u"Khách hàng:"},
    {255, ctSupplier, u"CHI TIẾT MUA HÀNG NHÀ CUNG CẤP", u"Người bán/Đại lý:"},
    {256, ctEmployee, u"CHI TIẾT DOANH THU NHÂN VIÊN", u"Nhân viên:"},
};

// The first row doubles as the fallback, so reordering the table changes what an unlisted command
// shows.
const TSalesDetailsKind &SalesDetailsKindOf(int ACommand)
{
    for (const TSalesDetailsKind &k : kSalesDetailsKinds)
        if (k.command == ACommand)
            return k;
    return kSalesDetailsKinds[0];
}

} // namespace

TQorSalesDetailsGroupByObjectsReportForm::TQorSalesDetailsGroupByObjectsReportForm(QWidget *AParent)
    : TfrmQorFinancialReportDetailCustomForm(AParent)
{
    // Stands until binding, when the caption of the command's kind replaces it.
    setWindowTitle(QStringLiteral("CHI TIẾT DOANH THU KHÁCH HÀNG"));
}

void TQorSalesDetailsGroupByObjectsReportForm::SetupSalesDetails()
{
    // The account lookup of the strip serves as a stock lookup here, with several stocks allowed.
    SetupLookup(ebtAccount, ctStock, true, false, true);
    ebtAccount->SetLabelCaption(QStringLiteral("Kho/CH:"));
    lblAccounts->setText(QStringLiteral("(Kho, cửa hàng)"));
    SetCols(CurrCols, {9, 10, 11});
    grd->OnGetCellBold = [this](int ARow, int ACol) { return ACol == 11 && grd->IsDataRow(ARow); };
    // These positions, like the caption column 6 below, must agree with the column list in
    // DoSetupGrid.
    FAmountColumns = {9, 10, 11};
    FTotalCaptionCol = 6;
    grd->SetFloatingFooterVisible(true);
    ShowBalanceEdits(false);
}

bool TQorSalesDetailsGroupByObjectsReportForm::DoSetConnectionToCtrls()
{
    if (HasInitControls())
        return true;
    // Read once: the guard above keeps the kind of the first binding for the life of the form.
    const TSalesDetailsKind &k = SalesDetailsKindOf(CardDetails().CommandInfo.COMMAND_ID);
    SetReportCardKind(k.type, QString::fromUtf16(k.caption));
    SetupSalesDetails();
    SetupObjectLookup(k.type, QString::fromUtf16(k.label), QString());
    return BindControlsOfFixedKind();
}

void TQorSalesDetailsGroupByObjectsReportForm::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    // The rows are vouchers: "Chi tiết" opens the voucher. The view right stays the one the user
    // has on the command; only an administrator edits from here.
    ACardDetails.TABLENAME = QStringLiteral("tblinvoiceheader");
    ACardDetails.SQL = GetSQL(&FFilterInfo, true, false);
    ACardDetails.RightDetails.EDIT = ACardDetails.UserDetails.IsAdmin;
}

int TQorSalesDetailsGroupByObjectsReportForm::DoSetupGrid()
{
    // The base lays out the grid first, so the captions and widths below are the ones that stay.
    const int result = TfrmQorFinancialReportDetailCustomForm::DoSetupGrid();
    ApplyColumns({{1, u"ID", 0, 0},
                  {2, u"STT", 40, 'c'},
                  {3, u"NGÀY", 80, 'c'},
                  {4, u"SỐ CT", 80, 'c'},
                  {5, u"NGÀY HD", 80, 'c'},
                  {6, u"NỘI DUNG", 140, 'l'},
                  {7, u"NHÓM ĐỐI TƯỢNG", 130, 'l'},
                  {8, u"ĐỐI TƯỢNG", 140, 'l'},
                  {9, u"DOANH THU", 120, 'r'},
                  {10, u"TRẢ LẠI", 120, 'r'},
                  {11, u"DOANH THU THUẦN", 130, 'r'},
                  {12, u"NHÂN VIÊN", 100, 'c'},
                  {13, u"VỤ VIỆC", 100, 'c'},
                  {14, u"TRANSTYPE_ID", 0, 0}});
    return result;
}

QString TQorSalesDetailsGroupByObjectsReportForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    // The base's SQL is dropped; the call is made for its work on the filter record, which the
    // lines below then adjust.
    TfrmQorFinancialReportDetailCustomForm::GetSQL(p, AReset, ACheckChange);
    TQorReportVars &vars = ReportVarsOf(p);
    // The kind decides the accounts even before an object is chosen.
    const TQorCardType kind = ebtObject->SQLLookup()->CardType();
    // Employees go to the builder as ctUnknown: command 256 passes no object kind, while 255
    // passes ctSupplier.
    vars.Objects.CardType = kind == ctEmployee ? ctUnknown : kind;
    return GetSalesDetailsGroupByObjectsSQL(vars, QString(), false);
}

TQorSalesDetailsGroupByJobsReportForm::TQorSalesDetailsGroupByJobsReportForm(QWidget *AParent)
    : TQorSalesDetailsGroupByObjectsReportForm(AParent)
{
    setWindowTitle(QStringLiteral("CHI TIẾT DOANH THU VỤ VIỆC/CÔNG TRÌNH"));
}

bool TQorSalesDetailsGroupByJobsReportForm::DoSetConnectionToCtrls()
{
    if (HasInitControls())
        return true;
    return BindJobControls([this] { SetupSalesDetails(); });
}

int TQorSalesDetailsGroupByJobsReportForm::DoSetupGrid()
{
    const int result = TQorSalesDetailsGroupByObjectsReportForm::DoSetupGrid();
    // Replaces column 8 alone; the parent's other thirteen columns stay.
    ApplyColumns({{8, u"VỤ VIỆC/CÔNG TRÌNH", 160, 'l'}});
    return result;
}

QString TQorSalesDetailsGroupByJobsReportForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    // Skips the parent's GetSQL on purpose of the query: that one would set an object kind and
    // build the SQL by objects.
    TfrmQorFinancialReportDetailCustomForm::GetSQL(p, AReset, ACheckChange);
    return GetSalesDetailsGroupByJobsSQL(ReportVarsOf(p), ctJob, ctJobCat, true);
}

void RegisterSalesGroupDetailsReportForms()
{
    RegisterFormClass(&TQorSalesDetailsGroupByObjectsReportForm::staticMetaObject);
    RegisterFormClass(&TQorSalesDetailsGroupByJobsReportForm::staticMetaObject);
}
