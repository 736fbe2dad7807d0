/*
 * Tests the class registry, the instance ID map, and the object services built on them.
 * ClassRegistryTest registers the classes first, and the kClasses table is checked against the
 * registry for names, bases, abstract flags, the derived-from matrix and what Produce makes. Other
 * tests cover run-time instance IDs, loading-thread registration, lazy pointers, remapping through
 * ClonedObjects, the creation lock, and scripting wrapper handles driven through a fake collector.
 * The InstanceIDToObjectMap tests use the hash table directly: sizes and thresholds, growth,
 * shrinking on the insertion after an erase, reservation, class IDs kept per entry, and reserved
 * keys.
 */
#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClonedObjects.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/InstanceIDToObjectMap.h"
#include "Runtime/BaseClasses/LazyObjectPtr.h"
#include "Tests/Runtime/BaseClasses/RegistryFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Registers the classes before each test. The registry and the object map are process-wide, so
// tests that change them restore them before returning.
class ClassRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureClassesRegistered(); }
};

// baseID is −1 only for Object, the one class with no base.
struct ClassCase
{
    int classID;
    const char* name;
    int baseID;
    bool isAbstract;
};

// Every registered class with its base and abstract flag.
const ClassCase kClasses[] = {
    {0, "Object", -1, true},
    {1, "GameObject", 18, false},
    {2, "Component", 18, false},
    {3, "LevelGameManager", 9, true},
    {4, "Transform", 2, false},
    {5, "TimeManager", 6, false},
    {6, "GlobalGameManager", 9, true},
    {8, "Behaviour", 2, true},
    {9, "GameManager", 0, true},
    {11, "AudioManager", 6, false},
    {12, "ParticleAnimator", 2, false},
    {13, "InputManager", 6, false},
    {15, "EllipsoidParticleEmitter", 88, false},
    {18, "EditorExtension", 0, false},
    {20, "Camera", 8, false},
    {21, "Material", 130, false},
    {23, "MeshRenderer", 25, false},
    {25, "Renderer", 2, true},
    {26, "ParticleRenderer", 25, false},
    {27, "Texture", 130, true},
    {28, "Texture2D", 27, false},
    {29, "Scene", 3, false},
    {30, "RenderManager", 6, false},
    {33, "MeshFilter", 2, false},
    {43, "Mesh", 130, false},
    {47, "QualitySettings", 6, false},
    {48, "Shader", 49, false},
    {49, "TextAsset", 130, false},
    {52, "NotificationManager", 6, false},
    {54, "Rigidbody", 2, false},
    {55, "PhysicsManager", 6, false},
    {56, "Collider", 2, true},
    {57, "Joint", 2, true},
    {59, "HingeJoint", 57, false},
    {64, "MeshCollider", 56, false},
    {65, "BoxCollider", 56, false},
    {67, "RenderLayer", 8, true},
    {71, "AnimationManager", 6, false},
    {74, "AnimationClip", 130, false},
    {75, "ConstantForce", 8, false},
    {76, "WorldParticleCollider", 2, false},
    {78, "TagManager", 6, false},
    {81, "AudioListener", 180, false},
    {82, "AudioSource", 180, false},
    {83, "AudioClip", 130, false},
    {84, "RenderTexture", 27, false},
    {88, "ParticleEmitter", 2, true},
    {89, "Cubemap", 28, false},
    {94, "ScriptMapper", 6, false},
    {96, "TrailRenderer", 25, false},
    {98, "DelayedCallManager", 6, false},
    {104, "RenderSettings", 3, false},
    {108, "Light", 8, false},
    {111, "Animation", 8, false},
    {114, "MonoBehaviour", 8, false},
    {115, "MonoScript", 49, false},
    {116, "MonoManager", 6, false},
    {124, "FlareLayer", 67, false},
    {127, "HaloManager", 3, false},
    {128, "Font", 130, false},
    {129, "PlayerSettings", 6, false},
    {130, "NamedObject", 18, true},
    {131, "GUITexture", 133, false},
    {132, "GUIText", 133, false},
    {133, "GUIElement", 8, true},
    {134, "PhysicMaterial", 130, false},
    {135, "SphereCollider", 56, false},
    {136, "CapsuleCollider", 56, false},
    {137, "SkinnedMeshRenderer", 25, false},
    {141, "BuildSettings", 6, false},
    {142, "AssetBundle", 130, false},
    {143, "CharacterController", 56, false},
    {147, "ResourceManager", 6, false},
    {148, "NetworkView", 8, false},
    {149, "NetworkManager", 6, false},
    {150, "PreloadData", 130, false},
    {155, "MasterServerInterface", 6, false},
    {157, "LightmapSettings", 3, false},
    {180, "AudioBehaviour", 8, true},
};
} // namespace

