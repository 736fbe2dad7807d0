/*
 * Tests the queue that wakes loaded objects by calling DidLoad with a mode. WakeRecorder reports a
 * chosen class ID and appends "name mode" to gWoken, so a test reads the wake order from that
 * list. The fixture registers each object under its instance ID and deletes what it still owns
 * after the test. Objects wake in a fixed order of class groups; SortAndAwakeAll also orders by
 * instance ID within a group, and a woken queue is empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Allocator/OxbelDefaultAllocator.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/ObjectAwakeQueue.h"
#include "Tests/Runtime/Misc/LevelTestSupport.h"

namespace
{
std::vector<std::string> gWoken;

// An object that answers a chosen class ID and records its wake-up.
class WakeRecorder : public Object
{
public:
    WakeRecorder(int classID, const std::string& name)
        : Object(&GetDefaultAllocator(), kCreateObjectDefault), m_ClassID(classID), m_Name(name)
    {
    }
    int GetClassID() const override { return m_ClassID; }
    void DidLoad(int mode) override { gWoken.push_back(m_Name + " " + std::to_string(mode)); }

private:
    int m_ClassID;
    std::string m_Name;
};

class ObjectAwakeQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Prepares the engine state the tests rely on; gWoken is reset for each test.
        EnsureLevelTestEngine();
        gWoken.clear();
    }
    void TearDown() override
    {
        // Only objects still listed here are deleted, so a test that deletes one itself must
        // remove it first.
        for (WakeRecorder* object : m_Objects)
            delete object;
    }
    // Registered under a high test ID so that nothing else uses it.
    WakeRecorder* Make(int classID, const std::string& name, int instanceID)
    {
        WakeRecorder* object = new WakeRecorder(classID, name);
        object->SetInstanceID(900000 + instanceID);
        RegisterInstanceID(object);
        m_Objects.push_back(object);
        return object;
    }
    std::vector<WakeRecorder*> m_Objects;
};

TEST_F(ObjectAwakeQueueTest, ClassOrderThenInstanceIDOrderWhenSorted)
{
    ObjectAwakeQueue queue;
    queue.Add(Make(ClassID(MonoBehaviour), "script", 30));
    queue.Add(Make(ClassID(Texture2D), "texture", 40));
    queue.Add(Make(ClassID(GameObject), "gameobject", 20));
    queue.Add(Make(ClassID(Rigidbody), "body", 10));
    queue.Add(Make(ClassID(Transform), "transform", 8));
    // A null pointer is ignored, so the count stays at 5.
    queue.Add(nullptr);
    EXPECT_EQ(queue.GetCount(), 5u);
    queue.SortAndAwakeAll(3);
    // Class order comes first: body, ID 10, wakes before transform, ID 8. Only transform and
    // gameobject share a place, and there the lower ID wakes first.
    EXPECT_EQ(gWoken, (std::vector<std::string>{"texture 3", "body 3", "transform 3", "gameobject 3", "script 3"}));
    EXPECT_EQ(queue.GetCount(), 0u);
}

TEST_F(ObjectAwakeQueueTest, AwakeAllKeepsInsertionOrderWithinAClass)
{
    ObjectAwakeQueue queue;
    queue.Add(Make(ClassID(GameObject), "later", 50));
    queue.Add(Make(ClassID(Transform), "earlier", 12));
    queue.Add(Make(ClassID(TextAsset), "asset", 60));
    queue.AwakeAll(4);
    // Without sorting, gameobject, added first, wakes before transform despite its higher ID.
    EXPECT_EQ(gWoken, (std::vector<std::string>{"asset 4", "later 4", "earlier 4"}));
}

TEST_F(ObjectAwakeQueueTest, ObjectDestroyedBeforeItsTurnIsSkipped)
{
    ObjectAwakeQueue queue;
    WakeRecorder* gone = Make(ClassID(TextAsset), "gone", 70);
    queue.Add(gone);
    queue.Add(Make(ClassID(GameObject), "kept", 71));
    // Taken off the fixture's list so TearDown does not delete it a second time.
    m_Objects.erase(m_Objects.begin());
    delete gone;
    queue.AwakeAll(4);
    // Only the object still alive is woken.
    EXPECT_EQ(gWoken, std::vector<std::string>{"kept 4"});
}

TEST_F(ObjectAwakeQueueTest, ContainsAnswersForEveryListAndForObjectsAddedAfterTheFirstQuestion)
{
    ObjectAwakeQueue queue;
    queue.Add(Make(ClassID(MonoBehaviour), "script", 84));
    queue.Add(Make(ClassID(GameObject), "gameobject", 80));
    queue.Add(Make(ClassID(TextAsset), "asset", 88));
    EXPECT_TRUE(queue.Contains(900084));
    EXPECT_TRUE(queue.Contains(900080));
    EXPECT_TRUE(queue.Contains(900088));
    EXPECT_FALSE(queue.Contains(900082));
    // An ID of 0 is never reported as queued.
    EXPECT_FALSE(queue.Contains(0));
    // Added once indexed, in and out of order.
    queue.Add(Make(ClassID(Transform), "transform", 82));
    queue.Add(Make(ClassID(Transform), "first", 2));
    queue.Add(Make(ClassID(Transform), "last", 98));
    // IDs added below, between and above the earlier ones are all found.
    for (int id : {900002, 900080, 900082, 900084, 900088, 900098})
        EXPECT_TRUE(queue.Contains(id)) << id;
    EXPECT_FALSE(queue.Contains(900090));
    queue.AwakeAll(4);
    EXPECT_FALSE(queue.Contains(900080)) << "a woken queue is empty";
}
} // namespace
