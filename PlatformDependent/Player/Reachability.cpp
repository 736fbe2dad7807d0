/*
 * Turns the platform's reachability flags into an InternetReachability value; reading the flags
 * fresh on each call. Example: 0x6, reachable but needing a connection off the carrier network,
 * gives kNotReachable, while 0x40006 gives the carrier answer.
 */
#include "PlatformDependent/Player/Reachability.h"

#include "Platform/Services/NetworkReachability.h"

int InternetReachabilityFromFlags(unsigned int flags)
{
    bool isReachable = (flags & NetworkReachability::kReachable) != 0;
    bool isWWAN = (flags & NetworkReachability::kIsWWAN) != 0;
    bool needsConnection = (flags & NetworkReachability::kConnectionRequired) != 0;
    if (!isReachable || (!isWWAN && needsConnection))
        return kNotReachable;
    return isWWAN ? kReachableViaCarrierDataNetwork : kReachableViaLocalAreaNetwork;
}

int GetInternetReachability()
{
    unsigned int flags = 0;
    if (!NetworkReachability::GetFlags(flags))
        return kNotReachable;
    return InternetReachabilityFromFlags(flags);
}
