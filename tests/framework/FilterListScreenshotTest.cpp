// A list with its commands, a filter list filtering by name with its period chooser, the filter
// bar alone and the full-size period chooser, drawn offscreen into the build folder
// (screenshots/list-commands.png, filter-list.png, filter-bar.png) to be looked
// at.
#include "ListDatabase.h"

#include "controls/QorChoiceDate.h"
#include "controls/QorComboBox.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSmallChoiceDate.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCustomCardList.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>

using frameworktest::ListDatabase;

namespace {

class FilterListScreenshotTest : public ListDatabase
{
protected:
    // The folder sits beside the test program. mkpath() also succeeds when the folder is already
    // there, so the tests can call this in whatever order they run.
    static QString Shot(const QString &AName)
    {
        const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
        QDir().mkpath(folder.path());
        return folder.filePath(AName);
    }
    // Columns come in the order of the SELECT, and NotCheckRights is set because these tests sign
    // nobody in.
    static TQorCardDetails Goods()
    {
        TQorCardDetails cd;
        cd.TABLENAME = QStringLiteral("tbllisttest");
        cd.CardListCaption = QStringLiteral("DANH MỤC HÀNG HÓA");
        cd.SQL = QStringLiteral("SELECT ID, CODE, NAME, BALANCE, QTY, D FROM tbllisttest ORDER BY ID");
        cd.RightDetails.NotCheckRights = true;
        return cd;
    }
};

TEST_F(FilterListScreenshotTest, ListWithItsCommands)
{
    TfrmCoreCardList list;
    list.construct(nullptr, Goods(), &Cnn());
    list.resize(900, 400);
    // As a tab: Delete and Refresh show, the Select button goes.
    ASSERT_TRUE(list.Execute(nullptr, fsMDIChild, QString()));
    // Counted from the fixed rows, so that the heading isn't the row selected.
    list.grd->SetRow(list.grd->FixedRows() + 2);
    QApplication::processEvents();
    EXPECT_TRUE(list.grab().save(Shot(QStringLiteral("list-commands.png"))));
}

TEST_F(FilterListScreenshotTest, FilterListFilteringByName)
{
    TfrmCustomCardList list;
    list.construct(nullptr, Goods(), &Cnn());
    list.resize(900, 400);
    list.show();
    QApplication::processEvents();
    list.FilterBar->SetShowChoiceDate(true);
    // The first quarter of 2026 holds all twelve rows, from 5 January to 13 March, so the count
    // below tells of the name filter alone.
    list.FilterBar->ChoiceDate()->SetChoiceDateType(cdtQuarter);
    list.FilterBar->ChoiceDate()->SetQuarter(1);
    list.FilterBar->ChoiceDate()->SetYear(2026);
    list.FilterBar->Filter()->click();
    list.FilterBar->SearchField()->setCurrentIndex(2);
    list.FilterBar->SetSearchText(QStringLiteral("hàng"));
    QApplication::processEvents();
    // Rows 4 to 12 are named "Hàng số 4" to "Hàng số 12", which makes 9; the first three have
    // other names. The search text is in lower case, so this also needs a match that ignores case.
    EXPECT_EQ(list.grd->DataRowCount(), 9);
    EXPECT_TRUE(list.grab().save(Shot(QStringLiteral("filter-list.png"))));
}

TEST_F(FilterListScreenshotTest, FilterBarAndPeriodChoosers)
{
    QWidget host;
    host.resize(800, 160);
    // The bar and the chooser are children of host, which deletes them when it leaves scope.
    auto *bar = new TQorFilterBar(&host);
    bar->setGeometry(0, 0, 800, 41);
    bar->SetShowChoiceDate(true);
    auto *full = new TQorChoiceDate(&host);
    full->move(8, 50);
    // February 2024 falls in a leap year, so the month ends on the 29th.
    full->SetChoiceDateType(cdtMonth);
    full->SetMonth(2);
    full->SetYear(2024);
    host.show();
    QApplication::processEvents();
    EXPECT_TRUE(host.grab().save(Shot(QStringLiteral("filter-bar.png"))));
}

} // namespace
