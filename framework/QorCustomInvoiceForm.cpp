/*
 * Shows, checks, saves, copies and deletes one voucher, and sets the columns of its grid from the
 * user's groups. DoCreate builds the command object once and joins the button bars to it;
 * DoUpdateData then loads a stored or a new voucher. A save passes RefusedBeforeTransaction first,
 * then writes and checks the journal inside one transaction, and only after the commit updates the
 * list and the form. The dirty flag, the record button and NotCloseQuery tie these steps together:
 * they decide whether a save may start and whether closing asks about changes.
 */
#include "framework/QorCustomInvoiceForm.h"
#include "framework/QorVoucherJournal.h"
#include "util/QorMessageTypes.h"

#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "controls/QorStringGrid.h"
#include "db/QorCodes.h"
#include "db/QorCostDelete.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "db/QorRecordGuards.h"
#include "framework/QorCardListHost.h"
#include "framework/QorInvoiceButtons.h"
#include "framework/QorInvoiceRecord.h"
#include "framework/QorRecordFrame.h"
#include "framework/QorShortcutActions.h"
#include "framework/QorTransaction.h"
#include "framework/QorVoucherNumbering.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "util/SqlGuards.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace MsgType;

// The columns shown when the groups' settings make none visible and the form names no defaults of
// its own.
const QString kDefaultColumnIDs = QStringLiteral("1,2,3,4,5,6,7,8");

// Groups 3 and 7 give "3,7"; a user without groups gives an empty text, which sends
// DoGetWidthColumns straight to the default columns.
QString groupList(const TQorUserDetails &AUser)
{
    QStringList ids;
    for (int id : AUser.GroupIDs)
        ids << QString::number(id);
    return ids.join(u',');
}

// Before a save runs again: a new voucher whose run the server gave up took no number.
std::function<void()> putBackNumber(TfrmCustomInvoice &AForm, const QString &ACode)
{
    // The form is held by reference and must outlive the save; the number is held by value, so it
    // stays the one from before the first run. A stored voucher keeps the number it has.
    return [&AForm, ACode] {
        if (!AForm.IsEdit())
            AForm.InvoiceCODE = ACode;
    };
}

} // namespace

TfrmCustomInvoice::TfrmCustomInvoice(QWidget *AParent)
    : TfrmRecordForm(AParent)
{
    setWindowTitle(QStringLiteral("Custom Invoice"));
    FInvoiceButtons = new TQorInvoiceButtons(Panel1());
    FInvoiceButtons->setObjectName(QStringLiteral("InvoiceButtons"));
    FInvoiceButtons->SetVisibleButtons({ibtDelete, ibtPrint, ibtSendTo, ibtJournal, ibtLayout, ibtHelp});
    FInvoiceRecord = new TQorInvoiceRecord(Panel1());
    FInvoiceRecord->setObjectName(QStringLiteral("InvoiceRecord"));
    CreateFrame(78, QMargins(5, 9, 5, 9), FInvoiceButtons, FInvoiceRecord);
}

TfrmCustomInvoice::~TfrmCustomInvoice() = default;

QString TfrmCustomInvoice::LockedPeriodSuffix()
{
    return QStringLiteral(" [KỲ ĐÃ KHÓA]");
}

// ------------------------------------------------------------------------------------------------
// Construction

void TfrmCustomInvoice::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmQorForm::DoCreate(AOwner, ACardDetails, AConnection);
    // FTransaction also marks that the form is built: a second call runs the base part only and
    // neither makes nor connects the commands again.
    if (FTransaction)
        return;
    StartRecordQuery(AConnection);

    FTransaction = new TQorTransaction(this);
    ConnectCommands(*FTransaction, AConnection);
    FTransaction->OnJournal = [this](QObject *, bool &) {
        // A voucher not yet stored passes 0, as it has no ID to show a journal for.
        if (Connection())
            ShowVoucherJournal(this, *Connection(), IsEdit() ? GetCardID() : 0);
    };
    FInvoiceButtons->SetTransaction(FTransaction);
    FInvoiceRecord->SetTransaction(FTransaction);
    LoadControlsAndRecord([this] { DoGetFormInfo(); });
}

