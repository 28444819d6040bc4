#pragma once
// This machine on the network: its name, the user's name, its IPv4 addresses, and whether it has
// a way to the Internet.
#include <QString>
#include <QStringList>

// The computer's host name; empty when it does not fit 125 characters.
QString GetLocalComputerName();

// The name of the user the process runs as; empty when the system has no name for the user or
// the name does not fit 125 characters.
QString GetLocalUserName();

// The IPv4 addresses the computer's name resolves to, dotted, in the order of the answer. Where
// the name resolves only to loopback addresses (as many systems set it up), the addresses of the
// network interfaces that are up take their place, when there are any.
QStringList GetLocalIPList();

// The first of GetLocalIPList, empty when there is none.
QString GetLocalIP();

// Whether the machine has a default route to a network; nothing is sent to find out.
bool IsInternetConnected();
// The same; false as well when the question fails.
bool IsInternetConnectedEx();
