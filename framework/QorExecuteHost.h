#pragma once
// Every database call of a form runs between DoBeginExecute and DoEndExecute. The main window
// takes part: it holds back its own automatic reading in between. It registers itself here, so
// that the forms need not know it; without a host the calls run unbracketed.
#include <QVariantList>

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
