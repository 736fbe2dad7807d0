#include "Platform/NetKit/LocalMasterServer.h"

#include <algorithm>

#include "Platform/NetKit/BitStream.h"

namespace
{
enum MasterServerMessage : uint8_t
{
    kRowIdentifier = 200,
    kRedirect = 201,
    kText = 202,
};
constexpr size_t kOwnColumns = 4;
constexpr size_t kMaxCells = 32;
constexpr uint64_t kExpiryIntervalMs = 1000;

size_t RowBytes(const LightweightDatabaseClient::Cells& cells)
{
    size_t bytes = 0;
    for (const auto& [name, cell] : cells)
        bytes += name.size() + cell.text.size() + cell.binary.size() + sizeof(cell.number);
    return bytes;
}
} // namespace

bool LocalMasterServer::Start(uint16_t port, const std::string& bindHost, int maxConnections)
{
    if (!m_Peer.Startup(maxConnections, 5, port, bindHost))
        return false;
    m_Peer.SetMaximumIncomingConnections(maxConnections);
    m_Peer.SetMaximumIncomingConnectionsPerAddress(kMaxLinksPerAddress);
    return true;
}

void LocalMasterServer::Stop()
{
    m_Peer.Shutdown(100);
    m_Tables.clear();
}

void LocalMasterServer::SetTablePassword(const std::string& table, const std::string& password)
{
    m_Tables[table].password = password;
}

uint32_t LocalMasterServer::AddRow(const std::string& table, const LightweightDatabaseClient::Cells& cells)
{
    Row row;
    row.id = m_NextRowID++;
    row.cells = cells;
    row.updated = static_cast<double>(GetNetTime()) / 1000.0;
    m_Tables[table].rows.push_back(row);
    return row.id;
}

size_t LocalMasterServer::GetRowCount(const std::string& table) const
{
    auto found = m_Tables.find(table);
    return found == m_Tables.end() ? 0 : found->second.rows.size();
}

void LocalMasterServer::Update()
{
    size_t answerBytes = 0;
    for (int handled = 0; handled < kMaxMessagesPerUpdate && answerBytes < kMaxAnswerBytesPerUpdate; ++handled)
    {
        std::unique_ptr<NetPacket> packet = m_Peer.Receive();
        if (!packet)
            break;
        BitStream request(packet->data.data(), packet->Length());
        request.IgnoreBits(8);
        switch (packet->Id())
        {
        case LightweightDatabaseClient::kUpdateRowId:
            HandleUpdate(*packet, request);
            break;
        case LightweightDatabaseClient::kRemoveRowId:
            HandleRemove(*packet, request);
            break;
        case LightweightDatabaseClient::kQueryId:
            answerBytes += HandleQuery(*packet, request);
            break;
        case kNetIdDisconnection:
        case kNetIdConnectionLost:
            RemoveRowsOf(packet->systemAddress);
            break;
        default:
            break;
        }
    }
    if (GetNetTime() >= m_NextExpiry)
    {
        ExpireRows();
        m_NextExpiry = GetNetTime() + kExpiryIntervalMs;
    }
}

void LocalMasterServer::RemoveRowsOf(const NetAddress& host)
{
    for (auto& table : m_Tables)
        std::erase_if(table.second.rows, [&](const Row& row) { return row.owner == host; });
}

void LocalMasterServer::ExpireRows()
{
    std::vector<NetAddress> connected = m_Peer.GetConnectedAddresses();
    auto isGone = [&](const Row& row) {
        return !row.owner.IsUnassigned() && std::find(connected.begin(), connected.end(), row.owner) == connected.end();
    };
    for (auto& table : m_Tables)
        std::erase_if(table.second.rows, isGone);
}

