#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Platform/NetKit/NetTypes.h"
#include "Runtime/Network/NetworkViewID.h"

class BitStream;
class GameObject;
class MonoBehaviour;
class NetworkManager;
class NetworkView;

// The network tests run in one process with the scripting runtime, the engine assembly and the test scripts
// (Scripts/*.cs), a headless frame (time, input, delayed calls) and one active game object that records the
// connection messages sent to all active game objects. A global test environment starts it all once.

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
    // The address this peer's peer reaches the server at (a client) or the loopback address it listens on.
    NetAddress ServerAddress();

    // A game object of this peer's world with a Transform and a network view of the identifier observing it;
    // scripts of the test assembly are added by class name. Destroyed with the peer.
    NetworkView& MakeView(const NetworkViewID& id, std::initializer_list<const char*> scripts = {},
                          int synchronization = 1);

private:
    NetworkManager* m_Manager;
    std::vector<int> m_GameObjects;
};

// A server and two clients on loopback, both clients connected (players 1 and 2).
struct ConnectedPeers
{
    TestPeer server, first, second;
    ConnectedPeers();
    bool Pump(const std::function<bool()>& condition);
};

// The network view of the identifier in the peer's world, null when it has none (nothing is reported).
NetworkView* FindViewOf(TestPeer& peer, const NetworkViewID& id);

// Updates the peers (and runs the services: stand-in servers' updates) until the condition holds, for at most
// five seconds of wall time.
bool PumpUntil(std::initializer_list<TestPeer*> peers, const std::function<bool()>& condition,
               const std::function<void()>& services = {});
// Updates them for the given wall time whatever happens.
void PumpFor(std::initializer_list<TestPeer*> peers, int milliseconds, const std::function<void()>& services = {});

// Test scripts: what they logged since the last call, lines joined by '|'; a component of a test script class.
std::string DrainScriptLog();
MonoBehaviour* AddTestScript(GameObject& gameObject, const char* className);
// Runs the delayed calls of one frame (destruction from scripts happens there).
void RunDelayedCalls();

// Drains the script log into lines until the condition on all lines so far holds (pumping the peers).
bool PumpLogUntil(std::initializer_list<TestPeer*> peers, std::vector<std::string>& lines,
                  const std::function<bool()>& condition);

// A remote call's payload: view identifier and mode; the arguments are written after it by the caller.
BitStream CallPayload(const NetworkViewID& id, int mode);
