#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Platform/PhysicsKit/RecordingPhysicsKit.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Vector3f.h"

class PhysicsManager;
class TimeManager;

// A test component (class ID 190) that writes down the physics messages its game object receives, as
// "OnTriggerEnter <other game object>" and "OnCollisionEnter side <n> <other game object>". It asks for every
// collision report, as a script handling "OnCollisionStay" would.
class PhysicsListener : public Component
{
public:
    typedef Component Super;
    static constexpr int kClassID = 190;
    static int GetClassIDStatic() { return kClassID; }
    int GetClassID() const override { return kClassID; }
    static void RegisterClassAndBase();
    static Object* ProduceInstance(BaseAllocator* allocator, ObjectCreationMode mode);
    PhysicsListener(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}
    int GetSupportedMessages() override { return 3; }

    // Every message any listener heard, in order, as "<own game object>: <message>".
    static std::vector<std::string>& Heard();
    // Run for each message this listener receives (a script's handler).
    std::function<void(PhysicsListener&)> onMessage;
};

// The physics world of a test: the class initialisation on the recording kit or the real one, a physics manager
// and a time manager in their slots, and game objects that are destroyed afterwards.
class PhysicsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    void TearDown() override;

    // recording: the calls go to a RecordingPhysicsKit (m_Kit); otherwise to Bullet.
    void StartPhysics(bool recording);
    // A new active game object at position with the components, in order.
    GameObject& NewObject(const char* name, std::initializer_list<const char*> components,
                          const Vector3f& position = Vector3f::zero);
    template <class T> T& Get(GameObject& gameObject);
    PhysicsListener& Listen(GameObject& gameObject);
    // Fixed steps of the manager (simulate, write back, deliver).
    void Step(int count);
    // The recorded calls that start with the prefix, one a line, for failure messages and comparisons.
    std::string Calls(const std::string& prefix = "") const;

    std::unique_ptr<RecordingPhysicsKit> m_Kit;
    PhysicsManager* m_Manager = nullptr;
    TimeManager* m_Time = nullptr;
    std::vector<int> m_Objects;
};

// The scene the recording kit made last.
inline RecordingScene& SceneOf(RecordingPhysicsKit& kit)
{
    return *kit.GetSDK()->scenes.back();
}

template <class T> T& PhysicsTest::Get(GameObject& gameObject)
{
    return *FindComponentOfClass<T>(gameObject);
}
