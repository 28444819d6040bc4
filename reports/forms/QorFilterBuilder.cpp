/*
 * Builds the filter page of the reports and turns its choices into a TQorReportVars, and back. The
 * constructor places the controls and fills FChoosers, the table that ties a chooser to its field
 * of the report variables and to the card types it answers for. DoCreate then wires the lookups,
 * adapts the page to the report's command and restores the dates, in that order, because the later
 * steps change what the earlier ones set. GetReportVars and SetReportVars walk the same table, so
 * a chooser listed there takes part in both directions. FReportVars keeps the last variables
 * passed either way and decides where the job list is read from. The free functions above the
 * class handle choosers, dates and the settings file without needing a form.
 */
#include "reports/forms/QorFilterBuilder.h"
#include "reports/forms/QorReportLookups.h"

#include "controls/QorCheckListEdit.h"
#include "controls/QorChoiceDate.h"
#include "controls/QorComboBox.h"
#include "controls/QorEditBtn.h"
#include "controls/QorGuard.h"
#include "controls/QorRadioGroup.h"
#include "controls/QorSQLLookup.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "framework/QorCardRecord.h"
#include "framework/QorCustomCardListForm.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorPlaceControl.h"
#include "platform/ini/IniFile.h"
#include "shell/QorListLaunchers.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysInfo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kAllEmpty = QStringLiteral("Để trống là lọc tất cả");

// Two columns of choosers, one row every 28 pixels under the date chooser.
constexpr int kLeft = 120;
constexpr int kRight = 560;
constexpr int kWidth = 320;
// The date chooser is placed at y 4 with height 108 and so ends at 112; starting the rows at 118
// leaves a gap of 6 pixels. Both numbers have to move together.
constexpr int kTop = 118;
constexpr int kRow = 28;

// Rows count from 0: row 0 is at 118 and row 3 at 118 + 3 * 28 = 202.
int rowTop(int ARow)
{
    return kTop + ARow * kRow;
}

// The date is invalid when the session holds no usable period, so callers test isValid() before
// comparing with it.
QDate periodStart()
{
    return SessionInfo[lrPeriodStart].toDate();
}

QDate periodEnd()
{
    return SessionInfo[lrPeriodEnd].toDate();
}

} // namespace

// A chooser of one card names it for the report's header as a check list names its checked
// cards: by the card's name, else by the text it shows.
TQorCardDetails Named(TQorCardDetails ACard, const QString &AShown)
{
    // Names already listed are kept, and a chooser with neither an ID nor a list of IDs stays
    // unnamed, so the header does not show a filter that was not chosen. ACard is a copy, so the
    // control's own details are not touched.
    if (ACard.ListNames.isEmpty() && (ACard.ID != 0 || !ACard.ListIDs.isEmpty()))
        ACard.ListNames = !ACard.NAME.isEmpty() ? ACard.NAME : !ACard.TextDisplay.isEmpty() ? ACard.TextDisplay : AShown;
    return ACard;
}

// Tries the control kinds in turn. A check list already names its checked cards and is returned as
// it is; edits and combo boxes go through Named. A null pointer or another kind of widget fails
// all the casts and gives empty details.
TQorCardDetails ChooserCardDetails(QWidget *AControl)
{
    if (auto *list = qobject_cast<TQorCheckListEdit *>(AControl))
        return list->CardDetails();
    if (auto *edit = qobject_cast<TQorEdit *>(AControl))
        return Named(edit->CardDetails(), edit->text());
    if (auto *combo = qobject_cast<TQorComboBox *>(AControl))
        return Named(combo->CardDetails(), combo->currentText());
    return TQorCardDetails();
}

// The counterpart of ChooserCardDetails; a control of another kind is ignored. An edit may take
// two steps: details with ID 15 and CountChecked 1 are set and then looked up again by 15, while
// with CountChecked 3 the second step is skipped, because looking up one ID would stand for only
// one of the three cards.
void SetChooserCardDetails(QWidget *AControl, const TQorCardDetails &ACardDetails)
{
    if (auto *list = qobject_cast<TQorCheckListEdit *>(AControl))
        list->SetCardDetails(ACardDetails);
    else if (auto *edit = qobject_cast<TQorEdit *>(AControl)) {
        edit->SetCardDetails(ACardDetails);
        // One card handed over is looked up again by its ID, so that the edit shows it as its own
        // list does (a report grid's picker shows the goods' code where this edit finds names)
        // and a required edit does not take it for text that names no card.
        if (ACardDetails.ID > 0 && ACardDetails.CountChecked < 2)
            edit->SQLLookup()->SetID(ACardDetails.ID);
    } else if (auto *combo = qobject_cast<TQorComboBox *>(AControl))
        combo->SetCardDetails(ACardDetails);
}

