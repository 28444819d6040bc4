/*
 * Runs programs through QProcess, either waited for with their output collected or detached.
 * Arguments go to the program as a list, with no shell between, so blanks and quotes in them need
 * no escaping.
 */
#include "platform/service/CommandRunner.h"

#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace svc {

CommandResult ProcessRunner::run(const QStringList &argv, int timeoutMs)
{
    CommandResult r;
    if (argv.isEmpty())
        return r;
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(argv.first(), argv.mid(1));
    // The time applies to starting and to finishing separately, so a call may wait for nearly
    // twice timeoutMs.
    if (!p.waitForStarted(timeoutMs))
        return r;
    r.started = true;
    // On a timeout exitCode stays -1, so ok() is false although started is true.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        // Gives the killed process up to a second to end before QProcess is destroyed.
        p.waitForFinished(1000);
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return r;
}

qint64 ProcessRunner::launch(const QStringList &argv)
{
    qint64 pid = 0;
    if (argv.isEmpty() || !QProcess::startDetached(argv.first(), argv.mid(1), QString(), &pid))
        return 0;
    return pid;
}

bool ProcessRunner::exists(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QStringList Elevated(const QStringList &argv, bool runningAsRoot)
{
    if (runningAsRoot)
        return argv;
    return QStringList{QStringLiteral("pkexec")} + argv;
}

bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

} // namespace svc