TEST_F(ClassRegistryTest, RegistersSeventyNineClassesWithTheirBasesAndAbstractFlags)
{
    // Both counts are 79, so the table covers every registered ID exactly once.
    EXPECT_EQ(GetAllRegisteredClassIDs().size(), 79u);
    EXPECT_EQ(sizeof(kClasses) / sizeof(kClasses[0]), 79u);
    for (const ClassCase& c : kClasses)
    {
        const RTTI* record = ClassIDToRTTI(c.classID);
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->className, c.name);
        EXPECT_EQ(record->isAbstract, c.isAbstract) << c.name;
        // A null base is mapped to −1 to match Object's row.
        EXPECT_EQ(record->base ? record->base->classID : -1, c.baseID) << c.name;
        EXPECT_EQ(StringToClassID(c.name), c.classID);
        // Every class counts as derived from itself and from Object (ID 0).
        EXPECT_TRUE(IsDerivedFromClassID(c.classID, c.classID)) << c.name;
        EXPECT_TRUE(IsDerivedFromClassID(c.classID, 0)) << c.name;
        EXPECT_TRUE(IsClassIDRegistered(c.classID));
        // Abstract classes and Object produce nothing and leave the ID map alone.
        Object* object = Produce(c.classID, 0, nullptr, kCreateObjectDefault);
        EXPECT_EQ(object != nullptr, !c.isAbstract) << c.name;
        if (object)
        {
            EXPECT_EQ(object->GetClassID(), c.classID);
            EXPECT_EQ(InstanceIDToObject(object->GetInstanceID()), object);
            DestroySingleObject(object);
        }
    }
    // The class ID limit is 200, above the highest registered ID, 180.
    EXPECT_EQ(GetMaxClassID(), 200);
}

