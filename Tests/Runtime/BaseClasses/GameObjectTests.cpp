#include <gtest/gtest.h>


#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/BaseClasses/RecordingComponent.h"
#include "Tests/Runtime/BaseClasses/RegistryFixture.h"
#include "Tests/Support/LogCapture.h"

using Events = std::vector<std::string>;

namespace
{
class GameObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureClassesRegistered(&RecordingComponent::RegisterForTests);
        GameObject::InitializeMessageIdentifiers();
        RecordingComponent::RegisterHandlers();
        GameObject::InitializeMessageHandlers();
        RecordingComponent::Sequence().clear();
    }

    std::string From(Object* object) { return " from " + std::to_string(object->GetInstanceID()); }
};

const char* kDestroyedTwice =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
} // namespace

TEST_F(GameObjectTest, AttachTellsTheComponentAndAnnouncesItToAllComponents)
{
    GameObject* active = NewGameObject("active");
    RecordingComponent* a = AddRecordingComponent(*active);
    RecordingComponent* b = AddRecordingComponent(*active);
    EXPECT_EQ(a->events, (Events{"didload 8", "message 11" + From(a), "message 11" + From(b)}));
    EXPECT_EQ(b->events, (Events{"didload 8", "message 11" + From(b)}));
    EXPECT_EQ(active->GetComponentIndex(b), 1);
    EXPECT_EQ(&b->GetGameObject(), active);
    EXPECT_EQ(active->CountDerivedComponents(ClassID(Component)), 2);
    EXPECT_EQ(active->CountDerivedComponents(ClassID(Behaviour)), 0);
    EXPECT_STREQ(b->GetName(), "active");

    GameObject* inactive = NewGameObject("inactive", false);
    RecordingComponent* c = AddRecordingComponent(*inactive);
    EXPECT_EQ(c->events, (Events{"didload 0", "message 11" + From(c)}));
    EXPECT_FALSE(c->IsActive());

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
    a->onDidLoad = [gameObject](RecordingComponent& self) {
        self.onDidLoad = nullptr;
        AddRecordingComponent(*gameObject, "c");
    };
    RecordingComponent::Sequence().clear();
    gameObject->Activate();
    EXPECT_EQ(RecordingComponent::Sequence(),
              (Events{"a:didload 8", "c:didload 8", "b:didload 8", "c:didload 8"}));

    RecordingComponent::Sequence().clear();
    gameObject->Activate();
    EXPECT_TRUE(RecordingComponent::Sequence().empty());

    a->events.clear();
    gameObject->Deactivate(kDeactivateByScript);
    EXPECT_EQ(a->events, (Events{"deactivate 0 inactive"}));
    gameObject->Deactivate(kDeactivateByScript);
    EXPECT_EQ(a->events.size(), 1u);
    DestroyObjectImmediate(gameObject);
}

TEST_F(GameObjectTest, LayersOutsideZeroToThirtyOneAreRefused)
{
    GameObject* gameObject = NewGameObject("go");
    RecordingComponent* component = AddRecordingComponent(*gameObject);
    component->events.clear();
    LogCapture log;
    gameObject->SetLayer(32);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].message,
              "A game object can only be in one layer. The layer needs to be in the range [0...32]");
    EXPECT_EQ(gameObject->GetLayer(), 0u);
    EXPECT_TRUE(component->events.empty());
    gameObject->SetLayer(0xFFFFFFFFu);
    EXPECT_EQ(gameObject->GetLayer(), 0u);
    gameObject->SetLayer(31);
    EXPECT_EQ(gameObject->GetLayer(), 31u);
    EXPECT_EQ(gameObject->GetLayerMask(), static_cast<int>(0x80000000u));
    EXPECT_EQ(component->events, (Events{"message 21"}));
    DestroyObjectImmediate(gameObject);
}

TEST_F(GameObjectTest, TagSearchesFollowTheOrderOfTheTaggedList)
{
    const uint16_t kTag = 17;
    GameObject* first = NewGameObject("first");
    GameObject* second = NewGameObject("second");
    GameObject* inactive = NewGameObject("inactive", false);
    first->SetTag(kTag);
    second->SetTag(kTag);
    inactive->SetTag(kTag);
    EXPECT_EQ(FindGameObjectWithTag(kTag), first);
    std::vector<GameObject*> found;
    FindGameObjectsWithTag(kTag, found);
    EXPECT_EQ(found, (std::vector<GameObject*>{first, second}));

    first->SetTag(kTag); // setting it again moves it behind
    EXPECT_EQ(FindGameObjectWithTag(kTag), second);
    second->SetTag(0);
    EXPECT_EQ(FindGameObjectWithTag(kTag), first);
    EXPECT_EQ(FindGameObjectWithTag(0), nullptr);
    first->Deactivate(kDeactivateByScript);
    EXPECT_EQ(FindGameObjectWithTag(kTag), nullptr);
    for (GameObject* gameObject : {first, second, inactive})
        DestroyObjectImmediate(gameObject);
}