// Moves dates outside the working period back into it, and leaves both untouched when the session
// has no valid period. The two dates are treated separately and their order is not checked, so a
// start after the end survives if both lie inside the period.
void ClampToWorkingPeriod(QDate &ADate1, QDate &ADate2)
{
    const QDate start = periodStart();
    const QDate end = periodEnd();
    if (!start.isValid() || !end.isValid())
        return;
    // A start outside the period on either side goes to the period's first day. For a period of 1
    // to 31 March, both 15 February and 10 April become 1 March; the end date below goes to 31
    // March in the same way.
    if (!ADate1.isValid() || ADate1 < start || ADate1 > end)
        ADate1 = start;
    if (!ADate2.isValid() || ADate2 > end || ADate2 < start)
        ADate2 = end;
}

// Files a card under the report variable its type belongs to, using a pointer to member so that
// the copy is written once. Types not listed leave AVars unchanged. The mapping is not that of
// FChoosers: an employee card goes to S_P_PERSON_ID here, while ChooserOfCardType leads the same
// type to the chooser behind Objects.
void SetReportVarsCardDetails(TQorReportVars &AVars, const TQorCardDetails &ACardDetails)
{
    TQorCardDetails TQorReportVars::*field = nullptr;
    switch (ACardDetails.CardType) {
    case ctInventory: field = &TQorReportVars::Inventory; break;
    case ctJob: field = &TQorReportVars::Job; break;
    case ctDepartment: field = &TQorReportVars::Dep; break;
    case ctStock: field = &TQorReportVars::Stock; break;
    case ctAccount: field = &TQorReportVars::Account; break;
    case ctInventoryCat: field = &TQorReportVars::InventoryCat; break;
    case ctCustomer:
    case ctSupplier: field = &TQorReportVars::Objects; break;
    case ctEmployee:
    case ctPersonal: field = &TQorReportVars::S_P_PERSON_ID; break;
    case ctVehicle: field = &TQorReportVars::Vehicle; break;
    case ctLocation: field = &TQorReportVars::LOCATION_ID; break;
    case ctTax: field = &TQorReportVars::TAX; break;
    case ctShift: field = &TQorReportVars::Shift_ID; break;
    case ctUser: field = &TQorReportVars::User_ID; break;
    default: return;
    }
    AVars.*field = ACardDetails;
}