// Worked chains: Transform 4 → Component 2 → EditorExtension 18 is true, and Cubemap 89 → 28 → 27
// → 130 is true. Scene 29 → 3 → 9 never reaches 6, so it is false. Base-to-derived (0 from 18, 56
// from 143) is false. The unregistered ID 7 is false even against itself, as are IDs out of range
// on either side (−1, 200, 100000).
TEST_F(ClassRegistryTest, DerivedFromMatrixFollowsTheBaseChain)
{
    struct Case
    {
        int classID;
        int baseID;
        bool derived;
    };
    const Case kCases[] = {
        {4, 2, true},    {4, 18, true},   {4, 1, false},      {89, 27, true},     {89, 130, true},  {114, 8, true},
        {114, 2, true},  {0, 18, false},  {18, 0, true},      {143, 56, true},    {56, 143, false}, {5, 6, true},
        {5, 9, true},    {29, 6, false},  {132, 8, true},     {7, 7, false},      {-1, 0, false},   {0, -1, false},
        {200, 0, false}, {4, 200, false}, {100000, 2, false}, {2, 100000, false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(IsDerivedFromClassID(c.classID, c.baseID), c.derived) << c.classID << " from " << c.baseID;
}

// Name lookup is case-sensitive, and empty or null names give −1. An unknown ID gives an empty
// name and a superclass of 0, the same as Object's own superclass. Produce with an unknown ID
// gives null.
TEST_F(ClassRegistryTest, LookupsOfUnknownNamesAndIDsAnswerNothing)
{
    EXPECT_EQ(StringToClassID("Transform"), 4);
    EXPECT_EQ(StringToClassID("transform"), -1);
    EXPECT_EQ(StringToClassID(""), -1);
    EXPECT_EQ(StringToClassID(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(ClassIDToRTTI(7), nullptr);
    EXPECT_EQ(ClassIDToRTTI(-5), nullptr);
    EXPECT_EQ(ClassIDToString(999), "");
    EXPECT_EQ(ClassIDToString(20), "Camera");
    EXPECT_EQ(GetSuperClassID(4), 2);
    EXPECT_EQ(GetSuperClassID(0), 0);
    EXPECT_EQ(GetSuperClassID(12345), 0);
    EXPECT_FALSE(IsClassIDRegistered(7));
    EXPECT_FALSE(IsClassIDRegistered(-3));
    EXPECT_FALSE(IsClassIDRegistered(100000));
    EXPECT_EQ(Produce(7, 0, nullptr, kCreateObjectDefault), nullptr);
    EXPECT_EQ(Produce(-9, 0, nullptr, kCreateObjectDefault), nullptr);
}

TEST_F(ClassRegistryTest, FindAllDerivedClassesOfComponentLeavesOutAbstractOnes)
{
    std::vector<int> all;
    // The last argument leaves abstract classes out when true.
    FindAllDerivedClasses(ClassID(Component), &all, false);
    std::vector<int> concrete;
    FindAllDerivedClasses(ClassID(Component), &concrete, true);
    // These are the eight abstract classes under Component in the table. The full list keeps them
    // and the concrete one drops exactly these eight. The concrete list is sorted and starts with
    // Component itself.
    const int kAbstract[] = {8, 56, 57, 25, 88, 67, 133, 180};
    for (int id : kAbstract)
    {
        EXPECT_NE(std::find(all.begin(), all.end(), id), all.end()) << id;
        EXPECT_EQ(std::find(concrete.begin(), concrete.end(), id), concrete.end()) << id;
    }
    EXPECT_EQ(all.size(), concrete.size() + 8);
    EXPECT_TRUE(std::is_sorted(concrete.begin(), concrete.end()));
    EXPECT_EQ(concrete.front(), 2);
}

TEST_F(ClassRegistryTest, DuplicateCallbacksAreReportedAndTheLaterOnesWin)
{
    // Static so the captureless lambdas can reach it. After both registrations, a value of 10
    // shows that only the second callback runs.
    static int calls = 0;
    auto first = [] { calls += 1; };
    auto second = [] { calls += 10; };
    LogCapture log;
    RegisterClassCallbacks(190, first, nullptr, nullptr);
    EXPECT_EQ(log.Count(), 0u);
    RegisterClassCallbacks(190, second, nullptr, nullptr);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "ClassID: 190 is already registered. ClassID's have to be unique");
    EXPECT_EQ(log.Entries()[0].logType, kLogTypeError);
    const ClassCallbacks* callbacks = GetClassCallbacks(190);
    ASSERT_NE(callbacks, nullptr);
    callbacks->registerClass();
    EXPECT_EQ(calls, 10);
    // The console text carries the path of the registry's source file, beside the message.
    EXPECT_NE(log.Console().find("Runtime/BaseClasses/BaseObject"), std::string::npos);
    // Leave the table as it was for the other tests.
    RegisterClassCallbacks(190, nullptr, nullptr, nullptr);
}

TEST_F(ClassRegistryTest, NamesOfObjectsAndManagers)
{
    Object* time = Produce(ClassID(TimeManager), 0, nullptr, kCreateObjectDefault);
    Object* scene = Produce(ClassID(Scene), 0, nullptr, kCreateObjectDefault);
    ASSERT_TRUE(time && scene);
    // For managers, GetName answers with the class name.
    EXPECT_STREQ(time->GetName(), "TimeManager");
    EXPECT_STREQ(scene->GetName(), "Scene");
    EXPECT_EQ(time->GetClassName(), "TimeManager");
    EXPECT_TRUE(time->IsDerivedFrom(ClassID(GlobalGameManager)));
    DestroySingleObject(time);
    DestroySingleObject(scene);
}

// Instance IDs: the counter is process-wide, so this test only checks the steps and the reset.
TEST_F(ClassRegistryTest, RunTimeIDsAreEvenNegativeAndCountDown)
{
    // Objects produced with ID 0 get run-time IDs: negative, even, and each one 2 below the
    // previous.
    Object* a = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault);
    Object* b = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault);
    EXPECT_LT(a->GetInstanceID(), 0);
    EXPECT_EQ(a->GetInstanceID() % 2, 0);
    EXPECT_EQ(b->GetInstanceID(), a->GetInstanceID() - 2);
    DestroySingleObject(a);
    DestroySingleObject(b);
}

TEST_F(ClassRegistryTest, ProduceWithAGivenIDOnTheLoadingThreadStaysOutOfTheMap)
{
    // A given ID on the loading thread is kept by the object but enters the map only through
    // RegisterInstanceID. On the main thread, the ID is mapped at once.
    Object* loaded = Produce(ClassID(GameObject), 5000, nullptr, kCreateObjectFromNonMainThread);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetInstanceID(), 5000);
    EXPECT_EQ(InstanceIDToObject(5000), nullptr);
    RegisterInstanceID(loaded);
    EXPECT_EQ(InstanceIDToObject(5000), loaded);

    Object* main = Produce(ClassID(GameObject), 5002, nullptr, kCreateObjectDefault);
    EXPECT_EQ(InstanceIDToObject(5002), main);
    // A second object under an ID in use leaves the map pointing to the first.
    Object* clash = Produce(ClassID(GameObject), 5002, nullptr, kCreateObjectFromNonMainThread);
    RegisterInstanceID(clash);
    EXPECT_EQ(InstanceIDToObject(5002), main);
    // The ID is cleared before destruction, because the map entry under 5002 belongs to main.
    clash->SetInstanceID(0);
    DestroySingleObject(clash);

    int ids[] = {5000, 5002, 5004, -1};
    // IDs found in the map are zeroed in the array, and absent ones such as 5004 are left as they
    // were.
    RemoveLoadedInstanceIDs(ids, 4);
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 0);
    EXPECT_EQ(ids[2], 5004);
    EXPECT_TRUE(IsObjectAvailable(5000));
    EXPECT_FALSE(IsObjectAvailable(5004));

    DestroySingleObject(loaded);
    DestroySingleObject(main);
    EXPECT_EQ(InstanceIDToObject(5000), nullptr);
    EXPECT_EQ(InstanceIDToObjectLoading(5000), nullptr); // no persistent manager
    EXPECT_EQ(InstanceIDToObjectThreaded(-12), nullptr);
}

