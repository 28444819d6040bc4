#pragma once
// A status bar for tests: it records each stage a long pass shows (its prefix, maximum and
// percentage, how far its position went and whether it only rose), lets the window's events run
// at each turn as the program's bar does, and keeps what the bar shows at the end. Installed for
// its lifetime.
#include "db/QorStatusProgress.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <algorithm>

namespace qortest {

class ProgressLog : public TQorProgress
{
public:
    struct Stage
    {
        QString Prefix;
        int Max = 0;
        bool Percent = false;
        int Steps = 0;    // positions above 0 shown
        int Highest = 0;
        bool Rising = true;
    };

    ProgressLog() { FBefore = SetStatusProgress(this); }
    ~ProgressLog() override { SetStatusProgress(FBefore); }
    ProgressLog(const ProgressLog &) = delete;
    ProgressLog &operator=(const ProgressLog &) = delete;

    void SetPrefix(const QString &APrefix) override { Prefix = APrefix; }
    void SetShowPercent(bool AShow) override { Percent = AShow; }
    void SetMax(int AMax) override { Stages << Stage{Prefix, AMax, Percent}; }
    void SetPosition(int APosition) override
    {
        Position = APosition;
        if (Stages.isEmpty() || APosition <= 0)
            return;
        Stage &s = Stages.last();
        s.Rising = s.Rising && APosition >= s.Highest;
        s.Highest = std::max(s.Highest, APosition);
        ++s.Steps;
    }
    void ProcessEvents() override
    {
        ++Turns;
        QCoreApplication::processEvents();
    }

    QList<Stage> Stages;
    // What the bar shows now.
    QString Prefix;
    bool Percent = false;
    int Position = 0;
    // How many times the window's events were let run.
    int Turns = 0;

private:
    TQorProgress *FBefore = nullptr;
};

} // namespace qortest
