// The core list form over a live database: layout from the card details, formats, totals,
// the check column and its ranges, the choice, refresh and the saved settings.
#include "ListDatabase.h"

#include "framework/QorCardRecord.h"
#include "framework/QorCoreCardList.h"
#include "platform/core/QorError.h"
#include "platform/dac/DataSet.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/MessageSink.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

using frameworktest::ListDatabase;

namespace {

// Display columns of the list's grid over tbllisttest.
enum : int { cID = 1, cCODE, cNAME, cBALANCE, cAMOUNT, cTAX, cQTY, cD, cINACTIVE };

// Opens lists over the test table and translates between data rows, counted from 1 as the tests
// do, and grid rows, which also count the fixed rows on top.
class QorCoreCardListTest : public ListDatabase
{
protected:
    // Fills in the standard query and table name where the caller left them empty, then constructs
    // the list on the fixture's connection. The before callback runs between the constructor and
    // construct, so footer, money columns and flags set there are already in place when the data
    // is loaded. A test that needs an empty SQL cannot use this helper.
    std::unique_ptr<TfrmCoreCardList> Open(TQorCardDetails cd = {}, const std::function<void(TfrmCoreCardList &)> &before = {})
    {
        if (cd.SQL.isEmpty())
            cd.SQL = ListSql();
        if (cd.TABLENAME.isEmpty())
            cd.TABLENAME = QStringLiteral("tbllisttest");
        auto list = std::make_unique<TfrmCoreCardList>();
        if (before)
            before(*list);
        list->construct(nullptr, cd, &Cnn());
        // Lets events queued while the list was being built run before a test looks at the grid.
        QApplication::processEvents();
        return list;
    }
    // With one fixed row, data row 1 is grid row 1; with two it would be grid row 2.
    static int Row(const TfrmCoreCardList &l, int dataRow) { return l.grd->FixedRows() + dataRow - 1; }
    // Walks the rows now displayed and returns the numbers of those whose box in column 0 is
    // checked. Boxes are looked up by the real row index, so a displayed row has to be converted
    // first; under a filter the two can differ.
    static QList<int> CheckedDataRows(const TfrmCoreCardList &l)
    {
        QList<int> rows;
        for (int r = 1; r <= l.grd->DataRowCount(); ++r) {
            if (l.grd->GetCheckBoxState(0, l.grd->RealRowIndex(Row(l, r))))
                rows.append(r);
        }
        return rows;
    }
};

TEST_F(QorCoreCardListTest, LaysOutColumnsFromTheCardDetails)
{
    // A fixed set of columns: only NAME (widened by the width of CODE); CODE and BALANCE leave the grid.
    TQorCardDetails names;
    names.CardColumns = {ccName};
    auto l = Open(names);
    // Column 0 and the nine fields make ten columns; without CODE and BALANCE eight are left, and
    // NAME moves from 3 to 2. That is why it is looked up by field name.
    EXPECT_EQ(l->grd->ColCount(), 8);
    EXPECT_EQ(l->grd->ColOfField(QStringLiteral("CODE")), -1);
    EXPECT_EQ(l->grd->ColOfField(QStringLiteral("BALANCE")), -1);
    const int name = l->grd->ColOfField(QStringLiteral("NAME"));
    EXPECT_EQ(name, 2);
    EXPECT_EQ(l->ColWidths[size_t(name)], 380 + 100);
    EXPECT_EQ(l->ColCaptions[size_t(name)], QStringLiteral("TÊN"));
    // Column 0 belongs to no field and is skipped. The other fields stay in the grid with width 0,
    // unlike CODE and BALANCE, which are removed from it.
    for (int c = 1; c < l->grd->ColCount(); ++c) {
        if (c != name)
            EXPECT_EQ(l->ColWidths[size_t(c)], 0) << c;
    }

    // Columns by index: 2 and 3 listed, 3 hidden anyway; the key column never shows.
    TQorCardDetails listed;
    listed.ListViewColIndexes = QStringLiteral("2,3");
    listed.ListHiddenColIndexes = QStringLiteral("3");
    // A key field name of blanks counts as not given, and the list falls back to ID.
    listed.LINK_FIELD_ID = QStringLiteral("  ");
    auto m = Open(listed);
    EXPECT_EQ(m->GetKeyFieldName(), QStringLiteral("ID"));
    EXPECT_EQ(m->ColWidths[cCODE], 100);
    EXPECT_EQ(m->grd->ColWidth(cCODE), 100);
    for (int c : {int(cID), int(cNAME), int(cBALANCE), int(cAMOUNT), int(cD), int(cINACTIVE)})
        EXPECT_EQ(m->grd->ColWidth(c), 0) << c;
}

TEST_F(QorCoreCardListTest, FlagsAreCheckBoxesAmountsRightDatesCentred)
{
    auto l = Open();
    EXPECT_TRUE(l->grd->IsCheckBoxColumn(cINACTIVE));
    EXPECT_FALSE(l->grd->IsCheckBoxColumn(cQTY));
    EXPECT_EQ(l->ColAlignments[cBALANCE], Qt::AlignRight);
    EXPECT_EQ(l->ColAlignments[cTAX], Qt::AlignRight);
    EXPECT_EQ(l->ColAlignments[cD], Qt::AlignHCenter);
    EXPECT_EQ(l->ColAlignments[cINACTIVE], Qt::AlignHCenter);
    // The model does not count the fixed row, so model row 1 is data row 2, while column numbers
    // are the same as in the grid.
    const QModelIndex inactive = l->grd->View()->model()->index(1, cINACTIVE);   // ID 2: INACTIVE 1
    EXPECT_EQ(inactive.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(l->grd->Cells(cNAME, 0), QStringLiteral("TÊN"));
    EXPECT_EQ(l->grd->Cells(cNAME, Row(*l, 2)), QStringLiteral("Bút chì \"2B\""));
    EXPECT_EQ(l->grd->Cells(cBALANCE, Row(*l, 1)), QStringLiteral("1,000.50"));
    // A zero amount is displayed as a dash, not as 0.00.
    EXPECT_EQ(l->grd->Cells(cAMOUNT, Row(*l, 3)), QStringLiteral(" - "));
    EXPECT_EQ(l->grd->Cells(cQTY, Row(*l, 1)), QStringLiteral("3"));
    EXPECT_EQ(l->lblCount->text(), QStringLiteral("Thứ tự: 1/12"));

    TQorCardDetails service;
    service.CardType = ctService;
    service.SQL = ListSql();
    auto s = Open(service);
    // For this card type column 5, the AMOUNT column, is aligned to the left although it holds
    // numbers.
    EXPECT_EQ(s->ColAlignments[5], Qt::AlignLeft);
}

TEST_F(QorCoreCardListTest, AFailedQueryIsShownAndTheListIsNotShown)
{
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scope(sink);
    TQorCardDetails bad;
    bad.SQL = QStringLiteral("SELECT * FROM tblnosuchtable");
    auto l = Open(bad);
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_TRUE(sink.last().text.contains(QStringLiteral("tblnosuchtable"))) << sink.last().text.toStdString();
    EXPECT_EQ(sink.last().flags & 0xF0u, 16u);
    // The failure does not leave construct as an exception. It is remembered in IsError, and
    // Execute then answers false without showing the window.
    EXPECT_TRUE(l->IsError);
    EXPECT_FALSE(l->Execute(nullptr, QString()));
    EXPECT_FALSE(l->isVisible());
}

TEST_F(QorCoreCardListTest, AnEmptySqlOpensNothing)
{
    TQorCardDetails none;
    none.TABLENAME = QStringLiteral("tbllisttest");
    // Built by hand because Open would replace the empty SQL with the standard query.
    auto n = std::make_unique<TfrmCoreCardList>();
    n->construct(nullptr, none, &Cnn());
    EXPECT_EQ(n->grd->DataRowCount(), 0);
    // With no rows there is nothing to choose, so the record button is disabled.
    EXPECT_FALSE(n->QorCardRecord1->RecordButton()->isEnabled());
}

// Totals of the money columns over the rows that pass the filter, written into the footer.
TEST_F(QorCoreCardListTest, FooterTotalsFollowTheFilter)
{
    struct Case
    {
        int col;
        const char *condition;
        double balance, amount, tax;
    };
    // Rows 4 to 12 hold 100, 10 and 1 times their ID in BALANCE, AMOUNT and TAX. The condition >4
    // therefore takes rows 5 to 12, whose IDs add up to 68, and row 2 with 2000 and 15000.5: 2000
    // + 6800 = 8800 for BALANCE and 15000.5 + 680 = 15680.5 for AMOUNT. A column of -1 means no
    // condition.
    const Case cases[] = {
        {-1, "", 9700.5, 35720.5, -68.25},                  // every row
        {cNAME, "Bút*", 3000.5, 35000.5, -150.25},          // rows 1, 2
        {cQTY, ">4", 2000 + 100 * (5 + 6 + 7 + 8 + 9 + 10 + 11 + 12), 15000.5 + 10 * 68, 68},
        {cQTY, "<2 | >11", -500 + 1200, 0 + 120, 10 + 12},  // rows 3, 12
        {cNAME, "*không có*", 0, 0, 0},
    };
    auto l = Open({}, [](TfrmCoreCardList &f) {
        f.grd->SetFloatingFooterVisible(true);
        TCols money;
        money.set(cBALANCE).set(cAMOUNT).set(cTAX);
        f.SetCurrCols(money);
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.condition);
        // Conditions add up from one case to the next unless they are cleared, and the filter is
        // switched on again before the new one is added.
        l->grd->ClearFilterConditions();
        l->grd->SetFilterActive(true);
        if (c.col > 0)
            l->grd->AddFilterCondition(c.col, QString::fromUtf8(c.condition));
        // The floating footer is the last row of the grid, so its index follows the number of rows
        // the filter leaves.
        const int footer = l->grd->RowCount() - 1;
        EXPECT_DOUBLE_EQ(l->grd->Floats(cBALANCE, footer), c.balance);
        EXPECT_DOUBLE_EQ(l->grd->Floats(cAMOUNT, footer), c.amount);
        EXPECT_DOUBLE_EQ(l->grd->Floats(cTAX, footer), c.tax);
        // QTY is numeric but was not named as a money column, so it gets no total.
        EXPECT_EQ(l->grd->FooterText(cQTY), QString());
    }
    // The last case left totals of zero. Clearing the conditions alone must bring back the sums
    // over all the rows, now read as formatted text.
    l->grd->ClearFilterConditions();
    EXPECT_EQ(l->grd->FooterText(cBALANCE), QStringLiteral("9,700.50"));
    EXPECT_EQ(l->grd->FooterText(cTAX), QStringLiteral("-68.25"));

    // Without automatic totals nothing is written.
    auto quiet = Open({}, [](TfrmCoreCardList &f) {
        f.grd->SetFloatingFooterVisible(true);
        f.AutoCalculate = false;
        TCols money;
        money.set(cBALANCE);
        f.SetCurrCols(money);
    });
    EXPECT_EQ(quiet->grd->FooterText(cBALANCE), QString());
}

TEST_F(QorCoreCardListTest, NegativeAmountsAreRed)
{
    auto l = Open({}, [](TfrmCoreCardList &f) {
        TCols money;
        money.set(cBALANCE);
        f.SetCurrCols(money);
    });
    // Returns the text colour the model gives for a cell. Where the model sets none, the result is
    // an invalid QColor, which is how the cells that are not red are recognised. Data rows count
    // from 1 and model rows from 0.
    auto fontOf = [&](int col, int dataRow) {
        return l->grd->View()->model()->index(dataRow - 1, col).data(Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_EQ(fontOf(cBALANCE, 3), QColor(Qt::red));   // a money column: -500
    EXPECT_EQ(fontOf(cTAX, 1), QColor(Qt::red));       // a float column outside the money ones: -150.25
    EXPECT_FALSE(fontOf(cBALANCE, 1).isValid());
    EXPECT_FALSE(fontOf(cQTY, 1).isValid());
}

TEST_F(QorCoreCardListTest, CheckRangesCheckTheRowsTyped)
{
    struct Case
    {
        const char *text;
        QList<int> rows;
    };
    // An open end runs to the last row, and ends outside the list are cut to it: 11-20 gives 11
    // and 12, and 0-2 gives 1 and 2. A reversed range is not swapped; 5-3 checks only its first
    // number. Blank text checks nothing.
    const Case cases[] = {
        {"3-5, 10", {3, 4, 5, 10}}, {"7-", {7, 8, 9, 10, 11, 12}}, {"1;2", {1, 2}},
        {"*", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, {"5", {5}}, {"5-3", {5}}, {"11-20", {11, 12}},
        {"0-2", {1, 2}}, {"  ", {}},
    };
    auto l = Open();
    l->SetShowCheckCol(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Unchecks every row, as -1 sets no starting row. Without it the boxes of the previous
        // case would be counted in the next.
        l->DoCheckAll(0, 0, -1);
        const int handled = l->CheckRanges(QString::fromUtf8(c.text));
        EXPECT_EQ(CheckedDataRows(*l), c.rows);
        EXPECT_EQ(handled, c.rows.size());
    }
    // Text that cannot be read throws and is not remembered. Blank text is not remembered either,
    // so the previous selection is still 0-2, the last case that named rows.
    EXPECT_THROW(l->CheckRanges(QStringLiteral("2-x")), qor::Error);
    EXPECT_EQ(l->PrevSelectionText(), QStringLiteral("0-2"));

    // Without the check column the ranges are selected.
    auto s = Open();
    // The result counts rows, not ranges: 2-3 and 6 make three.
    EXPECT_EQ(s->CheckRanges(QStringLiteral("2-3,6")), 3);
    EXPECT_EQ(s->grd->SelectedRowCount(), 3);
    EXPECT_TRUE(s->grd->RowSelect(Row(*s, 6)));
}

TEST_F(QorCoreCardListTest, TheTopLeftCellFlipsEveryRowToTheOppositeOfTheFirst)
{
    auto l = Open();
    l->SetShowCheckCol(true);
    // Rows 1 and 4 start checked. The click looks at row 1 alone, finds it checked and unchecks
    // every row; the second click finds it unchecked and checks all twelve.
    l->grd->SetCheckBoxState(0, l->grd->RealRowIndex(Row(*l, 1)), true);
    l->grd->SetCheckBoxState(0, l->grd->RealRowIndex(Row(*l, 4)), true);
    l->grdFixedCellClick(0, 0);
    EXPECT_EQ(CheckedDataRows(*l), QList<int>{});
    EXPECT_EQ(l->grd->SelectedRowCount(), 0);
    l->grdFixedCellClick(0, 0);
    EXPECT_EQ(CheckedDataRows(*l).size(), 12);
    // The selection follows the boxes, the last row's too; from a row on, only the rows below.
    EXPECT_EQ(l->grd->SelectedRowCount(), 12);
    EXPECT_TRUE(l->grd->RowSelect(Row(*l, 12)));
    // Unchecks from data row 9 to the end, leaving rows 1 to 8 both checked and selected.
    l->DoCheckAll(0, 0, Row(*l, 9));
    EXPECT_EQ(CheckedDataRows(*l), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(l->grd->SelectedRowCount(), 8);
    EXPECT_TRUE(l->grd->RowSelect(Row(*l, 8)));
    EXPECT_FALSE(l->grd->RowSelect(Row(*l, 9)));
    // Hiding the check column also drops the boxes, so row 1 no longer reads as checked.
    l->SetShowCheckCol(false);
    EXPECT_FALSE(l->grd->GetCheckBoxState(0, l->grd->RealRowIndex(Row(*l, 1))));
}

TEST_F(QorCoreCardListTest, ChoosingThreeCheckedRowsReturnsTheirLists)
{
    auto l = Open();
    l->SetShowCheckCol(true);
    for (int r : {2, 5, 7})
        l->grd->SetCheckBoxState(0, l->grd->RealRowIndex(Row(*l, r)), true);
    // The current row is one of the checked rows but not the first, so the checks below can tell
    // which fields come from which row.
    l->grd->SetRow(Row(*l, 5));
    l->UpdateCardDetailsInfo();
    const TQorCardDetails &cd = l->CardDetails();
    EXPECT_EQ(cd.ListIDs, QStringLiteral("2,5,7"));
    EXPECT_EQ(cd.ListCODEs, QStringLiteral("HH02,HH05,HH07"));
    EXPECT_EQ(cd.ListNames, QStringLiteral("Bút chì \"2B\",Hàng số 5,Hàng số 7"));
    EXPECT_TRUE(cd.HasList);
    EXPECT_EQ(cd.CountChecked, 3);
    EXPECT_FALSE(cd.IsCheckAll);
    EXPECT_EQ(cd.ID, 2);                                  // the first row taken
    EXPECT_EQ(cd.NAME, QStringLiteral("Hàng số 5"));      // the current row
    EXPECT_EQ(cd.CODE, QStringLiteral("HH05"));

    // One row without the check column: the current one.
    auto one = Open();
    one->grd->SetRow(Row(*one, 3));
    one->UpdateCardDetailsInfo();
    EXPECT_EQ(one->CardDetails().ID, 3);
    EXPECT_EQ(one->CardDetails().ListIDs, QStringLiteral("3"));
    EXPECT_EQ(one->CardDetails().TextDisplay, QStringLiteral("Đèn bàn"));
    EXPECT_EQ(one->CardDetails().CountChecked, 1);
    // A single row still fills ListIDs, but HasList is set only when several rows were taken.
    EXPECT_FALSE(one->CardDetails().HasList);
}

TEST_F(QorCoreCardListTest, RefreshGoesBackToTheRowOrToTheNewLastRow)
{
    auto l = Open();
    l->grd->SetRow(Row(*l, 4));
    // With false the refresh returns to the row that was current; with true, as below, it goes to
    // the last row of the data just read.
    l->DoCustomRefresh(nullptr, false);
    EXPECT_EQ(l->grd->Row(), Row(*l, 4));
    Exec(QStringLiteral("INSERT INTO tbllisttest (ID, CODE, NAME) VALUES (13, 'HH13', 'Thẻ mới')"));
    l->DoCustomRefresh(nullptr, true);
    // The row is deleted again before the checks, so a failure cannot leave it behind for other
    // tests. The list keeps the thirteen rows it has already read.
    Exec(QStringLiteral("DELETE FROM tbllisttest WHERE ID = 13"));
    EXPECT_EQ(l->grd->DataRowCount(), 13);
    EXPECT_EQ(l->grd->Row(), Row(*l, 13));
    EXPECT_EQ(l->grd->Cells(cNAME, l->grd->Row()), QStringLiteral("Thẻ mới"));

    // An empty list is rebuilt whole.
    TQorCardDetails later;
    later.SQL = QStringLiteral("SELECT * FROM tbllisttest WHERE ID > 100 ORDER BY ID");
    auto e = Open(later);
    EXPECT_EQ(e->grd->DataRowCount(), 0);
    Exec(QStringLiteral("INSERT INTO tbllisttest (ID, CODE, NAME) VALUES (101, 'HH101', 'Về sau')"));
    e->DoCustomRefresh(nullptr, false);
    Exec(QStringLiteral("DELETE FROM tbllisttest WHERE ID = 101"));
    EXPECT_EQ(e->grd->DataRowCount(), 1);
    EXPECT_TRUE(e->QorCardRecord1->RecordButton()->isEnabled());
}

TEST_F(QorCoreCardListTest, TheRangesTypedAreKeptInTheListsSection)
{
    TQorCardDetails goods;
    goods.CardType = ctInventory;
    goods.SQL = ListSql();
    {
        auto l = Open(goods);
        // The section is named after the card type here, not after the table.
        EXPECT_EQ(l->Section, QStringLiteral("ctInventory"));
        l->SetShowCheckCol(true);
        l->CheckRanges(QStringLiteral("2-4;9"));
    }
    // The text is stored in a normal form, with the semicolon turned into a comma, and the next
    // list reads it back the same way.
    EXPECT_EQ(TIniFile(SettingsFile()).ReadString(QStringLiteral("ctInventory"), QStringLiteral("SELECTIONRANGES"), {}),
              QStringLiteral("2-4,9"));
    auto again = Open(goods);
    EXPECT_EQ(again->PrevSelectionText(), QStringLiteral("2-4,9"));
}

} // namespace
