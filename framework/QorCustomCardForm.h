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
#include "framework/QorRecordForm.h"

#include <QPointer>

#include <memory>

class QLabel;
class QStatusBar;
class QTabWidget;
class QWidget;
class TQorCardButtons;
class TQorCardRecord;
class TQorTransCard;

class TfrmCustomCard : public TfrmRecordForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCustomCard(QWidget *AParent = nullptr);
    ~TfrmCustomCard() override;

    // For a card that fills itself (a print-options card): the base form's parameters and the
    // shortcut actions, no command component, no query, nothing loaded.
    void constructWithoutRecord(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection);

    // For a card that fills itself: no dirty tracking, no command bar, and in the client area a
    // tab set (pclDetails) whose first page, "THÔNG TIN CHUNG" (tstProfile), is answered.
    QWidget *AddProfilePage(QTabWidget *&ATabs);

    // --- parts of the form ----------------------------------------------------------------------
    TQorCardButtons *CardButtons() const { return FCardButtons; }
    TQorCardRecord *CardRecord() const { return FCardRecord; }
    TQorTransCard *TranCard() const { return FTranCard; }

    // --- steps a derived card fills ---------------------------------------------------------------
    void DoCreateActions() override;
    virtual void DoClear() {}
    bool DoLoadData() override { return false; }
    bool DoRecordData() override { return false; }
    // Binds the controls to the connection and sets CodeControl; the base shows the copy button
    // on an existing card.
    bool DoSetConnectionToCtrls() override;
    // Checks before a save; the base checks the code.
    virtual bool DoCheckData();
    // The free code of the table for AFieldName ("CODE" when empty), the code typed being the
    // candidate; unchanged when no other card has it.
    virtual void DoGetNewCode(const QString &AFieldName, QString &ACode);
    virtual bool DoCheckCode(const QString &AFieldName);
    void GetRecordSQL(QString &ASQL) override;
    void DoUpdateStatusBar() override;
    void DoReadCardDetails() override;
    // The save frame: ARecordProc writes the card inside the transaction.
    bool DoRecordProc(const TReferProc &ARecordProc, bool AClearForm) override;

    // --- overrides of the base form ---------------------------------------------------------------
    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    void DoUpdateData(qint64 ACardID, bool AIsEdit) override;
    void DoDirty(QObject *ASender, bool AIsDirty) override;
    bool CloseQuery() override;

    // --- commands ---------------------------------------------------------------------------------
    void DotrcarddetailsNew(QObject *ASender, bool &ADefault) override;
    void DotrcarddetailsDelete(QObject *ASender, bool &ADefault, bool &ADeleted) override;
    void DotrcarddetailsSelect(QObject *ASender, bool &ADefault) override;
    void DotrcarddetailsHelp(QObject *ASender, bool &ADefault) override;
    void actNewExecute();
    void actDeleteExecute();
    void actRecordExecute();
    // Rolls back the connection's open transaction, if any.
    void StopTransaction();

    bool AllowRecordCardCard = true;
    bool BackupFormatSetting = true;

    // The message shown for a failed delete: the explanation for a row other tables use, followed
    // by the server's text; any other error as it is.
    static QString DeleteErrorText(const QString &AError);

private:
    bool WritePendingWithoutClosing();

    TQorCardButtons *FCardButtons = nullptr;
    TQorCardRecord *FCardRecord = nullptr;
    TQorTransCard *FTranCard = nullptr;
    bool FActionsCreated = false;
    bool FWithoutRecord = false;
};
