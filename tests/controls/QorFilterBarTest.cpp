// The filter bar over a grid: its column chooser, filter mode (relative values, comparisons, the
// whole row), search mode (first match, next, no match), search on Enter only, and its settings.
#include "controls/QorComboBox.h"
#include "controls/QorDBGrid2.h"
#include "controls/QorEdit.h"
#include "controls/QorFilterBar.h"
#include "platform/dac/DataSet.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Clock.h"
#include "shell/KeyTyping.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

dac::FieldDef filterField(const QString &name, dac::FieldType type)
{
    dac::FieldDef f;
    f.name = f.origName = name;
    f.type = type;
    return f;
}

// ID, NAME, CODE_ID (integer), ACCOUNT_ID (text), QTY (integer).
std::unique_ptr<dac::DataSet> filterGoods()
{
    auto ds = std::make_unique<dac::DataSet>();
    ds->AddField(filterField(QStringLiteral("ID"), dac::FieldType::Integer));
    ds->AddField(filterField(QStringLiteral("NAME"), dac::FieldType::String));
    ds->AddField(filterField(QStringLiteral("CODE_ID"), dac::FieldType::Integer));
    ds->AddField(filterField(QStringLiteral("ACCOUNT_ID"), dac::FieldType::String));
    ds->AddField(filterField(QStringLiteral("QTY"), dac::FieldType::Integer));
    auto row = [&](int id, const char *name, const char *account, int qty) {
        ds->AppendRow({qlonglong(id), QString::fromUtf8(name), qlonglong(id * 10), QString::fromLatin1(account),
                       qlonglong(qty)});
    };
    row(1, "Bút bi xanh", "156", 5);
    row(2, "Mặt hàng A", "1561", 25);
    row(3, "Đèn bàn", "152", 60);
    row(4, "Hàng khuyến mãi", "156", 40);
    row(5, "Giấy in", "153", 8);
    row(6, "Hàng mẫu", "156", 55);
    ds->SetActive(true);
    return ds;
}

enum : int { cNAME = 2, cACCOUNT = 4, cQTY = 5 };

class QorFilterBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data = filterGoods();
        grid.SetDataSet(data.get());
        bar.SetGrid(&grid);
        bar.DoLoadSearchFields();
    }
    int Row(int dataRow) const { return grid.FixedRows() + dataRow - 1; }
    QStringList VisibleNames() const
    {
        QStringList names;
        for (int r = 1; r <= grid.DataRowCount(); ++r)
            names.append(grid.Cells(cNAME, Row(r)));
        return names;
    }
    // Chooses an entry as the user does.
    void Choose(int AEntry)
    {
        bar.SearchField()->setCurrentIndex(AEntry);
        emit bar.SearchField()->activated(AEntry);
    }

    std::unique_ptr<dac::DataSet> data;
    TQorDBGrid2 grid;
    TQorFilterBar bar;
};

TEST_F(QorFilterBarTest, TheChooserListsTheColumnsButIntegerKeys)
{
    QStringList items;
    for (int i = 0; i < bar.SearchField()->count(); ++i)
        items.append(bar.SearchField()->itemText(i));
    EXPECT_EQ(items, (QStringList{QStringLiteral("0. <<CÁC CỘT>>"), QStringLiteral("1. NAME"),
                                  QStringLiteral("2. ACCOUNT_ID"), QStringLiteral("3. QTY")}));
    EXPECT_EQ(bar.SearchFields()[1].Index, cNAME);
    EXPECT_EQ(bar.SearchFields()[0].Index, -1);
    // The box shows its first entry whole.
    QStyleOptionComboBox option;
    option.initFrom(bar.SearchField());
    const QRect text = bar.SearchField()->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                  QStyle::SC_ComboBoxEditField, bar.SearchField());
    EXPECT_GE(text.width(), bar.SearchField()->fontMetrics().horizontalAdvance(items[0]));

    // The host's captions, and the numbers stop after the ninth column.
    dac::DataSet wide;
    for (int i = 1; i <= 11; ++i)
        wide.AddField(filterField(QStringLiteral("F%1").arg(i), dac::FieldType::String));
    wide.SetActive(true);
    TQorDBGrid2 g;
    g.SetDataSet(&wide);
    TQorFilterBar b;
    b.SetGrid(&g);
    b.ColumnCaption = [](int c) { return c == 1 ? QStringLiteral("TÊN") : QString(); };
    b.DoLoadSearchFields();
    ASSERT_EQ(b.SearchField()->count(), 12);
    EXPECT_EQ(b.SearchField()->itemText(1), QStringLiteral("1. TÊN"));
    EXPECT_EQ(b.SearchField()->itemText(9), QStringLiteral("9. F9"));
    EXPECT_EQ(b.SearchField()->itemText(10), QStringLiteral("F10"));
}

