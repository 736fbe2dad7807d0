// Feeds arbitrary messages from arbitrary senders to the network manager's message table, as a server that uses
// a relay proxy, as a client that is connecting and as a disconnected peer, and to the kit's parsers (view
// identifiers, the state packer, remote-call frames, addresses, compressed strings). The first byte picks the
// peer, the second the sender, the third whether the rest is a whole message or the arguments of one of the
// remote calls (a script's call on an existing view, instantiation, destruction, view ID batches). The client's
// server address is also the master server's, so master-server answers (host lists, identifiers, redirects,
// texts) reach the master-server interface. Nothing may crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Export/RegisterAllInternalCalls.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/StatePacker.h"
#include "Runtime/Threads/Thread.h"

// The fuzzer never starts the scripting runtime (no view exists, so no call reaches a script); this keeps the
// internal-call table, and every engine area it names, out of the link.
void RegisterAllInternalCalls() {}

namespace
{
const NetAddress kProxy = NetAddress::Loopback(6000);
const NetAddress kServer = NetAddress::Loopback(7000);

NetworkManager* MakeManager()
{
    return static_cast<NetworkManager*>(Produce(ClassID(NetworkManager), 0, nullptr, kCreateObjectDefault));
}

const char* const kScriptCall = "Jump";
const char* const kCallNames[] = {kScriptCall, NetworkManager::kInstantiateCall, NetworkManager::kDestroyCall,
                                  NetworkManager::kRequestViewIDBatchCall, NetworkManager::kReceiveViewIDBatchCall};

// A scene view (ID 1) of the manager's world, on a game object without scripts; made again once destroyed.
void EnsureView(NetworkManager& manager)
{
    if (!manager.GetAllViews().IsEmptyList())
        return;
    SetManagerPtrInContext(kNetworkManagerSlot, &manager);
    GameObject& gameObject = CreateGameObject("Networked", {"Transform", "NetworkView"});
    FindComponentOfClass<NetworkView>(gameObject)->AssignViewID(NetworkViewID::Scene(1, 0));
    SetManagerPtrInContext(kNetworkManagerSlot, nullptr);
}

// The message: the bytes as they are, or a remote call frame (timestamped or not) with the bytes as arguments.
NetPacket MakePacket(uint8_t form, const uint8_t* data, size_t size)
{
    NetPacket packet;
    size_t callCount = sizeof(kCallNames) / sizeof(kCallNames[0]);
    if (form % (callCount * 2 + 1) == 0)
    {
        packet.data.assign(data, data + size);
        return packet;
    }
    int call = (form - 1) % (callCount * 2);
    BitStream arguments(data, size);
    BitStream frame;
    uint64_t time = 1000;
    NetRemoteCalls::WriteFrame(frame, kCallNames[call / 2], arguments, call % 2 ? &time : nullptr, nullptr);
    packet.data.assign(frame.GetData(), frame.GetData() + frame.GetNumberOfBytesUsed());
    return packet;
}

void IgnoreCall(NetRemoteCall& call)
{
    int32_t value;
    call.arguments->Read(value);
}

struct Peers
{
    NetworkManager* server;
    NetworkManager* client;
    NetworkManager* idle;
    MasterServerInterface* masterServer;
    NetPeer kit;

    Peers()
    {
        Thread::SetMainThreadID(Thread::GetCurrentThreadID());
        // Only the classes a network peer needs, so the fuzzer links few engine areas.
        RegisterBaseClassesClasses();
        RegisterGameCodeClasses();
        RegisterGraphicsClasses();
        RegisterNetworkClasses();
        InitializeClassRegistry();
        GameObject::InitializeMessageIdentifiers();
        InitializeManagerClassIDs();
        server = MakeManager();
        server->SetUseProxy(true);
        server->SetProxyAddress(kProxy);
        server->InitializeServer(8, 0, "127.0.0.1");
        client = MakeManager();
        client->GetPeer().Startup(4, 5, 0, "127.0.0.1");
        client->Connect("127.0.0.1", kServer.port, "");
        NetPacket accepted;
        accepted.data = {kNetIdConnectionAccepted};
        accepted.systemAddress = kServer;
        client->HandlePacket(accepted);
        idle = MakeManager();
        masterServer = static_cast<MasterServerInterface*>(
            Produce(ClassID(MasterServerInterface), 0, nullptr, kCreateObjectDefault));
        masterServer->SetMasterServerAddress(kServer);
        SetManagerPtrInContext(kMasterServerInterfaceSlot, masterServer);
        kit.GetRemoteCalls().Register("Call", &IgnoreCall);
        NetworkManager::RegisterScriptRPC(kScriptCall);
        // Destruction from the network runs in the frame's delayed calls, as in the player.
        SetManagerPtrInContext(
            kDelayedCallManagerSlot,
            static_cast<GameManager*>(Produce(ClassID(DelayedCallManager), 0, nullptr, kCreateObjectDefault)));
    }
};

void ParseKitStructures(const uint8_t* data, size_t size)
{
    BitStream stream(data, size);
    NetworkViewID id;
    while (ReadViewID(id, stream) && stream.GetNumberOfUnreadBits() > 0)
    {
    }
    stream.ResetReadPointer();
    std::vector<uint8_t> next;
    StatePacker packer(stream, &next, data, size, true);
    bool flag;
    int number;
    float real;
    Vector3f vector;
    Quaternionf rotation;
    uint8_t bytes[16];
    packer.Serialize(flag);
    packer.Serialize(number);
    packer.Serialize(real, 0.01f);
    packer.Serialize(vector, 0.01f);
    packer.Serialize(rotation, 0.01f);
    packer.Serialize(id);
    packer.Serialize(bytes, static_cast<int>(size % sizeof(bytes)));

    stream.ResetReadPointer();
    NetAddress address;
    std::string text;
    address.Read(stream);
    stream.ReadCompressedString(text);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Peers peers;
    if (size < 4)
        return 0;
    NetworkManager* const managers[] = {peers.server, peers.client, peers.idle};
    const NetAddress senders[] = {kProxy, kServer, NetAddress::Loopback(static_cast<uint16_t>(8000 + data[1]))};
    NetPacket packet = MakePacket(data[2], data + 3, size - 3);
    packet.systemAddress = senders[data[1] % 3];
    NetworkManager* manager = managers[data[0] % 3];
    EnsureView(*manager);
    SetManagerPtrInContext(kNetworkManagerSlot, manager);
    manager->HandlePacket(packet);
    GetDelayedCallManager().Update(DelayedCallManager::kRunDynamicFrame);
    SetManagerPtrInContext(kNetworkManagerSlot, nullptr);

    peers.kit.HandleRemoteCallPacket(data + 3, size - 3, kServer);
    ParseKitStructures(data + 3, size - 3);
    return 0;
}
