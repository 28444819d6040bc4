#pragma once
// What the service manager reads from its settings file (section DOVRANE, and the accounts of
// section SECURITY that the client reads too): which service it controls and how, how it
// reaches the server as root, and where a change of the server's settings goes.
#include "db/QorBuiltinAccounts.h"
#include "platform/service/PrivateMariadbService.h"

#include <QString>

struct TDovraneSettings
{
    QString ServiceName = QStringLiteral("mariadb");     // SERVICE: the systemd unit
    QString Backend = QStringLiteral("systemd");         // BACKEND: "systemd" or "process"
    QString PrivateFolder;                                // PRIVATEFOLDER: the process backend's server
    QString ServerUser = QStringLiteral("mysql");         // SERVERUSER: the private server's user under root
    int Port = 3306;                                      // PORT
    QString RootUser = QStringLiteral("root");            // ROOTUSER
    QString RootPassword;                                 // ROOTPASSWORD (empty: the socket's own check)
    QString RootSocket = QStringLiteral("/run/mysqld/mysqld.sock");   // SOCKET
    QString DropInFile = QStringLiteral("/etc/mysql/mariadb.conf.d/90-qorvelmar.cnf");   // DROPINFILE
    TQorAccount Program;
    TQorAccount Admin;

    bool UsesPrivateServer() const { return Backend.compare(QStringLiteral("process"), Qt::CaseInsensitive) == 0; }
    // The socket root reaches the server through: the private server's own when it runs one.
    QString ServerSocket() const;
    // The private server's set-up.
    svc::PrivateServerConfig PrivateServer() const;

    // Reads the file (SysInfoFileName is set to it for the accounts); a missing file or key
    // gives the default.
    static TDovraneSettings Read(const QString &settingsFile);
};
