/*
 * Turns the reports of the search workers into refresh requests for the list. DoSearch ends the
 * previous search and resets the counters, DoFound weighs each report with RefreshWanted, and
 * DoFinished sends a closing request. The counters are atomic because workers write them while the
 * main thread reads them. The callback runs with FLinkLock held, so it must not set or cut the
 * link itself.
 */
#include "controls/QorSearchEngine.h"

bool RefreshWanted(bool AFirstUpdate, std::uint32_t ACountList, std::uint32_t ACountTest, std::uint32_t ACountTmp)
{
    if (AFirstUpdate && ACountList >= 200)
        return true;
    if (ACountList >= 200 && ACountTest >= 250000 && ACountTmp > 50)
        return true;
    // ACountTmp plays no part here: 150 rows found after 60,000 tested asks at each report.
    return ACountList < 200 && ACountTest >= 50000;
}

TMySearchEngine::TMySearchEngine()
    : TQorSearch(true)
{
}

TMySearchEngine::~TMySearchEngine()
{
    // Cut first: this waits for a callback already running and lets none start while the memory is
    // freed.
    CutRefreshLink();
    FreeMemory();
}

void TMySearchEngine::SetRefreshLink(std::function<void()> ARequest)
{
    std::lock_guard lock(FLinkLock);
    FRequestRefresh = std::move(ARequest);
}

void TMySearchEngine::DoSearch(const QString &AText, int AColActiveIndex, bool AIsKeyUp, int ABoundColumn,
                               int ASearchType)
{
    // The previous search's workers end first, so that none of them reports into the counts of
    // this one.
    Clear();
    FIsFirstUpdate.store(true, std::memory_order_release);
    FCountUpdate.store(0, std::memory_order_release);
    FRefreshAsked.store(false, std::memory_order_release);
    FCountTmp.store(0, std::memory_order_relaxed);
    TQorSearch::DoSearch(AText, AColActiveIndex, AIsKeyUp, ABoundColumn, ASearchType);
}

void TMySearchEngine::RequestRefresh(std::uint32_t ACountUpdate)
{
    // Stored before the flag, so a reader that sees RefreshAsked also sees this count.
    FCountUpdate.store(ACountUpdate, std::memory_order_release);
    FRefreshAsked.store(true, std::memory_order_release);
    std::lock_guard lock(FLinkLock);
    if (FRequestRefresh)
        FRequestRefresh();
}

void TMySearchEngine::DoFound(TQorThreadFind *AThreadFind, int AAreaID, int AExcelRow, int ACountList)
{
    TQorSearch::DoFound(AThreadFind, AAreaID, AExcelRow, ACountList);
    if (IsFirstUpdate() && LenTextSch() == 0) {
        // Nothing typed: every data row is shown.
        RequestRefresh(HeaderRow() && RowCount() > 0 ? RowCount() - 1 : RowCount());
        return;
    }
    FFound.store(ACountList > 0, std::memory_order_relaxed);
    // fetch_add returns the old value; the added 1 counts this report, so the 51st is the first
    // above 50.
    const std::uint32_t countTmp = FCountTmp.fetch_add(1, std::memory_order_relaxed) + 1;
    if (RefreshWanted(IsFirstUpdate(), std::uint32_t(ACountList), CountTest(), countTmp)) {
        FCountTmp.store(0, std::memory_order_relaxed);
        // Until the list has taken the first refresh every find wants one: the one asked for
        // already reads the newest count when it comes.
        if (IsFirstUpdate() && RefreshAsked())
            FCountUpdate.store(std::uint32_t(ACountList), std::memory_order_release);
        else
            RequestRefresh(std::uint32_t(ACountList));
    }
}

void TMySearchEngine::DoFinished(TQorThreadFind *AThreadFind, int AAreaID, int ACountDown)
{
    TQorSearch::DoFinished(AThreadFind, AAreaID, ACountDown);
    // The closing request carries the final count, so rows found since the last threshold are
    // shown too.
    if (ACountDown != 0)
        return;
    RequestRefresh(std::uint32_t(ListRows() ? ListRows()->Count() : 0));
}
