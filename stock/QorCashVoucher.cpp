/*
 * Builds and runs the receipt and payment voucher: one form serves both, and TransTypeID decides
 * which it is. The constructor makes the header, grid and menus; DoSetConnectionToCtrls then gives
 * the lookups and grid editors their queries and takes the type from the command, and
 * DoSetupScreenByTransTypeID turns captions and account fields to one side or the other. The found
 * handlers of the header boxes carry the object and the person into the lines and the currency
 * into the totals. The print methods end in DoPrintInvoiceCustom, which gathers the form's present
 * values.
 */
#include "stock/QorCashVoucher.h"
#include "controls/QorCatalogSql.h"
#include "catalogs/vouchers/QorVoucherRate.h"
#include "catalogs/vouchers/QorVoucherSearchBar.h"
#include "catalogs/vouchers/QorVoucherSettingsFile.h"
#include "util/QorMessageTypes.h"

#include "controls/QorCheckBox.h"
#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorDateEditLink.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorEditLabel.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorTextLimit.h"
#include "db/QorDBUtils.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorInvoiceButtons.h"
#include "framework/QorTransaction.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "shell/QorAccountServices.h"
#include "shell/QorCommandDispatch.h"
#include "shell/QorCommandTables.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorTransStamps.h"
#include "stock/QorMoneyVoucherParts.h"
#include "stock/QorStockReceive.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "util/QorMoneyFormat.h"
#include "util/SqlGuards.h"

#include "reports/engine/vouchers/QorVoucherPrint.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

using namespace MsgType;

// A static inside the function is built at its first use, so the reader can be set even during
// another source file's static initialisation. The reference lets SetAmountWordsReader exchange it
// in place.
TAmountWordsReader &wordsReader()
{
    static TAmountWordsReader current;
    return current;
}

// The entries stand in the order of the cv column constants, which address the cells. The array
// bound rejects one entry too many, but a missing one would compile and leave an empty last head.
const TVoucherColumnHead kColumns[cvColumnCount] = {
    {"STT", 25},       {"CÓ TK", 60},  {"DIỄN GIẢI", 233}, {"SỐ TIỀN", 100},  {"MÃ THUẾ", 52},
    {"TIỀN THUẾ", 74}, {"ĐỐI TƯỢNG", 68}, {"NHÂN VIÊN", 60}, {"VỤ VIỆC", 51}, {"ĐTCF", 67},
    {"KÝ HIỆU HD", 68}, {"SỐ HĐ", 74},  {"NGÀY HĐ", 165},   {"MẶT HÀNG", 64}, {"GHI CHÚ", 64}};

const QString kObjectHint = QStringLiteral("Nhập tên đối tượng. Nhấn phím TAB/F4 để tìm.");

// The voucher bar's print menu: its items print what the form shows.
class TCashPrintNote : public TQorCustomPrintNote
{
public:
    explicit TCashPrintNote(TfrmReceiveDetails *AForm) : TQorCustomPrintNote(AForm), FForm(AForm) {}
    void DoPrintPreview() override { FForm->PrintFromMenu(apPrintPreview); }
    void DoPrint() override { FForm->PrintFromMenu(apPrint); }
    void DoDesign() override { FForm->PrintFromMenu(apDesign); }
    // Opens the options card instead of printing at once; DoPrintOptionsLayout makes the printable
    // check itself for each print the card asks for.
    void DoOptionsLayout() override { FForm->DoPrintOptionsLayout(); }

private:
    TfrmReceiveDetails *FForm;
};

} // namespace

// Hands back the reader that was in place, so that a caller can restore it afterwards.
TAmountWordsReader SetAmountWordsReader(TAmountWordsReader AReader)
{
    return std::exchange(wordsReader(), std::move(AReader));
}

void RegisterCashForms()
{
    RegisterFormClass(&TfrmReceiveDetails::staticMetaObject);
}

// ------------------------------------------------------------------------------------------------
// The form's controls

TfrmReceiveDetails::TfrmReceiveDetails(QWidget *AParent)
    : TfrmObjectMoneyVoucher(AParent, ikReceiveNode)
{
    setObjectName(QStringLiteral("frmReceiveDetails"));
    setWindowTitle(QStringLiteral("PHIẾU THU"));
    resize(1000, 620);
    // The order counts: the grid's callback renews the totals made in BuildHeader, and BuildMenus
    // hands grdTK to the search bar.
    BuildHeader();
    BuildGrid();
    BuildMenus();
}

TfrmReceiveDetails::~TfrmReceiveDetails() = default;

