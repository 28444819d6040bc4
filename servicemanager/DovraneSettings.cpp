/*
 * Reads the service manager's settings into one object and refuses values that would let a run as
 * root act outside the database server. Read fills the object from the ini file, and
 * CheckDovraneSettings then tests it, stopping at the first bad value with a qor::Error.
 * CheckDovraneSettingsFile judges the file itself and belongs before Read, so that its verdict
 * covers the values read. The private server's checks build on each other: the user is accepted
 * first, then its uid decides whether an existing folder may be used.
 */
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
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>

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
    // One part is a folder right below the root, and two parts count only below a listed tree:
    // "/srv" and "/var/lib" are system folders, "/srv/db" and "/var/lib/dovrane" are not.
    if (parts.size() <= 1 || (parts.size() == 2 && systemTrees.contains(parts[0])))
        return true;
    const QString clean = u'/' + parts.join(u'/');
    if (clean == QDir::cleanPath(qEnvironmentVariable("HOME")))
        return true;
    bool home = false;
    ::setpwent();
    // The whole account database is walked, since a home folder may lie anywhere, such as
    // /opt/app, which the depth test above lets through.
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
    // One to 32 ASCII characters, the first a letter or underscore, so a purely numeric name such
    // as "1000" is refused.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]{0,31}$"));
    if (!plainName.match(user).hasMatch())
        Refuse(QStringLiteral("Tên người dùng SERVERUSER \"%1\" không hợp lệ.").arg(user));
    // The uid is tested as well as the name, because an account with uid 0 under another name has
    // the same powers as root. pw is null for an unknown name, and its storage may be overwritten
    // by the next account lookup.
    const passwd *pw = ::getpwnam(user.toLocal8Bit().constData());
    if (user == u"root" || (pw && pw->pw_uid == 0))
        Refuse(QStringLiteral("Máy chủ CSDL không được chạy bằng tài khoản quản trị \"%1\" (SERVERUSER): hãy dùng người dùng "
                              "riêng của máy chủ, ví dụ mysql.")
                   .arg(user));
    if (runningAsRoot && !pw)
        Refuse(QStringLiteral("Người dùng SERVERUSER \"%1\" không có trên máy này.").arg(user));
}

// Picks the uid an existing private folder must belong to: the rule's own value first, then this
// process's effective uid, and only as root the uid of SERVERUSER.
uint ServerUid(const TDovraneSettings &settings, const TDovraneSettingsRules &rules)
{
    if (rules.ServerUid)
        return *rules.ServerUid;
    if (!svc::RunningAsRoot())
        return ::geteuid();
    const passwd *pw = ::getpwnam(settings.ServerUser.toLocal8Bit().constData());
    // In the order CheckDovraneSettings uses, CheckServerUser has already refused an unknown
    // account before this line, so the 0 is only a fallback.
    return pw ? pw->pw_uid : 0;
}

void CheckPrivateFolder(const TDovraneSettings &settings, const TDovraneSettingsRules &rules)
{
    const QString &folder = settings.PrivateFolder;
    // Has to come first: IsSystemFolder only compares the parts of the text, so "/srv/../etc"
    // would count as three parts and pass.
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

} // namespace

