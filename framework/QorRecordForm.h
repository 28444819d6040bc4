#pragma once
// What catalog cards and vouchers share as forms of one stored record: the record's own query,
// the code control and the code as loaded, the status bar of who made and changed the record,
// reading the saved record back for the opener, apply, copy, close and the error message.
#include "framework/QorForm.h"
#include "framework/QorWriteGate.h"

#include <QPointer>

#include <memory>

// What a card or a voucher says when its connection still has a transaction open.
inline const QString kBusyTransaction =
    QStringLiteral("Transaction đang làm việc. Bạn đợi vài giây rồi thực hiện lại lệnh.");

class QLabel;
class QMargins;
class QStatusBar;
class TQorCardListHost;
class TQorCustomTransaction;

class TfrmRecordForm : public TfrmQorForm
{
    Q_OBJECT
public:
    explicit TfrmRecordForm(QWidget *AParent = nullptr);
    ~TfrmRecordForm() override;

    QWidget *ClientArea() const { return FClientArea; }
    QWidget *Panel1() const { return FPanel1; }
    QStatusBar *StatusBar1() const { return FStatusBar; }
    QString StatusText(int APanel) const;
    TQorQuery *Fqry() const { return FQry.get(); }

    // The control that holds the record's code (a line edit or an editable combo box); set in
    // DoSetConnectionToCtrls, null when the record has no code.
    QWidget *CodeControl() const { return FCodeControl; }
    void SetCodeControl(QWidget *AControl);
    QString CodeText() const;
    void SetCodeText(const QString &AText);

