/*
 * Builds and runs the card of a purchase or sale contract, whose described fields are joined by a
 * contract type, a status and two grids: the partners and the cost lines with amounts. The side is
 * held twice, as FIsPurchase and as the index of cbContractType (0 purchase, 1 sale), and the
 * lookups for quotes and partners read it from the combo. The opening command sets the side first,
 * and a stored contract then replaces it with its own. Loading fills both grids from their line
 * tables; saving writes the contract row, deletes its old lines and inserts the grid rows again.
 */
#include "catalogs/QorContractDetails.h"

#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorGuard.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorSQLLookup.h"
#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "platform/dac/DataSet.h"
#include "shell/QorAccountServices.h"
#include "util/QorDecimal.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

#include <QDate>

#include <functional>
#include <QEvent>
#include <QLabel>

namespace {

using F = TQorValueForm;

// A card opened by this command starts as a purchase contract; a card opened by another command
// starts as a sale contract.
constexpr int kPurchaseCommand = 6;
// Left edge and width of the right-hand column on the profile page. They also size the values
// page, where both together (590 + 420 = 1010) mark the right edge.
constexpr int kRightLeft = 590;
constexpr int kRightWidth = 420;

// Column and control names are plain ASCII, so Latin-1 literals will do. The label has to come as
// a QString, because its Vietnamese letters would be garbled by fromLatin1.
TQorCardField ContractField(const char *AColumn, const char *AName, const QString &ALabel, TQorFieldKind AKind, F AForm)
{
    return DescribedField(QString::fromLatin1(AColumn), QString::fromLatin1(AName), ALabel, AKind, AForm);
}

TQorCardField DateField(const char *AColumn, const char *AName, const QString &ALabel)
{
    return ContractField(AColumn, AName, ALabel, TQorFieldKind::Date, F::DateTime);
}

// The list order is also the order on the page. Contract type and status are missing here because
// the constructor makes their combos by hand and ExtraAssignments writes their columns. The quote
// has card type ctUnknown, since its table and SQL are only given in SetupContractTypeLookups.
TQorCardDescription ContractDescription()
{
    TQorCardDescription s;
    s.Caption = QStringLiteral("CHI TIẾT HỢP ĐỒNG");
    // The amount has no place on the page, but its column matters: GetRecordSQL hands the same
    // column back as the balance.
    TQorCardField amount = ContractField("AMOUNT", "edtAMOUNT", QStringLiteral("Giá trị:"), TQorFieldKind::Number, F::Number);
    amount.Hidden = true;
    s.Fields = {NameField(),
                CodeField(),
                LookupField(QStringLiteral("CONTRACTCAT_ID"), QStringLiteral("ebtCONTRACTCAT_ID"),
                            QStringLiteral("Loại hợp đồng:"), ctContractCat),
                DateField("DATE_SIGN", "dedDATE_SIGN", QStringLiteral("Ngày ký:")),
                DateField("DATE_BEGIN", "dedDATE_BEGIN", QStringLiteral("Ngày bắt đầu:")),
                DateField("DATE_END", "dedDATE_END", QStringLiteral("Ngày kết thúc:")),
                LookupField(QStringLiteral("PROJECT_ID"), QStringLiteral("ebtPROJECT_ID"), QStringLiteral("Dự án:"), ctProject),
                LookupField(QStringLiteral("SUPERVISER_ID"), QStringLiteral("ebtSUPERVISER_ID"),
                            QStringLiteral("Người giám sát:"), ctEmployee),
                LookupField(QStringLiteral("MANAGER_ID"), QStringLiteral("ebtMANAGER_ID"), QStringLiteral("Người quản lý:"),
                            ctEmployee),
                LookupField(QStringLiteral("QUOTE_ID"), QStringLiteral("ebtQUOTE_ID"), QStringLiteral("Số báo giá:"), ctUnknown),
                DateField("DATE_ACCEPT", "dedDATE_ACCEPT", QStringLiteral("Ngày nghiệm thu:")),
                ContractField("CODE_ACCEPT", "edtCODE_ACCEPT", QStringLiteral("Số CT nghiệm thu:"), TQorFieldKind::Edit, F::Text),
                NoteField(),
                InactiveField(),
                amount}; // never shown: last, so that it leaves no gap
    // The constructor fetches this page by its name to put the cost grid on it, so the two names
    // must stay the same.
    s.Pages = {{QStringLiteral("TabSheet1"), QStringLiteral("GIÁ TRỊ HỢP ĐỒNG")}};
    s.Stamp = TQorStampRule::Always;
    s.Code = TQorCodeRule::Control;
    s.Copy = TQorCopyRule::UniqueSuffix;
    return s;
}

// The text sits 4 pixels under the given top, so that callers can pass the same top as for the 24
// pixel high control beside it.
QLabel *Caption(const QString &AText, QWidget *AParent, int ALeft, int ATop)
{
    auto *label = new QLabel(AText, AParent);
    label->setGeometry(ALeft, ATop + 4, 110, 18);
    return label;
}

} // namespace

