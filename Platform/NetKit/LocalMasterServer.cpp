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
    m_WaitingQueries.clear();
    m_LastAnswerTimes.clear();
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
    Table& changed = m_Tables[table];
    changed.rows.push_back(row);
    changed.answer.clear();
    return row.id;
}

size_t LocalMasterServer::GetRowCount(const std::string& table) const
{
    auto found = m_Tables.find(table);
    return found == m_Tables.end() ? 0 : found->second.rows.size();
}

void LocalMasterServer::Update()
{
    for (int handled = 0; handled < kMaxMessagesPerUpdate; ++handled)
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
            HandleQuery(*packet, request);
            break;
        case kNetIdDisconnection:
        case kNetIdConnectionLost:
            RemoveRowsOf(packet->systemAddress);
            std::erase_if(m_WaitingQueries,
                          [&](const WaitingQuery& query) { return query.link == packet->systemAddress; });
            m_LastAnswerTimes.erase(packet->systemAddress);
            break;
        default:
            break;
        }
    }
    AnswerWaitingQueries();
    if (GetNetTime() >= m_NextExpiry)
    {
        ExpireRows();
        m_NextExpiry = GetNetTime() + kExpiryIntervalMs;
    }
}

void LocalMasterServer::RemoveRowsOf(const NetAddress& host)
{
    for (auto& table : m_Tables)
        if (std::erase_if(table.second.rows, [&](const Row& row) { return row.owner == host; }) > 0)
            table.second.answer.clear();
}

void LocalMasterServer::ExpireRows()
{
    std::vector<NetAddress> connected = m_Peer.GetConnectedAddresses();
    auto isGone = [&](const Row& row) {
        return !row.owner.IsUnassigned() && std::find(connected.begin(), connected.end(), row.owner) == connected.end();
    };
    for (auto& table : m_Tables)
        if (std::erase_if(table.second.rows, isGone) > 0)
            table.second.answer.clear();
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
    m_Tables[table].answer.clear();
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
    if (found == m_Tables.end())
        return;
    auto isRemoved = [&](const Row& row) { return row.id == rowID && row.owner == packet.systemAddress; };
    if (std::erase_if(found->second.rows, isRemoved) > 0)
        found->second.answer.clear();
}

void LocalMasterServer::HandleQuery(const NetPacket& packet, BitStream& request)
{
    // A link that asks without end, and never takes its answers, costs one answer a second and otherwise next to
    // nothing: it has one query waiting at most, which a newer query of it replaces, so the lister gets the table it
    // asked for last. The waiting query waits while the link's last answer is on its way or younger than a second, and
    // is answered with the table as it is then, so a lister misses nothing.
    const NetAddress& link = packet.systemAddress;
    uint8_t protocol[3];
    std::string table, password;
    if (!request.ReadBytes(protocol, 3) || !request.ReadCompressedString(table) ||
        !request.ReadCompressedString(password))
        return;
    auto waiting = std::find_if(m_WaitingQueries.begin(), m_WaitingQueries.end(),
                                [&](const WaitingQuery& query) { return query.link == link; });
    if (waiting != m_WaitingQueries.end())
    {
        ReportReplacedQuery(link);
        m_WaitingQueries.erase(waiting);
    }
    if (m_Tables.find(table) == m_Tables.end())
        return SendId(kNetIdDatabaseUnknownTable, link);
    if (IsPasswordAccepted(table, password, link))
        m_WaitingQueries.push_back(WaitingQuery{link, std::move(table)});
}

void LocalMasterServer::AnswerWaitingQueries()
{
    size_t answerBytes = 0;
    uint64_t now = GetNetTime();
    for (size_t turns = m_WaitingQueries.size(); turns > 0 && answerBytes < kMaxAnswerBytesPerUpdate; --turns)
    {
        WaitingQuery query = std::move(m_WaitingQueries.front());
        m_WaitingQueries.pop_front();
        auto lastAnswer = m_LastAnswerTimes.find(query.link);
        if ((lastAnswer != m_LastAnswerTimes.end() && now - lastAnswer->second < kAnswerIntervalMs) ||
            m_Peer.GetWaitingBytes(query.link) > 0)
        {
            m_WaitingQueries.push_back(std::move(query));
            continue;
        }
        auto found = m_Tables.find(query.table);
        if (found == m_Tables.end())
        {
            SendId(kNetIdDatabaseUnknownTable, query.link);
            continue;
        }
        const std::vector<uint8_t>& answer = GetAnswer(found->second);
        m_Peer.Send(answer.data(), answer.size(), NetPriority::High, NetReliability::ReliableOrdered, 0, query.link,
                    false);
        answerBytes += answer.size();
        m_LastAnswerTimes[query.link] = now;
    }
}

void LocalMasterServer::ReportReplacedQuery(const NetAddress& link)
{
    int unreported = 0;
    if (!m_Report || !m_DroppedQueryReports.Spend(link, static_cast<double>(GetNetTime()) / 1000.0, &unreported))
        return;
    std::string text = "Dropped a host list query from " + link.ToString() +
                       " that waited for its answer: a newer query of it takes its place";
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

const std::vector<uint8_t>& LocalMasterServer::GetAnswer(Table& table)
{
    if (table.answer.empty())
    {
        BitStream answer;
        answer.Write(static_cast<uint8_t>(kNetIdDatabaseQueryReply));
        BuildAnswer(table).Write(answer);
        table.answer.assign(answer.GetData(), answer.GetData() + answer.GetNumberOfBytesUsed());
    }
    return table.answer;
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
