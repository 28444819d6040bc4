#pragma once
// The base of every form: the connection and the card-details record that opened it, the record
// it shows, the user's rights on its command, change tracking over its data-entry controls, the
// required-field check, embedding into another widget (a tab), and the bracket around every
// database call.
//
// Construction is two-phase, because a C++ constructor does not reach the overrides of derived
// classes: create the form (its C++ constructor only builds the widgets), then call one of the
// construct() overloads once, which runs the virtual steps (DoCreate, and in the card and voucher
// bases DoUpdateData ...). A class reference is a const QMetaObject* (see QorFormRegistry.h).
//
// A form is shown modally with ShowModal() (through the modal runner, so tests can drive it),
// shown as a window of its own with show(), or embedded with SetPatent(). Modal results keep the
// values of TModalResult. Esc clicks the form's cancel button, if it has one; closing asks
// CloseQuery() first.
#include "controls/QorDataControl.h"
#include "controls/QorLookupSeams.h"
#include "db/QorTypes.h"
#include "framework/QorModalResult.h"

#include <QDialog>
#include <QPointer>
#include <QVariantList>

#include <functional>
#include <memory>

#include <QAbstractButton>
class TQorConnection;
class TQorParams;
class TQorQuery;
class TQorRemoteLink;
namespace dac {
class DataSet;
}

