#include "Platform/PhysicsKit/RecordingPhysicsKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// The kit that Create records into and that Current returns; null while no RecordingPhysicsKit is
// alive. Create dereferences it, so the factory is only usable while a kit exists.
RecordingPhysicsKit* gCurrentKit = nullptr;

// Uppercase hex with a 0x prefix, e.g. 26 becomes "0x1A"; 16 bytes hold the longest form
// "0xFFFFFFFF" plus the terminator.
std::string Flags(uint32_t value)
{
    char text[16];
    snprintf(text, sizeof(text), "0x%X", value);
    return text;
}

std::string Bool(bool value)
{
    return value ? "true" : "false";
}

// Corners of a box of half extents extent placed by pose, as minimum and maximum.
void PoseBounds(const KitPose& pose, const Vector3f& extent, Vector3f& minimum, Vector3f& maximum)
{
    // Each world axis gets the sum of |R(row, col)| times the matching half extent, which is the
    // half width of the rotated box's axis-aligned hull. With an identity rotation reach equals
    // extent; a quarter turn about z swaps the x and y extents.
    Vector3f reach;
    for (int row = 0; row < 3; ++row)
        reach[row] = std::fabs(pose.rotation.Get(row, 0)) * extent.x + std::fabs(pose.rotation.Get(row, 1)) * extent.y +
                     std::fabs(pose.rotation.Get(row, 2)) * extent.z;
    // The hull is centred on the pose position, so minimum and maximum sit symmetrically around
    // it.
    minimum = pose.position - reach;
    maximum = pose.position + reach;
}
} // namespace

// %g drops trailing zeros, so 0.5F logs as "0.5" and 2.0F as "2". Has compares whole lines
// exactly, so expected strings must use this form.
std::string FormatKitValue(float value)
{
    char text[32];
    snprintf(text, sizeof(text), "%g", value);
    return text;
}

std::string FormatKitValue(const Vector3f& value)
{
    // Components are joined by ", " with no brackets; callers add their own.
    return FormatKitValue(value.x) + ", " + FormatKitValue(value.y) + ", " + FormatKitValue(value.z);
}

std::string FormatKitValue(const KitPose& pose)
{
    // The rotation matrix is logged as a quaternion, giving "[px, py, pz | qx, qy, qz, qw]".
    Quaternionf q = pose.GetRotation();
    std::string text = "[";
    text += FormatKitValue(pose.position) + " | " + FormatKitValue(q.x) + ", " + FormatKitValue(q.y) + ", " +
            FormatKitValue(q.z) + ", " + FormatKitValue(q.w);
    return text + "]";
}

// ---- Kit -----------------------------------------------------------------------------------------------------

RecordingPhysicsKit::RecordingPhysicsKit() : m_PreviousFactory(SetKitSDKFactory(&Create)), m_PreviousKit(gCurrentKit)
{
    // The initializer has already swapped in Create as the SDK factory and saved the previous
    // factory and current kit; only after that does this kit become current.
    gCurrentKit = this;
}

RecordingPhysicsKit::~RecordingPhysicsKit()
{
    // Undoes the constructor in the opposite order so the outer kit and its factory are active
    // again.
    gCurrentKit = m_PreviousKit;
    SetKitSDKFactory(m_PreviousFactory);
}

RecordingPhysicsKit* RecordingPhysicsKit::Current()
{
    // Returns the most recently constructed kit that is still alive, or null.
    return gCurrentKit;
}

KitSDK* RecordingPhysicsKit::Create(uint32_t version, KitAllocator*, KitOutputStream*, const KitSDKDesc& desc)
{
    // The allocator and output stream are ignored; only the version and the descriptor's page,
    // convex and flag fields reach the log.
    RecordingPhysicsKit& kit = *gCurrentKit;
    kit.Record("CreateKitSDK(" + Flags(version) + ", pages " + std::to_string(desc.hwPageSize) + "/" +
               std::to_string(desc.hwPageMax) + ", convex " + std::to_string(desc.hwConvexMax) + ", flags " +
               Flags(desc.flags) + ")");
    // The call is logged before the forced failure, so a failed creation still shows up in the
    // log.
    if (kit.m_FailSDKCreation)
        return nullptr;
    // The SDK owns itself and is freed by its own Release; the kit keeps only this raw pointer. A
    // second Create replaces the pointer with the newer SDK.
    kit.m_SDK = new RecordingSDK(kit);
    return kit.m_SDK;
}

void RecordingPhysicsKit::ForgetSDK(RecordingSDK* sdk)
{
    // Clears the pointer only for the SDK it names, so releasing an older SDK after a second
    // Create leaves the newer one in place.
    if (m_SDK == sdk)
        m_SDK = nullptr;
}

bool RecordingPhysicsKit::Has(const std::string& call) const
{
    // Whole-line match; use Count or Matching for a prefix.
    return std::find(m_Calls.begin(), m_Calls.end(), call) != m_Calls.end();
}

