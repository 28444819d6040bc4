#include "servicemanager/DovraneSettings.h"

#include "db/QorTypes.h"
#include "platform/core/QorError.h"
#include "platform/core/Secrets.h"
#include "platform/ini/IniFile.h"
#include "platform/service/CommandRunner.h"
#include "platform/service/NoFollowFiles.h"
#include "platform/win/ShellFolders.h"
#include "servicemanager/ServerSettingsDropIn.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The root, every folder right below it (/etc, /home, /run, /usr, /var ...), the folders right
// below the system's own trees (/usr/local, /var/lib, /etc/mysql ...), and every account's home
// folder: none of them is ever a server's private folder, whoever owns it.
bool IsSystemFolder(const QString &folder)
{
    const QStringList parts = folder.split(u'/', Qt::SkipEmptyParts);
    static const QStringList systemTrees{QStringLiteral("boot"), QStringLiteral("dev"), QStringLiteral("etc"),
                                         QStringLiteral("home"), QStringLiteral("proc"), QStringLiteral("run"),
                                         QStringLiteral("sys"), QStringLiteral("usr"), QStringLiteral("var")};
    if (parts.size() <= 1 || (parts.size() == 2 && systemTrees.contains(parts[0])))
        return true;
    const QString clean = u'/' + parts.join(u'/');
    if (clean == QDir::cleanPath(qEnvironmentVariable("HOME")))
        return true;
    bool home = false;
    ::setpwent();
    while (const passwd *pw = ::getpwent())
        home = home || QDir::cleanPath(QFile::decodeName(pw->pw_dir)) == clean;
    ::endpwent();
    return home;
}

void Refuse(const QString &text)
{
    throw qor::Error(text);
}

void CheckServerUser(const QString &user, bool runningAsRoot)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]{0,31}$"));
    if (!plainName.match(user).hasMatch())
        Refuse(QStringLiteral("Tên người dùng SERVERUSER \"%1\" không hợp lệ.").arg(user));
    const passwd *pw = ::getpwnam(user.toLocal8Bit().constData());
    if (user == u"root" || (pw && pw->pw_uid == 0))
        Refuse(QStringLiteral("Máy chủ CSDL không được chạy bằng tài khoản quản trị \"%1\" (SERVERUSER): hãy dùng người dùng "
                              "riêng của máy chủ, ví dụ mysql.")
                   .arg(user));
    if (runningAsRoot && !pw)
        Refuse(QStringLiteral("Người dùng SERVERUSER \"%1\" không có trên máy này.").arg(user));
}

uint ServerUid(const TDovraneSettings &settings, const TDovraneSettingsRules &rules)
{
    if (rules.ServerUid)
        return *rules.ServerUid;
    if (!svc::RunningAsRoot())
        return ::geteuid();
    const passwd *pw = ::getpwnam(settings.ServerUser.toLocal8Bit().constData());
    return pw ? pw->pw_uid : 0;
}

void CheckPrivateFolder(const TDovraneSettings &settings, const TDovraneSettingsRules &rules)
{
    const QString &folder = settings.PrivateFolder;
    if (!svc::PlainAbsolutePath(folder))
        Refuse(QStringLiteral("Thư mục PRIVATEFOLDER \"%1\" phải là một đường dẫn tuyệt đối, không có \".\" hay \"..\".")
                   .arg(folder));
    if (IsSystemFolder(folder))
        Refuse(QStringLiteral("Thư mục PRIVATEFOLDER \"%1\" là một thư mục của hệ thống: máy chủ CSDL cần một thư mục riêng, "
                              "hãy chọn một thư mục mới.")
                   .arg(folder));
    switch (svc::StateOfUserFolder(folder, ServerUid(settings, rules))) {
    case svc::UserFolderState::Missing:
    case svc::UserFolderState::Owned:
        return;
    case svc::UserFolderState::ThroughSymlink:
        Refuse(QStringLiteral("Thư mục PRIVATEFOLDER \"%1\" là hoặc đi qua một liên kết tượng trưng (symlink).").arg(folder));
        break;
    case svc::UserFolderState::NotAFolder:
        Refuse(QStringLiteral("PRIVATEFOLDER \"%1\" không phải là một thư mục.").arg(folder));
        break;
    case svc::UserFolderState::OtherOwner:
        Refuse(QStringLiteral("Thư mục PRIVATEFOLDER \"%1\" đã có và không thuộc người dùng của máy chủ CSDL: hãy chọn một "
                              "thư mục mới.")
                   .arg(folder));
        break;
    }
}

// Run as root, the program does what the file says: the file must be root's alone.
void CheckSettingsFile(const QString &file, uint owner)
{
    struct stat st{};
    if (file.isEmpty() || ::stat(QFile::encodeName(file).constData(), &st) != 0)
        return; // no file: the defaults
    if (st.st_uid != owner)
        Refuse(QStringLiteral("Tệp thiết lập \"%1\" không thuộc tài khoản quản trị (root) của máy: Dovrane chạy với quyền "
                              "root không dùng tệp của người dùng khác.")
                   .arg(file));
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        Refuse(QStringLiteral("Tệp thiết lập \"%1\" cho nhóm hoặc người dùng khác ghi vào: Dovrane chạy với quyền root không "
                              "dùng tệp này (hãy bỏ quyền ghi của họ, ví dụ chmod go-w).")
                   .arg(file));
}

} // namespace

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
    s.SettingsFile = settingsFile;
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

QString DatabaseServiceUnit(const QString &name)
{
    static const QRegularExpression serverUnit(
        QStringLiteral("^(mariadb|mysql|mysqld)(@[A-Za-z0-9_:-]+)?(\\.service)?$"));
    if (!serverUnit.match(name).hasMatch())
        return {};
    return name.endsWith(QLatin1String(".service")) ? name : name + QStringLiteral(".service");
}

TDovraneSettingsRules TDovraneSettingsRules::System()
{
    TDovraneSettingsRules rules;
    rules.ConfigFolders = ServerConfigFolders();
    if (svc::RunningAsRoot())
        rules.SettingsOwner = 0;
    return rules;
}

void CheckDovraneSettings(const TDovraneSettings &settings, const TDovraneSettingsRules &rules)
{
    if (rules.SettingsOwner)
        CheckSettingsFile(settings.SettingsFile, *rules.SettingsOwner);
    CheckDropInPath(settings.DropInFile, rules.ConfigFolders);
    if (settings.UsesPrivateServer()) {
        CheckServerUser(settings.ServerUser, svc::RunningAsRoot() && !rules.ServerUid);
        CheckPrivateFolder(settings, rules);
    } else if (DatabaseServiceUnit(settings.ServiceName).isEmpty()) {
        Refuse(QStringLiteral("SERVICE \"%1\" không phải là dịch vụ của máy chủ CSDL: chỉ nhận dịch vụ (.service) mariadb, "
                              "mysql hoặc mysqld, có thể kèm tên phiên bản chạy (mysql@main).")
                   .arg(settings.ServiceName));
    }
}
