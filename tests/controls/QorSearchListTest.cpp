// The drop-down search list as a user meets it: offscreen windows over in-memory catalogs, time on
// a hand-moved clock.
#include "SearchReference.h"
#include "VietnameseFormats.h"

#include "controls/QorImage.h"
#include "controls/QorListBoxLayout.h"
#include "controls/QorShowPicture.h"
#include "controls/QorSearchResultModel.h"
#include "controls/QorSearchTable.h"
#include "controls/QorSearchWindow.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageSink.h"
#include "platform/core/QorError.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace controlstest {
namespace {

// Builds an in-memory catalog whose row i (from 0) gets the ID i + 1 and a code padded to at least
// four digits: the first row is K0001, the twelfth K0012, and row 10,000 runs on to K10000. The
// list counts its heading row as row 1, so the catalog's ID 1 is list row 2. Many expectations
// below rest on that shift.
dac::DataSet Cards(const QStringList &ANames)
{
    dac::DataSet cards;
    cards.AddField(QStringLiteral("ID"), dac::FieldType::Integer);
    cards.AddField(QStringLiteral("CODE"), dac::FieldType::String);
    cards.AddField(QStringLiteral("NAME"), dac::FieldType::String);
    for (int i = 0; i < ANames.size(); ++i)
        cards.AppendRow({i + 1, QStringLiteral("K%1").arg(i + 1, 4, 10, QLatin1Char('0')), ANames.at(i)});
    cards.SetActive(true);
    return cards;
}

// Names run from 1 to ACount inclusive, so Numbered(100, "hàng") gives "hàng 1" to "hàng 100". A
// count of 0 gives an empty list.
QStringList Numbered(int ACount, const QString &AStem)
{
    QStringList names;
    for (int i = 1; i <= ACount; ++i)
        names.append(QStringLiteral("%1 %2").arg(AStem).arg(i));
    return names;
}

// A form with an edit and the list under it, on a clock moved by hand.
struct ListOnForm
{
    // The members are built in the order they are declared, so the clock is in use before the list
    // window is created. The lambdas below capture this, so the object has to stay where it was
    // built.
    explicit ListOnForm(dac::DataSet AData)
        : data(std::move(AData))
        , clockInUse(clock)
    {
        form.resize(420, 120);
        edit = new QLineEdit(&form);
        edit->setGeometry(20, 20, 300, 24);
        form.show();
        list.SetEditControl(edit);
        // The list gets a pointer to this object's own data set, so rows that a test appends to
        // data later are there when the list reads its source again.
        list.SetDataSource([this] { return &data; });
        list.OnKeyUpDelay = [this] { ++searches; };
        list.show();
        // The bound is the edit's rectangle in screen coordinates, which is why the form is shown
        // first: mapToGlobal depends on where the form stands.
        list.SetBound(QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()));
    }

    // Moves time on by a millisecond at a time, letting posted work run, as the event loop would.
    void Advance(int AMs)
    {
        // Events run after every single millisecond, so work posted in one step is done before
        // time moves on. One jump of AMs would leave it all to the end, and a test could not tell
        // at which millisecond a search began.
        for (int i = 0; i < AMs; ++i) {
            clock.advance(1);
            QCoreApplication::processEvents();
        }
    }

    // Lets the typing pause run out, then waits for the search to end and its last refresh.
    void Settle()
    {
        // The longest typing pause is two ticks of 300 ms; 610 passes it with 10 ms to spare.
        Advance(610);
        // This limit runs in real time, not on the hand-moved clock, because the search's workers
        // take real time. After 30 seconds the loop just ends without a failure of its own, and
        // the caller's next expectation shows the missing rows.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30000) {
            QCoreApplication::processEvents();
            Advance(2);
            // A finished engine is not enough: a long list first puts a screenful of rows into the
            // model and the rest on a later tick, so the model's row count must also have caught
            // up with the rows found.
            if (list.Data().Engine().Complete() && list.Model()->rowCount() == list.Data().ListRows().Count())
                break;
        }
        Advance(5);
    }

    // Puts the whole text into the edit at once, hands the list its lower-case form and starts the
    // typing pause with the code of the last character. An empty text passes 0, since it has no
    // last character to read. Nothing is searched until the clock moves, so a call to Advance or
    // Settle has to follow.
    void Type(const QString &AText)
    {
        edit->setText(AText);
        list.SetNewText(AText.toLower());
        list.BeginTimer(int(AText.isEmpty() ? 0 : AText.back().unicode()));
    }

    // Reads the model's texts from the top row down, in the order they are shown. Columns count
    // from 0 here, so the default 2 is NAME in a catalog made by Cards.
    QStringList Shown(int AColumn = 2) const
    {
        QStringList texts;
        for (int node = 0; node < list.Model()->rowCount(); ++node)
            texts.append(list.Model()->NodeText(node, AColumn));
        return texts;
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // list goes while its edit, its data and the clock it runs on still exist.
    dac::DataSet data;
    ui::ManualClock clock;
    ui::ScopedClock clockInUse;
    QWidget form;
    // Owned by form, its parent, which deletes it.
    QLineEdit *edit = nullptr;
    TfrmQorSearchWindow list;
    // Counts the calls of OnKeyUpDelay, which comes when a typing pause has run out.
    int searches = 0;
};