void TfrmCustomInvoice::DoCreateActions()
{
    if (FActionsCreated)
        return;
    FActionsCreated = true;
    for (int i = 0; i < InvoiceButtonCount; ++i) {
        const auto type = static_cast<TQorInvoiceButtonType>(i);
        // Each shortcut is paired with its button by index, so the shortcut table must follow the
        // order of TQorInvoiceButtonType.
        QAction *action = AddShortcutAction(this, InvoiceButtonShortCuts[i].toString(), [this, type] {
            // A key must do no more than its button could, so a disabled button stops its shortcut
            // too.
            if (!FInvoiceButtons->Button(type)->isEnabled())
                return;
            if (type == ibtCancel)
                actCloseExecute();
            else if (type == ibtNewEasy)
                FInvoiceButtons->Button(type)->click();
            else
                FInvoiceButtons->ClickButton(type);
        });
        action->setProperty("tag", i);
    }
}

bool TfrmCustomInvoice::DoSetConnectionToCtrls()
{
    DisableColumns.fill(false);
    // Only a stored voucher can be copied, so the copy button is shown and enabled for it alone.
    if (IsEdit() && GetCardID() > 0) {
        TQorInvoiceButtonSet visible = FInvoiceButtons->VisibleButtons();
        FInvoiceButtons->SetVisibleButtons(visible.insert(ibtNewEasy));
        FInvoiceButtons->Button(ibtNewEasy)->setText(QStringLiteral("Sao chép"));
        FInvoiceButtons->SetEnabledButtons(FInvoiceButtons->EnabledButtons().insert(ibtNewEasy));
    }
    // The bar runs no command for the copy button: the voucher it is shown on copies itself
    // (the right to add a voucher is checked by the command).
    if (!FCopyWired) {
        // Connected once only: with a second connection one click would copy the voucher twice.
        FCopyWired = true;
        connect(FInvoiceButtons->Button(ibtNewEasy), &QToolButton::clicked, this, [this] {
            // Asks whether the button is hidden within the form, whatever the state of the form
            // itself, so a click sent by the shortcut does nothing while the button is hidden.
            if (FTransaction && FInvoiceButtons->Button(ibtNewEasy)->isVisibleTo(this))
                Guarded([this] { FTransaction->DoNewEasy(); });
        });
    }
    return true;
}

// ------------------------------------------------------------------------------------------------
// Loading

void TfrmCustomInvoice::resizeEvent(QResizeEvent *AEvent)
{
    TfrmRecordForm::resizeEvent(AEvent);
    LayOutVoucherParts();
}

void TfrmCustomInvoice::showEvent(QShowEvent *AEvent)
{
    TfrmRecordForm::showEvent(AEvent);
    LayOutVoucherParts();
}

void TfrmCustomInvoice::GetRecordSQL(QString &ASQL)
{
    ASQL = QStringLiteral("select * from `%1` WHERE ID = %2").arg(SqlIdent(CardDetails().TABLENAME)).arg(GetCardID());
}

// More than a matter of looks: DoRecordProc refuses to save while this button is disabled.
void TfrmCustomInvoice::SetRecordEnabled(bool AEnabled)
{
    FInvoiceRecord->RecordButton()->setEnabled(AEnabled);
}

void TfrmCustomInvoice::DoUpdateData(qint64 ACardID, bool AIsEdit)
{
    // Does nothing while a load is running or before DoCreate has made the command object.
    if (IsLoading || !FTransaction)
        return;
    BeginShowRecord(*FTransaction, ACardID, AIsEdit);

    TQorRightDetails &rights = CardDetails().RightDetails;
    if (AIsEdit && ACardID > 0 && rights.EDIT && !rights.NotCheckRights && Connection()) {
        // This can only take the right to edit away, since it runs only when the right is there. A
        // voucher that may not be changed stays editable for an approver if the form checks
        // approval. It has to come before HandRightsTo, which passes the rights on to the
        // commands.
        rights.EDIT = CanChangeRecord(*Connection(), CardDetails(), int(ACardID)) ||
                      (CheckApprovalAndRight && rights.APPROVAL);
    }
    HandRightsTo(*FTransaction);

    SetRecordEnabled(false);
    SetCancelButton(nullptr);
    // Saving a stored voucher closes the form; saving a new one leaves it open for the next.
    RecordAndClose = AIsEdit;
    NotCloseQuery = false;
    TQorInvoiceButtonSet visible = FInvoiceButtons->VisibleButtons();
    if (AIsEdit) {
        visible.insert(ibtDelete).insert(ibtPrint);
    } else {
        visible.remove(ibtNew).remove(ibtDelete).remove(ibtPrint);
    }
    FInvoiceButtons->SetVisibleButtons(visible);
    // The form's own query is used only when no other record source has been set.
    if (GetCardID() > 0 && !SQL())
        SetSQL(FQry.get());

    RunLoading([&] {
        RunBracketed([&] {
            LastCardID = GetCardID();
            if (GetCardID() > 0 && SQL() && AIsEdit)
                OpenOwnRecord(FInvoiceRecord->RecordButton());
            // The form is cleared before the load, so that nothing of the voucher shown before
            // remains and the loaded values are not wiped.
            DoClear();
            LoadRecordData(AIsEdit);
        });
    });
    EndShowRecord();
}

