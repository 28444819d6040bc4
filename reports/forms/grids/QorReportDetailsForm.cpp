/*
 * Shows a report for a chosen account and a chosen object, with opening balances above the grid
 * and closing balances in the status strip, and opens the voucher behind a row. The choices in the
 * lookups flow into the filter record through GetSQL and into the filter dialog through
 * ShowFilterForm, while a newly found account resets that record and may switch the kind of card
 * the object lookup offers. The balance edits follow the grid's column widths and scroll position
 * through DoAlignAmountEdits. OpenDetailsReport lets another report open such a form with filters
 * already set. Lookups need their connection before use, which DoSetConnectionToCtrls gives them.
 */
#include "reports/forms/grids/QorReportDetailsForm.h"

#include "shell/QorVoucherDrillDown.h"
#include "controls/QorCheckListEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "framework/QorCardRecord.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorTransCard.h"
#include "platform/win/WinMessages.h"
#include "reports/forms/QorFilterBuilder.h"
#include "reports/forms/QorReportLookups.h"
#include "shell/QorCommandDispatch.h"
#include "shell/QorMainForm.h"
#include "shell/QorStockBalances.h"
#include "util/QorFormat.h"
#include "util/QorMoneyFormat.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

namespace {

// The strip holds two rows of edits: 3 above, 22 for the first, 4 between, 22 for the second and 3
// below make 54. LayoutFilterStrip uses the same margins, so change them together.
constexpr int kStripHeight = 54;
constexpr int kEditHeight = 22;

// The filter-form control that takes a lookup's choice, by the lookup's card type.
QWidget *AccountChooserOf(TfrmFilterBuilder &F, TQorCardType AType)
{
    // Several card types share one chooser. A type without a control here answers null, and
    // ShowFilterForm then carries nothing over for that lookup.
    switch (AType) {
    case ctAccount: return F.ebtAccount;
    case ctStock: return F.cklStock;
    case ctCustomer:
    case ctSupplier:
    case ctEmployee:
    case ctPersonal: return F.ebtObject;
    case ctDepartment: return F.cklDep;
    case ctJob: return F.ebtJob;
    case ctVehicle: return F.ebtVehicle;
    case ctInventory:
    case ctInventoryCat: return F.ebtInventory;
    case ctCompany: return F.ebtCompanies;
    default: return nullptr;
    }
}

// The second lookup has its own map because some types land elsewhere: ctInventoryCat goes to
// ebtInvCad here but to ebtInventory for the first lookup, and ctUnknown goes to ebtObject here
// but to null there. ctDepartment has no chooser in this map.
QWidget *ObjectChooserOf(TfrmFilterBuilder &F, TQorCardType AType)
{
    switch (AType) {
    case ctAccount: return F.ebtAccount;
    case ctUnknown:
    case ctCustomer:
    case ctSupplier:
    case ctEmployee:
    case ctPersonal: return F.ebtObject;
    case ctInventoryCat: return F.ebtInvCad;
    case ctInventory: return F.ebtInventory;
    case ctJob: return F.ebtJob;
    case ctLocation: return F.ebtLocation_ID;
    case ctUser: return F.ebtS_P_PERSON;
    case ctVehicle: return F.ebtVehicle;
    case ctStock: return F.cklStock;
    case ctCompany: return F.ebtCompanies;
    default: return nullptr;
    }
}

// Makes a read-only, right-aligned amount edit. The text and the width of 120 hold only until
// DoSetConnectionToCtrls writes a formatted zero and DoAlignAmountEdits fits the edit to its
// column.
TQorEdit *BalanceEdit(QWidget *AParent)
{
    auto *edit = new TQorEdit(AParent);
    edit->SetEditType(etFloat);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setText(QStringLiteral("0,00"));
    edit->resize(120, kEditHeight);
    return edit;
}

} // namespace

