// Owns the process-wide physics world (the SDK object, the active scene and an inactive scene in
// gWorld) and the manager object that sets it up, steps it and queries it. InitializeClass creates
// the SDK object, cooking and the scenes; CleanupClass releases materials, shared meshes, scenes
// and the SDK object in that order. Each fixed step records the previous poses of interpolated
// bodies, simulates one fixed delta and writes the actors' poses back parent-first with collider
// transform messages off, then delivers the physics reports. AfterFixedSteps blends or projects
// the poses of interpolated and extrapolated bodies between steps. Settings the kit holds are read
// back from it, and every kit call checks that the SDK object or the scene exists.
#define OXBEL_LOG_FILE "Runtime/Dynamics/PhysicsManager"
#include "Runtime/Dynamics/PhysicsManager.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_CLASS(PhysicsManager)
IMPLEMENT_OBJECT_SERIALIZE(PhysicsManager)

namespace
{
const Vector3f kDefaultGravity(0.0F, -9.81F, 0.0F);
// Used both as the starting skin width given to the kit and as the initial value of
// m_MinPenetrationForPenalty.
const float kDefaultSkinWidth = 0.01F;
const int kLayerCount = 32;

// Sends what the kit says to the engine's console: its errors (but for its own chatter), failed assertions and
// prints.
class PhysicsErrorStream final : public KitOutputStream
{
public:
    void ReportError(int code, const char* message, const char* file, int line) override
    {
        // Warnings with the kit's debug-warning code are dropped; every other code is logged as an
        // error.
        if (code == kKitErrorDebugWarning)
            return;
        ReportLogMessage(message, 0, file, line, kLogModeError);
    }
    int ReportAssertViolation(const char* message, const char* file, int line) override
    {
        ReportLogMessage(message, 0, file, line, kLogModeAssert);
        return 0;
    }
    void Print(const char* message) override { ReportLogMessage(message, 0, OXBEL_LOG_FILE, 0, kLogModeLog); }
};

// The kit's memory comes from the system heap.
class PhysicsAllocator final : public KitAllocator
{
public:
    void* Malloc(size_t size) override { return std::malloc(size); }
    void* Realloc(void* memory, size_t size) override { return std::realloc(memory, size); }
    void Free(void* memory) override { std::free(memory); }
};

// Collects the colliders of the shapes an overlap query reports that really overlap the query sphere.
class CollideShapesReport final : public KitEntityReport
{
public:
    CollideShapesReport(const Vector3f& center, float radius, std::vector<Collider*>& results)
        : m_Center(center), m_Radius(radius), m_Results(results)
    {
    }
    bool OnEvent(uint32_t count, KitShape** shapes) override
    {
        // Room for every reported shape is reserved up front, although only those passing the
        // exact sphere test are kept; each shape's userData is taken to be its Collider.
        m_Results.reserve(m_Results.size() + count);
        for (uint32_t i = 0; i < count; ++i)
            if (shapes[i]->CheckOverlapSphere(m_Center, m_Radius))
                m_Results.push_back(static_cast<Collider*>(shapes[i]->userData));
        return true;
    }

private:
    Vector3f m_Center;
    float m_Radius;
    std::vector<Collider*>& m_Results;
};

// All null until InitializeClass succeeds and again after CleanupClass, which is what the null
// checks throughout test.
struct PhysicsWorld
{
    KitSDK* sdk = nullptr;
    KitScene* scene = nullptr;
    KitScene* inactiveScene = nullptr;
};

PhysicsWorld gWorld;
PhysicsErrorStream gErrorStream;
PhysicsAllocator gAllocator;

// Actor groups 1 and 2 ask for the start and end of touches, group 2 also for touches that go on; a pair gets
// what either side asks for.
const uint32_t kActorGroupReports[3] = {0, kKitNotifyOnStartTouch | kKitNotifyOnEndTouch,
                                        kKitNotifyOnStartTouch | kKitNotifyOnEndTouch | kKitNotifyOnTouch};

void CreateScene()
{
    KitSceneDesc desc;
    // The separate-thread flag is removed from the default flags, so the scene is simulated
    // without it.
    desc.flags = kKitSceneDefaultFlags & ~kKitSceneSimulateSeparateThread;
    // The inactive scene is made once and survives later calls from ResetWorld; each call makes a
    // fresh active scene.
    if (!gWorld.inactiveScene)
        gWorld.inactiveScene = gWorld.sdk->CreateScene(desc);
    KitScene& scene = *gWorld.sdk->CreateScene(desc);
    gWorld.scene = &scene;
    scene.SetGravity(kDefaultGravity);
    scene.SetTiming(1.0F, 8, kKitTimeStepVariable);
    // Each pair of groups gets the union of both groups' flags: groups 1 and 2 together receive
    // start, end and ongoing touch reports, groups 0 and 0 none.
    for (uint16_t a = 0; a < 3; ++a)
        for (uint16_t b = 0; b < 3; ++b)
            scene.SetActorGroupPairFlags(a, b, kActorGroupReports[a] | kActorGroupReports[b]);
    // Group 3 against itself is switched off here, though ApplyLayerCollisionMatrix, run from
    // DidLoad, sets this pair again from the matrix.
    scene.SetGroupCollisionFlag(3, 3, false);
    KitMaterialDesc frictionless;
    frictionless.flags = kKitMaterialDisableFriction;
    scene.CreateMaterial(KitMaterialDesc());
    scene.CreateMaterial(frictionless);
}

float ClampRayDistance(float distance)
{
    // As with joint break limits, only positive infinity is replaced by FLT_MAX; other values pass
    // unchanged.
    return std::isinf(distance) && distance > 0.0F ? FLT_MAX : distance;
}

KitRay ToKitRay(const Ray& ray)
{
    return KitRay{ray.GetOrigin(), ray.GetDirection()};
}
} // namespace