// Run as root, the program does what the file says, and writes to it: the file must be root's
// alone, in a folder nobody else may change. It is looked at through a handle opened without
// following a link, so the file checked is the file there; the folder, root's and closed to
// others, keeps it so until it is read and written back.
void CheckDovraneSettingsFile(const QString &file, uint owner)
{
    if (file.isEmpty())
        return; // no file: the defaults
    const QFileInfo info(file);
    // The handle pins this folder, so the tests below and the lookup of the file concern the same
    // one even if its path is renamed meanwhile.
    const int folder = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return; // no folder, so no file: the defaults
    const auto closeFolder = qScopeGuard([folder] { ::close(folder); });
    struct stat st{};
    // Write access to a folder is enough to replace a file in it, so its mode matters as much as
    // the file's: 0755 passes, 0775 fails on the group bit. Root is accepted beside owner here,
    // but for the file itself only owner is.
    if (::fstat(folder, &st) != 0 || (st.st_uid != owner && st.st_uid != 0) || (st.st_mode & (S_IWGRP | S_IWOTH)))
        Refuse(QStringLiteral("Thư mục \"%1\" của tệp thiết lập không thuộc tài khoản quản trị (root) hoặc cho người dùng "
                              "khác ghi vào: Dovrane chạy với quyền root không dùng tệp thiết lập ở đó.")
                   .arg(info.absolutePath()));
    // Opened relative to the folder's handle, so the path is not walked a second time. O_NOFOLLOW
    // makes a link fail with ELOOP, and O_NONBLOCK keeps the open of a named pipe from waiting for
    // a writer before S_ISREG can refuse it.
    const int handle = ::openat(folder, QFile::encodeName(info.fileName()).constData(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0 && errno == ENOENT)
        return;
    if (handle < 0 && errno == ELOOP)
        Refuse(QStringLiteral("Tệp thiết lập \"%1\" là một liên kết tượng trưng (symlink): Dovrane chạy với quyền root không "
                              "dùng tệp theo liên kết.")
                   .arg(file));
    if (handle < 0)
        Refuse(QStringLiteral("Không mở được tệp thiết lập \"%1\".").arg(file));
    const auto closeFile = qScopeGuard([handle] { ::close(handle); });
    if (::fstat(handle, &st) != 0 || !S_ISREG(st.st_mode))
        Refuse(QStringLiteral("Tệp thiết lập \"%1\" không phải là một tệp thường.").arg(file));
    if (st.st_uid != owner)
        Refuse(QStringLiteral("Tệp thiết lập \"%1\" không thuộc tài khoản quản trị (root) của máy: Dovrane chạy với quyền "
                              "root không dùng tệp của người dùng khác.")
                   .arg(file));
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        Refuse(QStringLiteral("Tệp thiết lập \"%1\" cho nhóm hoặc người dùng khác ghi vào: Dovrane chạy với quyền root không "
                              "dùng tệp này (hãy bỏ quyền ghi của họ, ví dụ chmod go-w).")
                   .arg(file));
}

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
    // This must stay ahead of ProgramAccount and AdminAccount below, which take their values from
    // the file named here.
    SysInfoFileName = settingsFile;
    TDovraneSettings s;
    s.SettingsFile = settingsFile;
    const TIniFile ini(settingsFile);
    const QString section = QStringLiteral("DOVRANE");
    // The current member value is handed in as the default, so a missing key leaves the struct's
    // initialiser in force, here "mariadb".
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
    // ServerUid stays unset, so the uid is worked out from the process and SERVERUSER.
    // SettingsOwner is set only for root, so an ordinary user's run skips the file check.
    TDovraneSettingsRules rules;
    rules.ConfigFolders = ServerConfigFolders();
    if (svc::RunningAsRoot())
        rules.SettingsOwner = 0;
    return rules;
}

void CheckDovraneSettings(const TDovraneSettings &settings, const TDovraneSettingsRules &rules)
{
    if (rules.SettingsOwner)
        CheckDovraneSettingsFile(settings.SettingsFile, *rules.SettingsOwner);
    CheckDropInPath(settings.DropInFile, rules.ConfigFolders);
    if (settings.UsesPrivateServer()) {
        // A uid given by the rules replaces the account lookup, so the account then need not exist
        // even under root.
        CheckServerUser(settings.ServerUser, svc::RunningAsRoot() && !rules.ServerUid);
        CheckPrivateFolder(settings, rules);
    } else if (DatabaseServiceUnit(settings.ServiceName).isEmpty()) {
        Refuse(QStringLiteral("SERVICE \"%1\" không phải là dịch vụ của máy chủ CSDL: chỉ nhận dịch vụ (.service) mariadb, "
                              "mysql hoặc mysqld, có thể kèm tên phiên bản chạy (mysql@main).")
                   .arg(settings.ServiceName));
    }
}
