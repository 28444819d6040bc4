#pragma once
// The record/cancel bar of voucher forms: "&Ghi sổ" (tag 12, modal result OK) above "&Hủy bỏ"
// (tag 13). Neither is the form's default or cancel button: Ctrl+Enter and Esc are the form's own
// actions. A click fires OnClickButton with the tag, then DoSelect or DoCancel on Transaction; an
// error of the command is shown in the message box.
#include "db/QorTypes.h"
#include "framework/QorCardButtons.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QPushButton;
class TQorTransaction;

enum TQorRecordButtonType : int { btRecord = 0, btCancel };
using TQorInvoiceRecordSet = TQorEnumSet<TQorRecordButtonType>;

class TQorInvoiceRecord : public QWidget
{
    Q_OBJECT
public:
    explicit TQorInvoiceRecord(QWidget *AParent = nullptr);

    TQorInvoiceRecordSet VisibleButtons() const { return FVisible; }
    void SetVisibleButtons(TQorInvoiceRecordSet AValue);
    TQorInvoiceRecordSet EnabledButtons() const { return FEnabled; }
    void SetEnabledButtons(TQorInvoiceRecordSet AValue);

    TQorTransaction *Transaction() const { return FTransaction; }
    void SetTransaction(TQorTransaction *AValue) { FTransaction = AValue; }

    QPushButton *Button(TQorRecordButtonType AButton) const { return FButtons.at(AButton); }
    QPushButton *RecordButton() const { return FButtons[btRecord]; }
    QPushButton *CancelButton() const { return FButtons[btCancel]; }

    // Called with 12 (record) or 13 (cancel).
    TQorClickButtonEvent OnClickButton;

    void ClickButton(TQorRecordButtonType AButton);

protected:
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    void Dispatch(TQorRecordButtonType AButton);
    void PlaceButtons();

    std::array<QPushButton *, 2> FButtons{};
    TQorInvoiceRecordSet FVisible{btRecord, btCancel};
    TQorInvoiceRecordSet FEnabled{btRecord, btCancel};
    QPointer<TQorTransaction> FTransaction;
    int FButtonHeight = 25;
    static constexpr int Space = 10;
};
