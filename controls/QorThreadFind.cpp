#include "controls/QorThreadFind.h"

#include "controls/QorCellValues.h"
#include "controls/QorColumnConditions.h"
#include "controls/QorFindBytes.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>

namespace {

std::atomic<bool> searchStop{false};

// How many rows the text scan looks through between two looks at the stop flag when it finds
// nothing: short enough to stop within a fraction of a millisecond.
constexpr int ScanChunkRows = 2048;
// Cells tested without a find after which a scan reports "nothing found yet", so that the list
// can empty an outdated result early.
constexpr std::int64_t CellsBeforeEmptyReport = 10000;
// Threads that scan a long table's texts beside the search's own.
constexpr int MaxScanHelpers = 3;

} // namespace

void SetSearchStop(bool ARaised)
{
    searchStop.store(ARaised, std::memory_order_relaxed);
}

bool SearchStopRaised()
{
    return searchStop.load(std::memory_order_relaxed);
}

// ---- TQorListRows ------------------------------------------------------------------------------

int TQorListRows::Add(int AAreaID, int AExcelRow)
{
    std::lock_guard lock(FLock);
    FRows.push_back({AAreaID, AExcelRow, 0, 0});
    return FRangeCount + int(FRows.size()) - 1;
}

int TQorListRows::AddRange(int AAreaID, int AFirstRow, int ALastRow)
{
    std::lock_guard lock(FLock);
    if (ALastRow >= AFirstRow && FRangeCount == 0 && FRows.empty()) {
        FRangeArea = AAreaID;
        FRangeFirst = AFirstRow;
        FRangeCount = ALastRow - AFirstRow + 1;
        return FRangeCount;
    }
    FRows.reserve(FRows.size() + std::size_t(std::max(0, ALastRow - AFirstRow + 1)));
    for (int row = AFirstRow; row <= ALastRow; ++row)
        FRows.push_back({AAreaID, row, 0, 0});
    return FRangeCount + int(FRows.size());
}

int TQorListRows::AddRows(int AAreaID, const std::vector<int> &ARows)
{
    std::lock_guard lock(FLock);
    for (int row : ARows)
        FRows.push_back({AAreaID, row, 0, 0});
    return FRangeCount + int(FRows.size());
}

void TQorListRows::Clear()
{
    std::lock_guard lock(FLock);
    FRangeCount = 0;
    FRows.clear();
}

int TQorListRows::Count() const
{
    std::lock_guard lock(FLock);
    return FRangeCount + int(FRows.size());
}

bool TQorListRows::GetItem(int AIndex, TQorListRow &AItem) const
{
    std::lock_guard lock(FLock);
    if (AIndex >= 0 && AIndex < FRangeCount) {
        AItem = {FRangeArea, FRangeFirst + AIndex, 0, 0};
        return true;
    }
    const std::size_t index = std::size_t(AIndex) - std::size_t(FRangeCount);
    if (AIndex < 0 || index >= FRows.size())
        return false;
    AItem = FRows[index];
    return true;
}

int TQorListRows::FindExcelRow(int AExcelRow) const
{
    std::lock_guard lock(FLock);
    if (AExcelRow >= FRangeFirst && AExcelRow < FRangeFirst + FRangeCount)
        return AExcelRow - FRangeFirst;
    for (std::size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].Row == AExcelRow)
            return FRangeCount + int(i);
    return -1;
}

// ---- TQorThreadFind ----------------------------------------------------------------------------

TQorThreadFind::TQorThreadFind(std::shared_ptr<std::atomic<int>> ACountDown, TQorListRows *AListRows,
                               std::shared_ptr<const TQorSearchQuery> AQuery,
                               std::shared_ptr<const TQorSearchTable> AArea, int AAreaID, TQorSearch *ASearchEngine)
    : FCountDown(std::move(ACountDown))
    , FListRows(AListRows)
    , FQuery(std::move(AQuery))
    , FArea(std::move(AArea))
    , FAreaID(AAreaID)
    , FSearchEngine(ASearchEngine)
{
}

TQorThreadFind::~TQorThreadFind()
{
    Terminate();
    if (FThread.joinable()) {
        FThread.join();
    } else if (!FStarted) {
        // A worker that never ran still ends its part of the count-down.
        FSearchEngine->EndWorker(this, FAreaID);
    }
}

void TQorThreadFind::Start()
{
    FStarted = true;
    FFinished.store(false, std::memory_order_release);
    FThread = std::thread([this] { Execute(); });
}