// The base class has already made the described controls, so they can be looked up by name here
// and NextTop() can size the grids. The lookups get no connection yet; that waits for
// DoSetConnectionToCtrls.
TfrmContractDetails::TfrmContractDetails(QWidget *AParent)
    : TfrmDescribedCard(AParent, ContractDescription())
{
    setObjectName(QStringLiteral("frmContractDetails"));
    QWidget *profile = ProfilePage();
    Caption(QStringLiteral("Kiểu hợp đồng:"), profile, kRightLeft, 12);
    cbContractType = new TQorComboBox(profile);
    cbContractType->setObjectName(QStringLiteral("cbContractType"));
    // The order of the items is part of the stored data: index 0 is saved as type 1 (purchase) and
    // index 1 as type 2 (sale).
    cbContractType->addItems({QStringLiteral("Hợp đồng mua"), QStringLiteral("Hợp đồng bán")});
    // The user can't switch the side by hand; it comes from the command or from the stored
    // contract.
    cbContractType->setEnabled(false);
    cbContractType->setGeometry(kRightLeft + 120, 12, kRightWidth - 120, 24);
    Caption(QStringLiteral("Trạng thái:"), profile, kRightLeft, 42);
    chbSTATUS_ID = new TQorComboBox(profile);
    chbSTATUS_ID->setObjectName(QStringLiteral("chbSTATUS_ID"));
    chbSTATUS_ID->setGeometry(kRightLeft + 120, 42, kRightWidth - 120, 24);

    grdSupplier = new TQorItemsGrid(profile);
    grdSupplier->setObjectName(QStringLiteral("grdSupplier"));
    SetupGrid(grdSupplier, {QStringLiteral("STT"), QStringLiteral("NHÀ CUNG CẤP (BÊN B)")});
    // SetupGrid sets only the first editable column. Each grid sets its own last one: the partner
    // grid has nothing after the card column, the cost grid goes on to the amount.
    grdSupplier->SetEndColumn(colCard);
    grdSupplier->SetColWidths(colCard, kRightWidth - 70);
    grdSupplier->setGeometry(kRightLeft, 80, kRightWidth, NextTop() - 80);

    QWidget *values = Page(QStringLiteral("TabSheet1"));
    grdExpense = new TQorItemsGrid(values);
    grdExpense->setObjectName(QStringLiteral("grdExpense"));
    SetupGrid(grdExpense, {QStringLiteral("STT"), QStringLiteral("KHOẢN MỤC CHI PHÍ"), QStringLiteral("SỐ TIỀN")});
    grdExpense->SetEndColumn(colAmount);
    grdExpense->FFloatCols.set(colAmount);
    grdExpense->SetFloatFormat(QStringLiteral("%2.2n"));
    grdExpense->SetColWidths(colCard, 640);
    grdExpense->SetColWidths(colAmount, 270);
    // The grid ends at x = 12 + 986 = 998. The total below it starts at 1010 - 212 = 798 and is
    // 200 wide, so both share the same right edge.
    grdExpense->setGeometry(12, 12, kRightLeft + kRightWidth - 24, NextTop() - 60);
    edtTotalPayment = new TQorEdit(values);
    edtTotalPayment->setObjectName(QStringLiteral("edtTotalPayment"));
    edtTotalPayment->SetLabelCaption(QStringLiteral("Cộng:"));
    edtTotalPayment->setReadOnly(true);
    edtTotalPayment->setAlignment(Qt::AlignRight);
    edtTotalPayment->setGeometry(kRightLeft + kRightWidth - 212, NextTop() - 38, 200, 24);

    // One editor link serves all rows of its grid. Its lookup decides which kind of card a cell
    // can take, so changing that lookup changes the whole column for later edits.
    edlObject = new TQorEditBtnEditLink(this);
    edlService = new TQorEditBtnEditLink(this);
    // Only the card column gets the lookup editor; for other columns AEditor is left as the grid
    // passed it in.
    grdSupplier->OnGetEditorType = [this](int ACol, int, grid::EditorType &AEditor) {
        if (ACol == colCard) {
            AEditor = grid::EditorType::Custom;
            grdSupplier->SetEditLink(edlObject);
        }
    };
    grdExpense->OnGetEditorType = [this](int ACol, int, grid::EditorType &AEditor) {
        if (ACol == colCard) {
            AEditor = grid::EditorType::Custom;
            grdExpense->SetEditLink(edlService);
        }
    };
    // The total is not stored in a field of its own, so it has to be added up again after an
    // edited cell and after a removed row.
    grdExpense->OnEditCellDone = [this](int, int) { UpdateTotalPayment(); };
    grdExpense->OnAutoDeleteRow = [this](int) { UpdateTotalPayment(); };

    // eventFilter waits for these two controls to lose the focus: the name to propose a code, the
    // signing date to fill the start date.
    Control(QStringLiteral("edtNAME"))->installEventFilter(this);
    Control(QStringLiteral("dedDATE_SIGN"))->installEventFilter(this);
    ControlAs<TQorEdit>(QStringLiteral("ebtPROJECT_ID"))->OnFound = [this](QObject *, bool AFound) { ProjectFound(AFound); };
    resize(kRightLeft + kRightWidth + 40, NextTop() + 150);
}

