/*
 * Answers questions about the local machine: its name, its user, its IPv4 addresses and whether it
 * is online. Addresses come from resolving the host's own name first, and from the network
 * interfaces when that yields nothing but loopback. Names and addresses that cannot be had come
 * back empty, not as errors.
 */
#include "util/QorNetworkHost.h"

#include "platform/win/InternetState.h"

#include <QHostAddress>
#include <QNetworkInterface>

#include <netdb.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <vector>

namespace {

constexpr int kNameRoom = 125;

// A name of 125 or more UTF-16 units is dropped whole, not cut; 124 is the longest that passes.
QString fitted(const QString &name)
{
    return name.size() < kNameRoom ? name : QString();
}

QStringList resolvedAddresses(const QString &hostName)
{
    QStringList list;
    addrinfo hints{};
    // Asking for IPv4 alone is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *answer = nullptr;
    if (getaddrinfo(hostName.toUtf8().constData(), nullptr, &hints, &answer) != 0)
        return list;
    for (const addrinfo *a = answer; a; a = a->ai_next) {
        char text[INET_ADDRSTRLEN] = {};
        const auto *in = reinterpret_cast<const sockaddr_in *>(a->ai_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) {
            const QString address = QString::fromLatin1(text);
            if (!list.contains(address))
                list.append(address);
        }
    }
    freeaddrinfo(answer);
    return list;
}

QStringList interfaceAddresses()
{
    QStringList list;
    for (const QNetworkInterface &nic : QNetworkInterface::allInterfaces()) {
        const auto flags = nic.flags();
        if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : nic.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
                list.append(ip.toString());
        }
    }
    return list;
}

// True for an empty list too, so GetLocalIPList also falls back when the name does not resolve.
bool allLoopback(const QStringList &addresses)
{
    for (const QString &a : addresses) {
        if (!QHostAddress(a).isLoopback())
            return false;
    }
    return true;
}

} // namespace

QString GetLocalComputerName()
{
    char name[256] = {};
    // The last byte is held back and stays zero, so the name is terminated even if it is
    // truncated.
    if (gethostname(name, sizeof name - 1) != 0)
        return QString();
    return fitted(QString::fromUtf8(name));
}

QString GetLocalUserName()
{
    std::vector<char> buffer(4096);
    passwd entry{};
    passwd *found = nullptr;
    // A user without an entry gives a return of 0 with found null, hence both tests. The entry's
    // strings lie in buffer, so the name is copied before returning.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return QString();
    return fitted(QString::fromUtf8(found->pw_name));
}

QStringList GetLocalIPList()
{
    QStringList list = resolvedAddresses(QString::fromUtf8([] {
        char name[256] = {};
        gethostname(name, sizeof name - 1);
        return QByteArray(name);
    }()));
    if (allLoopback(list)) {
        const QStringList interfaces = interfaceAddresses();
        if (!interfaces.isEmpty())
            list = interfaces;
    }
    return list;
}

QString GetLocalIP()
{
    const QStringList list = GetLocalIPList();
    return list.isEmpty() ? QString() : list.constFirst();
}

bool IsInternetConnected()
{
    return win::InternetGetConnectedState();
}

// Here false can also mean that the query threw an exception.
bool IsInternetConnectedEx()
{
    try {
        return IsInternetConnected();
    } catch (...) {
        return false;
    }
}
