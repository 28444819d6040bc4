/*
 * Runs the voucher form for stock orders, where one class serves both orders to receive and orders
 * to issue. The constructor builds header, grid and menus; DoSetConnectionToCtrls then derives the
 * direction from the command, connects the lookups and restores the remembered store.
 * DoSetupOrderScreen works the other way round, taking the direction from TransTypeID, and adjusts
 * captions, object lookup and printing to it. FStockRecevie carries the direction between these
 * steps, and FEnableEvents keeps the line logic quiet while it is off.
 */
#include "sales/QorStockOrder.h"
#include "controls/QorCatalogSql.h"
#include "catalogs/vouchers/QorVoucherSettingsFile.h"
#include "catalogs/vouchers/QorStockVoucherMenu.h"
#include "util/QorMessageTypes.h"
#include "sales/QorStockOrderImport.h"

#include "shell/QorLookupBalances.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorDateEditLink.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "controls/QorTextLimit.h"
#include "db/QorCardLinks.h"
#include "db/QorCostItems.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorInvoiceButtons.h"
#include "framework/QorInvoiceRecord.h"
#include "framework/QorTransaction.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "reports/engine/vouchers/QorVoucherPrint.h"
#include "shell/QorCommandDispatch.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysInfo.h"
#include "shell/QorTransStamps.h"
#include "util/QorMoneyFormat.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {

using namespace MsgType;

// The position of an entry is its column number, so the order has to follow the oc constants. The
// plain numbers in the alignment, float and default column lists below count the same way and
// shift if a column is inserted.
const TVoucherColumnHead kColumns[ocColumnCount] = {
    {"STT", 32},         {"MÃ", 90},          {"TÊN HÀNG HÓA, DỊCH VỤ", 220}, {"ĐƠN VỊ", 60},  {"SLG", 70},
    {"ĐƠN GIÁ", 90},     {"ĐƠN VỊ QĐ", 60},   {"HỆ SỐ QĐ", 60},              {"SLG QĐ", 70},  {"ĐƠN GIÁ QĐ", 80},
    {"THÀNH TIỀN", 110}, {"THÀNH QĐ", 90},    {"ĐỐI TƯỢNG", 120},            {"MÃ XE", 70},   {"NGƯỜI NHẬN", 120},
    {"BỘ PHẬN", 70},     {"VỤ VIỆC", 70},     {"ĐTCF", 70},                  {"SLG HH", 60},  {"KHO", 60},
    {"LÔ", 70},          {"HẠN SD", 90},      {"VỊ TRÍ", 70},                {"GHI CHÚ", 140}, {"CHỌN", 45},
    {"CHƯA XUẤT", 80}};

// The columns whose cells hold a card, with the card type each starts with.
QString objectListSql(TQorCardType AType)
{
    // Whatever is not a supplier is looked up as a customer, so the query is valid for either
    // direction of the order.
    return PartnerLookupSql(AType == ctSupplier ? ctSupplier : ctCustomer);
}

} // namespace

void RegisterStockOrderForms()
{
    RegisterFormClass(&TfrmStockOrder::staticMetaObject);
}

// ------------------------------------------------------------------------------------------------
// The form's controls

TfrmStockOrder::TfrmStockOrder(QWidget *AParent)
    : TfrmCustomInvoice(AParent)
{
    setObjectName(QStringLiteral("frmStockOrder"));
    setWindowTitle(QStringLiteral("LỆNH NHẬP HÀNG TẠI KHO"));
    resize(1000, 620);
    // The grid has to exist before the menus, because the options menu is built around grdTK.
    BuildHeader();
    BuildGrid();
    BuildMenus();
}

TfrmStockOrder::~TfrmStockOrder() = default;

