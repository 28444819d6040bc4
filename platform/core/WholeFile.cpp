/*
 * Replaces a file by writing a temporary one in the same folder, flushing it, reading it back and
 * renaming it over the name. PendingFile does the costly and failure-prone work in its
 * constructor, so an object that exists holds a verified file; PutInPlace then needs just the
 * rename and a folder flush. For content streamed by other code, PartPathBeside and TakeName give
 * the same write-then-rename order without the checks. Failures travel as errno values until
 * FileErrorText words them for the user.
 */
#include "platform/core/WholeFile.h"

#include "platform/core/QorError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qor {

bool WriteEvery(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // A write may take fewer bytes than asked: of 10 bytes with 4 taken, the next round starts
        // at byte 4 with 6 left.
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for the caller to report.
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

namespace {

// Whether the file holds exactly bytes, read again from its start.
bool HoldsExactly(int fd, const QByteArray &bytes)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size != bytes.size())
        return false;
    QByteArray back(bytes.size(), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < back.size()) {
        // Reads by explicit offset, because the writes left the descriptor's own position at the
        // end of the file.
        const ssize_t n = ::pread(fd, back.data() + got, size_t(back.size() - got), got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += n;
    }
    return back == bytes;
}

} // namespace

PendingFile::PendingFile(const QString &path, const QByteArray &bytes, const QString &what, unsigned mode)
    : m_path(path), m_what(what)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    // lstat looks at the name itself, so a link is seen as a link and refused instead of being
    // followed to its target.
    if (::lstat(native.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            throw Error(QStringLiteral("Không ghi được %1: ở tên đó không phải là một tệp thường (một liên kết, một "
                                       "thư mục...), chương trình không ghi qua nó.")
                            .arg(what));
        mode = st.st_mode;
    }
    // The file replaced keeps its mode, as far as it is the user's own to give: never set-id or
    // sticky bits, nor execute or writing by others, and never what the user's umask takes away.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // Also strips the file type bits that st_mode carries. An old mode of 0755 under umask 077
    // gives 0755 & 0644 & 0700 = 0600.
    mode &= 0644 & ~unsigned(mask);
    const QFileInfo info(path);
    // Staying in the target's folder keeps the later rename within one file system, which it needs
    // to be a single step.
    QByteArray temp = QFile::encodeName(info.absolutePath()) + "/." + QFile::encodeName(info.fileName()) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        throw Error(QStringLiteral("Không ghi được %1: %2.").arg(what, FileErrorText(errno)));
    m_temp = temp;
    int error = 0;
    bool same = true;
    // The chain stops at the first failure, so errno still belongs to the call that failed.
    if (::fchmod(fd, mode) != 0 || !WriteEvery(fd, bytes) || ::fsync(fd) != 0)
        error = errno;
    else
        same = HoldsExactly(fd, bytes);
    // Close can report a late write error; an earlier error is kept, as it is nearer the cause.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // A constructor that throws never gets its destructor run, so the temporary file is removed
    // here.
    if (error != 0 || !same) {
        ::unlink(m_temp.constData());
        m_temp.clear();
        throw Error(QStringLiteral("Không ghi được %1: %2.")
                        .arg(what, error != 0 ? FileErrorText(error)
                                              : QStringLiteral("đọc lại không đúng những gì đã ghi")));
    }
}

PendingFile::~PendingFile()
{
    if (!m_placed && !m_temp.isEmpty())
        ::unlink(m_temp.constData());
}

void PendingFile::PutInPlace()
{
    // On failure m_placed stays false, so the destructor still removes the temporary file.
    if (::rename(m_temp.constData(), QFile::encodeName(m_path).constData()) != 0)
        throw Error(QStringLiteral("Không ghi được %1: %2.").arg(m_what, FileErrorText(errno)));
    m_placed = true;
    SyncFolder(QFileInfo(m_path).absolutePath());
}

QString FileErrorText(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("ổ đĩa đã đầy");
    case EDQUOT: return QStringLiteral("đã dùng hết phần đĩa được cấp");
    case EFBIG: return QStringLiteral("tệp vượt quá cỡ được phép ghi");
    case EACCES:
    case EPERM: return QStringLiteral("không có quyền ghi vào thư mục đó");
    case EROFS: return QStringLiteral("ổ đĩa chỉ cho đọc");
    case ENOENT: return QStringLiteral("thư mục không tồn tại");
    case EIO: return QStringLiteral("lỗi đọc ghi của ổ đĩa");
    default: return QStringLiteral("lỗi hệ thống %1 (%2)").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString PartPathBeside(const QString &path)
{
    const QFileInfo target(path);
    // One arg call with all three values fills the places in a single pass, so a "%3" inside a
    // file name stays as it is.
    return QStringLiteral("%1/.%2.%3.part")
        .arg(target.absolutePath(), target.fileName(), QString::number(QCoreApplication::applicationPid()));
}

bool TakeName(const QString &part, const QString &path)
{
    return std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) == 0;
}

bool SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace qor
