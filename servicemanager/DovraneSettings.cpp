#include "servicemanager/DovraneSettings.h"

#include "db/QorTypes.h"
#include "platform/core/Secrets.h"
#include "platform/ini/IniFile.h"
#include "platform/win/ShellFolders.h"

QString TDovraneSettings::ServerSocket() const
{
    return UsesPrivateServer() ? PrivateServer().SocketPath() : RootSocket;
}

svc::PrivateServerConfig TDovraneSettings::PrivateServer() const
{
    svc::PrivateServerConfig config;
    config.Folder = PrivateFolder;
    config.Port = Port;
    config.ServerUser = ServerUser;
    return config;
}

TDovraneSettings TDovraneSettings::Read(const QString &settingsFile)
{
    SysInfoFileName = settingsFile;
    TDovraneSettings s;
    const TIniFile ini(settingsFile);
    const QString section = QStringLiteral("DOVRANE");
    s.ServiceName = ini.ReadString(section, QStringLiteral("SERVICE"), s.ServiceName);
    s.Backend = ini.ReadString(section, QStringLiteral("BACKEND"), s.Backend);
    s.PrivateFolder = ini.ReadString(section, QStringLiteral("PRIVATEFOLDER"),
                                     win::SpecialFolderPath(win::CSIDL_LOCAL_APPDATA) + QStringLiteral("/Dovrane/mariadb"));
    s.ServerUser = ini.ReadString(section, QStringLiteral("SERVERUSER"), s.ServerUser);
    s.Port = ini.ReadInteger(section, QStringLiteral("PORT"), s.Port);
    s.RootUser = ini.ReadString(section, QStringLiteral("ROOTUSER"), s.RootUser);
    s.RootPassword = ini.ReadString(section, QStringLiteral("ROOTPASSWORD"), s.RootPassword);
    s.RootSocket = ini.ReadString(section, QStringLiteral("SOCKET"), s.RootSocket);
    s.DropInFile = ini.ReadString(section, QStringLiteral("DROPINFILE"), s.DropInFile);
    qor::Secrets::add(s.RootPassword);
    s.Program = ProgramAccount();
    s.Admin = AdminAccount();
    return s;
}
