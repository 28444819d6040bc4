/*
 * Makes and opens encrypted backup archives on top of TQorSevenZip. PackBackup archives a dump
 * already on disk, while WriteBackup streams one in; both build a ".zip" beside the target and
 * leave it to placeArchive to give it the final name. OpenBackup reads the table of contents,
 * picks the dump entry and extracts only the information file, which also settles which password
 * fits. The object it returns carries that password and the entry's path, and Dump() uses them
 * later to read the dump straight from the archive.
 */
#include "db/QorBackup.h"

#include "db/QorBuiltinAccounts.h"
#include "db/QorDBInfoIni.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace {

const QString kBackupExt = QString::fromUtf16(BackupFileExt);

QString entryFileName(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole path; "a/b/x.qrd" gives
    // "x.qrd".
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The first entry, by its name without folder parts, whose extension is ".qrd" in any letter case.
const TQorSevenZip::Entry *firstDumpIn(const std::vector<TQorSevenZip::Entry> &entries)
{
    // Points into the caller's vector, so the result is good only while that vector lives
    // unchanged. It stays null when no entry qualifies.
    const TQorSevenZip::Entry *first = nullptr;
    for (const TQorSevenZip::Entry &e : entries) {
        const QString name = entryFileName(e.path);
        // The strict comparison keeps the earlier entry when two folders hold the same file name.
        if (name.endsWith(kBackupExt, Qt::CaseInsensitive) && (!first || name < entryFileName(first->path)))
            first = &e;
    }
    return first;
}

} // namespace

QString BackupTimeStamp(const QDateTime &AMoment)
{
    // MM is the month and mm the minutes; hh without an AM/PM mark counts 24 hours. Two moments
    // within the same minute give the same stamp.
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
    // QFileInfo reports size 0 for a missing file as well, so this one test covers both a missing
    // and an empty archive.
    if (QFileInfo(AArchive).size() <= 0) {
        QFile::remove(AArchive);
        throw TQorArchiveError(TQorArchiveFailure::Failed,
                               QStringLiteral("Tệp nén \"%1\" không được tạo ra.").arg(AArchive));
    }
    // QFile::rename does not overwrite, so the target name has to be free first.
    QFile::remove(ABackupFile);
    // Permissions are narrowed before the rename, so the archive never stands under its final name
    // with wider access.
    if (!QFile::setPermissions(AArchive, QFileDevice::ReadOwner | QFileDevice::WriteOwner) || !QFile::rename(AArchive, ABackupFile)) {
        QFile::remove(AArchive);
        throw TQorArchiveError(TQorArchiveFailure::Failed,
                               QStringLiteral("Không đổi được tên tệp \"%1\" thành \"%2\".").arg(AArchive, ABackupFile));
    }
    // Reached only after the rename has succeeded; until then the information file stays in place.
    QFile::remove(AInfoFile);
}

} // namespace

void PackBackup(const QString &ADumpFile, const QString &AInfoFile, const TQorArchiveWaitEvent &AOnWait)
{
    const QFileInfo dump(ADumpFile);
    // The suffix is appended, not exchanged: "x.qrd" becomes "x.qrd.zip", in the same folder, so
    // the later rename does not cross file systems.
    const QString archive = dump.absoluteFilePath() + QStringLiteral(".zip");
    // Both names are resolved against the dump's folder, so the information file must lie there
    // too.
    TQorSevenZip::Create(archive, dump.absolutePath(), {dump.fileName(), QFileInfo(AInfoFile).fileName()},
                         ArchivePassword(), AOnWait);
    placeArchive(archive, ADumpFile, AInfoFile);
}

void WriteBackup(const QString &ABackupFile, const QString &AInfoFile, const TQorArchiveProducer &AWriteDump,
                 const TQorArchiveWaitEvent &AOnWait)
{
    const QFileInfo backup(ABackupFile);
    const QString archive = backup.absoluteFilePath() + QStringLiteral(".zip");
    // Create has to come first: it deletes an archive left under this name, whereas AddStream adds
    // to the one it finds.
    TQorSevenZip::Create(archive, backup.absolutePath(), {QFileInfo(AInfoFile).fileName()}, ArchivePassword(), AOnWait);
    TQorSevenZip::AddStream(archive, backup.fileName(), ArchivePassword(), AWriteDump, AOnWait);
    placeArchive(archive, ABackupFile, AInfoFile);
}

