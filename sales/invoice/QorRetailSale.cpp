// The counter screen: what it changes on the invoice form and its three keys.
#include "sales/invoice/QorRetailSale.h"

#include "controls/QorCheckBox.h"
#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditLabel.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorSQLLookup.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorShortcutActions.h"
#include "shell/QorSessionInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// The keys the caption reminds the seller of.
const QString kRetailKeys = QStringLiteral("F12 - Barcode, F3 - Nhập số lượng, F5 - Nhập thanh toán");

// The paid amount, the total and the amount due are read from a distance at the counter.
void enlargeRetailAmount(TQorEdit *AEdit)
{
    QFont font = AEdit->font();
    font.setPixelSize(16);
    AEdit->setFont(font);
    AEdit->setMinimumHeight(28);
    if (QLabel *label = AEdit->EditLabel() ? AEdit->EditLabel()->Label() : nullptr) {
        QFont bold = label->font();
        bold.setPixelSize(16);
        bold.setBold(true);
        label->setFont(bold);
    }
}

} // namespace

void RegisterRetailSaleForms()
{
    RegisterFormClass(&TfrmPurchaseInvoice2::staticMetaObject);
}

TfrmPurchaseInvoice2::TfrmPurchaseInvoice2(QWidget *AParent)
    : TfrmPurchaseInvoice(AParent)
{
    setObjectName(QStringLiteral("frmPurchaseInvoice2"));
    edtPaymented->SetLabelCaption(QStringLiteral("[F5]Thanh toán:"));
    for (TQorEdit *amount : {edtPaymented, edtPayment, edtTotal})
        enlargeRetailAmount(amount);
    if (QLabel *label = edtPaymented->EditLabel()->Label())
        label->setStyleSheet(QStringLiteral("color: blue;"));
}

void TfrmPurchaseInvoice2::DoCreateActions()
{
    TfrmPurchaseInvoice::DoCreateActions();
    AddShortcutAction(this, QStringLiteral("F12"), [this] { FormActivate(); })->setObjectName(QStringLiteral("acActiveBarcode"));
    AddShortcutAction(this, QStringLiteral("F5"), [this] { acActivePaymentedExecute(); })
        ->setObjectName(QStringLiteral("acActivePaymented"));
    AddShortcutAction(this, QStringLiteral("F3"), [this] { acAtiveGridExecute(); })->setObjectName(QStringLiteral("acAtiveGrid"));
}

void TfrmPurchaseInvoice2::DoSetupScreenByTransTypeID()
{
    TfrmPurchaseInvoice::DoSetupScreenByTransTypeID();
    ApplyRetailScreen(false);
}

void TfrmPurchaseInvoice2::ApplyRetailScreen(bool AStored)
{
    const bool catalogCustomer = AStored && ebtOBJECT_ID->SQLLookup()->ID() > 0;
    chbSearchInCard->setChecked(catalogCustomer);
    chbSearchInCardClick();
    lbInvoice->setText(QStringLiteral("HÓA ĐƠN BÁN LẺ"));
    setWindowTitle(QStringLiteral("BÁN LẺ - Người bán: ") + SessionInfo[lrEmployeeName].toString() + QStringLiteral(" - ")
                   + kRetailKeys);
    if (memOBJECTNAME->toPlainText().isEmpty())
        memOBJECTNAME->setPlainText(kWalkInCustomer);
    if (!IsPurchase())
        ebtS_P_PERSON_ID->SetAllowEmpty(false);
    for (QWidget *hidden : std::initializer_list<QWidget *>{
             pnOtherAmounts, edtSYMBOL, ebtCURRENCY_ID, edtRATE, ebtTAX_ID, dedPROMISEDATE, dedPOSTEDDATE, edtS_P_PERSON,
             ebtInvoiceType, edtCODEDOC, edtOrderAddress, edtImportTax, ebtOrderID, ebtContract, cbInvoiceStatus})
        hidden->hide();
    // What is left of the right-hand column closes up under the number.
    const int column = ebtInvoiceType->x();
    int top = ebtInvoiceType->y();
    for (QWidget *kept : std::initializer_list<QWidget *>{edtCODE, dedBILLDATE, ebtPAYMENTKIND_ID, ebtPAYMENTKIND2_ID}) {
        kept->move(column, top);
        top += 28;
    }
}