// Settings shared by both grids. Row 0 holds the headings, so nine rows leave eight for lines;
// LoadContractGrids adds rows when a contract has more.
void TfrmContractDetails::SetupGrid(TQorItemsGrid *AGrid, const QStringList &AHeadings)
{
    AGrid->SetAutoChangeRowCount(false);
    AGrid->SetColCount(int(AHeadings.size()));
    AGrid->SetRowCount(9);
    AGrid->SetFixedRows(1);
    for (int col = 0; col < AHeadings.size(); ++col)
        AGrid->SetCells(col, 0, AHeadings[col]);
    AGrid->SetColWidths(colOrder, 40);
    // The order column only shows the line number, so it is closed to editing.
    AGrid->FDisableCols.set(colOrder);
    AGrid->SetOrderColumn(colOrder);
    AGrid->SetKeyColumn(colCard);
    AGrid->SetBeginColumn(colCard);
    AGrid->Navigation.AllowDeleteRow = true;
    AGrid->Navigation.AllowInsertRow = true;
}

// Reacts to the focus leaving a control without swallowing the event: the base class still gets it
// and its answer is returned.
bool TfrmContractDetails::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::FocusOut) {
        if (AWatched == Control(QStringLiteral("edtNAME")) && CodeText().isEmpty() && Connection())
            Guarded([this] {
                // A code is proposed only while the code is empty, so a typed or stored code is
                // never replaced here.
                SetCodeText(GetNewCardCode(*Connection(), CardTableNames[ctContract].toString(), QStringLiteral("CODE"),
                                           QString(), QString(), 8, -1));
            });
        // The work begins on the day the contract is signed unless the user says otherwise after.
        if (AWatched == Control(QStringLiteral("dedDATE_SIGN")))
            ControlAs<TQorDateEdit>(QStringLiteral("dedDATE_BEGIN"))
                ->SetText(ControlAs<TQorDateEdit>(QStringLiteral("dedDATE_SIGN"))->text());
    }
    return TfrmDescribedCard::eventFilter(AWatched, AEvent);
}

// The tooltip shows the name of the project found; without a match it returns to the plain label,
// so that the previous project's name does not linger.
void TfrmContractDetails::ProjectFound(bool AFound)
{
    auto *project = ControlAs<TQorEdit>(QStringLiteral("ebtPROJECT_ID"));
    project->setToolTip(AFound ? project->SQLLookup()->CardDetails.NAME : QStringLiteral("Mã dự án"));
}

