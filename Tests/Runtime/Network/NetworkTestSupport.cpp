/*
 * Test harness for the network tests. A global gtest environment starts the scripting runtime with
 * the test assembly, the class registry, a headless set of managers, and one listener game object
 * whose recorder component stores connection messages. Each TestPeer owns a NetworkManager and
 * makes it current in the network manager slot only during Run, so views created there join that
 * peer. Messages recorded there are tagged with that manager and filtered back out by Messages.
 * PumpUntil and its wrappers update the given peers in turn until a condition holds or a
 * wall-clock deadline passes. Peers must be destroyed before the environment's TearDown shuts the
 * runtime down.
 */
#include "Tests/Runtime/Network/NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/GameCode/BaseBehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/NativeRecordRelease.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Used both in the assembly list loaded at startup (position 2) and as the assembly of scripts
// made by TestScript.
const char kTestAssembly[] = "NetworkTestScripts.dll";
// Set in SetUp and cleared in TearDown; TestScript and DrainScriptLog rely on it between those two
// calls.
MonoManager* gMonoManager = nullptr;

// A component (class ID 195) whose handler records the connection messages.
class NetworkMessageRecorder : public Component
{
public:
    typedef Component Super;
    // StartEngine registers the class and attaches Record under this same ID, and produces the
    // listener's component from it.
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
        RegisterClassWithBase(kClassID, ClassID(Component), &Component::RegisterClassAndBase, "NetworkMessageRecorder",
                              sizeof(NetworkMessageRecorder), &ProduceInstance, false);
    }
};

// One connection message, with the network manager that was current when it arrived.
struct HeardMessage
{
    NetworkManager* manager;
    std::string text;
};

// A function-local static that is never cleared, so it holds every message heard since startup,
// for all peers.
std::vector<HeardMessage>& HeardMessages()
{
    static std::vector<HeardMessage> heard;
    return heard;
}

// The same list registers the callbacks in StartEngine and maps an arriving ID back to its name in
// Record.
const MessageIdentifier* const kRecordedMessages[] = {
    &kOnServerInitialized,
    &kOnPlayerConnected,
    &kOnConnectedToServer,
    &kOnPlayerDisconnected,
    &kOnDisconnectedFromServer,
    &kOnFailedToConnect,
    &kOnFailedToConnectToMasterServer,
    &kOnDisconnectedFromMasterServer,
    &kOnMasterServerEvent,
};

// Finds the message by ID and stores its name plus an int parameter when present, for example
// "OnPlayerConnected 1". It tags the entry with the manager current at that moment, which
// TestPeer::Run has set.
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

// Startup order: the recorder's class callbacks are registered before InitializeClassRegistry so
// that the registry includes it. Message identifiers are initialized before callbacks are
// registered against them. The listener is created only after classes and message handlers are
// initialized.
void StartEngine()
{
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    RegisterAllClasses();
    RegisterClassCallbacks(NetworkMessageRecorder::kClassID, &NetworkMessageRecorder::RegisterClassAndBase, nullptr,
                           nullptr);
    InitializeClassRegistry();
    InitializeManagerClassIDs();
    RegisterDefaultTagsAndLayerMasks();
    const struct
    {
        int slot;
        int classID;
    } kManagers[] = {{kTimeManagerSlot, ClassID(TimeManager)},
                     {kInputManagerSlot, ClassID(InputManager)},
                     {kDelayedCallManagerSlot, ClassID(DelayedCallManager)}};
    // Only time, input and delayed-call managers are made here; the network manager slot is filled
    // per peer by CurrentManager, and the physics slot by the test that needs it.
    for (const auto& manager : kManagers)
        SetManagerPtrInContext(manager.slot,
                               static_cast<GameManager*>(Produce(manager.classID, 0, nullptr, kCreateObjectDefault)));
    InitializeBehaviourManagers();
    GameObject::InitializeMessageIdentifiers();
    for (const MessageIdentifier* message : kRecordedMessages)
        RegisterMessageCallback(NetworkMessageRecorder::kClassID, *message, &Record, 0);
    MonoBehaviour::InitializeClass();
    Collider::InitializeClass();
    Rigidbody::InitializeClass();
    GameObject::InitializeMessageHandlers();

    // A game object carrying the recorder is what lets connection messages reach Record.
    GameObject& listener = CreateGameObject("Network listener", {"Transform"});
    listener.AddComponentInternal(
        static_cast<Component*>(Produce(NetworkMessageRecorder::kClassID, 0, nullptr, kCreateObjectDefault)));
}

class NetworkTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // The data path comes from a build macro and serves both as the base path and as the
        // managed assembly directory.
        std::string data = OXBEL_NETWORK_TEST_DATA;
        SetBasePath(data);
        // Captures console output so that the failure message below can show what the runtime
        // logged while loading.
        LogCapture capture;
        RegisterMonoModules();
        ASSERT_TRUE(InitializeMono({data + "/Managed"}, data + "/Managed"));
        StartEngine();
        gMonoManager = static_cast<MonoManager*>(Produce(ClassID(MonoManager), 0, nullptr, kCreateObjectDefault));
        SetManagerPtrInContext(kMonoManagerSlot, gMonoManager);
        gMonoManager->SetAssemblyNames({"OxbelEngine.dll", "NotLoadedInThePlayer.dll", kTestAssembly});
        gMonoManager->DidLoad(kDidLoadCreated);
        // Image index 2 is the test assembly; ASSERT in SetUp only returns from SetUp, so this
        // failure is reported but the tests still run.
        ASSERT_NE(gMonoManager->GetLoadedImage(2), nullptr) << capture.Console();
    }

    void TearDown() override
    {
        // Pending delayed calls and native record releases are handled first, while MonoBehaviour
        // and the runtime are still up; the manager and runtime are then torn down.
        GetDelayedCallManager().ClearAll();
        ProcessPendingNativeRecordReleases();
        MonoBehaviour::CleanupClass();
        SetManagerPtrInContext(kMonoManagerSlot, nullptr);
        DestroySingleObject(gMonoManager);
        gMonoManager = nullptr;
        CleanupMono();
    }
};

// Registered during static initialization; gtest takes ownership of the environment.
testing::Environment* const gEnvironment = testing::AddGlobalTestEnvironment(new NetworkTestEnvironment);

// Makes a manager current for as long as it lives.
class CurrentManager
{
public:
    // Saves the slot's previous manager and puts it back on destruction, so a Run nested in
    // another Run restores the outer peer's manager when it ends.
    explicit CurrentManager(NetworkManager* manager) : m_Previous(GetGameManagerTable().managers[kNetworkManagerSlot])
    {
        SetManagerPtrInContext(kNetworkManagerSlot, manager);
    }
    ~CurrentManager() { SetManagerPtrInContext(kNetworkManagerSlot, m_Previous); }

private:
    GameManager* m_Previous;
};

// Reuses a registered script whose class name matches, so repeated calls for one class share a
// single MonoScript. Otherwise it creates one in the test assembly and registers it with the
// manager.
MonoScript* TestScript(const char* className)
{
    for (int instanceID : gMonoManager->GetScriptInstanceIDs())
        if (MonoScript* script = DynamicCastByClassID<MonoScript>(InstanceIDToObject(instanceID)))
            if (script->GetScriptClassName() == className)
                return script;
    MonoScript* script = static_cast<MonoScript*>(Produce(ClassID(MonoScript), 0, nullptr, kCreateObjectDefault));
    script->SetClassName(className);
    script->SetAssemblyName(kTestAssembly);
    gMonoManager->RegisterScript(script);
    script->DidLoad(kDidLoadCreated);
    return script;
}
} // namespace

TestPeer::TestPeer()
{
    // The manager is produced but not made current; only Run does that.
    m_Manager = static_cast<NetworkManager*>(Produce(ClassID(NetworkManager), 0, nullptr, kCreateObjectDefault));
}

TestPeer::~TestPeer()
{
    // Disconnects and destroys the peer's game objects with its own manager current, then destroys
    // the manager. Looking objects up by instance ID skips any that were already destroyed, for
    // example by a script.
    Run(
        [&](NetworkManager& manager)
        {
            manager.Disconnect(0, true);
            for (int instanceID : m_GameObjects)
                if (Object* gameObject = InstanceIDToObject(instanceID))
                    DestroyObjectImmediate(gameObject, true);
        });
    DestroySingleObject(m_Manager);
}

void TestPeer::Run(const std::function<void(NetworkManager&)>& body)
{
    CurrentManager current(m_Manager);
    body(*m_Manager);
}

// One NetworkUpdate of this peer's manager, with it current.
void TestPeer::Update()
{
    Run([](NetworkManager& manager) { manager.NetworkUpdate(); });
}

// Keeps only entries tagged with this peer's manager, in the order heard.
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

// Returns the listening port read after InitializeServer; a failed start is only recorded by
// EXPECT_EQ, and the port is still read and returned.
int TestPeer::StartServer(int connections)
{
    int port = 0;
    Run(
        [&](NetworkManager& manager)
        {
            EXPECT_EQ(manager.InitializeServer(connections, 0, "127.0.0.1"), 0);
            port = manager.GetPeer().GetListeningPort();
        });
    return port;
}

void TestPeer::ConnectTo(TestPeer& server, const std::string& password)
{
    // The server must already be listening; its port is read from its peer.
    int port = server->GetPeer().GetListeningPort();
    Run(
        [&](NetworkManager& manager)
        {
            // Started here so that the client's socket, too, listens on loopback only.
            if (!manager.GetPeer().IsActive())
            {
                EXPECT_TRUE(manager.GetPeer().Startup(4, 1, 0, "127.0.0.1"));
            }
            EXPECT_EQ(manager.Connect("127.0.0.1", port, password), 0);
        });
}

NetAddress TestPeer::ServerAddress()
{
    // A server answers loopback at its own listening port; a client answers the address its
    // manager holds for the server.
    return m_Manager->IsServer() ? NetAddress::Loopback(m_Manager->GetPeer().GetListeningPort())
                                 : m_Manager->GetServerAddress();
}