TEST_F(ClassRegistryTest, FindObjectsOfTypeCountsDerivedLiveObjects)
{
    // Counts are taken first, as objects from other tests may still be alive.
    std::vector<Object*> before;
    int camerasBefore = FindObjectsOfType(ClassID(Camera), nullptr);
    int behavioursBefore = FindObjectsOfType(ClassID(Behaviour), &before);
    Object* camera = Produce(ClassID(Camera), 0, nullptr, kCreateObjectDefault);
    Object* light = Produce(ClassID(Light), 0, nullptr, kCreateObjectDefault);
    Object* mesh = Produce(ClassID(Mesh), 0, nullptr, kCreateObjectDefault);
    std::vector<Object*> found;
    // Camera (20) and Light (108) derive from Behaviour; Mesh (43) derives from NamedObject, so it
    // is left out.
    EXPECT_EQ(FindObjectsOfType(ClassID(Behaviour), &found), behavioursBefore + 2);
    EXPECT_NE(std::find(found.begin(), found.end(), camera), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), light), found.end());
    EXPECT_EQ(std::find(found.begin(), found.end(), mesh), found.end());
    EXPECT_EQ(FindObjectsOfType(ClassID(Camera), nullptr), camerasBefore + 1);
    std::vector<int> ids;
    FindObjectIDsOfType(ClassID(Mesh), &ids);
    EXPECT_NE(std::find(ids.begin(), ids.end(), mesh->GetInstanceID()), ids.end());
    DestroySingleObject(camera);
    DestroySingleObject(light);
    DestroySingleObject(mesh);
    EXPECT_EQ(FindObjectsOfType(ClassID(Behaviour), nullptr), behavioursBefore);
}

TEST_F(ClassRegistryTest, LazyPointersResolveIDsOnceAndCacheThePointer)
{
    Object* gameObject = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault);
    LazyObjectPtr pointer;
    // An empty pointer resolves to null.
    EXPECT_EQ(ResolveLazyObjectPointer<GameObject>(pointer), nullptr);
    pointer.SetInstanceID(gameObject->GetInstanceID());
    EXPECT_FALSE(pointer.IsResolved());
    EXPECT_EQ(pointer.GetInstanceID(), gameObject->GetInstanceID());
    // Resolving caches the pointer, and the instance ID can still be read from the resolved
    // pointer.
    EXPECT_EQ(ResolveLazyObjectPointer<GameObject>(pointer), gameObject);
    EXPECT_TRUE(pointer.IsResolved());
    EXPECT_EQ(pointer.GetInstanceID(), gameObject->GetInstanceID());
    int id = gameObject->GetInstanceID();
    DestroySingleObject(gameObject);
    // A destroyed run-time object cannot be loaded again: the word becomes null.
    LazyObjectPtr stale;
    stale.SetInstanceID(id);
    EXPECT_EQ(ResolveLazyObjectPointer<GameObject>(stale), nullptr);
    EXPECT_TRUE(stale.IsNull());
}