bool TfrmContractDetails::DoSetConnectionToCtrls()
{
    TfrmDescribedCard::DoSetConnectionToCtrls();
    // This side is provisional for a stored contract: DoLoadData sets it again from
    // CONTRACTTYPE_ID.
    FIsPurchase = CardDetails().CommandInfo.COMMAND_ID == kPurchaseCommand;
    cbContractType->setCurrentIndex(FIsPurchase ? 0 : 1);
    ControlAs<TQorEdit>(QStringLiteral("ebtPROJECT_ID"))->SQLLookup()->CardDetails.ListViewColIndexes = QStringLiteral("2,3");

    // The status is not a described field, so its lookup has to be connected here. DoClear and
    // DoLoadData then choose the status through this same combo.
    TQorSQLLookup &status = *chbSTATUS_ID->SQLLookup();
    status.SetConnection(Connection());
    status.SetCardType(ctContractStatus);
    status.SetSQL(QStringLiteral("select * from `tblcontractstatus` order by ID"));
    status.EnableCheck = true;
    status.SetEnableSQLLookup(true);

    TQorSQLLookup &service = *edlService->SQLLookup();
    service.SetConnection(Connection());
    service.SetCardType(ctService);
    service.CardDetails.CardType = ctService;
    service.EnableCheck = true;
    service.SetEnableSQLLookup(true);
    // Has to come after the combo index is set above, because the side is read from there.
    SetupContractTypeLookups();
    return true;
}

// Points the quote and partner lookups at the current side. It must run again whenever the index
// of cbContractType changes, or the partner column would go on offering the other side's cards.
void TfrmContractDetails::SetupContractTypeLookups()
{
    const bool sale = cbContractType->currentIndex() == 1;
    TQorSQLLookup &quote = *ControlAs<TQorEdit>(QStringLiteral("ebtQUOTE_ID"))->SQLLookup();
    quote.SetConnection(Connection());
    quote.SetCardType(ctUnknown);
    quote.SetTableName(QStringLiteral("tblorderheader"));
    // Both sides read quotes with the same SQL; only the command ID below differs between them.
    quote.SetSQL(QStringLiteral("SELECT HD.ID, HD.CODE,HD.NAME FROM tblorderheader HD"));
    quote.CardDetails.CommandInfo.COMMAND_ID = sale ? 44 : 39;
    quote.EnableCheck = true;
    quote.SetEnableSQLLookup(true);

    // A sale looks for customers, a purchase for suppliers. Lines already in the grid keep the
    // card type stored in their cells.
    const TQorCardType objects = sale ? ctCustomer : ctSupplier;
    TQorSQLLookup &object = *edlObject->SQLLookup();
    object.SetConnection(Connection());
    object.SetCardType(objects);
    object.CardDetails.CardType = objects;
    object.EnableCheck = true;
    object.SetEnableSQLLookup(true);
}

void TfrmContractDetails::DoClear()
{
    TfrmDescribedCard::DoClear();
    // A cleared card starts with the first status by ID; with an empty status list there is
    // nothing to choose.
    if (chbSTATUS_ID->count() > 0)
        chbSTATUS_ID->SetItemIndex(0);
}

// Falls back to the contract table when the card details name no table.
void TfrmContractDetails::GetRecordSQL(QString &ASQL)
{
    // The card details handed back carry the contract's value as its balance.
    ASQL = QStringLiteral("select *, AMOUNT AS BALANCE from `%1` where ID=%2")
               .arg(SqlIdent(CardDetails().TABLENAME.isEmpty() ? CardTableNames[ctContract].toString()
                                                                : CardDetails().TABLENAME))
               .arg(GetCardID());
}

bool TfrmContractDetails::DoLoadData()
{
    // A new contract has no row to read: it keeps the side given by the command, and false tells
    // the caller that nothing was loaded.
    if (!IsEdit()) {
        SetupContractTypeLookups();
        return false;
    }
    // A stored contract keeps its side whatever command opened it.
    FIsPurchase = RowData()->FieldByName(QStringLiteral("CONTRACTTYPE_ID")).AsInteger() == 1;
    cbContractType->setCurrentIndex(FIsPurchase ? 0 : 1);
    // Comes before the base class loads the fields, so that the quote's lookup already has its
    // table and SQL when the stored QUOTE_ID reaches it.
    SetupContractTypeLookups();
    TfrmDescribedCard::DoLoadData();
    // The base class loads the described fields only, so the status is set by hand.
    chbSTATUS_ID->SQLLookup()->SetID(RowData()->FieldByName(QStringLiteral("STATUS_ID")).AsLargeInt());
    LoadContractGrids();
    return true;
}

