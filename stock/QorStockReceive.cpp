/*
 * Builds and runs the form for stock receipts and issues, including transfers between stores. The
 * constructor makes the controls; DoSetConnectionToCtrls later takes the direction from the
 * opening command and prepares lookups, cell editors and defaults. DoSetupScreenByTransTypeID then
 * sets the direction from the voucher kind, and cbbInvoiceTypeFound fits panels, partner lookup
 * and columns to it. FStockRecevie and TransTypeID are the state most of this depends on, while
 * FEnableEvent and IsLoading hold back handlers during bulk filling. Cell edits go through
 * EditCellDone, and printing ends in PrintStockVoucher.
 */
#include "stock/QorStockReceive.h"
#include "shell/QorLookupBalances.h"
#include "catalogs/vouchers/QorVoucherSettingsFile.h"
#include "controls/QorCatalogSql.h"
#include "stock/QorMoneyVoucherParts.h"
#include "catalogs/vouchers/QorBarcodeLabels.h"
#include "catalogs/vouchers/QorStockVoucherMenu.h"
#include "catalogs/vouchers/QorVoucherFocus.h"
#include "util/QorMessageTypes.h"

#include "controls/QorCheckBox.h"
#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorDateEditLink.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorEditLabel.h"
#include "controls/QorImage.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "controls/QorTextLimit.h"
#include "db/QorCardLinks.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "framework/QorInvoiceButtons.h"
#include "framework/QorInvoiceRecord.h"
#include "framework/QorTransaction.h"
#include "platform/ini/IniFile.h"
#include "shell/QorAccountServices.h"
#include "shell/QorCommandDispatch.h"
#include "shell/QorCommandTables.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysInfo.h"
#include "shell/QorTransStamps.h"
#include "catalogs/vouchers/QorStockDeviceFile.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "util/QorMoneyFormat.h"

#include "reports/engine/qrcode/QorBarcodeDraw.h"
#include "reports/engine/vouchers/QorVoucherPrint.h"
#include "shell/QorAppIdentity.h"

#include <QBuffer>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>

namespace {

using namespace MsgType;

// A session value that is missing or not a number converts to 0 and so counts as switched off.
bool option(int ASlot)
{
    return SessionInfo[ASlot].toInt() != 0;
}

// The static inside the function is created at the first call, so it exists whenever
// SetStockVoucherPrinter is called, even during program start. Until then it is empty, and
// PrintStockVoucher uses PrintVoucherRecord.
TStockVoucherPrinter &printer()
{
    static TStockVoucherPrinter current;
    return current;
}

// Heading and width are found by position, so the order here must match the sc column constants.
// Counted from 0, position 4 is "S.LG" and position 18 is "THÀNH TIỀN". An entry put in the middle
// shifts every heading after it.
const TVoucherColumnHead kColumns[scColumnCount] = {
    {"STT", 32},        {"MÃ HÀNG", 90},      {"TÊN HÀNG HÓA, DỊCH VỤ", 220}, {"ĐƠN VỊ", 60},
    {"S.LG", 70},       {"GIÁ VỐN", 90},      {"ĐƠN GIÁ", 90},               {"GIÁ BÁN", 80},
    {"ĐVT QĐ", 60},     {"HỆ SỐ QĐ", 60},     {"SLG QĐ", 70},                {"ĐƠN GIÁ QĐ", 80},
    {"% CK", 50},       {"CHIẾT KHẤU", 80},   {"THUẾ", 60},                  {"THUẾ NK", 60},
    {"NỢ TK", 60},      {"CÓ TK", 60},        {"THÀNH TIỀN", 110},           {"TIỀN THUẾ NK", 80},
    {"TIỀN THUẾ", 80},  {"KHO NHẬP", 70},     {"KHO XUẤT", 70},              {"MÃ XE", 60},
    {"VỤ VIỆC", 70},    {"CHI PHÍ KHÁC", 80}, {"ĐTCF", 70},                  {"SLG HH", 60},
    {"NGÀY N/X", 80},   {"LÔ", 70},           {"HẠN SD", 90},                {"VỊ TRÍ", 70},
    {"ĐỐI TƯỢNG", 80},  {"CHỨNG TỪ", 80},     {"GHI CHÚ", 120}};

} // namespace

// Hands back the printer that was set before, so a caller can put it back when done.
TStockVoucherPrinter SetStockVoucherPrinter(TStockVoucherPrinter APrinter)
{
    return std::exchange(printer(), std::move(APrinter));
}

// ------------------------------------------------------------------------------------------------
// The form's controls

TfrmStockReceive::TfrmStockReceive(QWidget *AParent)
    : TfrmCustomInvoice(AParent)
{
    setObjectName(QStringLiteral("frmStockReceive"));
    setWindowTitle(QStringLiteral("PHIẾU NHẬP"));
    resize(1000, 620);
    // The grid is built before the menus because the options menu is given grdTK. Nothing here
    // reads the database: lookups get their connection and SQL in DoSetConnectionToCtrls.
    BuildHeader();
    BuildGrid();
    BuildMenus();
}

TfrmStockReceive::~TfrmStockReceive() = default;

