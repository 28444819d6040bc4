/*
 * Runs the money voucher on which a customer pays, or a supplier is paid, for invoices listed one
 * to a grid row. DoSetConnectionToCtrls wires the lookups and SetupMode picks the receipt or
 * payment side, which has to happen before LoadInvoiceRows because the account column it reads is
 * named there. Choosing an object rebuilds the invoice chooser, choosing an invoice fills its row,
 * and UpdateTotals sums the rows. A row's record keeps what the invoice amounts to and owes in the
 * book currency, while the cells show the voucher's currency, so a change of currency or rate
 * rewrites the cells from the records. FEnableEvent and FIsLoadData keep the grid's handlers quiet
 * while code, not the user, fills cells.
 */
#include "stock/QorSalePayment.h"
#include "catalogs/vouchers/QorVoucherSetOff.h"
#include "stock/QorDebtSetOff.h"
#include "catalogs/vouchers/QorVoucherRate.h"
#include "controls/QorCatalogSql.h"
#include "catalogs/vouchers/QorVoucherGridLines.h"

#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "controls/QorCheckBox.h"
#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorSQLLookup.h"
#include "db/QorDBUtils.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorInvoiceButtons.h"
#include "framework/QorTransaction.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "shell/QorAccountServices.h"
#include "shell/QorAppIdentity.h"
#include "shell/QorCommandTables.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorTransStamps.h"
#include "stock/QorGeneralJournal.h"
#include "stock/QorMoneyVoucherParts.h"
#include "stock/QorOpeningAccounts.h"
#include "stock/QorOpeningObjects.h"
#include "stock/QorStockReceive.h"
#include "util/QorMoneyFormat.h"
#include "util/SqlGuards.h"
#include "util/QorUtilsDates.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

// The table is positional: the entry at an index heads the grid column with that index. A column
// added to or moved among the sp constants needs its entry at the same place here.
const TVoucherColumnHead kColumns[spColumnCount] = {
    {"STT", 30},           {"SỐ CT", 110},         {"NGÀY CT", 90},     {"SỐ TIỀN TRÊN CT", 130},
    {"TIỀN CHIẾT KHẤU", 120}, {"SỐ TIỀN CÒN NỢ", 130}, {"THANH TOÁN", 130}, {"GHI CHÚ", 160}};

const QString kObjectHint = QStringLiteral("Nhập tên đối tượng. Nhấn phím TAB/F4 để tìm.");

} // namespace

// Makes the four forms known to the registry by their meta objects, three of them implemented
// elsewhere, and installs the set-off hook that vouchers call through SetVoucherSetOff.
void RegisterPaymentForms()
{
    RegisterFormClass(&TfrmSalePayment::staticMetaObject);
    RegisterFormClass(&TfrmOpeningObjects::staticMetaObject);
    RegisterFormClass(&TfrmGeneralJournal::staticMetaObject);
    RegisterFormClass(&TfrmOpeningAccounts::staticMetaObject);
    // An invoice saved in a currency meets what its partner paid ahead in it.
    SetVoucherSetOff(&SetOffOpenItems);
}

// ------------------------------------------------------------------------------------------------
// The form's controls

TfrmSalePayment::TfrmSalePayment(QWidget *AParent)
    : TfrmObjectMoneyVoucher(AParent, ikReceiveNode)
{
    // Only the lead of the sentence telling the user that the changes are not saved, just the
    // status. It ends in a space because the status name is to follow it.
    FStatusOnlyLead = QStringLiteral("Chương trình không lưu những thay đổi của chứng từ chỉ lưu trạng thái là ");
    setObjectName(QStringLiteral("frmSalePayment"));
    setWindowTitle(QStringLiteral("PHIẾU THU - KHÁCH HÀNG THANH TOÁN"));
    resize(1000, 620);
    BuildHeader();
    BuildGrid();
    SetUpBar(0);
}

TfrmSalePayment::~TfrmSalePayment() = default;

