#pragma once
#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"

class GameObject;
class Transform;
class PersistentManager;

// A test component (class ID 191) holding one reference, and a field that is deliberately not transferred.
class HolderComponent : public Component
{
public:
    typedef Component Super;
    static constexpr int kClassID = 191;
    static int GetClassIDStatic() { return kClassID; }
    int GetClassID() const override { return kClassID; }
    static void RegisterClassAndBase();
    static Object* ProduceInstance(BaseAllocator* allocator, ObjectCreationMode mode);
    HolderComponent(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}
    DECLARE_OBJECT_SERIALIZE(HolderComponent)

    PPtr<Object> m_Target;
    int m_Untransferred = 0;
    // Level indices of the "OnLevelWasLoaded" messages this component received.
    std::vector<int> m_LevelsLoaded;
};

// A test asset (class ID 192) with one reference to another object; records how it was woken.
class TrackedAsset : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int kClassID = 192;
    static int GetClassIDStatic() { return kClassID; }
    int GetClassID() const override { return kClassID; }
    static void RegisterClassAndBase();
    static Object* ProduceInstance(BaseAllocator* allocator, ObjectCreationMode mode);
    TrackedAsset(BaseAllocator* allocator, ObjectCreationMode mode) : NamedObject(allocator, mode) {}
    DECLARE_OBJECT_SERIALIZE(TrackedAsset)

    void DidLoad(int mode) override;
    void DidLoadThreaded() override;

    PPtr<Object> m_Other;
    int m_LastDidLoadMode = -1;
    bool m_ReadOnLoadingThread = false;

    // While set, a read on the loading thread does not finish waking (its record stays incomplete).
    static std::atomic<bool>& HoldThreadedWake();
    static std::atomic<bool>& IsHeldInThreadedWake();
    // How many tracked assets were read on the loading thread in this process.
    static std::atomic<int>& ThreadedReadCount();
};

// Builds the engine once per process: every class, the two test classes, messages, manager table, graphics
// initialisation. The scripting manager's slot is left out: its start-up needs the scripting runtime.
void EnsureLevelTestEngine();

// Scene pieces made at run time for writing into files: inactive, not woken.
GameObject* MakeGameObject(const std::string& name, GameObject* parent, std::vector<Object*>& made);
HolderComponent* AddHolder(GameObject& gameObject, Object* target, std::vector<Object*>& made);
TrackedAsset* MakeAsset(const std::string& name, std::vector<Object*>& made);
Transform* TransformOf(GameObject& gameObject);
Object* MakeObject(int classID, std::vector<Object*>& made);

// A data folder in a temporary directory. Files are written by a builder persistent manager; Open replaces it
// by the persistent manager the test reads with. TearDown stops loading and frees every object.
class LevelDataTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the objects into the file (local identifiers 1, 2, ... in list order).
    void Write(const std::string& path, const std::vector<Object*>& objects);
    // Frees everything made for writing and opens the data for reading.
    void Open();
    // The global managers (slots 0 to 16) as a main data file would list them first, made at run time.
    std::vector<Object*> MakeGlobalManagers();

    std::string m_Folder;
    std::string m_OldBase;
    std::vector<Object*> m_Made;
    PersistentManager* m_Manager = nullptr;
};
