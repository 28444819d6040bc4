/*
 * Builds and runs the entry form for purchase and sales invoices, orders, quotes and services, one
 * window whose look follows the voucher's type. The constructor only creates controls.
 * DoSetConnectionToCtrls then derives TransTypeID and FKind from the command that opened the form,
 * binds the lookups and cell editors to the database and connects the signals.
 * DoSetupScreenByTransTypeID turns the type into captions, lists, colours and visibility, and ends
 * in DoClear, which empties the form, and LayoutForm, which places the blocks. FKind, the flags
 * copied from it and FCurrInfo are shared by these steps, so they must be set before the steps
 * that read them. FEnableEvents silences the grid's handlers while code, not the user, changes
 * cells.
 */
#include "sales/invoice/QorPurchaseInvoice.h"
#include "controls/QorCatalogSql.h"
#include "catalogs/vouchers/QorVoucherSettingsFile.h"
#include "sales/invoice/QorRetailSale.h"
#include "util/QorMessageTypes.h"

#include "controls/QorCheckBox.h"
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
#include "shell/QorLookupBalances.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "catalogs/vouchers/QorVoucherFocus.h"
#include "framework/QorInvoiceButtons.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorTransaction.h"
#include "db/QorCostItems.h"
#include "reports/engine/vouchers/QorVoucherPrint.h"
#include "shell/QorTransStamps.h"
#include "platform/ini/IniFile.h"
#include "shell/QorAccountServices.h"
#include "shell/QorCommandDispatch.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysInfo.h"
#include "util/QorMoneyFormat.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The line columns a voucher shows where the user's groups chose none.
constexpr char kDefaultColumnIDs[] = "1,2,3,4,6,20,25,15";

using namespace MsgType;

// An entry's position, counted from 0, is its column number, and the bare numbers in this file's
// column lists follow the same count: 4 is SLG, 6 is ĐƠN GIÁ, 20 is THÀNH TIỀN and 25 is TIỀN
// THUẾ. Inserting a column in the middle shifts all those lists, so they must be changed together
// with this table.
const TVoucherColumnHead kInvoiceColumns[icColumnCount] = {
    {"STT", 32},          {"MÃ HÀNG", 90},       {"TÊN HÀNG HÓA, DỊCH VỤ", 220}, {"ĐVT", 60},
    {"SLG", 70},          {"GIÁ VỐN", 90},       {"ĐƠN GIÁ", 90},               {"GIÁ BÁN", 80},
    {"ĐVT QĐ", 60},       {"HỆ SỐ QĐ", 60},      {"SLG QĐ", 70},                {"ĐƠN GIÁ QĐ", 80},
    {"THÀNH TIỀN QĐ", 90}, {"% CK", 50},          {"CHIẾT KHẤU", 80},            {"TIỀN CK", 80},
    {"THUẾ", 60},         {"THUẾ NK", 60},       {"NỢ TK", 60},                 {"CÓ TK", 60},
    {"THÀNH TIỀN", 110},  {"TIỀN THUẾ NK", 80},  {"THUẾ TTĐB", 80},             {"THUẾ MT", 80},
    {"BẢO HIỂM", 80},     {"TIỀN THUẾ", 90},     {"KHO NHẬP", 70},              {"KHO XUẤT", 70},
    {"VỤ VIỆC", 70},      {"MÃ XE", 60},         {"PHÍ VC", 80},                {"CHI PHÍ KHÁC", 80},
    {"ĐTCF", 70},         {"SLG HH", 60},        {"NGÀY N/X", 80},              {"LÔ", 70},
    {"HẠN SD", 90},       {"VỊ TRÍ", 70},        {"ĐỐI TƯỢNG", 80},             {"CHỨNG TỪ", 80},
    {"GHI CHÚ", 120}};


// Colours as the settings write them: $00BBGGRR.
QColor fromBgr(quint32 AValue)
{
    // Red sits in the lowest byte, the reverse of Qt's own #RRGGBB order, and the top byte is
    // ignored. 0x009CE4F5 therefore gives red F5, green E4 and blue 9C, a pale yellow.
    return QColor(int(AValue & 0xFF), int((AValue >> 8) & 0xFF), int((AValue >> 16) & 0xFF));
}

QString partnerSql(TQorCardType AType)
{
    // Anything that is not a supplier is read as a customer, so the caller never gets a query for
    // another card type.
    return PartnerLookupSql(AType == ctSupplier ? ctSupplier : ctCustomer);
}

} // namespace

// Registers this form and passes on to the retail forms, so one call at start-up covers both.
void RegisterSalesInvoiceForms()
{
    RegisterFormClass(&TfrmPurchaseInvoice::staticMetaObject);
    RegisterRetailSaleForms();
}

// ------------------------------------------------------------------------------------------------
// The form's controls

TfrmPurchaseInvoice::TfrmPurchaseInvoice(QWidget *AParent)
    : TfrmCustomInvoice(AParent)
{
    // The order of the Build calls matters: BuildLinkedPage fills tabInvoiceAuto, which
    // BuildHeader creates. No database is touched here; lookups and signals to the edit boxes wait
    // for DoSetConnectionToCtrls.
    setObjectName(QStringLiteral("frmPurchaseInvoice"));
    setWindowTitle(QStringLiteral("HÓA ĐƠN"));
    resize(1100, 700);
    BuildHeader();
    BuildLinkedPage();
    BuildAmounts();
    BuildGrid();
    BuildMenus();
}

TfrmPurchaseInvoice::~TfrmPurchaseInvoice()
{
    // The line grid outlives this part of the form while the bases are destroyed, and its cell
    // editor may still commit a cell then: nothing of the invoice, gone by that time, may answer.
    if (!grdTK)
        return;
    // The handlers set in BuildGrid and SetupGridEditors are lambdas that hold this form's
    // pointer. A handler added there needs its own line here.
    grdTK->OnEditCellDone = nullptr;
    grdTK->OnCanEditCell = nullptr;
    grdTK->OnCanClickCell = nullptr;
    grdTK->OnAutoAddRow = nullptr;
    grdTK->OnAutoDeleteRow = nullptr;
    grdTK->OnGetCellColor = nullptr;
    grdTK->OnGetAlignment = nullptr;
    grdTK->OnGetFloatFormat = nullptr;
    grdTK->OnGetEditorType = nullptr;
    // The currentChanged connection made in BuildGrid would otherwise still call EditCellDone when
    // the current cell changes during teardown.
    if (grdTK->selectionModel())
        disconnect(grdTK->selectionModel(), nullptr, this, nullptr);
    // Qt forgets an event filter by itself only when the QObject base is destroyed, which is later
    // than this point.
    grdTK->viewport()->removeEventFilter(this);
}