void TfrmStockOrder::BuildHeader()
{
    QWidget *area = ClientArea();
    lbInvoice = CreateVoucherTitle(this, QStringLiteral("LỆNH NHẬP HÀNG TẠI KHO"), 420);
    pclDetails = new QTabWidget(area);
    pclDetails->setObjectName(QStringLiteral("pclDetails"));
    tstProfile = new QWidget;
    tstProfile->setObjectName(QStringLiteral("tstProfile"));
    pclDetails->addTab(tstProfile, QStringLiteral("THÔNG TIN CHUNG"));
    pclDetails->setGeometry(4, 36, 992, 112);

    // Generic over the control type, so each call gives back the control in its own class and can
    // be assigned straight to its field.
    const auto place = [](auto *AControl, const char *AName, const QString &ACaption, QRect AGeometry) {
        return PlaceVoucherControl(AControl, QString::fromLatin1(AName), ACaption, AGeometry);
    };
    edtCODE = place(new TQorEdit(tstProfile), "edtCODE", QStringLiteral("Số:"), {90, 8, 120, 24});
    edtCODE->setToolTip(QStringLiteral("Nhập #AutoCode tự động tạo mã."));
    dedBILLDATE = place(new TQorDateEdit(tstProfile), "dedBILLDATE", QStringLiteral("&Ngày:"), {280, 8, 110, 24});
    ebtStock = place(new TQorEditBtn(tstProfile), "ebtStock", QStringLiteral("&Kho:"), {480, 8, 120, 24});
    lblStock = new QLabel(QStringLiteral("Tên kho"), tstProfile);
    lblStock->setObjectName(QStringLiteral("lblStock"));
    lblStock->setGeometry(606, 8, 220, 24);
    cbInvoiceStatus = place(new TQorComboBox(tstProfile), "cbInvoiceStatus", QString(), {836, 8, 140, 24});
    memNAME = place(new TQorMemo(tstProfile), "memNAME", QStringLiteral("Diễn giải:"), {90, 40, 600, 34});
    cmdOrder = new QPushButton(QStringLiteral("Đơn hàng"), tstProfile);
    cmdOrder->setObjectName(QStringLiteral("cmdOrder"));
    cmdOrder->setToolTip(QStringLiteral("Lấy từ danh sách hàng cần mua"));
    cmdOrder->setGeometry(706, 42, 120, 28);
    cmdRequire = new QPushButton(QStringLiteral("Hàng cần mua"), tstProfile);
    cmdRequire->setObjectName(QStringLiteral("cmdRequire"));
    cmdRequire->setToolTip(QStringLiteral("Lấy từ danh sách hàng cần mua"));
    cmdRequire->setGeometry(836, 42, 140, 28);
    connect(cmdOrder, &QPushButton::clicked, this, [this] { cmdOrderClick(); });
    connect(cmdRequire, &QPushButton::clicked, this, [this] { cmdRequireClick(); });

    CreateVoucherTotals(this, edtTotal, edtTotalQty);
}

