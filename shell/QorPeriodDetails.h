#pragma once
// The card of one accounting period (the periods all companies of a database share), with two
// tools over the vouchers of the period: moving them all to another period, and deleting those of
// the working company. Neither tool touches a locked period: its vouchers may be neither changed
// nor deleted.
#include "framework/QorCustomCardForm.h"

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
    // Refuses (with the lock message) when the period is locked.
    bool RefusedAsLocked(qint64 APeriodID);
};