// Whether the voucher may not be written: a stored voucher by its own lock or its period's; a
// new one by the lock of the working period it goes into.
static bool voucherPeriodLocked(TQorConnection &cnn, qint64 id, const QString &table)
{
    if (id > 0)
        return IsRecordPeriodLocked(cnn, int(id), table);
    const QVariant locked =
        GetSqlValue(cnn, QStringLiteral("SELECT ISLOCKED FROM tblperiod WHERE ID=%1").arg(CurrentPeriodID));
    // Only the value 1 locks the period; a missing row or a NULL counts as open.
    return locked.isValid() && !locked.isNull() && locked.toInt() == 1;
}

void TfrmCustomInvoice::DoUpdateStatusBar()
{
    RunBracketed([&] {
        // The connection may be missing here; the lock is then not looked up and the title stays
        // as it is.
        TQorConnection *cnn = Connection();
        // The company is shown whenever the row names one, for vouchers of every kind.
        const TQorRecordStatus status = IsEdit() && GetCardID() > 0 ? StoredRecordStatus(cnn, RowData(), true)
                                                                    : NewRecordStatus(true);
        SetStatusTexts(status.Creator, status.Times);
        // The bar is hidden when it would have neither a creator nor times to show.
        FStatusBar->setVisible(!status.Creator.isEmpty() || !status.Times.isEmpty());
        if (cnn && cnn->Connected() && voucherPeriodLocked(*cnn, IsEdit() ? GetCardID() : 0, CardDetails().TABLENAME))
            setWindowTitle(windowTitle() + LockedPeriodSuffix());
    });
}

// ------------------------------------------------------------------------------------------------
// Checks and saving

void TfrmCustomInvoice::DoGetNewCode(const QString &, QString &ACode)
{
    if (!Connection())
        return;
    // CodeText() is handed in as the number to start from. Without a connection ACode keeps what
    // the caller put in it.
    ACode = GetNewVoucherCode(*Connection(), CurrentPeriodID, TransTypeID, CardDetails().TABLENAME, CodeText(),
                              QStringLiteral("CODE"), QString(), 8);
}

bool TfrmCustomInvoice::DoCheckData()
{
    TQorCodeCheck check;
    check.Control = FCodeControl;
    check.IsEdit = IsEdit();
    check.OldCode = OldCODE;
    check.Confirm = ConfirmCheckCode;
    // In both texts %1 is the number typed and %2 the one used instead: here an old number taken
    // up again, in NewText a newly made one.
    check.ReuseText =
        QStringLiteral("Số chứng từ \"%1\" đã có trong CSDL, chương trình sử dụng lại số chứng từ cũ là \"%2\".");
    check.NewText = QStringLiteral("Số chứng từ \"%1\" đã có trong CSDL, chương trình tạo số chứng từ mới là \"%2\".");
    return CheckTypedCode(check, [&](const QString &typed) {
        // Starts as the typed number, so that number comes back unchanged when DoGetNewCode can
        // make none.
        QString free = typed;
        DoGetNewCode(QStringLiteral("CODE"), free);
        return free;
    });
}

void TfrmCustomInvoice::DoFillWriteRequest(TQorWriteRequest &ARequest)
{
    ARequest.Voucher = true;
    // A form that checks the working period itself refuses a new voucher of a locked one with its
    // own message.
    ARequest.FormChecksNewPeriod = ChecksWorkingPeriodLock();
    // The form has the last word on a save either way: it may refuse, and an approver without the
    // right to change a stored voucher may still save its status. Its word is no right to delete.
    if (ARequest.Action != TQorWriteAction::Delete)
        ARequest.FormRight = [this](bool &AAllowed) { CheckCanEdit(AAllowed); };
}

