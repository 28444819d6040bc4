#pragma once
// The card of one accounting period (the periods all companies of a database share), with two
// tools over the vouchers of the period: moving them all to another period, and deleting those of
// the working company. Each tool is a write of the period card's command (moving edits the
// vouchers, deleting deletes them) and passes the write gate as the vouchers' own saves do: a
// locked voucher, a locked period (the target of a move too) or a voucher the user may not change
// refuses the whole tool, and nothing is written.
#include "framework/QorCustomCardForm.h"
#include "framework/QorWriteGate.h"

class QGroupBox;
class QPushButton;
class QTabWidget;
class TQorCheckBox;
class TQorDateEdit;
class TQorEdit;
class TQorEditBtn;
class TQorMemo;

class TfrmPeriodDetails : public TfrmCustomCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmPeriodDetails(QWidget *AParent = nullptr);
    ~TfrmPeriodDetails() override;

    void DoClear() override;
    bool DoLoadData() override;
    bool DoRecordData() override;
    bool DoSetConnectionToCtrls() override;
    bool DoCheckData() override;

    void cmdChangePeriodClick();
    void cmdDeleteClick();

    QTabWidget *pclPeriod = nullptr;
    TQorEdit *edtNAME = nullptr;
    TQorDateEdit *dedDATE = nullptr;
    TQorMemo *memNOTE = nullptr;
    TQorCheckBox *chbINACTIVE = nullptr;
    TQorEdit *edtMonths = nullptr;
    TQorCheckBox *chkLocked = nullptr;
    QGroupBox *AdvGroupBox1 = nullptr;
    TQorCheckBox *chkOpen = nullptr;
    TQorCheckBox *chkAllInvoices = nullptr;
    QPushButton *cmdDelete = nullptr;
    QGroupBox *grChangePeriod = nullptr;
    TQorEditBtn *ebtPeriod_ID = nullptr;
    QPushButton *cmdChangePeriod = nullptr;

private:
    // The period's name and first day as the questions show them.
    QString PeriodText() const;
    // The vouchers (or orders) of ATable that AWhere selects, written by AAction with the rights of
    // the card's command; AIntoPeriod, when above 0, is the period they are moved into, held by its
    // lock as for a voucher made there. Shows the refusal.
    // The gate's request for the vouchers of ATable that AWhere selects (read again by each check).
    TQorWriteRequest VoucherRequest(TQorWriteAction AAction, const QString &ATable, const QString &AWhere);
    // The vouchers arriving in AIntoPeriod, as vouchers made there would, with the move's right.
    static TQorWriteRequest ArrivingRequest(const TQorWriteRequest &AMoved, int AIntoPeriod);
};