void TfrmSalePayment::BuildHeader()
{
    QWidget *area = ClientArea();
    lbInvoice = CreateVoucherTitle(this, windowTitle(), 400);
    // Returns the control with its own type, so each field is created, named, captioned and placed
    // in one statement. Names are plain Latin-1 literals, and the rectangle is x, y, width,
    // height.
    const auto place = [](auto *control, const char *name, const QString &caption, QRect geometry) {
        return PlaceVoucherControl(control, QString::fromLatin1(name), caption, geometry);
    };
    edtCODEDOC = place(new TQorEdit(area), "edtCODEDOC", QStringLiteral("Quyển số:"), {470, 6, 60, 24});
    edtCODE = place(new TQorEdit(area), "edtCODE", QStringLiteral("Số phiếu:"), {600, 6, 110, 24});
    edtCODE->setToolTip(QStringLiteral("Nhập #AutoCode tự động tạo mã."));
    dedBILLDATE = place(new TQorDateEdit(area), "dedBILLDATE", QStringLiteral("Ngày:"), {760, 6, 100, 24});
    cbInvoiceStatus = place(new TQorComboBox(area), "cbInvoiceStatus", QString(), {870, 6, 120, 24});

    CreateVoucherObjectRow(area, QStringLiteral("Đơn &vị nộp tiền:"), {4, 38, 128, 24}, {136, 42}, {158, 38, 500, 24}, lblObject,
                           chbSearchInCard, ebtOBJECT_ID, memOBJECTNAME);
    edtTAXCODE = place(new TQorEdit(area), "edtTAXCODE", QStringLiteral("MST:"), {760, 38, 230, 24});
    memADDRESS = place(new TQorMemo(area), "memADDRESS", QStringLiteral("Địa chỉ:"), {158, 66, 500, 24});
    // The caption carries the (*) mark under the same IsStockRequired test that SetupLookups uses
    // to forbid an empty box, so the mark and the rule agree.
    ebtStockIssue = place(new TQorEditBtn(area), "ebtStockIssue",
                          IsStockRequired() ? QStringLiteral("&Kho/CH (*):") : QStringLiteral("&Kho/CH:"), {760, 66, 230, 24});
    ebtStockIssue->setToolTip(QStringLiteral("Kho hoặc cửa hàng"));
    edtS_P_PERSON = place(new TQorEdit(area), "edtS_P_PERSON", QStringLiteral("Người nộp:"), {158, 94, 250, 24});
    ebtS_P_PERSON_ID = place(new TQorEditBtn(area), "ebtS_P_PERSON_ID", QStringLiteral("Người nhận:"), {500, 94, 158, 24});
    memNAME = place(new TQorMemo(area), "memNAME", QStringLiteral("Lý do nộp:"), {158, 122, 832, 26});
    ebtAccountPayment_ID = place(new TQorEditBtn(area), "ebtAccountPayment_ID", QStringLiteral("Tài khoản thu tiền:"),
                                 {158, 154, 90, 24});
    lblDebitAccout = new QLabel(area);
    lblDebitAccout->setObjectName(QStringLiteral("lblDebitAccout"));
    lblDebitAccout->hide();
    ebtAccountDebt_ID = place(new TQorEditBtn(area), "ebtAccountDebt_ID", QStringLiteral("Tài khoản công nợ:"),
                              {380, 154, 90, 24});
    ebtAccountDiscount_ID = place(new TQorEditBtn(area), "ebtAccountDiscount_ID", QStringLiteral("Tài khoản chiết khấu:"),
                                  {620, 154, 90, 24});
    ebtCURRENCY_ID = place(new TQorEditBtn(area), "ebtCURRENCY_ID", QStringLiteral("Tiền tệ:"), {760, 94, 70, 24});
    edtRATE = place(new TQorEdit(area), "edtRATE", QStringLiteral("Tỷ giá:"), {900, 94, 90, 24});
    edtRATE->SetEditType(etMoney);
    edtRATE->SetPrecision(2);
    edtRATE->setAlignment(Qt::AlignRight);

    edtItemsAmount = CreateMoneyVoucherTotal(area, QStringLiteral("edtItemsAmount"), QStringLiteral("Tiền còn nợ:"));
    edtDiscountAmount = CreateMoneyVoucherTotal(area, QStringLiteral("edtDiscountAmount"), QStringLiteral("Chiết khấu:"));
    edtPaymentAmount = CreateMoneyVoucherTotal(area, QStringLiteral("edtPaymentAmount"), QStringLiteral("Thanh toán:"));
    lblCurrency = CreateAmountInWordsLabel(area);
}

void TfrmSalePayment::BuildGrid()
{
    // The grid gets two callbacks: one only recomputes the totals, the other handles a finished
    // cell edit. FEnableEvent is handed over as well, the same flag that the code filling cells
    // switches off.
    grdTK = CreateMoneyVoucherGrid(
        this, kColumns, spColumnCount, spInvoice, FEnableEvent, [this] { UpdateTotals(); },
        [this](int ACol, int ARow) { grdTKEditCellDone(ACol, ARow); }, AddRow, RemoveRow);
    // The first test takes a range, so it relies on the amount, discount, balance and payment
    // columns standing next to each other. A text column put between spAmount and spPayment would
    // be aligned as money.
    AlignMoneyVoucherColumns(
        grdTK, [](int ACol) { return ACol >= spAmount && ACol <= spPayment; },
        [](int ACol) { return ACol == spInvoice || ACol == spDate; });
    PaintAmountColumns(grdTK, {spDiscount, spPayment}, FIsLoadData);
}

// The grid fills the space between the header and the totals; each sum stands under its column,
// the payment total in words under the payment total.
void TfrmSalePayment::LayOutVoucherParts()
{
    // Nothing can be placed until both the grid and the last of the totals exist, so a layout pass
    // that comes earlier leaves at once.
    if (!grdTK || !edtPaymentAmount)
        return;
    const int totalsTop = PlaceMoneyVoucherGrid(this, grdTK, AddRow, RemoveRow, 186, 56);
    const auto columnEnd = [this](int ACol) { return VoucherColumnEnd(grdTK, ACol); };
    // Each box ends where its column ends, but keeps a minimum distance from the box before it so
    // that its caption has room. With the discount column ending at 360 the discount box starts at
    // 240. If the balance column ends at 490, its box would start at 360 and is pushed to 450,
    // which is 240 + 210.
    edtDiscountAmount->setGeometry(std::max(160, columnEnd(spDiscount) - 120), totalsTop, 120, 24);
    edtItemsAmount->setGeometry(std::max(edtDiscountAmount->x() + 210, columnEnd(spBalance) - 130), totalsTop, 130, 24);
    edtPaymentAmount->setGeometry(std::max(edtItemsAmount->x() + 210, columnEnd(spPayment) - 130), totalsTop, 130, 24);
    const int right = edtPaymentAmount->x() + edtPaymentAmount->width();
    lblCurrency->setGeometry(6, totalsTop + 28, right - 6, 24);
}

