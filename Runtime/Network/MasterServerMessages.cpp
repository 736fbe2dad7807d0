// Decodes what arrives from the master server on either peer and turns it into state changes and
// script events. HandleMasterServerMessage first drops anything whose sender is not the current
// master server address, then dispatches on the message id. Connection events resume or cancel the
// actions left pending by registration and queries, query replies rebuild m_HostList, and ids 200
// to 202 carry the row identifier, a redirect and a text. Redirects change m_MasterServerAddress,
// so later packets from the old server are refused.
#define OXBEL_LOG_FILE "Runtime/Network/MasterServerInterface"
#include <cstring>

#include "Platform/NetKit/BitStream.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkManager.h"

// What the master server answers: connection events, host lists, the row identifier, redirects and texts.

namespace
{
// Column indexes of a row the master server returns: the host's eight cells start at column 4, in
// the order BuildHostRow writes them, and the identity text follows at column 12.
enum HostColumn
{
    kColumnNAT = 4,
    kColumnGameName,
    kColumnConnectedPlayers,
    kColumnPlayerLimit,
    kColumnPasswordProtected,
    kColumnAddresses,
    kColumnPort,
    kColumnComment,
    kColumnIdentity,
};
enum MasterServerMessage : uint8_t
{
    kRowIdentifier = 200,
    kRedirect = 201,
    kText = 202,
};

// Returns null for a column past the row's end, an absent cell or a cell of another type, so
// callers need only one check.
const DatabaseCell* Cell(const DatabaseRow& row, int column, DatabaseCellType type)
{
    if (static_cast<size_t>(column) >= row.cells.size())
        return nullptr;
    const DatabaseCell& cell = row.cells[static_cast<size_t>(column)];
    return cell.isPresent && cell.type == type ? &cell : nullptr;
}

void SendToScripts(const MessageIdentifier& message, int value)
{
    NetworkManager::SendToAllActive(message, value);
}

// The address cell: 16-byte text slots, up to the first empty one. False for a slot without its terminator.
bool ReadAddressSlots(const std::vector<uint8_t>& cell, std::vector<std::string>& addresses)
{
    for (size_t offset = 0; offset + kAddressSlotBytes <= cell.size(); offset += kAddressSlotBytes)
    {
        const char* slot = reinterpret_cast<const char*>(cell.data() + offset);
        size_t length = strnlen(slot, kAddressSlotBytes);
        // Sixteen non-zero bytes leave no terminator within the slot, so the whole cell is
        // refused.
        if (length == kAddressSlotBytes)
            return false;
        // An empty slot ends the list, even if later slots hold text.
        if (length == 0)
            break;
        addresses.emplace_back(slot, length);
    }
    return true;
}
} // namespace

// Checks the sender against the current address, so after a redirect the old server's messages are
// refused as well.
bool MasterServerInterface::IsFromMasterServer(const NetPacket& packet)
{
    if (IsMasterServer(packet.systemAddress))
        return true;
    // Another system may send the same ids.
    NETWORK_SENDER_ERROR(m_RefusalReports,
                         Format("Refused a master server %s from %s: it is not the master server",
                                packet.Id() == kRedirect ? "redirect" : "message",
                                packet.systemAddress.ToString().c_str()),
                         packet.MessageId(), packet.systemAddress);
    return false;
}

