#pragma once
#include <string>
#include <vector>

#include "Runtime/Network/NetworkManager.h"

// One engine network peer of the tool with its own network manager, reporting on standard output whatever
// changes between two frames: its role, its player ID and view ID batches, the players connected to it.
class LoopbackPeer
{
public:
    explicit LoopbackPeer(const std::string& name);
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    NetworkManager& Manager() { return *m_Manager; }
    // One frame: the manager's update, then the report of what changed.
    void Update();

private:
    void ReportRole();
    void ReportPlayers();

    std::string m_Name;
    NetworkManager* m_Manager;
    NetworkManager::PeerType m_LastRole = NetworkManager::kDisconnected;
    std::vector<int> m_LastPlayers;
};

// Registers the engine classes and numbers the messages, as start-up does; console lines go to standard output.
void InitializeToolEngine();
