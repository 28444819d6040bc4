#pragma once
// The search behind the drop-down search list. The engine (TQorSearch) holds the list's data as
// areas (read-only search tables; every source of this program is one data set, one area), and
// each search runs one worker thread per area (TQorThreadFind). A worker tests its area's rows in
// ascending order and appends the matching ones to the shared, locked result list
// (TQorListRows); it never touches a widget and never waits for the main thread. It reports
// through the engine's DoFound and DoFinished, on its own thread.
//
// A new search first stops and waits for every worker of the previous one, so two searches of
// one engine never run at once and the result list holds only the new search's rows.
#include "controls/QorCellTest.h"
#include "controls/QorSearchTable.h"

#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The search stop flag, one for the whole program: raised when a list hides, a row is chosen
// or a list is destroyed, lowered when a new search starts. Workers test it before each row.
void SetSearchStop(bool ARaised);
bool SearchStopRaised();

struct TQorListRow
{
    std::int32_t AreaID = 0;
    std::int32_t Row = 0;        // in the area's own rows (from 1, the heading row being 1)
    std::int32_t Col = 0;
    std::int32_t ImageIndex = 0;
};

// The result list: every operation takes the list's lock for its own duration. A range of rows
// put into an empty list (every row of an area, as an empty search lists them) is kept as that
// range rather than row by row: a list of a million rows is then made at once.
class TQorListRows
{
public:
    // Appends the row and answers its index (from 0).
    int Add(int AAreaID, int AExcelRow);
    // Appends the rows AFirstRow to ALastRow and answers the new count.
    int AddRange(int AAreaID, int AFirstRow, int ALastRow);
    // Appends the rows of an area, in their order, and answers the new count.
    int AddRows(int AAreaID, const std::vector<int> &ARows);
    void Clear();
    int Count() const;
    // The item at the index; false when the index lies outside the list (emptied meanwhile).
    bool GetItem(int AIndex, TQorListRow &AItem) const;
    int FindExcelRow(int AExcelRow) const;

private:
    mutable std::mutex FLock;
    // The range at the front of the list, then the rows added one by one.
    std::int32_t FRangeArea = 0;
    std::int32_t FRangeFirst = 0;
    std::int32_t FRangeCount = 0;
    std::vector<TQorListRow> FRows;
};

class TQorSearch;
class TQorThreadFind;

// The events of the search threads (the lookup controls have a TOnFound of their own).
namespace QorThreadFind {
using TOnFound = std::function<void(TQorThreadFind *AThreadFind, int AAreaID, int AExcelRow, int ACountList)>;
using TOnFinished = std::function<void(TQorThreadFind *AThreadFind, int AAreaID, int ACountDown)>;
} // namespace QorThreadFind

// What one search asks, prepared on the main thread and shared read-only by its workers.
struct TQorSearchQuery
{
    TQorSearchQuery(const QString &AText, int AType) : Needle(AText, AType) {}
    TQorSearchNeedle Needle;
    int ColActiveIndex = 0;      // 0: all columns
    int BoundColumn = -1;
    bool IsKeyUp = false;
    bool HeaderRow = false;
    bool MustFindArray = false;  // the text is a column condition
    QVariant ArrCols;
    QVariant ArrVals;
};

class TQorThreadFind
{
public:
    TQorThreadFind(std::shared_ptr<std::atomic<int>> ACountDown, TQorListRows *AListRows,
                   std::shared_ptr<const TQorSearchQuery> AQuery, std::shared_ptr<const TQorSearchTable> AArea,
                   int AAreaID, TQorSearch *ASearchEngine);
    // Asks the scan to end and waits for it; a worker never started still counts down.
    ~TQorThreadFind();
    TQorThreadFind(const TQorThreadFind &) = delete;
    TQorThreadFind &operator=(const TQorThreadFind &) = delete;

