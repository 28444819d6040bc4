#pragma once
// The base of every catalog card: the form that shows one row of a catalog table for viewing,
// editing or creating. It loads the row and shows who made and changed it, checks the code
// against the other cards of the table, saves in one transaction with the rights, required-field
// and code checks, tells the list that opened it, deletes with the guards of the catalog kind,
// and copies a card. A derived card only fills its controls and writes its row: DoClear,
// DoLoadData, DoRecordData, DoSetConnectionToCtrls and, when it checks more, DoCheckData.
//
// The form: the derived card's controls in ClientArea(), under it the command bar (left) and
// the record bar (right), then a status bar with two panels (creator; times and company).
#include "framework/QorForm.h"

#include <QPointer>

#include <memory>

class QLabel;
class QStatusBar;
class QWidget;
class TQorCardButtons;
class TQorCardRecord;
class TQorTransCard;
class TQorCardListHost;

class TfrmCustomCard : public TfrmQorForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCustomCard(QWidget *AParent = nullptr);
    ~TfrmCustomCard() override;

    // For a card that fills itself (a print-options card): the base form's parameters and the
    // shortcut actions, no command component, no query, nothing loaded.
    void constructWithoutRecord(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection);

    // --- parts of the form ----------------------------------------------------------------------
    QWidget *ClientArea() const { return FClientArea; }
    QWidget *Panel1() const { return FPanel1; }
    TQorCardButtons *CardButtons() const { return FCardButtons; }
    TQorCardRecord *CardRecord() const { return FCardRecord; }
    QStatusBar *StatusBar1() const { return FStatusBar; }
    QString StatusText(int APanel) const;
    TQorTransCard *TranCard() const { return FTranCard; }
    TQorQuery *Fqry() const { return FQry.get(); }

    // --- steps a derived card fills ---------------------------------------------------------------
    virtual void DoCreateActions();
    virtual void DoClear() {}
    virtual bool DoLoadData() { return false; }
    virtual bool DoRecordData() { return false; }
    // Binds the controls to the connection and sets CodeControl; the base shows the copy button
    // on an existing card.
    virtual bool DoSetConnectionToCtrls();
    // Checks before a save; the base checks the code.
    virtual bool DoCheckData();
    // The free code of the table for AFieldName ("CODE" when empty), the code typed being the
    // candidate; unchanged when no other card has it.
    virtual void DoGetNewCode(const QString &AFieldName, QString &ACode);
    virtual bool DoCheckCode(const QString &AFieldName);
    virtual void DoReadCardDetails();
    virtual void GetRecordSQL(QString &ASQL);
    virtual void DoUpdateStatusBar();
    // A derived card clears AllowEdit to refuse the save.
    virtual void CheckCanEdit(bool &AllowEdit) { Q_UNUSED(AllowEdit); }
    // The save frame: ARecordProc writes the card inside the transaction.
    virtual bool DoRecordProc(const TReferProc &ARecordProc, bool AClearForm);
    virtual void DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails);
    // The copy command (the quick-new button, captioned "Sao chép" on an existing card).
    virtual void DoTranCardDetailsCopy(QObject *ASender, bool &ADefault);
    virtual void DoUpdateCodeControl();

    // --- overrides of the base form ---------------------------------------------------------------
    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    void DoUpdateData(qint64 ACardID, bool AIsEdit) override;
    bool DoApply() override;
    void DoDirty(QObject *ASender, bool AIsDirty) override;
    bool CloseQuery() override;

    // --- commands ---------------------------------------------------------------------------------
    void DotrcarddetailsNew(QObject *ASender, bool &ADefault);
    void DotrcarddetailsDelete(QObject *ASender, bool &ADefault, bool &ADeleted);
    void DotrcarddetailsSelect(QObject *ASender, bool &ADefault);
    void DotrcarddetailsCancel(QObject *ASender, bool &ADefault);
    void DotrcarddetailsHelp(QObject *ASender, bool &ADefault);
    void actNewExecute();
    void actDeleteExecute();
    void actRecordExecute();
    void actCloseExecute();
    // Rolls back the connection's open transaction, if any.
    void StopTransaction();

    // The control that holds the card's code (a line edit or an editable combo box); set in
    // DoSetConnectionToCtrls, null when the card has no code.
    QWidget *CodeControl() const { return FCodeControl; }
    void SetCodeControl(QWidget *AControl);
    QString CodeText() const;
    void SetCodeText(const QString &AText);

    QString OldCODE;
    bool RecordAndClose = false;
    bool JustInserted = false;
    bool NotCloseQuery = false;
    bool AllowRecordCardCard = true;
    bool BackupFormatSetting = true;
    QString FirstCaption() const { return FFirstCaption; }
    TOnAfterRecord OnAfterRecord;

    // The keyboard help of cards (F1).
    static QString HelpText();
    // An error text as the user may see it: every database password replaced by "***".
    static QString MaskPasswords(const QString &AText);
    // The message shown for a failed delete: the explanation for a row other tables use, followed
    // by the server's text; any other error as it is.
    static QString DeleteErrorText(const QString &AError);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    // The list that opened the card, when the card updates lists.
    TQorCardListHost *ListHost() const;
    // The data set that holds the loaded row: the opener's query, else the card's own.
    dac::DataSet *RowData() const;

private:
    void DoCodeControlExit();
    bool DeleteGuardRefuses();
    bool WritePendingWithoutClosing();
    void ShowError(const std::exception &AError);
    QString AskToSaveText() const;

    QWidget *FClientArea = nullptr;
    QWidget *FPanel1 = nullptr;
    TQorCardButtons *FCardButtons = nullptr;
    TQorCardRecord *FCardRecord = nullptr;
    QStatusBar *FStatusBar = nullptr;
    QLabel *FStatusPanels[2] = {nullptr, nullptr};
    TQorTransCard *FTranCard = nullptr;
    std::unique_ptr<TQorQuery> FQry;
    QPointer<QWidget> FCodeControl;
    QString FFirstCaption;
    bool FActionsCreated = false;
    bool FWithoutRecord = false;
};
