// Backups and restores of a 100,000-row company database: through the .qrd archive, through the
// mariadb client programs, and restores that fail half way.
#include "BackupFixture.h"

#include "db/QorBackup.h"
#include "db/QorBuiltinAccounts.h"
#include "db/QorDBInfoIni.h"
#include "db/QorDBManagerStaging.h"
#include "db/QorDBUtils.h"
#include "db/QorDump.h"
#include "db/QorStatusProgress.h"

#include <QFileInfo>
#include <QSet>

#include <limits>

using namespace qortest;

namespace {

// What the status bar's progress panel would show.
class ProgressRecorder : public TQorProgress
{
public:
    void SetPrefix(const QString &prefix) override { prefixes.append(prefix); }
    void SetShowPercent(bool show) override { showPercent = show; }
    void SetMax(int max) override { maxima.insert(max); }
    void SetPosition(int position) override
    {
        lastPosition = position;
        highest = std::max(highest, position);
    }
    void ProcessEvents() override { ++eventTurns; }

    QStringList prefixes;
    bool showPercent = false;
    QSet<int> maxima;
    int lastPosition = -1;
    int highest = 0;
    int eventTurns = 0;
};

class QorBackupRestore : public BackupFixture
{
public:
    static void SetUpTestSuite()
    {
        DatabaseFixture::SetUpTestSuite();
        CreateCompanyFixture(Admin(), 100000);
    }

protected:
    void TearDown() override
    {
        CurrentCompanyID = 0;
        UserDetails = TQorUserDetails();
        BackupFixture::TearDown();
    }

    QString ViewRows(const QString &database)
    {
        auto ds = Admin().Query(QStringLiteral("SELECT NAME, N FROM `%1`.vw_a_count ORDER BY NAME").arg(database));
        QStringList rows;
        for (ds->First(); !ds->Eof(); ds->Next())
            rows.append(ds->Fields(0).AsString() + QLatin1Char('=') + ds->Fields(1).AsString());
        return rows.join(QLatin1Char(';'));
    }

    // The copy holds what the fixture holds: every table, the views and the trigger.
    void ExpectSameAsFixture(const QString &copy)
    {
        EXPECT_EQ(TableChecksums(Admin(), copy), TableChecksums(Admin(), DatabaseName()));
        EXPECT_EQ(ViewRows(copy), ViewRows(DatabaseName()));
        EXPECT_FALSE(ViewRows(copy).isEmpty());
        Admin().Execute(QStringLiteral("INSERT INTO `%1`.tblstockreceive (NOTE) VALUES ('a')").arg(copy));
        EXPECT_EQ(Admin().Query(QStringLiteral("SELECT NOTE FROM `%1`.tblstockreceive").arg(copy))->Fields(0).AsString(),
                  QStringLiteral("a;ok"));
        EXPECT_EQ(Admin().Query(QStringLiteral("SELECT B FROM `%1`.tblgenerated").arg(copy))->Fields(0).AsInteger(), 42);
    }

    // A dump of the fixture and its information file, side by side under the name (without
    // extension) in the test's folder: what a backup packs.
    void WriteDumpAndInfo(const QString &name, QString &dump, QString &info)
    {
        dump = files.filePath(name + QStringLiteral(".qrd"));
        info = files.filePath(name + QStringLiteral(".ini"));
        DumpDatabase(AppParams(DatabaseName()), dump);
        TQorDBInfo dbInfo;
        dbInfo.APPCODE = QorAppCode();
        ASSERT_TRUE(SaveDBInfoToIni(info, dbInfo));
    }

    QString CurrentDatabase()
    {
        return cnn.Native().Query(QStringLiteral("SELECT DATABASE()"))->Fields(0).AsString();
    }

