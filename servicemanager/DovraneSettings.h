#pragma once
// What the service manager reads from its settings file (section DOVRANE, and the accounts of
// section SECURITY that the client reads too): which service it controls and how, how it
// reaches the server as root, and where a change of the server's settings goes.
#include "db/QorBuiltinAccounts.h"
#include "platform/service/PrivateMariadbService.h"

#include <QString>
#include <QStringList>

#include <optional>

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
    QString SettingsFile;                                 // the file read

    bool UsesPrivateServer() const { return Backend.compare(QStringLiteral("process"), Qt::CaseInsensitive) == 0; }
    // The socket root reaches the server through: the private server's own when it runs one.
    QString ServerSocket() const;
    // The private server's set-up.
    svc::PrivateServerConfig PrivateServer() const;

    // Reads the file (SysInfoFileName is set to it for the accounts); a missing file or key
    // gives the default.
    static TDovraneSettings Read(const QString &settingsFile);
};

// The systemd unit of a database server's service: "mariadb", "mysql" or "mysqld", with an
// instance ("mysql@main") or not, as a bare name or with ".service"; given back with ".service".
// Empty for any other name: the program starts and stops the database server, no other unit.
QString DatabaseServiceUnit(const QString &name);

// What the settings are checked against.
struct TDovraneSettingsRules
{
    QStringList ConfigFolders;   // where DROPINFILE may be
    // Whose existing folder PRIVATEFOLDER may be: by default the server user's (SERVERUSER) when
    // the program runs as root, else the program's own user.
    std::optional<uint> ServerUid;
    // Who must own the settings file (which no group or other user may write): root when the
    // program runs as root; none checked otherwise.
    std::optional<uint> SettingsOwner;
    static TDovraneSettingsRules System();
};

// The settings file a run as root may read and write back: the file itself (never a link), a
// plain file of AOwner that no group or other user may write, in a folder of AOwner or root
// that no group or other user may write; looked at through handles opened on the folder and
// without following a link. Raises qor::Error naming the file or folder; a missing file is
// none (the defaults). Called before the file is read.
void CheckDovraneSettingsFile(const QString &file, uint owner);

// The program runs as root and does what its settings say; a value that would reach beyond the
// database server is refused, with a qor::Error that names the key, the value and why: a
// settings file refused by CheckDovraneSettingsFile (its values would be another user's); DROPINFILE
// outside the server's configuration folders or through a link; with the private server, a
// SERVERUSER of root or no valid name, a PRIVATEFOLDER that is a system or home folder, goes
// through a link, or exists and is not the server user's; with systemd, a SERVICE that is no
// database server's service.
void CheckDovraneSettings(const TDovraneSettings &settings,
                          const TDovraneSettingsRules &rules = TDovraneSettingsRules::System());