// Positions are relative to each control's parent. The two panels, the grid and the totals are
// placed again by LayoutPanels, so their vertical positions here are starting values. The captions
// are those of a receipt; DoSetupScreenByTransTypeID rewords the ones that depend on direction.
void TfrmStockReceive::BuildHeader()
{
    QWidget *area = ClientArea();
    lbInvoice = CreateVoucherTitle(this, QStringLiteral("PHIẾU NHẬP"), 320);

    // Being generic, the lambda takes each control as its own type, so one helper serves edits,
    // dates, combos and lookups alike.
    const auto edit = [](auto *control, const QString &name, const QString &caption, QRect geometry) {
        return PlaceVoucherControl(control, name, caption, geometry);
    };
    edtCODE = edit(new TQorEdit(area), QStringLiteral("edtCODE"), QStringLiteral("Số CT:"), {420, 6, 120, 24});
    dedBILLDATE = edit(new TQorDateEdit(area), QStringLiteral("dedBILLDATE"), QStringLiteral("Ngày CT:"), {610, 6, 100, 24});
    dedPOSTEDDATE = edit(new TQorDateEdit(area), QStringLiteral("dedPOSTEDDATE"), QStringLiteral("Ngày HT:"), {780, 6, 100, 24});
    cbbInvoiceType = edit(new TQorComboBox(area), QStringLiteral("cbbInvoiceType"), QStringLiteral("Loại phiếu:"), {90, 38, 250, 24});
    cbbInvoiceType->setPlaceholderText(QStringLiteral("Chọn loại phiếu"));
    edtCODEDOC = edit(new TQorEdit(area), QStringLiteral("edtCODEDOC"), QStringLiteral("Số HĐ:"), {420, 38, 120, 24});
    edtSYMBOL = edit(new TQorEdit(area), QStringLiteral("edtSYMBOL"), QStringLiteral("Ký hiệu:"), {610, 38, 100, 24});
    edtREF_BILL_TEXT = edit(new TQorEdit(area), QStringLiteral("edtREF_BILL_TEXT"), QStringLiteral("Tham chiếu:"), {800, 38, 120, 24});
    ebtOrderID = edit(new TQorEditBtn(area), QStringLiteral("ebtOrderID"), QStringLiteral("Lệnh nhập:"), {890, 6, 100, 24});
    ebtOrderID->hide();

    // The partner fields share a panel so that a kind of voucher without a partner can hide them
    // in one step and give their height to the grid.
    pnlObject = new QWidget(area);
    pnlObject->setObjectName(QStringLiteral("pnlObject"));
    pnlObject->setGeometry(0, 68, 1000, 62);
    CreateVoucherObjectRow(pnlObject, QStringLiteral("Nhà cung cấp:"), {0, 4, 89, 24}, {90, 8}, {110, 4, 544, 24}, lblObject,
                           chbSearchInCard, ebtOBJECT_ID, memOBJECTNAME);
    memADDRESS = edit(new TQorMemo(pnlObject), QStringLiteral("memADDRESS"), QStringLiteral("Địa chỉ:"), {110, 34, 544, 24});
    edtTAXCODE = edit(new TQorEdit(pnlObject), QStringLiteral("edtTAXCODE"), QStringLiteral("MST:"), {780, 4, 210, 24});

    pnlStock = new QWidget(area);
    pnlStock->setObjectName(QStringLiteral("pnlStock"));
    pnlStock->setAutoFillBackground(true);
    pnlStock->setGeometry(0, 132, 1000, 92);
    ebtStock = edit(new TQorEditBtn(pnlStock), QStringLiteral("ebtStock"), QStringLiteral("Kho nhập:"), {110, 4, 120, 24});
    lblStock = new QLabel(pnlStock);
    lblStock->setObjectName(QStringLiteral("lblStock"));
    lblStock->setGeometry(236, 4, 200, 24);
    ebtStockIssue = edit(new TQorEditBtn(pnlStock), QStringLiteral("ebtStockIssue"), QStringLiteral("Kho xuất:"), {520, 4, 120, 24});
    lblStockIssue = new QLabel(pnlStock);
    lblStockIssue->setObjectName(QStringLiteral("lblStockIssue"));
    lblStockIssue->setGeometry(646, 4, 200, 24);
    ebtS_P_PERSON_ID = edit(new TQorEditBtn(pnlStock), QStringLiteral("ebtS_P_PERSON_ID"), QStringLiteral("Người giao:"), {110, 32, 120, 24});
    edtS_P_PERSON = new TQorEdit(pnlStock);
    edtS_P_PERSON->setObjectName(QStringLiteral("edtS_P_PERSON"));
    edtS_P_PERSON->setGeometry(236, 32, 200, 24);
    ebtDepartment = edit(new TQorEditBtn(pnlStock), QStringLiteral("ebtDepartment"), QStringLiteral("Bộ phận:"), {520, 32, 120, 24});
    memNAME = edit(new TQorMemo(pnlStock), QStringLiteral("memNAME"), QStringLiteral("Diễn giải:"), {110, 60, 880, 26});
    ebtInvBarcode = edit(new TQorEditBtn(pnlStock), QStringLiteral("ebtInvBarcode"), QStringLiteral("Mã vạch:"), {710, 32, 120, 24});
    ebtInvBarcode->setToolTip(QStringLiteral("Nhấn phím ENTER để tìm và nhập hàng. F3 - Sửa số lượng."));
    // The form must see Tab and F3 before the box does; eventFilter handles both.
    ebtInvBarcode->installEventFilter(this);
    // The approval status sits at the end of the stores' row, clear of the reference box.
    cbInvoiceStatus = edit(new TQorComboBox(pnlStock), QStringLiteral("cbInvoiceStatus"), QString(), {850, 4, 140, 24});
    lbInvName = new QLabel(pnlStock);
    lbInvName->setObjectName(QStringLiteral("lbInvName"));
    lbInvName->setGeometry(836, 32, 160, 24);

    QorImage1 = new TQorImage(area);
    QorImage1->setObjectName(QStringLiteral("QorImage1"));
    QorImage1->setToolTip(QStringLiteral("Nhấp chuột trái để chọn ảnh. Chấp chuột phải để xóa ảnh."));
    QorImage1->setGeometry(926, 2, 64, 64);
    // A picture put here belongs to no voucher: it never makes the voucher unsaved.
    QorImage1->SetAllowDirtyForm(false);

    CreateVoucherTotals(this, edtTotal, edtTotalQty);

}

void TfrmStockReceive::BuildGrid()
{
    const TVoucherLineGrid parts = CreateVoucherLineGrid(
        this, kColumns, scColumnCount, scItem, QStringLiteral("Bạn có muốn xóa dòng hàng không?"), FEnableEvent,
        [this] { UpdateCodeCountCaption(); }, [this] { RecalcLineAmount(grdTK->Row(), true, false); });
    grdTK = parts.Grid;
    AddRow = parts.AddRow;
    RemoveRow = parts.RemoveRow;
    // The mouse events for cell tips arrive at the viewport, not at the grid, so the filter goes
    // there.
    grdTK->viewport()->installEventFilter(this);
    // The engine is told which columns to work on and is given a function for cell notes, so its
    // notes land in FComments beside those the form sets itself.
    FLines = std::make_unique<TVoucherLineEngine>(
        grdTK, TVoucherLineColumns{scItem, scUnit, scQty, scUnitCost, scSalePrice, scPackage, scExpiredDate, scLocation},
        IsLoading, [this](int ACol, int ARow, const QString &AText) { SetCellComment(ACol, ARow, AText); });

    // An edit made by the user passes false as the fourth argument. Scans, imports and the row
    // change below pass true, since there the code has changed the line.
    grdTK->OnEditCellDone = [this](int ACol, int ARow) { EditCellDone(grdTK, ACol, ARow, false, true); };
    // Code that fills many rows can switch FEnableEvent off, and the caption is then not recounted
    // for each added row.
    grdTK->OnAutoAddRow = [this](int) {
        if (FEnableEvent)
            UpdateCodeCountCaption();
    };
    grdTK->OnAutoDeleteRow = [this](int) {
        if (FEnableEvent)
            UpdateCodeCountCaption();
    };
    // The test for the second-unit columns is a range, so it needs the columns from scUnit2 to
    // scPrice2 to stay next to each other. It comes first, so a disabled column among them keeps
    // its own tint.
    grdTK->OnGetCellColor = [this](int ARow, int ACol, QColor &ABackground, QFont &) {
        if (!grdTK->IsDataRow(ARow))
            return;
        if (ACol >= scUnit2 && ACol <= scPrice2)
            ABackground = QColor(0xFF, 0xFF, 0xE1);
        else if (grdTK->FDisableCols.test(std::size_t(ACol)))
            ABackground = QColor(0xFB, 0xFB, 0xFB);
    };
    // Quantities follow QuantityDecimals and money follows the currency format. Columns in neither
    // list, such as the discount percentage, keep whatever format the grid passed in.
    grdTK->OnGetFloatFormat = [this](int ACol, int ARow, bool &AIsFloat, QString &AFormat) {
        if (!grdTK->IsDataRow(ARow))
            return;
        // The lists are static because the handler is asked cell by cell; they are built at the
        // first call and shared afterwards.
        static const QList<int> quantities{scQty, scActQty, scQtyLoss};
        static const QList<int> money{scUnitCost, scPrice, scSalePrice, scPrice2, scDiscount, scAmount,
                                      scImportTaxAmount, scTaxAmount, scOtherCost};
        if (quantities.contains(ACol)) {
            AIsFloat = true;
            AFormat = FloatFormatStr(QuantityDecimals, false);
        } else if (money.contains(ACol)) {
            AIsFloat = true;
            AFormat = CurrencyFormatStr(true);
        }
    };
    // Leaving a line recomputes it as after an edit of its quantity when its amount is still 0 or
    // the caret leaves from a column that changes the amount.
    connect(grdTK->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &ANow, const QModelIndex &AWas) {
                // Moving within a row is not leaving it, and the first selection has no row to
                // leave. While lines are being loaded or the form is closing, a recomputation
                // would work on half-filled data.
                if (!AWas.isValid() || ANow.row() == AWas.row() || !FEnableEvent || IsDestroying() || IsLoading)
                    return;
                const int oldRow = AWas.row();
                if (!grdTK->IsDataRow(oldRow))
                    return;
                static const QList<int> recalc{scQty, scPrice, scDiscountPercent, scDiscount, scTax, scImportTax,
                                               scImportTaxAmount, scTaxAmount};
                // The new current cell is already elsewhere, so the row left behind is passed
                // explicitly. For instance, moving from row 2 to row 3 recomputes row 2 when its
                // amount is 0.
                if (Number(scAmount, oldRow) == 0 || recalc.contains(AWas.column()))
                    EditCellDone(grdTK, scQty, oldRow, true, true);
            });
}