bool TQorThreadFind::MustStop() const
{
    return SearchStopRaised() || FTerminated.load(std::memory_order_relaxed);
}

void TQorThreadFind::Execute()
{
    try {
        const int firstRow = FArea->LowRow() + (FAreaID == 0 && FQuery->HeaderRow ? 1 : 0);
        const TQorSearchNeedle &needle = FQuery->Needle;
        // Looking for a plain text in every column is a search of the prepared texts as a whole;
        // the texts that read cells otherwise (empty and error cells, dates) go row by row.
        const bool wholeText = !FQuery->MustFindArray && FQuery->ColActiveIndex == 0
            && needle.Type == skContains && !needle.IsNull && !needle.IsError && !needle.HasDateOrTime
            && !needle.Utf8.empty() && needle.Utf8.find('\0') == std::string::npos;
        if (wholeText)
            ScanText(firstRow);
        else
            ScanRows(firstRow);
    } catch (...) {
        // A scan that fails ends like one that was stopped: the list still gets its last refresh.
    }
    FFinished.store(true, std::memory_order_release);
    FSearchEngine->EndWorker(this, FAreaID);
}

void TQorThreadFind::Found(int ARow)
{
    FLastFound = FListRows->Add(FAreaID, ARow) + 1;
    FSearchEngine->DoFound(this, FAreaID, ARow, FLastFound);
}

void TQorThreadFind::FoundRows(const std::vector<int> &ARows)
{
    const int before = FListRows->AddRows(FAreaID, ARows) - int(ARows.size());
    for (std::size_t i = 0; i < ARows.size(); ++i) {
        FLastFound = before + int(i) + 1;
        FSearchEngine->DoFound(this, FAreaID, ARows[i], FLastFound);
    }
}

void TQorThreadFind::TestedWithoutFind(int ARow, int ACells)
{
    FCellsTested += ACells;
    if (FCellsTested > CellsBeforeEmptyReport && FLastFound == 0)
        FSearchEngine->DoFound(this, FAreaID, ARow, 0);
}

bool TQorThreadFind::RowMatches(int ARow) const
{
    const TQorSearchQuery &query = *FQuery;
    const TQorSearchTable &area = *FArea;
    if (query.ColActiveIndex == 0) {
        for (int col = area.LowCol(); col <= area.HighCol(); ++col)
            if (CellMatches(query.Needle, area.Cell(ARow, col), area.Folded(ARow, col)))
                return true;
        return false;
    }
    const int col = query.IsKeyUp ? query.ColActiveIndex : query.BoundColumn;
    if (col < area.LowCol() || col > area.HighCol())
        return false;
    const QVariant cell = area.Cell(ARow, col);
    return !IsEmptyCell(cell) && CellMatches(query.Needle, cell, area.Folded(ARow, col));
}

void TQorThreadFind::ScanRows(int AFirstRow)
{
    const TQorSearchTable &area = *FArea;
    int current = AFirstRow;
    const TQorRowCells cells{area.LowCol(), area.HighCol(), [&](int ACol) { return area.Cell(current, ACol); }};
    for (; current <= area.HighRow() && !MustStop(); ++current) {
        if (!area.WaitPrepared(current, [this] { return MustStop(); }))
            return;
        FSearchEngine->CountTested(1);
        bool match = false;
        int tested = 1;
        if (FQuery->MustFindArray) {
            match = MatchRow(cells, FQuery->ArrVals, FQuery->ArrCols);
            tested = area.ColumnCount();
        } else {
            match = RowMatches(current);
        }
        if (match) {
            FCellsTested += tested;
            Found(current);
        } else {
            TestedWithoutFind(current, tested);
        }
    }
}

