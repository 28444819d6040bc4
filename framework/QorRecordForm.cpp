/*
 * Carries what record cards share: the window frame, the query of the record, the write checks and
 * the steps around loading and saving. StartRecordQuery must run before the methods that read
 * through FQry, and CreateFrame before the status texts are set. To show another record,
 * BeginShowRecord settles unsaved changes and sets the ID, OpenOwnRecord reads the row,
 * LoadRecordData fills the form and EndShowRecord clears the change marks. The code box is watched
 * through OldCODE, the last code taken as the record's own, which DoCodeControlExit compares with
 * the text on screen.
 */
#include "framework/QorRecordForm.h"

#include "platform/grid/StringGrid.h"
#include "util/QorMessageTypes.h"

#include "controls/QorAdvEdit.h"
#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "controls/QorTextLimit.h"
#include "db/QorBuiltinAccounts.h"
#include "db/QorDatabase.h"
#include "framework/QorCardListHost.h"
#include "framework/QorCustomTransaction.h"
#include "framework/QorRecordFrame.h"
#include "platform/core/QorError.h"
#include "platform/core/Secrets.h"
#include "util/SqlGuards.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QStatusBar>

namespace {

using namespace MsgType;

} // namespace

TfrmRecordForm::TfrmRecordForm(QWidget *AParent)
    : TfrmQorForm(AParent)
    , FClientArea(new QWidget(this))
    , FPanel1(new QWidget(this))
{
    FClientArea->setObjectName(QStringLiteral("ClientArea"));
    FPanel1->setObjectName(QStringLiteral("Panel1"));
}

TfrmRecordForm::~TfrmRecordForm()
{
    // The form's own query goes with the form, also where it served as the form's data set.
    if (SQL() == FQry.get()) {
        MustFreeSQLParam = false;
        // Dropped here because FQry is destroyed before the base class's destructor runs, which
        // would otherwise still hold a dangling pointer.
        SetSQL(nullptr);
    }
}

void TfrmRecordForm::CreateFrame(int APanelHeight, const QMargins &APanelMargins, QWidget *AButtons,
                                 QWidget *ARecord)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Only the client area has a stretch, so it takes the extra height when the form grows.
    layout->addWidget(FClientArea, 1);

    FPanel1->setFixedHeight(APanelHeight);
    auto *bars = new QHBoxLayout(FPanel1);
    bars->setContentsMargins(APanelMargins);
    bars->addWidget(AButtons, 0, Qt::AlignLeft | Qt::AlignTop);
    bars->addStretch(1);
    ARecord->setFixedSize(90, 60);
    bars->addWidget(ARecord, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(FPanel1);

    layout->addWidget(CreateStatusBar());
}

QStatusBar *TfrmRecordForm::CreateStatusBar()
{
    FStatusBar = new QStatusBar(this);
    FStatusBar->setObjectName(QStringLiteral("StatusBar1"));
    FStatusBar->setSizeGripEnabled(false);
    const int widths[2] = {150, 300};
    for (int i = 0; i < 2; ++i) {
        FStatusPanels[i] = new QLabel(FStatusBar);
        FStatusPanels[i]->setMinimumWidth(widths[i]);
        FStatusBar->addWidget(FStatusPanels[i], i == 1 ? 1 : 0);
    }
    return FStatusBar;
}

QString TfrmRecordForm::StatusText(int APanel) const
{
    return APanel >= 0 && APanel < 2 && FStatusPanels[APanel] ? FStatusPanels[APanel]->text() : QString();
}

void TfrmRecordForm::SetStatusTexts(const QString &ACreator, const QString &ATimes)
{
    FStatusPanels[0]->setText(ACreator);
    FStatusPanels[1]->setText(ATimes);
}

void TfrmRecordForm::SetCodeControl(QWidget *AControl)
{
    // The filter moves with the role, so leaving the former code control no longer asks about the
    // code.
    if (FCodeControl)
        FCodeControl->removeEventFilter(this);
    FCodeControl = AControl;
    if (FCodeControl)
        FCodeControl->installEventFilter(this);
}

