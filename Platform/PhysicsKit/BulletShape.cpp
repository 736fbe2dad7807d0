/*
 * Wraps each kit shape in a Bullet collision shape built from its type and size, and answers
 * geometric queries without using the world. A shape normally lives inside its actor's collision
 * object. A trigger gets a btCollisionObject of its own, with a BulletObjectInfo naming the actor
 * and the shape, which FindKitShape and the scene's pair filter read back. A change to geometry,
 * group, local pose or trigger state takes the actor out of the world, applies the change and puts
 * the actor back. Overlap and barycentric queries first move the query point into the shape's
 * local frame through the inverse of its global pose.
 */
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "Platform/PhysicsKit/BulletConvert.h"
#include "Platform/PhysicsKit/BulletKit.h"

namespace
{
// Bullet keeps a rounding margin inside boxes; thin boxes get a thinner one so the margin never exceeds them.
const float kDefaultBoxMargin = 0.04F;
const float kPi = 3.14159265358979F;

// Shared counter for NextKitSerial; the first serial handed out is 1, so no shape gets 0.
uint64_t gNextSerial = 0;

// The point of triangle abc closest to p (Ericson, Real-Time Collision Detection 5.1.5).
Vector3f ClosestPointOnTriangle(const Vector3f& p, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    // Tests the corner regions, then the edge regions, and otherwise projects into the face.
    // Example: a=(0,0,0), b=(1,0,0), c=(0,1,0), p=(-1,-1,0) gives d1 = d2 = -1, so a is returned.
    Vector3f ab = b - a, ac = c - a, ap = p - a;
    float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0.0F && d2 <= 0.0F)
        return a;
    Vector3f bp = p - b;
    float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0.0F && d4 <= d3)
        return b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0F && d1 >= 0.0F && d3 <= 0.0F)
        return a + ab * (d1 / (d1 - d3));
    Vector3f cp = p - c;
    float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0.0F && d5 <= d6)
        return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0F && d2 >= 0.0F && d6 <= 0.0F)
        return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.0F && (d4 - d3) >= 0.0F && (d5 - d6) >= 0.0F)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // In the face region va, vb and vc are the weights of a, b and c; dividing by their sum gives
    // the point.
    float denominator = 1.0F / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

bool MeshOverlapsSphere(const KitTriangleMesh& mesh, const Vector3f& center, float radius)
{
    // The test i + 2 < size stops before an incomplete trailing triangle. Triangles are tested one
    // by one, and the first within radius returns true.
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3)
    {
        Vector3f closest =
            ClosestPointOnTriangle(center, mesh.points[mesh.triangles[i]], mesh.points[mesh.triangles[i + 1]],
                                   mesh.points[mesh.triangles[i + 2]]);
        if (SqrMagnitude(center - closest) <= radius * radius)
            return true;
    }
    return false;
}

// Exact distance between the sphere and the hull, without collision margins.
bool ConvexOverlapsSphere(const std::vector<Vector3f>& points, const Vector3f& center, float radius)
{
    btConvexHullShape hull(reinterpret_cast<const btScalar*>(points.data()), static_cast<int>(points.size()),
                           sizeof(Vector3f));
    hull.setMargin(0.0F);
    btSphereShape sphere(radius);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector detector(&sphere, &hull, &simplex, &penetration);
    // The sphere sits at center and the hull at the identity, so center must already be in the
    // hull's frame. A distance of 0 or less means touching or overlapping; no result counts as no
    // overlap.
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA.setIdentity();
    input.m_transformA.setOrigin(ToBullet(center));
    input.m_transformB.setIdentity();
    btPointCollector result;
    detector.getClosestPoints(input, result, nullptr);
    return result.m_hasResult && result.m_distance <= 0.0F;
}
} // namespace

uint64_t NextKitSerial()
{
    return ++gNextSerial;
}

BulletShape* FindKitShape(const btCollisionObject* object, int childIndex)
{
    // A trigger object carries its own shape in its info, which is returned directly and
    // childIndex is ignored. For a compound the index picks the child, and an index outside 0 to
    // count-1 gives null.
    const BulletObjectInfo* info = static_cast<const BulletObjectInfo*>(object->getUserPointer());
    if (!info)
        return nullptr;
    if (info->triggerShape)
        return info->triggerShape;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound())
    {
        const btCompoundShape* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes())
            return nullptr;
        shape = compound->getChildShape(childIndex);
    }
    return static_cast<BulletShape*>(shape->getUserPointer());
}

