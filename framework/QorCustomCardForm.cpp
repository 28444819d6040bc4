/*
 * Shows one catalog row for viewing, editing or creation and carries it through loading, saving,
 * copying and deletion. The constructor builds the two button bars, DoCreate adds the command
 * component, and DoUpdateData loads the row, which it refuses to do until that component exists.
 * An ordinary save runs through DoRecordProc, while New writes pending changes through
 * WritePendingWithoutClosing; both use writeWithCompanies, so the card and its company links are
 * written together. IsDirty, IsEdit, the card ID and NotCloseQuery tie the steps together: they
 * decide when the save button works, whether the card counts as new, and whether closing asks
 * about changes.
 */
#include "framework/QorCustomCardForm.h"
#include "util/QorMessageTypes.h"

#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "db/QorBuiltinAccounts.h"
#include "db/QorCardCompanies.h"
#include "db/QorCodes.h"
#include "db/QorCopies.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "db/QorRecordGuards.h"
#include "db/QorRights.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCardListHost.h"
#include "framework/QorCardRecord.h"
#include "framework/QorCommandRights.h"
#include "framework/QorRecordFrame.h"
#include "framework/QorShortcutActions.h"
#include "framework/QorTransCard.h"
#include "platform/core/QorError.h"
#include "platform/core/Secrets.h"
#include "util/QorFormat.h"
#include "util/QorUtilsDates.h"
#include "util/SqlGuards.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace MsgType;

// DeleteErrorText looks for this as a plain, case-sensitive substring, so it has to match the
// database server's wording exactly.
const QString kReferencedRowError = QStringLiteral("#23000Cannot delete or update a parent row:");

// Text from a failed delete passes through MaskPasswords before it reaches a message box.
QString errorText(const std::exception &AError)
{
    return TfrmCustomCard::MaskPasswords(ExceptionText(AError));
}

// The card and, where the card keeps them, its companies: one run of the save's transaction.
bool writeWithCompanies(TfrmCustomCard &ACard, const TReferProc &ARecordProc, qint64 &AID)
{
    // A refused write leaves AID as the caller set it and touches no company links.
    if (!ARecordProc())
        return false;
    // The new row's ID is read before anything else is inserted.
    AID = ACard.GetCardID();
    // Three switches must agree: the global one, the form's own, which a derived card can turn
    // off, and the catalog's RecordWithCompany.
    if (UseCardCompanyLinks && ACard.AllowRecordCardCard && ACard.CardDetails().RecordWithCompany)
        SaveCardCompanies(*ACard.Connection(), ACard.CardDetails(), int(AID), QString::number(CurrentCompanyID),
                          ACard.IsEdit());
    return true;
}

} // namespace

// Both bars are children of Panel1 and exist from here on, but FTranCard stays null until
// DoCreate.
TfrmCustomCard::TfrmCustomCard(QWidget *AParent)
    : TfrmRecordForm(AParent)
{
    setWindowTitle(QStringLiteral("frmCustomCard"));
    FCardButtons = new TQorCardButtons(Panel1());
    FCardButtons->setObjectName(QStringLiteral("QorCardButtons1"));
    FCardButtons->SetVisibleButtons({cbtNew, cbtDelete, cbtPrint, cbtHelp});
    // Enabled and visible are separate sets. Copy, Edit, Select and Cancel are enabled but not
    // shown, so a later step only has to add one to the visible set, as DoSetConnectionToCtrls
    // does with cbtNewEasy.
    FCardButtons->SetEnabledButtons({cbtNew, cbtNewEasy, cbtEdit, cbtDelete, cbtPrint, cbtHelp, cbtSelect, cbtCancel});
    FCardButtons->setFixedSize(FCardButtons->size());
    FCardRecord = new TQorCardRecord(Panel1());
    FCardRecord->setObjectName(QStringLiteral("QorCardRecord1"));
    CreateFrame(70, QMargins(5, 5, 5, 5), FCardButtons, FCardRecord);
}