NetworkView& TestPeer::MakeView(const NetworkViewID& id, std::initializer_list<const char*> scripts,
                                int synchronization)
{
    NetworkView* view = nullptr;
    Run(
        [&](NetworkManager&)
        {
            // Instance IDs rather than pointers are stored, so the destructor can tell which
            // objects still exist.
            GameObject& gameObject = CreateGameObject("Networked", {"Transform"});
            m_GameObjects.push_back(gameObject.GetInstanceID());
            view = static_cast<NetworkView*>(Produce(ClassID(NetworkView), 0, nullptr, kCreateObjectDefault));
            // Synchronization is set before the view joins the game object. The view is reset
            // after it is attached and given its identifier after the reset. The tests expect a
            // view observing its Transform, carrying the identifier passed in.
            view->SetStateSynchronization(synchronization);
            gameObject.AddComponentInternal(view);
            view->Reset();
            view->AssignViewID(id);
            // Scripts go after the Transform and the view, so the first script is component 2.
            for (const char* script : scripts)
                AddTestScript(gameObject, script);
        });
    return *view;
}

// Each round runs services first, then updates the peers in the order given, then checks the
// condition, then sleeps 1 ms. It returns true on the first round where the condition holds and
// false once five seconds have passed.
bool PumpUntil(std::initializer_list<TestPeer*> peers, const std::function<bool()>& condition,
               const std::function<void()>& services)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (services)
            services();
        for (TestPeer* peer : peers)
            peer->Update();
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void PumpFor(std::initializer_list<TestPeer*> peers, int milliseconds, const std::function<void()>& services)
{
    // Uses PumpUntil with a time condition and ignores its result. PumpUntil's own five-second
    // deadline still applies, so a request above 5000 ms stops at five seconds.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    PumpUntil(
        peers, [&] { return std::chrono::steady_clock::now() >= deadline; }, services);
}

std::string DrainScriptLog()
{
    // Calls the static Drain method of the ScriptLog class in the global namespace of the test
    // assembly image.
    MonoClass* log = mono_class_from_name(gMonoManager->GetLoadedImage(2), "", "ScriptLog");
    MonoMethod* drain = mono_class_get_method_from_name(log, "Drain", 0);
    return MonoStringToStdString(reinterpret_cast<MonoString*>(CallStaticMonoMethod(drain, nullptr)));
}

MonoBehaviour* AddTestScript(GameObject& gameObject, const char* className)
{
    std::string error;
    Component* component = AddComponent(gameObject, ClassID(MonoBehaviour), TestScript(className), &error);
    // EXPECT_NE does not stop the caller; on failure the added error is reported and a null
    // pointer is returned.
    EXPECT_NE(component, nullptr) << error;
    return static_cast<MonoBehaviour*>(component);
}

void RunDelayedCalls()
{
    GetDelayedCallManager().Update(DelayedCallManager::kRunDynamicFrame);
}

BitStream CallPayload(const NetworkViewID& id, int mode)
{
    BitStream payload;
    WriteViewID(id, payload);
    // The mode takes three bits, so only values 0 to 7 come through unchanged.
    payload.WriteBitField(static_cast<uint32_t>(mode), 3);
    return payload;
}

ConnectedPeers::ConnectedPeers()
{
    // The first client is connected and confirmed before the second starts, which fixes them as
    // players 1 and 2.
    server.StartServer();
    first.ConnectTo(server);
    EXPECT_TRUE(PumpUntil({&server, &first}, [&] { return first->IsClient(); }));
    second.ConnectTo(server);
    EXPECT_TRUE(PumpUntil({&server, &first, &second}, [&] { return second->IsClient(); }));
}

bool ConnectedPeers::Pump(const std::function<bool()>& condition)
{
    return PumpUntil({&server, &first, &second}, condition);
}

NetworkView* FindViewOf(TestPeer& peer, const NetworkViewID& id)
{
    ListNode& views = peer->GetAllViews();
    // Walks the circular list from its head node back to it, returning the first view with a
    // matching identifier.
    for (ListNode* node = views.GetNext(); node != &views; node = node->GetNext())
    {
        NetworkView* view = static_cast<NetworkView*>(node->GetData());
        if (view->GetViewID() == id)
            return view;
    }
    return nullptr;
}

bool PumpLogUntil(std::initializer_list<TestPeer*> peers, std::vector<std::string>& lines,
                  const std::function<bool()>& condition)
{
    return PumpUntil(peers,
                     [&]
                     {
                         // Each round drains the new text and splits it at '|'. For example "a|b"
                         // adds "a" and "b", an empty drain adds nothing, and a trailing '|' adds
                         // an empty line. Lines build up over the rounds, so the condition sees
                         // everything logged so far.
                         std::string log = DrainScriptLog();
                         for (size_t start = 0; !log.empty() && start <= log.size();)
                         {
                             size_t end = log.find('|', start);
                             if (end == std::string::npos)
                                 end = log.size();
                             lines.push_back(log.substr(start, end - start));
                             start = end + 1;
                         }
                         return condition();
                     });
}
