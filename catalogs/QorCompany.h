#pragma once
// The card of a company: its identity, address, base currency, book-keeping form, parent company,
// logo and working period. Saving gives a new company its voucher numbering and links it to the
// signed-in user's group (other companies of the group stay linked), reloads the working company,
// and when the working period changed closes the open tabs, so that no form goes on working in
// the old period. A guarded command sets the currency of every voucher to the base currency.
#include "catalogs/QorDescribedCard.h"

class QPushButton;
class TQorDateEdit;
class TQorEdit;
class TQorImage;

class TfrmCompany : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCompany(QWidget *AParent = nullptr);
    ~TfrmCompany() override;

    TQorImage *imgPIC = nullptr;
    TQorDateEdit *dedBeginDate = nullptr;
    QPushButton *cmdUpdateCurr = nullptr;

    bool DoSetConnectionToCtrls() override;
    void DoClear() override;
    bool DoLoadData() override;
    bool DoRecordData() override;
    void DoTranCardDetailsCopy(QObject *ASender, bool &ADefault) override;
    void DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails) override;

    void ebtPeriod_IDFound();
    void cmdUpdateCurrClick();

protected:
    QString ExtraAssignments() const override;

private:
    TQorEdit *Edit(const QString &AName) const;
    // Links the company to the signed-in user's group, unless it is linked already.
    void LinkToUserGroup(qint64 ACompanyID);
    bool FPeriodChanged = false;
};
