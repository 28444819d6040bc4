#pragma once
// Where a second writer works: the same account and database on the second node when the tests
// run against a cluster (QOR_DB_PORTS lists its nodes' ports), else on the one server.
#include "platform/dac/Connection.h"

namespace qortest {

dac::ConnectParams SecondNodeParams(const dac::ConnectParams &AParams);
// Whether the tests run against a cluster of several nodes.
bool OnCluster();

} // namespace qortest
