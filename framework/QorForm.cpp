/*
 * Runs the common life of a dialog: construct or GetParams stores owner, record and connection,
 * DoCreate reads the rights, and showing and closing follow. Execute, ExecuteDirect and the rights
 * queries go through RunBracketed, which tells the execute host before and after the call. A
 * close, whether it comes from the window or from SetModalResult, has to pass CloseGuardAllows and
 * CloseQuery. The dirty state ends in DoDirty, where FNotDirty, FReading and IsLoading can hold
 * back OnDirty although FIsDirty is still set.
 */
#include "framework/QorForm.h"
#include "framework/QorCloseGuard.h"

#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorGuard.h"
#include "controls/QorImage.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "db/QorCardCompanies.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "db/QorRights.h"
#include "controls/QorExecuteHost.h"
#include "platform/core/QorError.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/WindowFit.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr std::uint32_t ErrorWithHelp = 0x4010;

// The form a widget belongs to: the widget itself when it is a form, else its window.
QWidget *formOf(QObject *AObject)
{
    // Owners that are no widgets are climbed through by their parents. The first widget found
    // decides: for a plain control on an embedded form the answer is the top-level window, not the
    // embedded form, which EnclosingForm would find.
    for (QObject *o = AObject; o; o = o->parent()) {
        if (auto *w = qobject_cast<QWidget *>(o))
            return qobject_cast<TfrmQorForm *>(w) ? w : w->window();
    }
    return nullptr;
}

// Whether a required control is empty to the form: a lookup edit is empty unless its text names
// a card, the chosen card's text or the name of a card its lookup finds (which then becomes the
// chosen card). Typed text that names no card would be saved as no card, without a word.
// A caption as the user reads it: the mnemonic marks gone ("&Kho/CH:" reads "Kho/CH:"), a doubled
// one kept as the ampersand it stands for.
QString shownCaption(const QString &ACaption)
{
    QString shown;
    for (qsizetype i = 0; i < ACaption.size(); ++i) {
        // Skips the first mark and lets the character after it through unseen by the test, so
        // "A&&B" becomes "A&B" while "&Kho" becomes "Kho". A single mark at the very end has
        // nothing to escape and is dropped below.
        if (ACaption[i] == u'&' && i + 1 < ACaption.size())
            ++i;
        else if (ACaption[i] == u'&')
            continue;
        shown += ACaption[i];
    }
    return shown;
}

// Goes from the cheap tests to the costly one: the control's own check first, then the chosen
// card, and the lookup's search only when neither has decided. The search can change the chosen
// card, so this is not a pure question.
bool isEmptyForForm(TQorDataControl &AControl)
{
    if (AControl.IsEmptyForCheck())
        return true;
    auto *edit = qobject_cast<TQorEdit *>(AControl.Widget());
    if (!edit)
        return false;
    // A multi-select text is not the name of one card, so it is not matched against the lookup.
    if (auto *button = qobject_cast<TQorEditBtn *>(edit); button && button->AllowMultiSelect())
        return false;
    TQorSQLLookup &lookup = *edit->SQLLookup();
    if (!lookup.EnableSQLLookup())
        return false;
    const QString text = edit->text();
    // With card 5 chosen and shown as "Kho A", the text "kho a" counts as filled without a search.
    // The same text with ID 0 goes on to FindName, because no card stands behind it.
    if (QString::compare(text, lookup.CardDetails.TextDisplay, Qt::CaseInsensitive) == 0 && lookup.ID() > 0)
        return false;
    return text.trimmed().isEmpty() || !lookup.FindName(text.trimmed(), true);
}

} // namespace

TfrmQorForm::TfrmQorForm(QWidget *AParent)
    : QDialog(AParent)
{
    setWindowTitle(QStringLiteral("frmQorForm"));
    resize(663, 385);
    FEnableEvents = true;
}

TfrmQorForm::~TfrmQorForm()
{
    FDestroying = true;
    FEnableEvents = false;
    // With MustFreeSQLParam set the form owns its data set, here and in SetSQL; otherwise the data
    // set belongs to the caller.
    if (MustFreeSQLParam)
        delete FSQL;
}

// ------------------------------------------------------------------------------------------------
// Construction

void TfrmQorForm::RunConstructStep(const std::function<void()> &AStep)
{
    try {
        AStep();
    } catch (...) {
        // DoCreate runs with FEnableEvents off, and an error skips the line that turns it on
        // again, so that is made up for here. The error is shown and does not reach the caller,
        // who cannot tell from the call that the form was only partly set up.
        FEnableEvents = true;
        ShowCurrentException();
    }
}