// Builds the strip as the first item of the client layout. The opening balance edits are children
// of pnFilter and the closing ones of pnStatus, so each pair is positioned in the coordinates of a
// different parent.
TfrmQorReportDetailsCustomForm::TfrmQorReportDetailsCustomForm(QWidget *AParent)
    : TfrmQorReportCustomForm(AParent)
{
    setWindowTitle(QStringLiteral("BÁO CÁO CHI TIẾT"));
    pnFilter = new QWidget(pnClient1);
    pnFilter->setObjectName(QStringLiteral("pnFilter"));
    pnFilter->setFixedHeight(kStripHeight);
    if (auto *client = qobject_cast<QVBoxLayout *>(pnClient1->layout()))
        client->insertWidget(0, pnFilter);
    ebtAccount = new TQorEditBtn(pnFilter);
    ebtAccount->setObjectName(QStringLiteral("ebtAccount"));
    ebtAccount->SQLLookup()->SetTableName(QStringLiteral("tblaccount"));
    ebtObject = new TQorEditBtn(pnFilter);
    ebtObject->setObjectName(QStringLiteral("ebtObject"));
    lblAccounts = new QLabel(QStringLiteral("(Show All)"), pnFilter);
    lblObjects = new QLabel(QStringLiteral("(Show All)"), pnFilter);
    edtTDNO = BalanceEdit(pnFilter);
    edtTDCO = BalanceEdit(pnFilter);
    edtTCNO = BalanceEdit(pnStatus);
    edtTCCO = BalanceEdit(pnStatus);
    // The status strip is as high as the closing balance edits it carries.
    pnStatus->setMinimumHeight(kEditHeight + 2);
    // Results of the lookups come back through these callbacks, which is where the labels are
    // refreshed and a change of account is noticed.
    ebtAccount->SQLLookup()->OnFound = [this](QObject *, bool AFound) { ebtAccountFound(AFound); };
    ebtObject->SQLLookup()->OnFound = [this](QObject *, bool AFound) { ebtObjectFound(AFound); };
    // The balance edits stand over their columns wherever the grid is scrolled to.
    connect(grd->View()->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { DoAlignAmountEdits(0); });
    LayoutFilterStrip();
}

// Places the lookups and their labels one row below the other. It measures the current label
// captions, so it has to run again after a caption changes; showEvent does that.
void TfrmQorReportDetailsCustomForm::LayoutFilterStrip()
{
    // The lookups stand right of their labels, whatever the command named them
    // ("Người bán/Đại lý:" is wider than "Tài khoản:").
    int labelWidth = 70;
    for (TQorEditBtn *edit : {ebtAccount, ebtObject})
        labelWidth = qMax(labelWidth, edit->fontMetrics().horizontalAdvance(edit->LabelCaption()) + 10);
    int y = 3;
    for (auto [edit, label] : {std::pair{ebtAccount, lblAccounts}, std::pair{ebtObject, lblObjects}}) {
        // With the minimum label width of 70 the edit spans 74 to 234 and its label starts at 240.
        // The rows start at y = 3 and y = 29.
        edit->setGeometry(labelWidth + 4, y, 160, kEditHeight);
        label->setGeometry(labelWidth + 170, y, 320, kEditHeight);
        y += kEditHeight + 4;
    }
    // Only the vertical place is set: 54 - 22 - 3 = 29, level with the second lookup. The
    // horizontal place belongs to DoAlignAmountEdits.
    for (TQorEdit *edit : {edtTDNO, edtTDCO})
        edit->move(edit->x(), kStripHeight - kEditHeight - 3);
}

// Runs its set-up once. Later calls return at the HasInitControls test, so balances already shown
// are not put back to zero.
bool TfrmQorReportDetailsCustomForm::DoSetConnectionToCtrls()
{
    if (HasInitControls())
        return true;
    const bool result = TfrmQorReportCustomForm::DoSetConnectionToCtrls();
    FAutoChangeCardType = true;
    for (TQorEditBtn *edit : {ebtAccount, ebtObject}) {
        edit->SQLLookup()->SetConnection(Connection());
        edit->SQLLookup()->UpdateItemsLater = true;
    }
    // Balances show at least two decimals: a currency setting of 0 gives 2, a setting of 3 gives
    // 3.
    const int money = qMax(2, FormatSettings().CurrencyDecimals);
    for (TQorEdit *edit : {edtTDNO, edtTDCO, edtTCNO, edtTCCO})
        SetBalanceEdit(edit, TQorDecimal(), money);
    return result;
}

void TfrmQorReportDetailsCustomForm::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails,
                                              TQorConnection *AConnection)
{
    TfrmQorReportCustomForm::DoCreate(AOwner, ACardDetails, AConnection);
    // The Edit command opens the voucher behind the row.
    FPrevEdit = [this](QObject *, bool &ADefault) { TransCardEdit(ADefault); };
}

// Captions and column widths may have been set since the constructor ran, so the strip is laid out
// and the balances aligned again at each show.
void TfrmQorReportDetailsCustomForm::showEvent(QShowEvent *AEvent)
{
    TfrmQorReportCustomForm::showEvent(AEvent);
    LayoutFilterStrip();
    DoAlignAmountEdits(0);
}

