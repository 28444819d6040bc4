// The program's data grid over an in-memory data set: number texts, the dash for zero amounts,
// grouped columns, ordered drop-downs, ORDER BY texts, sorting in Vietnamese order, filters and
// the walk over checked rows.
#include "ListScreenshot.h"

#include "controls/QorDBGrid2.h"

#include "platform/core/QorError.h"
#include "platform/dac/DataSet.h"
#include "support/VietnameseMarks.h"
#include "util/QorFormat.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QHeaderView>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

dac::FieldDef field(const char *name, dac::FieldType type)
{
    dac::FieldDef f;
    f.name = f.origName = QString::fromLatin1(name);
    f.type = type;
    return f;
}

// ID, NAME, AMOUNT (double), QTY (integer), PRICE (decimal text), D (date)
std::unique_ptr<dac::DataSet> goods()
{
    auto ds = std::make_unique<dac::DataSet>();
    ds->AddField(field("ID", dac::FieldType::Integer));
    ds->AddField(field("NAME", dac::FieldType::String));
    ds->AddField(field("AMOUNT", dac::FieldType::Float));
    ds->AddField(field("QTY", dac::FieldType::Integer));
    ds->AddField(field("PRICE", dac::FieldType::Decimal));
    ds->AddField(field("D", dac::FieldType::Date));
    auto row = [&](int id, const char *name, double amount, int qty, const char *price, QDate d) {
        ds->AppendRow({qlonglong(id), QString::fromUtf8(name), amount, qlonglong(qty), QString::fromLatin1(price), d});
    };
    row(1, "Đèn bàn", 0.0, 0, "0.0000", QDate(2026, 3, 1));
    row(2, "Dao rọc giấy", 0.5, 100, "12.5000", QDate(2025, 12, 31));
    row(3, "Ê ke nhựa", 1234.5, 2, "1500.5000", QDate(2026, 1, 15));
    row(4, "Bút bi xanh", -12.3, 10, "3.0000", QDate(2026, 2, 1));
    row(5, "bàn phím", 7.0, 10, "0.0000", QDate(2026, 1, 15));
    ds->SetActive(true);
    return ds;
}

class QorDBGrid2Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = FormatSettings();
        ds = goods();
        grid.SetDataSet(ds.get());
        grid.Loaded();
    }
    void TearDown() override { FormatSettings() = saved; }

    int row(int dataRow) const { return grid.FixedRows() + dataRow - 1; }
    QStringList column(int col) const
    {
        QStringList texts;
        for (int r = grid.FixedRows(); r < grid.FixedRows() + grid.DataRowCount(); ++r)
            texts.append(grid.Cells(col, r));
        return texts;
    }

    TQorFormatSettings saved;
    std::unique_ptr<dac::DataSet> ds;
    TQorDBGrid2 grid;
};

TEST_F(QorDBGrid2Test, NumberCellsShowTheMoneyFormatAndADashForZero)
{
    const int amount = 3, qty = 4, price = 5;
    EXPECT_EQ(grid.Cells(amount, row(1)), QStringLiteral(" - "));
    EXPECT_EQ(grid.Cells(amount, row(2)), QStringLiteral("0.50"));
    EXPECT_EQ(grid.Cells(amount, row(3)), QStringLiteral("1,234.50"));
    EXPECT_EQ(grid.Cells(amount, row(4)), QStringLiteral("-12.30"));
    EXPECT_EQ(grid.Cells(qty, row(1)), QStringLiteral("0"));      // integers never show the dash
    EXPECT_EQ(grid.Cells(price, row(1)), QStringLiteral(" - "));  // a decimal zero does
    EXPECT_EQ(grid.Cells(price, row(3)), QStringLiteral("1,500.50"));
}

