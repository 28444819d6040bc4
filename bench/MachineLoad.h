#pragma once
// The machine's load over the last minute, as /proc/loadavg gives it, printed beside a figure: the
// benchmarks share the machine with builds and tests.
#include <QFile>
#include <QString>

namespace qorbench {

inline QString LoadNow()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readLine()).section(u' ', 0, 0) : QStringLiteral("?");
}

} // namespace qorbench