size_t RecordingPhysicsKit::Count(const std::string& prefix) const
{
    // Builds the full matching list just to count it.
    return Matching(prefix).size();
}

std::vector<std::string> RecordingPhysicsKit::Matching(const std::string& prefix) const
{
    std::vector<std::string> found;
    // compare(0, prefix.size(), prefix) is zero only when the call begins with prefix; a call
    // shorter than the prefix never matches, and an empty prefix matches every call.
    for (const std::string& call : m_Calls)
        if (call.compare(0, prefix.size(), prefix) == 0)
            found.push_back(call);
    return found;
}

std::string RecordingPhysicsKit::Dump() const
{
    std::string text;
    // One call per line, each ending in a newline; an empty log gives an empty string.
    for (const std::string& call : m_Calls)
        text += call + "\n";
    return text;
}

// ---- SDK -----------------------------------------------------------------------------------------------------

RecordingSDK::RecordingSDK(RecordingPhysicsKit& inKit) : kit(inKit), name(inKit.NextName("sdk"))
{
    // Defaults that GetParameter reports until SetParameter overrides them; parameters not listed
    // here read as 0.
    parameters = {{kKitSkinWidth, 0.025F},
                  {kKitDefaultSleepLinVelSquared, 0.0225F},
                  {kKitDefaultSleepAngVelSquared, 0.0196F},
                  {kKitBounceThreshold, -2.0F},
                  {kKitMaxAngularVelocity, 7.0F},
                  {kKitCCDEpsilon, 0.01F}};
}

void RecordingSDK::SetParameter(KitParameter parameter, float value)
{
    // The parameter is logged by its numeric enum value.
    kit.Record(name + ".SetParameter(" + std::to_string(parameter) + ", " + FormatKitValue(value) + ")");
    parameters[parameter] = value;
}

float RecordingSDK::GetParameter(KitParameter parameter) const
{
    auto found = parameters.find(parameter);
    // Unknown parameters read as 0 rather than failing.
    return found == parameters.end() ? 0.0F : found->second;
}

KitScene* RecordingSDK::CreateScene(const KitSceneDesc& desc)
{
    // The scene is built before the log line so its generated name can appear after "->"; its
    // constructor also names and creates the default material, so that name is drawn before this
    // call is logged.
    scenes.push_back(std::make_unique<RecordingScene>(kit, desc));
    kit.Record(name + ".CreateScene(flags " + Flags(desc.flags) + ") -> " + scenes.back()->name);
    return scenes.back().get();
}

void RecordingSDK::ReleaseScene(KitScene& scene)
{
    // Lookup is by identity. A scene this SDK does not own is ignored and leaves no log line.
    auto found = std::find_if(scenes.begin(), scenes.end(),
                              [&](const std::unique_ptr<RecordingScene>& own) { return own.get() == &scene; });
    if (found == scenes.end())
        return;
    kit.Record(name + ".ReleaseScene(" + (*found)->name + ")");
    // Erasing destroys the scene together with its materials, actors, shapes and joints.
    scenes.erase(found);
}

KitCCDSkeleton* RecordingSDK::CreateCCDSkeleton(const KitSimpleTriangleMesh& mesh)
{
    // The triangle list holds three indices per triangle, so 12 indices log as 4 triangles.
    kit.Record(name + ".CreateCCDSkeleton(" + std::to_string(mesh.points.size()) + " points, " +
               std::to_string(mesh.triangles.size() / 3) + " triangles)");
    skeletons.push_back(std::make_unique<KitCCDSkeleton>(mesh));
    return skeletons.back().get();
}

void RecordingSDK::ReleaseCCDSkeleton(KitCCDSkeleton& skeleton)
{
    // Unlike ReleaseScene, this logs before the lookup, so releasing an unknown skeleton is still
    // recorded.
    kit.Record(name + ".ReleaseCCDSkeleton()");
    auto found = std::find_if(skeletons.begin(), skeletons.end(),
                              [&](const std::unique_ptr<KitCCDSkeleton>& own) { return own.get() == &skeleton; });
    if (found != skeletons.end())
        skeletons.erase(found);
}

KitConvexMesh* RecordingSDK::CreateConvexMesh(const KitStream& stream)
{
    auto mesh = std::make_unique<KitConvexMesh>();
    // On a failed read the partly filled mesh is dropped by its unique_ptr, and the log shows
    // "damaged) -> null".
    bool read = ReadCookedConvexMesh(stream, mesh->points);
    kit.Record(name + ".CreateConvexMesh(" +
               (read ? std::to_string(mesh->points.size()) + " points)" : "damaged) -> null"));
    if (!read)
        return nullptr;
    convexMeshes.push_back(std::move(mesh));
    return convexMeshes.back().get();
}