void TfrmPurchaseInvoice2::ShowHideInvoiceAuto()
{
    TfrmPurchaseInvoice::ShowHideInvoiceAuto();
    if (!IsLoading)
        ChooseCustomerKind();
    // The counter always names who sold, whatever the payment.
    if (!IsPurchase())
        ebtS_P_PERSON_ID->SetAllowEmpty(false);
    dedPROMISEDATE->hide();
}

void TfrmPurchaseInvoice2::ChooseCustomerKind()
{
    // The boxes hold money to the currency's decimals: a difference below a thousandth is none.
    const bool owes = IsCredit() && edtPayment->FloatValue() - edtPaymented->FloatValue() > 0.001;
    const bool catalog = owes || ebtOBJECT_ID->SQLLookup()->ID() > 0;
    if (chbSearchInCard->isChecked() == catalog || (!owes && !chbSearchInCard->isChecked()))
        return;
    chbSearchInCard->setChecked(catalog);
    chbSearchInCardClick();
    if (!catalog && memOBJECTNAME->toPlainText().isEmpty())
        memOBJECTNAME->setPlainText(kWalkInCustomer);
}

bool TfrmPurchaseInvoice2::DoCheckEmpty()
{
    // The base leaves the paid amount first when the save comes straight from it; what is left
    // owing then decides whom the sale is made out to, before the empty check asks for him.
    if (edtPaymented->hasFocus())
        edtPaymentedExit();
    ChooseCustomerKind();
    return TfrmPurchaseInvoice::DoCheckEmpty();
}

void TfrmPurchaseInvoice2::DoClear()
{
    TfrmPurchaseInvoice::DoClear();
    memOBJECTNAME->setPlainText(kWalkInCustomer);
}

bool TfrmPurchaseInvoice2::DoLoadData()
{
    const bool result = TfrmPurchaseInvoice::DoLoadData();
    // The invoice form starts with the partner chosen from the catalog; the counter sells to
    // the walk-in customer, unless the stored sale names its catalog customer.
    ApplyRetailScreen(result);
    return result;
}

void TfrmPurchaseInvoice2::DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails)
{
    TfrmPurchaseInvoice::DoAfterRecord(ASender, ACardDetails);
    FormActivate();
}

bool TfrmPurchaseInvoice2::event(QEvent *AEvent)
{
    const bool result = TfrmPurchaseInvoice::event(AEvent);
    if (AEvent->type() == QEvent::WindowActivate)
        FormActivate();
    return result;
}

void TfrmPurchaseInvoice2::FormActivate()
{
    ebtInvBarcode->SQLLookup()->SetID(0);
    ebtInvBarcode->clear();
    if (ebtInvBarcode->isVisibleTo(this) && ebtInvBarcode->isEnabled())
        ebtInvBarcode->setFocus();
}

void TfrmPurchaseInvoice2::acActivePaymentedExecute()
{
    if (!edtPaymented->isVisibleTo(this) || !edtPaymented->isEnabled() || edtPaymented->isReadOnly())
        return;
    edtPaymented->setFocus();
    edtPaymented->selectAll();
}

void TfrmPurchaseInvoice2::acAtiveGridExecute()
{
    const int row = std::max(grdTK->Row(), grdTK->FixedRows());
    const int col = grdTK->GetCellCardDetails(icItem, row) && grdTK->GetCellCardDetails(icItem, row)->ID > 0 ? icQty : icItem;
    grdTK->setFocus();
    grdTK->EditCell(col, row);
    if (auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        editor->selectAll();
}