TfrmCustomCard::~TfrmCustomCard() = default;

// ------------------------------------------------------------------------------------------------
// Construction

void TfrmCustomCard::constructWithoutRecord(QObject *AOwner, const TQorCardDetails &ACardDetails,
                                            TQorConnection *AConnection)
{
    // Set before construct, so that DoCreate stops after the base form's part and builds no
    // command component.
    FWithoutRecord = true;
    construct(AOwner, ACardDetails, AConnection);
    AllowRecordCardCard = true;
    DoCreateActions();
    BackupFormatSetting = true;
}

QWidget *TfrmCustomCard::AddProfilePage(QTabWidget *&ATabs)
{
    // With AllowDirty off, CloseQuery lets the form go without offering to save.
    AllowDirty = false;
    FCardButtons->hide();
    auto *layout = new QVBoxLayout(ClientArea());
    // ATabs is purely an output: whatever it held is overwritten. The client area owns the tab
    // set, and the tab set owns the page once addTab has taken it.
    ATabs = new QTabWidget(ClientArea());
    ATabs->setObjectName(QStringLiteral("pclDetails"));
    layout->addWidget(ATabs);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tstProfile"));
    ATabs->addTab(page, QStringLiteral("THÔNG TIN CHUNG"));
    return page;
}

void TfrmCustomCard::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmQorForm::DoCreate(AOwner, ACardDetails, AConnection);
    // Only the full construction (with a record) builds the command component.
    if (FWithoutRecord || FTranCard)
        return;
    AllowRecordCardCard = true;
    BackupFormatSetting = true;
    RunBracketed([&] {
        // The catalog's caption replaces the title only while it still equals the form's name, so
        // a title that a derived card has set is kept.
        if (!CardDetails().CardListCaption.isEmpty() && windowTitle() == FormName())
            setWindowTitle(CardDetails().CardListCaption);
    });
    StartRecordQuery(AConnection);

    // The form owns the component. A non-null FTranCard also marks the construction as done, which
    // is what the early return above tests.
    FTranCard = new TQorTransCard(this);
    FTranCard->CardType = CardDetails().CardType;
    // Handlers are connected before the bars receive the component, so the bars never hold one
    // that has no handlers.
    ConnectCommands(*FTranCard, AConnection);
    // The Options button runs the default item of its menu, when it has one.
    FTranCard->OnOptions = [this](QObject *, bool &) {
        if (QMenu *menu = FCardButtons->ButtonMenu(cbtOptions); menu && menu->defaultAction())
            menu->defaultAction()->trigger();
    };
    FCardButtons->SetTransCard(FTranCard);
    FCardRecord->SetTransCard(FTranCard);
    // Loading comes last, when the component, its handlers and both bars are ready.
    LoadControlsAndRecord();
}

void TfrmCustomCard::DoCreateActions()
{
    // constructWithoutRecord calls this method itself, so it may be reached more than once. A
    // second set of actions with the same keys would make Qt treat those shortcuts as ambiguous.
    if (FActionsCreated)
        return;
    FActionsCreated = true;
    CreateCardButtonActions(this, FCardButtons, [this] { actCloseExecute(); });
}

bool TfrmCustomCard::DoSetConnectionToCtrls()
{
    // Copying needs a stored row, so edit mode alone is not enough: the ID must be positive as
    // well.
    if (IsEdit() && GetCardID() > 0) {
        TQorCardButtonSet visible = FCardButtons->VisibleButtons();
        FCardButtons->SetVisibleButtons(visible.insert(cbtNewEasy));
        FCardButtons->Button(cbtNewEasy)->setText(QStringLiteral("Sao chép"));
    }
    return true;
}

// ------------------------------------------------------------------------------------------------
// Loading

void TfrmCustomCard::GetRecordSQL(QString &ASQL)
{
    // A table name cannot be a bound parameter, so it goes through SqlIdent and into backticks,
    // while the ID is a number. Table stock with card 12 gives SELECT * FROM `stock` WHERE ID =
    // 12.
    ASQL = QStringLiteral("SELECT * FROM `%1` WHERE ID = %2").arg(SqlIdent(CardDetails().TABLENAME)).arg(GetCardID());
}

