#pragma once
// The progress of a pass over rows (an import, a voucher's lines) on the main window's status
// bar: a prefix, the number of rows as maximum, a percentage when asked, and at each row its
// position and a turn of the window's events, so that a long pass shows it moves instead of
// looking hung. While it lasts it is a long run (TQorLongRun): the program's commands are off,
// and closing the program asks, then stops the pass at its next row by an error, which rolls
// its transaction back. Inside a long run already going it reports to the status bar alone.
// However it ends, the bar goes back to 0 without percentage or prefix.
#include <QString>

#include <memory>

class TQorLongRun;
class TQorProgress;

class TQorRowProgress
{
public:
    // AWork names the pass in the closing question ("nhập dữ liệu").
    TQorRowProgress(const QString &AWork, const QString &APrefix, int AMax, bool AShowPercent);
    ~TQorRowProgress();
    TQorRowProgress(const TQorRowProgress &) = delete;
    TQorRowProgress &operator=(const TQorRowProgress &) = delete;

    // A further stage on the same bar: its own prefix and maximum, from position 0.
    void Restart(const QString &APrefix, int AMax);
    // Shows APosition and lets the window handle its events.
    void Step(int APosition);
    // Lets the window handle its events where the pass works on without moving the bar (the
    // catalogs a pass fills between its rows), so that it never stops answering.
    void Turn();

private:
    std::unique_ptr<TQorLongRun> FRun;
    TQorProgress *FProgress = nullptr;
};
