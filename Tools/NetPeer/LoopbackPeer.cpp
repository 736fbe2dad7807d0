/*
 * Wraps an engine network manager, plus a master-server interface made on demand, as one named
 * peer that a tool steps frame by frame and that prints what changed. Each Update points the
 * global manager slots at this peer's managers, runs their network updates and clears the slots
 * again. It then compares the role, player list and host list against the values kept from the
 * last frame. The slots are shared, so peers in one process take turns with them.
 */
#include "Tools/NetPeer/LoopbackPeer.h"

#include <algorithm>
#include <cstdio>

#include "Platform/NetKit/NetPeer.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

// Records the calling thread as the main thread, then registers classes and message identifiers;
// main calls it before making any peer.
void InitializeToolEngine()
{
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    RegisterAllClasses();
    InitializeClassRegistry();
    GameObject::InitializeMessageIdentifiers();
    InitializeManagerClassIDs();
    EnableConsoleOutput();
}

LoopbackPeer::LoopbackPeer(const std::string& name) : m_Name(name)
{
    // The manager is owned by this peer until the destructor destroys it.
    m_Manager = static_cast<NetworkManager*>(Produce(ClassID(NetworkManager), 0, nullptr, kCreateObjectDefault));
    m_Manager->SetDebugLevel(1);
}

LoopbackPeer::~LoopbackPeer()
{
    SetManagerPtrInContext(kNetworkManagerSlot, m_Manager);
    SetManagerPtrInContext(kMasterServerInterfaceSlot, m_MasterServer);
    // The disconnect runs while the slots name this peer's managers; only then are the slots
    // cleared and the objects destroyed, the master-server interface first when it was made.
    m_Manager->Disconnect(200, true);
    SetManagerPtrInContext(kNetworkManagerSlot, nullptr);
    SetManagerPtrInContext(kMasterServerInterfaceSlot, nullptr);
    if (m_MasterServer)
        DestroySingleObject(m_MasterServer);
    DestroySingleObject(m_Manager);
}

MasterServerInterface& LoopbackPeer::MasterServer(const NetAddress& address)
{
    // Made once: later calls keep the first address and ignore the argument.
    if (!m_MasterServer)
    {
        m_MasterServer = static_cast<MasterServerInterface*>(
            Produce(ClassID(MasterServerInterface), 0, nullptr, kCreateObjectDefault));
        m_MasterServer->SetMasterServerAddress(address);
    }
    // Its calls reach this peer's network manager.
    SetManagerPtrInContext(kNetworkManagerSlot, m_Manager);
    return *m_MasterServer;
}

void LoopbackPeer::Update()
{
    // Views and engine messages of this peer belong to its managers while they run.
    SetManagerPtrInContext(kNetworkManagerSlot, m_Manager);
    SetManagerPtrInContext(kMasterServerInterfaceSlot, m_MasterServer);
    m_Manager->NetworkUpdate();
    if (m_MasterServer)
        m_MasterServer->NetworkUpdate();
    // Emptied before reporting, so the next peer's Update starts with no current manager.
    SetManagerPtrInContext(kNetworkManagerSlot, nullptr);
    SetManagerPtrInContext(kMasterServerInterfaceSlot, nullptr);
    ReportRole();
    ReportPlayers();
    ReportHosts();
}

void LoopbackPeer::ReportHosts()
{
    // Only the list's size is compared: a list that changes but keeps its size prints nothing, and
    // any size change reprints every listed host.
    if (!m_MasterServer || m_MasterServer->GetHostList().size() == m_LastHostCount)
        return;
    m_LastHostCount = m_MasterServer->GetHostList().size();
    for (const HostData& host : m_MasterServer->GetHostList())
        printf("%s: the master server lists \"%s\" (%d of %d players) on port %d\n", m_Name.c_str(),
               host.gameName.c_str(), host.connectedPlayers, host.playerLimit, host.port);
    fflush(stdout);
}

void LoopbackPeer::ReportRole()
{
    NetworkManager::PeerType role = m_Manager->GetPeerType();
    // One line per change of peer type; since m_LastRole starts disconnected, a peer that never
    // connects prints nothing.
    if (role == m_LastRole)
        return;
    m_LastRole = role;
    if (role == NetworkManager::kClient)
    {
        std::string batches;
        // Each batch gets a leading space, so batches 3 and 7 print as "view ID batches 3 7".
        for (uint32_t batch : m_Manager->GetAllocator().GetOwnBatches())
            batches += ' ' + std::to_string(batch);
        printf("%s: connected to %s as player %d, view ID batches%s\n", m_Name.c_str(),
               m_Manager->GetServerAddress().ToString().c_str(), m_Manager->GetPlayerID(), batches.c_str());
    }
    else if (role == NetworkManager::kServer)
        printf("%s: server listening on port %u\n", m_Name.c_str(), m_Manager->GetPeer().GetListeningPort());
    else
        printf("%s: disconnected\n", m_Name.c_str());
    fflush(stdout);
}

void LoopbackPeer::ReportPlayers()
{
    if (m_Manager->GetPeerType() != NetworkManager::kServer)
        return;
    std::vector<int> players;
    for (const NetworkPlayer& player : m_Manager->GetPlayers())
        players.push_back(player.playerID);
    // The difference is taken both ways: last {1,2} and now {2,3} print player 3 joined, then
    // player 1 left, and {2,3} becomes the last list.
    for (const NetworkPlayer& player : m_Manager->GetPlayers())
        if (std::find(m_LastPlayers.begin(), m_LastPlayers.end(), player.playerID) == m_LastPlayers.end())
            printf("%s: player %d joined from %s%s\n", m_Name.c_str(), player.playerID,
                   player.address.ToString().c_str(), player.relayed ? " through the relay proxy" : "");
    for (int playerID : m_LastPlayers)
        if (std::find(players.begin(), players.end(), playerID) == players.end())
            printf("%s: player %d left\n", m_Name.c_str(), playerID);
    m_LastPlayers = players;
    fflush(stdout);
}
