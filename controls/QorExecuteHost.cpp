/*
 * Keeps one global pointer to a host it does not own; each bracketed call reads it once, so begin
 * and end reach the same host.
 */
#include "controls/QorExecuteHost.h"

namespace {
TQorExecuteHost *gHost = nullptr;
}

TQorExecuteHost *ExecuteHost()
{
    return gHost;
}

void SetExecuteHost(TQorExecuteHost *AHost)
{
    gHost = AHost;
}

void RunHostBracketed(const std::function<void()> &ACall)
{
    TQorExecuteHost *host = ExecuteHost();
    if (!host) {
        ACall();
        return;
    }
    QVariantList prev;
    host->BeginExecute(prev);
    try {
        ACall();
    } catch (...) {
        host->EndExecute(prev);
        throw;
    }
    host->EndExecute(prev);
}
