// Maps a capsule's radius, total height, axis and local centre onto the kit's Y-axis capsule.
// GetScaledRadiusAndHeight turns the stored values into the kit's radius and cylinder height.
// GetAxisRotation turns the kit's Y axis onto the chosen local axis. GetWorldMatrix combines the
// centre, the transform's rotation and that turn into the pose used for world bounds, body poses
// and static actors. The size and centre setters store first and reach the kit only when a shape
// exists, and DidLoad replays every stored value onto an existing shape before the collider part
// runs.
#define OXBEL_LOG_FILE "Runtime/Dynamics/CapsuleCollider"
#include "Runtime/Dynamics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Camera/GameObjectBounds.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(CapsuleCollider)
IMPLEMENT_OBJECT_SERIALIZE(CapsuleCollider)

namespace
{
// The lower clamp for the kit's radius and heights, so a zero or collapsed scale never gives the
// kit a zero size.
const float kMinimumSize = 0.00001F;
// A quarter turn in radians, derived from degrees: 90 / 360 × 2π ≈ 1.5708.
const float kQuarterTurn = 90.0F / 360.0F * 2.0F * 3.14159265358979F;
} // namespace

CapsuleCollider::CapsuleCollider(BaseAllocator* allocator, ObjectCreationMode mode)
    : Collider(allocator, mode), m_Radius(0.5F), m_Height(1.0F), m_Direction(1)
{
}

void CapsuleCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5F;
    m_Height = 1.0F;
    m_Direction = 1;
    m_Center = Vector3f::zero;
}

void CapsuleCollider::ResetWithContext()
{
    Super::ResetWithContext();
    // The direction stays as it is: the bounds' y extent gives the height whichever axis the capsule follows.
    AABB bounds;
    const bool fits = GetBoundsToFitTo(*this, "size", bounds);
    const Vector3f& extent = bounds.GetExtent();
    // The radius is the larger horizontal half extent: extent (0.4, 1, 0.6) gives radius 0.6 and
    // height 2.
    SetRadius(fits ? std::max(extent.x, extent.z) : 0.5F);
    SetHeight(fits ? extent.y * 2.0F : 1.0F);
    SetCenter(fits ? bounds.GetCenter() : Vector3f::zero);
}

void CapsuleCollider::DidLoad(int mode)
{
    if (m_Shape)
    {
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        SetDirection(m_Direction);
    }
    Super::DidLoad(mode);
}

void CapsuleCollider::GetScaledRadiusAndHeight(float& radius, float& height) const
{
    Vector3f scale = GetTransform().GetWorldScaleLossy();
    // Worked example: height 2, radius 0.5, world scale (2, 1, 3) gives full height 2 and scaled
    // radius 1.5, so the cylinder is max(2 − 3, 0.00001) = 0.00001 and the radius is 1.5. A
    // capsule wider than it is tall keeps only its caps.
    float fullHeight = std::max(std::fabs(m_Height * scale.y), kMinimumSize);
    float scaledRadius = std::max(std::fabs(scale.x), std::fabs(scale.z)) * m_Radius;
    height = std::max(fullHeight - 2.0F * scaledRadius, kMinimumSize);
    radius = std::max(scaledRadius, kMinimumSize);
}

Quaternionf CapsuleCollider::GetAxisRotation() const
{
    // Direction 2 turns Y onto Z about X, and 0 turns Y onto X about Z. Any other value, 1
    // included, takes a half turn about X, which leaves the axis on the Y line.
    if (m_Direction == 2)
        return AxisAngleToQuaternion(Vector3f::xAxis, kQuarterTurn);
    if (m_Direction == 0)
        return AxisAngleToQuaternion(Vector3f::zAxis, kQuarterTurn);
    return AxisAngleToQuaternion(Vector3f::xAxis, 2.0F * kQuarterTurn);
}

Matrix4x4f CapsuleCollider::GetWorldMatrix() const
{
    Transform& transform = GetTransform();
    Matrix4x4f matrix;
    // The translation is the centre in world space, and the rotation is the transform's rotation
    // followed by the axis turn. There is no scale, because the kit's sizes already carry it.
    matrix.SetTR(transform.TransformPoint(m_Center), transform.GetRotation() * GetAxisRotation());
    return matrix;
}

AABB CapsuleCollider::GetWorldBounds()
{
    float radius, height;
    GetScaledRadiusAndHeight(radius, height);
    Matrix4x4f matrix = GetWorldMatrix();
    Vector3f top = matrix.MultiplyPoint3(Vector3f(0.0F, 0.5F * height, 0.0F));
    Vector3f bottom = matrix.MultiplyPoint3(Vector3f(0.0F, -0.5F * height, 0.0F));
    // The cylinder's end points in world space give the axis. Each extent is half their spread
    // plus the radius: a Y capsule with cylinder height 1 and radius 0.5 gets extent (0.5, 1,
    // 0.5).
    Vector3f extent = Abs(top - bottom) * 0.5F + Vector3f(radius, radius, radius);
    return AABB((top + bottom) * 0.5F, extent);
}