KitSDK* GetPhysicsSDK()
{
    return gWorld.sdk;
}

KitScene* GetPhysicsScene()
{
    return gWorld.scene;
}

KitScene* GetInactivePhysicsScene()
{
    return gWorld.inactiveScene;
}

uint16_t ContactReportGroup(int supportedMessages)
{
    // Bit 0 wins over bit 1: a mask of 3 gives group 2, a mask of 2 gives group 1 and a mask with
    // neither bit gives group 0.
    return (supportedMessages & 1) ? 2 : ((supportedMessages & 2) ? 1 : 0);
}

int SupportedMessagesOf(GameObject& gameObject)
{
    uint32_t mask = gameObject.GetSupportedMessages();
    // An all-ones mask is taken as not yet known, and the messages are computed afresh.
    return static_cast<int>(mask == 0xFFFFFFFFu ? gameObject.CalculateSupportedMessages() : mask);
}

void ConvertRaycastHit(const KitRaycastHit& kitHit, RaycastHit& hit)
{
    // A hit without a shape yields a null collider, while the other hit values are still copied.
    hit.collider = kitHit.shape ? static_cast<Collider*>(kitHit.shape->userData) : nullptr;
    hit.point = kitHit.worldImpact;
    hit.normal = kitHit.worldNormal;
    hit.faceIndex = kitHit.faceID;
    hit.distance = kitHit.distance;
    hit.barycentricCoordinate = Vector2f(kitHit.u, kitHit.v);
}

// ---- Class set-up --------------------------------------------------------------------------------------------

