#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class BitStream;

// An IPv4 endpoint of the kit. The unassigned address names no system; the zero address is "not known yet".
struct NetAddress
{
    uint32_t binaryAddress = 0xFFFFFFFFu; // network byte order, as in a socket address
    uint16_t port = 0xFFFF;               // host byte order

    static NetAddress Unassigned() { return NetAddress(); }
    static NetAddress Zero() { return NetAddress{0, 0}; }
    // 127.0.0.1 with the port.
    static NetAddress Loopback(uint16_t port);

    bool IsUnassigned() const { return binaryAddress == 0xFFFFFFFFu && port == 0xFFFF; }
    bool operator==(const NetAddress& other) const = default;
    bool operator<(const NetAddress& other) const
    {
        return binaryAddress != other.binaryAddress ? binaryAddress < other.binaryAddress : port < other.port;
    }

    // "a.b.c.d:port", or without the port.
    std::string ToString(bool withPort = true) const;
    // Dotted IPv4 text, with an optional ":port" (the port stays as it was without one). False for anything else.
    bool SetFromString(const std::string& text);

    // The kit's wire form (48 bits): the address with every bit inverted, in network byte order, then the port
    // big-endian.
    void Write(BitStream& stream) const;
    bool Read(BitStream& stream);
    static constexpr size_t kWireBytes = 6;
};

// The 64-bit identity of a started peer, random per start.
struct NetGuid
{
    uint64_t value = ~0ull;
    bool operator==(const NetGuid& other) const = default;
    std::string ToString() const { return std::to_string(value); }
};

// Message ids of the kit: the first byte of a packet. Ids from 127 up belong to the engine.
enum NetMessageId : uint8_t
{
    kNetIdInternalPing = 1,
    kNetIdRemoteCall = 11,
    kNetIdConnectionAccepted = 14,
    kNetIdConnectionAttemptFailed = 15,
    kNetIdNewIncomingConnection = 17,
    kNetIdNoFreeIncomingConnections = 18,
    kNetIdDisconnection = 19,
    kNetIdConnectionLost = 20,
    kNetIdPublicKeyMismatch = 21,
    kNetIdConnectionBanned = 22,
    kNetIdInvalidPassword = 23,
    kNetIdModifiedPacket = 26,
    kNetIdTimestamp = 27,
    kNetIdPong = 28,
    kNetIdNatTargetNotConnected = 69,
    kNetIdNatTargetConnectionLost = 71,
    kNetIdNatPunchthroughFailed = 73,
    kNetIdNatPunchthroughSucceeded = 74,
    kNetIdDatabaseQueryReply = 78,
    kNetIdDatabaseUnknownTable = 79,
    kNetIdDatabaseIncorrectPassword = 80,
};

// Ids of what the kit itself tells its owner (connection events, refusals, pongs, NAT punch-through results):
// no message that a system sends carries one, so the kit drops data that starts with one (or with a timestamp
// and then one).
bool IsKitNotificationId(uint8_t id);

enum class NetPriority : int
{
    System = 0,
    High = 1,
    Medium = 2,
    Low = 3,
};

enum class NetReliability : int
{
    Unreliable = 0,
    UnreliableSequenced = 1,
    Reliable = 2,
    ReliableOrdered = 3,
    ReliableSequenced = 4,
};

// One received message: its bytes (the first is its id) and where it came from.
struct NetPacket
{
    std::vector<uint8_t> data;
    NetAddress systemAddress;
    NetGuid guid;
    // Arrived as a datagram outside any connection: anyone can send one, and its sender address may be forged.
    bool isUnconnected = false;
    // Made by the kit or one of its plug-ins (see IsKitNotificationId), not sent by any system.
    bool isNotification = false;

    size_t Length() const { return data.size(); }
    uint8_t Id() const { return data.empty() ? 0 : data[0]; }
    // The id after a timestamp (27 and 8 bytes of time) when the message starts with one; 0 when none follows.
    uint8_t MessageId() const;
};

// The longest password a connection or the relay carries; longer ones are cut when sent and refused when read.
constexpr size_t kNetMaxPasswordLength = 1024;
// A password in relay messages: a flag telling whether one is given, then its int32 length and its bytes.
void WriteRelayPassword(BitStream& stream, const std::string& password);
// False when the stream ends early or the length is out of range (password is then empty).
bool ReadRelayPassword(BitStream& stream, std::string& password);

// Looks a host name or dotted address up (IPv4); false when it does not resolve.
bool ResolveNetAddress(const std::string& host, uint16_t port, NetAddress& address);

// The kit's millisecond clock (monotonic); timestamps in messages are in this clock.
uint64_t GetNetTime();
