// Feeds arbitrary messages from arbitrary senders to the network manager's message table, as a server that uses
// a relay proxy, as a client that is connecting and as a disconnected peer, and to the kit's parsers (view
// identifiers, the state packer, remote-call frames, addresses, compressed strings). The first byte picks the
// peer, the second the sender; the rest is the message. Nothing may crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/StatePacker.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const NetAddress kProxy = NetAddress::Loopback(6000);
const NetAddress kServer = NetAddress::Loopback(7000);

NetworkManager* MakeManager()
{
    return static_cast<NetworkManager*>(Produce(ClassID(NetworkManager), 0, nullptr, kCreateObjectDefault));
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
        // Every message below is reported; the reports are of no interest here.
        EnableConsoleOutput();
        SetConsoleOutputFile(fopen("/dev/null", "w"));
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
        kit.GetRemoteCalls().Register("Call", &IgnoreCall);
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
    if (size < 3)
        return 0;
    NetworkManager* const managers[] = {peers.server, peers.client, peers.idle};
    const NetAddress senders[] = {kProxy, kServer, NetAddress::Loopback(static_cast<uint16_t>(8000 + data[1]))};
    NetPacket packet;
    packet.data.assign(data + 2, data + size);
    packet.systemAddress = senders[data[1] % 3];
    NetworkManager* manager = managers[data[0] % 3];
    SetManagerPtrInContext(kNetworkManagerSlot, manager);
    manager->HandlePacket(packet);
    SetManagerPtrInContext(kNetworkManagerSlot, nullptr);

    peers.kit.HandleRemoteCallPacket(data + 2, size - 2, kServer);
    ParseKitStructures(data + 2, size - 2);
    return 0;
}
