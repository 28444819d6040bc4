#pragma once
// Every database call of a form runs between DoBeginExecute and DoEndExecute. The main window
// takes part: it holds back its own automatic reading in between. It registers itself here, so
// that the forms and the lookup controls need not know it; without a host the calls run
// unbracketed.
#include <QVariantList>

#include <functional>

class TQorExecuteHost
{
public:
    virtual ~TQorExecuteHost() = default;
    // Saves the host's state into APrevValues and holds it back.
    virtual void BeginExecute(QVariantList &APrevValues) = 0;
    // Restores the state saved by BeginExecute.
    virtual void EndExecute(const QVariantList &APrevValues) = 0;
};

TQorExecuteHost *ExecuteHost();
void SetExecuteHost(TQorExecuteHost *AHost);

// Runs ACall between the host's BeginExecute and EndExecute (the end also when ACall throws);
// without a host it just runs ACall.
void RunHostBracketed(const std::function<void()> &ACall);
