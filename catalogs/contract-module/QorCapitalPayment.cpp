// The capital payment voucher's form, its set-up, loading and saving.
#include "catalogs/contract-module/QorCapitalPayment.h"

#include "controls/QorComboBox.h"
#include "catalogs/vouchers/QorVoucherSqlValues.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorSQLLookup.h"
#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "db/QorRecordGuards.h"
#include "framework/QorCoreCardList.h"
#include "framework/QorCustomCardListForm.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorInvoiceButtons.h"
#include "framework/QorTransaction.h"
#include "shell/QorListLaunchers.h"
#include "shell/QorSessionInfo.h"
#include "util/QorDecimal.h"
#include "util/QorMoneyFormat.h"
#include "util/SqlGuards.h"

#include <QApplication>
#include <QGroupBox>

namespace {

// DoRecordData uses this name to delete, insert and sum the lines. The queries in
// QorCapitalPaymentLines.cpp spell the same table name out, so a rename has to reach them too.
const QString kLinesTable = QStringLiteral("tblcapitalpaymentdetails");
// BuildGrid adds one row for the titles, so the grid starts with nine rows. LoadPaymentLines
// enlarges it when a stored voucher has more lines than fit.
constexpr int kPaymentDesignedRows = 8;

// The titles are UTF-16 literals, so they are converted with QString::fromUtf16; reading them as
// Latin-1 would lose the Vietnamese letters.
struct TColumnTitle
{
    const char16_t *Title;
    int Width;
};
// BuildGrid indexes this array by column number, so the entries must stand in the order of
// TCapitalPaymentColumn, and a new column needs its entry at the matching position. The widths add
// up to 960 (40 + 320 + 5 times 120), which fits the grid's width of 970.
const TColumnTitle kColumns[cpColumnCount] = {
    {u"STT", 40},           {u"CHI PHÍ", 320},        {u"GIÁ TRỊ HĐ", 120},   {u"LK VỐN ĐÃ TT", 120},
    {u"TRẢ ĐV T.HƯỞNG", 120}, {u"THU HỒI T.ỨNG", 120}, {u"THANH TOÁN", 120}};

// A number for SQL, written with '.' whatever the display settings.
QString sqlNumber(const QVariant &AValue)
{
    return TQorDecimal::FromVariant(AValue).ToString();
}

QString sqlIdOrNull(qint64 AID)
{
    // An ID of 0 or less means that nothing is chosen: 15 becomes "15", while 0 becomes NULL
    // instead of pointing at a row 0.
    return AID > 0 ? QString::number(AID) : QStringLiteral("NULL");
}

} // namespace

// The form's constructor is Q_INVOKABLE, which is what lets Qt create an instance from this
// meta-object alone.
void RegisterCapitalPayment()
{
    RegisterFormClass(&TfrmCapitalPayment::staticMetaObject);
}

// Only creates the controls. Whatever needs the database waits for DoSetConnectionToCtrls, which
// runs SetupLookups; until then the grid has no editor types and the lookups have no connection.
TfrmCapitalPayment::TfrmCapitalPayment(QWidget *AParent)
    : TfrmCustomInvoice(AParent)
{
    setWindowTitle(CardListCaptions[ctCapitalPayment].toString());
    resize(1000, 620);
    BuildHeader();
    BuildGrid();
}

// The controls are created with Qt parents inside the form, so they are deleted along with it and
// need no code here.
TfrmCapitalPayment::~TfrmCapitalPayment() = default;

// ------------------------------------------------------------------------------------------------
// Building the form