KitTriangleMesh* RecordingSDK::CreateTriangleMesh(const KitStream& stream)
{
    auto mesh = std::make_unique<KitTriangleMesh>();
    // Same pattern as CreateConvexMesh: the triangle count is indices divided by three, and a
    // failed read returns null without storing anything.
    bool read = ReadCookedTriangleMesh(stream, mesh->points, mesh->triangles);
    kit.Record(name + ".CreateTriangleMesh(" +
               (read ? std::to_string(mesh->triangles.size() / 3) + " triangles)" : "damaged) -> null"));
    if (!read)
        return nullptr;
    triangleMeshes.push_back(std::move(mesh));
    return triangleMeshes.back().get();
}

// Shared removal for both cooked mesh lists: erasing the owning pointer destroys the mesh, and a
// pointer not in the list changes nothing.
template <class Mesh> void ReleaseOwned(std::vector<std::unique_ptr<Mesh>>& meshes, Mesh& mesh)
{
    auto found = std::find_if(meshes.begin(), meshes.end(),
                              [&](const std::unique_ptr<Mesh>& own) { return own.get() == &mesh; });
    if (found != meshes.end())
        meshes.erase(found);
}

void RecordingSDK::ReleaseConvexMesh(KitConvexMesh& mesh)
{
    // Logged whether or not the mesh is found.
    kit.Record(name + ".ReleaseConvexMesh()");
    ReleaseOwned(convexMeshes, mesh);
}

void RecordingSDK::ReleaseTriangleMesh(KitTriangleMesh& mesh)
{
    kit.Record(name + ".ReleaseTriangleMesh()");
    ReleaseOwned(triangleMeshes, mesh);
}

void RecordingSDK::Release()
{
    // Logging and ForgetSDK must come before delete this, since no member may be touched
    // afterwards. Deleting also destroys every owned scene, skeleton and mesh.
    kit.Record(name + ".Release()");
    kit.ForgetSDK(this);
    delete this;
}

// ---- Scene ---------------------------------------------------------------------------------------------------

RecordingScene::RecordingScene(RecordingPhysicsKit& inKit, const KitSceneDesc& desc)
    : kit(inKit), name(inKit.NextName("scene")), gravity(desc.gravity)
{
    // Slot 0 holds a default material made with the scene. CreateMaterial searches from slot 1, so
    // slot 0 is never refilled, even after it is released.
    materials.push_back(std::make_unique<RecordingMaterial>(kit, 0, KitMaterialDesc()));
}

void RecordingScene::SetGravity(const Vector3f& value)
{
    kit.Record(name + ".SetGravity(" + FormatKitValue(value) + ")");
    gravity = value;
}

void RecordingScene::SetTiming(float maxTimeStep, uint32_t maxIterations, int method)
{
    // Only logged; no timing state is kept.
    kit.Record(name + ".SetTiming(" + FormatKitValue(maxTimeStep) + ", " + std::to_string(maxIterations) + ", " +
               std::to_string(method) + ")");
}

void RecordingScene::SetActorGroupPairFlags(uint16_t group0, uint16_t group1, uint32_t flags)
{
    kit.Record(name + ".SetActorGroupPairFlags(" + std::to_string(group0) + ", " + std::to_string(group1) + ", " +
               std::to_string(flags) + ")");
    // minmax orders the pair, so (3, 1) and (1, 3) share one entry.
    pairFlags[std::minmax(group0, group1)] = flags;
}

uint32_t RecordingScene::GetActorGroupPairFlags(uint16_t group0, uint16_t group1) const
{
    auto found = pairFlags.find(std::minmax(group0, group1));
    // Pairs never set read as 0.
    return found == pairFlags.end() ? 0 : found->second;
}

void RecordingScene::SetGroupCollisionFlag(uint16_t group0, uint16_t group1, bool enable)
{
    kit.Record(name + ".SetGroupCollisionFlag(" + std::to_string(group0) + ", " + std::to_string(group1) + ", " +
               Bool(enable) + ")");
    collisionFlags[std::minmax(group0, group1)] = enable;
}

bool RecordingScene::GetGroupCollisionFlag(uint16_t group0, uint16_t group1) const
{
    auto found = collisionFlags.find(std::minmax(group0, group1));
    // Pairs never set count as enabled; only an explicit false disables collision.
    return found == collisionFlags.end() || found->second;
}

KitMaterial* RecordingScene::CreateMaterial(const KitMaterialDesc& desc)
{
    // Reuses the lowest freed slot above 0. For slots [default, m1, empty, m3] the new material
    // gets index 2; with no gap it is appended at index size().
    auto freeSlot = std::find(materials.begin() + 1, materials.end(), nullptr);
    size_t index = static_cast<size_t>(freeSlot - materials.begin());
    if (freeSlot == materials.end())
        materials.emplace_back();
    materials[index] = std::make_unique<RecordingMaterial>(kit, static_cast<uint16_t>(index), desc);
    kit.Record(name + ".CreateMaterial(friction " + FormatKitValue(desc.dynamicFriction) + "/" +
               FormatKitValue(desc.staticFriction) + ", bounce " + FormatKitValue(desc.restitution) + ", flags " +
               Flags(desc.flags) + ") -> " + materials[index]->name + " index " + std::to_string(index));
    return materials[index].get();
}

