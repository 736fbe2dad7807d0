#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Platform/NetKit/LightweightDatabaseClient.h"
#include "Platform/NetKit/NetPeer.h"
#include "Platform/NetKit/SenderBudget.h"

// A master server on this machine, for tests and the loopback tool: a lightweight database with one table per
// game type. A host's update request adds its row (answered with 200 and the row's identifier) or changes a row
// it added; a query is answered with the table (78): the server's own four columns (row identifier, address,
// port, last update), the row's cells, and a text column with the host's identity. Rows come only from hosts
// connected to it, a few per host and per address, a few hundred per game type, each of a few KB, in at most about a
// thousand game types (a refused row is answered with a text, 202, saying why). A row lives while its host stays
// connected, the connection being what keeps it fresh (a host sends no update while its row is unchanged): it
// goes when its host disconnects or removes it, and the rows of hosts no longer connected expire within a second
// even when no disconnection was heard. A link gets one answer at a time, a second at most, and has one query at
// most waiting for it (see HandleQuery); the links' queries are answered in turn, and one Update does a bounded
// amount of work, so that no link's storm of requests keeps the others or the owner waiting. Runs on its owner's
// thread, one Update per frame.
class LocalMasterServer
{
public:
    static constexpr size_t kMaxRowsPerHost = 4;
    static constexpr size_t kMaxRowsPerTable = 256;
    // Links and rows of one IPv4 address (its hosts on every port together): well below the totals, so that one
    // address cannot fill the server.
    static constexpr int kMaxLinksPerAddress = 8;
    static constexpr size_t kMaxRowsPerAddress = 16;
    // Game types; when a new one would pass this, those left without rows (and without a password) go.
    static constexpr size_t kMaxTables = 1024;
    // Names and values of a row's cells together; 256 such rows make an answer well within a message's size.
    static constexpr size_t kMaxRowBytes = 2048;
    // Work of one Update: at most this many messages, and answers to queries until they pass this many bytes (a
    // few of the largest tables); what is left waits for the next Update.
    static constexpr int kMaxMessagesPerUpdate = 1024;
    static constexpr size_t kMaxAnswerBytesPerUpdate = 1u << 20;
    // A link gets one answer to a query in this many milliseconds at most.
    static constexpr uint64_t kAnswerIntervalMs = 1000;
    // Dropped queries are reported once per link in this many seconds, with the number not reported before.
    static constexpr double kReportSeconds = 10.0;

    bool Start(uint16_t port, const std::string& bindHost, int maxConnections = 64);
    void Stop();
    void Update();
    uint16_t GetPort() const { return m_Peer.GetListeningPort(); }
    // Where the server's reports go, a line each (none by default).
    void SetReport(std::function<void(const std::string&)> report) { m_Report = std::move(report); }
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
        // The answer to a query (78 and the table), made when one is asked for after the rows changed; empty until
        // then.
        std::vector<uint8_t> answer;
    };
    // A query to answer in its turn: each link has one at most, from when it arrives until its answer is sent.
    struct WaitingQuery
    {
        NetAddress link;
        std::string table;
    };

    void HandleUpdate(const NetPacket& packet, BitStream& request);
    // Why a new row of the host cannot be added to the table; empty when it can (room for a new table is made).
    std::string RefuseNewRow(const std::string& table, const NetAddress& host);
    void RemoveRowsOf(const NetAddress& host);
    // Drops the rows of hosts no longer connected.
    void ExpireRows();
    void HandleRemove(const NetPacket& packet, BitStream& request);
    // A query waits for its turn; one that arrives while a query of its link waits takes that one's place.
    void HandleQuery(const NetPacket& packet, BitStream& request);
    // Answers the waiting queries in turn, those of links to which nothing sent before is still on its way and whose
    // last answer is kAnswerIntervalMs old, until the answers pass kMaxAnswerBytesPerUpdate.
    void AnswerWaitingQueries();
    void ReportReplacedQuery(const NetAddress& link);
    bool IsPasswordAccepted(const std::string& table, const std::string& password, const NetAddress& from);
    void SendId(uint8_t id, const NetAddress& to);
    DatabaseTable BuildAnswer(const Table& table) const;
    // The answer to a query of the table, made again only after its rows changed.
    const std::vector<uint8_t>& GetAnswer(Table& table);

    NetPeer m_Peer;
    std::map<std::string, Table> m_Tables;
    std::deque<WaitingQuery> m_WaitingQueries;
    std::map<NetAddress, uint64_t> m_LastAnswerTimes; // the kit's clock, ms, by link
    uint32_t m_NextRowID = 1;
    uint64_t m_NextExpiry = 0; // the kit's clock, ms
    std::function<void(const std::string&)> m_Report;
    SenderBudget<NetAddress> m_DroppedQueryReports{1, kReportSeconds};
};