void TfrmReceiveDetails::BuildHeader()
{
    QWidget *area = ClientArea();
    lbInvoice = CreateVoucherTitle(this, QStringLiteral("PHIẾU THU"), 300);

    const auto place = [](auto *control, const QString &name, const QString &caption, QRect geometry) {
        return PlaceVoucherControl(control, name, caption, geometry);
    };
    edtCODEDOC = place(new TQorEdit(area), QStringLiteral("edtCODEDOC"), QStringLiteral("Quyển số:"), {420, 6, 80, 24});
    edtCODE = place(new TQorEdit(area), QStringLiteral("edtCODE"), QStringLiteral("Số phiếu:"), {580, 6, 120, 24});
    dedBILLDATE = place(new TQorDateEdit(area), QStringLiteral("dedBILLDATE"), QStringLiteral("Ngày:"), {760, 6, 100, 24});
    cbInvoiceStatus = place(new TQorComboBox(area), QStringLiteral("cbInvoiceStatus"), QString(), {870, 6, 120, 24});

    CreateVoucherObjectRow(area, QStringLiteral("Đơn &vị nộp tiền:"), {4, 38, 128, 24}, {136, 42}, {158, 38, 500, 24}, lblObject,
                           chbSearchInCard, ebtOBJECT_ID, memOBJECTNAME);
    edtTAXCODE = place(new TQorEdit(area), QStringLiteral("edtTAXCODE"), QStringLiteral("MST:"), {760, 38, 230, 24});
    memADDRESS = place(new TQorMemo(area), QStringLiteral("memADDRESS"), QStringLiteral("Địa chỉ:"), {158, 66, 500, 24});
    ebtStockIssue = place(new TQorEditBtn(area), QStringLiteral("ebtStockIssue"), QStringLiteral("&Kho/CH (*):"), {760, 66, 230, 24});
    ebtStockIssue->setToolTip(QStringLiteral("Kho hoặc cửa hàng"));
    edtS_P_PERSON = place(new TQorEdit(area), QStringLiteral("edtS_P_PERSON"), QStringLiteral("Người nộp:"), {158, 94, 250, 24});
    ebtS_P_PERSON_ID = place(new TQorEditBtn(area), QStringLiteral("ebtS_P_PERSON_ID"), QStringLiteral("Người nhận:"), {500, 94, 158, 24});
    ebtS_P_PERSON_ID->TextStartChar = QStringLiteral("[");
    ebtS_P_PERSON_ID->TextEndChar = QStringLiteral("]");
    memNAME = place(new TQorMemo(area), QStringLiteral("memNAME"), QStringLiteral("Lý do nộp:"), {158, 122, 832, 26});
    ebtDEBITACCOUNT_ID = place(new TQorEditBtn(area), QStringLiteral("ebtDEBITACCOUNT_ID"),
                               QStringLiteral("Tài khoản thu tiền:"), {158, 154, 100, 24});
    lblDebitAccout = new QLabel(area);
    lblDebitAccout->setObjectName(QStringLiteral("lblDebitAccout"));
    lblDebitAccout->setGeometry(264, 154, 300, 24);
    ebtCURRENCY_ID = place(new TQorEditBtn(area), QStringLiteral("ebtCURRENCY_ID"), QStringLiteral("Tiền tệ:"), {620, 154, 70, 24});
    edtRATE = place(new TQorEdit(area), QStringLiteral("edtRATE"), QStringLiteral("Tỷ giá:"), {750, 154, 90, 24});
    edtRATE->SetEditType(etMoney);
    edtRATE->SetPrecision(2);
    edtRATE->setAlignment(Qt::AlignRight);
    chbISINCLUDETAX = new TQorCheckBox(area);
    chbISINCLUDETAX->setObjectName(QStringLiteral("chbISINCLUDETAX"));
    chbISINCLUDETAX->setText(QStringLiteral("Đã bao gồm thuế:"));
    // Right-to-left layout puts the tick box after its text, so the caption reads before the box.
    chbISINCLUDETAX->setLayoutDirection(Qt::RightToLeft);
    chbISINCLUDETAX->setGeometry(850, 154, 140, 24);

    // The sums get no position here: it depends on where the grid's columns end, so
    // LayOutVoucherParts sets it.
    const auto total = [area](const char *AName, const QString &ACaption) {
        TQorEdit *edit = CreateMoneyVoucherTotal(area, QString::fromLatin1(AName), ACaption);
        edit->setToolTip(ACaption);
        return edit;
    };
    edtItemsAmount = total("edtItemsAmount", QStringLiteral("Cộng tiền (chưa thuế):"));
    edtTaxAmount = total("edtTaxAmount", QStringLiteral("Tiền thuế:"));
    edtTotal = total("edtTotal", QStringLiteral("Tổng tiền:"));
    lblCurrency = CreateAmountInWordsLabel(area);
}

