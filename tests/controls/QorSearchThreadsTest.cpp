// The search threads of the drop-down search list against the plain reference search.
#include "SearchReference.h"
#include "VietnameseFormats.h"

#include "controls/QorColumnConditions.h"
#include "controls/QorSearchEngine.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace controlstest {
namespace {

struct SearchRun
{
    explicit SearchRun(const dac::DataSet &AData)
        : table(TQorSearchTable::FromDataSet(AData, true))
    {
        engine.LinkData({table}, true, std::uint32_t(table->RowCount()), &rows);
        engine.OnFinished = [this](TQorThreadFind *, int, int ACountDown) {
            if (ACountDown == 0)
                ++finishes;
        };
    }

    void WaitComplete()
    {
        QElapsedTimer waited;
        waited.start();
        while (!engine.Complete() && waited.elapsed() < 60000)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        ASSERT_TRUE(engine.Complete());
    }

    QList<int> Search(const QString &AText, int AColumn = 0, int AType = 0, bool AIsKeyUp = true, int ABound = 1)
    {
        engine.DoSearch(AText.toLower(), AColumn, AIsKeyUp, ABound, AType);
        WaitComplete();
        return Found();
    }

    QList<int> Found() const
    {
        QList<int> found;
        TQorListRow item;
        for (int i = 0; rows.GetItem(i, item); ++i)
            found.append(item.Row);
        return found;
    }