void TfrmCustomCard::DoUpdateData(qint64 ACardID, bool AIsEdit)
{
    // CloseQuery raises the same flag while its question is open, so a reload is turned away then
    // as well as during a load.
    if (IsLoading)
        return;
    if (!FTranCard)
        return;
    BeginShowRecord(*FTranCard, ACardID, AIsEdit);

    // Editing closes the form after a successful save; a new card stays open for the next one.
    // DoRecordProc reads this flag to choose.
    RecordAndClose = AIsEdit;
    TQorCardButtonSet visible = FCardButtons->VisibleButtons();
    // New is only ever removed here, so a derived card that hides it keeps it hidden. Delete,
    // further down, is put in or taken out on each load.
    if (!AIsEdit)
        visible.remove(cbtNew);
    NotCloseQuery = false;
    FCardRecord->RecordButton()->setText(QStringLiteral("&Lưu"));
    // The button starts disabled and DoDirty enables it on the first change. DoRecordProc refuses
    // to run while it is disabled, so this also blocks a save with nothing to write.
    FCardRecord->RecordButton()->setEnabled(false);
    // Esc goes through the form's actions, which ask about unsaved changes.
    SetCancelButton(nullptr);
    if (AIsEdit)
        visible.insert(cbtDelete);
    else
        visible.remove(cbtDelete);
    FCardButtons->SetVisibleButtons(visible);

    RunLoading([&] {
        RunBracketed([&] {
            // Clearing comes before any fetch, because a new card opens no row and must start from
            // blank controls.
            DoClear();
            // The query is created on the first load and reused by later ones.
            if (!FQry) {
                FQry = std::make_unique<TQorQuery>();
                FQry->SetSQLConnection(Connection());
            }
            // A statement that is already set is kept; the default one is built only when there is
            // none.
            if (GetCardID() > 0 && !SQL())
                SetSQL(FQry.get());
            LastCardID = GetCardID();

            if (GetCardID() > 0 && SQL() && AIsEdit) {
                TQorQuery *query = OpenOwnRecord(FCardRecord->RecordButton());
                if (HasNonNullField(query, QStringLiteral("NAME"))) {
                    const QString name = query->FieldByName(QStringLiteral("NAME")).AsString();
                    // Built from FFirstCaption and not from the current title, so loading another
                    // record replaces the name instead of adding a second one: "Kho" with the name
                    // "A" gives "Kho [A]".
                    if (!name.isEmpty())
                        setWindowTitle(FFirstCaption + QStringLiteral(" [") + name + QLatin1Char(']'));
                }
                // Whether this user may change this record: its creator and its age decide, on
                // every record opened.
                TQorRightDetails &rights = CardDetails().RightDetails;
                // The check can only narrow the rights, as it runs only when EDIT is already
                // granted. A table lacking one of the three columns keeps the rights it came with.
                if (Connection() && query->HasField(QStringLiteral("USER_ID")) &&
                    query->HasField(QStringLiteral("CREATEDTIME")) && query->HasField(QStringLiteral("ACCESSTIME")) &&
                    rights.EDIT && !rights.NotCheckRights) {
                    // EDIT survives when CanChangeRecord agrees, or when CheckApprovalAndRight is
                    // on and the user holds APPROVAL. Since rights is a reference, the result is
                    // stored in CardDetails itself.
                    rights.EDIT = CanChangeRecord(*Connection(), CardDetails(), int(GetCardID())) ||
                                  (CheckApprovalAndRight && rights.APPROVAL);
                }
            }
            // Must follow the narrowing above, so that the command component receives the rights
            // that hold for this record.
            HandRightsTo(*FTranCard);
            LoadRecordData(AIsEdit);
        });
    });
    EndShowRecord();
}