void TfrmStockReceive::BuildMenus()
{
    mnOptions = new QMenu(this);
    // FormResize is handed over as a callback. It returns at once if the grid or the totals are
    // not there yet, so it may be called at any stage of the form's life.
    AddStockVoucherOptions(this, mnOptions, grdTK, 2, [this] { FormResize(); }, mnSearch);
    mnOptions->addSeparator();
    QAction *device = mnOptions->addAction(QStringLiteral("Nhập từ tập tin (từ thiết bị PDA)"));
    connect(device, &QAction::triggered, this, [this] { mnImportPDAClick(); });
    InvoiceButtons()->SetButtonMenu(ibtOptions, mnOptions);

    mnPrints = new QMenu(this);
    connect(mnPrints->addAction(QStringLiteral("Xem in/Print Preview")), &QAction::triggered, this,
            [this] { PrintFromMenu(apPrintPreview); });
    connect(mnPrints->addAction(QStringLiteral("In/Print")), &QAction::triggered, this, [this] { PrintFromMenu(apPrint); });
    connect(mnPrints->addAction(QStringLiteral("Sửa mẫu in")), &QAction::triggered, this, [this] { PrintFromMenu(apDesign); });
    connect(mnPrints->addAction(QStringLiteral("Chọn mẫu in - Thiết lập mẫu")), &QAction::triggered, this,
            [this] { DoPrintInvoiceCustom(true, {apPrintPreview}); });
    mnPrints->addSeparator();
    connect(mnPrints->addAction(QStringLiteral("In mã vạch")), &QAction::triggered, this,
            [this] { mnPrintBarCodeClick(); });
    SetPrintMenuKeys(mnPrints, this);
    InvoiceButtons()->SetButtonMenu(ibtPrint, mnPrints);
    // The print button goes straight to the printer without the options card. The menu entry for
    // choosing a template is the one that opens that card.
    InvoiceButtons()->OnClickButton = [this](QObject *, int AButton, bool &ADefault) {
        VoucherButtonClick(this, AButton, ADefault,
                           QStringLiteral("Thêm dòng: mũi tên xuống hoặc TAB; Xóa dòng: nhấn DELETE; In chứng từ: F9."),
                           [this] { DoPrintInvoiceCustom(false, {apPrint}); });
    };
}

void TfrmStockReceive::mnPrintBarCodeClick()
{
    // The labels of this voucher's lines, the voucher's day being the whole date range.
    const QDate day = dedBILLDATE->Value();
    ShowReportBarcode(this, Connection(), int(GetCardID()), day, day);
}

// ------------------------------------------------------------------------------------------------
// Set-up

void TfrmStockReceive::DoGetFormInfo()
{
    // Read against kColumns counted from 0, positions 1 to 6 and 18 are goods code, name, unit,
    // quantity, cost, unit price and amount.
    FormTypeID = 2;
    DefaultColumnIDs = QStringLiteral("1,2,3,4,5,6,18");
}

