#include "catalogs/QorItemPlans.h"

#include "controls/QorEdit.h"
#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorStringGrid.h"
#include "db/QorDBUtils.h"
#include "db/QorRetriedTransaction.h"
#include "shell/QorSessionInfo.h"
#include "util/QorFormat.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace {

constexpr std::uint32_t kErrorIcon = 16;
constexpr int kValues = 4;
const QString kYearMissing = QStringLiteral("Bạn phải nhập thông tin năm kế hoạch.");
const char *const kColumns[] = {"QTY_INPUT", "AMOUNT_INPUT", "QTY_OUTPUT", "AMOUNT_OUTPUT"};

bool HasPlan(const double *AValues)
{
    for (int v = 1; v <= kValues; ++v)
        if (AValues[v] > 0)
            return true;
    return false;
}

bool AllZero(const double *AValues)
{
    for (int v = 1; v <= kValues; ++v)
        if (AValues[v] != 0)
            return false;
    return true;
}

TQorStringGrid *PlanGrid(QWidget *AParent, const char *AName, const QString &AFirst, int ARows)
{
    auto *grid = new TQorStringGrid(AParent);
    grid->setObjectName(QString::fromLatin1(AName));
    grid->SetColCount(5);
    grid->SetRowCount(ARows);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    const QString headings[] = {AFirst, QStringLiteral("NHẬP: SLG"), QStringLiteral("NHẬP: GIÁ TRỊ"),
                                QStringLiteral("XUẤT: SLG"), QStringLiteral("XUẤT: GIÁ TRỊ")};
    for (int col = 0; col < 5; ++col) {
        grid->SetCells(col, 0, headings[col]);
        grid->SetColWidths(col, col == 0 ? 44 : 88);
        if (col > 0)
            grid->FFloatCols.set(std::size_t(col));
    }
    grid->SetFloatFormat(QStringLiteral("%.2f"));
    grid->OnGetCellColor = [grid](int ARow, int, QColor &ABackground, QFont &) {
        if (grid->IsDataRow(ARow))
            ABackground = grid->palette().color(QPalette::Button);
    };
    return grid;
}

} // namespace

int TfrmItemPlans::GetDayNumber(int AMonth, int AYear)
{
    if (AMonth <= 0 || AMonth > 12)
        return 0;
    if (AMonth == 4 || AMonth == 6 || AMonth == 9 || AMonth == 11)
        return 30;
    if (AMonth == 2)
        return QDate::isLeapYear(AYear) ? 29 : 28;
    return 31;
}

