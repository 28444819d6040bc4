/*
 * Keeps the opening balances of customers, suppliers, employees, jobs or goods on a voucher dated
 * the day before the working period. The command that opened the form selects a row of kKinds,
 * which decides the catalog, the line column that holds the object and the proposed account;
 * editors, loading and saving all follow it, so it is chosen first. Entered rows get a
 * TObjectLineRow record, which ties a grid row to its stored line and without which saving refuses
 * the row. Amounts are shown signed in the voucher's currency but stored positive in book
 * currency, with the sign kept apart and the account on the debit or credit side. Saving writes
 * the header, then the lines if the grid was changed, then the approval status.
 */
#include "stock/QorOpeningObjects.h"
#include "catalogs/vouchers/QorVoucherRate.h"
#include "controls/QorCatalogSql.h"
#include "catalogs/vouchers/QorVoucherRecord.h"
#include "catalogs/vouchers/QorVoucherGridLines.h"
#include "catalogs/vouchers/QorVoucherSettingsFile.h"

#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "framework/QorInvoiceButtons.h"
#include "framework/QorTransaction.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "shell/QorAccountServices.h"
#include "shell/QorCommandTables.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorTransStamps.h"
#include "stock/QorMoneyVoucherParts.h"
#include "stock/QorStockReceive.h"
#include "util/QorMoneyFormat.h"
#include "util/SqlGuards.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>

namespace {

using voucherSql::id;
using voucherSql::quoted;

// Table that WriteLines deletes from and writes to. LoadObjectRows spells the same name in its own
// query, so both must change together.
const QString kLines = QStringLiteral("tbljournaldetails");

// Headings and widths by column position; the order must match the oo constants.
const TVoucherColumnHead kColumns[ooColumnCount] = {{"STT", 30},     {"ĐỐI TƯỢNG", 100}, {"DIỄN GIẢI", 260},
                                                    {"MÃ TK", 70},   {"SỐ TIỀN", 130},  {"VỤ VIỆC", 80},
                                                    {"ĐTCF", 80},    {"MÃ XE", 70}};

// The kinds of opening voucher by command: what the object column offers, which line column
// holds the object and the account a new row proposes (accounts of the template database).
struct TOpeningKind
{
    // Compared with the COMMAND_ID of the command that opened the form.
    int command;
    // Catalog the object column offers; it also becomes the object type stored in the header.
    TQorCardType kind;
    // Column of the line table that holds the object's ID. It goes into the SQL of WriteLines as a
    // name, so it must be a real column there.
    const char *field;
    int account;
};
// The last row also serves commands that are not listed, see SetupOpeningKind, so a new kind
// belongs before it.
constexpr TOpeningKind kKinds[] = {{70, ctCustomer, "OBJECT_ID", 3},         {71, ctSupplier, "OBJECT_ID", 4},
                                   {69, ctEmployee, "OBJECT_ID", 12},        {172, ctJob, "JOB_ID", 34},
                                   {173, ctInventory, "EXPENSESOBJECT_ID", 34}, {72, ctJob, "JOB_ID", 34}};

// Lookup query for a kind of card. The field order is not the same in all of them: goods and
// vehicles have the code in field 1, jobs have the name there and the code in field 2. The display
// and code indexes set in SetupEditors depend on this order. Kinds without a case get the jobs.
QString catalogSql(TQorCardType AKind)
{
    switch (AKind) {
    case ctCustomer:
    case ctSupplier:
    case ctEmployee:
        return VoucherObjectSql(AKind);
    case ctInventory:
        return QStringLiteral("select ID,CODE, NAME,0 AS `BALANCE` from `tblinventory` order by 2");
    case ctVehicle:
        return QStringLiteral("select ID,CODE, NAME, 0 AS `BALANCE` from `tblvehicle` order by 1");
    case ctAccount:
        return VoucherAccountsSql();
    default:
        return QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from `tbljob` order by 2");
    }
}

} // namespace

// Builds the controls without touching the database; lookups, caption and date follow in
// DoSetConnectionToCtrls, once a connection is there.
TfrmOpeningObjects::TfrmOpeningObjects(QWidget *AParent)
    : TfrmMoneyVoucher(AParent, ikOpeningObjects)
{
    FOpeningVoucher = true;
    setObjectName(QStringLiteral("frmOpeningObjects"));
    resize(1000, 620);
    BuildHeader();
    BuildGrid();
    SetUpBar(0);
}

TfrmOpeningObjects::~TfrmOpeningObjects() = default;

// Creates the header controls at fixed places. The helper sets name, caption and geometry in one
// step and returns the control, so each member can be assigned directly.
void TfrmOpeningObjects::BuildHeader()
{
    QWidget *area = ClientArea();
    lbInvoice = CreateVoucherTitle(this, QString(), 420);
    const auto place = [](auto *control, const char *name, const QString &caption, QRect geometry) {
        return PlaceVoucherControl(control, QString::fromLatin1(name), caption, geometry);
    };
    edtCODE = place(new TQorEdit(area), "edtCODE", QStringLiteral("Số phiếu:"), {600, 6, 110, 24});
    dedBILLDATE = place(new TQorDateEdit(area), "dedBILLDATE", QStringLiteral("Ngày:"), {780, 6, 100, 24});
    // The date follows from the period start and is not for the user to choose.
    dedBILLDATE->setReadOnly(true);
    memNAME = place(new TQorMemo(area), "memNAME", QStringLiteral("Diễn giải:"), {130, 38, 860, 26});
    ebtACCOUNT_ID = place(new TQorEditBtn(area), "ebtACCOUNT_ID", QStringLiteral("Mã tài khoản:"), {130, 70, 90, 24});
    lbAccount = new QLabel(area);
    lbAccount->setObjectName(QStringLiteral("lbAccount"));
    lbAccount->setGeometry(226, 70, 300, 24);
    ebtCURRENCY_ID = place(new TQorEditBtn(area), "ebtCURRENCY_ID", QStringLiteral("Tiền tệ:"), {600, 70, 70, 24});
    edtRATE = place(new TQorEdit(area), "edtRATE", QStringLiteral("Tỷ giá:"), {780, 70, 100, 24});
    edtRATE->SetEditType(etMoney);
    edtRATE->SetPrecision(2);
    edtRATE->setAlignment(Qt::AlignRight);
    ebtStockIssue = place(new TQorEditBtn(area), "ebtStockIssue", QStringLiteral("&Kho/CH:"), {130, 100, 200, 24});
    ebtStockIssue->setToolTip(QStringLiteral("Kho hoặc cửa hàng"));
    edtItemsAmount = CreateMoneyVoucherTotal(area, QStringLiteral("edtItemsAmount"), QStringLiteral("Cộng:"));
}