// Creates and places the controls only; no list is read here, since the connection and the command
// arrive with DoCreate. The widgets belong to their Qt parents, so the pointers kept in the
// members must not be deleted by hand.
TfrmFilterBuilder::TfrmFilterBuilder(QWidget *AParent) : TfrmQorForm(AParent)
{
    setObjectName(QStringLiteral("frmFilterBuilder"));
    setWindowTitle(QStringLiteral("LỌC DỮ LIỆU"));
    resize(920, 640);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page keeps its own size instead of following the window, because its controls stand at
    // fixed positions; a smaller window scrolls.
    scroll->setWidgetResizable(false);
    auto *page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("pnClient"));
    // The width is the right column's end, 560 + 320 = 880. The height is 118 + 12 * 28 + 6 = 460,
    // enough for row 11, which ends at 426 + 24 = 450. A thirteenth row needs a larger page.
    page->resize(880, rowTop(12) + 6);
    scroll->setWidget(page);
    outer->addWidget(scroll);
    // Shown on its own, the form is accepted or closed with its record bar.
    pnBottom = new QWidget(this);
    pnBottom->setObjectName(QStringLiteral("pnBottom"));
    pnBottom->setFixedHeight(48);
    auto *bottom = new QHBoxLayout(pnBottom);
    bottom->setContentsMargins(6, 4, 6, 4);
    bottom->addStretch(1);
    QorCardRecord1 = new TQorCardRecord(pnBottom);
    QorCardRecord1->setObjectName(QStringLiteral("QorCardRecord1"));
    QorCardRecord1->SetOrientation(blHorizontal);
    QorCardRecord1->SetButtonWidth(110);
    QorCardRecord1->setFixedSize(221, 36);
    bottom->addWidget(QorCardRecord1);
    outer->addWidget(pnBottom);

    QorChoiceDate1 = PlaceControl(new TQorChoiceDate(page), "QorChoiceDate1", 10, 4, 560, 108);
    QorChoiceDate1->SetCaption(QStringLiteral("Chọn ngày"));

    // The pickers made here all start with multiple selection, as no call passes AMulti.
    // SetupLookups later turns it off for the company and the period, and ApplyCommand does so for
    // the goods of the stock card.
    auto edit = [page](const char *AName, const QString &ALabel, int x, int row, bool AMulti = true) {
        auto *e = PlaceControl(new TQorEditBtn(page), AName, x, rowTop(row), kWidth, 24);
        e->SetLabelCaption(ALabel);
        e->SetAllowMultiSelect(AMulti);
        e->setPlaceholderText(kAllEmpty);
        return e;
    };
    auto checks = [page](const char *AName, const QString &ALabel, int x, int row) {
        auto *c = PlaceControl(new TQorCheckListEdit(page), AName, x, rowTop(row), kWidth, 24);
        c->SetLabelCaption(ALabel);
        c->setPlaceholderText(kAllEmpty);
        return c;
    };
    ebtInventory = edit("ebtInventory", QStringLiteral("Hàng Hóa:"), kLeft, 0);
    ebtInvCad = edit("ebtInvCad", QStringLiteral("Nhóm hàng: "), kLeft, 1);
    cklStock = checks("cklStock", QStringLiteral("Kho:"), kLeft, 2);
    ebtObject = edit("ebtObject", QStringLiteral("Đối tượng:"), kLeft, 3);
    ebtJob = edit("ebtJob", QStringLiteral("Vụ việc:"), kLeft, 4);
    ebtVehicle = edit("ebtVehicle", QStringLiteral("Phương tiện VC:"), kLeft, 5);
    cklTAX = checks("cklTAX", QStringLiteral("Thuế:"), kLeft, 6);
    cklCurrency = checks("cklCurrency", QStringLiteral("Tiền tệ:"), kLeft, 7);
    ebtAccount = edit("ebtAccount", QStringLiteral("Tài khoản:"), kLeft, 8);
    ebtExpenseObject = edit("ebtExpenseObject", QStringLiteral("ĐTCF:"), kLeft, 9);
    cklDep = checks("cklDep", QStringLiteral("Bộ phận:"), kLeft, 10);

    ebtORDERHEADER_ID = edit("ebtORDERHEADER_ID", QStringLiteral("Lệnh/Đơn hàng:"), kRight, 0);
    ebtCONTRACT_ID = edit("ebtCONTRACT_ID", QStringLiteral("Hợp đồng:"), kRight, 1);
    ebtKINDINV_ID = edit("ebtKINDINV_ID", QStringLiteral("Loại VLSPHH:"), kRight, 2);
    ebtCompanies = edit("ebtCompanies", QStringLiteral("Công ty/C. Nhánh:"), kRight, 3);
    ebtPeriods = edit("ebtPeriods", QStringLiteral("Kỳ báo cáo:"), kRight, 4);
    cklShift = checks("cklShift", QStringLiteral("Ca làm việc:"), kRight, 5);
    ebtEMPLOYEE_ID = edit("ebtEMPLOYEE_ID", QStringLiteral("Nhân viên/User:"), kRight, 6);
    ebtS_P_PERSON_ID = edit("ebtS_P_PERSON_ID", QStringLiteral("Nhân viên:"), kRight, 7);
    ebtLocation_ID = edit("ebtLocation_ID", QStringLiteral("Vị trí:"), kRight, 8);
    // The lot is free text without a lookup, so it is not in FChoosers; GetReportVars and
    // SetReportVars carry it separately as PACKAGES.
    ebtPackage = PlaceControl(new TQorEdit(page), "ebtPackage", kRight, rowTop(9), kWidth, 24);
    ebtPackage->SetLabelCaption(QStringLiteral("Lô:"));
    ebtS_P_PERSON = edit("ebtS_P_PERSON", QStringLiteral("Người đại diện:"), kRight, 10);
    chkShowValue = PlaceControl(new QCheckBox(QStringLiteral("Hiển thị giá trị:"), page), "chkShowValue", kRight - 110,
                                rowTop(11), 200, 24);
    chkShowValue->setLayoutDirection(Qt::RightToLeft);
    grpUnit = PlaceControl(new TQorRadioGroup(page), "grpUnit", 580, 4, 290, 108);
    grpUnit->setTitle(QStringLiteral("Chọn đơn vị tính"));
    // The order of these items matters: GetReportVars casts the index to TQorUnitType and
    // SetReportVars casts it back, so they must follow the order of that enumeration.
    grpUnit->SetItems({QStringLiteral("Đơn vị tính (cơ sở):"), QStringLiteral("Đơn vị tính quy đổi:")});
    // The unit boxes are children of the group, so their positions count from its corner and they
    // disappear with it.
    cbbUnit = PlaceControl(new TQorComboBox(grpUnit), "cbbUnit", 160, 28, 120, 24);
    cbbUnit2 = PlaceControl(new TQorComboBox(grpUnit), "cbbUnit2", 160, 66, 120, 24);
    grpUnit->hide();
    chkShowValue->hide();

    using V = TQorReportVars;
    // Filled after the controls exist, because it copies their pointers. The first card type of a
    // row is the one SetupLookups binds to the lookup; the whole list serves ChooserOfCardType. A
    // row with an empty list is bound as ctUnknown and cannot be found by type, but its value
    // still travels with the report variables.
    FChoosers = {
        {&V::Inventory, ebtInventory, {ctInventory}},
        {&V::InventoryCat, ebtInvCad, {ctInventoryCat}},
        {&V::Stock, cklStock, {ctStock}},
        {&V::Objects, ebtObject, {ctCustomer, ctSupplier, ctEmployee, ctPersonal}},
        {&V::Job, ebtJob, {ctJob}},
        {&V::Vehicle, ebtVehicle, {ctVehicle}},
        {&V::TAX, cklTAX, {ctTax}},
        {&V::Currency, cklCurrency, {ctCurrency}},
        {&V::Account, ebtAccount, {ctAccount}},
        {&V::ExpenseObject, ebtExpenseObject, {}},
        {&V::Dep, cklDep, {ctDepartment}},
        {&V::Unit_ID, cbbUnit, {}},
        {&V::Unit2_ID, cbbUnit2, {}},
        {&V::ORDERHEADER_ID, ebtORDERHEADER_ID, {}},
        {&V::CONTRACT_ID, ebtCONTRACT_ID, {}},
        {&V::KINDINV_ID, ebtKINDINV_ID, {}},
        {&V::Company_ID, ebtCompanies, {ctCompany, ctCompanies}},
        {&V::Period_ID, ebtPeriods, {ctPeriod}},
        {&V::Shift_ID, cklShift, {ctShift}},
        {&V::EMPLOYEE_ID, ebtEMPLOYEE_ID, {}},
        {&V::S_P_PERSON_ID, ebtS_P_PERSON_ID, {}},
        {&V::LOCATION_ID, ebtLocation_ID, {}},
    };
}