void MasterServerInterface::HandleMasterServerMessage(const NetPacket& packet)
{
    if (!IsFromMasterServer(packet))
        return;
    std::string sender = packet.systemAddress.ToString();
    switch (packet.Id())
    {
    case kNetIdConnectionAccepted:
        NETWORK_LOG(GetDebugLevel(), kNetworkDebugInfo, "Connected to master server at %s", sender.c_str());
        // The flag is cleared before RegisterHost runs, because RegisterHost returns at once while
        // it is set. The copies keep the arguments separate from the members RegisterHost assigns.
        if (m_ConnectingForRegistration)
        {
            m_ConnectingForRegistration = false;
            RegisterHost(std::string(m_GameType), std::string(m_GameName), std::string(m_Comment));
        }
        // Cleared first for the same reason: QueryHostList returns at once while a query is
        // pending.
        if (m_QueryPending)
        {
            m_QueryPending = false;
            QueryHostList(std::string(m_GameType));
        }
        // SendHostUpdate likewise does nothing while an update is pending, so the flag goes first.
        if (m_UpdatePending)
        {
            m_UpdatePending = false;
            SendHostUpdate();
        }
        break;
    // A failed attempt, a disconnect, a lost connection or a full server cancels a pending query
    // so that a later QueryHostList can start again; a ban leaves the flags as they are.
    case kNetIdConnectionAttemptFailed:
        NETWORK_ERROR("Failed to connect to master server at %s", sender.c_str());
        // Scripts receive the kit's message id itself as the event value.
        SendToScripts(kOnFailedToConnectToMasterServer, kNetIdConnectionAttemptFailed);
        m_QueryPending = false;
        break;
    case kNetIdDisconnection:
        NETWORK_LOG(GetDebugLevel(), kNetworkDebugInfo, "Disconnected from master server");
        SendToScripts(kOnDisconnectedFromMasterServer, kNetIdDisconnection);
        m_QueryPending = false;
        break;
    case kNetIdConnectionLost:
        NETWORK_ERROR("Connection with master server lost");
        SendToScripts(kOnDisconnectedFromMasterServer, kNetIdConnectionLost);
        m_QueryPending = false;
        break;
    case kNetIdConnectionBanned:
        NETWORK_ERROR("Temporarily banned from the master server");
        SendToScripts(kOnFailedToConnectToMasterServer, kNetIdConnectionBanned);
        break;
    case kNetIdNoFreeIncomingConnections:
        NETWORK_ERROR("The master server at %s refused the connection: it is full, or this address has as many "
                      "connections to it as it allows. Try again later.",
                      sender.c_str());
        SendToScripts(kOnFailedToConnectToMasterServer, kNetIdNoFreeIncomingConnections);
        m_QueryPending = false;
        break;
    case kNetIdDatabaseQueryReply:
        HandleHostList(packet);
        break;
    case kNetIdDatabaseUnknownTable:
        NETWORK_ERROR("Unkown game type");
        break;
    case kNetIdDatabaseIncorrectPassword:
        NETWORK_ERROR("Incorrect master server password");
        break;
    case kRowIdentifier:
    {
        // Skips the message id byte and reads a 32-bit identifier; a shorter message is rejected
        // without changing m_RowIdentifier.
        BitStream message(packet.data.data() + 1, packet.Length() - 1);
        uint32_t identifier = 0;
        if (!message.Read(identifier))
        {
            NETWORK_ERROR("Malformed row identifier from the master server");
            break;
        }
        NETWORK_LOG(GetDebugLevel(), kNetworkDebugInfo, "Received identifier %u from master server", identifier);
        SendToScripts(kOnMasterServerEvent, 3);
        // Later SendHostUpdate calls send this identifier so that the same row is changed.
        m_RowIdentifier = static_cast<int>(identifier);
        break;
    }
    case kRedirect:
        HandleRedirect(packet);
        break;
    case kText:
        HandleText(packet);
        break;
    default:
        NETWORK_ERROR("Unknown message from master server (%s) %d", sender.c_str(), packet.Id());
        break;
    }
}

// Replaces the host list with the decoded rows. The list is cleared first, so an undecodable reply
// leaves it empty. Scripts get event 4 once for each host added, and a malformed row is skipped
// without stopping the rest.
void MasterServerInterface::HandleHostList(const NetPacket& packet)
{
    NETWORK_LOG(GetDebugLevel(), kNetworkDebugInfo, "Incoming host list query response from master server.");
    BitStream message(packet.data.data() + 1, packet.Length() - 1);
    DatabaseTable table;
    bool decoded = table.Read(message);
    m_HostList.clear();
    if (!decoded)
        return;
    for (const DatabaseRow& row : table.rows)
    {
        HostData host;
        if (!ReadHost(row, host))
        {
            NETWORK_ERROR("Received malformed data in the host list from the master server\n");
            continue;
        }
        m_HostList.push_back(host);
        SendToScripts(kOnMasterServerEvent, 4);
    }
}