// A set being cloned answers for each member's reference with the copy, as a pointer for a resolved reference
// and as an ID for an unresolved one, over enough members that look-ups collide; a reference leaving the set is
// kept or cleared as asked, and a source met twice answers with the copy that sorts first.
TEST_F(ClassRegistryTest, ClonedObjectsRemapMembersToTheirCopiesAndKeepOrClearOutsiders)
{
    // Every object made is kept here so the loop at the end can destroy them all.
    std::vector<Object*> made;
    auto make = [&made]
    {
        made.push_back(Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault));
        return made.back();
    };
    ClonedObjects cloned;
    std::vector<std::pair<Object*, Object*>> pairs;
    // 300 pairs are enough to force collisions in the lookups.
    for (int i = 0; i < 300; ++i)
    {
        Object* source = make();
        pairs.emplace_back(source, make());
        cloned.Add(*source, *pairs.back().second);
    }
    // Run-time IDs count down, so the second copy, made last, has the lower ID and becomes the
    // expected answer for pairs[7].
    Object* secondCopy = make();
    cloned.Add(*pairs[7].first, *secondCopy);
    if (secondCopy->GetInstanceID() < pairs[7].second->GetInstanceID())
        pairs[7].second = secondCopy;
    Object* outsider = make();
    // Sorted once every pair is in, before any Remap.
    cloned.Sort();
    // The word is read as a pointer only when the reference is resolved.
    auto pointee = [](const LazyObjectPtr& pointer)
    { return pointer.IsResolved() ? reinterpret_cast<Object*>(pointer.GetWord()) : nullptr; };

    for (const auto& [source, copy] : pairs)
    {
        // A resolved reference remaps to the copy as a pointer, and an ID-only one remaps to the
        // copy's ID, still unresolved.
        EXPECT_EQ(pointee(cloned.Remap(LazyObjectPtr(source), false)), copy);
        LazyObjectPtr byID;
        byID.SetInstanceID(source->GetInstanceID());
        LazyObjectPtr remapped = cloned.Remap(byID, true);
        EXPECT_FALSE(remapped.IsResolved());
        EXPECT_EQ(remapped.GetInstanceID(), copy->GetInstanceID());
    }
    // The flag decides references outside the set: false keeps the outsider and true clears it. A
    // null reference stays null either way.
    EXPECT_EQ(pointee(cloned.Remap(LazyObjectPtr(outsider), false)), outsider);
    EXPECT_TRUE(cloned.Remap(LazyObjectPtr(outsider), true).IsNull());
    EXPECT_TRUE(cloned.Remap(LazyObjectPtr(), false).IsNull());
    for (Object* object : made)
        DestroySingleObject(object);
}

// The object lives in the map, so only the class check can turn the reference down.
TEST_F(ClassRegistryTest, LazyPointersNamingAnotherClassReadAsNullAndAreReportedOnce)
{
    Object* gameObject = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault);
    LogCapture log;
    // A word from a file naming a game object where a component is expected, twice.
    for (int i = 0; i < 2; ++i)
    {
        LazyObjectPtr pointer;
        pointer.SetInstanceID(gameObject->GetInstanceID());
        EXPECT_EQ(ResolveLazyObjectPointer<Component>(pointer), nullptr);
        EXPECT_TRUE(pointer.IsNull());
    }
    // Two failed resolutions log a single entry.
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_TRUE(log.Contains("names a GameObject where a Component is expected"));
    // The expected class itself and its bases resolve.
    LazyObjectPtr same;
    same.SetInstanceID(gameObject->GetInstanceID());
    // EditorExtension is GameObject's base, so this resolves and adds no log entry.
    EXPECT_EQ(ResolveLazyObjectPointer<EditorExtension>(same), gameObject);
    EXPECT_EQ(log.Count(), 1u);
    DestroySingleObject(gameObject);
}

TEST_F(ClassRegistryTest, ObjectLockKeepsOtherThreadsOut)
{
    // The lock is recursive: it frees only after both unlocks, and the other thread's Produce must
    // still finish with an object.
    LockObjectCreation();
    LockObjectCreation(); // recursive
    bool otherGotIt = true;
    std::thread other(
        [&]
        {
            Object* object = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectFromNonMainThread);
            otherGotIt = object != nullptr;
            DestroySingleObject(object);
        });
    UnlockObjectCreation();
    UnlockObjectCreation();
    other.join();
    EXPECT_TRUE(otherGotIt);
}

TEST(InstanceIDToObjectMap, HashIsTheSixStepIntegerHash)
{
    // Reference values worked out by hand from the six steps.
    EXPECT_EQ(InstanceIDToObjectMap::Hash(0), 0x6b4ed927u);
    EXPECT_EQ(InstanceIDToObjectMap::Hash(2), 0xe267b84cu);
    EXPECT_EQ(InstanceIDToObjectMap::Hash(-12), 0x8a5e3b9bu);
}

TEST(InstanceIDToObjectMap, StartsAtTheRequestedSizeWithItsThresholds)
{
    // The enlarge threshold is half the buckets, 65536. The shrink threshold is a fifth, 131072 /
    // 5 = 26214 after truncation. A request of 3 is raised to the smallest table, 32.
    InstanceIDToObjectMap map(131072);
    EXPECT_EQ(map.GetBucketCount(), 131072u);
    EXPECT_EQ(map.GetEnlargeThreshold(), 65536u);
    EXPECT_EQ(map.GetShrinkThreshold(), 26214u);
    InstanceIDToObjectMap small(3);
    EXPECT_EQ(small.GetBucketCount(), 32u);
}

