#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/GameCode/BaseBehaviourManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Utilities/ListNode.h"
#include "Tests/Runtime/BaseClasses/RegistryFixture.h"

// A native behaviour class registered for the player tests: in the per-frame list, it records the name of its
// game object and then runs an optional action.
class TestUpdater : public Behaviour
{
public:
    static const int kClassID = 199; // free below the registry's limit of 200

    TestUpdater(BaseAllocator* allocator, ObjectCreationMode mode) : Behaviour(allocator, mode), m_Node(this) {}
    ~TestUpdater() override { ListNode::RemoveFromList(m_Node); }
    int GetClassID() const override { return kClassID; }

    void Update() override
    {
        Updates().push_back(GetName());
        if (onUpdate)
            onUpdate();
    }
    void Reset() override { Lifecycle().push_back("Reset"); }
    void ResetWithContext() override { Lifecycle().push_back("ResetWithContext"); }
    void DidLoad(int mode) override
    {
        Lifecycle().push_back("DidLoad " + std::to_string(mode));
        Behaviour::DidLoad(mode);
    }
    void AddToManager() override { GetBehaviourManager().AddBehaviour(m_Node, 0); }
    void RemoveFromManager() override { ListNode::RemoveFromList(m_Node); }

    static std::vector<std::string>& Updates()
    {
        static std::vector<std::string> updates;
        return updates;
    }
    // The object-lifecycle calls every instance received, in order.
    static std::vector<std::string>& Lifecycle()
    {
        static std::vector<std::string> calls;
        return calls;
    }
    static void RegisterClass()
    {
        RegisterClassWithBase(kClassID, ClassID(Behaviour), &Behaviour::RegisterClassAndBase, "TestUpdater",
                              sizeof(TestUpdater), &ProduceObjectOfType<TestUpdater>, false);
    }

    std::function<void()> onUpdate;

private:
    ListNode m_Node;
};

// Every fixture of the player tests registers the engine's classes and the test classes through this, so the
// registry is the same whichever test runs first.
inline void EnsurePlayerTestClassesRegistered()
{
    EnsureClassesRegistered(
        [] { RegisterClassCallbacks(TestUpdater::kClassID, &TestUpdater::RegisterClass, nullptr, nullptr); });
}
