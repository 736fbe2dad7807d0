// Handles the engine's internal remote calls for network instantiation, network destruction and
// view identifier batches. The four static Receive*Call functions cast the call's context to the
// manager and forward to a member handler. An instantiate payload is parsed up to three times from
// its start: once for the group filter, once for the ownership check, and once to clone the
// prefab. The read pointer is reset before each pass and again before the untouched payload is
// relayed. After cloning, identifiers are handed to the clone's views depth-first, and then each
// script's network-instantiate method is called. Destroy and batch handlers check the sender
// against the server address or the allocator's ownership records before acting.
#define OXBEL_LOG_FILE "Runtime/Network/NetworkManager"
#include <algorithm>

#include "Platform/NetKit/NetPeer.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptMessages.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/PackMonoRPC.h"
#include "Runtime/Network/StatePacker.h"

// The four internal remote calls: instantiating a prefab with its views' identifiers on every peer, destroying
// a view's game object everywhere, and handing out view identifier batches.
//
// Instantiate payload: int32 group, four int32 of the prefab's asset GUID, a component index (255: the whole
// game object), position (3 floats), rotation (4 floats), int32 view count, the identifiers in depth-first order.

const char* const NetworkManager::kInstantiateCall = "__RPCNetworkInstantiate";
const char* const NetworkManager::kDestroyCall = "__RPCNetworkDestroy";
const char* const NetworkManager::kRequestViewIDBatchCall = "__RPCRequestViewIDBatch";
const char* const NetworkManager::kReceiveViewIDBatchCall = "__RPCReceiveViewIDBatch";

namespace
{
// A componentIndex with this value clones the prefab's whole game object instead of one of its
// components.
constexpr uint8_t kWholeGameObject = 255;
constexpr int kRelayedAndBuffered = 6;
// Caps the announced identifier count by the unread payload. With 160 unread bits at most 10
// identifiers are accepted, so a huge count is refused before the vector is resized.
constexpr size_t kShortViewIDBits = 16;

// The parsed instantiate payload, with its fields in wire order.
struct InstantiateMessage
{
    int group = 0;
    AssetGUID prefab;
    unsigned char componentIndex = kWholeGameObject;
    Vector3f position;
    Quaternionf rotation;
    std::vector<NetworkViewID> viewIDs;
};

// False for a payload that ends early or announces more identifiers than it can hold.
bool ReadInstantiateMessage(BitStream& payload, InstantiateMessage& message)
{
    // IsReadOk afterwards tells whether any read ran past the end of the payload.
    StatePacker packer(payload, true);
    packer.Serialize(message.group);
    // Each GUID word travels as a signed int32 and is reinterpreted bit for bit as unsigned.
    for (uint32_t& word : message.prefab.data)
    {
        int value = 0;
        packer.Serialize(value);
        word = static_cast<uint32_t>(value);
    }
    packer.Serialize(message.componentIndex);
    packer.Serialize(message.position, 0.0f);
    packer.Serialize(message.rotation, 0.0f);
    int count = 0;
    packer.Serialize(count);
    // The count is checked before the resize, so a negative or oversized count never allocates.
    if (!packer.IsReadOk() || count < 0 ||
        static_cast<size_t>(count) > payload.GetNumberOfUnreadBits() / kShortViewIDBits)
        return false;
    message.viewIDs.resize(static_cast<size_t>(count));
    for (NetworkViewID& id : message.viewIDs)
        packer.Serialize(id);
    return packer.IsReadOk();
}

// Converts a millisecond timestamp to seconds, falling back to the current network time when the
// call carries none: 2500 becomes 2.5.
double Seconds(const NetRemoteCall& call)
{
    return static_cast<double>(call.hasTimestamp ? call.timestamp : GetNetTime()) / 1000.0;
}
} // namespace

void NetworkManager::ReceiveInstantiateCall(NetRemoteCall& call)
{
    // The context must be the NetworkManager that registered these calls, since it is cast without
    // a check.
    static_cast<NetworkManager*>(call.context)->ReceiveInstantiate(call);
}

void NetworkManager::ReceiveDestroyCall(NetRemoteCall& call)
{
    static_cast<NetworkManager*>(call.context)->ReceiveDestroy(call);
}

void NetworkManager::ReceiveBatchRequestCall(NetRemoteCall& call)
{
    static_cast<NetworkManager*>(call.context)->ReceiveBatchRequest(call);
}