TEST_F(GameObjectTest, SupportedMessagesAreAllBitsWhileInactive)
{
    GameObject* gameObject = NewGameObject("go");
    RecordingComponent* a = AddRecordingComponent(*gameObject);
    a->m_Supported = 4;
    RecordingComponent* b = AddRecordingComponent(*gameObject);
    EXPECT_EQ(gameObject->GetSupportedMessages(), 4u);
    EXPECT_EQ(b->events.back(), "changed 4");
    gameObject->Deactivate(kDeactivateByScript);
    gameObject->UpdateSupportedMessages();
    EXPECT_EQ(gameObject->GetSupportedMessages(), 0xFFFFFFFFu);
    b->events.clear();
    gameObject->Activate();
    gameObject->UpdateSupportedMessages();
    EXPECT_EQ(gameObject->GetSupportedMessages(), 4u);
    EXPECT_EQ(b->events, (Events{"didload 8", "changed 4"}));
    DestroyObjectImmediate(gameObject);
}

TEST_F(GameObjectTest, BroadcastSkipsGameObjectsDestroyedByAnEarlierHandler)
{
    GameObject* older = NewGameObject("older");
    GameObject* newer = NewGameObject("newer");
    GameObject* inactive = NewGameObject("inactive", false);
    RecordingComponent* olderComponent = AddRecordingComponent(*older);
    RecordingComponent* newerComponent = AddRecordingComponent(*newer);
    RecordingComponent* inactiveComponent = AddRecordingComponent(*inactive);
    for (RecordingComponent* component : {olderComponent, newerComponent, inactiveComponent})
        component->events.clear();
    int olderID = older->GetInstanceID();
    bool olderReached = false;
    olderComponent->onMessage = [&olderReached](RecordingComponent&, int) { olderReached = true; };
    // Run-time IDs count down, so the newer game object sorts first and destroys the older one.
    newerComponent->onMessage = [older](RecordingComponent&, int) { DestroyObjectImmediate(older); };
    MessageData data;
    SendMessageToAllActiveGameObjects(kOnApplicationQuit, data);
    EXPECT_EQ(newerComponent->events, (Events{"message 3"}));
    EXPECT_TRUE(inactiveComponent->events.empty());
    EXPECT_FALSE(olderReached);
    EXPECT_EQ(InstanceIDToObject(olderID), nullptr);
    DestroyObjectImmediate(newer);
    DestroyObjectImmediate(inactive);
}

TEST_F(GameObjectTest, DestroyingAGameObjectTwiceIsReported)
{
    GameObject* gameObject = NewGameObject("go");
    RecordingComponent* component = AddRecordingComponent(*gameObject, "x");
    int goID = gameObject->GetInstanceID();
    int componentID = component->GetInstanceID();
    LogCapture log;
    component->onWillDestroy = [gameObject](RecordingComponent&) { DestroyObjectImmediate(gameObject); };
    DestroyObjectImmediate(gameObject);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].message, kDestroyedTwice);
    EXPECT_EQ(InstanceIDToObject(goID), nullptr);
    EXPECT_EQ(InstanceIDToObject(componentID), nullptr);
}

