#include "db/QorBackupArchive.h"

#include "platform/core/Secrets.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <sys/stat.h>

#include <algorithm>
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

RunResult run(const QStringList &arguments, const QString &workingFolder, const QString &password,
              const TQorArchiveWaitEvent &onWait)
{
    const QString program = TQorSevenZip::Program();
    if (program.isEmpty())
        throw TQorArchiveError(TQorArchiveFailure::ProgramMissing,
                               QStringLiteral("Không tìm thấy chương trình nén 7-Zip (7zz) trên máy này."));
    QProcess p;
    // The password's Vietnamese letters reach 7-Zip as UTF-8, which it reads only in a UTF-8
    // locale; the archive key is made from the letters themselves, as on any other system.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // What 7-Zip writes (archives, extracted dumps) is its owner's alone from the first byte.
    p.setChildProcessModifier([] { ::umask(077); });
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    p.start(program, arguments);
    if (!p.waitForStarted())
        throw TQorArchiveError(TQorArchiveFailure::ProgramMissing,
                               QStringLiteral("Không chạy được chương trình nén 7-Zip \"%1\": %2").arg(program, p.errorString()));
    p.write(password.toUtf8() + '\n');
    p.closeWriteChannel();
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

[[noreturn]] void failedToRead(const QString &archive, const RunResult &r)
{
    if (r.output.contains(QLatin1String("Wrong password"), Qt::CaseInsensitive))
        throw TQorArchiveError(TQorArchiveFailure::WrongPassword,
                               QStringLiteral("Mật khẩu của tệp sao lưu \"%1\" không đúng.").arg(archive));
    throw TQorArchiveError(TQorArchiveFailure::Damaged,
                           QStringLiteral("Tệp sao lưu \"%1\" bị hỏng hoặc không đầy đủ (7-Zip báo lỗi %2).\n%3")
                               .arg(archive)
                               .arg(r.exitCode)
                               .arg(errorLines(r.output)));
}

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
    if (r.exitCode != 0) {
        QFile::remove(archive);
        throw TQorArchiveError(TQorArchiveFailure::Failed,
                               QStringLiteral("Không tạo được tệp nén \"%1\" (7-Zip báo lỗi %2).\n%3")
                                   .arg(archive)
                                   .arg(r.exitCode)
                                   .arg(errorLines(r.output)));
    }
}

qint64 TQorSevenZip::ExpandedSize(const QString &archive, const QString &password, const TQorArchiveWaitEvent &onWait)
{
    // -slt: one "Key = value" line each; the entries follow the line of dashes.
    const QStringList arguments{QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("-t7z"), QStringLiteral("--"),
                                archive};
    const RunResult r = run(arguments, QString(), password, onWait);
    if (r.exitCode != 0)
        failedToRead(archive, r);
    qint64 total = 0;
    bool entries = false;
    bool sized = false;
    for (const QString &raw : r.output.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("----------"))) {
            entries = true;
        } else if (entries && line.startsWith(QLatin1String("Size = "))) {
            bool ok = false;
            const qint64 size = line.mid(7).toLongLong(&ok);
            if (!ok || size < 0 || total > std::numeric_limits<qint64>::max() - size)
                throw TQorArchiveError(TQorArchiveFailure::Damaged,
                                       QStringLiteral("Tệp sao lưu \"%1\" khai báo kích thước không đọc được.").arg(archive));
            total += size;
            sized = true;
        }
    }
    if (!sized)
        throw TQorArchiveError(TQorArchiveFailure::Damaged,
                               QStringLiteral("Tệp sao lưu \"%1\" không có dữ liệu nào.").arg(archive));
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
                                   .arg(AArchive)
                                   .arg(AExpanded / kMiB + (AExpanded % kMiB != 0 ? 1 : 0))
                                   .arg(std::max<qint64>(0, AAvailable) / kMiB)
                                   .arg(kReserve / kMiB));
}

void TQorSevenZip::Extract(const QString &archive, const QString &folder, const QString &password,
                           const TQorArchiveWaitEvent &onWait)
{
    // Without -p, 7-Zip asks for the password when the archive has one, and reads it from
    // standard input. "e" writes every entry into the folder without its folder part, so no
    // entry can land outside it.
    const QStringList arguments{QStringLiteral("e"),  QStringLiteral("-t7z"), QStringLiteral("-y"),
                                QStringLiteral("-bd"), QStringLiteral("-o") + folder, QStringLiteral("--"),
                                archive};
    const RunResult r = run(arguments, QString(), password, onWait);
    if (r.exitCode != 0)
        failedToRead(archive, r);
}