// A list shows its dates in the user's date format, as the date boxes do: 1 March 2026 is
// "03/01/2026" under MM/dd/yyyy (it once showed "01/03/2026", day first, whatever the format); a
// voucher's day kept in a date-time column at midnight shows as the day alone, a moment of the
// day with the user's time format after it. A condition typed in that format finds the day, and
// so does a pattern of the date as it shows ("03/*" month first, "*/03/2026" day first).
TEST_F(QorDBGrid2Test, DatesShowAndAreReadInTheUsersDateFormat)
{
    const qortest::VietnameseMarks marks(true);
    dac::DataSet moments;
    moments.AddField(field("ID", dac::FieldType::Integer));
    moments.AddField(field("BILLDATE", dac::FieldType::DateTime));
    moments.AddField(field("D", dac::FieldType::Date));
    moments.AppendRow({qlonglong(1), QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDate(2026, 3, 1)});
    moments.AppendRow({qlonglong(2), QDateTime(QDate(2026, 1, 3), QTime(14, 5, 9)), QDate(2026, 1, 3)});
    moments.AppendRow({qlonglong(3), QVariant(), QVariant()});
    moments.SetActive(true);
    TQorDBGrid2 list;
    list.SetDataSet(&moments);
    list.Loaded();
    const int first = list.FixedRows();
    const struct
    {
        const char *format;
        const char *march1, *january3at;
        const char *typed;     // 1 March typed in the format
        const char *pattern;   // March as it shows, in a pattern
    } cases[] = {
        {"dd/MM/yyyy", "01/03/2026", "03/01/2026 14:05:09", "01/03/2026", "*/03/2026"},
        {"MM/dd/yyyy", "03/01/2026", "01/03/2026 14:05:09", "03/01/2026", "03/*"},
        {"yyyy/MM/dd", "2026/03/01", "2026/01/03 14:05:09", "2026/03/01", "*/03/*"},
    };
    FormatSettings().LongTimeFormat = QStringLiteral("HH:mm:ss");
    list.SetFilterActive(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        FormatSettings().ShortDateFormat = QString::fromLatin1(c.format);
        const int billDate = 2, day = 3;
        EXPECT_EQ(list.Cells(billDate, first), QString::fromLatin1(c.march1));
        EXPECT_EQ(list.Cells(day, first), QString::fromLatin1(c.march1));
        EXPECT_EQ(list.Cells(billDate, first + 1), QString::fromLatin1(c.january3at));
        EXPECT_EQ(list.Cells(day, first + 2), QString());
        for (int col : {billDate, day}) {
            for (const QString &condition : {QStringLiteral("=") + QString::fromLatin1(c.typed), QString::fromLatin1(c.pattern)}) {
                SCOPED_TRACE(condition.toStdString());
                list.AddFilterCondition(col, condition);
                EXPECT_EQ(list.DataRowCount(), 1);
                EXPECT_EQ(list.RecordOfRow(first), 0);
                list.ClearFilterConditions();
            }
        }
    }
}

