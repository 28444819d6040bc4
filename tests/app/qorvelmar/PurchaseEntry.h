#pragma once
// Working in a purchase invoice that a list opened: the invoice shown at a working size, and a
// cell of its lines given a value as the grid takes a typed one.
#include "controls/QorItemsGrid.h"
#include "sales/invoice/QorPurchaseInvoice.h"

#include <QCoreApplication>
#include <QDialog>

#include <functional>

namespace shelltest {

// The purchase invoice the dialog is, shown at 1280 × 760; null when it is another form.
inline TfrmPurchaseInvoice *ShowPurchase(QDialog &ADialog)
{
    auto *invoice = qobject_cast<TfrmPurchaseInvoice *>(&ADialog);
    if (!invoice)
        return nullptr;
    invoice->resize(1280, 760);
    invoice->show();
    QCoreApplication::processEvents();
    return invoice;
}

// Puts a value into a cell of the lines as typing does: the cell made current, the value put by
// APut, the edit done.
inline void EnterCell(TQorItemsGrid &AGrid, int ACol, int ARow, const std::function<void()> &APut)
{
    AGrid.GotoCell(ACol, ARow);
    AGrid.HideInplaceEdit();
    APut();
    AGrid.EditCellDone(ACol, ARow);
    AGrid.HideInplaceEdit();
}

} // namespace shelltest