TEST_F(GameObjectTest, DestroyingAComponentDetachesItAndTellsListeners)
{
    auto* notifications =
        static_cast<NotificationManager*>(Produce(ClassID(NotificationManager), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kNotificationManagerSlot, notifications);
    static Object* destroyedSeen = nullptr;
    static void* listenerSeen = nullptr;
    int listener = 0;

    GameObject* gameObject = NewGameObject("go");
    RecordingComponent* keep = AddRecordingComponent(*gameObject);
    RecordingComponent* doomed = AddRecordingComponent(*gameObject);
    notifications->AddListener(
        kOnDestroyedComponent, [](Object* watched, void* who) { destroyedSeen = watched, listenerSeen = who; },
        &listener, doomed);
    doomed->events.clear();
    keep->events.clear();
    DestroyObjectImmediate(doomed);
    EXPECT_EQ(destroyedSeen, doomed);
    EXPECT_EQ(listenerSeen, &listener);
    EXPECT_EQ(gameObject->GetComponentCount(), 1);
    EXPECT_TRUE(keep->events.empty());

    // A detached component is destroyed alone.
    auto* loose = static_cast<RecordingComponent*>(Produce(RecordingComponent::kClassID, 0, nullptr, kCreateObjectDefault));
    int looseID = loose->GetInstanceID();
    DestroyObjectImmediate(loose);
    EXPECT_EQ(InstanceIDToObject(looseID), nullptr);
    EXPECT_NE(InstanceIDToObject(gameObject->GetInstanceID()), nullptr);

    SetManagerPtrInContext(kNotificationManagerSlot, nullptr);
    DestroySingleObject(notifications);
    DestroyObjectImmediate(gameObject);
}

TEST_F(GameObjectTest, ComponentDestructionOrderAndRefusals)
{
    GameObject* gameObject = NewGameObject("go");
    RecordingComponent* component = AddRecordingComponent(*gameObject);
    component->events.clear();

    LogCapture log;
    SetCanRemoveComponentCallback([](Component*, std::string* error) {
        *error = "Can't remove RecordingComponent because Other depends on it";
        return false;
    });
    DestroyObjectImmediate(component);
    SetCanRemoveComponentCallback(nullptr);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Can't remove RecordingComponent because Other depends on it");
    EXPECT_EQ(gameObject->GetComponentCount(), 1);

    SetDisableImmediateDestruction(true);
    DestroyObjectImmediate(component);
    SetDisableImmediateDestruction(false);
    ASSERT_EQ(log.Count(), 2u);
    EXPECT_EQ(log.Entries()[1].message, "Destroying object immediately is not permitted during physics trigger and "
                                        "contact callbacks. You must use Destroy instead.");
    EXPECT_TRUE(component->events.empty());

    // force skips the removal check; the component is told while its game object is still active.
    SetCanRemoveComponentCallback([](Component*, std::string*) { return false; });
    std::vector<std::string> seen;
    component->onWillDestroy = [&seen](RecordingComponent& self) { seen = self.events; };
    DestroyObjectImmediate(component, true);
    SetCanRemoveComponentCallback(nullptr);
    EXPECT_EQ(seen, (Events{"deactivate 2 active", "willdestroy"}));
    EXPECT_EQ(gameObject->GetComponentCount(), 0);
    DestroyObjectImmediate(gameObject);
}

TEST_F(GameObjectTest, HierarchiesAreToldRootFirstAndFreedChildrenFirst)
{
    GameObject* parentOfRoot = NewGameObject("outside");
    GameObject* root = NewGameObject("root");
    GameObject* child = NewGameObject("child");
    GameObject* grandChild = NewGameObject("grandchild");
    std::vector<Transform*> transforms;
    for (GameObject* gameObject : {parentOfRoot, root, child, grandChild})
    {
        auto* transform = static_cast<Transform*>(Produce(ClassID(Transform), 0, nullptr, kCreateObjectDefault));
        gameObject->AddComponentInternal(transform);
        transforms.push_back(transform);
    }
    transforms[1]->SetParent(transforms[0]);
    transforms[2]->SetParent(transforms[1]);
    transforms[3]->SetParent(transforms[2]);
    AddRecordingComponent(*root, "root");
    AddRecordingComponent(*child, "child");
    AddRecordingComponent(*grandChild, "grandchild");
    int childID = child->GetInstanceID();
    int grandChildID = grandChild->GetInstanceID();

    RecordingComponent::Sequence().clear();
    DestroyObjectImmediate(root);
    EXPECT_EQ(RecordingComponent::Sequence(),
              (Events{"root:willdestroy", "child:willdestroy", "grandchild:willdestroy"}));
    EXPECT_EQ(InstanceIDToObject(childID), nullptr);
    EXPECT_EQ(InstanceIDToObject(grandChildID), nullptr);
    // The root left its father's child list.
    EXPECT_EQ(transforms[0]->GetChildrenCount(), 0);
    DestroyObjectImmediate(parentOfRoot);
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
    list[1].first = ClassID(Camera);
    list[2].first = 100000;
    LazyObjectPtr missing;
    missing.SetInstanceID(123456);
    list.push_back(GameObject::ComponentPair(RecordingComponent::kClassID, missing));
    list.push_back(GameObject::ComponentPair(RecordingComponent::kClassID, LazyObjectPtr(foreign)));

    LogCapture log;
    gameObject->CheckConsistency();
    ASSERT_EQ(log.Count(), 4u);
    EXPECT_EQ(log.Entries()[0].message,
              "Component RecordingComponent could not be loaded when loading game object. Cleaning up!");
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(log.Entries()[i].message, "Failed to load component (RecordingComponent)! Removing it!");
    ASSERT_EQ(gameObject->GetComponentCount(), 1);
    EXPECT_EQ(gameObject->GetComponentPtrAtIndex(0), good);
    EXPECT_EQ(foreign->GetHideFlags(), kHiddenEngineInternal);
    EXPECT_EQ(foreign->GetGameObjectPtr(), other);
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
    const int kBadIDs[] = {-1, -2147483647 - 1, 200, 100000, 2147483647};
    for (int classID : kBadIDs)
    {
        gameObject->GetComponentContainerInternal()[0].first = classID;
        EXPECT_EQ(FindComponentOfClass(*gameObject, ClassID(Component)), nullptr) << classID;
        EXPECT_EQ(gameObject->CountDerivedComponents(ClassID(Component)), 0) << classID;
        component->events.clear();
        gameObject->SetLayer(3); // "OnLayersChanged" is not delivered through a bad class ID
        EXPECT_TRUE(component->events.empty()) << classID;
        EXPECT_FALSE(gameObject->WillHandleMessage(kOnLayersChanged));
    }
    gameObject->GetComponentContainerInternal()[0].first = RecordingComponent::kClassID;
    EXPECT_TRUE(gameObject->WillHandleMessage(kOnLayersChanged));
    DestroyObjectImmediate(gameObject);
}

TEST_F(GameObjectTest, DescribeObjectNamesTheEngineType)
{
    GameObject* gameObject = NewGameObject("Player");
    EXPECT_EQ(DescribeObject(gameObject), "Player (OxbelEngine.GameObject)");
    EXPECT_EQ(DescribeObject(nullptr), "null");
    Object* mesh = Produce(ClassID(Mesh), 0, nullptr, kCreateObjectDefault);
    EXPECT_EQ(DynamicCastMonoBehaviour(mesh), nullptr);
    Object* script = Produce(ClassID(MonoBehaviour), 0, nullptr, kCreateObjectDefault);
    EXPECT_EQ(static_cast<void*>(DynamicCastMonoBehaviour(script)), static_cast<void*>(script));
    DestroySingleObject(mesh);
    DestroySingleObject(script);
    DestroyObjectImmediate(gameObject);
}

TEST(NotificationManager, PostsToTheEarliestListenerOfTheWatchedObject)
{
    EnsureClassesRegistered(&RecordingComponent::RegisterForTests);
    auto* manager =
        static_cast<NotificationManager*>(Produce(ClassID(NotificationManager), 0, nullptr, kCreateObjectDefault));
    EXPECT_EQ(kOnDestroyedComponent.messageID, 0);
    static std::vector<std::pair<Object*, void*>> calls;
    calls.clear();
    auto record = [](Object* watched, void* listener) { calls.push_back({watched, listener}); };
    Object* a = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault);
    Object* b = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault);
    Object* c = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault);
    int first = 0, second = 0;

    manager->PostNotification(kOnDestroyedComponent, a); // nobody watches a
    EXPECT_TRUE(calls.empty());

    manager->AddListener(kOnDestroyedComponent, record, &first, a);
    manager->AddListener(kOnDestroyedComponent, record, &second, a);
    manager->PostNotification(kOnDestroyedComponent, a);
    manager->PostNotification(kOnDestroyedComponent, a);
    EXPECT_EQ(calls, (std::vector<std::pair<Object*, void*>>{{a, &first}, {a, &first}}));

    manager->AddListener(kOnDestroyedComponent, record, &second, b);
    manager->AddListener(kOnDestroyedComponent, record, &second, c);
    EXPECT_TRUE(manager->RemoveListener(kOnDestroyedComponent, &second));
    EXPECT_FALSE(manager->RemoveListener(kOnDestroyedComponent, &second));
    calls.clear();
    manager->PostNotification(kOnDestroyedComponent, b);
    EXPECT_TRUE(calls.empty());

    manager->AddListener(kOnDestroyedComponent, record, &second, nullptr);
    manager->PostNotification(kOnDestroyedComponent, nullptr);
    EXPECT_EQ(calls, (std::vector<std::pair<Object*, void*>>{{nullptr, &second}}));
    // A handler message is not a notification: nothing is filed or posted.
    manager->AddListener(kOnLayersChanged, record, &first, a);
    EXPECT_FALSE(manager->RemoveListener(kOnLayersChanged, &first));

    for (Object* object : {a, b, c, static_cast<Object*>(manager)})
        DestroySingleObject(object);
}