// A number typed into a list's filter is read with the user's marks or not at all, and a footer
// total shown with them reads back the same; a text that no number reads is refused there too.
TEST_F(QorDBGrid2Test, GridNumbersAreReadStrictlyWithTheUsersMarks)
{
    const qortest::VietnameseMarks marks(true);
    FormatSettings().CurrencyString = QStringLiteral("đ");
    const struct
    {
        const char *text;
        bool ok;
        double value;
    } cases[] = {
        {"1.234,5", true, 1234.5},        // '.' groups, ',' before the decimals
        {"1.234.567 đ", true, 1234567.0}, // with the symbol beside it
        {"-12,3", true, -12.3},
        {"12.34", false, 0.0},            // '.' between two and three digits groups nothing
        {"1,5,0", false, 0.0},
        {"1.5.0", false, 0.0},
        {"12,5%", false, 0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(ReadGridNumber(QString::fromUtf8(c.text), &ok), c.value);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST_F(QorDBGrid2Test, FourCurrencyDecimalsShowTheMoneyFormatWithTheSymbol)
{
    FormatSettings().CurrencyDecimals = 4;
    TQorDBGrid2 wide;
    wide.SetDataSet(ds.get());
    wide.Loaded();
    EXPECT_EQ(wide.Cells(3, row(3)), QStringLiteral("$1,234.5000"));
    EXPECT_EQ(wide.Cells(3, row(1)), QStringLiteral(" - "));
    EXPECT_EQ(wide.Cells(4, row(3)), QStringLiteral("2"));
}

// A list refreshed by a save (its footer summed while the save writes with ',' and '.') still
// shows the user's separators: 1234.5 + 7 = 1241.5 → "1.241,50" with '.' for thousands.
TEST_F(QorDBGrid2Test, NumbersKeepTheUsersSeparatorsWhileASaveWritesItsSql)
{
    FormatSettings().ThousandSeparator = u'.';
    FormatSettings().DecimalSeparator = u',';
    const TQorFormatSettings user = FormatSettings();
    SetTypingFormatSettings(&user);
    FormatSettings().ThousandSeparator = u',';
    FormatSettings().DecimalSeparator = u'.';
    grid.SetFooterFloat(3, 1234.5 + 7.0);
    const QString cell = grid.Cells(3, row(3));
    SetTypingFormatSettings(nullptr);
    EXPECT_EQ(grid.FooterText(3), QStringLiteral("1.241,50"));
    EXPECT_EQ(cell, QStringLiteral("1.234,50"));
}

// With four currency decimals too: a cell of 1234.5 refreshed while a save writes its SQL with
// ',' and '.' still shows "1.234,5000 đ" to the user of ',' for decimals.
TEST_F(QorDBGrid2Test, FourDecimalsKeepTheUsersSeparatorsWhileASaveWritesItsSql)
{
    const qortest::VietnameseMarks marks(true);
    FormatSettings().CurrencyDecimals = 4;
    FormatSettings().CurrencyString = QStringLiteral("đ");
    FormatSettings().CurrencyFormat = 3;
    TQorDBGrid2 wide;
    wide.SetDataSet(ds.get());
    wide.Loaded();
    const TQorFormatSettings user = FormatSettings();
    SetTypingFormatSettings(&user);
    FormatSettings().ThousandSeparator = u',';
    FormatSettings().DecimalSeparator = u'.';
    const QString cell = wide.Cells(3, row(3));
    SetTypingFormatSettings(nullptr);
    EXPECT_EQ(cell, QStringLiteral("1.234,5000 đ"));
}

// A footer's total is read back with the marks it was written with, on a Vietnamese desktop,
// under the Vietnamese marks and under the program's default ones ("9,700.50" once read as 0).
TEST_F(QorDBGrid2Test, AFootersTotalIsReadWithTheMarksItWasWrittenWith)
{
    const qortest::VietnameseMarks desktop;
    grid.SetFloatingFooterVisible(true);
    const int footer = grid.RowCount() - 1;
    const struct
    {
        char16_t decimal, thousands;
        double total;
        const char *shown;
    } cases[] = {
        {u',', u'.', 9700.5, "9.700,50"},
        {u'.', u',', 9700.5, "9,700.50"},
        {u',', u'.', -1234567.25, "-1.234.567,25"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        FormatSettings().DecimalSeparator = c.decimal;
        FormatSettings().ThousandSeparator = c.thousands;
        grid.SetFooterFloat(3, c.total);
        EXPECT_EQ(grid.FooterText(3), QString::fromLatin1(c.shown));
        bool ok = false;
        EXPECT_DOUBLE_EQ(grid.Floats(3, footer, &ok), c.total);
        EXPECT_TRUE(ok);
    }
}

TEST_F(QorDBGrid2Test, RealColumnsOfAGroupedGrid)
{
    grid.Group(2);
    EXPECT_FALSE(grid.PageMode());
    EXPECT_EQ(grid.GetRealCol(1), 1);
    EXPECT_EQ(grid.GetRealCol(2), 3);
    // the grouped column left the display: column 2 now shows AMOUNT, rows in NAME order
    EXPECT_EQ(grid.Cells(2, 0), QStringLiteral("AMOUNT"));
    EXPECT_EQ(grid.Cells(2, row(1)), QStringLiteral("7.00"));   // "bàn phím" comes first
    grid.SetPageMode(true);
    EXPECT_EQ(grid.GetRealCol(1), 1);
    EXPECT_EQ(grid.GetRealCol(2), 2);
}

TEST_F(QorDBGrid2Test, SortsTextsInVietnameseOrderAndKeepsTheIndicator)
{
    grid.SortByColumn(2, true);
    EXPECT_EQ(column(2), (QStringList{QStringLiteral("bàn phím"), QStringLiteral("Bút bi xanh"),
                                      QStringLiteral("Dao rọc giấy"), QStringLiteral("Đèn bàn"),
                                      QStringLiteral("Ê ke nhựa")}));
    grid.SortByColumn(4, false);
    EXPECT_EQ(column(4), (QStringList{QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("10"),
                                      QStringLiteral("2"), QStringLiteral("0")}));
    // equal quantities keep the data set's order (a stable sort)
    EXPECT_EQ(grid.Cells(2, row(2)), QStringLiteral("Bút bi xanh"));
    EXPECT_EQ(grid.Cells(2, row(3)), QStringLiteral("bàn phím"));
}

TEST_F(QorDBGrid2Test, DropDownsListValuesInTheirOrder)
{
    EXPECT_EQ(grid.FilterDropDownValues(4),
              (QStringList{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("100")}));
    EXPECT_EQ(grid.FilterDropDownValues(6),
              (QStringList{QStringLiteral("2025-12-31"), QStringLiteral("2026-01-15"), QStringLiteral("2026-02-01"),
                           QStringLiteral("2026-03-01")}));
    // Moments of a date-time column by day and time of day, not in the order found.
    dac::DataSet moments;
    moments.AddField(field("LUC", dac::FieldType::DateTime));
    for (const QDateTime &m : {QDateTime(QDate(2026, 3, 1), QTime(9, 0)), QDateTime(QDate(2026, 1, 2), QTime(17, 30)),
                               QDateTime(QDate(2026, 3, 1), QTime(8, 15))})
        moments.AppendRow({m});
    moments.SetActive(true);
    TQorDBGrid2 list;
    list.SetDataSet(&moments);
    EXPECT_EQ(list.FilterDropDownValues(1), (QStringList{QStringLiteral("2026-01-02 17:30:00"), QStringLiteral("2026-03-01 08:15:00"),
                                                         QStringLiteral("2026-03-01 09:00:00")}));
}

// With the filter on, the header's drop-down button of a column opens the list of its values; a
// ticked value filters on it, "(All)" lets every row through again. Elsewhere on the header, or
// with the filter off, a click sorts.
TEST_F(QorDBGrid2Test, TheHeadersDropDownButtonFiltersOnTheColumnsValues)
{
    grid.resize(700, 260);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QHeaderView *header = grid.View()->horizontalHeader();
    const int qty = 4;
    grid.SetFilterDropDownAuto(true);
    EXPECT_TRUE(grid.FilterDropDownButton(qty).isEmpty()) << "no button while the filter is off";
    grid.SetFilterActive(true);
    const QRect button = grid.FilterDropDownButton(qty);
    ASSERT_FALSE(button.isEmpty());
    EXPECT_TRUE(grid.FilterDropDownButton(0).isEmpty()) << "the check column has no values";
    const int sectionRight = header->sectionViewportPosition(qty) + header->sectionSize(qty);
    EXPECT_LE(button.right(), sectionRight);
    EXPECT_GT(button.left(), header->sectionViewportPosition(qty));
    // The button is drawn: its arrow darkens the middle of the header's face there.
    const QImage face = header->grab().toImage();
    const QColor beside = face.pixelColor(header->sectionViewportPosition(qty) + 3, button.center().y());
    int dark = 0;
    for (int x = button.left(); x <= button.right(); ++x)
        for (int y = button.top(); y <= button.bottom(); ++y)
            dark += face.pixelColor(x, y).lightness() < beside.lightness() - 60 ? 1 : 0;
    EXPECT_GT(dark, 4) << button.x() << "," << button.y() << " " << face.width() << "x" << face.height();

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, button.center());
    QWidget *popup = QApplication::activePopupWidget();
    auto *list = popup ? popup->findChild<QListWidget *>() : nullptr;
    ASSERT_NE(list, nullptr);
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    EXPECT_EQ(items, (QStringList{"(All)", "0", "2", "10", "100"}));
    EXPECT_EQ(grid.SortColumn(), -1) << "the button sorts nothing";
    list->item(3)->setCheckState(Qt::Checked);   // 10
    EXPECT_EQ(column(1), (QStringList{"4", "5"}));
    bool saved = false;
    controlstest::SaveFormWithList(grid, *list, QStringLiteral("grid-filter-dropdown.png"), saved);
    EXPECT_TRUE(saved);
    list->item(0)->setCheckState(Qt::Checked);   // (All)
    EXPECT_EQ(grid.DataRowCount(), 5);
    // Escape closes the drop-down, as every drop-down closes.
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(qty) + 4, button.center().y()));
    EXPECT_EQ(grid.SortColumn(), qty);
    grid.SetFilterActive(false);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(QorDBGrid2Test, OrderByTexts)
{
    grid.SortByColumn(2, false);
    grid.SetShowSortIndicator(false);
    EXPECT_EQ(grid.GetOrderByStr(true), QString());
    EXPECT_EQ(grid.GetOrderByStr(false), QStringLiteral("NAME DESC"));
    EXPECT_EQ(grid.SetSortParams(), QString());
    grid.SetShowSortIndicator(true);
    EXPECT_EQ(grid.SetSortParams(), QStringLiteral("NAME DESC"));
    grid.SetFieldNameInTable(2, QStringLiteral("tblinventory.NAME"));
    EXPECT_EQ(grid.SetSortParams(), QStringLiteral("tblinventory.NAME DESC"));
    // a name that would change the statement is refused, not pasted
    grid.SetFieldNameInTable(2, QStringLiteral("NAME; DROP TABLE tblinventory"));
    EXPECT_THROW(grid.SetSortParams(), qor::Error);
}

TEST_F(QorDBGrid2Test, FiltersMapDisplayRowsToRealRowsAndTheWalkTakesTickedVisibleRows)
{
    grid.SortByColumn(1, true);
    for (int r = 1; r <= 5; ++r)
        grid.SetCheckBoxState(0, grid.RealRowIndex(row(r)), r != 3);   // all but ID 3 ticked
    grid.SetFilterActive(true);
    grid.AddFilterCondition(4, QStringLiteral(">5"));                    // QTY above 5: IDs 2, 4, 5
    ASSERT_EQ(grid.DataRowCount(), 3);
    EXPECT_EQ(grid.CellValue(1, row(2)).toInt(), 4);
    EXPECT_EQ(grid.RealRowIndex(row(2)), row(4));
    EXPECT_EQ(grid.DisplRowIndex(row(3)), -1);
    QList<int> ids;
    const int taken = grid.DoEnumGridRowsRef(csHasCheckBox, [&](TQorDBGrid *g, int r, bool first) {
        ids.append(g->CellValue(1, r).toInt());
        EXPECT_EQ(first, ids.size() == 1);
    }, 1);
    EXPECT_EQ(taken, 3);
    EXPECT_EQ(ids, (QList<int>{2, 4, 5}));
    grid.SetCheckBoxState(0, grid.RealRowIndex(row(2)), false);
    EXPECT_EQ(grid.DoEnumGridRowsRef(csHasCheckBox, nullptr, 1), 2);
    EXPECT_EQ(grid.DoEnumGridRowsRef(csNoCheck, nullptr, 1), 3);
    grid.RemoveFilterCondition(4);
    EXPECT_EQ(grid.DataRowCount(), 5);
    EXPECT_FALSE(grid.GetCheckBoxState(0, grid.RealRowIndex(row(4))));  // the box stayed with its record
}

TEST_F(QorDBGrid2Test, FilterEditRowAndWholeRowConditions)
{
    grid.SetFilterEditRow(true);
    grid.SetFilterEditText(2, QStringLiteral("bàn"));                        // contains, any letter case
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("1"), QStringLiteral("5")}));
    grid.SetFilterEditKind(2, grid::FilterEditKind::StartsWith);
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("5")}));
    grid.SetFilterEditText(2, QString());
    EXPECT_EQ(grid.DataRowCount(), 5);
    grid.AddFilterCondition(-1, QStringLiteral("*1500*"));                   // any column of the row
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("3")}));
    grid.ClearFilterConditions();
    EXPECT_EQ(grid.DataRowCount(), 5);
}

