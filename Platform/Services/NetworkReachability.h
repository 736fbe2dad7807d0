#pragma once

// The platform's reachability flags for the zero address (any route to the internet), read from the machine's
// network state: "reachable" (0x2) when a network interface other than loopback is up with an address, and
// "through the carrier's data network" (0x40000) when such an interface is a mobile broadband one (a "ww" name)
// and no other is. The stand-in never reports "connection required" (0x4). False when the state cannot be read.
namespace NetworkReachability
{
enum Flags : unsigned int
{
    kReachable = 0x2,
    kConnectionRequired = 0x4,
    kIsWWAN = 0x40000,
};

bool GetFlags(unsigned int& flags);
} // namespace NetworkReachability
