/*
 * Edits a year's plan as amounts per day, shown as twelve month totals beside the days of the
 * chosen month. FCurrent holds the edited amounts and FStored what the table holds, both indexed
 * by month, day and value, counting from 1. An edited month is spread over its days, and an edited
 * day is summed back into its month. DoRecordData compares the two arrays and writes only the
 * differences, noting the outcome in FWritten; TakeSavedValues later makes that the new FStored,
 * while CopyArray returns the grids to FStored.
 */
#include "catalogs/QorDayPlans.h"
#include "util/QorMessageTypes.h"
#include "util/QorDecimal.h"

#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "controls/QorStringGrid.h"
#include "db/QorDBUtils.h"
#include "platform/dac/DataSet.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

using namespace MsgType;

// Values start at index 1, as the grid columns do. One amount above zero makes the day worth
// storing; negative amounts do not count.
bool HasPlan(const double *AValues, int ACount)
{
    for (int v = 1; v <= ACount; ++v)
        if (AValues[v] > 0)
            return true;
    return false;
}

// Not the opposite of HasPlan: a day with the single value -5 has no plan and is not all zero
// either. DoRecordData relies on that third case to leave such a day alone.
bool AllZero(const double *AValues, int ACount)
{
    for (int v = 1; v <= ACount; ++v)
        if (AValues[v] != 0)
            return false;
    return true;
}

// Exact comparison of doubles works here because loading puts the same value in both arrays, so an
// untouched day compares equal.
bool Same(const double *A, const double *B, int ACount)
{
    for (int v = 1; v <= ACount; ++v)
        if (A[v] != B[v])
            return false;
    return true;
}

// The plain number a cell holds, to the cent; the grid shows it with the user's marks.
QString Amount(double AValue) { return RoundDecimal(TQorDecimal::FromDouble(AValue), 2).ToString(); }

TQorStringGrid *PlanGrid(QWidget *AParent, const char *AName, const QString &AFirst, const QStringList &AHeadings,
                         int ARows)
{
    auto *grid = new TQorStringGrid(AParent);
    grid->setObjectName(QString::fromLatin1(AName));
    // One column more than the headings, for the month or day number in column 0. Heading 0
    // therefore stands over column 1, which is also value 1 in the arrays.
    const int cols = int(AHeadings.size()) + 1;
    grid->SetColCount(cols);
    grid->SetRowCount(ARows);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetCells(0, 0, AFirst);
    grid->SetColWidths(0, 50);
    for (int col = 1; col < cols; ++col) {
        grid->SetCells(col, 0, AHeadings[col - 1]);
        grid->SetColWidths(col, cols == 2 ? 150 : 88);
        grid->FFloatCols.set(std::size_t(col));
    }
    grid->SetFloatFormat(QStringLiteral("%.2f"));
    return grid;
}

} // namespace

// A month outside 1 to 12 has 0 days, so loops that run up to the result do nothing for it.
int TfrmDayPlans::GetDayNumber(int AMonth, int AYear)
{
    if (AMonth <= 0 || AMonth > 12)
        return 0;
    if (AMonth == 4 || AMonth == 6 || AMonth == 9 || AMonth == 11)
        return 30;
    if (AMonth == 2)
        return QDate::isLeapYear(AYear) ? 29 : 28;
    return 31;
}

