/*
 * Answers the scene's and a single shape's ray and sphere queries on Bullet. A scene ray is first
 * clipped by SceneRaySegment to the world's bounds. Bullet's rayTest then walks it with
 * KitRayCallback, which filters objects by actor kind and group and maps each hit back to its kit
 * shape. FillHit turns the kept result into a KitRaycastHit. A sphere overlap gathers collision
 * objects from the broadphase by box, expands them into kit shapes, and filters those by group,
 * kind, world bounds and, if asked, the exact sphere test.
 */
#include <algorithm>
#include <cfloat>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>

#include "Platform/PhysicsKit/BulletConvert.h"
#include "Platform/PhysicsKit/BulletKit.h"

namespace
{
// How far a ray may usefully go: to the far side of the given bounds, never further than asked and never to
// infinity (a ray of the largest float would overflow Bullet's arithmetic).
float ClipRayLength(const KitRay& ray, float maxDistance, const btVector3& minimum, const btVector3& maximum)
{
    // A NaN or non-positive maximum, a non-finite ray, or a direction far from unit length
    // (squared length below 0.5) gives 0, which every caller treats as no hit.
    if (!(maxDistance > 0.0F) || !IsFinite(ray.origin) || !IsFinite(ray.direction) ||
        SqrMagnitude(ray.direction) < 0.5F)
        return 0.0F;
    btVector3 center = (minimum + maximum) * 0.5F;
    btVector3 half = (maximum - minimum) * 0.5F;
    // Origin to box centre plus half the box diagonal bounds the distance to any point of the box,
    // with one unit of slack. Example: an origin at the centre of a box with half extents 3, 4, 0
    // gives 0 + 5 + 1 = 6.
    float reach = (ToBullet(ray.origin) - center).length() + half.length() + 1.0F;
    return std::min(maxDistance, reach);
}

// The segment a scene ray covers; false when the ray can hit nothing.
bool SceneRaySegment(const BulletScene& scene, const KitRay& ray, float maxDistance, btVector3& from, btVector3& to,
                     float& length)
{
    btVector3 minimum, maximum;
    // An empty world has nothing to hit, so no ray is cast.
    if (!scene.GetWorldBounds(minimum, maximum))
        return false;
    length = ClipRayLength(ray, maxDistance, minimum, maximum);
    from = ToBullet(ray.origin);
    // The length is measured in units of ray.direction. FillHit later multiplies the hit fraction
    // by this same length.
    to = from + ToBullet(ray.direction) * length;
    return length > 0.0F;
}

bool IsWantedKind(const BulletActor& actor, int shapesType)
{
    // shapesType is a bit mask. Any actor with a body counts as dynamic, kinematic ones included.
    return (shapesType & (actor.IsDynamic() ? kKitDynamicShapes : kKitStaticShapes)) != 0;
}

// The closest (or any) hit on a kit shape of the wanted kind and groups that rays may hit.
class KitRayCallback final : public btCollisionWorld::ClosestRayResultCallback
{
public:
    KitRayCallback(const btVector3& from, const btVector3& to, int shapesType, uint32_t groups, bool anyHit)
        : ClosestRayResultCallback(from, to), m_ShapesType(shapesType), m_Groups(groups), m_AnyHit(anyHit)
    {
    }

