#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Platform/NetKit/LightweightDatabaseClient.h"
#include "Platform/NetKit/NetPeer.h"

// A master server on this machine, for tests and the loopback tool: a lightweight database with one table per
// game type. A host's update request adds its row (answered with 200 and the row's identifier) or changes a row
// it added; a query is answered with the table (78): the server's own four columns (row identifier, address,
// port, last update), the row's cells, and a text column with the host's identity. A row goes when its host
// disconnects or removes it. Runs on its owner's thread, one Update per frame.
class LocalMasterServer
{
public:
    bool Start(uint16_t port, const std::string& bindHost, int maxConnections = 64);
    void Stop();
    void Update();
    uint16_t GetPort() const { return m_Peer.GetListeningPort(); }
    NetPeer& GetPeer() { return m_Peer; }

    // A table that answers 80 to requests without this password.
    void SetTablePassword(const std::string& table, const std::string& password);
    // A row owned by no connected host (tests and the demo list it).
    uint32_t AddRow(const std::string& table, const LightweightDatabaseClient::Cells& cells);
    size_t GetRowCount(const std::string& table) const;
    // 202: a text for the connected system.
    void SendText(const NetAddress& to, const std::string& text);
    // 201: tells a connected system to use another master server and facilitator.
    void SendRedirect(const NetAddress& to, const NetAddress& masterServer, const NetAddress& facilitator);

private:
    struct Row
    {
        uint32_t id = 0;
        NetAddress owner = NetAddress::Unassigned();
        NetGuid guid;
        double updated = 0;
        LightweightDatabaseClient::Cells cells;
    };
    struct Table
    {
        std::string password;
        std::vector<Row> rows;
    };

    void HandleUpdate(const NetPacket& packet, BitStream& request);
    void HandleRemove(const NetPacket& packet, BitStream& request);
    void HandleQuery(const NetPacket& packet, BitStream& request);
    bool IsPasswordAccepted(const std::string& table, const std::string& password, const NetAddress& from);
    void SendId(uint8_t id, const NetAddress& to);
    DatabaseTable BuildAnswer(const Table& table) const;

    NetPeer m_Peer;
    std::map<std::string, Table> m_Tables;
    uint32_t m_NextRowID = 1;
};
