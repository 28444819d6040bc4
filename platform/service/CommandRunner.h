#pragma once
// Runs the system's programs for service control and the firewall, always as a program with an
// argument list (never a shell line), so that no value can change what the command does. A
// test puts a recording runner in place and checks the commands without running them.
#include <QString>
#include <QStringList>

namespace svc {

struct CommandResult
{
    bool started = false;   // the program could be run at all
    int exitCode = -1;
    QString output;         // standard output, trimmed
    bool ok() const { return started && exitCode == 0; }
};

class CommandRunner
{
public:
    virtual ~CommandRunner() = default;
    // Runs the command and waits for it up to the time; argv[0] is the program.
    virtual CommandResult run(const QStringList &argv, int timeoutMs) = 0;
    // Starts the command and leaves it running on its own; its process id, 0 when it could not
    // be started.
    virtual qint64 launch(const QStringList &argv) = 0;
    // Whether the program can be found on the search path.
    virtual bool exists(const QString &program) = 0;
};

// The real runner.
class ProcessRunner final : public CommandRunner
{
public:
    CommandResult run(const QStringList &argv, int timeoutMs) override;
    qint64 launch(const QStringList &argv) override;
    bool exists(const QString &program) override;
};

// The command as it must run to change the system: unchanged for root, through pkexec (which
// asks for an administrator's consent) for anybody else.
QStringList Elevated(const QStringList &argv, bool runningAsRoot);
bool RunningAsRoot();

} // namespace svc
