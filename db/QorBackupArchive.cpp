#include "db/QorBackupArchive.h"

#include "platform/core/Secrets.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <csignal>
#include <limits>

namespace {

constexpr int kWaitSliceMs = 100;

struct RunResult
{
    int exitCode = -1;
    QString output;
};

// The lines of 7-Zip's report that say what went wrong.
QString errorLines(const QString &output)
{
    QStringList lines;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        const QString s = line.trimmed();
        if (s.startsWith(QLatin1String("ERROR")) || s.startsWith(QLatin1String("WARNING"))
            || s.contains(QLatin1String("Wrong password"), Qt::CaseInsensitive)
            || s.contains(QLatin1String("Cannot open"), Qt::CaseInsensitive)
            || s.contains(QLatin1String("Can not open"), Qt::CaseInsensitive)
            || s.contains(QLatin1String("Unexpected end"), Qt::CaseInsensitive)
            || s.contains(QLatin1String("errno="), Qt::CaseInsensitive))
            lines.append(s);
    }
    lines.removeDuplicates();
    return qor::Secrets::mask(lines.join(QLatin1Char('\n')));
}

QString sevenZip()
{
    const QString program = TQorSevenZip::Program();
    if (program.isEmpty())
        throw TQorArchiveError(TQorArchiveFailure::ProgramMissing,
                               QStringLiteral("Không tìm thấy chương trình nén 7-Zip (7zz) trên máy này."));
    return program;
}

// Starts 7-Zip; its standard input is the pipe end AInput when one is given, its standard output
// the pipe end AOutput.
void start(QProcess &p, const QString &program, const QStringList &arguments, const QString &workingFolder, int AInput,
           int AOutput = -1)
{
    // The password's Vietnamese letters reach 7-Zip as UTF-8, which it reads only in a UTF-8
    // locale; the archive key is made from the letters themselves, as on any other system.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // What 7-Zip writes (archives, extracted dumps) is its owner's alone from the first byte.
    // 7-Zip dies with this program: left alone, it would take the end of its input for the end of
    // the dump and close an archive over a cut dump, still writing while the next backup clears
    // the dead one's work folder. Every 7-Zip is waited for by the thread that starts it, so the
    // thread's end is the program's.
    const pid_t parent = ::getpid();
    p.setChildProcessModifier([AInput, AOutput, parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);   // this program died before the line above could take effect
        ::umask(077);
        if (AInput >= 0)
            ::dup2(AInput, STDIN_FILENO);
        if (AOutput >= 0)
            ::dup2(AOutput, STDOUT_FILENO);
    });
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    p.start(program, arguments);
    if (!p.waitForStarted())
        throw TQorArchiveError(TQorArchiveFailure::ProgramMissing,
                               QStringLiteral("Không chạy được chương trình nén 7-Zip \"%1\": %2").arg(program, p.errorString()));
}

constexpr int kPipeBytes = 1 << 20;

// Starts 7-Zip with a pipe as its standard input (`intoSevenZip`) or output; returns this
// program's end of the pipe.
int startPiped(QProcess &p, const QStringList &arguments, bool intoSevenZip)
{
    const QString program = sevenZip();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw TQorArchiveError(TQorArchiveFailure::Failed, QStringLiteral("Không tạo được đường ống nối với 7-Zip."));
    // 7-Zip reads and writes a megabyte at a time. Through a pipe of the usual 64 KiB each such
    // write waits until the reader has taken it all, and the reader then waits while 7-Zip
    // decodes the next: the two take turns instead of working side by side. A pipe that holds
    // the whole megabyte lets them overlap; where the system refuses the size, the pipe stays
    // as it was and only slower.
    ::fcntl(fds[0], F_SETPIPE_SZ, kPipeBytes);
    const int theirs = intoSevenZip ? fds[0] : fds[1];
    const int ours = intoSevenZip ? fds[1] : fds[0];
    try {
        start(p, program, arguments, QString(), intoSevenZip ? theirs : -1, intoSevenZip ? -1 : theirs);
    } catch (...) {
        ::close(ours);
        ::close(theirs);
        throw;
    }
    ::close(theirs);
    return ours;
}

