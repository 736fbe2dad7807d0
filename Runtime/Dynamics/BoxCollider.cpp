/*
 * Keeps a box's full edge lengths and local centre, and turns them into the kit's box shape.
 * GetScaledHalfExtents halves the size and applies the absolute world scale, and BuildShape,
 * ApplyScale and SetSize all send that result to the kit. The setters store the value first and
 * reach the kit only when a shape exists, so values set earlier are picked up when BuildShape
 * runs. The centre reaches the kit as a pose through the shared collider helpers, not as part of
 * the shape.
 */
#include "Runtime/Dynamics/BoxCollider.h"

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Camera/GameObjectBounds.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(BoxCollider)
IMPLEMENT_OBJECT_SERIALIZE(BoxCollider)

BoxCollider::BoxCollider(BaseAllocator* allocator, ObjectCreationMode mode)
    : Collider(allocator, mode), m_Size(1.0F, 1.0F, 1.0F)
{
}

void BoxCollider::Reset()
{
    Super::Reset();
    m_Size = Vector3f(1.0F, 1.0F, 1.0F);
    m_Center = Vector3f::zero;
}

void BoxCollider::ResetWithContext()
{
    Super::ResetWithContext();
    AABB bounds;
    const bool fits = GetBoundsToFitTo(*this, "size", bounds);
    // A bounds extent is half the box, so it is doubled to get the full size: extent (0.5, 1,
    // 0.25) gives size (1, 2, 0.5).
    SetSize(fits ? bounds.GetExtent() * 2.0F : Vector3f(1.0F, 1.0F, 1.0F));
    SetCenter(fits ? bounds.GetCenter() : Vector3f::zero);
}

void BoxCollider::DidLoad(int mode)
{
    if (m_Shape)
    {
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Super::DidLoad(mode);
}

Vector3f BoxCollider::GetScaledHalfExtents() const
{
    // Abs keeps the half extents positive under a mirrored scale: size (2, 2, 2) with world scale
    // (-1, 3, 1) gives (1, 3, 1).
    return Abs(Scale(m_Size * 0.5F, GetTransform().GetWorldScaleLossy()));
}

void BoxCollider::BuildShape(Rigidbody* ignoredBody)
{
    if (!BeginBuild())
        return;
    KitShapeDesc desc;
    desc.type = kKitBoxShape;
    desc.dimensions = GetScaledHalfExtents();
    AttachShape(desc, true, ignoredBody);
}

void BoxCollider::ApplyScale()
{
    if (m_Shape)
        m_Shape->SetDimensions(GetScaledHalfExtents());
}

void BoxCollider::SetSize(const Vector3f& size)
{
    m_Size = size;
    if (!m_Shape)
        return;
    m_Shape->SetDimensions(GetScaledHalfExtents());
    // The body's mass is refreshed only after the kit's dimensions change; SetCenter moves the
    // pose instead.
    RefreshBodyMass();
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Shape)
        HandleTransformChange(kPositionChanged | kRotationChanged | kColliderShapeMoved);
}

bool BoxCollider::ComputePoseInBody(Transform& transform, Transform& bodyTransform, Matrix4x4f& out)
{
    return ComputePoseInBodyAt(transform, bodyTransform, m_Center, out);
}

void BoxCollider::SyncStaticPose()
{
    SyncStaticPoseAt(m_Center);
}

KitCCDSkeleton* BoxCollider::BuildCCDSkeleton(float scale)
{
    KitSDK* sdk = GetPhysicsSDK();
    if (!sdk)
        return nullptr;
    // These half extents use the scale argument, not the transform's world scale, and the corners
    // sit around m_Center.
    Vector3f h = m_Size * (0.5F * scale);
    KitSimpleTriangleMesh mesh;
    mesh.points = {m_Center + Vector3f(h.x, -h.y, -h.z),  m_Center + Vector3f(h.x, -h.y, h.z),
                   m_Center + Vector3f(h.x, h.y, -h.z),   m_Center + Vector3f(h.x, h.y, h.z),
                   m_Center + Vector3f(-h.x, -h.y, -h.z), m_Center + Vector3f(-h.x, -h.y, h.z),
                   m_Center + Vector3f(-h.x, h.y, -h.z),  m_Center + Vector3f(-h.x, h.y, h.z)};
    // Twelve triangles, two per face, over the eight corners above: corner i has +x for i < 4, +y
    // when bit 2 of i is set, and +z for odd i.
    mesh.triangles = {0, 1, 3, 0, 3, 2, 3, 7, 6, 3, 6, 2, 1, 5, 7, 1, 7, 3,
                      4, 6, 7, 4, 7, 5, 1, 0, 4, 5, 1, 4, 4, 0, 2, 4, 2, 6};
    return sdk->CreateCCDSkeleton(mesh);
}

template <class TransferFunction> void BoxCollider::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Size, "m_Size", 2048);
    transfer.Transfer(m_Center, "m_Center");
}
