/*
 * Times two Transform operations on large hierarchies: rebuilding every world matrix after the
 * root moves, and reparenting 10 000 leaves between two roots. SetUpEngineOnce must run before a
 * Scene makes objects, since Make produces registered classes. Scene creates each GameObject with
 * its Transform, keeps them in creation order and destroys them when the benchmark function
 * returns. BuildHierarchy fills a Scene breadth first through a queue of open parents.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"

namespace
{
void SetUpEngineOnce()
{
    // A static flag, so the registries are set up only once even though both benchmarks call this.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAllClasses();
    InitializeClassRegistry();
    GameObject::InitializeMessageIdentifiers();
    GameObject::InitializeMessageHandlers();
}

// Game objects with a reset Transform each; destroyed with the scene.
class Scene
{
public:
    // Walks backwards, so each Transform is destroyed before its GameObject, and children, always
    // made after their parents, go before them.
    ~Scene()
    {
        for (size_t i = m_Objects.size(); i-- > 0;)
            DestroySingleObject(m_Objects[i]);
    }

    Transform* Make(Transform* parent)
    {
        GameObject* gameObject =
            static_cast<GameObject*>(Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault));
        gameObject->Reset();
        Transform* transform = static_cast<Transform*>(Produce(ClassID(Transform), 0, nullptr, kCreateObjectDefault));
        transform->Reset();
        // The Transform is attached before Activate, so the object activates with its component in
        // place.
        gameObject->AddComponentInternal(transform);
        gameObject->Activate();
        m_Objects.push_back(gameObject);
        m_Objects.push_back(transform);
        if (parent)
            transform->SetParent(parent, kKeepLocalPlacement);
        m_Transforms.push_back(transform);
        return transform;
    }

    // Kept in creation order, so index 0 is the first node made, which BuildHierarchy makes its
    // root.
    std::vector<Transform*> m_Transforms;

private:
    std::vector<Object*> m_Objects;
};

// 10 000 nodes, 8 levels below the root: nodes are filled in breadth first, three children per node, under the
// nodes above the bottom level; the last few wrap around as fourth children.
void BuildHierarchy(Scene& scene, int count)
{
    Transform* root = scene.Make(nullptr);
    // Each entry is a possible parent and its depth. next picks the current parent and children
    // counts its children up to three.
    std::vector<std::pair<Transform*, int>> open(1, std::make_pair(root, 0));
    size_t next = 0;
    int children = 0;
    for (int i = 1; i < count; ++i)
    {
        // open only gets nodes shallower than 8, 1 + 3 + ... + 2187 = 3280 of them. After 9840
        // children, next reaches 3280 and the modulo sends the remaining 159 nodes back to the
        // root and the nodes after it.
        auto [parent, depth] = open[next % open.size()];
        Transform* node = scene.Make(parent);
        // Every non-root node gets the same offset and rotation, so the world matrices compound
        // down each chain.
        node->SetLocalTRS(Vector3f(1, 0.5F, 0), AxisAngleToQuaternion(Vector3f::yAxis, 0.1F), Vector3f::one);
        if (depth + 1 < 8)
            open.push_back(std::make_pair(node, depth + 1));
        if (++children == 3)
        {
            children = 0;
            ++next;
        }
    }
}
} // namespace

// Moving the root makes every cached world matrix stale; then all 10 000 are rebuilt.
static void BM_WorldMatricesAfterMovingTheRoot(benchmark::State& state)
{
    SetUpEngineOnce();
    Scene scene;
    BuildHierarchy(scene, 10000);
    Transform* root = scene.m_Transforms[0];
    float x = 0.0F;
    Matrix4x4f sink;
    for (auto _ : state)
    {
        // x changes each iteration, so the root really moves and the cached matrices become stale
        // every time.
        root->SetLocalPosition(Vector3f(x += 0.01F, 0, 0));
        for (Transform* t : scene.m_Transforms)
            t->GetLocalToWorldMatrix(sink);
        benchmark::DoNotOptimize(sink);
    }
    state.counters["nodes"] = static_cast<double>(scene.m_Transforms.size());
    int maxDepth = 0;
    for (Transform* t : scene.m_Transforms)
        maxDepth = std::max(maxDepth, t->GetDepth());
    // The counters are filled after the loop and are not timed. They confirm the shape the builder
    // produced.
    state.counters["depth"] = maxDepth;
}
BENCHMARK(BM_WorldMatricesAfterMovingTheRoot)->Unit(benchmark::kMicrosecond);

// 10 000 leaves move from one root to another and back, keeping their world placement.
static void BM_SetParentOfLeaves(benchmark::State& state)
{
    SetUpEngineOnce();
    Scene scene;
    Transform* rootA = scene.Make(nullptr);
    Transform* rootB = scene.Make(nullptr);
    // rootB is translated, rotated and scaled, so kWorldPositionStays has to compute new local
    // values for each leaf on every move.
    rootB->SetLocalTRS(Vector3f(5, 0, 0), AxisAngleToQuaternion(Vector3f::zAxis, 0.3F), Vector3f(2, 2, 2));
    std::vector<Transform*> leaves;
    for (int i = 0; i < 10000; ++i)
        leaves.push_back(scene.Make(rootA));
    bool toB = true;
    for (auto _ : state)
    {
        Transform* target = toB ? rootB : rootA;
        for (Transform* leaf : leaves)
            leaf->SetParent(target, kWorldPositionStays);
        // Alternating the target means every iteration is a real change of parent, first A to B
        // and then B to A.
        toB = !toB;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(leaves.size()));
}
BENCHMARK(BM_SetParentOfLeaves)->Unit(benchmark::kMillisecond);