void TfrmCapitalPayment::BuildHeader()
{
    QWidget *area = ClientArea();
    // The generic parameter hands each control back with its own type, so one helper serves edits,
    // date edits, combo boxes and button edits, and the result can be assigned straight to the
    // member.
    const auto place = [](auto *AControl, const char *AName, const QString &ALabel, const QRect &AGeometry) {
        AControl->setObjectName(QString::fromLatin1(AName));
        AControl->SetLabelCaption(ALabel);
        AControl->setGeometry(AGeometry);
        return AControl;
    };
    // Used for figures that come from the contract. Without focus they drop out of the tab order,
    // so the keyboard moves only through fields that can be entered.
    const auto readOnly = [](QLineEdit *AEdit) {
        AEdit->setReadOnly(true);
        AEdit->setFocusPolicy(Qt::NoFocus);
    };

    edtCODE = place(new TQorEdit(area), "edtCODE", QStringLiteral("Số CT:"), QRect(120, 10, 150, 24));
    dedBILLDATE = place(new TQorDateEdit(area), "dedBILLDATE", QStringLiteral("Ngày CT:"), QRect(380, 10, 110, 24));
    dedPOSTDATE =
        place(new TQorDateEdit(area), "dedPOSTDATE", QStringLiteral("Ngày ghi sổ:"), QRect(600, 10, 110, 24));
    edtDESCRIPTION =
        place(new TQorEdit(area), "edtDESCRIPTION", QStringLiteral("Diễn giải:"), QRect(120, 40, 590, 24));
    ebtDISBURSE_ID = place(new TQorComboBox(area), "ebtDISBURSE_ID", QStringLiteral("Loại thanh toán:"),
                           QRect(120, 70, 250, 24));

    grpContract = new QGroupBox(QStringLiteral("Hợp đồng"), area);
    grpContract->setObjectName(QStringLiteral("grpContract"));
    grpContract->setGeometry(10, 100, 970, 112);
    // Controls made with this parent are placed relative to the group box, not to the client area,
    // which is why their coordinates start again near zero.
    QWidget *group = grpContract;
    ebtCONTRACT_ID = place(new TQorEditBtn(group), "ebtCONTRACT_ID", QStringLiteral("Số HĐ:"), QRect(110, 24, 150, 24));
    detDATE_SIGN = place(new TQorDateEdit(group), "detDATE_SIGN", QStringLiteral("Ngày HĐ:"), QRect(350, 24, 100, 24));
    edtCODE_ACCEPT =
        place(new TQorEdit(group), "edtCODE_ACCEPT", QStringLiteral("Số BBNT:"), QRect(530, 24, 130, 24));
    edtCODE_ACCEPT->setToolTip(QStringLiteral("Số biên bản nghiệm thu"));
    detDATE_ACCEPT =
        place(new TQorDateEdit(group), "detDATE_ACCEPT", QStringLiteral("Ngày NT:"), QRect(740, 24, 100, 24));
    detDATE_ACCEPT->setToolTip(QStringLiteral("Ngày nghiệm thu"));
    edtAMOUNT = place(new TQorEdit(group), "edtAMOUNT", QStringLiteral("Giá trị:"), QRect(110, 54, 150, 24));
    edtAMOUNT->setToolTip(QStringLiteral("Giá trị hợp đồng"));
    edtAdvanceBalance = place(new TQorEdit(group), "edtAdvanceBalance", QStringLiteral("Số dư tạm ứng:"),
                              QRect(450, 54, 150, 24));
    edtAdvanceBalance->setToolTip(
        QStringLiteral("Số dư tạm ứng của các hạng mục/ gói thầu đề nghị thanh toán kỳ này"));
    edtPROJECTNAME =
        place(new TQorEdit(group), "edtPROJECTNAME", QStringLiteral("Tên dự án:"), QRect(110, 82, 730, 24));
    // The braced list needs a single element type, hence the casts of date edits and plain edits
    // to their common base QLineEdit.
    for (QLineEdit *e : {static_cast<QLineEdit *>(detDATE_SIGN), static_cast<QLineEdit *>(edtCODE_ACCEPT),
                         static_cast<QLineEdit *>(detDATE_ACCEPT), static_cast<QLineEdit *>(edtAMOUNT),
                         static_cast<QLineEdit *>(edtAdvanceBalance), static_cast<QLineEdit *>(edtPROJECTNAME)})
        readOnly(e);
    for (TQorEdit *money : {edtAMOUNT, edtAdvanceBalance})
        money->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    ebtCOMPANY_ID = place(new TQorEditBtn(area), "ebtCOMPANY_ID", QStringLiteral("Đơn vị thụ hưởng:"),
                          QRect(120, 222, 400, 24));
    cbbBANKACCOUNT_ID = place(new TQorComboBox(area), "cbbBANKACCOUNT_ID", QStringLiteral("TK Thụ hưởng:"),
                              QRect(640, 222, 200, 24));
}