// Creates the title, the two tabs, the header fields of the first tab and the barcode box.
// Positions on the tab are fixed; the parts that follow the window's size are placed by
// LayoutForm.
void TfrmPurchaseInvoice::BuildHeader()
{
    QWidget *area = ClientArea();
    lbInvoice = CreateVoucherTitle(this, QStringLiteral("HÓA ĐƠN"), 300);
    pcInvoice = new QTabWidget(area);
    pcInvoice->setObjectName(QStringLiteral("pcInvoice"));
    tstProfile = new QWidget;
    tstProfile->setObjectName(QStringLiteral("tstProfile"));
    tabInvoiceAuto = new QWidget;
    tabInvoiceAuto->setObjectName(QStringLiteral("tabInvoiceAuto"));
    pcInvoice->addTab(tstProfile, QStringLiteral("THÔNG TIN CHUNG"));
    pcInvoice->addTab(tabInvoiceAuto, QStringLiteral("CHỨNG TỪ TẠO TỰ ĐỘNG"));

    QWidget *p = tstProfile;
    // The generic parameter lets each call hand back the control with its own type, so one helper
    // serves edits, memos, dates and combo boxes without casts.
    const auto place = [](auto *control, const char *name, const QString &caption, QRect geometry) {
        return PlaceVoucherControl(control, QString::fromLatin1(name), caption, geometry);
    };
    // Left: the partner and the description; right: numbers, dates, currency and payment.
    lblObject = new QLabel(QStringLiteral("Người &bán:"), p);
    lblObject->setObjectName(QStringLiteral("lblObject"));
    lblObject->setGeometry(0, 6, 84, 24);
    lblObject->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chbSearchInCard = new TQorCheckBox(p);
    chbSearchInCard->setObjectName(QStringLiteral("chbSearchInCard"));
    chbSearchInCard->setToolTip(QStringLiteral("Tích chọn để tìm trong danh mục"));
    chbSearchInCard->setGeometry(88, 10, 18, 18);
    ebtOBJECT_ID = place(new TQorEditBtn(p), "ebtOBJECT_ID", QString(), {108, 6, 410, 24});
    ebtOBJECT_ID->setToolTip(kPartnerHint);
    // Shares its rectangle with ebtOBJECT_ID, so the two must not be visible together: one looks
    // the partner up, the other takes the name as free text.
    memOBJECTNAME = place(new TQorMemo(p), "memOBJECTNAME", QString(), {108, 6, 410, 24});
    memADDRESS = place(new TQorMemo(p), "memADDRESS", QStringLiteral("Địa chỉ:"), {108, 34, 410, 24});
    edtTAXCODE = place(new TQorEdit(p), "edtTAXCODE", QStringLiteral("MS&T:"), {108, 62, 140, 24});
    edtTAXCODE->setToolTip(QStringLiteral("Mã số thuế"));
    edtTel = place(new TQorEdit(p), "edtTel", QStringLiteral("Điện thoại:"), {338, 62, 180, 24});
    edtTel->setToolTip(QStringLiteral("Số điện thoại liên hệ"));
    ebtS_P_PERSON_ID = place(new TQorEditBtn(p), "ebtS_P_PERSON_ID", QStringLiteral("Người mua:"), {108, 90, 140, 24});
    edtS_P_PERSON = place(new TQorEdit(p), "edtS_P_PERSON", QStringLiteral("Người đại diện:"), {358, 90, 160, 24});
    ebtStockIssue = place(new TQorEditBtn(p), "ebtStockIssue", QStringLiteral("&Kho:"), {108, 118, 140, 24});
    lblStockIssue = new QLabel(p);
    lblStockIssue->setObjectName(QStringLiteral("lblStockIssue"));
    lblStockIssue->setGeometry(254, 118, 264, 24);
    memNAME = place(new TQorMemo(p), "memNAME", QStringLiteral("Diễn giải:"), {108, 146, 410, 24});
    edtOrderAddress = place(new TQorMemo(p), "edtOrderAddress", QStringLiteral("Đ/C giao hàng:"), {108, 174, 410, 24});

    ebtInvoiceType = place(new TQorEditBtn(p), "ebtInvoiceType", QStringLiteral("Loại CT:"), {620, 6, 170, 24});
    edtCODE = place(new TQorEdit(p), "edtCODE", QStringLiteral("Số CT:"), {880, 6, 150, 24});
    edtCODE->setToolTip(QStringLiteral("Nhập #AutoCode tự động tạo mã."));
    edtSYMBOL = place(new TQorEdit(p), "edtSYMBOL", QStringLiteral("Ký hiệ&u CT:"), {620, 34, 170, 24});
    edtCODEDOC = place(new TQorEdit(p), "edtCODEDOC", QStringLiteral("&Mẫu số:"), {880, 34, 150, 24});
    dedBILLDATE = place(new TQorDateEdit(p), "dedBILLDATE", QStringLiteral("&Ngày CT:"), {620, 62, 170, 24});
    dedPOSTEDDATE = place(new TQorDateEdit(p), "dedPOSTEDDATE", QStringLiteral("Ngà&y HT:"), {880, 62, 150, 24});
    ebtCURRENCY_ID = place(new TQorEditBtn(p), "ebtCURRENCY_ID", QStringLiteral("Tiền tệ:"), {620, 90, 170, 24});
    edtRATE = place(new TQorEdit(p), "edtRATE", QStringLiteral("Tỷ giá:"), {880, 90, 150, 24});
    edtRATE->SetEditType(etFloat);
    edtRATE->SetPrecision(2);
    ebtPAYMENTKIND_ID = place(new TQorEditBtn(p), "ebtPAYMENTKIND_ID", QStringLiteral("&P.Thức T.Toán:"), {620, 118, 170, 24});
    ebtTAX_ID = place(new TQorEditBtn(p), "ebtTAX_ID", QStringLiteral("Thuế CP khác:"), {880, 118, 150, 24});
    ebtTAX_ID->setToolTip(QStringLiteral("Thuế GTGT của chi phí khác. Thuế GTGT của hàng hóa chọn ở cột THUẾ của từng dòng."));
    ebtPAYMENTKIND2_ID = place(new TQorEditBtn(p), "ebtPAYMENTKIND2_ID", QStringLiteral("&P.Thức T.Toán:"), {620, 146, 170, 24});
    dedPROMISEDATE = place(new TQorDateEdit(p), "dedPROMISEDATE", QStringLiteral("Ngày hẹn trả:"), {880, 146, 150, 24});
    ebtOrderID = place(new TQorEditBtn(p), "ebtOrderID", QStringLiteral("Đơn hàng:"), {620, 174, 170, 24});
    ebtContract = place(new TQorEditBtn(p), "ebtContract", QStringLiteral("&Hợp đồng:"), {880, 174, 150, 24});
    chbISINCLUDETAX = new TQorCheckBox(p);
    chbISINCLUDETAX->setObjectName(QStringLiteral("chbISINCLUDETAX"));
    chbISINCLUDETAX->setText(QStringLiteral("Đơn giá gồm thuế:"));
    chbISINCLUDETAX->setLayoutDirection(Qt::RightToLeft);
    chbISINCLUDETAX->setGeometry(1040, 118, 140, 24);
    chbISINCLUDETAX->hide();
    cbInvoiceStatus = place(new TQorComboBox(p), "cbInvoiceStatus", QString(), {1040, 6, 120, 24});

    // Barcode entry above the grid.
    ebtInvBarcode = place(new TQorEditBtn(area), "ebtInvBarcode", QStringLiteral("F12"), {40, 0, 160, 24});
    // The hint is stored decomposed: a letter such as ế becomes e followed by two combining marks.
    // It looks the same on screen but does not compare equal to the composed literal.
    ebtInvBarcode->setToolTip(QStringLiteral("Nhấn phím ENTER để tìm và nhập hàng. F3 - Sửa số lượng.").normalized(
        QString::NormalizationForm_D));
    // Gets no geometry here, because it and the barcode box are children of the client area rather
    // than of a tab, and LayoutForm places both under the tabs.
    lbInvName = new QLabel(area);
    lbInvName->setObjectName(QStringLiteral("lbInvName"));
}

// Fills the second tab with the two vouchers that go with an invoice, one for stock and one for
// cash. ShowHideInvoiceAuto decides which group is seen, and DoSetupScreenByTransTypeID replaces
// their titles to suit the kind.
void TfrmPurchaseInvoice::BuildLinkedPage()
{
    QWidget *p = tabInvoiceAuto;
    const auto place = [](auto *control, QWidget *parent, const char *name, const QString &caption, QRect geometry) {
        // The controls arrive without a parent. Adopting them first makes the group box their
        // owner and makes the given coordinates relative to it.
        control->setParent(parent);
        return PlaceVoucherControl(control, QString::fromLatin1(name), caption, geometry);
    };
    grImportIssue = new QGroupBox(QStringLiteral("Phiếu nhập"), p);
    grImportIssue->setObjectName(QStringLiteral("grImportIssue"));
    grImportIssue->setGeometry(4, 4, 540, 180);
    edtImportIssueCODE = place(new TQorEdit, grImportIssue, "edtImportIssueCODE", QStringLiteral("Số hiệu:"), {90, 24, 140, 24});
    edtImportIssueDoc = place(new TQorEdit, grImportIssue, "edtImportIssueDoc", QStringLiteral("Mẫu số:"), {90, 52, 140, 24});
    edtImportIssueSymbol = place(new TQorEdit, grImportIssue, "edtImportIssueSymbol", QStringLiteral("Ký hiệu:"), {330, 52, 190, 24});
    mmImportIssueDesc = place(new TQorMemo, grImportIssue, "mmImportIssueDesc", QStringLiteral("Diễn giải:"), {90, 80, 430, 50});

    grReceivePayment = new QGroupBox(QStringLiteral("Phiếu chi"), p);
    grReceivePayment->setObjectName(QStringLiteral("grReceivePayment"));
    // The first group spans x 4 to 544, and 552 leaves a gap of 8 after it. ShowHideInvoiceAuto
    // uses the same 4 and 552 when it moves this group, so change them together.
    grReceivePayment->setGeometry(552, 4, 540, 180);
    edtReceivePaymentCODE = place(new TQorEdit, grReceivePayment, "edtReceivePaymentCODE", QStringLiteral("Số hiệu:"), {90, 24, 140, 24});
    edtReceivePaymentDoc = place(new TQorEdit, grReceivePayment, "edtReceivePaymentDoc", QStringLiteral("Quyển số:"), {90, 52, 140, 24});
    mmReceivePaymentDesc = place(new TQorMemo, grReceivePayment, "mmReceivePaymentDesc", QStringLiteral("Diễn giải:"), {90, 80, 430, 50});
}