std::string LocalMasterServer::RefuseNewRow(const std::string& table, const NetAddress& host)
{
    size_t ofHost = 0, ofAddress = 0;
    for (const auto& entry : m_Tables)
        for (const Row& row : entry.second.rows)
        {
            ofHost += row.owner == host;
            ofAddress += row.owner.binaryAddress == host.binaryAddress;
        }
    if (ofHost >= kMaxRowsPerHost)
        return "this host has " + std::to_string(ofHost) + " rows already, the most a host may have";
    if (ofAddress >= kMaxRowsPerAddress)
        return "the hosts of this address have " + std::to_string(ofAddress) +
               " rows already, the most an address may have";
    auto found = m_Tables.find(table);
    if (found != m_Tables.end() && found->second.rows.size() >= kMaxRowsPerTable)
        return "the game type has " + std::to_string(kMaxRowsPerTable) + " hosts already, the most it may have";
    if (found == m_Tables.end() && m_Tables.size() >= kMaxTables)
        std::erase_if(m_Tables,
                      [](const auto& entry) { return entry.second.rows.empty() && entry.second.password.empty(); });
    if (found == m_Tables.end() && m_Tables.size() >= kMaxTables)
        return "there are " + std::to_string(kMaxTables) + " game types already, the most there may be";
    return std::string();
}

void LocalMasterServer::SendId(uint8_t id, const NetAddress& to)
{
    m_Peer.Send(&id, 1, NetPriority::High, NetReliability::ReliableOrdered, 0, to, false);
}

bool LocalMasterServer::IsPasswordAccepted(const std::string& table, const std::string& password,
                                           const NetAddress& from)
{
    auto found = m_Tables.find(table);
    if (found == m_Tables.end() || found->second.password.empty() || found->second.password == password)
        return true;
    SendId(kNetIdDatabaseIncorrectPassword, from);
    return false;
}

void LocalMasterServer::HandleUpdate(const NetPacket& packet, BitStream& request)
{
    uint8_t protocol[3], mode = 0;
    std::string table, password;
    bool hasRowID = false;
    uint32_t rowID = 0;
    uint16_t count = 0;
    if (!request.ReadBytes(protocol, 3) || !request.ReadCompressedString(table) ||
        !request.ReadCompressedString(password) || !request.Read(mode) || !request.Read(hasRowID) ||
        (hasRowID && !request.Read(rowID)) || !request.Read(count) || count > kMaxCells)
        return;
    LightweightDatabaseClient::Cells cells(count);
    for (auto& cell : cells)
    {
        uint8_t type = 0;
        if (!request.ReadCompressedString(cell.first) || !request.Read(type) ||
            type > static_cast<uint8_t>(DatabaseCellType::Binary) ||
            !cell.second.Read(request, static_cast<DatabaseCellType>(type)))
            return;
    }
    if (table.empty() || !IsPasswordAccepted(table, password, packet.systemAddress))
        return;
    if (RowBytes(cells) > kMaxRowBytes)
        return SendText(packet.systemAddress, "Host row refused: its cells take " + std::to_string(RowBytes(cells)) +
                                                  " bytes, more than the " + std::to_string(kMaxRowBytes) + " allowed");
    Row* row = nullptr;
    if (auto found = m_Tables.find(table); found != m_Tables.end())
        for (Row& candidate : found->second.rows)
            if (hasRowID && candidate.id == rowID && candidate.owner == packet.systemAddress)
                row = &candidate;
    if (!row)
    {
        std::string refusal = RefuseNewRow(table, packet.systemAddress);
        if (!refusal.empty())
            return SendText(packet.systemAddress, "Host row refused: " + refusal);
        std::vector<Row>& rows = m_Tables[table].rows;
        rows.emplace_back();
        row = &rows.back();
        row->id = m_NextRowID++;
        row->owner = packet.systemAddress;
        row->guid = packet.guid;
    }
    row->cells = cells;
    row->updated = static_cast<double>(GetNetTime()) / 1000.0;
    BitStream answer;
    answer.Write(static_cast<uint8_t>(kRowIdentifier));
    answer.Write(row->id);
    m_Peer.Send(answer, NetPriority::High, NetReliability::ReliableOrdered, 0, packet.systemAddress, false);
}

void LocalMasterServer::HandleRemove(const NetPacket& packet, BitStream& request)
{
    std::string table, password;
    uint32_t rowID = 0;
    if (!request.ReadCompressedString(table) || !request.ReadCompressedString(password) || !request.Read(rowID) ||
        !IsPasswordAccepted(table, password, packet.systemAddress))
        return;
    auto found = m_Tables.find(table);
    if (found != m_Tables.end())
        std::erase_if(found->second.rows,
                      [&](const Row& row) { return row.id == rowID && row.owner == packet.systemAddress; });
}