// Sets up the columns and the handlers that keep line and voucher totals current. The editor types
// are added later by SetupLookups, because the expense column's editor needs a database lookup.
void TfrmCapitalPayment::BuildGrid()
{
    QWidget *area = ClientArea();
    grd = new TQorItemsGrid(area);
    grd->setObjectName(QStringLiteral("grd"));
    grd->SetColCount(cpColumnCount);
    grd->SetFixedRows(1);
    grd->SetFixedCols(0);
    grd->SetRowCount(kPaymentDesignedRows + 1);
    for (int c = 0; c < cpColumnCount; ++c) {
        grd->SetCells(c, 0, QString::fromUtf16(kColumns[c].Title));
        grd->SetColWidths(c, kColumns[c].Width);
    }
    // These columns are numbered, computed or read from the contract. The same bits also choose
    // the cells that OnGetCellColor shades below.
    for (int c : {cpLine, cpContractValue, cpPaidSoFar, cpPayment})
        grd->FDisableCols.set(std::size_t(c));
    for (int c = cpContractValue; c <= cpPayment; ++c)
        grd->FFloatCols.set(std::size_t(c));
    grd->SetOrderColumn(cpLine);
    grd->SetKeyColumn(cpExpense);
    // Entry runs from the expense to the recovered advance; the payment column after it is worked
    // out by RecalcLine and lies outside this range.
    grd->SetBeginColumn(cpExpense);
    grd->SetEndColumn(cpRecovery);
    grd->setGeometry(10, 254, 970, 200);
    // The grid opens only when ebtCONTRACT_IDFound has read a contract, since the figures shown
    // for a line depend on that contract's cost items. ebtCONTRACT_IDExit also takes the enabled
    // state as the sign that a contract is loaded.
    grd->setEnabled(false);

    edtTotalPayment = new TQorEdit(area);
    edtTotalPayment->setObjectName(QStringLiteral("edtTotalPayment"));
    edtTotalPayment->SetLabelCaption(QStringLiteral("Cộng:"));
    edtTotalPayment->setReadOnly(true);
    edtTotalPayment->setFocusPolicy(Qt::NoFocus);
    edtTotalPayment->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtTotalPayment->setGeometry(830, 460, 150, 24);

    // The result is combined with the value passed in, so this form can refuse a cell but can't
    // open one that the grid has already refused.
    grd->OnCanEditCell = [this](int ARow, int ACol, bool &ACanEdit) { ACanEdit = ACanEdit && grdCanEditCell(ARow, ACol); };
    grd->OnCanClickCell = [this](int ARow, int ACol, bool &AAllow) { AAllow = AAllow && grdCanEditCell(ARow, ACol); };
    // This handler receives the column first and the row second, the reverse of the two handlers
    // above. Both are plain ints, so the compiler won't notice a swap.
    grd->OnEditCellDone = [this](int ACol, int ARow) { grdEditCellDone(ACol, ARow); };
    grd->OnGetFloatFormat = [](int, int, bool &AIsFloat, QString &AFormat) {
        if (AIsFloat)
            AFormat = CurrencyFormatStr(false);
    };
    grd->OnGetCellColor = [this](int ARow, int ACol, QColor &ABackground, QFont &) {
        // The test for a data row leaves the title row in its own colour.
        if (grd->IsDataRow(ARow) && grd->FDisableCols.test(std::size_t(ACol)))
            ABackground = QApplication::palette().color(QPalette::Button);
    };
    // A cleared cell or a removed line changes the total.
    grd->OnKeyDown = [this](int &AKey, Qt::KeyboardModifiers) {
        // In edit mode the Delete key belongs to the text being typed, and the totals follow later
        // through OnEditCellDone.
        if (AKey == Qt::Key_Delete && !grd->EditMode()) {
            RecalcLine(grd->Row());
            UpdatePaymentTotal();
        }
    };
    grd->OnAutoDeleteRow = [this](int) { UpdatePaymentTotal(); };
}