    QTemporaryDir files;
};

TEST_F(QorBackupRestore, RoundTripThroughTheArchive)
{
    CurrentCompanyID = 1;
    UserDetails.UserName = QStringLiteral("lan");
    TQorDBManager manager(cnn, session);
    ProgressRecorder progress;
    SetStatusProgress(&progress);
    TQorDBManagerInput backup;
    backup.Mode = ftBackup;
    backup.Database = DatabaseName();
    backup.BackupFolder = files.path();
    backup.BackupName = QStringLiteral("mydb");
    backup.IncludeTime = true;
    backup.NameSuffix = TQorDBManager::NameSuffix(true, QDateTime(QDate(2026, 1, 3), QTime(9, 5)));
    ASSERT_TRUE(manager.CheckData(backup)) << MessageTexts().toStdString();
    ASSERT_TRUE(manager.RunOperation(backup)) << MessageTexts().toStdString();

    const QString file = files.filePath(QStringLiteral("mydb 20260103 0905.qrd"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Sao lưu CSDL thành công. Dữ liệu đã được lưu vào tệp \"%1\".").arg(file));
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});
    EXPECT_EQ(Setting("DATABASE", "PATHDB"), files.path());
    // Backup progress counts the objects: 6 tables, 2 views, 1 trigger.
    // The work is announced, then the prefix goes, so that the display shows its own text again.
    EXPECT_EQ(progress.prefixes, (QStringList{QStringLiteral("Đang thực hiện... "), QString()}));
    EXPECT_TRUE(progress.maxima.contains(9));
    EXPECT_EQ(progress.highest, 9);
    EXPECT_EQ(progress.lastPosition, 0);
    EXPECT_FALSE(progress.showPercent);
    EXPECT_GT(progress.eventTurns, 9);

    // Two entries under the backup's own names, both encrypted, BZip2.
    QProcess list;
    list.start(TQorSevenZip::Program(), {QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("-p-"), file});
    list.waitForFinished(-1);
    const QString listing = QString::fromUtf8(list.readAllStandardOutput());
    EXPECT_TRUE(listing.contains(QStringLiteral("Path = mydb 20260103 0905.qrd"))) << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("Path = mydb 20260103 0905.ini"))) << listing.toStdString();
    EXPECT_EQ(listing.count(QStringLiteral("Encrypted = +")), 2) << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("BZip2 7zAES"))) << listing.toStdString();

    const QString target = NewDatabaseName(QStringLiteral("copy"));
    TQorDBManagerInput restore;
    restore.Mode = ftRestore;
    restore.RestoreFile = file;
    restore.RestoreIntoNew = true;
    restore.RestoreTarget = target;
    messages.clear();
    answers = {6};
    ASSERT_TRUE(manager.CheckData(restore)) << MessageTexts().toStdString();
    progress = ProgressRecorder();
    int viewsMadeIn = 0;
    manager.OnCreateContractViews = [&](TQorConnection &c) {
        viewsMadeIn = c.Native().Query(QStringLiteral("SELECT COUNT(*) FROM vw_a_count"))->Fields(0).AsInteger();
    };
    ASSERT_TRUE(manager.RunOperation(restore)) << MessageTexts().toStdString();
    SetStatusProgress(nullptr);
    EXPECT_EQ(progress.highest, 100); // the restore's share done, in percent
    EXPECT_EQ(progress.lastPosition, 0);
    EXPECT_GT(viewsMadeIn, 0);
    EXPECT_TRUE(messages.first().text.startsWith(QStringLiteral("Tệp CSDL là của đơn vị/công ty \"Công ty TNHH Đại Việt\".\r\n")))
        << MessageTexts().toStdString();
    EXPECT_EQ(messages.last().text, QStringLiteral("Khôi phục dữ liệu thành công."));

    ExpectSameAsFixture(target);
    EXPECT_EQ(session.Database, target);
    EXPECT_EQ(CurrentDatabase(), target);
    EXPECT_EQ(Setting("LOGIN", "USER"), QStringLiteral("admin"));
    EXPECT_EQ(Setting("LOGIN", "DB"), target);
    EXPECT_TRUE(DatabasesLike(Admin(), QStringLiteral("qor\\_restore\\_%")).isEmpty());
}

TEST_F(QorBackupRestore, DumpsTravelBothWaysWithTheMariadbClients)
{
    // Our dump loads in the mariadb client.
    const QString ours = files.filePath(QStringLiteral("ours.sql"));
    DumpDatabase(AppParams(DatabaseName()), ours);
    const QString loaded = NewDatabaseName(QStringLiteral("client"));
    Exec(QStringLiteral("CREATE DATABASE `%1`").arg(loaded));
    ASSERT_EQ(RunClient(QStringLiteral("mariadb"), {loaded}, ours), 0);
    ExpectSameAsFixture(loaded);

    // A mariadb-dump file (with its DEFINER clauses, version comments, DELIMITER blocks) loads
    // through our restore.
    const QString theirs = files.filePath(QStringLiteral("theirs.sql"));
    ASSERT_EQ(RunClient(QStringLiteral("mariadb-dump"), {QStringLiteral("--single-transaction"), QStringLiteral("--triggers"),
                                                         QStringLiteral("--hex-blob"), DatabaseName()},
                        QString(), theirs),
              0);
    const QString restored = NewDatabaseName(QStringLiteral("dump"));
    dac::Connection c;
    c.Open(AdminParams());
    RestoreIntoDatabase(c, restored, theirs);
    ExpectSameAsFixture(restored);
}

