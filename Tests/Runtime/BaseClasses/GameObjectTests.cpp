/*
 * Exercises the game object's component list through the engine API: attaching and removing
 * components, activation, layers, the supported-message mask, and the consistency check that
 * prunes entries. Each test builds game objects carrying recording components, whose per-component
 * events and shared sequence capture the calls they receive, and then asserts on that record.
 * Several tests write directly into the container from GetComponentContainerInternal to plant
 * mislabelled, missing or foreign entries, as a damaged file would, and then check that lookups,
 * message delivery, activation and destruction pass over them. The last two tests install a
 * persistent manager whose load of one stored ID runs a callback that grows or shrinks the list
 * while that entry is being resolved.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Tests/Runtime/BaseClasses/GameObjectFixture.h"
#include "Tests/Runtime/BaseClasses/RecordingComponent.h"
#include "Tests/Support/LogCapture.h"

using Events = std::vector<std::string>;

namespace
{
// Gives these tests their own suite name; all setup comes from GameObjectFixture.
class GameObjectTest : public GameObjectFixture
{
};

// Serves one stored component by its instance ID. Before handing it out it runs a nested step, as reading a
// component reads what it references (a transform its children and their game objects).
class NestedLoadPersistentManager : public PathNamePersistentManager
{
public:
    // Passes 1 to the base class and keeps the one instance ID this manager answers, along with
    // the component it returns for it.
    NestedLoadPersistentManager(int storedID, Component* stored)
        : PathNamePersistentManager(1), m_StoredID(storedID), m_Stored(stored)
    {
    }
    // Only the stored ID is reported as available.
    bool IsObjectAvailable(int instanceID) override { return instanceID == m_StoredID; }
    Object* LoadObject(int instanceID) override
    {
        // Any other ID loads as null.
        if (instanceID != m_StoredID)
            return nullptr;
        // Counted so a test can confirm the stored entry is loaded once and is not loaded again
        // after the list has changed.
        ++loads;
        // std::exchange clears the callback before calling it, so the nested step runs on the
        // first load only, and a load started from inside the step does not run it a second time.
        if (duringLoad)
            std::exchange(duringLoad, nullptr)();
        return m_Stored;
    }

    // Set by a test to change the game object's component list while an entry is being resolved.
    std::function<void()> duringLoad;
    int loads = 0;

private:
    int m_StoredID;
    Component* m_Stored;
};
} // namespace

TEST_F(GameObjectTest, AttachTellsTheComponentAndAnnouncesItToAllComponents)
{
    GameObject* active = NewGameObject("active");
    RecordingComponent* a = AddRecordingComponent(*active);
    RecordingComponent* b = AddRecordingComponent(*active);
    // a was attached first, so it also hears b's announcement; b, attached later, hears only its
    // own.
    EXPECT_EQ(a->events, (Events{"didload 8", "message 11" + From(a), "message 11" + From(b)}));
    EXPECT_EQ(b->events, (Events{"didload 8", "message 11" + From(b)}));
    // The index is zero-based, so the second component attached is at 1.
    EXPECT_EQ(active->GetComponentIndex(b), 1);
    EXPECT_EQ(&b->GetGameObject(), active);
    // The count covers classes derived from the given class ID: both recording components count as
    // Component, neither as Behaviour.
    EXPECT_EQ(active->CountDerivedComponents(ClassID(Component)), 2);
    EXPECT_EQ(active->CountDerivedComponents(ClassID(Behaviour)), 0);
    // An attached component answers with its game object's name.
    EXPECT_STREQ(b->GetName(), "active");

    GameObject* inactive = NewGameObject("inactive", false);
    RecordingComponent* c = AddRecordingComponent(*inactive);
    // On an inactive game object the load call carries 0 instead of 8, and the component reports
    // itself inactive.
    EXPECT_EQ(c->events, (Events{"didload 0", "message 11" + From(c)}));
    EXPECT_FALSE(c->IsActive());

    // Removal detaches the component without destroying it: it has no game object, answers its
    // class name as its name, and has index -1. It therefore needs its own DestroyObjectImmediate
    // below.
    inactive->RemoveComponentAtIndex(0);
    EXPECT_EQ(c->GetGameObjectPtr(), nullptr);
    EXPECT_STREQ(c->GetName(), "RecordingComponent");
    EXPECT_EQ(inactive->GetComponentIndex(c), -1);
    DestroyObjectImmediate(c);
    DestroyObjectImmediate(active);
    DestroyObjectImmediate(inactive);
}

TEST_F(GameObjectTest, ActivationWakesComponentsInOrderIncludingOnesAddedMeanwhile)
{
    GameObject* gameObject = NewGameObject("go", false);
    RecordingComponent* a = AddRecordingComponent(*gameObject, "a");
    AddRecordingComponent(*gameObject, "b");
    // The callback clears itself first, so c is added only once even though c's own load would
    // otherwise run it again.
    a->onDidLoad = [gameObject](RecordingComponent& self)
    {
        self.onDidLoad = nullptr;
        AddRecordingComponent(*gameObject, "c");
    };
    RecordingComponent::Sequence().clear();
    gameObject->Activate();
    // c records a load when it is added during a's load and records another when the activation
    // walk reaches it after b, so the walk also covers entries appended while it runs.
    EXPECT_EQ(RecordingComponent::Sequence(), (Events{"a:didload 8", "c:didload 8", "b:didload 8", "c:didload 8"}));

    RecordingComponent::Sequence().clear();
    gameObject->Activate();
    // Activating an object that is already active wakes nobody.
    EXPECT_TRUE(RecordingComponent::Sequence().empty());

    a->events.clear();
    gameObject->Deactivate(kDeactivateByScript);
    // The first deactivation reaches a exactly once.
    EXPECT_EQ(a->events, (Events{"deactivate 0 inactive"}));
    gameObject->Deactivate(kDeactivateByScript);
    // Deactivating an object that is already inactive adds no event.
    EXPECT_EQ(a->events.size(), 1u);
    DestroyObjectImmediate(gameObject);
}

TEST_F(GameObjectTest, LayersOutsideZeroToThirtyOneAreRefused)
{
    GameObject* gameObject = NewGameObject("go");
    RecordingComponent* component = AddRecordingComponent(*gameObject);
    component->events.clear();
    LogCapture log;
    // Layer 32 is refused with one log line; the layer stays at 0 and no component hears about it.
    gameObject->SetLayer(32);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].message,
              "A game object can only be in one layer. The layer needs to be in the range [0...32]");
    EXPECT_EQ(gameObject->GetLayer(), 0u);
    EXPECT_TRUE(component->events.empty());
    // 0xFFFFFFFF is refused as well rather than being masked down to a valid layer.
    gameObject->SetLayer(0xFFFFFFFFu);
    EXPECT_EQ(gameObject->GetLayer(), 0u);
    gameObject->SetLayer(31);
    EXPECT_EQ(gameObject->GetLayer(), 31u);
    // Layer 31 gives the mask 1 << 31, the top bit, which reads back as a negative int.
    EXPECT_EQ(gameObject->GetLayerMask(), static_cast<int>(0x80000000u));
    // Only the accepted change reaches the component, as a single message.
    EXPECT_EQ(component->events, (Events{"message 21"}));
    DestroyObjectImmediate(gameObject);
}

TEST_F(GameObjectTest, SupportedMessagesAreAllBitsWhileInactive)
{
    GameObject* gameObject = NewGameObject("go");
    RecordingComponent* a = AddRecordingComponent(*gameObject);
    // a's bits are set before b attaches, so the recomputation done on attach yields 4 and b is
    // told "changed 4".
    a->m_Supported = 4;
    RecordingComponent* b = AddRecordingComponent(*gameObject);
    EXPECT_EQ(gameObject->GetSupportedMessages(), 4u);
    EXPECT_EQ(b->events.back(), "changed 4");
    gameObject->Deactivate(kDeactivateByScript);
    gameObject->UpdateSupportedMessages();
    // While the object is inactive, the mask is reported with every bit set, whatever its
    // components support.
    EXPECT_EQ(gameObject->GetSupportedMessages(), 0xFFFFFFFFu);
    b->events.clear();
    gameObject->Activate();
    gameObject->UpdateSupportedMessages();
    EXPECT_EQ(gameObject->GetSupportedMessages(), 4u);
    // After reactivation the mask returns to 4, and b sees its load call followed by the change.
    EXPECT_EQ(b->events, (Events{"didload 8", "changed 4"}));
    DestroyObjectImmediate(gameObject);
}

TEST_F(GameObjectTest, CheckConsistencyDropsEntriesThatCannotBeTrusted)
{
    GameObject* gameObject = NewGameObject("go", false);
    GameObject* other = NewGameObject("other", false);
    RecordingComponent* good = AddRecordingComponent(*gameObject);
    RecordingComponent* foreign = AddRecordingComponent(*other);
    RecordingComponent* wrongID = AddRecordingComponent(*gameObject);
    RecordingComponent* hugeID = AddRecordingComponent(*gameObject);
    GameObject::Container& list = gameObject->GetComponentContainerInternal();
    // Entry 1 now names a registered class other than its component's, and entry 2 names an ID far
    // outside the registered classes.
    list[1].first = ClassID(Camera);
    list[2].first = 100000;
    LazyObjectPtr missing;
    missing.SetInstanceID(123456);
    // Two more entries are appended: one whose instance ID names no object, and one pointing at a
    // component owned by another game object.
    list.push_back(GameObject::ComponentPair(RecordingComponent::kClassID, missing));
    list.push_back(GameObject::ComponentPair(RecordingComponent::kClassID, LazyObjectPtr(foreign)));

    LogCapture log;
    gameObject->CheckConsistency();
    // Each of the four bad entries produces one log line.
    ASSERT_EQ(log.Count(), 4u);
    EXPECT_EQ(log.Entries()[0].message,
              "Component RecordingComponent could not be loaded when loading game object. Cleaning up!");
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(log.Entries()[i].message, "Failed to load component (RecordingComponent)! Removing it!");
    // Only the untouched first entry survives the check.
    ASSERT_EQ(gameObject->GetComponentCount(), 1);
    EXPECT_EQ(gameObject->GetComponentPtrAtIndex(0), good);
    // The foreign component stays attached to its own game object but is marked with
    // kHiddenEngineInternal.
    EXPECT_EQ(foreign->GetHideFlags(), kHiddenEngineInternal);
    EXPECT_EQ(foreign->GetGameObjectPtr(), other);
    // This object's dropped components are detached rather than destroyed, which is why the test
    // destroys them itself.
    EXPECT_EQ(wrongID->GetGameObjectPtr(), nullptr);
    EXPECT_EQ(hugeID->GetGameObjectPtr(), nullptr);
    DestroyObjectImmediate(wrongID);
    DestroyObjectImmediate(hugeID);
    DestroyObjectImmediate(gameObject);
    DestroyObjectImmediate(other);
}

TEST_F(GameObjectTest, ComponentEntriesWithBadClassIDsAreNeverUsedAsIndexes)
{
    GameObject* gameObject = NewGameObject("go");
    RecordingComponent* component = AddRecordingComponent(*gameObject);
    // These cover negative, minimum, maximum and out-of-range IDs; none of them may be used to
    // look up per-class data.
    const int kBadIDs[] = {-1, -2147483647 - 1, 200, 100000, 2147483647};
    for (int classID : kBadIDs)
    {
        // Relabelling the only entry hides its component from class lookups, from derived counts
        // and from layer messages.
        gameObject->GetComponentContainerInternal()[0].first = classID;
        EXPECT_EQ(FindComponentOfClass(*gameObject, ClassID(Component)), nullptr) << classID;
        EXPECT_EQ(gameObject->CountDerivedComponents(ClassID(Component)), 0) << classID;
        component->events.clear();
        gameObject->SetLayer(3); // "OnLayersChanged" is not delivered through a bad class ID
        EXPECT_TRUE(component->events.empty()) << classID;
        EXPECT_FALSE(gameObject->WillHandleMessage(kOnLayersChanged));
    }
    // Restoring the real class ID makes the handler visible again, which shows that the refusals
    // above came from the label alone.
    gameObject->GetComponentContainerInternal()[0].first = RecordingComponent::kClassID;
    EXPECT_TRUE(gameObject->WillHandleMessage(kOnLayersChanged));
    DestroyObjectImmediate(gameObject);
}

TEST_F(GameObjectTest, EntriesWhoseClassIDNamesAnotherClassAreNeverTrustedBeforeTheConsistencyCheck)
{
    // As loaded from a damaged file: each entry names a registered class, but not its component's.
    GameObject* gameObject = NewGameObject("go", false);
    RecordingComponent* recorder = AddRecordingComponent(*gameObject);
    // The Transform is created directly and appended as the second entry.
    auto* transform = static_cast<Component*>(Produce(ClassID(Transform), 0, nullptr, kCreateObjectDefault));
    gameObject->AddComponentInternal(transform);
    GameObject::Container& list = gameObject->GetComponentContainerInternal();
    // The labels are swapped so that each entry now names the other entry's class.
    list[0].first = ClassID(Transform);
    list[1].first = RecordingComponent::kClassID;

    // A typed lookup never hands out a component of another class.
    EXPECT_EQ(FindComponentOfClass(*gameObject, ClassID(Transform)), nullptr);
    EXPECT_EQ(FindComponentOfClass(*gameObject, RecordingComponent::kClassID), nullptr);
    EXPECT_EQ(FindComponentOfClass<Transform>(*gameObject), nullptr);
    // A handler registered for one class never receives a component of another.
    recorder->events.clear();
    // Neither the layer change nor activation may deliver the layers message while the recorder's
    // entry carries the Transform label.
    gameObject->SetLayer(3);
    gameObject->Activate();
    EXPECT_FALSE(gameObject->WillHandleMessage(kOnLayersChanged));
    const std::string layersMessage = "message " + std::to_string(kOnLayersChanged.messageID);
    for (const std::string& event : recorder->events)
        EXPECT_NE(event, layersMessage);

    // Labelled correctly again, both are found and the handler runs.
    list[0].first = RecordingComponent::kClassID;
    list[1].first = ClassID(Transform);
    EXPECT_EQ(FindComponentOfClass(*gameObject, ClassID(Transform)), transform);
    EXPECT_EQ(FindComponentOfClass(*gameObject, RecordingComponent::kClassID), recorder);
    EXPECT_TRUE(gameObject->WillHandleMessage(kOnLayersChanged));
    DestroyObjectImmediate(gameObject);
}

TEST_F(GameObjectTest, UncheckedEntriesSurviveActivationMessagesAndDestruction)
{
    // As loaded and never checked: a missing component and a mislabelled one beside a good one.
    GameObject* gameObject = NewGameObject("go", false);
    RecordingComponent* good = AddRecordingComponent(*gameObject, "good");
    RecordingComponent* mislabelled = AddRecordingComponent(*gameObject, "mislabelled");
    GameObject::Container& list = gameObject->GetComponentContainerInternal();
    list[1].first = ClassID(Camera);
    LazyObjectPtr missing;
    missing.SetInstanceID(987654);
    // The missing entry goes in front, so the list reads missing, good, mislabelled.
    list.insert(list.begin(), GameObject::ComponentPair(RecordingComponent::kClassID, missing));

    gameObject->Activate();
    EXPECT_TRUE(gameObject->IsActive());
    // Activation succeeds despite the unchecked entries, and the mislabelled component stays
    // attached.
    EXPECT_EQ(mislabelled->GetGameObjectPtr(), gameObject);
    good->events.clear();
    mislabelled->events.clear();
    gameObject->SetLayer(4);
    // Only good receives the layer change; mislabelled, under its Camera label, gets nothing.
    EXPECT_EQ(good->events.size(), 1u);
    EXPECT_TRUE(mislabelled->events.empty());
    EXPECT_EQ(FindComponentOfClass(*gameObject, ClassID(Camera)), nullptr);
    EXPECT_EQ(FindComponentOfClass(*gameObject, RecordingComponent::kClassID), nullptr); // the missing one is first
    gameObject->Deactivate(kDeactivateByScript);

    int goodID = good->GetInstanceID();
    int mislabelledID = mislabelled->GetInstanceID();
    // Destroying the game object destroys both real components, including the mislabelled one, and
    // passes over the missing entry.
    DestroyObjectImmediate(gameObject);
    EXPECT_EQ(InstanceIDToObject(goodID), nullptr);
    EXPECT_EQ(InstanceIDToObject(mislabelledID), nullptr);
}

TEST_F(GameObjectTest, EntriesNamingObjectsThatAreNotComponentsReadAsMissing)
{
    // As read from a damaged file: entries whose reference names a game object or an asset, not a component.
    GameObject* bystander = NewGameObject("bystander", false);
    Object* asset = Produce(ClassID(TextAsset), 0, nullptr, kCreateObjectDefault);
    GameObject* gameObject = NewGameObject("go", false);
    RecordingComponent* good = AddRecordingComponent(*gameObject);
    GameObject::Container& list = gameObject->GetComponentContainerInternal();
    for (Object* wrong : {static_cast<Object*>(bystander), asset})
    {
        LazyObjectPtr byID;
        byID.SetInstanceID(wrong->GetInstanceID());
        // Each entry is inserted at the front under the Transform label, so the list reads asset,
        // bystander, good.
        list.insert(list.begin(), GameObject::ComponentPair(ClassID(Transform), byID));
    }

    // An entry whose reference resolves to something other than a component answers null.
    EXPECT_EQ(gameObject->GetComponentPtrAtIndex(0), nullptr);
    EXPECT_EQ(gameObject->GetComponentPtrAtIndex(1), nullptr);
    EXPECT_EQ(FindComponentOfClass(*gameObject, ClassID(Transform)), nullptr);
    gameObject->Activate();
    gameObject->SetLayer(2);
    gameObject->Deactivate(kDeactivateByScript);
    // Activation, the layer change and deactivation leave the bystander game object untouched: its
    // name and inactive state are unchanged.
    EXPECT_STREQ(bystander->GetName(), "bystander");
    EXPECT_FALSE(bystander->IsActive());

    LogCapture log;
    gameObject->CheckConsistency();
    // One log line is written for each wrong entry, and the good entry is kept.
    EXPECT_EQ(log.Count(), 2u);
    ASSERT_EQ(gameObject->GetComponentCount(), 1);
    EXPECT_EQ(gameObject->GetComponentPtrAtIndex(0), good);

    int bystanderID = bystander->GetInstanceID();
    int assetID = asset->GetInstanceID();
    DestroyObjectImmediate(gameObject);
    // Destroying the game object leaves both referenced objects alive, so the test frees them.
    EXPECT_EQ(InstanceIDToObject(bystanderID), bystander);
    EXPECT_EQ(InstanceIDToObject(assetID), asset);
    DestroySingleObject(asset);
    DestroyObjectImmediate(bystander);
}

TEST_F(GameObjectTest, ConsistencyCheckSurvivesANestedLoadThatGrowsTheComponentList)
{
    GameObject* gameObject = NewGameObject("go", false);
    RecordingComponent* first = AddRecordingComponent(*gameObject, "first");
    // The stored component belongs to the game object; its entry names it by an ID that only the file knows.
    RecordingComponent* stored = AddRecordingComponent(*gameObject, "stored");
    GameObject::Container& list = gameObject->GetComponentContainerInternal();
    const int kStoredID = 1000002;
    // With this ID the stored entry can only be resolved through the manager's LoadObject, which
    // runs duringLoad.
    list.back().second.SetInstanceID(kStoredID);
    NestedLoadPersistentManager manager(kStoredID, stored);
    std::vector<RecordingComponent*> added;
    // Sixteen new entries are appended while the stored entry is being resolved.
    manager.duringLoad = [&]
    {
        // Enough new entries that the list moves to new storage while the stored entry is being resolved.
        for (int i = 0; i < 16; ++i)
            added.push_back(AddRecordingComponent(*gameObject, "added"));
    };

    LogCapture log;
    gameObject->CheckConsistency();
    EXPECT_EQ(log.Count(), 0u);
    // The expected count is 2 original entries + 16 added = 18, with no log lines.
    ASSERT_EQ(gameObject->GetComponentCount(), 18);
    EXPECT_EQ(gameObject->GetComponentPtrAtIndex(0), first);
    EXPECT_EQ(gameObject->GetComponentPtrAtIndex(1), stored);
    // The stored entry is resolved in place at index 1, and the added entries follow it in order.
    EXPECT_TRUE(gameObject->GetComponentContainerInternal()[1].second.IsResolved());
    for (size_t i = 0; i < added.size(); ++i)
        EXPECT_EQ(gameObject->GetComponentPtrAtIndex(static_cast<int>(i) + 2), added[i]);
    DestroyObjectImmediate(gameObject);
}

TEST_F(GameObjectTest, LookupsSurviveANestedLoadThatShrinksTheComponentList)
{
    // The nested load drops entries in front of the one being resolved: its pointer is written back where the
    // entry now stands, and the lookup still answers the loaded component.
    GameObject* gameObject = NewGameObject("go", false);
    for (int i = 0; i < 4; ++i)
        AddRecordingComponent(*gameObject, "front");
    RecordingComponent* stored = AddRecordingComponent(*gameObject, "stored");
    GameObject::Container& list = gameObject->GetComponentContainerInternal();
    const int kStoredID = 1000004;
    list.back().second.SetInstanceID(kStoredID);
    std::vector<Component*> dropped;
    // Pointers to the four front components are kept so those components can be freed after their
    // entries are erased.
    for (int i = 0; i < 4; ++i)
        dropped.push_back(gameObject->GetComponentPtrAtIndex(i));
    NestedLoadPersistentManager manager(kStoredID, stored);
    // Erasing the four front entries during the load moves the stored entry from index 4 to index
    // 0.
    manager.duringLoad = [&] { list.erase(list.begin(), list.begin() + 4); };

    // Asking for index 4 triggers the load, and the loaded pointer still comes back even though
    // the list now has one entry.
    EXPECT_EQ(gameObject->GetComponentPtrAtIndex(4), stored);
    ASSERT_EQ(gameObject->GetComponentCount(), 1);
    EXPECT_TRUE(list[0].second.IsResolved());
    EXPECT_EQ(gameObject->GetComponentPtrAtIndex(0), stored);
    // A single load: reading index 0 afterwards uses the pointer that was written back.
    EXPECT_EQ(manager.loads, 1);
    for (Component* component : dropped)
    {
        // Each component is detached first, because erasing its entry did not clear its game
        // object pointer.
        component->SetGameObjectInternal(nullptr);
        DestroySingleObject(component);
    }
    DestroyObjectImmediate(gameObject);
}