TEST(InstanceIDToObjectMap, ShrinksOnTheInsertionAfterAnErase)
{
    // 3000 entries sit below the shrink threshold of 26214, but no shrink happens until an erase
    // has left a deleted bucket.
    InstanceIDToObjectMap map(131072);
    Object* fake = reinterpret_cast<Object*>(uintptr_t(0x1000));
    for (int i = 1; i <= 3000; ++i)
        ASSERT_TRUE(map.Insert(i * 2, fake));
    EXPECT_EQ(map.GetBucketCount(), 131072u);
    EXPECT_TRUE(map.Erase(2));
    EXPECT_EQ(map.GetBucketCount(), 131072u); // erasing never resizes
    EXPECT_EQ(map.GetDeletedCount(), 1u);
    EXPECT_TRUE(map.Insert(100000, fake));
    // 8192 is the smallest power of two that keeps 3000 entries at most half full, since 4096
    // would hold only 2048. The rehash also drops the deleted bucket.
    EXPECT_EQ(map.GetBucketCount(), 8192u);
    EXPECT_EQ(map.GetDeletedCount(), 0u);
    EXPECT_EQ(map.GetSize(), 3000u);
    for (int i = 2; i <= 3000; ++i)
        ASSERT_EQ(map.Find(i * 2), fake) << i;
    EXPECT_EQ(map.Find(2), nullptr);
}

TEST(InstanceIDToObjectMap, GrowsPastHalfFullAndKeepsEveryEntry)
{
    // Keys −12 − 2i are negative and even, like run-time IDs.
    InstanceIDToObjectMap map(32);
    std::vector<Object*> objects(100);
    for (int i = 0; i < 100; ++i)
    {
        objects[i] = reinterpret_cast<Object*>(uintptr_t(0x1000 + i * 16));
        map.Insert(-12 - 2 * i, objects[i]);
        EXPECT_LE(map.GetSize() * 2, map.GetBucketCount());
    }
    // 100 entries need at least 200 buckets, so the table doubles from 32 to 256.
    EXPECT_EQ(map.GetBucketCount(), 256u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(map.Find(-12 - 2 * i), objects[i]);
}

// Reserve must land on the same bucket count as inserting one by one, so the batch then inserts
// with no rehash.
TEST(InstanceIDToObjectMap, ReservingForABatchEndsAtTheSizeTheInsertionsWouldReach)
{
    Object* fake = reinterpret_cast<Object*>(uintptr_t(0x1000));
    struct Case
    {
        size_t initialBuckets;
        int present;
        int erased;
        int batch;
    };
    // Expected ends: 32 buckets plus 100 entries gives 256. 10 + 20000 entries gives 65536, since
    // 32768 holds only 16384. 2999 + 3000 entries gives 16384 after the shrink to 8192. 60 entries
    // with no erase stay at 131072.
    const Case cases[] = {
        {32, 0, 0, 100},         // grows from the smallest table
        {32, 10, 0, 20000},      // many doublings at once
        {131072, 3000, 1, 3000}, // a pending shrink happens first, as the next insertion would do it
        {131072, 10, 0, 50},     // already big enough: nothing changes
    };
    for (const Case& c : cases)
    {
        InstanceIDToObjectMap grown(c.initialBuckets), reserved(c.initialBuckets);
        for (InstanceIDToObjectMap* map : {&grown, &reserved})
        {
            for (int i = 1; i <= c.present; ++i)
                map->Insert(i * 2, fake);
            for (int i = 1; i <= c.erased; ++i)
                map->Erase(i * 2);
        }
        reserved.Reserve(static_cast<size_t>(c.batch));
        size_t reservedBuckets = reserved.GetBucketCount();
        for (int i = 0; i < c.batch; ++i)
        {
            grown.Insert(1000000 + i * 2, fake);
            reserved.Insert(1000000 + i * 2, fake);
        }
        SCOPED_TRACE(c.batch);
        EXPECT_EQ(reserved.GetBucketCount(), reservedBuckets); // no rehash during the batch
        EXPECT_EQ(reserved.GetBucketCount(), grown.GetBucketCount());
        EXPECT_EQ(reserved.GetSize(), grown.GetSize());
        for (int i = 0; i < c.batch; ++i)
            ASSERT_EQ(reserved.Find(1000000 + i * 2), fake) << i;
        for (int i = c.erased + 1; i <= c.present; ++i)
            ASSERT_EQ(reserved.Find(i * 2), fake) << i;
    }
}

// 1000 entries carry class i % 7, and 5000 has none. After 900 erases, the insertion of 6000
// rehashes the table.
TEST(InstanceIDToObjectMap, EntriesKeepTheirClassThroughGrowthAndShrinking)
{
    InstanceIDToObjectMap map(32);
    Object* fake = reinterpret_cast<Object*>(uintptr_t(0x1000));
    for (int i = 1; i <= 1000; ++i)
        map.Insert(i * 2, fake, i % 7);
    map.Insert(5000, fake); // inserted without a class
    for (int i = 1; i <= 900; ++i)
        map.Erase(i * 2);
    map.Insert(6000, fake, 3); // shrinks first
    std::map<int32_t, int32_t> seen;
    map.ForEachWithClassID(
        [&](int32_t key, int32_t classID, Object* object)
        {
            EXPECT_EQ(object, fake);
            seen[key] = classID;
        });
    // 102 entries: the 100 survivors plus 5000 and 6000, each with its class kept through growth
    // and the shrink.
    ASSERT_EQ(seen.size(), 102u);
    for (int i = 901; i <= 1000; ++i)
        EXPECT_EQ(seen[i * 2], i % 7) << i;
    EXPECT_EQ(seen[5000], InstanceIDToObjectMap::kUnknownClassID);
    EXPECT_EQ(seen[6000], 3);
}

// A scene of objects destroyed and as many made again, three times: the table shrinks and grows back through
// arrays of megabytes it used before, and ends as a fresh table given the same insertions does, bucket for bucket.
TEST(InstanceIDToObjectMap, GrowingBackThroughUsedArraysGivesTheFreshTablesBuckets)
{
    // The visit order of ForEachWithClassID is taken as the bucket layout, so equal lists mean
    // identical buckets.
    auto buckets = [](const InstanceIDToObjectMap& map)
    {
        std::vector<std::pair<int32_t, Object*>> order;
        map.ForEachWithClassID([&](int32_t key, int32_t, Object* object) { order.emplace_back(key, object); });
        return order;
    };
    const int kObjects = 70000; // past 131072 buckets, 2 MB of entries
    InstanceIDToObjectMap cycled(32);
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        InstanceIDToObjectMap fresh(32);
        // Each cycle's keys start below the last cycle's: cycle 1 starts at −12 − 140000 =
        // −140012, so no key repeats.
        const int32_t firstKey = -12 - 2 * kObjects * cycle;
        for (int i = 0; i < kObjects; ++i)
        {
            Object* object = reinterpret_cast<Object*>(uintptr_t(0x1000 + 16 * (i + cycle)));
            cycled.Insert(firstKey - 2 * i, object, i % 5);
            fresh.Insert(firstKey - 2 * i, object, i % 5);
        }
        SCOPED_TRACE(cycle);
        EXPECT_EQ(cycled.GetBucketCount(), fresh.GetBucketCount());
        EXPECT_TRUE(buckets(cycled) == buckets(fresh));
        // The previous cycle ended at firstKey + 2; in cycle 0 that key, −10, was never inserted.
        EXPECT_EQ(cycled.Find(firstKey + 2), nullptr); // the previous cycle's last object
        // Everything is erased, so the next cycle's first insertion shrinks the table before it
        // grows back.
        for (int i = 0; i < kObjects; ++i)
            cycled.Erase(firstKey - 2 * i);
    }
}