// ------------------------------------------------------------------------------------------------
// SQL and the filter dialog

QString TfrmQorReportDetailsCustomForm::GetSQL(PFilterInfo p, bool AReset, bool ACheckChange)
{
    // The base call comes first because it fills the record's card details and dates; the two
    // lookups' choices are then added to the same record. The empty text means a descendant has to
    // build the SQL itself.
    TfrmQorReportCustomForm::GetSQL(p, AReset, ACheckChange);
    TQorReportVars &vars = ReportVarsOf(p);
    SetReportVarsCardDetails(vars, ebtAccount->CardDetails());
    SetReportVarsCardDetails(vars, ebtObject->CardDetails());
    return QString();
}

void TfrmQorReportDetailsCustomForm::ShowFilterForm(TfrmFilterBuilder *AFilterForm)
{
    TfrmQorReportCustomForm::ShowFilterForm(AFilterForm);
    if (!AFilterForm)
        return;
    const TQorCardDetails account = ebtAccount->CardDetails();
    // The chooser is picked by the lookup's present card type, which ebtAccountFound may have
    // changed since the form was set up.
    if (QWidget *chooser = AccountChooserOf(*AFilterForm, ebtAccount->SQLLookup()->CardType()))
        SetChooserCardDetails(chooser, account);
    const TQorCardDetails object = ebtObject->CardDetails();
    if (QWidget *chooser = ObjectChooserOf(*AFilterForm, ebtObject->SQLLookup()->CardType()))
        SetChooserCardDetails(chooser, object);
}

// ------------------------------------------------------------------------------------------------
// The two lookups

TQorCardType TfrmQorReportDetailsCustomForm::ObjectCardTypeOfAccount(int AAccountCatID, qint64 AAccountID)
{
    // The order of the tests decides overlaps: the category tests for 10 and 9 come before the
    // account ID test, so account 34 in category 9 gives ctSupplier, while in an inventory
    // category it gives ctJob. ctUnknown tells the caller to leave the object lookup's type alone.
    if (AAccountCatID == 10)
        return ctCustomer;
    if (AAccountCatID == 9)
        return ctSupplier;
    if (AAccountID == 34)
        return ctJob;
    if (IsInventoryAccountCat(AAccountCatID))
        return ctInventory;
    if (AAccountCatID == 27 || AAccountCatID == 28)
        return ctEmployee;
    return ctUnknown;
}

// The label beside a lookup shows the card found, the names of several ticked, or the select-all
// text; the edit's hint repeats it.
void TfrmQorReportDetailsCustomForm::ShowFound(TQorEditBtn *AEdit, QLabel *ALabel, bool AFound)
{
    // One ticked card still shows its own name; the joined list of names is used from two ticked
    // cards on.
    const TQorSQLLookup *lookup = AEdit->SQLLookup();
    const TQorCardDetails &cd = lookup->CardDetails;
    if (!AFound || cd.IsCheckAll)
        ALabel->setText(lookup->TextSelectAll);
    else
        ALabel->setText(cd.CountChecked < 2 ? cd.NAME : cd.ListNames);
    AEdit->setToolTip(ALabel->text());
}

void TfrmQorReportDetailsCustomForm::ebtAccountFound(bool AFound)
{
    TQorSQLLookup *lookup = ebtAccount->SQLLookup();
    // With the flag off, or with a lookup that holds something other than accounts, only the label
    // is refreshed.
    if (FAutoChangeCardType && lookup->CardType() == ctAccount) {
        // Only a different set of accounts resets the filters; finding the same accounts again
        // keeps them. The report variables start afresh with just the list's card details, the
        // other fields of the filter record stay, and the object choice is cleared because it was
        // made for the previous accounts.
        if (lookup->ListIDs() != FPrevAccountIDs) {
            TFilterInfo info = FilterInfo();
            TQorReportVars vars;
            vars.CardDetails = CardDetails();
            info.rptVar = vars;
            SetFilterInfo(info);
            FPrevAccountIDs = lookup->ListIDs();
            ebtObject->SQLLookup()->SetID(0);
        }
        // The category decides which kind of object fits the account, so it is read from the
        // account's row.
        if (Connection() && lookup->ID() > 0) {
            const QVariant cat = GetSqlValue(*Connection(), QStringLiteral("SELECT ACCOUNTCAT_ID FROM tblaccount WHERE ID = ")
                                                                + QString::number(lookup->ID()));
            bool numeric = false;
            const int catID = cat.toInt(&numeric);
            // A null or non-numeric category leaves the object lookup's card type as it was.
            if (numeric && !cat.isNull()) {
                const TQorCardType type = ObjectCardTypeOfAccount(catID, lookup->ID());
                if (type != ctUnknown)
                    ebtObject->SQLLookup()->SetCardType(type);
            }
        }
    }
    ShowFound(ebtAccount, lblAccounts, AFound);
}

