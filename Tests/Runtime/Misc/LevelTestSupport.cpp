/*
 * Provides the shared engine set-up and object helpers for the level tests. EnsureLevelTestEngine
 * runs once per process and registers two test classes before the class registry and engine start:
 * a component holding one object reference, and a named asset holding another. The Make helpers
 * produce objects directly, wire game objects to their components and parents by hand, and record
 * each object in a caller's list. LevelDataTest gives each test a fresh temporary folder as the
 * base path and its own persistent manager. Write saves objects there, Open discards the in-memory
 * objects and manager, and TearDown destroys everything and deletes the folder.
 */
#include "Tests/Runtime/Misc/LevelTestSupport.h"

#include <cstdlib>
#include <unistd.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileUtilities.h"

void HolderComponent::RegisterClassAndBase()
{
    RegisterClassWithBase(kClassID, ClassID(Component), &Component::RegisterClassAndBase, "HolderComponent",
                          sizeof(HolderComponent), &HolderComponent::ProduceInstance, false);
}

Object* HolderComponent::ProduceInstance(BaseAllocator* allocator, ObjectCreationMode mode)
{
    return ProduceObjectOfType<HolderComponent>(allocator, mode);
}

template <class TransferFunction> void HolderComponent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Serialising m_Target after the base fields lets a holder's reference survive writing and
    // reloading.
    transfer.Transfer(m_Target, "m_Target");
}

IMPLEMENT_OBJECT_SERIALIZE(HolderComponent)

void TrackedAsset::RegisterClassAndBase()
{
    RegisterClassWithBase(kClassID, ClassID(NamedObject), &NamedObject::RegisterClassAndBase, "TrackedAsset",
                          sizeof(TrackedAsset), &TrackedAsset::ProduceInstance, false);
}

Object* TrackedAsset::ProduceInstance(BaseAllocator* allocator, ObjectCreationMode mode)
{
    return ProduceObjectOfType<TrackedAsset>(allocator, mode);
}

template <class TransferFunction> void TrackedAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // m_Other is the asset-to-asset reference the unused-asset tests follow from material to
    // texture.
    transfer.Transfer(m_Other, "m_Other");
}

IMPLEMENT_OBJECT_SERIALIZE(TrackedAsset)

void TrackedAsset::DidLoad(int mode)
{
    // Records the load mode of the latest DidLoad so tests can inspect it.
    m_LastDidLoadMode = mode;
}

void TrackedAsset::DidLoadThreaded()
{
    // Records whether loading ran off the main thread and counts the calls. While HoldThreadedWake
    // is set, it sleeps in 1 ms steps and reports IsHeldInThreadedWake, so a test can pause a
    // loading thread mid-load.
    m_ReadOnLoadingThread = !Thread::IsMainThread();
    ++ThreadedReadCount();
    while (HoldThreadedWake().load())
    {
        IsHeldInThreadedWake() = true;
        Thread::Sleep(0.001);
    }
    IsHeldInThreadedWake() = false;
}

std::atomic<bool>& TrackedAsset::HoldThreadedWake()
{
    // Function-local statics are shared by all instances and created on first use.
    static std::atomic<bool> hold{false};
    return hold;
}

std::atomic<bool>& TrackedAsset::IsHeldInThreadedWake()
{
    static std::atomic<bool> held{false};
    return held;
}

std::atomic<int>& TrackedAsset::ThreadedReadCount()
{
    static std::atomic<int> count{0};
    return count;
}

namespace
{
void RecordLevelWasLoaded(Object* receiver, int, MessageData& data)
{
    // Appends the message's integer to the holder, so tests can see each level-loaded notification
    // it received.
    static_cast<HolderComponent*>(receiver)->m_LevelsLoaded.push_back(data.GetInt());
}
} // namespace