void TfrmCustomCard::DoUpdateStatusBar()
{
    RunBracketed([&] {
        const TQorCardDetails &cd = CardDetails();
        QString creator;
        QString times;
        TQorConnection *cnn = Connection();
        if (IsEdit() && GetCardID() > 0) {
            dac::DataSet *row = RowData();
            // An existing card whose row was not found has no creator or times to show, so the bar
            // is hidden instead of keeping the previous texts.
            if (!row || row->IsEmpty()) {
                FStatusBar->hide();
                return;
            }
            const TQorRecordStatus status = StoredRecordStatus(cnn, row, cd.RecordWithCompany);
            creator = status.Creator;
            times = status.Times;
            SetStatusTexts(creator, times);
            // One filled panel is enough to keep the bar visible.
            FStatusBar->setVisible(!creator.isEmpty() || !times.isEmpty());
            return;
        }
        const TQorRecordStatus status = NewRecordStatus(cd.RecordWithCompany);
        SetStatusTexts(status.Creator, status.Times);
        FStatusBar->show();
    });
}

// ------------------------------------------------------------------------------------------------
// Checks

void TfrmCustomCard::DoGetNewCode(const QString &AFieldName, QString &ACode)
{
    // Without a connection ACode is left alone, so the caller gets its own text back.
    if (!Connection())
        return;
    const QString field = AFieldName.isEmpty() ? QStringLiteral("CODE") : AFieldName;
    // The candidate comes from CodeText(), not from the value ACode brings in; ACode is only
    // written.
    ACode = GetNewCardCode(*Connection(), CardDetails().TABLENAME, field, CodeText(), QString(), 8, -1);
}

bool TfrmCustomCard::DoCheckCode(const QString &AFieldName)
{
    // Gathers what CheckTypedCode needs and gives it a callback that finds a free code. In both
    // messages %1 is the typed code and %2 its replacement: the card's old code in ReuseText, a
    // newly made one in NewText.
    TQorCodeCheck check;
    check.Control = FCodeControl;
    check.IsEdit = IsEdit();
    check.OldCode = OldCODE;
    check.Confirm = ConfirmCheckCode;
    check.ReuseText = QStringLiteral("Mã \"%1\" đã có trong CSDL, chương trình sử dụng lại mã cũ là \"%2\"");
    check.NewText = QStringLiteral("Mã \"%1\" đã có trong CSDL, chương trình tạo mã mới là \"%2\"");
    return CheckTypedCode(check, [&](const QString &typed) {
        // Starts as the typed text, because DoGetNewCode may return without assigning anything.
        QString free = typed;
        DoGetNewCode(AFieldName, free);
        return free;
    });
}

bool TfrmCustomCard::DoCheckData()
{
    // The empty name stands for the CODE field. An override that adds checks must still call this
    // one, or the code goes unchecked.
    return DoCheckCode(QString());
}

// ------------------------------------------------------------------------------------------------
// Saving

void TfrmCustomCard::StopTransaction()
{
    RollbackOpenTransaction(Connection());
}

