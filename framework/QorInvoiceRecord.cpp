/*
 * Shows a record and a cancel button in one column and passes their clicks to the attached
 * transaction as DoSelect and DoCancel. ClickButton runs Dispatch under Guarded; Dispatch sets the
 * form's modal result for the record button, calls OnClickButton, and then calls the transaction
 * unless the handler cleared the default. Visibility changes and resizes both end in PlaceButtons,
 * which works from the current size.
 */
#include "framework/QorInvoiceRecord.h"
#include "util/QorMessageTypes.h"

#include "controls/QorMsgBox.h"
#include "controls/QorGuard.h"
#include "framework/QorForm.h"
#include "framework/QorModalResult.h"
#include "framework/QorTransaction.h"

#include <QPushButton>
#include <QResizeEvent>

namespace {

using namespace MsgType;

} // namespace

TQorInvoiceRecord::TQorInvoiceRecord(QWidget *AParent)
    : QWidget(AParent)
{
    const TQorInvoiceButtonType tags[2] = {ibtRecord, ibtCancel};
    for (int i = 0; i < 2; ++i) {
        auto *button = new QPushButton(InvoiceButtonCaptions[tags[i]].toString(), this);
        button->setToolTip(InvoiceButtonHints[tags[i]].toString());
        button->setProperty("tag", int(tags[i]));
        // In a dialog a push button is auto-default, so Enter could otherwise click one of these.
        button->setAutoDefault(false);
        button->setDefault(false);
        // Relies on btRecord being 0 and btCancel 1, the order of tags.
        const auto type = static_cast<TQorRecordButtonType>(i);
        connect(button, &QPushButton::clicked, this, [this, type] { ClickButton(type); });
        FButtons[i] = button;
    }
    resize(90, 60);
    PlaceButtons();
}

void TQorInvoiceRecord::ClickButton(TQorRecordButtonType AButton)
{
    Guarded([&] { Dispatch(AButton); });
}

void TQorInvoiceRecord::Dispatch(TQorRecordButtonType AButton)
{
    QPushButton *button = FButtons.at(AButton);
    // The record button carries the modal result OK, set before its handlers run (the save
    // takes it back until it has written the voucher).
    if (AButton == btRecord) {
        if (TfrmQorForm *form = EnclosingForm(this))
            form->SetModalResult(mrOk);
    }
    // The handler gets the tag, ibtRecord or ibtCancel, not the index used for FButtons.
    const int tag = button->property("tag").toInt();
    bool isDefault = true;
    if (OnClickButton)
        OnClickButton(button, tag, isDefault);
    if (!FTransaction || !isDefault)
        return;
    // Covers the transaction's call only; an exception from OnClickButton goes on to Guarded in
    // ClickButton.
    try {
        if (AButton == btRecord)
            FTransaction->DoSelect();
        else
            FTransaction->DoCancel();
    } catch (const std::exception &error) {
        MsgBox(ExceptionText(error), kErrorWithHelp);
    }
}

void TQorInvoiceRecord::SetVisibleButtons(TQorInvoiceRecordSet AValue)
{
    FVisible = AValue;
    for (int i = 0; i < 2; ++i)
        FButtons[i]->setVisible(FVisible.contains(static_cast<TQorRecordButtonType>(i)));
    PlaceButtons();
}

void TQorInvoiceRecord::SetEnabledButtons(TQorInvoiceRecordSet AValue)
{
    FEnabled = AValue;
    for (int i = 0; i < 2; ++i)
        FButtons[i]->setEnabled(FEnabled.contains(static_cast<TQorRecordButtonType>(i)));
}

void TQorInvoiceRecord::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    PlaceButtons();
}

// One column: record at the top, cancel at the bottom; a single shown button sits in the middle.
void TQorInvoiceRecord::PlaceButtons()
{
    const int w = width();
    const int h = FButtonHeight;
    const bool recordShown = FVisible.contains(btRecord);
    const bool cancelShown = FVisible.contains(btCancel);
    // At height 100 and button height 30 a single button starts at 35; with both shown, record is
    // at 0 and cancel at 70. A hidden one lies above the widget, ending Space pixels before its
    // top edge.
    const int centred = (height() - h) / 2;
    FButtons[btRecord]->setGeometry(0, recordShown ? (cancelShown ? 0 : centred) : -(h + Space), w, h);
    FButtons[btCancel]->setGeometry(0, cancelShown ? (recordShown ? height() - h : centred) : -(h + Space), w, h);
}