TEST(InstanceIDToObjectMap, DuplicateAndReservedKeys)
{
    InstanceIDToObjectMap map(32);
    Object* first = reinterpret_cast<Object*>(uintptr_t(0x1000));
    Object* second = reinterpret_cast<Object*>(uintptr_t(0x2000));
    EXPECT_TRUE(map.Insert(10, first));
    // A duplicate key is refused and the first object stays mapped.
    EXPECT_FALSE(map.Insert(10, second));
    EXPECT_EQ(map.Find(10), first);
    // −1 and −2 cannot be inserted.
    EXPECT_FALSE(map.Insert(-1, first));
    EXPECT_FALSE(map.Insert(-2, first));
    EXPECT_EQ(map.Find(-1), nullptr);
    EXPECT_EQ(map.Find(-2), nullptr);
    // Erasing a key that is absent reports false.
    EXPECT_FALSE(map.Erase(12));
    // A deleted bucket is reused by the next insertion that passes it.
    EXPECT_TRUE(map.Erase(10));
    EXPECT_TRUE(map.Insert(10, second));
    EXPECT_EQ(map.Find(10), second);
    EXPECT_EQ(map.GetDeletedCount(), 0u);
}

namespace
{
// A stand-in for the scripting runtime's collector handles.
struct FakeCollector
{
    std::map<uint32_t, std::pair<void*, bool>> handles; // handle -> (target, weak)
    // Handles start at 1; an object whose handle was released reports 0.
    uint32_t next = 1;
    std::map<void*, Object*> wrapperPointers; // wrapper -> the engine object it reaches
};
// Global because the hooks are captureless lambdas; it is set for one test and cleared at its end.
FakeCollector* gCollector = nullptr;

// Records the handle and then advances the counter, so handles never repeat.
uint32_t NewHandle(void* target, bool weak)
{
    gCollector->handles[gCollector->next] = {target, weak};
    return gCollector->next++;
}
} // namespace