// An empty text lists the whole catalog. ID is hidden in the tree but still offered in the column
// box, after the entry that stands for all columns.
TEST(SearchList, ColumnsOfACatalog)
{
    ListOnForm on(Cards({QStringLiteral("Bánh mì"), QStringLiteral("Bánh dẻo")}));
    TfrmQorSearchWindow &list = on.list;
    on.Type(QString());
    on.Settle();
    EXPECT_EQ(list.BoundColumn(), 1);
    EXPECT_TRUE(list.Tree()->isColumnHidden(0));
    EXPECT_FALSE(list.Tree()->isColumnHidden(1));
    // The headers show the columns' captions; the set-up ("2=CODE": the number that column
    // conditions use) is their tool tip.
    EXPECT_EQ(list.Model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Mã"));
    EXPECT_EQ(list.Model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Tên"));
    // The model counts columns from 0 and the set-up from 1, so the model's column 1 is "2=CODE".
    EXPECT_EQ(list.Model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("2=CODE"));
    EXPECT_EQ(list.Model()->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("3=NAME"));
    QStringList box;
    for (int i = 0; i < list.ColumnBox()->count(); ++i)
        box.append(list.ColumnBox()->itemText(i));
    EXPECT_EQ(box, QStringList({"Các cột", "ID", "Mã", "Tên"}));
    // The name column takes the spare width.
    EXPECT_GT(list.Tree()->columnWidth(2), list.Tree()->columnWidth(1));
}

// The invoices a payment settles are listed under captions, not under their field names.
TEST(SearchList, TheInvoiceListsColumnsHaveCaptions)
{
    // The number before the equals sign is dropped and the field name looked up. A name without a
    // caption is shown as it is, as "7=OTHER" gives OTHER.
    const struct
    {
        const char *setup;
        const char16_t *heading;
    } cases[] = {{"2=CODE", u"Mã"},           {"3=BILLDATE", u"Ngày CT"},     {"4=AMOUNT", u"Số tiền"},
                 {"5=PAID", u"Đã thanh toán"}, {"6=BALANCEDUEDATE", u"Còn nợ"}, {"7=OTHER", u"OTHER"}};
    for (const auto &c : cases)
        EXPECT_EQ(ColumnHeaderText(QString::fromLatin1(c.setup)), QString::fromUtf16(c.heading)) << c.setup;
}

// The goods lookup selects the maker's barcode beside the code and the name: typed into, its list
// heads every column, and names every column in its column box, by a caption the user reads.
TEST(SearchList, TheGoodsLookupsColumnsAreHeadedByCaptions)
{
    dac::DataSet goods;
    // Just ID is a number here; the rest are text, BALANCE too, which is why its value below is
    // the string "0".
    for (const char *field : {"ID", "CODE", "NAME", "BALANCE", "CODEMAKER"})
        goods.AddField(QString::fromLatin1(field), QStringLiteral("ID") == QLatin1String(field) ? dac::FieldType::Integer
                                                                                                : dac::FieldType::String);
    goods.AppendRow({1, QStringLiteral("GAO01"), QStringLiteral("Gạo tám thơm"), QStringLiteral("0"),
                     QStringLiteral("8935001234567")});
    goods.SetActive(true);
    ListOnForm on(std::move(goods));
    // The key reaches the edit as a real key press; Type then passes the edit's text on to the
    // list and starts the pause.
    QTest::keyClicks(on.edit, QStringLiteral("g"));
    on.Type(on.edit->text());
    on.Settle();
    QStringList headings, box;
    // Starts at 1 to pass over the hidden ID column. The column box below does name ID.
    for (int c = 1; c < on.list.Model()->columnCount(); ++c)
        headings << on.list.Model()->headerData(c, Qt::Horizontal).toString();
    for (int i = 0; i < on.list.ColumnBox()->count(); ++i)
        box << on.list.ColumnBox()->itemText(i);
    EXPECT_EQ(headings, QStringList({"Mã", "Tên", "Số dư", "Mã vạch NSX"}));
    EXPECT_EQ(box, QStringList({"Các cột", "ID", "Mã", "Tên", "Số dư", "Mã vạch NSX"}));

    // The other fields the catalogs' lookups select.
    const struct
    {
        // The captions follow the field name, not the number: 3 stands before PURCHASEACCOUNT_ID,
        // DATE and INDEX, and each gets its own heading.
        const char *setup;
        const char16_t *heading;
    } cases[] = {{"3=PURCHASEACCOUNT_ID", u"TK mua hàng"}, {"4=COSACCOUNNT_ID", u"TK giá vốn"},
                 {"5=INCOMEACCOUNT_ID", u"TK doanh thu"},  {"6=SALERETURNACCOUNT_ID", u"TK hàng bán bị TL"},
                 {"7=SALEACCOUNT_ID", u"TK bán hàng"},     {"4=RATE", u"Tỷ giá"},
                 {"3=DATE", u"Ngày"},                      {"3=INDEX", u"Thứ tự"},
                 {"4=MODEL", u"Mẫu mã"},                   {"5=CUSTOMERNAME", u"Khách hàng"},
                 {"6=TIMEPRODUCTION", u"T. gian sản xuất"}, {"5=INACTIVE", u"K. hoạt động"}};
    for (const auto &c : cases)
        EXPECT_EQ(ColumnHeaderText(QString::fromLatin1(c.setup)), QString::fromUtf16(c.heading)) << c.setup;
}

// An empty text becomes a single space. Zero depends on the field's type: a Float shows a dash
// between spaces, an Integer shows 0.
TEST(SearchList, CellTexts)
{
    // Held for the whole test: the expected texts have points between thousands and the day before
    // the month.
    VietnameseFormats formats;
    EXPECT_EQ(ListCellText(QString(), dac::FieldType::String), QStringLiteral(" "));
    EXPECT_EQ(ListCellText(0.0, dac::FieldType::Float), QStringLiteral(" - "));
    EXPECT_EQ(ListCellText(0, dac::FieldType::Integer), QStringLiteral("0"));
    EXPECT_EQ(ListCellText(1234567.0, dac::FieldType::Decimal), QStringLiteral("1.234.567"));
    EXPECT_EQ(ListCellText(at(2024, 3, 5, 14, 30), dac::FieldType::DateTime), QStringLiteral("05/03/2024 14:30:00"));
}

// A decimal column comes from the server as its exact text ("1500.5000"): the list takes it as the
// number 1,500.5 and shows it with the user's marks, whatever marks he types with.
TEST(SearchList, DecimalsFromTheServerAreNumbers)
{
    VietnameseFormats formats;
    dac::DataSet prices;
    prices.AddField(QStringLiteral("ID"), dac::FieldType::Integer);
    prices.AddField(QStringLiteral("PRICE"), dac::FieldType::Decimal);
    prices.AppendRow({1, QStringLiteral("1500.5000")});
    prices.AppendRow({2, QStringLiteral("12.345")});
    prices.SetActive(true);
    const auto table = TQorSearchTable::FromDataSet(prices, true);
    // LowRow is the heading row, so the data begins one below it. Cell counts columns from 1,
    // which makes 2 the PRICE column.
    const int first = table->LowRow() + 1;
    EXPECT_EQ(table->Cell(first, 2), QVariant(1500.5));
    EXPECT_EQ(table->Cell(first + 1, 2), QVariant(12.345));   // twelve, not 12,345
    // The cell keeps 1500.5, but its text has no decimals: the half is rounded up to 1501 and the
    // point marks the thousands.
    EXPECT_EQ(ListCellText(table->Cell(first, 2), dac::FieldType::Decimal), QStringLiteral("1.501"));
}

// Checks the plain functions behind the window's place, height and saved settings, with no window
// involved.
TEST(SearchList, PlacementSizesAndSettings)
{
    const QRect work(0, 0, 1920, 1040);
    const QSize size(720, 250);
    // Stands in the place of the scaling of lengths and changes nothing, so the expected points
    // hold the gaps at their plain size.
    auto same = [](int n) { return n; };
    // In the first case the list's top is 300 + 24 for the edit plus a gap of 2, so 326, and its
    // left is 500 + 2. In the second, 926 + 250 would pass the bottom at 1040, so the list goes
    // beside the edit with its top at 1040 - 250 = 790. In the fourth, 1702 + 720 would pass the
    // right edge at 1920, so its left becomes 1920 - 720 = 1200.
    const struct
    {
        QRect edit;
        QPoint at;
    } cases[] = {
        {QRect(500, 300, 200, 24), QPoint(502, 326)},      // under the edit
        {QRect(500, 900, 200, 24), QPoint(706, 790)},      // near the bottom: right of it, on the bottom
        {QRect(1500, 900, 200, 24), QPoint(1204, 647)},    // near the bottom-right: above, flush right
        {QRect(1700, 300, 200, 24), QPoint(1200, 326)},    // under, moved left into the work area
        {QRect(-300, 300, 200, 24), QPoint(0, 326)},       // left of the screen: the work area's left
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlaceListWindow(c.edit, size, work, same), c.at) << c.edit.x() << "," << c.edit.y();

    // The arguments are the row count, the height available and the height of a row. An empty list
    // still gets 3 rows. With 50 rows, 1000 / 18 leaves room for 55, but the height stops at 13.
    EXPECT_EQ(ListHeightRows(0, 1000, 18), 3);
    EXPECT_EQ(ListHeightRows(50, 1000, 18), 13);
    EXPECT_EQ(ListHeightRows(50, 180, 18), 9);   // 10 fit below: one fewer

    // A saved length is scaled from the resolution it was saved at to the present one: 80 * 144 /
    // 96 = 120. A saved resolution of 0 counts as 96, so 120 * 144 / 96 = 180.
    EXPECT_EQ(ScaleSavedLength(80, 96, 144), 120);
    EXPECT_EQ(ScaleSavedLength(120, 0, 144), 180);
    QStringList many(60, QStringLiteral("1234"));
    // The joined setting is cut between entries, never inside a number: 51 entries of four digits
    // and 50 separators make 204 + 50 = 254.
    const QString joined = JoinColumnSetting(many);
    EXPECT_EQ(joined.size(), 254);   // 51 entries: a 52nd would make 259
    // Blanks around a number are accepted, and an entry that is not a number is left out without
    // stopping the rest.
    EXPECT_EQ(ColumnNumbers(QStringLiteral("1, 3,x,4")), QList<int>({1, 3, 4}));
}

// Counts searches just before and just after the moment they are due, so that both a pause that is
// too short and one that is too long fail.
TEST(SearchList, TypingPausesBeforeSearching)
{
    // The first key searches after a millisecond; later ones wait two ticks of 150 ms (100 rows).
    ListOnForm small(Cards(Numbered(100, QStringLiteral("hàng"))));
    small.Type(QStringLiteral("h"));
    small.Advance(2);
    EXPECT_EQ(small.searches, 1);
    small.Settle();
    // The keys come 100 ms apart, less than the pause, so each one has to start the pause anew.
    // Were it not restarted, the search for "hà" would fall due 300 ms after that key, which is
    // 100 ms after "hàng" is typed and inside the 295 ms checked below.
    for (const QString &text : {QStringLiteral("hà"), QStringLiteral("hàn")}) {
        small.Type(text);
        small.Advance(100);
    }
    small.Type(QStringLiteral("hàng"));
    const int before = small.searches;
    // 5 ms short of two ticks of 150 ms; the 10 ms that follow pass the mark.
    small.Advance(295);
    EXPECT_EQ(small.searches, before);
    small.Advance(10);
    EXPECT_EQ(small.searches, before + 1);

    // From 500 rows (the heading row counted) the ticks are 300 ms.
    ListOnForm large(Cards(Numbered(2000, QStringLiteral("hàng"))));
    large.Type(QStringLiteral("h"));
    large.Settle();
    large.Type(QStringLiteral("hà"));
    // 5 ms short of two ticks of 300 ms. The one search counted so far is the first key's.
    large.Advance(595);
    EXPECT_EQ(large.searches, 1);
    large.Advance(10);
    EXPECT_EQ(large.searches, 2);
}

// Mixes 5,000 names that match with 300 that do not, so the count shows that the search filters
// and that its matches are not cut off at some limit. A search without matches must then empty the
// list and show 0.
TEST(SearchList, ShowsAllMatchesWithTheirCount)
{
    QStringList names = Numbered(5000, QStringLiteral("bánh"));
    names.append(Numbered(300, QStringLiteral("kẹo")));
    ListOnForm on(Cards(names));
    on.Type(QStringLiteral("bánh"));
    on.Settle();
    EXPECT_EQ(on.list.Model()->rowCount(), 5000);
    EXPECT_EQ(on.list.CountLabel()->text(), QStringLiteral("5,000"));
    EXPECT_EQ(on.list.FocusedRow(), 2);   // the first row is selected
    EXPECT_EQ(on.Shown().first(), QStringLiteral("bánh 1"));
    // At most 13 rows high.
    EXPECT_LT(on.list.height(), 13 * 18 + 80);

    on.Type(QStringLiteral("zzz"));
    on.Settle();
    EXPECT_EQ(on.list.Model()->rowCount(), 0);
    EXPECT_EQ(on.list.CountLabel()->text(), QStringLiteral("0"));
}

// A long list paints its first screen before the tree takes in every row: that screen already
// has the whole count and fitted columns, and the next tick brings the rest with the first row
// chosen.
TEST(SearchList, ALongListShowsItsFirstScreenThenTheRest)
{
    ListOnForm on(Cards(Numbered(250000, QStringLiteral("Bánh đậu xanh Hải Dương hộp"))));
    TfrmQorSearchWindow &list = on.list;
    on.Type(QString());
    // Settle would wait for the whole list, so time moves by single milliseconds here and stops at
    // the first one that brings rows. After 50 ms without rows the loop gives up and the check of
    // the screen's height fails.
    for (int ms = 0; ms < 50 && list.Model()->rowCount() == 0; ++ms)
        on.Advance(1);
    const int first = list.Model()->rowCount();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // At 18 pixels a row, the first batch must fill the whole height of the screen, so that no gap
    // can show under it.
    EXPECT_GE(first * 18, screen.height());
    EXPECT_LT(first, 250000);
    EXPECT_EQ(list.CountLabel()->text(), QStringLiteral("250,000"));
    // The code column fitted to the screen's rows is as wide as fitted to every row.
    const int codeWidth = list.Tree()->columnWidth(1);
    // Narrower than the header's default width, which shows that the column was really fitted and
    // not just left alone.
    EXPECT_LT(codeWidth, list.Tree()->header()->defaultSectionSize());

    on.Advance(2);
    EXPECT_EQ(list.Model()->rowCount(), 250000);
    EXPECT_EQ(list.CountLabel()->text(), QStringLiteral("250,000"));
    EXPECT_EQ(list.FocusedRow(), 2);
    // Every row's texts, read down the whole list (more rows than the texts the list keeps).
    int wrong = 0;
    for (int node = 0; node < 250000; ++node)
        wrong += list.Model()->NodeText(node, 1) != QStringLiteral("K%1").arg(node + 1, 4, 10, QLatin1Char('0'));
    EXPECT_EQ(wrong, 0);
    // Fits the columns again now that the model holds all rows; the width must not jump from that
    // of the first screen.
    list.DoAutoSizeColumns(false);
    EXPECT_EQ(list.Tree()->columnWidth(1), codeWidth);
}

// Accepting writes the bound column's value of the chosen rows into the edit, reports the rows to
// OnAfterUpdate and hides the list.
TEST(SearchList, ChoosingWritesTheBoundValues)
{
    ListOnForm on(Cards({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    TfrmQorSearchWindow &list = on.list;
    // Counted from 1, so 3 is NAME. Values of several rows are joined with the separator set
    // below.
    list.ListFilterInfo().BoundColumn = 3;
    list.ListFilterInfo().ListSeparator = QStringLiteral(";");
    on.Type(QString());
    on.Settle();
    QList<int> after;
    QString written;
    list.OnAfterUpdate = [&](const QList<int> &AIndex, const QList<QVariantList> &, const QString &AText) {
        after = AIndex;
        written = AText;
    };
    // Selects whole rows, then makes the first of them the current one. NoUpdate keeps that second
    // step from changing the selection just made.
    auto select = [&](std::initializer_list<int> ANodes) {
        list.Tree()->clearSelection();
        for (int node : ANodes)
            list.Tree()->selectionModel()->select(list.Model()->index(node, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list.Tree()->selectionModel()->setCurrentIndex(list.Model()->index(*ANodes.begin(), 0), QItemSelectionModel::NoUpdate);
    };
    select({0, 1});
    list.cmdOkClick();
    EXPECT_EQ(on.edit->text(), QStringLiteral("A;B"));
    // Rows are reported with the heading row counted: nodes 0 and 1 are rows 2 and 3.
    EXPECT_EQ(after, QList<int>({2, 3}));
    EXPECT_FALSE(list.isVisible());

    // The first choice hid the list, so it is shown again and left to settle before the next one.
    list.show();
    on.Settle();
    list.MultiSelect = false;
    // Two rows are still selected in the tree, but with MultiSelect off one value is written: B,
    // of node 1, which select has also made the current row.
    select({1, 2});
    list.cmdOkClick();
    EXPECT_EQ(on.edit->text(), QStringLiteral("B"));
    // The accepted text becomes the one to go back to when a later input finds nothing.
    EXPECT_EQ(list.TextBeforeInput, QStringLiteral("B"));
}

// However a choice ends, the list closes and takes keys again: a handler that cancels or fails at
// any step, and a list with nothing focused, leave it hidden, not busy, with its events on.
TEST(SearchList, EveryEndOfAChoiceClosesTheList)
{
    // The points at which a choice can end. A case sets one of them, and the handlers below
    // compare against it, so that all of them are installed in every case but at most one
    // interferes.
    enum Stop { None, MenuCancels, BeforeUpdateCancels, SetTextCancels, AfterUpdateFails, NothingFocused };
    const struct
    {
        const char *name;
        Stop stop;
        // A lower-case b means the edit was left alone, a capital B that the row's name was
        // written. A failing after-update still leaves B, because the edit is written before that
        // handler is called.
        const char16_t *text;   // the edit's text afterwards
        bool message;
    } cases[] = {
        {"taken", None, u"B", false},
        {"the menu handler cancels", MenuCancels, u"b", false},
        {"before-update cancels", BeforeUpdateCancels, u"b", false},
        {"set-text cancels", SetTextCancels, u"b", false},
        {"after-update fails", AfterUpdateFails, u"B", true},
        {"nothing focused", NothingFocused, u"b", false},
    };
    for (const auto &c : cases) {
        // A new sink and a new list for each case, so that no message, text or flag carries over.
        // The sink is declared before the list and so outlives it.
        ui::RecordingMessageSink sink;
        ui::ScopedMessageSink scopedSink(sink);
        ListOnForm on(Cards({QStringLiteral("A"), QStringLiteral("B")}));
        TfrmQorSearchWindow &list = on.list;
        list.ListFilterInfo().BoundColumn = 3;
        on.Type(QString());
        on.Settle();
        on.edit->setText(QStringLiteral("b"));
        list.OnMenuItemClick = [&](int, int, bool &ACancel) { ACancel = c.stop == MenuCancels; };
        list.OnBeforeUpdate = [&](const QList<int> &, const QList<QVariantList> &, bool &ACancel) {
            ACancel = c.stop == BeforeUpdateCancels;
        };
        list.OnSetText = [&](const QVariant &, QString &, bool &ACancel) { ACancel = c.stop == SetTextCancels; };
        list.OnAfterUpdate = [&](const QList<int> &, const QList<QVariantList> &, const QString &) {
            // The exception must not get out of cmdOkClick: its text is expected in the sink as
            // one message, with the list closed as in the other cases.
            if (c.stop == AfterUpdateFails)
                throw qor::Error(QStringLiteral("Không ghi được dòng đã chọn."));
        };
        if (c.stop == NothingFocused)
            list.Tree()->setCurrentIndex(QModelIndex());
        else
            list.Tree()->setCurrentIndex(list.Model()->index(1, 0));
        // The user works in the list: it is busy and its events are held back meanwhile.
        list.SetIsDoing(true);
        list.EnableEvents = false;
        list.cmdOkClick();
        EXPECT_FALSE(list.isVisible()) << c.name;
        EXPECT_FALSE(list.IsDoing()) << c.name;
        EXPECT_TRUE(list.EnableEvents) << c.name;
        EXPECT_EQ(on.edit->text(), QString::fromUtf16(c.text)) << c.name;
        EXPECT_EQ(sink.shown().size(), c.message ? 1 : 0) << c.name;
        if (c.message && !sink.shown().isEmpty()) {
            EXPECT_EQ(sink.last().text, QStringLiteral("Không ghi được dòng đã chọn.")) << c.name;
            EXPECT_EQ(sink.last().title, QGuiApplication::applicationDisplayName()) << c.name;   // not "Search Window"
        }
    }
}

// With InputIfFound set, a text that matches nothing may not stay in the edit. Accepting puts
// TextBeforeInput back, and OnNotFound still receives the text that was typed.
TEST(SearchList, NothingFoundPutsTheTextBack)
{
    ListOnForm on(Cards({QStringLiteral("Bánh mì"), QStringLiteral("Bánh dẻo")}));
    TfrmQorSearchWindow &list = on.list;
    list.InputIfFound = true;
    list.TextBeforeInput = QStringLiteral("Bánh mì");
    QString notFound;
    list.OnNotFound = [&](const QString &AText) { notFound = AText; };
    on.Type(QStringLiteral("phở"));
    on.Settle();
    // Stops the test if anything was found, since the rest is about an empty list.
    ASSERT_EQ(list.Model()->rowCount(), 0);
    list.cmdOkClick();
    EXPECT_FALSE(list.isVisible());
    EXPECT_FALSE(list.Found());
    EXPECT_EQ(on.edit->text(), QStringLiteral("Bánh mì"));
    EXPECT_EQ(notFound, QStringLiteral("phở"));
}

// "mì bánh" contains the typed text but does not begin with it, so it is the row that tells the
// two search types apart.
TEST(SearchList, AnotherSearchTypeSearchesTheTextAgain)
{
    TfrmQorListBoxSeach *plain = nullptr;
    ListOnForm on(Cards({QStringLiteral("bánh mì"), QStringLiteral("mì bánh")}));
    plain = &on.list;
    on.Type(QStringLiteral("bánh"));
    on.Settle();
    EXPECT_EQ(on.Shown(), QStringList({"bánh mì", "mì bánh"}));
    plain->SearchTypeBox()->setCurrentIndex(2);   // Bắt đầu với
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand to set off the new search. The text is not typed again.
    emit plain->SearchTypeBox()->activated(2);
    on.Advance(400);
    on.Settle();
    EXPECT_EQ(on.Shown(), QStringList({"bánh mì"}));
    EXPECT_EQ(plain->ListFilterInfo().SearchType, 2);
}

TEST(SearchList, ClicksLeaveTheFocusInTheEdit)
{
    ListOnForm on(Cards({QStringLiteral("Bánh mì"), QStringLiteral("Bánh dẻo")}));
    // The edit can hold the focus only while its window is active, so the form is activated before
    // the focus is set.
    on.form.activateWindow();
    on.edit->setFocus();
    on.Type(QString());
    on.Settle();
    int clicked = 0;
    on.list.OnClickItem = [&](int ARow, const QVariantList &ACells) {
        clicked = ARow;
        // The handler gets the cells of all three columns, the hidden ID included.
        EXPECT_EQ(ACells.size(), 3);
    };
    // visualRect is in the viewport's coordinates, so the click goes to the viewport and not to
    // the tree itself.
    const QRect second = on.list.Tree()->visualRect(on.list.Model()->index(1, 2));
    QTest::mouseClick(on.list.Tree()->viewport(), Qt::LeftButton, {}, second.center());
    // Node 1 is row 3, as the heading row is counted.
    EXPECT_EQ(clicked, 3);
    EXPECT_TRUE(on.list.LostKey);
    EXPECT_EQ(QApplication::focusWidget(), on.edit);
}

// Hiding stores the window's size and its columns in ListFilterInfo, and the next show takes them
// from there.
TEST(SearchList, HidingKeepsSizesForTheNextShow)
{
    ListOnForm on(Cards({QStringLiteral("Bánh mì"), QStringLiteral("Bánh dẻo")}));
    TfrmQorSearchWindow &list = on.list;
    list.Tree()->setColumnWidth(1, 90);
    list.resize(500, 200);
    list.hide();
    EXPECT_EQ(list.ListFilterInfo().Width, 500);
    // One width per column, separated by semicolons; entry 1 is CODE.
    EXPECT_EQ(list.ListFilterInfo().ColumnWidths.split(u';').value(1), QStringLiteral("90"));
    // One entry per column here too: a 1 for the hidden ID and nothing for the two visible
    // columns.
    EXPECT_EQ(list.ListFilterInfo().ColInvisibles, QStringLiteral("1;;"));
    // A different size is set while the list is hidden, so a width of 500 after the show can only
    // come from the stored settings.
    list.resize(300, 300);
    list.SetMustReload(true);
    list.show();
    EXPECT_EQ(list.width(), 500);
    EXPECT_EQ(list.Tree()->columnWidth(1), 90);
    EXPECT_TRUE(list.Tree()->isColumnHidden(0));
}

TEST(SearchList, RefreshReadsTheDataAgain)
{
    ListOnForm on(Cards({QStringLiteral("Bánh mì"), QStringLiteral("Kẹo")}));
    int reopened = 0;
    // Plays the part of a source that has gained a row by the time it is reopened. The row goes
    // into the same data set that the list's data source returns.
    on.list.OnReopenSource = [&] {
        ++reopened;
        on.data.AppendRow({3, QStringLiteral("K0003"), QStringLiteral("Bánh dẻo")});
    };
    on.Type(QStringLiteral("bánh"));
    on.Settle();
    EXPECT_EQ(on.Shown(), QStringList({"Bánh mì"}));
    // The text is not typed again: the refresh reopens the source and repeats the search for
    // "bánh", which now finds the new row as well.
    on.list.DoActionRefresh();
    on.Settle();
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(on.Shown(), QStringList({"Bánh mì", "Bánh dẻo"}));
}

TEST(SearchList, CopyAndSelectAll)
{
    ListOnForm on(Cards({QStringLiteral("Bánh mì"), QStringLiteral("Bánh dẻo"), QStringLiteral("Kẹo")}));
    on.Type(QString());
    on.Settle();
    on.list.SelectAll();
    EXPECT_EQ(on.list.GetSelected(), QList<int>({2, 3, 4}));
    // Cleared first, because the Select flag adds to what is selected and the first row would
    // otherwise be copied too.
    on.list.Tree()->clearSelection();
    on.list.Tree()->selectionModel()->select(on.list.Model()->index(1, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    on.list.Tree()->selectionModel()->select(on.list.Model()->index(2, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    on.list.CopyToClipboard();
    // Cells are separated by tabs and rows by CR LF, with no line end after the last row. The
    // hidden ID column is left out.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("K0002\tBánh dẻo\r\nK0003\tKẹo"));
}

TEST(SearchList, TheSearchWindowAndItsHeaderMenu)
{
    ListOnForm on(Cards({QStringLiteral("Kẹo"), QStringLiteral("Bánh mì"), QStringLiteral("Bánh dẻo")}));
    TfrmQorSearchWindow &list = on.list;
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Search Window"));
    EXPECT_FALSE(list.BottomPanel()->isVisible());
    // The strip is the last line under the tree.
    EXPECT_EQ(list.StatusStrip()->mapTo(&list, QPoint(0, list.StatusStrip()->height())).y(), list.height());
    EXPECT_EQ(list.StatusStrip()->parentWidget(), list.Tree()->parentWidget());
    on.Type(QString());
    on.Settle();

    auto captions = [](QMenu *AMenu) {
        QStringList texts;
        for (QAction *action : AMenu->actions())
            texts.append(action->text());
        return texts;
    };
    // The caller owns the menu that HeaderPopupMenu returns. A new one is asked for after each
    // change, as its items follow the state of the tree at the time it is made.
    std::unique_ptr<QMenu> menu(list.Tree()->HeaderPopupMenu(2));
    EXPECT_FALSE(captions(menu.get()).contains(QStringLiteral("Clear sorting")));

    list.Tree()->sortByColumn(2, Qt::AscendingOrder);
    EXPECT_EQ(on.Shown(), QStringList({"Bánh dẻo", "Bánh mì", "Kẹo"}));
    menu.reset(list.Tree()->HeaderPopupMenu(2));
    const QStringList items = captions(menu.get());
    ASSERT_TRUE(items.contains(QStringLiteral("Clear sorting")));
    for (QAction *action : menu->actions()) {
        if (action->text() == QLatin1String("ID"))
            EXPECT_FALSE(action->isEnabled());   // a hidden-name column
        if (action->text() == QLatin1String("Clear sorting"))
            action->trigger();
    }
    // Clearing the sorting takes away the header's mark but leaves the rows as they were sorted;
    // they do not go back to the catalog's order.
    EXPECT_EQ(on.Shown(), QStringList({"Bánh dẻo", "Bánh mì", "Kẹo"}));
    EXPECT_EQ(list.Tree()->header()->sortIndicatorSection(), -1);

    // With one visible column its item cannot hide it.
    list.Tree()->setColumnHidden(1, true);
    menu.reset(list.Tree()->HeaderPopupMenu(2));
    for (QAction *action : menu->actions())
        if (action->text() == QLatin1String("Tên"))
            EXPECT_FALSE(action->isEnabled());
}

TEST(SearchList, ThePreviewShowsTheFocusedRowsPictureAndADoubleClickOpensTheWindow)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // Only the first row's picture is written to the folder; the file named by the second row is
    // left out on purpose.
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("bánh.png"))));
    dac::DataSet goods;
    goods.AddField(QStringLiteral("ID"), dac::FieldType::Integer);
    goods.AddField(QStringLiteral("CODE"), dac::FieldType::String);
    goods.AddField(QStringLiteral("NAME"), dac::FieldType::String);
    goods.AddField(QStringLiteral("PIC"), dac::FieldType::String);
    goods.AppendRow({1, QStringLiteral("B1"), QStringLiteral("Bánh mì"), QStringLiteral("bánh.png")});
    goods.AppendRow({2, QStringLiteral("K1"), QStringLiteral("Kẹo"), QStringLiteral("không có.png")});
    goods.SetActive(true);

    ListOnForm on(std::move(goods));
    TfrmQorSearchWindow &list = on.list;
    // Hidden while the preview is set up, so that the show further down opens the window with
    // these settings in place.
    list.hide();
    // Columns count from 1, which makes PIC number 4. The x is not a number and is dropped.
    list.SetListPicCols(QStringLiteral("4; x"));
    EXPECT_EQ(list.PicColIndexs(), QList<int>{4});
    list.ShowPreview = true;
    // The cells hold bare file names; the full name is made by putting this folder before them.
    list.DataFolder = folder.path();
    list.show();
    on.Type(QString());
    on.Settle();
    ASSERT_TRUE(list.PreviewPanel()->isVisible());

    list.Tree()->setCurrentIndex(list.Model()->index(0, 1));
    EXPECT_EQ(list.PreviewLabel()->text(), QStringLiteral("bánh.png"));
    EXPECT_TRUE(list.PreviewImage()->HasPicture());
    QTest::mouseDClick(list.PreviewImage(), Qt::LeftButton);
    // The picture window is reached through a function, not through the list. Without the window
    // the lines below would follow a null pointer, so the test stops here.
    ASSERT_NE(PictureForm(), nullptr);
    EXPECT_EQ(PictureForm()->Fullname(), folder.filePath(QStringLiteral("bánh.png")));
    EXPECT_TRUE(PictureForm()->imgViewer->HasPicture());

    // The next row names a file that is not there: both previews empty, the window follows.
    list.Tree()->setCurrentIndex(list.Model()->index(1, 1));
    EXPECT_FALSE(list.PreviewImage()->HasPicture());
    EXPECT_EQ(PictureForm()->Fullname(), folder.filePath(QStringLiteral("không có.png")));
    EXPECT_FALSE(PictureForm()->imgViewer->HasPicture());
    // The picture window does not belong to the list or its form, so it is closed here and not
    // left for the tests that follow.
    ClosePictureForm(true);
}

} // namespace
} // namespace controlstest