void TfrmQorReportDetailsCustomForm::ebtObjectFound(bool AFound)
{
    ShowFound(ebtObject, lblObjects, AFound);
}

// ------------------------------------------------------------------------------------------------
// The balance edits

void TfrmQorReportDetailsCustomForm::SetBalanceEdit(TQorEdit *AEdit, TQorDecimal AValue, int APrecision)
{
    // The same precision goes to the edit and to the format string, so the text shown matches what
    // the edit is set to hold.
    AEdit->SetPrecision(APrecision);
    AEdit->setText(Format(FloatFormatStr(APrecision, false), {AValue.ToDouble()}));
}

void TfrmQorReportDetailsCustomForm::grdResize()
{
    // The base handler goes first, so the alignment uses the widths it leaves behind.
    TfrmQorReportCustomForm::grdResize();
    DoAlignAmountEdits(0);
}

void TfrmQorReportDetailsCustomForm::grdColumnSize(int ACol, bool &Allow)
{
    TfrmQorReportCustomForm::grdColumnSize(ACol, Allow);
    DoAlignAmountEdits(0);
}

// Puts each pair of balance edits over two neighbouring columns, starting at AColumn, or at the
// first entry of FAmountColumns when AColumn is 0.
void TfrmQorReportDetailsCustomForm::DoAlignAmountEdits(int AColumn)
{
    // Resize and scroll signals can arrive while the form is being built or taken down, or while
    // events are off; nothing is moved then.
    if (!AllowResize || IsDestroying() || !EnableEvents() || !grd)
        return;
    if (FAmountColumns.empty() && AColumn == 0)
        return;
    const int c = AColumn > 0 ? AColumn : FAmountColumns.front();
    // The left edge of a column in the strip's coordinates: the grid's place, the view's frame
    // and the columns before it, less what is scrolled away.
    QTableView *view = grd->View();
    // For example, a grid at 0 with a frame of 1, scrolled by 30, gives an origin of -29. If the
    // first two columns are 40 and 100 wide, column 2 starts at 140 and its opening edit lands at
    // 111.
    const int origin = grd->geometry().left() + view->viewport()->mapTo(grd, QPoint(0, 0)).x()
        - view->horizontalScrollBar()->value();
    auto leftOf = [&](int col) {
        int x = 0;
        for (int i = 0; i < col; ++i)
            x += grd->ColWidth(i);
        return x;
    };
    TQorEdit *opening[] = {edtTDNO, edtTDCO};
    TQorEdit *closing[] = {edtTCNO, edtTCCO};
    for (int k = 0; k < 2; ++k) {
        const int col = c + k;
        // Column 0 and columns past the last one are skipped, and their edits stay where they
        // were. When the first column is the grid's last, only the first edit of each pair moves.
        if (col - 1 < 0 || col >= grd->ColCount())
            continue;
        const int x = leftOf(col);
        const int w = grd->ColWidth(col);
        opening[k]->setGeometry(origin + x, opening[k]->y(), w, kEditHeight);
        // Centred in the status strip: a height of 24 gives y = 1. The qMax keeps the edit from
        // starting above a strip lower than itself.
        closing[k]->setGeometry(origin + x + 2, qMax(0, (pnStatus->height() - kEditHeight) / 2), w, kEditHeight);
        opening[k]->raise();
        closing[k]->raise();
    }
}

// ------------------------------------------------------------------------------------------------
// Drill-down

TQorCustomCardDetailsForm *TfrmQorReportDetailsCustomForm::DetailsLauncher()
{
    // The list's own launcher has precedence. Otherwise one is made on first use and kept for
    // later calls, so its state carries over between them.
    if (CardDetailsForm)
        return CardDetailsForm;
    if (!FOwnLauncher)
        FOwnLauncher = new TQorCustomCardDetailsForm(this);
    return FOwnLauncher;
}

