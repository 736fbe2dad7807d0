// Sends and applies the state of synchronised network views. At most once per 1/m_Sendrate
// seconds, SynchronizeViews picks the views this side sends. SendState splits in-scope players
// into those that already have the view's initial state and those that still need it, and
// SendStateTo packs each group once with PackState and sends it to every player in that group. On
// receipt, ReceiveStateMessage reads the header, IsAcceptableStateSender checks ownership, and
// UnpackState applies the values. Both directions keep a byte baseline per view for
// delta-compressed views, and the same Serialize helpers pack or unpack depending on the
// StatePacker's direction.
#define OXBEL_LOG_FILE "Runtime/Network/NetworkManager"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeSource.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/PackMonoRPC.h"
#include "Runtime/Network/StatePacker.h"

// State synchronisation: each synchronised view's observed component is packed into 127 (update) or 128
// (initial state) messages: [133 proxy marker] 27, 64-bit time, id, view identifier, the state values.

namespace
{
// Falls back to the time source when no time manager exists.
double RealTimeSinceStartup()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetRealtimeSinceStartup() : GetTimeSinceStartup();
}

void SerializeRigidbody(Rigidbody& body, StatePacker& packer)
{
    // The current values are loaded first, so writing packs them; reading overwrites the locals,
    // which are then applied to the body.
    Vector3f position = body.GetPosition();
    Quaternionf rotation = body.GetRotation();
    Vector3f velocity = body.GetVelocity();
    Vector3f angularVelocity = body.GetAngularVelocity();
    packer.Serialize(position, 0.00001f);
    packer.Serialize(rotation, 0.0001f);
    packer.Serialize(velocity, 0.00001f);
    packer.Serialize(angularVelocity, 0.00001f);
    // Writing leaves the body untouched.
    if (!packer.IsReading())
        return;
    body.SetPosition(position);
    body.SetRotation(rotation);
    body.SetVelocity(velocity);
    body.SetAngularVelocity(angularVelocity);
}

void SerializeTransform(Transform& transform, StatePacker& packer)
{
    Vector3f position = transform.GetLocalPosition();
    Quaternionf rotation = transform.GetLocalRotation();
    Vector3f scale = transform.GetLocalScale();
    packer.Serialize(position, 0.00001f);
    packer.Serialize(rotation, 0.0001f);
    packer.Serialize(scale, 0.00001f);
    // Position, rotation and scale are applied together in one call, and only when reading.
    if (packer.IsReading())
        transform.SetLocalTRS(position, rotation, scale);
}

// Each state's enabled flag, weight and time, in the order of the component's states. A packet that ends early
// (the peers' components hold different clips) changes no state from there on.
void SerializeAnimation(Animation& animation, StatePacker& packer)
{
    // States are built before packing or unpacking, so both ends walk the list the component
    // holds.
    animation.BuildAnimationStates();
    for (AnimationState* state : animation.GetStates())
    {
        bool enabled = state->GetEnabled();
        float weight = state->GetWeight();
        float time = static_cast<float>(state->GetTime());
        packer.Serialize(enabled);
        packer.Serialize(weight, 0.01f);
        packer.Serialize(time, 0.01f);
        if (!packer.IsReading())
            continue;
        // Checked after the reads, so a state whose values ran past the end of the packet keeps
        // its old values, as do all states after it.
        if (!packer.IsReadOk())
            return;
        state->SetEnabled(enabled);
        state->SetWeight(weight);
        state->SetTime(time);
    }
}

// Packs or unpacks the observed component's state; false when its class has no state to synchronise.
bool SerializeObserved(Component& observed, StatePacker& packer, const RPCCallInfo& info)
{
    // A Rigidbody is matched before a Transform, and scripts are tried last.
    if (observed.IsDerivedFrom(ClassID(Rigidbody)))
        SerializeRigidbody(static_cast<Rigidbody&>(observed), packer);
    else if (observed.IsDerivedFrom(ClassID(Transform)))
        SerializeTransform(static_cast<Transform&>(observed), packer);
    else if (observed.IsDerivedFrom(ClassID(Animation)))
        SerializeAnimation(static_cast<Animation&>(observed), packer);
    else if (MonoBehaviour* behaviour = DynamicCastMonoBehaviour(&observed))
        SerializeScriptState(*behaviour, packer, info);
    else
        return false;
    return true;
}
} // namespace