TEST_F(QorDBGrid2Test, FindsForwardAndBackward)
{
    grid::FindParams p;
    EXPECT_EQ(grid.Find(QStringLiteral("bàn"), p), QPoint(2, row(1)));
    EXPECT_EQ(grid.FindNext(), QPoint(2, row(5)));
    EXPECT_EQ(grid.FindNext(), QPoint(-1, -1));
    EXPECT_EQ(grid.FindPrevious(), QPoint(2, row(5)));
    EXPECT_EQ(grid.FindPrevious(), QPoint(2, row(1)));
    EXPECT_EQ(grid.Row(), row(1));
}

// Conditions typed under ',' for decimals, '.' for thousands and day-first dates are read with
// those marks and compared with the values: "<1.000" is below a thousand, so the row of 7 stays
// (read with '.', it was 1 and dropped it); "=1.234,5" is 1234.5; "=15/01/2026" is 15 January.
TEST_F(QorDBGrid2Test, TypedConditionsAreReadWithTheUsersMarksAndDateFormat)
{
    const qortest::VietnameseMarks marks(true);
    const int amount = 3, price = 5, day = 6;
    struct
    {
        int col;
        const char *condition;
        QStringList ids;
    } cases[] = {
        {amount, "<1.000", {"1", "2", "4", "5"}},    // 0, 0.5, -12.3 and 7 are below 1,000
        {amount, "=1.234,5", {"3"}},                  // 1,234.5
        {amount, ">0,5 & <1.234,5", {"5"}},           // 7 alone lies between
        {amount, "=1.234.5", {}},                      // no number, no amount reads so
        {price, "=1.500,5", {"3"}},                   // the decimal text 1500.5000
        {day, "=15/01/2026", {"3", "5"}},             // 2026-01-15 twice
        {day, "<01/01/2026", {"2"}},                  // 2025-12-31
        {day, ">=01/02/2026", {"1", "4"}},            // 2026-03-01 and 2026-02-01
    };
    grid.SetFilterActive(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.condition);
        grid.AddFilterCondition(c.col, QString::fromUtf8(c.condition));
        EXPECT_EQ(column(1), c.ids);
        grid.ClearFilterConditions();
    }
    // Typed into the filter row as "equal to", the same.
    grid.SetFilterEditRow(true);
    grid.SetFilterEditKind(amount, grid::FilterEditKind::Equal);
    grid.SetFilterEditText(amount, QStringLiteral("1.234,5"));
    EXPECT_EQ(column(1), QStringList{QStringLiteral("3")});
}

} // namespace
