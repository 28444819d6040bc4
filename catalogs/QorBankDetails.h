#pragma once
// The card of a bank: code, full and short name, BIN, SWIFT code, country and logo address.
// Choosing a short name from the list fills the bank's data from the built-in bank table; the
// list itself can be replaced by the one the public bank-list service answers.
#include "catalogs/QorDescribedCard.h"
#include "reports/engine/qrcode/QorNapasTypes.h"

#include <functional>

class QComboBox;
class QToolButton;

class TfrmBankDetails : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmBankDetails(QWidget *AParent = nullptr);

    QComboBox *cbCode() const;
    QToolButton *cmdUpdateBankList = nullptr;
    const TQorBankList &BankList() const { return FBankList; }

    // Where the bank list is asked for, and whether the machine can reach the Internet; both are
    // the real ones unless a caller points them elsewhere.
    QString BankListHost;
    int BankListTimeoutMs;
    std::function<bool()> InternetConnected;

    bool DoSetConnectionToCtrls() override;
    void DoClear() override;

    // The short name chosen or left in the code box.
    void edtCODEExit();
    // Asks the service for the current bank list; the message says how many banks came.
    void cmdUpdateBankListClick();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void RefreshBankCombo();
    TQorBankList FBankList;
    int FPrevIndex = -1;
};