// ------------------------------------------------------------------------------------------------
// Set-up

void TfrmSalePayment::DoGetFormInfo()
{
    FormTypeID = 0;
    // Columns 1 to 7 of the eight are listed; column 0 is left out.
    DefaultColumnIDs = QStringLiteral("1,2,3,4,5,6,7");
}

void TfrmSalePayment::DoGetWidthColumns(TQorStringGrid *AGrid, int AFormType)
{
    VoucherColumnWidths(AGrid, [&] { TfrmCustomInvoice::DoGetWidthColumns(AGrid, AFormType); });
}

// Prepares the form for a connection: the base class goes first, then the per-voucher state is
// reset, the transaction type is taken from the command that opened the form, and the lookups and
// grid are set up. A standard exception on the way is rethrown as qor::Error with its text kept.
bool TfrmSalePayment::DoSetConnectionToCtrls()
{
    try {
        TfrmCustomInvoice::DoSetConnectionToCtrls();
        SetCodeControl(edtCODE);
        FIsInactive = false;
        FLinkID = 0;
        FCurrInfo = TCurrInfo{};
        int type = 0;
        QString caption;
        // A tag that matches no command leaves TransTypeID and the window title as they were.
        if (GetTransTypeOfCommand(CardDetails().Tag, type, caption)) {
            TransTypeID = type;
            setWindowTitle(caption);
            FFirstCaption = caption;
        }
        // Types 7 and 35 both count as receipts. SetupMode repeats the test and then settles on a
        // single type for each side.
        FIsReceive = TransTypeID == 7 || TransTypeID == 35;
        SetupLookups();
        Transaction()->CardDetails = CardDetails();

        grdTK->SetOrderColumn(spLine);
        // The invoice column is the key and also the first column of the entry range, which runs
        // on to the payment. The order number is outside that range.
        grdTK->SetKeyColumn(spInvoice);
        grdTK->SetBeginColumn(spInvoice);
        grdTK->SetEndColumn(spPayment);
        SetUpLineGridColumns(grdTK, {spAmount, spDiscount, spBalance, spPayment}, {spLine, spDate, spAmount, spBalance}, spNote);
        ConnectObjectRow();
        SetMoneyTotalsPrecision({edtItemsAmount, edtDiscountAmount, edtPaymentAmount});
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
    return true;
}

void TfrmSalePayment::SetupLookups()
{
    TQorConnection *cnn = Connection();
    const auto setup = [cnn](TQorSQLLookup &lookup, TQorCardType type, const QString &sql, int display) {
        SetUpMoneyVoucherLookup(lookup, cnn, type, sql, display);
    };
    const QString accounts = QStringLiteral("select ID,CODE,NAME,0 AS `BALANCE` from `tblaccount` order by CODE");
    for (TQorEditBtn *account : {ebtAccountPayment_ID, ebtAccountDebt_ID, ebtAccountDiscount_ID}) {
        setup(*account->SQLLookup(), ctAccount, accounts, 1);
        account->SQLLookup()->CodeFieldIndex = 1;
        // The three account boxes share one handler. It ignores which box reported and always
        // reads the payment account again, so a change in the debt or discount account just
        // refreshes the same text.
        account->OnFound = [this](QObject *, bool AFound) { ebtAccountPayment_IDFound(AFound); };
    }
    ebtAccountPayment_ID->SetAllowEmpty(false);
    ebtAccountDebt_ID->SetAllowEmpty(false);
    // The box shows the store's name, as the user knows it.
    setup(*ebtStockIssue->SQLLookup(), ctStock, StoreLookupSql(),
          1);
    ebtStockIssue->SetAllowEmpty(!IsStockRequired());
    setup(*ebtCURRENCY_ID->SQLLookup(), ctCurrency,
          QStringLiteral("select ID,NAME,CODE,RATE,`DEC`,0 AS `BALANCE` from `tblcurrency`"), 2);
    ebtCURRENCY_ID->SetAllowEmpty(false);
    // The object list starts as customers. SetupMode switches it to suppliers when the voucher
    // turns out to be a payment.
    setup(*ebtOBJECT_ID->SQLLookup(), ctCustomer, VoucherObjectSql(ctCustomer), 1);
    ebtOBJECT_ID->SQLLookup()->SearchType = stContains;
    setup(*ebtS_P_PERSON_ID->SQLLookup(), ctEmployee,
          QStringLiteral("select ID, IF(INDIVIDUAL = 0, NAME, CONCAT(LASTNAME,' ',NAME)) AS NAME,CODE,0 AS `BALANCE` from "
                         "`tblemployee` order by 2"),
          1);
    ebtS_P_PERSON_ID->SQLLookup()->SearchType = stContains;
    SetUpVoucherStatus(cbInvoiceStatus, cnn);
    // Two separate conditions: the approval right on this card decides whether the status can be
    // changed, the session flag whether it is seen at all.
    cbInvoiceStatus->setEnabled(CanApprove(CardDetails()));
    cbInvoiceStatus->setVisible(SessionFlag(lrApproveTrans));

    // The invoice chooser lists the chosen object's invoices: its list is set with the object.
    if (!edlACCOUNT)
        edlACCOUNT = new TQorEditBtnEditLink(this);
    TQorSQLLookup &invoices = *edlACCOUNT->SQLLookup();
    invoices.SetConnection(cnn);
    invoices.SetCardType(ctUnknown);
    invoices.SetTableName(QStringLiteral("tblinvoiceheader"));
    invoices.CardDetails.CardListCaption = QStringLiteral("DANH SÁCH HÓA ĐƠN");
    invoices.CardDetails.Tag = 10001;
    invoices.CodeFieldIndex = 1;
    invoices.DisplayFieldIndex = 1;
    invoices.UpdateItemsLater = true;
    // The list is the object's invoices, never the header table's generic list.
    invoices.OnGetSQL = [this](QObject *, QString &ASql) { ASql = FCurrentSQL; };
    // Only the invoice column gets the lookup editor. The other columns keep the editor type the
    // grid proposes.
    grdTK->OnGetEditorType = [this](int ACol, int, grid::EditorType &AEditor) {
        if (ACol == spInvoice) {
            AEditor = grid::EditorType::Custom;
            grdTK->SetEditLink(edlACCOUNT);
        }
    };

    ebtOBJECT_ID->OnFound = [this](QObject *, bool AFound) { ebtOBJECT_IDFound(AFound); };
    ebtCURRENCY_ID->OnFound = [this](QObject *, bool AFound) { ebtCURRENCY_IDFound(AFound); };
    // Once an object is chosen, leaving its box takes the user straight to the rows. The grid is
    // skipped while it is disabled or hidden.
    connect(ebtOBJECT_ID, &QLineEdit::editingFinished, this, [this] {
        if (ebtOBJECT_ID->SQLLookup()->ID() > 0 && grdTK->isEnabled() && grdTK->isVisible())
            grdTK->setFocus();
    });
}

// Turns the form to the receipt or the payment side: titles, captions, account fields, object
// list, default debt account and status. The two account names mirror each other: a receipt has
// its debit account in the header and its credit account in the rows, a payment the reverse.
void TfrmSalePayment::SetupMode()
{
    FIsReceive = TransTypeID == 7 || TransTypeID == 35;
    const bool receive = FIsReceive;
    const QString title = receive ? QStringLiteral("PHIẾU THU - KHÁCH HÀNG THANH TOÁN")
                                  : QStringLiteral("PHIẾU CHI - THANH TOÁN NGƯỜI BÁN");
    setWindowTitle(title);
    lbInvoice->setText(title);
    SetMoneyVoucherCaptions(receive, lblObject, edtS_P_PERSON, ebtS_P_PERSON_ID, memNAME);
    ebtAccountPayment_ID->SetLabelCaption(receive ? QStringLiteral("Tài khoản thu tiền:")
                                                  : QStringLiteral("Tài khoản chi tiền:"));
    FsAccountHeader = receive ? QStringLiteral("DEBITACCOUNT_ID") : QStringLiteral("CREDITACCOUNT_ID");
    FsAccountDetails = receive ? QStringLiteral("CREDITACCOUNT_ID") : QStringLiteral("DEBITACCOUNT_ID");
    // Narrows the type to one for each side: a voucher opened as 7 goes on as 35, and whatever is
    // not a receipt becomes 36.
    TransTypeID = receive ? 35 : 36;
    const TQorCardType kind = receive ? ctCustomer : ctSupplier;
    TQorSQLLookup &object = *ebtOBJECT_ID->SQLLookup();
    // The object list is replaced only when the kind really changes, so a repeated call leaves a
    // list of the right kind alone.
    if (object.CardType() != kind) {
        object.SetCardType(kind);
        object.SetSQL(VoucherObjectSql(kind));
    }
    FsName = receive ? QStringLiteral("Khách hàng thanh toán") : QStringLiteral("Thanh toán nhà cung cấp");
    FInvoiceKind = receive ? ikReceiveNode : ikPaidNode;
    ebtAccountDebt_ID->SQLLookup()->SetID(receive ? 3 : 4);
    // Only a new receipt starts out approved. An existing voucher keeps its own status, and a
    // payment is not preset.
    if (receive && !IsEdit())
        cbInvoiceStatus->SQLLookup()->SetID(tsApproved);
    object.SearchType = stContains;
    // Replaces whatever reason the box holds, so a stored reason has to be put in after this call.
    memNAME->setPlainText(FsName);
}

// ------------------------------------------------------------------------------------------------
// Header handlers

void TfrmSalePayment::ebtOBJECT_IDFound(bool AFound)
{
    if (IsDestroying())
        return;
    const TQorCardDetails card = ebtOBJECT_ID->CardDetails();
    const qint64 id = ebtOBJECT_ID->SQLLookup()->ID();
    // FPrevObjectID is what tells a new choice from a repeated one. Without it, merely leaving the
    // box again would wipe the rows already entered.
    const bool changed = AFound && id != FPrevObjectID;
    if (changed) {
        const QString display = card.TextDisplay.isEmpty() ? card.NAME : card.TextDisplay;
        // The table follows the kind of the card found, so one statement serves customers,
        // suppliers and employees.
        const QString table = SqlIdent(CardTableNames[card.CardType].toString());
        const auto rows = ExecuteOrRaise(*Connection(), QStringLiteral("SELECT %1.ID, %1.NAME , %1.CODE , %1.ADDRESS , "
                                                                       "%1.TAXCODE FROM %1 WHERE %1.ID = %2")
                                                            .arg(table)
                                                            .arg(id));
        // While a voucher is loading, the texts stored with it must not be overwritten with the
        // partner's present details.
        if (!IsLoading) {
            memOBJECTNAME->setPlainText(display);
            if (!rows->Eof()) {
                edtTAXCODE->setText(rows->FieldByName(QStringLiteral("TAXCODE")).AsString());
                memADDRESS->setPlainText(rows->FieldByName(QStringLiteral("ADDRESS")).AsString());
            }
            // A new voucher takes the object's name as its reason. A voucher being edited keeps
            // its own reason unless that is blank.
            if (!IsEdit() || memNAME->toPlainText().isEmpty())
                memNAME->setPlainText(display);
            if (card.CardType == ctEmployee)
                edtS_P_PERSON->setText(display);
        }
        ebtOBJECT_ID->setToolTip(display);
        // The currency is proposed for new vouchers only, as a saved one already has amounts
        // recorded in its currency.
        if (!IsLoading && !FIsLoadData && !IsEdit())
            ProposeObjectCurrency(card.CardType, id);
    }
    FCurrentSQL = ChooserListSQL();
    if (changed) {
        // Remembered during loading too, although the rows are left alone then. Otherwise the
        // first visit to the box after loading would look like a new object and clear the loaded
        // rows.
        FPrevObjectID = id;
        grdTK->HideInplaceEdit();
        // The rows name invoices of the object: another object starts them afresh.
        if (!IsLoading && !FIsLoadData) {
            // Clearing touches every cell below the header, so cell events are held back and the
            // totals are brought up to date by one call afterwards.
            TQorEventsOff off(FEnableEvent);
            grdTK->ClearRect(0, grdTK->FixedRows(), grdTK->ColCount() - 1, grdTK->RowCount() - 1);
            grdTK->GotoCell(spInvoice, grdTK->FixedRows());
            UpdateTotals();
        }
    }
    // Read again whenever the object is chosen, the same one included: a payment saved since the
    // list was read has changed what its invoices owe.
    if (AFound)
        RefreshChooser();
    if (!AFound) {
        ebtOBJECT_ID->setToolTip(kObjectHint);
        if (!IsLoading) {
            memOBJECTNAME->clear();
            memADDRESS->clear();
            edtTAXCODE->clear();
        }
    }
}

// Rebuilds the invoice list for the present object, currency and rate and passes it to the lookup
// and to the cell editor. With no object chosen, only the statement text is renewed.
void TfrmSalePayment::RefreshChooser()
{
    FCurrentSQL = ChooserListSQL();
    if (!edlACCOUNT || ebtOBJECT_ID->SQLLookup()->ID() <= 0)
        return;
    TQorSQLLookup &invoices = *edlACCOUNT->SQLLookup();
    invoices.SetSQL(FCurrentSQL);
    invoices.MustUpdate = true;
    invoices.EnableCheck = true;
    invoices.SetEnableSQLLookup(true);
    // The cell editor made earlier holds the previous list.
    edlACCOUNT->DoUpdateSQLLookupInControl();
}

// ReadVoucherCurrency fills FCurrInfo first, because the rate text, the decimals of the totals and
// the conversion of the rows all read it. If the currency is not found or cannot be read, the form
// keeps its former display.
void TfrmSalePayment::ebtCURRENCY_IDFound(bool AFound)
{
    if (!AFound)
        return;
    if (!ReadVoucherCurrency(*Connection(), ebtCURRENCY_ID->SQLLookup()->ID(), FCurrInfo))
        return;
    edtRATE->setText(VoucherRateText(FCurrInfo.RATE));
    // The rows and the totals are in the voucher's currency, to its decimals: a dollar row of
    // 8.08 reads 8.08, not the đồng format's 8.
    for (TQorEdit *total : {edtItemsAmount, edtDiscountAmount, edtPaymentAmount})
        total->SetPrecision(FCurrInfo.DEC);
    const bool book = ebtCURRENCY_ID->SQLLookup()->ID() == SessionInfo[lrCurrencyID].toLongLong();
    // The book currency uses the general currency format. Any other is shown with its own number
    // of decimals.
    grdTK->SetFloatFormat(book ? CurrencyFormatStr(true) : FloatFormatStr(FCurrInfo.DEC, false));
    ShowRowAmounts();
    RefreshChooser();
}

bool TfrmSalePayment::edtRATEExit()
{
    // The rate is noted before the base class handles the box, so that the rows are rewritten only
    // if it really changed. Just passing through the box leaves them untouched.
    const TQorDecimal before = FCurrInfo.RATE;
    if (!TfrmObjectMoneyVoucher::edtRATEExit())
        return false;
    if (FCurrInfo.RATE != before && !IsLoading && !FIsLoadData) {
        ShowRowAmounts();
        RefreshChooser();
    }
    return true;
}

// Converts by the voucher's rate and rounds to the currency's decimals: 1,000,000 at a rate of
// 25,000 gives 40.
TQorDecimal TfrmSalePayment::InVoucherCurrency(const TQorDecimal &ABookAmount) const
{
    const TQorDecimal rate = BookRate();
    return RoundDecimal(TQorDecimal::Div(ABookAmount, rate), FCurrInfo.DEC);
}

// True when the invoice was booked in the voucher's currency and that is not the book currency.
// The rate must be positive as well, because RowInVoucherCurrency divides by it.
bool TfrmSalePayment::PaysInInvoiceCurrency(const TInvoicePaymentRow &ARow) const
{
    const qint64 voucher = ebtCURRENCY_ID->SQLLookup()->ID();
    return ARow.CurrencyID > 0 && ARow.CurrencyID == voucher && voucher != SessionInfo[lrCurrencyID].toLongLong() &&
           ARow.Rate > TQorDecimal();
}

TQorDecimal TfrmSalePayment::RowInVoucherCurrency(const TInvoicePaymentRow &ARow, const TQorDecimal &ABookAmount) const
{
    // The debt of a dollar invoice is its dollars at the rate it was booked at, whatever today's
    // rate: 1,750,000 đồng left of an invoice booked at 25,000 owe 70 dollars.
    if (PaysInInvoiceCurrency(ARow))
        return RoundDecimal(TQorDecimal::Div(ABookAmount, ARow.Rate), FCurrInfo.DEC);
    return InVoucherCurrency(ABookAmount);
}

// For an invoice paid in its own currency the debt is taken as recorded in that currency, not
// divided back from the book balance. Other invoices have their book balance converted at the
// voucher's rate.
TQorDecimal TfrmSalePayment::RowBalance(const TInvoicePaymentRow &ARow) const
{
    if (PaysInInvoiceCurrency(ARow))
        return RoundDecimal(ARow.CurrencyBalance, FCurrInfo.DEC);
    return InVoucherCurrency(ARow.Balance);
}

// Adds the invoice's currency, rate and debt in that currency to a row. InvoiceID and Balance have
// to be set before the call: Balance stays as computed for an ordinary invoice and is replaced for
// one paid in its own currency.
void TfrmSalePayment::ReadInvoiceCurrency(TInvoicePaymentRow &ARow)
{
    const auto rows = ExecuteOrRaise(*Connection(), InvoiceCurrencySQL(ARow.InvoiceID));
    ARow.CurrencyID = rows->Eof() ? 0 : rows->FieldByName(QStringLiteral("CURRENCY_ID")).AsLargeInt();
    ARow.Rate = rows->Eof() ? TQorDecimal() : TQorDecimal::FromVariant(rows->FieldByName(QStringLiteral("RATE")).Value());
    ARow.CurrencyBalance = TQorDecimal();
    if (!PaysInInvoiceCurrency(ARow))
        return;
    // Paid in its own currency, the invoice is one of its partner's open items in it: what it
    // owes there and in đồng is what every road that settles reads.
    ARow.Balance = TQorDecimal();
    // Both balances were zeroed beforehand, so an invoice that is no longer among the open items
    // shows as owing nothing instead of keeping amount less paid.
    for (const TDebtItem &item : OpenDebtItems(*Connection(), DebtPartner(), FCurrInfo.DEC))
        if (item.Header == ARow.InvoiceID) {
            ARow.Balance = item.Book;
            ARow.CurrencyBalance = item.Currency;
        }
}

// Describes whose open items to read: side, object, currency and period as the form holds them
// now. The answer changes with the boxes, so it is built anew for each reading.
TDebtPartner TfrmSalePayment::DebtPartner()
{
    TDebtPartner partner;
    partner.Receivable = FIsReceive;
    partner.ObjectType = CardTypeToObjectType(ebtOBJECT_ID->SQLLookup()->CardType());
    partner.Object = ebtOBJECT_ID->SQLLookup()->ID();
    partner.Currency = ebtCURRENCY_ID->SQLLookup()->ID();
    // Names this voucher when it is being edited. A new one has no ID yet and passes 0.
    partner.OwnVoucher = IsEdit() ? GetCardID() : 0;
    partner.Period = CurrentPeriodID;
    return partner;
}

void TfrmSalePayment::ProposeObjectCurrency(TQorCardType AKind, qint64 AObjectID)
{
    // Other kinds, such as employees, leave the voucher's currency as it is.
    if (AKind != ctCustomer && AKind != ctSupplier)
        return;
    const auto rows = ExecuteOrRaise(*Connection(), QStringLiteral("SELECT IFNULL(CURRENCY_ID, 0) AS CURRENCY_ID FROM %1 WHERE ID = %2")
                                                        .arg(SqlIdent(CardTableNames[AKind].toString()))
                                                        .arg(AObjectID));
    qint64 currency = rows->Eof() ? 0 : rows->FieldByName(QStringLiteral("CURRENCY_ID")).AsLargeInt();
    // A partner kept in no currency of its own deals in the book currency.
    if (currency <= 0)
        currency = SessionInfo[lrCurrencyID].toLongLong();
    // Setting the lookup only on a difference avoids going through the currency change when the
    // partner deals in the one already chosen.
    if (currency != ebtCURRENCY_ID->SQLLookup()->ID())
        ebtCURRENCY_ID->SQLLookup()->SetID(currency);
}

void TfrmSalePayment::ShowRowAmounts()
{
    {
        TQorEventsOff off(FEnableEvent);
        for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
            const TInvoicePaymentRow *record = RowFilled(row) ? RowRecord(row) : nullptr;
            if (!record)
                continue;
            // A payment left as proposed follows the balance; one the user typed stays.
            const bool proposed = Amount(spPayment, row) == Amount(spBalance, row);
            const TQorDecimal balance = RowBalance(*record);
            grdTK->SetDecimals(spAmount, row, RowInVoucherCurrency(*record, record->Amount));
            grdTK->SetDecimals(spBalance, row, balance);
            if (proposed)
                grdTK->SetDecimals(spPayment, row, balance);
        }
    }
    UpdateTotals();
}