void RecordingScene::ReleaseMaterial(KitMaterial& material)
{
    uint16_t index = material.GetMaterialIndex();
    // The material's own index must point back at this exact object; a stale or foreign material
    // is ignored without a log line.
    if (index >= materials.size() || materials[index].get() != &material)
        return;
    kit.Record(name + ".ReleaseMaterial(" + materials[index]->name + ")");
    // The slot is emptied rather than erased, so every other material keeps its index.
    materials[index].reset();
}

KitMaterial* RecordingScene::GetMaterialFromIndex(uint16_t index)
{
    // Out-of-range indices and released slots both give null.
    return index < materials.size() ? materials[index].get() : nullptr;
}

KitActor* RecordingScene::CreateActor(const KitActorDesc& desc)
{
    // A forced kit failure and an invalid descriptor give the same "-> null" line, so the log does
    // not tell them apart.
    if (kit.FailsActorCreation() || !desc.IsValid())
    {
        kit.Record(name + ".CreateActor(" + std::string(desc.body ? "body" : "static") + ") -> null");
        return nullptr;
    }
    // The actor constructor draws the actor's name and then each shape's name, so all of them
    // exist before the log line is built.
    actors.push_back(std::make_unique<RecordingActor>(*this, desc));
    RecordingActor& actor = *actors.back();
    // Dynamic actors log mass, flags and solver iterations; static actors log only "static".
    std::string call =
        name + ".CreateActor(" +
        (desc.body ? "body mass " + FormatKitValue(desc.body->mass) + " flags " + Flags(desc.body->flags) +
                         " iterations " + std::to_string(desc.body->solverIterationCount)
                   : std::string("static"));
    call += ", " + std::to_string(desc.shapes.size()) + " shapes) -> " + actor.name;
    // Shape names follow the actor name in creation order, matching shapeList.
    for (const std::unique_ptr<RecordingShape>& shape : actor.shapes)
        call += " " + shape->name;
    kit.Record(call);
    return &actor;
}

void RecordingScene::ReleaseActor(KitActor& actor)
{
    auto found = std::find_if(actors.begin(), actors.end(),
                              [&](const std::unique_ptr<RecordingActor>& own) { return own.get() == &actor; });
    if (found == actors.end())
        return;
    kit.Record(name + ".ReleaseActor(" + (*found)->name + ")");
    // Erasing destroys the actor and all of its shapes.
    actors.erase(found);
}

KitJoint* RecordingScene::CreateJoint(const KitRevoluteJointDesc& desc)
{
    // Invalid descriptors are logged with the same formatting as successful ones, ending in "->
    // null".
    if (!desc.IsValid())
    {
        kit.Record(name + ".CreateJoint(" + FormatKitJoint(desc) + ") -> null");
        return nullptr;
    }
    joints.push_back(std::make_unique<RecordingJoint>(*this, desc));
    kit.Record(name + ".CreateJoint(" + FormatKitJoint(desc) + ") -> " + joints.back()->name);
    return joints.back().get();
}

void RecordingScene::ReleaseJoint(KitJoint& joint)
{
    auto found = std::find_if(joints.begin(), joints.end(),
                              [&](const std::unique_ptr<RecordingJoint>& own) { return own.get() == &joint; });
    if (found == joints.end())
        return;
    kit.Record(name + ".ReleaseJoint(" + (*found)->name + ")");
    joints.erase(found);
}

void RecordingScene::SetUserTriggerReport(KitTriggerReport* report)
{
    kit.Record(name + ".SetUserTriggerReport(" + (report ? "report" : "null") + ")");
    // The report is stored as a raw pointer; the scene does not own it.
    triggerReport = report;
}

void RecordingScene::SetUserContactReport(KitContactReport* report)
{
    kit.Record(name + ".SetUserContactReport(" + (report ? "report" : "null") + ")");
    contactReport = report;
}

void RecordingScene::SetUserNotify(KitUserNotify* notify)
{
    kit.Record(name + ".SetUserNotify(" + (notify ? "notify" : "null") + ")");
    userNotify = notify;
}

void RecordingScene::Simulate(float elapsedTime)
{
    // Only logged; poses and velocities do not advance.
    kit.Record(name + ".Simulate(" + FormatKitValue(elapsedTime) + ")");
}

void RecordingScene::FlushStream()
{
    kit.Record(name + ".FlushStream()");
}

bool RecordingScene::FetchResults(bool block)
{
    kit.Record(name + ".FetchResults(" + Bool(block) + ")");
    // The queue is moved out before running, so actions that queue new actions run on the next
    // FetchResults, not this one. Every call returns true.
    std::vector<std::function<void(RecordingScene&)>> actions;
    actions.swap(fetchActions);
    for (const std::function<void(RecordingScene&)>& action : actions)
        action(*this);
    return true;
}

