#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "Platform/NetKit/NetPeer.h"

// A relay proxy on this machine, for tests and the loopback tool. A server registers with 136 and is answered
// with the proxy's version and relay port; a client introduces itself with 132 naming its server. From then
// on a client's messages reach its server wrapped as 135 with the client's address, and a server's messages
// wrapped as 134 for a client reach that client unwrapped (a client's state messages come marked 133, which is
// dropped). A client's password for its server is handed on with the client's introduction (131 after the
// proxy's version and the client's, in the form of WriteRelayPassword); the server checks it. Runs on its owner's
// thread, one Update per frame.
class LocalRelayProxy
{
public:
    static constexpr int32_t kProxyVersion = 1;

    bool Start(uint16_t port, const std::string& bindHost, int maxConnections = 32);
    void Stop();
    // Handles every waiting message.
    void Update();
    uint16_t GetPort() const { return m_Peer.GetListeningPort(); }
    bool IsServerRegistered(const NetAddress& server) const { return m_Servers.count(server) != 0; }

private:
    void RegisterServer(const NetAddress& server);
    void RegisterClient(const NetAddress& client, BitStream& request);
    void ForwardToClient(const NetAddress& server, const NetPacket& packet);
    void ForwardToServer(const NetAddress& client, const uint8_t* data, size_t length);
    bool Send(const uint8_t* data, size_t length, const NetAddress& address);

    NetPeer m_Peer;
    std::set<NetAddress> m_Servers;
    std::map<NetAddress, NetAddress> m_ServerOfClient;
};