// Creates the grid and ties it to this form: one callback adds up the total, the other applies the
// row rules after a cell is entered. The amount has its own alignment test, and the second test
// covers the columns other than name and line number.
void TfrmOpeningObjects::BuildGrid()
{
    grdTK = CreateMoneyVoucherGrid(
        this, kColumns, ooColumnCount, ooObject, FEnableEvent, [this] { UpdateOpeningTotal(); },
        [this](int ACol, int ARow) { grdTKEditCellDone(ACol, ARow); }, AddRow, RemoveRow);
    AlignMoneyVoucherColumns(
        grdTK, [](int ACol) { return ACol == ooAmount; }, [](int ACol) { return ACol != ooName && ACol != ooLine; });
}

void TfrmOpeningObjects::LayOutVoucherParts()
{
    // A layout request may arrive while the constructor is still building the controls, before the
    // grid or the total box exists.
    if (!grdTK || !edtItemsAmount)
        return;
    const int totalsTop = PlaceMoneyVoucherGrid(this, grdTK, AddRow, RemoveRow, 132, 30);
    // Puts the right edge of the total under the right edge of the amount column: a column ending
    // at 560 places the 130 wide box at 430. The left edge stays at 120 or more, which leaves room
    // for the caption.
    edtItemsAmount->setGeometry(std::max(120, VoucherColumnEnd(grdTK, ooAmount) - 130), totalsTop, 130, 24);
}

// ------------------------------------------------------------------------------------------------
// Set-up

void TfrmOpeningObjects::DoGetFormInfo()
{
    // The same number DoLoadData passes to DoGetWidthColumns; the saved column widths are looked
    // up by it.
    FormTypeID = 0;
    DefaultColumnIDs = QStringLiteral("1,2,3,4,5,6");
}

void TfrmOpeningObjects::DoGetWidthColumns(TQorStringGrid *AGrid, int AFormType)
{
    // The qualified name reaches the base version; an unqualified call would come back to this
    // override without end.
    VoucherColumnWidths(AGrid, [&] { TfrmCustomInvoice::DoGetWidthColumns(AGrid, AFormType); });
}

// Sets the proposed account, the line column of the object and its kind from the command. Command
// 69, for example, gives employees, OBJECT_ID and account 12. SetupEditors and the line methods
// read these members, so this must run before them.
TQorCardType TfrmOpeningObjects::SetupOpeningKind()
{
    const int command = CardDetails().CommandInfo.COMMAND_ID;
    // Starts from the last row, so a command without a match still gets a complete kind, that of
    // the jobs.
    const TOpeningKind *kind = &kKinds[std::size(kKinds) - 1];
    for (const TOpeningKind &k : kKinds)
        if (k.command == command)
            kind = &k;
    FAccountID = kind->account;
    FFieldObject = QString::fromLatin1(kind->field);
    FObjectKind = kind->kind;
    return kind->kind;
}

