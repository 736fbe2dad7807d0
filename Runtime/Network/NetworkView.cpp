// A component that ties a game object to the network. It serialises its synchronisation mode,
// observed component and view identifier, and joins the current network manager's lists when it
// loads and when it is enabled. Two intrusive list nodes link it into the manager's list of all
// views and its sync list. DetachFromManager unlinks both and clears the manager pointer.
// m_Manager is looked up lazily and may stay null; then registration is skipped and logging uses
// debug level 0. The per-scope-index bitsets record which players' scopes include the view and
// which have received its initial state.
#define OXBEL_LOG_FILE "Runtime/Network/NetworkView"
#include "Runtime/Network/NetworkView.h"

#include "Platform/NetKit/NetPeer.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(NetworkView)

NetworkView::NetworkView(BaseAllocator* allocator, ObjectCreationMode mode) : Behaviour(allocator, mode)
{
    // Each node points back at its view, so the manager's lists can reach the view from a node.
    m_AllViewsNode.SetData(this);
    m_SyncListNode.SetData(this);
}

NetworkView::~NetworkView()
{
    // Unlinks the view so that no manager list keeps a node of a destroyed view.
    DetachFromManager();
}

// Owner, group, baselines and the scope bits are not serialised. The identifier's transfer also
// leaves out its level prefix.
template <class TransferFunction> void NetworkView::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
    transfer.Transfer(m_Observed, "m_Observed");
    transfer.Transfer(m_ViewID, "m_ViewID");
}

IMPLEMENT_OBJECT_SERIALIZE(NetworkView)

int NetworkView::GetDebugLevel() const
{
    return m_Manager ? m_Manager->GetDebugLevel() : 0;
}

void NetworkView::DetachFromManager()
{
    ListNode::RemoveFromList(m_AllViewsNode);
    ListNode::RemoveFromList(m_SyncListNode);
    m_Manager = nullptr;
}

void NetworkView::DidLoad(int mode)
{
    if (!m_Manager)
        m_Manager = GetNetworkManagerPtr();
    Super::DidLoad(mode);
    if (!m_Manager)
        return;
    m_Manager->AddToAllViews(*this);
    // The level prefix is not stored in files, so a scene identifier takes the prefix current when
    // it loads on the main thread. For example, scene ID 5 under prefix 3 becomes (5, 3).
    if ((mode & kDidLoadFromMainThread) != 0 && m_ViewID.IsScene())
        m_ViewID.m_LevelPrefix = static_cast<uint32_t>(m_Manager->GetLevelPrefix());
}

void NetworkView::Reset()
{
    Super::Reset();
    if (m_Observed.IsNull() && GetGameObjectPtr())
        m_Observed = FindComponentOfClass<Transform>(GetGameObject());
}

void NetworkView::AddToManager()
{
    if (!m_Manager)
        m_Manager = GetNetworkManagerPtr();
    if (m_Manager)
        m_Manager->AddToSyncList(*this, m_StateSynchronization != kSyncOff);
}

void NetworkView::RemoveFromManager()
{
    // Only the sync node is removed. A disabled view stays in the list of all views.
    ListNode::RemoveFromList(m_SyncListNode);
}

void NetworkView::SetScope(int scopeIndex, bool inScope)
{
    size_t index = static_cast<size_t>(scopeIndex);
    // For example, with 2 bits and index 4, the bits grow to 5: bits 2 and 3 become false and bit
    // 4 takes inScope.
    bool grew = index >= m_Scope.Size();
    if (grew)
        m_Scope.ResizeWithValue(index + 1, false);
    m_Scope.Set(index, inScope);
    NETWORK_LOG(GetDebugLevel(), kNetworkDebugInfo,
                grew ? "New scope index %d is now %s scope for %s" : "Scope index %d is now %s scope for %s",
                scopeIndex, inScope ? "in" : "out of", ViewIDToString(m_ViewID).c_str());
}

bool NetworkView::IsInScope(int scopeIndex)
{
    // An index not yet known therefore defaults to in scope and is logged as new.
    if (static_cast<size_t>(scopeIndex) >= m_Scope.Size())
        SetScope(scopeIndex, true);
    return m_Scope.Test(static_cast<size_t>(scopeIndex));
}

void NetworkView::SetInitialStateSent(int scopeIndex, bool sent)
{
    size_t index = static_cast<size_t>(scopeIndex);
    if (index >= m_InitialStateSent.Size())
    {
        // Beyond the current size, the bits grow only to mark an index sent. Both cases return
        // without logging.
        if (sent)
        {
            m_InitialStateSent.ResizeWithValue(index + 1, false);
            m_InitialStateSent.Set(index);
        }
        return;
    }
    m_InitialStateSent.Set(index, sent);
    NETWORK_LOG(GetDebugLevel(), kNetworkDebugInfo, "Initial state being sent to index %d", scopeIndex);
}

void NetworkView::ClearInitialState()
{
    m_InitialStateSent.Resize(0);
    m_OwnerAddress = NetAddress::Zero();
}

void NetworkView::AssignViewID(const NetworkViewID& id)
{
    NETWORK_LOG(GetDebugLevel(), kNetworkDebugTrace, "Assigning a view ID: old view ID '%s', new view ID '%s'\n",
                ViewIDToString(m_ViewID).c_str(), ViewIDToString(id).c_str());
    // Reset first, so a client resolving an identifier to another player keeps the zero address.
    m_OwnerAddress = NetAddress::Zero();
    if (m_Manager)
    {
        int owner = m_Manager->GetAllocator().FindOwner(id);
        if (owner == m_Manager->GetPlayerID())
            m_OwnerAddress = m_Manager->GetPeer().GetOwnAddress();
        else if (m_Manager->IsServer())
            m_OwnerAddress = m_Manager->GetPlayerAddress(owner);
        // Sized to the manager's scope index count; only bits added here start in scope.
        m_Scope.ResizeWithValue(static_cast<size_t>(m_Manager->GetScopeIndexCount()), true);
    }
    // Stored last, so the log above can still print the old identifier.
    m_ViewID = id;
}
