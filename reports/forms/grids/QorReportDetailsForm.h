#pragma once
// The base of the detail grid reports ("BÁO CÁO CHI TIẾT"): reports whose rows are voucher lines
// or vouchers, filtered by an account and an object chosen in a strip above the grid, with the
// opening balance over two amount columns above the grid and the closing balance under them, and
// the voucher (or card) behind the current row opened by the Edit button ("Chi tiết").
//
// Choosing another set of accounts drops the object chosen and retypes the object lookup by the
// account's category: customers, suppliers, jobs, goods or employees.
#include "reports/forms/grids/QorReportCustomForm.h"

#include <QColor>

#include <functional>
#include <initializer_list>
#include <vector>

class QLabel;
class TQorCustomCardDetailsForm;
class TQorEdit;
class TQorEditBtn;
class TQorQuery;

class TfrmQorReportDetailsCustomForm : public TfrmQorReportCustomForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmQorReportDetailsCustomForm(QWidget *AParent = nullptr);

    QWidget *pnFilter = nullptr;
    QLabel *lblAccounts = nullptr, *lblObjects = nullptr;
    TQorEditBtn *ebtAccount = nullptr, *ebtObject = nullptr;
    TQorEdit *edtTDNO = nullptr, *edtTDCO = nullptr, *edtTCNO = nullptr, *edtTCCO = nullptr;

    // Grid columns of the amount columns; the first places the balance edits.
    std::vector<int> FAmountColumns;
    QString FPrevAccountIDs;
    bool FAutoChangeCardType = false;

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    bool DoSetConnectionToCtrls() override;
    QString GetSQL(PFilterInfo p, bool AReset, bool ACheckChange) override;
    void ShowFilterForm(TfrmFilterBuilder *AFilterForm) override;
    void grdResize() override;
    void grdColumnSize(int ACol, bool &Allow) override;

    void ebtAccountFound(bool AFound);
    void ebtObjectFound(bool AFound);
    // Opens the voucher (or card) of the current row.
    void TransCardEdit(bool &ADefault);

    // The card kind the object lookup takes for an account of the category (the account row ID
    // decides for jobs); ctUnknown leaves it as it is.
    static TQorCardType ObjectCardTypeOfAccount(int AAccountCatID, qint64 AAccountID);

    // Exact values of the balance edits, as the SQL and the totals use them.
    TQorDecimal OpeningQty, OpeningValue;
    void SetBalanceEdit(TQorEdit *AEdit, TQorDecimal AValue, int APrecision);

protected:
    // The report's own kind of card: its card type, table and caption (the window's too).
    void SetReportCardKind(TQorCardType AType, const QString &ACaption);
    // The object lookup of the strip for a kind of card (several may be chosen), with its label
    // and the hint beside it.
    void SetupObjectLookup(TQorCardType AType, const QString &ALabel, const QString &AHint);
    // The first row of an opening query; empty when it has none.
    QVariantList OpeningRow(const QString &ASQL);
    // Sets up a lookup of the filter strip for a card kind.
    void SetupLookup(TQorEditBtn *AEdit, TQorCardType AType, bool AMultiSelect, bool ACardColumns,
                     bool AEnableCheck = false);
    void ShowBalanceEdits(bool AVisible);
    // The exact sum of a column over the rows shown.
    TQorDecimal ColumnSum(int ACol) const;
    // Places the balance edits over the amount column AColumn and the one after it (0: the first
    // of FAmountColumns).
    virtual void DoAlignAmountEdits(int AColumn);
    void showEvent(QShowEvent *AEvent) override;

private:
    void LayoutFilterStrip();
    void ShowFound(TQorEditBtn *AEdit, QLabel *ALabel, bool AFound);
    TQorCustomCardDetailsForm *DetailsLauncher();
    TQorCustomCardDetailsForm *FOwnLauncher = nullptr;
};

// Opens (or reuses) the detail report of command ACommand for a row of the totals report AFrom:
// a report made a moment ago is set up first, the totals' conditions are copied over, ASetFilters
// puts the row's choices into its lookups (its own reactions to them wait until all are in
// place), and it reads its rows again. ACommandType 5000 still has the dispatcher check the user's
// right to view the details; ATabCaption, when given, names the tab of the details that opened.
void OpenDetailsReport(TfrmQorReportCustomForm *AFrom, int ACommand,
                       const std::function<void(TfrmQorReportDetailsCustomForm &ADetails, bool AIsNew)> &ASetFilters,
                       int ACommandType = 1, const QString &ATabCaption = QString());

void RegisterReportDetailsForm();
