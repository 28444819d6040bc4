// The filter list over a live database: F6 and F7 on the checked rows, a list opened with a
// search text, clearing the filter with Alt+C, the bar's settings with the list's, and the
// conditions handed to another list.
#include "ListDatabase.h"

#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSmallChoiceDate.h"
#include "framework/QorCustomCardList.h"
#include "platform/ini/IniFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTest>

using frameworktest::ListDatabase;

namespace {

enum : int { colCODE = 2, colNAME = 3 };

// Opens filter lists over the same table, with the rights check switched off so that no command is
// refused for lack of a right.
class QorCustomCardListTest : public ListDatabase
{
protected:
    std::unique_ptr<TfrmCustomCardList> Open()
    {
        TQorCardDetails cd;
        cd.TABLENAME = QStringLiteral("tbllisttest");
        cd.SQL = ListSql();
        cd.RightDetails.NotCheckRights = true;
        auto list = std::make_unique<TfrmCustomCardList>();
        list->construct(nullptr, cd, &Cnn());
        QApplication::processEvents();
        return list;
    }
    static int Row(const TfrmCoreCardList &l, int dataRow) { return l.grd->FixedRows() + dataRow - 1; }
    // Key events and the focus checks need an active window, so this waits for one. ASSERT_TRUE
    // returns from this function only, and it requires a void return type.
    static void Activate(QWidget &w)
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

TEST_F(QorCustomCardListTest, F6ShowsOnlyTheCheckedRowsAndF7HidesThem)
{
    auto l = Open();
    Activate(*l);
    l->SetShowCheckCol(true);
    for (int r : {2, 5, 7})
        l->grd->SetCheckBoxState(0, l->grd->RealRowIndex(Row(*l, r)), true);
    // The menu items are fetched by position: 3 shows only the checked rows and 4 hides them.
    // Reordering the bar's menu would break this test.
    QAction *show = l->FilterBar->MenuItem(3);
    QAction *hide = l->FilterBar->MenuItem(4);

    QTest::keyClick(l->grd->View(), Qt::Key_F6);
    EXPECT_EQ(l->grd->DataRowCount(), 3);
    // Rows 2, 5 and 7 are left, so the second one displayed is HH05. The boxes belong to the real
    // rows and survive the filter.
    EXPECT_EQ(l->grd->Cells(colCODE, Row(*l, 2)), QStringLiteral("HH05"));
    EXPECT_TRUE(show->isChecked());
    // The same key again lifts the filter, and all twelve rows return.
    QTest::keyClick(l->grd->View(), Qt::Key_F6);
    EXPECT_EQ(l->grd->DataRowCount(), 12);
    EXPECT_FALSE(show->isChecked());

    QTest::keyClick(l->grd->View(), Qt::Key_F6);
    // F7 replaces the F6 filter instead of adding to it: 12 - 3 = 9 rows remain and only one of
    // the two items stays checked.
    QTest::keyClick(l->grd->View(), Qt::Key_F7);
    EXPECT_EQ(l->grd->DataRowCount(), 9);
    EXPECT_TRUE(hide->isChecked());
    EXPECT_FALSE(show->isChecked());
    for (int r = 1; r <= 9; ++r)
        EXPECT_FALSE(l->grd->GetCheckBoxState(0, l->grd->RealRowIndex(Row(*l, r)))) << r;
    // F7 is no quick new here: no card form was asked for.
    EXPECT_EQ(l->CountSaved, 0);
}

TEST_F(QorCustomCardListTest, AListOpenedWithASearchTextSearchesAtOnceAndKeepsTheBarsSettings)
{
    {
        auto l = Open();
        // The search text moves the current row to the match; the filter button has not been
        // clicked yet at this point.
        ASSERT_TRUE(l->Execute(nullptr, fsMDIChild, QStringLiteral("HH07")));
        EXPECT_EQ(l->FilterBar->SearchText(), QStringLiteral("HH07"));
        EXPECT_EQ(l->grd->Cells(colNAME, l->grd->Row()), QStringLiteral("Hàng số 7"));
        // The name column, filtering: kept with the list's own settings.
        l->FilterBar->SearchField()->setCurrentIndex(2);
        l->FilterBar->Filter()->click();
        // Saves explicitly, so the check does not depend on what closing the list writes. The
        // bar's settings go to the same section as the list's, named after the table since no card
        // type was given.
        l->DoSaveInfoToIni();
    }
    TIniFile ini(SettingsFile());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("tbllisttest"), QStringLiteral("SEARCHFIELDINDEX"), -1), 2);
    EXPECT_EQ(ini.ReadString(QStringLiteral("tbllisttest"), QStringLiteral("ACTIVEFILER"), QString()),
              QStringLiteral("1"));

