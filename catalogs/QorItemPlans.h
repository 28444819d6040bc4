#pragma once
// The planned receipts and issues of one goods item for one year, optionally for one employee:
// quantity and value received and issued per day, shown as a month grid (typing a month's value
// spreads it evenly over its days) and the day grid of the chosen month. The goods card embeds it
// in its page "KẾ HOẠCH" and saves it with the item; its own button saves the plans of a stored
// item alone. Only the days that changed are written: new plans inserted, changed ones updated,
// emptied ones deleted.
#include "catalogs/QorEmbeddedForm.h"

class QLabel;
class QPushButton;
class TQorEdit;
class TQorStringGrid;

class TfrmItemPlans : public TfrmEmbeddedForm
{
    Q_OBJECT
public:
    explicit TfrmItemPlans(TfrmQorForm *AHost);

    QLabel *Label2 = nullptr;
    TQorEdit *edtYear = nullptr;
    TQorEdit *ebtEMPLOYEE_ID = nullptr;
    TQorStringGrid *sgdMonthPlan = nullptr;
    TQorStringGrid *sgdDayPlan = nullptr;
    QPushButton *cmdSavePlan = nullptr;

    // The days of the month in the year: 0 for a month outside 1..12.
    static int GetDayNumber(int AMonth, int AYear);

    int Year() const;
    int MonthID() const { return FMonthID; }
    // The current value of a day; AValue 1..4: quantity and value received, quantity and value
    // issued.
    double Value(int AMonth, int ADay, int AValue) const { return FCurrent[AMonth][ADay][AValue]; }

    bool DoLoadData() override;
    // Writes the differences from the plans last loaded or saved; changes nothing of the form, so
    // a save that has to run again writes the same.
    bool DoRecordData();
    // After a committed save: what was written counts as stored.
    void TakeSavedValues();
    // The values go back to those last loaded (a copied item takes the stored plans).
    void CopyArray();
    // The own button: saves a stored item's plans in a transaction of their own.
    bool SavePlans();

    // A month cell typed: the value spread evenly over the month's days.
    void MonthCellDone(int ACol, int ARow);
    // A day cell typed: the month's cell becomes the sum of its days.
    void DayCellDone(int ACol, int ARow);
    void ShowMonth(int AMonth);

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;

private:
    bool YearMissing() const;
    // The employee lookup lists the employees of the form's connection.
    void PrepareEmployeeLookup();
    QString EmployeeCompare() const;
    void ShowMonthSums();
    void Changed();
    bool ReadNumber(TQorStringGrid *AGrid, int ACol, int ARow, double &AValue);

    using TValues = double[13][32][5];
    TValues FCurrent = {};
    TValues FStored = {};
    int FMonthID = 1;
};