void TfrmSalePayment::ebtAccountPayment_IDFound(bool)
{
    const TQorCardDetails &card = ebtAccountPayment_ID->SQLLookup()->CardDetails;
    const bool found = ebtAccountPayment_ID->SQLLookup()->ID() > 0;
    ebtAccountPayment_ID->setToolTip(found ? card.NAME : QString());
    lblDebitAccout->setText(found ? u'(' + card.NAME + u')' : QString());
}

// ------------------------------------------------------------------------------------------------
// Rows

TInvoicePaymentRow *TfrmSalePayment::RowRecord(int ARow) const
{
    // The record hangs on the invoice cell, and the result is null for a row where none has been
    // attached, so callers check before using it.
    return grdTK->CellData<TInvoicePaymentRow>(spInvoice, ARow);
}

TQorDecimal TfrmSalePayment::Amount(int ACol, int ARow) const
{
    return CellAmount(grdTK, ACol, ARow);
}

bool TfrmSalePayment::RowFilled(int ARow) const
{
    // Text alone is not enough: the cell must also carry the card of a chosen invoice. A
    // half-typed number therefore does not count as a row.
    return !grdTK->Cells(spInvoice, ARow).trimmed().isEmpty() && grdTK->GetCellCardDetails(spInvoice, ARow);
}