void NetworkManager::SynchronizeViews()
{
    double now = RealTimeSinceStartup();
    // Sends only when more than 1/m_Sendrate seconds have passed since the last send (0.1 s at a
    // rate of 10), and only when at least one player exists. m_LastSendTime is updated even when
    // no view was sent.
    if (!(1.0 / m_Sendrate + m_LastSendTime < now) || m_Players.empty())
        return;
    std::vector<int> views;
    // Instance IDs are gathered first and looked up one by one, so a view destroyed during the
    // loop is skipped instead of read.
    for (ListNode* node = m_SyncViews.GetNext(); node != &m_SyncViews; node = node->GetNext())
        views.push_back(static_cast<NetworkView*>(node->GetData())->GetInstanceID());
    for (int instanceID : views)
    {
        // A script's OnSerializeNetworkView may destroy views.
        NetworkView* view = DynamicCastByClassID<NetworkView>(InstanceIDToObject(instanceID));
        if (!view || !IsGroupInMask(m_SendGroups, view->GetGroup()))
            continue;
        // The owner of a client's view is left out: it would only refuse its own state.
        if (IsServer())
            SendState(*view, view->GetOwnerAddress(), true);
        else if (view->GetOwnerAddress() == m_Peer->GetOwnAddress())
            SendState(*view, m_ServerAddress, false);
    }
    m_LastSendTime = now;
}

void NetworkManager::SendState(NetworkView& view, const NetAddress& address, bool broadcast)
{
    // A view whose identifier the wire format cannot hold is refused before any player is marked
    // as sent.
    if (!view.GetViewID().IsEncodable())
    {
        NETWORK_ERROR("The state of view %s cannot be sent: its identifier is outside the range the network carries",
                      ViewIDToString(view.GetViewID()).c_str());
        return;
    }
    std::vector<NetworkPlayer> updates, initials;
    for (const NetworkPlayer& player : std::vector<NetworkPlayer>(m_Players))
    {
        // With broadcast, every player except the given address is addressed; without it, only
        // that address.
        bool addressed = broadcast ? !(player.address == address) : player.address == address;
        // On a client the address and group filter does not apply, so every in-scope player entry
        // is used.
        if (!IsClient() && (!addressed || !IsGroupInMask(player.sendGroups, view.GetGroup())))
            continue;
        if (!view.IsInScope(player.scopeIndex))
            continue;
        // Players that have not yet had this view's initial state get it now and are marked, so
        // later passes send them updates.
        if (view.HasInitialStateSent(player.scopeIndex))
            updates.push_back(player);
        else
        {
            initials.push_back(player);
            view.SetInitialStateSent(player.scopeIndex, true);
        }
    }
    // Updates go out before initial states; each group is packed once and the same bits are sent
    // to all of its players.
    if (!updates.empty())
        SendStateTo(view, updates, kStateUpdate);
    if (!initials.empty())
        SendStateTo(view, initials, kStateInitial);
}