void EnsureLevelTestEngine()
{
    // Every fixture's SetUp calls this, but class registration and engine start-up must happen
    // once per process.
    static bool done = false;
    if (done)
        return;
    done = true;
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    RegisterAllClasses();
    // The test classes are registered before InitializeClassRegistry so the registry includes
    // them.
    RegisterClassCallbacks(HolderComponent::kClassID, &HolderComponent::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(TrackedAsset::kClassID, &TrackedAsset::RegisterClassAndBase, nullptr, nullptr);
    InitializeClassRegistry();
    InitializeEngine();
    RegisterMessageCallback(HolderComponent::kClassID, kOnLevelWasLoaded, &RecordLevelWasLoaded, 0);
    // Leaves the mono manager slot without a class; MakeGlobalManagers fills such slots with a
    // TrackedAsset instead.
    GetGameManagerTable().classIDs[kMonoManagerSlot] = -1;
    InitializeEngineGraphics();
}

Object* MakeObject(int classID, std::vector<Object*>& made)
{
    Object* object = Produce(classID, 0, nullptr, kCreateObjectDefault);
    // Recording each object lets Open free what a test built before data is read back.
    made.push_back(object);
    return object;
}

Transform* TransformOf(GameObject& gameObject)
{
    return FindComponentOfClass<Transform>(gameObject);
}

GameObject* MakeGameObject(const std::string& name, GameObject* parent, std::vector<Object*>& made)
{
    GameObject* gameObject = static_cast<GameObject*>(MakeObject(ClassID(GameObject), made));
    gameObject->SetName(name.c_str());
    Transform* transform = static_cast<Transform*>(MakeObject(ClassID(Transform), made));
    // The transform becomes a component of the game object, and that is how TransformOf finds it.
    gameObject->GetComponentContainerInternal().push_back(
        GameObject::ComponentPair(ClassID(Transform), LazyObjectPtr(transform)));
    transform->SetGameObjectInternal(gameObject);
    if (parent)
    {
        Transform* parentTransform = TransformOf(*parent);
        // The parent link is set on both sides: the child is added to the parent's children and
        // the parent is set on the child.
        parentTransform->GetChildrenInternal().push_back(LazyObjectPtr(transform));
        transform->GetParentPtrInternal().SetObject(parentTransform);
    }
    return gameObject;
}

HolderComponent* AddHolder(GameObject& gameObject, Object* target, std::vector<Object*>& made)
{
    HolderComponent* holder = static_cast<HolderComponent*>(MakeObject(HolderComponent::kClassID, made));
    holder->m_Target = PPtr<Object>(target);
    gameObject.GetComponentContainerInternal().push_back(
        GameObject::ComponentPair(HolderComponent::kClassID, LazyObjectPtr(holder)));
    holder->SetGameObjectInternal(&gameObject);
    return holder;
}

TrackedAsset* MakeAsset(const std::string& name, std::vector<Object*>& made)
{
    TrackedAsset* asset = static_cast<TrackedAsset*>(MakeObject(TrackedAsset::kClassID, made));
    asset->SetName(name.c_str());
    return asset;
}

void LevelDataTest::SetUp()
{
    EnsureLevelTestEngine();
    char pattern[] = "/tmp/oxbel-levels-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, so the pattern must be a writable array.
    m_Folder = mkdtemp(pattern);
    m_OldBase = GetBasePath();
    SetBasePath(m_Folder);
    m_Manager = new PathNamePersistentManager(2);
}

void LevelDataTest::TearDown()
{
    CleanupPreloadManager();
    DestroyAllObjects();
    m_Made.clear();
    delete m_Manager;
    m_Manager = nullptr;
    SetBasePath(m_OldBase);
    // Removes the temporary folder; a non-zero exit status fails the test.
    std::string command = "rm -rf '" + m_Folder + "'";
    EXPECT_EQ(system(command.c_str()), 0);
}

void LevelDataTest::Write(const std::string& path, const std::vector<Object*>& objects)
{
    ASSERT_TRUE(m_Manager->WriteFile(path, objects)) << path;
}

void LevelDataTest::Open()
{
    // The builder's objects and its mapping of them go; the data is read afresh.
    LockObjectCreation();
    // Object creation is locked while the recorded objects are destroyed and freed.
    for (Object* object : m_Made)
        DestroyObjectAndFree(object);
    UnlockObjectCreation();
    m_Made.clear();
    // Clears every manager slot so no context pointer refers to a destroyed manager.
    for (int slot = 0; slot < kManagerCount; ++slot)
        SetManagerPtrInContext(slot, nullptr);
    delete m_Manager;
    m_Manager = new PathNamePersistentManager(2);
}

std::vector<Object*> LevelDataTest::MakeGlobalManagers()
{
    std::vector<Object*> managers;
    const ManagerTable& table = GetGameManagerTable();
    // Slots run from 0 through kMasterServerInterfaceSlot inclusive, so slot 0 gets path ID 1 and
    // each later slot gets the next one.
    for (int slot = 0; slot <= kMasterServerInterfaceSlot; ++slot)
    {
        int classID = table.classIDs[slot];
        // A slot without a class still needs its path ID taken, so that slot i stays at path ID i + 1.
        managers.push_back(MakeObject(classID == -1 ? TrackedAsset::kClassID : classID, m_Made));
    }
    return managers;
}