// Gives the lookups their connection and card type, and connects the contract field to the code
// that fills the form. It creates the edit link and the list form only once, so a second call
// reuses them.
void TfrmCapitalPayment::SetupLookups()
{
    TQorConnection *cnn = Connection();
    // The connection and card type are set before SetEnableSQLLookup switches the lookup on.
    // UpdateItemsLater is true by default here, and the disbursement kinds below turn it off
    // again.
    const auto setup = [cnn](TQorSQLLookup &ALookup, TQorCardType AType) {
        ALookup.SetConnection(cnn);
        ALookup.SetCardType(AType);
        ALookup.CardDetails.CardType = AType;
        ALookup.UpdateItemsLater = true;
        ALookup.EnableCheck = true;
        ALookup.SetEnableSQLLookup(true);
    };
    if (!QorEditBtnEditLink1)
        QorEditBtnEditLink1 = new TQorEditBtnEditLink(this);
    setup(*QorEditBtnEditLink1->SQLLookup(), ctExpense);
    // One edit link serves the expense cells of all rows. Columns not named here keep the editor
    // type that the grid passes in.
    grd->OnGetEditorType = [this](int ACol, int, grid::EditorType &AEditor) {
        if (ACol == cpExpense) {
            AEditor = grid::EditorType::Custom;
            grd->SetEditLink(QorEditBtnEditLink1);
        } else if (ACol == cpAmount || ACol == cpRecovery) {
            AEditor = grid::EditorType::Float;
        }
    };

    setup(*ebtDISBURSE_ID->SQLLookup(), ctDisburse);
    // The kinds of disbursement are needed at once, because the first one is preselected just
    // below; with an empty list nothing is selected.
    ebtDISBURSE_ID->SQLLookup()->UpdateItemsLater = false;
    ebtDISBURSE_ID->SQLLookup()->DoActive(true);
    if (ebtDISBURSE_ID->count() > 0)
        ebtDISBURSE_ID->SetItemIndex(0);

    TQorSQLLookup &contract = *ebtCONTRACT_ID->SQLLookup();
    setup(contract, ctContract);
    contract.DisplayFieldIndex = 1;
    contract.CodeFieldIndex = 1;
    // The contract list opened from the lookup names its columns for a payment.
    if (!QorCustomCardListForm1) {
        QorCustomCardListForm1 = new TQorCustomCardListForm(this);
        SetupListLauncher(*QorCustomCardListForm1, true);
        // The handler installed by SetupListLauncher is copied before it is replaced, so the new
        // one can call it first and then change only the contract list's titles. Without the copy,
        // lists of other card types would lose their standard captions.
        const TOnGetColumnCaptions standard = QorCustomCardListForm1->OnGetColumnCaptions;
        QorCustomCardListForm1->OnGetColumnCaptions = [standard](QObject *ASender, const TQorCardDetails &D,
                                                                 TQorColCaptions &ACaptions) {
            if (standard)
                standard(ASender, D, ACaptions);
            auto *list = qobject_cast<TfrmCoreCardList *>(ASender);
            if (D.CardType != ctContract || !list)
                return;
            const struct
            {
                const char *Field;
                const char16_t *Caption;
            } named[] = {{"NAME", u"NỘI DUNG"}, {"CODE", u"SỐ HĐ"}, {"BALANCE", u"GIÁ TRỊ HĐ"}};
            for (const auto &n : named) {
                const int col = list->grd->ColOfField(QString::fromLatin1(n.Field));
                // Column 0 and a negative result are both passed over, and the upper bound keeps
                // the index inside the caption array.
                if (col > 0 && col < int(MaxListColumns))
                    ACaptions[std::size_t(col)] = QString::fromUtf16(n.Caption);
            }
        };
    }
    QorCustomCardListForm1->Connection = cnn;
    contract.CardListForm = QorCustomCardListForm1;
    // While a voucher is loading, DoLoadData calls ebtCONTRACT_IDFound itself at a fixed point.
    // Reacting here as well would run the contract's queries twice and could overwrite fields
    // already loaded.
    ebtCONTRACT_ID->OnFound = [this](QObject *, bool AFound) {
        if (!IsLoading)
            ebtCONTRACT_IDFound(AFound);
    };
    ebtCONTRACT_ID->OnExit = [this](QObject *) { ebtCONTRACT_IDExit(); };

    setup(*ebtCOMPANY_ID->SQLLookup(), ctCompany);
    ebtCOMPANY_ID->SQLLookup()->SetID(CurrentCompanyID);
}