RunResult finish(QProcess &p, const TQorArchiveWaitEvent &onWait)
{
    RunResult r;
    while (!p.waitForFinished(kWaitSliceMs)) {
        if (p.state() == QProcess::NotRunning)
            break;
        r.output += QString::fromUtf8(p.readAll());
        if (onWait)
            onWait();
    }
    r.output += QString::fromUtf8(p.readAll());
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

RunResult run(const QStringList &arguments, const QString &workingFolder, const QString &password,
              const TQorArchiveWaitEvent &onWait)
{
    const QString program = sevenZip();
    QProcess p;
    start(p, program, arguments, workingFolder, -1);
    p.write(password.toUtf8() + '\n');
    p.closeWriteChannel();
    return finish(p, onWait);
}

[[noreturn]] void failedToRead(const QString &archive, const RunResult &r)
{
    if (r.output.contains(QLatin1String("Wrong password"), Qt::CaseInsensitive))
        throw TQorArchiveError(TQorArchiveFailure::WrongPassword,
                               QStringLiteral("Mật khẩu của tệp sao lưu \"%1\" không đúng.").arg(archive));
    throw TQorArchiveError(TQorArchiveFailure::Damaged,
                           QStringLiteral("Tệp sao lưu \"%1\" bị hỏng hoặc không đầy đủ (7-Zip báo lỗi %2).\n%3")
                               .arg(archive, QString::number(r.exitCode), errorLines(r.output)));
}

// The archive and the new one 7-Zip writes beside it while it adds to an archive.
void removeArchive(const QString &archive)
{
    QFile::remove(archive);
    QFile::remove(archive + QStringLiteral(".tmp"));
}

[[noreturn]] void failedToWrite(const QString &archive, const RunResult &r)
{
    removeArchive(archive);
    throw TQorArchiveError(TQorArchiveFailure::Failed, QStringLiteral("Không tạo được tệp nén \"%1\" (7-Zip báo lỗi %2).\n%3")
                                                           .arg(archive, QString::number(r.exitCode),
                                                                errorLines(r.output)));
}

// The read end of the pipe 7-Zip writes an entry into; it knows whether it saw the end, that is
// whether 7-Zip is through with the entry.
// How much of an entry is read on after its reader failed, for 7-Zip to report damage it found in
// what the reader was given: a few of BZip2's blocks (900 KB at the most), a fraction of a second.
constexpr qint64 kReadOnAfterFailure = qint64(64) << 20;

class SevenZipOutput : public QIODevice
{
public:
    explicit SevenZipOutput(int fd) : m_fd(fd) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    ~SevenZipOutput() override { closePipe(); }
    bool isSequential() const override { return true; }
    bool ended() const { return m_ended; }
    void closePipe()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_fd < 0)
            return -1;
        for (;;) {
            const ssize_t n = ::read(m_fd, data, size_t(maxSize));
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0)
                m_ended = true;
            return n;
        }
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    int m_fd;
    bool m_ended = false;
};

} // namespace

