/*
 * Keeps a sphere's radius and local centre, and mirrors them onto a physics-kit shape when one
 * exists. Each setter stores its value first and touches m_Shape only if it is non-null. The
 * shape's radius is always GetScaledRadius, so BuildShape, ApplyScale and SetRadius agree on one
 * derived size. The centre reaches the physics side through the pose helpers and transform-change
 * handling. DidLoad reapplies both values to a live shape before handing on to Collider.
 */
#include "Runtime/Dynamics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Camera/GameObjectBounds.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(SphereCollider)
IMPLEMENT_OBJECT_SERIALIZE(SphereCollider)

SphereCollider::SphereCollider(BaseAllocator* allocator, ObjectCreationMode mode)
    : Collider(allocator, mode), m_Radius(0.5F)
{
}

// Restores the defaults directly rather than through the setters, so no shape or mass update
// happens here.
void SphereCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5F;
    m_Center = Vector3f::zero;
}

void SphereCollider::ResetWithContext()
{
    Super::ResetWithContext();
    AABB bounds;
    // The radius takes the largest half-extent, so bounds with extent (1, 2, 0.5) give radius 2;
    // without fitting bounds, the defaults of 0.5 and the origin are used.
    const bool fits = GetBoundsToFitTo(*this, "size", bounds);
    const Vector3f& extent = bounds.GetExtent();
    SetRadius(fits ? std::max({extent.x, extent.y, extent.z}) : 0.5F);
    SetCenter(fits ? bounds.GetCenter() : Vector3f::zero);
}

void SphereCollider::DidLoad(int mode)
{
    if (m_Shape)
    {
        // Pushes the deserialized values through the setters, so an existing shape picks up
        // radius, mass and pose before the base class runs.
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Super::DidLoad(mode);
}

float SphereCollider::GetScaledRadius() const
{
    // Example: world scale (2, -3, 1) becomes 3 after Abs, so radius 0.5 gives 1.5; a zero radius
    // or zero scale still yields the 0.00001 floor.
    Vector3f scale = Abs(GetTransform().GetWorldScaleLossy());
    float largest = std::max(scale.x, std::max(scale.y, scale.z));
    return std::max(std::fabs(largest * m_Radius), 0.00001F);
}

AABB SphereCollider::GetWorldBounds()
{
    float radius = GetScaledRadius();
    return AABB(GetTransform().TransformPoint(m_Center), Vector3f(radius, radius, radius));
}

void SphereCollider::BuildShape(Rigidbody* ignoredBody)
{
    if (!BeginBuild())
        return;
    KitShapeDesc desc;
    desc.type = kKitSphereShape;
    desc.radius = GetScaledRadius();
    AttachShape(desc, true, ignoredBody);
}

void SphereCollider::ApplyScale()
{
    if (m_Shape)
        m_Shape->SetRadius(GetScaledRadius());
}

void SphereCollider::SetRadius(float radius)
{
    m_Radius = radius;
    if (!m_Shape)
        return;
    m_Shape->SetRadius(GetScaledRadius());
    RefreshBodyMass();
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Shape)
        HandleTransformChange(kPositionChanged | kRotationChanged | kColliderShapeMoved);
}

bool SphereCollider::ComputePoseInBody(Transform& transform, Transform& bodyTransform, Matrix4x4f& out)
{
    return ComputePoseInBodyAt(transform, bodyTransform, m_Center, out);
}

void SphereCollider::SyncStaticPose()
{
    SyncStaticPoseAt(m_Center);
}

KitCCDSkeleton* SphereCollider::BuildCCDSkeleton(float scale)
{
    KitSDK* sdk = GetPhysicsSDK();
    if (!sdk)
        return nullptr;
    float r = m_Radius * scale;
    KitSimpleTriangleMesh mesh;
    mesh.points = {m_Center + Vector3f(0, -r, 0), m_Center + Vector3f(-r, 0, 0), m_Center + Vector3f(0, 0, -r),
                   m_Center + Vector3f(r, 0, 0),  m_Center + Vector3f(0, 0, r),  m_Center + Vector3f(0, r, 0)};
    // Eight triangles over six points form an octahedron: vertex 0 is the bottom, 5 the top, and 1
    // to 4 the equator. The size is m_Radius times the given scale, not the world-scaled radius.
    mesh.triangles = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4};
    return sdk->CreateCCDSkeleton(mesh);
}

template <class TransferFunction> void SphereCollider::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Radius, "m_Radius", 2048);
    transfer.Transfer(m_Center, "m_Center");
}