// Opens the voucher of the current row: finds its key, reads its row, picks the form class for it,
// runs the launcher, and after a modal edit refreshes the report and returns to the record.
void TfrmQorReportDetailsCustomForm::TransCardEdit(bool &ADefault)
{
    // Set before any early return, so the list's default edit does not run even when nothing can
    // be opened.
    ADefault = false;
    if (!Connection() || !grd->IsDataRow(grd->Row()))
        return;
    // The key comes from the grid when it has a column for the key field; without one, the list's
    // current ID is used.
    const int keyCol = grd->ColOfField(GetKeyFieldName());
    int id = 0;
    if (keyCol >= 0) {
        id = grd->CellValue(keyCol, grd->Row()).toInt();
        FindRecord(id);
    } else {
        id = GetCurrentID();
    }
    TQorCardDetails cd = CardDetails();
    cd.ID = id;
    // A report that names only a card type gets its table from that type. If there is still no
    // table, no row is read and the edit ends after DoBeforeEdit.
    if (cd.TABLENAME.isEmpty() && cd.CardType != ctUnknown)
        cd.TABLENAME = CardTableNames[cd.CardType].toString();
    SetCardDetails(cd);
    std::unique_ptr<TQorQuery> row;
    if (!cd.TABLENAME.isEmpty())
        row = ReadVoucherRowToOpen(*this, *Connection(), cd.TABLENAME, id);
    bool allow = true;
    DoBeforeEdit(this, row.get(), allow, cd);
    if (!allow || !row)
        return;
    cd.ID = id;
    const TQorFormClass cls = VoucherRowFormClass(*row, cd);
    if (!cls) {
        MsgBox(NotAvailableMessage(), win::MB_ICONINFORMATION);
        return;
    }
    TQorCustomCardDetailsForm *launcher = DetailsLauncher();
    SetVoucherRowCommand(*row, cd);
    launcher->GetParams(this, this, Connection(), row.get(), cd, true, id, false);
    // The launcher got a raw pointer to the row. A form that is not modal outlives this call, so
    // the row is given up here; for a modal form it is freed when this method returns.
    if (NotShowModal)
        row.release();
    const bool done = launcher->Execute(this, false, NotShowModal, NotShowModal, {}, cls);
    CountSaved += launcher->CountSaved();
    // A form that is not modal is still open at this point, so there is no result to refresh for.
    if (!done || NotShowModal)
        return;
    launcher->CardDetails.ID = id;
    if (CountSaved > 0 && launcher->AllowUpdateList) {
        bool isDefault = true;
        // TransCardReportRefresh may do the whole job by rebuilding the grid and clear isDefault;
        // the plain refresh follows only if it left the flag set.
        TransCardReportRefresh(this, isDefault);
        if (isDefault)
            DoCustomRefresh(this, false);
    }
    // Looked up after the refresh, since rereading the rows can move the current row.
    if (launcher->CardDetails.Found)
        FindRecord(launcher->CardDetails);
    if (QPushButton *first = QorCardRecord1->RecordButton(); first && first->isEnabled() && first->isVisible())
        first->setFocus();
}

// ------------------------------------------------------------------------------------------------
// What the report forms of the family set up alike

void TfrmQorReportDetailsCustomForm::SetupLookup(TQorEditBtn *AEdit, TQorCardType AType, bool AMultiSelect,
                                                 bool ACardColumns, bool AEnableCheck)
{
    // The connection and card type are set before the lookup is filled and enabled. ACardColumns
    // limits the card columns to name and code; when false, the lookup keeps the columns it has.
    TQorSQLLookup *lookup = AEdit->SQLLookup();
    lookup->SetConnection(Connection());
    lookup->SetCardType(AType);
    ListReportLookupAsHeld(*lookup);
    lookup->SetEnableSQLLookup(true);
    lookup->EnableCheck = AEnableCheck;
    if (ACardColumns)
        lookup->CardDetails.CardColumns = {ccName, ccCode};
    AEdit->SetAllowMultiSelect(AMultiSelect);
    AEdit->Loaded();
}

void TfrmQorReportDetailsCustomForm::ShowBalanceEdits(bool AVisible)
{
    for (TQorEdit *edit : {edtTDNO, edtTDCO, edtTCNO, edtTCCO})
        edit->setVisible(AVisible);
}

TQorDecimal TfrmQorReportDetailsCustomForm::ColumnSum(int ACol) const
{
    // Covers the data rows only: with 1 fixed row and 5 data rows it adds rows 1 to 5, so a footer
    // below them is not counted twice.
    TQorDecimal sum;
    for (int row = grd->FixedRows(); row < grd->FixedRows() + grd->DataRowCount(); ++row)
        sum += TQorDecimal::FromVariant(grd->CellValue(ACol, row));
    return sum;
}