TfrmItemPlans::TfrmItemPlans(TfrmQorForm *AHost)
    : TfrmEmbeddedForm(AHost)
{
    setObjectName(QStringLiteral("frmItemPlans"));
    setWindowTitle(QStringLiteral("KẾ HOẠCH THỰC HIỆN HÀNG HÓA"));
    auto *layout = new QVBoxLayout(this);
    Label2 = new QLabel(QStringLiteral("LÊN KẾ HOẠCH THỰC HIỆN HÀNG HÓA, VẬT TƯ"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    layout->addWidget(Label2);

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Năm:"), this));
    edtYear = new TQorEdit(this);
    edtYear->setObjectName(QStringLiteral("edtYear"));
    edtYear->SetAllowEmpty(false);
    edtYear->setFixedWidth(70);
    edtYear->setAlignment(Qt::AlignRight);
    const int periodYear = SessionInfo[lrPeriodYear].toInt();
    edtYear->setText(QString::number(periodYear > 0 ? periodYear : QDate::currentDate().year()));
    filters->addWidget(edtYear);
    filters->addSpacing(20);
    filters->addWidget(new QLabel(QStringLiteral("Nhân viên:"), this));
    ebtEMPLOYEE_ID = new TQorEdit(this);
    ebtEMPLOYEE_ID->setObjectName(QStringLiteral("ebtEMPLOYEE_ID"));
    ebtEMPLOYEE_ID->setFixedWidth(220);
    filters->addWidget(ebtEMPLOYEE_ID);
    filters->addStretch(1);
    cmdSavePlan = new QPushButton(QStringLiteral("Lưu kế hoạch"), this);
    cmdSavePlan->setObjectName(QStringLiteral("cmdSavePlan"));
    cmdSavePlan->setDefault(true);
    cmdSavePlan->setEnabled(false);
    filters->addWidget(cmdSavePlan);
    layout->addLayout(filters);

    auto *grids = new QHBoxLayout;
    sgdMonthPlan = PlanGrid(this, "sgdMonthPlan", QStringLiteral("THÁNG"), 14);
    sgdMonthPlan->SetFixedFooters(1);
    for (int col = 1; col <= kValues; ++col)
        sgdMonthPlan->FFooterSumCols.set(std::size_t(col));
    sgdMonthPlan->SetCells(0, 13, QStringLiteral("Tổng:"));
    for (int month = 1; month <= 12; ++month)
        sgdMonthPlan->SetCells(0, month, QString::number(month));
    sgdDayPlan = PlanGrid(this, "sgdDayPlan", QStringLiteral("NGÀY"), 32);
    grids->addWidget(sgdMonthPlan, 1);
    grids->addWidget(sgdDayPlan, 1);
    layout->addLayout(grids, 1);

    sgdMonthPlan->OnEditCellDone = [this](int ACol, int ARow) { Guarded([&] { MonthCellDone(ACol, ARow); }); };
    sgdDayPlan->OnEditCellDone = [this](int ACol, int ARow) { Guarded([&] { DayCellDone(ACol, ARow); }); };
    sgdMonthPlan->OnSelectCell = [this](int, int ARow, bool &) {
        if (ARow >= 1 && ARow <= 12 && ARow != FMonthID)
            ShowMonth(ARow);
    };
    connect(cmdSavePlan, &QPushButton::clicked, this, [this] { Guarded([this] { SavePlans(); }); });
    connect(edtYear, &QLineEdit::editingFinished, this, [this] {
        if (edtYear->isModified()) {
            edtYear->setModified(false);
            Guarded([this] { DoLoadData(); });
        }
    });
    ebtEMPLOYEE_ID->OnFound = [this](QObject *, bool) {
        if (!IsLoading)
            Guarded([this] { DoLoadData(); });
    };
    ShowMonth(1);
}

void TfrmItemPlans::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmEmbeddedForm::DoCreate(AOwner, ACardDetails, AConnection);
    PrepareEmployeeLookup();
}

int TfrmItemPlans::Year() const { return edtYear->text().trimmed().toInt(); }

bool TfrmItemPlans::YearMissing() const
{
    if (Year() > 0)
        return false;
    MsgBox(kYearMissing, kErrorIcon);
    return true;
}

void TfrmItemPlans::PrepareEmployeeLookup()
{
    TQorSQLLookup *lookup = ebtEMPLOYEE_ID->SQLLookup();
    if (lookup->CardDetails.CardType == ctEmployee)
        return;
    lookup->SetConnection(Connection());
    lookup->SetCardType(ctEmployee);
    lookup->SetEnableSQLLookup(true);
    lookup->EnableCheck = true;
}

QString TfrmItemPlans::EmployeeCompare() const
{
    return IntToSqlStr(quint32(qMax<qint64>(0, ebtEMPLOYEE_ID->SQLLookup()->ID())), true);
}

void TfrmItemPlans::ShowMonth(int AMonth)
{
    FMonthID = AMonth;
    const int days = GetDayNumber(AMonth, Year());
    sgdDayPlan->SetRowCount(days + 1);
    for (int day = 1; day <= days; ++day) {
        sgdDayPlan->SetCells(0, day, QString::number(day));
        for (int v = 1; v <= kValues; ++v)
            sgdDayPlan->SetCells(v, day, QString::number(FCurrent[AMonth][day][v], 'f', 2));
    }
}

void TfrmItemPlans::ShowMonthSums()
{
    for (int month = 1; month <= 12; ++month)
        for (int v = 1; v <= kValues; ++v) {
            double sum = 0;
            for (int day = 1; day <= 31; ++day)
                sum += FCurrent[month][day][v];
            sgdMonthPlan->SetCells(v, month, QString::number(sum, 'f', 2));
        }
    sgdMonthPlan->UpdateFooter();
}

bool TfrmItemPlans::DoLoadData()
{
    PrepareEmployeeLookup();
    std::memset(FCurrent, 0, sizeof FCurrent);
    std::memset(FStored, 0, sizeof FStored);
    FMonthID = 1;
    if (YearMissing())
        return false;
    if (!IsEdit())
        return false;
    IsLoading = true;
    struct LoadingEnd
    {
        bool &loading;
        ~LoadingEnd() { loading = false; }
    } end{IsLoading};
    const QString where = QStringLiteral(" FROM tblitemplan WHERE ITEM_ID=%1 AND YEAR(POSTEDDATE)=%2 AND EMPLOYEE_ID %3")
                              .arg(GetCardID())
                              .arg(Year())
                              .arg(EmployeeCompare());
    auto rows = ExecuteOrRaise(*Connection(),
                               QStringLiteral("SELECT POSTEDDATE, QTY_INPUT, AMOUNT_INPUT, QTY_OUTPUT, AMOUNT_OUTPUT") + where);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QDate date = rows->FieldByName(QStringLiteral("POSTEDDATE")).AsDateTime().date();
        for (int v = 1; v <= kValues; ++v) {
            const double value = rows->FieldByName(QString::fromLatin1(kColumns[v - 1])).AsFloat();
            FCurrent[date.month()][date.day()][v] = value;
            FStored[date.month()][date.day()][v] = value;
        }
    }
    // The month rows show what the table holds for the month, every row of a day counted.
    for (int month = 1; month <= 12; ++month)
        for (int v = 1; v <= kValues; ++v)
            sgdMonthPlan->SetCells(v, month, QStringLiteral("0.00"));
    auto sums = ExecuteOrRaise(*Connection(), QStringLiteral("SELECT MONTH(POSTEDDATE) AS M, SUM(QTY_INPUT) AS V1, "
                                                             "SUM(AMOUNT_INPUT) AS V2, SUM(QTY_OUTPUT) AS V3, "
                                                             "SUM(AMOUNT_OUTPUT) AS V4") +
                                                  where + QStringLiteral(" GROUP BY MONTH(POSTEDDATE)"));
    for (sums->First(); !sums->Eof(); sums->Next())
        for (int v = 1; v <= kValues; ++v)
            sgdMonthPlan->SetCells(v, sums->FieldByName(QStringLiteral("M")).AsInteger(),
                                   QString::number(sums->FieldByName(QStringLiteral("V%1").arg(v)).AsFloat(), 'f', 2));
    sgdMonthPlan->UpdateFooter();
    ShowMonth(1);
    cmdSavePlan->setEnabled(false);
    return true;
}

