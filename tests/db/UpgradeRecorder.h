/*
 * Installs itself as progress display and message handler on construction, keeps what it is told
 * in public members, and puts the previous pair back on destruction. Recorders that overlap must
 * therefore end in reverse order of their creation.
 */
#pragma once
// Watches what the structure upgrade shows: its messages and its progress display.
#include "db/QorDbMessages.h"
#include "db/QorStatusProgress.h"

#include <QList>
#include <QString>

namespace qortest {

struct RecordedMessage
{
    QString Text;
    int Flags = 0;
    QString Title;
};

class UpgradeRecorder : public TQorProgress
{
public:
    UpgradeRecorder()
    {
        FPreviousProgress = SetStatusProgress(this);
        // The handler holds a pointer to this object and answers each message with 0, so an
        // upgrade never waits for a user.
        FPreviousHandler = SetDbMessageHandler([this](const QString &text, int flags, const QString &title) {
            Messages.append({text, flags, title});
            return 0;
        });
    }
    ~UpgradeRecorder() override
    {
        SetStatusProgress(FPreviousProgress);
        SetDbMessageHandler(FPreviousHandler);
    }

    void SetPrefix(const QString &prefix) override
    {
        // Prefix holds the latest text, Prefixes the full sequence.
        Prefix = prefix;
        Prefixes << prefix;
    }
    void SetShowPercent(bool show) override { ShowPercent.append(show); }
    void SetMax(int max) override { Max = max; }
    void SetPosition(int position) override { Positions.append(position); }
    void ProcessEvents() override { ++EventRounds; }

    QList<RecordedMessage> Messages;
    QString Prefix;
    QStringList Prefixes;
    QList<bool> ShowPercent;
    int Max = 0;
    QList<int> Positions;
    int EventRounds = 0;

private:
    TQorProgress *FPreviousProgress = nullptr;
    TQorMessageHandler FPreviousHandler;
};

} // namespace qortest