QString TfrmRecordForm::CodeText() const
{
    return ControlText(FCodeControl.data());
}

void TfrmRecordForm::SetCodeText(const QString &AText)
{
    SetControlText(FCodeControl.data(), AText);
}

bool TfrmRecordForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FCodeControl && AEvent->type() == QEvent::FocusOut)
        Guarded([this] { DoCodeControlExit(); });
    return TfrmQorForm::eventFilter(AWatched, AEvent);
}

void TfrmRecordForm::DoCodeControlExit()
{
    // Asks only about a saved record whose code differs from OldCODE: with A1 stored and A2 typed,
    // an answer other than Yes puts A1 back. New records and an empty OldCODE pass without a
    // question.
    if (!IsEdit() || GetCardID() <= 0 || OldCODE.isEmpty() || CodeText() == OldCODE)
        return;
    if (MsgBox(QStringLiteral("Bạn thực sự muốn thay đổi mã?"), kYesNoWarningNoFirst) != kYes)
        SetCodeText(OldCODE);
}

dac::DataSet *TfrmRecordForm::RowData() const
{
    return SQL() ? SQL() : FQry.get();
}

void TfrmRecordForm::DoUpdateCodeControl()
{
    OldCODE = CodeText();
}

void TfrmRecordForm::ShowError(const std::exception &AError)
{
    MsgBox(MaskPasswords(ExceptionText(AError)), kErrorWithHelp);
}

void TfrmRecordForm::ReadCardDetailsFrom(const QString &ATable, bool ANameAlways)
{
    try {
        RunBracketed([&] {
            // The details are filled in a copy and set at the end, so an exception while reading
            // leaves the former details in place.
            TQorCardDetails cd = CardDetails();
            FQry->Close();
            FQry->SQL = QStringLiteral("SELECT * FROM `%1` WHERE ID=%2").arg(SqlIdent(ATable)).arg(GetCardID());
            FQry->Open();
            cd.Found = !FQry->IsEmpty();
            if (cd.Found) {
                // An empty CardColumns asks for all columns; a column the table lacks is skipped
                // and keeps its former value.
                const bool allColumns = cd.CardColumns.isEmpty();
                cd.ID = FQry->FieldByName(QStringLiteral("ID")).AsInteger();
                if ((allColumns || cd.CardColumns.contains(ccCode)) && FQry->HasField(QStringLiteral("CODE")))
                    cd.CODE = FQry->FieldByName(QStringLiteral("CODE")).AsString();
                if ((ANameAlways || allColumns || cd.CardColumns.contains(ccName)) && FQry->HasField(QStringLiteral("NAME")))
                    cd.NAME = FQry->FieldByName(QStringLiteral("NAME")).AsString();
                if ((allColumns || cd.CardColumns.contains(ccBalance)) && FQry->HasField(QStringLiteral("BALANCE")))
                    cd.BALANCE = FQry->FieldByName(QStringLiteral("BALANCE")).AsFloat();
                cd.TextDisplay = cd.NAME;
            }
            SetCardDetails(cd);
        });
    } catch (const std::exception &error) {
        ShowError(error);
    }
}

void TfrmRecordForm::DoAfterRecord(QObject *, const TQorCardDetails &)
{
    if (OnAfterRecord)
        OnAfterRecord(this, CardDetails());
}

bool TfrmRecordForm::DoApply()
{
    const bool saved = RecordAndClose;
    // Switched off for the save so that ShowSaveInList cannot close the form; both the normal and
    // the failing way out restore it.
    RecordAndClose = false;
    bool result = false;
    try {
        result = DoRecordProc([this] { return DoRecordData(); }, false);
    } catch (...) {
        RecordAndClose = saved;
        SetIsEdit(true);
        throw;
    }
    DoUpdateCodeControl();
    RecordAndClose = saved;
    ClearDirtyAll();
    SetIsEdit(true);
    // A result set during the save is taken back, so that it does not end the modal run.
    SetModalResult(mrNone);
    return result;
}