// The guards before the transaction, each with its message: the write gate (the rights, the
// record's, the voucher's and the period's locks), another transaction on the connection, then
// the required fields and the form's own checks.
bool TfrmCustomInvoice::RefusedBeforeTransaction()
{
    TQorConnection *cnn = Connection();
    // A missing connection is thrown rather than answered as a refusal; both callers show it from
    // their catch blocks.
    if (!cnn)
        throw qor::Error(QStringLiteral("Chưa kết nối tới cơ sở dữ liệu."));
    if (!PassWriteGate(SaveAction()))
        return true;
    // The save needs a transaction of its own: inside one already open, its commit or rollback
    // would take in the other work as well.
    if (cnn->Connected() && cnn->InTransaction()) {
        MsgBox(kBusyTransaction, kError);
        return true;
    }
    // The two checks answer in opposite senses: DoCheckEmpty is true when a field is missing,
    // DoCheckData is true when all is well. The number is checked only once the required fields
    // are filled.
    return DoCheckEmpty() || !DoCheckData();
}

// Runs a whole save and answers whether it was committed. ARecordProc does the writing; AClearForm
// empties the form after a new voucher. Errors are shown here and not passed on to the caller.
bool TfrmCustomInvoice::DoRecordProc(const TReferProc &ARecordProc, bool AClearForm)
{
    bool result = false;
    SetModalResult(mrNone);
    TQorSaveFormatScope saveFormat(true);
    QVariantList prev;
    // Whatever DoBeginExecute puts in prev must go back through DoEndExecute, so the early return
    // below calls it as well.
    DoBeginExecute(prev);
    TQorConnection *cnn = Connection();
    // Taken before the write, which gives a new voucher its ID and may change its number; the
    // catch block puts both back.
    const qint64 idBefore = GetCardID();
    const QString codeBefore = InvoiceCODE;
    // A refusal shows its message (the rights check, the period lock, a busy connection, a
    // missing field); nothing is started.
    const auto maySave = [&] {
        if (!FInvoiceRecord->RecordButton()->isEnabled())
            return false;
        return !RefusedBeforeTransaction();
    };
    try {
        if (!maySave()) {
            DoEndExecute(prev);
            return false;
        }
        qint64 id = 0;
        const auto write = [&] {
            if (!WriteCheckedVoucher(ARecordProc))
                return false;
            // Read inside the transaction after each write, so that when the save runs again the
            // ID of the last run counts.
            id = GetCardID();
            return true;
        };
        if (RunSaveTransaction(*this, write, putBackNumber(*this, codeBefore))) {
            // Set as soon as the commit is done: if a later step throws, the catch block sees a
            // stored voucher, keeps its ID and number, and the answer is still true.
            result = true;
            DoAfterCommit(this, CardDetails());
            SetIsDirty(false);
            ++CountSaved;

            // Null when the form may not update its list, which turns off the list steps below.
            TQorCardListHost *list = AllowUpdateList ? ListHost() : nullptr;
            if (RecordAndClose || IsEdit()) {
                if (list)
                    list->SetListCardID(id);
                if (RecordAndClose)
                    SetModalResult(mrOk);
                NotCloseQuery = true;
            } else {
                SetIsEdit(false);
                if (list)
                    list->SetListCardID(id);
                // After a copy the card details still name the voucher it was made from, so they
                // are pointed at the new one.
                if (IsEasyNew) {
                    CardDetails().ID = int(id);
                    CardDetails().ListIDs = QString::number(id);
                }
                if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
                    focus->setFocus();
            }
            if (RecordAndClose)
                DoReadCardDetails();
            TakeSavedID(id);
            // A new voucher's form stays in use: it is emptied if the caller asked for that, ready
            // for the next one.
            if (!IsEdit()) {
                JustInserted = true;
                if (AClearForm)
                    DoClear();
            }
            // Marked unchanged again, because the steps since the first mark, clearing among them,
            // can touch the fields.
            SetIsDirty(false);
        } else {
            HasID = false;
        }
        // After a refused write the form is still dirty, so the button stays enabled and the user
        // can try again.
        SetRecordEnabled(IsDirty());
        ShowSaveInList(result);
    } catch (const std::exception &error) {
        // Rolled back before the message, so that no transaction stays open while it is on screen.
        RollbackOpenTransaction(cnn);
        // A new voucher stays new: the ID and number of a rolled-back row are no voucher's.
        if (!result && !IsEdit()) {
            SetCardID(idBefore);
            InvoiceCODE = codeBefore;
        }
        HasID = false;
        SetRecordEnabled(IsDirty());
        ShowError(error);
    }
    RollbackOpenTransaction(cnn);
    DoEndExecute(prev);
    return result;
}

