/*
 * Splits QOR_DB_PORTS at spaces on each call; with two or more ports, the second replaces the port
 * in a copy of the caller's parameters.
 */
#include "ClusterNodes.h"

#include <QStringList>

namespace qortest {

namespace {

QStringList nodePorts() { return qEnvironmentVariable("QOR_DB_PORTS").split(u' ', Qt::SkipEmptyParts); }

} // namespace

dac::ConnectParams SecondNodeParams(const dac::ConnectParams &AParams)
{
    dac::ConnectParams p = AParams;
    if (const QStringList ports = nodePorts(); ports.size() > 1)
        p.port = ports[1].toInt();
    return p;
}

bool OnCluster() { return nodePorts().size() > 1; }

} // namespace qortest