    // Writes the record inside the save's transaction; the save frame around it.
    virtual bool DoRecordData() = 0;
    virtual bool DoRecordProc(const TReferProc &ARecordProc, bool AClearForm) = 0;
    virtual void DoReadCardDetails() = 0;
    virtual void DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails);
    virtual void DoUpdateCodeControl();
    // The copy command: a stored record becomes a new one with a fresh code.
    virtual void DoTranCardDetailsCopy(QObject *ASender, bool &ADefault);
    // Saves and stays open on the saved record.
    bool DoApply() override;

    // --- the write gate -------------------------------------------------------------------------
    // What the form's record write is: changing the stored record, or adding a new one.
    TQorWriteAction SaveAction();
    // The gate's request for AAction on the form's record: its card details and record; a form
    // adds its own word (a voucher's locks, an approver's right) in DoFillWriteRequest.
    TQorWriteRequest WriteRequest(TQorWriteAction AAction);
    virtual void DoFillWriteRequest(TQorWriteRequest &ARequest) { Q_UNUSED(ARequest); }
    // Every write of the form asks here first: false, with the save button's message, when the
    // gate refuses it (or the form has no connection to ask). A save (a new or a changed record)
    // first takes the number the user is still typing, as leaving its box would: false, with the
    // box's reason and nothing written, when that text is no number.
    bool PassWriteGate(TQorWriteAction AAction);
    // The number boxes of the form that hold what the user is typing, and the grid cells still
    // being edited, taken before a save reads them (TQorAdvEdit::TakePendingInput,
    // grid::StringGrid::TakePendingEdit); false when one refused its text.
    bool TakePendingNumbers();
    // The Yes of the close question: ARunSave runs the record command, and the form may close only
    // when it wrote the record. A refused save has told why already; closing would throw away what
    // the user typed, so the form stays open with it until it is saved or the user answers No.
    bool SavedBeforeClosing(const std::function<void()> &ARunSave);

    void DotrcarddetailsCancel(QObject *ASender, bool &ADefault);
    void actCloseExecute();

    // The commands a card and a voucher handle each in its own way.
    virtual void DotrcarddetailsNew(QObject *ASender, bool &ADefault) = 0;
    virtual void DotrcarddetailsDelete(QObject *ASender, bool &ADefault, bool &ADeleted) = 0;
    virtual void DotrcarddetailsSelect(QObject *ASender, bool &ADefault) = 0;
    virtual void DotrcarddetailsHelp(QObject *ASender, bool &ADefault) = 0;
    // Binds the form's controls to its connection; runs once, while the form loads.
    virtual bool DoSetConnectionToCtrls() = 0;
    // The form's keyboard shortcuts; runs once, after the record is loaded.
    virtual void DoCreateActions() = 0;
    // The statement that reads the record, loading the record into the controls (whether it
    // loaded) and the status bar of the record shown.
    virtual void GetRecordSQL(QString &ASQL) = 0;
    virtual bool DoLoadData() = 0;
    virtual void DoUpdateStatusBar() = 0;

    QString OldCODE;
    bool RecordAndClose = false;
    bool JustInserted = false;
    bool NotCloseQuery = false;
    TOnAfterRecord OnAfterRecord;
    QString FirstCaption() const { return FFirstCaption; }

    // The keyboard help of cards and vouchers (F1).
    static QString HelpText();
    // An error text as the user may see it: every database password replaced by "***".
    static QString MaskPasswords(const QString &AText);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    // The form's frame, top to bottom: the client area, the panel of the two bars (the buttons at
    // the left, the record's buttons at the right, both children of Panel1()), the status bar
    // with its two panels (creator; times and company).
    void CreateFrame(int APanelHeight, const QMargins &APanelMargins, QWidget *AButtons, QWidget *ARecord);
    void SetStatusTexts(const QString &ACreator, const QString &ATimes);
    // The data set that holds the loaded record: the opener's, else the form's own query.
    dac::DataSet *RowData() const;
    // Reads the saved record of ATable back into the card details; NAME only where the card
    // details ask for it unless ANameAlways.
    void ReadCardDetailsFrom(const QString &ATable, bool ANameAlways);
    void ShowError(const std::exception &AError);
    // Runs AWork with the controls' change reports held back and IsLoading set; both are put back
    // also when AWork raises.
    void RunLoading(const std::function<void()> &AWork);
    // Runs the record's statement ASQL in the record's data set (the opener's when it is a query,
    // else the form's own) and answers that query. A record that no longer exists disables
    // ARecordButton and raises "ID: <id> not exist.".
    TQorQuery *OpenRecordQuery(const QString &ASQL, QWidget *ARecordButton);
    // The record's own query on AConnection, and no code control until the form names one.
    void StartRecordQuery(TQorConnection *AConnection);
    // Hands ATransaction the form's card details and connection and the form's handlers of its
    // commands; printing does nothing unless the form says otherwise.
    void ConnectCommands(TQorCustomTransaction &ATransaction, TQorConnection *AConnection);
    // The rest of the form's creation: while loading, the caption kept as the first one, AFormInfo
    // run (when given), texts typed into controls saved to the record's table limited to their
    // columns and the controls bound; then the record loaded and the shortcuts created.
    void LoadControlsAndRecord(const std::function<void()> &AFormInfo = {});
    // Before the form shows another record: unsaved changes offered for saving (through
    // ATransaction's Select), the first caption back, and the record's ID and mode taken.
    void BeginShowRecord(TQorCustomTransaction &ATransaction, qint64 ACardID, bool AIsEdit);
    // The record's own statement run through OpenRecordQuery.
    TQorQuery *OpenOwnRecord(QWidget *ARecordButton);
    // Deleting needs the right to change the record too; ATransaction checks the rights so.
    void HandRightsTo(TQorCustomTransaction &ATransaction);
    // The record loaded into the controls: a new one's old code forgotten, a stored one's code
    // control brought up to date.
    void LoadRecordData(bool AIsEdit);
    // After a record is shown: its status bar, and nothing changed yet.
    void EndShowRecord();
    // Whether leaving the changed record offers to save it: the user may change the stored record,
    // or add the new one.
    bool MayOfferSave() const;
    // The question before a changed record is left.
    QString AskToSaveText() const;
    // The list that opened the form, when the form updates lists.
    TQorCardListHost *ListHost() const;
    // The saved record's ID taken as the form's (and its list of IDs when it has none), then
    // reported to whoever waits for the save.
    void TakeSavedID(qint64 AID);
    // After a save was tried: the list that opened the form shows the record, and a saved
    // record closes a form that closes on saving and was not shown modal.
    void ShowSaveInList(bool ASaved);

    std::unique_ptr<TQorQuery> FQry;
    QPointer<QWidget> FCodeControl;
    QString FFirstCaption;
    QStatusBar *FStatusBar = nullptr;

private:
    QStatusBar *CreateStatusBar();

    QWidget *FClientArea = nullptr;
    QWidget *FPanel1 = nullptr;
    void DoCodeControlExit();

    QLabel *FStatusPanels[2] = {nullptr, nullptr};
};
