#pragma once
// A service of systemd, controlled through systemctl. Start and stop do not wait for the unit
// (--no-block) and go through pkexec when the program does not run as root.
#include "platform/service/CommandRunner.h"
#include "platform/service/ServiceController.h"

#include <QStringList>

namespace svc {

// Whether a unit name is one systemd could have: letters, digits and "@._-" only, so that the
// name is never read as an option.
bool ValidUnitName(const QString &unit);

// The state systemctl is-active reports, read as a service state.
ServiceState StateOfIsActive(const QString &output);

// The command lines, for the tests' eyes.
QStringList SystemctlStatusCommand(const QString &unit);
QStringList SystemctlControlCommand(const QString &action, const QString &unit, bool runningAsRoot);

class SystemdService final : public ServiceController
{
public:
    SystemdService(const QString &unit, CommandRunner &runner);
    bool Available() override;
    ServiceState Status() override;
    bool Start() override;
    bool Stop() override;

private:
    bool Control(const QString &action);
    QString m_unit;
    CommandRunner &m_runner;
};

} // namespace svc