// Prepares the form for its command: date, kind, voucher type and caption first, then the editors
// and the grid that depend on them. Standard exceptions leave as qor::Error with their text.
bool TfrmOpeningObjects::DoSetConnectionToCtrls()
{
    try {
        TfrmCustomInvoice::DoSetConnectionToCtrls();
        // Opening balances stand on the day before the period starts.
        dedBILLDATE->SetValue(SessionInfo[lrPeriodStart].toDate().addDays(-1));
        SetCodeControl(edtCODE);
        FIsInactive = false;
        FLinkID = 0;
        SetupOpeningKind();
        // Drops the rate and currency of an earlier use of the form; choosing a currency fills it
        // again.
        FCurrInfo = TCurrInfo{};
        int type = 0;
        QString caption;
        // Gives the voucher type and caption of the command. DoClear needs the type to draw a
        // number, and SetupPrintAndName takes the window title as the start of the description.
        GetTransTypeOfCommand(CardDetails().Tag, type, caption);
        TransTypeID = type;
        setWindowTitle(caption);
        FFirstCaption = caption;
        lbInvoice->setText(caption);
        // Needs the kind chosen above: the object editor takes its catalog and display field from
        // it.
        SetupEditors();
        Transaction()->CardDetails = CardDetails();

        grdTK->SetOrderColumn(ooLine);
        grdTK->SetKeyColumn(ooObject);
        // Entry runs from the object column to the vehicle; grdTKEditCellDone moves on to the next
        // row after the vehicle.
        grdTK->SetBeginColumn(ooObject);
        grdTK->SetEndColumn(ooVehicle);
        SetUpLineGridColumns(grdTK, {ooAmount}, {ooLine}, ooName);
        connect(edtCODE, &QLineEdit::editingFinished, this, [this] { edtCODEExit(); });
        // The answer of edtRATEExit is ignored here; DoRecordData calls it again and stops saving
        // when it fails.
        connect(edtRATE, &QLineEdit::editingFinished, this, [this] { edtRATEExit(); });
        SetMoneyTotalsPrecision({edtItemsAmount});
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
    return true;
}

// Gives the header lookups and the grid's cell editors their catalogs and handlers. Field indexes
// count from 0, where each query has the ID.
void TfrmOpeningObjects::SetupEditors()
{
    TQorConnection *cnn = Connection();
    const auto setup = [cnn](TQorSQLLookup &lookup, TQorCardType type, const QString &sql, int display) {
        SetUpMoneyVoucherLookup(lookup, cnn, type, sql, display);
    };
    setup(*ebtStockIssue->SQLLookup(), ctStock, StoreLookupSql(),
          2);
    setup(*ebtACCOUNT_ID->SQLLookup(), ctUnknown, VoucherAccountsSql(), 1);
    ebtACCOUNT_ID->SQLLookup()->CodeFieldIndex = 1;
    // Account and currency must be filled: the account's nature decides the side of each line, and
    // the currency brings the rate.
    ebtACCOUNT_ID->SetAllowEmpty(false);
    setup(*ebtCURRENCY_ID->SQLLookup(), ctCurrency,
          QStringLiteral("select ID,NAME,CODE,RATE,`DEC`,0 AS `BALANCE` from `tblcurrency`"), 2);
    ebtCURRENCY_ID->SetAllowEmpty(false);
    // Shows the account's name beside the box and as its tooltip; an account that is not found
    // clears both.
    ebtACCOUNT_ID->OnFound = [this](QObject *, bool AFound) {
        const QString name = AFound ? ebtACCOUNT_ID->SQLLookup()->CardDetails.NAME : QString();
        ebtACCOUNT_ID->setToolTip(name);
        lbAccount->setText(name);
    };
    // Set after the handler above, so that finding the proposed account can fill the label.
    ebtACCOUNT_ID->SQLLookup()->SetID(FAccountID);
    ebtCURRENCY_ID->OnFound = [this](QObject *, bool AFound) {
        if (!AFound)
            return;
        // FCurrInfo holds the rate used for saving and the box shows it as text. If the currency
        // cannot be read, the box keeps its text.
        if (ReadVoucherCurrency(*Connection(), ebtCURRENCY_ID->SQLLookup()->ID(), FCurrInfo))
            edtRATE->setText(VoucherRateText(FCurrInfo.RATE));
    };

    const auto link = [this, &setup](TQorEditBtnEditLink *&ALink, TQorCardType AType, int ADisplay) {
        ALink = new TQorEditBtnEditLink(this);
        setup(*ALink->SQLLookup(), AType, catalogSql(AType), ADisplay);
    };
    // Goods show their code from field 1, the other kinds show field 2 of their query.
    link(edlOBJECT, FObjectKind, FObjectKind == ctInventory ? 1 : 2);
    if (FObjectKind == ctInventory)
        edlOBJECT->SQLLookup()->CodeFieldIndex = 1;
    edlOBJECT->OnFound = [this](QObject *ASender, bool AFound) {
        const auto *control = qobject_cast<TQorEditBtn *>(ASender);
        const QString ids = control ? control->SQLLookup()->ListIDs() : QString();
        // A single object takes the ordinary path of the cell; a list with a comma means several
        // were picked and they are spread over rows from the current one. A sender of another type
        // gives an empty list and ends here.
        if (!AFound || !ids.contains(u','))
            return;
        // The list is copied into numbers first, since placing the objects uses the same lookup
        // that supplied it.
        QList<qint64> list;
        for (const QString &part : ids.split(u',', Qt::SkipEmptyParts))
            list << part.trimmed().toLongLong();
        PlaceObjects(list, grdTK->Row());
    };
    link(edlACCOUNT, ctAccount, 1);
    edlACCOUNT->SQLLookup()->CodeFieldIndex = 1;
    link(edlJOB, ctJob, 2);
    link(edlExpenseObject, ctInventory, 1);
    edlExpenseObject->SQLLookup()->CodeFieldIndex = 1;
    link(edlVehicle, ctVehicle, 2);
    edlVehicle->SQLLookup()->CodeFieldIndex = 1;
    // Editors by column. The handler below captures a copy of the table, so it stays valid after
    // this method returns.
    const QHash<int, grid::EditLink *> links{{ooObject, edlOBJECT}, {ooAccount, edlACCOUNT}, {ooJob, edlJOB},
                                             {ooExpenseObject, edlExpenseObject}, {ooVehicle, edlVehicle}};
    grdTK->OnGetEditorType = [this, links](int ACol, int, grid::EditorType &AEditor) {
        // Columns without an entry, such as the name and the amount, keep the grid's default
        // editor.
        if (grid::EditLink *editor = links.value(ACol)) {
            AEditor = grid::EditorType::Custom;
            grdTK->SetEditLink(editor);
        }
    };
}

// Takes the window title as the fixed part of the description and proposes it with the number. The
// title must be set before, and a stored description must be put in afterwards, because this call
// replaces it.
void TfrmOpeningObjects::SetupPrintAndName()
{
    FInvoiceKind = ikOpeningObjects;
    FsName = windowTitle();
    memNAME->setPlainText(FsName + QStringLiteral(" Số : [") + edtCODE->text() + u']');
}

void TfrmOpeningObjects::edtCODEExit()
{
    if (IsLoading)
        return;
    // The description of a new voucher follows its number; that of a stored one is proposed only
    // if the box is empty.
    if (memNAME->toPlainText().isEmpty() || !IsEdit())
        memNAME->setPlainText(FsName + QStringLiteral(" Số : [") + edtCODE->text() + u']');
}

// ------------------------------------------------------------------------------------------------
// Rows

TQorDecimal TfrmOpeningObjects::Amount(int ACol, int ARow) const
{
    return CellAmount(grdTK, ACol, ARow);
}

int TfrmOpeningObjects::CardID(int ACol, int ARow) const
{
    return CellCardID(grdTK, ACol, ARow);
}

bool TfrmOpeningObjects::RowFilled(int ARow) const
{
    // A row counts when it has both text and a card in the object column. Text typed without a
    // match, or a card left behind after the text was deleted, does not make a line.
    return !grdTK->Cells(ooObject, ARow).trimmed().isEmpty() && grdTK->GetCellCardDetails(ooObject, ARow);
}

// Shows the sum of the amounts in the voucher's currency; the rate is applied at saving. Skipped
// while lines are loaded, as LoadObjectRows calls it once at the end.
void TfrmOpeningObjects::UpdateOpeningTotal()
{
    if (FIsLoadData)
        return;
    TQorDecimal total;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row)
        if (!grdTK->Cells(ooObject, row).trimmed().isEmpty())
            total += Amount(ooAmount, row);
    edtItemsAmount->SetFloatValue(total.ToDouble());
}

