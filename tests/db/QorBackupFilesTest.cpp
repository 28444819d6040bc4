// What a backup leaves on disk: the finished backup readable by its owner only, and, from a
// program killed half way, nothing under the backup's name and nothing others can read.
#include "BackupFixture.h"

#include "db/QorBackup.h"
#include "db/QorBackupArchive.h"
#include "db/QorBuiltinAccounts.h"
#include "db/QorStatusProgress.h"
#include "db/QorWorkFolder.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <csignal>

using namespace qortest;

namespace {

constexpr QFileDevice::Permissions kOthersRead =
    QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeGroup | QFileDevice::ExeOther;

TQorDBManagerInput BackupInput(const QString &database, const QString &folder, const QString &name)
{
    TQorDBManagerInput in;
    in.Mode = ftBackup;
    in.Database = database;
    in.BackupFolder = folder;
    in.BackupName = name;
    in.IncludeTime = false;
    in.NameSuffix = TQorDBManager::NameSuffix(false, QDateTime::currentDateTime());
    return in;
}

// Every file and folder under the folder that someone other than its owner may read or enter.
QStringList OpenToOthers(const QString &folder)
{
    QStringList open;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        if (f.permissions() & kOthersRead)
            open.append(f.filePath());
    }
    return open;
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Makes every step of a backup slow, so that a test can kill the program that runs it half way.
class SlowProgress : public TQorProgress
{
public:
    void ProcessEvents() override { QThread::msleep(200); }
};

class QorBackupFilesTest : public BackupFixture
{
public:
    static void SetUpTestSuite()
    {
        DatabaseFixture::SetUpTestSuite();
        CreateCompanyFixture(Admin(), 3000);
    }

protected:
    QTemporaryDir files;
};

TEST_F(QorBackupFilesTest, TheFinishedBackupIsItsOwnersAlone)
{
    TQorDBManager manager(cnn, session);
    const TQorDBManagerInput in = BackupInput(DatabaseName(), files.path(), QStringLiteral("riêng"));
    ASSERT_TRUE(manager.CheckData(in)) << MessageTexts().toStdString();
    ASSERT_TRUE(manager.RunOperation(in)) << MessageTexts().toStdString();
    EXPECT_EQ(Entries(files.path()), QStringList{QStringLiteral("riêng.qrd")});
    EXPECT_EQ(QFile::permissions(files.filePath(QStringLiteral("riêng.qrd"))),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(OpenToOthers(files.path()), QStringList());
}

// The program killed half way through its backup, at the latest while the dump is written.
TEST_F(QorBackupFilesTest, AKilledBackupLeavesNothingUnderItsNameNorForOthers)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QOR_BACKUP_CHILD_DATABASE"), DatabaseName());
    env.insert(QStringLiteral("QOR_BACKUP_CHILD_FOLDER"), files.path());
    // The child runs its one test, whatever share of the tests this program was given.
    for (const char *name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_FILTER"})
        env.remove(QString::fromLatin1(name));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=QorBackupChild.DISABLED_BacksUpSlowly"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted());

    // Killed once the dump streams into 7-Zip (which writes the archive it updates under a
    // temporary name).
    QElapsedTimer waited;
    waited.start();
    bool dumping = false;
    while (!dumping && waited.elapsed() < 60000 && child.state() == QProcess::Running) {
        for (const QString &entry : Entries(files.path())) {
            const QDir work(files.filePath(entry));
            for (const QFileInfo &f : work.entryInfoList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden))
                dumping = dumping || f.size() > 0;
        }
        QThread::msleep(10);
    }
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished();
    ASSERT_TRUE(dumping) << "the backup never began writing its dump";

    const QString backup = files.filePath(QStringLiteral("nửa chừng.qrd"));
    EXPECT_FALSE(QFileInfo::exists(backup));
    EXPECT_FALSE(QFileInfo::exists(files.filePath(QStringLiteral("nửa chừng.ini"))));
    EXPECT_EQ(OpenToOthers(files.path()), QStringList());

    // The dead backup's work folder, with the company's data in plain text, is still there.
    const QStringList left = Entries(files.path());
    ASSERT_FALSE(left.isEmpty());
    for (const QString &entry : left)
        EXPECT_TRUE(entry.startsWith(QLatin1String(".qorvelmar-backup-"))) << entry.toStdString();

    // Its 7-Zip died with it: it did not go on to close the archive over the cut dump (and so
    // write in the folder while the next backup clears it).
    QThread::msleep(1500);
    for (const QString &entry : left) {
        for (const QFileInfo &f : QDir(files.filePath(entry)).entryInfoList({QStringLiteral("*.zip")}, QDir::Files)) {
            std::vector<TQorSevenZip::Entry> archived;
            try {
                archived = TQorSevenZip::Entries(f.filePath(), ArchivePassword(), {});
            } catch (const TQorArchiveError &) {
                continue;   // cut short where it was: not an archive one could take for a backup
            }
            for (const TQorSevenZip::Entry &e : archived)
                EXPECT_NE(e.path, QStringLiteral("nửa chừng.qrd")) << "a cut dump was archived in " << f.filePath().toStdString();
        }
    }

    // The name is free for the next backup, which succeeds and removes what the dead one left,
    // saying so in the log.
    QStringList logged;
    static QStringList *log = nullptr;
    log = &logged;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        log->append(text);
    });
    TQorDBManager manager(cnn, session);
    const TQorDBManagerInput in = BackupInput(DatabaseName(), files.path(), QStringLiteral("nửa chừng"));
    ASSERT_TRUE(manager.CheckData(in)) << MessageTexts().toStdString();
    EXPECT_TRUE(manager.RunOperation(in)) << MessageTexts().toStdString();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(QFileInfo(backup).isFile());
    EXPECT_EQ(Entries(files.path()), QStringList{QStringLiteral("nửa chừng.qrd")});
    const QString folder = files.filePath(left.first().endsWith(QLatin1String(".lock")) ? left.last() : left.first());
    EXPECT_TRUE(logged.contains(QStringLiteral("Đã xóa thư mục làm việc \"%1\" của một lần sao lưu hoặc khôi phục bị ngắt "
                                               "giữa chừng.")
                                    .arg(folder)))
        << logged.join(u'\n').toStdString();
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The dump reaches 7-Zip through a pipe, behind the password on the same pipe: every byte
// arrives, the first ones too, and the information file is archived beside it.
TEST(QorStreamedBackup, EveryByteOfTheDumpReachesTheArchive)
{
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("luồng.qrd"));
    const QString info = dir.filePath(QStringLiteral("luồng.ini"));
    ASSERT_TRUE(WriteFile(info, "[DBInfo]\nUSER=lan\n"));
    QByteArray dump;   // 3 MB of every byte value, newlines and zeros among them
    for (int i = 0; i < (3 << 20); ++i)
        dump.append(char((unsigned(i) * 7919u) >> 3));
    WriteBackup(backup, info, [&](const auto &write) {
        for (qsizetype at = 0; at < dump.size(); at += 100000)
            write(dump.constData() + at, std::min<qsizetype>(100000, dump.size() - at));
    });
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("luồng.qrd")});
    const TQorOpenedBackup opened = OpenBackup(backup);
    QByteArray unpacked;
    opened.Dump()([&unpacked](QIODevice &data, qint64 size, const QString &) {
        EXPECT_EQ(size, 3 << 20);
        unpacked = data.readAll();
    });
    EXPECT_TRUE(unpacked == dump);
    ASSERT_TRUE(opened.HasInfo());
    QFile unpackedInfo(opened.InfoFile);
    ASSERT_TRUE(unpackedInfo.open(QIODevice::ReadOnly));
    EXPECT_EQ(unpackedInfo.readAll(), QByteArray("[DBInfo]\nUSER=lan\n"));
}