void TfrmStockOrder::BuildGrid()
{
    // The two callbacks let the grid's own add and remove actions bring the count of codes and the
    // totals up to date.
    const TVoucherLineGrid parts = CreateVoucherLineGrid(
        this, kColumns, ocColumnCount, ocItem, QStringLiteral("Bạn có muốn xóa dòng không?"), FEnableEvents,
        [this] { DoUpdateCountCodes(); }, [this] { UpdateRowAmountAndTotals(); });
    grdTK = parts.Grid;
    AddRow = parts.AddRow;
    RemoveRow = parts.RemoveRow;
    // Cells finished while FEnableEvents is off, as when code fills the grid, do not start the
    // line calculations.
    grdTK->OnEditCellDone = [this](int ACol, int ARow) {
        if (FEnableEvents)
            EditCellDone(grdTK, ACol, ARow, false, true);
    };
    grdTK->OnGetCellColor = [this](int ARow, int ACol, QColor &ABackground, QFont &) {
        if (!grdTK->IsDataRow(ARow))
            return;
        // The converted unit, rate, quantity and price are tinted as one range, which relies on
        // these columns standing next to each other. The grey columns are the two that set-up
        // disables for typing.
        if (ACol >= ocUnit2 && ACol <= ocPrice2)
            ABackground = QColor(0xFF, 0xFF, 0xE1);
        else if (ACol == ocLine || ACol == ocUndelivered)
            ABackground = QColor(0xFB, 0xFB, 0xFB);
    };
    grdTK->OnGetAlignment = [this](int ARow, int ACol, Qt::Alignment &AAlignment) {
        // Columns missing from the list, such as the name in 2 and the price in 5, keep the
        // alignment the grid gives them. The list is static because this handler is asked cell by
        // cell.
        static const QList<int> centred{1, 3, 4, 6, 7, 8, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
        if (grdTK->IsDataRow(ARow) && centred.contains(ACol))
            AAlignment = Qt::AlignCenter;
    };
    grdTK->OnGetFloatFormat = [this](int ACol, int ARow, bool &AIsFloat, QString &AFormat) {
        if (!grdTK->IsDataRow(ARow))
            return;
        // Quantities follow the quantity decimals and money the currency format. The conversion
        // rate gets no format here, so it is not cut to either of them.
        if (ACol == ocQty || ACol == ocActQty || ACol == ocQtyLoss || ACol == ocUndelivered) {
            AIsFloat = true;
            AFormat = FloatFormatStr(QuantityDecimals, false);
        } else if (ACol == ocPrice || ACol == ocPrice2 || ACol == ocAmount) {
            AIsFloat = true;
            AFormat = CurrencyFormatStr(true);
        }
    };
}

void TfrmStockOrder::BuildMenus()
{
    mnOptions = new QMenu(this);
    mnOptions->setDefaultAction(AddStockVoucherOptions(this, mnOptions, grdTK, 5, [this] { FormResize(); }, mnSearch));
    InvoiceButtons()->SetButtonMenu(ibtOptions, mnOptions);
    InvoiceButtons()->SetVisibleButtons({ibtOptions, ibtDelete, ibtHelp, ibtPrint});
    InvoiceButtons()->OnClickButton = [this](QObject *, int AButton, bool &ADefault) {
        // A click on the button itself runs the first entry of the menu. That entry must therefore
        // stay first and exist, which is why later additions, such as the Excel import, go to the
        // end.
        if (AButton == ibtOptions) {
            ADefault = false;
            mnOptions->actions().constFirst()->trigger();
            return;
        }
        VoucherButtonClick(this, AButton, ADefault, QString(), [this] {
            // The print note is created only in DoSetupOrderScreen, so it is tested at the moment
            // of the click.
            if (FPrintNote)
                FPrintNote->DoPrint();
        });
    };
}

// ------------------------------------------------------------------------------------------------
// Set-up

void TfrmStockOrder::DoGetFormInfo()
{
    FormTypeID = 5;
    // These are column numbers: code, name, unit, quantity, price, amount, object, vehicle,
    // employee, store and note.
    DefaultColumnIDs = QStringLiteral("1,2,3,4,5,10,12,13,14,19,23");
}

bool TfrmStockOrder::DoSetConnectionToCtrls()
{
    // A standard exception from any step below leaves as qor::Error with the same text, so callers
    // meet one error type.
    try {
        // An order is never copied: the base's step (which offers the copy) is not run.
        DisableColumns.fill(false);
        FLinkID = 0;
        FIsInactive = false;
        SetCodeControl(edtCODE);
        // The settings file is opened early because the remembered store is read from it further
        // down.
        OpenVoucherSettingsFile(InfoFile);
        Transaction()->CardDetails = CardDetails();

        const int command = CardDetails().CommandInfo.COMMAND_ID;
        // Commands 38 and 167 make an order to receive, of type 25; every other command makes an
        // order to issue, of type 26. This has to be settled before SetupLookups, which chooses
        // suppliers or customers by it.
        FStockRecevie = command == 38 || command == 167;
        TransTypeID = FStockRecevie ? 25 : 26;
        SetupLookups();
        // The text limits are taken from the columns of the order lines table, so they need a
        // connection.
        if (Connection())
            LimitGridColumns(*grdTK, *Connection(), QStringLiteral("tblorderdetails"),
                             {{ocName, QStringLiteral("NAME")}, {ocPackage, QStringLiteral("PACKAGE")}});

        // Only the headings change in this mode; the columns keep their numbers and their meaning
        // for the code.
        if (SessionFlag(lrPetrol)) {
            grdTK->SetCells(ocQty, 0, QStringLiteral("Slg TT"));
            grdTK->SetCells(ocActQty, 0, QStringLiteral("Slg 15"));
        }
        grdTK->SetOrderColumn(ocLine);
        grdTK->SetKeyColumn(ocItem);
        grdTK->SetBeginColumn(ocItem);
        grdTK->SetEndColumn(ocStock);
        grdTK->FFloatCols.reset();
        // The numeric columns by position: quantity, price, rate, converted quantity, converted
        // price, amount, loss quantity and undelivered quantity.
        for (int c : {4, 5, 7, 8, 9, 10, 18, 25})
            grdTK->FFloatCols.set(std::size_t(c));
        grdTK->FDisableCols.reset();
        // The line number and the undelivered quantity are shown but not typed in.
        grdTK->FDisableCols.set(ocLine);
        grdTK->FDisableCols.set(ocUndelivered);
        grdTK->Navigation.AllowDeleteRow = true;
        grdTK->SetFloatFormat(CurrencyFormatStr(true));
        // The section name differs by direction, so each kind of order remembers its own store. It
        // must be set before the read below.
        ssThisInvoice = FStockRecevie ? QStringLiteral("STOCKORDERRECEIVE") : QStringLiteral("STOCKRECEIVE");

        // Only a new order takes over the last date; a stored one has its own.
        if (!IsEdit())
            DoLoadLastDate();
        mnOptions->addSeparator();
        connect(mnOptions->addAction(QStringLiteral("Nhập phiếu từ Excel")), &QAction::triggered, this,
                [this] { ImportFromExcel(); });
        if (InfoFile)
            ebtStock->SQLLookup()->SetID(InfoFile->ReadInteger(ssThisInvoice, QStringLiteral("STOCK"), 0));
        // A remembered store the user may no longer choose is left empty.
        TQorCardDetails store = ebtStock->SQLLookup()->CardDetails;
        // The check is made on a copy of the lookup's card, completed with the user of this form,
        // so that it is this user's rights that decide.
        store.UserDetails = CardDetails().UserDetails;
        if (Connection() && store.ID > 0 && CheckCardSelectable(*Connection(), store, QString(), false) != ccsSelectable)
            ebtStock->SQLLookup()->SetID(0);
        connect(edtCODE, &QLineEdit::editingFinished, this, [this] { edtCODEExit(); });
        edtTotal->SetPrecision(SessionInfo[lrCurrencyDecimals].toInt());
        edtTotalQty->SetPrecision(QuantityDecimals);
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
    return true;
}

void TfrmStockOrder::SetupLookups()
{
    TQorConnection *cnn = Connection();
    TQorSQLLookup &stock = *ebtStock->SQLLookup();
    stock.SetConnection(cnn);
    stock.SetCardType(ctStock);
    // The connection and card type are set before the query. The same store query also serves the
    // store column of the lines.
    stock.SetSQL(StoreLookupSql());
    // The box shows the store's code; its name stands beside it.
    stock.DisplayFieldIndex = 2;
    stock.UpdateItemsLater = true;
    stock.EnableCheck = true;
    stock.SetEnableSQLLookup(true);
    stock.CardDetails.UserDetails = CardDetails().UserDetails;
    ebtStock->OnFound = [this](QObject *, bool AFound) { ebtStockFound(AFound); };

    const QString goods = GoodsLookupSql(cnn);
    SetUpLineLookup(edlInventory, this, cnn, ctInventory, goods, 1);
    // The goods query is read once and shared by the item column and the cost object column, which
    // both pick goods.
    edlInventory->SQLLookup()->CodeFieldIndex = 1;
    edlInventory->OnFound = [this](QObject *, bool AFound) { edlInventoryFound(AFound); };
    // Several goods ticked in the goods list become as many lines.
    if (!edlInventory->SQLLookup()->CardListForm)
        edlInventory->SQLLookup()->CardListForm = new TVoucherGoodsLauncher(
            this, {}, [this](TfrmCoreCardList *AList) { PickedItemsSelected(AList); });
    SetUpLineLookup(edlExpenseObject, this, cnn, ctInventory, goods, 1);
    edlExpenseObject->SQLLookup()->CodeFieldIndex = 1;
    // Units have no code or balance, so constants fill these places and the result has the same
    // four columns as the department and job queries.
    SetUpLineLookup(edlUnit, this, cnn, ctUnit, QStringLiteral("select ID,NAME,'' AS `CODE`,0 AS `BALANCE` from `tblunit` order by 2"), 1);
    const TQorCardType objects = FStockRecevie ? ctSupplier : ctCustomer;
    SetUpLineLookup(edlOBJECT, this, cnn, objects, objectListSql(objects), 1);
    edlOBJECT->SQLLookup()->SearchType = stContains;
    // IFNULL is needed because CONCAT gives NULL as soon as one part is NULL, and an employee
    // without a last name would appear nameless.
    SetUpLineLookup(edlEmployee, this, cnn, ctEmployee,
                    QStringLiteral("select ID, CONCAT(IFNULL(LASTNAME,''),' ',NAME) AS NAME,CODE,0 AS `BALANCE` from "
                                   "`tblemployee` order by 2"),
                    1);
    SetUpLineLookup(edlDept, this, cnn, ctDepartment,
                    QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from `tbldepartment` order by 2"), 2);
    SetUpLineLookup(edlJob, this, cnn, ctJob, QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from `tbljob` order by 2"), 2);
    SetUpLineLookup(edlStock, this, cnn, ctStock, StoreLookupSql(), 2);
    SetUpLineLookup(edlLocation, this, cnn, ctLocation, QStringLiteral("select ID,NAME from `tbllocation` order by 1"), 1);
    SetUpLineLookup(edlVehicle, this, cnn, ctVehicle,
                    QStringLiteral("select ID,CODE, NAME, 0 AS `BALANCE` from `tblvehicle` order by 1"), 1);
    // A compartment picked in the vehicle list comes back as its row's values.
    edlVehicle->SQLLookup()->CardDetails.HasArrayResult = true;
    // Created once and kept, so running the set-up again does not leave a second date editor
    // behind.
    if (!edlExpireDate)
        edlExpireDate = new TQorDateEditLink(this);
    SetUpVoucherStatus(cbInvoiceStatus, cnn);
    // The status can be changed only by a user who may approve, and it is visible only when the
    // session works with approval.
    cbInvoiceStatus->setEnabled(CanApprove(CardDetails()));
    cbInvoiceStatus->setVisible(SessionFlag(lrApproveTrans));

    // One unit editor serves both the unit and the converted unit column.
    const QHash<int, grid::EditLink *> links{
        {ocItem, edlInventory},  {ocUnit, edlUnit},       {ocUnit2, edlUnit},   {ocObject, edlOBJECT},
        {ocVehicle, edlVehicle}, {ocEmployee, edlEmployee}, {ocDept, edlDept},  {ocJob, edlJob},
        {ocExpenseObject, edlExpenseObject}, {ocStock, edlStock}, {ocExpiredDate, edlExpireDate},
        {ocLocation, edlLocation}};
    // The table is captured by value and so lives as long as the handler. A column without an
    // entry gives a null link and keeps its ordinary editor.
    grdTK->OnGetEditorType = [this, links](int ACol, int, grid::EditorType &AEditor) {
        if (grid::EditLink *editor = links.value(ACol)) {
            AEditor = grid::EditorType::Custom;
            grdTK->SetEditLink(editor);
        }
    };
}

void TfrmStockOrder::DoSetupOrderScreen()
{
    // The type is the authority here, not the command, since a stored order may be of the other
    // direction than the command suggested.
    FStockRecevie = TransTypeID == 25;
    const QString caption = FStockRecevie ? QStringLiteral("LỆNH NHẬP HÀNG TẠI KHO") : QStringLiteral("LỆNH XUẤT HÀNG TẠI KHO");
    setWindowTitle(caption);
    FFirstCaption = caption;
    lbInvoice->setText(caption);
    FsName = FStockRecevie ? QStringLiteral("Lệnh nhập") : QStringLiteral("Lệnh xuất");
    ebtStock->SetLabelCaption(FStockRecevie ? QStringLiteral("Kho nhập:") : QStringLiteral("Kho xuất:"));
    FInvoiceKind = ikInvoiceOrder;
    // A stored order of the other kind lists the other kind of object.
    const TQorCardType objects = FStockRecevie ? ctSupplier : ctCustomer;
    // The lookup is rebuilt only when the kind of object really differs, so an unchanged one keeps
    // its state.
    if (edlOBJECT->SQLLookup()->CardType() != objects)
        SetUpLineLookup(edlOBJECT, this, Connection(), objects, objectListSql(objects), 1);

    // Filled after the direction and kind are settled, because printing takes both from these
    // variables.
    TQorReportVars vars;
    vars.CardDetails = CardDetails();
    vars.InvoiceKind = FInvoiceKind;
    vars.InvoiceID = int(GetCardID());
    vars.TransTypeID = TransTypeID;
    // The print note and its menu are made on the first run; later runs only give it the variables
    // of the order now shown.
    if (!FPrintNote) {
        FPrintNote = new TQorCustomPrintNote(this, Connection(), vars);
        SetPrintMenuKeys(FPrintNote->Menu(), this);
        InvoiceButtons()->SetButtonMenu(ibtPrint, FPrintNote->Menu());
    } else {
        FPrintNote->SetRptVars(vars);
    }
    FPrintNote->IsEdit = IsEdit();
}

void TfrmStockOrder::DoCreateActions()
{
    TfrmCustomInvoice::DoCreateActions();
    AddActivateGridAction(this, grdTK);
}

void TfrmStockOrder::CheckCanEdit(bool &AllowEdit)
{
    // AllowEdit is passed on by reference, so the decision is made from the edit state, the status
    // box and the user's rights together.
    ApproverMayEdit(AllowEdit, IsEdit(), cbInvoiceStatus, CardDetails().RightDetails);
}

void TfrmStockOrder::DoGetWidthColumns(TQorStringGrid *AGrid, int AFormType)
{
    VoucherColumnWidths(AGrid, [&] {
        // Only the columns the settings name are shown; what is not yet delivered always is.
        for (int c = ocItem; c < ocUndelivered; ++c)
            AGrid->SetColWidths(c, 0);
        AGrid->SetColWidths(ocUndelivered, kColumns[ocUndelivered].width);
        TfrmCustomInvoice::DoGetWidthColumns(AGrid, AFormType);
    });
    // Numbers, codes and notes shown whole: a quantity of thousands with its decimals, a plate
    // number, a note of a few words.
    const std::pair<int, int> floors[] = {{ocName, 200},     {ocQty, 90},     {ocPrice, 90},     {ocActQty, 90},
                                          {ocPrice2, 90},    {ocAmount, 110}, {ocQtyLoss, 80},   {ocVehicle, 90},
                                          {ocStock, 70},     {ocLocation, 80}, {ocNote, 200},    {ocUndelivered, 90},
                                          {ocExpiredDate, 90}};
    // Widths are only raised: a quantity column saved at 70 becomes 90, one at 120 stays. Hidden
    // columns are skipped, as giving them a width would bring them back.
    for (const auto &[col, width] : floors)
        if (!AGrid->isColumnHidden(col) && AGrid->columnWidth(col) < width)
            AGrid->SetColWidths(col, width);
    // The expiry date is held at exactly 90, even if a wider setting was saved.
    if (!AGrid->isColumnHidden(ocExpiredDate))
        AGrid->SetColWidths(ocExpiredDate, 90);
}

// ------------------------------------------------------------------------------------------------
// Header events

void TfrmStockOrder::ebtStockFound(bool AFound)
{
    // The name is cleared when the code is not found, so the previous store's name does not stay
    // beside a wrong code.
    lblStock->setText(AFound ? ebtStock->SQLLookup()->CardDetails.NAME : QString());
}

void TfrmStockOrder::edtCODEExit()
{
    // Leaving the number box proposes the order's kind as its description, but only for a new
    // order, outside loading, and never over text already entered.
    if (!IsEdit() && !IsLoading && memNAME->toPlainText().isEmpty())
        memNAME->setPlainText(FsName);
}

void TfrmStockOrder::ImportFromExcel(const QString &AFileName)
{
    // Errors end in a message box here, because this runs from a menu action and should not throw
    // into the event loop. The importer lives only for this call.
    try {
        TQorImportStockOrder importer(this, AFileName, GetImportScreenType());
        importer.Execute();
    } catch (const qor::Error &error) {
        MsgBox(error.text(), kError);
    } catch (const std::exception &error) {
        MsgBox(QString::fromUtf8(error.what()), kError);
    }
}

// ------------------------------------------------------------------------------------------------
// Layout

void TfrmStockOrder::LayoutForm()
{
    // A resize can arrive before the grid is built, and there is nothing to lay out until then.
    if (!grdTK)
        return;
    // While the client area has no size yet, the form's own size stands in, less 160 in height for
    // what surrounds the area.
    const int width = ClientArea()->width() > 0 ? ClientArea()->width() : this->width();
    const int bottom = ClientArea()->height() > 0 ? ClientArea()->height() : height() - 160;
    pclDetails->setGeometry(4, 36, width - 8, 112);
    const int gridTop = pclDetails->y() + pclDetails->height() + 4;
    const int totalsTop = bottom - 30;
    // With a client height of 500 the totals start at 470 and the grid at 152, leaving 470 - 152 -
    // 5 = 313. At height 200 only 13 would remain, so the floor of 80 applies.
    grdTK->setGeometry(30, gridTop, width - 36, std::max(80, totalsTop - gridTop - 5));
    AddRow->move(4, gridTop + 24);
    RemoveRow->move(4, gridTop + 50);
    edtTotal->setGeometry(edtTotal->x(), totalsTop, 130, 24);
    edtTotalQty->setGeometry(edtTotalQty->x(), totalsTop, 80, 24);
    // Runs last, since the totals are lined up with the amount and quantity columns of the grid
    // just placed.
    FormResize();
}

void TfrmStockOrder::FormResize()
{
    // Also called from the options menu, so the totals follow the columns without a full layout.
    if (!grdTK || !edtTotal)
        return;
    LayoutVoucherTotals(grdTK, ClientArea()->width(), edtTotal, edtTotalQty, ocAmount, ocQty);
}

void TfrmStockOrder::resizeEvent(QResizeEvent *AEvent)
{
    TfrmCustomInvoice::resizeEvent(AEvent);
    LayoutForm();
}

void TfrmStockOrder::showEvent(QShowEvent *AEvent)
{
    // The layout is repeated on showing because the sizes known before that may not be the final
    // ones.
    TfrmCustomInvoice::showEvent(AEvent);
    LayoutForm();
}
