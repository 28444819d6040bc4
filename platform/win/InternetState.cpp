/*
 * Looks for a default route in the kernel's own tables. InternetGetConnectedState reads the two
 * files under /proc/net and hands their text to the parsers, which touch no files themselves and
 * so can be given any text. The IPv6 table is read only when the IPv4 one holds no default route.
 */
#include "platform/win/InternetState.h"

#include <QFile>
#include <QList>

namespace win {
namespace {

constexpr unsigned kRouteUp = 0x1;
constexpr unsigned kRouteReject = 0x200;

// Flags 0003 pass; 0201 is up but refuses its packets, so it fails.
bool usable(unsigned flags)
{
    return (flags & kRouteUp) && !(flags & kRouteReject);
}

QByteArray readWhole(const char *fileName)
{
    // A file that cannot be opened gives an empty table, which counts as no default route.
    QFile file(QString::fromLatin1(fileName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QByteArray> fieldsOf(const QByteArray &line)
{
    return line.simplified().split(' ');
}

} // namespace

bool Ipv4RouteTableHasDefault(const QByteArray &table)
{
    // Columns: Iface Destination Gateway Flags RefCnt Use Metric Mask ... (hexadecimal).
    const QList<QByteArray> lines = table.split('\n');
    // Row 0 holds the column headings; the IPv6 table has none.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = fieldsOf(lines[i]);
        if (f.size() < 8)
            continue;
        bool ok = false;
        const unsigned flags = f[3].toUInt(&ok, 16);
        if (ok && f[1].toUInt(nullptr, 16) == 0 && f[7].toUInt(nullptr, 16) == 0 && usable(flags)
            && f[0] != "lo")
            return true;
    }
    return false;
}

bool Ipv6RouteTableHasDefault(const QByteArray &table)
{
    // Columns: destination, prefix length, source, source prefix length, next hop, metric,
    // reference count, use count, flags, device.
    static const QByteArray zero(32, '0');
    for (const QByteArray &line : table.split('\n')) {
        const QList<QByteArray> f = fieldsOf(line);
        if (f.size() < 10)
            continue;
        bool ok = false;
        const unsigned flags = f[8].toUInt(&ok, 16);
        // The prefix length counts too: ::/8 has the same all-zero destination.
        if (ok && f[0] == zero && f[1] == "00" && usable(flags) && f[9] != "lo")
            return true;
    }
    return false;
}

bool InternetGetConnectedState()
{
    return Ipv4RouteTableHasDefault(readWhole("/proc/net/route"))
        || Ipv6RouteTableHasDefault(readWhole("/proc/net/ipv6_route"));
}

} // namespace win