void PhysicsManager::InitializeClass()
{
    KitSDKDesc desc;
    desc.hwPageSize = 65536;
    desc.hwPageMax = 256;
    desc.hwConvexMax = 2048;
    desc.cookerThreadMask = 0;
    desc.flags = 0x80000000u;
    desc.gpuHeapSize = 128;
    desc.meshCacheSize = 0xFFFFFFFFu;
    gWorld.sdk = CreateKitSDK(kKitSDKVersion, &gAllocator, &gErrorStream, desc);
    // Without the SDK object no scene or controller manager is created, and CleanupClass later
    // returns at once.
    if (!gWorld.sdk)
    {
        // The engine then runs without physics: every kit call below checks for the SDK object.
        ReportLogMessage("Couldn't load physics", 0, OXBEL_LOG_FILE, __LINE__, kLogModeFatalError);
        return;
    }
    // A cooking failure is logged as fatal, but set-up carries on and the scene is still created.
    if (!InitKitCooking(nullptr, &gErrorStream))
        ReportLogMessage("Couldn't load physics ", 0, OXBEL_LOG_FILE, __LINE__, kLogModeFatalError);
    gWorld.sdk->SetParameter(kKitImprovedSpringSolver, 0.0F);
    CreateScene();
    CharacterController::CreateControllerManager();
}

void PhysicsManager::CleanupClass()
{
    if (!gWorld.sdk)
        return;
    // The controller manager goes first, while the scene it belongs to still exists.
    CharacterController::ReleaseControllerManager();
    std::vector<Object*> materials;
    FindObjectsOfType(ClassID(PhysicMaterial), &materials);
    for (Object* object : materials)
    {
        PhysicMaterial& material = static_cast<PhysicMaterial&>(*object);
        if (material.GetKitMaterial())
            gWorld.scene->ReleaseMaterial(*material.GetKitMaterial());
        // Each material is detached with index -1 whether or not it had a kit material, so none
        // keeps a pointer into the released scene.
        material.SetKitMaterial(nullptr, -1);
    }
    // Meshes outlive the SDK object: their shared kit meshes go with it.
    std::vector<Object*> meshes;
    FindObjectsOfType(ClassID(Mesh), &meshes);
    for (Object* mesh : meshes)
        static_cast<Mesh*>(mesh)->ReleaseSharedCollisionMeshes();
    gWorld.sdk->ReleaseScene(*gWorld.scene);
    gWorld.sdk->ReleaseScene(*gWorld.inactiveScene);
    gWorld.sdk->Release();
    // Resetting to an empty world makes GetPhysicsSDK and GetPhysicsScene return null from here
    // on.
    gWorld = PhysicsWorld();
}

// ---- Construction and settings -------------------------------------------------------------------------------

PhysicsManager::PhysicsManager(BaseAllocator* allocator, ObjectCreationMode mode)
    : GlobalGameManager(allocator, mode), m_Gravity(kDefaultGravity), m_RaycastsHitTriggers(true),
      m_TransformMessagesEnabled(true), m_DefaultMaterialObject(nullptr), m_SolverIterationCount(6),
      m_LayerCollisionMatrix(kLayerCount, 0xFFFFFFFFu), m_BounceThreshold(2.0F), m_SleepVelocity(0.15F),
      m_SleepAngularVelocity(0.14F), m_MaxAngularVelocity(7.0F), m_MinPenetrationForPenalty(kDefaultSkinWidth)
{
    // Without the SDK object only the fields are set up: no kit parameters, reports or collider
    // class list.
    if (!gWorld.sdk)
        return;
    gWorld.sdk->SetParameter(kKitSkinWidth, kDefaultSkinWidth);
    ApplyDefaultMaterial();
    SetupPhysicsReports(m_Records);
    // The list of collider classes feeds SetTransformMessagesEnabled; classes registered later are
    // not in it until this runs again.
    CollectColliderClasses();
}

PhysicsManager::~PhysicsManager()
{
    RemovePhysicsReports();
    ListNode::ClearList(m_InterpolationList);
    for (ListHead& bucket : m_DepthBuckets)
        ListNode::ClearList(bucket);
}

void PhysicsManager::CollectColliderClasses()
{
    m_ColliderClasses.clear();
    FindAllDerivedClasses(ClassID(Collider), &m_ColliderClasses, true);
}

