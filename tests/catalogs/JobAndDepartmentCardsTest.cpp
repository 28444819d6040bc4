// The job and department cards with their plans per day of the working year: a month's amount
// spread over its days, the plans saved with the card by difference (a second save writes no
// duplicate), the new card's own ID under its plan rows, and a copy taking the stored plans.
#include "CatalogFixture.h"

#include "catalogs/QorPlannedCard.h"
#include "controls/QorEdit.h"
#include "controls/QorStringGrid.h"
#include "support/VietnameseMarks.h"
#include "util/QorFormat.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace catalogtest {
namespace {

struct TPlannedKind
{
    const char *Class;
    TQorCardType Type;
    const char *Table;
    const char *PlanTable;
    const char *Key;
};

const TPlannedKind kJob{"TfrmJobDetails", ctJob, "tbljob", "tbljobplan", "JOB_ID"};
const TPlannedKind kDepartment{"TfrmDepartmentDetails", ctDepartment, "tbldepartment", "tblplan", "DEPARTMENT_ID"};

class PlannedCardTest : public CatalogFixture, public ::testing::WithParamInterface<TPlannedKind>
{
protected:
    void SetUp() override
    {
        CatalogFixture::SetUp();
        workingYear(2024);
    }
    static void workingYear(int AYear) { SessionInfo[lrPeriodEnd] = QDate(AYear, 12, 31); }