// ------------------------------------------------------------------------------------------------
// Voucher steps

void TfrmCapitalPayment::DoGetFormInfo()
{
    TransTypeID = 0;
    FormTypeID = 0;
}

// The lookups are set up before any value is entered, since DoClear and DoLoadData both set IDs on
// them.
bool TfrmCapitalPayment::DoSetConnectionToCtrls()
{
    // No copy button: a payment is not copied.
    DisableColumns.fill(false);
    SetupLookups();
    dedBILLDATE->SetValue(QDate::currentDate());
    dedPOSTDATE->SetValue(QDate::currentDate());
    SetCodeControl(edtCODE);
    return true;
}

void TfrmCapitalPayment::DoUpdateData(qint64 ACardID, bool AIsEdit)
{
    // The base step comes first, so that the print button is taken out of the button set it leaves
    // behind.
    TfrmCustomInvoice::DoUpdateData(ACardID, AIsEdit);
    // The voucher has no print layout of its own.
    TQorInvoiceButtonSet visible = InvoiceButtons()->VisibleButtons();
    InvoiceButtons()->SetVisibleButtons(visible.remove(ibtPrint));
}

// Prepares the form for a new voucher. ContractNotFound empties the contract's fields, the cached
// cost items and the project, and disables the grid until a contract is chosen.
void TfrmCapitalPayment::DoClear()
{
    edtCODE->clear();
    edtDESCRIPTION->clear();
    ebtCONTRACT_ID->SQLLookup()->SetID(0);
    ebtCONTRACT_ID->clear();
    cbbBANKACCOUNT_ID->clear();
    ContractNotFound();
    grd->ClearRect(0, grd->FixedRows(), grd->ColCount() - 1, grd->RowCount() - 1);
    edtTotalPayment->clear();
    // The next free code can only be worked out from the stored vouchers, so without an open
    // connection the field stays blank.
    if (Connection() && Connection()->Connected())
        edtCODE->setText(GetNewCardCode(*Connection(), CardDetails().TABLENAME, QStringLiteral("CODE"), QString(),
                                        QString(), 8, -1));
    if (grd->isEnabled())
        grd->FocusCell(cpExpense, grd->FixedRows());
}