size_t LocalMasterServer::HandleQuery(const NetPacket& packet, BitStream& request)
{
    // A query that arrives while what was sent to its link before is still on its way is dropped: a link that asks
    // without end, and never takes its answers, costs one answer per round trip. A lister that wants a newer list
    // asks again.
    if (m_Peer.GetWaitingBytes(packet.systemAddress) > 0)
    {
        ReportDroppedQuery(packet.systemAddress);
        return 0;
    }
    uint8_t protocol[3];
    std::string table, password;
    if (!request.ReadBytes(protocol, 3) || !request.ReadCompressedString(table) ||
        !request.ReadCompressedString(password))
        return 0;
    auto found = m_Tables.find(table);
    if (found == m_Tables.end())
    {
        SendId(kNetIdDatabaseUnknownTable, packet.systemAddress);
        return 0;
    }
    if (!IsPasswordAccepted(table, password, packet.systemAddress))
        return 0;
    BitStream answer;
    answer.Write(static_cast<uint8_t>(kNetIdDatabaseQueryReply));
    BuildAnswer(found->second).Write(answer);
    m_Peer.Send(answer, NetPriority::High, NetReliability::ReliableOrdered, 0, packet.systemAddress, false);
    return answer.GetNumberOfBytesUsed();
}

void LocalMasterServer::ReportDroppedQuery(const NetAddress& link)
{
    int unreported = 0;
    if (!m_Report || !m_DroppedQueryReports.Spend(link, static_cast<double>(GetNetTime()) / 1000.0, &unreported))
        return;
    std::string text =
        "Dropped a host list query from " + link.ToString() + ": what was sent to it before is still on its way";
    if (unreported > 0)
        text += " (" + std::to_string(unreported) + " more of them from this link were not reported)";
    m_Report(text);
}

DatabaseTable LocalMasterServer::BuildAnswer(const Table& table) const
{
    DatabaseTable answer;
    answer.columns = {{"__rowID", DatabaseCellType::Numeric},
                      {"__address", DatabaseCellType::Text},
                      {"__port", DatabaseCellType::Numeric},
                      {"__updated", DatabaseCellType::Numeric}};
    if (!table.rows.empty())
        for (const auto& cell : table.rows.front().cells)
            answer.columns.push_back({cell.first, cell.second.type});
    answer.columns.push_back({"__guid", DatabaseCellType::Text});
    for (const Row& row : table.rows)
    {
        DatabaseRow out;
        out.rowID = row.id;
        out.cells = {DatabaseCell::Numeric(row.id), DatabaseCell::Text(row.owner.ToString(false)),
                     DatabaseCell::Numeric(row.owner.port), DatabaseCell::Numeric(row.updated)};
        for (size_t column = kOwnColumns; column + 1 < answer.columns.size(); ++column)
        {
            DatabaseCell cell;
            for (const auto& candidate : row.cells)
                if (candidate.first == answer.columns[column].name)
                    cell = candidate.second;
            out.cells.push_back(cell);
        }
        out.cells.push_back(DatabaseCell::Text(row.guid.ToString()));
        answer.rows.push_back(out);
    }
    return answer;
}

void LocalMasterServer::SendText(const NetAddress& to, const std::string& text)
{
    BitStream message;
    message.Write(static_cast<uint8_t>(kText));
    message.Write(static_cast<int32_t>(text.size()));
    message.WriteBytes(text.data(), text.size());
    m_Peer.Send(message, NetPriority::High, NetReliability::ReliableOrdered, 0, to, false);
}

void LocalMasterServer::SendRedirect(const NetAddress& to, const NetAddress& masterServer,
                                     const NetAddress& facilitator)
{
    BitStream message;
    message.Write(static_cast<uint8_t>(kRedirect));
    masterServer.Write(message);
    facilitator.Write(message);
    m_Peer.Send(message, NetPriority::High, NetReliability::ReliableOrdered, 0, to, false);
}
