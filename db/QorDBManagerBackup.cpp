// Backing up the open database into a ".qrd" file.
#include "db/QorBackup.h"
#include "db/QorDBInfo.h"
#include "db/QorDBInfoIni.h"
#include "db/QorDBManager.h"
#include "db/QorDBManagerTexts.h"
#include "db/QorDBUtils.h"
#include "db/QorDbMessages.h"
#include "db/QorDump.h"
#include "db/QorStatusProgress.h"
#include "db/QorTypes.h"
#include "platform/ini/IniFile.h"

#include <QFileInfo>

using namespace QorDBManagerTexts;

namespace {

// A dump smaller than this cannot hold a company database.
constexpr qint64 kSmallestDump = 10000;

[[noreturn]] void fail(const QString &reason)
{
    throw qor::Error(reason);
}

QString currentDatabase(TQorConnection &connection)
{
    auto ds = connection.Native().Query(QStringLiteral("SELECT DATABASE()"));
    return ds->IsEmpty() ? QString() : ds->Fields(0).AsString();
}

} // namespace

bool TQorDBManager::RunBackup(const TQorDBManagerInput &AInput)
{
    QString file = BackupFileName(AInput);
    file.replace(u'\\', u'/');
    const QString ext = QString::fromUtf16(BackupFileExt);
    if (!file.endsWith(ext, Qt::CaseInsensitive))
        file += ext;

    TQorProgress &progress = StatusProgress();
    progress.SetPrefix(QString::fromUtf8(Working));
    progress.SetShowPercent(true);
    progress.SetMax(100);
    progress.SetPosition(0);
    progress.ProcessEvents();

    QString failure;
    try {
        // Without 7-Zip the backup would be an unencrypted dump under an archive's name that no
        // restore accepts: no backup is better than that one.
        if (!TQorSevenZip::Available())
            fail(QStringLiteral("Không tìm thấy chương trình nén 7-Zip (7zz) để tạo tệp sao lưu."));
        if (FConnection.ConnectionType() != cntSQL)
            fail(QStringLiteral("Chỉ sao lưu được CSDL qua kết nối trực tiếp tới máy chủ."));
        dac::ConnectParams source = FConnection.Native().Params();
        source.database = currentDatabase(FConnection);
        if (source.database.isEmpty())
            fail(QStringLiteral("Chưa mở CSDL nào để sao lưu."));

        // The archive is made in a folder of this user's alone beside the backup, under the name
        // it stores the dump by; only the finished archive takes the backup's name. A run that dies half way leaves nothing
        // under that name and nothing anyone else can read, and its folder goes at the next
        // backup there or at the next start.
        const QFileInfo target(file);
        // What a backup killed half way left there (the company's data in plain text) goes first.
        RemoveLeftOverWorkFolders(target.absolutePath(), QString::fromLatin1(BackupWorkFolderPrefix));
        TQorWorkFolder work(target.absolutePath(), QString::fromLatin1(BackupWorkFolderPrefix));
        if (!work.isValid())
            fail(QStringLiteral("Không tạo được thư mục tạm trong \"%1\": %2").arg(target.absolutePath(), work.errorString()));
        const QString dump = work.filePath(target.fileName());
        const QString info = ChangeFileExtText(dump, QString::fromUtf16(BackupInfoFileExt));

        TQorDBInfo dbInfo;
        if (!ReadDBInfo(FConnection, QorAppCode(), CurrentCompanyID, dbInfo))
            fail(QStringLiteral("Không đọc được thông tin cấu trúc của CSDL (bảng tbldbinfo)."));
        dbInfo.USER = UserDetails.UserName;
        dbInfo.BACKUPDATE = QDateTime(QDate::currentDate(), QTime(0, 0));
        if (!SaveDBInfoToIni(info, dbInfo))
            fail(QStringLiteral("Không ghi được tệp thông tin \"%1\".").arg(info));
        // The dump goes straight into the archiver as it is made: no plain copy of the company's
        // data on disk, and no second pass over it.
        WriteBackup(
            dump, info,
            [&](const auto &write) {
                qint64 dumped = 0;
                DumpDatabase(
                    source,
                    [&](const char *data, qsizetype size) {
                        dumped += size;
                        write(data, size);
                    },
                    [&progress](int position, int count) {
                        progress.SetMax(count);
                        progress.SetPosition(position);
                        progress.ProcessEvents();
                    });
                if (dumped < kSmallestDump)
                    fail(QStringLiteral("Tệp dữ liệu sao lưu \"%1\" nhỏ hơn %2 byte.").arg(file, QString::number(kSmallestDump)));
            },
            [&progress] { progress.ProcessEvents(); });
        progress.SetPosition(0);
        progress.SetShowPercent(false);
        // Never over a file that took the name meanwhile.
        if (!QFile::rename(dump, file))
            fail(QStringLiteral("Tệp sao lưu \"%1\" không được tạo ra: tên đã có hoặc thư mục không ghi được.").arg(file));
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    progress.SetPosition(0);
    progress.SetShowPercent(false);
    // The panel shows its own text (the company) again.
    progress.SetPrefix(QString());

    if (!failure.isEmpty()) {
        DbMsgBox(WithReason(QString::fromUtf8(BackupFailed), failure), MsgIconError);
        return false;
    }
    DbMsgBox(Quoted(BackupDonePrefix, file, BackupDoneSuffix), MsgIconInformation);
    if (!SysInfoFileName.isEmpty())
        TIniFile(SysInfoFileName)
            .WriteString(QString::fromLatin1(DatabaseSection), QString::fromLatin1(BackupFolderKey),
                         AInput.BackupFolder.trimmed());
    return true;
}
