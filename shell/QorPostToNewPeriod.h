#pragma once
// The carry-over card: the user picks the new period and confirms; the stock of the working
// period is carried over into it (CarryOverToNewPeriod) in one transaction, and the new period
// becomes the working company's period. The split options are kept in the settings file.
#include "shell/QorRunCard.h"

class QGroupBox;
class QLabel;
class TQorCheckBox;
class TQorDateEdit;
class TQorEditBtn;

class TfrmPostToNewPeriod : public TfrmRunCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmPostToNewPeriod(QWidget *AParent = nullptr);
    ~TfrmPostToNewPeriod() override;

    bool DoLoadData() override;
    bool DoRecordData() override;
    bool DoSetConnectionToCtrls() override;
    bool DoCheckData() override;
    void DoUpdateStatusBar() override;
    void DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails) override;

    TQorDateEdit *dedBeginDate = nullptr;
    TQorDateEdit *dedNewDate = nullptr;
    TQorEditBtn *ebtPeriod_ID = nullptr;
    TQorEditBtn *ebtNewPeriod_ID = nullptr;
    QGroupBox *grStock = nullptr;
    // What the carry-over leaves to the user: the balances of accounts and partners.
    QLabel *lblStockOnly = nullptr;
    TQorCheckBox *chkOpen = nullptr;
    TQorCheckBox *chkSplitByObject = nullptr;
    TQorCheckBox *chkSplitByJob = nullptr;
    TQorCheckBox *chkLocation = nullptr;
    TQorCheckBox *chkPackage = nullptr;

private:
    void ebtNewPeriod_IDFound(bool AFound);
    bool FCarried = false;
};
