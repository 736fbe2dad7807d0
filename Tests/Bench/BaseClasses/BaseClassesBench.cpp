// Speed goals of the object core: instance-ID lookup of a live object (< 10 ns), produce-register-destroy of a
// plain object (< 250 ns), one message to a component through the handler table (< 20 ns), and a broadcast to
// 10 000 components.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
// A component that counts the messages it receives (class ID 190, free in the engine's table).
class CountingComponent : public Component
{
public:
    typedef Component Super;
    static constexpr int kClassID = 190;
    static int GetClassIDStatic() { return kClassID; }
    int GetClassID() const override { return kClassID; }
    // Registers the class under Component with ProduceObjectOfType as its factory, so Produce can
    // build it from kClassID alone.
    static void RegisterClassAndBase()
    {
        RegisterClassWithBase(kClassID, ClassID(Component), &Component::RegisterClassAndBase, "CountingComponent",
                              sizeof(CountingComponent), &ProduceObjectOfType<CountingComponent>, false);
    }
    CountingComponent(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}
    // Incremented only by Count, so it shows how many dispatches reached this component.
    int received = 0;
};

// The static_cast holds only because this handler is registered for kClassID alone.
void Count(Object* receiver, int, MessageData&)
{
    ++static_cast<CountingComponent*>(receiver)->received;
}

void SetUpEngine()
{
    // Every benchmark calls this, but class and message registration must run only once per
    // process.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAllClasses();
    // Added before InitializeClassRegistry; the Count handler is registered after the message
    // identifiers exist and before InitializeMessageHandlers builds the tables that the dispatch
    // benchmarks go through.
    RegisterClassCallbacks(CountingComponent::kClassID, &CountingComponent::RegisterClassAndBase, nullptr, nullptr);
    InitializeClassRegistry();
    GameObject::InitializeMessageIdentifiers();
    RegisterMessageCallback(CountingComponent::kClassID, kOnLayersChanged, Count, 0);
    GameObject::InitializeMessageHandlers();
}

GameObject* NewActiveGameObject()
{
    // Activated so that broadcasts to active game objects reach it.
    auto* gameObject = static_cast<GameObject*>(Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault));
    gameObject->Activate();
    return gameObject;
}

CountingComponent* AddCounter(GameObject& gameObject)
{
    auto* component =
        static_cast<CountingComponent*>(Produce(CountingComponent::kClassID, 0, nullptr, kCreateObjectDefault));
    gameObject.AddComponentInternal(component);
    return component;
}

void BM_InstanceIDToObjectLive(benchmark::State& state)
{
    SetUpEngine();
    // A populated map, as in a running level.
    std::vector<Object*> objects;
    // Fills the lookup map with 3000 live objects, and `next` steps through them in turn, so index
    // 2999 is followed by 0 and every iteration looks up a different ID.
    for (int i = 0; i < 3000; ++i)
        objects.push_back(Produce(ClassID(EditorExtension), 0, nullptr, kCreateObjectDefault));
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(InstanceIDToObject(objects[next]->GetInstanceID()));
        next = (next + 1) % objects.size();
    }
    // Destroyed after timing so the map does not keep growing across runs.
    for (Object* object : objects)
        DestroySingleObject(object);
}
BENCHMARK(BM_InstanceIDToObjectLive);

void BM_ProduceRegisterDestroy(benchmark::State& state)
{
    SetUpEngine();
    for (auto _ : state)
    {
        // Creation and destruction both fall inside each timed iteration.
        Object* object = Produce(ClassID(EditorExtension), 0, nullptr, kCreateObjectDefault);
        benchmark::DoNotOptimize(object);
        DestroySingleObject(object);
    }
}
BENCHMARK(BM_ProduceRegisterDestroy);

void BM_DispatchOneMessageToAComponent(benchmark::State& state)
{
    SetUpEngine();
    GameObject* gameObject = NewActiveGameObject();
    CountingComponent* component = AddCounter(*gameObject);
    MessageData data;
    for (auto _ : state)
        SendMessageIfHandled(component, kOnLayersChanged, data);
    // Makes the counter's increments observable so the dispatch loop cannot be dropped.
    benchmark::DoNotOptimize(component->received);
    DestroyObjectImmediate(gameObject);
}
BENCHMARK(BM_DispatchOneMessageToAComponent);

// One game object holding 10 000 components: the per-component cost of SendMessageToComponents.
void BM_SendMessageTo10000ComponentsOfOneGameObject(benchmark::State& state)
{
    SetUpEngine();
    GameObject* gameObject = NewActiveGameObject();
    for (int i = 0; i < 10000; ++i)
        AddCounter(*gameObject);
    MessageData data;
    for (auto _ : state)
        gameObject->SendMessageToComponents(kOnLayersChanged, data);
    // Counts one item per component, so the reported rate is per component rather than per send.
    state.SetItemsProcessed(state.iterations() * 10000);
    DestroyObjectImmediate(gameObject);
}
BENCHMARK(BM_SendMessageTo10000ComponentsOfOneGameObject)->Unit(benchmark::kMicrosecond);

// 10 000 active game objects with one component each: the broadcast that the player loop uses.
void BM_BroadcastTo10000GameObjects(benchmark::State& state)
{
    SetUpEngine();
    std::vector<GameObject*> gameObjects;
    for (int i = 0; i < 10000; ++i)
    {
        gameObjects.push_back(NewActiveGameObject());
        AddCounter(*gameObjects.back());
    }
    MessageData data;
    for (auto _ : state)
        SendMessageToAllActiveGameObjects(kOnLayersChanged, data);
    // One item per game object reached by the broadcast.
    state.SetItemsProcessed(state.iterations() * 10000);
    for (GameObject* gameObject : gameObjects)
        DestroyObjectImmediate(gameObject);
}
BENCHMARK(BM_BroadcastTo10000GameObjects)->Unit(benchmark::kMicrosecond);
} // namespace
