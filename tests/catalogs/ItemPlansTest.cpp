// The plans of a goods item: the days of a month, spreading a month's value over its days, and
// saving only what changed (inserted, updated, deleted) for the item, year and employee.
#include "CatalogFixture.h"
#include "catalogs/QorInventDetails.h"
#include "catalogs/QorItemPlans.h"
#include "controls/QorEdit.h"
#include "controls/QorStringGrid.h"

#include "platform/grid/StringGridFrozen.h"
#include "support/VietnameseMarks.h"
#include "util/QorFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace catalogtest {
namespace {

TEST(ItemPlanDays, DaysOfEachMonth)
{
    struct
    {
        int month, year, days;
    } cases[] = {{2, 2000, 29}, {2, 2024, 29}, {2, 2100, 28}, {2, 2025, 28}, {4, 2025, 30}, {11, 2025, 30},
                 {1, 2025, 31}, {12, 2025, 31}, {0, 2025, 0},   {13, 2025, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(TfrmItemPlans::GetDayNumber(c.month, c.year), c.days) << c.month << '/' << c.year;
}

class ItemPlansTest : public CatalogFixture
{
public:
    static void SetUpTestSuite()
    {
        CatalogFixture::SetUpTestSuite();
        Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME) VALUES (1, 'H1', 'Hàng 1'), (2, 'H2', 'Hàng 2')"));
        Exec(QStringLiteral("INSERT INTO tblemployee (ID, CODE, NAME, COMPANY_ID) VALUES (1, 'NV1', 'Trần Thị Bình', 1)"));
    }

protected:
    // The plan form of a stored item, as the goods card embeds it.
    std::unique_ptr<TfrmItemPlans> plans(qint64 AItem, int AYear, qint64 AEmployee = 0)
    {
        auto form = std::make_unique<TfrmItemPlans>(nullptr);
        form->construct(nullptr, details(ctInventory), &cnn());
        form->SetCardID(AItem);
        form->SetIsEdit(true);
        form->edtYear->setText(QString::number(AYear));
        if (AEmployee > 0) {
            form->ebtEMPLOYEE_ID->SQLLookup()->SetConnection(&cnn());
            form->ebtEMPLOYEE_ID->SQLLookup()->SetCardType(ctEmployee);
            form->ebtEMPLOYEE_ID->SQLLookup()->SetID(AEmployee);
        }
        form->DoLoadData();
        return form;
    }
    static void typeDay(TfrmItemPlans &AForm, int AMonth, int ADay, int ACol, const char *AText)
    {
        AForm.sgdMonthPlan->FocusCell(1, AMonth);
        AForm.ShowMonth(AMonth);
        AForm.sgdDayPlan->SetCells(ACol, ADay, QString::fromLatin1(AText));
        AForm.DayCellDone(ACol, ADay);
    }
    // "day|employee|qty in|amount in|qty out|amount out" of the item's rows by day and ID.
    static QStringList rows(qint64 AItem)
    {
        QStringList out;
        auto r = ExecuteOrRaise(cnn(), QStringLiteral("SELECT CONCAT_WS('|', DATE_FORMAT(POSTEDDATE, '%Y-%m-%d %H:%i'), "
                                                      "IFNULL(EMPLOYEE_ID, 'none'), QTY_INPUT, AMOUNT_INPUT, QTY_OUTPUT, "
                                                      "AMOUNT_OUTPUT) AS R FROM tblitemplan WHERE ITEM_ID = %1 "
                                                      "ORDER BY POSTEDDATE, ID")
                                           .arg(AItem));
        for (r->First(); !r->Eof(); r->Next())
            out << r->FieldByName(QStringLiteral("R")).AsString();
        return out;
    }
};

TEST_F(ItemPlansTest, AMonthValueIsSpreadOverItsDays)
{
    auto form = plans(1, 2025);
    form->sgdMonthPlan->SetCells(1, 3, QStringLiteral("310"));
    form->MonthCellDone(1, 3);
    for (int day : {1, 17, 31})
        EXPECT_DOUBLE_EQ(form->Value(3, day, 1), 10) << day;
    EXPECT_EQ(form->sgdMonthPlan->DisplayText(1, 3), QStringLiteral("310.00"));
    EXPECT_DOUBLE_EQ(form->sgdMonthPlan->Floats(1, 13), 310);
    EXPECT_TRUE(form->cmdSavePlan->isEnabled());
    // A day typed: the month becomes the sum of its days.
    typeDay(*form, 3, 2, 1, "25");
    EXPECT_EQ(form->sgdMonthPlan->DisplayText(1, 3), QStringLiteral("325.00"));
    // No number: said so, nothing changes.
    form->sgdMonthPlan->SetCells(2, 3, QStringLiteral("mười"));
    form->MonthCellDone(2, 3);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Giá trị nhập phải là kiểu số.")});
    EXPECT_DOUBLE_EQ(form->Value(3, 1, 2), 0);
}

// On a short window the months scroll and the year's total stays on the bottom edge of the grid,
// under whatever months show.
TEST_F(ItemPlansTest, TheYearsTotalStaysUnderTheMonthsWhileTheyScroll)
{
    auto form = plans(1, 2025);
    for (int month = 1; month <= 12; ++month) {
        form->sgdMonthPlan->SetCells(1, month, QString::number(month * 31));
        form->MonthCellDone(1, month);
    }
    form->resize(640, 250);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    TQorStringGrid &months = *form->sgdMonthPlan;
    ASSERT_GT(months.verticalScrollBar()->maximum(), 0) << "the months must scroll for this test";
    months.verticalScrollBar()->setValue(months.verticalScrollBar()->maximum() / 2);
    QCoreApplication::processEvents();
    auto *total = months.FrozenFootersView();
    ASSERT_TRUE(total->isVisible());
    EXPECT_EQ(total->geometry().bottom(), months.viewport()->geometry().bottom());
    EXPECT_EQ(total->model()->index(months.RowCount() - months.FixedRows() - 1, 0).data().toString(), QStringLiteral("Tổng:"));
    EXPECT_DOUBLE_EQ(months.Floats(1, 13), 31 * 78);
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    QDir().mkpath(folder.path());
    EXPECT_TRUE(form->grab().save(folder.filePath(QStringLiteral("item-plans-months-scrolled.png"))));
}

TEST_F(ItemPlansTest, OnlyTheDaysThatChangedAreWritten)
{
    Exec(QStringLiteral("INSERT INTO tblitemplan (ITEM_ID, POSTEDDATE, EMPLOYEE_ID, QTY_INPUT, AMOUNT_INPUT, QTY_OUTPUT, "
                        "AMOUNT_OUTPUT) VALUES (2, '2025-05-02', NULL, 4, 400, 0, 0), (2, '2025-05-03', NULL, 5, 500, 0, 0), "
                        "(2, '2025-05-03', 1, 7, 700, 0, 0), (2, '2024-05-03', NULL, 9, 900, 0, 0)"));
    const int firstID = Scalar(QStringLiteral("SELECT MIN(ID) FROM tblitemplan WHERE ITEM_ID = 2")).toInt();
    auto form = plans(2, 2025);
    EXPECT_EQ(form->sgdMonthPlan->DisplayText(1, 5), QStringLiteral("9.00"));
    typeDay(*form, 5, 2, 1, "0");
    typeDay(*form, 5, 2, 2, "0");   // 2 May emptied: deleted
    typeDay(*form, 5, 3, 3, "1.5"); // 3 May changed: updated
    typeDay(*form, 5, 4, 1, "8");   // 4 May new: inserted
    ASSERT_TRUE(form->SavePlans());
    EXPECT_FALSE(form->cmdSavePlan->isEnabled());
    EXPECT_EQ(rows(2), (QStringList{QStringLiteral("2024-05-03 00:00|none|9.000000000|900.000000000|0.000000000|0.000000000"),
                                    QStringLiteral("2025-05-03 00:00|none|5.000000000|500.000000000|1.500000000|0.000000000"),
                                    QStringLiteral("2025-05-03 00:00|1|7.000000000|700.000000000|0.000000000|0.000000000"),
                                    QStringLiteral("2025-05-04 00:00|none|8.000000000|0.000000000|0.000000000|0.000000000")}));
    EXPECT_EQ(count(QStringLiteral("tblitemplan"), QStringLiteral("ID = %1").arg(firstID)), 0);

    // Saved again after a change of the new day: updated, not inserted a second time.
    typeDay(*form, 5, 4, 1, "9");
    ASSERT_TRUE(form->SavePlans());
    EXPECT_EQ(rows(2).size(), 4);
    EXPECT_EQ(rows(2).last(), QStringLiteral("2025-05-04 00:00|none|9.000000000|0.000000000|0.000000000|0.000000000"));

    // The employee's own plans are apart from those without one.
    auto employee = plans(2, 2025, 1);
    EXPECT_EQ(employee->sgdMonthPlan->DisplayText(1, 5), QStringLiteral("7.00"));
    typeDay(*employee, 5, 3, 1, "0");
    typeDay(*employee, 5, 3, 2, "0");
    ASSERT_TRUE(employee->SavePlans());
    EXPECT_EQ(rows(2).size(), 3);
    EXPECT_EQ(count(QStringLiteral("tblitemplan"), QStringLiteral("EMPLOYEE_ID = 1")), 0);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
}

// A day's value typed into its cell under ',' for decimals and '.' for thousands is read as a
// number box reads it: "1,5,0" and "12.34" are refused with the box's reason and the day keeps
// nothing (before, "1,5,0" was read as 150); "1.500,5" is 1,500.5, the month's sum with it.
TEST_F(ItemPlansTest, ADayTypedWithTheUsersMarksIsReadAsANumberBoxReadsIt)
{
    const qortest::VietnameseMarks marks(true);
    auto form = plans(1, 2025);
    form->resize(900, 600);
    form->show();
    QApplication::setActiveWindow(form.get());
    form->sgdMonthPlan->FocusCell(1, 3);
    form->ShowMonth(3);
    TQorStringGrid &days = *form->sgdDayPlan;
    const auto type = [&](const char *AText) {
        days.setFocus(Qt::OtherFocusReason);
        days.EditCell(1, 2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(AText));
        QTest::keyClick(editor, Qt::Key_Tab);
    };
    for (const char *typed : {"1,5,0", "12.34"}) {
        SCOPED_TRACE(typed);
        sink.clear();
        type(typed);
        EXPECT_EQ(texts(), QStringList{RefusedNumberText(QString::fromLatin1(typed))});
        EXPECT_DOUBLE_EQ(form->Value(3, 2, 1), 0);
        days.HideInplaceEdit();
    }
    sink.clear();
    type("1.500,5");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(form->Value(3, 2, 1), 1500.5);
    // The month's sum is shown with the user's decimal mark: 1,500.5 with two decimals.
    EXPECT_EQ(form->sgdMonthPlan->DisplayText(1, 3), QStringLiteral("1500,50"));
    EXPECT_DOUBLE_EQ(form->sgdMonthPlan->Floats(1, 13), 1500.5); // the year's total
    form->hide();
}

TEST_F(ItemPlansTest, TheOwnButtonWaitsForTheItemAndAYearIsNeeded)
{
    auto form = plans(1, 2025);
    form->SetIsEdit(false);
    form->sgdMonthPlan->SetCells(1, 1, QStringLiteral("31"));
    form->MonthCellDone(1, 1);
    EXPECT_FALSE(form->SavePlans());
    EXPECT_EQ(count(QStringLiteral("tblitemplan"), QStringLiteral("ITEM_ID = 1 OR ITEM_ID IS NULL")), 0);
    sink.clear();
    form->SetIsEdit(true);
    form->edtYear->setText(QStringLiteral("0"));
    EXPECT_FALSE(form->DoRecordData());
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Bạn phải nhập thông tin năm kế hoạch.")});
}

} // namespace
} // namespace catalogtest