void RecordingScene::FlushCaches()
{
    kit.Record(name + ".FlushCaches()");
}

uint32_t RecordingScene::GetNbStaticShapes() const
{
    uint32_t count = 0;
    // Static shapes are those on actors created without a body.
    for (const std::unique_ptr<RecordingActor>& actor : actors)
        if (!actor->isDynamic)
            count += actor->GetNbShapes();
    return count;
}

uint32_t RecordingScene::GetNbDynamicShapes() const
{
    uint32_t count = 0;
    // Dynamic shapes are those on actors created with a body.
    for (const std::unique_ptr<RecordingActor>& actor : actors)
        if (actor->isDynamic)
            count += actor->GetNbShapes();
    return count;
}

KitShape* RecordingScene::RaycastClosestShape(const KitRay& ray, int shapesType, KitRaycastHit& hit, uint32_t groups,
                                              float maxDistance, uint32_t hintFlags)
{
    kit.Record(name + ".RaycastClosestShape(" + FormatKitValue(ray.origin) + ", " + FormatKitValue(ray.direction) +
               ", " + std::to_string(shapesType) + ", " + Flags(groups) + ", " + FormatKitValue(maxDistance) + ", " +
               Flags(hintFlags) + ")");
    // With no canned answer, null is returned and hit is left untouched; otherwise the whole
    // canned hit is copied, and the returned shape is whatever that hit names.
    if (!raycastAnswer)
        return nullptr;
    hit = *raycastAnswer;
    return hit.shape;
}

bool RecordingScene::RaycastAnyShape(const KitRay& ray, int shapesType, uint32_t groups, float maxDistance)
{
    kit.Record(name + ".RaycastAnyShape(" + FormatKitValue(ray.origin) + ", " + FormatKitValue(ray.direction) + ", " +
               std::to_string(shapesType) + ", " + Flags(groups) + ", " + FormatKitValue(maxDistance) + ")");
    // True exactly when a canned answer is set; the ray and filters are only logged.
    return raycastAnswer != nullptr;
}

uint32_t RecordingScene::OverlapSphereShapes(const Vector3f& center, float radius, int shapesType, uint32_t maxShapes,
                                             KitShape** shapes, KitEntityReport* report, uint32_t activeGroups,
                                             bool accurateCollision)
{
    kit.Record(name + ".OverlapSphereShapes(" + FormatKitValue(center) + ", " + FormatKitValue(radius) + ", " +
               std::to_string(shapesType) + ", " + std::to_string(maxShapes) + ", " + Flags(activeGroups) + ", " +
               Bool(accurateCollision) + ")");
    // At most maxShapes pointers go to the caller's array, but the full count is returned and the
    // report sees every shape. With 5 canned shapes and maxShapes 2, two are written and 5 is
    // returned.
    if (shapes)
        std::copy_n(overlapAnswer.begin(), std::min<size_t>(overlapAnswer.size(), maxShapes), shapes);
    if (report && !overlapAnswer.empty())
        report->OnEvent(static_cast<uint32_t>(overlapAnswer.size()), overlapAnswer.data());
    return static_cast<uint32_t>(overlapAnswer.size());
}

// ---- Joint ---------------------------------------------------------------------------------------------------

std::string FormatKitJoint(const KitRevoluteJointDesc& desc)
{
    // A null actor is logged as "world". The static_cast means any non-null actor must be a
    // RecordingActor.
    auto actorName = [](KitActor* actor)
    { return actor ? static_cast<RecordingActor*>(actor)->name : std::string("world"); };
    return actorName(desc.actors[0]) + ", " + actorName(desc.actors[1]) + ", flags " + Flags(desc.flags) + ", limit " +
           FormatKitValue(desc.limit.low.value) + "/" + FormatKitValue(desc.limit.high.value) + ", bounce " +
           FormatKitValue(desc.limit.low.restitution) + "/" + FormatKitValue(desc.limit.high.restitution) + ", force " +
           FormatKitValue(desc.maxForce) + "/" + FormatKitValue(desc.maxTorque);
}

RecordingJoint::RecordingJoint(RecordingScene& inScene, const KitRevoluteJointDesc& inDesc)
    : scene(inScene), name(inScene.kit.NextName("joint")), desc(inDesc)
{
    // The descriptor's user data is copied onto the joint's own field so callers can read it back.
    userData = inDesc.userData;
}

KitScene& RecordingJoint::GetScene() const
{
    return scene;
}

void RecordingJoint::LoadFromDesc(const KitRevoluteJointDesc& value)
{
    // Replaces the whole stored descriptor, including the user data.
    scene.kit.Record(name + ".LoadFromDesc(" + FormatKitJoint(value) + ")");
    desc = value;
    userData = value.userData;
}

// ---- Material ------------------------------------------------------------------------------------------------

RecordingMaterial::RecordingMaterial(RecordingPhysicsKit& inKit, uint16_t inIndex, const KitMaterialDesc& inDesc)
    : kit(inKit), name(inKit.NextName("material")), index(inIndex), desc(inDesc)
{
}