void TfrmQorReportDetailsCustomForm::SetReportCardKind(TQorCardType AType, const QString &ACaption)
{
    // Works on a copy and hands it back through SetCardDetails, so the other card details are
    // kept. AType must have an entry in CardTableNames.
    TQorCardDetails cd = CardDetails();
    cd.CardType = AType;
    cd.TABLENAME = CardTableNames[AType].toString();
    cd.CardListCaption = ACaption;
    setWindowTitle(ACaption);
    SetCardDetails(cd);
}

void TfrmQorReportDetailsCustomForm::SetupObjectLookup(TQorCardType AType, const QString &ALabel, const QString &AHint)
{
    // The object lookup takes several cards, can be ticked, and keeps its own card columns.
    SetupLookup(ebtObject, AType, true, false, true);
    ebtObject->SetLabelCaption(ALabel);
    // The hint stands only until the next result of the lookup, when ShowFound overwrites the
    // label.
    if (!AHint.isEmpty())
        lblObjects->setText(AHint);
}

QVariantList TfrmQorReportDetailsCustomForm::OpeningRow(const QString &ASQL)
{
    TQorArrayVariant values;
    // No connection, no row and a failed read all give an empty list, so callers check the size
    // before taking a value.
    if (!Connection() || GetRowValues(*Connection(), ASQL, values) <= 0)
        values.clear();
    return values;
}

// Opens the details report of a command and lets ASetFilters set it up before it shows.
// ATabCaption renames the tab only when the main window opens the command.
void OpenDetailsReport(TfrmQorReportCustomForm *AFrom, int ACommand,
                       const std::function<void(TfrmQorReportDetailsCustomForm &ADetails, bool AIsNew)> &ASetFilters,
                       int ACommandType, const QString &ATabCaption)
{
    TQorCommandInfo command;
    command.ID = command.COMMAND_ID = ACommand;
    command.COMMANDTYPE_ID = ACommandType;
    // The callback is run by whoever opens the command, so the calling report is held weakly and
    // checked before use.
    QPointer<TfrmQorReportCustomForm> self(AFrom);
    const TProcBeforeShowForm beforeShow = [self, ASetFilters](QWidget *AForm, bool AIsNew) {
        auto *card = qobject_cast<TfrmQorReportDetailsCustomForm *>(AForm);
        if (!card || !self)
            return;
        // The card's own reactions to its lookups wait until the filters are all in place.
        const bool autoChange = card->FAutoChangeCardType;
        card->FAutoChangeCardType = false;
        self->grd->BeginUpdate();
        // The destructor runs on every way out from here, after DoRefresh too, so the BeginUpdate
        // on the calling grid is matched as long as that report still exists.
        struct Resume
        {
            TfrmQorReportDetailsCustomForm *card;
            QPointer<TfrmQorReportCustomForm> report;
            bool autoChange;
            ~Resume()
            {
                card->FAutoChangeCardType = autoChange;
                if (report)
                    report->grd->EndUpdate();
            }
        } resume{card, self, autoChange};
        // A new card needs its lookups connected before conditions are copied and filters set on
        // them.
        if (AIsNew)
            card->DoSetConnectionToCtrls();
        // The common conditions go first, so that ASetFilters can replace them with the choices of
        // the row.
        self->CopyConditionsTo(card);
        ASetFilters(*card, AIsNew);
        // A card made a moment ago has read its rows without the row's choices: it reads them again.
        card->TransCard->DoRefresh();
    };
    // An opener that has been set takes the place of the main window altogether; its result is not
    // used.
    if (TfrmQorReportCustomForm::CommandOpener) {
        TfrmQorReportCustomForm::CommandOpener(command, nullptr, beforeShow);
        return;
    }
    if (!frmMain)
        return;
    QWidget *form = nullptr;
    int tab = -1;
    // The tab is renamed only if the command succeeded, reported a tab and gave a details report;
    // tab starts at -1 so that an unreported one is recognised.
    if (frmMain->DoCommand(command, &form, beforeShow, &tab) && tab >= 0 && !ATabCaption.isEmpty() &&
        qobject_cast<TfrmQorReportDetailsCustomForm *>(form))
        frmMain->TabSet()->setTabText(tab, ATabCaption);
}

void RegisterReportDetailsForm()
{
    RegisterFormClass(&TfrmQorReportDetailsCustomForm::staticMetaObject);
}
