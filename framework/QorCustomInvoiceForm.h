#pragma once
// The base of every voucher form: one header row (TABLENAME, as a rule tblinvoiceheader) with its
// detail lines, of the voucher kind TransTypeID. The base loads a voucher, keeps the bars in
// step with the changes, shows who made and changed it and whether its period is locked, checks
// the voucher number, saves in one transaction behind the rights, period-lock and busy checks,
// gives a number that another voucher took meanwhile the next free one after the commit, tells
// the list that opened it, deletes with the period lock and the cost recalculation, and reads
// which line-grid columns the user's groups may see and change.
//
// A voucher form provides DoGetFormInfo (its grid layout kind and default columns),
// DoLoadData (fills header and lines) and DoRecordData (writes them inside the transaction);
// it binds its controls and sets CodeControl in DoSetConnectionToCtrls.
//
// The form: the voucher's controls in ClientArea(); below them Panel1 with the voucher command
// bar (left) and the record bar (right); then a status bar with two panels (creator; times and
// company).
#include "db/QorJournalSides.h"
#include "framework/QorRecordForm.h"

#include <QPointer>

#include <array>
#include <memory>

class QLabel;
class QStatusBar;
class TIniFile;
class TQorInvoiceButtons;
class TQorInvoiceRecord;
class TQorStringGrid;
class TQorTransaction;

// Per grid column ID: read-only by the column settings.
using TQorDisableColumns = std::array<bool, 256>;

class TfrmCustomInvoice : public TfrmRecordForm
{
    Q_OBJECT
public:
    explicit TfrmCustomInvoice(QWidget *AParent = nullptr);
    ~TfrmCustomInvoice() override;

    // --- parts of the form ----------------------------------------------------------------------
    TQorInvoiceButtons *InvoiceButtons() const { return FInvoiceButtons; }
    TQorInvoiceRecord *InvoiceRecord() const { return FInvoiceRecord; }
    TQorTransaction *Transaction() const { return FTransaction; }

    // --- steps a voucher form fills ---------------------------------------------------------------
    // Sets FormTypeID and DefaultColumnIDs; runs once, before DoSetConnectionToCtrls.
    virtual void DoGetFormInfo() = 0;
    // Resets header and lines to an empty new voucher.
    virtual void DoClear() {}
    // Fills header and lines from the open header row (SQL()), or the defaults of a new voucher;
    // true when an existing voucher was loaded.
    bool DoLoadData() override = 0;
    // Binds the controls to the connection and sets CodeControl; the base starts with no
    // read-only columns and shows the copy button on an existing voucher.
    bool DoSetConnectionToCtrls() override;
    // Checks before the save's transaction; the base checks the voucher number.
    virtual bool DoCheckData();
    // True for a form whose own checks refuse a new voucher of a locked working period with the
    // form's own message; the base then leaves that refusal to them.
    virtual bool ChecksWorkingPeriodLock() const { return false; }
    void GetRecordSQL(QString &ASQL) override;
    void DoReadCardDetails() override;
    void DoCreateActions() override;
    // The free voucher number of the working period for the number typed (answered unchanged
    // when free).
    virtual void DoGetNewCode(const QString &AFieldName, QString &ACode);
    void DoUpdateStatusBar() override;
    // Hooks for a form further down: the header's and each line's statement, just before it runs.
    virtual void DoChangeHeaderSQL(QString &ASQL) { Q_UNUSED(ASQL); }
    virtual void DoChangeDetailSQL(int AID, int ARow, QString &ASQL)
    {
        Q_UNUSED(AID);
        Q_UNUSED(ARow);
        Q_UNUSED(ASQL);
    }
    // Called after the rights check with its answer: a voucher form clears AllowEdit (with its own
    // message) to refuse the save, or sets it where an approver may save the status alone.
    virtual void CheckCanEdit(bool &AllowEdit) { Q_UNUSED(AllowEdit); }
    // A voucher's locks, its own check of the working period and CheckCanEdit go to the write gate.
    void DoFillWriteRequest(TQorWriteRequest &ARequest) override;
    // How the voucher's lines post to the ledgers, checked inside the save's transaction once the
    // form has written them: by default every line of a voucher kept in tblinvoiceheader carries
    // both its accounts; other tables hold no journal.
    virtual TJournalSides JournalSides() const;
    // The save frame: ARecordProc writes the voucher inside the transaction.
    bool DoRecordProc(const TReferProc &ARecordProc, bool AClearForm) override;
    // Right after a successful commit; the base renumbers a new voucher whose number another
    // voucher of the period took meanwhile.
    virtual void DoAfterCommit(QObject *ASender, const TQorCardDetails &ACardDetails);
    // Applies the column settings of the user's groups for the layout kind to the grid.
    virtual void DoGetWidthColumns(TQorStringGrid *AGrid, int AFormType);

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

    QString InvoiceCODE;                 // the number as saved; corrected by DoAfterCommit
    int TransTypeID = 0;
    int FormTypeID = 0;
    QString DefaultColumnIDs;            // "1,2,3,4,5,6,7,8" when empty
    TQorDisableColumns DisableColumns{};
    std::unique_ptr<TIniFile> INI;       // a settings file a voucher form may open

    // The caption suffix of a voucher of a locked period.
    static QString LockedPeriodSuffix();

protected:
    // Places the form's parts (its grid, the totals under it) for the client area's size; runs on
    // every resize and each time the form is shown, and when a form's columns change.
    virtual void LayOutVoucherParts() {}
    void resizeEvent(QResizeEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    bool RefusedBeforeTransaction();
    // ARecordProc's write, then the check that no journal line lacks its other side.
    bool WriteCheckedVoucher(const TReferProc &ARecordProc);
    void RefreshListAfterSave();
    void SetRecordEnabled(bool AEnabled);

    TQorInvoiceButtons *FInvoiceButtons = nullptr;
    TQorInvoiceRecord *FInvoiceRecord = nullptr;
    TQorTransaction *FTransaction = nullptr;
    std::array<bool, 256> FOwnReadOnly{};
    bool FOwnReadOnlyTaken = false;
    bool FActionsCreated = false;
    bool FCopyWired = false;
};