// Stores the record's state first and calls DoCreate last, so an override of DoCreate finds edit
// state, data set, details and connection in place. FNotDirty is true during the first steps,
// which keeps DoDirty from calling OnDirty for them.
void TfrmQorForm::construct(QObject *AOwner, TQorConnection *AConnection, dac::DataSet *ASQL,
                            const TQorCardDetails &ACardDetails, bool AIsEdit, qint64 AID)
{
    FReading = false;
    if (!FParentForm)
        FParentForm = formOf(AOwner);
    CountSaved = 0;
    IsCenterForm = false;
    FNotDirty = true;
    FOwner = AOwner;
    HasID = false;
    SetIsEdit(AIsEdit);
    SetCardID(AID);
    SetSQL(ASQL);
    RunConstructStep([&] {
        TQorCardDetails details = ACardDetails;
        // Works on a copy, since the caller's details are const; a table name given by the caller
        // wins over the one listed for the card type.
        if (details.TABLENAME.isEmpty())
            details.TABLENAME = CardTableNames[details.CardType].toString();
        if (details.CardType != ctUnknown)
            setWindowTitle(CardListCaptions[details.CardType].toString());
        SetCardDetails(details);
        SetConnection(AConnection);
        FNotDirty = false;
        SetIsDirty(false);
        FEnableEvents = false;
        DoCreate(AOwner, FCardDetails, AConnection);
        FEnableEvents = true;
    });
}

// The short way in: owner, details and connection are stored by DoCreate through GetParams, and
// edit state, card ID and data set stay as they were.
void TfrmQorForm::construct(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    FReading = false;
    RunConstructStep([&] {
        FEnableEvents = false;
        DoCreate(AOwner, ACardDetails, AConnection);
        FEnableEvents = true;
    });
}

void TfrmQorForm::GetParams(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    FOwner = AOwner;
    // A form opened by another form, or by a control (a lookup) on one, belongs to that form.
    if (QWidget *form = formOf(AOwner))
        FParentForm = form;
    SetCardDetails(ACardDetails);
    SetConnection(AConnection);
}

void TfrmQorForm::GetParams(QObject *AOwner, TQorConnection *AConnection, dac::DataSet *ASQL,
                            const TQorCardDetails &ACardDetails, bool AIsEdit, qint64 ACardID)
{
    GetParams(AOwner, ACardDetails, AConnection);
    // These follow the shorter GetParams because SetCardDetails replaces the whole details record,
    // including the ID that SetCardID writes into it.
    SetIsEdit(AIsEdit);
    SetCardID(ACardID);
    SetSQL(ASQL);
}

// An override that needs the stored parameters or the rights must call this first. Without a
// connection it only stores the parameters. The bracket encloses the one GetRights opens itself,
// so brackets can nest, each with its own saved values.
void TfrmQorForm::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    RunBracketed([&] {
        GetParams(AOwner, ACardDetails, AConnection);
        if (!AConnection)
            return;
        // A connection that is open but names no database cannot answer queries about rights or
        // companies; a REST connection is excepted from needing a name.
        const bool canAsk = AConnection->Connected() &&
                            (!AConnection->Database.isEmpty() || AConnection->ConnectionType() == cntREST);
        if (canAsk && !FCardDetails.RightDetails.NotCheckRights)
            GetRights(FCardDetails.CommandInfo);
        // Whether the catalog's cards belong to companies; only a connected form can ask.
        FCardDetails.RecordWithCompany =
            FCardDetails.CardType != ctUnknown && canAsk && GetCheckCompany(*AConnection, FCardDetails.CardType) != 0;
    });
}

// ------------------------------------------------------------------------------------------------
// Virtual hooks with nothing to do here

void TfrmQorForm::DoUpdateData(qint64, bool) {}
void TfrmQorForm::DoUpdateThread(bool) {}
void TfrmQorForm::DoNotification(int, const QString &) {}
bool TfrmQorForm::Execute(QWidget *) { return false; }
bool TfrmQorForm::Execute(QWidget *, TFormStyle, const QString &) { return false; }
bool TfrmQorForm::Execute(QWidget *, const QString &) { return false; }
// The base never objects; an override that answers false keeps the form open in both closeEvent
// and SetModalResult.
bool TfrmQorForm::CloseQuery() { return true; }

bool TfrmQorForm::DoApply()
{
    // Saving has no default: a form whose DoApply is called must override it, and the message
    // names the class that did not.
    throw qor::Error(QStringLiteral("%1 không có chức năng lưu (DoApply).").arg(QString::fromLatin1(metaObject()->className())));
}

// ------------------------------------------------------------------------------------------------
// Showing and closing

