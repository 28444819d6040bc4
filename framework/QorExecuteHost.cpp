/*
 * Holds the one registered host, which is not owned here.
 */
#include "framework/QorExecuteHost.h"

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