void NetworkManager::SendStateTo(NetworkView& view, const std::vector<NetworkPlayer>& targets, uint8_t messageId)
{
    // Only delta-compressed views record a next baseline; other views pass null and end with an
    // empty baseline.
    bool delta = view.GetStateSynchronization() == NetworkView::kSyncReliableDeltaCompressed;
    bool initial = messageId == kStateInitial;
    const std::vector<uint8_t> empty;
    std::vector<uint8_t> next;
    next.reserve(view.GetSentBaseline().size());
    BitStream stream;
    bool changed =
        PackState(view, stream, delta ? &next : nullptr, initial ? &empty : &view.GetSentBaseline(), messageId);
    // An update with nothing changed since the baseline is not sent, and the baseline stays as it
    // was.
    if (!initial && !changed)
        return;
    // Initial states and delta updates go reliable and ordered, because the receiver's baseline
    // has to stay in step with the sender's; plain updates go unreliable sequenced.
    NetReliability reliability =
        initial || delta ? NetReliability::ReliableOrdered : NetReliability::UnreliableSequenced;
    for (const NetworkPlayer& player : targets)
    {
        if (player.relayed)
            NETWORK_LOG(m_DebugLevel, kNetworkDebugTrace,
                        initial ? "Sending initial state relay message through "
                                  "proxy, destination is %s"
                                : "Sending state update relay message through "
                                  "proxy, destination is %s",
                        player.address.ToString().c_str());
        if (!SendStateMessage(stream, player, reliability))
            NETWORK_ERROR(
                "%s", initial
                          ? (player.relayed ? "Failed to send relayed initial update" : "Failed to send initial update")
                          : (player.relayed ? "Failed to send relayed state update" : "Failed to send state update"));
    }
    NETWORK_LOG(m_DebugLevel, kNetworkDebugTrace,
                initial ? "Sending generic initial state update, broadcast %s, view ID '%s'\n"
                        : "Sending generic state update, broadcast %s, view ID '%s'\n",
                IsServer() ? "on" : "off", ViewIDToString(view.GetViewID()).c_str());
    // The packed values become the baseline for the next delta. For views that are not
    // delta-compressed, next is empty, so the baseline is cleared.
    view.GetSentBaseline().swap(next);
}

bool NetworkManager::SendStateMessage(const BitStream& stream, const NetworkPlayer& player, NetReliability reliability)
{
    // A player reached directly gets the packed message as it is.
    if (!player.relayed)
        return m_Peer->Send(stream, NetPriority::High, reliability, 0, player.address, false);
    // The relay wrapper of state messages: the address as stored (network byte order) and the port, also in
    // network byte order.
    BitStream wrapped;
    wrapped.Write(static_cast<uint8_t>(kRelayWrapper));
    // The four bytes of binaryAddress are copied as stored, followed by the port and then the
    // whole state message.
    wrapped.WriteBytes(&player.address.binaryAddress, 4);
    wrapped.Write(player.address.port);
    wrapped.WriteBytes(stream.GetData(), stream.GetNumberOfBytesUsed());
    return m_Peer->Send(wrapped, NetPriority::High, reliability, 0, m_ProxyAddress, false);
}

bool NetworkManager::PackState(NetworkView& view, BitStream& stream, std::vector<uint8_t>* nextBaseline,
                               const std::vector<uint8_t>* baseline, uint8_t messageId)
{
    stream.Reset();
    // A client behind a proxy adds the proxy marker in front, as in the layout above.
    if (IsClient() && m_UseProxy)
        stream.Write(static_cast<uint8_t>(kProxyMarker));
    stream.Write(static_cast<uint8_t>(kNetIdTimestamp));
    // The time is taken once per pack, so every target of one pack sees the same time.
    stream.Write(GetNetTime());
    stream.Write(messageId);
    WriteViewID(view.GetViewID(), stream);
    StatePacker packer(stream, nextBaseline, baseline ? baseline->data() : nullptr, baseline ? baseline->size() : 0,
                       false);
    // Time and player are -1 because the state is being packed for sending, not received from a
    // player.
    RPCCallInfo info{-1.0, -1, view.GetViewID()};
    Component* observed = view.GetObserved();
    // A view with no observed component packs only the header and logs nothing; a view with an
    // unsupported class logs an error.
    if (observed && !SerializeObserved(*observed, packer, info))
        NETWORK_ERROR("Network View synchronization of  %s is not supported. Pack the state manually from a script.",
                      view.GetName());
    return packer.IsChanged();
}

bool NetworkManager::IsAcceptableStateSender(NetworkView& view, const NetAddress& sender)
{
    std::string senderText = sender.ToString();
    if (IsServer())
    {
        // Only the player owning a view may change it.
        int senderID = FindPlayerID(sender);
        // The owner comes from the view ID allocator rather than from the view, so a player cannot
        // claim another player's view.
        if (senderID == -1 || m_Allocator.FindOwner(view.GetViewID()) != senderID)
        {
            NETWORK_ERROR("State update for view '%s' from %s was ignored: the sender does not own the view",
                          ViewIDToString(view.GetViewID()).c_str(), senderText.c_str());
            return false;
        }
        return true;
    }
    // On a client, a nonzero owner address marks a view this side sends itself, so incoming state
    // for it is refused.
    if (!(view.GetOwnerAddress() == NetAddress::Zero()))
    {
        NETWORK_ERROR("State update for an object this players owns has been received. Packet was ignored.");
        return false;
    }
    if (!(sender == m_ServerAddress))
    {
        NETWORK_ERROR("State update was received from someone else than the server. Packet was ignored. Sender was "
                      "%s",
                      senderText.c_str());
        return false;
    }
    return true;
}