// Puts the objects on consecutive rows from ARow, adding rows as needed: three IDs from row 4 fill
// rows 4, 5 and 6. Objects already standing there are replaced.
void TfrmOpeningObjects::PlaceObjects(const QList<qint64> &AIDs, int ARow)
{
    for (int i = 0; i < AIDs.size(); ++i) {
        const int row = ARow + i;
        while (row > grdTK->LastDataRow())
            grdTK->SetRowCount(grdTK->RowCount() + 1);
        grdTK->SetCellCardDetailsID(ooObject, row, edlOBJECT, AIDs.at(i));
        // Has the grid report the cell as entered, so grdTKEditCellDone creates the record and
        // proposes name and account as for a typed object.
        grdTK->EditCellDone(ooObject, row);
    }
    grdTK->ReOrderValue();
}

// Row rules after an entry. A new object gets its record, name and account and sends the caret to
// the amount; leaving the vehicle leads to the next row. Nothing happens while the form loads or
// closes, while events are held back, or on a row without an object card.
void TfrmOpeningObjects::grdTKEditCellDone(int ACol, int ARow)
{
    if (IsLoading || FIsLoadData || IsDestroying() || !FEnableEvent || !grdTK->IsDataRow(ARow) ||
        !grdTK->GetCellCardDetails(ooObject, ARow))
        return;
    // DoRecordData writes the lines only when this mark is set.
    grdTK->SetIsDirty(true);
    if (ACol == ooObject && !grdTK->Cells(ooObject, ARow).trimmed().isEmpty()) {
        // The cells filled below would otherwise call this handler again.
        TQorEventsOff off(FEnableEvent);
        // An existing record is kept, so a changed object still knows the ID of its stored line;
        // WriteLines compares both before it updates.
        if (!grdTK->CellData<TObjectLineRow>(ooObject, ARow))
            grdTK->SetCellData<TObjectLineRow>(ooObject, ARow);
        grdTK->CellData<TObjectLineRow>(ooObject, ARow)->ObjectID = grdTK->GetCellCardDetails(ooObject, ARow)->ID;
        grdTK->SetCells(ooName, ARow, grdTK->GetCellCardDetails(ooObject, ARow)->NAME);
        for (const auto &[column, kind] : {std::pair{int(ooVehicle), ctVehicle}, std::pair{int(ooAccount), ctAccount},
                                           std::pair{int(ooJob), ctJob}, std::pair{int(ooExpenseObject), ctInventory}}) {
            // Empty cells get a card without an ID but with the right kind and table, so later
            // code finds a typed card there. Cards already present are left alone.
            if (grdTK->GetCellCardDetails(column, ARow))
                continue;
            TQorCardDetails empty;
            empty.CardType = kind;
            empty.TABLENAME = CardTableNames[kind].toString();
            grdTK->SetCellCardDetails(column, ARow, empty);
        }
        // The account of the row above, else the header's, else the kind's own.
        const int above = ARow - 1;
        qint64 account = 0;
        if (grdTK->IsDataRow(above) && CardID(ooAccount, above) > 0)
            account = CardID(ooAccount, above);
        if (account <= 0)
            account = ebtACCOUNT_ID->SQLLookup()->ID();
        if (account <= 0)
            account = FAccountID;
        // Proposed just for an empty cell; an account the user entered stays when the object is
        // changed.
        if (grdTK->Cells(ooAccount, ARow).trimmed().isEmpty())
            grdTK->SetCellCardDetailsID(ooAccount, ARow, edlACCOUNT, account);
        // On a new voucher, empty vehicle, job and expense object cells repeat the row above. The
        // first data row has no row above to copy from, and a voucher being edited copies nothing.
        if (!IsEdit() && grdTK->IsDataRow(above) && above >= grdTK->FixedRows()) {
            const std::pair<int, TQorEditBtnEditLink *> carried[] = {
                {ooVehicle, edlVehicle}, {ooJob, edlJOB}, {ooExpenseObject, edlExpenseObject}};
            for (const auto &[column, editor] : carried)
                if (grdTK->Cells(column, ARow).trimmed().isEmpty() && CardID(column, above) > 0)
                    grdTK->SetCellCardDetailsID(column, ARow, editor, CardID(column, above));
        }
        grdTK->GotoCell(ooAmount, ARow);
    } else if (ACol == ooVehicle && ARow > grdTK->FixedRows()) {
        // On the last row a further row is added first, so the caret has somewhere to go.
        if (ARow >= grdTK->LastDataRow())
            grdTK->SetRowCount(grdTK->RowCount() + 1);
        grdTK->GotoCell(ooObject, ARow + 1);
    }
    if (ACol == ooAmount || ACol == ooObject)
        UpdateOpeningTotal();
}

