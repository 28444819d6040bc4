#pragma once
// Password-protected 7z archives, made and opened by the 7-Zip program of the system ("7zz", or
// "7z" where only that is installed). The program is run with an argument list, never through
// a shell; the password reaches it on its standard input, never on its command line, and no
// text of this unit ever holds it.
#include "platform/core/QorError.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Why an archive could not be opened or made.
enum class TQorArchiveFailure {
    ProgramMissing,  // no 7-Zip program on this machine, or it would not start
    WrongPassword,   // the archive is encrypted with another password
    Damaged,         // not a 7z archive, truncated or otherwise unreadable
    Failed           // anything else (a file that could not be read or written)
};

class TQorArchiveError : public qor::Error
{
public:
    TQorArchiveError(TQorArchiveFailure failure, const QString &text) : qor::Error(text), FFailure(failure) {}
    TQorArchiveFailure Failure() const { return FFailure; }

private:
    TQorArchiveFailure FFailure;
};

// Called now and then while 7-Zip works, so that a caller can keep its window alive.
using TQorArchiveWaitEvent = std::function<void()>;
// Writes the bytes of an archive entry, in order, through the function it is given.
using TQorArchiveProducer = std::function<void(const std::function<void(const char *data, qsizetype size)> &write)>;

class TQorSevenZip
{
public:
    // The 7-Zip program found on the search path; empty when there is none.
    static QString Program();
    static bool Available() { return !Program().isEmpty(); }

    // Makes the 7z archive (BZip2 at level 5, data encrypted with the password) of the files,
    // which lie in `folder` and are stored under their names there. An archive of that name is
    // replaced. Raises TQorArchiveError.
    static void Create(const QString &archive, const QString &folder, const QStringList &names,
                       const QString &password, const TQorArchiveWaitEvent &onWait = {});

    // Adds an entry (made as Create makes them) to the archive, made when it does not exist,
    // whose bytes the producer writes: 7-Zip packs them from a pipe as they come, so they are
    // never written to disk. What the producer raises ends the run, removes the archive and is
    // raised again. Raises TQorArchiveError.
    static void AddStream(const QString &archive, const QString &entryName, const QString &password,
                          const TQorArchiveProducer &produce, const TQorArchiveWaitEvent &onWait = {});

    // An entry as the archive's table of contents declares it (7-Zip writes no entry past its
    // declared size).
    struct Entry
    {
        QString path;   // as stored, folder parts included
        qint64 size = 0;
    };
    // The archive's entries. Raises TQorArchiveError (Damaged also for an archive without any).
    static std::vector<Entry> Entries(const QString &archive, const QString &password,
                                      const TQorArchiveWaitEvent &onWait = {});
    // The bytes the archive's entries take once extracted. Raises TQorArchiveError.
    static qint64 ExpandedSize(const QString &archive, const QString &password, const TQorArchiveWaitEvent &onWait = {});

    // Writes every entry of the archive (or only those of the stored paths given) into the
    // folder, under its name without any folder part. Raises TQorArchiveError.
    static void Extract(const QString &archive, const QString &folder, const QString &password,
                        const TQorArchiveWaitEvent &onWait = {}, const QStringList &paths = {});

    // Hands the bytes of the entry of that stored path to `read` as a device to read from while
    // 7-Zip unpacks them, so that they never lie on disk. Whatever `read` has done, an entry that
    // turned out damaged or locked with another password raises TQorArchiveError once it returns
    // (read to the end: a cut entry is found out only there); what `read` raises ends 7-Zip and
    // is raised again.
    static void ReadEntry(const QString &archive, const QString &path, const QString &password,
                          const std::function<void(QIODevice &data)> &read);
};

// Refuses (TQorArchiveError, Failed) an archive whose entries would take more than the free
// space of the folder they are extracted into, less a reserve for the rest of the machine's
// work: the archive is refused before a byte is written.
void CheckRoomToExpand(const QString &AArchive, qint64 AExpanded, qint64 AAvailable);
