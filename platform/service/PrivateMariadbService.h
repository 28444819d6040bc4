#pragma once
// A MariaDB server of the user's own, run as a plain process in a folder of its own: for a
// machine without systemd, or a user who may not control the system's services. The folder
// holds data/ (made by mariadb-install-db at the first start), run/ (socket and pid file),
// files/ (the only folder the server may read or write files in) and log/. The server listens
// on 127.0.0.1 only and runs with the settings the program needs.
#include "platform/service/CommandRunner.h"
#include "platform/service/ServiceController.h"

#include <QString>

namespace svc {

struct PrivateServerConfig
{
    QString Folder;
    int Port = 3306;
    QString ServerProgram = QStringLiteral("mariadbd");
    QString InstallProgram = QStringLiteral("mariadb-install-db");
    // The system user the server runs as when the program runs as root (the server never runs
    // as root); it owns the server's folders.
    QString ServerUser = QStringLiteral("mysql");

    QString DataFolder() const { return Folder + QStringLiteral("/data"); }
    QString SocketPath() const { return Folder + QStringLiteral("/run/mysqld.sock"); }
    QString PidFile() const { return Folder + QStringLiteral("/run/mysqld.pid"); }
};

// The command lines, for the tests' eyes.
QStringList PrivateServerInstallCommand(const PrivateServerConfig &config, bool runningAsRoot);
QStringList PrivateServerCommand(const PrivateServerConfig &config, bool runningAsRoot);

class PrivateMariadbService final : public ServiceController
{
public:
    PrivateMariadbService(PrivateServerConfig config, CommandRunner &runner);
    bool Available() override;
    ServiceState Status() override;
    // Makes the data at the first start (waiting for that), then starts the server.
    bool Start() override;
    bool Stop() override;

private:
    qint64 RunningPid() const;
    PrivateServerConfig m_config;
    CommandRunner &m_runner;
    qint64 m_launched = 0;   // the server process this object started, until it has its pid file
    qint64 m_stopping = 0;   // the server process asked to stop, until it has gone
};

} // namespace svc