// The prepared texts are searched in chunks of rows, each as soon as the table's loading has made
// its block ready; a block holding error cells is tested row by row, as error cells read
// otherwise. On a long table a few helper threads scan chunks too: every scanner takes the lowest
// chunk nobody has taken, and this thread hands the chunks' finds to the result list strictly in
// the order of the rows, as soon as the chunks before them are through.
void TQorThreadFind::ScanText(int AFirstRow)
{
    const TQorSearchTable &area = *FArea;
    if (AFirstRow > area.HighRow())
        return;
    struct TChunk
    {
        std::vector<int> hits;
        std::atomic<bool> ready{false};
    };
    const int chunkCount = (area.HighRow() - AFirstRow) / ScanChunkRows + 1;
    const std::unique_ptr<TChunk[]> chunks(new TChunk[std::size_t(chunkCount)]);
    std::atomic<int> nextChunk{0};
    std::atomic<bool> abandoned{false};
    std::mutex readyLock;
    std::condition_variable readyChanged;
    auto stopping = [&] { return MustStop() || abandoned.load(std::memory_order_relaxed); };
    auto chunkFirst = [&](int AChunk) { return AFirstRow + AChunk * ScanChunkRows; };
    auto chunkLast = [&](int AChunk) { return std::min(area.HighRow(), chunkFirst(AChunk) + ScanChunkRows - 1); };
    // Scans the next chunk nobody has taken; false when none is left or the scan is to stop.
    auto scanNext = [&] {
        const int chunk = nextChunk.fetch_add(1, std::memory_order_relaxed);
        if (chunk >= chunkCount || stopping() || !area.WaitPrepared(chunkFirst(chunk), stopping))
            return false;
        ScanChunk(chunkFirst(chunk), chunkLast(chunk), chunks[std::size_t(chunk)].hits);
        {
            std::lock_guard lock(readyLock);
            chunks[std::size_t(chunk)].ready.store(true, std::memory_order_release);
        }
        readyChanged.notify_all();
        return true;
    };

    std::vector<std::thread> helpers;
    // However this thread leaves (stopped, failed), the helpers end before what they use goes.
    struct THelpersEnd
    {
        std::vector<std::thread> &helpers;
        std::atomic<bool> &abandoned;
        ~THelpersEnd()
        {
            abandoned.store(true, std::memory_order_relaxed);
            for (std::thread &helper : helpers)
                helper.join();
        }
    } helpersEnd{helpers, abandoned};
    const int helperCount = chunkCount < 4 ? 0 : std::clamp(int(std::thread::hardware_concurrency()) - 1, 0, MaxScanHelpers);
    for (int i = 0; i < helperCount; ++i)
        helpers.emplace_back([&] {
            try {
                while (scanNext()) {
                }
            } catch (...) {
                abandoned.store(true, std::memory_order_relaxed);
                readyChanged.notify_all();
            }
        });

    int handed = 0;
    // Hands over the chunks that are through, in order; with AWait, waits for each in turn.
    auto handOver = [&](bool AWait) {
        while (handed < chunkCount && !stopping()) {
            TChunk &chunk = chunks[std::size_t(handed)];
            if (!chunk.ready.load(std::memory_order_acquire)) {
                if (!AWait)
                    return;
                std::unique_lock lock(readyLock);
                readyChanged.wait_for(lock, std::chrono::milliseconds(2),
                                      [&] { return chunk.ready.load(std::memory_order_acquire) || stopping(); });
                continue;
            }
            const int rows = chunkLast(handed) - chunkFirst(handed) + 1;
            FSearchEngine->CountTested(std::uint32_t(rows));
            if (chunk.hits.empty()) {
                TestedWithoutFind(chunkLast(handed), rows);
            } else {
                FCellsTested += rows;
                FoundRows(chunk.hits);
                std::vector<int>().swap(chunk.hits);
            }
            ++handed;
        }
    };
    while (scanNext())
        handOver(false);
    handOver(true);
}

// The rows of one chunk (within one block) that hold the text, in order.
void TQorThreadFind::ScanChunk(int AFirst, int ALast, std::vector<int> &AHits) const
{
    const TQorSearchTable &area = *FArea;
    if (area.BlockHasErrors(AFirst)) {
        for (int row = AFirst; row <= ALast; ++row)
            if (RowMatches(row))
                AHits.push_back(row);
        return;
    }
    const std::string &needle = FQuery->Needle.Utf8;
    const std::string_view text = area.BlockText(AFirst);
    const std::size_t end = area.RowEnd(ALast);
    int row = AFirst;
    std::size_t at = area.RowStart(row);
    while (at < end) {
        const char *hit = FindBytes(text.data() + at, end - at, needle.data(), needle.size());
        if (!hit)
            return;
        const int hitRow = area.RowAtOffset(row, std::size_t(hit - text.data()));
        AHits.push_back(hitRow);
        row = hitRow + 1;
        if (row > ALast)
            return;
        at = area.RowStart(row);
    }
}

// ---- TQorSearch --------------------------------------------------------------------------------

TQorSearch::TQorSearch(bool AIsDataLink)
    : FIsDataLink(AIsDataLink)
    , FCountDown(std::make_shared<std::atomic<int>>(0))
{
    if (!FIsDataLink) {
        FOwnRows = std::make_unique<TQorListRows>();
        FListRows = FOwnRows.get();
    }
}