TfrmFilterBuilder::~TfrmFilterBuilder()
{
    // The form remembers its choices when it goes, whoever closes it.
    try {
        // Nothing is saved unless DoLoadInfo has run, so a form destroyed before that does not
        // overwrite the remembered choices with blank ones. The controls still exist at this
        // point, since Qt deletes the children in the base destructor. The exceptions are
        // swallowed because one leaving a destructor would end the program.
        if (FInfoLoaded)
            DoSaveInfo();
    } catch (...) {
    }
}

// The base call comes first because the steps after it read Connection() and CardDetails().
// ApplyCommand must follow SetupLookups, which resets the partner lookup to no kind and would undo
// the kind a command fixes.
void TfrmFilterBuilder::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmQorForm::DoCreate(AOwner, ACardDetails, AConnection);
    SetupLookups();
    ApplyCommand();
    DoLoadInfo();
    cklShift->setVisible(SessionFlag(lrAllowShift));
}

// Works in two passes: the loop over FChoosers gives the lookups their common settings, then the
// lines after it replace what differs for single choosers. A setting for one chooser therefore
// belongs below the loop, where bind no longer overwrites it.
void TfrmFilterBuilder::SetupLookups()
{
    auto bind = [this](TQorSQLLookup &L, TQorCardType AType) {
        L.SetConnection(Connection());
        L.SetCardType(AType);
        ListReportLookupAsHeld(L);
        L.UpdateItemsLater = true;
        L.EnableCheck = true;
    };
    // For lists without a card type of their own: the lookup is bound as ctUnknown and then given
    // its caption, table and query. Since it calls bind again, anything particular to the lookup
    // has to be set after this call.
    auto ownList = [&bind](TQorSQLLookup &L, const QString &ACaption, const QString &ATable, const QString &ASQL) {
        bind(L, ctUnknown);
        L.CardDetails.CardListCaption = ACaption;
        L.SetTableName(ATable);
        L.SetSQL(ASQL);
    };
    for (const TChooser &c : FChoosers) {
        TQorSQLLookup *L = nullptr;
        if (auto *list = qobject_cast<TQorCheckListEdit *>(c.Control)) {
            L = list->SQLLookup();
            L->ShowSelectAll = true;
        } else if (auto *e = qobject_cast<TQorEdit *>(c.Control)) {
            L = e->SQLLookup();
        } else if (auto *combo = qobject_cast<TQorComboBox *>(c.Control)) {
            L = combo->SQLLookup();
        }
        if (L)
            bind(*L, c.CardTypes.empty() ? ctUnknown : c.CardTypes.front());
    }
    // The goods groups' list is titled as its box is labelled: it lists groups, not kinds.
    ebtInvCad->SQLLookup()->CardDetails.CardListCaption = QStringLiteral("DANH MỤC NHÓM HÀNG");
    // The objects start without a kind; their list is always the pick list of partners.
    ebtObject->SQLLookup()->SetCardType(ctUnknown);
    // The form owns this launcher and the lookup gets a plain pointer to it, so it must not be
    // replaced while ebtObject can still open its list.
    FObjectList = std::make_unique<TQorCustomCardListForm>();
    FObjectList->Connection = Connection();
    SetupListLauncher(*FObjectList, true);
    FObjectList->OnGetFormClass = [](QObject *, TQorFormClass &AClass) {
        AClass = FindFormClass(QStringLiteral("TfrmCardListObjects"));
    };
    ebtObject->SQLLookup()->CardListForm = FObjectList.get();
    ebtObject->SQLLookup()->OnFound = [this](QObject *, bool AFound) {
        if (AFound)
            SetObjectLabel(ebtObject->SQLLookup()->CardType(), QStringLiteral(":"));
    };

    // ebtExpenseObject has no card type in FChoosers and was bound as ctUnknown, so it becomes a
    // goods picker here. For both pickers the code and the displayed text come from the same
    // column index.
    for (TQorEditBtn *goods : {ebtInventory, ebtExpenseObject}) {
        goods->SQLLookup()->SetCardType(ctInventory);
        goods->SQLLookup()->CodeFieldIndex = 1;
        goods->SQLLookup()->DisplayFieldIndex = 1;
    }
    cbbUnit->SQLLookup()->SetCardType(ctUnit);
    cbbUnit2->SQLLookup()->SetCardType(ctUnit);
    // This types the lookups without changing the FChoosers table: ChooserOfCardType still answers
    // ctEmployee with ebtObject.
    for (TQorEditBtn *e : {ebtEMPLOYEE_ID, ebtS_P_PERSON_ID})
        e->SQLLookup()->SetCardType(ctEmployee);
    ebtLocation_ID->SQLLookup()->SetCardType(ctLocation);
    bind(*ebtS_P_PERSON->SQLLookup(), ctUnknown);

    // Only what the working company's vouchers use is offered: orders, contracts and the names
    // of the people who represented the partner.
    const QString company = QString::number(CurrentCompanyID);
    // The rows of this list all carry 0 as ID, because the names are plain text in the vouchers
    // and not cards; only the name tells two rows apart.
    ownList(*ebtS_P_PERSON->SQLLookup(), QStringLiteral("NGƯỜI NHẬN"), QStringLiteral("tblinvoiceheader"),
            QStringLiteral("SELECT DISTINCT 0 AS ID,S_P_PERSON AS `NAME` FROM tblinvoiceheader WHERE S_P_PERSON <>'' "
                           "AND COMPANY_ID = ")
                + company);
    ebtS_P_PERSON->SQLLookup()->CardDetails.Quote = QStringLiteral("'");
    // The inner join starts from the vouchers, so an order no voucher of the company refers to is
    // not offered, and DISTINCT lists an order once even when three vouchers refer to it. The
    // contracts below work the same way.
    ownList(*ebtORDERHEADER_ID->SQLLookup(), QStringLiteral("LỆCH NHẬP/XUẤT, ĐƠN HÀNG"), QStringLiteral("tblorderheader"),
            QStringLiteral("SELECT DISTINCT ord.ID\r\n              , ord.CODE\r\n              , ord.NAME\r\nFROM\r\n"
                           "  tblinvoiceheader hd\r\nINNER JOIN tblorderheader ord ON ord.ID = hd.ORDERHEADER_ID\r\n"
                           "WHERE hd.COMPANY_ID = %1\r\nORDER BY\r\n  ord.CODE;")
                .arg(company));
    ownList(*ebtCONTRACT_ID->SQLLookup(), QStringLiteral("HỢP ĐỒNG, DỰ ÁN,..."), QStringLiteral("tblcontract"),
            QStringLiteral("SELECT DISTINCT ct.ID\r\n              , ct.CODE\r\n  ,ct.NAME\r\nFROM\r\n"
                           "  tblinvoiceheader hd\r\nINNER JOIN tblcontract ct ON ct.ID = hd.CONTRACT_ID\r\n"
                           "WHERE hd.COMPANY_ID = %1\r\nORDER BY\r\n  ct.CODE;")
                .arg(company));
    ownList(*ebtKINDINV_ID->SQLLookup(), QStringLiteral("LOẠI VẬT LIỆU. SẢN PHÂM. HÀNG HÓA..."),
            QStringLiteral("tblkindofinventory"), QStringLiteral("SELECT * FROM tblkindofinventory"));
    ebtKINDINV_ID->SQLLookup()->CardDetails.CommandInfo.COMMAND_ID = 221;
    // A handler rather than a fixed query, because the tables depend on FReportVars, which
    // SetReportVars may fill after this setup.
    ebtJob->SQLLookup()->OnGetSQL = [this](QObject *, QString &ASQL) { ebtJobGetSQL(ASQL); };
    ebtInventory->OnFound = [this](QObject *, bool AFound) {
        if (AFound)
            Guarded([this] { ebtInventoryFound(); });
    };

    // The working company and period are chosen from the start.
    ebtCompanies->SetAllowMultiSelect(false);
    ebtPeriods->SetAllowMultiSelect(false);
    // Undoes the delayed reading bind had set, then enables the lookup before handing it the ID.
    // An ID of 0 or less means no working company or period, and the box is left without a choice.
    for (auto [e, id] : {std::pair{ebtCompanies, CurrentCompanyID}, std::pair{ebtPeriods, CurrentPeriodID}}) {
        e->SQLLookup()->UpdateItemsLater = false;
        e->SQLLookup()->SetEnableSQLLookup(true);
        if (id > 0)
            e->SQLLookup()->SetID(id);
    }
    // The lists of the check lists and unit boxes are read now; the other choosers read theirs at
    // their first use.
    for (TQorCheckListEdit *list : {cklStock, cklTAX, cklCurrency, cklDep, cklShift})
        list->SQLLookup()->SetEnableSQLLookup(true);
    for (TQorComboBox *combo : {cbbUnit, cbbUnit2})
        combo->SQLLookup()->SetEnableSQLLookup(true);
    // Comes after the loop that reads the store list, since there must be rows to check.
    // GetReportVars reads this state through CheckAll() and passes it on as NoStockinCondition.
    cklStock->DoCheckAll(Qt::Checked, true, true);
}