void TfrmRecordForm::DoTranCardDetailsCopy(QObject *, bool &ADefault)
{
    // Turns the saved record on screen into a new one, with ID 0, insert mode and a code from
    // CopiedRecordCode. The return leaves only the lambda, so ADefault becomes false even when
    // there is nothing to copy.
    RunBracketed([&] {
        if (!IsEdit() || GetCardID() <= 0)
            return;
        SetIsEdit(false);
        SetCardID(0);
        if (FCodeControl && Connection())
            SetCodeText(CopiedRecordCode(*Connection(), CardDetails(), CodeText()));
    });
    ADefault = false;
}

void TfrmRecordForm::DotrcarddetailsCancel(QObject *, bool &)
{
    NotCloseQuery = true;
    close();
}

void TfrmRecordForm::actCloseExecute()
{
    // The first call only lifts PreventESC; the next one closes.
    if (PreventESC) {
        PreventESC = false;
        return;
    }
    close();
}

QString TfrmRecordForm::MaskPasswords(const QString &AText)
{
    QString text = AText;
    const QString programPassword = ProgramAccount().Password;
    // An empty password must be skipped: QString::replace would put the stars around every
    // character.
    if (!programPassword.isEmpty())
        text.replace(programPassword, QStringLiteral("***"));
    return qor::Secrets::mask(text);
}

QString TfrmRecordForm::HelpText()
{
    return QStringList{
        QStringLiteral("+ Thao tác xóa trong danh sách (lưới), nhấn phím DELETE để xóa một ô chọn; nhấn CTRL + DELETE để "
                       "xóa cả dòng."),
        QStringLiteral("+ CTRL+F3 : (Active Grid) Đặt cont rỏ vào danh sách nhập (grid)."),
        QStringLiteral("+ CTRL+J, CTRL+F2, ALT + DOWN : (Open) Ở các điều khiển tìm và nhập sẽ mở màn hình tìm và lọc. "
                       "Màn hình này sẽ tự động mở khi không tìm thấy dữ liệu."),
        QStringLiteral("+ ALT + UP, ESC : (Close)  Ở các điều khiển nếu danh sách đang mở sẽ đòng lại."),
        QStringLiteral("+ CTRL+F2 : (Edit/View) Ở các điều khiển hoặc danh sách tìm và lọc, nếu đã tìm được đối tượng sẽ "
                       "mở màn hình thông tin chi tiết của đối tượng này."),
        QStringLiteral("+ CTRL+F3 : (Add New) Ở các điều khiển hoặc danh sách tìm và lọc, tạo mở đối tượng."),
        QStringLiteral("+ F5 : (Refresh) Khi danh sách tìm và lọc đang mở sẽ cập nhật lại dữ liệu."),
        QStringLiteral("+ F4 : Ở các điều khiển mở màn hình quản trị danh sách đối tượng để thực hiện nhiều chức năng "
                       "hơn."),
    }
        .join(QStringLiteral("\r\n"));
}

void TfrmRecordForm::RunLoading(const std::function<void()> &AWork)
{
    SetNotDirty(true);
    IsLoading = true;
    // Both ways out must run this, or the form would stay in its loading state. It sets false
    // rather than the former values, so a call nested in another would end the outer one's loading
    // early.
    const auto done = [this] {
        SetNotDirty(false);
        IsLoading = false;
    };
    try {
        AWork();
    } catch (...) {
        done();
        throw;
    }
    done();
}

TQorQuery *TfrmRecordForm::OpenRecordQuery(const QString &ASQL, QWidget *ARecordButton)
{
    auto *query = dynamic_cast<TQorQuery *>(SQL());
    if (!query) {
        // A data set that cannot run the record's statement gives way to the form's own query.
        query = FQry.get();
        SetSQL(query);
    }
    query->Close();
    query->SQL = ASQL;
    query->Open();
    if (query->IsEmpty()) {
        // Without a row there is nothing to save, so the button is disabled before the error goes
        // up.
        if (ARecordButton)
            ARecordButton->setEnabled(false);
        throw qor::Error(QStringLiteral("ID: %1 not exist.").arg(GetCardID()));
    }
    return query;
}

