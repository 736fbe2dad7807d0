/*
 * Tests the per-frame behaviour manager with a recording behaviour. Its Update appends its name to
 * the shared gCalls log and may run a hook, which lets a test join, leave or delete members while
 * a walk is in progress. The fixture initialises the managers before each test and cleans them up
 * after it. RunFrame clears the log, runs one manager update and returns what ran. Join and Leave
 * go through UpdateEnabledState, so membership changes reach AddToManager and RemoveFromManager,
 * which count their calls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Allocator/OxbelDefaultAllocator.h"
#include "Runtime/GameCode/BaseBehaviourManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Utilities/ListNode.h"
#include "Runtime/Utilities/Rand.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"

namespace
{
// Member names in the order they updated; SetUp and RunFrame clear it, so it holds only the
// current frame's calls.
std::vector<std::string> gCalls;

// A native behaviour that joins the per-frame list under its key and records its updates.
class RecordingBehaviour : public Behaviour
{
public:
    RecordingBehaviour(const char* name, int key)
        : Behaviour(&GetDefaultAllocator(), kCreateObjectDefault), m_Name(name), m_Key(key), m_Node(this)
    {
    }
    // Unlinking on destruction makes a deleted member leave any list holding it, including one an
    // update is walking.
    ~RecordingBehaviour() override { ListNode::RemoveFromList(m_Node); }

    void Update() override
    {
        gCalls.push_back(m_Name);
        if (onUpdate)
            onUpdate();
    }
    void AddToManager() override
    {
        ++addCount;
        // Joins the manager's list for m_Key; lower keys run first, so key -1 runs before key 0.
        GetBehaviourManager().AddBehaviour(m_Node, m_Key);
    }
    void RemoveFromManager() override
    {
        ++removeCount;
        ListNode::RemoveFromList(m_Node);
    }
    bool IsInList() const { return m_Node.IsInList(); }

    // Runs after the name is logged; tests use it to change membership during the manager's walk.
    std::function<void()> onUpdate;
    int addCount = 0;
    int removeCount = 0;

private:
    std::string m_Name;
    int m_Key;
    ListNode m_Node;
};

class BehaviourManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        gCalls.clear();
        InitializeBehaviourManagers();
    }
    void TearDown() override { CleanupBehaviourManagers(); }

    // Joins as an enabled behaviour on an active game object does, and leaves as on deactivation.
    static void Join(RecordingBehaviour& behaviour) { behaviour.UpdateEnabledState(true); }
    static void Leave(RecordingBehaviour& behaviour) { behaviour.UpdateEnabledState(false); }
    // Clearing first makes the returned calls belong to this frame alone.
    static std::vector<std::string> RunFrame()
    {
        gCalls.clear();
        GetBehaviourManager().Update();
        return gCalls;
    }
};

typedef std::vector<std::string> Calls;

TEST_F(BehaviourManagerTest, MembersRunByKeyThenJoinOrderAndKeepThatOrder)
{
    // B has key -1, so it runs before A and C at key 0, and A and C keep their join order in every
    // frame.
    RecordingBehaviour a("A", 0), b("B", -1), c("C", 0);
    Join(a);
    Join(b);
    Join(c);
    EXPECT_EQ(RunFrame(), (Calls{"B", "A", "C"}));
    EXPECT_EQ(RunFrame(), (Calls{"B", "A", "C"}));
}

TEST_F(BehaviourManagerTest, MemberJoiningDuringAnUpdateWaitsForTheNextOne)
{
    RecordingBehaviour a("A", 0), late("Late", 5), same("Same", 0);
    a.onUpdate = [&]
    {
        // Joined during A's turn, so neither runs this frame; next frame Same (key 0) follows A
        // and Late (key 5) comes last.
        Join(late);
        Join(same);
    };
    Join(a);
    EXPECT_EQ(RunFrame(), (Calls{"A"}));
    a.onUpdate = nullptr;
    EXPECT_EQ(RunFrame(), (Calls{"A", "Same", "Late"}));
}

TEST_F(BehaviourManagerTest, MemberLeavingBeforeItsTurnIsSkippedAndTheWalkSurvives)
{
    RecordingBehaviour* doomed = new RecordingBehaviour("Doomed", 0);
    RecordingBehaviour a("A", 0), b("B", 0), c("C", 0);
    Join(a);
    Join(*doomed);
    Join(b);
    Join(c);
    a.onUpdate = [&]
    {
        // B stays out after this; doomed's destructor removes its node before its turn comes.
        Leave(b);
        delete doomed; // unlinks its node from the walk's private list
        doomed = nullptr;
    };
    c.onUpdate = [&] { Leave(c); }; // leaving after its turn
    // C still runs because it leaves only during its own turn.
    EXPECT_EQ(RunFrame(), (Calls{"A", "C"}));
    EXPECT_FALSE(b.IsInList());
    EXPECT_FALSE(c.IsInList());
    a.onUpdate = nullptr;
    Join(b);
    EXPECT_EQ(RunFrame(), (Calls{"A", "B"}));
}

TEST_F(BehaviourManagerTest, MemberLeavingAndRejoiningBeforeItsTurnMovesToTheNextUpdate)
{
    RecordingBehaviour a("A", 0), b("B", 0);
    Join(a);
    Join(b);
    a.onUpdate = [&]
    {
        Leave(b);
        // Rejoining puts B at the end of key 0 for the next frame, not back into this frame's
        // walk.
        Join(b);
    };
    EXPECT_EQ(RunFrame(), (Calls{"A"}));
    a.onUpdate = nullptr;
    EXPECT_EQ(RunFrame(), (Calls{"A", "B"}));
}

TEST_F(BehaviourManagerTest, EmptiedKeyKeepsItsListsForLaterJoins)
{
    RecordingBehaviour a("A", 3);
    Join(a);
    RunFrame();
    Leave(a);
    // One key with no members: the emptied key 3 keeps its lists, and rejoining does not add a
    // second key.
    EXPECT_EQ(GetBehaviourManager().GetKeyCount(), 1);
    EXPECT_EQ(GetBehaviourManager().GetMemberCount(), 0);
    Join(a);
    EXPECT_EQ(GetBehaviourManager().GetKeyCount(), 1);
    EXPECT_EQ(RunFrame(), (Calls{"A"}));
}

TEST_F(BehaviourManagerTest, MembershipChangesOnlyWhenEnabledAndActiveChange)
{
    RecordingBehaviour a("A", 0);
    // Detached, so not active: the switch changes only the flag.
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_EQ(a.addCount, 0);
    Join(a);
    // The repeated Join and SetEnabled(true) change no state, so AddToManager runs only once.
    Join(a);
    a.SetEnabled(true);
    EXPECT_EQ(a.addCount, 1);
    EXPECT_TRUE(a.IsAddedToManager());
    // Both calls remove the member only once, and the enabled flag stays set.
    a.Deactivate(0);
    a.Deactivate(0);
    EXPECT_EQ(a.removeCount, 1);
    EXPECT_FALSE(a.IsAddedToManager());
    EXPECT_TRUE(a.GetEnabled());
}

TEST_F(BehaviourManagerTest, DestroyingAManagerUnlinksItsMembersWithoutDestroyingThem)
{
    RecordingBehaviour a("A", 0), b("B", 1);
    Join(a);
    Join(b);
    // Re-initialising afterwards gives TearDown managers to clean up again.
    CleanupBehaviourManagers();
    EXPECT_FALSE(a.IsInList());
    EXPECT_FALSE(b.IsInList());
    InitializeBehaviourManagers();
}
TEST_F(BehaviourManagerTest, EnabledSwitchIsStoredAsOneBytePaddedToFour)
{
    RecordingBehaviour written("A", 0), read("B", 0);
    written.SetEnabled(false);
    std::vector<unsigned char> bytes = WriteObject(written);
    // The detached component's game object reference (file and path ID), the switch, three bytes of padding.
    ASSERT_EQ(bytes.size(), 12u);
    // Bytes 8 to 11 are the false switch followed by three zero padding bytes.
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 8, bytes.end()), (std::vector<unsigned char>{0, 0, 0, 0}));
    EXPECT_EQ(ReadObject(read, bytes), 12);
    EXPECT_FALSE(read.GetEnabled());
    written.SetEnabled(true);
    // A true switch is stored as 1 in the same byte.
    EXPECT_EQ(WriteObject(written)[8], 1);
}
} // namespace

namespace
{
TEST_F(BehaviourManagerTest, RandomJoinsLeavesAndDeletionsDuringUpdatesKeepTheListsSound)
{
    const int kCount = 40;
    std::vector<std::unique_ptr<RecordingBehaviour>> members;
    std::vector<int> keys;
    Rand random(99);
    for (int i = 0; i < kCount; ++i)
    {
        // random.Get() % 5 - 2 gives keys from -2 to 2.
        keys.push_back(static_cast<int>(random.Get() % 5) - 2);
        members.push_back(std::make_unique<RecordingBehaviour>(std::to_string(i).c_str(), keys.back()));
    }
    for (int i = 0; i < kCount; ++i)
    {
        members[static_cast<size_t>(i)]->onUpdate = [&, i]
        {
            size_t other = random.Get() % kCount;
            switch (random.Get() % 4)
            {
            case 0:
                if (members[other])
                    Join(*members[other]);
                break;
            case 1:
                if (members[other])
                    Leave(*members[other]);
                break;
            case 2:
                // A hook never deletes its own member; the other member is deleted one time in
                // four of this case.
                if (members[other] && other != static_cast<size_t>(i) && random.Get() % 4 == 0)
                    members[other].reset();
                break;
            default:
                break;
            }
        };
        Join(*members[static_cast<size_t>(i)]);
    }
    for (int frame = 0; frame < 50; ++frame)
    {
        std::vector<std::string> calls = RunFrame();
        std::set<std::string> seen(calls.begin(), calls.end());
        EXPECT_EQ(seen.size(), calls.size()) << "a member ran twice in frame " << frame;
    }
    // Without further changes, every member still in the lists runs once, in key order.
    for (auto& member : members)
        if (member)
            member->onUpdate = nullptr;
    // This quiet frame lets members that joined during the last busy frame take their places; the
    // next frame is the one checked.
    RunFrame();
    std::vector<std::string> calls = RunFrame();
    // Starts below the lowest key, -2.
    int previousKey = -100;
    for (const std::string& name : calls)
    {
        int key = keys[static_cast<size_t>(std::stoi(name))];
        EXPECT_GE(key, previousKey);
        previousKey = key;
    }
    EXPECT_EQ(static_cast<int>(calls.size()), GetBehaviourManager().GetMemberCount());
}
} // namespace