// Only vouchers kept in tblinvoiceheader have both journal sides checked, line by line; the case
// of the table name does not matter.
TJournalSides TfrmCustomInvoice::JournalSides() const
{
    return CardDetails().TABLENAME.compare(QStringLiteral("tblinvoiceheader"), Qt::CaseInsensitive) == 0
               ? TJournalSides::EachLine
               : TJournalSides::None;
}

bool TfrmCustomInvoice::WriteCheckedVoucher(const TReferProc &ARecordProc)
{
    if (!ARecordProc())
        return false;
    // Comes after the write because it looks at what was stored, and inside the same transaction
    // so that a refusal undoes the write. Its answer is not read, so it stops the save only by
    // throwing.
    RefuseOneSidedJournal(*Connection(), GetCardID(), JournalSides());
    return true;
}

void TfrmCustomInvoice::DoAfterCommit(QObject *, const TQorCardDetails &)
{
    // A stored voucher keeps its number. Only a new one may have had its number taken by another
    // voucher meanwhile, and it then shows the number it was given instead.
    if (IsEdit() || !Connection() || InvoiceCODE.isEmpty())
        return;
    InvoiceCODE = RenumberTakenVoucherCode(*Connection(), CurrentPeriodID, CardDetails().TABLENAME, TransTypeID,
                                           GetCardID(), InvoiceCODE);
}

void TfrmCustomInvoice::DotrcarddetailsSelect(QObject *, bool &)
{
    DoRecordProc([this] { return DoRecordData(); }, true);
}

void TfrmCustomInvoice::DoReadCardDetails()
{
    ReadCardDetailsFrom(CardDetails().TABLENAME, false);
}

// ------------------------------------------------------------------------------------------------
// Column settings

