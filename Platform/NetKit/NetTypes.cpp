/*
 * Implements the kit's shared value types: IPv4 addresses with their text and wire forms, packet
 * id helpers, the relay password field, host lookup and the millisecond clock. NetAddress keeps
 * its address in network byte order, so conversions to and from socket structures copy it
 * unchanged, and of the code here only the wire form inverts it.
 */
#include "Platform/NetKit/NetTypes.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <ctime>
#include <netdb.h>

#include "Platform/NetKit/BitStream.h"

NetAddress NetAddress::Loopback(uint16_t port)
{
    return NetAddress{htonl(INADDR_LOOPBACK), port};
}

bool IsKitNotificationId(uint8_t id)
{
    switch (id)
    {
    case kNetIdConnectionAccepted:
    case kNetIdConnectionAttemptFailed:
    case kNetIdNewIncomingConnection:
    case kNetIdNoFreeIncomingConnections:
    case kNetIdDisconnection:
    case kNetIdConnectionLost:
    case kNetIdPublicKeyMismatch:
    case kNetIdConnectionBanned:
    case kNetIdInvalidPassword:
    case kNetIdModifiedPacket:
    case kNetIdPong:
    case kNetIdNatTargetNotConnected:
    case kNetIdNatTargetConnectionLost:
    case kNetIdNatPunchthroughFailed:
    case kNetIdNatPunchthroughSucceeded:
        return true;
    default:
        return false;
    }
}

uint8_t NetPacket::MessageId() const
{
    // One id byte plus 8 bytes of time: a stamped message of 10 bytes has its id at index 9, and
    // one of 9 bytes or fewer gives 0.
    constexpr size_t kStampedIdOffset = 9;
    if (Id() != kNetIdTimestamp)
        return Id();
    return data.size() > kStampedIdOffset ? data[kStampedIdOffset] : 0;
}

std::string NetAddress::ToString(bool withPort) const
{
    char text[INET_ADDRSTRLEN] = {};
    in_addr address{};
    address.s_addr = binaryAddress;
    inet_ntop(AF_INET, &address, text, sizeof(text));
    return withPort ? std::string(text) + ":" + std::to_string(port) : std::string(text);
}

bool NetAddress::SetFromString(const std::string& text)
{
    std::string host = text;
    long newPort = port;
    size_t colon = text.find(':');
    if (colon != std::string::npos)
    {
        host = text.substr(0, colon);
        const char* digits = text.c_str() + colon + 1;
        char* end = nullptr;
        newPort = strtol(digits, &end, 10);
        if (end == digits || *end != '\0' || newPort < 0 || newPort > 65535)
            return false;
    }
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) != 1)
        return false;
    // The members change only after both parts have parsed, so a failed call leaves the address as
    // it was.
    binaryAddress = address.s_addr;
    port = static_cast<uint16_t>(newPort);
    return true;
}

void NetAddress::Write(BitStream& stream) const
{
    uint32_t inverted = ~binaryAddress;
    stream.WriteBytes(&inverted, 4); // already in network byte order in memory
    stream.Write(port);
}

bool NetAddress::Read(BitStream& stream)
{
    // All 48 bits are checked up front, so a short stream fails before anything is read or
    // assigned.
    if (stream.GetNumberOfUnreadBits() < kWireBytes * 8)
        return false;
    uint32_t inverted;
    stream.ReadBytes(&inverted, 4);
    stream.Read(port);
    binaryAddress = ~inverted;
    return true;
}

void WriteRelayPassword(BitStream& stream, const std::string& password)
{
    std::string sent = password.substr(0, kNetMaxPasswordLength);
    // An empty password is sent as the flag alone, and a longer one is cut to
    // kNetMaxPasswordLength first.
    stream.Write(!sent.empty());
    if (sent.empty())
        return;
    stream.Write(static_cast<int32_t>(sent.size()));
    stream.WriteBytes(sent.data(), sent.size());
}

bool ReadRelayPassword(BitStream& stream, std::string& password)
{
    password.clear();
    bool hasPassword = false;
    int32_t length = 0;
    if (!stream.Read(hasPassword))
        return false;
    if (!hasPassword)
        return true;
    // The length must be in 1..kNetMaxPasswordLength, the range the writer can produce, before any
    // memory is sized from it.
    if (!stream.Read(length) || length < 1 || static_cast<size_t>(length) > kNetMaxPasswordLength)
        return false;
    password.resize(static_cast<size_t>(length));
    if (stream.ReadBytes(password.data(), password.size()))
        return true;
    password.clear();
    return false;
}

bool ResolveNetAddress(const std::string& host, uint16_t port, NetAddress& address)
{
    if (host.empty())
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* results = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &results) != 0 || !results)
        return false;
    // Only the first IPv4 result is used, and address is left untouched on every failure path.
    address.binaryAddress = reinterpret_cast<sockaddr_in*>(results->ai_addr)->sin_addr.s_addr;
    address.port = port;
    freeaddrinfo(results);
    return true;
}

uint64_t GetNetTime()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Milliseconds from the monotonic clock: 5 s and 250000000 ns give 5250.
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}