// The base class goes first, then the mode, then the lookups that depend on the mode, and the
// remembered stores last. A standard exception on the way comes out as qor::Error with the same
// text.
bool TfrmStockReceive::DoSetConnectionToCtrls()
{
    try {
        TfrmCustomInvoice::DoSetConnectionToCtrls();
        FLinkID = 0;
        FEnableEvent = true;
        FIsInactive = false;
        SetCodeControl(edtCODE);
        tblDetail = QStringLiteral("tblstockreceive");
        const QString settings = SessionInfo[SettingsFilePath].toString();
        // Without a settings file INI and InfoFile stay null, so later code must test them; the
        // defaults further down do.
        if (!settings.isEmpty()) {
            INI = std::make_unique<TIniFile>(settings);
            InfoFile = std::make_unique<TIniFile>(settings);
        }

        // The mode of the command that opened the form.
        const int command = CardDetails().CommandInfo.COMMAND_ID ? CardDetails().CommandInfo.COMMAND_ID : CardDetails().Tag;
        // Commands 48, 98 and 101 receive, the others issue; 98 and 100 are internal. So 98 gives
        // an internal receipt and 100 an internal issue, and both start from the plain kind, 2 or
        // 5, until the lookup below finds a closer one.
        FStockRecevie = command == 48 || command == 98 || command == 101;
        FIsInternal = command == 98 || command == 100;
        TransTypeID = FStockRecevie ? 2 : 5;
        FsName = FStockRecevie ? QStringLiteral("Phiếu nhập") : QStringLiteral("Phiếu xuất");
        int type = 0;
        QString caption;
        // Here the Tag has precedence over the command number, the reverse of the choice above.
        // When nothing is found, the default kind and the window title stay.
        if (GetTransTypeOfCommand(CardDetails().Tag ? CardDetails().Tag : command, type, caption)) {
            TransTypeID = type;
            setWindowTitle(caption);
            FFirstCaption = caption;
        }
        FColPriceToCalc = 6;
        Transaction()->CardDetails = CardDetails();

        // These three calls keep their order. The grid's partner editor takes its card type from
        // the header lookup set up first, and the barcode box takes its card details from the
        // goods editor created second.
        SetupLookups();
        SetupGridEditors();
        SetupBarcodeBox();
        if (Connection())
            LimitGridColumns(*grdTK, *Connection(), tblDetail,
                             {{scName, QStringLiteral("NAME")}, {scPackage, QStringLiteral("PACKAGE")}, {scNote, QStringLiteral("NOTEITEM")}});

        cbInvoiceStatus->setEnabled(CanApprove(CardDetails()));
        cbInvoiceStatus->setVisible(SessionFlag(lrApproveTrans));

        // The grid: key column 1, lines from column 1 to 32.
        grdTK->SetOrderColumn(scLine);
        grdTK->SetKeyColumn(scItem);
        grdTK->SetBeginColumn(scItem);
        grdTK->SetEndColumn(scObject);
        grdTK->FFloatCols.reset();
        // Positions in kColumns, counted from 0: quantities, prices, the conversion factor and
        // amounts. The set is cleared first, so running this again leaves no stale column.
        for (int c : {4, 5, 6, 7, 9, 10, 11, 13, 18, 19, 20, 25, 27})
            grdTK->FFloatCols.set(std::size_t(c));
        grdTK->FDisableCols.reset();
        grdTK->FDisableCols.set(scLine);
        grdTK->FDisableCols.set(scUnitCost);
        if (!FStockRecevie) {
            // On an issue the price column is closed unless goods go back to a supplier.
            // DoSetupScreenByTransTypeID decides this again once the kind is final.
            grdTK->FDisableCols.set(scPrice, !ReturnsPurchase());
            SetCellComment(scUnitCost, 0, VoucherCostComment());
        }
        grdTK->Navigation.AllowDeleteRow = true;
        grdTK->horizontalHeader()->setSectionResizeMode(scName, QHeaderView::Stretch);

        if (!IsEdit())
            DoLoadInvoiceInfo();
        // Missing entries default to searching the catalogue and to store 0, which means no store
        // chosen.
        if (InfoFile) {
            chbSearchInCard->setChecked(InfoFile->ReadInteger(ssThisInvoice, QStringLiteral("SEARCHINCARD"), 1) != 0);
            ebtStock->SQLLookup()->SetID(InfoFile->ReadInteger(ssThisInvoice, QStringLiteral("STOCK"), 0));
            ebtStockIssue->SQLLookup()->SetID(InfoFile->ReadInteger(ssThisInvoice, QStringLiteral("STOCKISSUE"), 0));
        } else {
            dedBILLDATE->SetValue(NewVoucherDate(QDate::currentDate()));
            dedPOSTEDDATE->SetValue(NewVoucherDate(QDate::currentDate()));
            chbSearchInCard->setChecked(true);
        }
        // A remembered store the user may no longer choose is left empty.
        for (TQorEditBtn *store : {ebtStock, ebtStockIssue}) {
            // A copy is checked, with this user's details put in it, so the answer is about the
            // user at work and not about the store in general. Zero means nothing was remembered,
            // and the check is skipped.
            TQorCardDetails card = store->SQLLookup()->CardDetails;
            card.UserDetails = CardDetails().UserDetails;
            if (card.ID > 0 && CheckCardSelectable(*Connection(), card, QString(), false) != ccsSelectable)
                store->SQLLookup()->SetID(0);
        }
        ebtS_P_PERSON_ID->SQLLookup()->SetID(SessionInfo[lrEmployeeID].toLongLong());
        mnOptions->addSeparator();
        connect(mnOptions->addAction(QStringLiteral("Nhập phiếu từ Excel")), &QAction::triggered, this,
                [this] { ImportFromWorkbook(); });
        grdTK->SetFloatFormat(FStockRecevie ? CurrencyFormatStr(true) : QStringLiteral("%2.9m"));
        // Row 0 is the heading row, so this renames the two quantity columns without touching any
        // line.
        if (SessionFlag(lrPetrol)) {
            grdTK->SetCells(scQty, 0, QStringLiteral("Slg TT"));
            grdTK->SetCells(scActQty, 0, QStringLiteral("Slg 15"));
        }
        connect(edtCODE, &QLineEdit::editingFinished, this, [this] { edtCODEExit(); });
        PostedDateFollowsBillDate(dedBILLDATE, dedPOSTEDDATE);
        connect(chbSearchInCard, &QCheckBox::toggled, this, [this] { chbSearchInCardClick(); });
        // The signal is emitted on a change, and the box was set before it was connected. The
        // handler is called once by hand so that the partner row matches the box from the start.
        chbSearchInCardClick();
        edtTotal->SetPrecision(SessionInfo[lrCurrencyDecimals].toInt());
        edtTotalQty->SetPrecision(QuantityDecimals);
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
    return true;
}

void TfrmStockReceive::SetupLookups()
{
    TQorConnection *cnn = Connection();
    // The last argument asks for matching anywhere in the text. It is true for partners and
    // employees and false for the other lookups here.
    const auto setup = [cnn](TQorSQLLookup &lookup, TQorCardType type, const QString &sql, bool contains) {
        SetUpVoucherLookup(lookup, cnn, type, sql, contains);
    };
    setup(*ebtOBJECT_ID->SQLLookup(), ctCustomer, QString(), true);
    // The query gives companies and persons one NAME field: with INDIVIDUAL 0 it is NAME alone,
    // otherwise LASTNAME, a space and NAME.
    setup(*ebtS_P_PERSON_ID->SQLLookup(), ctEmployee,
          QStringLiteral("select ID, IF(INDIVIDUAL = 0, NAME, CONCAT(LASTNAME,' ',NAME)) AS NAME,CODE,0 AS `BALANCE`, "
                         "`DEPARTMENT_ID` from `tblemployee` order by 2"),
          true);
    const QString stores = StoreLookupSql();
    setup(*ebtStock->SQLLookup(), ctStock, stores, false);
    setup(*ebtStockIssue->SQLLookup(), ctStock, stores, false);
    setup(*ebtDepartment->SQLLookup(), ctDepartment,
          QStringLiteral("select ID,NAME,'' AS `CODE`,0 AS `BALANCE` from `tbldepartment` order by 2"), false);
    setup(*ebtOrderID->SQLLookup(), ctUnknown, QStringLiteral("SELECT HD.ID, HD.CODE FROM tblorderheader HD"), false);
    ebtOrderID->SQLLookup()->CardDetails.HasArrayResult = true;
    // The kinds get a table but no SQL here. The list depends on the screen, so
    // DoSetupScreenByTransTypeID supplies the query.
    TQorSQLLookup &types = *cbbInvoiceType->SQLLookup();
    types.SetConnection(cnn);
    types.SetTableName(QStringLiteral("tbltranstype"));
    types.UpdateItemsLater = true;
    SetUpVoucherStatus(cbInvoiceStatus, cnn);
    for (TQorEditBtn *store : {ebtStock, ebtStockIssue})
        store->SQLLookup()->CardDetails.UserDetails = CardDetails().UserDetails;

    // The handlers are attached after the lookups have their connection and queries, so none of
    // them runs on a lookup that is only half prepared.
    ebtOBJECT_ID->OnFound = [this](QObject *, bool AFound) { ebtOBJECT_IDFound(AFound); };
    FocusPastStockHeader(ebtOBJECT_ID, ebtStock, grdTK);
    ebtStock->OnFound = [this](QObject *, bool AFound) { ebtStockFound(AFound); };
    ebtStockIssue->OnFound = [this](QObject *, bool AFound) { ebtStockIssueFound(AFound); };
    ebtDepartment->OnFound = [this](QObject *, bool AFound) { ebtDepartmentFound(AFound); };
    ebtS_P_PERSON_ID->OnFound = [this](QObject *, bool AFound) { ebtS_P_PERSON_IDFound(AFound); };
    ebtOrderID->OnFound = [this](QObject *, bool AFound) { ebtOrderIDFound(AFound); };
    cbbInvoiceType->OnFound = [this](QObject *, bool AFound) { cbbInvoiceTypeFound(AFound); };
}

void TfrmStockReceive::SetupGridEditors()
{
    TQorConnection *cnn = Connection();
    // The link pointer is passed by reference, so a new editor is stored in the form's member. An
    // editor that already exists is kept and merely set up again, which allows repeated calls.
    const auto link = [this, cnn](TQorEditBtnEditLink *&ALink, TQorCardType AType, const QString &ASql, int ADisplay) {
        if (!ALink)
            ALink = new TQorEditBtnEditLink(this);
        SetUpVoucherLookup(*ALink->SQLLookup(), cnn, AType, ASql, false, ADisplay);
    };
    link(edlInventory, ctInventory, GoodsLookupSql(cnn), 1);
    edlInventory->SQLLookup()->CodeFieldIndex = 1;
    // The goods list tells the direction from this tag: -1 for a receipt, -2 for an issue.
    // PrepareGoodsPicker uses the same two values.
    edlInventory->SQLLookup()->CardDetails.Tag = FStockRecevie ? -1 : -2;
    if (!edlInventory->SQLLookup()->CardListForm)
        InstallGoodsPicker();
    // Has to follow the creation of edlInventory, because it changes that editor's lookup.
    SetupBatchLookups(true);
    link(edlUnit, ctUnit, QStringLiteral("select ID,NAME,'' AS `CODE`,0 AS `BALANCE` from `tblunit` order by 2"), 1);
    const QString accounts = VoucherAccountsSql();
    link(edlDebit, ctAccount, accounts, 1);
    edlDebit->SQLLookup()->CodeFieldIndex = 1;
    link(edlCreat, ctAccount, accounts, 1);
    edlCreat->SQLLookup()->CodeFieldIndex = 1;
    link(edlStock, ctStock, StoreLookupSql(), 2);
    link(edlJob, ctJob, QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from `tbljob` order by 2"), 2);
    link(edlExpenseObject, ctInventory, QStringLiteral("select ID,CODE, NAME,0 AS `BALANCE` from `tblinventory` order by 2"), 1);
    link(edlTax, ctTax, QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from `tbltax` order by 2"), 2);
    link(edlImportTax, ctTax, QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from `tbltax` order by 2"), 2);
    link(edlVehicle, ctVehicle, QStringLiteral("select ID,CODE, NAME, 0 AS `BALANCE` from `tblvehicle` order by 1"), 1);
    link(edlLocation, ctLocation, QStringLiteral("select ID,NAME from `tbllocation` order by 1"), 1);
    // No SQL is given for the partner editor; its card type is copied from the header's partner
    // box. DoSetupScreenByTransTypeID copies the type again.
    link(edlOBJECT, ebtOBJECT_ID->SQLLookup()->CardType(), QString(), 2);
    link(edlOrderID, ctUnknown, QStringLiteral("SELECT HD.ID, HD.CODE FROM tblorderheader HD"), 1);
    if (!edlExpireDate)
        edlExpireDate = new TQorDateEditLink(this);

    // Several columns share an editor: both units, both stores and both dates. This works because
    // one cell is edited at a time and the editor is attached when its cell asks for it.
    const QHash<int, grid::EditLink *> links{
        {scItem, edlInventory},       {scUnit, edlUnit},     {scUnit2, edlUnit},        {scDebit, edlDebit},
        {scCredit, edlCreat},         {scStock, edlStock},   {scStockIssue, edlStock},  {scJob, edlJob},
        {scExpenseObject, edlExpenseObject}, {scTax, edlTax}, {scImportTax, edlImportTax}, {scVehicle, edlVehicle},
        {scLocation, edlLocation},    {scObject, edlOBJECT}, {scOrder, edlOrderID},    {scBillDate, edlExpireDate},
        {scExpiredDate, edlExpireDate}};
    // The map is captured by value because the local one is gone when the grid calls back. A
    // column that is not in it yields null and keeps the grid's own editor.
    grdTK->OnGetEditorType = [this, links](int ACol, int, grid::EditorType &AEditor) {
        if (ACol == scPrice) {
            AEditor = grid::EditorType::Float;
        } else if (grid::EditLink *editor = links.value(ACol)) {
            AEditor = grid::EditorType::Custom;
            grdTK->SetEditLink(editor);
        }
    };
}

void TfrmStockReceive::DoGetWidthColumns(TQorStringGrid *AGrid, int AFormType)
{
    VoucherColumnWidths(AGrid, [&] {
        TfrmCustomInvoice::DoGetWidthColumns(AGrid, AFormType);
        // A width of 0 means the column is hidden. Setting 90 without this test would bring the
        // expiry date back for users who do not show it.
        if (AGrid->columnWidth(scExpiredDate) > 0)
            AGrid->SetColWidths(scExpiredDate, 90);
    });
}

// ------------------------------------------------------------------------------------------------
// Modes

void TfrmStockReceive::DoSetupScreenByTransTypeID()
{
    const int type = TransTypeID;
    // The kind replaces what the command suggested. Kinds 1, 2, 6 and 15 receive and the others
    // issue, while 10 and 15 are internal: 15 is the receiving side of a transfer and 10 the
    // issuing side.
    FStockRecevie = type == 1 || type == 2 || type == 6 || type == 15;
    FIsInternal = type == 10 || type == 15;
    FInvoiceKind = ikInvoiceItem;
    lblObject->setText(FStockRecevie ? QStringLiteral("Nhà cung cấp:") : QStringLiteral("Xuất cho:"));
    ebtS_P_PERSON_ID->SetLabelCaption(FStockRecevie ? QStringLiteral("Người giao:") : QStringLiteral("Người nhận:"));
    const QString title = FStockRecevie ? QStringLiteral("PHIẾU NHẬP") : QStringLiteral("PHIẾU XUẤT");
    setWindowTitle(title);
    lbInvoice->setText(title);
    FsName = FStockRecevie ? QStringLiteral("Phiếu nhập") : QStringLiteral("Phiếu xuất");
    // ebtStock is the voucher's own store in both directions and ebtStockIssue the opposite one,
    // so the captions swap while the fields stay. Code reading these boxes must go by the
    // direction, not by the name.
    ebtStock->SetLabelCaption(FStockRecevie ? QStringLiteral("Kho nhập:") : QStringLiteral("Kho xuất:"));
    ebtStockIssue->SetLabelCaption(FStockRecevie ? QStringLiteral("Kho xuất:") : QStringLiteral("Kho nhập:"));
    ebtOrderID->SetLabelCaption(FStockRecevie ? QStringLiteral("Lệnh nhập:") : QStringLiteral("Lệnh xuất:"));
    ebtOrderID->SQLLookup()->CardDetails.CommandInfo.COMMAND_ID = FStockRecevie ? 167 : 168;
    // Goods given back to the supplier take the price the supplier refunds.
    grdTK->FDisableCols.set(scPrice, !FStockRecevie && !ReturnsPurchase());

    TQorSQLLookup &types = *cbbInvoiceType->SQLLookup();
    // The choice is limited to kinds that belong to this screen. The query is in place before
    // SetID below, so the kind is looked for in the right list.
    types.SetSQL(QStringLiteral("Select tbltranstype.ID, tbltranstype.NAME From tbltranstype Where "
                                "tbltranstype.SCREENTYPE_ID = %1")
                     .arg(ScreenType()));
    types.SetEnableSQLLookup(true);
    types.EnableCheck = true;
    types.MustUpdate = true;
    types.SetID(type);
    // With a handler attached, the choice reaches cbbInvoiceTypeFound through it. Without one the
    // method is called here, so the layout still follows the kind.
    if (!cbbInvoiceType->OnFound)
        cbbInvoiceTypeFound(types.ID() == type && type > 0);

    TQorSQLLookup &objects = *edlOBJECT->SQLLookup();
    objects.SetCardType(ebtOBJECT_ID->SQLLookup()->CardType());
    objects.CardDetails.CardType = ebtOBJECT_ID->SQLLookup()->CardType();
    objects.SearchType = stContains;
}

// Fits the form to the chosen kind; the found flag is ignored and the lookup's ID is read instead.
// The second store is first hidden and made optional, so changing from a transfer to another kind
// leaves no hidden field that must be filled.
void TfrmStockReceive::cbbInvoiceTypeFound(bool)
{
    ebtStockIssue->hide();
    ebtStockIssue->SetAllowEmpty(true);
    TransTypeID = int(cbbInvoiceType->SQLLookup()->ID());
    const int type = TransTypeID;
    const bool transfer = type == 10 || type == 15;
    // Kinds 2, 5, 10 and 15 have no partner. Its fields are then allowed to be empty, since the
    // user cannot fill what is hidden.
    const bool objectHidden = type == 2 || type == 5 || transfer;
    pnlObject->setVisible(!objectHidden);
    ebtOBJECT_ID->SetAllowEmpty(objectHidden);
    memOBJECTNAME->SetAllowEmpty(objectHidden);
    if (transfer) {
        ebtStockIssue->show();
        ebtStockIssue->SetAllowEmpty(false);
        // Lines typed before the type was chosen move their goods on their stock account too.
        if (!IsLoading && !FIsLoadData)
            for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row)
                if (LineFilled(row))
                    PutTransferAccounts(row);
    }
    if (!objectHidden)
        ebtStock->SetLabelCaption(FStockRecevie ? QStringLiteral("Kho nhập:") : QStringLiteral("Kho xuất:"));
    if (ebtStockIssue->EditLabel() && ebtStockIssue->EditLabel()->Label())
        ebtStockIssue->EditLabel()->Label()->setVisible(transfer);
    lblStockIssue->setVisible(transfer);
    LayoutPanels(!objectHidden);

    // Each kind of voucher has its colour; a kind without one keeps the colour shown before.
    QColor colour;
    switch (type) {
    case 1:
    case 4: colour = palette().color(QPalette::Button); break;
    case 2: colour = palette().color(QPalette::Highlight); break;
    case 3: colour = QColor(0x00, 0x80, 0x80); break;
    case 5: colour = QColor(0x8A, 0xC1, 0x7D); break;
    case 6: colour = QColor(0xA6, 0xCA, 0xF0); break;
    default: break;
    }
    // A kind not listed above, such as 10 or 15, leaves the colour invalid, and the panels are
    // then not repainted.
    if (colour.isValid()) {
        FPanelColor = colour;
        for (QWidget *w : {Panel1(), static_cast<QWidget *>(InvoiceRecord())}) {
            QPalette p = w->palette();
            p.setColor(QPalette::Window, colour);
            w->setPalette(p);
            // Qt paints a plain widget's own background from the palette when this flag is on;
            // without it the new colour might not show.
            w->setAutoFillBackground(true);
        }
    }

    // Suppliers on purchase receipts and returns; customers otherwise. The chosen ID stays.
    const TQorCardType kind = type == 1 || type == 3 ? ctSupplier : ctCustomer;
    TQorSQLLookup &object = *ebtOBJECT_ID->SQLLookup();
    if (object.CardType() != kind) {
        // The ID is kept aside before the card type and query change, then set again so that the
        // lookup finds it in the new list.
        const qint64 id = object.ID();
        object.SetCardType(kind);
        object.CardDetails.CardType = kind;
        object.SetSQL(PartnerLookupSql(kind));
        if (id > 0)
            object.SetID(id);
    } else if (object.SQL().isEmpty()) {
        object.SetSQL(PartnerLookupSql(kind));
    }
    // The stored widths are applied first and the columns demanded by options afterwards. In the
    // other order a stored width of 0 could hide a column that must be filled.
    DoGetWidthColumns(grdTK, 2);
    ApplyOptionColumns();
}

void TfrmStockReceive::LayoutPanels(bool AObjectShown)
{
    const int top = pnlObject->y();
    // With the partner panel at 68 and 62 high, the store panel starts at 130, or at 68 when the
    // partner is hidden. Being 92 high, it puts the grid at 224 or at 162.
    const int stockTop = AObjectShown ? pnlObject->y() + pnlObject->height() : top;
    pnlStock->move(pnlStock->x(), stockTop);
    const int gridTop = stockTop + pnlStock->height() + 2;
    // Before the client area has a size, the form's height less 160 stands in for it.
    const int bottom = ClientArea()->height() > 0 ? ClientArea()->height() : height() - 160;
    const int totalsTop = bottom - 30;
    // The grid takes what is left above the totals, with a gap of 5, but at least 80 pixels. With
    // the grid at 224 and the totals at 470 it is 241 high.
    grdTK->setGeometry(30, gridTop, ClientArea()->width() - 36, std::max(80, totalsTop - gridTop - 5));
    AddRow->move(4, gridTop + 24);
    RemoveRow->move(4, gridTop + 50);
    edtTotal->setGeometry(edtTotal->x(), totalsTop, 130, 24);
    edtTotalQty->setGeometry(edtTotalQty->x(), totalsTop, 80, 24);
    FormResize();
}

// Opens the columns that the session's options call for, whatever the stored widths say. Columns
// of options that are off are left alone, not hidden.
void TfrmStockReceive::ApplyOptionColumns()
{
    const auto show = [this](int ACol, int AWidth) {
        // A column already visible keeps the width the user gave it; AWidth is for one that is
        // hidden or has no width.
        if (grdTK->isColumnHidden(ACol) || grdTK->columnWidth(ACol) == 0) {
            grdTK->setColumnHidden(ACol, false);
            grdTK->SetColWidths(ACol, AWidth);
        }
        // The column is recorded as closed in two places, the grid's own set and the form's
        // DisableColumns, so both are opened.
        grdTK->FDisableCols.reset(std::size_t(ACol));
        DisableColumns[std::size_t(ACol)] = false;
    };
    if (SessionFlag(lrRequestJob))
        show(scJob, 70);
    if (SessionFlag(lrPackageMethod)) {
        show(scPackage, 70);
        show(scExpiredDate, 90);
    }
    if (SessionFlag(lrAllowLocation))
        show(scLocation, 70);
    // The account an internal receipt credits is asked for on each line: its column is shown.
    if (ReceivesInternally())
        show(scCredit, 70);
    if (grdTK->columnWidth(scExpiredDate) > 0)
        grdTK->SetColWidths(scExpiredDate, 90);
}

void TfrmStockReceive::resizeEvent(QResizeEvent *AEvent)
{
    TfrmCustomInvoice::resizeEvent(AEvent);
    // A resize can arrive before the header is built. The second test counts a panel as shown when
    // it was not hidden on purpose, even if the form itself is not on screen yet.
    if (pnlObject)
        LayoutPanels(pnlObject->isVisibleTo(this) || !pnlObject->isHidden());
}

void TfrmStockReceive::showEvent(QShowEvent *AEvent)
{
    TfrmCustomInvoice::showEvent(AEvent);
    LayoutPanels(!pnlObject->isHidden());
    // A tab brought to the front of the active main window is activated too.
    if (isActiveWindow() && !IsLoading)
        FormActivate();
}

void TfrmStockReceive::FormResize()
{
    // Called from layout, activation and the options menu, so it must put up with a form whose
    // grid or totals do not exist yet.
    if (!grdTK || !edtTotal)
        return;
    LayoutVoucherTotals(grdTK, ClientArea()->width(), edtTotal, edtTotalQty, scAmount, scQty);
}

void TfrmStockReceive::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmCustomInvoice::DoCreate(AOwner, ACardDetails, AConnection);
    // Comes after the base class, since it needs the goods editor to exist. Called with false, it
    // resets the list's columns and leaves the rest of the set-up as it was.
    SetupBatchLookups(false);
    FormCreate();
}

// A user who keeps batches picks the batch when issuing: on an issue screen the goods lookups list
// the goods by batch in stock (code, name, unit, location, batch, expiry, stock on hand; the goods
// editor at set-up also the store) and hand the chosen row back to the line.
void TfrmStockReceive::SetupBatchLookups(bool ASetUp)
{
    if (FStockRecevie || !option(lrPackageMethod))
        return;
    TQorSQLLookup &goods = *edlInventory->SQLLookup();
    goods.CardDetails.CardColumns = {};
    // The two lists differ in the final 14, the store column that set-up adds for the goods
    // editor.
    goods.CardDetails.ListViewColIndexes = ASetUp ? QStringLiteral("2,3,4,6,7,8,9,14") : QStringLiteral("2,3,4,6,7,8,9");
    if (!ASetUp)
        return;
    // The chosen row comes back with the card, which is how the batch, location and stock on hand
    // reach the line. Without it the line would know the goods but not the batch.
    goods.CardDetails.HasArrayResult = true;
    goods.OnGetSearchText = [this](QObject *ASender, QString &AText) {
        DoGetSearchText(qobject_cast<TQorSQLLookup *>(ASender), AText);
    };
}

void TfrmStockReceive::DoGetSearchText(const TQorSQLLookup *ASender, QString &ASearchText)
{
    const int row = grdTK->Row();
    // The plain code is the answer for receipts, for other lookups and when batches are not kept,
    // so it is set before those cases return.
    ASearchText = grdTK->Cells(scItem, row);
    if (!ASender || ASender->CardType() != ctInventory || FStockRecevie || !option(lrPackageMethod))
        return;
    // The same shape as a scanned barcode: the code, a minus sign and the batch.
    const QString batch = grdTK->Cells(scPackage, row).trimmed();
    // A line with code A01 and batch L5 is searched as "A01-L5"; with an empty batch it stays
    // "A01".
    if (!batch.isEmpty())
        ASearchText += u'-' + batch;
}

void TfrmStockReceive::FormCreate()
{
    // The picture box shows the program's title as a QR code, inside a margin of 4 pixels.
    TQorBarcodeInfo info;
    info.Text = AppIdentity().AppTitle;
    info.QRStyle = qrQr_only;
    info.OutlineWithMargin = 1;
    // The box is 64 by 64, so the margin leaves a picture of 56 by 56.
    const QRect inner = QorImage1->rect().adjusted(4, 4, -4, -4);
    QImage bitmap;
    // An empty title or a failed drawing leaves the picture box empty and is not treated as an
    // error.
    if (info.Text.isEmpty() || !DrawBarcode(QRect(QPoint(0, 0), inner.size()), bitmap, info, true))
        return;
    // The picture is encoded in memory as PNG because the box is given the bytes of an image file.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    bitmap.save(&buffer, "PNG");
    QorImage1->Assign(png);
}

void TfrmStockReceive::DoCreateActions()
{
    TfrmCustomInvoice::DoCreateActions();
    AddActivateGridAction(this, grdTK);
    // The action is created once, so a repeated call does not add a second one to the form.
    if (!acActiveBarcode) {
        acActiveBarcode = new QAction(QStringLiteral("ActiveBarcode"), this);
        acActiveBarcode->setToolTip(QStringLiteral("Kích hoạt Barcode"));
        connect(acActiveBarcode, &QAction::triggered, this, [this] { FormActivate(); });
        addAction(acActiveBarcode);
    }
}

// Makes the form ready for the scanner: the barcode box loses both its card and its text, then
// takes the focus if it can. Clearing the card matters because ENTER in the box counts the card
// found, not the text.
void TfrmStockReceive::FormActivate()
{
    FormResize();
    // Each activation starts a new scan.
    ebtInvBarcode->SQLLookup()->SetID(0);
    ebtInvBarcode->clear();
    if (ebtInvBarcode->isEnabled() && ebtInvBarcode->isVisible())
        ebtInvBarcode->setFocus(Qt::ActiveWindowFocusReason);
}

// Qt sends ActivationChange when a window loses the front as well as when it gains it, so the
// active state is tested too. Without that, leaving the window would also clear the barcode box.
void TfrmStockReceive::changeEvent(QEvent *AEvent)
{
    TfrmCustomInvoice::changeEvent(AEvent);
    // The voucher's window (the main window, for a tab) came to the front.
    if (AEvent->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && !IsLoading)
        FormActivate();
}

void TfrmStockReceive::CheckCanEdit(bool &AllowEdit)
{
    ApproverMayEdit(AllowEdit, IsEdit(), cbInvoiceStatus, CardDetails().RightDetails);
}

// Returning true ends the event here. Otherwise Qt would use Tab to move to the next control in
// tab order instead of the grid's current cell.
bool TfrmStockReceive::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Tab in the barcode box goes on to the grid, on its current cell; F3 edits the quantity the
    // last scan counted.
    if (AWatched == ebtInvBarcode && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        if (key == Qt::Key_Tab) {
            grdTK->setFocus(Qt::TabFocusReason);
            grdTK->GotoCell(grdTK->Col(), grdTK->Row());
            return true;
        }
        // F3 combined with Shift, Ctrl or Alt is passed on untouched.
        if (key == Qt::Key_F3 && static_cast<QKeyEvent *>(AEvent)->modifiers() == Qt::NoModifier) {
            EditScannedQuantity();
            return true;
        }
    }
    if (ShowCellCommentTip(grdTK, AWatched, AEvent, [this](int ACol, int ARow) { return CellComment(ACol, ARow); }))
        return true;
    return TfrmCustomInvoice::eventFilter(AWatched, AEvent);
}

// Notes are kept by column and row, with row 0 for a heading. A new text replaces the old one, and
// an empty text removes the entry so that no blank tip is left behind.
void TfrmStockReceive::SetCellComment(int ACol, int ARow, const QString &AText)
{
    if (AText.isEmpty())
        FComments.remove({ACol, ARow});
    else
        FComments.insert({ACol, ARow}, AText);
}

// ------------------------------------------------------------------------------------------------
// Header handlers shared with the other vouchers

void TfrmStockReceive::edtCODEExit()
{
    // While a voucher is loading, its stored description must not be rebuilt from the number.
    if (IsLoading)
        return;
    memNAME->setPlainText(VoucherDescription(FsName, memNAME->toPlainText(), edtCODE->text(), !IsEdit()));
}

void TfrmStockReceive::chbSearchInCardClick()
{
    ShowVoucherObjectChoice(lblObject, chbSearchInCard, ebtOBJECT_ID, memOBJECTNAME);
    const bool catalog = chbSearchInCard->isChecked();
    // A partner from the catalogue is required when three things hold: the box is ticked, the
    // voucher is not internal and the partner panel is shown. If one of them fails, the field may
    // stay empty.
    ebtOBJECT_ID->SetAllowEmpty(!(catalog && !FIsInternal && !pnlObject->isHidden()));
}

// ------------------------------------------------------------------------------------------------
// Printing

void TfrmStockReceive::PrintFromMenu(TQorActionPrint AAction)
{
    // The requested action is passed on, so designing a template can be judged by other rules than
    // printing.
    if (!VoucherPrintable(this, AAction))
        return;
    TQorReportVars vars;
    vars.CardDetails = CardDetails();
    vars.InvoiceKind = FInvoiceKind;
    vars.ActionPrint = TQorActionPrints{AAction};
    vars.TransTypeID = TransTypeID;
    vars.InvoiceID = int(GetCardID());
    vars.ItemIsService = false;
    vars.Copies = 1;
    PrintStockVoucher(vars);
}

// There are two paths: with the dialog, the options card decides what to print and how often;
// without it, AAction is carried out directly. Both finish in PrintStockVoucher.
void TfrmStockReceive::DoPrintInvoiceCustom(bool AWithDialog, TQorActionPrints AAction)
{
    TQorReportVars vars;
    TQorCardDetails details = CardDetails();
    // The number comes from the box, so a number changed but not yet saved is the one shown and
    // printed.
    details.CODE = edtCODE->text();
    details.ID = int(GetCardID());
    details.UserDetails = CardDetails().UserDetails;
    if (AWithDialog) {
        // The card prints while it stays open, and once more when it closes with OK.
        const auto printFromCard = [this, details](TQorReportVars ACardVars) {
            // The card hands over its own choices, but the voucher's identity is read from the
            // form at each printing, since the card may print several times.
            ACardVars.TransTypeID = TransTypeID;
            ACardVars.InvoiceID = int(GetCardID());
            ACardVars.InvoiceKind = FInvoiceKind;
            ACardVars.ItemIsService = false;
            if (VoucherPrintable(this, ACardVars.ActionPrint.Contains(apDesign) ? apDesign : apPrint))
                PrintStockVoucher(ACardVars);
        };
        vars.TransTypeID = TransTypeID;
        vars.InvoiceID = int(GetCardID());
        vars.CardDetails = details;
        if (ShowPrintOptions(Connection(), details, vars, printFromCard))
            printFromCard(vars);
        return;
    }
    vars.TransTypeID = TransTypeID;
    vars.InvoiceID = int(GetCardID());
    vars.CardDetails = details;
    vars.ActionPrint = AAction;
    vars.InvoiceKind = FInvoiceKind;
    vars.ItemIsService = false;
    PrintStockVoucher(vars);
}

// The common end of the printing paths. The variables arrive by value, so filling them in does not
// change the caller's copy, and whatever the caller set for these fields is replaced with the
// form's present state.
void TfrmStockReceive::PrintStockVoucher(TQorReportVars ARptVars)
{
    ARptVars.InvoiceID = int(GetCardID());
    ARptVars.IsLink = FLinkID > 0;
    ARptVars.ItemIsService = false;
    // A linked voucher gives its own ID as the second one. Without a link, FLinkID being 0, both
    // IDs are this voucher's.
    ARptVars.InvoiceID2 = FLinkID > 0 ? int(FLinkID) : int(GetCardID());
    ARptVars.TransTypeID = TransTypeID;
    // The total is taken from the box on screen and is not added up from the lines here, so the
    // box must be up to date before printing.
    ARptVars.Total = TQorDecimal::FromDouble(edtTotal->FloatValue());
    ARptVars.Date1 = VoucherDate();
    ARptVars.StockID = int(ebtStock->SQLLookup()->ID());
    ARptVars.StockName = ebtStock->SQLLookup()->CardDetails.NAME;
    ARptVars.StockID2 = int(ebtStockIssue->SQLLookup()->ID());
    ARptVars.StockName2 = ebtStockIssue->SQLLookup()->CardDetails.NAME;
    // A person chosen from the catalogue takes precedence over the name typed beside it.
    ARptVars.S_P_PERSON = ebtS_P_PERSON_ID->SQLLookup()->ID() > 0 ? ebtS_P_PERSON_ID->SQLLookup()->CardDetails.NAME
                                                                 : edtS_P_PERSON->text();
    // One of the two is filled: the partner if one is chosen, otherwise the department, so a
    // voucher without a partner can still show where the goods belong.
    if (ebtOBJECT_ID->SQLLookup()->ID() > 0)
        ARptVars.OBJECTNAME = ebtOBJECT_ID->SQLLookup()->CardDetails.NAME;
    else
        ARptVars.DEPARTMENT = ebtDepartment->SQLLookup()->CardDetails.NAME;
    ARptVars.CardDetails = CardDetails();
    ARptVars.CardDetails.CODE = edtCODE->text();
    // A printer set through SetStockVoucherPrinter takes over completely; the standard printing
    // runs when none is set.
    if (printer())
        printer()(ARptVars);
    else
        PrintVoucherRecord(ARptVars);
}