void PhysicsManager::Reset()
{
    Super::Reset();
    // Without the SDK object the settings below keep their values; the bounce, sleep and angular
    // velocity settings are not reset here at all.
    if (!gWorld.sdk)
        return;
    m_Gravity = kDefaultGravity;
    m_LayerCollisionMatrix.assign(kLayerCount, 0xFFFFFFFFu);
    m_SolverIterationCount = 6;
    gWorld.sdk->SetParameter(kKitSkinWidth, kDefaultSkinWidth);
}

void PhysicsManager::DidLoad(int mode)
{
    Super::DidLoad(mode);
    if (!gWorld.sdk)
        return;
    gWorld.scene->SetGravity(m_Gravity);
    ApplyLayerCollisionMatrix();
    // The default material is applied only once a physics manager is registered in its slot.
    if (FindGameManagerByIndex(kPhysicsManagerSlot))
        ApplyDefaultMaterial();
}

void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    m_Gravity = gravity;
    if (gWorld.scene)
        gWorld.scene->SetGravity(gravity);
}

void PhysicsManager::SetBounceThreshold(float threshold)
{
    m_BounceThreshold = threshold;
    // The kit stores the threshold negated: 2 is written as -2, and GetBounceThreshold negates it
    // back.
    if (gWorld.sdk)
        gWorld.sdk->SetParameter(kKitBounceThreshold, -threshold);
}

float PhysicsManager::GetBounceThreshold() const
{
    // With the SDK object present the getters report what the kit holds, not the stored field.
    return gWorld.sdk ? -gWorld.sdk->GetParameter(kKitBounceThreshold) : m_BounceThreshold;
}

void PhysicsManager::SetSleepVelocity(float velocity)
{
    m_SleepVelocity = velocity;
    // The kit takes the squared speed: 0.15 is written as 0.0225 and read back through a square
    // root, so a negative value comes back positive.
    if (gWorld.sdk)
        gWorld.sdk->SetParameter(kKitDefaultSleepLinVelSquared, velocity * velocity);
}

float PhysicsManager::GetSleepVelocity() const
{
    return gWorld.sdk ? std::sqrt(gWorld.sdk->GetParameter(kKitDefaultSleepLinVelSquared)) : m_SleepVelocity;
}

void PhysicsManager::SetSleepAngularVelocity(float velocity)
{
    m_SleepAngularVelocity = velocity;
    if (gWorld.sdk)
        gWorld.sdk->SetParameter(kKitDefaultSleepAngVelSquared, velocity * velocity);
}

float PhysicsManager::GetSleepAngularVelocity() const
{
    return gWorld.sdk ? std::sqrt(gWorld.sdk->GetParameter(kKitDefaultSleepAngVelSquared)) : m_SleepAngularVelocity;
}

void PhysicsManager::SetMaxAngularVelocity(float velocity)
{
    m_MaxAngularVelocity = velocity;
    if (gWorld.sdk)
        gWorld.sdk->SetParameter(kKitMaxAngularVelocity, velocity);
}

float PhysicsManager::GetMaxAngularVelocity() const
{
    return gWorld.sdk ? gWorld.sdk->GetParameter(kKitMaxAngularVelocity) : m_MaxAngularVelocity;
}

void PhysicsManager::SetMinPenetrationForPenalty(float penetration)
{
    m_MinPenetrationForPenalty = penetration;
    if (gWorld.sdk)
        gWorld.sdk->SetParameter(kKitSkinWidth, penetration);
}

float PhysicsManager::GetMinPenetrationForPenalty() const
{
    return gWorld.sdk ? gWorld.sdk->GetParameter(kKitSkinWidth) : m_MinPenetrationForPenalty;
}