// Answers true once the transaction has succeeded, even if a later step such as refreshing the
// list throws. Refused checks and failed writes answer false and leave the form open with its
// contents.
bool TfrmCustomCard::DoRecordProc(const TReferProc &ARecordProc, bool AClearForm)
{
    bool result = false;
    // Reset first, so a refused save cannot close the dialog with a result left from an earlier
    // one.
    SetModalResult(mrNone);
    TQorConnection *cnn = Connection();
    // A transaction that is already open belongs to other work. Going on would end in
    // StopTransaction below, which would roll that work back.
    if (cnn && cnn->Connected() && cnn->InTransaction()) {
        MsgBox(kBusyTransaction, kError);
        return false;
    }
    if (!FCardRecord->RecordButton()->isEnabled())
        return false;
    QVariantList prev;
    // DoEndExecute needs prev back, so no path between here and the end of the method may return
    // early.
    DoBeginExecute(prev);
    {
        // The order matters: rights first, then required fields, then the code check, which may
        // put questions to the user. DoCheckEmpty answers true when something is missing, hence
        // the negation.
        if (PassWriteGate(SaveAction()) && !DoCheckEmpty() && DoCheckData()) {
            // Kept for the catch block, since the write may already have given the card a new ID.
            const qint64 idBefore = GetCardID();
            try {
                // Thrown, not returned, so that a missing connection is reported through the same
                // ShowError path as a failed write.
                if (!cnn)
                    throw qor::Error(QStringLiteral("Chưa kết nối tới cơ sở dữ liệu."));
                TQorSaveFormatScope saveFormat(BackupFormatSetting);
                qint64 id = 0;
                // The lambda fills id by reference while the transaction runs; it is meaningful
                // only when the call answers true.
                if (RunSaveTransaction(*this, [&] { return writeWithCompanies(*this, ARecordProc, id); })) {
                    result = true;
                    SetIsDirty(false);
                    ++CountSaved;

                    TQorCardListHost *list = AllowUpdateList ? ListHost() : nullptr;
                    // These cases do not go on to another blank card. The else branch is a new
                    // card whose form stays open for the next entry.
                    if (RecordAndClose || IsEdit() || IsEasyNew) {
                        if (list)
                            list->SetListCardID(id);
                        if (IsEasyNew) {
                            // A quick new leaves its ID in CardDetails, once as a number and once
                            // as text: card 57 gives ID 57 and ListIDs "57".
                            CardDetails().ID = int(id);
                            CardDetails().ListIDs = QString::number(id);
                        }
                        if (RecordAndClose)
                            SetModalResult(mrOk);
                        // The data is stored, so CloseQuery need not ask.
                        NotCloseQuery = true;
                    } else {
                        SetIsEdit(false);
                        if (list)
                            list->SetListCardID(id);
                        if (!IsEasyNew && QApplication::focusWidget() && isAncestorOf(QApplication::focusWidget()))
                            QApplication::focusWidget()->setFocus();
                    }
                    if (!IsEasyNew)
                        DoReadCardDetails();
                    TakeSavedID(id);
                    const bool wasNew = !IsEdit();
                    if (wasNew)
                        JustInserted = true;
                    // The form is emptied for the next entry only after an ordinary new card, and
                    // only when the caller asked for it.
                    if (wasNew && !IsEasyNew && AClearForm)
                        DoClear();
                    // Repeated because DoClear writes to the controls, which can mark the form as
                    // changed again.
                    SetIsDirty(false);
                } else {
                    HasID = false;
                }
                // Off after a success; after a refused write the changes are still pending, so the
                // user can try again.
                FCardRecord->RecordButton()->setEnabled(IsDirty());
                ShowSaveInList(result);
            } catch (const std::exception &error) {
                // Rolled back before ShowError opens its message, so no transaction stays open
                // while the user reads it.
                StopTransaction();
                // A new card stays new: the ID of a row that was rolled back is no card's.
                if (!IsEdit() && !result)
                    SetCardID(idBefore);
                HasID = false;
                FCardRecord->RecordButton()->setEnabled(IsDirty());
                ShowError(error);
            }
        }
    }
    // Reached after refusals and successes too; with no transaction open there is nothing to roll
    // back.
    StopTransaction();
    DoEndExecute(prev);
    return result;
}

void TfrmCustomCard::DoReadCardDetails()
{
    const TQorCardDetails &cd = CardDetails();
    // The catalog's own table name wins; the lookup by card type serves only a catalog that names
    // none.
    ReadCardDetailsFrom(cd.TABLENAME.isEmpty() ? CardTableNames[cd.CardType].toString() : cd.TABLENAME, true);
}

void TfrmCustomCard::DotrcarddetailsSelect(QObject *, bool &)
{
    DoRecordProc([this] { return DoRecordData(); }, true);
}