// The order matters: the contract is loaded first because it fills the description and the account
// list, and the stored description and account are then set over those defaults. The lines come
// last. Returns false for a new voucher or when there is no stored row.
bool TfrmCapitalPayment::DoLoadData()
{
    dac::DataSet *row = RowData();
    if (!IsEdit() || !row || row->Eof())
        return false;
    const auto field = [row](const char *AName) { return row->FieldByName(QString::fromLatin1(AName)); };
    edtCODE->setText(field("CODE").AsString());
    dedBILLDATE->SetValue(field("BILLDATE").AsDate());
    dedPOSTDATE->SetValue(field("POSTDATE").AsDate());
    ebtDISBURSE_ID->SQLLookup()->SetID(field("DISBURSE_ID").AsLargeInt());
    ebtCONTRACT_ID->SQLLookup()->SetID(field("CONTRACT_ID").AsLargeInt());
    // A stored contract ID that the lookup can't resolve goes down the not-found path, which
    // clears the contract's fields instead of querying for them.
    ebtCONTRACT_IDFound(ebtCONTRACT_ID->SQLLookup()->ID() > 0 && ebtCONTRACT_ID->SQLLookup()->CardDetails.Found);
    // A stored account that the project no longer lists is kept, not lost at the next save.
    const QString account = field("PROJECTACCOUNTCODE").AsString();
    int index = cbbBANKACCOUNT_ID->findText(account);
    if (index < 0 && !account.isEmpty()) {
        cbbBANKACCOUNT_ID->addItem(account);
        index = cbbBANKACCOUNT_ID->count() - 1;
    }
    // For an empty stored account findText normally gives -1, which leaves the box without a
    // selection and so replaces the first account that LoadProjectAccounts had selected.
    cbbBANKACCOUNT_ID->setCurrentIndex(index);
    // Set after the contract, because ebtCONTRACT_IDFound writes a generated description into this
    // field.
    edtDESCRIPTION->setText(field("NAME").AsString());
    LoadPaymentLines();
    return true;
}

