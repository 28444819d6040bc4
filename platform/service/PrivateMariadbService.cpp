/*
 * Runs a MariaDB server as a separate process and follows it by the process id in its pid file.
 * Start prepares the folders, creates the data if there is none and launches the server; Status
 * and Stop then find it again through the pid file, even when another object started it. Two
 * remembered ids fill what the pid file cannot tell: a server launched but not yet in the file,
 * and one asked to stop but still alive.
 */
#include "platform/service/PrivateMariadbService.h"

#include "platform/service/NoFollowFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace svc {

namespace {

constexpr int kInstallTimeout = 120000;

// Signal 0 delivers nothing and only asks whether the process exists and may be signalled. The
// test for a positive id matters because kill treats 0 and negative ids as process groups.
bool Alive(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// The user the server's folders belong to: the server user when the program runs as root (never
// root itself), else the program's own user.
bool ServerOwner(const QString &serverUser, uid_t &uid, gid_t &gid)
{
    if (!RunningAsRoot()) {
        uid = ::geteuid();
        gid = ::getegid();
        return true;
    }
    const passwd *user = ::getpwnam(serverUser.toLocal8Bit().constData());
    // An unknown name or an account with uid 0 fails here, before any folder is made, so Start
    // gives up.
    if (!user || user->pw_uid == 0)
        return false;
    uid = user->pw_uid;
    gid = user->pw_gid;
    return true;
}

// The server's folder and its sub-folders, only the server's user may enter them. The folder is
// made here or is the server's already: an existing folder of anybody else (a system folder
// named by mistake) is never handed over, and no link is followed.
bool MakePrivateFolders(const PrivateServerConfig &config)
{
    uid_t uid;
    gid_t gid;
    // The checks stand before mkpath so that a refused owner or path leaves nothing on the disk.
    // mkpath makes only the parents; the folder itself goes through MakeUserFolder, which gets the
    // owner.
    if (!ServerOwner(config.ServerUser, uid, gid) || !PlainAbsolutePath(config.Folder) || PathCrossesSymlink(config.Folder)
        || !QDir().mkpath(QFileInfo(config.Folder).path()) || !MakeUserFolder(config.Folder, uid, gid, RunningAsRoot()))
        return false;
    for (const char *sub : {"data", "run", "files", "log"})
        if (!MakeUserFolder(config.Folder + u'/' + QLatin1String(sub), uid, gid, RunningAsRoot()))
            return false;
    return true;
}

QStringList AsUser(QStringList command, const PrivateServerConfig &config, bool runningAsRoot)
{
    // Position 2 is just behind --no-defaults, which MariaDB accepts only as the first option:
    // mariadbd --no-defaults --user=mysql --datadir=...
    if (runningAsRoot)
        command.insert(2, QStringLiteral("--user=") + config.ServerUser);
    return command;
}

} // namespace

QStringList PrivateServerInstallCommand(const PrivateServerConfig &config, bool runningAsRoot)
{
    return AsUser({config.InstallProgram,
            QStringLiteral("--no-defaults"),
            QStringLiteral("--datadir=") + config.DataFolder(),
            QStringLiteral("--auth-root-authentication-method=socket"),
            QStringLiteral("--skip-test-db"),
            QStringLiteral("--lower-case-table-names=1")},
                  config, runningAsRoot);
}

QStringList PrivateServerCommand(const PrivateServerConfig &config, bool runningAsRoot)
{
    // The socket and pid file paths come from the same config methods that Status and RunningPid
    // read, so they must change together. The table name setting must equal the one in the install
    // command, since it decides how names are stored on disk.
    return AsUser({config.ServerProgram,
            QStringLiteral("--no-defaults"),
            QStringLiteral("--datadir=") + config.DataFolder(),
            QStringLiteral("--socket=") + config.SocketPath(),
            QStringLiteral("--pid-file=") + config.PidFile(),
            QStringLiteral("--port=") + QString::number(config.Port),
            QStringLiteral("--bind-address=127.0.0.1"),
            QStringLiteral("--secure-file-priv=") + config.Folder + QStringLiteral("/files"),
            QStringLiteral("--lower-case-table-names=1"),
            QStringLiteral("--character-set-server=utf8mb3"),
            QStringLiteral("--collation-server=utf8mb3_unicode_ci"),
            QStringLiteral("--max-allowed-packet=64M"),
            QStringLiteral("--explicit-defaults-for-timestamp=OFF"),
            QStringLiteral("--log-error=") + config.Folder + QStringLiteral("/log/error.log")},
                  config, runningAsRoot);
}

PrivateMariadbService::PrivateMariadbService(PrivateServerConfig config, CommandRunner &runner)
    : m_config(std::move(config)), m_runner(runner)
{
}

bool PrivateMariadbService::Available()
{
    // The install program is not looked up, as only a start without data needs it.
    return !m_config.Folder.isEmpty() && m_runner.exists(m_config.ServerProgram);
}

qint64 PrivateMariadbService::RunningPid() const
{
    QFile f(m_config.PidFile());
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // A missing file, text that is no number (read as 0) and the id left by a dead server all end
    // as 0, meaning not running.
    const qint64 pid = f.readAll().trimmed().toLongLong();
    return Alive(pid) ? pid : 0;
}

ServiceState PrivateMariadbService::Status()
{
    const qint64 pid = RunningPid();
    if (pid > 0) {
        if (pid == m_stopping)
            return ServiceState::StopPending;
        // A live process without its socket cannot take local connections yet, so it still counts
        // as starting.
        return QFileInfo::exists(m_config.SocketPath()) ? ServiceState::Running : ServiceState::StartPending;
    }
    if (Alive(m_launched))
        return ServiceState::StartPending;
    return ServiceState::Stopped;
}

bool PrivateMariadbService::Start()
{
    if (RunningPid() > 0 || !Available())
        return false;
    if (!MakePrivateFolders(m_config))
        return false;
    // The mysql folder holds the system tables and marks data already made. A failed install ends
    // the start before the server is launched.
    if (!QFileInfo::exists(m_config.DataFolder() + QStringLiteral("/mysql"))
        && !m_runner.run(PrivateServerInstallCommand(m_config, RunningAsRoot()), kInstallTimeout).ok())
        return false;
    // The system reuses process ids: without this reset, a new server given the old id would show
    // as StopPending.
    m_stopping = 0;
    m_launched = m_runner.launch(PrivateServerCommand(m_config, RunningAsRoot()));
    return m_launched > 0;
}

bool PrivateMariadbService::Stop()
{
    const qint64 pid = RunningPid();
    if (pid <= 0)
        return false;
    // Forgotten here so that Status does not fall back to StartPending when the server has removed
    // its pid file but is still exiting.
    m_launched = 0;
    m_stopping = pid;
    // SIGTERM asks for an orderly shutdown; true means only that the signal was sent.
    return ::kill(pid_t(pid), SIGTERM) == 0;
}

} // namespace svc
