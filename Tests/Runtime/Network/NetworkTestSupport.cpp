#include "Tests/Runtime/Network/NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Platform/NetKit/LocalRelayProxy.h"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// A component (class ID 195) whose handler records the connection messages.
class NetworkMessageRecorder : public Component
{
public:
    typedef Component Super;
    static constexpr int kClassID = 195;
    static int GetClassIDStatic() { return kClassID; }
    int GetClassID() const override { return kClassID; }
    NetworkMessageRecorder(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}

    static Object* ProduceInstance(BaseAllocator* allocator, ObjectCreationMode mode)
    {
        return ProduceObjectOfType<NetworkMessageRecorder>(allocator, mode);
    }
    static void RegisterClassAndBase()
    {
        RegisterClassWithBase(kClassID, ClassID(Component), &Component::RegisterClassAndBase,
                              "NetworkMessageRecorder", sizeof(NetworkMessageRecorder), &ProduceInstance, false);
    }
};

struct HeardMessage
{
    NetworkManager* manager;
    std::string text;
};

std::vector<HeardMessage>& HeardMessages()
{
    static std::vector<HeardMessage> heard;
    return heard;
}

const MessageIdentifier* const kRecordedMessages[] = {
    &kOnServerInitialized,      &kOnPlayerConnected,         &kOnConnectedToServer,
    &kOnPlayerDisconnected,     &kOnDisconnectedFromServer,  &kOnFailedToConnect,
    &kOnFailedToConnectToMasterServer, &kOnDisconnectedFromMasterServer, &kOnMasterServerEvent,
};

void Record(Object*, int messageID, MessageData& data)
{
    for (const MessageIdentifier* message : kRecordedMessages)
        if (message->messageID == messageID)
        {
            std::string text = message->messageName;
            if (data.type == kMessageParameterInt)
                text += " " + std::to_string(data.GetInt());
            HeardMessages().push_back({GetNetworkManagerPtr(), text});
        }
}

// Makes a manager current for as long as it lives.
class CurrentManager
{
public:
    explicit CurrentManager(NetworkManager* manager) : m_Previous(GetGameManagerTable().managers[kNetworkManagerSlot])
    {
        SetManagerPtrInContext(kNetworkManagerSlot, manager);
    }
    ~CurrentManager() { SetManagerPtrInContext(kNetworkManagerSlot, m_Previous); }

private:
    GameManager* m_Previous;
};
} // namespace

void EnsureNetworkTestEngine()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    RegisterAllClasses();
    RegisterClassCallbacks(NetworkMessageRecorder::kClassID, &NetworkMessageRecorder::RegisterClassAndBase, nullptr,
                           nullptr);
    InitializeClassRegistry();
    GameObject::InitializeMessageIdentifiers();
    InitializeManagerClassIDs();
    for (const MessageIdentifier* message : kRecordedMessages)
        RegisterMessageCallback(NetworkMessageRecorder::kClassID, *message, &Record, 0);
    InitializeAllClasses();
    GameObject::InitializeMessageHandlers();

    auto* listener = static_cast<GameObject*>(Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault));
    listener->Reset();
    listener->SetName("Network listener");
    listener->AddComponentInternal(
        static_cast<Component*>(Produce(NetworkMessageRecorder::kClassID, 0, nullptr, kCreateObjectDefault)));
    listener->Activate();
}

TestPeer::TestPeer()
{
    EnsureNetworkTestEngine();
    m_Manager = static_cast<NetworkManager*>(Produce(ClassID(NetworkManager), 0, nullptr, kCreateObjectDefault));
}

TestPeer::~TestPeer()
{
    Run([](NetworkManager& manager) { manager.Disconnect(0, true); });
    DestroySingleObject(m_Manager);
}

void TestPeer::Run(const std::function<void(NetworkManager&)>& body)
{
    CurrentManager current(m_Manager);
    body(*m_Manager);
}

void TestPeer::Update()
{
    Run([](NetworkManager& manager) { manager.NetworkUpdate(); });
}

std::vector<std::string> TestPeer::Messages() const
{
    std::vector<std::string> messages;
    for (const HeardMessage& heard : HeardMessages())
        if (heard.manager == m_Manager)
            messages.push_back(heard.text);
    return messages;
}

bool TestPeer::Heard(const std::string& message) const
{
    for (const std::string& text : Messages())
        if (text == message)
            return true;
    return false;
}

int TestPeer::StartServer(int connections)
{
    int port = 0;
    Run([&](NetworkManager& manager) {
        EXPECT_EQ(manager.InitializeServer(connections, 0, "127.0.0.1"), 0);
        port = manager.GetPeer().GetListeningPort();
    });
    return port;
}

void TestPeer::ConnectTo(TestPeer& server, const std::string& password)
{
    int port = server->GetPeer().GetListeningPort();
    Run([&](NetworkManager& manager) {
        // Started here so that the client's socket, too, listens on loopback only.
        if (!manager.GetPeer().IsActive())
        {
            EXPECT_TRUE(manager.GetPeer().Startup(4, 1, 0, "127.0.0.1"));
        }
        EXPECT_EQ(manager.Connect("127.0.0.1", port, password), 0);
    });
}

bool PumpUntil(std::initializer_list<TestPeer*> peers, const std::function<bool()>& condition, LocalRelayProxy* proxy)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (proxy)
            proxy->Update();
        for (TestPeer* peer : peers)
            peer->Update();
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void PumpFor(std::initializer_list<TestPeer*> peers, int milliseconds, LocalRelayProxy* proxy)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    PumpUntil(peers, [&] { return std::chrono::steady_clock::now() >= deadline; }, proxy);
}
