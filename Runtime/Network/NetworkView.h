#pragma once
#include <cstdint>
#include <vector>

#include "Platform/NetKit/NetTypes.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Utilities/DynamicBitset.h"
#include "Runtime/Utilities/ListNode.h"

class NetworkManager;

// Makes its game object known to the network: the identifier all peers name it by, the component whose state it
// keeps equal on all peers, its group and owner, and per-player scope and initial-state bits indexed by the
// players' scope indices. Owned by its game object; kept in the lists of the network manager that was current
// when it loaded. Main thread only.
class NetworkView : public Behaviour
{
    OXBEL_DECLARE_CLASS(NetworkView, Behaviour)
    DECLARE_OBJECT_SERIALIZE(NetworkView)

public:
    enum StateSynchronization
    {
        kSyncOff = 0,
        kSyncReliableDeltaCompressed = 1,
        kSyncUnreliable = 2,
    };

    NetworkView(BaseAllocator* allocator, ObjectCreationMode mode);
    ~NetworkView() override;

    // Joins the manager's list of all views; a scene identifier loaded from a file takes the manager's current
    // level prefix.
    void DidLoad(int mode) override;
    // Observes the game object's Transform when nothing is observed yet.
    void Reset() override;
    // Enabled: joins the manager's synchronised or unsynchronised list by the synchronisation mode.
    void AddToManager() override;
    void RemoveFromManager() override;

    // Grows the scope bits as needed (new bits out of scope).
    void SetScope(int scopeIndex, bool inScope);
    // An index beyond the bits is put in scope first, and answers true.
    bool IsInScope(int scopeIndex);
    bool HasInitialStateSent(int scopeIndex) const { return m_InitialStateSent.Test(static_cast<size_t>(scopeIndex)); }
    void SetInitialStateSent(int scopeIndex, bool sent);
    // Forgets which players got the initial state, and the owner (on disconnect).
    void ClearInitialState();
    // Stores the identifier and sets the owner: this peer, the connected player owning it (server), or unknown.
    // The scope bits are sized to the manager's scope indices, new ones in scope.
    void AssignViewID(const NetworkViewID& id);

    const NetworkViewID& GetViewID() const { return m_ViewID; }
    void SetViewIDInternal(const NetworkViewID& id) { m_ViewID = id; }
    const NetAddress& GetOwnerAddress() const { return m_OwnerAddress; }
    void SetOwnerAddress(const NetAddress& address) { m_OwnerAddress = address; }
    uint8_t GetGroup() const { return m_Group; }
    void SetGroup(uint8_t group) { m_Group = group; }
    int GetStateSynchronization() const { return m_StateSynchronization; }
    void SetStateSynchronization(int mode) { m_StateSynchronization = mode; }
    Component* GetObserved() const { return m_Observed; }
    void SetObserved(Component* observed) { m_Observed = observed; }
    NetworkManager* GetManager() const { return m_Manager; }
    // Leaves every list of its manager (the manager is going away, or the view is).
    void DetachFromManager();

    // The last state packed for sending and unpacked on receipt, in the state packer's baseline layout.
    std::vector<uint8_t>& GetSentBaseline() { return m_SentBaseline; }
    std::vector<uint8_t>& GetReceivedBaseline() { return m_ReceivedBaseline; }
    bool HasReceivedInitialState() const { return m_HasReceivedInitialState; }
    void SetReceivedInitialState(bool received) { m_HasReceivedInitialState = received; }

    ListNode& GetAllViewsNode() { return m_AllViewsNode; }
    ListNode& GetSyncListNode() { return m_SyncListNode; }

private:
    int GetDebugLevel() const;

    int m_StateSynchronization = kSyncReliableDeltaCompressed;
    PPtr<Component> m_Observed;
    NetworkViewID m_ViewID;
    NetAddress m_OwnerAddress = NetAddress::Zero();
    uint8_t m_Group = 0;
    std::vector<uint8_t> m_SentBaseline;
    std::vector<uint8_t> m_ReceivedBaseline;
    DynamicBitset m_InitialStateSent;
    DynamicBitset m_Scope;
    bool m_HasReceivedInitialState = false;
    NetworkManager* m_Manager = nullptr;
    ListNode m_AllViewsNode;
    ListNode m_SyncListNode;
};