void PhysicsManager::SetSolverIterationCount(int count)
{
    // Clamped to 1..100: 0 becomes 1 and 250 becomes 100. Without the SDK object the stored count
    // stays as it was.
    if (gWorld.sdk)
        m_SolverIterationCount = count <= 0 ? 1 : (count >= 100 ? 100 : count);
}

void PhysicsManager::ApplyLayerCollisionMatrix()
{
    if (!gWorld.scene)
        return;
    // Only the upper triangle is read; entries a short matrix from a file lacks let every layer collide.
    for (int i = 0; i < kLayerCount; ++i)
    {
        uint32_t entry =
            static_cast<size_t>(i) < m_LayerCollisionMatrix.size() ? m_LayerCollisionMatrix[i] : 0xFFFFFFFFu;
        for (int j = i; j < kLayerCount; ++j)
            gWorld.scene->SetGroupCollisionFlag(static_cast<uint16_t>(i), static_cast<uint16_t>(j), (entry >> j) & 1u);
    }
}

void PhysicsManager::SetDefaultMaterial(PhysicMaterial* material)
{
    m_DefaultMaterial = material;
    ApplyDefaultMaterial();
}

void PhysicsManager::ApplyDefaultMaterial()
{
    // The raw pointer is refreshed from the reference on every call, even without a scene.
    m_DefaultMaterialObject = m_DefaultMaterial.Get();
    if (!gWorld.scene)
        return;
    // A default material without a kit material counts as none: material 0 then gets friction 0.6
    // and otherwise the description's defaults.
    if (m_DefaultMaterialObject && m_DefaultMaterialObject->GetKitMaterial())
    {
        m_DefaultMaterialObject->CopyToDefaultMaterial();
        return;
    }
    KitMaterialDesc desc;
    desc.dynamicFriction = 0.6F;
    desc.staticFriction = 0.6F;
    if (KitMaterial* defaultMaterial = gWorld.scene->GetMaterialFromIndex(0))
        defaultMaterial->LoadFromDesc(desc);
}

void PhysicsManager::SetTransformMessagesEnabled(bool enabled)
{
    MessageHandler& handler = GetMessageHandler();
    // Only the collider classes gathered by CollectColliderClasses are switched.
    for (int classID : m_ColliderClasses)
        handler.SetMessageEnabled(classID, kOnTransformChanged, enabled);
    m_TransformMessagesEnabled = enabled;
}

// ---- Stepping ------------------------------------------------------------------------------------------------

void PhysicsManager::AddToDepthBucket(int depth, ListNode& node)
{
    if (depth > 62)
        ReportLogMessage("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange", 0,
                         OXBEL_LOG_FILE, __LINE__, kLogModeError);
    // Deep hierarchies still get ordered: the error is only a log, and depths are clamped, so -3
    // lands in bucket 0 and anything past the last bucket lands in it.
    int bucket = depth < 0 ? 0 : (depth > kDepthBucketCount - 1 ? kDepthBucketCount - 1 : depth);
    ListNode::InsertBefore(m_DepthBuckets[bucket], node);
}

void PhysicsManager::SimulateScene(float elapsedTime)
{
    gWorld.scene->Simulate(elapsedTime);
    gWorld.scene->FlushStream();
    // Fetching with true waits for the step to finish, so poses and reports are complete when this
    // returns.
    gWorld.scene->FetchResults(true);
}

void PhysicsManager::AfterUpdate()
{
    CharacterController::UpdateCharacterControllers();
}

void PhysicsManager::BeforeFixedSteps()
{
    // Interpolated poses of the last frame give way to the true ones before physics steps again.
    for (ListNode* node = m_InterpolationList.GetNext(); node != &m_InterpolationList; node = node->GetNext())
    {
        Rigidbody& body = *static_cast<InterpolationNode*>(node->GetData())->body;
        // Sleeping bodies are skipped; the others are set silently, without the messages of an
        // ordinary transform write.
        if (body.GetActor() && !body.IsSleeping())
            body.GetTransform().SetPositionAndRotationSilently(body.GetActor()->GetGlobalPosition(),
                                                               body.GetActor()->GetGlobalOrientationQuat());
    }
}

