#pragma once
#include <string>
#include <vector>

#include "Runtime/Network/NetworkManager.h"

class MasterServerInterface;

// One engine network peer of the tool with its own network manager (and, when it uses the master server, the
// master-server interface), reporting on standard output whatever changes between two frames: its role, its
// player ID and view ID batches, the players connected to it, the hosts the master server listed.
class LoopbackPeer
{
public:
    explicit LoopbackPeer(const std::string& name);
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    NetworkManager& Manager() { return *m_Manager; }
    // The master-server interface, made on first use; it talks to the master server at the address. This peer's
    // network manager stays the current one until the next Update, so the interface's calls reach it.
    MasterServerInterface& MasterServer(const NetAddress& address);
    // One frame: the managers' updates, then the report of what changed.
    void Update();

private:
    void ReportRole();
    void ReportPlayers();
    void ReportHosts();

    std::string m_Name;
    NetworkManager* m_Manager;
    MasterServerInterface* m_MasterServer = nullptr;
    size_t m_LastHostCount = 0;
    NetworkManager::PeerType m_LastRole = NetworkManager::kDisconnected;
    std::vector<int> m_LastPlayers;
};

// Registers the engine classes and numbers the messages, as start-up does; console lines go to standard output.
void InitializeToolEngine();