TEST_F(QorFilterBarTest, FilterModeTurnsTheTextIntoAConditionOfTheColumnOrTheRow)
{
    int updates = 0;
    bar.OnUpdateRecords = [&](QObject *) { ++updates; };
    bar.Filter()->click();
    ASSERT_TRUE(bar.ActiveFilter());

    struct Case
    {
        int entry;
        QString text;
        int column;           // where the condition goes (-1: the whole row)
        QString condition;
        QStringList rows;
    };
    const Case cases[] = {
        {1, QStringLiteral("hàng"), cNAME, QStringLiteral("*hàng*"),
         {QStringLiteral("Mặt hàng A"), QStringLiteral("Hàng khuyến mãi"), QStringLiteral("Hàng mẫu")}},
        {3, QStringLiteral(">20 & <50"), cQTY, QStringLiteral(">20 & <50"),
         {QStringLiteral("Mặt hàng A"), QStringLiteral("Hàng khuyến mãi")}},
        {3, QStringLiteral("<10 | >50"), cQTY, QStringLiteral("<10 | >50"),
         {QStringLiteral("Bút bi xanh"), QStringLiteral("Đèn bàn"), QStringLiteral("Giấy in"), QStringLiteral("Hàng mẫu")}},
        // All columns: the text is matched on the whole row, as typed.
        {0, QStringLiteral("*153*"), -1, QStringLiteral("*153*"), {QStringLiteral("Giấy in")}},
    };
    for (const Case &c : cases) {
        Choose(c.entry);
        bar.SetSearchText(c.text);
        EXPECT_EQ(grid.FilterCondition(c.column), c.condition) << c.text.toStdString();
        EXPECT_EQ(VisibleNames(), c.rows) << c.text.toStdString();
        bar.SetSearchText(QString());
    }
    EXPECT_GE(updates, 4);

    // Without relative values a plain text must match the whole cell.
    bar.MenuItem(0)->trigger();
    Choose(2);
    bar.SetSearchText(QStringLiteral("156"));
    EXPECT_EQ(grid.FilterCondition(cACCOUNT), QStringLiteral("156"));
    EXPECT_EQ(grid.DataRowCount(), 3);

    // Each entry keeps its text: going back to the name column brings "hàng" back.
    int filterClicks = 0;
    bar.OnFilterClick = [&](QObject *) { ++filterClicks; };
    Choose(1);
    EXPECT_EQ(bar.SearchText(), QStringLiteral("hàng"));
    EXPECT_EQ(filterClicks, 1);
}