    // Broadphase filter: objects with no kit info are skipped. An object passes when any of its
    // shapes' groups is asked for. Because of that, each child of a compound is checked again in
    // addSingleResult.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const BulletObjectInfo* info = InfoOf(object);
        return info && (info->groupBits & m_Groups) && IsWantedKind(*info->actor, m_ShapesType);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        // Bullet names a compound's child by its index in the triangle field of the shape info.
        int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        // A compound child of an unwanted group, or one with raycasting disabled, is ignored by
        // returning the current closest fraction unchanged.
        BulletShape* shape = FindKitShape(result.m_collisionObject, child);
        if (!shape || !(shape->GetGroupBit() & m_Groups) || shape->GetFlag(kKitShapeDisableRaycasting))
            return m_closestHitFraction;
        // Only a strictly closer hit replaces the stored one, so when two hits have the same
        // fraction, the first one reported is kept.
        if (result.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        hitShape = shape;
        // On a compound the index names a child shape, not a triangle, so no triangle is kept. For
        // a lone mesh shape, the index is the triangle.
        hitTriangle = result.m_collisionObject->getCollisionShape()->isCompound() ? -1 : child;
        // The base class records the hit point, normal and fraction, and lowers
        // m_closestHitFraction to this hit's fraction.
        ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
        // Any hit ends the walk: nothing can be closer than fraction 0.
        if (m_AnyHit)
            m_closestHitFraction = 0.0F;
        return m_closestHitFraction;
    }

