#pragma once
// Opening the database's TCP port to every address in the machine's firewall, through ufw or
// firewalld's firewall-cmd, whichever the machine has. The rules are permanent; the commands
// go through pkexec when the program does not run as root.
#include "platform/service/CommandRunner.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace svc {

enum class FirewallTool { None, Ufw, FirewallCmd };

// The tool the machine has: ufw first, then firewall-cmd.
FirewallTool DetectFirewallTool(CommandRunner &runner);

// The commands that open the port, in order. The rule carries the name where the tool keeps
// one (ufw's comment). Raises qor::Error for a port outside 1..65535 or a name that is not
// plain letters, digits, blanks and "._-".
QList<QStringList> OpenPortCommands(FirewallTool tool, const QString &name, int port, bool runningAsRoot);

enum class FirewallOutcome { Opened, NoTool, Failed };

// Detects the tool and runs its commands one after the other, stopping at the first failure.
FirewallOutcome OpenFirewallPort(CommandRunner &runner, const QString &name, int port);

} // namespace svc
