#pragma once

// Whether the device reaches the internet, and how; computed afresh on every call. Main thread.
enum InternetReachability
{
    kNotReachable = 0,
    kReachableViaCarrierDataNetwork = 1,
    kReachableViaLocalAreaNetwork = 2,
};

// The answer for the platform's reachability flags (0x2 reachable, 0x4 connection required, 0x40000 through
// the carrier's data network).
int InternetReachabilityFromFlags(unsigned int flags);
// Not reachable when the flags cannot be read.
int GetInternetReachability();