void TfrmReceiveDetails::BuildGrid()
{
    grdTK = CreateMoneyVoucherGrid(
        this, kColumns, cvColumnCount, cvInvoiceCode, FEnableEvent, [this] { DoUpdateTotal(); },
        [this](int ACol, int ARow) { grdTKEditCellDone(ACol, ARow); }, AddRow, RemoveRow);
    AlignMoneyVoucherColumns(
        grdTK, [](int ACol) { return ACol == cvAmount || ACol == cvTaxAmount; },
        [](int ACol) {
            // The last test takes in whatever follows the goods column, so a column added at the
            // end falls under this rule unless it is excluded.
            return ACol == cvAccount || ACol == cvTax || ACol == cvObject || ACol == cvJob || ACol == cvExpenseObject ||
                ACol > cvGoods;
        });
    PaintAmountColumns(grdTK, {cvAmount, cvTaxAmount}, FIsLoadData);
}

void TfrmReceiveDetails::BuildMenus()
{
    mnOptions = new QMenu(this);
    connect(mnOptions->addAction(QStringLiteral("Ẩn/ Hiện các cột")), &QAction::triggered, this, [this] {
        VoucherColumnOptions(this, grdTK, 3);
        // The choice may have hidden the job column or changed widths, so the job rule is applied
        // again, and then the sums are moved to the new column ends.
        ApplyJobColumn();
        LayOutVoucherParts();
    });
    mnOptions->addSeparator();
    AddVoucherSearchBar(mnOptions, grdTK);
    InvoiceButtons()->SetButtonMenu(ibtOptions, mnOptions);

    mnPrints = (new TCashPrintNote(this))->Menu();
    InvoiceButtons()->SetButtonMenu(ibtPrint, mnPrints);
    InvoiceButtons()->OnClickButton = [this](QObject *, int AButton, bool &ADefault) {
        VoucherButtonClick(this, AButton, ADefault, QString(), [this] { PrintFromMenu(apPrint); });
    };
}

// ------------------------------------------------------------------------------------------------
// Set-up

void TfrmReceiveDetails::DoGetFormInfo()
{
    // BuildMenus passes the same 3 to VoucherColumnOptions, so a change here has to be made there
    // too.
    FormTypeID = 3;
    DefaultColumnIDs = QStringLiteral("1,2,3,4,5,6,7,8,9,14");
}

bool TfrmReceiveDetails::DoSetConnectionToCtrls()
{
    try {
        TfrmCustomInvoice::DoSetConnectionToCtrls();
        SetupLookups();
        SetCodeControl(edtCODE);
        FIsInactive = false;
        FLinkID = 0;
        OpenVoucherSettingsFile(INI);
        FCurrInfo = TCurrInfo{};
        int type = 0;
        QString caption;
        // The command number in Tag picks the transaction type; a Tag that gives none leaves the
        // type and the title as they are. SetVoucherRowCommand fills the same Tag when a voucher
        // is opened from a list.
        if (GetTransTypeOfCommand(CardDetails().Tag, type, caption)) {
            TransTypeID = type;
            setWindowTitle(caption);
            FFirstCaption = caption;
        }
        Transaction()->CardDetails = CardDetails();

        grdTK->SetOrderColumn(cvLine);
        grdTK->SetKeyColumn(cvAccount);
        grdTK->SetBeginColumn(cvAccount);
        grdTK->SetEndColumn(cvExpenseObject);
        SetUpLineGridColumns(grdTK, {cvAmount, cvTaxAmount}, {cvLine}, cvName);
        SetupGridEditors();
        // Pairs the typed text columns with their fields in tbljournaldetails, for instance the
        // invoice number with CODE and the goods text with NAME2. Without a connection there is no
        // table to take limits from, and the step is skipped.
        if (Connection())
            LimitGridColumns(*grdTK, *Connection(), QStringLiteral("tbljournaldetails"),
                             {{cvName, QStringLiteral("NAME")}, {cvSymbol, QStringLiteral("SYMBOL")},
                              {cvInvoiceCode, QStringLiteral("CODE")}, {cvGoods, QStringLiteral("NAME2")},
                              {cvNote, QStringLiteral("NOTEITEM")}});

        connect(edtCODE, &QLineEdit::editingFinished, this, [this] { edtCODEExit(); });
        ConnectObjectRow();
        connect(chbISINCLUDETAX, &QCheckBox::clicked, this, [this] { chbISINCLUDETAXClick(); });
        SetMoneyTotalsPrecision({edtItemsAmount, edtTaxAmount, edtTotal});
    } catch (const std::exception &error) {
        // Callers get one exception type whatever went wrong in the set-up; the message is kept,
        // the original type is lost.
        throw qor::Error(QString::fromUtf8(error.what()));
    }
    return true;
}

