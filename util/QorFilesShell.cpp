/*
 * Counts processes by reading /proc, tells 64-bit Windows programs by their PE header, and starts
 * a desktop's clock settings. The three entry points share no state; what cannot be read or found
 * counts as 0 or false.
 */
#include "util/QorFilesShell.h"

#include "platform/win/NativePath.h"
#include "platform/win/ShellExecute.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <array>

namespace {

constexpr int kShortNameLength = 15;

// The name part of a path written with either separator.
QString namePart(const QString &file)
{
    const qsizetype at = std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u'\\'));
    return file.mid(at + 1);
}

QString programNameOf(const QString &processFolder, bool &complete)
{
    const QString target = QFile::symLinkTarget(processFolder + QStringLiteral("/exe"));
    if (!target.isEmpty()) {
        complete = true;
        QString name = namePart(target);
        // Linux adds this 10-character mark to the link when the program's file was removed while
        // running; left on, it would spoil the comparison.
        if (name.endsWith(QLatin1String(" (deleted)")))
            name.chop(10);
        return name;
    }
    // Without a readable link only the kernel's shortened name is left, so the caller must shorten
    // the wanted name too: "my-long-program-name" is compared as "my-long-program".
    complete = false;
    QFile comm(processFolder + QStringLiteral("/comm"));
    return comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll()).trimmed() : QString();
}

quint32 littleEndian(const QByteArray &bytes, qsizetype at, int width)
{
    quint32 value = 0;
    // Starts at the highest byte: 64 86 with width 2 gives 0x86, then 0x8664. The caller must keep
    // at + width inside bytes.
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

} // namespace

int CountFileInProcess(const QString &file)
{
    const QString wanted = namePart(file);
    if (wanted.isEmpty())
        return 0;
    int count = 0;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : processes) {
        bool isNumber = false;
        pid.toInt(&isNumber);
        if (!isNumber)
            continue;
        bool complete = false;
        const QString name = programNameOf(QStringLiteral("/proc/") + pid, complete);
        if (name.isEmpty())
            continue;
        const QString compared = complete ? wanted : wanted.left(kShortNameLength);
        if (name.compare(compared, Qt::CaseInsensitive) == 0)
            ++count;
    }
    return count;
}

bool ExeIs64(const QString &file)
{
    QFile exe(win::NativePath(file));
    if (file.isEmpty() || !exe.open(QIODevice::ReadOnly))
        return false;
    // These 64 bytes are the whole DOS header, so the four-byte PE offset at 0x3C lies inside
    // them.
    const QByteArray dos = exe.read(64);
    if (dos.size() < 64 || !dos.startsWith("MZ"))
        return false;
    const quint32 peOffset = littleEndian(dos, 0x3C, 4);
    if (peOffset > quint32(exe.size()) || !exe.seek(peOffset))
        return false;
    const QByteArray header = exe.read(6);
    // The length is given because the signature holds zero bytes, where a plain C string would
    // end.
    if (header.size() < 6 || !header.startsWith(QByteArray("PE\0\0", 4)))
        return false;
    const quint32 machine = littleEndian(header, 4, 2);
    return machine == 0x8664 || machine == 0x0200 || machine == 0xAA64;
}

bool ShowDateTimeSettings()
{
    struct Tool
    {
        const char *program;
        const char *argument;
    };
    static constexpr std::array<Tool, 3> kTools = {{
        {"gnome-control-center", "datetime"},
        {"kcmshell6", "kcm_clock"},
        {"kcmshell5", "kcm_clock"},
    }};
    for (const Tool &tool : kTools) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool.program));
        // Only the first program found is tried; when it fails to start, the later ones are not.
        if (!program.isEmpty())
            return win::ShellExecute(nullptr, QString(), program, {QString::fromLatin1(tool.argument)},
                                     QString(), win::SW_SHOWNORMAL) > 32;
    }
    return false;
}
