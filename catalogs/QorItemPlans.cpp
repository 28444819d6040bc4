/*
 * Supplies the goods-item side of a day plan form: the filter row above the grids and the SQL text
 * that the base class TfrmDayPlans asks for through overrides. Each statement is narrowed by item
 * and employee, and by either the year or an exact date, so changing the year or the employee
 * means loading again. An edit reaches Changed(), which enables the save button; a load or a
 * finished save disables it. SavePlans() writes the plans of a stored item by itself, while the
 * plans of a new item wait for the goods card's own save.
 */
#include "catalogs/QorItemPlans.h"
#include "util/QorMessageTypes.h"

#include "controls/QorEdit.h"
#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorStringGrid.h"
#include "db/QorDBUtils.h"
#include "shell/QorSessionInfo.h"
#include "util/QorFormat.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace MsgType;
const QString kYearMissing = QStringLiteral("Bạn phải nhập thông tin năm kế hoạch.");

} // namespace

TfrmItemPlans::TfrmItemPlans(TfrmQorForm *AHost)
    : TfrmDayPlans(AHost, QStringLiteral("LÊN KẾ HOẠCH THỰC HIỆN HÀNG HÓA, VẬT TƯ"),
                   {QStringLiteral("NHẬP: SLG"), QStringLiteral("NHẬP: GIÁ TRỊ"), QStringLiteral("XUẤT: SLG"),
                    QStringLiteral("XUẤT: GIÁ TRỊ")})
{
    setObjectName(QStringLiteral("frmItemPlans"));
    setWindowTitle(QStringLiteral("KẾ HOẠCH THỰC HIỆN HÀNG HÓA"));

    // Index 1 puts the filters below the first entry of the base form's layout, so it depends on
    // the order in which the base fills that layout.
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Năm:"), this));
    edtYear = new TQorEdit(this);
    edtYear->setObjectName(QStringLiteral("edtYear"));
    edtYear->SetAllowEmpty(false);
    edtYear->setFixedWidth(70);
    edtYear->setAlignment(Qt::AlignRight);
    // The year starts from the session's working period, and from today's date when that period
    // gives no positive year.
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
    MainLayout()->insertLayout(1, filters);

    // The day cells of the item plans are shaded as the month's working area.
    for (TQorStringGrid *grid : {sgdMonthPlan, sgdDayPlan}) {
        // The handler the base installed is kept in a copy, because the new one replaces it and
        // must still call it. It runs first, so its font stays while the background of data rows
        // is then overridden.
        auto bold = grid->OnGetCellColor;
        grid->OnGetCellColor = [grid, bold](int ARow, int ACol, QColor &ABackground, QFont &AFont) {
            if (bold)
                bold(ARow, ACol, ABackground, AFont);
            if (grid->IsDataRow(ARow))
                ABackground = grid->palette().color(QPalette::Button);
        };
    }

    connect(cmdSavePlan, &QPushButton::clicked, this, [this] { Guarded([this] { SavePlans(); }); });
    // editingFinished also fires when the field merely loses focus, so only a typed change
    // reloads. The flag is cleared before loading: a message box shown by the load takes the focus
    // away and would otherwise start a second load.
    connect(edtYear, &QLineEdit::editingFinished, this, [this] {
        if (edtYear->isModified()) {
            edtYear->setModified(false);
            Guarded([this] { DoLoadData(); });
        }
    });
    // While the form is loading, a found employee must not start another load from inside the
    // first.
    ebtEMPLOYEE_ID->OnFound = [this](QObject *, bool) {
        if (!IsLoading)
            Guarded([this] { DoLoadData(); });
    };
    ShowMonth(1);
}

void TfrmItemPlans::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    // The base receives the connection first, since the lookup is set up with what Connection()
    // returns.
    TfrmDayPlans::DoCreate(AOwner, ACardDetails, AConnection);
    PrepareEmployeeLookup();
}

int TfrmItemPlans::Year() const { return edtYear->text().trimmed().toInt(); }

// A text that is no number reads as year 0 and is refused here with a message, before it can get
// into a date or a statement.
bool TfrmItemPlans::Ready() const
{
    if (Year() > 0)
        return true;
    MsgBox(kYearMissing, kErrorIcon);
    return false;
}

QString TfrmItemPlans::NumberError() const { return QStringLiteral("Giá trị nhập phải là kiểu số."); }

// Called from DoCreate and from each DoLoadData, so a lookup that already has the employee card
// type is left as it is.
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

// The result brings its own comparison operator, as the callers write only "EMPLOYEE_ID" before
// it. The ID is raised to at least 0 before the cast, because -1 as quint32 would become
// 4294967295.
QString TfrmItemPlans::EmployeeCompare() const
{
    return IntToSqlStr(quint32(qMax<qint64>(0, ebtEMPLOYEE_ID->SQLLookup()->ID())), true);
}

// GetCardID() is not const, while the statement builders that need the ID are; the cast bridges
// the two.
qint64 TfrmItemPlans::Item() const { return const_cast<TfrmItemPlans *>(this)->GetCardID(); }