QString TQorSevenZip::Program()
{
    for (const char *name : {"7zz", "7z"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

void TQorSevenZip::Create(const QString &archive, const QString &folder, const QStringList &names,
                          const QString &password, const TQorArchiveWaitEvent &onWait)
{
    // 7-Zip adds to an archive that exists; a file left by an earlier run must not end up in it.
    QFile::remove(archive);
    // -p without a value: the password is read from standard input. -spd: names are names, not
    // wildcards. "--": no name is read as a switch.
    QStringList arguments{QStringLiteral("a"),   QStringLiteral("-t7z"), QStringLiteral("-m0=BZip2"),
                          QStringLiteral("-mx=5"), QStringLiteral("-p"),   QStringLiteral("-spd"),
                          QStringLiteral("-bd"),  QStringLiteral("-y"),   QStringLiteral("--"),
                          archive};
    arguments += names;
    const RunResult r = run(arguments, folder, password, onWait);
    if (r.exitCode != 0)
        failedToWrite(archive, r);
}

void TQorSevenZip::AddStream(const QString &archive, const QString &entryName, const QString &password,
                             const TQorArchiveProducer &produce, const TQorArchiveWaitEvent &onWait)
{
    QProcess p;
    // -si: the entry's bytes come from standard input; the password is its first line.
    const int input = startPiped(p,
                                 {QStringLiteral("a"), QStringLiteral("-t7z"), QStringLiteral("-m0=BZip2"),
                                  QStringLiteral("-mx=5"), QStringLiteral("-p"), QStringLiteral("-si") + entryName,
                                  QStringLiteral("-bd"), QStringLiteral("-y"), QStringLiteral("--"), archive},
                                 true);
    bool ended = false;   // 7-Zip stopped reading: it failed, and says why in its output
    const auto write = [&](const char *data, qsizetype size) {
        while (size > 0 && !ended) {
            const ssize_t n = ::write(input, data, size_t(size));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ended = true;
                break;
            }
            data += n;
            size -= n;
        }
    };
    try {
        const QByteArray passwordLine = password.toUtf8() + '\n';
        write(passwordLine.constData(), passwordLine.size());
        // 7-Zip reads the password through a buffer that would swallow the first bytes of the
        // data along with it: the data follows only once the pipe holds nothing more.
        for (int unread = 1; !ended && p.state() == QProcess::Running;) {
            if (::ioctl(input, FIONREAD, &unread) != 0 || unread == 0)
                break;
            p.waitForFinished(1);
        }
        if (p.state() != QProcess::Running)
            ended = true;
        produce(write);
    } catch (...) {
        // Killed before it sees the end of its input, so that it never closes a cut archive.
        p.kill();
        ::close(input);
        p.waitForFinished(-1);
        removeArchive(archive);
        throw;
    }
    ::close(input);
    const RunResult r = finish(p, onWait);
    if (r.exitCode != 0 || ended)
        failedToWrite(archive, r);
}

std::vector<TQorSevenZip::Entry> TQorSevenZip::Entries(const QString &archive, const QString &password,
                                                      const TQorArchiveWaitEvent &onWait)
{
    // -slt: one "Key = value" line each; the entries follow the line of dashes, each opening
    // with its path.
    const QStringList arguments{QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("-t7z"), QStringLiteral("--"),
                                archive};
    const RunResult r = run(arguments, QString(), password, onWait);
    if (r.exitCode != 0)
        failedToRead(archive, r);
    std::vector<Entry> entries;
    std::vector<bool> folders;
    bool listed = false;
    for (const QString &raw : r.output.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("----------"))) {
            listed = true;
        } else if (listed && line.startsWith(QLatin1String("Path = "))) {
            entries.push_back(Entry{line.mid(7), 0});
            folders.push_back(false);
        } else if (listed && line == QLatin1String("Folder = +") && !entries.empty()) {
            folders.back() = true;
        } else if (listed && line.startsWith(QLatin1String("Size = ")) && !entries.empty()) {
            bool ok = false;
            entries.back().size = line.mid(7).toLongLong(&ok);
            if (!ok || entries.back().size < 0)
                throw TQorArchiveError(TQorArchiveFailure::Damaged,
                                       QStringLiteral("Tệp sao lưu \"%1\" khai báo kích thước không đọc được.").arg(archive));
        }
    }
    for (size_t i = folders.size(); i-- > 0;)
        if (folders[i])
            entries.erase(entries.begin() + qsizetype(i));
    if (entries.empty())
        throw TQorArchiveError(TQorArchiveFailure::Damaged,
                               QStringLiteral("Tệp sao lưu \"%1\" không có dữ liệu nào.").arg(archive));
    return entries;
}