// The code control is forgotten too, so SetCodeControl has to follow this call, not precede it.
void TfrmRecordForm::StartRecordQuery(TQorConnection *AConnection)
{
    FCodeControl = nullptr;
    FQry = std::make_unique<TQorQuery>();
    FQry->SetSQLConnection(AConnection);
}

void TfrmRecordForm::ConnectCommands(TQorCustomTransaction &ATransaction, TQorConnection *AConnection)
{
    ATransaction.CardDetails = CardDetails();
    ATransaction.Connection = AConnection;
    // The handlers capture this form's pointer, so the transaction must not fire them once the
    // form is gone.
    ATransaction.OnNew = [this](QObject *s, bool &d) { DotrcarddetailsNew(s, d); };
    ATransaction.OnNewEasy = [this](QObject *s, bool &d) { DoTranCardDetailsCopy(s, d); };
    ATransaction.OnDelete = [this](QObject *s, bool &d, bool &deleted) { DotrcarddetailsDelete(s, d, deleted); };
    ATransaction.OnSelect = [this](QObject *s, bool &d) { DotrcarddetailsSelect(s, d); };
    ATransaction.OnCancel = [this](QObject *s, bool &d) { DotrcarddetailsCancel(s, d); };
    ATransaction.OnHelp = [this](QObject *s, bool &d) { DotrcarddetailsHelp(s, d); };
    ATransaction.OnPrint = [](QObject *, bool &) {};
}

TQorCardListHost *TfrmRecordForm::ListHost() const
{
    return FindCardListHost(ParentForm());
}

bool TfrmRecordForm::MayOfferSave() const
{
    const TQorRightDetails &rights = CardDetails().RightDetails;
    // New cards need INSERT, existing ones EDIT; NotCheckRights passes both.
    return rights.NotCheckRights || (IsEdit() ? rights.EDIT : rights.INSERT);
}

TQorWriteAction TfrmRecordForm::SaveAction()
{
    // Edit mode with ID 0 still counts as an insert.
    return IsEdit() && GetCardID() > 0 ? TQorWriteAction::Edit : TQorWriteAction::Insert;
}

TQorWriteRequest TfrmRecordForm::WriteRequest(TQorWriteAction AAction)
{
    TQorWriteRequest request;
    request.Action = AAction;
    request.Card = CardDetails();
    // The form's own user steps in when the card names none (UserID 0).
    if (request.Card.UserDetails.UserID == 0)
        request.Card.UserDetails = UserDetails;
    // An insert has no stored record to name, so IDs is not filled here.
    if (AAction != TQorWriteAction::Insert && GetCardID() > 0)
        request.IDs = {GetCardID()};
    request.ApprovalPassesRecordLock = CheckApprovalAndRight;
    // Comes last, so that the card's own part can add to the common fields or override them.
    DoFillWriteRequest(request);
    return request;
}

bool TfrmRecordForm::PassWriteGate(TQorWriteAction AAction)
{
    if (!Connection())
        return false;
    // Typed input is taken before the request is built, so that the request is filled from the
    // final values. Actions other than insert and edit skip this.
    if ((AAction == TQorWriteAction::Insert || AAction == TQorWriteAction::Edit) && !TakePendingNumbers())
        return false;
    // The leading :: picks the free function; without it the name would mean this method.
    return ::PassWriteGate(*Connection(), WriteRequest(AAction));
}

bool TfrmRecordForm::TakePendingNumbers()
{
    // The first refusal stops the run; input taken from earlier boxes stays taken.
    for (TQorAdvEdit *box : findChildren<TQorAdvEdit *>())
        if (!box->TakePendingInput())
            return false;
    // A cell still being edited is taken as leaving it takes it, before the save reads the lines.
    for (grid::StringGrid *lines : findChildren<grid::StringGrid *>())
        if (lines->EditMode() && !lines->TakePendingEdit())
            return false;
    return true;
}