void NetworkManager::ReceiveBatchCall(NetRemoteCall& call)
{
    static_cast<NetworkManager*>(call.context)->ReceiveBatch(call);
}

// Keeps both directions of the asset-to-prefab mapping. A null prefab is keyed under instance ID 0
// in the reverse map.
void NetworkManager::SetAssetToPrefab(const AssetGUID& guid, GameObject* prefab)
{
    m_AssetToPrefab[guid] = PPtr<GameObject>(prefab);
    m_PrefabToAsset[prefab ? prefab->GetInstanceID() : 0] = guid;
}

bool NetworkManager::IsAllowedToInstantiate(BitStream& payload, const NetAddress& sender)
{
    // Only the server address is accepted on a client. On a server, the sender must be a listed
    // player, and every identifier must be a non-scene one that the allocator records as owned by
    // that player.
    std::string senderText = sender.ToString();
    InstantiateMessage message;
    if (!ReadInstantiateMessage(payload, message))
    {
        ReportFromSender(Format("Malformed Network.Instantiate from %s", senderText.c_str()), kNetIdRemoteCall, sender);
        return false;
    }
    if (IsClient())
    {
        if (sender == m_ServerAddress)
            return true;
        NETWORK_ERROR("Network.Instantiate from %s was refused: only the server sends them to a client",
                      senderText.c_str());
        return false;
    }
    // A value of -1 means the sender is not in the player list, and any identifier is then
    // refused.
    int senderID = FindPlayerID(sender);
    for (const NetworkViewID& id : message.viewIDs)
        if (senderID == -1 || id.IsScene() || m_Allocator.FindOwner(id) != senderID)
        {
            NETWORK_ERROR("Network.Instantiate from %s was refused: view %s does not belong to the sender",
                          senderText.c_str(), ViewIDToString(id).c_str());
            return false;
        }
    return true;
}

