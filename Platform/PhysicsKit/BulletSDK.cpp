/*
 * Connects the kit's interface to Bullet. CreateBulletKitSDK checks the caller's version, installs
 * process-wide Bullet hooks and returns a BulletSDK that owns scenes, CCD skeletons and cooked
 * convex and triangle meshes. The hooks map Bullet's contact and compound-pair callbacks back to
 * kit shapes: they mix the two materials' friction and bounce, and ask the scene's group table
 * whether two child shapes may collide. Each Create call keeps the new object in an owning list
 * and hands out a raw pointer. The matching Release finds it by address and erases it, which frees
 * it. Invalid input is reported to the output stream, when there is one, and gives null or no
 * change.
 */
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <LinearMath/btAlignedAllocator.h>

#include "Platform/PhysicsKit/BulletConvert.h"
#include "Platform/PhysicsKit/BulletKit.h"

namespace
{
// Set once by InstallBulletCallbacks and then read by both forwarding functions below, which
// Bullet calls for its aligned allocations once they are installed.
KitAllocator* gAllocator = nullptr;

void* AllocateFromKitAllocator(size_t size)
{
    return gAllocator->Malloc(size);
}

void FreeToKitAllocator(void* memory)
{
    gAllocator->Free(memory);
}

// The kit shape a contact callback talks about: a compound hands over its child's wrapper.
const BulletShape* ShapeOfWrapper(const btCollisionObjectWrapper* wrapper, int index)
{
    // A child shape inside a compound carries its own BulletShape as user pointer. Otherwise the
    // collision object's info is asked with the child index Bullet reported, which also covers
    // trigger objects.
    if (const void* shape = wrapper->getCollisionShape()->getUserPointer())
        return static_cast<const BulletShape*>(shape);
    return FindKitShape(wrapper->getCollisionObject(), index);
}

float Combine(float a, float b, int mode)
{
    switch (mode)
    {
    case kKitCombineMin:
        return std::min(a, b);
    case kKitCombineMultiply:
        return a * b;
    case kKitCombineMax:
        return std::max(a, b);
    default:
        return 0.5F * (a + b);
    }
}

// Friction and bounce of a new contact point from the two shapes' materials; the stronger combine mode wins.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int index0,
                      const btCollisionObjectWrapper* wrapper1, int, int index1)
{
    const BulletShape* shape0 = ShapeOfWrapper(wrapper0, index0);
    const BulletShape* shape1 = ShapeOfWrapper(wrapper1, index1);
    // A contact whose shapes cannot be traced back to the kit is left as Bullet made it.
    if (!shape0 || !shape1)
        return false;
    // Each shape asks its own scene; an unknown or released material index falls back to the
    // scene's default material.
    const KitMaterialDesc& material0 = shape0->GetScene().GetMaterialDesc(shape0->GetMaterial());
    const KitMaterialDesc& material1 = shape1->GetScene().GetMaterialDesc(shape1->GetMaterial());
    // If either material disables friction, the contact is frictionless whatever the other says;
    // restitution is still combined.
    bool frictionless = ((material0.flags | material1.flags) & kKitMaterialDisableFriction) != 0;
    int frictionMode = std::max(material0.frictionCombineMode, material1.frictionCombineMode);
    int bounceMode = std::max(material0.restitutionCombineMode, material1.restitutionCombineMode);
    point.m_combinedFriction =
        frictionless ? 0.0F : Combine(material0.dynamicFriction, material1.dynamicFriction, frictionMode);
    point.m_combinedRestitution = Combine(material0.restitution, material1.restitution, bounceMode);
    return true;
}

// Two shapes of a compound pair collide only when their collision groups do.
bool ChildShapesCollide(const btCollisionShape* shape0, const btCollisionShape* shape1)
{
    const BulletShape* kitShape0 = static_cast<const BulletShape*>(shape0->getUserPointer());
    const BulletShape* kitShape1 = static_cast<const BulletShape*>(shape1->getUserPointer());
    // Children without a kit shape are not filtered, so the pair goes ahead.
    if (!kitShape0 || !kitShape1)
        return true;
    return kitShape0->GetScene().GetGroupCollisionFlag(kitShape0->GetGroup(), kitShape1->GetGroup());
}

