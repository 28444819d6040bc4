#pragma once
// The backup file of a company database: "<name>.qrd", a 7z archive encrypted with the archive
// password, holding the SQL dump under the backup's own file name and the information file
// under the same name with ".ini". A file whose extension is ".sql" is a plain dump, never an
// archive.
#include "db/QorBackupArchive.h"
#include "db/QorScriptRunner.h"
#include "db/QorWorkFolder.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <memory>

inline constexpr const char16_t *BackupFileExt = u".qrd";
inline constexpr const char16_t *BackupInfoFileExt = u".ini";
inline constexpr const char16_t *PlainDumpFileExt = u".sql";
// The work folder of a backup beside the backup file: a hidden ".qorvelmar-backup-" + 6 characters.
inline constexpr const char *BackupWorkFolderPrefix = ".qorvelmar-backup-";

// The time stamp of a backup's name: "YYYYMMDD hhmm" ("20260103 0905").
QString BackupTimeStamp(const QDateTime &AMoment);

// Whether the file is a plain dump (extension ".sql", any letter case).
bool IsPlainDumpFile(const QString &AFileName);

// Turns the dump and its information file, which lie side by side, into the backup: the archive
// is written as the dump's name + ".zip", readable by its owner only, then takes the dump's
// name; the information file is removed. Raises TQorArchiveError; on failure the dump and the information file are left as
// they were and no archive remains.
void PackBackup(const QString &ADumpFile, const QString &AInfoFile, const TQorArchiveWaitEvent &AOnWait = {});
// The same backup, ABackupFile, made from the information file beside it and the dump the
// producer writes as it is made: the information file is archived first, then the dump goes from
// the producer through a pipe into 7-Zip, which packs it as it comes; it never lies on disk.
// Raises TQorArchiveError, or what the producer raises; on failure no archive remains and the
// information file is left as it was.
void WriteBackup(const QString &ABackupFile, const QString &AInfoFile, const TQorArchiveProducer &AWriteDump,
                 const TQorArchiveWaitEvent &AOnWait = {});

// A backup opened for a restore: its information file in a private folder of this user, removed
// with the object (or, when the program dies first, by the next program); the dump stays in the
// archive and is unpacked as it is read, never onto the disk.
class TQorOpenedBackup
{
public:
    QString InfoFile;   // the dump's name with ".ini"; it may not exist
    bool HasInfo() const;
    // The dump, the first ".qrd" entry in name order, read from the archive as it is unpacked.
    // Reading raises TQorArchiveError when the entry turns out damaged, also at its very end.
    TQorScriptSource Dump() const;

private:
    friend TQorOpenedBackup OpenBackup(const QString &, const TQorArchiveWaitEvent &);
    std::shared_ptr<TQorWorkFolder> FFolder;
    QString FArchive;
    QString FDumpEntry;
    qint64 FDumpSize = 0;
    QString FPassword;  // the one the archive opened with
    bool FPasswordShown = false; // the information file opened with it
};

// Opens the backup archive with the archive password, and when that is refused with the
// password every older backup was made with (the information file tells which). Raises
// TQorArchiveError (also when the archive holds no dump).
TQorOpenedBackup OpenBackup(const QString &ABackupFile, const TQorArchiveWaitEvent &AOnWait = {});