TEST_F(QorFilterBarTest, SearchModeMovesToTheMatchesAndBackToTheTopWithoutOne)
{
    int searches = 0;
    bar.OnSearch = [&](QObject *sender) {
        EXPECT_EQ(sender, &grid);
        ++searches;
    };
    Choose(1);
    grid.SetRow(Row(3));
    bar.SetSearchText(QStringLiteral("hàng"));
    EXPECT_EQ(grid.Row(), Row(4));   // the first match at or after the current row
    EXPECT_EQ(bar.FindNext(), QPoint(cNAME, Row(6)));
    EXPECT_EQ(grid.Row(), Row(6));
    EXPECT_EQ(bar.FindBack(), QPoint(cNAME, Row(4)));

    // Ctrl+Down in the edit finds the next one; past the last one, nothing more.
    QTest::keyClick(bar.SearchEdit(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(grid.Row(), Row(6));
    EXPECT_EQ(bar.SearchText(), QStringLiteral("hàng"));

    grid.SetRow(Row(5));
    grid.SetRowSelect(Row(5), true);
    bar.SetSearchText(QStringLiteral("không có"));
    EXPECT_EQ(grid.Row(), Row(1));
    EXPECT_EQ(grid.SelectedRowCount(), 0);
    EXPECT_EQ(searches, 2);
}

// A second bar over the grid that searches 300 ms after the last key, on a clock moved by hand.
struct TypingBar
{
    explicit TypingBar(TQorDBGrid2 &AGrid)
        : scope(clock)
    {
        TimeDelayForKey = 300;
        bar.SetGrid(&AGrid);
        bar.DoLoadSearchFields();
        bar.SetSearchText(QString());
        bar.SearchEdit()->SetKeyUpDelay(300);
        QApplication::processEvents();
    }
    ~TypingBar() { TimeDelayForKey = 800; }

    ui::ManualClock clock;
    ui::ScopedClock scope;
    TQorFilterBar bar;
};

TEST_F(QorFilterBarTest, TypingSearchesAfterThePauseUnlessOnlyEnterMay)
{
    TypingBar typing(grid);
    TQorFilterBar &b = typing.bar;
    ui::ManualClock &clock = typing.clock;

    QTest::keyClicks(b.SearchEdit(), QStringLiteral("khu"));
    EXPECT_EQ(grid.Row(), Row(1));
    clock.advance(300);
    QApplication::processEvents();
    EXPECT_EQ(grid.Row(), Row(4));

    // Only on Enter: the pause alone does nothing.
    b.MenuItem(1)->trigger();
    ASSERT_TRUE(b.MenuItem(1)->isChecked());
    b.SearchEdit()->clear();
    grid.SetRow(Row(1));
    QTest::keyClicks(b.SearchEdit(), QStringLiteral("in"));
    clock.advance(1000);
    QApplication::processEvents();
    EXPECT_EQ(grid.Row(), Row(1));
    QTest::keyClick(b.SearchEdit(), Qt::Key_Return);
    EXPECT_EQ(grid.Row(), Row(5));
}

// The marks make the word: a text filters the names written with its marks, in any case, and no
// name written with other marks or none ("den" is not "Đèn", "mẩu" not "mẫu"); the search mode
// moves only to such a row.
TEST_F(QorFilterBarTest, TextsFindOnlyTheNamesWrittenWithTheirMarks)
{
    TypingBar typing(grid);
    TQorFilterBar &b = typing.bar;
    ui::ManualClock &clock = typing.clock;
    b.SearchField()->setCurrentIndex(1);
    emit b.SearchField()->activated(1);
    QTest::mouseClick(b.Filter(), Qt::LeftButton);
    ASSERT_TRUE(b.ActiveFilter());
    const auto typed = [&](const QString &AText) {
        b.SearchEdit()->clear();
        shelltest::typeText(b.SearchEdit(), AText);
        clock.advance(300);
        QApplication::processEvents();
        return VisibleNames();
    };
    EXPECT_EQ(typed(QStringLiteral("hàng")),
              (QStringList{QStringLiteral("Mặt hàng A"), QStringLiteral("Hàng khuyến mãi"), QStringLiteral("Hàng mẫu")}));
    EXPECT_EQ(typed(QStringLiteral("hang")), QStringList{});
    EXPECT_EQ(typed(QStringLiteral("den")), QStringList{});
    EXPECT_EQ(typed(QStringLiteral("đ")), QStringList{QStringLiteral("Đèn bàn")});
    EXPECT_EQ(typed(QStringLiteral("ĐÈN")), QStringList{QStringLiteral("Đèn bàn")});
    EXPECT_EQ(typed(QStringLiteral("mẩu")), QStringList{});
    EXPECT_EQ(typed(QStringLiteral("mẫu")), QStringList{QStringLiteral("Hàng mẫu")});

    // Search mode: no match leaves the first row current; the marked text finds its row.
    QTest::mouseClick(b.Filter(), Qt::LeftButton);
    ASSERT_FALSE(b.ActiveFilter());
    grid.SetRow(Row(3));
    typed(QStringLiteral("giay"));
    EXPECT_EQ(grid.Row(), Row(1));
    typed(QStringLiteral("giấy"));
    EXPECT_EQ(grid.Row(), Row(5));
}

TEST_F(QorFilterBarTest, SettingsGoToTheBarsSection)
{
    QTemporaryDir dir;
    TIniFile ini(dir.filePath(QStringLiteral("sysinfo.ini")));
    bool isTab = true;
    bar.FormIsTab = [&] { return isTab; };
    bar.SetSection(QStringLiteral("INVENTORY"));
    Choose(2);
    bar.Filter()->click();
    bar.MenuItem(0)->trigger();   // relative values off
    bar.MenuItem(1)->trigger();   // only on Enter
    bar.DoSaveInfoToIni(&ini);
    const QString s = QStringLiteral("INVENTORY");
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("SEARCHFIELDINDEX"), -1), 2);
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("ACTIVEFILER"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("FILERCONTAINS"), QString()), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("FILERBYENTER"), QString()), QStringLiteral("1"));

    TQorFilterBar back;
    back.SetGrid(&grid);
    back.FormIsTab = [] { return true; };
    back.SetSection(s);
    back.DoLoadSearchFields();
    back.DoLoadInfoToIni(&ini, true);
    EXPECT_EQ(back.SearchField()->currentIndex(), 2);
    EXPECT_TRUE(back.ActiveFilter());
    EXPECT_FALSE(back.MenuItem(0)->isChecked());
    EXPECT_TRUE(back.MenuItem(1)->isChecked());
    EXPECT_EQ(back.SearchEdit()->KeyUpDelay(), 0);

    // A window (no tab) neither writes nor reads the filter box; a saved entry beyond the
    // chooser falls back to the first.
    isTab = false;
    ini.WriteInteger(s, QStringLiteral("SEARCHFIELDINDEX"), 9);
    ini.DeleteKey(s, QStringLiteral("ACTIVEFILER"));
    bar.DoSaveInfoToIni(&ini);
    EXPECT_FALSE(ini.ValueExists(s, QStringLiteral("ACTIVEFILER")));
    ini.WriteInteger(s, QStringLiteral("SEARCHFIELDINDEX"), 9);
    TQorFilterBar window;
    window.SetGrid(&grid);
    window.SetSection(s);
    window.DoLoadSearchFields();
    window.DoLoadInfoToIni(&ini, true);
    EXPECT_FALSE(window.ActiveFilter());
    EXPECT_EQ(window.SearchField()->currentIndex(), 0);
}

} // namespace