// Runs on every SDK creation and reassigns the same three hooks; the allocator part takes effect
// only the first time a non-null allocator arrives.
void InstallBulletCallbacks(KitAllocator* allocator)
{
    // Bullet's hooks are process-wide; they only read the kit objects that Bullet hands them.
    gContactAddedCallback = &CombineMaterials;
    gCompoundChildShapePairCallback = &ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
    // The first allocator stays for the rest of the process: memory Bullet took from it goes back to it.
    if (allocator && !gAllocator)
    {
        gAllocator = allocator;
        btAlignedAllocSetCustom(&AllocateFromKitAllocator, &FreeToKitAllocator);
    }
}

float DefaultParameter(int parameter)
{
    switch (parameter)
    {
    case kKitSkinWidth:
        return 0.025F;
    case kKitDefaultSleepLinVelSquared:
        return 0.15F * 0.15F;
    case kKitDefaultSleepAngVelSquared:
        return 0.14F * 0.14F;
    case kKitBounceThreshold:
        return -2.0F;
    case kKitMaxAngularVelocity:
        return 7.0F;
    case kKitCCDEpsilon:
        return 0.01F;
    case kKitImprovedSpringSolver:
        return 1.0F;
    default:
        return 0.0F;
    }
}
} // namespace

KitSDK* CreateBulletKitSDK(uint32_t version, KitAllocator* allocator, KitOutputStream* output, const KitSDKDesc& desc)
{
    // Callers built for another major or minor version of the interface are refused.
    if ((version & 0xFFFF0000u) != (kKitSDKVersion & 0xFFFF0000u))
        return nullptr;
    InstallBulletCallbacks(allocator);
    // The caller owns the result and frees it with Release.
    return new BulletSDK(output, desc);
}

BulletSDK::BulletSDK(KitOutputStream* output, const KitSDKDesc& desc) : m_Output(output), m_Desc(desc)
{
    for (int i = 0; i < kKitParameterCount; ++i)
        m_Parameters[i] = DefaultParameter(i);
}

BulletSDK::~BulletSDK()
{
    // Shapes hold on to the meshes: scenes go first.
    m_Scenes.clear();
}

void BulletSDK::ReportInvalidParameter(const char* message, int line) const
{
    // Without an output stream the error is dropped silently; the line passed in is the reporting
    // call's own __LINE__.
    if (m_Output)
        m_Output->ReportError(kKitErrorInvalidParameter, message, "Platform/PhysicsKit/BulletKit", line);
}

void BulletSDK::SetParameter(KitParameter parameter, float value)
{
    // Out-of-range ids and NaN or infinite values are rejected, and the old value stays.
    if (parameter < 0 || parameter >= kKitParameterCount || !std::isfinite(value))
    {
        ReportInvalidParameter("SetParameter: unknown parameter or value not finite", __LINE__);
        return;
    }
    m_Parameters[parameter] = value;
}

float BulletSDK::GetParameter(KitParameter parameter) const
{
    return parameter >= 0 && parameter < kKitParameterCount ? m_Parameters[parameter] : 0.0F;
}

KitScene* BulletSDK::CreateScene(const KitSceneDesc& desc)
{
    m_Scenes.push_back(std::make_unique<BulletScene>(*this, desc));
    return m_Scenes.back().get();
}

void BulletSDK::ReleaseScene(KitScene& scene)
{
    auto found = std::find_if(m_Scenes.begin(), m_Scenes.end(),
                              [&](const std::unique_ptr<BulletScene>& own) { return own.get() == &scene; });
    if (found == m_Scenes.end())
    {
        ReportInvalidParameter("ReleaseScene: not a scene of this SDK object", __LINE__);
        return;
    }
    // Erasing the owning pointer destroys the scene.
    m_Scenes.erase(found);
}

