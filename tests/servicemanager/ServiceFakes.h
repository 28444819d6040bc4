#pragma once
// Stand-ins for the system's service control: a runner that records the commands it is given
// (and runs none), and a service whose state the test sets.
#include "platform/service/CommandRunner.h"
#include "platform/service/ServiceController.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace qortest {

class RecordingRunner final : public svc::CommandRunner
{
public:
    QSet<QString> programs;          // what exists() finds
    int exitCode = 0;                // what every run answers
    QString output;
    QList<QStringList> ran, launched;

    svc::CommandResult run(const QStringList &argv, int) override
    {
        ran << argv;
        svc::CommandResult r;
        r.started = true;
        r.exitCode = exitCode;
        r.output = output;
        return r;
    }
    qint64 launch(const QStringList &argv) override
    {
        launched << argv;
        return 4242;
    }
    bool exists(const QString &program) override { return programs.contains(program); }
};

class FakeService final : public svc::ServiceController
{
public:
    svc::ServiceState state = svc::ServiceState::Stopped;
    bool accepts = true;
    int starts = 0, stops = 0;

    bool Available() override { return true; }
    svc::ServiceState Status() override { return state; }
    bool Start() override
    {
        ++starts;
        return accepts;
    }
    bool Stop() override
    {
        ++stops;
        return accepts;
    }
};

} // namespace qortest
