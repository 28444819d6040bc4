#pragma once
// Whether the machine has a way to the Internet: true when the routing table holds a default
// route (IPv4 or IPv6). Nothing is sent anywhere to find out.
#include <QByteArray>

namespace win {

bool InternetGetConnectedState();

// Whether a routing table in the kernel's text form (/proc/net/route for IPv4,
// /proc/net/ipv6_route for IPv6) holds a default route that is up.
bool Ipv4RouteTableHasDefault(const QByteArray &table);
bool Ipv6RouteTableHasDefault(const QByteArray &table);

} // namespace win