// Reads the stored lines into the grid and turns them back into what the user entered: account
// from the filled side, amount in the voucher's currency with its sign, and the object by kind.
// The rate must be loaded before. It leaves one empty row at the end and an unchanged grid.
void TfrmOpeningObjects::LoadObjectRows()
{
    ClearVoucherLines(grdTK, FEnableEvent);
    // Keeps the entry rules and the total quiet while cells are filled. The catch block resets it
    // before passing the error on; left set, it would switch off both for good.
    FIsLoadData = true;
    int row = grdTK->FixedRows();
    QStringList ids;
    try {
        // Accounts are joined twice, for the debit and the credit side. Customers, suppliers and
        // employees are all joined on the same OBJECT_ID, so ID 5 may find a name in all three;
        // the code below picks the right one by type. Outer joins keep a line whose card no longer
        // exists.
        const QString sql =
            QStringLiteral(
                "SELECT %1.*, %2.NAME AS NACC, %2.CODE AS CACC, %3.NAME AS NVEHICLE, %3.CODE AS CVEHICLE, %4.NAME AS NJOB, "
                "%4.CODE AS CJOB, %5.NAME AS NINV, %5.CODE AS CINV, %6.NAME AS NCUS, %6.CODE AS CCUS , %8.NAME AS NSUP, "
                "%8.CODE AS CSUP, %7.NAME AS NEPL, %7.CODE AS CEPL , %2.CODE AS CDEBITACCOUNT, %2.NAME AS NDEBITACCOUNT, "
                "%9.CODE AS CCREDITACCOUNT, %9.NAME AS NCREDITACCOUNT FROM  %1 LEFT OUTER JOIN %2 ON %2.ID = "
                "%1.DEBITACCOUNT_ID LEFT OUTER JOIN tblaccount %9 ON %9.ID = %1.CREDITACCOUNT_ID LEFT OUTER JOIN %3 ON "
                "%1.VEHICLE_ID = %3.ID LEFT OUTER JOIN %4 ON %1.JOB_ID = %4.ID LEFT OUTER JOIN %5 ON %1.EXPENSESOBJECT_ID = "
                "%5.ID LEFT OUTER JOIN %6 ON %1.OBJECT_ID = %6.ID LEFT OUTER JOIN %7 ON %1.OBJECT_ID = %7.ID LEFT OUTER "
                "JOIN %8 ON %1.OBJECT_ID = %8.ID WHERE %1.INVOICEHEADER_ID = ")
                .arg(QStringLiteral("tbljournaldetails"), QStringLiteral("tblaccount"), QStringLiteral("tblvehicle"),
                     QStringLiteral("tbljob"), QStringLiteral("tblinventory"), QStringLiteral("tblcustomer"),
                     QStringLiteral("tblemployee"), QStringLiteral("tblsupplier"), QStringLiteral("tblaccount_cr")) +
            QString::number(GetCardID()) + QStringLiteral(" AND LINE > 0 ORDER BY tbljournaldetails.LINE");
        const auto rows = ExecuteOrRaise(*Connection(), sql);
        const TQorDecimal rate = BookRate();
        int n = 0;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const auto f = [&rows](const char *AName) { return rows->FieldByName(QString::fromLatin1(AName)); };
            const auto text = [&f](const char *AName) { return f(AName).AsString(); };
            // A line whose object column is NULL is not an object row of this kind and is not
            // shown.
            if (f(FFieldObject.toLatin1().constData()).IsNull())
                continue;
            if (row > grdTK->LastDataRow())
                grdTK->SetRowCount(grdTK->RowCount() + 1);
            grdTK->SetCells(ooLine, row, QString::number(++n));
            // Saving fills one side only, so a debit account with a code means the debit side;
            // otherwise the credit account is shown.
            const bool debit = !text("CDEBITACCOUNT").isEmpty();
            const TQorCardDetails account =
                debit ? FoundCard(ctAccount, f("DEBITACCOUNT_ID").AsInteger(), text("CDEBITACCOUNT"), text("NDEBITACCOUNT"))
                      : FoundCard(ctAccount, f("CREDITACCOUNT_ID").AsInteger(), text("CCREDITACCOUNT"), text("NCREDITACCOUNT"));
            grdTK->SetCellCardDetails(ooAccount, row, account);
            grdTK->SetCells(ooAccount, row, account.CODE);
            // Lines are stored in book currency: 23,000,000 at a rate of 23,000 is shown as 1,000.
            const TQorDecimal amount = TQorDecimal::Div(TQorDecimal::FromVariant(f("ITEMSAMOUNT").Value()), rate);
            // The stored amount has no sign of its own; a negative ABS turns it back into the
            // negative amount that was entered.
            grdTK->SetDecimals(ooAmount, row, f("ABS").AsInteger() < 0 ? -amount : amount);
            grdTK->SetCellCardDetails(ooVehicle, row,
                                      FoundCard(ctVehicle, f("VEHICLE_ID").AsInteger(), text("CVEHICLE"), text("NVEHICLE")));
            grdTK->SetCells(ooVehicle, row, text("CVEHICLE"));
            // The row's object: the job or the expense object for their kinds, else the employee
            // or the customer or supplier the line names.
            TQorCardDetails object;
            if (ObjectIsJob())
                object = FoundCard(ctJob, f("JOB_ID").AsInteger(), text("CJOB"), text("NJOB"));
            else if (FObjectKind == ctInventory)
                object = FoundCard(ctInventory, f("EXPENSESOBJECT_ID").AsInteger(), text("CINV"), text("NINV"));
            // Reached for the other kinds, and for a job or goods line whose own column gave no
            // card. The employee is looked at first, then the type of OBJECT_ID.
            if (object.ID <= 0) {
                const int employee = f("EMPLOYEE_ID").AsInteger();
                const int type = f("OBJECTTYPE_ID").AsInteger();
                if (employee != 0)
                    object = FoundCard(ctEmployee, employee, text("CEPL"), text("NEPL"));
                else if (type >= 1 && type <= 3) {
                    // Builds the column names of the query: type 2 gives CSUP and NSUP. The test
                    // above limits the type to 1 to 3, which the cast relies on.
                    const char *prefix = type == 1 ? "CUS" : type == 2 ? "SUP" : "EPL";
                    object = FoundCard(ObjectTypeToCardType(static_cast<TQorObjectType>(type)), f("OBJECT_ID").AsInteger(),
                                       text((QByteArray("C") + prefix).constData()),
                                       text((QByteArray("N") + prefix).constData()));
                }
            }
            grdTK->SetCellCardDetails(ooObject, row, object);
            grdTK->SetCells(ooObject, row, object.CODE);
            TObjectLineRow record;
            // Ties the grid row to its stored line. WriteLines uses LineID to decide between
            // updating the line and adding one.
            record.LineID = record.OldLineID = f("ID").AsInteger();
            record.ObjectID = record.OldObjectID = object.ID;
            grdTK->SetCellData<TObjectLineRow>(ooObject, row, record);
            ids << QString::number(object.ID);
            grdTK->SetCellCardDetails(ooJob, row, FoundCard(ctJob, f("JOB_ID").AsInteger(), text("CJOB"), text("NJOB")));
            grdTK->SetCells(ooJob, row, text("CJOB"));
            grdTK->SetCellCardDetails(ooExpenseObject, row,
                                      FoundCard(ctInventory, f("EXPENSESOBJECT_ID").AsInteger(), text("CINV"), text("NINV")));
            grdTK->SetCells(ooExpenseObject, row, text("CINV"));
            // WriteLines stores the same text in NAME and NAME2; it is read back from NAME2.
            grdTK->SetCells(ooName, row, text("NAME2"));
            ++row;
        }
    } catch (...) {
        FIsLoadData = false;
        throw;
    }
    grdTK->GotoCell(ooObject, grdTK->FixedRows());
    FoldItemIDs = ids.join(u',');
    // Reset before the total below, which returns at once while the flag is set.
    FIsLoadData = false;
    if (row > grdTK->LastDataRow())
        grdTK->SetRowCount(grdTK->RowCount() + 1);
    UpdateOpeningTotal();
    // Comes last because filling the grid may have marked it as changed; a voucher saved without
    // edits then keeps its lines untouched.
    grdTK->SetIsDirty(false);
}

