/*
 * Runs the entry form for a general journal voucher: a header with currency and rate, above a grid
 * in which a row carries one account and an amount on its debit or credit side. Finishing a cell
 * fills in dependent cells, may balance the row against the others, and refreshes the totals.
 * Amounts are shown in the voucher's currency, multiplied by the rate when lines are saved and
 * divided by it when they are loaded. Saving writes the header first, because the lines need its
 * ID. FIsLoadData and FEnableEvent keep cells filled by code from being handled as typing.
 */
#include "stock/QorGeneralJournal.h"
#include "catalogs/vouchers/QorVoucherRate.h"
#include "catalogs/vouchers/QorVoucherGridLines.h"
#include "catalogs/vouchers/QorVoucherSettingsFile.h"
#include "util/QorMessageTypes.h"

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
#include "controls/QorSQLLookup.h"
#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorTransaction.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "catalogs/vouchers/QorVoucherRecord.h"
#include "shell/QorAccountServices.h"
#include "shell/QorItemInfo.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorTransStamps.h"
#include "stock/QorMoneyVoucherParts.h"
#include "stock/QorStockReceive.h"
#include "util/QorMoneyFormat.h"
#include "util/SqlGuards.h"
#include "util/QorUtilsDates.h"

#include <QHeaderView>
#include <QLabel>
#include <QSet>

namespace {

using voucherSql::id;
using voucherSql::quoted;

using namespace MsgType;
// WriteLines deletes, reads back and writes through this name, while LoadGridData spells the same
// table out in its own query, so a change of table has to be made in both.
const QString kLines = QStringLiteral("tbljournaldetails");

// Caption and width of each grid column, matched by position. The array is sized by gjColumnCount,
// so a column constant added without an entry here still compiles and leaves a default entry at
// the end.
const TVoucherColumnHead kColumns[gjColumnCount] = {
    {"STT", 25},      {"MÃ TK", 65},  {"DIỄN GIẢI", 214}, {"SỐ TIỀN (NỢ)", 102}, {"SỐ TIỀN (CÓ)", 99},
    {"THUẾ", 53},     {"ĐỐI TƯỢNG", 67}, {"VỤ VIỆC", 68}, {"ĐTCF", 56},          {"KÝ HIỆU HD", 64},
    {"SỐ HĐ", 64},    {"NGÀY HĐ", 64}, {"MẶT HÀNG", 64},  {"GHI CHÚ", 64}};

} // namespace

// Turns a stored row into a one-sided line. AMOUNT does not say which side it is on; the filled
// account column does. With CREDITACCOUNT_ID 12 and AMOUNT 500 the result has a CreditAmount of
// 500 and a zero DebitAmount. The credit account is tested first, so a row that names both
// accounts reads as a credit. A row with neither gives nullopt, which LoadGridData skips.
std::optional<TQorGeneralJournal> ReadGeneralJournalLine(dac::DataSet &AQuery)
{
    const auto f = [&AQuery](const char *AName) { return AQuery.FieldByName(QString::fromLatin1(AName)); };
    TQorGeneralJournal line;
    line.DetailID = line.ID = f("ID").AsInteger();
    const TQorDecimal amount = TQorDecimal::FromVariant(f("AMOUNT").Value());
    if (f("CREDITACCOUNT_ID").AsInteger() > 0) {
        line.AccountID = f("CREDITACCOUNT_ID").AsInteger();
        line.CODE = f("CACC").AsString();
        line.NAME = f("NACC").AsString();
        line.CreditAmount = amount;
    } else {
        line.AccountID = f("DEBITACCOUNT_ID").AsInteger();
        line.CODE = f("CDEB").AsString();
        line.NAME = f("NDEB").AsString();
        line.DebitAmount = amount;
    }
    if (line.AccountID == 0)
        return std::nullopt;
    return line;
}

TfrmGeneralJournal::TfrmGeneralJournal(QWidget *AParent)
    : TfrmMoneyVoucher(AParent, ikGeneral)
{
    setObjectName(QStringLiteral("frmGeneralJournal"));
    resize(1000, 620);
    BuildHeader();
    BuildGrid();
    // The job column is settled before the layout, so that the grid is placed with the columns it
    // will really show.
    SetUpBar(-1, [this] {
        ApplyJobColumn();
        LayOutVoucherParts();
    });
}

TfrmGeneralJournal::~TfrmGeneralJournal() = default;

void TfrmGeneralJournal::BuildHeader()
{
    QWidget *area = ClientArea();
    lbInvoice = CreateVoucherTitle(this, QStringLiteral("CHỨNG TỪ KHÁC"), 300);
    const auto place = [](auto *control, const char *name, const QString &caption, QRect geometry) {
        return PlaceVoucherControl(control, QString::fromLatin1(name), caption, geometry);
    };
    edtCODEDOC = place(new TQorEdit(area), "edtCODEDOC", QStringLiteral("&Mẫu số:"), {380, 6, 80, 24});
    edtSYMBOL = place(new TQorEdit(area), "edtSYMBOL", QStringLiteral("Ký hiệu CT:"), {560, 6, 80, 24});
    edtCODE = place(new TQorEdit(area), "edtCODE", QStringLiteral("Số CT:"), {700, 6, 110, 24});
    edtCODE->setToolTip(QStringLiteral("Nhập #AutoCode tự động tạo mã."));
    cbInvoiceStatus = place(new TQorComboBox(area), "cbInvoiceStatus", QString(), {870, 6, 120, 24});
    memNAME = place(new TQorMemo(area), "memNAME", QStringLiteral("Diễn giải:"), {110, 38, 880, 26});
    dedBILLDATE = place(new TQorDateEdit(area), "dedBILLDATE", QStringLiteral("&Ngày CT:"), {110, 70, 100, 24});
    dedPOSTEDDATE = place(new TQorDateEdit(area), "dedPOSTEDDATE", QStringLiteral("Ngà&y HT:"), {300, 70, 100, 24});
    ebtCURRENCY_ID = place(new TQorEditBtn(area), "ebtCURRENCY_ID", QStringLiteral("Tiền tệ:"), {560, 70, 80, 24});
    edtRATE = place(new TQorEdit(area), "edtRATE", QStringLiteral("Tỷ giá:"), {700, 70, 110, 24});
    edtRATE->SetEditType(etMoney);
    edtRATE->SetPrecision(2);
    edtRATE->setAlignment(Qt::AlignRight);
    // The three totals get no position here. They belong under the grid, whose column widths
    // decide where they go, so LayOutVoucherParts places them.
    edtDebit = CreateMoneyVoucherTotal(area, QStringLiteral("edtDebit"), QStringLiteral("Cộng:"), -1);
    edtCredit = CreateMoneyVoucherTotal(area, QStringLiteral("edtCredit"), QString(), -1);
    edtTotal = CreateMoneyVoucherTotal(area, QStringLiteral("edtTotal"), QStringLiteral("Cân đối:"), -1);
}

