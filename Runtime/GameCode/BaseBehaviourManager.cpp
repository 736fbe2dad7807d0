#include "Runtime/GameCode/BaseBehaviourManager.h"

#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/FixedBehaviourManager.h"
#include "Runtime/GameCode/LateBehaviourManager.h"
#include "Runtime/GameCode/UpdateManager.h"
#include "Runtime/Utilities/ListNode.h"

namespace
{
BaseBehaviourManager* gBehaviourManager = nullptr;
BaseBehaviourManager* gFixedBehaviourManager = nullptr;
BaseBehaviourManager* gLateBehaviourManager = nullptr;
BaseBehaviourManager* gUpdateManager = nullptr;

// Walks a snapshot of one key's active list: the members are moved into a private list first, and each one
// goes back to the end of the active list just before it runs. A member that leaves meanwhile unlinks its node
// from whichever list holds it, so it is simply not met; one that joins lands in the pending list.
class SafeIterator
{
public:
    explicit SafeIterator(ListNode& activeHead) : m_Source(activeHead) { ListNode::SwapLists(m_Source, m_Private); }
    ~SafeIterator() { ListNode::ClearList(m_Private); }
    SafeIterator(const SafeIterator&) = delete;
    SafeIterator& operator=(const SafeIterator&) = delete;

    // The next member, or null at the end.
    ListNode* Next()
    {
        if (m_Private.IsEmptyList())
            return nullptr;
        ListNode* node = m_Private.GetNext();
        ListNode::InsertBefore(m_Source, *node);
        return node;
    }

private:
    ListNode& m_Source;
    ListHead m_Private;
};
} // namespace

BaseBehaviourManager::~BaseBehaviourManager()
{
    for (auto& entry : m_Lists)
    {
        ListNode::ClearList(*entry.second.first);
        ListNode::ClearList(*entry.second.second);
        delete entry.second.first;
        delete entry.second.second;
    }
    m_Lists.clear();
}

void BaseBehaviourManager::AddBehaviour(ListNode& node, int key)
{
    auto found = m_Lists.find(key);
    if (found == m_Lists.end())
        found = m_Lists.emplace(key, Lists(new ListHead, new ListHead)).first;
    ListNode::InsertBefore(*found->second.second, node);
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& entry : m_Lists)
        ListNode::MoveListBefore(*entry.second.first, *entry.second.second);
}

int BaseBehaviourManager::GetMemberCount() const
{
    int count = 0;
    for (const auto& entry : m_Lists)
        count += ListNode::CountList(*entry.second.first) + ListNode::CountList(*entry.second.second);
    return count;
}

void BaseBehaviourManager::CommonUpdate(BehaviourOperation operation)
{
    IntegrateLists();
    // The map is walked live: a key created during the walk is visited when it sorts later, but its members are
    // still pending then. Map nodes (and the heads they point to) keep their addresses while keys are added.
    for (auto entry = m_Lists.begin(); entry != m_Lists.end(); ++entry)
    {
        SafeIterator members(*entry->second.first);
        while (ListNode* node = members.Next())
        {
            Behaviour* behaviour = static_cast<Behaviour*>(node->GetData());
            (behaviour->*operation)();
        }
    }
}

BaseBehaviourManager& GetBehaviourManager()
{
    return *gBehaviourManager;
}

BaseBehaviourManager& GetFixedBehaviourManager()
{
    return *gFixedBehaviourManager;
}

BaseBehaviourManager& GetLateBehaviourManager()
{
    return *gLateBehaviourManager;
}

BaseBehaviourManager& GetUpdateManager()
{
    return *gUpdateManager;
}

void InitializeBehaviourManagers()
{
    gBehaviourManager = new BehaviourManager;
    gFixedBehaviourManager = new FixedBehaviourManager;
    gLateBehaviourManager = new LateBehaviourManager;
    gUpdateManager = new UpdateManager;
}

void CleanupBehaviourManagers()
{
    delete gBehaviourManager;
    gBehaviourManager = nullptr;
    delete gFixedBehaviourManager;
    gFixedBehaviourManager = nullptr;
    delete gLateBehaviourManager;
    gLateBehaviourManager = nullptr;
    delete gUpdateManager;
    gUpdateManager = nullptr;
}