// The group is read first so that a disabled group drops the call before any parsing or ownership
// check.
void NetworkManager::ReceiveInstantiate(NetRemoteCall& call)
{
    BitStream& payload = *call.arguments;
    int32_t group = 0;
    if (!payload.Read(group))
    {
        ReportFromSender(Format("Malformed Network.Instantiate from %s", call.sender.ToString().c_str()),
                         kNetIdRemoteCall, call.sender);
        return;
    }
    if (!IsReceivingEnabled(call.sender, group))
    {
        NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo,
                    "Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    // Each stage parses from the payload's start, so the read pointer is rewound before each one.
    payload.ResetReadPointer();
    if (!IsAllowedToInstantiate(payload, call.sender))
        return;
    payload.ResetReadPointer();
    InstantiateFromMessage(payload, call.sender, Seconds(call));
    payload.ResetReadPointer();
    // The payload is relayed under the original sender and timestamp, so every peer's scripts see
    // the same instantiation time.
    uint64_t timestamp = call.hasTimestamp ? call.timestamp : GetNetTime();
    RelayRPC(kInstantiateCall, kRelayedAndBuffered, NetworkViewID(), group, timestamp, call.sender, payload);
}

// Returns the clone's root game object, or nullptr when parsing, prefab lookup, the component
// index or finding a Transform fails.
GameObject* NetworkManager::InstantiateFromMessage(BitStream& payload, const NetAddress& sender, double timestamp)
{
    InstantiateMessage message;
    if (!ReadInstantiateMessage(payload, message))
    {
        ReportFromSender(Format("Malformed Network.Instantiate from %s", sender.ToString().c_str()), kNetIdRemoteCall,
                         sender);
        return nullptr;
    }
    auto found = m_AssetToPrefab.find(message.prefab);
    if (found == m_AssetToPrefab.end())
    {
        ReportFromSender(
            "Network.Instantiate on the receiving client failed because the asset couldn't be found in the "
            "project",
            kNetIdRemoteCall, sender);
        return nullptr;
    }
    GameObject* prefab = found->second;
    // A stored entry that yields a null GameObject is reported as not a prefab.
    if (!prefab)
    {
        NETWORK_ERROR("Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* source = prefab;
    if (message.componentIndex != kWholeGameObject)
    {
        // Indices run from 0 to the prefab's component count minus one; 255 never reaches this
        // check.
        if (message.componentIndex >= prefab->GetComponentCount())
        {
            NETWORK_ERROR("Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        source = prefab->GetComponentPtrAtIndex(message.componentIndex);
    }
    // The clone is either a game object or a component. For a component, its owning game object
    // becomes the root.
    Object* clone = source ? Instantiate(*source, message.position, message.rotation) : nullptr;
    GameObject* root = DynamicCastByClassID<GameObject>(clone);
    if (!root && clone)
        root = static_cast<Component*>(clone)->GetGameObjectPtr();
    Transform* transform = root ? FindComponentOfClass<Transform>(*root) : nullptr;
    if (!transform)
        return nullptr;
    size_t assigned = 0;
    AssignViewIDsInHierarchy(*transform, message.viewIDs, assigned);
    // A mismatch is only logged; the clone is kept and its scripts are still notified.
    if (assigned != message.viewIDs.size())
        NETWORK_ERROR("Network.Instantiate received non-matching number of view id's as contained in prefab");
    CallOnNetworkInstantiate(*root, timestamp, FindPlayerID(sender));
    return root;
}

// Hands ids[next], ids[next+1] and so on to views in pre-order, taking a game object's views
// before its children. With views A on the root, B on child 0 and C on child 1, the order is A, B,
// C. When views outnumber identifiers, next is set past the end. With 2 identifiers and 3 views,
// next becomes 3, so the caller's size comparison fails. With surplus identifiers, next stays
// below the size.
void NetworkManager::AssignViewIDsInHierarchy(Transform& root, const std::vector<NetworkViewID>& ids, size_t& next)
{
    // Depth first, a game object's views before its children; an explicit stack, whatever the depth.
    std::vector<Transform*> pending{&root};
    bool ranOut = false;
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        GameObject& gameObject = transform->GetGameObject();
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            NetworkView* view = DynamicCastByClassID<NetworkView>(gameObject.GetComponentPtrAtIndex(i));
            if (!view)
                continue;
            if (next >= ids.size())
                ranOut = true;
            else
                view->AssignViewID(ids[next++]);
        }
        // Children are pushed in reverse so that child 0 is popped first, keeping the same order
        // as the sender.
        for (int child = transform->GetChildrenCount() - 1; child >= 0; --child)
            if (Transform* childTransform = transform->GetChild(child))
                pending.push_back(childTransform);
    }
    // Views left without an identifier count as a mismatch too.
    if (ranOut)
        next = ids.size() + 1;
}

// Calls the network-instantiate method on every behaviour in the hierarchy that defines it,
// passing no arguments. The call info carries the timestamp, the sender's player ID and an empty
// view ID.
void NetworkManager::CallOnNetworkInstantiate(GameObject& root, double timestamp, int senderID)
{
    // Gathered first: the scripts may destroy objects of the hierarchy while they run.
    std::vector<int> behaviours;
    std::vector<Transform*> pending{FindComponentOfClass<Transform>(root)};
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        GameObject& gameObject = transform->GetGameObject();
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            MonoBehaviour* behaviour = DynamicCastMonoBehaviour(gameObject.GetComponentPtrAtIndex(i));
            if (behaviour && !behaviour->GetInstance())
                ErrorStringObject(Format("Network instantiated object, %s, has a missing script component attached",
                                         gameObject.GetName()),
                                  &gameObject);
            else if (behaviour && behaviour->GetMethod(kSlotNetworkInstantiate))
                behaviours.push_back(behaviour->GetInstanceID());
        }
        for (int child = transform->GetChildrenCount() - 1; child >= 0; --child)
            if (Transform* childTransform = transform->GetChild(child))
                pending.push_back(childTransform);
    }
    // Each behaviour is looked up again by instance ID, so one destroyed by an earlier script's
    // call is skipped.
    for (int instanceID : behaviours)
        if (MonoBehaviour* behaviour = DynamicCastMonoBehaviour(InstanceIDToObject(instanceID)))
        {
            BitStream noArguments;
            RPCCallInfo info{timestamp, senderID, NetworkViewID()};
            UnpackAndInvokeRPC(*behaviour, behaviour->GetMethod(kSlotNetworkInstantiate), noArguments, info);
        }
}

// A server accepts the destroy only from the player the allocator records as the view's owner. A
// client accepts it only from the server. The view's game object is destroyed with no delay.
void NetworkManager::ReceiveDestroy(NetRemoteCall& call)
{
    BitStream& payload = *call.arguments;
    std::string sender = call.sender.ToString();
    NetworkViewID id;
    if (!ReadViewID(id, payload))
    {
        ReportFromSender(Format("Malformed Network.Destroy from %s", sender.c_str()), kNetIdRemoteCall, call.sender);
        return;
    }
    NETWORK_LOG(m_DebugLevel, kNetworkDebugTrace, "Network destroying view ID '%s'", ViewIDToString(id).c_str());
    bool allowed = IsServer()
                       ? FindPlayerID(call.sender) != -1 && m_Allocator.FindOwner(id) == FindPlayerID(call.sender)
                       : call.sender == m_ServerAddress;
    if (!allowed)
    {
        ReportFromSender(Format("Network.Destroy of view '%s' from %s was refused: the sender does not own the view",
                                ViewIDToString(id).c_str(), sender.c_str()),
                         kNetIdRemoteCall, call.sender);
        return;
    }
    int group = 0;
    // The group stays 0 when the view is not found, and the server still forwards the call under
    // that group.
    if (NetworkView* view = LookupView(id))
    {
        group = view->GetGroup();
        DestroyObjectFromScript(view->GetGameObjectInstanceID(), 0.0f);
    }
    else
        ReportFromSender(
            Format("Couldn't perform remote Network.Destroy because the network view '%s' could not be located.",
                   ViewIDToString(id).c_str()),
            kNetIdRemoteCall, call.sender);
    // Rewound so that the forwarded payload still starts with the view identifier.
    payload.ResetReadPointer();
    if (IsServer())
        SendToOthers(kDestroyCall, payload, call.sender, nullptr, group);
}

// Runs only on a server, for a listed player. It sends back the index of a newly allocated batch
// as an int32.
void NetworkManager::ReceiveBatchRequest(NetRemoteCall& call)
{
    NetworkPlayer* player = FindPlayerByAddress(call.sender);
    if (!IsServer() || !player)
    {
        NETWORK_ERROR("Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    // A player holds a bounded number of batches, so that no one can use the identifier space up.
    int held = m_Allocator.CountBatchesOf(player->playerID);
    // The cap is at least the initial batch count, so a large minimum of view IDs still lets a
    // player reach its initial batches.
    if (held >= std::max(kMaxViewIDBatchesPerPlayer, GetInitialBatchCount()))
    {
        ReportFromSender(Format("Refused a view ID batch to player %d: it holds %d batches already, the most a player "
                                "may hold",
                                player->playerID, held),
                         kNetIdRemoteCall, call.sender);
        return;
    }
    int batch = m_Allocator.AllocateBatch(player->playerID);
    if (batch < 0)
    {
        NETWORK_ERROR("No view ID batches are left for player %d: every identifier the network can carry is handed "
                      "out",
                      player->playerID);
        return;
    }
    BitStream arguments;
    arguments.Write(static_cast<int32_t>(batch));
    if (SendCall(kReceiveViewIDBatchCall, arguments, *player, nullptr))
        NETWORK_LOG(m_DebugLevel, kNetworkDebugTrace, "Sent batch %d of size %d to %d\n", batch,
                    m_Allocator.GetBatchSize(), player->playerID);
    else
        NETWORK_ERROR("Failed to send RPC batch to client!");
}

// Ceiling division of the minimum number of view IDs by the batch size. With batch size 50, a
// minimum of 100 gives 2 and 101 gives 3. A minimum of 0 gives 1, since -1/50 truncates to 0.
int NetworkManager::GetInitialBatchCount() const
{
    return (m_MinimumViewIDs - 1) / m_Allocator.GetBatchSize() + 1;
}

void NetworkManager::ReceiveBatch(NetRemoteCall& call)
{
    int32_t batch = 0;
    // The batch is accepted only as a non-negative index from the server address, and only when
    // the allocator takes it.
    if (!call.arguments->Read(batch) || batch < 0 || !(call.sender == m_ServerAddress) ||
        !m_Allocator.AddBatch(static_cast<uint32_t>(batch)))
    {
        NETWORK_ERROR("Failed receiving RPC batch index");
        return;
    }
    // One fewer request is counted as outstanding once its batch has arrived.
    m_Allocator.SetOutstandingRequests(m_Allocator.GetOutstandingRequests() - 1);
}