void PhysicsManager::FixedStep()
{
    if (!gWorld.sdk)
        return;
    for (ListNode* node = m_InterpolationList.GetNext(); node != &m_InterpolationList; node = node->GetNext())
    {
        InterpolationNode& interpolation = *static_cast<InterpolationNode*>(node->GetData());
        // Every node is cleared for this step, whatever its interpolation mode.
        interpolation.skip = 0;
        KitActor* actor = interpolation.body->GetActor();
        // Only interpolated bodies need the pose from before the step; extrapolation starts from
        // the pose after it.
        if (actor && interpolation.body->GetInterpolation() == Rigidbody::kInterpolate)
        {
            interpolation.previousPosition = actor->GetGlobalPosition();
            interpolation.previousRotation = actor->GetGlobalOrientationQuat();
        }
    }
    gWorld.inactiveScene->FlushCaches();
    SimulateScene(GetTimeManager().GetFixedDeltaTime());
    // Collider transform messages are off while poses are written back, so the written bodies do
    // not send transform-changed messages to their colliders.
    SetTransformMessagesEnabled(false);
    WriteBackPoses();
    SetTransformMessagesEnabled(true);
    DeliverPhysicsReports(m_Records);
}

void PhysicsManager::WriteBackPoses()
{
    // Parents first, so that writing a parent does not move a child body written before it.
    for (ListHead& bucket : m_DepthBuckets)
    {
        for (ListNode* node = bucket.GetNext(); node != &bucket; node = node->GetNext())
        {
            Rigidbody& body = *static_cast<Rigidbody*>(node->GetData());
            KitActor* actor = body.GetActor();
            // Sleeping actors and bodies driven by their transform keep the transform's pose.
            if (!actor || actor->IsSleeping() || body.IsDrivenByTransform())
                continue;
            body.GetTransform().SetPositionAndRotation(actor->GetGlobalPosition(), actor->GetGlobalOrientationQuat());
        }
    }
}

namespace
{
// The spherical path from a to b by t, along the shorter way.
Quaternionf InterpolateRotation(const Quaternionf& a, Quaternionf b, float t)
{
    float dot = Dot(a, b);
    // Flipping b when the dot product is negative takes the shorter of the two ways to the same
    // rotation.
    if (dot < 0.0F)
    {
        b = -b;
        dot = -dot;
    }
    // Near-equal rotations use a normalized straight blend, keeping the division by the sine of a
    // tiny angle below from blowing up.
    if (dot >= 0.95F)
        return QuaternionNormalize(a * (1.0F - t) + b * t);
    float angle = std::acos(dot);
    return (a * std::sin((1.0F - t) * angle) + b * std::sin(t * angle)) / std::sin(angle);
}

// The rotation q applied after the actor's, turning by the angular velocity over elapsed seconds.
Quaternionf ExtrapolateRotation(const Vector3f& angularVelocity, float elapsed, const Quaternionf& rotation)
{
    float speed = Magnitude(angularVelocity);
    if (speed <= 0.00001F)
        return rotation;
    float half = speed * elapsed * 0.5F;
    // Dividing the sine of half the angle by the speed gives the axis times that sine: for an
    // angular velocity (0, π, 0) over 0.5 seconds the turn is π/2 about Y.
    float s = std::sin(half) / speed;
    Quaternionf turn =
        NormalizeSafe(Quaternionf(angularVelocity.x * s, angularVelocity.y * s, angularVelocity.z * s, std::cos(half)));
    return turn * rotation;
}
} // namespace

