/*
 * Forks the test process, caps the child's address space, runs the piece there and brings its
 * result back through a pipe. The child sends its memory growth on a first line, then a letter, F
 * for finished or X for an exception, and the text; the parent reads to the end, collects the
 * child and decodes this into a ChildOutcome.
 */
#include "MemoryLimitedChild.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <exception>
#include <new>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qortest {

namespace {

// A figure of /proc/self/statm in bytes: 0 the address space mapped, 1 the resident memory.
qint64 statmBytes(int figure)
{
    // The file counts in pages, hence the page size; a file that cannot be opened or a missing
    // figure gives 0.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(figure).toLongLong() * sysconf(_SC_PAGESIZE);
}

qint64 mappedBytes() { return statmBytes(0); }

// The peak resident memory of the process (getrusage), in bytes.
qint64 peakResidentBytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes.
    return qint64(usage.ru_maxrss) * 1024;
}

// A write to a pipe may take only part of the bytes, so it goes on from where the last one
// stopped.
void writeAll(int fd, const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + sent, size_t(bytes.size() - sent));
        if (n <= 0)
            return;
        sent += n;
    }
}

} // namespace

ChildOutcome RunUnderMemoryLimit(qint64 headroomBytes, const std::function<QString()> &piece)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {false, QStringLiteral("pipe() failed")};
    // Output still buffered would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return {false, QStringLiteral("fork() failed")};
    if (pid == 0) {
        ::close(fds[0]);
        const rlim_t cap = rlim_t(mappedBytes() + headroomBytes);
        const rlimit limit{cap, cap};
        ::setrlimit(RLIMIT_AS, &limit);
        const qint64 residentAtStart = statmBytes(1);
        QByteArray answer;
        int code = 0;
        try {
            answer = "F" + piece().toUtf8();
        } catch (const std::bad_alloc &) {
            answer = "Xout of memory (std::bad_alloc)";
            code = 2;
        } catch (const std::exception &e) {
            answer = QByteArray("Xexception: ") + e.what();
            code = 3;
        }
        writeAll(fds[1], QByteArray::number(peakResidentBytes() - residentAtStart) + '\n' + answer);
        ::_exit(code);   // no destructors or exit handlers of the test process run twice
    }
    ::close(fds[1]);
    // The pipe is emptied before waitpid: a child with an answer larger than the pipe holds would
    // block in write and never exit.
    QByteArray answer;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        answer.append(buffer, n);
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status))
        return {false, QStringLiteral("the child died of signal %1").arg(WTERMSIG(status))};
    // Only the first newline separates, so the text may hold more: "4096\nFok" gives a peak of
    // 4096 and the text "ok".
    const qsizetype line = answer.indexOf('\n');
    const qint64 peak = answer.left(line).toLongLong();
    answer = answer.mid(line + 1);
    if (answer.startsWith('F'))
        return {true, QString::fromUtf8(answer.mid(1)), peak};
    return {false, QString::fromUtf8(answer.mid(1)), peak};
}

} // namespace qortest