bool TQorOpenedBackup::HasInfo() const
{
    return !InfoFile.isEmpty() && QFileInfo(InfoFile).isFile();
}

TQorScriptSource TQorOpenedBackup::Dump() const
{
    // The lambda copies what it needs and does not hold the object or its work folder, so the
    // source can outlive both. Each call runs 7-Zip afresh from the start of the entry.
    return [archive = FArchive, entry = FDumpEntry, size = FDumpSize, password = FPassword,
            shown = FPasswordShown](const TQorScriptReadEvent &read) {
        try {
            TQorSevenZip::ReadEntry(archive, entry, password, [&](QIODevice &data) { read(data, size, archive); });
        } catch (const TQorArchiveError &e) {
            // 7-Zip takes data it cannot decrypt for a wrong password; with the password the
            // information file opened with, it is damage.
            if (!shown || e.Failure() != TQorArchiveFailure::WrongPassword)
                throw;
            throw TQorArchiveError(TQorArchiveFailure::Damaged,
                                   QStringLiteral("Tệp sao lưu \"%1\" bị hỏng hoặc không đầy đủ: dữ liệu không giải mã được "
                                                  "bằng mật khẩu đã mở được tệp thông tin.")
                                       .arg(archive));
        }
    };
}

TQorOpenedBackup OpenBackup(const QString &ABackupFile, const TQorArchiveWaitEvent &AOnWait)
{
    TQorOpenedBackup opened;
    // Shared, so copies of the opened backup use one folder, which lasts as long as the last of
    // them.
    opened.FFolder = std::make_shared<TQorWorkFolder>();
    if (!opened.FFolder->isValid())
        throw TQorArchiveError(TQorArchiveFailure::Failed,
                               QStringLiteral("Không tạo được thư mục tạm để mở tệp sao lưu: %1")
                                   .arg(opened.FFolder->errorString()));
    const QString folder = opened.FFolder->path();
    const QString configured = ArchivePassword();
    const QString original = DefaultArchivePassword();
    // The table of contents is readable without the password; the entries are not.
    const std::vector<TQorSevenZip::Entry> entries = TQorSevenZip::Entries(ABackupFile, configured, AOnWait);
    const TQorSevenZip::Entry *dump = firstDumpIn(entries);
    if (!dump)
        throw TQorArchiveError(TQorArchiveFailure::Damaged,
                               QStringLiteral("Tệp sao lưu \"%1\" không chứa dữ liệu cần khôi phục.").arg(ABackupFile));
    const QString infoName = ChangeFileExtText(entryFileName(dump->path), QString::fromUtf16(BackupInfoFileExt));
    // The name must match in exact letter case, though folder parts are ignored. Finding none is
    // no error: InfoFile then stays empty and HasInfo() returns false.
    const auto info = std::find_if(entries.cbegin(), entries.cend(),
                                   [&infoName](const TQorSevenZip::Entry &e) { return entryFileName(e.path) == infoName; });
    opened.FArchive = ABackupFile;
    opened.FDumpEntry = dump->path;
    opened.FDumpSize = dump->size;
    // Provisional until an extraction proves it. Without an information file it is never tried
    // here, and a wrong password shows only when the dump is read.
    opened.FPassword = configured;
    if (info != entries.cend()) {
        // How far the information file expands is known before anything is written: one that
        // would fill the disk is refused.
        CheckRoomToExpand(ABackupFile, info->size, QStorageInfo(folder).bytesAvailable());
        try {
            TQorSevenZip::Extract(ABackupFile, folder, configured, AOnWait, {info->path});
        } catch (const TQorArchiveError &e) {
            // A second try makes sense only for a refused password and only if the other one
            // differs; damage or a full disk would fail again.
            if (e.Failure() != TQorArchiveFailure::WrongPassword || configured == original)
                throw;
            // A backup made before the password was changed in the settings.
            QFile::remove(QDir(folder).filePath(infoName));
            // If this password is refused too, the error goes to the caller and the work folder is
            // released with the local object.
            TQorSevenZip::Extract(ABackupFile, folder, original, AOnWait, {info->path});
            opened.FPassword = original;
        }
        // Extract drops folder parts, so the file lies directly in the work folder even if the
        // archive stored it deeper.
        opened.InfoFile = QDir(folder).filePath(infoName);
        // From here on, Dump() reports a password refusal as damage.
        opened.FPasswordShown = true;
    }
    return opened;
}