void RecordingMaterial::LoadFromDesc(const KitMaterialDesc& value)
{
    // Also logs the combine modes, which CreateMaterial's log leaves out.
    kit.Record(name + ".LoadFromDesc(friction " + FormatKitValue(value.dynamicFriction) + "/" +
               FormatKitValue(value.staticFriction) + ", bounce " + FormatKitValue(value.restitution) + ", combine " +
               std::to_string(value.frictionCombineMode) + "/" + std::to_string(value.restitutionCombineMode) +
               ", flags " + Flags(value.flags) + ")");
    desc = value;
}

void RecordingMaterial::SetDirOfAnisotropy(const Vector3f& direction)
{
    kit.Record(name + ".SetDirOfAnisotropy(" + FormatKitValue(direction) + ")");
    desc.dirOfAnisotropy = direction;
}

void RecordingMaterial::SetFlags(uint32_t flags)
{
    kit.Record(name + ".SetFlags(" + Flags(flags) + ")");
    desc.flags = flags;
}

// ---- Actor ---------------------------------------------------------------------------------------------------

RecordingActor::RecordingActor(RecordingScene& inScene, const KitActorDesc& desc)
    : scene(inScene), kit(inScene.kit), name(inScene.kit.NextName("actor")), isDynamic(desc.body != nullptr),
      pose(desc.globalPose), group(desc.group)
{
    userData = desc.userData;
    // Static actors keep a default body; isDynamic depends only on whether a body was given.
    if (desc.body)
        body = *desc.body;
    // shapes owns each shape and shapeList holds raw pointers in the same order; CreateShape and
    // ReleaseShape keep both in step.
    for (const KitShapeDesc* shapeDesc : desc.shapes)
    {
        shapes.push_back(std::make_unique<RecordingShape>(*this, *shapeDesc));
        shapeList.push_back(shapes.back().get());
    }
}

KitScene& RecordingActor::GetScene() const
{
    return scene;
}

KitShape* RecordingActor::CreateShape(const KitShapeDesc& desc)
{
    if (!desc.IsValid())
    {
        // Rejected shapes are logged with their type and "-> null".
        kit.Record(name + ".CreateShape(type " + std::to_string(desc.type) + ") -> null");
        return nullptr;
    }
    shapes.push_back(std::make_unique<RecordingShape>(*this, desc));
    shapeList.push_back(shapes.back().get());
    kit.Record(name + ".CreateShape(type " + std::to_string(desc.type) + ", local " + FormatKitValue(desc.localPose) +
               ", flags " + Flags(desc.shapeFlags) + ", group " + std::to_string(desc.group) + ", material " +
               std::to_string(desc.materialIndex) + ") -> " + shapes.back()->name);
    return shapes.back().get();
}

void RecordingActor::ReleaseShape(KitShape& shape)
{
    auto found = std::find_if(shapes.begin(), shapes.end(),
                              [&](const std::unique_ptr<RecordingShape>& own) { return own.get() == &shape; });
    if (found == shapes.end())
        return;
    kit.Record(name + ".ReleaseShape(" + (*found)->name + ")");
    // The shape's entry in shapeList must be removed before erasing its owner destroys it; it is
    // present, since the shape was found in shapes.
    shapeList.erase(std::find(shapeList.begin(), shapeList.end(), &shape));
    shapes.erase(found);
}

void RecordingActor::SetGroup(uint16_t value)
{
    kit.Record(name + ".SetGroup(" + std::to_string(value) + ")");
    group = value;
}

void RecordingActor::SetGlobalPose(const KitPose& value)
{
    kit.Record(name + ".SetGlobalPose(" + FormatKitValue(value) + ")");
    pose = value;
}

void RecordingActor::SetGlobalPosition(const Vector3f& position)
{
    kit.Record(name + ".SetGlobalPosition(" + FormatKitValue(position) + ")");
    pose.position = position;
}

void RecordingActor::SetGlobalOrientation(const Matrix3x3f& rotation)
{
    // The pose is updated first so the log shows the full new pose, unlike the quaternion setter,
    // which logs the four components.
    pose.rotation = rotation;
    kit.Record(name + ".SetGlobalOrientation(" + FormatKitValue(pose) + ")");
}

void RecordingActor::SetGlobalOrientationQuat(const Quaternionf& rotation)
{
    kit.Record(name + ".SetGlobalOrientationQuat(" + FormatKitValue(rotation.x) + ", " + FormatKitValue(rotation.y) +
               ", " + FormatKitValue(rotation.z) + ", " + FormatKitValue(rotation.w) + ")");
    // Rebuilds the pose from the quaternion while keeping the current position.
    pose = KitPose(rotation, pose.position);
}

void RecordingActor::MoveGlobalPose(const KitPose& target)
{
    // Kinematic moves are only logged; the stored pose does not change.
    kit.Record(name + ".MoveGlobalPose(" + FormatKitValue(target) + ")");
}

