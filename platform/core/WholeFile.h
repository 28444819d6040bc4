#pragma once
// Files replaced only once their new content is whole on the disk: the bytes go into a new
// temporary file beside the name (made by this call, never reached through a link), every write
// is checked, the file is flushed to the disk and read back; only then is it renamed over the
// name, in one step. Until that step the file under the name stays as it was, whatever failed.
#include <QByteArray>
#include <QString>

namespace qor {

// A new file written whole beside its final name, not yet in place. Dropped (its temporary file
// removed) unless put in place.
class PendingFile
{
public:
    // Writes bytes into a new file in the folder of path, with the mode of the file it is to
    // replace, or mode for a new one, less set-id, sticky and execute bits, writing by others and
    // what the user's umask takes away. Throws qor::Error naming what (the file as the user knows
    // it) and why: something other than a plain file at path (a link, a folder: nothing is
    // written), the disk full, the file past the size limit, no right to write, what was read
    // back not what was written.
    PendingFile(const QString &path, const QByteArray &bytes, const QString &what, unsigned mode = 0644);
    ~PendingFile();
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    // Renames the new file over the name; throws qor::Error when it cannot.
    void PutInPlace();

private:
    QString m_path;
    QString m_what;
    QByteArray m_temp;
    bool m_placed = false;
};

// Writes every byte to the descriptor, going on after a write that takes fewer; false with errno
// set when a write fails.
bool WriteEvery(int fd, const QByteArray &bytes);

// Why a file operation failed, for the user, from the error number.
QString FileErrorText(int error);

// The name a file streamed to its place is written under until it is whole: a hidden name of this
// process's beside it (".name.pid.part"), so that a failed or stopped write leaves no part of a
// file under the name, and an older file of the name as it was.
QString PartPathBeside(const QString &path);

// Gives the part file the name in one step; false when it cannot.
bool TakeName(const QString &part, const QString &path);

// Flushes the folder's entries (a rename or a new name) to the disk; false when it could not.
bool SyncFolder(const QString &folder);

} // namespace qor