// Lays out the bottom panel in three blocks: extra charges on the left in their own panel, so that
// a service can hide them at once, then discount, payment and quantity, and the totals on the
// right.
void TfrmPurchaseInvoice::BuildAmounts()
{
    QWidget *area = ClientArea();
    pnAmounts = new QWidget(area);
    pnAmounts->setObjectName(QStringLiteral("pnAmounts"));
    pnOtherAmounts = new QWidget(pnAmounts);
    pnOtherAmounts->setObjectName(QStringLiteral("pnOtherAmounts"));
    pnOtherAmounts->setGeometry(0, 0, 300, 148);
    // The last argument separates what the user types from what the form computes: totals are
    // created read-only and are filled by code.
    const auto money = [](QWidget *parent, const char *name, const QString &caption, QRect geometry, bool readOnly) {
        auto *edit = new TQorEdit(parent);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setGeometry(geometry);
        edit->SetEditType(etMoney);
        edit->setAlignment(Qt::AlignRight);
        edit->setReadOnly(readOnly);
        edit->SetLabelCaption(caption);
        return edit;
    };
    // The caption is a placeholder; DoSetupScreenByTransTypeID sets the label and the hint for the
    // voucher's kind.
    edtORTHEREXPENSES = money(pnOtherAmounts, "edtORTHEREXPENSES", QStringLiteral("Chi phí<>:"), {100, 0, 150, 24}, false);
    edtINSURANCE = money(pnOtherAmounts, "edtINSURANCE", QStringLiteral("Bảo hiểm:"), {100, 28, 150, 24}, false);
    edtEXCISETAX = money(pnOtherAmounts, "edtEXCISETAX", QStringLiteral("Thuế TTĐB:"), {100, 56, 150, 24}, false);
    edtTRANSPORTAMOUNT = money(pnOtherAmounts, "edtTRANSPORTAMOUNT", QStringLiteral("Cước VC:"), {100, 84, 150, 24}, false);
    edtENVIRONMENTALTAX = money(pnOtherAmounts, "edtENVIRONMENTALTAX", QStringLiteral("Thuế MT:"), {100, 112, 150, 24}, false);

    edtDISCOUNTING = money(pnAmounts, "edtDISCOUNTING", QStringLiteral("Chiết khấu:"), {420, 0, 150, 24}, false);
    cmdTransferDiscount = new QPushButton(QStringLiteral("Chiết khấu..."), pnAmounts);
    cmdTransferDiscount->setObjectName(QStringLiteral("cmdTransferDiscount"));
    // Only a click spreads the discount: Enter in a box of the voucher is no press of this button.
    cmdTransferDiscount->setAutoDefault(false);
    cmdTransferDiscount->setToolTip(QStringLiteral("Bấm vào đây để phân bổ"));
    cmdTransferDiscount->setGeometry(574, 0, 90, 24);
    edtPaymented = money(pnAmounts, "edtPaymented", QStringLiteral("Thanh toán:"), {420, 28, 150, 24}, false);
    edtTotalQty = money(pnAmounts, "edtTotalQty", QStringLiteral("Tổng Slg:"), {420, 56, 150, 24}, true);
    // A quantity is no money, so the type given by the helper is replaced here; its decimals are
    // set in DoSetConnectionToCtrls from QuantityDecimals.
    edtTotalQty->SetEditType(etFloat);
    edtTotalQty->setToolTip(QStringLiteral("Tổng số lượng chưa quy đổi"));
    edtTotalCOS = money(pnAmounts, "edtTotalCOS", QStringLiteral("Giá vốn:"), {420, 84, 150, 24}, true);
    edtTotalCOS->hide();

    edtItemsAmount = money(pnAmounts, "edtItemsAmount", QStringLiteral("Hàng hóa, dịch vụ:"), {800, 0, 160, 24}, true);
    // The rows from here down are spaced 28 apart. When this one is hidden,
    // DoSetupScreenByTransTypeID moves the three below it up by one step.
    edtImportTax = money(pnAmounts, "edtImportTax", QStringLiteral("Thuế nhập khẩu:"), {800, 28, 160, 24}, true);
    edtTax = money(pnAmounts, "edtTax", QStringLiteral("Tiền thuế:"), {800, 56, 160, 24}, true);
    edtPayment = money(pnAmounts, "edtPayment", QStringLiteral("Tổng tiền:"), {800, 84, 160, 24}, true);
    edtTotal = money(pnAmounts, "edtTotal", QStringLiteral("Còn phải trả:"), {800, 112, 160, 24}, true);
    lblCurrency = new QLabel(pnAmounts);
    lblCurrency->setObjectName(QStringLiteral("lblCurrency"));
    lblCurrency->setGeometry(8, 150, 1060, 22);
    lblCurrency->setStyleSheet(QStringLiteral("font-style: italic;"));
}

// Takes the grid and its two row buttons from the shared voucher helper, then attaches this form's
// rules for editing, recomputing, colours, alignment and number formats. The first callback
// refreshes both the item count and the totals, the second only the totals.
void TfrmPurchaseInvoice::BuildGrid()
{
    const TVoucherLineGrid parts = CreateVoucherLineGrid(
        this, kInvoiceColumns, icColumnCount, icItem, QStringLiteral("Bạn có muốn xóa dòng hàng không?"), FEnableEvents,
        [this] {
            DoUpdateCountCodes();
            DoUpdateTotal();
        },
        [this] { DoUpdateTotal(); });
    grdTK = parts.Grid;
    AddRow = parts.AddRow;
    RemoveRow = parts.RemoveRow;
    grdTK->viewport()->installEventFilter(this);
    // Any connection the button already has to this form is dropped first, so that one click runs
    // AddRowClick once and does nothing else besides.
    disconnect(AddRow, nullptr, this, nullptr);
    connect(AddRow, &QPushButton::clicked, this, [this] { AddRowClick(); });
    // Mind the argument order of the grid's callbacks: this one receives the column first, while
    // the two below receive the row first. Both are plain integers, so a swap compiles without a
    // warning.
    grdTK->OnEditCellDone = [this](int ACol, int ARow) { EditCellDone(grdTK, ACol, ARow, false); };
    grdTK->OnCanEditCell = [this](int ARow, int ACol, bool &ACanEdit) { CanEditCell(ARow, ACol, ACanEdit); };
    // Clicking a cell follows the same rule as editing it, so a cell that may not be typed into
    // cannot be changed by a click either.
    grdTK->OnCanClickCell = [this](int ARow, int ACol, bool &AAllow) { CanEditCell(ARow, ACol, AAllow); };
    // Leaving a line recomputes it from its unit price when its amount is still 0 or the caret
    // leaves from a column that changes the amount.
    connect(grdTK->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &ANow, const QModelIndex &AWas) {
                // Moving within a line is ignored; only a change of row counts as leaving it. The
                // other tests keep the handler quiet while a voucher is loaded or cleared or the
                // form is closing, when the cells are not yet a finished line.
                if (!AWas.isValid() || ANow.row() == AWas.row() || !FEnableEvents || IsDestroying() || IsLoading)
                    return;
                const int oldRow = AWas.row();
                // The line that was left may have been deleted meanwhile, so it must still be a
                // data row. Leaving from an empty cell recomputes nothing, even when the amount is
                // 0.
                if (!grdTK->IsDataRow(oldRow) || grdTK->Cells(AWas.column(), oldRow).trimmed().isEmpty())
                    return;
                // These are the quantity, price, discount percent, discount amount, VAT, import
                // tax, import tax amount and VAT amount. Leaving from the unit column 3 with an
                // amount of 500000 does nothing; leaving from the quantity column 4 recomputes the
                // line.
                static const QList<int> recalc{4, 6, 13, 15, 16, 17, 21, 25};
                if (Cell(icAmount, oldRow).IsZero() || recalc.contains(AWas.column()))
                    EditCellDone(grdTK, icPrice, oldRow, true);
            });
    // Only the count in the item heading is refreshed. While events are off nothing happens, which
    // is why DoClear calls DoUpdateCountCodes itself.
    grdTK->OnAutoAddRow = [this](int) {
        if (FEnableEvents)
            DoUpdateCountCodes();
    };
    grdTK->OnAutoDeleteRow = [this](int) {
        if (FEnableEvents)
            DoUpdateCountCodes();
    };
    grdTK->OnGetCellColor = [this](int ARow, int ACol, QColor &ABackground, QFont &) {
        if (!grdTK->IsDataRow(ARow))
            return;
        // The first match wins: the converted-unit block is pale yellow even where a column is
        // disabled, then disabled columns are grey, and the voucher's own colour fills the rest.
        // The range test relies on the columns from icUnit2 to icAmount2 being adjacent.
        if (ACol >= icUnit2 && ACol <= icAmount2)
            ABackground = QColor(0xFF, 0xFF, 0xE1);
        else if (grdTK->FDisableCols.test(std::size_t(ACol)))
            ABackground = QColor(0xFB, 0xFB, 0xFB);
        else if (FGridColor.isValid())
            ABackground = FGridColor;
    };
    grdTK->OnGetAlignment = [this](int ARow, int ACol, Qt::Alignment &AAlignment) {
        if (!grdTK->IsDataRow(ARow))
            return;
        // Columns in neither list, such as the name in column 2, keep the grid's own alignment.
        // Everything above 32 is centred without being listed, so a column added at the end is
        // centred as well.
        static const QList<int> centred{1, 3, 4, 8, 10, 16, 17, 18, 19, 26, 28, 32};
        static const QList<int> right{6, 11, 13, 15, 20, 25, 31};
        if (ACol > 32 || centred.contains(ACol))
            AAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
        else if (right.contains(ACol))
            AAlignment = Qt::AlignRight | Qt::AlignVCenter;
    };
    grdTK->OnGetFloatFormat = [this](int ACol, int ARow, bool &AIsFloat, QString &AFormat) {
        if (!grdTK->IsDataRow(ARow))
            return;
        // Asked for afresh on each call, so a change of currency shows in the cells at their next
        // painting. A negative number of places means the column holds no number and keeps the
        // plain text format.
        const TInvoiceDecimals dec = Decimals();
        const int places = dec.Of(ACol);
        if (places < 0)
            return;
        AIsFloat = true;
        // QString::arg replaces only the lowest-numbered marker, here %1, and leaves %2 in place
        // as part of the grid's format. With 2 places the result is "%2.2m". Quantities use the
        // plain float format instead of the money one.
        AFormat = ACol == icQty || ACol == icActQty || ACol == icQtyLoss ? FloatFormatStr(places, false)
                                                                          : QStringLiteral("%2.%1m").arg(places);
    };
}