void TfrmGeneralJournal::BuildGrid()
{
    grdTK = CreateMoneyVoucherGrid(
        this, kColumns, gjColumnCount, gjAccount, FEnableEvent, [this] { DoUpdateTotal(); },
        [this](int ACol, int ARow) { grdTKEditCellDone(ACol, ARow); }, AddRow, RemoveRow);
    // Both handlers can only narrow what the grid allows: a cell it has already refused stays
    // refused. Note that the grid passes the row first, while CellEditable takes the column first.
    grdTK->OnCanEditCell = [this](int ARow, int ACol, bool &ACanEdit) { ACanEdit = ACanEdit && CellEditable(ACol, ARow); };
    grdTK->OnCanClickCell = [this](int ARow, int ACol, bool &AAllow) { AAllow = AAllow && CellEditable(ACol, ARow); };
    AlignMoneyVoucherColumns(
        grdTK, [](int ACol) { return ACol == gjDebit || ACol == gjCredit; },
        [](int ACol) { return ACol == gjAccount || (ACol >= gjTax && ACol <= gjExpenseObject); });
    PaintAmountColumns(grdTK, {gjDebit, gjCredit}, FIsLoadData);
}

// The debit and credit totals stand under their columns, their difference to the right.
void TfrmGeneralJournal::LayOutVoucherParts()
{
    // edtTotal is the last of the three totals that BuildHeader creates, so testing it covers
    // edtDebit and edtCredit as well.
    if (!grdTK || !edtTotal)
        return;
    const int totalsTop = PlaceMoneyVoucherGrid(this, grdTK, AddRow, RemoveRow, 102, 30);
    // The left edge of the debit column is its end less its width: a column 102 wide that ends at
    // 406 puts the box at 304. It never starts left of 80, even when the columns before it are
    // narrow.
    edtDebit->setGeometry(std::max(80, VoucherColumnEnd(grdTK, gjDebit) - grdTK->columnWidth(gjDebit)), totalsTop,
                          grdTK->columnWidth(gjDebit), 24);
    edtCredit->setGeometry(edtDebit->x() + edtDebit->width(), totalsTop, std::max(90, grdTK->columnWidth(gjCredit)), 24);
    // A client area that has not been laid out yet can have no width, in which case the form's own
    // width stands in.
    const int width = ClientArea()->width() > 0 ? ClientArea()->width() : this->width();
    // The box is 120 wide and is kept 6 clear of the right edge. If the credit box ends at 505,
    // the wanted position is 595: in an area 1000 wide that stands, as the limit is 874, but in
    // one 600 wide the box moves back to 474.
    edtTotal->setGeometry(std::min(edtCredit->x() + edtCredit->width() + 90, width - 126), totalsTop, 120, 24);
}

// ------------------------------------------------------------------------------------------------
// Set-up

void TfrmGeneralJournal::DoGetFormInfo()
{
    FormTypeID = 4;
    DefaultColumnIDs = QStringLiteral("1,2,3,4,5,7,8");
}

void TfrmGeneralJournal::DoGetWidthColumns(TQorStringGrid *AGrid, int AFormType)
{
    // The base method is named in full because a plain call inside the lambda would come back to
    // this override and recurse without end.
    VoucherColumnWidths(AGrid, [&] { TfrmCustomInvoice::DoGetWidthColumns(AGrid, AFormType); });
}

