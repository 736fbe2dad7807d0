#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Component.h"

class GameObject;
class NetworkManager;
class LocalRelayProxy;

// Builds the engine pieces the network tests use, once per process: every class plus the message recorder,
// numbered messages with the recorder's handlers, the manager table, and one active game object that records
// the connection messages sent to all active game objects.
void EnsureNetworkTestEngine();

// One engine-side peer in the test process. Its own network manager is made current (manager slot 15) while
// it runs, so that views made in a Run join it and every connection message heard meanwhile is its own.
class TestPeer
{
public:
    TestPeer();
    ~TestPeer();
    TestPeer(const TestPeer&) = delete;
    TestPeer& operator=(const TestPeer&) = delete;

    NetworkManager& Manager() { return *m_Manager; }
    NetworkManager* operator->() { return m_Manager; }
    // Runs body with this peer's manager current.
    void Run(const std::function<void(NetworkManager&)>& body);
    void Update();
    // Connection messages heard while this peer ran, as "OnPlayerConnected 1" (no value: just the name).
    std::vector<std::string> Messages() const;
    bool Heard(const std::string& message) const;

    // Starts a server on loopback (any free port) and answers its port.
    int StartServer(int connections = 8);
    void ConnectTo(TestPeer& server, const std::string& password = "");

private:
    NetworkManager* m_Manager;
};

// Updates the peers (and the proxy) until the condition holds, for at most five seconds of wall time.
bool PumpUntil(std::initializer_list<TestPeer*> peers, const std::function<bool()>& condition,
               LocalRelayProxy* proxy = nullptr);
// Updates them for the given wall time whatever happens.
void PumpFor(std::initializer_list<TestPeer*> peers, int milliseconds, LocalRelayProxy* proxy = nullptr);
