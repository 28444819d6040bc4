/*
 * Opens a TCP port by building argument lists for the firewall tool found and running them through
 * the given CommandRunner. Building is kept apart from running, so OpenPortCommands can be checked
 * without touching the system.
 */
#include "platform/service/FirewallRules.h"

#include "platform/core/QorError.h"

#include <QRegularExpression>

namespace svc {

namespace {
constexpr int kCommandTimeout = 120000;   // room for the administrator to answer pkexec
}

FirewallTool DetectFirewallTool(CommandRunner &runner)
{
    if (runner.exists(QStringLiteral("ufw")))
        return FirewallTool::Ufw;
    if (runner.exists(QStringLiteral("firewall-cmd")))
        return FirewallTool::FirewallCmd;
    return FirewallTool::None;
}

QList<QStringList> OpenPortCommands(FirewallTool tool, const QString &name, int port, bool runningAsRoot)
{
    // Port and name are checked before the tool is looked at, so a bad name raises even for
    // firewall-cmd, whose commands do not carry it.
    if (port < 1 || port > 65535)
        throw qor::Error(QStringLiteral("Cổng %1 không hợp lệ (1 đến 65535).").arg(port));
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9._ -]{1,64}$"));
    if (!plainName.match(name).hasMatch())
        throw qor::Error(QStringLiteral("Tên quy tắc tường lửa \"%1\" không hợp lệ.").arg(name));
    // Both tools take the same form: port 5432 becomes "5432/tcp".
    const QString portRule = QString::number(port) + QStringLiteral("/tcp");
    switch (tool) {
    case FirewallTool::Ufw:
        return {Elevated({QStringLiteral("ufw"), QStringLiteral("allow"), portRule, QStringLiteral("comment"), name},
                         runningAsRoot)};
    case FirewallTool::FirewallCmd:
        // --permanent changes only the stored configuration; the reload brings it into the running
        // firewall, so the order matters.
        return {Elevated({QStringLiteral("firewall-cmd"), QStringLiteral("--permanent"),
                          QStringLiteral("--add-port=") + portRule},
                         runningAsRoot),
                Elevated({QStringLiteral("firewall-cmd"), QStringLiteral("--reload")}, runningAsRoot)};
    case FirewallTool::None:
        break;
    }
    return {};
}

FirewallOutcome OpenFirewallPort(CommandRunner &runner, const QString &name, int port)
{
    const FirewallTool tool = DetectFirewallTool(runner);
    if (tool == FirewallTool::None)
        return FirewallOutcome::NoTool;
    // Earlier commands are not undone: if the reload fails, the result is Failed while the
    // permanent rule stays stored. Bad input leaves as qor::Error, not as Failed.
    for (const QStringList &command : OpenPortCommands(tool, name, port, RunningAsRoot()))
        if (!runner.run(command, kCommandTimeout).ok())
            return FirewallOutcome::Failed;
    return FirewallOutcome::Opened;
}

} // namespace svc