qint64 TQorSevenZip::ExpandedSize(const QString &archive, const QString &password, const TQorArchiveWaitEvent &onWait)
{
    qint64 total = 0;
    for (const Entry &e : Entries(archive, password, onWait)) {
        if (total > std::numeric_limits<qint64>::max() - e.size)
            throw TQorArchiveError(TQorArchiveFailure::Damaged,
                                   QStringLiteral("Tệp sao lưu \"%1\" khai báo kích thước không đọc được.").arg(archive));
        total += e.size;
    }
    return total;
}

void CheckRoomToExpand(const QString &AArchive, qint64 AExpanded, qint64 AAvailable)
{
    constexpr qint64 kReserve = 64LL << 20;
    constexpr qint64 kMiB = 1LL << 20;
    if (AExpanded > AAvailable - kReserve)
        throw TQorArchiveError(TQorArchiveFailure::Failed,
                               QStringLiteral("Tệp sao lưu \"%1\" khi giải nén cần %2 MB, nhưng ổ đĩa của thư mục tạm chỉ "
                                              "còn trống %3 MB (phải để lại %4 MB).")
                                   .arg(AArchive, QString::number(AExpanded / kMiB + (AExpanded % kMiB != 0 ? 1 : 0)),
                                        QString::number(std::max<qint64>(0, AAvailable) / kMiB),
                                        QString::number(kReserve / kMiB)));
}

void TQorSevenZip::Extract(const QString &archive, const QString &folder, const QString &password,
                           const TQorArchiveWaitEvent &onWait, const QStringList &paths)
{
    // Without -p, 7-Zip asks for the password when the archive has one, and reads it from
    // standard input. "e" writes every entry into the folder without its folder part, so no
    // entry can land outside it. -spd: the paths are paths, not wildcards.
    QStringList arguments{QStringLiteral("e"),   QStringLiteral("-t7z"), QStringLiteral("-y"), QStringLiteral("-bd"),
                          QStringLiteral("-spd"), QStringLiteral("-o") + folder, QStringLiteral("--"), archive};
    arguments += paths;
    const RunResult r = run(arguments, QString(), password, onWait);
    if (r.exitCode != 0)
        failedToRead(archive, r);
}

void TQorSevenZip::ReadEntry(const QString &archive, const QString &path, const QString &password,
                             const std::function<void(QIODevice &data)> &read)
{
    QProcess p;
    // -so: the entry's bytes go to standard output, the pipe; 7-Zip's messages and its question
    // for the password go to the process's own channel.
    SevenZipOutput data(startPiped(p,
                                   {QStringLiteral("e"), QStringLiteral("-t7z"), QStringLiteral("-so"), QStringLiteral("-spd"),
                                    QStringLiteral("-bd"), QStringLiteral("--"), archive, path},
                                   false));
    p.write(password.toUtf8() + '\n');
    p.closeWriteChannel();
    p.waitForBytesWritten(-1);
    try {
        read(data);
    } catch (...) {
        // 7-Zip checks a block of packed data once it has written it out: a reader failing on
        // the bytes of a damaged block fails before 7-Zip says so. What it still writes is read
        // on for a while, and damage it then reports is what failed.
        char unread[1 << 16];
        for (qint64 drained = 0; !data.ended() && drained < kReadOnAfterFailure;) {
            const qint64 n = data.read(unread, sizeof unread);
            if (n < 0)
                break;
            drained += n;
        }
        data.closePipe();
        if (data.ended()) {
            const RunResult r = finish(p, {});
            if (r.exitCode != 0)
                failedToRead(archive, r);
            throw;
        }
        // Closing the pipe stops a 7-Zip that still writes into it.
        p.kill();
        p.waitForFinished(-1);
        throw;
    }
    data.closePipe();
    const RunResult r = finish(p, {});
    if (r.exitCode != 0)
        failedToRead(archive, r);
}