// ------------------------------------------------------------------------------------------------
// Set-up

void TfrmPurchaseInvoice::DoGetFormInfo()
{
    FormTypeID = 1;
    // A first value only: DoGetWidthColumns builds the list again from the same constant when the
    // voucher's kind can be taken into account.
    DefaultColumnIDs = QString::fromLatin1(kDefaultColumnIDs);
}

// Brings the built form to life. The base class goes first, then the voucher's type is settled,
// then lookups, cell editors and grid options are set, and the signals are connected last, so that
// the set-up above does not run their handlers. It returns true or throws.
bool TfrmPurchaseInvoice::DoSetConnectionToCtrls()
{
    try {
        TfrmCustomInvoice::DoSetConnectionToCtrls();
        SetCodeControl(edtCODE);
        OpenVoucherSettingsFile(INI);
        tstProfile->show();
        FPaymentAccountID = FPaymentAccountID2 = 0;
        // A voucher starts as a credit one. ShowHideInvoiceAuto reads these flags to decide on the
        // cash voucher, the second payment kind and the promised date.
        FIsCredit = true;
        FIsMoney = FIsAdvancePayment = false;
        FIsQuote = FIsInactive = FIsService = false;
        FQuoteColor = fromBgr(0x009CE4F5);
        FOrderColor = fromBgr(0x0079E1DD);
        FReturnColor = fromBgr(0x00B9B900);
        FInvoiceColor = QColor(Qt::white);
        FCurrInfo = TCurrInfo();
        // The session's currency decimals apply until a currency is chosen. Decimals takes the
        // money places from here, so this must be set before any amount is rounded.
        FCurrInfo.DEC = SessionInfo[lrCurrencyDecimals].toInt();

        // The command's number is preferred, and the Tag stands in when that number is 0.
        const int command = CardDetails().CommandInfo.COMMAND_ID ? CardDetails().CommandInfo.COMMAND_ID : CardDetails().Tag;
        int type = 0;
        QString caption;
        // The type is looked up by the command first and by the Tag alone second. If both fail the
        // form opens as type 11, and the caption stays as the constructor set it.
        if (!InvoiceTypeOfCommand(command, CardDetails().Tag, type, caption) &&
            !InvoiceTypeOfCommand(CardDetails().Tag, CardDetails().Tag, type, caption))
            type = 11;
        TransTypeID = type;
        if (!caption.isEmpty()) {
            setWindowTitle(caption);
            // Remembered because a return replaces the window title; DoSetupScreenByTransTypeID
            // uses this to restore it when the type is changed back.
            FFirstCaption = caption;
        }
        // Must come before the set-up calls below: SetupLookups already asks FKind whether the
        // partner is a supplier or a customer.
        FKind = InvoiceKindOfType(TransTypeID);
        Transaction()->CardDetails = CardDetails();

        // SetupLookups has to run before SetupGridEditors, which copies the partner's card type
        // and the source's query from the header boxes prepared here.
        SetupLookups();
        SetupGridEditors();
        SetupBarcodeBox();
        if (Connection())
            LimitGridColumns(*grdTK, *Connection(), FKind.DetailTable,
                             {{icName, QStringLiteral("NAME")}, {icPackage, QStringLiteral("PACKAGE")},
                              {icNote, QStringLiteral("NOTEITEM")}});
        // Two separate settings: the user's right to approve enables the box, while the session's
        // flag shows it. A user without the right can therefore see the status and not change it.
        cbInvoiceStatus->setEnabled(CanApprove(CardDetails()));
        cbInvoiceStatus->setVisible(SessionFlag(lrApproveTrans));
        // The person defaults to the employee who is logged in.
        ebtS_P_PERSON_ID->SQLLookup()->SetID(SessionInfo[lrEmployeeID].toLongLong());
        if (SessionFlag(lrPetrol)) {
            grdTK->SetCells(icQty, 0, QStringLiteral("Slg TT"));
            grdTK->SetCells(icActQty, 0, QStringLiteral("Slg 15"));
        }

        grdTK->SetOrderColumn(icLine);
        grdTK->SetKeyColumn(icItem);
        grdTK->SetBeginColumn(icItem);
        grdTK->SetEndColumn(icLocation);
        // Cleared before it is filled, so the numeric columns are exactly those listed here, by
        // their position in kInvoiceColumns.
        grdTK->FFloatCols.reset();
        for (int c : {4, 5, 6, 7, 9, 10, 11, 12, 14, 15, 20, 21, 22, 23, 24, 25, 30, 31, 33})
            grdTK->FFloatCols.set(std::size_t(c));
        grdTK->Navigation.AllowDeleteRow = true;
        // The name takes whatever width the other columns leave.
        grdTK->horizontalHeader()->setSectionResizeMode(icName, QHeaderView::Stretch);
        grdTK->SetFloatFormat(CurrencyFormatStr(true));
        // Comments are keyed by column and then row, and row 0 is the heading. The text tells the
        // user that a negative quantity means returned goods.
        FComments.insert({icQty, 0}, QStringLiteral("Nhập số âm (-) là hàng trả lại"));
        edtTotalQty->SetPrecision(QuantityDecimals);

        connect(edtCODE, &QLineEdit::editingFinished, this, [this] { edtCODEExit(); });
        PostedDateFollowsBillDate(dedBILLDATE, dedPOSTEDDATE);
        connect(edtRATE, &QLineEdit::editingFinished, this, [this] { edtRATEExit(); });
        connect(edtDISCOUNTING, &QLineEdit::editingFinished, this, [this] { edtDISCOUNTINGExit(); });
        // The five extra charges share one handler, as leaving any of them has the same effect on
        // the totals.
        for (TQorEdit *other : {edtORTHEREXPENSES, edtINSURANCE, edtEXCISETAX, edtTRANSPORTAMOUNT, edtENVIRONMENTALTAX})
            connect(other, &QLineEdit::editingFinished, this, [this] { edtORTHEREXPENSESExit(); });
        // textEdited is emitted when the user types and not when code sets the text, so filling or
        // clearing the paid amount does not run the handler.
        connect(edtPaymented, &QLineEdit::textEdited, this, [this] { edtPaymentedChange(); });
        connect(edtPaymented, &QLineEdit::editingFinished, this, [this] { edtPaymentedExit(); });
        connect(chbISINCLUDETAX, &QCheckBox::clicked, this, [this] { chbISINCLUDETAXClick(); });
        // Unlike clicked above, toggled also fires when code changes the tick, so the setChecked
        // in ShowHideInvoiceAuto runs chbSearchInCardClick whenever it really alters the state.
        connect(chbSearchInCard, &QCheckBox::toggled, this, [this] { chbSearchInCardClick(); });
        edtPaymented->installEventFilter(this);
    } catch (const std::exception &error) {
        // Callers see one error type whatever failed inside; only the message is carried over,
        // read as UTF-8.
        throw qor::Error(QString::fromUtf8(error.what()));
    }
    return true;
}