// Fits the page to the report by its command number; a command in none of the lists keeps the
// general layout. The blocks only hide or show cbbUnit and cklStock, and the last two lines derive
// the second unit box and the whole unit group from them, so they have to stay at the end.
void TfrmFilterBuilder::ApplyCommand()
{
    const int command = CardDetails().CommandInfo.COMMAND_ID;
    auto in = [command](std::initializer_list<int> AList) { return std::find(AList.begin(), AList.end(), command) != AList.end(); };
    if (in({81, 104, 106, 143, 151, 136, 137, 147, 159, 160}))
        cbbUnit->hide();
    if (command == 102) {
        // The stock card is the card of one goods item.
        ebtInventory->SetAllowMultiSelect(false);
        ebtInventory->Clear();
        ebtInventory->SetAllowEmpty(false);
    }
    const struct
    {
        std::initializer_list<int> Commands;
        TQorCardType Kind;
    } partners[] = {{{118, 119}, ctCustomer}, {{139, 140}, ctSupplier}, {{141, 142}, ctEmployee}};
    // The command lists do not overlap, so one entry at most applies. Command 139, for example,
    // hides the unit box, makes the partner lookup search suppliers and labels it accordingly.
    for (const auto &p : partners)
        if (in(p.Commands)) {
            cbbUnit->hide();
            ebtObject->SQLLookup()->SetCardType(p.Kind);
            SetObjectLabel(p.Kind, QStringLiteral(":"));
        }
    if (in({144, 227, 228, 229})) {
        cklStock->show();
        cbbUnit->hide();
        chkShowValue->show();
    }
    // The unit choice goes with the store list: every report kept to stores may count in the base
    // or the converted unit.
    cbbUnit2->setVisible(!cbbUnit->isHidden());
    grpUnit->setVisible(!cklStock->isHidden());
}

