#include "db/QorBackup.h"

#include "db/QorBuiltinAccounts.h"
#include "db/QorDBInfoIni.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

const QString kBackupExt = QString::fromUtf16(BackupFileExt);

// The first entry of the folder, in name order, whose extension is ".qrd" in any letter case.
// Links are passed over: what is restored must be a file the archive brought.
QString firstDumpIn(const QString &folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &f : entries)
        if (!f.isSymLink() && f.fileName().endsWith(kBackupExt, Qt::CaseInsensitive))
            return f.absoluteFilePath();
    return QString();
}

} // namespace

QString BackupTimeStamp(const QDateTime &AMoment)
{
    return AMoment.toString(QStringLiteral("yyyyMMdd hhmm"));
}

bool IsPlainDumpFile(const QString &AFileName)
{
    return AFileName.endsWith(QString::fromUtf16(PlainDumpFileExt), Qt::CaseInsensitive);
}

namespace {

// The finished archive takes the backup's name, readable by its owner only; the information
// file goes.
void placeArchive(const QString &AArchive, const QString &ABackupFile, const QString &AInfoFile)
{
    if (QFileInfo(AArchive).size() <= 0) {
        QFile::remove(AArchive);
        throw TQorArchiveError(TQorArchiveFailure::Failed,
                               QStringLiteral("Tệp nén \"%1\" không được tạo ra.").arg(AArchive));
    }
    QFile::remove(ABackupFile);
    if (!QFile::setPermissions(AArchive, QFileDevice::ReadOwner | QFileDevice::WriteOwner) || !QFile::rename(AArchive, ABackupFile)) {
        QFile::remove(AArchive);
        throw TQorArchiveError(TQorArchiveFailure::Failed,
                               QStringLiteral("Không đổi được tên tệp \"%1\" thành \"%2\".").arg(AArchive, ABackupFile));
    }
    QFile::remove(AInfoFile);
}

} // namespace

void PackBackup(const QString &ADumpFile, const QString &AInfoFile, const TQorArchiveWaitEvent &AOnWait)
{
    const QFileInfo dump(ADumpFile);
    const QString archive = dump.absoluteFilePath() + QStringLiteral(".zip");
    TQorSevenZip::Create(archive, dump.absolutePath(), {dump.fileName(), QFileInfo(AInfoFile).fileName()},
                         ArchivePassword(), AOnWait);
    placeArchive(archive, ADumpFile, AInfoFile);
}

void WriteBackup(const QString &ABackupFile, const QString &AInfoFile, const TQorArchiveProducer &AWriteDump,
                 const TQorArchiveWaitEvent &AOnWait)
{
    const QFileInfo backup(ABackupFile);
    const QString archive = backup.absoluteFilePath() + QStringLiteral(".zip");
    TQorSevenZip::Create(archive, backup.absolutePath(), {QFileInfo(AInfoFile).fileName()}, ArchivePassword(), AOnWait);
    TQorSevenZip::AddStream(archive, backup.fileName(), ArchivePassword(), AWriteDump, AOnWait);
    placeArchive(archive, ABackupFile, AInfoFile);
}

bool TQorOpenedBackup::HasInfo() const
{
    return !InfoFile.isEmpty() && QFileInfo(InfoFile).isFile();
}

TQorOpenedBackup OpenBackup(const QString &ABackupFile, const TQorArchiveWaitEvent &AOnWait)
{
    TQorOpenedBackup opened;
    opened.FFolder = std::make_shared<TQorWorkFolder>();
    if (!opened.FFolder->isValid())
        throw TQorArchiveError(TQorArchiveFailure::Failed,
                               QStringLiteral("Không tạo được thư mục tạm để mở tệp sao lưu: %1")
                                   .arg(opened.FFolder->errorString()));
    const QString folder = opened.FFolder->path();
    const QString configured = ArchivePassword();
    const QString original = DefaultArchivePassword();
    // How far the archive expands is known before anything is written: one that would fill the
    // disk is refused.
    const auto extract = [&](const QString &password) {
        const qint64 expanded = TQorSevenZip::ExpandedSize(ABackupFile, password, AOnWait);
        CheckRoomToExpand(ABackupFile, expanded, QStorageInfo(folder).bytesAvailable());
        TQorSevenZip::Extract(ABackupFile, folder, password, AOnWait);
    };
    try {
        extract(configured);
    } catch (const TQorArchiveError &e) {
        if (e.Failure() != TQorArchiveFailure::WrongPassword || configured == original)
            throw;
        // A backup made before the password was changed in the settings.
        const QDir dir(folder);
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(dir.filePath(name));
        extract(original);
    }
    opened.DumpFile = firstDumpIn(folder);
    if (opened.DumpFile.isEmpty())
        throw TQorArchiveError(TQorArchiveFailure::Damaged,
                               QStringLiteral("Tệp sao lưu \"%1\" không chứa dữ liệu cần khôi phục.").arg(ABackupFile));
    opened.InfoFile = ChangeFileExtText(opened.DumpFile, QString::fromUtf16(BackupInfoFileExt));
    return opened;
}