// Runs after an edit by the user. A newly chosen invoice has its amounts read and its payment
// proposed, and an edit in the invoice or an amount column recomputes the totals. It does nothing
// while loading, while events are off, or on a row without a chosen invoice.
void TfrmSalePayment::grdTKEditCellDone(int ACol, int ARow)
{
    if (IsLoading || FIsLoadData || IsDestroying() || !FEnableEvent || !grdTK->IsDataRow(ARow) ||
        !grdTK->GetCellCardDetails(spInvoice, ARow))
        return;
    grdTK->SetIsDirty(true);
    if (ACol == spInvoice && !grdTK->Cells(spInvoice, ARow).trimmed().isEmpty()) {
        TInvoicePaymentRow *row = RowRecord(ARow);
        if (!row)
            row = grdTK->SetCellData<TInvoicePaymentRow>(spInvoice, ARow);
        // Leaving the cell on the same invoice keeps what the user typed over the proposal.
        const int chosen = grdTK->GetCellCardDetails(spInvoice, ARow)->ID;
        // Must be worked out before the record takes the new ID on the next line, or the two would
        // always be equal and no invoice would ever be read.
        const bool another = chosen != row->InvoiceID;
        row->InvoiceID = chosen;
        if (another && chosen > 0) {
            const auto rows = ExecuteOrRaise(*Connection(), GetInvoiceListSQL(row->InvoiceID, false));
            if (!rows->Eof()) {
                const auto dec = [&rows](const char *AName) {
                    return TQorDecimal::FromVariant(rows->FieldByName(QString::fromLatin1(AName)).Value());
                };
                row->BillDate = rows->FieldByName(QStringLiteral("BILLDATE")).AsDateTime().date();
                row->Amount = dec("AMOUNT");
                row->Paid = dec("PAID");
                // An invoice of 5,000,000 with 2,000,000 paid leaves 3,000,000.
                // ReadInvoiceCurrency may then replace this with the open item's figure.
                row->Balance = row->Amount - row->Paid;
                ReadInvoiceCurrency(*row);
                // Events stay off until the end of this block, so the cells written here do not
                // call the handler again. The totals follow once at the end.
                TQorEventsOff off(FEnableEvent);
                grdTK->SetCells(spDate, ARow, CellDateText(row->BillDate));
                // What is still owed, in the voucher's currency, is what the row proposes to pay.
                grdTK->SetDecimals(spAmount, ARow, RowInVoucherCurrency(*row, row->Amount));
                grdTK->SetDecimals(spPayment, ARow, RowBalance(*row));
                grdTK->SetDecimals(spBalance, ARow, RowBalance(*row));
            }
        }
        grdTK->GotoCell(spPayment, ARow);
    }
    if (ACol == spInvoice || ACol == spAmount || ACol == spDiscount || ACol == spPayment)
        UpdateTotals();
}