// Gives each header box its card type, query and connection, then wires what happens when a value
// is found. It depends on FKind for the partner, the contract list and the order in which the
// focus moves.
void TfrmPurchaseInvoice::SetupLookups()
{
    TQorConnection *cnn = Connection();
    const auto setup = [cnn](TQorEditBtn *AEdit, TQorCardType AType, const QString &ASql, bool AContains) {
        SetUpVoucherLookup(*AEdit->SQLLookup(), cnn, AType, ASql, AContains);
    };
    setup(ebtInvoiceType, ctInvoiceType, QStringLiteral("select * from `tblinvoicetype` order by 2"), false);
    setup(ebtOBJECT_ID, FKind.IsPurchase ? ctSupplier : ctCustomer, partnerSql(FKind.IsPurchase ? ctSupplier : ctCustomer), true);
    setup(ebtCURRENCY_ID, ctCurrency,
          QStringLiteral("select ID,NAME,CODE,RATE,`DEC`,0 AS `BALANCE` from `tblcurrency` order by 2"), false);
    ebtCURRENCY_ID->SQLLookup()->CardDetails.ListViewColIndexes = QStringLiteral("4");
    setup(ebtS_P_PERSON_ID, ctEmployee, PartnerLookupSql(ctEmployee), true);
    setup(ebtTAX_ID, ctTax, QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from `tbltax` order by 2"), false);
    const QString paymentKinds = QStringLiteral("select * from `tblpaymentkind` order by 2");
    for (TQorEditBtn *kind : {ebtPAYMENTKIND_ID, ebtPAYMENTKIND2_ID}) {
        setup(kind, ctUnknown, paymentKinds, true);
        // Field positions count from 0, so 2 is the third field. As the query selects all columns,
        // that position follows the table's own column order.
        kind->SQLLookup()->CodeFieldIndex = 2;
    }
    setup(ebtStockIssue, ctStock, StoreLookupSql(), false);
    ebtStockIssue->SQLLookup()->CardDetails.UserDetails = CardDetails().UserDetails;
    setup(ebtContract, ctContract, QStringLiteral("select ID,CODE, NAME, 0 AS `BALANCE` from `tblcontract` order by 1"), false);
    ebtContract->SQLLookup()->CardDetails.CommandInfo.COMMAND_ID = FKind.IsPurchase ? 6 : 215;
    setup(ebtOrderID, ctUnknown, QStringLiteral("SELECT HD.ID, HD.CODE,HD.NAME FROM tblorderheader HD"), false);
    SetUpVoucherStatus(cbInvoiceStatus, cnn);

    ebtInvoiceType->OnFound = [this](QObject *, bool AFound) { ebtInvoiceTypeFound(AFound); };
    ebtOBJECT_ID->OnFound = [this](QObject *, bool AFound) { ebtOBJECT_IDFound(AFound); };
    FocusPastPartner(ebtOBJECT_ID, nullptr, grdTK);
    // The number goes on to the partner; the posting date to the paper's form number on a
    // purchase, to the partner on a sale; the store and the contract to the lines.
    FocusNextOnKeys(edtCODE, true, {ebtOBJECT_ID, memOBJECTNAME});
    if (FKind.IsPurchase)
        FocusNextOnKeys(dedPOSTEDDATE, true, {edtCODEDOC});
    else
        FocusNextOnKeys(dedPOSTEDDATE, true, {ebtOBJECT_ID, memOBJECTNAME});
    FocusNextOnKeys(ebtStockIssue, false, {grdTK});
    FocusNextOnKeys(ebtContract, false, {grdTK});
    ebtCURRENCY_ID->OnFound = [this](QObject *, bool AFound) { ebtCURRENCY_IDFound(AFound); };
    ebtTAX_ID->OnFound = [this](QObject *, bool AFound) { ebtTAX_IDFound(AFound); };
    ebtPAYMENTKIND_ID->OnFound = [this](QObject *, bool AFound) { ebtPAYMENTKIND_IDFound(AFound); };
    ebtPAYMENTKIND2_ID->OnFound = [this](QObject *, bool AFound) { ebtPAYMENTKIND2_IDFound(AFound); };
    ebtStockIssue->OnFound = [this](QObject *, bool AFound) { ebtStockIssueFound(AFound); };
    // The contract shares the store's handler and is told apart from it by the false argument.
    ebtContract->OnFound = [this](QObject *, bool AFound) { ebtStockIssueFound(AFound, false); };
    ebtOrderID->OnFound = [this](QObject *, bool AFound) { ebtOrderIDFound(AFound); };
    // Marks the source as typed by hand. Setting the box from code does not emit textEdited, so a
    // source filled in by the form is not mistaken for one the user entered. Enter, leaving the
    // box and its button all lead to ConfirmTypedSource.
    connect(ebtOrderID, &QLineEdit::textEdited, this, [this] { FSourceTyped = true; });
    ebtOrderID->OnKeyEnter = [this](QObject *) { ConfirmTypedSource(); };
    ebtOrderID->OnExit = [this](QObject *) { ConfirmTypedSource(); };
    ebtOrderID->OnClickBtn = [this](QObject *) { ConfirmTypedSource(); };
}

// Prepares the editors that appear inside the grid's cells and maps columns to them. It relies on
// SetupLookups having filled the header's partner and source boxes.
void TfrmPurchaseInvoice::SetupGridEditors()
{
    TQorConnection *cnn = Connection();
    // The link is passed as a reference to the member pointer, so the first call creates and
    // stores the editor. A later call keeps that editor and only sets its query again. The last
    // argument is the position of the field shown in the cell: 2 shows the CODE of a query that
    // selects ID, NAME, CODE.
    const auto link = [this, cnn](TQorEditBtnEditLink *&ALink, TQorCardType AType, const QString &ASql, int ADisplay) {
        if (!ALink)
            ALink = new TQorEditBtnEditLink(this);
        SetUpVoucherLookup(*ALink->SQLLookup(), cnn, AType, ASql, false, ADisplay);
    };
    const QString goods = GoodsLookupSql(cnn);
    link(edlInventory, ctInventory, goods, 1);
    edlInventory->SQLLookup()->CodeFieldIndex = 1;
    edlInventory->OnFound = [this](QObject *, bool AFound) { edlInventoryFound(AFound); };
    InstallGoodsPicker();
    link(edlUnit, ctUnit, QStringLiteral("select ID,NAME,'' AS `CODE`,0 AS `BALANCE` from `tblunit` order by 2"), 1);
    const QString taxes = QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from `tbltax` order by 2");
    link(edlTax, ctTax, taxes, 2);
    link(edlImportTax, ctTax, taxes, 2);
    const QString accounts = VoucherAccountsSql();
    link(edlDebit, ctAccount, accounts, 1);
    edlDebit->SQLLookup()->CodeFieldIndex = 1;
    link(edlCreat, ctAccount, accounts, 1);
    edlCreat->SQLLookup()->CodeFieldIndex = 1;
    const QString stores = StoreLookupSql();
    link(edlStock, ctStock, stores, 2);
    link(edlstockissue, ctStock, stores, 2);
    link(edlJob, ctJob, QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from `tbljob` order by 2"), 2);
    link(edlVehicle, ctVehicle, QStringLiteral("select ID,CODE, NAME, 0 AS `BALANCE` from `tblvehicle` order by 1"), 1);
    link(edlExpenseObject, ctInventory, goods, 1);
    link(edlLocation, ctLocation, QStringLiteral("select ID,NAME from `tbllocation` order by 1"), 1);
    // The partner in a line is of the same card type as the one in the header;
    // DoSetupScreenByTransTypeID carries a later change of that type over to this editor.
    link(edlOBJECT, ebtOBJECT_ID->SQLLookup()->CardType(), QString(), 2);
    link(edlOrderID, ctUnknown, ebtOrderID->SQLLookup()->SQL(), 1);
    if (!edlExpireDate)
        edlExpireDate = new TQorDateEditLink(this);

    // The table copies the pointers as they are now, so each editor must exist before this point.
    // Two columns may share one editor, as the two unit columns and the two date columns do.
    const QHash<int, grid::EditLink *> links{
        {icItem, edlInventory}, {icUnit, edlUnit},         {icUnit2, edlUnit},      {icTax, edlTax},
        {icImportTax, edlImportTax}, {icDebit, edlDebit},  {icCredit, edlCreat},    {icStock, edlStock},
        {icStockIssue, edlstockissue}, {icJob, edlJob},    {icVehicle, edlVehicle}, {icExpenseObject, edlExpenseObject},
        {icBillDate, edlExpireDate}, {icExpiredDate, edlExpireDate}, {icLocation, edlLocation},
        {icObject, edlOBJECT},  {icOrder, edlOrderID}};
    // The map is captured by value because the handler outlives this method. A column that is not
    // in it yields a null pointer and keeps the grid's own editor.
    grdTK->OnGetEditorType = [this, links](int ACol, int, grid::EditorType &AEditor) {
        if (grid::EditLink *editor = links.value(ACol)) {
            AEditor = grid::EditorType::Custom;
            grdTK->SetEditLink(editor);
        }
    };
}

// Starts from the constant on each call, so repeated calls do not append the extra columns again.
// A purchase of goods ends up with three more columns than the constant, a sale or a service with
// one.
void TfrmPurchaseInvoice::DoGetWidthColumns(TQorStringGrid *AGrid, int AFormType)
{
    // Goods bought also show their import tax, its card and its amount, so that an import's tax
    // can be chosen and typed on its line; columns the user's groups chose still win. Every
    // line shows the VAT it is taxed at, its own or the header's.
    DefaultColumnIDs = QString::fromLatin1(kDefaultColumnIDs) + QStringLiteral(",%1").arg(icTax);
    if (FKind.IsPurchase && !FIsService)
        DefaultColumnIDs += QStringLiteral(",%1,%2").arg(icImportTax).arg(icImportTaxAmount);
    VoucherColumnWidths(AGrid, [&] {
        TfrmCustomInvoice::DoGetWidthColumns(AGrid, AFormType);
        // A width of 0 means the column is hidden. Setting 90 without this test would bring back a
        // column the user's groups left out.
        if (AGrid->columnWidth(icExpiredDate) > 0)
            AGrid->SetColWidths(icExpiredDate, 90);
    });
}

void TfrmPurchaseInvoice::DoCreateActions()
{
    TfrmCustomInvoice::DoCreateActions();
    AddActivateGridAction(this, grdTK);
}

void TfrmPurchaseInvoice::AddRowClick()
{
    VoucherAddRow(grdTK, icItem);
}

// ------------------------------------------------------------------------------------------------
// The voucher's kind

bool TfrmPurchaseInvoice::IsReturn() const
{
    // A return is recognised by the type chosen in the box, not by TransTypeID, so the same
    // command can serve an invoice and its return.
    return InvoiceTypeID() == kReturnInvoiceType;
}

int TfrmPurchaseInvoice::InvoiceTypeID() const
{
    // The box's lookup is the only place that holds the type; there is no separate field to keep
    // in step.
    return int(ebtInvoiceType->SQLLookup()->ID());
}

void TfrmPurchaseInvoice::SetInvoiceTypeID(int AValue)
{
    ebtInvoiceType->SQLLookup()->SetID(AValue);
}

// Each colour setter keeps the colour and paints the grid with it at once.
void TfrmPurchaseInvoice::SetQuoteColor(const QColor &AValue) { PaintGrid(FQuoteColor = AValue); }
void TfrmPurchaseInvoice::SetOrderColor(const QColor &AValue) { PaintGrid(FOrderColor = AValue); }
void TfrmPurchaseInvoice::SetReturnColor(const QColor &AValue) { PaintGrid(FReturnColor = AValue); }
void TfrmPurchaseInvoice::SetInvoiceColor(const QColor &AValue) { PaintGrid(FInvoiceColor = AValue); }

QColor TfrmPurchaseInvoice::GridColor() const
{
    return FGridColor;
}

void TfrmPurchaseInvoice::PaintGrid(const QColor &AColor)
{
    // The colour is kept for OnGetCellColor, which paints the data cells, while the palette covers
    // the empty area around them. Both are needed for an even background.
    FGridColor = AColor;
    QPalette palette = grdTK->palette();
    palette.setColor(QPalette::Base, AColor);
    grdTK->setPalette(palette);
    grdTK->viewport()->update();
}

// Runs the set-up whether or not a type was found, since an emptied box also changes the answer of
// IsReturn.
void TfrmPurchaseInvoice::ebtInvoiceTypeFound(bool)
{
    if (IsDestroying())
        return;
    DoSetupScreenByTransTypeID();
}

// Derives the whole screen from TransTypeID and the chosen invoice type. It ends by clearing the
// form, so changing the type discards the partner, lines and amounts entered so far; a loader must
// therefore set the type before it fills in the data.
void TfrmPurchaseInvoice::DoSetupScreenByTransTypeID()
{
    // Set-up clears the form, whose events must not set it up again.
    static thread_local int depth = 0;
    // A nested call returns at once and leaves the work to the outer one. The counter belongs to
    // the thread, not to one form.
    if (depth > 0)
        return;
    ++depth;
    // The destructor lowers the counter on each way out, including the qor::Error that DoClear may
    // throw. Left at 1, it would make all later set-ups on this thread return without doing
    // anything.
    struct Leave
    {
        ~Leave() { --depth; }
    } leave;

    const bool petrol = SessionFlag(lrPetrol);
    const bool packages = SessionFlag(lrPackageMethod);
    // Worked out again because TransTypeID may differ from the value seen when the form was
    // connected. The fields below are copies taken from it and must be refreshed with it.
    FKind = InvoiceKindOfType(TransTypeID);
    FIsOrder = FKind.IsOrder;
    FIsQuote = FKind.IsQuote;
    FIsService = FKind.IsService;
    FInvoiceKind = FKind.InvoiceKind;
    tblDetail = FKind.DetailTable;
    ssThisInvoice = FKind.SettingsSection;
    ssImportIssue = FKind.ImportIssueSection;
    ssReceivePayment = FKind.ReceivePaymentSection;
    const bool isReturn = IsReturn();
    const TInvoiceScreenTexts texts = InvoiceScreenTexts(FKind, isReturn, petrol);

    if (Connection()) {
        // The flag asks for the sale's default or the purchase's. A result of 0 or less leaves the
        // payment kind as it is.
        const int kind = GetDefaultPaymentKind(*Connection(), !FKind.IsPurchase);
        if (kind > 0)
            ebtPAYMENTKIND2_ID->SQLLookup()->SetID(kind);
    }

    lblObject->setText(texts.ObjectLabel);
    ebtS_P_PERSON_ID->SetLabelCaption(texts.PersonLabel);
    // A return shows its own caption, any other voucher the one remembered at connection. With
    // none remembered, the current title stays.
    setWindowTitle(isReturn ? texts.ReturnCaption : (FFirstCaption.isEmpty() ? windowTitle() : FFirstCaption));
    const TQorCardType partner = FKind.IsPurchase ? ctSupplier : ctCustomer;
    TQorSQLLookup &object = *ebtOBJECT_ID->SQLLookup();
    // The query is replaced only when the partner really switches between supplier and customer;
    // the search options below are set each time.
    if (object.CardType() != partner) {
        object.SetCardType(partner);
        object.CardDetails.CardType = partner;
        object.SetSQL(partnerSql(partner));
    }
    object.SetConnection(Connection());
    object.SearchType = stContains;
    object.UpdateItemsLater = true;
    object.EnableCheck = true;

    lbInvoice->setText(texts.Title);
    FsName = texts.Description;
    ebtOrderID->SetLabelCaption(texts.OrderLabel);
    TQorSQLLookup &order = *ebtOrderID->SQLLookup();
    order.CardDetails.CommandInfo.COMMAND_ID = texts.OrderListCommand;
    order.SetSQL(texts.OrderFromInvoices ? QStringLiteral("SELECT HD.ID, HD.CODE,HD.NAME FROM tblinvoiceheader HD")
                                         : QStringLiteral("SELECT HD.ID, HD.CODE,HD.NAME FROM tblorderheader HD"));
    // The order and the invoice query select the same three fields in the same order, so position
    // 1 is the code in both, and in the line's source editor, which takes over the query below.
    order.CodeFieldIndex = order.DisplayFieldIndex = 1;
    dedPROMISEDATE->SetLabelCaption(texts.PromiseLabel);

    const bool orderLike = FIsOrder || FIsQuote;
    edtOrderAddress->setVisible(orderLike);
    ebtOrderID->setVisible(!FIsQuote);
    ebtS_P_PERSON_ID->show();
    grdTK->SetCells(icItem, 0, FIsService ? QStringLiteral("MÃ DV") : QStringLiteral("MÃ HÀNG"));

    edtORTHEREXPENSES->SetLabelCaption(texts.OtherAmountsLabel);
    edtORTHEREXPENSES->setToolTip(texts.OtherAmountsHint);
    grdTK->SetCells(icOtherCosts, 0, texts.OtherAmountsColumn);

    // Orders and quotes create no linked vouchers, matching the tests in ShowHideInvoiceAuto. The
    // page is found by its widget, so the order of the tabs may change.
    pcInvoice->setTabVisible(pcInvoice->indexOf(tabInvoiceAuto), !orderLike);
    // A service moves no goods: no stock, no import tax, no other amounts; the totals move up.
    ebtStockIssue->setVisible(!FIsService);
    lblStockIssue->setVisible(!FIsService);
    // The store is required only on an invoice for goods; services, orders and quotes may leave it
    // empty.
    ebtStockIssue->SetAllowEmpty(FIsService || orderLike);
    // Import tax is the purchase's: a sale shows none, and what is left is owed by the customer.
    const bool importTax = !FIsService && FKind.IsPurchase;
    edtImportTax->setVisible(importTax);
    edtTotal->SetLabelCaption(FKind.IsPurchase ? QStringLiteral("Còn phải trả:") : QStringLiteral("Còn phải thu:"));
    pnOtherAmounts->setVisible(!FIsService);
    // The totals below the import tax close up where it is hidden.
    const int below = importTax ? 56 : 28;
    // The tops are absolute, so repeated set-ups do not make the boxes drift. A purchase of goods
    // puts them at 56, 84 and 112, where BuildAmounts placed them; any other kind puts them at 28,
    // 56 and 84.
    edtTax->move(edtTax->x(), below);
    edtPayment->move(edtPayment->x(), below + 28);
    edtTotal->move(edtTotal->x(), below + 56);
    grImportIssue->setTitle(texts.ImportIssueGroup);
    grReceivePayment->setTitle(texts.ReceivePaymentGroup);

    TQorSQLLookup &goods = *edlInventory->SQLLookup();
    goods.CodeFieldIndex = goods.DisplayFieldIndex = 1;
    goods.EnableCheck = true;
    if (FIsService) {
        goods.SetCardType(ctService);
        goods.CardDetails.CardType = ctService;
        goods.CardDetails.CommandInfo.COMMAND_ID = 146;
        goods.SetSQL(QStringLiteral("select ID,CODE, NAME,0 AS `BALANCE` from `tblservice` order by 2"));
    } else {
        goods.SetCardType(ctInventory);
        goods.CardDetails.CardType = ctInventory;
        goods.SetSQL(GoodsLookupSql(Connection()));
        // Only a sale of goods under the package method searches by item and package together;
        // DoGetSearchText repeats these conditions, because the handler stays attached after the
        // kind changes.
        if (packages && !FKind.IsPurchase) {
            goods.CardDetails.CardColumns = {};
            goods.CardDetails.ListViewColIndexes = QStringLiteral("2,3,4,6,7,8,9,14");
            goods.CardDetails.HasArrayResult = true;
            goods.OnGetSearchText = [this](QObject *ASender, QString &AText) {
                DoGetSearchText(qobject_cast<TQorSQLLookup *>(ASender), AText);
            };
        }
    }
    // The partner and source editors in the lines follow the header's, so both offer the same kind
    // of records.
    TQorSQLLookup &partnerCells = *edlOBJECT->SQLLookup();
    partnerCells.SetCardType(object.CardType());
    partnerCells.CardDetails.CardType = object.CardType();
    edlOrderID->SQLLookup()->SetSQL(order.SQL());
    edlOrderID->SQLLookup()->CardDetails.CommandInfo.COMMAND_ID = order.CardDetails.CommandInfo.COMMAND_ID;

    const QString number = edtCODE->text();
    memNAME->setPlainText(VoucherDescription(FsName, QString(), number, true, QStringLiteral(" Số : [")));

    // The order of the tests sets the precedence: a quote or an order keeps its own colour even
    // when the chosen type makes it a return.
    PaintGrid(FIsQuote ? FQuoteColor : FIsOrder ? FOrderColor : isReturn ? FReturnColor : FInvoiceColor);
    ebtInvBarcode->setVisible(!FIsService);
    lbInvName->setVisible(!FIsService);
    // The hint from an earlier kind is removed first and comes back only for a sales invoice of
    // goods.
    FComments.remove({icUnitCost, 0});
    if (!FKind.IsPurchase && !FIsService && !orderLike) {
        FComments.insert({icUnitCost, 0}, VoucherCostComment());
    }
    // Starts from an empty set, so nothing stays locked from the previous kind. The line number
    // and the unit cost are locked in each kind, and the line's date is locked as well when goods
    // are sold.
    grdTK->FDisableCols.reset();
    grdTK->FDisableCols.set(icLine);
    grdTK->FDisableCols.set(icUnitCost);
    if (!FKind.IsPurchase && !FIsService)
        grdTK->FDisableCols.set(icBillDate);
    DoClear();
    // The layout comes last, once it is settled which blocks are visible.
    LayoutForm();
}

// Decides which linked vouchers the invoice will show, from the payment flags, the session and the
// paid amount. It must run again when one of these changes, as DoClear does after resetting the
// amounts.
void TfrmPurchaseInvoice::ShowHideInvoiceAuto()
{
    ebtS_P_PERSON_ID->SetAllowEmpty(!FIsAdvancePayment);
    // Credit needs a partner from the list, so the search tick is forced on; if it was off, this
    // also runs chbSearchInCardClick.
    if (FIsCredit)
        chbSearchInCard->setChecked(true);
    const bool orderLike = FIsOrder || FIsQuote;
    const bool stock = !FIsService && !orderLike && SessionFlag(lrImportIssueAuto);
    // Paid in cash always needs a cash voucher; a credit invoice needs one only when something was
    // paid. With FIsCredit set and 0 paid the group is hidden, and with 200000 paid it appears.
    // Orders and quotes never have one.
    const bool cash = !orderLike && ((FIsMoney && !FIsCredit) || (FIsCredit && !Amount(edtPaymented).IsZero()));
    grImportIssue->setVisible(stock);
    grReceivePayment->setVisible(cash);
    // The cash group takes the stock group's place when that is hidden.
    grReceivePayment->move(stock ? 552 : 4, grReceivePayment->y());
    ebtPAYMENTKIND2_ID->setVisible(FIsCredit);
    dedPROMISEDATE->setVisible(FIsCredit);
    // The number in front is how many of the two groups are shown, from 0 to 2, so the user sees
    // it without opening the tab.
    pcInvoice->setTabText(pcInvoice->indexOf(tabInvoiceAuto),
                          QStringLiteral("(%1) CHỨNG TỪ TẠO TỰ ĐỘNG").arg(int(stock) + int(cash)));
}

void TfrmPurchaseInvoice::DoGetSearchText(const TQorSQLLookup *ASender, QString &AText)
{
    // When the conditions do not hold, the search text is left exactly as the lookup passed it in.
    if (!ASender || ASender->CardType() != ctInventory || !SessionFlag(lrPackageMethod) || FKind.IsPurchase)
        return;
    const int row = grdTK->Row();
    // Joins the item and package of the current row with a dash: item A01 with package 20 searches
    // for A01-20. With no package the dash remains, giving A01-.
    AText = grdTK->Cells(icItem, row) + u'-' + grdTK->Cells(icPackage, row);
}

// ------------------------------------------------------------------------------------------------
// Layout

void TfrmPurchaseInvoice::LayoutForm()
{
    QWidget *area = ClientArea();
    // Before the client area has a size, the form's own size stands in, less 120 in height for
    // what surrounds the area.
    const int width = area->width() > 0 ? area->width() : this->width();
    const int height = area->height() > 0 ? area->height() : this->height() - 120;
    pcInvoice->setGeometry(0, 30, width, 232);
    const int barcodeTop = 266;
    ebtInvBarcode->setGeometry(40, barcodeTop, 160, 24);
    lbInvName->setGeometry(206, barcodeTop, 400, 24);
    const int amountsHeight = 176;
    const int gridTop = barcodeTop + 28;
    // The amounts stick to the bottom edge unless that would leave the grid less than 80. The grid
    // starts at 266 + 28 = 294, so at a height of 700 the amounts start at 524 and the grid gets
    // 226. At 500 they start at 374, and the panel reaches below the visible area.
    const int amountsTop = std::max(gridTop + 80, height - amountsHeight);
    // The 30 pixels on the left are kept free for the two row buttons, which are aligned to the
    // grid's top.
    grdTK->setGeometry(30, gridTop, width - 34, amountsTop - gridTop - 4);
    AddRow->move(4, gridTop + 24);
    RemoveRow->move(4, gridTop + 50);
    pnAmounts->setGeometry(0, amountsTop, width, amountsHeight);
}

void TfrmPurchaseInvoice::resizeEvent(QResizeEvent *AEvent)
{
    TfrmCustomInvoice::resizeEvent(AEvent);
    // A resize can arrive while the controls are still being built, when there is nothing to lay
    // out.
    if (pnAmounts)
        LayoutForm();
}

void TfrmPurchaseInvoice::showEvent(QShowEvent *AEvent)
{
    TfrmCustomInvoice::showEvent(AEvent);
    // Laid out again on showing, because the client area may have received its real size only now.
    LayoutForm();
}

// ------------------------------------------------------------------------------------------------
// A new voucher; the save

void TfrmPurchaseInvoice::DoClear()
{
    // Returns the form to an empty voucher of the current kind. The number is settled first
    // because the description contains it, and the linked groups are decided last because they
    // depend on the paid amount.
    try {
        // Silences the handlers that test this flag until the block ends, also when an exception
        // leaves it. Without it each cleared cell would be treated as an edit.
        TQorEventsOff off(FEnableEvents);
        // A voucher being edited keeps its number; a new one gets the marker that asks for an
        // automatic code.
        if (!IsEdit())
            edtCODE->setText(QStringLiteral("#AutoCode"));
        memNAME->setPlainText(VoucherDescription(FsName, QString(), edtCODE->text(), true, QStringLiteral(" Số : [")));
        ebtOBJECT_ID->SQLLookup()->SetID(0);
        ebtOBJECT_ID->setToolTip(kPartnerHint);
        for (TQorMemo *memo : {memOBJECTNAME, memADDRESS, edtOrderAddress, mmImportIssueDesc, mmReceivePaymentDesc})
            memo->clear();
        for (TQorEdit *edit : {edtTAXCODE, edtTel, edtS_P_PERSON, edtImportIssueCODE, edtReceivePaymentCODE})
            edit->clear();
        ebtOrderID->SQLLookup()->SetID(0);
        // Forgets the source along with its text, so that only typing after this point counts as a
        // new one.
        FSourceTyped = false;
        FSourceTaken = 0;
        // The amounts are set to 0 rather than to blank text, so later sums read a proper number
        // from each box.
        for (TQorEdit *amount : {edtORTHEREXPENSES, edtINSURANCE, edtEXCISETAX, edtTRANSPORTAMOUNT, edtENVIRONMENTALTAX,
                                 edtDISCOUNTING, edtPaymented, edtItemsAmount, edtImportTax, edtTax, edtPayment, edtTotal,
                                 edtTotalCOS, edtTotalQty})
            amount->SetFloatValue(0);
        lblCurrency->clear();
        FTaxDiscounted = false;
        // These identify the linked vouchers of whatever was on the form before; the next voucher
        // must not inherit them.
        ImportIssueID = ReceivePaymentID = 0;
        ImportIssueOldCode.clear();
        ReceivePaymentOldCode.clear();
        FOldJournal.clear();
        // Only a new invoice has linked vouchers to number. While editing, their boxes stay blank
        // here.
        if (!IsEdit() && !FIsOrder && !FIsQuote) {
            edtReceivePaymentCODE->setText(QStringLiteral("#AutoCode"));
            edtImportIssueCODE->setText(QStringLiteral("#AutoCode"));
        }
        // Starts below the fixed rows, so the headings and their captions survive.
        grdTK->ClearRect(0, grdTK->FixedRows(), grdTK->ColCount() - 1, grdTK->RowCount() - 1);
        // Called directly because the grid's own handlers are silenced in this block.
        DoUpdateCountCodes();
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
    // Comes after the reset, so a new credit voucher, with 0 paid, starts without the cash group.
    ShowHideInvoiceAuto();
}

bool TfrmPurchaseInvoice::DoCheckEmpty()
{
    // Saved with Ctrl+Enter straight from the paid amount: what leaving it does (the amount due,
    // the cash voucher for what was paid) must happen before the save reads it.
    if (edtPaymented->hasFocus())
        edtPaymentedExit();
    return TfrmCustomInvoice::DoCheckEmpty();
}

// ------------------------------------------------------------------------------------------------
// Grid helpers

TQorDecimal TfrmPurchaseInvoice::Cell(int ACol, int ARow) const
{
    // Blank or unreadable text counts as 0, so callers can calculate without checking first, but
    // they cannot tell an empty cell from one that holds 0.
    TQorDecimal value;
    return TQorDecimal::TryParse(grdTK->Cells(ACol, ARow).trimmed(), value) ? value : TQorDecimal();
}

void TfrmPurchaseInvoice::SetCell(int ACol, int ARow, TQorDecimal AValue)
{
    // Rounds to the places of the column before writing, so what the cell holds agrees with what
    // it shows and sums over the lines match the figures on screen.
    grdTK->SetDecimals(ACol, ARow, Decimals().Round(ACol, AValue));
}

void TfrmPurchaseInvoice::SetStoredCell(int ACol, int ARow, TQorDecimal AValue)
{
    // Writes the value unrounded, for figures that must keep the digits they came with; use
    // SetCell for newly calculated ones.
    grdTK->SetDecimals(ACol, ARow, AValue);
}

TInvoiceDecimals TfrmPurchaseInvoice::Decimals() const
{
    // Built anew from the quantity setting and the current currency, so no caller should keep the
    // result across a change of currency.
    TInvoiceDecimals d;
    d.Quantity = QuantityDecimals;
    d.Money = FCurrInfo.DEC;
    return d;
}

bool TfrmPurchaseInvoice::LineFilled(int ARow) const
{
    // The item code alone decides: a line with a quantity or a price but no code counts as empty.
    return !grdTK->Cells(icItem, ARow).trimmed().isEmpty();
}

void TfrmPurchaseInvoice::DoUpdateCountCodes()
{
    const QString head = FIsService ? QStringLiteral("MÃ DV") : QStringLiteral("MÃ HÀNG");
    // Writes the count into the heading, so three items read MÃ HÀNG[3]. The base text is chosen
    // again each time, so the brackets do not pile up.
    grdTK->SetCells(icItem, 0, QStringLiteral("%1[%2]").arg(head).arg(grdTK->CountValues(icItem)));
}

void TfrmPurchaseInvoice::SetCellComment(int ACol, int ARow, const QString &AText)
{
    // An empty text deletes the entry instead of storing a blank one, so a cell without a comment
    // has no entry at all.
    if (AText.isEmpty())
        FComments.remove({ACol, ARow});
    else
        FComments.insert({ACol, ARow}, AText);
}