void PhysicsManager::AfterFixedSteps()
{
    TimeManager& time = GetTimeManager();
    // Both clocks are doubles; the difference is taken in single precision, as the fraction is.
    float elapsed = static_cast<float>(time.GetCurTime()) - static_cast<float>(time.GetFixedTime());
    float t = elapsed / time.GetFixedDeltaTime();
    // Example: 0.01 seconds past the last fixed step with a fixed delta of 0.02 gives t = 0.5; the
    // fraction is clamped to 0..1, but extrapolation below uses the unclamped elapsed time.
    t = t < 0.0F ? 0.0F : (t > 1.0F ? 1.0F : t);
    SetTransformMessagesEnabled(false);
    for (ListNode* node = m_InterpolationList.GetNext(); node != &m_InterpolationList; node = node->GetNext())
    {
        InterpolationNode& interpolation = *static_cast<InterpolationNode*>(node->GetData());
        Rigidbody& body = *interpolation.body;
        KitActor* actor = body.GetActor();
        // Bodies flagged to skip, without an actor or asleep keep the pose written after the step.
        if (interpolation.skip || !actor || actor->IsSleeping())
            continue;
        Vector3f position = actor->GetGlobalPosition();
        Quaternionf rotation = actor->GetGlobalOrientationQuat();
        if (body.GetInterpolation() == Rigidbody::kInterpolate)
        {
            position = interpolation.previousPosition * (1.0F - t) + position * t;
            rotation = InterpolateRotation(interpolation.previousRotation, rotation, t);
        }
        else if (body.GetInterpolation() == Rigidbody::kExtrapolate)
        {
            position = position + actor->GetLinearVelocity() * elapsed;
            rotation = ExtrapolateRotation(actor->GetAngularVelocity(), elapsed, rotation);
        }
        else
            continue;
        body.GetTransform().SetPositionAndRotation(position, rotation);
    }
    SetTransformMessagesEnabled(true);
}

void PhysicsManager::ZeroTimeScaleUpdate()
{
    // A zero step lets the scene process pending changes without moving time on.
    if (gWorld.scene)
        SimulateScene(0.0F);
}

void PhysicsManager::AfterSceneUnload()
{
    ResetWorld();
}