// Writes the pending changes before the New command clears the form, in one transaction of
// their own: a card whose write fails half way leaves nothing behind and stays on screen.
bool TfrmCustomCard::WritePendingWithoutClosing()
{
    // Same checks in the same order as DoRecordProc, so New cannot store a card that an ordinary
    // save would refuse.
    if (!PassWriteGate(SaveAction()) || DoCheckEmpty() || !DoCheckData())
        return false;
    TQorConnection *cnn = Connection();
    if (!cnn)
        throw qor::Error(QStringLiteral("Chưa kết nối tới cơ sở dữ liệu."));
    if (cnn->Connected() && cnn->InTransaction()) {
        MsgBox(kBusyTransaction, kError);
        return false;
    }
    TQorSaveFormatScope format(BackupFormatSetting);
    try {
        qint64 id = 0;
        // Unlike DoRecordProc, this leaves the modal result, the list and the controls alone,
        // because the caller goes on to clear the form itself.
        if (!RunSaveTransaction(*this, [&] { return writeWithCompanies(*this, [this] { return DoRecordData(); }, id); })) {
            HasID = false;
            return false;
        }
    } catch (...) {
        HasID = false;
        // Passed on to DotrcarddetailsNew, whose catch shows it; the form has not been cleared at
        // that point.
        throw;
    }
    ++CountSaved;
    return true;
}

void TfrmCustomCard::DotrcarddetailsNew(QObject *, bool &)
{
    // F3 reaches here as the button does: a card that hides its New has none.
    if (!FCardButtons->Button(cbtNew)->isVisibleTo(this))
        return;
    try {
        RunBracketed([&] {
            // A cell or box still being typed in is taken first, as a save takes it: what it
            // holds is a change of the card, and a text that is no number stops the New.
            if (!TakePendingNumbers())
                return;
            // A refused write leaves before DoClear, so what the user typed stays on screen.
            if (IsDirty() && !WritePendingWithoutClosing())
                return;
            DoClear();
            if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
                focus->setFocus();
            // Follows DoClear, whose writes to the controls can count as changes.
            SetIsDirty(false);
            SetIsEdit(false);
            FCardRecord->RecordButton()->setEnabled(false);
        });
    } catch (const std::exception &error) {
        ShowError(error);
    }
}

// ------------------------------------------------------------------------------------------------
// Deleting

QString TfrmCustomCard::DeleteErrorText(const QString &AError)
{
    if (!AError.contains(kReferencedRowError))
        return AError;
    // The server's own text follows a line of 32 dashes, so the detail of what blocks the delete
    // is not lost.
    return QStringLiteral("Đối tượng này không xóa được vì nó đã tham gia ít nhất một lần vào các sổ/table khác. Để xóa "
                          "thành công, bạn cần phải xóa các đối tượng có liên quan đến nó trước.") +
           QStringLiteral("\r\n") + QString(32, u'-') + QStringLiteral("\r\n") + AError;
}

