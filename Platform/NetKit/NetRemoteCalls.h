#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "Platform/NetKit/NetTypes.h"

class BitStream;
class NetPeer;

// A remote call as its handler receives it.
struct NetRemoteCall
{
    const std::string* name;
    BitStream* arguments; // the caller's argument bits, read position at the first
    NetAddress sender;
    bool hasTimestamp;
    uint64_t timestamp; // in this peer's clock
    NetPeer* recipient;
    void* context; // as given at registration
};
typedef void (*NetRemoteCallHandler)(NetRemoteCall& call);

// The named remote procedures of one peer and the frame they travel in:
//   [134, destination address (relayed calls only)] [27, 64-bit time (when timestamped)] 11,
//   name (compressed string), 32-bit argument bit count, the argument bits.
// Main thread only.
class NetRemoteCalls
{
public:
    static constexpr size_t kMaxNameLength = 256;
    static constexpr uint8_t kRelayWrapperId = 134;

    // context reaches the handler with every call.
    void Register(const std::string& name, NetRemoteCallHandler handler, void* context = nullptr);
    void Unregister(const std::string& name);
    bool IsRegistered(const std::string& name) const { return m_Handlers.count(name) != 0; }

    static void WriteFrame(BitStream& frame, const std::string& name, const BitStream& arguments,
                           const uint64_t* timestamp, const NetAddress* relayDestination);
    // Parses a received frame (without relay wrapper) and runs its handler; an error text when the frame is
    // malformed or the name is not registered, empty on success.
    std::string Dispatch(NetPeer& recipient, const uint8_t* data, size_t length, const NetAddress& sender) const;

private:
    struct Registration
    {
        NetRemoteCallHandler handler;
        void* context;
    };
    std::map<std::string, Registration> m_Handlers;
};
