/*
 * Controls a systemd unit by running systemctl and reading its text answers. Queries run to their
 * end under a timeout, while start and stop are only launched, so their outcome has to be read
 * from Status. Each operation checks the unit name before a command is run with it.
 */
#include "platform/service/SystemdService.h"

#include <QRegularExpression>

namespace svc {

namespace {
constexpr int kQueryTimeout = 5000;
}

bool ValidUnitName(const QString &unit)
{
    // The first character may not be "-", and at least one is required: "my-db" passes, "-x" and
    // an empty name do not.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9@._][A-Za-z0-9@._-]*$"));
    return pattern.match(unit).hasMatch();
}

ServiceState StateOfIsActive(const QString &output)
{
    const QString s = output.trimmed();
    // A unit that is reloading its configuration is still up, so it counts as running.
    if (s == u"active" || s == u"reloading")
        return ServiceState::Running;
    if (s == u"inactive" || s == u"failed")
        return ServiceState::Stopped;
    if (s == u"activating")
        return ServiceState::StartPending;
    if (s == u"deactivating")
        return ServiceState::StopPending;
    // Empty output and words not listed above end here.
    return ServiceState::Unknown;
}

QStringList SystemctlStatusCommand(const QString &unit)
{
    return {QStringLiteral("systemctl"), QStringLiteral("is-active"), QStringLiteral("--"), unit};
}

QStringList SystemctlControlCommand(const QString &action, const QString &unit, bool runningAsRoot)
{
    return Elevated({QStringLiteral("systemctl"), QStringLiteral("--no-block"), action, QStringLiteral("--"), unit},
                    runningAsRoot);
}

SystemdService::SystemdService(const QString &unit, CommandRunner &runner) : m_unit(unit), m_runner(runner) {}

bool SystemdService::Available()
{
    if (!ValidUnitName(m_unit) || !m_runner.exists(QStringLiteral("systemctl")))
        return false;
    const CommandResult r = m_runner.run({QStringLiteral("systemctl"), QStringLiteral("show"),
                                          QStringLiteral("--property=LoadState"), QStringLiteral("--value"),
                                          QStringLiteral("--"), m_unit},
                                         kQueryTimeout);
    // systemctl show can succeed for a unit that does not exist and print "not-found", so the text
    // decides as well as the exit code. A masked unit is not "loaded" either.
    return r.ok() && r.output == u"loaded";
}

ServiceState SystemdService::Status()
{
    if (!ValidUnitName(m_unit))
        return ServiceState::Unknown;
    // is-active answers with a non-zero exit code for every state but active: its text counts.
    const CommandResult r = m_runner.run(SystemctlStatusCommand(m_unit), kQueryTimeout);
    return r.started ? StateOfIsActive(r.output) : ServiceState::Unknown;
}

bool SystemdService::Control(const QString &action)
{
    // True means that the command was launched, not that systemd accepted the request.
    return ValidUnitName(m_unit) && m_runner.launch(SystemctlControlCommand(action, m_unit, RunningAsRoot())) > 0;
}

bool SystemdService::Start()
{
    return Control(QStringLiteral("start"));
}

bool SystemdService::Stop()
{
    return Control(QStringLiteral("stop"));
}

} // namespace svc