BulletShape::BulletShape(BulletActor& actor, const KitShapeDesc& desc)
    : serial(NextKitSerial()), m_Actor(actor), m_Type(desc.type), m_LocalPose(desc.localPose), m_Flags(desc.shapeFlags),
      m_Group(desc.group), m_Material(desc.materialIndex), m_Skeleton(desc.ccdSkeleton), m_Dimensions(desc.dimensions),
      m_Radius(desc.radius), m_Height(desc.height),
      m_ConvexMesh(desc.type == kKitConvexShape ? desc.convexMesh : nullptr),
      m_TriangleMesh(desc.type == kKitMeshShape ? desc.triangleMesh : nullptr), m_MeshFlags(desc.meshFlags)
{
    userData = desc.userData;
    // The trigger info names this shape, so a pair on the trigger object resolves straight to it.
    m_TriggerInfo.actor = &actor;
    m_TriggerInfo.triggerShape = this;
    // The collision shape must exist before UpdateTriggerObject, which points the trigger object
    // at it.
    CreateCollisionShape();
    UpdateTriggerObject();
}

BulletShape::~BulletShape() = default;

KitActor& BulletShape::GetActor() const
{
    return m_Actor;
}

BulletScene& BulletShape::GetScene() const
{
    return m_Actor.GetBulletScene();
}

void BulletShape::CreateCollisionShape()
{
    switch (m_Type)
    {
    case kKitBoxShape:
    {
        // The margin is at most half the thinnest half extent: (1, 0.05, 1) gives min(0.04, 0.025)
        // = 0.025.
        float smallest = std::min(m_Dimensions.x, std::min(m_Dimensions.y, m_Dimensions.z));
        btBoxShape* box = new btBoxShape(ToBullet(m_Dimensions));
        box->setMargin(std::min(kDefaultBoxMargin, 0.5F * smallest));
        m_Shape.reset(box);
        break;
    }
    case kKitSphereShape:
        m_Shape.reset(new btSphereShape(m_Radius));
        break;
    case kKitCapsuleShape:
        m_Shape.reset(new btCapsuleShape(m_Radius, m_Height));
        break;
    case kKitConvexShape:
        m_Shape.reset(new btConvexHullShape(reinterpret_cast<const btScalar*>(m_ConvexMesh->points.data()),
                                            static_cast<int>(m_ConvexMesh->points.size()), sizeof(Vector3f)));
        break;
    default:
        // Each shape has a wrapper of its own (for its user pointer) around the mesh's shared tree.
        m_Shape.reset(new btScaledBvhTriangleMeshShape(static_cast<BulletTriangleMesh*>(m_TriangleMesh)->GetTree(),
                                                       btVector3(1, 1, 1)));
        break;
    }
    // The back pointer lets Bullet callbacks and FindKitShape map the Bullet shape back to this
    // kit shape.
    m_Shape->setUserPointer(this);
}