// Writes the header, then the lines, then the header's total, in that order: the lines need the
// voucher's ID and the total needs the lines. In edit mode the old lines are deleted and the
// grid's lines inserted anew, so line IDs don't survive a save.
bool TfrmCapitalPayment::DoRecordData()
{
    TQorConnection &cnn = *Connection();
    const QString table = SqlIdent(CardDetails().TABLENAME);
    const QString code = edtCODE->text();
    const QString description = SqlEscape(edtDESCRIPTION->text());
    const QString currency = sqlIdOrNull(SessionInfo[lrCurrencyID].toLongLong());
    // With no session rate the voucher is stored at rate 1. The same rate and currency go into the
    // header and each of its lines.
    const QVariant rate = SessionInfo[lrCurrencyRate].isValid() && !SessionInfo[lrCurrencyRate].isNull()
                              ? SessionInfo[lrCurrencyRate]
                              : QVariant(1);

    // INSERT ... SET is MySQL syntax; it lets a new and an edited voucher share one assignment
    // list, with only the verb and the WHERE clause differing. Text typed by the user passes
    // through SqlEscape before it is put between quotes.
    QString header = (IsEdit() ? QStringLiteral("UPDATE") : QStringLiteral("INSERT INTO")) + QStringLiteral(" `") + table
        + QStringLiteral("` SET ") + QStringLiteral("CODE = '") + SqlEscape(code) + QStringLiteral("'") + u','
        + QStringLiteral("BILLDATE = ") + VoucherSqlDate(dedBILLDATE->Value()) + u','
        + QStringLiteral("POSTDATE = ") + VoucherSqlDate(dedPOSTDATE->Value()) + u','
        + QStringLiteral("NAME = '") + description + QStringLiteral("'") + u','
        + QStringLiteral("DISBURSE_ID = ") + sqlIdOrNull(ebtDISBURSE_ID->SQLLookup()->ID()) + u','
        + QStringLiteral("CONTRACT_ID = ") + sqlIdOrNull(ebtCONTRACT_ID->SQLLookup()->ID()) + u','
        + QStringLiteral("PROJECTACCOUNTCODE = '") + SqlEscape(cbbBANKACCOUNT_ID->currentText()) + QStringLiteral("',")
        + QStringLiteral("RECEIVER_ID = ") + QString::number(CurrentCompanyID) + u','
        + QStringLiteral("CURRENCY_ID = ") + currency + u',' + QStringLiteral("RATE = ") + sqlNumber(rate);
    if (IsEdit()) {
        dac::DataSet *row = RowData();
        // Falls back to 0 when the stored row is absent, so the audit clause can still be built.
        const auto stored = [row](const char *AName) {
            return row && !row->Eof() ? row->FieldByName(QString::fromLatin1(AName)).AsInteger() : 0;
        };
        const bool noUser = !row || row->Eof() || row->FieldByName(QStringLiteral("USER_ID")).IsNull();
        header += GetAuditSetClause(true, true, noUser, stored("COMPANY_ID"), stored("PERIOD_ID"));
        header += QStringLiteral(" WHERE ID=") + QString::number(GetCardID());
    } else {
        header += GetAuditSetClause(false, true, true, 0, 0);
    }
    // The hook gets the finished statement before it is executed, and header is what runs
    // afterwards, so a change made there takes effect.
    DoChangeHeaderSQL(header);
    cnn.ExecuteDirect(header);
    // Read after the header statement has run, because the lines of a new voucher must carry the
    // ID of the row just inserted.
    const qint64 id = GetCardID();
    if (!IsEdit())
        InvoiceCODE = code;
    else
        cnn.ExecuteDirect(QStringLiteral("DELETE FROM `") + kLinesTable + QStringLiteral("`WHERE CAPITALPAYMENT_ID = ")
                          + QString::number(id));
    // Starts below the title row and stops before any footer rows, so neither is saved as a line.
    for (int r = grd->FixedRows(); r < grd->RowCount() - grd->FixedFooters(); ++r) {
        // A row counts as a line only if its expense cell has text; blank rows between lines are
        // simply passed over.
        if (grd->Cells(cpExpense, r).trimmed().isEmpty())
            continue;
        // Each line repeats the voucher's description as its NAME. LINE holds the grid row, so
        // with row 3 blank the values 1, 2 and 4 are stored; LoadPaymentLines needs only their
        // order and numbers the rows afresh. The payment column isn't stored, being the sum of the
        // two amounts.
        QString line = QStringLiteral("INSERT INTO `") + kLinesTable + QStringLiteral("`") + QStringLiteral(" SET ")
            + QStringLiteral("CAPITALPAYMENT_ID = ") + QString::number(id) + u','
            + QStringLiteral("EXPENSE_ID = ") + sqlIdOrNull(LineExpenseID(r)) + u','
            + QStringLiteral("NAME = '") + description + QStringLiteral("'") + u','
            + QStringLiteral("RECOVERYOFADVANCE = ") + LineNumber(cpRecovery, r) + u','
            + QStringLiteral("AMOUNT = ") + LineNumber(cpAmount, r) + u','
            + QStringLiteral("LINE = ") + QString::number(r) + u',' + QStringLiteral("CURRENCY_ID = ") + currency
            + u',' + QStringLiteral("RATE = ") + sqlNumber(rate);
        DoChangeDetailSQL(int(id), r, line);
        cnn.ExecuteDirect(line);
    }
    // The payment's value is what its lines pay: the list of payments and the running total of a
    // project account read it from the header.
    cnn.ExecuteDirect(QStringLiteral("UPDATE `") + table + QStringLiteral("` SET AMOUNT = (SELECT COALESCE(SUM(AMOUNT), 0) FROM `")
                      + kLinesTable + QStringLiteral("` WHERE CAPITALPAYMENT_ID = ") + QString::number(id)
                      + QStringLiteral(") WHERE ID = ") + QString::number(id));
    grd->setEnabled(false);
    return true;
}
