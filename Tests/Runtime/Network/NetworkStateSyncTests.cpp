/*
 * Tests that the state of the component a network view observes travels between peers over
 * loopback. This covers transforms, rigidbodies and animation states, sending at the send rate,
 * full state for late joiners, dropping state from the wrong sender or before any initial state,
 * and observed classes with no support. Each test makes views with the same identifier on several
 * TestPeer objects, changes the copy on the sending side, then pumps the peers until the other
 * copies match. The pump gives up after five seconds, which fails the ASSERT and ends the test.
 * Peers live in an inner scope where the test also owns engine objects (physics manager, clips),
 * so they are destroyed before those objects.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Dereferences without a check; MakeView always creates its game object with a Transform, so every
// view made there has one.
Transform& TransformOf(NetworkView& view)
{
    return *FindComponentOfClass<Transform>(view.GetGameObject());
}

// Exact comparison: as a pump condition it keeps pumping until the copy holds exactly this
// position, not just one close to it.
bool IsAt(NetworkView& view, const Vector3f& position)
{
    return TransformOf(view).GetLocalPosition() == position;
}

void SleepPastSendInterval()
{
    // Lets enough wall time pass since the server's previous send for the next explicit
    // synchronization to go out; the send-rate test depends on this before its first move.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}
} // namespace

TEST(NetworkStateSync, TransformsOfObservedObjectsFollowOnEveryPeer)
{
    // A server plus two clients, both connected before the test body runs (players 1 and 2).
    ConnectedPeers game;
    // A view placed in the level: the server owns it.
    NetworkViewID scene = NetworkViewID::Scene(1, 0);
    // The same identifier on every peer is what makes these three views copies of one object.
    NetworkView& serverCrate = game.server.MakeView(scene);
    NetworkView& firstCrate = game.first.MakeView(scene);
    NetworkView& secondCrate = game.second.MakeView(scene);
    // The rotation is a unit quaternion (0.36 + 0.64 = 1), so its y component can be compared with
    // EXPECT_FLOAT_EQ on the receiving side.
    TransformOf(serverCrate).SetLocalTRS(Vector3f(1, 2, 3), Quaternionf(0, 0.6f, 0, 0.8f), Vector3f(2, 2, 2));
    // Both clients must reach the position; Pump returns false after five seconds and the ASSERT
    // stops the test there.
    ASSERT_TRUE(game.Pump([&] { return IsAt(firstCrate, Vector3f(1, 2, 3)) && IsAt(secondCrate, Vector3f(1, 2, 3)); }));
    EXPECT_EQ(TransformOf(secondCrate).GetLocalScale(), Vector3f(2, 2, 2));
    EXPECT_FLOAT_EQ(TransformOf(secondCrate).GetLocalRotation().y, 0.6f);

    // A view of the first client (identifier 7 is in its batch 0): its moves reach the server and the other client.
    NetworkViewID owned = NetworkViewID::Allocated(7);
    NetworkView& firstAvatar = game.first.MakeView(owned);
    NetworkView& serverAvatar = game.server.MakeView(owned);
    NetworkView& secondAvatar = game.second.MakeView(owned);
    // Checks that the first client counts as this view's owner, so it is the side whose changes
    // are sent.
    EXPECT_EQ(firstAvatar.GetOwnerAddress(), game.first->GetPeer().GetOwnAddress());
    // Captured only from here on, so the count below covers the avatar and second crate exchanges
    // and not the connection setup.
    LogCapture log;
    TransformOf(firstAvatar).SetLocalPosition(Vector3f(-4, 5, 6));
    ASSERT_TRUE(
        game.Pump([&] { return IsAt(serverAvatar, Vector3f(-4, 5, 6)) && IsAt(secondAvatar, Vector3f(-4, 5, 6)); }));
    // A second server move after the client-owned exchange, so the log check also covers traffic
    // flowing back to the first client after it has been sending.
    TransformOf(serverCrate).SetLocalPosition(Vector3f(0, 1, 0));
    ASSERT_TRUE(game.Pump([&] { return IsAt(firstCrate, Vector3f(0, 1, 0)); }));
    // Any logged message in either exchange fails the test, which includes one about receiving
    // state for a view it owns.
    EXPECT_EQ(log.Count(), 0u) << "the owner is never sent its own state: " << log.Console();
}

TEST(NetworkStateSync, RigidBodiesFollowWithTheirMotion)
{
    // The global environment creates no physics manager, so this test makes one, puts it in its
    // context slot and removes it again at the end. This happens before any Rigidbody is added.
    PhysicsManager::InitializeClass();
    auto* physics = static_cast<PhysicsManager*>(Produce(ClassID(PhysicsManager), 0, nullptr, kCreateObjectDefault));
    physics->Reset();
    SetManagerPtrInContext(kPhysicsManagerSlot, physics);
    physics->DidLoad(kDidLoadCreated);
    {
        // The inner scope destroys the peers and their rigidbodies before the physics manager is
        // taken out of the context and destroyed.
        ConnectedPeers game;
        NetworkViewID id = NetworkViewID::Scene(6, 0);
        auto makeBall = [&](TestPeer& peer) -> Rigidbody&
        {
            NetworkView& view = peer.MakeView(id);
            Rigidbody* body = nullptr;
            peer.Run(
                [&](NetworkManager&)
                {
                    // Added inside Run so the network manager current while the view's observed
                    // component changes is this peer's own.
                    body = static_cast<Rigidbody*>(AddComponentByName(view.GetGameObject(), "Rigidbody"));
                    // Gravity is off so that only the sent values move the client's body, not its
                    // own simulation.
                    body->SetUseGravity(false);
                    // Replaces the default observed Transform so the view carries the rigidbody's
                    // position and motion instead.
                    view.SetObserved(body);
                });
            return *body;
        };
        Rigidbody& serverBall = makeBall(game.server);
        // The second client gets no ball; it has no view with this identifier, and the test only
        // reads the first client.
        Rigidbody& clientBall = makeBall(game.first);
        serverBall.SetPosition(Vector3f(1, 2, 3));
        serverBall.SetVelocity(Vector3f(0, 5, 0));
        serverBall.SetAngularVelocity(Vector3f(0, 0, 1));
        ASSERT_TRUE(game.Pump(
            [&] {
                // Waits on velocity and position together; angular velocity is then expected to
                // have arrived with them.
                return clientBall.GetVelocity() == Vector3f(0, 5, 0) && clientBall.GetPosition() == Vector3f(1, 2, 3);
            }));
        EXPECT_EQ(clientBall.GetAngularVelocity(), Vector3f(0, 0, 1));
    }
    SetManagerPtrInContext(kPhysicsManagerSlot, nullptr);
    DestroySingleObject(physics);
    PhysicsManager::CleanupClass();
}

TEST(NetworkStateSync, AnimationStatesFollowTheirEnabledFlagWeightAndTime)
{
    // The clips are shared by both Animation components and outlive the peers; they are destroyed
    // only after the inner scope has destroyed the components using them.
    std::vector<AnimationClip*> clips;
    for (const char* name : {"Walk", "Wave"})
    {
        clips.push_back(static_cast<AnimationClip*>(Produce(ClassID(AnimationClip), 0, nullptr, kCreateObjectDefault)));
        clips.back()->SetName(name);
    }
    {
        ConnectedPeers game;
        NetworkViewID id = NetworkViewID::Scene(7, 0);
        auto makeAnimated = [&](TestPeer& peer) -> Animation&
        {
            NetworkView& view = peer.MakeView(id);
            Animation* animation = nullptr;
            peer.Run(
                [&](NetworkManager&)
                {
                    animation = static_cast<Animation*>(AddComponentByName(view.GetGameObject(), "Animation"));
                    // Both sides get the same clip list, so a state index names the same clip on
                    // server and client.
                    animation->SetClips(clips);
                    view.SetObserved(animation);
                });
            return *animation;
        };
        Animation& serverAnimation = makeAnimated(game.server);
        Animation& clientAnimation = makeAnimated(game.first);
        // Index 1 is the second clip; only this state is changed, so index 0 stays as a control.
        AnimationState& wave = *serverAnimation.GetStateAtIndex(1);
        wave.SetEnabled(true);
        wave.SetWeight(0.5f);
        wave.SetTime(1.25f);
        ASSERT_TRUE(game.Pump(
            [&]
            {
                AnimationState* copy = clientAnimation.GetStateAtIndex(1);
                // The copy may not exist yet, hence the null check; 1.25 is exact in binary, so
                // the equality can hold.
                return copy && copy->GetEnabled() && copy->GetTime() == 1.25;
            }));
        EXPECT_FLOAT_EQ(clientAnimation.GetStateAtIndex(1)->GetWeight(), 0.5f);
        // The untouched state stays disabled on the client, so enabled flags are kept per state
        // and not applied to all.
        EXPECT_FALSE(clientAnimation.GetStateAtIndex(0)->GetEnabled());
    }
    for (AnimationClip* clip : clips)
        DestroySingleObject(clip);
}

TEST(NetworkStateSync, SendsAtTheSendRateOnlyWhatChangedAndInitialStateToNewPlayers)
{
    // Three separate peers instead of ConnectedPeers, so that the third can connect only after
    // state has already been sent.
    TestPeer server, first, late;
    server.StartServer();
    NetworkViewID id = NetworkViewID::Scene(2, 0);
    NetworkView& serverView = server.MakeView(id);
    NetworkView& firstView = first.MakeView(id);
    NetworkView& lateView = late.MakeView(id);
    TransformOf(serverView).SetLocalPosition(Vector3f(1, 0, 0));
    // Called directly with no player connected; the expectation shows no initial state was sent to
    // player 0.
    server.Run([](NetworkManager& manager) { manager.SynchronizeViews(); });
    EXPECT_FALSE(serverView.HasInitialStateSent(0)) << "nothing is sent while no player is connected";

    first.ConnectTo(server);
    // Only the server and the first client are pumped; the late peer is not yet connected.
    ASSERT_TRUE(PumpUntil({&server, &first}, [&] { return IsAt(firstView, Vector3f(1, 0, 0)); }));
    EXPECT_TRUE(firstView.HasReceivedInitialState());

    // Two moves within one send interval (made long, so that a slow machine cannot stretch the test past it):
    // only the first goes out.
    SleepPastSendInterval();
    // After the sleep this synchronization is outside the interval, so (2, 0, 0) goes out.
    TransformOf(serverView).SetLocalPosition(Vector3f(2, 0, 0));
    server.Run([](NetworkManager& manager) { manager.SynchronizeViews(); });
    // At 0.001 sends per second the interval becomes 1000 seconds, so the next synchronization
    // holds back (3, 0, 0).
    server->SetSendRate(0.001f);
    TransformOf(serverView).SetLocalPosition(Vector3f(3, 0, 0));
    server.Run([](NetworkManager& manager) { manager.SynchronizeViews(); });
    // Only the client is pumped, so the two explicit SynchronizeViews calls are the server's only
    // chances to send.
    PumpFor({&first}, 200);
    EXPECT_TRUE(IsAt(firstView, Vector3f(2, 0, 0)));

    // Nothing changed since the last send, yet a player connecting now gets the whole state.
    server->SetSendRate(15.0f);
    late.ConnectTo(server);
    // The late peer receives (3, 0, 0), the position held back from the first client, as part of
    // its initial state.
    ASSERT_TRUE(PumpUntil({&server, &first, &late}, [&] { return IsAt(lateView, Vector3f(3, 0, 0)); }));
    EXPECT_TRUE(lateView.HasReceivedInitialState());
}

TEST(NetworkStateSync, StateFromAnyoneButTheRightSenderIsIgnored)
{
    ConnectedPeers game;
    NetworkViewID scene = NetworkViewID::Scene(3, 0);
    NetworkView& clientView = game.first.MakeView(scene);
    NetworkViewID othersView = NetworkViewID::Allocated(7); // player 1's
    NetworkView& serverView = game.server.MakeView(othersView);
    NetworkView& serverScene = game.server.MakeView(scene);

    // Builds a raw state packet by hand: timestamp marker, net time, message id, view identifier,
    // then ten pairs of a changed flag and the value 9.0. Any state that was applied would show as
    // a nonzero position.
    auto stateMessage = [](uint8_t id, const NetworkViewID& view)
    {
        BitStream stream;
        stream.Write(static_cast<uint8_t>(kNetIdTimestamp));
        stream.Write(GetNetTime());
        stream.Write(id);
        WriteViewID(view, stream);
        for (int i = 0; i < 10; ++i) // ten changed floats
        {
            stream.Write(true);
            stream.Write(9.0f);
        }
        NetPacket packet;
        // Copies only the bytes used; the last byte may hold bits of padding.
        packet.data.assign(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
        return packet;
    };

    LogCapture log;
    // A client drops an update that comes before the view's initial state.
    game.first.Run(
        [&](NetworkManager& manager)
        {
            // Addressed as coming from the server, yet dropped, because this client has never
            // received the view's initial state.
            NetPacket update = stateMessage(NetworkManager::kStateUpdate, scene);
            update.systemAddress = manager.GetServerAddress();
            manager.HandlePacket(update);
        });
    EXPECT_TRUE(log.Contains("no initial state has ever been sent"));
    // Still the default position, so none of the 9.0 values were applied.
    EXPECT_EQ(TransformOf(clientView).GetLocalPosition(), Vector3f());

    // The server takes state only from the player owning the view.
    NetAddress secondAddress = game.server->GetPlayers()[1].address;
    game.server.Run(
        [&](NetworkManager& manager)
        {
            // The allocated view belongs to player 1 and the scene view to the server; the second
            // client owns neither, so both initial-state packets must be ignored.
            for (const NetworkViewID& view : {othersView, scene})
            {
                NetPacket initial = stateMessage(NetworkManager::kStateInitial, view);
                initial.systemAddress = secondAddress;
                manager.HandlePacket(initial);
            }
        });
    // The log names the rejected sender's address.
    EXPECT_TRUE(log.Contains("from " + secondAddress.ToString() + " was ignored: the sender does not own the view"));
    EXPECT_EQ(TransformOf(serverView).GetLocalPosition(), Vector3f());
    EXPECT_EQ(TransformOf(serverScene).GetLocalPosition(), Vector3f());
}

TEST(NetworkStateSync, UnsupportedObservedClassesAndScriptState)
{
    ConnectedPeers game;
    NetworkViewID odd = NetworkViewID::Scene(4, 0);
    NetworkView& serverOdd = game.server.MakeView(odd);
    NetworkView& clientOdd = game.first.MakeView(odd);
    // A view observing itself; neither side can pack or unpack it, which the two log lines below
    // show.
    serverOdd.SetObserved(&serverOdd); // a network view has no state of its own
    clientOdd.SetObserved(&clientOdd);
    LogCapture log;
    ASSERT_TRUE(game.Pump([&] { return clientOdd.HasReceivedInitialState(); }));
    // The text, double space included, must match the log exactly.
    EXPECT_TRUE(log.Contains("Network View synchronization of  Networked is not supported."));
    EXPECT_TRUE(log.Contains("Received packet but the observed class is not supported"));

    NetworkViewID scripted = NetworkViewID::Scene(5, 0);
    // The listener script is added after the Transform and the view, which places it at component
    // index 2 on both peers.
    NetworkView& serverScripted = game.server.MakeView(scripted, {"StateListener"});
    NetworkView& clientScripted = game.first.MakeView(scripted, {"StateListener"});
    serverScripted.SetObserved(serverScripted.GetGameObject().GetComponentPtrAtIndex(2));
    clientScripted.SetObserved(clientScripted.GetGameObject().GetComponentPtrAtIndex(2));
    // Discards anything logged earlier so the lines collected below come only from this exchange.
    DrainScriptLog();
    std::vector<std::string> lines;
    ASSERT_TRUE(PumpLogUntil({&game.server, &game.first, &game.second}, lines,
                             [&] { return clientScripted.HasReceivedInitialState(); }));
    // The first line logged is the server packing, before any unpacking on the client.
    EXPECT_EQ(lines.front(), "packing");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "unpacking from 0"), lines.end());
}