void PhysicsManager::ResetWorld()
{
    KitScene* scene = gWorld.scene;
    // The scene is replaced only when it holds no actors, static shapes or joints; otherwise
    // nothing happens.
    if (!gWorld.sdk || scene->GetNbActors() != 0 || scene->GetNbStaticShapes() != 0 || scene->GetNbJoints() != 0)
        return;
    // The materials survive the new scene with their values, under new kit indices.
    std::vector<Object*> objects;
    FindObjectsOfType(ClassID(PhysicMaterial), &objects);
    std::vector<KitMaterialDesc> saved(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
    {
        PhysicMaterial& material = static_cast<PhysicMaterial&>(*objects[i]);
        if (KitMaterial* kitMaterial = material.GetKitMaterial())
        {
            // A material without a kit material keeps a default description in saved and is
            // recreated from that.
            kitMaterial->SaveToDesc(saved[i]);
            scene->ReleaseMaterial(*kitMaterial);
        }
        material.SetKitMaterial(nullptr, -1);
    }
    // Reports are removed before the scene goes and set up on the new one.
    RemovePhysicsReports();
    gWorld.sdk->ReleaseScene(*scene);
    CreateScene();
    SetupPhysicsReports(m_Records);
    for (size_t i = 0; i < objects.size(); ++i)
    {
        PhysicMaterial& material = static_cast<PhysicMaterial&>(*objects[i]);
        KitMaterial* kitMaterial = gWorld.scene->CreateMaterial(saved[i]);
        material.SetKitMaterial(kitMaterial, kitMaterial ? kitMaterial->GetMaterialIndex() : -1);
        // DidLoad then loads the fields into the new kit material; if creation failed it tries to
        // create one again.
        material.DidLoad(0);
    }
    // The manager's own DidLoad pushes gravity, the layer matrix and the default material into the
    // new scene.
    DidLoad(0);
    BuildSettings* build = GetBuildSettingsPtr();
    // Continuous collision settings are turned on only when build settings exist and their packed
    // version is at least the one given.
    if (build && build->GetPackedVersion() >= VersionStringToNumber("2.7a1"))
    {
        gWorld.sdk->SetParameter(kKitContinuousCD, 1.0F);
        gWorld.sdk->SetParameter(kKitCCDEpsilon, 0.01F);
    }
}

// ---- Queries -------------------------------------------------------------------------------------------------

bool PhysicsManager::Raycast(const Ray& ray, float distance, RaycastHit& hit, uint32_t layerMask)
{
    if (!gWorld.scene)
        return false;
    KitRaycastHit kitHit;
    if (!gWorld.scene->RaycastClosestShape(ToKitRay(ray), kKitAllShapes, kitHit, layerMask, ClampRayDistance(distance),
                                           0xFFFFFFFFu))
        return false;
    ConvertRaycastHit(kitHit, hit);
    return true;
}

bool PhysicsManager::RaycastAny(const Ray& ray, float distance, uint32_t layerMask)
{
    if (!gWorld.scene)
        return false;
    return gWorld.scene->RaycastAnyShape(ToKitRay(ray), kKitAllShapes, layerMask, ClampRayDistance(distance));
}

bool PhysicsManager::RaycastTest(const Ray& ray, float distance, int layerMask)
{
    // The signed mask is reinterpreted bit for bit, so -1 selects every layer.
    return RaycastAny(ray, distance, static_cast<uint32_t>(layerMask));
}

const std::vector<Collider*>& PhysicsManager::OverlapSphere(const Vector3f& center, float radius, uint32_t layerMask)
{
    // The results live in the manager: each call overwrites the vector the previous one returned,
    // and it is empty when there is no scene.
    m_OverlapResults.clear();
    if (!gWorld.scene)
        return m_OverlapResults;
    CollideShapesReport report(center, radius, m_OverlapResults);
    gWorld.scene->OverlapSphereShapes(center, radius, kKitAllShapes, 0, nullptr, &report, layerMask, false);
    return m_OverlapResults;
}

// ---- Serialization -------------------------------------------------------------------------------------------

template <class TransferFunction> void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity", 2048);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", 2048);
    // The kit holds these: reading hands each to its setter at once, writing asks the kit.
    float bounceThreshold = GetBounceThreshold();
    float sleepVelocity = GetSleepVelocity();
    float sleepAngularVelocity = GetSleepAngularVelocity();
    float maxAngularVelocity = GetMaxAngularVelocity();
    float minPenetration = GetMinPenetrationForPenalty();
    transfer.Transfer(bounceThreshold, "m_BounceThreshold");
    if (TransferFunction::IsReading())
        SetBounceThreshold(bounceThreshold);
    transfer.Transfer(sleepVelocity, "m_SleepVelocity");
    if (TransferFunction::IsReading())
        SetSleepVelocity(sleepVelocity);
    transfer.Transfer(sleepAngularVelocity, "m_SleepAngularVelocity");
    if (TransferFunction::IsReading())
        SetSleepAngularVelocity(sleepAngularVelocity);
    transfer.Transfer(maxAngularVelocity, "m_MaxAngularVelocity");
    if (TransferFunction::IsReading())
        SetMaxAngularVelocity(maxAngularVelocity);
    transfer.Transfer(minPenetration, "m_MinPenetrationForPenalty");
    if (TransferFunction::IsReading())
        SetMinPenetrationForPenalty(minPenetration);
    int solverIterationCount = m_SolverIterationCount;
    transfer.Transfer(solverIterationCount, "m_SolverIterationCount");
    // A read count goes through the setter, so it is clamped to 1..100 and kept only while the SDK
    // object exists.
    if (TransferFunction::IsReading())
        SetSolverIterationCount(solverIterationCount);
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    // Alignment follows the bool so that the matrix starts on an aligned offset.
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", 1);
}