// How far a backup's entries expand is read from the archive before extraction (of the information
// file; the dump is restored as it is unpacked) and weighed against the free disk, less a reserve
// of 64 MB.
TEST_F(QorBackupRestore, AnArchiveIsMeasuredBeforeItIsExtracted)
{
    QString dump, info;
    WriteDumpAndInfo(QStringLiteral("m"), dump, info);
    const qint64 unpacked = QFileInfo(dump).size() + QFileInfo(info).size();
    PackBackup(dump, info);
    ASSERT_LT(QFileInfo(dump).size(), unpacked); // packed, and no longer the dump
    EXPECT_EQ(TQorSevenZip::ExpandedSize(dump, ArchivePassword()), unpacked);

    constexpr qint64 MiB = 1LL << 20;
    const struct
    {
        qint64 expanded, available;
        const char *refusal; // empty: room enough
    } cases[] = {
        {100 * MiB, 200 * MiB, ""},
        {136 * MiB, 200 * MiB, ""},
        {136 * MiB + 1, 200 * MiB, "cần 137 MB, nhưng ổ đĩa của thư mục tạm chỉ còn trống 200 MB"},
        {1, 10 * MiB, "còn trống 10 MB (phải để lại 64 MB)"},
        {std::numeric_limits<qint64>::max(), 1LL << 50, "còn trống"},
    };
    for (const auto &c : cases) {
        if (!*c.refusal) {
            EXPECT_NO_THROW(CheckRoomToExpand(dump, c.expanded, c.available)) << c.expanded;
            continue;
        }
        try {
            CheckRoomToExpand(dump, c.expanded, c.available);
            ADD_FAILURE() << "not refused: " << c.expanded;
        } catch (const TQorArchiveError &e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.refusal))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(dump)) << e.text().toStdString();
        }
    }
}