// Fills host from one row and fails when the game name, a non-empty address cell, a non-zero port
// or the identity text is missing. Missing numeric cells read as 0 and a missing comment as empty.
// An address cell whose size is not a multiple of 16 is logged and leaves host.ip empty, but the
// host is still accepted. The game type is not in the row, so the last queried m_GameType is used.
bool MasterServerInterface::ReadHost(const DatabaseRow& row, HostData& host)
{
    const DatabaseCell* name = Cell(row, kColumnGameName, DatabaseCellType::Text);
    const DatabaseCell* addresses = Cell(row, kColumnAddresses, DatabaseCellType::Binary);
    const DatabaseCell* port = Cell(row, kColumnPort, DatabaseCellType::Numeric);
    const DatabaseCell* identity = Cell(row, kColumnIdentity, DatabaseCellType::Text);
    if (!name || !addresses || addresses->binary.empty() || !port || port->number == 0 || !identity)
        return false;
    if (addresses->binary.size() % kAddressSlotBytes != 0)
        NETWORK_ERROR("Malformed data inside IP information packet. Size was %d",
                      static_cast<int>(addresses->binary.size()));
    else if (!ReadAddressSlots(addresses->binary, host.ip))
        return false; // an address without its terminator
    auto number = [&](int column)
    {
        const DatabaseCell* cell = Cell(row, column, DatabaseCellType::Numeric);
        return cell ? static_cast<int>(cell->number) : 0;
    };
    host.useNAT = number(kColumnNAT);
    host.gameType = m_GameType;
    host.gameName = name->text;
    host.connectedPlayers = number(kColumnConnectedPlayers);
    host.playerLimit = number(kColumnPlayerLimit);
    host.port = static_cast<int>(port->number);
    host.passwordProtected = number(kColumnPasswordProtected) != 0;
    const DatabaseCell* comment = Cell(row, kColumnComment, DatabaseCellType::Text);
    host.comment = comment ? comment->text : std::string();
    host.guid = identity->text;
    return true;
}

// Reads the new master server address and then the facilitator address after the id byte; if
// either read fails, the whole redirect is malformed.
bool MasterServerInterface::ReadRedirect(const NetPacket& packet, NetAddress& masterServer, NetAddress& facilitator)
{
    BitStream message(packet.data.data() + 1, packet.Length() - 1);
    if (masterServer.Read(message) && facilitator.Read(message))
        return true;
    NETWORK_ERROR("Malformed master server redirect from %s", packet.systemAddress.ToString().c_str());
    return false;
}

// Handles a redirect that arrives on the query peer. Queries and registration both move to the new
// master server and registration state is dropped. The query peer is then closed and reopened
// against the new address by a repeated QueryHostList.
void MasterServerInterface::HandleRedirect(const NetPacket& packet)
{
    NetAddress masterServer, facilitator;
    if (!ReadRedirect(packet, masterServer, facilitator))
        return;
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->ChangeFacilitator(facilitator);
    m_MasterServerAddress = masterServer;
    m_ConnectingForRegistration = false;
    m_UpdatePending = false;
    m_Registered = false;
    NETWORK_LOG(GetDebugLevel(), kNetworkDebugInfo, "Redirecting master server host list queries to %s",
                masterServer.ToString().c_str());
    NETWORK_LOG(GetDebugLevel(), kNetworkDebugInfo, "Changing facilitator location to %s",
                facilitator.ToString().c_str());
    CloseQueryConnection();
    QueryHostList(std::string(m_GameType));
}

// Handles a redirect that arrives on the network manager's peer. The previous address goes to the
// network manager through SetHostUpdateAddress before the member is overwritten, and then the
// peer's connection to it is closed. SendHostUpdate starts the connection to the new server, and
// the update follows through the accept handler when its checks pass.
void MasterServerInterface::RedirectHostUpdates(const NetPacket& packet)
{
    NetAddress masterServer, facilitator;
    NetworkManager* manager = GetNetworkManagerPtr();
    if (!IsFromMasterServer(packet) || !manager || !ReadRedirect(packet, masterServer, facilitator))
        return;
    manager->ChangeFacilitator(facilitator);
    NetAddress previous = m_MasterServerAddress;
    manager->SetHostUpdateAddress(previous);
    m_MasterServerAddress = masterServer;
    manager->GetPeer().CloseConnection(previous, true);
    m_ConnectingForRegistration = false;
    m_UpdatePending = false;
    m_Registered = false;
    NETWORK_LOG(GetDebugLevel(), kNetworkDebugInfo, "Redirecting master server host updates to %s",
                masterServer.ToString().c_str());
    NETWORK_LOG(GetDebugLevel(), kNetworkDebugInfo, "Changing facilitator location to %s",
                facilitator.ToString().c_str());
    SendHostUpdate();
}

// The text is a 32-bit length followed by that many bytes. Example: a length of 5 with 3 bytes
// unread is refused as malformed, and a length of 0 logs nothing.
void MasterServerInterface::HandleText(const NetPacket& packet)
{
    BitStream message(packet.data.data() + 1, packet.Length() - 1);
    int32_t length = 0;
    if (!message.Read(length) || length < 0 || static_cast<size_t>(length) > message.GetNumberOfUnreadBits() / 8)
    {
        NETWORK_ERROR("Malformed message from master server %s", packet.systemAddress.ToString().c_str());
        return;
    }
    if (length == 0)
        return;
    // The text is taken by its length, never as a terminated string.
    std::string text(static_cast<size_t>(length), '\0');
    message.ReadBytes(text.data(), text.size());
    LogString("Message from master server: " + text);
}