int TfrmQorForm::ShowModal()
{
    FModalResult = mrNone;
    FModalRunning = true;
    const int result = ui::runModal(*this);
    FModalRunning = false;
    FModalResult = result;
    return result;
}

// Outside ShowModal the value is only stored. While the form runs modally, the close waits for the
// next turn of the event loop, so the code that set the result finishes first.
void TfrmQorForm::SetModalResult(int AValue)
{
    FModalResult = AValue;
    if (!FModalRunning || AValue == mrNone)
        return;
    QTimer::singleShot(0, this, [this] {
        // The state is read again when the timer fires: the last value set counts, and setting
        // mrNone in the meantime withdraws the close.
        if (!FModalRunning || FModalResult == mrNone)
            return;
        // Starts as false, so a check that throws never counts as permission to close.
        bool mayClose = false;
        Guarded([&] { mayClose = CloseGuardAllows(this) && CloseQuery(); });
        if (mayClose)
            QDialog::done(FModalResult);
        else
            FModalResult = mrNone;
    });
}

void TfrmQorForm::DoEscape()
{
    // Escape acts as a click on the cancel button, and does nothing when that button is missing,
    // disabled or not visible.
    if (FCancelButton && FCancelButton->isEnabled() && FCancelButton->isVisible())
        FCancelButton->click();
}

