#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/GUIIDList.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Support/LogCapture.h"

// The ID counter is process-wide (it starts at one): a new list's IDs follow on from whatever earlier tests took.
TEST(GUIIDList, NewIDsFollowTheCounterAndTheSameHintsGiveTheSameIDs)
{
    GUIIDList list;
    const int kHints[] = {7, 7, 3, 9};
    const int next = GetNextGUIControlID();
    EXPECT_GE(next, 1);
    int first[4];
    for (int i = 0; i < 4; ++i)
        first[i] = CalculateNextFromHintList(list, kHints[i]);
    EXPECT_EQ(first[0], next);
    EXPECT_EQ(first[3], next + 3);
    list.position = 0;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CalculateNextFromHintList(list, kHints[i]), first[i]) << i;
}

TEST(GUIIDList, NewHintInTheMiddleAppendsAndLaterControlsGetNewIDs)
{
    GUIIDList list;
    int a = CalculateNextFromHintList(list, 1);
    int b = CalculateNextFromHintList(list, 2);
    list.position = 0;
    EXPECT_EQ(CalculateNextFromHintList(list, 1), a);
    int inserted = CalculateNextFromHintList(list, 5);
    EXPECT_GT(inserted, b);
    EXPECT_EQ(list.position, 3);
    // Hint 2 lies before the cursor now, so it gets a new ID in this pass.
    EXPECT_GT(CalculateNextFromHintList(list, 2), inserted);
}

TEST(GUIIDList, SkipToControlIDMovesTheCursorOnlyForward)
{
    GUIIDList list;
    int a = CalculateNextFromHintList(list, 1);
    int b = CalculateNextFromHintList(list, 2);
    list.position = 0;
    EXPECT_EQ(SkipToControlID(list, b), 2);
    EXPECT_EQ(list.position, 1);
    EXPECT_EQ(SkipToControlID(list, a), 2);
    EXPECT_EQ(list.position, 1);
}

namespace
{
class GUIIDListObjectTest : public ScriptTest
{
};
} // namespace

TEST_F(GUIIDListObjectTest, BehaviourListObjectIsRecreatedAfterAReleaseWithoutReport)
{
    MonoBehaviour* behaviour = AddScript(MakeGameObject("GUI"), "LifeCycleRecorder");
    MonoObject* first = behaviour->GetGUIIDListObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(behaviour->GetGUIIDListObject(), first);
    ReleaseIDListObject(&behaviour->GetGUIIDList());
    LogCapture capture;
    MonoObject* second = behaviour->GetGUIIDListObject();
    EXPECT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(capture.Count(), 0u);
    EXPECT_NE(GetGlobalGUIIDListObject(), nullptr);
}

// An assembly reload releases every script instance and makes new ones; awake and start state stay, and the
// behaviour's control-ID list is kept (its managed object is made again on the next GUI pass, without a report).
TEST_F(GUIIDListObjectTest, AssemblyReloadRebuildsInstancesAndKeepsTheControlIDs)
{
    MonoBehaviour* behaviour = AddScript(MakeGameObject("Reloaded"), "LifeCycleRecorder");
    RunFrame();
    DrainScriptLog();
    GUIIDList& list = behaviour->GetGUIIDList();
    MonoObject* before = behaviour->GetGUIIDListObject();
    int id = CalculateNextFromHintList(list, 42);
    MonoObject* oldInstance = behaviour->GetInstance();

    MonoManager& manager = GetMonoManager();
    LogCapture capture;
    manager.ReloadAssemblies(manager.GetAvailableAssemblies());
    EXPECT_TRUE(capture.Contains("Reload Assembly may not be called multiple times in the player"));
    ASSERT_NE(behaviour->GetInstance(), nullptr);
    EXPECT_NE(behaviour->GetInstance(), oldInstance);
    EXPECT_TRUE(behaviour->DidAwake());
    EXPECT_TRUE(behaviour->DidStart());
    capture.Clear();
    MonoObject* after = behaviour->GetGUIIDListObject();
    EXPECT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(capture.Count(), 0u);
    list.position = 0;
    EXPECT_EQ(CalculateNextFromHintList(list, 42), id);
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "FixedUpdate|Update|LateUpdate");
}