void TfrmReceiveDetails::SetupLookups()
{
    TQorConnection *cnn = Connection();
    const auto setup = [cnn](TQorSQLLookup &lookup, TQorCardType type, const QString &sql, int display, bool contains) {
        SetUpMoneyVoucherLookup(lookup, cnn, type, sql, display, contains);
    };
    setup(*ebtOBJECT_ID->SQLLookup(), ctCustomer, VoucherObjectSql(ctCustomer), 1, true);
    setup(*ebtS_P_PERSON_ID->SQLLookup(), ctEmployee, VoucherObjectSql(ctEmployee), 1, true);
    setup(*ebtDEBITACCOUNT_ID->SQLLookup(), ctAccount, VoucherAccountsSql(), 1, false);
    ebtDEBITACCOUNT_ID->SQLLookup()->CodeFieldIndex = 1;
    ebtDEBITACCOUNT_ID->SetAllowEmpty(false);
    // DEC is a reserved word in MySQL, hence the backticks. The display index counts from 0 over
    // ID, NAME, CODE, so 2 shows the currency's code.
    setup(*ebtCURRENCY_ID->SQLLookup(), ctCurrency,
          QStringLiteral("select ID,NAME,CODE,RATE,`DEC`,0 AS `BALANCE` from `tblcurrency`"), 2, false);
    ebtCURRENCY_ID->SetAllowEmpty(false);
    // The box shows the store's name, as the user knows it.
    setup(*ebtStockIssue->SQLLookup(), ctStock, StoreLookupSql(),
          1, false);
    // A store is always asked for.
    ebtStockIssue->SetAllowEmpty(false);
    ebtStockIssue->SQLLookup()->CardDetails.UserDetails = CardDetails().UserDetails;
    SetUpVoucherStatus(cbInvoiceStatus, cnn);
    // Two separate conditions: the right to approve decides whether the status can be changed, the
    // session flag whether it is shown. A user without the right can thus still read the status.
    cbInvoiceStatus->setEnabled(CanApprove(CardDetails()));
    cbInvoiceStatus->setVisible(SessionFlag(lrApproveTrans));

    ebtOBJECT_ID->OnFound = [this](QObject *, bool AFound) { ebtOBJECT_IDFound(AFound); };
    ebtS_P_PERSON_ID->OnFound = [this](QObject *, bool AFound) { ebtS_P_PERSON_IDFound(AFound); };
    ebtCURRENCY_ID->OnFound = [this](QObject *, bool AFound) { ebtCURRENCY_IDFound(AFound); };
    ebtDEBITACCOUNT_ID->OnFound = [this](QObject *, bool AFound) { ebtDEBITACCOUNT_IDFound(AFound); };
    connect(ebtOBJECT_ID, &QLineEdit::editingFinished, this, [this] {
        // With an object chosen the user goes straight on to the lines; with none the focus moves
        // on as usual, so name and address can be typed by hand.
        if (ebtOBJECT_ID->SQLLookup()->ID() > 0)
            FocusGrid();
    });
}