// Labels the partner box with the caption at the card type's place in ObjectTypeCardTypes. The
// search starts at 1 because caption 0 is the fallback for a type the table does not hold.
void TfrmFilterBuilder::SetObjectLabel(TQorCardType ACardType, const QString &ASeparator)
{
    int kind = 0;
    for (int i = 1; i < ObjectTypeCount; ++i)
        if (ObjectTypeCardTypes[size_t(i)] == ACardType) {
            kind = i;
            break;
        }
    ebtObject->SetLabelCaption(ObjectTypeCaptions[size_t(kind)].toString() + ASeparator);
}

// Opens the settings file at first use and keeps it in the caller's pointer, which owns it; the
// returned pointer is valid only as long as that one. The session's path wins over the system
// file. With both paths empty the result is null, and the next call tries again.
TIniFile *OpenReportInfoFile(std::unique_ptr<TIniFile> &AFile)
{
    if (!AFile) {
        QString path = SessionInfo[SettingsFilePath].toString();
        if (path.isEmpty())
            path = SysInfoFileName;
        if (!path.isEmpty())
            AFile = std::make_unique<TIniFile>(path);
    }
    return AFile.get();
}

TIniFile *TfrmFilterBuilder::SettingsFile()
{
    return OpenReportInfoFile(InfoFile);
}

// Restores the remembered dates and brings them into the working period. When the remembered start
// is missing, lies before the period or belongs to another year, the whole period is proposed
// instead.
void TfrmFilterBuilder::DoLoadInfo()
{
    if (TIniFile *file = OpenReportInfoFile(InfoFile))
        QorChoiceDate1->SetIniFile(file, kStockReportSection);
    // Set before the early return below, so the choices are also saved at closing when the session
    // has no valid period.
    FInfoLoaded = true;
    const QDate start = periodStart();
    const QDate end = periodEnd();
    if (!start.isValid() || !end.isValid())
        return;
    // Reading the chooser may throw. A date not read stays invalid, and the clamp then replaces it
    // with the matching end of the period.
    QDate d1, d2;
    try {
        d1 = QorChoiceDate1->BeginDate();
        d2 = QorChoiceDate1->EndDate();
    } catch (const std::exception &) {
    }
    // Kept from before the clamp, which always leaves a valid start inside the period; the test
    // below could not tell from d1 that the remembered date was unusable.
    const QDate chosen1 = d1;
    ClampToWorkingPeriod(d1, d2);
    int year = 0;
    try {
        year = QorChoiceDate1->Year();
    } catch (const std::exception &) {
    }
    // For a period starting 1 March 2024, a remembered start of 5 February resets everything to
    // the whole period, while 15 March 2024 is kept. A year that could not be read stays 0,
    // matches no period and also resets.
    if (!chosen1.isValid() || start > chosen1 || year != start.year()) {
        QorChoiceDate1->SetMonth(start.month());
        QorChoiceDate1->SetYear(start.year());
        d1 = start;
        d2 = end;
    }
    // Set after the month and year, so the chooser ends on these dates whatever changing the month
    // did to them.
    QorChoiceDate1->SetBeginDate(d1);
    QorChoiceDate1->SetEndDate(d2);
}

