// The service manager runs as root and does what its settings file says: every value that would
// let it reach beyond the database server is refused with its message, and the files and folders
// it writes are never reached through a link. All in a scratch folder, without root.
#include "ServiceFakes.h"

#include "controls/QorMsgBox.h"
#include "platform/service/NoFollowFiles.h"
#include "platform/service/PrivateMariadbService.h"
#include "platform/ui/ModalRunner.h"
#include "servicemanager/DovraneSettings.h"
#include "servicemanager/ServerSettingsDropIn.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as empty, just like an empty one. Comparing with known text
// such as "outside\n" therefore also fails when the file has gone.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening with WriteOnly cuts an existing file to nothing first, so a second call replaces the
// content. The ASSERT leaves this helper and not the test that called it: a failed open is
// recorded as a failure, but the caller goes on to its next line.
void WriteAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// lstat describes the link itself and not its target, so a folder swapped for a link would not
// pass with the target's mode. The mask drops the file type and keeps the permission bits with
// setuid, setgid and sticky. For a missing path the zeroed struct stays as it is and the result is
// 0, which none of the expected modes equals.
mode_t ModeOf(const QString &path)
{
    struct stat st{};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// root/conf.d is a configuration folder, root/linked a second one that is a link to
// root/elsewhere; root/conf.d/link.cnf is a link to root/outside.cnf; root/mine is a folder of
// the test's own user.
class DovraneSettingsCheck : public ::testing::Test
{
protected:
    // Builds the scratch tree first and then the settings that point into it. The drop-in file and
    // the private folder named by the good settings are deliberately not created: the tests later
    // look at whether they exist to tell if something was written.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        root = m_dir.path();
        for (const char *folder : {"conf.d", "elsewhere", "mine"})
            ASSERT_TRUE(QDir(root).mkpath(QLatin1String(folder)));
        // The known text marks the file: after a test that aims at it through link.cnf or through
        // "..", the same text must still be there.
        WriteAll(root + QStringLiteral("/outside.cnf"), "outside\n");
        ASSERT_TRUE(QFile::link(root + QStringLiteral("/outside.cnf"), root + QStringLiteral("/conf.d/link.cnf")));
        ASSERT_TRUE(QFile::link(root + QStringLiteral("/elsewhere"), root + QStringLiteral("/linked")));
        // The linked folder is on the list of allowed folders too. A drop-in file in it thus
        // passes the question of where it lies and has to be refused for the link, with a
        // different message.
        rules.ConfigFolders = {root + QStringLiteral("/conf.d"), root + QStringLiteral("/linked")};
        // Folders made by the test belong to the user running it. Naming that user as the server's
        // lets ownership checks pass without root, and a case that needs a stranger adds 1 to the
        // number.
        rules.ServerUid = ::geteuid();
        good.DropInFile = root + QStringLiteral("/conf.d/90-qorvelmar.cnf");
        good.Backend = QStringLiteral("process");
        good.PrivateFolder = root + QStringLiteral("/server");
        good.ServerUser = QStringLiteral("mysql");
    }

    // Turns the outcome of the check into one string: the message of the exception, or an empty
    // string when the settings are accepted. A table row can then hold its expected result as
    // plain text. The const signature leaves the fixture as it was, so each call depends on its
    // two arguments and on what is on disk.
    QString Refusal(const TDovraneSettings &settings, const TDovraneSettingsRules &r) const
    {
        try {
            CheckDovraneSettings(settings, r);
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    // The folder and all that the tests put in it are removed when the fixture is destroyed, after
    // the test body has ended.
    QTemporaryDir m_dir;
    QString root;
    TDovraneSettingsRules rules;
    TDovraneSettings good;
};

// Each row of the table starts from the good settings and changes what it is about, then the whole
// message is compared. A value refused for the wrong reason therefore fails as clearly as one that
// is accepted.
TEST_F(DovraneSettingsCheck, EveryValueThatReachesBeyondTheServerIsRefusedWithItsMessage)
{
    using Change = std::function<void(TDovraneSettings &, TDovraneSettingsRules &)>;
    // The inner lambda copies the path, because it runs in the loop below, long after this helper
    // has returned. A reference to the parameter would dangle by then. The same holds for the
    // three helpers that follow.
    const auto dropIn = [](QString path) -> Change {
        return [path](TDovraneSettings &s, TDovraneSettingsRules &) { s.DropInFile = path; };
    };
    const auto folder = [](QString path) -> Change {
        return [path](TDovraneSettings &s, TDovraneSettingsRules &) { s.PrivateFolder = path; };
    };
    const auto user = [](QString name) -> Change {
        return [name](TDovraneSettings &s, TDovraneSettingsRules &) { s.ServerUser = name; };
    };
    // The good settings use the process backend, so a case about a service name has to switch to
    // systemd along with setting the name.
    const auto service = [](QString name) -> Change {
        return [name](TDovraneSettings &s, TDovraneSettingsRules &) {
            s.Backend = QStringLiteral("systemd");
            s.ServiceName = name;
        };
    };
    // Has to match the configured folders in the order SetUp lists them, joined by a comma and a
    // space, since the refusal quotes the whole list and is compared character by character.
    const QString folders = root + QStringLiteral("/conf.d, ") + root + QStringLiteral("/linked");
    const auto outside = [&](const QString &path) {
        return QStringLiteral("Tệp DROPINFILE \"%1\" phải nằm ngay trong một thư mục cấu hình của máy chủ CSDL (%2).")
            .arg(path, folders);
    };
    const auto dropInLink = [](const QString &path) {
        return QStringLiteral("Tệp DROPINFILE \"%1\" là hoặc đi qua một liên kết tượng trưng (symlink): chương trình không "
                              "ghi theo liên kết.")
            .arg(path);
    };
    const auto system = [](const QString &path) {
        return QStringLiteral("Thư mục PRIVATEFOLDER \"%1\" là một thư mục của hệ thống: máy chủ CSDL cần một thư mục riêng, "
                              "hãy chọn một thư mục mới.")
            .arg(path);
    };
    const auto notAbsolute = [](const QString &path) {
        return QStringLiteral("Thư mục PRIVATEFOLDER \"%1\" phải là một đường dẫn tuyệt đối, không có \".\" hay \"..\".")
            .arg(path);
    };
    const auto folderLink = [](const QString &path) {
        return QStringLiteral("Thư mục PRIVATEFOLDER \"%1\" là hoặc đi qua một liên kết tượng trưng (symlink).").arg(path);
    };
    const auto badUser = [](const QString &name) {
        return QStringLiteral("Tên người dùng SERVERUSER \"%1\" không hợp lệ.").arg(name);
    };
    const auto badService = [](const QString &name) {
        return QStringLiteral("SERVICE \"%1\" không phải là dịch vụ của máy chủ CSDL: chỉ nhận dịch vụ (.service) mariadb, "
                              "mysql hoặc mysqld, có thể kèm tên phiên bản chạy (mysql@main).")
            .arg(name);
    };
    // Writes the one sysinfo.ini that several cases share and gives it the wanted mode. It must
    // run inside a case's change, not while the table is built, or the last mode set would hold
    // for all of them. chmod comes after the write because the mode of a newly created file is cut
    // by the umask: 0666 would commonly end as 0644 and no longer be writable for others.
    const auto settingsFile = [&](mode_t mode) {
        const QString file = root + QStringLiteral("/sysinfo.ini");
        WriteAll(file, "[SECURITY]\nADMINUSER=root\n");
        ::chmod(QFile::encodeName(file).constData(), mode);
        return file;
    };
    const auto notOwned = [](const QString &file) {
        return QStringLiteral("Tệp thiết lập \"%1\" không thuộc tài khoản quản trị (root) của máy: Dovrane chạy với quyền "
                              "root không dùng tệp của người dùng khác.")
            .arg(file);
    };
    const auto writable = [](const QString &file) {
        return QStringLiteral("Tệp thiết lập \"%1\" cho nhóm hoặc người dùng khác ghi vào: Dovrane chạy với quyền root không "
                              "dùng tệp này (hãy bỏ quyền ghi của họ, ví dụ chmod go-w).")
            .arg(file);
    };
    // The change runs in the loop, while the message is already computed when the table is built.
    // Expected texts may therefore name files that do not exist yet, such as the settings files
    // made by the later cases.
    struct Case
    {
        QString what;
        Change change;
        QString message;   // empty: accepted
    };
    const QList<Case> cases{
        {"the private server's good settings", [](TDovraneSettings &, TDovraneSettingsRules &) {}, {}},
        {"a folder of the server's user already", folder(root + QStringLiteral("/mine")), {}},
        {"systemd's mariadb", service(QStringLiteral("mariadb")), {}},
        {"an instance of mysql", service(QStringLiteral("mysql@main")), {}},
        {"mysqld.service", service(QStringLiteral("mysqld.service")), {}},

        {"DROPINFILE up and out", dropIn(root + QStringLiteral("/conf.d/../evil.cnf")),
         outside(root + QStringLiteral("/conf.d/../evil.cnf"))},
        {"DROPINFILE in another folder", dropIn(root + QStringLiteral("/elsewhere/90.cnf")),
         outside(root + QStringLiteral("/elsewhere/90.cnf"))},
        {"DROPINFILE below a configuration folder", dropIn(root + QStringLiteral("/conf.d/sub/90.cnf")),
         outside(root + QStringLiteral("/conf.d/sub/90.cnf"))},
        {"DROPINFILE relative", dropIn(QStringLiteral("90-qorvelmar.cnf")), outside(QStringLiteral("90-qorvelmar.cnf"))},
        {"DROPINFILE /etc/passwd", dropIn(QStringLiteral("/etc/passwd")), outside(QStringLiteral("/etc/passwd"))},
        {"DROPINFILE a link", dropIn(root + QStringLiteral("/conf.d/link.cnf")),
         dropInLink(root + QStringLiteral("/conf.d/link.cnf"))},
        {"DROPINFILE in a linked folder", dropIn(root + QStringLiteral("/linked/90.cnf")),
         dropInLink(root + QStringLiteral("/linked/90.cnf"))},
        {"DROPINFILE the server does not read", dropIn(root + QStringLiteral("/conf.d/90-qorvelmar.sh")),
         QStringLiteral("Tên tệp DROPINFILE \"90-qorvelmar.sh\" không hợp lệ: tên chỉ gồm chữ, số, \".\", \"_\", \"-\" và có "
                        "đuôi \".cnf\".")},

        {"SERVERUSER root", user(QStringLiteral("root")),
         QStringLiteral("Máy chủ CSDL không được chạy bằng tài khoản quản trị \"root\" (SERVERUSER): hãy dùng người dùng riêng "
                        "của máy chủ, ví dụ mysql.")},
        {"SERVERUSER uid 0", user(QStringLiteral("0")), badUser(QStringLiteral("0"))},
        {"SERVERUSER empty", user(QString()), badUser(QString())},
        {"SERVERUSER an option", user(QStringLiteral("-uroot")), badUser(QStringLiteral("-uroot"))},

        {"PRIVATEFOLDER /", folder(QStringLiteral("/")), system(QStringLiteral("/"))},
        {"PRIVATEFOLDER /var", folder(QStringLiteral("/var")), system(QStringLiteral("/var"))},
        {"PRIVATEFOLDER /etc", folder(QStringLiteral("/etc")), system(QStringLiteral("/etc"))},
        {"PRIVATEFOLDER /usr", folder(QStringLiteral("/usr")), system(QStringLiteral("/usr"))},
        {"PRIVATEFOLDER /run", folder(QStringLiteral("/run")), system(QStringLiteral("/run"))},
        {"PRIVATEFOLDER /home", folder(QStringLiteral("/home")), system(QStringLiteral("/home"))},
        {"PRIVATEFOLDER /root", folder(QStringLiteral("/root")), system(QStringLiteral("/root"))},
        {"PRIVATEFOLDER /var/lib", folder(QStringLiteral("/var/lib")), system(QStringLiteral("/var/lib"))},
        {"PRIVATEFOLDER /usr/local/", folder(QStringLiteral("/usr/local/")), system(QStringLiteral("/usr/local/"))},
        {"PRIVATEFOLDER the user's home folder", folder(root + QStringLiteral("/home/me")),
         system(root + QStringLiteral("/home/me"))},
        {"PRIVATEFOLDER relative", folder(QStringLiteral("server")), notAbsolute(QStringLiteral("server"))},
        {"PRIVATEFOLDER up and out", folder(root + QStringLiteral("/mine/../../x")),
         notAbsolute(root + QStringLiteral("/mine/../../x"))},
        {"PRIVATEFOLDER a link", folder(root + QStringLiteral("/linked")), folderLink(root + QStringLiteral("/linked"))},
        {"PRIVATEFOLDER through a link", folder(root + QStringLiteral("/linked/db")),
         folderLink(root + QStringLiteral("/linked/db"))},
        {"PRIVATEFOLDER a file", folder(root + QStringLiteral("/outside.cnf")),
         QStringLiteral("PRIVATEFOLDER \"%1\" không phải là một thư mục.").arg(root + QStringLiteral("/outside.cnf"))},
        {"PRIVATEFOLDER somebody else's",
         [&](TDovraneSettings &s, TDovraneSettingsRules &r) {
             // The folder exists and belongs to the test's user, while the rules now expect the
             // next user number. This gives a foreign owner without chown, which would need root.
             s.PrivateFolder = root + QStringLiteral("/mine");
             r.ServerUid = ::geteuid() + 1;
         },
         QStringLiteral("Thư mục PRIVATEFOLDER \"%1\" đã có và không thuộc người dùng của máy chủ CSDL: hãy chọn một thư mục "
                        "mới.")
             .arg(root + QStringLiteral("/mine"))},

        // The settings file itself, checked against the owner a run as root requires (here the
        // test's own user).
        {"a settings file of another user",
         [&](TDovraneSettings &s, TDovraneSettingsRules &r) {
             // Mode 0600 rules out a complaint about write permission, so the owner is the one
             // thing left to refuse. The good settings name no settings file and the base rules
             // set no owner; cases of this group fill in both together.
             s.SettingsFile = settingsFile(0600);
             r.SettingsOwner = ::geteuid() + 1;
         },
         notOwned(root + QStringLiteral("/sysinfo.ini"))},
        {"a settings file others may write",
         [&](TDovraneSettings &s, TDovraneSettingsRules &r) {
             // Here the owner is right and the mode is wrong: 0666 lets both the group and
             // everybody else write.
             s.SettingsFile = settingsFile(0666);
             r.SettingsOwner = ::geteuid();
         },
         writable(root + QStringLiteral("/sysinfo.ini"))},
        {"a settings file its group may write",
         [&](TDovraneSettings &s, TDovraneSettingsRules &r) {
             // 0620 gives write permission to the group and nothing to others, so a check that
             // looked at the last digit alone would let this file through.
             s.SettingsFile = settingsFile(0620);
             r.SettingsOwner = ::geteuid();
         },
         writable(root + QStringLiteral("/sysinfo.ini"))},
        // A link to a file of the owner, and a file in a folder others may write: each could be
        // changed under the run by another user.
        {"a settings file that is a link",
         [&](TDovraneSettings &s, TDovraneSettingsRules &r) {
             // The target would be accepted under its own name: right owner, mode 0600. What
             // remains to be refused is the link that leads to it.
             const QString target = settingsFile(0600);
             // Creating a link fails when the name is taken, so any earlier one is cleared first.
             // A failed removal of a missing file does no harm.
             QFile::remove(root + QStringLiteral("/mine/sysinfo.ini"));
             QFile::link(target, root + QStringLiteral("/mine/sysinfo.ini"));
             s.SettingsFile = root + QStringLiteral("/mine/sysinfo.ini");
             r.SettingsOwner = ::geteuid();
         },
         QStringLiteral("Tệp thiết lập \"%1\" là một liên kết tượng trưng (symlink): Dovrane chạy với quyền root không dùng "
                        "tệp theo liên kết.")
             .arg(root + QStringLiteral("/mine/sysinfo.ini"))},
        {"a settings file in a folder others may write",
         [&](TDovraneSettings &s, TDovraneSettingsRules &r) {
             // The folder gets 0777 through chmod since mkpath is subject to the umask. The file
             // in it is again beyond reproach, with mode 0600 and the right owner, so the refusal
             // has to come from the folder, and its message names the folder instead of the file.
             QDir(root).mkpath(QStringLiteral("shared"));
             ::chmod(QFile::encodeName(root + QStringLiteral("/shared")).constData(), 0777);
             WriteAll(root + QStringLiteral("/shared/sysinfo.ini"), "[SECURITY]\n");
             ::chmod(QFile::encodeName(root + QStringLiteral("/shared/sysinfo.ini")).constData(), 0600);
             s.SettingsFile = root + QStringLiteral("/shared/sysinfo.ini");
             r.SettingsOwner = ::geteuid();
         },
         QStringLiteral("Thư mục \"%1\" của tệp thiết lập không thuộc tài khoản quản trị (root) hoặc cho người dùng khác ghi "
                        "vào: Dovrane chạy với quyền root không dùng tệp thiết lập ở đó.")
             .arg(root + QStringLiteral("/shared"))},
        {"a settings file of the owner alone", [&](TDovraneSettings &s, TDovraneSettingsRules &r) {
             // The accepted counterpart: with 0644 everybody may read the file but the owner alone
             // may write it. It keeps the check from becoming so strict that an ordinary settings
             // file is refused.
             s.SettingsFile = settingsFile(0644);
             r.SettingsOwner = ::geteuid();
         },
         QString()},
        {"SERVICE reboot.target", service(QStringLiteral("reboot.target")), badService(QStringLiteral("reboot.target"))},
        {"SERVICE reboot", service(QStringLiteral("reboot")), badService(QStringLiteral("reboot"))},
        {"SERVICE another service", service(QStringLiteral("ssh.service")), badService(QStringLiteral("ssh.service"))},
        {"SERVICE the server's socket", service(QStringLiteral("mariadb.socket")), badService(QStringLiteral("mariadb.socket"))},
        {"SERVICE a target of an instance", service(QStringLiteral("mysql@main.target")),
         badService(QStringLiteral("mysql@main.target"))},
        {"SERVICE the Windows name", service(QStringLiteral("MySQL")), badService(QStringLiteral("MySQL"))},
        {"SERVICE an option", service(QStringLiteral("--force")), badService(QStringLiteral("--force"))},
    };
    // The home folder case needs a home inside the scratch folder, so HOME is redirected for the
    // length of the loop and put back afterwards. The folder root/home/me is never created: it has
    // to be recognised by its path.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(root + QStringLiteral("/home/me")));
    for (const Case &c : cases) {
        // Fresh copies for every case, so that a changed owner or backend does not leak into the
        // next row. Files made on disk do stay, which is why the settings file is written anew
        // where it is used.
        TDovraneSettings s = good;
        TDovraneSettingsRules r = rules;
        c.change(s, r);
        // EXPECT and not ASSERT: the remaining rows still run after a mismatch, and control still
        // reaches the line that restores HOME.
        EXPECT_EQ(Refusal(s, r), c.message) << c.what.toStdString();
    }
    qputenv("HOME", home);
    // Nothing was made or written by looking.
    EXPECT_FALSE(QFileInfo::exists(good.PrivateFolder));
    // The accepted cases matter most here: even good settings must leave the disk alone, as the
    // check looks at paths and leaves creating them to the code that starts the server or writes
    // the file.
    EXPECT_FALSE(QFileInfo::exists(good.DropInFile));
    EXPECT_EQ(ReadAll(root + QStringLiteral("/outside.cnf")), "outside\n");
}

// What the administrator sees when the program refuses its settings: the program's own error
// box, as main() shows it, saved for a person to look at.
TEST_F(DovraneSettingsCheck, ScreenshotOfARefusal)
{
    TDovraneSettings s = good;
    s.Backend = QStringLiteral("systemd");
    s.ServiceName = QStringLiteral("reboot.target");
    const QString refusal = Refusal(s, rules);
    // Stops here if the settings were accepted, as there would be no refusal to show and the
    // picture would be of an empty box.
    ASSERT_FALSE(refusal.isEmpty());
    const QString folder = QStringLiteral("/tmp/shots-dovrane");
    ASSERT_TRUE(QDir().mkpath(folder));
    // A modal dialog would block the test waiting for a click. The scripted runner is put in place
    // for this scope and has to be there, with its script, before MsgBox is called.
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner scope(runner);
    QString shown;
    // Runs while the dialog is open, the one moment at which its labels can be read and its
    // picture taken. The text is kept in a variable outside, to be checked once the dialog is
    // gone.
    runner.then([&](QDialog &dialog) {
        for (QLabel *label : dialog.findChildren<QLabel *>())
            shown += label->text();
        EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/dovrane-settings-refused.png")));
        // Ends the dialog so that the MsgBox call can return.
        dialog.done(1);
    });
    MsgBox(refusal, 16);
    // All labels of the dialog are run together in one string, so the test looks for the refused
    // name within it instead of comparing the whole.
    EXPECT_TRUE(shown.contains(QStringLiteral("reboot.target"))) << shown.toStdString();
    EXPECT_TRUE(runner.problems().isEmpty());
}

TEST_F(DovraneSettingsCheck, TheSystemdUnitIsTheServersServiceByItsFullName)
{
    EXPECT_EQ(DatabaseServiceUnit(QStringLiteral("mariadb")), QStringLiteral("mariadb.service"));
    EXPECT_EQ(DatabaseServiceUnit(QStringLiteral("mysql@main")), QStringLiteral("mysql@main.service"));
    EXPECT_EQ(DatabaseServiceUnit(QStringLiteral("mysqld.service")), QStringLiteral("mysqld.service"));
    EXPECT_EQ(DatabaseServiceUnit(QStringLiteral("reboot")), QString());
}

TEST_F(DovraneSettingsCheck, TheDropInFileIsReplacedWholeAndNeverThroughALink)
{
    svc::ProcessRunner runner;
    const QString link = root + QStringLiteral("/conf.d/link.cnf");
    // Both paths end at outside.cnf, one through a link and one through "..", and both must be
    // refused by an exception.
    for (const QString &bad : {link, root + QStringLiteral("/conf.d/../outside.cnf")})
        EXPECT_THROW(WriteServerSettingsDropIn(bad, runner, rules.ConfigFolders), std::exception) << bad.toStdString();
    // Past the check (the link made in between, say), the writer itself refuses the link.
    EXPECT_FALSE(svc::ReplaceFileNoFollow(root + QStringLiteral("/conf.d"), QStringLiteral("link.cnf"), "x", 0644));
    // The call before this has a link as the file itself, this one has a link as the folder. Both
    // report failure by returning false, where the function above throws.
    EXPECT_FALSE(svc::ReplaceFileNoFollow(root + QStringLiteral("/linked"), QStringLiteral("90.cnf"), "x", 0644));
    EXPECT_EQ(ReadAll(root + QStringLiteral("/outside.cnf")), "outside\n");
    // The link must survive as a link: replacing it with a regular file would leave outside.cnf
    // intact too, but would still have changed something the writer was to refuse.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QDir(root + QStringLiteral("/elsewhere")).isEmpty());

    // A good path: written, and written again over the old file, leaving nothing else behind.
    WriteAll(good.DropInFile, "old\n");
    ::chmod(QFile::encodeName(good.DropInFile).constData(), 0600);
    // The old file was given 0600 beforehand. Finding 0644 afterwards shows that the mode is set
    // by the writer and not inherited from the file it replaces.
    ASSERT_TRUE(WriteServerSettingsDropIn(good.DropInFile, runner, rules.ConfigFolders));
    EXPECT_EQ(QString::fromUtf8(ReadAll(good.DropInFile)), ServerSettingsDropInText());
    EXPECT_EQ(ModeOf(good.DropInFile), mode_t(0644));
    // Hidden and System entries are listed as well, so that a temporary file left by the
    // replacement would show up whatever its name.
    EXPECT_EQ(QDir(root + QStringLiteral("/conf.d")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"90-qorvelmar.cnf", "link.cnf"}));
}

TEST_F(DovraneSettingsCheck, ThePrivateServerNeverTakesAFolderThroughALink)
{
    // Start commands are recorded instead of run, so no real server is needed. The number of
    // recorded launches tells whether a Start got as far as the server.
    qortest::RecordingRunner runner;
    runner.programs << QStringLiteral("mariadbd");
    svc::PrivateServerConfig config;
    // Neither "new" nor "server" exists yet, so Start has to create the parent as well.
    config.Folder = root + QStringLiteral("/new/server");

    // A new folder: made, private, and the server started in it.
    svc::PrivateMariadbService fresh(config, runner);
    EXPECT_TRUE(fresh.Start());
    // The empty entry stands for the server's folder itself. All five must be closed to other
    // users, not just the outermost one.
    for (const char *sub : {"", "/data", "/run", "/files", "/log"})
        EXPECT_EQ(ModeOf(config.Folder + QLatin1String(sub)), mode_t(0700)) << sub;
    ASSERT_EQ(runner.launched.size(), 1);

    // Later its run/ is a link to a folder of somebody else's: the server does not start, and
    // the folder keeps its owner and mode.
    const QString victim = root + QStringLiteral("/elsewhere");
    ::chmod(QFile::encodeName(victim).constData(), 0755);
    // The folder was set to 0755 just before, a mode different from the 0700 that Start gives its
    // own folders. If Start had tightened it through the link, the comparison below would see it.
    struct stat before{};
    ::stat(QFile::encodeName(victim).constData(), &before);
    // The name must be free before a link can take it. rmdir removes an empty folder only, which
    // this one is because no real server ran in it.
    ASSERT_TRUE(QDir(config.Folder).rmdir(QStringLiteral("run")));
    ASSERT_TRUE(QFile::link(victim, config.Folder + QStringLiteral("/run")));
    svc::PrivateMariadbService linked(config, runner);
    EXPECT_FALSE(linked.Start());
    struct stat after{};
    ::stat(QFile::encodeName(victim).constData(), &after);
    // stat follows links and is used on the folder's real path, so both readings describe the
    // folder itself and not the link pointing to it.
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    // Still the one launch from the first server: the refusal came before anything was started.
    EXPECT_EQ(runner.launched.size(), 1);

    // Nor is a new folder made through a link.
    config.Folder = root + QStringLiteral("/linked/server");
    svc::PrivateMariadbService through(config, runner);
    EXPECT_FALSE(through.Start());
    // Both "linked" and the run link lead to this folder, so an empty listing shows that neither
    // attempt created anything on the other side.
    EXPECT_TRUE(QDir(victim).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

} // namespace
