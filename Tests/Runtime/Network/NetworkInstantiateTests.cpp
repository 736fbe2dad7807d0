/*
 * Exercises network instantiation between a server and two clients: a client sends the instantiate
 * call with a payload packed by StatePacker, the server relays and buffers it, and every other
 * peer clones the prefab its asset maps to. The views of a clone get the sent identifiers in
 * depth-first order. SpawningGame maps the crate asset to one shared prefab on each peer before
 * any call is sent, and a peer joining later must map it before connecting for the buffered call
 * to resolve. Destroy calls are checked against view ownership, and identifier batches are taken
 * only from the server.
 */
#include <gtest/gtest.h>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/StatePacker.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Every SpawningGame peer maps kCrateGUID to the prefab; kUnknownGUID is mapped nowhere, so an
// instantiate naming it finds no asset.
const AssetGUID kCrateGUID{{1, 2, 3, 4}};
const AssetGUID kUnknownGUID{{9, 9, 9, 9}};

// A prefab outside every peer's world: a crate with a view, a child with a view and a grandchild with a third.
struct CratePrefab
{
    GameObject* root;
    // Builds the chain Crate, Lid under Crate, Handle under Lid, so depth-first order is Crate,
    // Lid, Handle; the clone of the root is named "Crate(Clone)" while the children keep their
    // names.
    CratePrefab()
    {
        root = &CreateGameObject("Crate", {"Transform"});
        AddComponent(*root, ClassID(NetworkView), nullptr);
        AddTestScript(*root, "SpawnListener");
        GameObject* parent = root;
        for (const char* name : {"Lid", "Handle"})
        {
            GameObject& child = CreateGameObject(name, {"Transform"});
            AddComponent(child, ClassID(NetworkView), nullptr);
            FindComponentOfClass<Transform>(child)->SetParent(FindComponentOfClass<Transform>(*parent));
            parent = &child;
        }
    }
    ~CratePrefab() { DestroyObjectImmediate(root, true); }
};

// Fields go in a fixed order: group 0, the four GUID words as ints, the component index as a byte,
// position (5,0,0), identity rotation, the identifier count, then the identifiers. The receiving
// side reads them in this order. An index above 255 wraps when it is cast to a byte.
BitStream InstantiatePayload(const AssetGUID& guid, int componentIndex, const std::vector<NetworkViewID>& ids)
{
    BitStream payload;
    StatePacker packer(payload, false);
    int group = 0;
    packer.Serialize(group);
    for (uint32_t word : guid.data)
    {
        int value = static_cast<int>(word);
        packer.Serialize(value);
    }
    unsigned char index = static_cast<unsigned char>(componentIndex);
    packer.Serialize(index);
    Vector3f position(5, 0, 0);
    Quaternionf rotation = Quaternionf::identity();
    packer.Serialize(position, 0.0f);
    packer.Serialize(rotation, 0.0f);
    int count = static_cast<int>(ids.size());
    packer.Serialize(count);
    for (NetworkViewID id : ids)
        packer.Serialize(id);
    return payload;
}

// The call goes reliably ordered to the server with the current net time; a failing ASSERT here
// ends only SendCall, so the calling test carries on.
void SendCall(TestPeer& client, const char* name, const BitStream& payload)
{
    uint64_t now = GetNetTime();
    ASSERT_TRUE(client->GetPeer().RemoteCall(name, payload, NetPriority::High, NetReliability::ReliableOrdered, 0,
                                             client.ServerAddress(), false, &now));
}

// The prefab member is constructed before the body runs, so its root exists when every peer maps
// the asset to it; draining the script log first keeps later log checks to spawn lines.
struct SpawningGame : ConnectedPeers
{
    CratePrefab prefab;
    SpawningGame()
    {
        for (TestPeer* peer : {&server, &first, &second})
            (*peer)->SetAssetToPrefab(kCrateGUID, prefab.root);
        DrainScriptLog();
    }
};
} // namespace

TEST(NetworkInstantiate, AClientsSpawnAppearsOnEveryPeerAndOnLaterOnes)
{
    SpawningGame game;
    // Identifiers 10 to 12 lie in the first client's batch 0.
    std::vector<NetworkViewID> ids = {NetworkViewID::Allocated(10), NetworkViewID::Allocated(11),
                                      NetworkViewID::Allocated(12)};
    std::vector<std::string> lines;
    // The payload is sent raw, so the first client never instantiates locally, and the server does
    // not echo the call back to it.
    SendCall(game.first, NetworkManager::kInstantiateCall, InstantiatePayload(kCrateGUID, 255, ids));
    ASSERT_TRUE(PumpLogUntil({&game.server, &game.first, &game.second}, lines,
                             [&] { return FindViewOf(game.server, ids[2]) && FindViewOf(game.second, ids[2]); }));
    EXPECT_EQ(FindViewOf(game.first, ids[0]), nullptr) << "the sender made its own copy";
    NetworkView* root = FindViewOf(game.second, ids[0]);
    EXPECT_STREQ(root->GetGameObject().GetName(), "Crate(Clone)");
    EXPECT_EQ(FindComponentOfClass<Transform>(root->GetGameObject())->GetPosition(), Vector3f(5, 0, 0));
    EXPECT_STREQ(FindViewOf(game.second, ids[2])->GetGameObject().GetName(), "Handle");
    // The server records the sending client, its first player, as the owner of every view of the
    // clone.
    EXPECT_EQ(FindViewOf(game.server, ids[1])->GetOwnerAddress(), game.server->GetPlayers()[0].address);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "instantiated by 1"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "instantiated by 0"), lines.end());
    // This single buffered call is what lets a peer connecting later receive the spawn.
    EXPECT_EQ(game.server->GetRPCBuffer().size(), 1u);

    TestPeer late;
    // The asset is mapped before connecting, so the buffered instantiate resolves when it arrives.
    late->SetAssetToPrefab(kCrateGUID, game.prefab.root);
    late.ConnectTo(game.server);
    ASSERT_TRUE(PumpUntil({&game.server, &late}, [&] { return FindViewOf(late, ids[1]) != nullptr; }));

    // The owner destroys it everywhere; another player may not.
    LogCapture log;
    BitStream destroy;
    WriteViewID(ids[0], destroy);
    // The second client does not own the view, so the server refuses its destroy.
    SendCall(game.second, NetworkManager::kDestroyCall, destroy);
    ASSERT_TRUE(game.Pump([&] { return log.Contains("was refused: the sender does not own the view"); }));
    SendCall(game.first, NetworkManager::kDestroyCall, destroy);
    ASSERT_TRUE(game.Pump(
        [&]
        {
            // Destruction runs as a delayed call, so the delayed calls are run inside the
            // condition on each pump.
            RunDelayedCalls();
            return !FindViewOf(game.server, ids[0]) && !FindViewOf(game.second, ids[0]);
        }));
    DrainScriptLog();
}