    auto again = Open();
    // The bar's settings are checked after Execute, here called with an empty search text so that
    // no search changes them.
    ASSERT_TRUE(again->Execute(nullptr, fsMDIChild, QString()));
    EXPECT_EQ(again->FilterBar->SearchField()->currentIndex(), 2);
    EXPECT_EQ(again->FilterBar->SearchField()->currentText(), QStringLiteral("2. TÊN"));
}

TEST_F(QorCustomCardListTest, AltCClearsTheFilterReadsTheListAgainAndGoesBackToTheEdit)
{
    auto l = Open();
    Activate(*l);
    l->FilterBar->Filter()->click();
    l->FilterBar->SearchField()->setCurrentIndex(2);
    l->FilterBar->SetSearchText(QStringLiteral("hàng"));
    // Lower case finds the names starting with Hàng: twelve rows less the two pens and the lamp.
    EXPECT_EQ(l->grd->DataRowCount(), 9);
    // Added while the list is open. The count of 13 below is reached only if Alt+C both removes
    // the filter and reads the table again.
    Exec(QStringLiteral("INSERT INTO tbllisttest (ID, CODE, NAME) VALUES (13, 'HH13', 'Thẻ mới')"));
    // The focus is put on the grid first, so finding it in the search edit afterwards shows that
    // Alt+C moved it.
    l->grd->View()->setFocus();
    QTest::keyClick(l->grd->View(), Qt::Key_C, Qt::AltModifier);
    Exec(QStringLiteral("DELETE FROM tbllisttest WHERE ID = 13"));
    EXPECT_EQ(l->FilterBar->SearchText(), QString());
    EXPECT_EQ(l->grd->DataRowCount(), 13);
    EXPECT_EQ(l->grd->Row(), Row(*l, 1));
    EXPECT_EQ(QApplication::focusWidget(), l->FilterBar->SearchEdit());
}

TEST_F(QorCustomCardListTest, TheConditionsGoToAnotherList)
{
    auto from = Open();
    auto to = Open();
    TFilterInfo info;
    info.NAME = QStringLiteral("Sổ chi tiết");
    info.CARDTYPE_ID = 7;
    // rptVar is a std::any, so the type stored here must match the any_cast at the end exactly; a
    // QString literal object is stored, not a char pointer.
    info.rptVar = QStringLiteral("tham số báo cáo");
    from->SetFilterInfo(info);
    TQorSmallChoiceDate *period = from->FilterBar->ChoiceDate();
    period->SetChoiceDateType(cdtQuarter);
    period->SetQuarter(3);
    period->SetYear(2025);
    from->CopyConditionsTo(to.get());
    TQorSmallChoiceDate *copied = to->FilterBar->ChoiceDate();
    EXPECT_EQ(copied->ChoiceDateType(), cdtQuarter);
    EXPECT_EQ(copied->Quarter(), 3);
    EXPECT_EQ(copied->Year(), 2025);
    // Quarter 3 starts in month (3 - 1) * 3 + 1 = 7 and ends with September, so the copied period
    // also yields the right dates.
    EXPECT_EQ(copied->BeginDate(), QDate(2025, 7, 1));
    EXPECT_EQ(copied->EndDate(), QDate(2025, 9, 30));
    EXPECT_EQ(to->FilterInfo().NAME, QStringLiteral("Sổ chi tiết"));
    EXPECT_EQ(to->FilterInfo().CARDTYPE_ID, 7);
    EXPECT_EQ(std::any_cast<QString>(to->FilterInfo().rptVar), QStringLiteral("tham số báo cáo"));
}

} // namespace