void TfrmCustomInvoice::DoGetWidthColumns(TQorStringGrid *AGrid, int AFormType)
{
    if (!AGrid || !Connection())
        return;
    RunBracketed([&] {
        FormTypeID = AFormType;
        const QString groups = SqlIdList(groupList(UserDetails));
        // The grid's own read-only columns are noted at the first call, before any setting is
        // applied. Later they could not be told from columns that the settings disabled.
        if (!FOwnReadOnlyTaken) {
            FOwnReadOnlyTaken = true;
            for (std::size_t c = 0; c < FOwnReadOnly.size(); ++c)
                FOwnReadOnly[c] = AGrid->FDisableCols.test(c);
        }
        // Applies one row per column to the grid and answers whether any column is to be seen,
        // which decides if the defaults are needed.
        const auto apply = [&](const QString &sql) {
            bool anyVisible = false;
            const std::unique_ptr<TQorQuery> rows = ExecuteOrRaise(*Connection(), sql);
            for (rows->First(); !rows->Eof(); rows->Next()) {
                const int column = rows->FieldByName(QStringLiteral("COLUMN_ID")).AsInteger();
                // The ID is used as an index into the column flags, so values outside 0 to 255 are
                // skipped.
                if (column < 0 || column > 255)
                    continue;
                const bool view = rows->FieldByName(QStringLiteral("VIEW")).AsInteger() != 0;
                const bool readOnly = rows->FieldByName(QStringLiteral("READONLY")).AsInteger() != 0;
                // A hidden column gets width 0 whatever its stored width: VIEW 0 with WIDTH 90
                // gives 0, VIEW 1 with WIDTH 90 gives 90.
                const int width = view ? rows->FieldByName(QStringLiteral("WIDTH")).AsInteger() : 0;
                if (column < AGrid->ColCount())
                    AGrid->SetColWidths(column, width);
                anyVisible = anyVisible || view;
                // A column of width 0 is disabled too, so nothing can be typed where nothing is
                // seen. A column the grid itself made read-only is not opened by the settings.
                if (readOnly || width == 0)
                    AGrid->FDisableCols.set(std::size_t(column));
                else if (!FOwnReadOnly[std::size_t(column)])
                    AGrid->FDisableCols.reset(std::size_t(column));
                // Holds only the READONLY setting; a column that is merely hidden is not marked
                // here.
                DisableColumns[std::size_t(column)] = readOnly;
            }
            return anyVisible;
        };
        bool anyVisible = false;
        if (!groups.isEmpty()) {
            // The most generous group wins. With VIEW 0 and READONLY 1 in one group and VIEW 1 and
            // READONLY 0 in another, MAX and MIN give a visible column that can be edited. The
            // outer join keeps columns without a setting for these groups, which then count as
            // hidden.
            anyVisible = apply(
                QStringLiteral(
                    "SELECT DISTINCT tblinvoicecolumns.NAME, tblinvoicecolumns.ID, MAX(CASE WHEN tbltranstypecolumns.VIEW IS "
                    "NULL THEN 0 ELSE tbltranstypecolumns.VIEW END) AS VIEW, MIN(CASE WHEN tbltranstypecolumns.READONLY IS "
                    "NULL THEN 0 ELSE tbltranstypecolumns.READONLY END) AS READONLY, tbltranstypecolumns.TRANSTYPE_ID, "
                    "tblinvoicecolumns.COLUMN_ID, tblinvoicecolumns.WIDTH FROM tblinvoicecolumns LEFT OUTER JOIN "
                    "tbltranstypecolumns ON (tblinvoicecolumns.COLUMN_ID = tbltranstypecolumns.COLUMN_ID AND "
                    "tbltranstypecolumns.TRANSTYPE_ID = %1 AND tbltranstypecolumns.GROUP_ID IN (%2)) WHERE "
                    "tblinvoicecolumns.INACTIVE <> 1 AND tblinvoicecolumns.ID IS NOT NULL AND tblinvoicecolumns.FORMTYPE_ID = "
                    "%3 GROUP BY tblinvoicecolumns.FORMTYPE_ID, tbltranstypecolumns.TRANSTYPE_ID, "
                    "tblinvoicecolumns.COLUMN_ID ORDER BY tblinvoicecolumns.COLUMN_ID")
                    .arg(TransTypeID)
                    .arg(groups)
                    .arg(AFormType));
        }
        // Reached when the user has no groups or their settings show nothing. Only the default
        // columns are touched here, so the others stay as the first query or the grid left them.
        if (!anyVisible) {
            const QString defaults = SqlIdList(DefaultColumnIDs.trimmed().isEmpty() ? kDefaultColumnIDs : DefaultColumnIDs);
            apply(QStringLiteral("SELECT NAME, ID, 1 AS VIEW, 0 AS READONLY, COLUMN_ID, WIDTH FROM tblinvoicecolumns WHERE "
                                 "COLUMN_ID IN (%1) AND FORMTYPE_ID = %2 ORDER BY COLUMN_ID")
                      .arg(defaults.isEmpty() ? QStringLiteral("NULL") : defaults)
                      .arg(AFormType));
        }
    });
}

// ------------------------------------------------------------------------------------------------
// Commands

void TfrmCustomInvoice::DotrcarddetailsNew(QObject *, bool &)
{
    // F3 reaches here as the button does: a voucher that hides its New has none.
    if (!FInvoiceButtons->Button(ibtNew)->isVisibleTo(this))
        return;
    try {
        RunBracketed([&] {
            // Pending changes are written first, in one transaction of their own, so that a
            // voucher whose write fails half way leaves nothing behind and stays on screen; they
            // pass the same guards as the save button's. A cell or box still being typed in is
            // taken first: what it holds is a change, and a text that is no number stops the New.
            if (!TakePendingNumbers())
                return;
            if (IsDirty()) {
                if (RefusedBeforeTransaction())
                    return;
                TQorSaveFormatScope format(true);
                try {
                    if (!RunSaveTransaction(*this, [this] { return WriteCheckedVoucher([this] { return DoRecordData(); }); },
                                            putBackNumber(*this, InvoiceCODE))) {
                        HasID = false;
                        return;
                    }
                } catch (...) {
                    // Cleared before the error goes on to the outer catch, which shows it; the
                    // form is not emptied, so the changes stay on screen.
                    HasID = false;
                    throw;
                }
                // Counted so that CloseQuery knows to read the card details again.
                ++CountSaved;
            }
            DoClear();
            if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
                focus->setFocus();
            // Comes after DoClear, since emptying the fields can itself mark the form as changed.
            SetIsDirty(false);
            SetIsEdit(false);
            SetRecordEnabled(false);
        });
    } catch (const std::exception &error) {
        ShowError(error);
    }
}