bool TfrmItemPlans::ReadNumber(TQorStringGrid *AGrid, int ACol, int ARow, double &AValue)
{
    QString text = AGrid->Cells(ACol, ARow).trimmed();
    text.remove(u',');
    bool ok = true;
    AValue = text.isEmpty() ? 0 : text.toDouble(&ok);
    if (!ok)
        MsgBox(QStringLiteral("Giá trị nhập phải là kiểu số."), kErrorIcon);
    return ok;
}

void TfrmItemPlans::Changed()
{
    sgdMonthPlan->UpdateFooter();
    cmdSavePlan->setEnabled(true);
    DoDirty(this, true);
}

void TfrmItemPlans::MonthCellDone(int ACol, int ARow)
{
    if (ACol < 1 || ACol > kValues || ARow < 1 || ARow > 12)
        return;
    double value = 0;
    if (!ReadNumber(sgdMonthPlan, ACol, ARow, value))
        return;
    const int days = GetDayNumber(ARow, Year());
    for (int day = 1; day <= days; ++day)
        FCurrent[ARow][day][ACol] = value / days;
    sgdMonthPlan->SetCells(ACol, ARow, QString::number(value, 'f', 2));
    if (FMonthID == ARow)
        ShowMonth(ARow);
    Changed();
}

void TfrmItemPlans::DayCellDone(int ACol, int ARow)
{
    if (ACol < 1 || ACol > kValues || !sgdDayPlan->IsDataRow(ARow))
        return;
    // The day grid shows the month chosen in the month grid.
    const int month = FMonthID;
    double value = 0;
    if (!ReadNumber(sgdDayPlan, ACol, ARow, value))
        return;
    FCurrent[month][ARow][ACol] = value;
    double sum = 0;
    for (int day = 1; day <= GetDayNumber(month, Year()); ++day)
        sum += FCurrent[month][day][ACol];
    sgdMonthPlan->SetCells(ACol, month, QString::number(sum, 'f', 2));
    Changed();
}