void TfrmReceiveDetails::SetupGridEditors()
{
    TQorConnection *cnn = Connection();
    const auto link = [this, cnn](TQorEditBtnEditLink *&ALink, TQorCardType AType, const QString &ASql, int ADisplay) {
        // An editor is created on the first call and reused afterwards; a later call just sets up
        // its lookup again.
        if (!ALink)
            ALink = new TQorEditBtnEditLink(this);
        SetUpMoneyVoucherLookup(*ALink->SQLLookup(), cnn, AType, ASql, ADisplay);
    };
    link(edlACCOUNT, ctAccount,
         QStringLiteral("SELECT tblaccount.ID\r\n     , tblaccount.CODE\r\n     , tblaccount.NAME\r\n     , 0 AS `BALANCE`\r\n"
                        "     , tblaccountcat.NAME AS CAT\r\nFROM\r\n  tblaccount\r\nINNER JOIN tblaccountcat\r\n"
                        "ON tblaccount.ACCOUNTCAT_ID = tblaccountcat.ID order by tblaccount.CODE"),
         1);
    // Field indexes count from 0 in the SELECT list: ID 0, CODE 1, NAME 2. Reordering that list
    // would change what the cell shows and what a typed code is matched with.
    edlACCOUNT->SQLLookup()->CodeFieldIndex = 1;
    // ORDER BY counts from 1 and the display index from 0, so the two 2s differ: the list is
    // sorted by NAME, while the cell shows CODE.
    link(edlTAX, ctTax, QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from `tbltax` order by 2"), 2);
    link(edlOBJECT, ctCustomer, VoucherObjectSql(ctCustomer), 2);
    edlOBJECT->SQLLookup()->SearchType = stContains;
    link(edlS_P_PERSON_ID, ctEmployee, VoucherObjectSql(ctEmployee), 2);
    link(edlJOB, ctJob, QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from `tbljob` order by 2"), 2);
    link(edlExpenseObject, ctInventory, QStringLiteral("select ID,CODE, NAME,0 AS `BALANCE` from `tblinventory` order by 2"), 1);
    edlExpenseObject->SQLLookup()->CodeFieldIndex = 1;
    // The item search mode is a setting, 0 when the key is absent; without a settings file the
    // lookup keeps its own mode. DoSetConnectionToCtrls opens INI before it calls this method, and
    // that order has to stay.
    if (INI)
        edlExpenseObject->SQLLookup()->SearchType =
            static_cast<TQorSearchType>(INI->ReadInteger(QStringLiteral("SYSTEM"), QStringLiteral("ITEMSEARCHTYPE"), 0));
    if (!edlInvoiceDate)
        edlInvoiceDate = new TQorDateEditLink(this);

    // The invoice number is typed as text: only its text is stored.
    const QHash<int, grid::EditLink *> links{{cvAccount, edlACCOUNT}, {cvTax, edlTAX},
                                             {cvObject, edlOBJECT},   {cvEmployee, edlS_P_PERSON_ID},
                                             {cvJob, edlJOB},         {cvExpenseObject, edlExpenseObject},
                                             {cvInvoiceDate, edlInvoiceDate}};
    // The hash is captured by value, as the local one ends with this method; the editors it points
    // to are held by the form. A column that is not in it, such as the amount, gives null and
    // keeps the grid's own editor.
    grdTK->OnGetEditorType = [this, links](int ACol, int, grid::EditorType &AEditor) {
        if (grid::EditLink *editor = links.value(ACol)) {
            AEditor = grid::EditorType::Custom;
            grdTK->SetEditLink(editor);
        }
    };
}

// ------------------------------------------------------------------------------------------------
// Modes

bool TfrmReceiveDetails::GetIsReceive() const
{
    // Any other type, 0 included, makes the form a payment, so TransTypeID has to be set before
    // the screen is set up.
    return TransTypeID == 7 || TransTypeID == 35;
}

void TfrmReceiveDetails::DoSetupScreenByTransTypeID()
{
    const bool receive = IsReceive();
    FInvoiceKind = receive ? ikReceiveNode : ikPaidNode;
    const QString title = receive ? QStringLiteral("PHIẾU THU") : QStringLiteral("PHIẾU CHI");
    setWindowTitle(title);
    lbInvoice->setText(title);
    SetMoneyVoucherCaptions(receive, lblObject, edtS_P_PERSON, ebtS_P_PERSON_ID, memNAME);
    grdTK->SetCells(cvAccount, 0, receive ? QStringLiteral("CÓ TK") : QStringLiteral("NỢ TK"));
    ebtDEBITACCOUNT_ID->SetLabelCaption(receive ? QStringLiteral("Tài khoản thu tiền:") : QStringLiteral("Tài khoản chi tiền:"));
    // The header account and the line accounts are the two sides of an entry. A receipt debits the
    // header's account and credits the lines' accounts; a payment swaps the two fields.
    FsAccountHeader = receive ? QStringLiteral("DEBITACCOUNT_ID") : QStringLiteral("CREDITACCOUNT_ID");
    FKeyFieldID = receive ? QStringLiteral("CREDITACCOUNT_ID") : QStringLiteral("DEBITACCOUNT_ID");
    // Type 35 counts as a receipt but goes on as 7 from here, so printing, for example, receives
    // 7.
    if (receive)
        TransTypeID = 7;
    FsName = receive ? QStringLiteral("Phiếu thu") : QStringLiteral("Phiếu chi");
    ssThisInvoice = receive ? QStringLiteral("RECEIVEDETAILS") : QStringLiteral("PAYMENTDETAILS");
    // A new receipt starts as approved; an edited one keeps its stored status, and a payment gets
    // no preset here.
    if (receive && !IsEdit())
        cbInvoiceStatus->SQLLookup()->SetID(tsApproved);
    SetObjectKind(receive ? ctCustomer : ctSupplier);
    ebtOBJECT_ID->SQLLookup()->SearchType = stContains;
    // Has to follow the assignment of FsName above, from which PresetReason makes the text.
    memNAME->setPlainText(PresetReason());
}

QString TfrmReceiveDetails::PresetReason() const
{
    return VoucherDescription(FsName, QString(), edtCODE->text(), true, QStringLiteral(" Số : ["));
}

// The header object's kind; the lines' object column lists the same kind.
void TfrmReceiveDetails::SetObjectKind(TQorCardType AKind)
{
    // edlOBJECT is created in SetupGridEditors, so this cannot run before the set-up of the
    // connection.
    for (TQorSQLLookup *lookup : {ebtOBJECT_ID->SQLLookup(), edlOBJECT->SQLLookup()}) {
        // A lookup already on this kind is left alone, and its chosen ID with it. One whose query
        // is still empty is filled even when the kind matches.
        if (lookup->CardType() == AKind && !lookup->SQL().isEmpty())
            continue;
        const qint64 id = lookup->ID();
        lookup->SetCardType(AKind);
        lookup->SetSQL(VoucherObjectSql(AKind));
        // An ID means something else in another kind's table: customer 12 is not supplier 12. The
        // header's choice is therefore dropped, except while a voucher loads. The lines' lookup
        // gets no such reset.
        if (lookup == ebtOBJECT_ID->SQLLookup() && id > 0 && !IsLoading)
            lookup->SetID(0);
    }
}

void TfrmReceiveDetails::ShowObjectKindCaption(TQorCardType AKind)
{
    const QString caption = AKind == ctCustomer   ? QStringLiteral("Khách hàng:")
                            : AKind == ctSupplier ? QStringLiteral("Người bán:")
                            : AKind == ctEmployee ? QStringLiteral("Nhân viên:")
                                                  : QString();
    // A kind without a caption above leaves the label as it was instead of blanking it.
    if (!caption.isEmpty())
        lblObject->setText(caption);
}

void TfrmReceiveDetails::DoGetWidthColumns(TQorStringGrid *AGrid, int AFormType)
{
    VoucherColumnWidths(AGrid, [&] { TfrmCustomInvoice::DoGetWidthColumns(AGrid, AFormType); });
}

void TfrmReceiveDetails::ApplyJobColumn()
{
    // When the session requires a job, a job column that was hidden or shrunk to nothing comes
    // back 70 wide, and it is taken off both the grid's and the form's disabled columns. Otherwise
    // the user's own column choice stands.
    if (!SessionFlag(lrRequestJob))
        return;
    if (grdTK->columnWidth(cvJob) <= 0 || grdTK->isColumnHidden(cvJob)) {
        grdTK->setColumnHidden(cvJob, false);
        grdTK->SetColWidths(cvJob, 70);
    }
    grdTK->FDisableCols.reset(cvJob);
    DisableColumns[cvJob] = false;
}

// The grid fills the space between the header and the totals; each sum ends where its column
// ends, the total and its words at the right.
void TfrmReceiveDetails::LayOutVoucherParts()
{
    // A layout asked for before the constructor has built the header and the grid has nothing to
    // place.
    if (!grdTK || !edtTotal)
        return;
    // The client area may still have no width before its first layout; the form's own width then
    // stands in.
    const int width = ClientArea()->width() > 0 ? ClientArea()->width() : this->width();
    const int totalsTop = PlaceMoneyVoucherGrid(this, grdTK, AddRow, RemoveRow, 186, 56);
    const auto columnEnd = [this](int ACol) { return VoucherColumnEnd(grdTK, ACol); };
    // The right edge goes to the column's end: a column ending at 430 puts this sum, 130 wide, at
    // 300. The minimum of 160 holds when the column lies further left. The tax sum starts at least
    // 230 after this one, which leaves 100 between them.
    edtItemsAmount->setGeometry(std::max(160, columnEnd(cvAmount) - 130), totalsTop, 130, 24);
    edtTaxAmount->setGeometry(std::max(edtItemsAmount->x() + 230, columnEnd(cvTaxAmount) - 100), totalsTop, 100, 24);
    edtTotal->setGeometry(width - 156, totalsTop, 150, 24);
    lblCurrency->setGeometry(6, totalsTop + 28, width - 12, 24);
}

void TfrmReceiveDetails::FocusGrid()
{
    // Before the form is shown the grid is not visible, so a handler that runs early moves no
    // focus.
    if (grdTK->isEnabled() && grdTK->isVisible())
        grdTK->setFocus();
}

// ------------------------------------------------------------------------------------------------
// Header handlers

void TfrmReceiveDetails::edtCODEExit()
{
    // Leaving the number box writes the reason anew with that number in it. During loading this
    // would overwrite the stored reason.
    if (IsLoading)
        return;
    memNAME->setPlainText(PresetReason());
}

bool TfrmReceiveDetails::edtRATEExit()
{
    // The typed rate goes into a copy, so FCurrInfo still holds the old rate when SetRate compares
    // the two. Written straight into FCurrInfo, a new rate would look unchanged and the lines
    // would not be marked dirty.
    TQorDecimal rate = FCurrInfo.RATE;
    if (!TakeTypedRate(edtRATE, rate))
        return false;
    SetRate(rate);
    return true;
}

void TfrmReceiveDetails::SetRate(const TQorDecimal &ARate)
{
    // Lines are stored in book currency: another rate changes every stored amount.
    if (ARate != FCurrInfo.RATE && !IsLoading && !FIsLoadData && grdTK->CountValues() > 0)
        grdTK->SetIsDirty(true);
    FCurrInfo.RATE = ARate;
    edtRATE->setText(VoucherRateText(ARate));
}

void TfrmReceiveDetails::ebtCURRENCY_IDFound(bool AFound)
{
    if (!AFound)
        return;
    // Working on a copy leaves the present currency untouched when the chosen one cannot be read.
    // Name and decimals are then taken over directly, but the rate goes through SetRate, which
    // needs the old one for its comparison.
    TCurrInfo currency = FCurrInfo;
    if (!ReadVoucherCurrency(*Connection(), ebtCURRENCY_ID->SQLLookup()->ID(), currency))
        return;
    FCurrInfo.NAME = currency.NAME;
    FCurrInfo.DEC = currency.DEC;
    SetRate(currency.RATE);
    DoUpdateTotal();
}

void TfrmReceiveDetails::ebtDEBITACCOUNT_IDFound(bool AFound)
{
    lblDebitAccout->setText(AFound ? u'(' + ebtDEBITACCOUNT_ID->SQLLookup()->CardDetails.NAME + u')' : QString());
}

// Works in two parts. The tool tip, the kind of the lines' lookup and the caption follow the
// object during loading too; the name, address, reason and line columns are filled only for a
// choice made on an open voucher.
void TfrmReceiveDetails::ebtOBJECT_IDFound(bool AFound)
{
    const TQorCardDetails card = ebtOBJECT_ID->CardDetails();
    if (!AFound) {
        ebtOBJECT_ID->setToolTip(kObjectHint);
        // During loading, an object that is not found must not wipe the name and address stored
        // with the voucher.
        if (!IsLoading) {
            memOBJECTNAME->clear();
            memADDRESS->clear();
        }
        return;
    }
    if (IsDestroying())
        return;
    const TQorCardType previous = edlOBJECT->SQLLookup()->CardType();
    const bool kindChanged = card.CardType != previous;
    const QString display = card.TextDisplay.isEmpty() ? card.NAME : card.TextDisplay;
    ebtOBJECT_ID->setToolTip(display);
    if (kindChanged) {
        TQorSQLLookup &lines = *edlOBJECT->SQLLookup();
        lines.SetCardType(card.CardType);
        lines.SetSQL(VoucherObjectSql(card.CardType));
        lines.DisplayFieldIndex = 2;
        ShowObjectKindCaption(card.CardType);
    }
    // A stored voucher keeps its lines and names as they were stored.
    if (IsLoading)
        return;
    // The table follows the object's kind, so one query serves customers, suppliers and employees;
    // a further kind needs a table with these same columns. A single arg(table) is enough, as
    // QString::arg replaces each occurrence of %1.
    const QString table = SqlIdent(CardTableNames[card.CardType].toString());
    const auto rows = ExecuteOrRaise(*Connection(), QStringLiteral("SELECT %1.NAME , %1.CODE , %1.ADDRESS , %1.TAXCODE FROM %1 "
                                                                   "WHERE %1.ID = %2")
                                                        .arg(table)
                                                        .arg(card.ID));
    memOBJECTNAME->setPlainText(display);
    if (!rows->Eof())
        memADDRESS->setPlainText(rows->FieldByName(QStringLiteral("ADDRESS")).AsString());
    // On a new voucher the object's name replaces the preset reason; an edited voucher keeps its
    // reason unless that is empty.
    if (!IsEdit() || memNAME->toPlainText().isEmpty())
        memNAME->setPlainText(display);
    if (card.CardType == ctEmployee) {
        // An employee belongs in the employee column. The object column is set to 0, or the lines
        // would still point to the object chosen before.
        SetColumnForAllLines(cvAccount, cvObject, 0, edlOBJECT);
        SetColumnForAllLines(cvAccount, cvEmployee, card.ID, edlS_P_PERSON_ID);
        edtS_P_PERSON->setText(display);
    } else {
        // With the person box in use, the employee column is filled by ebtS_P_PERSON_IDFound, and
        // a new object must not erase that choice. It is cleared only when the box is hidden.
        if (ebtS_P_PERSON_ID->isHidden())
            SetColumnForAllLines(cvAccount, cvEmployee, 0, edlS_P_PERSON_ID);
        SetColumnForAllLines(cvAccount, cvObject, card.ID, edlOBJECT);
    }
    FocusGrid();
}

void TfrmReceiveDetails::ebtS_P_PERSON_IDFound(bool AFound)
{
    if (!AFound || IsLoading || IsDestroying())
        return;
    const TQorCardDetails card = ebtS_P_PERSON_ID->CardDetails();
    const QString display = card.TextDisplay.isEmpty() ? card.NAME : card.TextDisplay;
    // An unknown kind is treated as an employee, the kind SetupLookups gives this box.
    if (card.CardType == ctEmployee || card.CardType == ctUnknown) {
        SetColumnForAllLines(cvAccount, cvEmployee, card.ID, edlS_P_PERSON_ID);
        edtS_P_PERSON->setText(display);
        return;
    }
    // A customer or supplier chosen as the person stands for the lines' object.
    const bool kindChanged = edlOBJECT->SQLLookup()->CardType() != card.CardType;
    if (kindChanged) {
        edlOBJECT->SQLLookup()->SetCardType(card.CardType);
        edlOBJECT->SQLLookup()->SetSQL(VoucherObjectSql(card.CardType));
        edlOBJECT->SQLLookup()->DisplayFieldIndex = 2;
    }
    // The person is no employee here, so the employee column is emptied before the ID goes to the
    // object column. The lines' lookup was switched to the person's kind above, so that the ID is
    // looked up in the right table.
    SetColumnForAllLines(cvAccount, cvEmployee, 0, edlS_P_PERSON_ID);
    SetColumnForAllLines(cvAccount, cvObject, card.ID, edlOBJECT);
    if (kindChanged)
        ebtS_P_PERSON_ID->SetLabelCaption(card.CardType == ctCustomer ? QStringLiteral("Khách hàng:") : QStringLiteral("Người bán:"));
}

// ------------------------------------------------------------------------------------------------
// Printing

void TfrmReceiveDetails::PrintFromMenu(TQorActionPrint AAction)
{
    if (!VoucherPrintable(this, AAction))
        return;
    // Holds just what this way of printing decides: one action and one copy. The ID, total, date,
    // store and names are filled in by DoPrintInvoiceCustom, so a print from the options card gets
    // them the same way.
    TQorReportVars vars;
    vars.CardDetails = CardDetails();
    vars.InvoiceKind = FInvoiceKind;
    vars.ItemIsService = false;
    vars.ActionPrint = TQorActionPrints{AAction};
    vars.Copies = 1;
    DoPrintInvoiceCustom(vars);
}

void TfrmReceiveDetails::DoPrintOptionsLayout()
{
    // The card's choices print while it stays open, and once more when it closes with OK.
    const auto printFromCard = [this](const TQorReportVars &ACardVars) {
        // When the card's actions include design, the check is made for design; in other cases,
        // preview included, it is made for print.
        if (!VoucherPrintable(this, ACardVars.ActionPrint.Contains(apDesign) ? apDesign : apPrint))
            return;
        TQorReportVars vars = ACardVars;
        vars.InvoiceKind = FInvoiceKind;
        DoPrintInvoiceCustom(vars);
    };
    TQorReportVars vars;
    vars.TransTypeID = TransTypeID;
    vars.InvoiceKind = FInvoiceKind;
    vars.InvoiceID = int(GetCardID());
    vars.CardDetails = CardDetails();
    if (ShowPrintOptions(Connection(), CardDetails(), vars, printFromCard))
        printFromCard(vars);
}

// The variables come by value, so filling them in here does not alter the caller's set.
void TfrmReceiveDetails::DoPrintInvoiceCustom(TQorReportVars ARptVars)
{
    ARptVars.InvoiceID = int(GetCardID());
    ARptVars.IsLink = FLinkID > 0;
    // The second ID falls back to the voucher itself: voucher 40 linked to 31 passes 40 and 31,
    // without a link 40 and 40.
    ARptVars.InvoiceID2 = FLinkID > 0 ? int(FLinkID) : int(GetCardID());
    ARptVars.TransTypeID = TransTypeID;
    // The total is calculated anew, not read back from the formatted text of edtTotal.
    ARptVars.Total = CalcTotals().Total();
    const QDate date = dedBILLDATE->Value();
    // An empty date box gives a null QDateTime, a filled one midnight of its day.
    ARptVars.Date1 = date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
    ARptVars.StockID = int(ebtStockIssue->SQLLookup()->ID());
    ARptVars.StockName = ebtStockIssue->SQLLookup()->CardDetails.NAME;
    // ID 0 means that nobody was chosen from the list, and the name typed by hand is printed
    // instead.
    ARptVars.S_P_PERSON = ebtS_P_PERSON_ID->SQLLookup()->ID() != 0 ? ebtS_P_PERSON_ID->SQLLookup()->CardDetails.NAME
                                                                  : edtS_P_PERSON->text();
    // isHidden() tells whether this box itself was hidden. isVisible() would also be false while
    // the form is not on screen, and the name would then come from the other field.
    ARptVars.OBJECTNAME = !ebtOBJECT_ID->isHidden() ? ebtOBJECT_ID->SQLLookup()->CardDetails.NAME : memOBJECTNAME->toPlainText();
    ARptVars.CardDetails = CardDetails();
    // The number shown on the form replaces the one in the card details, which may differ from it
    // after an edit.
    ARptVars.CardDetails.CODE = edtCODE->text();
    PrintMoneyVoucher(ARptVars);
}
