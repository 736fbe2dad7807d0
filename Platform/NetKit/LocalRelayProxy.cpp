/*
 * Forwards messages between clients and servers that both connect to this proxy's peer. Update
 * empties the peer's queue each frame and routes each message by its id. Registrations fill
 * m_Servers and m_ServerOfClient. A registered client's messages go to its server wrapped with the
 * client's address, and a server's wrapped messages go unwrapped to the client they name. Start
 * must run before Update, and Stop empties both maps so a restart begins with no registrations.
 */
#include "Platform/NetKit/LocalRelayProxy.h"

#include <cstring>

#include "Platform/NetKit/BitStream.h"

namespace
{
enum RelayMessage : uint8_t
{
    kClientInit = 131,
    kProxiedClientInit = 132,
    kStateMarker = 133,
    kRelayWrapper = 134,
    kRelayedMessage = 135,
    kProxyRelay = 136,
};
constexpr int kThreadSleepMs = 5;
} // namespace

bool LocalRelayProxy::Start(uint16_t port, const std::string& bindHost, int maxConnections)
{
    if (!m_Peer.Startup(maxConnections, kThreadSleepMs, port, bindHost))
        return false;
    // Startup leaves the peer accepting no incoming connections; without this call every hello
    // would be refused as full.
    m_Peer.SetMaximumIncomingConnections(maxConnections);
    return true;
}

void LocalRelayProxy::Stop()
{
    // Waits up to 100 ms for the disconnections to go out before the peer's state is dropped.
    m_Peer.Shutdown(100);
    m_Servers.clear();
    m_ServerOfClient.clear();
}

bool LocalRelayProxy::Send(const uint8_t* data, size_t length, const NetAddress& address)
{
    return m_Peer.Send(data, length, NetPriority::High, NetReliability::ReliableOrdered, 0, address, false);
}

void LocalRelayProxy::Update()
{
    while (std::unique_ptr<NetPacket> packet = m_Peer.Receive())
    {
        const NetAddress& sender = packet->systemAddress;
        BitStream message(packet->data.data(), packet->Length());
        // Skips the id byte so RegisterClient reads the request's fields from their start.
        message.IgnoreBits(8);
        // Both lookups run before any branch, so the disconnection case still sees the mapping it
        // then erases.
        bool isServer = m_Servers.count(sender) != 0;
        auto client = m_ServerOfClient.find(sender);
        uint8_t id = packet->Id();
        // A kRelayWrapper from a system that is not a registered server falls through to the
        // client cases, so a registered client's one is forwarded whole; other ids from
        // unregistered systems are dropped.
        if (id == kProxyRelay)
            RegisterServer(sender);
        else if (id == kProxiedClientInit)
            RegisterClient(sender, message);
        else if (id == kRelayWrapper && isServer)
            ForwardToClient(sender, *packet);
        else if (id == kNetIdDisconnection || id == kNetIdConnectionLost)
        {
            if (client != m_ServerOfClient.end())
            {
                // The server hears the client's end as a one-byte disconnection wrapped like any
                // relayed message; ForwardToServer needs the mapping, so it runs before the erase.
                uint8_t left = kNetIdDisconnection;
                ForwardToServer(sender, &left, 1);
                m_ServerOfClient.erase(client);
            }
            // Also clears the sender's registration as a server; for a sender that is neither,
            // nothing changes.
            m_Servers.erase(sender);
        }
        else if (client != m_ServerOfClient.end() && id == kStateMarker)
            ForwardToServer(sender, packet->data.data() + 1, packet->Length() - 1);
        else if (client != m_ServerOfClient.end())
            ForwardToServer(sender, packet->data.data(), packet->Length());
    }
}

void LocalRelayProxy::RegisterServer(const NetAddress& server)
{
    // A server registering again keeps one entry and is answered again.
    m_Servers.insert(server);
    BitStream answer;
    answer.Write(static_cast<uint8_t>(kProxyRelay));
    answer.Write(kProxyVersion);
    answer.Write(GetPort());
    Send(answer.GetData(), answer.GetNumberOfBytesUsed(), server);
}

void LocalRelayProxy::RegisterClient(const NetAddress& client, BitStream& request)
{
    // If any field fails to read or the named server is not registered, the client's connection is
    // closed with notice and nothing is recorded.
    int32_t version = 0;
    NetAddress server;
    std::string password;
    if (!request.Read(version) || !server.Read(request) || !ReadRelayPassword(request, password) ||
        !m_Servers.count(server))
    {
        m_Peer.CloseConnection(client, true);
        return;
    }
    // A client registering again is moved to the newly named server.
    m_ServerOfClient[client] = server;
    BitStream init;
    init.Write(static_cast<uint8_t>(kClientInit));
    init.Write(kProxyVersion);
    init.Write(version);
    WriteRelayPassword(init, password);
    // The introduction is wrapped the same way as the client's later messages, so the server sees
    // it as coming from the client's address.
    ForwardToServer(client, init.GetData(), init.GetNumberOfBytesUsed());
}

void LocalRelayProxy::ForwardToServer(const NetAddress& client, const uint8_t* data, size_t length)
{
    auto entry = m_ServerOfClient.find(client);
    if (entry == m_ServerOfClient.end())
        return;
    BitStream wrapped;
    wrapped.Write(static_cast<uint8_t>(kRelayedMessage));
    client.Write(wrapped);
    // Layout: kRelayedMessage, the client's address in the kit's form, then the bytes as given.
    wrapped.WriteBytes(data, length);
    Send(wrapped.GetData(), wrapped.GetNumberOfBytesUsed(), entry->second);
}

void LocalRelayProxy::ForwardToClient(const NetAddress& server, const NetPacket& packet)
{
    // A wrapper is forwarded only if at least one byte follows the id and the address.
    if (packet.Length() <= 1 + NetAddress::kWireBytes)
        return;
    // Remote calls name the client in the kit's address form; state messages give its address bytes as they are.
    BitStream wrapper(packet.data.data() + 1, NetAddress::kWireBytes);
    NetAddress client;
    client.Read(wrapper);
    auto entry = m_ServerOfClient.find(client);
    if (entry == m_ServerOfClient.end())
    {
        // Second reading: the four address bytes are copied as they stand from byte 1, and the
        // port is read from bytes 5 and 6.
        BitStream plain(packet.data.data() + 5, 2);
        memcpy(&client.binaryAddress, packet.data.data() + 1, 4);
        plain.Read(client.port);
        entry = m_ServerOfClient.find(client);
    }
    // A server reaches only the clients registered to it; a client mapped to another server gets
    // nothing.
    if (entry == m_ServerOfClient.end() || !(entry->second == server))
        return;
    size_t offset = 1 + NetAddress::kWireBytes;
    Send(packet.data.data() + offset, packet.Length() - offset, client);
}