// Prepares the form once it has a connection. The base class goes first, then the lookups are
// built, which DoLoadData later fills by ID. A standard exception from any step is thrown on as
// qor::Error with the same text, so the method either returns true or throws.
bool TfrmGeneralJournal::DoSetConnectionToCtrls()
{
    try {
        TfrmCustomInvoice::DoSetConnectionToCtrls();
        FIsInactive = false;
        SetCodeControl(edtCODE);
        // The type a new voucher is saved with. DoLoadData replaces it with the stored
        // TRANSTYPE_ID when an existing voucher is opened, and HeaderAssignments writes whichever
        // stands then.
        TransTypeID = 17;
        FCurrInfo = TCurrInfo{};
        setWindowTitle(QStringLiteral("CHỨNG TỪ KHÁC"));
        FFirstCaption = windowTitle();
        SetupEditors();
        Transaction()->CardDetails = CardDetails();
        grdTK->SetOrderColumn(gjLine);
        // The account is the key of a row: totals, checks and saving all treat a row with a blank
        // account cell as empty, whatever its other cells hold.
        grdTK->SetKeyColumn(gjAccount);
        grdTK->SetBeginColumn(gjAccount);
        grdTK->SetEndColumn(gjExpenseObject);
        SetUpLineGridColumns(grdTK, {gjDebit, gjCredit}, {gjLine}, gjName);
        connect(edtRATE, &QLineEdit::editingFinished, this, [this] { edtRATEExit(); });
        PostedDateFollowsBillDate(dedBILLDATE, dedPOSTEDDATE);
        SetMoneyTotalsPrecision({edtDebit, edtCredit, edtTotal});
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
    return true;
}

void TfrmGeneralJournal::SetupEditors()
{
    TQorConnection *cnn = Connection();
    const auto setup = [cnn](TQorSQLLookup &lookup, TQorCardType type, const QString &sql, int display) {
        SetUpMoneyVoucherLookup(lookup, cnn, type, sql, display);
    };
    setup(*ebtCURRENCY_ID->SQLLookup(), ctCurrency,
          QStringLiteral("select ID,NAME,CODE,RATE,`DEC`,0 AS `BALANCE` from `tblcurrency`"), 2);
    ebtCURRENCY_ID->SetAllowEmpty(false);
    // Finding a currency overwrites the rate box with the catalog's rate, also when code sets the
    // currency by ID. Whoever needs another rate must therefore set it after the currency. Nothing
    // is changed when the currency is not found or cannot be read.
    ebtCURRENCY_ID->OnFound = [this](QObject *, bool AFound) {
        if (AFound && ReadVoucherCurrency(*Connection(), ebtCURRENCY_ID->SQLLookup()->ID(), FCurrInfo))
            edtRATE->setText(VoucherRateText(FCurrInfo.RATE));
    };
    SetUpVoucherStatus(cbInvoiceStatus, cnn);
    // The box is shown only when the session uses approval and enabled only for those who may
    // approve. Hidden or disabled, it still holds the status that StatusToSave reads, so it has to
    // be filled in either case.
    cbInvoiceStatus->setEnabled(CanApprove(CardDetails()));
    cbInvoiceStatus->setVisible(SessionFlag(lrApproveTrans));

    const auto link = [this, &setup](TQorEditBtnEditLink *&ALink, TQorCardType AType, const QString &ASql, int ADisplay) {
        ALink = new TQorEditBtnEditLink(this);
        setup(*ALink->SQLLookup(), AType, ASql, ADisplay);
    };
    link(edlDEBIT, ctAccount, VoucherAccountsSql(), 1);
    edlDEBIT->SQLLookup()->CodeFieldIndex = 1;
    link(edlTAX, ctTax, QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from `tbltax` order by 2"), 2);
    link(edlOBJECT, ctCustomer, VoucherObjectSql(ctCustomer), 2);
    link(edlJOB, ctJob, QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from `tbljob` order by 2"), 2);
    link(edlExpenseObject, ctInventory, QStringLiteral("select ID,CODE, NAME,0 AS `BALANCE` from `tblinventory` order by 2"), 1);
    // This query lists ID, CODE, NAME, with the code ahead of the name, unlike the tax and job
    // queries above. Counted from 0, the code is field 1.
    edlExpenseObject->SQLLookup()->CodeFieldIndex = 1;
    edlInvoiceDate = new TQorDateEditLink(this);
    const QHash<int, grid::EditLink *> links{{gjAccount, edlDEBIT}, {gjTax, edlTAX}, {gjObject, edlOBJECT},
                                             {gjJob, edlJOB}, {gjExpenseObject, edlExpenseObject},
                                             {gjInvoiceDate, edlInvoiceDate}};
    // Columns without an entry in the map, such as the description and the two amounts, get a null
    // link and keep the editor type the grid proposes. A new lookup column needs its link added to
    // the map.
    grdTK->OnGetEditorType = [this, links](int ACol, int, grid::EditorType &AEditor) {
        if (grid::EditLink *editor = links.value(ACol)) {
            AEditor = grid::EditorType::Custom;
            grdTK->SetEditLink(editor);
        }
    };
}

// Forces the job column open when the session requires a job on lines, whatever the stored layout
// says. It has to run after DoGetWidthColumns, which could otherwise hide the column again;
// DoLoadData keeps that order on both of its paths. The width of 70 is given only to a column that
// is hidden or has no width, so a width the user chose is kept.
void TfrmGeneralJournal::ApplyJobColumn()
{
    if (!SessionFlag(lrRequestJob))
        return;
    if (grdTK->columnWidth(gjJob) <= 0 || grdTK->isColumnHidden(gjJob)) {
        grdTK->setColumnHidden(gjJob, false);
        grdTK->SetColWidths(gjJob, 70);
    }
    // The grid and the form each keep their own record of disabled columns, so the job column is
    // cleared in both.
    grdTK->FDisableCols.reset(gjJob);
    DisableColumns[gjJob] = false;
}

// ------------------------------------------------------------------------------------------------
// Lines

TQorDecimal TfrmGeneralJournal::Amount(int ACol, int ARow) const
{
    return CellAmount(grdTK, ACol, ARow);
}

int TfrmGeneralJournal::CardID(int ACol, int ARow) const
{
    return CellCardID(grdTK, ACol, ARow);
}

// The stored identity of a row, kept on its account cell. It is null until an account has been
// chosen or loaded there, so callers have to test it before use.
TQorItemInfo *TfrmGeneralJournal::LineInfo(int ARow) const
{
    return grdTK->CellData<TQorItemInfo>(gjAccount, ARow);
}

// A DetailID of -1 marks a line the user does not own: CellEditable locks it, and WriteLines
// neither stores nor numbers it. Its amounts still count in Totals and in the header's debit
// total.
bool TfrmGeneralJournal::IsComputedLine(int ARow) const
{
    const TQorItemInfo *info = LineInfo(ARow);
    return info && info->DetailID == -1;
}

// Decides which cells of a row are open. Without an account only the account cell is, so a row
// cannot gain amounts before it has a key. After that an amount on one side closes the other: with
// 500 in the debit cell, the credit cell stays shut until the debit is cleared. This keeps a row
// one-sided, as WriteLines stores it.
bool TfrmGeneralJournal::CellEditable(int ACol, int ARow) const
{
    const TQorCardDetails *key = grdTK->GetCellCardDetails(gjAccount, ARow);
    if (grdTK->Cells(gjAccount, ARow).trimmed().isEmpty() || !key || key->ID == 0)
        return ACol == gjAccount;
    if (IsComputedLine(ARow))
        return false;
    if (LineInfo(ARow)) {
        if (ACol == gjDebit)
            return Amount(gjCredit, ARow).IsZero();
        if (ACol == gjCredit)
            return Amount(gjDebit, ARow).IsZero();
    }
    return true;
}

void TfrmGeneralJournal::Totals(TQorDecimal &ADebit, TQorDecimal &ACredit) const
{
    // Both results start from zero here, so the caller's earlier values do not matter. The sums
    // are in the voucher's currency, not the book's.
    ADebit = ACredit = TQorDecimal();
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (grdTK->Cells(gjAccount, row).trimmed().isEmpty())
            continue;
        ADebit += Amount(gjDebit, row);
        ACredit += Amount(gjCredit, row);
    }
}

void TfrmGeneralJournal::DoUpdateTotal()
{
    // While lines are loading, each filled cell would sum the whole grid again. LoadGridData calls
    // this once at the end, after it has cleared the flag.
    if (FIsLoadData)
        return;
    TQorDecimal debit;
    TQorDecimal credit;
    Totals(debit, credit);
    const TQorDecimal difference = debit - credit;
    edtDebit->SetFloatValue(debit.ToDouble());
    edtCredit->SetFloatValue(credit.ToDouble());
    edtTotal->SetFloatValue(difference.ToDouble());
    // The sign shows which side is heavier: debits of 500 against credits of 300 give 200, and 300
    // against 500 gives -200. The test for zero is made on the decimals, before any conversion to
    // double could blur it.
    edtTotal->SetLabelCaption(difference.IsZero() ? QStringLiteral("Cân đối:") : QStringLiteral("Lệch:"));
}

// Reacts to a finished cell in three steps. A new account first sets up the row: its description,
// its identity, typed lookup cells and, on a new voucher, values from the row above. Then an empty
// row may receive the amount that balances the voucher. Last, the cursor moves to where typing
// should go on. The balancing needs the account in place first, since rows without one do not
// count.
void TfrmGeneralJournal::grdTKEditCellDone(int ACol, int ARow)
{
    if (IsLoading || FIsLoadData || IsDestroying() || !FEnableEvent || !grdTK->IsDataRow(ARow) ||
        !grdTK->GetCellCardDetails(gjAccount, ARow))
        return;
    grdTK->SetIsDirty(true);
    try {
        // The cells set below would otherwise come back into this handler, whose guard tests
        // FEnableEvent. The object is scoped to the try block, so events are restored before the
        // totals are refreshed, also after an exception.
        TQorEventsOff off(FEnableEvent);
        int amountColumn = gjDebit;
        const qint64 account = CardID(gjAccount, ARow);
        if (ACol == gjAccount) {
            grdTK->SetCells(gjName, ARow, grdTK->GetCellCardDetails(gjAccount, ARow)->NAME);
            TQorItemInfo *info = LineInfo(ARow);
            if (!info)
                info = grdTK->SetCellData<TQorItemInfo>(gjAccount, ARow);
            info->ItemID = int(account);
            TQorAccountInfo accountInfo;
            GetAccountInfo(*Connection(), int(account), accountInfo);
            // The account's category tells which kind of partner the object column should offer. A
            // category that maps to no kind falls back to customers.
            TQorCardType kind = AccountCatToCardType(accountInfo.ACCOUNTCAT_ID);
            if (kind == ctUnknown)
                kind = ctCustomer;
            // The side the account normally increases on. It only steers the cursor further down;
            // the user may still enter the amount on the other side.
            amountColumn = accountInfo.ACCOUNTRULE_ID == acrDebit ? gjDebit : gjCredit;
            // A line whose account changes is a new row; the old one goes on saving.
            if (IsEdit())
                info->DetailID = info->OldItemID == info->ItemID ? info->OldDetailID : 0;
            for (const auto &[column, type] : {std::pair{int(gjTax), ctTax}, std::pair{int(gjJob), ctJob},
                                               std::pair{int(gjObject), kind}, std::pair{int(gjExpenseObject), ctInventory}}) {
                // A cell that already has card details keeps them, so an object, tax or job chosen
                // earlier survives a change of account.
                if (grdTK->GetCellCardDetails(column, ARow))
                    continue;
                TQorCardDetails empty;
                empty.CardType = type;
                empty.TABLENAME = CardTableNames[type].toString();
                grdTK->SetCellCardDetails(column, ARow, empty);
            }
            const int above = ARow - 1;
            // Only a new voucher copies from the row above, so that editing a saved one does not
            // fill cells the user left blank. The object is copied only between rows on the same
            // account, because its kind depends on the account; the job and expense object are
            // copied whatever the account is.
            if (!IsEdit() && ARow > grdTK->FixedRows()) {
                if (CardID(gjObject, above) > 0 && CardID(gjAccount, above) == account) {
                    const TQorCardType objectKind = grdTK->GetCellCardDetails(gjObject, above)->CardType;
                    TQorSQLLookup &objects = *edlOBJECT->SQLLookup();
                    // One lookup serves the object column of all rows and finds an ID in the table
                    // it is currently set to. Without the switch, supplier 7 from the row above
                    // would be looked up among the customers if the last row used was a
                    // customer's.
                    if (objects.CardType() != objectKind) {
                        objects.SetCardType(objectKind);
                        objects.SetSQL(VoucherObjectSql(objectKind));
                    }
                    grdTK->SetCellCardDetailsID(gjObject, ARow, edlOBJECT, CardID(gjObject, above));
                }
                if (CardID(gjJob, above) > 0)
                    grdTK->SetCellCardDetailsID(gjJob, ARow, edlJOB, CardID(gjJob, above));
                if (CardID(gjExpenseObject, above) > 0)
                    grdTK->SetCellCardDetailsID(gjExpenseObject, ARow, edlExpenseObject, CardID(gjExpenseObject, above));
            }
        }
        // A new line balances the voucher: the difference so far goes to its other side.
        TQorDecimal difference;
        // This row is left out, so the result is what it would have to offset: other rows with 500
        // debit and 200 credit leave 300.
        for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row)
            if (row != ARow && !grdTK->Cells(gjAccount, row).trimmed().isEmpty())
                difference += Amount(gjDebit, row) - Amount(gjCredit, row);
        const bool empty = Amount(gjDebit, ARow).IsZero() && Amount(gjCredit, ARow).IsZero();
        // Only a row with no amount on either side is filled, so a typed amount is not replaced. A
        // difference of 300 goes to the credit cell, and one of -300 puts 300 in the debit cell.
        // Clearing the amount of a row has the same effect as leaving it empty, and the balancing
        // figure comes back.
        if (BalancesNewLine() && (ACol == gjAccount || ACol == gjDebit || ACol == gjCredit) && empty && !difference.IsZero()) {
            if (difference > TQorDecimal())
                grdTK->SetDecimals(gjCredit, ARow, difference);
            else
                grdTK->SetDecimals(gjDebit, ARow, -difference);
        }
        if (ACol == gjAccount) {
            const bool hasAmount = !Amount(gjDebit, ARow).IsZero() || !Amount(gjCredit, ARow).IsZero();
            // When balancing is on and the row has its amount, the amount cells are passed over
            // and typing goes on at the tax. Otherwise the cursor stops at the account's normal
            // side.
            grdTK->GotoCell(hasAmount && BalancesNewLine() ? int(gjTax) : amountColumn, ARow);
        }
        // Without balancing, a line whose object is chosen while the voucher balances leads on to
        // the next line.
        if (!BalancesNewLine() && ACol == gjObject && difference.IsZero() &&
            (Amount(gjDebit, ARow) - Amount(gjCredit, ARow)).IsZero()) {
            // A row is added only when this is the last one, so going back to an earlier line does
            // not lengthen the grid.
            if (ARow >= grdTK->LastDataRow())
                grdTK->SetRowCount(grdTK->RowCount() + 1);
            if (!grdTK->Cells(gjName, grdTK->FixedRows()).isEmpty())
                grdTK->GotoCell(gjAccount, ARow + 1);
        }
    } catch (const std::exception &) {
        // The grid keeps what it had.
    }
    // Stands after the catch so that the totals match the cells even when a step above failed
    // halfway.
    DoUpdateTotal();
}

// Fills the grid from the stored lines in the order of LINE. Leading lines come first, then each
// row is read by ReadGeneralJournalLine and shown with its identity, converted amounts and lookup
// cells.
void TfrmGeneralJournal::LoadGridData()
{
    ClearVoucherLines(grdTK, FEnableEvent);
    FIsLoadData = true;
    FListOriginalRecords.clear();
    int row = grdTK->FixedRows();
    int n = 0;
    try {
        // The count moves both the row and the number on: with 2 leading lines, the first stored
        // line is shown as number 3, two rows below the top.
        n = LoadLeadingLines();
        row += n;
        // The account table is joined twice, under its own name for the credit side and as
        // tblaccount_2 for the debit side. OBJECT_ID is joined to customers, suppliers and
        // employees alike, since the ID alone does not say which table it belongs to. The joined
        // names have aliases, which leaves NAME and CODE to the line itself. Outer joins keep a
        // line that has no tax, job or object.
        const QString sql =
            QStringLiteral(
                "SELECT %1.*, %2.NAME AS NACC, %2.CODE AS CACC, %3.NAME AS NTAX, %3.CODE AS CTAX, %4.NAME AS NJOB, %4.CODE AS "
                "CJOB, %5.NAME AS NINV, %5.CODE AS CINV, %6.NAME AS NCUS, %6.CODE AS CCUS, %7.NAME AS NDEB, %7.CODE AS CDEB, "
                "%8.NAME AS NEMP, %8.CODE AS CEMP, %9.NAME AS NSUP, %9.CODE AS CSUP, %10.NAME AS NEPL, %10.CODE AS CEPL FROM %1 "
                "LEFT OUTER JOIN %2 ON %1.CREDITACCOUNT_ID = %2.ID LEFT OUTER JOIN %3 ON %1.TAX_ID = %3.ID LEFT OUTER JOIN %4 "
                "ON %1.JOB_ID = %4.ID LEFT OUTER JOIN %5 ON %1.EXPENSESOBJECT_ID = %5.ID LEFT OUTER JOIN %6 ON %1.OBJECT_ID = "
                "%6.ID LEFT OUTER JOIN %2 %7 ON %1.DEBITACCOUNT_ID = %7.ID LEFT OUTER JOIN %8 ON %1.EMPLOYEE_ID = %8.ID LEFT "
                "OUTER JOIN %9 ON %1.OBJECT_ID = %9.ID LEFT OUTER JOIN %8 %10 ON %1.OBJECT_ID = %10.ID WHERE "
                "%1.INVOICEHEADER_ID = ")
                .arg(QStringLiteral("tbljournaldetails"), QStringLiteral("tblaccount"), QStringLiteral("tbltax"),
                     QStringLiteral("tbljob"), QStringLiteral("tblinventory"), QStringLiteral("tblcustomer"),
                     QStringLiteral("tblaccount_2"), QStringLiteral("tblemployee"), QStringLiteral("tblsupplier"))
                .arg(QStringLiteral("tblemployee_2")) +
            QString::number(GetCardID()) + QStringLiteral(" ORDER BY tbljournaldetails.LINE");
        const auto rows = ExecuteOrRaise(*Connection(), sql);
        // The divisor for every amount below: 2,500,000 stored at a rate of 25,000 is shown as
        // 100.
        const TQorDecimal rate = BookRate();
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const std::optional<TQorGeneralJournal> line = ReadGeneralJournalLine(*rows);
            if (!line)
                continue;
            // The copy holds the amounts as stored, before they are divided by the rate.
            FListOriginalRecords.push_back(*line);
            const auto text = [&rows](const char *AName) { return rows->FieldByName(QString::fromLatin1(AName)).AsString(); };
            const auto integer = [&rows](const char *AName) { return rows->FieldByName(QString::fromLatin1(AName)).AsInteger(); };
            if (row > grdTK->LastDataRow())
                grdTK->SetRowCount(grdTK->RowCount() + 1);
            grdTK->SetCells(gjLine, row, QString::number(++n));
            grdTK->SetCellCardDetails(gjAccount, row, FoundCard(ctAccount, line->AccountID, line->CODE, line->NAME));
            grdTK->SetCells(gjAccount, row, line->CODE);
            TQorItemInfo info;
            // The Old values keep what is in the database while the others follow the user's
            // edits. Comparing them is how the cell handler recognises a changed account.
            info.DetailID = info.OldDetailID = line->DetailID;
            info.ItemID = info.OldItemID = line->AccountID;
            grdTK->SetCellData<TQorItemInfo>(gjAccount, row, info);
            grdTK->SetCells(gjName, row, text("NAME"));
            // Stored in book currency; shown in the voucher's.
            if (!line->DebitAmount.IsZero())
                grdTK->SetDecimals(gjDebit, row, TQorDecimal::Div(line->DebitAmount, rate));
            if (!line->CreditAmount.IsZero())
                grdTK->SetDecimals(gjCredit, row, TQorDecimal::Div(line->CreditAmount, rate));
            grdTK->SetCellCardDetails(gjTax, row, FoundCard(ctTax, integer("TAX_ID"), text("CTAX"), text("NTAX")));
            grdTK->SetCells(gjTax, row, text("CTAX"));
            const int type = integer("OBJECTTYPE_ID");
            // Picks which of the three object joins to believe: type 2 reads CSUP and NSUP, even
            // if a customer with the same ID was joined too. A type outside 1 to 3 leaves the code
            // and name blank.
            const char *prefix = type == 1 ? "CUS" : type == 2 ? "SUP" : type == 3 ? "EPL" : nullptr;
            const QString objectCode = prefix ? text((QByteArray("C") + prefix).constData()) : QString();
            grdTK->SetCellCardDetails(gjObject, row,
                                      FoundCard(ObjectTypeToCardType(static_cast<TQorObjectType>(type)), integer("OBJECT_ID"),
                                                objectCode, prefix ? text((QByteArray("N") + prefix).constData()) : QString()));
            grdTK->SetCells(gjObject, row, objectCode);
            grdTK->SetCellCardDetails(gjJob, row, FoundCard(ctJob, integer("JOB_ID"), text("CJOB"), text("NJOB")));
            grdTK->SetCells(gjJob, row, text("CJOB"));
            grdTK->SetCellCardDetails(gjExpenseObject, row,
                                      FoundCard(ctInventory, integer("EXPENSESOBJECT_ID"), text("CINV"), text("NINV")));
            grdTK->SetCells(gjExpenseObject, row, text("CINV"));
            grdTK->SetCells(gjInvoiceCode, row, text("CODE"));
            grdTK->SetCells(gjSymbol, row, text("SYMBOL"));
            const QDateTime date = rows->FieldByName(QStringLiteral("BILLDATE")).AsDateTime();
            if (date.isValid())
                grdTK->SetCells(gjInvoiceDate, row, CellDateText(date.date()));
            grdTK->SetCells(gjGoods, row, text("NAME2"));
            grdTK->SetCells(gjNote, row, text("NOTEITEM"));
            ++row;
        }
    } catch (...) {
        // Without this reset a failed load would leave the form ignoring edits and never
        // refreshing its totals.
        FIsLoadData = false;
        throw;
    }
    // The cursor moves while FIsLoadData is still set, so an edit event raised by the move is
    // ignored.
    grdTK->GotoCell(gjAccount, grdTK->FixedRows());
    FIsLoadData = false;
    // Leaves an empty row below the last line for the next entry.
    if (row > grdTK->LastDataRow())
        grdTK->SetRowCount(grdTK->RowCount() + 1);
    DoUpdateTotal();
    // Comes last because filling the cells may have marked the grid as changed. DoRecordData
    // writes lines only from a dirty grid, so an opened voucher saved without touching its lines
    // leaves them alone.
    grdTK->SetIsDirty(false);
}

