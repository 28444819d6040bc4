#pragma once
// Planned amounts per day of one year, shown as a month grid (typing a month's amount spreads it
// evenly over the month's days, its footer sums the year) and the day grid of the chosen month.
// The plans are saved by difference from what was last loaded or saved: a day with a plan that
// had none is inserted, a changed day updated, a day set to 0 deleted; a day never touched, or a
// negative amount, writes nothing. The goods item, job and department plans are this one form
// over their own tables (what they store and how is told by the derived form's statements).
#include "catalogs/QorEmbeddedForm.h"

#include <QStringList>

class QLabel;
class QVBoxLayout;
class TQorStringGrid;

class TfrmDayPlans : public TfrmEmbeddedForm
{
    Q_OBJECT
public:
    static constexpr int MaxValues = 4;

    // AValueHeadings: the heading of each planned value (one column each, at most MaxValues).
    TfrmDayPlans(TfrmQorForm *AHost, const QString &ALabel, const QStringList &AValueHeadings);

    QLabel *Label2 = nullptr;
    TQorStringGrid *sgdMonthPlan = nullptr;
    TQorStringGrid *sgdDayPlan = nullptr;

    // The days of the month in the year: 0 for a month outside 1..12.
    static int GetDayNumber(int AMonth, int AYear);

    // The year planned.
    virtual int Year() const = 0;
    int ValueCount() const { return FValueCount; }
    int MonthID() const { return FMonthID; }
    // The current amount of a day; AValue from 1.
    double Value(int AMonth, int ADay, int AValue) const { return FCurrent[AMonth][ADay][AValue]; }

    bool DoLoadData() override;
    // Writes the differences from the plans last loaded or saved under the plan's card ID;
    // changes nothing of the form, so a save that has to run again writes the same.
    virtual bool DoRecordData();
    // After a committed save: what the last DoRecordData wrote counts as stored (nothing
    // changes when none ran since the last one taken).
    void TakeSavedValues();
    // The amounts go back to those stored (a copied card takes the stored plans as its own).
    void CopyArray();

    // A month cell typed: the amount spread evenly over the month's days.
    void MonthCellDone(int ACol, int ARow);
    // A day cell typed: the month's cell becomes the sum of its days.
    void DayCellDone(int ACol, int ARow);
    void ShowMonth(int AMonth);

protected:
    QVBoxLayout *MainLayout() const { return FLayout; }
    // A day whose amount is 0 or below shows the stored amount: such a day writes nothing
    // but the delete of a day set to 0, so the screen keeps what the table holds until saved.
    bool FStoredUnderUnsetDays = false;
    // Whether the plans can be read or written now (says why not).
    virtual bool Ready() const { return true; }
    // Said when a typed amount is no number.
    virtual QString NumberError() const = 0;
    // A change of the amounts by the user.
    virtual void Changed();

    // The statements over the plan table. The stored days: columns M, D, V1..Vn; the month sums:
    // columns M, V1..Vn.
    virtual QString StoredDaysSQL() const = 0;
    virtual QString MonthSumsSQL() const = 0;
    virtual QString InsertRow(int AMonth, int ADay, const double *AValues) const = 0;
    virtual QString InsertHead() const = 0;
    virtual QString UpdateStatement(int AMonth, int ADay, const double *AValues) const = 0;
    virtual QString DeleteKey(int AMonth, int ADay) const = 0;
    virtual QString DeleteHead() const = 0;
    // Runs a statement of the plans.
    virtual void Run(const QString &ASQL);

private:
    void ShowMonthSums();
    bool ReadNumber(TQorStringGrid *AGrid, int ACol, int ARow, double &AValue);

    using TValues = double[13][32][MaxValues + 1];
    TValues FCurrent = {};
    TValues FStored = {};
    // What the table holds once the last DoRecordData is committed, until TakeSavedValues.
    TValues FWritten = {};
    bool FWrittenPending = false;
    int FValueCount;
    int FMonthID = 1;
    QVBoxLayout *FLayout = nullptr;
};
