/*
 * Turns the machine's interface list into reachability flags. Interfaces that are up, running, not
 * loopback and carry an IPv4 or IPv6 address are counted. Each counted one is mobile when its name
 * starts with "ww" and local otherwise.
 */
#include "Platform/Services/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <cstring>

bool NetworkReachability::GetFlags(unsigned int& flags)
{
    ifaddrs* interfaces = nullptr;
    // On failure, flags is left untouched.
    if (getifaddrs(&interfaces) != 0)
        return false;
    bool hasLocalNetwork = false;
    bool hasMobileNetwork = false;
    for (ifaddrs* entry = interfaces; entry; entry = entry->ifa_next)
    {
        bool isUp = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
        if (!isUp || (entry->ifa_flags & IFF_LOOPBACK) || !entry->ifa_addr)
            continue;
        if (entry->ifa_addr->sa_family != AF_INET && entry->ifa_addr->sa_family != AF_INET6)
            continue;
        if (strncmp(entry->ifa_name, "ww", 2) == 0)
            hasMobileNetwork = true;
        else
            hasLocalNetwork = true;
    }
    freeifaddrs(interfaces);
    flags = 0;
    if (hasLocalNetwork || hasMobileNetwork)
        flags |= kReachable;
    // kIsWWAN is set only when every counted interface is mobile. For example, ww0 with eth0 gives
    // kReachable alone.
    if (hasMobileNetwork && !hasLocalNetwork)
        flags |= kIsWWAN;
    return true;
}