void TfrmCustomInvoice::DotrcarddetailsDelete(QObject *, bool &, bool &ADeleted)
{
    // Set first, so that each early return reports that nothing was deleted.
    ADeleted = false;
    if (!IsEdit() || GetCardID() <= 0 || !Connection())
        return;
    try {
        RunBracketed([&] {
            TQorConnection &cnn = *Connection();
            const QString table = CardDetails().TABLENAME;
            if (!PassWriteGate(TQorWriteAction::Delete))
                return;
            // An inactive voucher is refused, but only when its table has an INACTIVE field and a
            // row is loaded.
            dac::DataSet *row = RowData();
            if (row && !row->IsEmpty() && row->HasField(QStringLiteral("INACTIVE")) &&
                row->FieldByName(QStringLiteral("INACTIVE")).AsInteger() != 0) {
                MsgBox(QStringLiteral("Đối tượng này đang ở chế độ ngừng hoạt động nên không thể xóa."), kError);
                return;
            }
            // Asked before the transaction starts, so no rows stay locked while the user thinks.
            if (MsgBox(QStringLiteral("Bạn có muốn xóa chứng từ này không?"), kYesNoWarning) != kYes)
                return;
            // Asked again inside the delete's transaction, with the voucher, the vouchers made from it
            // and those whose lines name it read FOR UPDATE: a lock set while the question was open
            // holds them all.
            const qint64 id = GetCardID();
            ADeleted = RunGatedWrite(cnn, WriteRequest(TQorWriteAction::Delete), TQorGatePass::AllOrNothing, [&](const TQorWriteVerdict &) {
                // A voucher in tblinvoiceheader is deleted together with a recalculation; a row of
                // another table is simply deleted. No row deleted counts as a failure, for example
                // when someone else has removed it already.
                if (table.compare(QStringLiteral("tblinvoiceheader"), Qt::CaseInsensitive) == 0)
                    return DeleteVoucherAndRecalc(cnn, CurrentPeriodID, int(id), true);
                return cnn.ExecuteDirect(QStringLiteral("DELETE FROM `%1` WHERE ID=%2").arg(SqlIdent(table)).arg(id)) > 0;
            });
            if (!ADeleted)
                return;
            // The voucher is gone, so closing must not offer to save it.
            NotCloseQuery = true;
            ++CountSaved;
            SetModalResult(mrOk);
            DoClear();
            SetIsDirty(false);
        });
    } catch (const std::exception &error) {
        ShowError(error);
    }
}

void TfrmCustomInvoice::DotrcarddetailsHelp(QObject *, bool &)
{
    MsgBox(HelpText(), kInformation);
}

// ------------------------------------------------------------------------------------------------
// Changes and closing

void TfrmCustomInvoice::DoDirty(QObject *ASender, bool AIsDirty)
{
    TfrmQorForm::DoDirty(ASender, AIsDirty);
    // A change made after a save brings back the question that the save had switched off.
    if (AIsDirty)
        NotCloseQuery = false;
    SetRecordEnabled(IsDirty());
    // The button reads "Hủy" (cancel) while there are changes to lose and "Đóng" (close)
    // otherwise.
    FInvoiceRecord->CancelButton()->setText(IsDirty() ? QStringLiteral("Hủy") : QStringLiteral("Đóng"));
}

// Answers whether the form may close. The question comes only for unsaved changes that may be
// saved and that no save or delete has already settled.
bool TfrmCustomInvoice::CloseQuery()
{
    if (!TfrmQorForm::CloseQuery() || PreventESC)
        return false;
    if (!NotCloseQuery && IsDirty() && MayOfferSave()) {
        // While a load is running the form stays open without asking, as its fields may be only
        // half filled.
        if (IsLoading)
            return false;
        const int answer = MsgBox(QStringLiteral("Chứng từ có sự thay đổi, bạn có muốn lưu không?"), kYesNoCancelQuestion);
        // Yes runs the same command as the save button, so all the checks of a save apply before
        // the form closes.
        if (answer == kYes)
            return SavedBeforeClosing([this] { FTransaction->DoSelect(); });
        if (CountSaved > 0)
            DoReadCardDetails();
        // No closes and drops the changes; cancel keeps the form open.
        return answer == kNo;
    }
    // Reached without a question; vouchers saved or deleted while the form was open still have
    // their card details read again.
    if (CountSaved > 0)
        DoReadCardDetails();
    return true;
}