bool TfrmItemPlans::DoRecordData()
{
    if (YearMissing())
        return false;
    TQorConnection &cnn = *Connection();
    const qint64 item = GetCardID();
    const QString employee = IntToSqlStr(quint32(qMax<qint64>(0, ebtEMPLOYEE_ID->SQLLookup()->ID())), false);
    const QString employeeCompare = EmployeeCompare();
    QStringList inserts;
    QStringList deletes;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= GetDayNumber(month, Year()); ++day) {
            const double *current = FCurrent[month][day];
            const double *stored = FStored[month][day];
            const QString date = DateToSqlStr(QDateTime(QDate(Year(), month, day), QTime(0, 0)), true);
            const QString group = FormatSql(QStringLiteral("(%f, %f, %f, %f, %d, %s, %s)"),
                                            {current[1], current[2], current[3], current[4], item, date, employee});
            if (!IsEdit()) {
                if (HasPlan(current))
                    inserts << group;
            } else if (HasPlan(current) && HasPlan(stored)) {
                cnn.ExecuteDirect(FormatSql(QStringLiteral("UPDATE `tblitemplan` SET `QTY_INPUT` = %f\r\n"
                                                           ",`AMOUNT_INPUT` = %f\r\n"
                                                           ",`QTY_OUTPUT` = %f\r\n"
                                                           ",`AMOUNT_OUTPUT` = %f\r\n"
                                                           "WHERE `ITEM_ID` = %d\r\n"
                                                           "AND `POSTEDDATE` = %s\r\n"
                                                           "AND EMPLOYEE_ID %s"),
                                            {current[1], current[2], current[3], current[4], item, date,
                                             employeeCompare}));
            } else if (HasPlan(current)) {
                inserts << group;
            } else if (AllZero(current) && HasPlan(stored)) {
                deletes << FormatSql(QStringLiteral("(%d, %s)"), {item, date});
            }
        }
    }
    if (!deletes.isEmpty())
        cnn.ExecuteDirect(QStringLiteral("DELETE FROM `tblitemplan` WHERE EMPLOYEE_ID %1 AND (ITEM_ID, POSTEDDATE) IN (")
                              .arg(employeeCompare) +
                          QStringLiteral("\r\n") + deletes.join(QStringLiteral(",\r\n")) + u')');
    if (!inserts.isEmpty())
        cnn.ExecuteDirect(QStringLiteral("INSERT INTO `tblitemplan` (QTY_INPUT, AMOUNT_INPUT, QTY_OUTPUT, AMOUNT_OUTPUT,"
                                         "ITEM_ID, POSTEDDATE, EMPLOYEE_ID) VALUES\r\n") +
                          inserts.join(QStringLiteral(",\r\n")));
    return true;
}

void TfrmItemPlans::TakeSavedValues() { std::memcpy(FStored, FCurrent, sizeof FStored); }

void TfrmItemPlans::CopyArray()
{
    std::memcpy(FCurrent, FStored, sizeof FCurrent);
    ShowMonthSums();
    ShowMonth(FMonthID);
}

bool TfrmItemPlans::SavePlans()
{
    // Plans belong to a stored item: before the item's first save they go with that save.
    if (!IsEdit() || GetCardID() <= 0) {
        MsgBox(QStringLiteral("Hãy lưu mặt hàng trước, kế hoạch được lưu cùng mặt hàng."), kErrorIcon);
        return false;
    }
    TQorConnection &cnn = *Connection();
    if (cnn.InTransaction())
        return false;
    if (!RunRetriedTransaction(cnn, [this] { return DoRecordData(); }))
        return false;
    TakeSavedValues();
    cmdSavePlan->setEnabled(false);
    return true;
}
