#pragma once
// The account journal window: the user picks an account, optionally an object of the kind the
// account keeps, and a period; the window shows the journal (balance brought forward, one row per
// voucher and reciprocal account with the balance after it split into debit and credit, and the
// closing balance under the rows) and prints it through the report dispatcher. A double click on a
// row opens its cash receipt or payment, for a user with the right to that voucher kind. The last
// account is remembered in the settings file (section JOURNALREPORT), the period with the stock
// reports' (section STOCKREPORT).
#include "framework/QorForm.h"
#include "reports/engine/QorTypesApp.h"
#include "util/QorDecimal.h"

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class TIniFile;
class TQorCardButtons;
class TQorCardRecord;
class TQorChoiceDate;
class TQorEdit;
class TQorEditBtn;
class TQorFilterBar;
class TQorStringGridRows;
class TQorStringGrid;
class TQorTransCard;
class TfrmCustomReportOptions;

class TfrmReportJournalOptions : public TfrmQorForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmReportJournalOptions(QWidget *AParent = nullptr);
    ~TfrmReportJournalOptions() override;

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;

    // The grid's columns.
    enum TJournalColumn : int {
        jcNo = 0, jcPosted, jcCode, jcBillDate, jcName, jcReciprocal, jcDebit, jcCredit, jcBalanceDebit,
        jcBalanceCredit, jcVoucherID, jcScreenType, jcColumnCount
    };

    // Reads the journal of the account, object and period chosen into the grid and the edits.
    void FillGrid();
    // Opens the cash voucher of a row after checking the user's right to its kind; refills.
    void grdTKDblClickCell(int ACol, int ARow);
    // Prints with the action (preview, print or design) the record of the window's choices.
    void TransCardPrint(TQorActionPrint AAction);
    // The object lookup follows the account's category (suppliers, customers, goods, employees;
    // none for any other), then the account's name shows and the grid is refilled.
    void ebtAccountFound();
    void DoSaveInfo();

    QLabel *lblReport = nullptr;
    QTabWidget *page = nullptr;
    QWidget *tabFilter = nullptr, *tabCondition = nullptr, *tabOptions = nullptr;
    QLabel *lblAccount = nullptr;
    TQorEditBtn *ebtAccount = nullptr, *ebtObject = nullptr;
    TQorChoiceDate *QorChoiceDate1 = nullptr;
    TQorStringGrid *grdTK = nullptr;
    // Finds or filters the journal's rows by a column's text; its options menu is mnFilter.
    TQorFilterBar *QorFilterBar1 = nullptr;
    QMenu *mnFilter = nullptr;
    TQorEdit *edtTDNO = nullptr, *edtTDCO = nullptr, *edtTCNO = nullptr, *edtTCCO = nullptr;
    TQorTransCard *QorTransCard1 = nullptr;
    TQorCardButtons *QorCardButtons1 = nullptr;
    TQorCardRecord *QorCardRecord1 = nullptr;
    QMenu *mnOpions = nullptr;
    QAction *mnPreviewOnPrint = nullptr, *mnEditReport = nullptr;
    TfrmCustomReportOptions *FOptionForm = nullptr;
    QDate Date1, Date2;

    // The balance brought forward (debits minus credits) of the journal shown.
    TQorDecimal OpeningBalance;

    // Opens the voucher of a row (the cash voucher form, modally); tests put their own.
    using TVoucherOpener = std::function<void(TfrmReportJournalOptions &AOwner, int AVoucherID, const TQorCardDetails &ACard)>;
    static TVoucherOpener VoucherOpener;

private:
    void LoadInfo();
    TQorReportVars JournalVars() const;
    std::unique_ptr<TIniFile> InfoFile;
    std::unique_ptr<TQorStringGridRows> FGridRows;
    bool FLoading = false;
};

void RegisterReportJournalOptions();