    std::shared_ptr<const TQorSearchTable> table;
    TQorListRows rows;
    TMySearchEngine engine;
    std::atomic<int> finishes{0};
};

// Data rows are counted from 2: row 1 holds the field names.
QList<int> ids(std::initializer_list<int> AIds)
{
    QList<int> rows;
    for (int id : AIds)
        rows.append(id + 1);
    return rows;
}

TEST(SearchThreads, FindTheRowsOfTheCellTest)
{
    VietnameseFormats formats;
    const dac::DataSet goods = SmallGoods();
    SearchRun run(goods);
    const struct
    {
        const char16_t *text;
        int column;
        int type;
        QList<int> rows;
    } cases[] = {
        {u"bánh", 0, 0, ids({1, 2})},
        {u"banh", 0, 0, ids({})},                 // the marks make the word: "banh" is not "bánh"
        {u"BÁNH", 0, 0, ids({1, 2})},             // case does not count
        {u"bàn", 0, 0, ids({})},                  // "Bánh" holds "bán", not "bàn"
        {u"đ", 0, 0, ids({1, 3})},                // đ is a letter of its own: Đặc, Đường
        {u"d", 0, 0, ids({2, 4})},                //   and d: Dẻo, Duong
        {u"duong", 0, 0, ids({4})},               // "Duong phen", not "Đường kính trắng"
        {u"nước mắm phú quốc", 0, 0, ids({5})},
        {u"đường kính", 0, 2, ids({3})},          // Bắt đầu với
        {u"bie\u0323\u0302t", 0, 0, ids({1})},    // marks typed apart from their letter: "biệt"
        {u"ĐƯỜNG", 0, 0, ids({3})},
        {u"mắm phú", 0, 0, ids({5})},             // several words: one text
        {u"mì đặc", 0, 0, ids({1})},
        {u"bánh đặc", 0, 0, ids({})},
        {u"hh00", 0, 0, ids({1, 2, 3, 4, 5})},
        {u"15000", 0, 0, ids({1})},               // numbers by their text
        {u"12,5", 0, 0, ids({1, 3})},             // a decimal comma; the exact decimal 12.50 too
        {u"05/2024", 0, 0, ids({1, 5})},          // dates by their date-time text
        {u"09:15", 0, 0, ids({2})},
        {u"name", 0, 0, ids({})},                 // the heading row is never a result
        {u"hh", 3, 0, ids({})},                   // one column only
        {u"hh", 2, 0, ids({1, 2, 3, 4, 5})},
        {u"bánh", 0, 2, ids({1, 2})},             // Bắt đầu với
        {u"hh", 3, 3, ids({1, 2, 3, 4, 5})},      // Không bắt đầu với
        {u"trắng", 0, 4, ids({3})},               // Kết thúc với
        {u"bánh dẻo", 0, 6, ids({2})},            // Bằng, a text
        {u"bánh dẻo", 3, 7, ids({1, 3, 4, 5})},   // Không bằng
        {u"12,5", 4, 6, ids({3})},                // Bằng, a number
        {u"12,5", 4, 8, ids({1, 5})},             // Lớn hơn
        {u"12,5", 4, 9, ids({1, 3, 5})},          // Lớn hơn hoặc bằng
        {u"12,5", 4, 10, ids({2, 4})},            // Nhỏ hơn
        {u"12,5", 4, 11, ids({2, 3, 4})},         // Nhỏ hơn hoặc bằng
        {u"3", 6, 8, ids({1, 3})},                // an exact decimal is a number
        {u"01/05/2024", 5, 9, ids({1, 5})},       // dates compare as dates
        {u"bánh", 3, 8, ids({})},                 // a text is never greater
        // Column conditions.
        {u"4>=100, 3=bánh", 0, 0, ids({1})},
        {u"3=đường,mắm", 0, 0, ids({3, 5})},
        {u"2,3=dẻo", 0, 0, ids({2})},
        {u"3=duong", 0, 0, ids({4})},             // conditions keep the marks as well
        {u"3=\"bánh dẻo\"", 0, 0, ids({2})},
        {u"3=\"banh deo\"", 0, 0, ids({})},
        {u"4<>0", 0, 0, ids({1, 3, 4, 5})},
        {u"1,=5", 0, 0, ids({})},                 // unreadable: searched as a plain text
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(run.Search(text, c.column, c.type), c.rows) << text.toStdString() << " col " << c.column
                                                              << " type " << c.type;
        if (!IsColumnCondition(text))
            EXPECT_EQ(referenceSearch(goods, text, c.column, c.type), c.rows) << "reference: " << text.toStdString();
    }
}

// In Vietnamese the marks make the word: each search finds only the names written with the marks
// typed, whatever its type, a column condition too.
TEST(SearchThreads, TheMarksMakeTheWord)
{
    VietnameseFormats formats;
    dac::DataSet names;
    names.AddField(QStringLiteral("ID"), dac::FieldType::Integer);
    names.AddField(QStringLiteral("NAME"), dac::FieldType::String);
    const QStringList written{"Bàn", "Bán", "Hà", "Hạ", "Há", "Hạ Long", "Gạo nếp", "Gáo dừa"};
    for (int i = 0; i < written.size(); ++i)
        names.AppendRow({i + 1, written.at(i)});
    names.SetActive(true);
    SearchRun run(names);
    const struct
    {
        const char16_t *text;
        int column;
        int type;
        QList<int> rows;
    } cases[] = {
        {u"bàn", 0, 6, ids({1})},                     // Bằng: "Bàn", not "Bán"
        {u"hà", 0, 2, ids({3})},                      // Bắt đầu với: "Hà", not "Hạ Long"
        {u"hạ", 0, 2, ids({4, 6})},
        {u"2=\"hà\"", 0, 0, ids({3})},               // a column condition: "Hà", not "Hạ" or "Há"
        {u"gạo", 2, 1, ids({1, 2, 3, 4, 5, 6, 8})},   // Không chứa trong: "Gáo dừa" stays
    };
    for (const auto &c : cases)
        EXPECT_EQ(run.Search(QString::fromUtf16(c.text), c.column, c.type), c.rows)
            << QString::fromUtf16(c.text).toStdString() << " type " << c.type;
}

TEST(SearchThreads, TheColumnOfABoundSearch)
{
    const dac::DataSet goods = SmallGoods();
    SearchRun run(goods);
    // Not started by typing: the bound column is searched, whatever column is chosen.
    EXPECT_EQ(run.Search(QStringLiteral("hh"), 3, 0, false, 2), ids({1, 2, 3, 4, 5}));
    EXPECT_EQ(run.Search(QStringLiteral("hh"), 2, 0, false, 3), ids({}));
    EXPECT_EQ(run.Search(QStringLiteral("hh"), 2, 0, false, 9), ids({}));
}

TEST(SearchThreads, AgreeWithTheReferenceOnACatalog)
{
    VietnameseFormats formats;
    const dac::DataSet goods = GeneratedGoods(3000);
    SearchRun run(goods);
    const QStringList texts{"bánh",  "đường", "duong", "đ",  "d",    "a",    "mì chính", "HH00012", "hộp",
                            "12,25", "2024",  "/03/", "08:", "0",   "null", "zz",   "bánh mì đặc", "Đà Lạt"};
    for (const QString &text : texts) {
        for (int type : {0, 1, 2, 4, 6, 8, 10}) {
            for (int column : {0, 3, 5}) {
                EXPECT_EQ(run.Search(text, column, type), referenceSearch(goods, text, column, type))
                    << text.toStdString() << " col " << column << " type " << type;
            }
        }
    }
}

// The plain search of every column runs over chunks of 2,048 rows: a match on either side of a
// chunk's edge, or on the very last row just past one, is found once, and every row is tested.
TEST(SearchThreads, MatchesOnTheEdgesOfTheScanBlocks)
{
    auto withMatches = [](int ARows, const QList<int> &AMatches) {
        QStringList names = [ARows] {
            QStringList all;
            for (int i = 1; i <= ARows; ++i)
                all.append(QStringLiteral("bánh mì %1").arg(i));
            return all;
        }();
        for (int match : AMatches)
            names[match - 1] = QStringLiteral("xoài cát %1").arg(match);
        dac::DataSet data;
        data.AddField(QStringLiteral("ID"), dac::FieldType::Integer);
        data.AddField(QStringLiteral("NAME"), dac::FieldType::String);
        for (int i = 0; i < names.size(); ++i)
            data.AppendRow({i + 1, names.at(i)});
        data.SetActive(true);
        return data;
    };
    // The texts are also prepared in blocks of 8,192 rows, each scanned in chunks of 2,048.
    for (const int rows : {2049, 4097, 8193}) {
        QList<QList<int>> cases{{rows}, {1}, {2048}, {2049}, {1, 2048, 2049}};
        if (rows > 4096)
            cases.append({{4096}, {1, 2048, 2049, 4096, 4097}});
        if (rows > 8192)
            cases.append({{8192}, {6144, 6145, 8192, 8193}});
        for (const QList<int> &matches : cases) {
            const dac::DataSet data = withMatches(rows, matches);
            SearchRun run(data);
            QList<int> expected;
            for (int match : matches)
                expected.append(match + 1);
            EXPECT_EQ(run.Search(QStringLiteral("xoài cát")), expected) << rows << " rows, match " << matches.first();
            EXPECT_EQ(run.engine.CountTest(), std::uint32_t(rows)) << rows << " rows, match " << matches.first();
        }
    }
}

// A search begun as the list opens runs while the list's texts are still being prepared, block by
// block; an error cell in a middle block has that block tested row by row. Each search gets a new
// copy of the data, so that it starts while the copy is prepared.
TEST(SearchThreads, SearchWhileTheTextsAreBeingPrepared)
{
    VietnameseFormats formats;
    dac::DataSet goods = GeneratedGoods(50000);
    goods.SetCell(3 * TQorSearchTable::BlockRows + 17, 3, QVariant::fromValue(TQorCellError{0x800A07FA}));
    for (const QString text : {QStringLiteral("bánh"), QStringLiteral("a"), QStringLiteral("#n/a"), QStringLiteral("hh0030")}) {
        SearchRun run(goods);
        EXPECT_EQ(run.Search(text), referenceSearch(goods, text, 0, 0)) << text.toStdString();
        EXPECT_TRUE(run.table->AllPrepared());
    }
}

TEST(SearchThreads, AnEmptyTextListsEveryRowWithoutAThread)
{
    const dac::DataSet goods = SmallGoods();
    SearchRun run(goods);
    run.engine.DoSearch(QString(), 0, true, 1, 0);
    // Listed on this thread: complete at once, with one finish.
    EXPECT_TRUE(run.engine.Complete());
    EXPECT_EQ(run.finishes.load(), 1);
    EXPECT_EQ(run.Found(), ids({1, 2, 3, 4, 5}));
    EXPECT_EQ(run.engine.CountUpdate(), 5u);
}

TEST(SearchThreads, RefreshDecisions)
{
    const struct
    {
        bool first;
        std::uint32_t list, tested, reports;
        bool wanted;
    } cases[] = {
        {true, 199, 100, 1, false},  {true, 200, 100, 1, true},       {false, 200, 100, 1, false},
        {false, 200, 250000, 51, true}, {false, 200, 250000, 50, false}, {false, 300, 249999, 60, false},
        {false, 199, 50000, 1, true},  {false, 0, 50000, 1, true},      {false, 199, 49999, 1, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RefreshWanted(c.first, c.list, c.tested, c.reports), c.wanted)
            << c.first << " " << c.list << " " << c.tested << " " << c.reports;
}

TEST(SearchThreads, RefreshesAreRequestedInBatches)
{
    const dac::DataSet goods = GeneratedGoods(20000);
    SearchRun run(goods);
    std::atomic<int> requests{0};
    std::atomic<std::uint32_t> firstCount{0};
    // The list's first refresh ends the first update, as the list does on its own thread.
    run.engine.SetRefreshLink([&] {
        if (requests.fetch_add(1) == 0) {
            firstCount = run.engine.CountUpdate();
            run.engine.EndFirstUpdate();
        }
    });
    const QList<int> all = run.Search(QStringLiteral("hh"));
    ASSERT_EQ(all.size(), 20000);
    // At 200 rows, then (fewer than 250,000 rows tested) only the last one with all of them.
    EXPECT_EQ(firstCount.load(), 200u);
    EXPECT_EQ(requests.load(), 2);
    EXPECT_EQ(run.engine.CountUpdate(), 20000u);
}

TEST(SearchThreads, AStoppedScanStillEndsItsCountDown)
{
    const dac::DataSet goods = GeneratedGoods(200000);
    SearchRun run(goods);
    std::atomic<int> requests{0};
    run.engine.SetRefreshLink([&] { ++requests; });
    SetSearchStop(true);
    run.engine.DoSearch(QStringLiteral("zzzz"), 3, true, 1, 0);   // lowers the flag, then scans
    SetSearchStop(true);
    run.WaitComplete();
    EXPECT_EQ(run.engine.CountDown(), 0);
    EXPECT_EQ(run.finishes.load(), 1);
    EXPECT_GE(requests.load(), 1);   // the last refresh
    SetSearchStop(false);
}

// The last worker's end is reported a while after it counted down (a loaded machine can hold a
// thread there as long): whoever sees the search complete must already see that report, or a
// list that checks completeness on its own thread would miss its last refresh.
TEST(SearchThreads, ASearchIsCompleteOnlyOnceItsLastEndIsReported)
{
    struct TSlowEndEngine : TMySearchEngine
    {
        void DoFinished(TQorThreadFind *AThreadFind, int AAreaID, int ACountDown) override
        {
            if (ACountDown == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
            TMySearchEngine::DoFinished(AThreadFind, AAreaID, ACountDown);
        }
    };
    const dac::DataSet goods = GeneratedGoods(20000);
    const auto table = TQorSearchTable::FromDataSet(goods, true);
    TQorListRows rows;
    TSlowEndEngine engine;
    engine.LinkData({table}, true, std::uint32_t(table->RowCount()), &rows);
    std::atomic<int> requests{0};
    engine.SetRefreshLink([&] { ++requests; });
    for (const QString text : {QStringLiteral("zzzz"), QStringLiteral("hh00001")}) {
        requests = 0;
        engine.DoSearch(text, 0, true, 1, 0);
        QElapsedTimer waited;
        waited.start();
        while (!engine.Complete() && waited.elapsed() < 60000)
            std::this_thread::yield();
        EXPECT_GE(requests.load(), 1) << text.toStdString();
        EXPECT_EQ(engine.CountUpdate(), std::uint32_t(rows.Count())) << text.toStdString();
    }
}

// Typing fast over a large catalog: every search is cut short by the next; the result list ends
// holding exactly the last search's rows, and no finished scan reports a count of another.
TEST(SearchThreads, AStormOfRestartsLeavesTheLastSearch)
{
    const dac::DataSet goods = GeneratedGoods(200000);
    SearchRun run(goods);
    std::atomic<int> requests{0};
    run.engine.SetRefreshLink([&] { ++requests; });
    const QStringList typed{"b", "bá", "bán", "bánh", "bánh ", "bánh m", "bánh mì", "bánh m", "bánh", "bánh đ",
                            "bánh đa", "d", "đ", "đư", "đườ", "đường", "a", "", "gạo", "gạo tẻ"};
    for (int round = 0; round < 3; ++round) {
        for (const QString &text : typed) {
            run.engine.DoSearch(text, round == 1 ? 3 : 0, true, 1, round == 2 ? 1 : 0);
            std::this_thread::sleep_for(std::chrono::microseconds(300 * (round + 1)));
        }
    }
    run.WaitComplete();
    EXPECT_EQ(run.Found(), referenceSearch(goods, typed.last(), 0, 1));
    EXPECT_EQ(run.engine.CountUpdate(), std::uint32_t(run.rows.Count()));
}

} // namespace
} // namespace controlstest
