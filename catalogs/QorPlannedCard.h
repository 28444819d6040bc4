#pragma once
// The cards of a job and of a department: the row on the page "THÔNG TIN CHUNG" and, on the page
// "KẾ HOẠCH", the card's planned amounts per day of the working year, saved with the row in the
// same transaction. A copy of a card takes the copied card's stored plans as its own.
#include "catalogs/QorCardPlans.h"
#include "catalogs/QorDescribedCard.h"

class TfrmPlannedCard : public TfrmDescribedCard
{
    Q_OBJECT
public:
    TfrmPlannedCard(QWidget *AParent, const TQorCardDescription &ADescription, const TQorPlanTable &APlans);

    TfrmCardPlans *Plans() const { return FPlans; }

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    bool DoLoadData() override;
    // The row, then (under the row's ID, a new row's read before any plan row is inserted) the
    // plans; false, and so nothing saved, when the statement reached no row.
    bool DoRecordData() override;
    void DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails) override;
    void DoTranCardDetailsCopy(QObject *ASender, bool &ADefault) override;

private:
    TQorPlanTable FPlanTable;
    TfrmCardPlans *FPlans = nullptr;
};

// A job: a piece of work that vouchers are booked to, with its category.
class TfrmJobDetails : public TfrmPlannedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmJobDetails(QWidget *AParent = nullptr);
};

// A department of the company.
class TfrmDepartmentDetails : public TfrmPlannedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmDepartmentDetails(QWidget *AParent = nullptr);
};