void NetworkManager::ReceiveStateMessage(const NetAddress& sender)
{
    // Reads from the start of m_Stream, which holds the received message.
    m_Stream.ResetReadPointer();
    uint8_t id = 0;
    double timestamp = -1.0;
    m_Stream.Read(id);
    // An optional prefix of a 64-bit millisecond time comes before the real id, which is read
    // after it; 1500 becomes 1.5 s. Without the prefix the timestamp stays -1.
    if (id == kNetIdTimestamp)
    {
        uint64_t time = 0;
        m_Stream.Read(time);
        timestamp = static_cast<double>(time) / 1000.0;
        m_Stream.Read(id);
    }
    NetworkViewID viewID;
    if (!ReadViewID(viewID, m_Stream))
    {
        ReportFromSender(Format("Malformed state update from %s", sender.ToString().c_str()), id, sender);
        return;
    }
    // Looked up before the checks and may be -1 for an unknown sender; on a server,
    // IsAcceptableStateSender refuses that case.
    int senderID = FindPlayerID(sender);
    NetworkView* view = LookupView(viewID);
    if (!view)
    {
        ReportFromSender(Format("Received state update for view id' %s' but the NetworkView doesn't exist",
                                ViewIDToString(viewID).c_str()),
                         id, sender);
        return;
    }
    if (!IsReceivingEnabled(sender, view->GetGroup()))
    {
        NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo,
                    "Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
                    ViewIDToString(viewID).c_str(), view->GetGroup());
        return;
    }
    // The view and its group are checked first; only an accepted sender reaches the values.
    if (IsAcceptableStateSender(*view, sender))
        UnpackState(*view, m_Stream, timestamp, senderID, id);
}

void NetworkManager::UnpackState(NetworkView& view, BitStream& stream, double timestamp, int senderID,
                                 uint8_t messageId)
{
    bool delta = view.GetStateSynchronization() == NetworkView::kSyncReliableDeltaCompressed;
    // An initial state clears the received baseline, so it is decoded against nothing, matching
    // the empty baseline the sender used.
    if (messageId == kStateInitial)
    {
        view.SetReceivedInitialState(true);
        view.GetReceivedBaseline().clear();
    }
    else if (delta && !view.HasReceivedInitialState())
    {
        // A delta update before any initial state has no baseline to decode against, so it is
        // dropped.
        NETWORK_ERROR("Received state update for view ID %s but no initial state has ever been sent. Ignoring "
                      "message.\n",
                      ViewIDToString(view.GetViewID()).c_str());
        return;
    }
    std::vector<uint8_t> next;
    const std::vector<uint8_t>& baseline = view.GetReceivedBaseline();
    // The packer reads against the stored baseline and, for delta views, records the decoded bytes
    // as the next baseline.
    StatePacker packer(stream, delta ? &next : nullptr, baseline.data(), baseline.size(), true);
    RPCCallInfo info{timestamp, senderID, view.GetViewID()};
    Component* observed = view.GetObserved();
    if (!observed)
        LogString("Receiving state for an object whose network view exists but the observed object no longer exists");
    else if (!SerializeObserved(*observed, packer, info))
        NETWORK_ERROR("Network View synchronization error. Received packet but the observed class is not supported "
                      "as a synchronization type");
    NETWORK_LOG(m_DebugLevel, kNetworkDebugTrace, "Received state update for view ID %s\n",
                ViewIDToString(view.GetViewID()).c_str());
    // The decoded values become the baseline for the next update; for non-delta views the baseline
    // becomes empty.
    view.GetReceivedBaseline().swap(next);
}