KitCCDSkeleton* BulletSDK::CreateCCDSkeleton(const KitSimpleTriangleMesh& mesh)
{
    // The triangle list must be whole triples: 7 indices are rejected, 9 make three triangles.
    // Each index is then checked against the point count, so a mesh of 4 points accepts indices 0
    // to 3.
    if (mesh.points.empty() || mesh.triangles.size() % 3 != 0)
    {
        ReportInvalidParameter("CreateCCDSkeleton: the mesh is empty or has a broken triangle list", __LINE__);
        return nullptr;
    }
    for (uint32_t index : mesh.triangles)
    {
        if (index >= mesh.points.size())
        {
            ReportInvalidParameter("CreateCCDSkeleton: a triangle names a point that does not exist", __LINE__);
            return nullptr;
        }
    }
    m_Skeletons.push_back(std::make_unique<KitCCDSkeleton>(mesh));
    return m_Skeletons.back().get();
}

void BulletSDK::ReleaseCCDSkeleton(KitCCDSkeleton& skeleton)
{
    auto found = std::find_if(m_Skeletons.begin(), m_Skeletons.end(),
                              [&](const std::unique_ptr<KitCCDSkeleton>& own) { return own.get() == &skeleton; });
    // Unknown skeletons are ignored without a report, unlike ReleaseScene.
    if (found != m_Skeletons.end())
        m_Skeletons.erase(found);
}

KitConvexMesh* BulletSDK::CreateConvexMesh(const KitStream& stream)
{
    auto mesh = std::make_unique<KitConvexMesh>();
    if (!ReadCookedConvexMesh(stream, mesh->points))
    {
        ReportInvalidParameter("CreateConvexMesh: the stream holds no cooked convex mesh", __LINE__);
        return nullptr;
    }
    m_ConvexMeshes.push_back(std::move(mesh));
    return m_ConvexMeshes.back().get();
}

KitTriangleMesh* BulletSDK::CreateTriangleMesh(const KitStream& stream)
{
    auto mesh = std::make_unique<BulletTriangleMesh>();
    if (!ReadCookedTriangleMesh(stream, mesh->points, mesh->triangles))
    {
        ReportInvalidParameter("CreateTriangleMesh: the stream holds no cooked triangle mesh", __LINE__);
        return nullptr;
    }
    // Build must come after reading, since it points Bullet at the filled arrays.
    mesh->Build();
    m_TriangleMeshes.push_back(std::move(mesh));
    return m_TriangleMeshes.back().get();
}

void BulletSDK::ReleaseConvexMesh(KitConvexMesh& mesh)
{
    auto found = std::find_if(m_ConvexMeshes.begin(), m_ConvexMeshes.end(),
                              [&](const std::unique_ptr<KitConvexMesh>& own) { return own.get() == &mesh; });
    if (found != m_ConvexMeshes.end())
        m_ConvexMeshes.erase(found);
}

void BulletSDK::ReleaseTriangleMesh(KitTriangleMesh& mesh)
{
    auto found = std::find_if(m_TriangleMeshes.begin(), m_TriangleMeshes.end(),
                              [&](const std::unique_ptr<BulletTriangleMesh>& own) { return own.get() == &mesh; });
    if (found != m_TriangleMeshes.end())
        m_TriangleMeshes.erase(found);
}

void BulletTriangleMesh::Build()
{
    // Bullet reads the points and indices in place; the arrays live as long as the mesh.
    m_Arrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles.size() / 3), reinterpret_cast<int*>(triangles.data()),
        static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(points.size()),
        reinterpret_cast<btScalar*>(points.data()), static_cast<int>(sizeof(Vector3f)));
    // The triangle stride is three 32-bit indices (12 bytes) and the vertex stride is one
    // Vector3f. The tree is built once with quantized bounds and shapes wrap it later, so points
    // and triangles must not be resized after Build.
    m_Tree = std::make_unique<btBvhTriangleMeshShape>(m_Arrays.get(), true);
}

void BulletSDK::Release()
{
    // The object is gone after this call, together with the scenes, skeletons and meshes it owned.
    delete this;
}