// The card column decides where the lines end; DoRecordData writes no row below this one.
int TfrmContractDetails::LastLine(TQorItemsGrid *AGrid) { return AGrid->GetLastRow(colCard); }

// Fills both grids from the stored lines. Each row gets the text to show and also the card details
// behind it, because saving takes the ID and card type from those details and not from the text.
void TfrmContractDetails::LoadContractGrids()
{
    const QString id = QString::number(GetCardID());
    const QString services = CardTableNames[ctService].toString();
    grdExpense->ClearNormalCells();
    // The service's ID and name are selected first and read by position below, since the line
    // table's own columns follow them and may repeat a name.
    auto values = ExecuteOrRaise(*Connection(), QStringLiteral("select %1.ID, %1.NAME, %0.* from %0 inner join %1  ON "
                                                               "(%0.SERVICE_ID=%1.ID) where CONTRACT_ID = %2 order by LINE")
                                                    .arg(QStringLiteral("tblcontractdetails"), services, id));
    // One row more than the lines, for the headings: ten stored lines need 11 rows. The grid only
    // grows here; a shorter contract leaves empty rows at the end.
    if (grdExpense->LastDataRow() < values->RecordCount())
        grdExpense->SetRowCount(values->RecordCount() + 1);
    int row = 0;
    for (values->First(); !values->Eof(); values->Next()) {
        ++row;
        TQorCardDetails card;
        card.CardType = ctService;
        card.ID = values->Fields(0).AsInteger();
        card.NAME = values->Fields(1).AsString();
        card.TextDisplay = card.NAME;
        card.Found = true;
        // Rows are numbered afresh from 1, so gaps in LINE close on loading: lines saved as 1 and
        // 3 appear in rows 1 and 2.
        grdExpense->SetCells(colOrder, row, QString::number(row));
        grdExpense->SetCells(colCard, row, card.NAME);
        grdExpense->SetCellCardDetails(colCard, row, card);
        grdExpense->SetDecimals(colAmount, row,
                                TQorDecimal::FromVariant(values->FieldByName(QStringLiteral("AMOUNT")).Value()));
    }
    // Also needed when the contract has no lines, or the total of the contract shown before would
    // stay.
    UpdateTotalPayment();

    grdSupplier->ClearNormalCells();
    // OBJECT_ID may point to a customer, a supplier or an employee, so all three tables are joined
    // and a line can match more than one: ID 7 may exist as a customer and as a supplier.
    // OBJECTTYPE_ID tells which match counts.
    auto objects = ExecuteOrRaise(
        *Connection(),
        QStringLiteral("SELECT %0.*, %2.NAME AS NCUS, %2.CODE AS CCUS , %3.NAME AS NSUP, %3.CODE AS CSUP, %4.NAME AS NEMP, "
                       "%4.CODE AS CEMP FROM %0 LEFT OUTER JOIN %2 ON %0.OBJECT_ID = %2.ID LEFT OUTER JOIN %3 ON "
                       "%0.OBJECT_ID = %3.ID LEFT OUTER JOIN %4 ON %0.OBJECT_ID = %4.ID WHERE CONTRACT_ID = %1 ORDER BY LINE")
            .arg(QStringLiteral("tblcontractsupplier"), id, QStringLiteral("tblcustomer"), QStringLiteral("tblsupplier"),
                 QStringLiteral("tblemployee")));
    if (grdSupplier->LastDataRow() < objects->RecordCount())
        grdSupplier->SetRowCount(objects->RecordCount() + 1);
    row = 0;
    for (objects->First(); !objects->Eof(); objects->Next()) {
        ++row;
        const auto type = TQorObjectType(objects->FieldByName(QStringLiteral("OBJECTTYPE_ID")).AsInteger());
        // The suffix picks the columns of the right table: a customer line reads CCUS for the code
        // and NCUS for the name. A type that is neither customer nor supplier is read as an
        // employee.
        const QString suffix = type == otCustomer ? QStringLiteral("CUS") : type == otSupplier ? QStringLiteral("SUP")
                                                                                               : QStringLiteral("EMP");
        TQorCardDetails card;
        card.CardType = ObjectTypeToCardType(type);
        card.ID = objects->FieldByName(QStringLiteral("OBJECT_ID")).AsInteger();
        card.CODE = objects->FieldByName(u'C' + suffix).AsString();
        card.NAME = objects->FieldByName(u'N' + suffix).AsString();
        card.TextDisplay = card.CODE;
        // A line without an object ID is shown as not found, and DoRecordData will not write it
        // back.
        card.Found = card.ID > 0;
        grdSupplier->SetCells(colOrder, row, QString::number(row));
        grdSupplier->SetCells(colCard, row, card.NAME);
        grdSupplier->SetCellCardDetails(colCard, row, card);
    }
}