    void Start();
    void Terminate() { FTerminated.store(true, std::memory_order_relaxed); }
    bool Finished() const { return FFinished.load(std::memory_order_acquire); }
    int AreaID() const { return FAreaID; }

private:
    void Execute();
    void ScanRows(int AFirstRow);
    void ScanText(int AFirstRow);
    void ScanChunk(int AFirst, int ALast, std::vector<int> &AHits) const;
    bool RowMatches(int ARow) const;
    bool MustStop() const;
    void Found(int ARow);
    void FoundRows(const std::vector<int> &ARows);
    void TestedWithoutFind(int ARow, int ACells);

    std::shared_ptr<std::atomic<int>> FCountDown;
    TQorListRows *FListRows;
    std::shared_ptr<const TQorSearchQuery> FQuery;
    std::shared_ptr<const TQorSearchTable> FArea;
    int FAreaID;
    TQorSearch *FSearchEngine;
    std::thread FThread;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{true};
    bool FStarted = false;
    std::int64_t FCellsTested = 0;
    int FLastFound = 0;
};

class TQorSearch
{
public:
    explicit TQorSearch(bool AIsDataLink = false);
    virtual ~TQorSearch();
    TQorSearch(const TQorSearch &) = delete;
    TQorSearch &operator=(const TQorSearch &) = delete;

    // Takes the areas and the result list of the data holder (the engine is then linked: they
    // are not its own).
    void LinkData(std::vector<std::shared_ptr<const TQorSearchTable>> AAreas, bool AHeaderRow,
                  std::uint32_t ARowCount, TQorListRows *AListRows);
    // Starts a search of the text (lower case) in a column (0: all) with a search type.
    virtual void DoSearch(const QString &AText, int AColActiveIndex, bool AIsKeyUp, int ABoundColumn,
                          int ASearchType);
    // Stops and frees every worker and empties the result list.
    virtual void Clear();
    virtual void FreeMemory();

    int CountDown() const { return FCountDown->load(std::memory_order_acquire); }
    // Whether every worker has ended and reported its end (DoFinished has returned for the last
    // one): whoever sees the search complete also sees what the last report did, such as asking
    // the list for its last refresh.
    bool Complete() const;
    std::uint32_t CountTest() const { return FCountTest.load(std::memory_order_relaxed); }
    int ColActiveIndex() const { return FColActiveIndex; }
    int LenTextSch() const { return FLenTextSch; }
    TQorListRows *ListRows() const { return FListRows; }
    std::uint32_t RowCount() const { return FRowCount; }
    bool HeaderRow() const { return FHeaderRow; }
    bool MustFindArray() const { return FQuery && FQuery->MustFindArray; }

    QorThreadFind::TOnFound OnFound;
    QorThreadFind::TOnFinished OnFinished;

protected:
    friend class TQorThreadFind;
    virtual void DoFound(TQorThreadFind *AThreadFind, int AAreaID, int AExcelRow, int ACountList);
    virtual void DoFinished(TQorThreadFind *AThreadFind, int AAreaID, int ACountDown);
    void CountTested(std::uint32_t ARows) { FCountTest.fetch_add(ARows, std::memory_order_relaxed); }
    // Counts a worker down and reports its end, as one step to anyone asking Complete().
    void EndWorker(TQorThreadFind *AThreadFind, int AAreaID);

private:
    std::unique_ptr<TQorListRows> FOwnRows;
    TQorListRows *FListRows = nullptr;
    bool FIsDataLink;
    int FCountAreas = 0;
    int FColActiveIndex = 0;
    std::uint32_t FRowCount = 0;
    bool FHeaderRow = false;
    int FLenTextSch = 0;
    std::atomic<std::uint32_t> FCountTest{0};
    std::shared_ptr<std::atomic<int>> FCountDown;
    mutable std::mutex FEndLock;   // held from a worker's count-down to the end of its report
    std::vector<std::shared_ptr<const TQorSearchTable>> FAreas;
    std::vector<std::unique_ptr<TQorThreadFind>> FThreadFinds;
    std::shared_ptr<const TQorSearchQuery> FQuery;
};