bool TfrmRecordForm::SavedBeforeClosing(const std::function<void()> &ARunSave)
{
    const int savedBefore = CountSaved;
    // Success is read from CountSaved, not from an answer of ARunSave: 3 before and 4 after means
    // saved; 3 and 3 means not saved, and NotCloseQuery is then left alone.
    ARunSave();
    if (CountSaved == savedBefore)
        return false;
    NotCloseQuery = true;
    return true;
}

void TfrmRecordForm::TakeSavedID(qint64 AID)
{
    LastCardID = AID;
    CardDetails().ID = int(AID);
    // A list already there is kept; an empty one becomes "57" for ID 57.
    if (CardDetails().ListIDs.isEmpty())
        CardDetails().ListIDs = QString::number(AID);
    // The code just saved is the card's code now: leaving the code box after the save asks
    // nothing, and No can no longer put back on screen a code the database no longer holds.
    if (IsEdit() && FCodeControl)
        DoUpdateCodeControl();
    DoAfterRecord(this, CardDetails());
}

void TfrmRecordForm::ShowSaveInList(bool ASaved)
{
    if (TQorCardListHost *list = AllowUpdateList ? ListHost() : nullptr; list && !IsEasyNew)
        list->RefreshToCard(GetCardID(), !IsEdit());
    if (ASaved && NotShowModal && RecordAndClose)
        close();
}

QString TfrmRecordForm::AskToSaveText() const
{
    return QStringLiteral("\"%1\" có sự thay đổi, bạn có muốn lưu không?").arg(windowTitle());
}

void TfrmRecordForm::BeginShowRecord(TQorCustomTransaction &ATransaction, qint64 ACardID, bool AIsEdit)
{
    // This must come before the new ID is set: DoSelect has to save the record still on screen,
    // under its old ID.
    if (AllowDirty && IsDirty() && MayOfferSave()) {
        if (MsgBox(AskToSaveText(), kYesNoCancelQuestion) == kYes)
            ATransaction.DoSelect();
    }
    setWindowTitle(FFirstCaption);
    SetIsEdit(AIsEdit);
    SetCardID(ACardID);
}

TQorQuery *TfrmRecordForm::OpenOwnRecord(QWidget *ARecordButton)
{
    QString text;
    GetRecordSQL(text);
    return OpenRecordQuery(text, ARecordButton);
}

void TfrmRecordForm::HandRightsTo(TQorCustomTransaction &ATransaction)
{
    TQorRightDetails &rights = CardDetails().RightDetails;
    // DELETE without EDIT becomes no DELETE. The variable is a reference, so the form's own card
    // details change along with the transaction's.
    rights.DELETE = rights.DELETE && rights.EDIT;
    ATransaction.CardDetails.RightDetails = rights;
}

void TfrmRecordForm::LoadRecordData(bool AIsEdit)
{
    if (!AIsEdit) {
        // A new card has no stored code, so the one of the record shown before must not linger.
        OldCODE.clear();
        DoLoadData();
    } else if (DoLoadData() && FCodeControl) {
        // The code is noted only after the load has put it on screen.
        DoUpdateCodeControl();
    }
}

void TfrmRecordForm::EndShowRecord()
{
    DoUpdateStatusBar();
    // Comes after the loading, because filling the controls can mark them as changed.
    SetIsDirty(false);
    ClearDirtyAll();
}

void TfrmRecordForm::LoadControlsAndRecord(const std::function<void()> &AFormInfo)
{
    RunLoading([&] {
        // Taken before AFormInfo, which may change the title; BeginShowRecord puts this caption
        // back for each record.
        FFirstCaption = windowTitle();
        if (AFormInfo)
            AFormInfo();
        // Text typed into a control saved to a column of the record's table never outgrows it.
        if (Connection() && Connection()->Connected() && !CardDetails().TABLENAME.isEmpty())
            LimitNamedTextToColumns(this, *Connection(), CardDetails().TABLENAME);
        DoSetConnectionToCtrls();
    });
    // Outside RunLoading, so the loading flags are already down when DoUpdateData starts; the
    // controls have been given their connection by then.
    DoUpdateData(GetCardID(), IsEdit());
    DoCreateActions();
}