// Midnight is part of the key: update and delete compare POSTEDDATE for equality, so they find a
// day only if it was inserted with the same time.
QString TfrmItemPlans::DateOf(int AMonth, int ADay) const
{
    return DateToSqlStr(QDateTime(QDate(Year(), AMonth, ADay), QTime(0, 0)), true);
}

// Starts with a space because it is appended directly to a column list, and MonthSumsSQL() appends
// its GROUP BY after it.
QString TfrmItemPlans::Where() const
{
    return QStringLiteral(" FROM tblitemplan WHERE ITEM_ID=%1 AND YEAR(POSTEDDATE)=%2 AND EMPLOYEE_ID %3")
        .arg(Item())
        .arg(Year())
        .arg(EmployeeCompare());
}

bool TfrmItemPlans::DoLoadData()
{
    PrepareEmployeeLookup();
    const bool loaded = TfrmDayPlans::DoLoadData();
    // Switched off after the base has filled the grids, so a Changed() call during the fill could
    // not leave it enabled.
    cmdSavePlan->setEnabled(false);
    return loaded;
}

// V1 to V4 follow the order of the value names given in the constructor, and the same positions
// are AValues[1] to AValues[4] when writing.
QString TfrmItemPlans::StoredDaysSQL() const
{
    return QStringLiteral("SELECT MONTH(POSTEDDATE) AS M, DAY(POSTEDDATE) AS D, QTY_INPUT AS V1, AMOUNT_INPUT AS V2, "
                          "QTY_OUTPUT AS V3, AMOUNT_OUTPUT AS V4") +
           Where();
}

QString TfrmItemPlans::MonthSumsSQL() const
{
    return QStringLiteral("SELECT MONTH(POSTEDDATE) AS M, SUM(QTY_INPUT) AS V1, SUM(AMOUNT_INPUT) AS V2, "
                          "SUM(QTY_OUTPUT) AS V3, SUM(AMOUNT_OUTPUT) AS V4") +
           Where() + QStringLiteral(" GROUP BY MONTH(POSTEDDATE)");
}

void TfrmItemPlans::Changed()
{
    TfrmDayPlans::Changed();
    cmdSavePlan->setEnabled(true);
}

// The values must stay in the column order of InsertHead(). AValues[0] is not used, and the
// employee is formatted as a plain value here, not as a comparison.
QString TfrmItemPlans::InsertRow(int AMonth, int ADay, const double *AValues) const
{
    const QString employee = IntToSqlStr(quint32(qMax<qint64>(0, ebtEMPLOYEE_ID->SQLLookup()->ID())), false);
    return FormatSql(QStringLiteral("(%f, %f, %f, %f, %d, %s, %s)"),
                     {AValues[1], AValues[2], AValues[3], AValues[4], Item(), DateOf(AMonth, ADay), employee});
}

QString TfrmItemPlans::InsertHead() const
{
    return QStringLiteral("INSERT INTO `tblitemplan` (QTY_INPUT, AMOUNT_INPUT, QTY_OUTPUT, AMOUNT_OUTPUT,"
                          "ITEM_ID, POSTEDDATE, EMPLOYEE_ID) VALUES");
}

QString TfrmItemPlans::UpdateStatement(int AMonth, int ADay, const double *AValues) const
{
    return FormatSql(QStringLiteral("UPDATE `tblitemplan` SET `QTY_INPUT` = %f\r\n"
                                    ",`AMOUNT_INPUT` = %f\r\n"
                                    ",`QTY_OUTPUT` = %f\r\n"
                                    ",`AMOUNT_OUTPUT` = %f\r\n"
                                    "WHERE `ITEM_ID` = %d\r\n"
                                    "AND `POSTEDDATE` = %s\r\n"
                                    "AND EMPLOYEE_ID %s"),
                     {AValues[1], AValues[2], AValues[3], AValues[4], Item(), DateOf(AMonth, ADay), EmployeeCompare()});
}

QString TfrmItemPlans::DeleteKey(int AMonth, int ADay) const
{
    return FormatSql(QStringLiteral("(%d, %s)"), {Item(), DateOf(AMonth, ADay)});
}

// Leaves the IN list open: the keys from DeleteKey() follow, separated by commas, and the caller
// closes the parenthesis.
QString TfrmItemPlans::DeleteHead() const
{
    return QStringLiteral("DELETE FROM `tblitemplan` WHERE EMPLOYEE_ID %1 AND (ITEM_ID, POSTEDDATE) IN (").arg(EmployeeCompare());
}

bool TfrmItemPlans::SavePlans()
{
    // Plans belong to a stored item: before the item's first save they go with that save.
    if (!IsEdit() || GetCardID() <= 0) {
        MsgBox(QStringLiteral("Hãy lưu mặt hàng trước, kế hoạch được lưu cùng mặt hàng."), kErrorIcon);
        return false;
    }
    if (!PassCardWriteGate())
        return false;
    TQorConnection &cnn = *Connection();
    // The plans are saved here in their own transaction, so nothing is done while another one is
    // open on the connection.
    if (cnn.InTransaction())
        return false;
    if (!RunCardWrite([this] { return DoRecordData(); }))
        return false;
    // Only after a successful write do the grid's values become the stored ones; after a failure
    // the days still count as changed and the button stays enabled.
    TakeSavedValues();
    cmdSavePlan->setEnabled(false);
    return true;
}