void TfrmCustomCard::DotrcarddetailsDelete(QObject *, bool &ADefault, bool &ADeleted)
{
    // Cleared first, so each early return reports that nothing was deleted.
    ADeleted = false;
    // A hidden Delete means the command is not offered for this card. Only this refusal also
    // clears ADefault.
    if (!FCardButtons->VisibleButtons().contains(cbtDelete)) {
        ADefault = false;
        return;
    }
    if (!IsEdit() || GetCardID() <= 0 || !Connection())
        return;
    // A visible button is no right: the action and a descendant's call reach here without the
    // command bar's check.
    if (!PassWriteGate(TQorWriteAction::Delete))
        return;
    try {
        RunBracketed([&] {
            dac::DataSet *row = RowData();
            // INACTIVE is optional: a table without the column skips this test, and any non-zero
            // value blocks the delete.
            if (row && row->HasField(QStringLiteral("INACTIVE")) && !row->IsEmpty() &&
                row->FieldByName(QStringLiteral("INACTIVE")).AsInteger() != 0) {
                MsgBox(QStringLiteral("Đối tượng này đang ở chế độ ngừng hoạt động nên không thể xóa."), kError);
                return;
            }
            if (MsgBox(QStringLiteral("Bạn có muốn xóa đối tượng này không?"), kYesNoWarning) != kYes)
                return;
            // Asked again inside the delete's transaction: what changed while the question was open
            // counts, and the rows the schema deletes with the card pass too.
            const qint64 id = GetCardID();
            // The lambda answers true only if a row was removed. If another user has already
            // deleted the card, 0 rows are affected, nothing counts as deleted and the form stays
            // open.
            const bool deleted = RunGatedWrite(*Connection(), WriteRequest(TQorWriteAction::Delete), TQorGatePass::AllOrNothing, [&](const TQorWriteVerdict &) {
                return Connection()->ExecuteDirect(QStringLiteral("DELETE FROM `%1` WHERE ID=%2")
                                                       .arg(SqlIdent(CardDetails().TABLENAME))
                                                       .arg(id)) > 0;
            });
            if (!deleted)
                return;
            ADeleted = true;
            // The row is gone, so the form may close with mrOk and without a question about
            // unsaved changes.
            NotCloseQuery = true;
            ++CountSaved;
            SetModalResult(mrOk);
            DoClear();
            SetIsDirty(false);
            if (TQorCardListHost *list = ListHost())
                list->RefreshAfterDelete();
        });
    } catch (const std::exception &error) {
        // Passwords are masked first; DeleteErrorText then adds its explanation to the masked
        // text.
        MsgBox(DeleteErrorText(errorText(error)), kErrorWithHelp);
    }
}

// ------------------------------------------------------------------------------------------------
// Copy, close, help

void TfrmCustomCard::DotrcarddetailsHelp(QObject *, bool &)
{
    MsgBox(HelpText(), kInformation);
}

void TfrmCustomCard::actNewExecute()
{
    // Needs FTranCard, which exists only on a card built with a record.
    FTranCard->DoNew();
}

void TfrmCustomCard::actDeleteExecute()
{
    // The handler requires both flags as outputs, but this route has no use for them.
    bool isDefault = true;
    bool deleted = false;
    DotrcarddetailsDelete(this, isDefault, deleted);
}

void TfrmCustomCard::actRecordExecute()
{
    FTranCard->DoSelect();
}

// ------------------------------------------------------------------------------------------------
// Changes and closing

void TfrmCustomCard::DoDirty(QObject *ASender, bool AIsDirty)
{
    // The base runs first, because the lines below read IsDirty() after it has been updated.
    TfrmQorForm::DoDirty(ASender, AIsDirty);
    // A new change asks again before closing; clearing the changes after a save does not.
    if (AIsDirty)
        NotCloseQuery = false;
    FCardRecord->RecordButton()->setEnabled(IsDirty());
    FCardRecord->CloseButton()->setText(IsDirty() ? QStringLiteral("Hủy") : QStringLiteral("Đóng"));
}

bool TfrmCustomCard::CloseQuery()
{
    // PreventESC refuses the close outright, before any question about changes.
    if (!TfrmQorForm::CloseQuery() || PreventESC)
        return false;
    // Any one of these closes without asking: already saved or deleted, changes not tracked,
    // nothing changed, or no save to offer.
    if (NotCloseQuery || !AllowDirty || !IsDirty() || !MayOfferSave())
        return true;
    // Also refuses a second close request that arrives while the question below is still open,
    // since the flag is raised around it.
    if (IsLoading)
        return false;
    IsLoading = true;
    int answer = 0;
    try {
        answer = MsgBox(AskToSaveText(), kYesNoCancelQuestion);
    } catch (...) {
        // Lowered on the error path too; left raised, it would block further loads and keep a
        // changed form from closing.
        IsLoading = false;
        throw;
    }
    IsLoading = false;
    // Yes closes the form only if the save went through; a refused save keeps it open.
    if (answer == kYes)
        return SavedBeforeClosing([this] { FTranCard->DoSelect(); });
    // Cancel answers false here, so the form stays open with its changes.
    return answer == kNo;
}
