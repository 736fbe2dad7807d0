#pragma once
#include <map>
#include <utility>

class Behaviour;
class ListHead;
class ListNode;

// Runs one operation (Update, FixedUpdate or LateUpdate) on every member of its lists, ordered by an integer key
// (the execution order: lower keys first). Members join through AddBehaviour with a list node of their own and
// leave by unlinking that node; both may happen while the lists are being run. One of four global instances;
// main thread only.
class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    // Unlinks every member (members are not destroyed) and frees the list heads.
    virtual ~BaseBehaviourManager();
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    virtual void Update() = 0;

    // Appends the node (whose data is the behaviour) to the pending list of the key; it is run from the next
    // Update on. A node linked anywhere is unlinked first.
    void AddBehaviour(ListNode& node, int key);
    // Moves every pending member, key by key, to the end of its key's active list.
    void IntegrateLists();

    // Members of all keys, active and pending.
    int GetMemberCount() const;
    int GetKeyCount() const { return static_cast<int>(m_Lists.size()); }

protected:
    typedef void (Behaviour::*BehaviourOperation)();
    // Integrates the pending members, then calls operation on every active member in key order. A member that
    // leaves before its turn is skipped; one that joins waits for the next update.
    void CommonUpdate(BehaviourOperation operation);

private:
    // Heads are allocated on their own so that their addresses survive changes of the map during a walk.
    typedef std::pair<ListHead*, ListHead*> Lists; // active, pending
    std::map<int, Lists> m_Lists;
};

// The four global managers; they exist between InitializeBehaviourManagers and CleanupBehaviourManagers.
BaseBehaviourManager& GetBehaviourManager();
BaseBehaviourManager& GetFixedBehaviourManager();
BaseBehaviourManager& GetLateBehaviourManager();
BaseBehaviourManager& GetUpdateManager();
void InitializeBehaviourManagers();
void CleanupBehaviourManagers();