TQorSearch::~TQorSearch()
{
    FreeMemory();
}

void TQorSearch::LinkData(std::vector<std::shared_ptr<const TQorSearchTable>> AAreas, bool AHeaderRow,
                          std::uint32_t ARowCount, TQorListRows *AListRows)
{
    FreeMemory();
    FOwnRows.reset();
    FIsDataLink = true;
    FAreas = std::move(AAreas);
    FCountAreas = int(FAreas.size());
    FListRows = AListRows;
    FRowCount = ARowCount;
    FHeaderRow = AHeaderRow;
}

void TQorSearch::DoSearch(const QString &AText, int AColActiveIndex, bool AIsKeyUp, int ABoundColumn, int ASearchType)
{
    FLenTextSch = int(AText.size());
    FColActiveIndex = AColActiveIndex;
    SetSearchStop(false);
    Clear();
    FCountTest.store(0, std::memory_order_relaxed);

    auto query = std::make_shared<TQorSearchQuery>(AText, ASearchType);
    query->ColActiveIndex = AColActiveIndex;
    query->BoundColumn = ABoundColumn;
    query->IsKeyUp = AIsKeyUp;
    query->HeaderRow = FHeaderRow;
    if (!AText.isEmpty() && IsColumnCondition(AText)) {
        // A condition that cannot be read («1,=5») is searched as a plain text.
        try {
            QVariant columns;
            QVariant values;
            if (ParseColumnConditions(AText, columns, values, TQorFindOption(), QStringLiteral(",")) > 0) {
                query->MustFindArray = true;
                query->ArrCols = columns;
                query->ArrVals = values;
            }
        } catch (const std::exception &) {
        }
    }
    FQuery = query;

    FCountDown->store(FCountAreas, std::memory_order_release);
    for (int i = 0; i < FCountAreas; ++i) {
        FThreadFinds.push_back(
            std::make_unique<TQorThreadFind>(FCountDown, FListRows, FQuery, FAreas[std::size_t(i)], i, this));
        if (!AText.isEmpty())
            FThreadFinds.back()->Start();
    }
    if (!AText.isEmpty() || FCountAreas == 0)
        return;
    // Nothing to look for: every row is listed here, without a thread, an area's rows at once
    // (one by one, a list of a million rows would open a second late).
    for (int i = 0; i < FCountAreas; ++i) {
        const TQorSearchTable &area = *FAreas[std::size_t(i)];
        const int first = area.LowRow() + (i == 0 && FHeaderRow ? 1 : 0);
        if (first > area.HighRow())
            continue;
        CountTested(std::uint32_t(area.HighRow() - first + 1));
        const int count = FListRows->AddRange(i, first, area.HighRow());
        DoFound(FThreadFinds[std::size_t(i)].get(), i, area.HighRow(), count);
    }
    std::lock_guard lock(FEndLock);
    FCountDown->store(0, std::memory_order_release);
    DoFinished(FThreadFinds.back().get(), FCountAreas - 1, 0);
}

bool TQorSearch::Complete() const
{
    // A worker counted down but still reporting is not complete yet: its report (the list's last
    // refresh among others) would otherwise come after a caller has taken the search as done.
    std::lock_guard lock(FEndLock);
    return CountDown() == 0 && FCountAreas >= 1;
}

void TQorSearch::EndWorker(TQorThreadFind *AThreadFind, int AAreaID)
{
    std::lock_guard lock(FEndLock);
    const int left = FCountDown->fetch_sub(1, std::memory_order_acq_rel) - 1;
    DoFinished(AThreadFind, AAreaID, left);
}

void TQorSearch::Clear()
{
    FCountDown->store(0, std::memory_order_release);
    for (auto &thread : FThreadFinds)
        thread->Terminate();
    FThreadFinds.clear();
    if (FListRows)
        FListRows->Clear();
}

void TQorSearch::FreeMemory()
{
    Clear();
    FAreas.clear();
    FCountAreas = 0;
    FQuery.reset();
}

void TQorSearch::DoFound(TQorThreadFind *AThreadFind, int AAreaID, int AExcelRow, int ACountList)
{
    if (OnFound)
        OnFound(AThreadFind, AAreaID, AExcelRow, ACountList);
}

void TQorSearch::DoFinished(TQorThreadFind *AThreadFind, int AAreaID, int ACountDown)
{
    if (OnFinished)
        OnFinished(AThreadFind, AAreaID, ACountDown);
}
