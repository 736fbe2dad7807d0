/*
 * Covers the game-object utility functions: tag search order, broadcasting a message, immediate
 * destruction of components, game objects and hierarchies, object descriptions, script-component
 * lookup, and references read from files. Each test builds objects with the GameObjectFixture
 * helpers, drives one utility, and then checks three things: the events RecordingComponent stored,
 * the captured log, and InstanceIDToObject, which returns null once an object is freed. Global
 * switches are set for a single test and reset before it ends, so later tests see the defaults.
 * These switches are the remove-check callback, the immediate-destruction flag, the script hooks
 * and the notification-manager slot. Each test destroys every object it created.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/BaseClasses/GameObjectFixture.h"
#include "Tests/Runtime/BaseClasses/RecordingComponent.h"
#include "Tests/Support/LogCapture.h"

using Events = std::vector<std::string>;

namespace
{
// Adds nothing of its own, so the tests share the GameObjectFixture helpers under this suite name.
class GameObjectUtilityTest : public GameObjectFixture
{
};

// The whole log text is compared, so any change to the wording fails the test that destroys a game
// object again from inside its own destruction.
const char* kDestroyedTwice =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
} // namespace

TEST_F(GameObjectUtilityTest, TagSearchesFollowTheOrderOfTheTaggedList)
{
    // Any nonzero tag works here; tag 0 is used later as a value that no search finds.
    const uint16_t kTag = 17;
    GameObject* first = NewGameObject("first");
    GameObject* second = NewGameObject("second");
    // Tagged like the others but created inactive, so its absence from both results shows that tag
    // searches return only active game objects.
    GameObject* inactive = NewGameObject("inactive", false);
    first->SetTag(kTag);
    second->SetTag(kTag);
    inactive->SetTag(kTag);
    // The search returns objects in the order they were tagged, so first, tagged before second, is
    // found.
    EXPECT_EQ(FindGameObjectWithTag(kTag), first);
    std::vector<GameObject*> found;
    FindGameObjectsWithTag(kTag, found);
    EXPECT_EQ(found, (std::vector<GameObject*>{first, second}));

    first->SetTag(kTag); // setting it again moves it behind
    // After re-tagging, the list order is second, first.
    EXPECT_EQ(FindGameObjectWithTag(kTag), second);
    second->SetTag(0);
    // Clearing second's tag to 0 removes it from the kTag search, and the search for 0 below still
    // finds nothing.
    EXPECT_EQ(FindGameObjectWithTag(kTag), first);
    EXPECT_EQ(FindGameObjectWithTag(0), nullptr);
    // The tag stays set, but a deactivated game object drops out of the search.
    first->Deactivate(kDeactivateByScript);
    EXPECT_EQ(FindGameObjectWithTag(kTag), nullptr);
    for (GameObject* gameObject : {first, second, inactive})
        DestroyObjectImmediate(gameObject);
}

TEST_F(GameObjectUtilityTest, BroadcastSkipsGameObjectsDestroyedByAnEarlierHandler)
{
    GameObject* older = NewGameObject("older");
    GameObject* newer = NewGameObject("newer");
    GameObject* inactive = NewGameObject("inactive", false);
    RecordingComponent* olderComponent = AddRecordingComponent(*older);
    RecordingComponent* newerComponent = AddRecordingComponent(*newer);
    RecordingComponent* inactiveComponent = AddRecordingComponent(*inactive);
    // Drops whatever the components recorded while being added, so only the broadcast's entries
    // remain.
    for (RecordingComponent* component : {olderComponent, newerComponent, inactiveComponent})
        component->events.clear();
    // The ID is saved first, because the pointer is not usable after the newer handler frees the
    // object.
    int olderID = older->GetInstanceID();
    bool olderReached = false;
    olderComponent->onMessage = [&olderReached](RecordingComponent&, int) { olderReached = true; };
    // Run-time IDs count down, so the newer game object sorts first and destroys the older one.
    newerComponent->onMessage = [older](RecordingComponent&, int) { DestroyObjectImmediate(older); };
    // Default MessageData carries no value, which is enough for a message that takes no parameter.
    MessageData data;
    SendMessageToAllActiveGameObjects(kOnApplicationQuit, data);
    // The 3 is kOnApplicationQuit's message ID, which the message handler tests pin to 3.
    EXPECT_EQ(newerComponent->events, (Events{"message 3"}));
    // The inactive game object is skipped by the broadcast.
    EXPECT_TRUE(inactiveComponent->events.empty());
    // The older object was destroyed before its turn, so its handler never ran.
    EXPECT_FALSE(olderReached);
    EXPECT_EQ(InstanceIDToObject(olderID), nullptr);
    DestroyObjectImmediate(newer);
    DestroyObjectImmediate(inactive);
}

TEST_F(GameObjectUtilityTest, DestroyingAGameObjectTwiceIsReported)
{
    GameObject* gameObject = NewGameObject("go");
    RecordingComponent* component = AddRecordingComponent(*gameObject, "x");
    int goID = gameObject->GetInstanceID();
    int componentID = component->GetInstanceID();
    LogCapture log;
    // Re-entering DestroyObjectImmediate on the same game object from the will-destroy callback
    // must be refused with one log entry.
    component->onWillDestroy = [gameObject](RecordingComponent&) { DestroyObjectImmediate(gameObject); };
    DestroyObjectImmediate(gameObject);
    // ASSERT stops the test before indexing Entries() when the count is wrong.
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].message, kDestroyedTwice);
    // Despite the nested call, the game object and its component are each freed.
    EXPECT_EQ(InstanceIDToObject(goID), nullptr);
    EXPECT_EQ(InstanceIDToObject(componentID), nullptr);
}

TEST_F(GameObjectUtilityTest, DestroyingAComponentDetachesItAndTellsListeners)
{
    // A notification manager is made and placed in its slot so that destroying a component can
    // tell listeners; it is removed and freed at the end so later tests do not see it.
    auto* notifications =
        static_cast<NotificationManager*>(Produce(ClassID(NotificationManager), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kNotificationManagerSlot, notifications);
    // Static, so the captureless listener lambda can store what it sees without captures.
    static Object* destroyedSeen = nullptr;
    static void* listenerSeen = nullptr;
    int listener = 0;

    GameObject* gameObject = NewGameObject("go");
    RecordingComponent* keep = AddRecordingComponent(*gameObject);
    RecordingComponent* doomed = AddRecordingComponent(*gameObject);
    // The listener watches only doomed and passes &listener back as its second argument.
    notifications->AddListener(
        kOnDestroyedComponent, [](Object* watched, void* who) { destroyedSeen = watched, listenerSeen = who; },
        &listener, doomed);
    doomed->events.clear();
    keep->events.clear();
    DestroyObjectImmediate(doomed);
    EXPECT_EQ(destroyedSeen, doomed);
    EXPECT_EQ(listenerSeen, &listener);
    // Only keep remains attached.
    EXPECT_EQ(gameObject->GetComponentCount(), 1);
    // Removing a sibling sends no events to the component that stays.
    EXPECT_TRUE(keep->events.empty());

    // A detached component is destroyed alone.
    auto* loose =
        static_cast<RecordingComponent*>(Produce(RecordingComponent::kClassID, 0, nullptr, kCreateObjectDefault));
    // The ID is saved before freeing, because the pointer cannot be used afterwards.
    int looseID = loose->GetInstanceID();
    DestroyObjectImmediate(loose);
    EXPECT_EQ(InstanceIDToObject(looseID), nullptr);
    // Freeing the unattached component leaves the game object alive.
    EXPECT_NE(InstanceIDToObject(gameObject->GetInstanceID()), nullptr);

    SetManagerPtrInContext(kNotificationManagerSlot, nullptr);
    DestroySingleObject(notifications);
    DestroyObjectImmediate(gameObject);
}

TEST_F(GameObjectUtilityTest, ComponentDestructionOrderAndRefusals)
{
    GameObject* gameObject = NewGameObject("go");
    RecordingComponent* component = AddRecordingComponent(*gameObject);
    component->events.clear();

    LogCapture log;
    // The callback refuses removal and writes its reason into error; DestroyObjectImmediate logs
    // that reason and keeps the component.
    SetCanRemoveComponentCallback(
        [](Component*, std::string* error)
        {
            *error = "Can't remove RecordingComponent because Other depends on it";
            return false;
        });
    DestroyObjectImmediate(component);
    // Reset right away so the refusal does not reach the later steps.
    SetCanRemoveComponentCallback(nullptr);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Can't remove RecordingComponent because Other depends on it");
    EXPECT_EQ(gameObject->GetComponentCount(), 1);

    // With immediate destruction disabled, the call is refused with its own log entry and the
    // component receives no events.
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
    // A snapshot taken at will-destroy time, which shows that the deactivate event came before it.
    component->onWillDestroy = [&seen](RecordingComponent& self) { seen = self.events; };
    // The second argument forces the destruction past the refusing callback.
    DestroyObjectImmediate(component, true);
    SetCanRemoveComponentCallback(nullptr);
    EXPECT_EQ(seen, (Events{"deactivate 2 active", "willdestroy"}));
    EXPECT_EQ(gameObject->GetComponentCount(), 0);
    DestroyObjectImmediate(gameObject);
}

TEST_F(GameObjectUtilityTest, HierarchiesAreToldRootFirstAndFreedChildrenFirst)
{
    GameObject* parentOfRoot = NewGameObject("outside");
    GameObject* root = NewGameObject("root");
    GameObject* child = NewGameObject("child");
    GameObject* grandChild = NewGameObject("grandchild");
    std::vector<Transform*> transforms;
    for (GameObject* gameObject : {parentOfRoot, root, child, grandChild})
    {
        // Each game object gets a Transform made by Produce and attached with
        // AddComponentInternal, so the four can be linked into a chain.
        auto* transform = static_cast<Transform*>(Produce(ClassID(Transform), 0, nullptr, kCreateObjectDefault));
        gameObject->AddComponentInternal(transform);
        transforms.push_back(transform);
    }
    // This builds the chain outside -> root -> child -> grandchild, with root not at the top.
    transforms[1]->SetParent(transforms[0]);
    transforms[2]->SetParent(transforms[1]);
    transforms[3]->SetParent(transforms[2]);
    AddRecordingComponent(*root, "root");
    AddRecordingComponent(*child, "child");
    AddRecordingComponent(*grandChild, "grandchild");
    int childID = child->GetInstanceID();
    int grandChildID = grandChild->GetInstanceID();

    // Sequence is shared by all recording components and prefixes each event with the component's
    // name; clearing it isolates this destruction.
    RecordingComponent::Sequence().clear();
    DestroyObjectImmediate(root);
    // Will-destroy runs from the root downwards through the hierarchy.
    EXPECT_EQ(RecordingComponent::Sequence(),
              (Events{"root:willdestroy", "child:willdestroy", "grandchild:willdestroy"}));
    EXPECT_EQ(InstanceIDToObject(childID), nullptr);
    EXPECT_EQ(InstanceIDToObject(grandChildID), nullptr);
    // The root left its father's child list.
    EXPECT_EQ(transforms[0]->GetChildrenCount(), 0);
    // Freed last, after confirming it no longer lists root as a child.
    DestroyObjectImmediate(parentOfRoot);
}

TEST_F(GameObjectUtilityTest, DestroyingAGameObjectFreesEveryComponentHoweverMany)
{
    // For each size, one game object gets that many components, and each one must send exactly one
    // will-destroy and be freed.
    for (int count : {1, 8, 9, 20})
    {
        GameObject* gameObject = NewGameObject("many");
        std::vector<int> componentIDs;
        for (int i = 0; i < count; ++i)
            componentIDs.push_back(AddRecordingComponent(*gameObject, "c")->GetInstanceID());
        int gameObjectID = gameObject->GetInstanceID();
        RecordingComponent::Sequence().clear();
        DestroyObjectImmediate(gameObject);
        // Streaming count names the failing size in the message.
        EXPECT_EQ(RecordingComponent::Sequence().size(), static_cast<size_t>(count)) << count;
        EXPECT_EQ(InstanceIDToObject(gameObjectID), nullptr);
        for (int componentID : componentIDs)
            EXPECT_EQ(InstanceIDToObject(componentID), nullptr) << count;
    }
}

TEST_F(GameObjectUtilityTest, DescribeObjectNamesTheEngineType)
{
    GameObject* gameObject = NewGameObject("Player");
    // The description is the object's name followed by its engine type in parentheses.
    EXPECT_EQ(DescribeObject(gameObject), "Player (OxbelEngine.GameObject)");
    EXPECT_EQ(DescribeObject(nullptr), "null");
    Object* mesh = Produce(ClassID(Mesh), 0, nullptr, kCreateObjectDefault);
    // DynamicCastMonoBehaviour returns null for another class and the same address for a
    // MonoBehaviour.
    EXPECT_EQ(DynamicCastMonoBehaviour(mesh), nullptr);
    Object* script = Produce(ClassID(MonoBehaviour), 0, nullptr, kCreateObjectDefault);
    EXPECT_EQ(static_cast<void*>(DynamicCastMonoBehaviour(script)), static_cast<void*>(script));
    // Neither object is attached to a game object, so each is freed on its own.
    DestroySingleObject(mesh);
    DestroySingleObject(script);
    DestroyObjectImmediate(gameObject);
}

namespace
{
// Holds the class ID of every component handed to the match hook.
std::vector<int> gClassesOfferedToScriptHook;
// Claims that any non-null script has a class.
bool AnyScriptHasClass(MonoScript* script)
{
    return script != nullptr;
}
// Records the component and always reports a match, so any component reaching it would be
// returned; the test expects it never does.
bool RecordAndMatch(Component* component, MonoScript*)
{
    gClassesOfferedToScriptHook.push_back(component->GetClassID());
    return true;
}
} // namespace

TEST_F(GameObjectUtilityTest, ScriptLookupNeverOffersAComponentOfAnotherClassToTheScriptBridge)
{
    // Only the last two hook slots are filled.
    const ScriptComponentHooks hooks = {nullptr, nullptr, &AnyScriptHasClass, &RecordAndMatch};
    SetScriptComponentHooks(&hooks);
    gClassesOfferedToScriptHook.clear();
    GameObject* gameObject = NewGameObject("go", false);
    RecordingComponent* recorder = AddRecordingComponent(*gameObject);
    // As read from a damaged file before the consistency check: the entry claims to be a script component.
    gameObject->GetComponentContainerInternal()[0].first = ClassID(MonoBehaviour);
    int scriptStandIn = 0;
    MonoScript* script = reinterpret_cast<MonoScript*>(&scriptStandIn);

    // The entry's key says MonoBehaviour but the object is a RecordingComponent, so the lookup
    // returns null without consulting the hook.
    EXPECT_EQ(FindComponentOfClassOrScript(*gameObject, ClassID(MonoBehaviour), script), nullptr);
    EXPECT_TRUE(gClassesOfferedToScriptHook.empty());
    // Other classes go through the plain lookup, which checks the component's class as well.
    EXPECT_EQ(FindComponentOfClassOrScript(*gameObject, ClassID(Behaviour), script), nullptr);
    // With the key restored, the plain lookup finds the recorder.
    gameObject->GetComponentContainerInternal()[0].first = RecordingComponent::kClassID;
    EXPECT_EQ(FindComponentOfClassOrScript(*gameObject, RecordingComponent::kClassID, script), recorder);

    // Hooks are cleared so later tests use the default lookup.
    SetScriptComponentHooks(nullptr);
    DestroyObjectImmediate(gameObject);
}

TEST_F(GameObjectUtilityTest, ReferencesReadFromFilesAreUsedOnlyWhenTheyNameTheRightKindOfObject)
{
    GameObject* owner = NewGameObject("owner");
    GameObject* bystander = NewGameObject("bystander");
    RecordingComponent* notAGameObject = AddRecordingComponent(*bystander);
    Object* asset = Produce(ClassID(TextAsset), 0, nullptr, kCreateObjectDefault);

    // A component whose stored game object names something else reads as detached.
    auto* component =
        static_cast<RecordingComponent*>(Produce(RecordingComponent::kClassID, 0, nullptr, kCreateObjectDefault));
    // The stored game-object reference names a component and then an asset; neither is a game
    // object.
    for (Object* wrong : {static_cast<Object*>(notAGameObject), asset})
    {
        // The instance ID is written straight into the reference, which is how a file-loaded link
        // arrives.
        component->GetGameObjectPtrInternal().SetInstanceID(wrong->GetInstanceID());
        EXPECT_EQ(component->GetGameObjectPtr(), nullptr);
        EXPECT_FALSE(component->IsActive());
    }
    component->GetGameObjectPtrInternal().SetInstanceID(owner->GetInstanceID());
    // Only an ID naming a real game object resolves, and only then is the component active.
    EXPECT_EQ(component->GetGameObjectPtr(), owner);
    EXPECT_TRUE(component->IsActive());
    // Unlinked before being freed on its own.
    component->SetGameObjectInternal(nullptr);
    DestroySingleObject(component);

    // Freeing a game object with its components never frees what a damaged entry names instead of a component.
    GameObject* unused = NewGameObject("unused", false);
    RecordingComponent* own = AddRecordingComponent(*unused);
    int ownID = own->GetInstanceID();
    GameObject::Container& list = unused->GetComponentContainerInternal();
    // Two entries name objects by ID, and one below holds the asset directly, all with a component
    // class key.
    for (Object* wrong : {static_cast<Object*>(bystander), asset})
    {
        LazyObjectPtr byID;
        byID.SetInstanceID(wrong->GetInstanceID());
        list.push_back(GameObject::ComponentPair(RecordingComponent::kClassID, byID));
    }
    list.push_back(GameObject::ComponentPair(RecordingComponent::kClassID, LazyObjectPtr(asset)));
    int bystanderID = bystander->GetInstanceID();
    int assetID = asset->GetInstanceID();
    // Only the game object's real component is freed; the game object and the asset named by the
    // bad entries survive.
    DeleteGameObjectAndComponents(unused);
    EXPECT_EQ(InstanceIDToObject(ownID), nullptr);
    EXPECT_EQ(InstanceIDToObject(bystanderID), bystander);
    EXPECT_EQ(InstanceIDToObject(assetID), asset);

    // Objects that survived the deletion are freed here.
    DestroySingleObject(asset);
    DestroyObjectImmediate(bystander);
    DestroyObjectImmediate(owner);
}