// Does nothing without a settings file. The keys edtAccount and cbbStock differ from the names of
// the controls they come from; renaming them would cut the link to values already stored. One ID
// is written for each, so a choice of several cards is not kept as a list.
void TfrmFilterBuilder::DoSaveInfo()
{
    TIniFile *file = OpenReportInfoFile(InfoFile);
    if (!file)
        return;
    QorChoiceDate1->DoSaveInfoToIni(file);
    file->WriteInteger(kStockReportSection, QStringLiteral("ebtInventory"), int(ebtInventory->SQLLookup()->CardDetails.ID));
    file->WriteInteger(kStockReportSection, QStringLiteral("edtAccount"), int(ebtAccount->SQLLookup()->CardDetails.ID));
    file->WriteInteger(kStockReportSection, QStringLiteral("cbbStock"), int(cklStock->SQLLookup()->CardDetails.ID));
}

// Gathers the page into a fresh TQorReportVars and keeps a copy in FReportVars. A date that cannot
// be read becomes an invalid QDateTime instead of an error, so callers have to expect one.
TQorReportVars TfrmFilterBuilder::GetReportVars()
{
    TQorReportVars v;
    QDate d1, d2;
    try {
        d1 = QorChoiceDate1->BeginDate();
        d2 = QorChoiceDate1->EndDate();
    } catch (const std::exception &) {
    }
    // The dates as chosen: the chooser came up inside the working period, and the run keeps the
    // start inside it; a range that ends before it starts reports nothing.
    v.Date1 = d1.isValid() ? QDateTime(d1, QTime(0, 0)) : QDateTime();
    v.Date2 = d2.isValid() ? QDateTime(d2, QTime(0, 0)) : QDateTime();
    for (const TChooser &c : FChoosers)
        v.*c.Field = ChooserCardDetails(c.Control);
    // Every store checked means no store chosen, as in the report windows: lines kept without a
    // store (cash vouchers saved without one) stay in the report.
    v.NoStockinCondition = cklStock->CheckAll();
    v.InventoryID = v.Inventory.ID;
    // Goods with code A01 and name Rice give A01 (Rice). With no goods chosen the brackets are
    // still there, so test InventoryID and not this text for emptiness.
    v.InventoryName = v.Inventory.CODE + QStringLiteral(" (") + v.Inventory.NAME + QStringLiteral(")");
    v.Cardtype = v.Inventory.CardType;
    TQorSQLLookup &stocks = *cklStock->SQLLookup();
    v.ListStock = stocks.ListIDs();
    v.StockID = int(stocks.CardDetails.ID);
    v.StockName = stocks.CardDetails.TextDisplay.isEmpty() ? cklStock->text() : stocks.CardDetails.TextDisplay;
    v.AccountID = v.Account.ID;
    v.AccountName = v.Account.NAME;
    // With no radio item chosen the index is negative and UnitType keeps its default.
    if (grpUnit->ItemIndex() >= 0)
        v.UnitType = TQorUnitType(grpUnit->ItemIndex());
    // UnitID and UnitName follow the radio choice, while Unit_ID and Unit2_ID both stay filled
    // from their boxes whichever of them counts.
    const TQorCardDetails &unit = v.UnitType == utBaseUnit ? v.Unit_ID : v.Unit2_ID;
    v.UnitID = unit.ID;
    v.UnitName = unit.NAME;
    v.ShowValue = chkShowValue->isChecked();
    v.PACKAGES = ebtPackage->text();
    v.CardDetails = CardDetails();
    v.ReportID = CardDetails().CommandInfo.COMMAND_ID;
    const int tag = CardDetails().Tag;
    v.SCREENTYPE_ID = (tag == 107 || tag == 111) ? 2 : (tag == 108 || tag == 112) ? 6 : 0;
    v.Init = true;
    FReportVars = v;
    return v;
}

// The reverse of GetReportVars. FReportVars is stored first because the choosers filled below may
// ask for their lists, and the job query reads its TableDetails. An invalid date leaves the
// chooser's own date standing.
void TfrmFilterBuilder::SetReportVars(const TQorReportVars &AVars)
{
    FReportVars = AVars;
    SetCardDetails(AVars.CardDetails);
    grpUnit->SetItemIndex(int(AVars.UnitType));
    if (AVars.Date1.isValid())
        QorChoiceDate1->SetBeginDate(AVars.Date1.date());
    if (AVars.Date2.isValid())
        QorChoiceDate1->SetEndDate(AVars.Date2.date());
    // The order of the table counts: goods come before the unit boxes, so the units in AVars are
    // set after any that ebtInventoryFound puts there for the goods.
    for (const TChooser &c : FChoosers)
        SetChooserCardDetails(c.Control, AVars.*c.Field);
    chkShowValue->setChecked(AVars.ShowValue);
    ebtPackage->setText(AVars.PACKAGES);
}

