#pragma once
// The planned amount per day of the working year (the year in which the accounting period ends)
// of one job or one department, in its own plan table keyed by the card's ID, month and day. The
// job and department cards embed it on their page "KẾ HOẠCH" and save it with their row.
#include "catalogs/QorDayPlans.h"

// The plan table of a kind of card.
struct TQorPlanTable
{
    QString Table;     // "tbljobplan"
    QString KeyColumn; // "JOB_ID"
    QString Label;     // the caption above the grids
};

TQorPlanTable JobPlanTable();
TQorPlanTable DepartmentPlanTable();

class TfrmCardPlans : public TfrmDayPlans
{
    Q_OBJECT
public:
    TfrmCardPlans(TfrmQorForm *AHost, const TQorPlanTable &ATable);

    const TQorPlanTable &PlanTable() const { return FTable; }
    // The year of the end of the working period (this year when no period is open).
    int Year() const override;

protected:
    QString NumberError() const override;
    QString StoredDaysSQL() const override;
    QString MonthSumsSQL() const override;
    QString InsertRow(int AMonth, int ADay, const double *AValues) const override;
    QString InsertHead() const override;
    QString UpdateStatement(int AMonth, int ADay, const double *AValues) const override;
    QString DeleteKey(int AMonth, int ADay) const override;
    QString DeleteHead() const override;

private:
    qint64 Key() const;
    TQorPlanTable FTable;
};