class TfrmQorForm : public QDialog, public TQorDirtyForm, public TQorLookupForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmQorForm(QWidget *AParent = nullptr);
    ~TfrmQorForm() override;

    // --- construction: call one of them once, right after creating the form ----------------
    // Opens the record AID (edited when AIsEdit, else new). ASQL: a data set of the opener.
    void construct(QObject *AOwner, TQorConnection *AConnection, dac::DataSet *ASQL,
                   const TQorCardDetails &ACardDetails, bool AIsEdit, qint64 AID);
    // For forms that need no record.
    void construct(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection);
    // Both show an exception of the virtual steps in the message box and leave the form usable.

    // --- virtual steps for derived forms ------------------------------------------------------
    // Takes over the opener's parameters and loads the rights; derived forms call it first.
    virtual void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection);
    // Loads the record into the controls. Empty here.
    virtual void DoUpdateData(qint64 ACardID, bool AIsEdit);
    // Saves the record. Forms that save override it; here it raises an error.
    virtual bool DoApply();
    virtual void DoUpdateThread(bool ARunning);
    virtual void DoNotification(int AMsgID, const QString &AJson);
    // Whether the form may close now (asked before every close). True here.
    virtual bool CloseQuery();
    // Esc: clicks the cancel button when there is one and it is enabled.
    virtual void DoEscape();
    // The opener's parameters; GetParams(owner, details, connection) is what DoCreate calls.
    virtual void GetParams(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection);
    virtual void GetParams(QObject *AOwner, TQorConnection *AConnection, dac::DataSet *ASQL,
                           const TQorCardDetails &ACardDetails, bool AIsEdit, qint64 ACardID);

    // Launchers' entry points; they do nothing here and answer false. Forms opened through them
    // override them (a derived form overriding one adds `using TfrmQorForm::Execute;`).
    virtual bool Execute(QWidget *AParent);
    virtual bool Execute(QWidget *AParent, TFormStyle AFormStyle, const QString &ASearchText);
    virtual bool Execute(QWidget *AParent, const QString &ASearchText);

    // --- showing --------------------------------------------------------------------------------
    // Runs the form modally through the modal runner; answers its modal result.
    int ShowModal();
    int ModalResult() const { return FModalResult; }
    // On a modal form a result other than mrNone ends the modal run once the current event has
    // been handled (so a handler may still set it back), when CloseQuery() agrees.
    void SetModalResult(int AValue);
    bool IsModalRunning() const { return FModalRunning; }
    // The button Esc clicks; none by default.
    void SetCancelButton(QAbstractButton *AButton) { FCancelButton = AButton; }
    QAbstractButton *CancelButton() const { return FCancelButton; }
    // Embeds the form into AParent, filling it (a tab page, a panel), and shows it when AShow.
    void SetPatent(QWidget *AParent, bool AShow);
    QWidget *ParentForm() const { return FParentForm; }
    QWidget *ParentControl() const { return FParentControl; }
    QObject *Owner() const { return FOwner; }
    // The name of the form's section in the settings file: its object name, else its class
    // name without the leading T ("frmCusDetails").
    QString FormName() const;

    // --- record and connection --------------------------------------------------------------
    TQorConnection *Connection() const { return FConnection; }
    virtual void SetConnection(TQorConnection *AValue);
    TQorRemoteLink *RESTConnection() const;
    TQorCardDetails &CardDetails() { return FCardDetails; }
    const TQorCardDetails &CardDetails() const { return FCardDetails; }
    virtual void SetCardDetails(const TQorCardDetails &AValue);
    virtual void SetCardDetailsValue(TQorCardColumn AID, const QVariant &AValue);
    // The record's ID; for a new record just written (HasID) the server's last insert ID, read
    // once.
    virtual qint64 GetCardID();
    virtual void SetCardID(qint64 AValue);
    bool IsEdit() const { return FIsEdit; }
    virtual void SetIsEdit(bool AValue) { FIsEdit = AValue; }
    dac::DataSet *SQL() const { return FSQL; }
    virtual void SetSQL(dac::DataSet *AValue);
    bool ThreadRunning() const { return FThreadRunning; }
    virtual void SetThreadRunning(bool AValue);

    // --- rights ----------------------------------------------------------------------------------
    // The rights of the command into CardDetails().RightDetails (the signed-in user when the card
    // details name none).
    virtual bool GetRights(const TQorCommandInfo &ACommandInfo);
    bool GetRights(int AUserID, int ACommandID, TQorRightDetails &ARightDetails);

    // --- changes and required fields ------------------------------------------------------------
    bool IsDirty() const { return FIsDirty; }
    virtual void SetIsDirty(bool AValue);
    void DoDirty(QObject *ASender, bool AIsDirty) override;
    bool NotDirty() const override { return FNotDirty; }
    void SetNotDirty(bool AValue) override { FNotDirty = AValue; }
    bool IsReading() const override { return FReading; }
    // Clears the flag of every data-entry control without reporting it, then the form's own.
    // Answers the number of controls cleared.
    int ClearDirtyAll();
    // True when a required control is empty (the save must stop); shows which one.
    virtual bool DoCheckEmpty();
    virtual void DoErrorEmpty(QObject *ASender, bool &ADefault);
    // The data-entry controls of this form (not of forms embedded in it), in creation order.
    QList<TQorDataControl *> DataControls() const;

    std::function<void(QObject *ASender)> OnDirty;
    TNotifyDefaulEvent OnErrorEmpty;

    // --- database calls -------------------------------------------------------------------------
    virtual void DoBeginExecute(QVariantList &APrevValues);
    virtual void DoEndExecute(const QVariantList &APrevValues);
    // Runs ACall between DoBeginExecute and DoEndExecute (the end also when ACall throws).
    void RunBracketed(const std::function<void()> &ACall);
    int Execute(const QString &ASQL, TQorParams *AParams = nullptr, std::unique_ptr<TQorQuery> *AResultSet = nullptr,
                bool ABlobEnabled = false);
    int ExecuteDirect(const QString &ASQL);

    // --- lookups on the form ---------------------------------------------------------------------
    bool PreventEsc() const override { return PreventESC; }
    void SetPreventEsc(bool AValue) override { PreventESC = AValue; }
    void BeginFormExecute(QVariantList &APrevValues) override { DoBeginExecute(APrevValues); }
    void EndFormExecute(const QVariantList &APrevValues) override { DoEndExecute(APrevValues); }
    // Marks every enabled lookup of the form that lists the kind (or the table) of ACardDetails to
    // read its list again at its next use; answers how many were marked.
    int DoRequestUpdateConrols(const TQorCardDetails &ACardDetails) override;
    // The user of the form's card details, else the signed-in user.
    const TQorUserDetails &FormUserDetails() const override;

    // The double-click handler a form gives a picture control (ASender, a TQorImage) that has no
    // pick of its own: the open-picture dialog, then the chosen file's picture, when the file
    // holds at most ImageDblClickLimit bytes; a larger file is told and loads nothing.
    void ImageDblClick(QObject *ASender);
    static constexpr quint64 ImageDblClickLimit = 65536;

    // --- state ------------------------------------------------------------------------------------
    bool EnableEvents() const { return FEnableEvents; }
    bool IsDestroying() const { return FDestroying; }

    bool AllowDirty = true;          // false: changes do not fire OnDirty
    bool IsLoading = false;          // set by derived forms while they fill the controls
    bool IsRecording = false;        // for derived forms; the base never sets it
    bool PreventESC = false;         // the card and voucher bases refuse to close while set
    bool HasID = false;              // a new record was written; GetCardID reads its ID
    qint64 LinkID = 0;
    qint64 LastCardID = 0;
    int CountSaved = 0;              // successful saves since the form opened
    bool IsError = false;
    bool ConfirmCheckCode = true;
    bool InheriteParent = true;
    bool AllowUpdateList = true;
    bool IsCenterForm = false;
    bool CheckApprovalAndRight = false;
    bool IsEasyNew = false;
    bool MustFreeSQLParam = false;   // the form owns SQL() and deletes it
    bool NotShowModal = false;
    QObject *CardDetailsForm = nullptr; // launchers a derived form attaches; unused here
    QObject *CardListForm = nullptr;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    void reject() override;

private:
    void RunConstructStep(const std::function<void()> &AStep);

    QObject *FOwner = nullptr;
    QPointer<QWidget> FParentForm;
    QPointer<QWidget> FParentControl;
    QPointer<QAbstractButton> FCancelButton;
    TQorConnection *FConnection = nullptr;
    dac::DataSet *FSQL = nullptr;
    TQorCardDetails FCardDetails;
    qint64 FCardID = 0;
    bool FIsEdit = false;
    bool FIsDirty = false;
    bool FNotDirty = false;
    bool FReading = true;
    bool FEnableEvents = false;
    bool FDestroying = false;
    bool FThreadRunning = false;
    bool FModalRunning = false;
    int FModalResult = mrNone;
};

// The nearest form around the widget (not the widget itself); null when there is none.
TfrmQorForm *EnclosingForm(const QWidget *AWidget);
