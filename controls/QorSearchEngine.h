#pragma once
// The search engine of the drop-down search list: it decides, on the thread that found a row,
// when the list should show what has been found so far, and asks the list for that refresh. The
// request is all a worker does towards the list: the list refreshes itself on the main thread.
// Requests are merged: however many come while one is on its way, the list refreshes once.
#include "controls/QorThreadFind.h"

#include <functional>
#include <mutex>

// Whether a found-report asks for a refresh (ACountTmp: reports since the last request, this
// one included): at the first update once 200 rows are found; with 200 rows or more when
// 250,000 rows have been tested and more than 50 reports came since the last request; with
// fewer than 200 rows once 50,000 rows have been tested.
bool RefreshWanted(bool AFirstUpdate, std::uint32_t ACountList, std::uint32_t ACountTest, std::uint32_t ACountTmp);

class TMySearchEngine : public TQorSearch
{
public:
    TMySearchEngine();
    ~TMySearchEngine() override;

    // Called (on any thread) when the list should refresh; cut by the list before it goes, so
    // that workers still finishing ask nothing of it.
    void SetRefreshLink(std::function<void()> ARequest);
    void CutRefreshLink() { SetRefreshLink({}); }

    void DoSearch(const QString &AText, int AColActiveIndex, bool AIsKeyUp, int ABoundColumn,
                  int ASearchType) override;

    // Read by the list's refresh on the main thread.
    bool IsFirstUpdate() const { return FIsFirstUpdate.load(std::memory_order_acquire); }
    void EndFirstUpdate() { FIsFirstUpdate.store(false, std::memory_order_release); }
    std::uint32_t CountUpdate() const { return FCountUpdate.load(std::memory_order_acquire); }
    // Whether the search under way has asked for a refresh yet: until it has, a refresh that
    // comes (one asked by the search before) has nothing of this one to show.
    bool RefreshAsked() const { return FRefreshAsked.load(std::memory_order_acquire); }
    bool Found() const { return FFound.load(std::memory_order_relaxed); }

protected:
    void DoFound(TQorThreadFind *AThreadFind, int AAreaID, int AExcelRow, int ACountList) override;
    void DoFinished(TQorThreadFind *AThreadFind, int AAreaID, int ACountDown) override;

private:
    void RequestRefresh(std::uint32_t ACountUpdate);

    std::mutex FLinkLock;
    std::function<void()> FRequestRefresh;
    std::atomic<bool> FIsFirstUpdate{false};
    std::atomic<std::uint32_t> FCountUpdate{0};
    std::atomic<std::uint32_t> FCountTmp{0};
    std::atomic<bool> FFound{false};
    std::atomic<bool> FRefreshAsked{false};
};