// ------------------------------------------------------------------------------------------------
// Emptying, loading, checking, saving

void TfrmOpeningObjects::DoClear()
{
    try {
        edtCODE->clear();
        // The number is taken as the voucher starts.
        if (!IsEdit() && TransTypeID > 0 && Connection())
            edtCODE->setText(GetNewVoucherCode(*Connection(), CurrentPeriodID, TransTypeID, CardDetails().TABLENAME, QString(),
                                               QStringLiteral("CODE"), QString(), 8));
        // After the number is drawn, since the description contains it.
        memNAME->setPlainText(FsName + QStringLiteral(" Số : [") + edtCODE->text() + u']');
        ClearVoucherLines(grdTK, FEnableEvent);
        edtItemsAmount->clear();
        GotoFirstVoucherLine(grdTK, ooObject);
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
}

// Answers true when a stored voucher was loaded. A new one gets its description, remembered
// settings and column widths and answers false. The order of the steps for a stored voucher
// matters, as several of them replace what an earlier one proposed.
bool TfrmOpeningObjects::DoLoadData()
{
    try {
        // Opened for new and stored vouchers alike; DoRecordData writes the settings of a new
        // voucher to the same file.
        OpenVoucherSettingsFile(InfoFile);
        if (!IsEdit() || GetCardID() <= 0 || !RowData() || RowData()->IsEmpty()) {
            SetupPrintAndName();
            // The null places stand for controls this form does not have; saving passes the same
            // list, so the positions must agree.
            LoadMoneyVoucherSettings(InfoFile.get(), ssThisInvoice, {nullptr, nullptr, nullptr, ebtCURRENCY_ID, nullptr, ebtStockIssue});
            // Set after the settings, so a new voucher starts in the session's currency.
            ebtCURRENCY_ID->SQLLookup()->SetID(SessionInfo[lrCurrencyID].toLongLong());
            DoGetWidthColumns(grdTK, 0);
            return false;
        }
        dac::DataSet &row = *RowData();
        const auto integer = [&row](const QString &AName) { return row.FieldByName(AName).AsInteger(); };
        // A voucher linked to another one, with a value other than 0, keeps its lines locked: the
        // grid is disabled below and DoRecordData stops after the header.
        FLinkID = integer(QStringLiteral("INVOICELINK_ID"));
        TransTypeID = integer(QStringLiteral("TRANSTYPE_ID"));
        // From here on the stored header account replaces the kind's own as the last proposal for
        // new rows.
        FAccountID = integer(QStringLiteral("DEBITACCOUNT_ID"));
        SetupPrintAndName();
        DoGetWidthColumns(grdTK, 0);
        ebtACCOUNT_ID->SQLLookup()->SetID(FAccountID);
        // Replaces the text proposed by SetupPrintAndName, which therefore has to run before.
        memNAME->setPlainText(row.FieldByName(QStringLiteral("NAME")).AsString());
        edtCODE->setText(row.FieldByName(QStringLiteral("CODE")).AsString());
        const QDateTime bill = row.FieldByName(QStringLiteral("BILLDATE")).AsDateTime();
        dedBILLDATE->SetValue(bill.isValid() ? bill.date() : QDate());
        ebtStockIssue->SQLLookup()->SetID(integer(QStringLiteral("STOCK_ID")));
        ebtCURRENCY_ID->SQLLookup()->SetID(integer(QStringLiteral("CURRENCY_ID")));
        // Must follow the currency, whose handler puts in the catalog's rate; the voucher has to
        // keep the rate it was saved with.
        LoadStoredRate(row);
        FIsInactive = integer(QStringLiteral("INACTIVE")) != 0;
        // Needs the stored rate, because the amounts of the lines are divided by it.
        LoadObjectRows();
        grdTK->setEnabled(FLinkID == 0);
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
    return true;
}

// Saves in a fixed order: rate check, header, changed lines, approval status. Answers false when a
// step refuses, and database errors leave as qor::Error.
bool TfrmOpeningObjects::DoRecordData()
{
    TQorConnection &cnn = *Connection();
    FPrintAfterCommit = 0;
    try {
        const bool stored = IsEdit() && GetCardID() > 0;
        // Takes over a rate still being typed and stops before anything is written if it is not
        // accepted.
        if (!edtRATEExit())
            return false;
        InvoiceCODE = edtCODE->text();
        // Counts the rows by the same test as WriteLines, so rows without an object add nothing to
        // the header.
        TQorDecimal total;
        for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row)
            if (RowFilled(row))
                total += Amount(ooAmount, row);
        const QString when = DateToSqlStr(QDateTime(dedBILLDATE->Value(), QTime(0, 0)), true);
        const qint64 store = ebtStockIssue->SQLLookup()->ID();
        // The header amount is in book currency: 1,000 at a rate of 23,000 is stored as
        // 23,000,000. Both store columns get the same store, as on the lines, and the credit
        // account stays empty because each line carries its own side.
        const QStringList set{QStringLiteral("NAME = ") + quoted(memNAME->toPlainText()),
                              QStringLiteral("CODE = ") + quoted(InvoiceCODE),
                              QStringLiteral("BILLDATE = ") + when,
                              QStringLiteral("POSTEDDATE = ") + when,
                              QStringLiteral("CURRENCY_ID = ") + id(ebtCURRENCY_ID->SQLLookup()->ID()),
                              QStringLiteral("DEBITACCOUNT_ID = ") + id(ebtACCOUNT_ID->SQLLookup()->ID()),
                              QStringLiteral("CREDITACCOUNT_ID = NULL"),
                              QStringLiteral("RATE = ") + FCurrInfo.RATE.ToString(),
                              QStringLiteral("ITEMSAMOUNT = ") + TQorDecimal::Mul(total, FCurrInfo.RATE).ToString(),
                              QStringLiteral("TRANSTYPE_ID = ") + id(TransTypeID),
                              QStringLiteral("SCREENTYPE_ID = 19"),
                              QStringLiteral("STOCK_ID = ") + id(store),
                              QStringLiteral("STOCKISSUE_ID = ") + id(store),
                              QStringLiteral("OBJECTTYPE_ID = ") + id(CardTypeToObjectType(FObjectKind))};
        qint64 voucher = stored ? GetCardID() : 0;
        // The header goes first because the lines refer to its ID. The callback lets
        // DoChangeHeaderSQL alter the statement before it runs.
        if (!WriteVoucherHeader(cnn, SqlIdent(CardDetails().TABLENAME), set, stored, voucher,
                                [this](QString &ASql) { DoChangeHeaderSQL(ASql); }))
            return false;
        // The lines of a linked voucher are not rewritten, and its approval status is not set
        // again.
        if (FLinkID != 0 || !grdTK->isEnabled())
            return true;
        // A new voucher has its ID only after the header is written, so it is read again here.
        voucher = GetCardID();
        if (!stored)
            SaveMoneyVoucherSettings(InfoFile.get(), ssThisInvoice,
                                     {nullptr, nullptr, nullptr, ebtCURRENCY_ID, nullptr, ebtStockIssue});
        // Without a change in the grid the stored lines stay as they are; the header above is
        // written in either case.
        if (grdTK->IsDirty()) {
            if (!WriteLines(voucher, stored))
                return false;
            TakeCopiesOnSaving(stored);
        }
        // While approval is on, only an approver's opening balances count at once.
        const bool approved = !SessionFlag(lrApproveTrans) || CanApprove(CardDetails());
        // Runs even when the lines were not changed. A new or edited voucher becomes approved when
        // approval is off or the user may approve, and waits otherwise.
        SetTransStatus(cnn, CardDetails(), int(voucher), approved ? tsApproved : tsWaiting, true);
        grdTK->SetIsDirty(false);
        return true;
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
}

// Brings the stored lines into step with the grid: lines no longer wanted are deleted, matching
// ones updated and the others added, numbered from 1 in grid order. The rows are walked twice,
// first to collect the IDs for the delete and then to write.
bool TfrmOpeningObjects::WriteLines(qint64 AID, bool AStored)
{
    TQorConnection &cnn = *Connection();
    QStringList objects;
    QStringList lineIDs;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (!RowFilled(row) || CardID(ooObject, row) <= 0)
            continue;
        objects << QString::number(CardID(ooObject, row));
        const auto *record = grdTK->CellData<TObjectLineRow>(ooObject, row);
        // A row without a stored line puts 0 in the list, which keeps both lists equally long.
        lineIDs << QString::number(record ? record->LineID : 0);
    }
    QSet<QPair<int, int>> storedLines;
    if (AStored) {
        // An empty list would make "IN ()", which is not valid SQL, so an emptied grid deletes the
        // lines without one.
        if (objects.isEmpty()) {
            cnn.ExecuteDirect(QStringLiteral("DELETE FROM `%1` WHERE INVOICEHEADER_ID=%2").arg(kLines).arg(AID));
        } else {
            cnn.ExecuteDirect(QStringLiteral("DELETE FROM `%1` WHERE INVOICEHEADER_ID=%2 AND (%3 NOT IN (%4) OR ID NOT IN (%5))")
                                  .arg(kLines)
                                  .arg(AID)
                                  .arg(SqlIdent(FFieldObject), SqlIdList(objects.join(u',')), SqlIdList(lineIDs.join(u','))));
            // LoadObjectRows reads lines with LINE above 0, so lines without a number are not
            // shown and are removed here.
            cnn.ExecuteDirect(QStringLiteral("DELETE FROM `%1` WHERE INVOICEHEADER_ID=%2 AND LINE IS NULL").arg(kLines).arg(AID));
            const auto rows = ExecuteOrRaise(cnn, QStringLiteral("select * from `%1` where INVOICEHEADER_ID=%2 AND %3 IN (%4)")
                                                      .arg(kLines)
                                                      .arg(AID)
                                                      .arg(SqlIdent(FFieldObject), SqlIdList(objects.join(u','))));
            // Pairs of line ID and object that survived the deletes. A row is updated only if its
            // own pair is among them; an ID alone could point to a line that held another object.
            for (rows->First(); !rows->Eof(); rows->Next())
                storedLines.insert({rows->FieldByName(QStringLiteral("ID")).AsInteger(), rows->FieldByName(FFieldObject).AsInteger()});
        }
    }
    // The header account's nature decides the side of a positive amount.
    const bool debitNature = GetAccountRule(cnn, int(ebtACCOUNT_ID->SQLLookup()->ID())) == acrDebit;
    // One rate for all lines, the same the header total was multiplied by.
    const TQorDecimal rate = FCurrInfo.RATE;
    const qint64 store = ebtStockIssue->SQLLookup()->ID();
    int line = 0;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (!RowFilled(row))
            continue;
        const auto *record = grdTK->CellData<TObjectLineRow>(ooObject, row);
        // A row with an object but no record did not pass through grdTKEditCellDone or the loader;
        // the user is told which one and saving stops.
        if (!record) {
            MsgBox(QStringLiteral("Lỗi tại mã hàng \"%1\". Bạn hãy kiểm tra lại.").arg(grdTK->Cells(ooObject, row).trimmed()), 16);
            return false;
        }
        ++line;
        // Taken from the cell's own card, as a row may hold another kind than the form's, which
        // the loader allows for by its object type.
        const TQorCardType kind = grdTK->GetCellCardDetails(ooObject, row)->CardType;
        const int object = CardID(ooObject, row);
        const bool update = storedLines.contains({record->LineID, object});
        const TQorDecimal amount = Amount(ooAmount, row);
        const bool negative = amount < TQorDecimal();
        // With a debit account in the header, 500 goes to the debit side and -500 to the credit
        // side; with a credit account it is the other way round.
        const bool onDebit = debitNature != negative;
        const qint64 account = CardID(ooAccount, row);
        // Stored without a sign; ABS below keeps -1 or 1, from which LoadObjectRows restores it.
        const QString money = TQorDecimal::Mul(negative ? -amount : amount, rate).ToString();
        const QString name = quoted(grdTK->Cells(ooName, row).trimmed());
        // The unused side is written with 0 as its ID, so an update also clears a side used
        // before. The object is stored in OBJECT_ID with its type and, by kind, in the employee,
        // job or expense column too; the delete above and the loader look for it in the column
        // named by FFieldObject.
        const QStringList set{QStringLiteral("LINE = ") + QString::number(line),
                              QStringLiteral("DEBITACCOUNT_ID = ") + id(onDebit ? account : 0),
                              QStringLiteral("CREDITACCOUNT_ID = ") + id(onDebit ? 0 : account),
                              QStringLiteral("NAME = ") + name,
                              QStringLiteral("ABS = ") + (negative ? QStringLiteral("-1") : QStringLiteral("1")),
                              QStringLiteral("ITEMSAMOUNT = ") + money,
                              QStringLiteral("AMOUNT = ") + money,
                              QStringLiteral("AMOUNT2 = ") + money,
                              QStringLiteral("STOCK_ID = ") + id(store),
                              QStringLiteral("STOCKISSUE_ID = ") + id(store),
                              QStringLiteral("VEHICLE_ID = ") + id(CardID(ooVehicle, row)),
                              QStringLiteral("EMPLOYEE_ID = ") + id(kind == ctEmployee ? object : 0),
                              QStringLiteral("OBJECT_ID = ") + id(object),
                              QStringLiteral("OBJECTTYPE_ID = ") + id(CardTypeToObjectType(kind)),
                              QStringLiteral("JOB_ID = ") + id(ObjectIsJob() ? object : CardID(ooJob, row)),
                              QStringLiteral("EXPENSESOBJECT_ID = ") + id(FObjectKind == ctInventory ? object : CardID(ooExpenseObject, row)),
                              QStringLiteral("NAME2 = ") + name,
                              QStringLiteral("INVOICEHEADER_ID = ") + id(AID)};
        // Gives an update or an insert from the same assignments. The update needs the condition
        // added below, or it would reach every line of the table.
        QString sql = VoucherRowSql(kLines, update, set);
        if (update)
            sql += QStringLiteral("\r\nWHERE INVOICEHEADER_ID=%1 AND ID=%2").arg(AID).arg(record->LineID);
        // Called with the finished statement, so a change made there is part of what is run.
        DoChangeDetailSQL(int(AID), row, sql);
        cnn.ExecuteDirect(sql);
    }
    return true;
}

void TfrmOpeningObjects::AddPrintVars(TQorReportVars &AVars)
{
    // Hands the chosen store to the printed form, its name as the lookup holds it.
    AVars.StockID = int(ebtStockIssue->SQLLookup()->ID());
    AVars.StockName = ebtStockIssue->SQLLookup()->CardDetails.NAME;
}