void RecordingActor::MoveGlobalPosition(const Vector3f& position)
{
    kit.Record(name + ".MoveGlobalPosition(" + FormatKitValue(position) + ")");
}

void RecordingActor::MoveGlobalOrientation(const Matrix3x3f& rotation)
{
    // Logged as a pose with zero position so the rotation reads as a quaternion.
    kit.Record(name + ".MoveGlobalOrientation(" + FormatKitValue(KitPose(rotation, Vector3f::zero)) + ")");
}

void RecordingActor::MoveGlobalOrientationQuat(const Quaternionf& rotation)
{
    kit.Record(name + ".MoveGlobalOrientationQuat(" + FormatKitValue(rotation.x) + ", " + FormatKitValue(rotation.y) +
               ", " + FormatKitValue(rotation.z) + ", " + FormatKitValue(rotation.w) + ")");
}

bool RecordingActor::UpdateMassFromShapes(float density, float totalMass)
{
    kit.Record(name + ".UpdateMassFromShapes(" + FormatKitValue(density) + ", " + FormatKitValue(totalMass) + ")");
    // Density is ignored; the mass becomes totalMass and the call always succeeds, even for static
    // actors.
    body.mass = totalMass;
    return true;
}

void RecordingActor::SetMass(float mass)
{
    kit.Record(name + ".SetMass(" + FormatKitValue(mass) + ")");
    body.mass = mass;
}

void RecordingActor::SetCMassOffsetLocalPosition(const Vector3f& position)
{
    kit.Record(name + ".SetCMassOffsetLocalPosition(" + FormatKitValue(position) + ")");
    body.massLocalPose.position = position;
}

void RecordingActor::SetMassSpaceInertiaTensor(const Vector3f& inertia)
{
    kit.Record(name + ".SetMassSpaceInertiaTensor(" + FormatKitValue(inertia) + ")");
    body.massSpaceInertia = inertia;
}

void RecordingActor::SetLinearVelocity(const Vector3f& velocity)
{
    kit.Record(name + ".SetLinearVelocity(" + FormatKitValue(velocity) + ")");
    body.linearVelocity = velocity;
}

void RecordingActor::SetAngularVelocity(const Vector3f& velocity)
{
    kit.Record(name + ".SetAngularVelocity(" + FormatKitValue(velocity) + ")");
    body.angularVelocity = velocity;
}

void RecordingActor::SetLinearDamping(float damping)
{
    kit.Record(name + ".SetLinearDamping(" + FormatKitValue(damping) + ")");
    body.linearDamping = damping;
}

void RecordingActor::SetAngularDamping(float damping)
{
    kit.Record(name + ".SetAngularDamping(" + FormatKitValue(damping) + ")");
    body.angularDamping = damping;
}

void RecordingActor::RaiseBodyFlag(uint32_t flag)
{
    kit.Record(name + ".RaiseBodyFlag(" + Flags(flag) + ")");
    // Sets bits: flags 0x1 raised with 0x4 become 0x5; clearing 0x1 afterwards leaves 0x4.
    body.flags |= flag;
}

void RecordingActor::ClearBodyFlag(uint32_t flag)
{
    kit.Record(name + ".ClearBodyFlag(" + Flags(flag) + ")");
    body.flags &= ~flag;
}

void RecordingActor::AddForce(const Vector3f& force, int mode, bool wakeUp)
{
    // Forces and torques are only logged; velocities stay as set.
    kit.Record(name + ".AddForce(" + FormatKitValue(force) + ", " + std::to_string(mode) + ", " + Bool(wakeUp) + ")");
}

void RecordingActor::AddLocalForce(const Vector3f& force, int mode, bool wakeUp)
{
    kit.Record(name + ".AddLocalForce(" + FormatKitValue(force) + ", " + std::to_string(mode) + ", " + Bool(wakeUp) +
               ")");
}

void RecordingActor::AddTorque(const Vector3f& torque, int mode, bool wakeUp)
{
    kit.Record(name + ".AddTorque(" + FormatKitValue(torque) + ", " + std::to_string(mode) + ", " + Bool(wakeUp) + ")");
}

void RecordingActor::AddLocalTorque(const Vector3f& torque, int mode, bool wakeUp)
{
    kit.Record(name + ".AddLocalTorque(" + FormatKitValue(torque) + ", " + std::to_string(mode) + ", " + Bool(wakeUp) +
               ")");
}

void RecordingActor::AddForceAtPos(const Vector3f& force, const Vector3f& position, int mode, bool wakeUp)
{
    kit.Record(name + ".AddForceAtPos(" + FormatKitValue(force) + ", " + FormatKitValue(position) + ", " +
               std::to_string(mode) + ", " + Bool(wakeUp) + ")");
}