TfrmDayPlans::TfrmDayPlans(TfrmQorForm *AHost, const QString &ALabel, const QStringList &AValueHeadings)
    : TfrmEmbeddedForm(AHost)
    , FValueCount(int(qMin<qsizetype>(AValueHeadings.size(), MaxValues)))
{
    FLayout = new QVBoxLayout(this);
    Label2 = new QLabel(ALabel, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    FLayout->addWidget(Label2);

    // Cut to the same limit as FValueCount, so the grids have no column beyond the values the
    // arrays can hold.
    const QStringList headings = AValueHeadings.mid(0, FValueCount);
    auto *grids = new QHBoxLayout;
    // 14 rows are the heading, the twelve months and the footer in row 13. A month's row is thus
    // its number, which the handlers use as an index into the arrays.
    sgdMonthPlan = PlanGrid(this, "sgdMonthPlan", QStringLiteral("THÁNG"), headings, 14);
    sgdMonthPlan->SetFixedFooters(1);
    for (int col = 1; col <= FValueCount; ++col)
        sgdMonthPlan->FFooterSumCols.set(std::size_t(col));
    sgdMonthPlan->SetCells(0, 13, QStringLiteral("Tổng:"));
    for (int month = 1; month <= 12; ++month)
        sgdMonthPlan->SetCells(0, month, QString::number(month));
    // The footer of the year stands out from the months.
    sgdMonthPlan->OnGetCellColor = [this](int ARow, int, QColor &, QFont &AFont) {
        if (ARow == sgdMonthPlan->RowCount() - 1)
            AFont.setBold(true);
    };
    sgdDayPlan = PlanGrid(this, "sgdDayPlan", QStringLiteral("NGÀY"), headings, 32);
    grids->addWidget(sgdMonthPlan, 1);
    grids->addWidget(sgdDayPlan, 1);
    FLayout->addLayout(grids, 1);

    sgdMonthPlan->OnEditCellDone = [this](int ACol, int ARow) { Guarded([&] { MonthCellDone(ACol, ARow); }); };
    sgdDayPlan->OnEditCellDone = [this](int ACol, int ARow) { Guarded([&] { DayCellDone(ACol, ARow); }); };
    sgdMonthPlan->OnSelectCell = [this](int, int ARow, bool &) {
        // The heading and the footer are no months, and choosing the month already shown does not
        // fill the day grid again.
        if (ARow >= 1 && ARow <= 12 && ARow != FMonthID)
            ShowMonth(ARow);
    };
}

void TfrmDayPlans::ShowMonth(int AMonth)
{
    FMonthID = AMonth;
    const int days = GetDayNumber(AMonth, Year());
    // The row count follows the month, so February shows 28 or 29 days and no later day can be
    // edited.
    sgdDayPlan->SetRowCount(days + 1);
    for (int day = 1; day <= days; ++day) {
        sgdDayPlan->SetCells(0, day, QString::number(day));
        for (int v = 1; v <= FValueCount; ++v) {
            const double current = FCurrent[AMonth][day][v];
            // With the flag set, a day whose current amount is zero or less shows the stored
            // amount instead. Only the display changes: FCurrent keeps its value, and sums and
            // saves go by that.
            const bool unset = FStoredUnderUnsetDays && current <= 0;
            sgdDayPlan->SetCells(v, day, Amount(unset ? FStored[AMonth][day][v] : current));
        }
    }
}

// Adds up FCurrent, whereas DoLoadData fills the month rows from a query of their own.
void TfrmDayPlans::ShowMonthSums()
{
    for (int month = 1; month <= 12; ++month)
        for (int v = 1; v <= FValueCount; ++v) {
            double sum = 0;
            for (int day = 1; day <= 31; ++day)
                sum += FCurrent[month][day][v];
            sgdMonthPlan->SetCells(v, month, Amount(sum));
        }
    sgdMonthPlan->UpdateFooter();
}

bool TfrmDayPlans::DoLoadData()
{
    // Emptied before the Ready test, so a form that cannot load holds no amounts from an earlier
    // card.
    std::memset(FCurrent, 0, sizeof FCurrent);
    std::memset(FStored, 0, sizeof FStored);
    FWrittenPending = false;
    FMonthID = 1;
    if (!Ready())
        return false;
    if (!IsEdit()) {
        ShowMonthSums();
        ShowMonth(1);
        return false;
    }
    IsLoading = true;
    // The destructor resets IsLoading on each way out, including an exception from a query;
    // otherwise the form would stay in its loading state.
    struct LoadingEnd
    {
        bool &loading;
        ~LoadingEnd() { loading = false; }
    } end{IsLoading};
    auto rows = ExecuteOrRaise(*Connection(), StoredDaysSQL());
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const int month = rows->FieldByName(QStringLiteral("M")).AsInteger();
        const int day = rows->FieldByName(QStringLiteral("D")).AsInteger();
        // Month and day index the arrays directly, so a row outside their range has to be skipped.
        if (month < 1 || month > 12 || day < 1 || day > 31)
            continue;
        for (int v = 1; v <= FValueCount; ++v) {
            const QString column = QStringLiteral("V%1").arg(v);
            const double value = rows->FieldByName(column).AsFloat();
            FCurrent[month][day][v] = value;
            FStored[month][day][v] = value;
        }
    }
    // The month rows show what the table holds for the month, every row of a day counted; a
    // month without rows shows nothing.
    for (int month = 1; month <= 12; ++month)
        for (int v = 1; v <= FValueCount; ++v)
            sgdMonthPlan->SetCells(v, month, QString());
    auto sums = ExecuteOrRaise(*Connection(), MonthSumsSQL());
    for (sums->First(); !sums->Eof(); sums->Next()) {
        const int month = sums->FieldByName(QStringLiteral("M")).AsInteger();
        if (month < 1 || month > 12)
            continue;
        for (int v = 1; v <= FValueCount; ++v) {
            const QString column = QStringLiteral("V%1").arg(v);
            sgdMonthPlan->SetCells(v, month, Amount(sums->FieldByName(column).AsFloat()));
        }
    }
    sgdMonthPlan->UpdateFooter();
    ShowMonth(1);
    return true;
}

bool TfrmDayPlans::ReadNumber(TQorStringGrid *AGrid, int ACol, int ARow, double &AValue)
{
    // The cell holds the plain number its editor read with the user's marks (a text that is none
    // is refused there); a cell that still holds no number keeps the plan as it was.
    TQorDecimal value;
    const QString text = AGrid->Cells(ACol, ARow).trimmed();
    const bool ok = text.isEmpty() || TQorDecimal::TryParse(text, value);
    if (!ok)
        MsgBox(NumberError(), kErrorIcon);
    // Assigned even when the text is refused, so callers must test the result before they use the
    // amount.
    AValue = value.ToDouble();
    return ok;
}