void CapsuleCollider::BuildShape(Rigidbody* ignoredBody)
{
    if (!BeginBuild())
        return;
    KitShapeDesc desc;
    desc.type = kKitCapsuleShape;
    GetScaledRadiusAndHeight(desc.radius, desc.height);
    AttachShape(desc, true, ignoredBody);
}

void CapsuleCollider::ApplyScale()
{
    if (!m_Shape)
        return;
    float radius, height;
    GetScaledRadiusAndHeight(radius, height);
    // A scale change can move both values, so both are sent.
    m_Shape->SetRadius(radius);
    m_Shape->SetHeight(height);
}

void CapsuleCollider::SetRadius(float radius)
{
    m_Radius = radius;
    if (!m_Shape)
        return;
    // The cylinder between the caps depends on the radius too: both reach the kit.
    float kitRadius, kitHeight;
    GetScaledRadiusAndHeight(kitRadius, kitHeight);
    m_Shape->SetRadius(kitRadius);
    m_Shape->SetHeight(kitHeight);
    RefreshBodyMass();
}

void CapsuleCollider::SetHeight(float height)
{
    m_Height = height;
    if (!m_Shape)
        return;
    float kitRadius, kitHeight;
    GetScaledRadiusAndHeight(kitRadius, kitHeight);
    // Only the kit height is sent, because the formula for the kit radius does not read m_Height.
    m_Shape->SetHeight(kitHeight);
    RefreshBodyMass();
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Shape)
        HandleTransformChange(kPositionChanged | kRotationChanged | kColliderShapeMoved);
}

void CapsuleCollider::SetDirection(int direction)
{
    // The value is stored unchecked. GetAxisRotation treats anything other than 0 or 2 as Y.
    m_Direction = direction;
    HandleTransformChange(kColliderShapeMoved);
}

bool CapsuleCollider::ComputePoseInBody(Transform&, Transform& bodyTransform, Matrix4x4f& out)
{
    // The body's world-to-local matrix without scale, times the capsule's world pose, gives the
    // pose relative to the body. The first argument goes unused because GetWorldMatrix reads the
    // collider's own transform, and CheckPose's answer is returned.
    out = bodyTransform.GetWorldToLocalMatrixNoScale() * GetWorldMatrix();
    return CheckPose(out, OXBEL_LOG_FILE);
}

void CapsuleCollider::SyncStaticPose()
{
    Transform& transform = GetTransform();
    // m_Shape is dereferenced directly, so this requires a built shape.
    KitActor& actor = m_Shape->GetActor();
    actor.SetGlobalPosition(transform.TransformPoint(m_Center));
    actor.SetGlobalOrientationQuat(transform.GetRotation() * GetAxisRotation());
}

KitCCDSkeleton* CapsuleCollider::BuildCCDSkeleton(float scale)
{
    KitSDK* sdk = GetPhysicsSDK();
    if (!sdk)
        return nullptr;
    float r = m_Radius * scale;
    // The skeleton uses the scale argument, not the world scale, and half of m_Height as the
    // distance from the centre to each ring, so the tips sit r + a out along the axis.
    float a = m_Height * 0.5F * scale;
    const Vector3f local[10] = {Vector3f(0, -r - a, 0), Vector3f(-r, -a, 0),  Vector3f(0, -a, -r), Vector3f(r, -a, 0),
                                Vector3f(0, -a, r),     Vector3f(-r, a, 0),   Vector3f(0, a, -r),  Vector3f(r, a, 0),
                                Vector3f(0, a, r),      Vector3f(0, r + a, 0)};
    Matrix4x4f placement;
    // This places the Y-axis outline at the centre, turned onto the capsule's axis like the kit
    // shape.
    placement.SetTR(m_Center, GetAxisRotation());
    KitSimpleTriangleMesh mesh;
    for (const Vector3f& point : local)
        mesh.points.push_back(placement.MultiplyPoint3(point));
    // Sixteen triangles: four from the bottom tip 0 to ring 1–4, eight banding ring 1–4 to ring
    // 5–8, and four from the top tip 9 to ring 5–8.
    mesh.triangles = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3,
                      3, 7, 8, 3, 8, 4, 4, 8, 5, 4, 5, 1, 9, 6, 5, 9, 7, 6, 9, 8, 7, 9, 5, 8};
    return sdk->CreateCCDSkeleton(mesh);
}

template <class TransferFunction> void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    // The sizes are written before the direction and the centre, and reading follows the same
    // order.
    transfer.Transfer(m_Radius, "m_Radius", 2048);
    transfer.Transfer(m_Height, "m_Height", 2048);
    transfer.Transfer(m_Direction, "m_Direction");
    transfer.Transfer(m_Center, "m_Center");
}
