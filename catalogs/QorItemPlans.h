#pragma once
// The planned receipts and issues of one goods item for one year, optionally for one employee:
// quantity and value received and issued per day, shown as a month grid (typing a month's value
// spreads it evenly over its days) and the day grid of the chosen month. The goods card embeds it
// in its page "KẾ HOẠCH" and saves it with the item; its own button saves the plans of a stored
// item alone. Only the days that changed are written: new plans inserted, changed ones updated,
// emptied ones deleted.
#include "catalogs/QorDayPlans.h"

class QPushButton;
class TQorEdit;

class TfrmItemPlans : public TfrmDayPlans
{
    Q_OBJECT
public:
    explicit TfrmItemPlans(TfrmQorForm *AHost);

    TQorEdit *edtYear = nullptr;
    TQorEdit *ebtEMPLOYEE_ID = nullptr;
    QPushButton *cmdSavePlan = nullptr;

    int Year() const override;

    bool DoLoadData() override;
    // The own button: saves a stored item's plans in a transaction of their own.
    bool SavePlans();

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;

protected:
    bool Ready() const override;
    QString NumberError() const override;
    void Changed() override;
    QString StoredDaysSQL() const override;
    QString MonthSumsSQL() const override;
    QString InsertRow(int AMonth, int ADay, const double *AValues) const override;
    QString InsertHead() const override;
    QString UpdateStatement(int AMonth, int ADay, const double *AValues) const override;
    QString DeleteKey(int AMonth, int ADay) const override;
    QString DeleteHead() const override;

private:
    // The employee lookup lists the employees of the form's connection.
    void PrepareEmployeeLookup();
    QString EmployeeCompare() const;
    QString DateOf(int AMonth, int ADay) const;
    qint64 Item() const;
    QString Where() const;
};
