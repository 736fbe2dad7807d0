// Falling boxes: 1 m boxes (mass 1, friction 1, no bounce) in a 10 × 10 grid of pitch 1.2 m, one layer every
// 1.2 m from y = 2, over a static plane; 300 fixed steps at 60 Hz through the physics manager (simulation,
// write-back to the transforms, reports). Counters: the mean milliseconds a step and how many boxes ended
// away from their column (the 5-layer columns stand, the 20-layer ones collapse).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
const int kGrid = 10;
const float kPitch = 1.2F;
const int kSteps = 300;

void SetUpEngineOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAllClasses();
    InitializeClassRegistry();
    GameObject::InitializeMessageIdentifiers();
    Behaviour::InitializeClass();
    Collider::InitializeClass();
    Rigidbody::InitializeClass();
    GameObject::InitializeMessageHandlers();
}

// The managers and the physics world of one run, and everything made in it.
class BoxesWorld
{
public:
    explicit BoxesWorld(int layers)
    {
        PhysicsManager::InitializeClass();
        m_Time = static_cast<TimeManager*>(Produce(ClassID(TimeManager), 0, nullptr, kCreateObjectDefault));
        m_Time->Reset();
        m_Time->SetFixedDeltaTime(1.0F / 60.0F);
        SetManagerPtrInContext(kTimeManagerSlot, m_Time);
        m_Manager = static_cast<PhysicsManager*>(Produce(ClassID(PhysicsManager), 0, nullptr, kCreateObjectDefault));
        m_Manager->Reset();
        SetManagerPtrInContext(kPhysicsManagerSlot, m_Manager);
        m_Manager->DidLoad(kDidLoadCreated);
        m_Manager->SetGravity(Vector3f(0, -9.8F, 0));

        m_Material = static_cast<PhysicMaterial*>(Produce(ClassID(PhysicMaterial), 0, nullptr, kCreateObjectDefault));
        m_Material->Reset();
        m_Material->SetDynamicFriction(1.0F);
        m_Material->SetStaticFriction(1.0F);
        m_Material->DidLoad(kDidLoadCreated);

        GameObject& plane = CreateGameObject("Plane", {"Transform", "BoxCollider"});
        FindComponentOfClass<Transform>(plane)->SetPosition(Vector3f(0, -0.5F, 0));
        FindComponentOfClass<BoxCollider>(plane)->SetSize(Vector3f(100, 1, 100));
        FindComponentOfClass<BoxCollider>(plane)->SetMaterial(m_Material);
        m_Objects.push_back(&plane);
        for (int layer = 0; layer < layers; ++layer)
            for (int row = 0; row < kGrid; ++row)
                for (int column = 0; column < kGrid; ++column)
                    AddBox(Vector3f(kPitch * (column - 4.5F), 2.0F + kPitch * layer, kPitch * (row - 4.5F)));
    }

    ~BoxesWorld()
    {
        for (GameObject* object : m_Objects)
            DestroyObjectImmediate(object, true);
        DestroySingleObject(m_Material);
        DestroySingleObject(m_Manager);
        DestroySingleObject(m_Time);
        PhysicsManager::CleanupClass();
    }

    void Step() { m_Manager->FixedStep(); }

    // Boxes whose centre left their column by more than half a metre.
    int CountDisplaced() const
    {
        int displaced = 0;
        for (size_t i = 0; i < m_Boxes.size(); ++i)
        {
            Vector3f now = m_Boxes[i]->GetPosition();
            Vector3f start = m_Starts[i];
            if (std::hypot(now.x - start.x, now.z - start.z) > 0.5F)
                ++displaced;
        }
        return displaced;
    }

private:
    void AddBox(const Vector3f& position)
    {
        GameObject& box = CreateGameObject("Box", {"Transform", "BoxCollider", "Rigidbody"});
        Transform& transform = *FindComponentOfClass<Transform>(box);
        transform.SetPosition(position);
        FindComponentOfClass<BoxCollider>(box)->SetMaterial(m_Material);
        m_Objects.push_back(&box);
        m_Boxes.push_back(&transform);
        m_Starts.push_back(position);
    }

    TimeManager* m_Time;
    PhysicsManager* m_Manager;
    PhysicMaterial* m_Material;
    std::vector<GameObject*> m_Objects;
    std::vector<Transform*> m_Boxes;
    std::vector<Vector3f> m_Starts;
};

void BM_Boxes(benchmark::State& state)
{
    SetUpEngineOnce();
    int layers = static_cast<int>(state.range(0)) / (kGrid * kGrid);
    double milliseconds = 0.0;
    int displaced = 0;
    for (auto _ : state)
    {
        // Only the steps are timed: building and tearing down the world are not.
        BoxesWorld world(layers);
        auto start = std::chrono::steady_clock::now();
        for (int step = 0; step < kSteps; ++step)
            world.Step();
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        milliseconds += elapsed.count() * 1000.0;
        displaced = world.CountDisplaced();
    }
    state.counters["ms_per_step"] = milliseconds / static_cast<double>(state.iterations() * kSteps);
    state.counters["displaced"] = displaced;
}
BENCHMARK(BM_Boxes)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
} // namespace