void TfrmDayPlans::Changed()
{
    sgdMonthPlan->UpdateFooter();
    DoDirty(this, true);
}

void TfrmDayPlans::MonthCellDone(int ACol, int ARow)
{
    if (ACol < 1 || ACol > FValueCount || ARow < 1 || ARow > 12)
        return;
    double value = 0;
    if (!ReadNumber(sgdMonthPlan, ACol, ARow, value))
        return;
    const int days = GetDayNumber(ARow, Year());
    // Replaces the amounts the days had with equal shares: 3000 for April gives 100 a day. Shares
    // are not rounded: 100 over 28 days shows as 3.57 a day, but FCurrent keeps the fraction, so
    // the month still adds up to 100.
    for (int day = 1; day <= days; ++day)
        FCurrent[ARow][day][ACol] = value / days;
    sgdMonthPlan->SetCells(ACol, ARow, Amount(value));
    ShowMonth(ARow);
    Changed();
}

void TfrmDayPlans::DayCellDone(int ACol, int ARow)
{
    if (ACol < 1 || ACol > FValueCount || !sgdDayPlan->IsDataRow(ARow))
        return;
    // The day grid shows the month chosen in the month grid.
    const int month = FMonthID;
    double value = 0;
    if (!ReadNumber(sgdDayPlan, ACol, ARow, value))
        return;
    FCurrent[month][ARow][ACol] = value;
    // Summed afresh from FCurrent instead of from the cells, whose amounts are rounded to the
    // cent.
    double sum = 0;
    for (int day = 1; day <= GetDayNumber(month, Year()); ++day)
        sum += FCurrent[month][day][ACol];
    sgdMonthPlan->SetCells(ACol, month, Amount(sum));
    Changed();
}

void TfrmDayPlans::Run(const QString &ASQL) { Connection()->ExecuteDirect(ASQL); }

// Sorts each day by its edited and its stored amounts: a plan on both sides is updated if it
// differs, a new plan is inserted, and an emptied one is deleted. Updates run at once, one day
// each, while deletes and inserts are collected and sent as one statement each.
bool TfrmDayPlans::DoRecordData()
{
    if (!Ready())
        return false;
    QStringList inserts;
    QStringList deletes;
    // What the table holds for each day once this save is committed: a new card's days start
    // empty, a stored card's as stored; a day this save writes nothing to keeps what it held.
    if (IsEdit())
        std::memcpy(FWritten, FStored, sizeof FWritten);
    else
        std::memset(FWritten, 0, sizeof FWritten);
    // The result is kept apart from FStored until TakeSavedValues is called, so a save that fails
    // midway does not change what the form believes is stored.
    FWrittenPending = true;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= GetDayNumber(month, Year()); ++day) {
            const double *current = FCurrent[month][day];
            const double *stored = FStored[month][day];
            double *written = FWritten[month][day];
            const bool plan = HasPlan(current, FValueCount);
            if (!IsEdit()) {
                if (plan)
                    inserts << InsertRow(month, day, current);
            } else if (plan && HasPlan(stored, FValueCount)) {
                if (!Same(current, stored, FValueCount))
                    Run(UpdateStatement(month, day, current));
            } else if (plan) {
                inserts << InsertRow(month, day, current);
            } else if (AllZero(current, FValueCount) && HasPlan(stored, FValueCount)) {
                deletes << DeleteKey(month, day);
                // MaxValues + 1 elements because index 0 is unused. The continue that follows
                // keeps the copy below from being reached for a deleted day.
                std::fill(written, written + MaxValues + 1, 0.0);
                continue;
            } else {
                // Reached by days with nothing to store on either side and by days with a negative
                // amount but no plan: stored 50 and edited to -5, the table and FWritten both keep
                // 50.
                continue;
            }
            if (plan)
                std::copy(current, current + MaxValues + 1, written);
        }
    }
    const QString crlf = QStringLiteral("\r\n");
    // An empty list is not sent, as the head alone would be no complete statement. The closing
    // bracket here ends the list of keys that DeleteHead opens.
    if (!deletes.isEmpty())
        Run(DeleteHead() + crlf + deletes.join(u',' + crlf) + u')');
    if (!inserts.isEmpty())
        Run(InsertHead() + crlf + inserts.join(u',' + crlf));
    return true;
}

void TfrmDayPlans::TakeSavedValues()
{
    // What the save wrote, not what the grids show: a day whose amount was not stored (a negative
    // one) still holds in the table what it held before.
    if (!FWrittenPending)
        return;
    // Clearing the flag afterwards makes a second call harmless, and the next save compares
    // against the amounts just written.
    std::memcpy(FStored, FWritten, sizeof FStored);
    FWrittenPending = false;
}

void TfrmDayPlans::CopyArray()
{
    // Drops the unsaved edits and redraws both grids from the restored amounts, staying on the
    // month the user had chosen.
    std::memcpy(FCurrent, FStored, sizeof FCurrent);
    ShowMonthSums();
    ShowMonth(FMonthID);
}
