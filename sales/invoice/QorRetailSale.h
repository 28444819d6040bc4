#pragma once
// The counter screen for retail sales and retail returns: the invoice form with a reduced header,
// a walk-in customer, the barcode box as the place the caret rests, and three keys: F12 back to
// the barcode box, F5 to the paid amount, F3 into the current line (its quantity, or its code
// when the line is empty). After every save the barcode box is empty and focused for the next
// sale.
#include "sales/invoice/QorPurchaseInvoice.h"

// The partner a retail sale is made out to.
inline const QString kWalkInCustomer = QStringLiteral("Khách mua lẻ");

class TfrmPurchaseInvoice2 : public TfrmPurchaseInvoice
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmPurchaseInvoice2(QWidget *AParent = nullptr);

    void DoSetupScreenByTransTypeID() override;
    void ShowHideInvoiceAuto() override;
    void DoClear() override;
    bool DoLoadData() override;
    void DoCreateActions() override;
    bool DoCheckEmpty() override;
    void DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails) override;

    // The barcode box emptied and focused (activation, F12, after a save).
    void FormActivate();
    // F5: the paid amount focused, its text selected.
    void acActivePaymentedExecute();
    // F3: the current line's quantity when it holds an item, else its code, in its editor.
    void acAtiveGridExecute();

protected:
    bool event(QEvent *AEvent) override;

private:
    // What the counter screen hides, shows and says, after the invoice form set itself up. A
    // stored sale (AStored) keeps the catalog customer it was saved with.
    void ApplyRetailScreen(bool AStored);
    // A sale left owing is made out to a catalog customer, who owes it: the catalog box ticked,
    // as on the invoice form. A sale paid in full may go to the walk-in customer: the box is
    // unticked again when no catalog customer was chosen.
    void ChooseCustomerKind();
};

// Registers the counter screen, which the retail sale and return commands open.
void RegisterRetailSaleForms();