// A dump that fails half way (a lost connection, say) leaves no archive, cut or whole; the
// information file stays for the caller, and the dump's own error is what the caller gets.
TEST(QorStreamedBackup, ADumpThatFailsHalfWayLeavesNoArchive)
{
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("hỏng.qrd"));
    const QString info = dir.filePath(QStringLiteral("hỏng.ini"));
    ASSERT_TRUE(WriteFile(info, "[DBInfo]\n"));
    const QByteArray part(1 << 20, 'x');
    try {
        WriteBackup(backup, info, [&](const auto &write) {
            write(part.constData(), part.size());
            throw qor::Error(QStringLiteral("Mất kết nối tới máy chủ."));
        });
        ADD_FAILURE() << "the failed dump was not reported";
    } catch (const qor::Error &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Mất kết nối tới máy chủ."));
    }
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("hỏng.ini")});
}

// At start, the folder backups were last made in loses the work folders of dead backups too;
// a folder whose program still runs stays.
TEST_F(QorBackupFilesTest, TheNextStartRemovesDeadBackupsWorkFolders)
{
    const QString dead = files.filePath(QStringLiteral(".qorvelmar-backup-dead01"));
    ASSERT_TRUE(QDir().mkpath(dead));
    QFile dump(dead + QStringLiteral("/x.qrd"));
    ASSERT_TRUE(dump.open(QIODevice::WriteOnly));
    dump.write("INSERT INTO tblcompany VALUES (1, 'dữ liệu');\n");
    dump.close();
    {
        // Its program is gone: the lock file names a process that does not run.
        QFile lock(dead + QStringLiteral(".lock"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write("999999999\nqorvelmar\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    TQorWorkFolder alive(files.path(), QStringLiteral(".qorvelmar-backup-"));
    ASSERT_TRUE(alive.isValid());
    TIniFile(SysInfoFileName).WriteString(QStringLiteral("DATABASE"), QStringLiteral("PATHDB"), files.path());

    TQorDBManager(cnn, session).FinishInterruptedRestores();
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(dead + QStringLiteral(".lock")));
    EXPECT_TRUE(QFileInfo(alive.path()).isDir());
}

// Run by the test above in a program of its own, which it kills.
TEST(QorBackupChild, DISABLED_BacksUpSlowly)
{
    TQorConnection cnn;
    SetConnectParams(cnn, AppParams(qEnvironmentVariable("QOR_BACKUP_CHILD_DATABASE")));
    cnn.Open();
    TQorDBManagerSession session;
    session.Server = Server().host;
    session.Port = Server().port;
    SlowProgress slow;
    SetStatusProgress(&slow);
    TQorDBManager manager(cnn, session);
    manager.RunOperation(BackupInput(qEnvironmentVariable("QOR_BACKUP_CHILD_DATABASE"),
                                     qEnvironmentVariable("QOR_BACKUP_CHILD_FOLDER"), QStringLiteral("nửa chừng")));
    SetStatusProgress(nullptr);
}

} // namespace