    std::unique_ptr<TfrmPlannedCard> card(qint64 AID = 0)
    {
        const TPlannedKind &k = GetParam();
        return open<TfrmPlannedCard>(k.Class, details(k.Type, QString::fromLatin1(k.Table)), AID);
    }
    static TQorEdit *edit(TfrmPlannedCard &ACard, const char *AName)
    {
        return ACard.ControlAs<TQorEdit>(QString::fromLatin1(AName));
    }
    // A cell holds what its editor stored, the plain number read with the user's marks (the
    // typing itself is held by the item plans' tests).
    static void typeMonth(TfrmCardPlans &APlans, int AMonth, const QString &AText)
    {
        APlans.sgdMonthPlan->SetCells(1, AMonth, AText);
        APlans.MonthCellDone(1, AMonth);
    }
    static void typeDay(TfrmCardPlans &APlans, int AMonth, int ADay, const QString &AText)
    {
        APlans.ShowMonth(AMonth);
        APlans.sgdDayPlan->SetCells(1, ADay, AText);
        APlans.DayCellDone(1, ADay);
    }
    // "month/day=amount" of the card's plan rows, in month and day order (duplicates show twice).
    static QStringList plans(qint64 AID)
    {
        const TPlannedKind &k = GetParam();
        QStringList out;
        auto rows = ExecuteOrRaise(cnn(), QStringLiteral("SELECT CONCAT(MONTH, '/', DAY, '=', CAST(AMOUNT AS DOUBLE)) AS R "
                                                         "FROM %1 WHERE %2 = %3 ORDER BY MONTH, DAY, ID")
                                              .arg(QString::fromLatin1(k.PlanTable), QString::fromLatin1(k.Key))
                                              .arg(AID));
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->FieldByName(QStringLiteral("R")).AsString();
        return out;
    }
    qint64 insertCard(const QString &ACode, const QString &AName)
    {
        return insert(QStringLiteral("INSERT INTO %1 SET CODE='%2', NAME='%3'").arg(QString::fromLatin1(GetParam().Table), ACode, AName));
    }
    void insertPlan(qint64 AID, int AMonth, int ADay, double AAmount)
    {
        const TPlannedKind &k = GetParam();
        Exec(QStringLiteral("INSERT INTO %1 (%2, MONTH, DAY, AMOUNT) VALUES (%3, %4, %5, %6)")
                 .arg(QString::fromLatin1(k.PlanTable), QString::fromLatin1(k.Key))
                 .arg(AID)
                 .arg(AMonth)
                 .arg(ADay)
                 .arg(AAmount));
    }
};

TEST_P(PlannedCardTest, AMonthIsSpreadOverTheDaysOfTheWorkingYear)
{
    struct
    {
        int year, month;
        const char *typed;
        double total;
        int days;
        double perDay;
    } cases[] = {{2025, 1, "3100", 3100, 31, 100},        {2024, 2, "3100", 3100, 29, 3100.0 / 29},
                 {2100, 2, "3100", 3100, 28, 3100.0 / 28}, {2000, 2, "2900", 2900, 29, 100},
                 {2025, 2, "2800", 2800, 28, 100},         {2025, 4, "300", 300, 30, 10},
                 {2025, 12, "1550.5", 1550.5, 31, 1550.5 / 31}};
    for (const auto &c : cases) {
        workingYear(c.year);
        auto form = card();
        TfrmCardPlans &p = *form->Plans();
        typeMonth(p, c.month, QString::fromLatin1(c.typed));
        EXPECT_EQ(p.sgdDayPlan->LastDataRow(), c.days) << c.year << '/' << c.month;
        for (int day = 1; day <= 31; ++day)
            EXPECT_DOUBLE_EQ(p.Value(c.month, day, 1), day <= c.days ? c.perDay : 0) << c.year << '/' << c.month << '/' << day;
        EXPECT_DOUBLE_EQ(p.sgdMonthPlan->Floats(1, 13), c.total);
    }
    // One day changed: the month becomes the sum of its days, the footer the year's total.
    workingYear(2025);
    auto form = card();
    TfrmCardPlans &p = *form->Plans();
    typeMonth(p, 1, QStringLiteral("3100"));
    typeMonth(p, 3, QStringLiteral("62"));
    typeDay(p, 1, 5, QStringLiteral("250"));
    EXPECT_EQ(p.sgdMonthPlan->DisplayText(1, 1), QStringLiteral("3250.00"));
    EXPECT_DOUBLE_EQ(p.sgdMonthPlan->Floats(1, 13), 3312);
    EXPECT_TRUE(form->IsDirty());
    // No number: said so, nothing else changes.
    typeMonth(p, 2, QStringLiteral("một trăm"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Giá trị nhập phải là kiểu số thực!")});
    EXPECT_DOUBLE_EQ(p.Value(2, 1, 1), 0);
}

TEST_P(PlannedCardTest, ANewCardsPlansCarryItsIDAndASecondSaveWritesNoDuplicate)
{
    auto form = card();
    edit(*form, "edtNAME")->setText(QStringLiteral("Thi công nhà xưởng B"));
    edit(*form, "edtCODE")->setText(QStringLiteral("VV-NEW"));
    qint64 handedBack = 0;
    form->OnAfterRecord = [&](QObject *, const TQorCardDetails &ACard) { handedBack = ACard.ID; };
    TfrmCardPlans &p = *form->Plans();
    typeDay(p, 3, 1, QStringLiteral("40"));
    typeDay(p, 3, 2, QStringLiteral("-5")); // a negative amount is not stored
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const qint64 id = Scalar(QStringLiteral("SELECT ID FROM %1 WHERE CODE='VV-NEW'").arg(QString::fromLatin1(GetParam().Table))).toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(handedBack, id);
    EXPECT_EQ(plans(id), QStringList{QStringLiteral("3/1=40")});

    // The stored card, saved twice with changes between: each save writes only what changed.
    auto stored = card(id);
    TfrmCardPlans &q = *stored->Plans();
    EXPECT_EQ(q.sgdMonthPlan->DisplayText(1, 3), QStringLiteral("40.00"));
    typeDay(q, 3, 1, QStringLiteral("45"));
    typeDay(q, 3, 7, QStringLiteral("7"));
    save(*stored);
    typeDay(q, 3, 8, QStringLiteral("8"));
    save(*stored);
    save(*stored);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(plans(id), (QStringList{QStringLiteral("3/1=45"), QStringLiteral("3/7=7"), QStringLiteral("3/8=8")}));
}

TEST_P(PlannedCardTest, StoredDaysAreUpdatedDeletedOrLeftAsTheyChanged)
{
    const qint64 id = insertCard(QStringLiteral("VV-DIFF"), QStringLiteral("Bảo trì"));
    insertPlan(id, 5, 1, 10);
    insertPlan(id, 5, 2, 20);
    insertPlan(id, 5, 3, 30);
    insertPlan(id, 6, 1, 60);
    const qint64 untouchedRow = Scalar(QStringLiteral("SELECT MAX(ID) FROM %1").arg(QString::fromLatin1(GetParam().PlanTable))).toLongLong();
    auto form = card(id);
    TfrmCardPlans &p = *form->Plans();
    EXPECT_EQ(p.sgdMonthPlan->DisplayText(1, 5), QStringLiteral("60.00")); // 10 + 20 + 30
    EXPECT_EQ(p.sgdMonthPlan->Cells(1, 7), QString()) << "a month without rows shows nothing";
    EXPECT_DOUBLE_EQ(p.sgdMonthPlan->Floats(1, 13), 120); // 60 + 60
    typeDay(p, 5, 1, QStringLiteral("0"));  // deleted
    typeDay(p, 5, 2, QStringLiteral("25")); // updated
    typeDay(p, 5, 3, QStringLiteral("-3")); // negative: the stored day stays
    typeDay(p, 5, 4, QStringLiteral("4"));  // inserted
    // Back to the month: the day set to 0 and the negative day show what the table holds until
    // the save; the typed days show what was typed.
    p.ShowMonth(6);
    p.ShowMonth(5);
    EXPECT_EQ(p.sgdDayPlan->DisplayText(1, 1), QStringLiteral("10.00"));
    EXPECT_EQ(p.sgdDayPlan->DisplayText(1, 2), QStringLiteral("25.00"));
    EXPECT_EQ(p.sgdDayPlan->DisplayText(1, 3), QStringLiteral("30.00"));
    EXPECT_EQ(p.sgdDayPlan->DisplayText(1, 4), QStringLiteral("4.00"));
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(plans(id), (QStringList{QStringLiteral("5/2=25"), QStringLiteral("5/3=30"), QStringLiteral("5/4=4"),
                                      QStringLiteral("6/1=60")}));
    // June was never touched: its row is the one stored before.
    EXPECT_EQ(count(QString::fromLatin1(GetParam().PlanTable), QStringLiteral("ID = %1").arg(untouchedRow)), 1);
}

// New (F3) pressed while a day's amount is still being typed, under ',' for decimals and '.' for
// thousands: the card's New takes the cell as its save does. "1,5,0" is refused with the box's
// reason, nothing is written and the card stays on its record; "2.000,5" is 2,000.5, written
// beside the stored 5/1 = 10 before the new card starts (typed on an unchanged card, the cell was
// once dropped with the record).
TEST_P(PlannedCardTest, NewTakesTheDayStillBeingTypedOrRefusesIt)
{
    const qortest::VietnameseMarks marks(true);
    const qint64 id = insertCard(QStringLiteral("VV-F3"), QStringLiteral("Lắp đặt"));
    insertPlan(id, 5, 1, 10);
    for (const char *typed : {"1,5,0", "2.000,5"}) {
        SCOPED_TRACE(typed);
        const bool number = QByteArray(typed) != "1,5,0";
        auto form = card(id);
        form->resize(900, 600);
        form->show();
        QApplication::setActiveWindow(form.get());
        form->Pages()->setCurrentIndex(1);
        TfrmCardPlans &p = *form->Plans();
        p.sgdMonthPlan->FocusCell(1, 5);
        p.ShowMonth(5);
        p.sgdDayPlan->setFocus(Qt::OtherFocusReason);
        p.sgdDayPlan->EditCell(1, 2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(typed));
        sink.clear();
        QTest::keyClick(editor, Qt::Key_F3);
        QCoreApplication::processEvents();
        if (number) {
            EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
            EXPECT_EQ(plans(id), (QStringList{QStringLiteral("5/1=10"), QStringLiteral("5/2=2000.5")}));
            EXPECT_FALSE(form->IsEdit()) << "a new card follows";
            EXPECT_FALSE(p.sgdDayPlan->EditMode());
        } else {
            EXPECT_EQ(texts(), QStringList{RefusedNumberText(QString::fromLatin1(typed))});
            EXPECT_EQ(plans(id), QStringList{QStringLiteral("5/1=10")});
            EXPECT_TRUE(form->IsEdit()) << "the card stays on its record";
            EXPECT_EQ(edit(*form, "edtNAME")->text(), QStringLiteral("Lắp đặt"));
        }
        form->NotCloseQuery = true;
        form->hide();
    }
}

// Stored 5/3 = 30 and 5/4 = 40. Typed -3 and -4 and saved, nothing is written (a negative amount
// is not stored); without closing the card, 35 and 0 typed and saved: 5/3 is updated to 35 and
// 5/4 deleted, the single row 5/3 = 35 (not 30, 35 and 40 side by side); 12 typed on 5/4 then is
// a row of its own. Opened again, May shows 35 + 12 = 47.00, as its days do.
TEST_P(PlannedCardTest, ASaveThatStoredNothingLeavesTheStoredDaysAsTheyWere)
{
    const qint64 id = insertCard(QStringLiteral("VV-NEG"), QStringLiteral("Sơn sửa"));
    insertPlan(id, 5, 3, 30);
    insertPlan(id, 5, 4, 40);
    auto form = card(id);
    TfrmCardPlans &p = *form->Plans();
    typeDay(p, 5, 3, QStringLiteral("-3"));
    typeDay(p, 5, 4, QStringLiteral("-4"));
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(plans(id), (QStringList{QStringLiteral("5/3=30"), QStringLiteral("5/4=40")})) << "nothing written";
    typeDay(p, 5, 3, QStringLiteral("35"));
    typeDay(p, 5, 4, QStringLiteral("0"));
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(plans(id), QStringList{QStringLiteral("5/3=35")});
    // The day deleted holds nothing: 12 typed on it is a new row.
    typeDay(p, 5, 4, QStringLiteral("12"));
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(plans(id), (QStringList{QStringLiteral("5/3=35"), QStringLiteral("5/4=12")}));
    auto reopened = card(id);
    TfrmCardPlans &q = *reopened->Plans();
    EXPECT_EQ(q.sgdMonthPlan->DisplayText(1, 5), QStringLiteral("47.00"));
    EXPECT_DOUBLE_EQ(q.Value(5, 3, 1), 35);
    EXPECT_DOUBLE_EQ(q.Value(5, 4, 1), 12);
}

TEST_P(PlannedCardTest, ACopyTakesTheStoredPlans)
{
    const qint64 id = insertCard(QStringLiteral("VV-SRC"), QStringLiteral("Lắp đặt"));
    insertPlan(id, 2, 10, 100);
    insertPlan(id, 11, 30, 300);
    auto form = card(id);
    bool useDefault = true;
    form->DoTranCardDetailsCopy(nullptr, useDefault);
    EXPECT_FALSE(useDefault);
    EXPECT_EQ(edit(*form, "edtNAME")->text(), QStringLiteral("Lắp đặt - Copy"));
    edit(*form, "edtCODE")->setText(QStringLiteral("VV-CPY"));
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const qint64 copy = Scalar(QStringLiteral("SELECT ID FROM %1 WHERE CODE='VV-CPY'").arg(QString::fromLatin1(GetParam().Table))).toLongLong();
    ASSERT_GT(copy, id);
    EXPECT_EQ(plans(copy), (QStringList{QStringLiteral("2/10=100"), QStringLiteral("11/30=300")}));
    EXPECT_EQ(plans(id).size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Cards, PlannedCardTest, ::testing::Values(kJob, kDepartment),
                         [](const ::testing::TestParamInfo<TPlannedKind> &AInfo) {
                             return std::string(AInfo.param.Type == ctJob ? "Job" : "Department");
                         });

class DepartmentCardTest : public CatalogFixture
{
};

TEST_F(DepartmentCardTest, NoFieldIsRequiredAndAJobNeedsNameAndCode)
{
    auto department = open<TfrmPlannedCard>("TfrmDepartmentDetails", details(ctDepartment, QStringLiteral("tbldepartment")));
    const int before = count(QStringLiteral("tbldepartment"), QStringLiteral("1"));
    department->SetIsDirty(true);
    // Nothing typed: the save writes the department at once under the next free code, without
    // telling that an empty code is taken.
    save(*department);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("tbldepartment"), QStringLiteral("1")), before + 1);
    const QString given = Scalar(QStringLiteral("SELECT CODE FROM tbldepartment ORDER BY ID DESC LIMIT 1")).toString();
    EXPECT_FALSE(given.isEmpty());
    EXPECT_EQ(count(QStringLiteral("tbldepartment"), QStringLiteral("CODE = '%1'").arg(given)), 1);

    auto job = open<TfrmPlannedCard>("TfrmJobDetails", details(ctJob, QStringLiteral("tbljob")));
    const int jobs = count(QStringLiteral("tbljob"), QStringLiteral("1"));
    job->SetIsDirty(true);
    save(*job);
    EXPECT_FALSE(texts().isEmpty());
    EXPECT_EQ(count(QStringLiteral("tbljob"), QStringLiteral("1")), jobs);
}

TEST_F(DepartmentCardTest, JobCardScreenshot)
{
    SessionInfo[lrPeriodEnd] = QDate(2025, 12, 31);
    const qint64 id = insert(QStringLiteral("INSERT INTO tbljob SET CODE='VV0001', NAME='Thi công hệ thống điện nhà máy Bình Dương'"));
    for (int day = 1; day <= 31; ++day)
        Exec(QStringLiteral("INSERT INTO tbljobplan (JOB_ID, MONTH, DAY, AMOUNT) VALUES (%1, 1, %2, 1250000)").arg(id).arg(day));
    Exec(QStringLiteral("INSERT INTO tbljobplan (JOB_ID, MONTH, DAY, AMOUNT) VALUES (%1, 2, 3, 4500000)").arg(id));
    auto job = open<TfrmPlannedCard>("TfrmJobDetails", details(ctJob, QStringLiteral("tbljob")), id);
    screenshot(*job, QStringLiteral("job-card.png"));
    job->Pages()->setCurrentIndex(1);
    screenshot(*job, QStringLiteral("job-card-plans.png"));
}

} // namespace
} // namespace catalogtest