void RecordingActor::WakeUp(float wakeCounter)
{
    // The wake counter is logged but not stored; only the sleeping flag changes.
    kit.Record(name + ".WakeUp(" + FormatKitValue(wakeCounter) + ")");
    body.sleeping = false;
}

void RecordingActor::PutToSleep()
{
    kit.Record(name + ".PutToSleep()");
    body.sleeping = true;
}

bool RecordingActor::SaveBodyToDesc(KitBodyDesc& desc) const
{
    // Static actors report false and leave desc unchanged.
    if (!isDynamic)
        return false;
    desc = body;
    return true;
}

// ---- Shape ---------------------------------------------------------------------------------------------------

RecordingShape::RecordingShape(RecordingActor& inActor, const KitShapeDesc& inDesc)
    : actor(inActor), name(inActor.kit.NextName("shape")), desc(inDesc)
{
    userData = inDesc.userData;
}

KitActor& RecordingShape::GetActor() const
{
    return actor;
}

void RecordingShape::SetGroup(uint16_t group)
{
    actor.kit.Record(name + ".SetGroup(" + std::to_string(group) + ")");
    desc.group = group;
}

void RecordingShape::SetFlag(uint32_t flag, bool value)
{
    actor.kit.Record(name + ".SetFlag(" + Flags(flag) + ", " + Bool(value) + ")");
    // Sets the bits when value is true and clears them otherwise; other bits keep their state.
    desc.shapeFlags = value ? (desc.shapeFlags | flag) : (desc.shapeFlags & ~flag);
}

void RecordingShape::SetMaterial(uint16_t materialIndex)
{
    actor.kit.Record(name + ".SetMaterial(" + std::to_string(materialIndex) + ")");
    desc.materialIndex = materialIndex;
}

void RecordingShape::SetLocalPose(const KitPose& pose)
{
    actor.kit.Record(name + ".SetLocalPose(" + FormatKitValue(pose) + ")");
    desc.localPose = pose;
}

void RecordingShape::SetGlobalPose(const KitPose& pose)
{
    actor.kit.Record(name + ".SetGlobalPose(" + FormatKitValue(pose) + ")");
    // A dynamic actor stays put and the shape's local pose is solved instead. With the actor at
    // (1, 0, 0) and no rotation, a target of (3, 0, 0) gives a local pose of (2, 0, 0). A static
    // actor moves so that its pose times the unchanged local pose equals the target.
    if (actor.isDynamic)
        desc.localPose = Inverse(actor.pose) * pose;
    else
        actor.pose = pose * Inverse(desc.localPose);
}

KitPose RecordingShape::GetGlobalPose() const
{
    // World pose is the actor pose followed by the shape's local pose.
    return actor.pose * desc.localPose;
}

void RecordingShape::GetWorldBounds(Vector3f& minimum, Vector3f& maximum) const
{
    // Boxes use dimensions as half extents, spheres use the radius on all axes, and capsules add
    // half the height along local y: radius 0.5 and height 2 give (0.5, 1.5, 0.5).
    Vector3f extent = desc.dimensions;
    if (desc.type == kKitSphereShape)
        extent = Vector3f(desc.radius, desc.radius, desc.radius);
    else if (desc.type == kKitCapsuleShape)
        extent = Vector3f(desc.radius, desc.radius + 0.5F * desc.height, desc.radius);
    PoseBounds(GetGlobalPose(), extent, minimum, maximum);
}

bool RecordingShape::Raycast(const KitRay& ray, float maxDistance, uint32_t hintFlags, KitRaycastHit& hit,
                             bool firstHit) const
{
    actor.kit.Record(name + ".Raycast(" + FormatKitValue(ray.origin) + ", " + FormatKitValue(ray.direction) + ", " +
                     FormatKitValue(maxDistance) + ", " + Flags(hintFlags) + ", " + Bool(firstHit) + ")");
    // With no canned answer, hit is left untouched and false is returned.
    if (!raycastAnswer)
        return false;
    hit = *raycastAnswer;
    // The canned hit's shape is replaced with this shape; the const_cast is needed because the
    // method is const.
    hit.shape = const_cast<RecordingShape*>(this);
    return true;
}

bool RecordingShape::CheckOverlapSphere(const Vector3f& center, float radius) const
{
    actor.kit.Record(name + ".CheckOverlapSphere(" + FormatKitValue(center) + ", " + FormatKitValue(radius) + ")");
    // Returns the canned answer; the sphere is only logged.
    return overlapAnswer;
}

void RecordingShape::SetDimensions(const Vector3f& halfExtents)
{
    actor.kit.Record(name + ".SetDimensions(" + FormatKitValue(halfExtents) + ")");
    desc.dimensions = halfExtents;
}

void RecordingShape::SetRadius(float radius)
{
    actor.kit.Record(name + ".SetRadius(" + FormatKitValue(radius) + ")");
    desc.radius = radius;
}

void RecordingShape::SetHeight(float height)
{
    actor.kit.Record(name + ".SetHeight(" + FormatKitValue(height) + ")");
    desc.height = height;
}