    BulletShape* hitShape = nullptr;
    int hitTriangle = -1; // on a triangle mesh

private:
    int m_ShapesType;
    uint32_t m_Groups;
    bool m_AnyHit;
};

// The closest hit of a ray against one shape, with the triangle of a mesh.
class ShapeRayCallback final : public btCollisionWorld::ClosestRayResultCallback
{
public:
    using ClosestRayResultCallback::ClosestRayResultCallback;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        // Without local shape info there is no triangle, and -1 is kept.
        hitTriangle = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int hitTriangle = -1;
};

void FillHit(const btCollisionWorld::ClosestRayResultCallback& callback, const BulletShape& shape, int triangle,
             float length, KitRaycastHit& hit)
{
    hit.shape = const_cast<BulletShape*>(&shape);
    hit.worldImpact = FromBullet(callback.m_hitPointWorld);
    // The normal is normalised before conversion, so the kit always gets a unit vector.
    hit.worldNormal = FromBullet(callback.m_hitNormalWorld.normalized());
    bool onMesh = shape.GetType() == kKitMeshShape && triangle >= 0;
    // Only a mesh hit with a known triangle gets that index as its face ID. Any other hit reports
    // face 0 and passes triangle -1 to GetBarycentric.
    hit.faceID = onMesh ? static_cast<uint32_t>(triangle) : 0;
    hit.internalFaceID = hit.faceID;
    // The fraction is measured along the clipped segment. For example, fraction 0.25 of a segment
    // 40 long gives a distance of 10.
    hit.distance = callback.m_closestHitFraction * length;
    shape.GetBarycentric(onMesh ? triangle : -1, hit.worldImpact, hit.u, hit.v);
    hit.materialIndex = shape.GetMaterial();
}

// Gathers the collision objects whose bounds the query box touches.
class BoxQuery final : public btBroadphaseAabbCallback
{
public:
    bool process(const btBroadphaseProxy* proxy) override
    {
        // Every object whose broadphase box touches the query box is kept, and returning true
        // continues the walk. Exact filtering happens afterwards.
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*> objects;
};

bool BoundsOverlap(const Vector3f& min0, const Vector3f& max0, const Vector3f& min1, const Vector3f& max1)
{
    // The intervals are closed, so boxes that only share a face still count as overlapping.
    return min0.x <= max1.x && min1.x <= max0.x && min0.y <= max1.y && min1.y <= max0.y && min0.z <= max1.z &&
           min1.z <= max0.z;
}

// The kit shapes a collision object stands for.
void ShapesOfObject(const btCollisionObject* object, std::vector<BulletShape*>& shapes)
{
    const BulletObjectInfo* info = InfoOf(object);
    if (!info)
        return;
    // A trigger's own object stands for that trigger shape alone.
    if (info->triggerShape)
    {
        shapes.push_back(info->triggerShape);
        return;
    }
    const btCollisionShape* shape = object->getCollisionShape();
    int count = shape->isCompound() ? static_cast<const btCompoundShape*>(shape)->getNumChildShapes() : 1;
    // Children with no kit shape are skipped.
    for (int child = 0; child < count; ++child)
        if (BulletShape* kitShape = FindKitShape(object, shape->isCompound() ? child : -1))
            shapes.push_back(kitShape);
}
} // namespace

KitShape* BulletScene::RaycastClosestShape(const KitRay& ray, int shapesType, KitRaycastHit& hit, uint32_t groups,
                                           float maxDistance, uint32_t)
{
    btVector3 from, to;
    float length;
    if (!SceneRaySegment(*this, ray, maxDistance, from, to, length))
        return nullptr;
    KitRayCallback callback(from, to, shapesType, groups, false);
    m_World->rayTest(from, to, callback);
    if (!callback.hitShape)
        return nullptr;
    FillHit(callback, *callback.hitShape, callback.hitTriangle, length, hit);
    return callback.hitShape;
}

bool BulletScene::RaycastAnyShape(const KitRay& ray, int shapesType, uint32_t groups, float maxDistance)
{
    btVector3 from, to;
    float length;
    if (!SceneRaySegment(*this, ray, maxDistance, from, to, length))
        return false;
    KitRayCallback callback(from, to, shapesType, groups, true);
    m_World->rayTest(from, to, callback);
    return callback.hitShape != nullptr;
}

uint32_t BulletScene::OverlapSphereShapes(const Vector3f& center, float radius, int shapesType, uint32_t maxShapes,
                                          KitShape** shapes, KitEntityReport* report, uint32_t activeGroups,
                                          bool accurateCollision)
{
    // A non-finite centre or radius, or a negative radius, finds nothing. A radius of 0 still
    // queries the point itself.
    if (!IsFinite(center) || !std::isfinite(radius) || radius < 0.0F)
        return 0;
    Vector3f extent(radius, radius, radius);
    BoxQuery query;
    // A compound object's box covers all of its shapes, so each shape's own bounds are checked
    // against the query box again below.
    m_Broadphase->aabbTest(ToBullet(center - extent), ToBullet(center + extent), query);
    std::vector<BulletShape*> candidates;
    for (const btCollisionObject* object : query.objects)
        ShapesOfObject(object, candidates);
    std::vector<KitShape*> found;
    for (BulletShape* shape : candidates)
    {
        if (!(shape->GetGroupBit() & activeGroups) || !IsWantedKind(shape->GetBulletActor(), shapesType))
            continue;
        Vector3f low, high;
        shape->GetWorldBounds(low, high);
        if (!BoundsOverlap(low, high, center - extent, center + extent))
            continue;
        if (accurateCollision && !shape->CheckOverlapSphere(center, radius))
            continue;
        found.push_back(shape);
    }
    if (shapes)
        std::copy_n(found.begin(), std::min<size_t>(found.size(), maxShapes), shapes);
    if (report && !found.empty())
        report->OnEvent(static_cast<uint32_t>(found.size()), found.data());
    return static_cast<uint32_t>(found.size());
}

bool BulletShape::Raycast(const KitRay& ray, float maxDistance, uint32_t, KitRaycastHit& hit, bool) const
{
    // The shape is tested alone at its global pose, with no group or kind filtering.
    btTransform transform = ToBullet(GetGlobalPose());
    btVector3 minimum, maximum;
    m_Shape->getAabb(transform, minimum, maximum);
    float length = ClipRayLength(ray, maxDistance, minimum, maximum);
    if (length <= 0.0F)
        return false;
    btVector3 from = ToBullet(ray.origin);
    btVector3 to = from + ToBullet(ray.direction) * length;
    ShapeRayCallback callback(from, to);
    // rayTestSingle takes a collision object as well as the shape and its transform. The trigger's
    // own object is passed when there is one, the actor's object otherwise.
    btCollisionObject* object = m_TriggerObject ? m_TriggerObject.get() : m_Actor.GetCollisionObject();
    // The ray's endpoints are passed as transforms with identity rotation.
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), object, m_Shape.get(), transform,
                                    callback);
    if (!callback.hasHit())
        return false;
    FillHit(callback, *this, callback.hitTriangle, length, hit);
    return true;
}