TEST_F(QorBackupRestore, FailedRestoresLeaveTheOpenDatabaseAsItWas)
{
    // The open database: a small company database of its own.
    const QString open = NewCompanyDatabase(QStringLiteral("open"), 300);
    OpenProgramConnection(open);
    const QMap<QString, QString> before = TableChecksums(Admin(), open);

    // A good dump and information file to build the broken backups from.
    QString dump, info;
    WriteDumpAndInfo(QStringLiteral("x"), dump, info);

    const QString wrongPassword = files.filePath(QStringLiteral("wrong.qrd"));
    TQorSevenZip::Create(wrongPassword, files.path(), {QStringLiteral("x.qrd"), QStringLiteral("x.ini")},
                         QStringLiteral("mật khẩu khác"));

    const QString failing = files.filePath(QStringLiteral("failing.sql"));
    QFile::copy(dump, failing);
    {
        QFile f(failing);
        f.open(QIODevice::Append);
        f.write("INSERT INTO tblnowhere VALUES (1);\n");
    }

    const QString truncated = files.filePath(QStringLiteral("truncated.qrd"));
    PackBackup(dump, info);
    {
        QFile whole(dump);
        whole.open(QIODevice::ReadOnly);
        QFile part(truncated);
        part.open(QIODevice::WriteOnly);
        part.write(whole.read(whole.size() / 2));
    }

    // A backup whose table of contents is whole but whose dump is damaged half way: the dump is
    // unpacked as it is restored, so its first statements have run by the time the damage shows.
    QString damaged, longInfo;
    {
        WriteDumpAndInfo(QStringLiteral("y"), damaged, longInfo);
        QFile plain(damaged);
        ASSERT_TRUE(plain.open(QIODevice::ReadWrite | QIODevice::Append));
        plain.write("CREATE TABLE tblfill (ID INT, T VARCHAR(100));\n");
        for (int i = 0; i < 3000; ++i) {
            QByteArray rows;
            for (int r = 0; r < 20; ++r)
                rows += (r ? ",(" : "(") + QByteArray::number(i * 20 + r) + ",'Dòng số " + QByteArray::number(i * 20 + r) + "')";
            plain.write("INSERT INTO tblfill VALUES " + rows + ";\n");
        }
        plain.seek(0);
        const QByteArray text = plain.readAll();
        plain.close();
        ASSERT_GT(text.size(), 2 << 20);
        WriteBackup(damaged, longInfo, [&text](const auto &write) { write(text.constData(), text.size()); });
        // Half way into the archive lies the dump's packed data (all but a few hundred bytes
        // of the archive are).
        QFile archive(damaged);
        ASSERT_TRUE(archive.open(QIODevice::ReadWrite));
        archive.seek(archive.size() / 2);
        const char byte = archive.peek(1)[0];
        archive.write(QByteArray(1, char(byte ^ 0x5A)));
    }

    struct Case
    {
        QString file;
        QString message;  // the start of the message
        QString names;    // what it must name
    } cases[] = {
        {wrongPassword, QStringLiteral("Lỗi trong quá trình xử lý tệp cần khôi phục."), QStringLiteral("Mật khẩu")},
        {truncated, QStringLiteral("Lỗi trong quá trình xử lý tệp cần khôi phục."), QStringLiteral("bị hỏng")},
        {damaged, QStringLiteral("Lỗi trong quá trình xử lý tệp cần khôi phục."), QStringLiteral("bị hỏng")},
        {failing, QStringLiteral("Lỗi khôi phục dữ liệu."), QStringLiteral("tblnowhere")},
    };
    TQorDBManager manager(cnn, session);
    for (const Case &c : cases) {
        TQorDBManagerInput restore;
        restore.Mode = ftRestore;
        restore.Database = open;
        restore.RestoreFile = c.file;
        messages.clear();
        answers = {6};
        EXPECT_FALSE(manager.RunOperation(restore)) << c.file.toStdString();
        ASSERT_FALSE(messages.isEmpty()) << c.file.toStdString();
        EXPECT_TRUE(messages.last().text.startsWith(c.message)) << MessageTexts().toStdString();
        EXPECT_TRUE(messages.last().text.contains(c.names)) << MessageTexts().toStdString();
        EXPECT_EQ(messages.last().flags, MsgIconError);
        EXPECT_EQ(TableChecksums(Admin(), open), before) << c.file.toStdString();
        EXPECT_EQ(CurrentDatabase(), open) << c.file.toStdString();
        EXPECT_TRUE(DatabasesLike(Admin(), QStringLiteral("qor\\_restore\\_%")).isEmpty()) << c.file.toStdString();
    }
}

TEST_F(QorBackupRestore, RestoreReplacesTheOpenDatabaseAfterItsFormsAreClosed)
{
    const QString open = NewDatabaseName(QStringLiteral("replace"));
    Exec(QStringLiteral("CREATE DATABASE `%1`; CREATE TABLE `%1`.tblold (ID INT)").arg(open));
    OpenProgramConnection(open);
    const QString dump = files.filePath(QStringLiteral("plain.SQL"));
    DumpDatabase(AppParams(DatabaseName()), dump);

    TQorDBManager manager(cnn, session);
    QStringList tablesWhenFormsClosed;
    manager.OnCloseChildForms = [&] {
        if (tablesWhenFormsClosed.isEmpty())
            tablesWhenFormsClosed = TableChecksums(Admin(), open).keys();
        return true;
    };
    TQorDBManagerInput restore;
    restore.Mode = ftRestore;
    restore.Database = open;
    restore.RestoreFile = dump;
    answers = {6};
    ASSERT_TRUE(manager.RunOperation(restore)) << MessageTexts().toStdString();
    // A plain dump needs no information file: the question has only its three fixed lines.
    EXPECT_TRUE(messages.first().text.startsWith(QStringLiteral("Việc khôi phục sẽ thay thế toàn bộ dữ liệu")));
    EXPECT_EQ(messages.first().flags, 52);
    EXPECT_EQ(tablesWhenFormsClosed, QStringList{QStringLiteral("tblold")});
    ExpectSameAsFixture(open);
    EXPECT_EQ(CurrentDatabase(), open);
    EXPECT_EQ(Setting("LOGIN", "DB"), open);
}

} // namespace