// Returns the first row that lists the type, or null. The pointer leads into FChoosers, so it must
// not outlive a change of that table.
const TfrmFilterBuilder::TChooser *TfrmFilterBuilder::ChooserOfCardType(TQorCardType ACardType) const
{
    for (const TChooser &c : FChoosers)
        if (std::find(c.CardTypes.begin(), c.CardTypes.end(), ACardType) != c.CardTypes.end())
            return &c;
    return nullptr;
}

// Only the type of the argument is read; the rest is replaced by the chooser's details, or left
// alone when no chooser answers for the type. As one chooser may serve several types, asking for
// ctSupplier can bring back a customer card chosen in ebtObject.
void TfrmFilterBuilder::GetFilterCardDetails(TQorCardDetails &ACardDetails)
{
    if (const TChooser *c = ChooserOfCardType(ACardDetails.CardType))
        ACardDetails = ChooserCardDetails(c->Control);
}

// Passes on the list of IDs alone; a card that carries just its ID and no ListIDs does not get its
// ID set here. A type without a chooser is ignored.
void TfrmFilterBuilder::SetFilterCardDetails(const TQorCardDetails &ACardDetails)
{
    const TChooser *c = ChooserOfCardType(ACardDetails.CardType);
    if (!c)
        return;
    if (auto *list = qobject_cast<TQorCheckListEdit *>(c->Control))
        list->SQLLookup()->SetListIDs(ACardDetails.ListIDs);
    else if (auto *owner = dynamic_cast<TQorLookupOwner *>(c->Control))
        owner->SQLLookup()->SetListIDs(ACardDetails.ListIDs);
}

// Sets both unit boxes to the units of the goods item just found. It leaves them as they are when
// no single goods card is chosen, when there is no connection, or when the item's row is not
// found.
void TfrmFilterBuilder::ebtInventoryFound()
{
    const TQorCardDetails goods = ebtInventory->CardDetails();
    if (goods.ID <= 0 || goods.CardType != ctInventory || !Connection())
        return;
    std::unique_ptr<TQorQuery> row;
    Connection()->Execute(QStringLiteral("select UNIT_ID, UNIT2_ID from `tblinventory` WHERE ID = ") + QString::number(goods.ID),
                          nullptr, &row);
    if (!row || row->Eof())
        return;
    cbbUnit->SQLLookup()->SetID(row->FieldByName(QStringLiteral("UNIT_ID")).AsInteger());
    cbbUnit2->SQLLookup()->SetID(row->FieldByName(QStringLiteral("UNIT2_ID")).AsInteger());
}

// Replaces the whole query. Jobs are offered only if a line of the working company and period uses
// them; order reports look in the order tables, others in the stock lines and voucher headers. The
// first arg call fills %1 and %2 together, and the next two fill %3 with the company and %4 with
// the period, so their order must stay.
void TfrmFilterBuilder::ebtJobGetSQL(QString &ASQL)
{
    const bool orders = FReportVars.TableDetails == QStringLiteral("tblorderdetails");
    ASQL = QStringLiteral("SELECT DISTINCT J.ID,J.NAME,J.CODE FROM tbljob J INNER JOIN %1 S ON S.JOB_ID=J.ID INNER JOIN %2 H "
                          "ON S.INVOICEHEADER_ID=H.ID WHERE S.JOB_ID IS NOT NULL AND H.COMPANY_ID = %3 AND H.PERIOD_ID = "
                          "%4 ORDER BY J.NAME")
               .arg(orders ? QStringLiteral("tblorderdetails") : QStringLiteral("tblstockreceive"),
                    orders ? QStringLiteral("tblorderheader") : QStringLiteral("tblinvoiceheader"))
               .arg(CurrentCompanyID)
               .arg(CurrentPeriodID);
}

TQorCustomChoiceDate *TfrmFilterBuilder::PeriodChooser() const
{
    return QorChoiceDate1;
}

void TfrmFilterBuilder::showEvent(QShowEvent *AEvent)
{
    // The parent is looked at when the form is shown and not in the constructor, because a host
    // may embed it after creating it. Once hidden here, the bar is not shown again by this class.
    TfrmQorForm::showEvent(AEvent);
    // Embedded in another form, the page needs no bar of its own.
    if (ParentControl())
        pnBottom->hide();
}

// Has to run before the form is looked up by its class name.
void RegisterFilterBuilder()
{
    RegisterFormClass(&TfrmFilterBuilder::staticMetaObject);
}