// Adds up the amounts as decimals and turns only the finished sum into a double for display, so
// that rounding errors do not pile up row by row. Blank cells are skipped: 1500.50, a blank and
// 2000.25 give 3500.75.
void TfrmContractDetails::UpdateTotalPayment()
{
    TQorDecimal sum;
    for (int row = 1; row <= grdExpense->LastDataRow(); ++row)
        if (!grdExpense->Cells(colAmount, row).trimmed().isEmpty())
            sum += grdExpense->Decimals(colAmount, row);
    edtTotalPayment->setText(Format(QStringLiteral("%.2n"), {sum.ToDouble()}));
}

// Adds the two columns that the description does not know. The leading comma is needed because the
// text is appended to the assignments of the described fields.
QString TfrmContractDetails::ExtraAssignments() const
{
    // The index is stored plus one, and DoLoadData reads 1 back as a purchase. A negative status
    // ID is raised to 0 first, because as an unsigned number -1 would become 4294967295.
    return QStringLiteral(",CONTRACTTYPE_ID = %1,STATUS_ID = %2")
        .arg(cbContractType->currentIndex() + 1)
        .arg(IntToSqlStr(quint32(qMax<qint64>(0, chbSTATUS_ID->SQLLookup()->ID())), false));
}

// The contract row goes first because a new contract gets its ID from it, and the lines need that
// ID. All old lines are then replaced, so rows deleted or moved in the grids need no tracking, but
// a line does not keep its identity from one save to the next.
bool TfrmContractDetails::DoRecordData()
{
    RunStatement(BuildStatement());
    // The contract's ID before any line is inserted: what follows the save (the row read back,
    // the after-record hook, the list) must see the contract, not its last line.
    const qint64 id = GetCardID();
    TQorConnection &cnn = *Connection();
    for (const char *table : {"tblcontractdetails", "tblcontractsupplier"})
        cnn.ExecuteDirect(QStringLiteral("DELETE FROM `%1` WHERE %2 = %3")
                              .arg(QString::fromLatin1(table), QStringLiteral("CONTRACT_ID"))
                              .arg(id));
    // The lines in grid order, each numbered by its grid row; a row without its card is no line.
    const auto writeLines = [&](TQorItemsGrid *AGrid, const QString &AHead,
                                const std::function<QString(const TQorCardDetails &, int)> &AValues) {
        for (int row = 1; row <= LastLine(AGrid); ++row) {
            // The card may be missing, so the pointer is tested before its ID. Skipped rows still
            // count in LINE: with row 2 empty, the lines are stored as 1 and 3.
            const TQorCardDetails *card = AGrid->GetCellCardDetails(colCard, row);
            if (AGrid->ValidRow(row) && card && card->ID > 0)
                cnn.ExecuteDirect(AHead + QStringLiteral(" SET CONTRACT_ID = %1,").arg(id) + AValues(*card, row) +
                                  QStringLiteral(",LINE = %1").arg(row));
        }
    };
    // The amount goes into the statement as the decimal's own text, without a detour through a
    // double.
    writeLines(grdExpense, QStringLiteral("INSERT INTO `tblcontractdetails`"), [this](const TQorCardDetails &ACard, int ARow) {
        return QStringLiteral("SERVICE_ID = %1,AMOUNT = %2").arg(ACard.ID).arg(grdExpense->Decimals(colAmount, ARow).ToString());
    });
    // The object type comes from the card in the cell and not from the contract's side, so a
    // loaded employee line is saved as an employee again.
    writeLines(grdSupplier, QStringLiteral("INSERT INTO `tblcontractsupplier`"), [](const TQorCardDetails &ACard, int) {
        return QStringLiteral("OBJECTTYPE_ID = %1,OBJECT_ID = %2").arg(int(CardTypeToObjectType(ACard.CardType))).arg(ACard.ID);
    });
    return true;
}