void TfrmQorForm::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier) {
        Guarded([this] { DoEscape(); });
        // Returning before the base call matters: QDialog would answer Escape with reject and so
        // try to close the form.
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

void TfrmQorForm::reject()
{
    // QDialog's own reject would end the dialog without asking; close() leads through closeEvent
    // and its checks.
    close();
}

void TfrmQorForm::closeEvent(QCloseEvent *AEvent)
{
    bool mayClose = false;
    Guarded([&] { mayClose = CloseGuardAllows(this) && CloseQuery(); });
    if (!mayClose) {
        AEvent->ignore();
        return;
    }
    AEvent->accept();
    // A modal form closed by its window has usually no result yet and ends with mrCancel; a result
    // already set is kept.
    if (FModalRunning)
        QDialog::done(FModalResult != mrNone ? FModalResult : int(mrCancel));
}

void TfrmQorForm::showEvent(QShowEvent *AEvent)
{
    FReading = false;
    // After the dialog has placed itself over its parent.
    QDialog::showEvent(AEvent);
    // Embedded forms are left to their layout, and show events sent by the window system, such as
    // a restore after minimizing, do not move the window again.
    if (isWindow() && !AEvent->spontaneous())
        ui::FitWindowOnScreen(*this);
}

void TfrmQorForm::SetPatent(QWidget *AParent, bool AShow)
{
    FParentForm = AParent ? formOf(AParent) : nullptr;
    FParentControl = AParent;
    // The Qt::Widget flag turns the dialog from a window into a child of AParent. Changing the
    // parent also hides a widget, so with AShow false the caller has to show the form later.
    setParent(AParent, Qt::Widget);
    if (AParent) {
        QLayout *layout = AParent->layout();
        if (!layout) {
            layout = new QVBoxLayout(AParent);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(this);
    }
    if (AShow)
        show();
}

QString TfrmQorForm::FormName() const
{
    if (!objectName().isEmpty())
        return objectName();
    // Uses the class of the actual object, so without an object name a TfrmCustomInvoice answers
    // "frmCustomInvoice".
    QString name = QString::fromLatin1(metaObject()->className());
    if (name.startsWith(u'T'))
        name.remove(0, 1);
    return name;
}

// ------------------------------------------------------------------------------------------------
// Record and connection

void TfrmQorForm::SetConnection(TQorConnection *AValue)
{
    FConnection = AValue;
}

TQorRemoteLink *TfrmQorForm::RESTConnection() const
{
    return FConnection && FConnection->ConnectionType() == cntREST ? FConnection->RESTConnection() : nullptr;
}

void TfrmQorForm::SetCardDetails(const TQorCardDetails &AValue)
{
    FCardDetails = AValue;
}

// Changes the details record only: ccID leaves FCardID, which GetCardID returns, as it was.
void TfrmQorForm::SetCardDetailsValue(TQorCardColumn AID, const QVariant &AValue)
{
    switch (AID) {
    case ccID: FCardDetails.ID = AValue.toInt(); break;
    case ccName: FCardDetails.NAME = AValue.toString(); break;
    case ccCode: FCardDetails.CODE = AValue.toString(); break;
    case ccBalance: FCardDetails.BALANCE = AValue.toDouble(); break;
    case ccUnknown: break;
    }
}

qint64 TfrmQorForm::GetCardID()
{
    // For a new record the ID is asked of the connection once, after HasID has been set, and then
    // kept. Clearing HasID prevents a second query, which could return the ID of a later insert.
    if (!FIsEdit && HasID && FConnection) {
        FCardID = GetLastInsertID(*FConnection);
        HasID = false;
    }
    return FCardID;
}

void TfrmQorForm::SetCardID(qint64 AValue)
{
    FCardID = AValue;
    HasID = false;
    // The details hold only the low 32 bits, so 4294967301 (2^32 + 5) is stored there as 5, while
    // FCardID keeps the full value.
    FCardDetails.ID = static_cast<int>(static_cast<quint32>(AValue & 0xFFFFFFFF));
}

void TfrmQorForm::SetSQL(dac::DataSet *AValue)
{
    // The comparison keeps an owned data set alive when the same pointer is set again.
    if (MustFreeSQLParam && FSQL && FSQL != AValue)
        delete FSQL;
    FSQL = AValue;
}

void TfrmQorForm::SetThreadRunning(bool AValue)
{
    if (AValue == FThreadRunning)
        return;
    FThreadRunning = AValue;
    DoUpdateThread(AValue);
}

// ------------------------------------------------------------------------------------------------
// Rights

bool TfrmQorForm::GetRights(const TQorCommandInfo &ACommandInfo)
{
    TQorCommandInfo command = ACommandInfo;
    if (command.ID <= 0)
        command.ID = command.COMMAND_ID;
    if (command.COMMAND_ID == 0)
        command.COMMAND_ID = command.ID;
    if (FCardDetails.UserDetails.UserID == 0)
        FCardDetails.UserDetails = UserDetails;
    if (FCardDetails.UserDetails.UserID <= 0)
        return false;
    return GetRights(FCardDetails.UserDetails.UserID, command.COMMAND_ID, FCardDetails.RightDetails);
}

bool TfrmQorForm::GetRights(int AUserID, int ACommandID, TQorRightDetails &ARightDetails)
{
    // Rights already read in full for this command are used again without a query.
    if (ARightDetails.CommandInfo.COMMAND_ID == ACommandID && ARightDetails.HasQuery &&
        ARightDetails.HasQueryCmdRights)
        return true;
    // Cleared before the connection is tested, so rights of an earlier command cannot remain when
    // nothing can be asked.
    ARightDetails = TQorRightDetails();
    if (!FConnection)
        return false;
    if (UserDetails.RightDetails.HasQuery)
        ARightDetails = UserDetails.RightDetails;
    bool result = false;
    RunBracketed([&] { result = GetCommandRights(FConnection, AUserID, ACommandID, ARightDetails); });
    return result;
}

// ------------------------------------------------------------------------------------------------
// Changes and required fields

void TfrmQorForm::SetIsDirty(bool AValue)
{
    FIsDirty = AValue;
    // Goes through DoDirty so that overrides learn of each change, also of one to false.
    DoDirty(this, AValue);
}

void TfrmQorForm::DoDirty(QObject *ASender, bool AIsDirty)
{
    FIsDirty = AIsDirty;
    if (!FNotDirty && AllowDirty && !IsLoading && !FReading && OnDirty)
        OnDirty(ASender);
}

QList<TQorDataControl *> TfrmQorForm::DataControls() const
{
    QList<TQorDataControl *> controls;
    for (QWidget *w : findChildren<QWidget *>()) {
        TQorDataControl *control = AsDataControl(w);
        // Controls whose FindDirtyForm answer is another form are left out, so an embedded form
        // keeps its own changes and required fields.
        if (control && FindDirtyForm(w) == static_cast<const TQorDirtyForm *>(this))
            controls.append(control);
    }
    return controls;
}

int TfrmQorForm::ClearDirtyAll()
{
    // Holds back OnDirty while the controls are cleared one by one. The earlier value is put back
    // before SetIsDirty, so OnDirty can run for the form as a whole, unless the caller was holding
    // it back already.
    const bool saved = FNotDirty;
    FNotDirty = true;
    const QList<TQorDataControl *> controls = DataControls();
    for (auto it = controls.crbegin(); it != controls.crend(); ++it)
        (*it)->SetIsDirty(false);
    FNotDirty = saved;
    SetIsDirty(false);
    return int(controls.size());
}

// True means a required field is empty and the caller should stop. The first such control ends the
// search, so the user hears of one field at a time.
bool TfrmQorForm::DoCheckEmpty()
{
    TQorDataControl *empty = nullptr;
    for (TQorDataControl *control : DataControls()) {
        if (!control->AllowEmpty() && isEmptyForForm(*control)) {
            empty = control;
            break;
        }
    }
    if (!empty || empty->Widget()->isHidden())
        return false;
    bool isDefault = true;
    DoErrorEmpty(empty->Widget(), isDefault);
    // A handler that clears isDefault has dealt with the field itself: focus and message are
    // skipped, but the answer is still true.
    if (!isDefault)
        return true;
    QWidget *widget = empty->Widget();
    if (widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus)
        widget->setFocus();
    MsgBox(QStringLiteral("Hệ thống yêu cầu nhập dữ liệu tại \"%1\".").arg(shownCaption(empty->CheckCaption())), ErrorWithHelp);
    return true;
}

void TfrmQorForm::DoErrorEmpty(QObject *ASender, bool &ADefault)
{
    if (OnErrorEmpty)
        OnErrorEmpty(ASender, ADefault);
}

// ------------------------------------------------------------------------------------------------
// Database calls

void TfrmQorForm::DoBeginExecute(QVariantList &APrevValues)
{
    if (TQorExecuteHost *host = ExecuteHost())
        host->BeginExecute(APrevValues);
}

void TfrmQorForm::DoEndExecute(const QVariantList &APrevValues)
{
    if (TQorExecuteHost *host = ExecuteHost())
        host->EndExecute(APrevValues);
}

void TfrmQorForm::RunBracketed(const std::function<void()> &ACall)
{
    // Beginning stands outside the try, so a bracket that failed to open is not closed. The normal
    // end stands outside it too, so an end that throws is not run twice.
    QVariantList prev;
    DoBeginExecute(prev);
    try {
        ACall();
    } catch (...) {
        DoEndExecute(prev);
        throw;
    }
    DoEndExecute(prev);
}

int TfrmQorForm::Execute(const QString &ASQL, TQorParams *AParams, std::unique_ptr<TQorQuery> *AResultSet,
                         bool ABlobEnabled)
{
    if (!FConnection)
        throw qor::Error(QStringLiteral("Chưa kết nối tới cơ sở dữ liệu."));
    int result = 0;
    RunBracketed([&] { result = FConnection->Execute(ASQL, AParams, AResultSet, ABlobEnabled); });
    return result;
}

int TfrmQorForm::ExecuteDirect(const QString &ASQL)
{
    if (!FConnection)
        throw qor::Error(QStringLiteral("Chưa kết nối tới cơ sở dữ liệu."));
    int result = 0;
    RunBracketed([&] { result = FConnection->ExecuteDirect(ASQL); });
    return result;
}

// ------------------------------------------------------------------------------------------------
// Pictures

void TfrmQorForm::ImageDblClick(QObject *ASender)
{
    auto *image = qobject_cast<TQorImage *>(ASender);
    if (!image)
        return;
    qint64 size = 0;
    const QString file = ChoosePictureFile(image, ImageDblClickLimit, size);
    // An empty name means no file was chosen, and the present picture stays.
    if (!file.isEmpty())
        image->LoadPictureFile(file);
}

// ------------------------------------------------------------------------------------------------
// Lookups on the form

int TfrmQorForm::DoRequestUpdateConrols(const TQorCardDetails &ACardDetails)
{
    // Nothing is read here: a lookup with the same card type or the same table only gets
    // MustUpdate. The answer is the number of lookups marked.
    int marked = 0;
    try {
        for (QWidget *child : findChildren<QWidget *>()) {
            auto *owner = dynamic_cast<TQorLookupOwner *>(child);
            TQorSQLLookup *lookup = owner ? owner->SQLLookup() : nullptr;
            if (!lookup || !lookup->EnableSQLLookup())
                continue;
            if (lookup->CardType() == ACardDetails.CardType || lookup->CardDetails.TABLENAME == ACardDetails.TABLENAME) {
                lookup->MustUpdate = true;
                ++marked;
            }
        }
    } catch (...) {
        // The walk only marks lists to be read again; what was marked stays marked.
    }
    return marked;
}

const TQorUserDetails &TfrmQorForm::FormUserDetails() const
{
    // Returns a reference to the form's own record or the global one, not a copy, so it follows
    // later changes.
    return FCardDetails.UserDetails.UserID != 0 ? FCardDetails.UserDetails : UserDetails;
}

TfrmQorForm *EnclosingForm(const QWidget *AWidget)
{
    // Starts at the parent, so a form passed in gets the form around it and never itself.
    for (QWidget *w = AWidget ? AWidget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *form = qobject_cast<TfrmQorForm *>(w))
            return form;
    }
    return nullptr;
}