void BulletShape::UpdateTriggerObject()
{
    // Leaving trigger state frees the trigger object; entering it creates one, which later calls
    // reuse.
    if (!IsTrigger())
    {
        m_TriggerObject.reset();
        return;
    }
    if (!m_TriggerObject)
        m_TriggerObject.reset(new btCollisionObject());
    // Set on each call because CreateCollisionShape may have replaced m_Shape.
    m_TriggerObject->setCollisionShape(m_Shape.get());
    m_TriggerObject->setUserPointer(&m_TriggerInfo);
    // A trigger follows its actor instead of being simulated: kinematic on a body, static otherwise.
    int kind = m_Actor.IsDynamic() ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    m_TriggerObject->setCollisionFlags(kind | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    m_TriggerInfo.groupBits = GetGroupBit();
}

void BulletShape::PlaceTriggerObject(const btTransform& actorFrame)
{
    if (!m_TriggerObject)
        return;
    // Both transforms are set so the object carries no stale interpolation pose.
    btTransform transform = actorFrame * ToBullet(m_LocalPose);
    m_TriggerObject->setWorldTransform(transform);
    m_TriggerObject->setInterpolationWorldTransform(transform);
}

btTransform BulletShape::GetWorldTransform() const
{
    return ToBullet(m_Actor.GetGlobalPose() * m_LocalPose);
}

void BulletShape::SetGroup(uint16_t group)
{
    if (group == m_Group)
        return;
    // The actor leaves the world while the group changes, so it re-enters and is filtered again
    // under the new group.
    m_Actor.RemoveFromWorld();
    m_Group = group;
    m_TriggerInfo.groupBits = GetGroupBit();
    m_Actor.AddToWorld();
}

void BulletShape::SetFlag(uint32_t flag, bool value)
{
    // Flags that leave the trigger state unchanged are stored without a rebuild.
    uint32_t flags = value ? (m_Flags | flag) : (m_Flags & ~flag);
    bool becomesTrigger = (flags & kKitTriggerEnable) != 0;
    if (becomesTrigger == IsTrigger())
    {
        m_Flags = flags;
        return;
    }
    // Becoming or ceasing to be a trigger moves the shape between the actor's object and an object of its own.
    m_Actor.RemoveFromWorld();
    m_Flags = flags;
    UpdateTriggerObject();
    m_Actor.AddToWorld();
}

void BulletShape::SetLocalPose(const KitPose& pose)
{
    // Colliders re-send their pose whenever their transform moves; an unchanged one costs no rebuild.
    if (pose == m_LocalPose)
        return;
    m_Actor.RemoveFromWorld();
    m_LocalPose = pose;
    m_Actor.AddToWorld();
}

void BulletShape::SetGlobalPose(const KitPose& pose)
{
    // For a dynamic actor the actor stays put and the shape's local pose changes. For a static
    // actor the actor moves so that its shape lands at pose, and the local pose is kept.
    if (m_Actor.IsDynamic())
        SetLocalPose(Inverse(m_Actor.GetGlobalPose()) * pose);
    else
        m_Actor.SetGlobalPose(pose * Inverse(m_LocalPose));
}

KitPose BulletShape::GetGlobalPose() const
{
    return m_Actor.GetGlobalPose() * m_LocalPose;
}

void BulletShape::GetWorldBounds(Vector3f& minimum, Vector3f& maximum) const
{
    btVector3 low, high;
    // Bounds come from the actor's current pose, not from the broadphase entry.
    m_Shape->getAabb(GetWorldTransform(), low, high);
    minimum = FromBullet(low);
    maximum = FromBullet(high);
}

void BulletShape::SetDimensions(const Vector3f& halfExtents)
{
    // Other types ignore the call without a report.
    if (m_Type != kKitBoxShape)
        return;
    // The actor leaves the world before CreateCollisionShape frees the old Bullet shape, and
    // returns with the new one.
    m_Actor.RemoveFromWorld();
    m_Dimensions = halfExtents;
    CreateCollisionShape();
    UpdateTriggerObject();
    m_Actor.AddToWorld();
}

void BulletShape::SetRadius(float radius)
{
    if (m_Type != kKitSphereShape && m_Type != kKitCapsuleShape)
        return;
    m_Actor.RemoveFromWorld();
    m_Radius = radius;
    CreateCollisionShape();
    UpdateTriggerObject();
    m_Actor.AddToWorld();
}

void BulletShape::SetHeight(float height)
{
    if (m_Type != kKitCapsuleShape)
        return;
    m_Actor.RemoveFromWorld();
    m_Height = height;
    CreateCollisionShape();
    UpdateTriggerObject();
    m_Actor.AddToWorld();
}

bool BulletShape::CheckOverlapSphere(const Vector3f& center, float radius) const
{
    // The sphere center is moved into the shape's frame once, so each case below works around the
    // origin.
    Vector3f local = Inverse(GetGlobalPose()).TransformPoint(center);
    switch (m_Type)
    {
    case kKitBoxShape:
    {
        // Clamping to the box gives its closest point: local (3, 0, 0) against half extents (1, 1,
        // 1) gives (1, 0, 0), at distance 2.
        Vector3f closest = Min(Max(local, -m_Dimensions), m_Dimensions);
        return SqrMagnitude(local - closest) <= radius * radius;
    }
    case kKitSphereShape:
        return Magnitude(local) <= radius + m_Radius;
    case kKitCapsuleShape:
    {
        float halfHeight = 0.5F * m_Height;
        // The capsule's axis runs along local Y from -h/2 to h/2. The nearest axis point has the
        // clamped y, and overlap means the distance is within both radii.
        Vector3f axisPoint(0.0F, std::clamp(local.y, -halfHeight, halfHeight), 0.0F);
        return Magnitude(local - axisPoint) <= radius + m_Radius;
    }
    case kKitConvexShape:
        return ConvexOverlapsSphere(m_ConvexMesh->points, local, radius);
    default:
        return MeshOverlapsSphere(*m_TriangleMesh, local, radius);
    }
}

void BulletShape::GetLocalBox(Vector3f& minimum, Vector3f& maximum) const
{
    // The box spans all points of whichever mesh the shape has; with no points it collapses to the
    // origin.
    const std::vector<Vector3f>& points = m_ConvexMesh ? m_ConvexMesh->points : m_TriangleMesh->points;
    minimum = maximum = points.empty() ? Vector3f::zero : points[0];
    for (const Vector3f& point : points)
    {
        minimum = Min(minimum, point);
        maximum = Max(maximum, point);
    }
}

void BulletShape::GetBarycentric(int triangle, const Vector3f& point, float& u, float& v) const
{
    u = v = 0.0F;
    // A missing mesh or a triangle index past the list leaves u and v at 0.
    if (!m_TriangleMesh || triangle < 0 || static_cast<size_t>(triangle) * 3 + 2 >= m_TriangleMesh->triangles.size())
        return;
    const uint32_t* corners = &m_TriangleMesh->triangles[static_cast<size_t>(triangle) * 3];
    Vector3f a = m_TriangleMesh->points[corners[0]];
    Vector3f ab = m_TriangleMesh->points[corners[1]] - a;
    Vector3f ac = m_TriangleMesh->points[corners[2]] - a;
    Vector3f ap = Inverse(GetGlobalPose()).TransformPoint(point) - a;
    // Solves ap ≈ u*ab + v*ac, so u weights corner 1, v weights corner 2 and 1-u-v weights corner
    // 0. Example: ab=(1,0,0), ac=(0,1,0), ap=(0.25,0.5,0) gives u=0.25 and v=0.5. A degenerate
    // triangle leaves both at 0.
    float d00 = Dot(ab, ab), d01 = Dot(ab, ac), d11 = Dot(ac, ac), d20 = Dot(ap, ab), d21 = Dot(ap, ac);
    float denominator = d00 * d11 - d01 * d01;
    if (std::fabs(denominator) < 1e-12F)
        return;
    u = (d11 * d20 - d01 * d21) / denominator;
    v = (d00 * d21 - d01 * d20) / denominator;
}

float BulletShape::GetVolume() const
{
    switch (m_Type)
    {
    case kKitBoxShape:
        // Dimensions are half extents, so the full box is 8 times their product.
        return 8.0F * m_Dimensions.x * m_Dimensions.y * m_Dimensions.z;
    case kKitConvexShape:
    case kKitMeshShape:
    {
        // Convex and mesh volumes are those of the axis-aligned box around the points: points
        // spanning (0,0,0) to (2,1,1) give 2.
        Vector3f minimum, maximum;
        GetLocalBox(minimum, maximum);
        Vector3f size = maximum - minimum;
        return size.x * size.y * size.z;
    }
    case kKitSphereShape:
        return 4.0F / 3.0F * kPi * m_Radius * m_Radius * m_Radius;
    default:
        // A capsule is a cylinder of height h plus one whole sphere: r = 1 and h = 2 give pi times
        // 10/3, about 10.47.
        return kPi * m_Radius * m_Radius * (m_Height + 4.0F / 3.0F * m_Radius);
    }
}

// Diagonal inertia for a mass of 1 in the shape's frame. A box with half extents (1, 2, 3) gives
// (13/3, 10/3, 5/3).
btVector3 BulletShape::GetUnitInertia() const
{
    switch (m_Type)
    {
    case kKitBoxShape:
    {
        Vector3f d = Scale(m_Dimensions, m_Dimensions);
        return btVector3(d.y + d.z, d.x + d.z, d.x + d.y) / 3.0F;
    }
    case kKitSphereShape:
        return btVector3(1, 1, 1) * (0.4F * m_Radius * m_Radius);
    case kKitConvexShape:
    case kKitMeshShape:
    {
        // As the box around the points.
        Vector3f minimum, maximum;
        GetLocalBox(minimum, maximum);
        Vector3f half = (maximum - minimum) * 0.5F;
        Vector3f d = Scale(half, half);
        return btVector3(d.y + d.z, d.x + d.z, d.x + d.y) / 3.0F;
    }
    default:
    {
        // A cylinder along Y with a half sphere at each end, by volume.
        float r2 = m_Radius * m_Radius;
        float h = m_Height;
        float cylinder = kPi * r2 * h;
        float spheres = 4.0F / 3.0F * kPi * r2 * m_Radius;
        float total = cylinder + spheres;
        // The axial and cross terms each weight the cylinder's and the end spheres' inertia by
        // their share of the volume. The cross term also adds the offset of the end caps along the
        // axis.
        float axial = (cylinder * 0.5F * r2 + spheres * 0.4F * r2) / total;
        float across =
            (cylinder * (0.25F * r2 + h * h / 12.0F) + spheres * (0.4F * r2 + 0.25F * h * h + 0.375F * h * m_Radius)) /
            total;
        return btVector3(across, axial, across);
    }
    }
}

float BulletShape::GetSkeletonRadius() const
{
    if (!m_Skeleton || m_Skeleton->mesh.points.empty())
        return 0.0F;
    Vector3f low = m_Skeleton->mesh.points[0];
    Vector3f high = low;
    for (const Vector3f& point : m_Skeleton->mesh.points)
    {
        low = Min(low, point);
        high = Max(high, point);
    }
    Vector3f half = (high - low) * 0.5F;
    // The smallest half extent of the skeleton's bounding box: a 2 by 2 by 0.1 skeleton gives
    // 0.05.
    return std::min(half.x, std::min(half.y, half.z));
}