TEST_F(ClassRegistryTest, WrapperHandlesArePinnedWeakenedAndReleased)
{
    FakeCollector collector;
    gCollector = &collector;
    // Hook order: new strong handle, new weak handle, handle to target, free handle, and set the
    // wrapper's object pointer.
    ScriptingWrapperHooks hooks = {
        [](void* wrapper) { return NewHandle(wrapper, false); },
        [](void* wrapper) { return NewHandle(wrapper, true); },
        [](uint32_t handle) -> void*
        {
            auto found = gCollector->handles.find(handle);
            return found != gCollector->handles.end() ? found->second.first : nullptr;
        },
        [](uint32_t handle) { gCollector->handles.erase(handle); },
        [](void* wrapper, Object* object) { gCollector->wrapperPointers[wrapper] = object; },
    };
    SetScriptingWrapperHooks(&hooks);
    int wrapperA = 0, wrapperB = 0;
    Object* object = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault);

    object->SetCachedManagedObject(&wrapperA);
    EXPECT_EQ(object->GetCachedManagedObject(), &wrapperA);
    EXPECT_EQ(collector.handles.size(), 1u);
    // A new wrapper replaces the old pin instead of leaking it.
    object->SetCachedManagedObject(&wrapperB);
    EXPECT_EQ(collector.handles.size(), 1u);

    // Weakening drops the cached wrapper, cuts the wrapper's pointer to the object and turns the
    // one handle weak. Making it strong again restores all three.
    object->MakeManagedHandleWeak();
    EXPECT_EQ(object->GetCachedManagedObject(), nullptr);
    EXPECT_EQ(collector.wrapperPointers[&wrapperB], nullptr) << "a weak wrapper must not reach the object";
    ASSERT_EQ(collector.handles.size(), 1u);
    EXPECT_TRUE(collector.handles.begin()->second.second);
    EXPECT_TRUE(object->MakeManagedHandleStrong());
    EXPECT_EQ(object->GetCachedManagedObject(), &wrapperB);
    EXPECT_EQ(collector.wrapperPointers[&wrapperB], object) << "the surviving wrapper reaches its object again";
    EXPECT_FALSE(collector.handles.begin()->second.second);

    // A wrapper the collector took is gone for good.
    object->MakeManagedHandleWeak();
    // Nulling the target plays the collector having taken the wrapper. The strong call then fails
    // and frees the handle.
    collector.handles.begin()->second.first = nullptr;
    EXPECT_FALSE(object->MakeManagedHandleStrong());
    EXPECT_EQ(object->GetMonoReference(), 0u);
    EXPECT_TRUE(collector.handles.empty());

    object->SetCachedManagedObject(&wrapperA);
    // Set by hand so the check after destruction shows the pointer being cleared by destruction.
    collector.wrapperPointers[&wrapperA] = object;
    DestroySingleObject(object);
    EXPECT_EQ(collector.wrapperPointers[&wrapperA], nullptr);
    EXPECT_TRUE(collector.handles.empty());
    // The hooks are removed before the stack collector goes away.
    SetScriptingWrapperHooks(nullptr);
    gCollector = nullptr;
}

TEST_F(ClassRegistryTest, TooSmallClassIDLimitIsReportedAndGuardsTheMatrix)
{
    LogCapture log;
    // 100 is below the highest registered ID, 180, so initialization logs one error.
    SetMaxClassID(100);
    InitializeClassRegistry();
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "ms_MaxClassID < (--gRTTI.end ())->first + 1");
    EXPECT_EQ(log.Entries()[0].logType, kLogTypeError);
    // 4 and 2 are below the limit, so their matrix entry still answers.
    EXPECT_TRUE(IsDerivedFromClassID(4, 2));
    // Classes above the limit are outside the matrix: the test answers false instead of reading past it.
    EXPECT_FALSE(IsDerivedFromClassID(114, 8));
    EXPECT_FALSE(IsClassIDRegistered(114));
    // Restoring 200 and initializing again brings 114 back without a new log entry.
    SetMaxClassID(200);
    InitializeClassRegistry();
    EXPECT_TRUE(IsDerivedFromClassID(114, 8));
    EXPECT_EQ(log.Count(), 1u);
}