TEST(NetworkInstantiate, MismatchesUnknownAssetsComponentsAndForeignIdentifiers)
{
    SpawningGame game;
    LogCapture log;
    // Two identifiers for three views: the first two in depth-first order get them.
    std::vector<NetworkViewID> two = {NetworkViewID::Allocated(20), NetworkViewID::Allocated(21)};
    // With two identifiers for three views, Crate gets 20 and Lid gets 21, while Handle gets none.
    SendCall(game.first, NetworkManager::kInstantiateCall, InstantiatePayload(kCrateGUID, 255, two));
    ASSERT_TRUE(game.Pump([&] { return FindViewOf(game.second, two[1]) != nullptr; }));
    EXPECT_STREQ(FindViewOf(game.second, two[1])->GetGameObject().GetName(), "Lid");
    EXPECT_TRUE(log.Contains("received non-matching number of view id's as contained in prefab"));

    // Component 0 (the Transform) clones with its game object.
    std::vector<NetworkViewID> three = {NetworkViewID::Allocated(30), NetworkViewID::Allocated(31),
                                        NetworkViewID::Allocated(32)};
    SendCall(game.first, NetworkManager::kInstantiateCall, InstantiatePayload(kCrateGUID, 0, three));
    ASSERT_TRUE(game.Pump([&] { return FindViewOf(game.second, three[2]) != nullptr; }));
    EXPECT_STREQ(FindViewOf(game.second, three[0])->GetGameObject().GetName(), "Crate(Clone)");

    // An unknown asset makes nothing, yet is relayed and buffered.
    size_t buffered = game.server->GetRPCBuffer().size();
    // No identifiers are sent, since the asset cannot be resolved into views anyway.
    SendCall(game.first, NetworkManager::kInstantiateCall, InstantiatePayload(kUnknownGUID, 255, {}));
    ASSERT_TRUE(game.Pump([&] { return game.server->GetRPCBuffer().size() == buffered + 1; }));
    EXPECT_TRUE(log.Contains("the asset couldn't be found in the project"));

    // Identifiers of the other client's batches are refused outright.
    std::vector<NetworkViewID> foreign = {NetworkViewID::Allocated(150)};
    // Identifier 150 lies outside the first client's batches, so the call is refused before
    // relaying and is not buffered, which is why the buffer size stays at buffered + 1.
    SendCall(game.first, NetworkManager::kInstantiateCall, InstantiatePayload(kCrateGUID, 255, foreign));
    ASSERT_TRUE(game.Pump([&] { return log.Contains("view AllocatedID: 150 does not belong to the sender"); }));
    EXPECT_EQ(FindViewOf(game.server, foreign[0]), nullptr);
    EXPECT_EQ(game.server->GetRPCBuffer().size(), buffered + 1);
    DrainScriptLog();
}

TEST(NetworkInstantiate, BatchesAreHandedOutOnRequestAndOnlyTakenFromTheServer)
{
    ConnectedPeers game;
    // An empty payload is enough to request a batch; the answer lands when the first client holds
    // three batches, the last one numbered 4.
    SendCall(game.first, NetworkManager::kRequestViewIDBatchCall, BitStream());
    ASSERT_TRUE(game.Pump([&] { return game.first->GetAllocator().GetOwnBatches().size() == 3; }));
    EXPECT_EQ(game.first->GetAllocator().GetOwnBatches().back(), 4u);
    EXPECT_EQ(game.server->GetAllocator().FindOwner(NetworkViewID::Allocated(200)), 1);

    LogCapture log;
    game.first.Run(
        [&](NetworkManager& manager)
        {
            BitStream arguments;
            arguments.Write(static_cast<int32_t>(9));
            BitStream frame;
            NetRemoteCalls::WriteFrame(frame, NetworkManager::kReceiveViewIDBatchCall, arguments, nullptr, nullptr);
            NetPacket packet;
            packet.data.assign(frame.GetData(), frame.GetData() + frame.GetNumberOfBytesUsed());
            // The packet claims to come from loopback port 1 rather than the server, so the batch
            // it carries is rejected and the count stays at three.
            packet.systemAddress = NetAddress::Loopback(1);
            manager.HandlePacket(packet);
        });
    EXPECT_TRUE(log.Contains("Failed receiving RPC batch index"));
    EXPECT_EQ(game.first->GetAllocator().GetOwnBatches().size(), 3u);
}