// ------------------------------------------------------------------------------------------------
// Emptying, loading, checking and saving

void TfrmGeneralJournal::DoClear()
{
    try {
        memNAME->clear();
        edtCODE->clear();
        ClearVoucherLines(grdTK, FEnableEvent);
        edtTotal->clear();
        edtDebit->clear();
        edtCredit->clear();
        // A new voucher gets the marker that asks for a number to be drawn when it is saved. When
        // a stored voucher is being edited the box stays empty until its own number is loaded.
        if (!IsEdit())
            edtCODE->setText(QStringLiteral("#AutoCode"));
        memNAME->setPlainText(FsName);
        GotoFirstVoucherLine(grdTK, gjAccount);
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
}

// Fills the header of a new voucher from the values remembered in the settings file. Without a
// file the texts are empty and the dates start from today; either way a date passes through
// NewVoucherDate before it is shown.
void TfrmGeneralJournal::DoLoadInvoiceInfo()
{
    const auto text = [this](const char *AKey) {
        return InfoFile ? InfoFile->ReadString(ssThisInvoice, QString::fromLatin1(AKey), QString()) : QString();
    };
    const auto date = [this](const char *AKey) {
        return NewVoucherDate(InfoFile ? InfoFile->ReadDateTime(ssThisInvoice, QString::fromLatin1(AKey), QDateTime(QDate::currentDate(), QTime(0, 0))).date()
                                       : QDate::currentDate());
    };
    edtCODEDOC->setText(text("CODEDOC"));
    edtSYMBOL->setText(text("SYMBOL"));
    dedBILLDATE->SetValue(date("BILLDATE"));
    dedPOSTEDDATE->SetValue(date("POSTEDDATE"));
    LoadMoneyVoucherSettings(InfoFile.get(), ssThisInvoice, {nullptr, nullptr, nullptr, ebtCURRENCY_ID, nullptr, nullptr});
    grdTK->GotoCell(gjAccount, grdTK->FixedRows());
}

void TfrmGeneralJournal::DoSaveInvoiceInfo()
{
    if (!InfoFile)
        return;
    InfoFile->WriteString(ssThisInvoice, QStringLiteral("CODEDOC"), edtCODEDOC->text());
    InfoFile->WriteString(ssThisInvoice, QStringLiteral("SYMBOL"), edtSYMBOL->text());
    InfoFile->WriteDateTime(ssThisInvoice, QStringLiteral("POSTEDDATE"), QDateTime(dedPOSTEDDATE->Value(), QTime(0, 0)));
    // The bill date and the currency are left to the shared helper; the fields passed as null are
    // those this form has no control for.
    SaveMoneyVoucherSettings(InfoFile.get(), ssThisInvoice, {nullptr, dedBILLDATE, nullptr, ebtCURRENCY_ID, nullptr, nullptr});
}

bool TfrmGeneralJournal::DoLoadData()
{
    try {
        OpenVoucherSettingsFile(InfoFile);
        // Anything but an existing voucher with a header row takes the path for a new one, which
        // returns false to say that nothing was loaded. An edit whose row has vanished ends up
        // here as well.
        if (!IsEdit() || GetCardID() <= 0 || !RowData() || RowData()->IsEmpty()) {
            DoLoadInvoiceInfo();
            // A new voucher starts in the book currency, which replaces the currency remembered in
            // the settings.
            ebtCURRENCY_ID->SQLLookup()->SetID(SessionInfo[lrCurrencyID].toLongLong());
            DoGetWidthColumns(grdTK, 4);
            ApplyJobColumn();
            return false;
        }
        dac::DataSet &row = *RowData();
        const auto text = [&row](const char *AName) { return row.FieldByName(QString::fromLatin1(AName)).AsString(); };
        const auto date = [&row](const char *AName) {
            const QDateTime value = row.FieldByName(QString::fromLatin1(AName)).AsDateTime();
            return value.isValid() ? value.date() : QDate();
        };
        TransTypeID = row.FieldByName(QStringLiteral("TRANSTYPE_ID")).AsInteger();
        DoGetWidthColumns(grdTK, 4);
        ApplyJobColumn();
        memNAME->setPlainText(text("NAME"));
        edtCODE->setText(text("CODE"));
        edtCODEDOC->setText(text("CODEDOC"));
        edtSYMBOL->setText(text("SYMBOL"));
        dedBILLDATE->SetValue(date("BILLDATE"));
        dedPOSTEDDATE->SetValue(date("POSTEDDATE"));
        // Has to come before the rate: finding the currency puts the catalog's rate in the box,
        // and the lines below replace it with the stored one.
        ebtCURRENCY_ID->SQLLookup()->SetID(row.FieldByName(QStringLiteral("CURRENCY_ID")).AsInteger());
        // The stored rate wins over the catalog's.
        FCurrInfo.RATE = TypedRate(TQorDecimal::FromVariant(row.FieldByName(QStringLiteral("RATE")).Value()).ToString());
        edtRATE->setText(VoucherRateText(FCurrInfo.RATE));
        FIsInactive = row.FieldByName(QStringLiteral("INACTIVE")).AsInteger() != 0;
        cbInvoiceStatus->SQLLookup()->SetID(row.FieldByName(QStringLiteral("STATUS_ID")).AsInteger());
        LoadGridData();
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
    return true;
}

bool TfrmGeneralJournal::DoRecordData()
{
    TQorConnection &cnn = *Connection();
    // The steps of one save, any of which stops it by returning false. The rate is taken over
    // first because leaving the box is not certain when a save begins. The number is drawn next,
    // since HeaderAssignments writes InvoiceCODE, and the header goes before the lines, as it
    // yields the ID they refer to.
    const auto write = [&](TVoucherRecord &ARecord) {
        // The rate as typed is the one of the header and of every line.
        if (!edtRATEExit())
            return false;
        InvoiceCODE = DrawVoucherNumber(*this, edtCODE->text());
        TQorDecimal debit;
        for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row)
            if (!grdTK->Cells(gjAccount, row).trimmed().isEmpty())
                debit += Amount(gjDebit, row);
        const QStringList set = HeaderAssignments(debit);
        if (!WriteMoneyVoucherHeader(set, ARecord, [this] { DoSaveInvoiceInfo(); }))
            return false;
        if (grdTK->isEnabled() && grdTK->IsDirty()) {
            if (!WriteLines(ARecord.ID, ARecord.Stored))
                return false;
            if (PrintsOnSaving())
                TakeCopiesOnSaving(ARecord.Stored);
        }
        return true;
    };
    return RecordVoucher(*this, FPrintAfterCommit, FStatusOnlyShown, write, [&](const TVoucherRecord &ARecord) {
        const bool changed = SetTransStatus(cnn, CardDetails(), int(ARecord.ID), StatusToSave(), true);
        // Cleared here and not in the write step, so that a save which stops halfway leaves the
        // grid dirty and the next attempt writes the lines again.
        grdTK->SetIsDirty(false);
        return changed;
    });
}

QStringList TfrmGeneralJournal::HeaderAssignments(const TQorDecimal &ADebit)
{
    const auto when = [](TQorDateEdit *AEdit) { return DateToSqlStr(QDateTime(AEdit->Value(), QTime(0, 0)), true); };
    // ITEMSAMOUNT and the lines are in different currencies: a debit of 100 at a rate of 25,000
    // stores 100 here and 2,500,000 on the line. RATE comes from FCurrInfo and not from the box,
    // so edtRATEExit must have run before.
    return {QStringLiteral("CODEDOC = ") + quoted(edtCODEDOC->text()),
            QStringLiteral("SYMBOL = ") + quoted(edtSYMBOL->text()),
            QStringLiteral("CODE = ") + quoted(InvoiceCODE),
            QStringLiteral("BILLDATE = ") + when(dedBILLDATE),
            QStringLiteral("POSTEDDATE = ") + when(dedPOSTEDDATE),
            QStringLiteral("TRANSTYPE_ID = ") + id(TransTypeID),
            QStringLiteral("NAME = ") + quoted(memNAME->toPlainText()),
            QStringLiteral("CURRENCY_ID = ") + id(ebtCURRENCY_ID->SQLLookup()->ID()),
            QStringLiteral("RATE = ") + FCurrInfo.RATE.ToString(),
            QStringLiteral("SCREENTYPE_ID = 7"),
            // The debit total as typed: journal totals keep the voucher's currency.
            QStringLiteral("ITEMSAMOUNT = ") + ADebit.ToString()};
}

// The number, symbol and goods are trimmed, while the note is stored as typed.
QStringList TfrmGeneralJournal::LineExtras(int ARow)
{
    return {QStringLiteral("CODE = ") + quoted(grdTK->Cells(gjInvoiceCode, ARow).trimmed()),
            QStringLiteral("SYMBOL = ") + quoted(grdTK->Cells(gjSymbol, ARow).trimmed()),
            QStringLiteral("NAME2 = ") + quoted(grdTK->Cells(gjGoods, ARow).trimmed()),
            QStringLiteral("BILLDATE = ") + DateToSqlStr(QDateTime(dedBILLDATE->Value(), QTime(0, 0)), true),
            QStringLiteral("NOTEITEM = ") + StrToSqlStr(grdTK->Cells(gjNote, ARow), true)};
}

int TfrmGeneralJournal::StatusToSave()
{
    return int(cbInvoiceStatus->SQLLookup()->ID());
}

// Brings the stored lines in step with the grid: lines no longer there are deleted, those still
// there are updated, and the rest are inserted. By the time it returns false, the deletes and the
// rows before the faulty one have already run, so the caller has to roll them back.
bool TfrmGeneralJournal::WriteLines(qint64 AID, bool AStored)
{
    TQorConnection &cnn = *Connection();
    QStringList accounts;
    QStringList lineIDs;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (CardID(gjAccount, row) <= 0 || IsComputedLine(row))
            continue;
        accounts << QString::number(CardID(gjAccount, row));
        // A new line contributes 0, which matches no stored ID. It keeps the list filled without
        // protecting any line from the delete.
        lineIDs << QString::number(LineInfo(row) ? LineInfo(row)->DetailID : 0);
    }
    QSet<int> storedLines;
    // NOT IN needs at least one value, so a grid without accounts is handled apart: all lines of
    // the voucher go.
    if (AStored && accounts.isEmpty()) {
        cnn.ExecuteDirect(QStringLiteral("DELETE FROM `%1` WHERE INVOICEHEADER_ID=%2").arg(kLines).arg(AID));
    } else if (AStored) {
        const QString a = SqlIdList(accounts.join(u','));
        // A line written here has one account and NULL for the other, and NULL NOT IN (...) is not
        // true, so for such lines the list of IDs decides: with 90, 91 and 92 stored and 90 and 92
        // in the grid, 91 is deleted. A row whose account was changed carries 0, so its old line
        // goes too.
        cnn.ExecuteDirect(QStringLiteral("DELETE FROM `%1` WHERE (INVOICEHEADER_ID=%2) AND ((DEBITACCOUNT_ID NOT IN (%3) AND "
                                         "CREDITACCOUNT_ID NOT IN (%3)) OR ID NOT IN (%4))")
                              .arg(kLines)
                              .arg(AID)
                              .arg(a, SqlIdList(lineIDs.join(u','))));
        const auto rows = ExecuteOrRaise(cnn, QStringLiteral("select * from `%1` where INVOICEHEADER_ID=%2 AND (DEBITACCOUNT_ID "
                                                             "IN (%3) OR CREDITACCOUNT_ID IN (%3))")
                                                  .arg(kLines)
                                                  .arg(AID)
                                                  .arg(a));
        // Read after the delete, so the set holds just the lines that can still be updated.
        for (rows->First(); !rows->Eof(); rows->Next())
            storedLines.insert(rows->FieldByName(QStringLiteral("ID")).AsInteger());
    }
    // Lines are numbered afresh from 1 on each save, without gaps for blank or computed rows.
    // LoadGridData sorts by this number, so the order in the grid is the order that comes back.
    int line = 0;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        const QString key = grdTK->Cells(gjAccount, row).trimmed();
        if (key.isEmpty())
            continue;
        const TQorItemInfo *info = LineInfo(row);
        // The account cell has text, but no account was ever resolved for it, so there is nothing
        // to post to. The message names the text, which lets the user find the row.
        if (!info) {
            MsgBox(QStringLiteral("Lỗi tại mã tài khoản \"%1\". Bạn hãy kiểm tra lại.").arg(key), kError);
            return false;
        }
        if (info->DetailID == -1)
            continue;
        ++line;
        // A DetailID of 0, or one that is no longer stored, means an insert. For a voucher just
        // created the set is empty and all its rows are inserted.
        const bool update = storedLines.contains(info->DetailID);
        const qint64 account = CardID(gjAccount, row);
        QStringList set{QStringLiteral("LINE = ") + QString::number(line)};
        TQorDecimal amount;
        if (!Amount(gjDebit, row).IsZero()) {
            // The other account is set to NULL explicitly. On an update it would otherwise keep
            // its old value when an amount has moved from one side to the other, and the line
            // would name both accounts.
            set << QStringLiteral("DEBITACCOUNT_ID = ") + id(account) << QStringLiteral("CREDITACCOUNT_ID = NULL");
            amount = Amount(gjDebit, row);
        } else if (!Amount(gjCredit, row).IsZero()) {
            set << QStringLiteral("DEBITACCOUNT_ID = NULL") << QStringLiteral("CREDITACCOUNT_ID = ") + id(account);
            amount = Amount(gjCredit, row);
        }
        // Converts to the book currency with the rate the header was given: 40 at 25,000 is stored
        // as 1,000,000. The product is not rounded here, and the same figure goes into all three
        // amount columns.
        const QString money = TQorDecimal::Mul(amount, FCurrInfo.RATE).ToString();
        const TQorCardDetails *object = grdTK->GetCellCardDetails(gjObject, row);
        // The kind comes from the object's own card, not from the account. It is stored as
        // OBJECTTYPE_ID beside OBJECT_ID, and without it a later load could not tell a customer
        // from a supplier with the same ID.
        const TQorCardType objectKind = object ? object->CardType : ctUnknown;
        set << QStringLiteral("NAME = ") + quoted(grdTK->Cells(gjName, row).trimmed()) << QStringLiteral("ITEMSAMOUNT = ") + money
            << QStringLiteral("AMOUNT = ") + money << QStringLiteral("AMOUNT2 = ") + money
            << QStringLiteral("TAX_ID = ") + id(CardID(gjTax, row)) << QStringLiteral("OBJECT_ID = ") + id(CardID(gjObject, row))
            << QStringLiteral("OBJECTTYPE_ID = ") + QString::number(int(CardTypeToObjectType(objectKind)));
        if (objectKind == ctEmployee)
            set << QStringLiteral("EMPLOYEE_ID = ") + id(CardID(gjObject, row));
        set << QStringLiteral("JOB_ID = ") + id(CardID(gjJob, row))
            << QStringLiteral("EXPENSESOBJECT_ID = ") + id(CardID(gjExpenseObject, row)) << LineExtras(row)
            << QStringLiteral("INVOICEHEADER_ID = ") + id(AID);
        QString sql = VoucherRowSql(kLines, update, set);
        // Without this condition an update would overwrite every line in the table. The header ID
        // is tested beside the line's own, so only a line of this voucher can be hit.
        if (update)
            sql += QStringLiteral("\r\nWHERE INVOICEHEADER_ID=%1 AND ID=%2").arg(AID).arg(info->DetailID);
        // Called once the statement is complete, its WHERE clause included, and before it runs.
        DoChangeDetailSQL(int(AID), row, sql);
        cnn.ExecuteDirect(sql);
    }
    return true;
}