void TfrmSalePayment::UpdateTotals()
{
    // Skipped while rows are being loaded, when the sums would be partial. LoadInvoiceRows calls
    // it again once the flag is down.
    if (FIsLoadData)
        return;
    TQorDecimal owed;
    TQorDecimal discount;
    TQorDecimal payment;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (grdTK->Cells(spInvoice, row).trimmed().isEmpty())
            continue;
        owed += Amount(spBalance, row);
        discount += Amount(spDiscount, row);
        payment += Amount(spPayment, row);
    }
    edtItemsAmount->SetFloatValue(owed.ToDouble());
    edtDiscountAmount->SetFloatValue(discount.ToDouble());
    edtPaymentAmount->SetFloatValue(payment.ToDouble());
    // The setter returns the reader it replaces, so the current one is fetched by setting an empty
    // one and put back at once. With no reader installed the label stays blank.
    const TAmountWordsReader reader = SetAmountWordsReader({});
    SetAmountWordsReader(reader);
    lblCurrency->setText(reader ? reader(payment.ToDouble(), FCurrInfo.NAME) : QString());
}

// Fills the grid from the saved voucher. Each line gets the invoice card, a record with the book
// amounts, and the cells converted to the voucher's currency. The dirty mark is cleared last,
// because loading is not an edit.
void TfrmSalePayment::LoadInvoiceRows()
{
    ClearVoucherLines(grdTK, FEnableEvent);
    FIsLoadData = true;
    int row = grdTK->FixedRows();
    QStringList ids;
    try {
        const auto rows = ExecuteOrRaise(*Connection(), GetInvoiceListSQL(GetCardID(), true));
        const TQorDecimal rate = BookRate();
        int n = 0;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const auto f = [&rows](const QString &AName) { return rows->FieldByName(AName); };
            const auto dec = [&f](const char *AName) { return TQorDecimal::FromVariant(f(QString::fromLatin1(AName)).Value()); };
            // A line without an account on the partner's side does not pay an invoice. It is
            // passed over before the row and order numbers advance, so the grid shows no gap.
            if (f(FsAccountDetails).IsNull())
                continue;
            if (row > grdTK->LastDataRow())
                grdTK->SetRowCount(grdTK->RowCount() + 1);
            grdTK->SetCells(spLine, row, QString::number(++n));
            const int invoice = f(QStringLiteral("INVOICEHEADER2_ID")).AsInteger();
            const QString code = f(QStringLiteral("CODE")).AsString();
            // Starts from the chooser's own card and fills in the invoice, as if the user had
            // picked it. Without a card on the cell, RowFilled would treat the loaded row as
            // empty.
            TQorCardDetails card = edlACCOUNT->SQLLookup()->CardDetails;
            card.ID = invoice;
            card.CODE = code;
            card.TextDisplay = code;
            card.Found = true;
            grdTK->SetCellCardDetails(spInvoice, row, card);
            grdTK->SetCells(spInvoice, row, code);
            TInvoicePaymentRow record;
            // The Old fields keep the line and invoice as loaded. Choosing another invoice later
            // changes InvoiceID alone, so the two can still be compared.
            record.LineID = record.OldLineID = f(QStringLiteral("ID")).AsInteger();
            record.InvoiceID = record.OldInvoiceID = invoice;
            record.BillDate = f(QStringLiteral("BILLDATE")).AsDateTime().date();
            record.Amount = dec("AMOUNT");
            record.Paid = dec("PAID");
            record.Balance = record.Amount - record.Paid;
            ReadInvoiceCurrency(record);
            grdTK->SetCellData<TInvoicePaymentRow>(spInvoice, row, record);
            ids << QString::number(invoice);
            grdTK->SetCells(spDate, row, CellDateText(record.BillDate));
            grdTK->SetDecimals(spAmount, row, RowInVoucherCurrency(record, record.Amount));
            const TQorDecimal payment = TQorDecimal::Div(dec("PAYMENT"), rate);
            // The sign comes from the ABS field, not from the stored amount: 1,000,000 at a rate
            // of 25,000 shows as 40, or as -40 when ABS is negative.
            grdTK->SetDecimals(spPayment, row, f(QStringLiteral("ABS")).AsInteger() < 0 ? -payment : payment);
            // The discount is stored with its own sign, whatever the payment's.
            grdTK->SetDecimals(spDiscount, row, TQorDecimal::Div(dec("DISCOUNTAMOUNT"), rate));
            grdTK->SetDecimals(spBalance, row, RowBalance(record));
            ++row;
        }
    } catch (...) {
        // The flag is lowered before the error goes on. Left up, it would keep UpdateTotals and
        // the cell handler silent for the rest of the form's life.
        FIsLoadData = false;
        throw;
    }
    grdTK->GotoCell(spInvoice, grdTK->FixedRows());
    FoldItemIDs = ids.join(u',');
    FIsLoadData = false;
    // If the loaded lines used up the grid, one more row is added so that there is a blank one for
    // the next invoice.
    if (row > grdTK->LastDataRow())
        grdTK->SetRowCount(grdTK->RowCount() + 1);
    UpdateTotals();
    grdTK->SetIsDirty(false);
}

// ------------------------------------------------------------------------------------------------
// Printing

void TfrmSalePayment::AddPrintVars(TQorReportVars &AVars)
{
    TQorDecimal total;
    // Summed again from the filled rows in decimals rather than read from the total box, which is
    // set through a double.
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row)
        if (RowFilled(row))
            total += Amount(spPayment, row);
    AVars.Total = total;
    AVars.StockID = int(ebtStockIssue->SQLLookup()->ID());
    AVars.StockName = ebtStockIssue->SQLLookup()->CardDetails.NAME;
    AVars.S_P_PERSON = edtS_P_PERSON->text();
    // With the box ticked the name comes from the object's card, otherwise from the text on the
    // voucher, which the user may have changed.
    AVars.OBJECTNAME = chbSearchInCard->isChecked() ? ebtOBJECT_ID->SQLLookup()->CardDetails.NAME : memOBJECTNAME->toPlainText();
}
