#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/BulletConvert.h"
#include "Platform/PhysicsKit/BulletKit.h"

namespace
{
// Bullet keeps a rounding margin inside boxes; thin boxes get a thinner one so the margin never exceeds them.
const float kDefaultBoxMargin = 0.04F;
const float kPi = 3.14159265358979F;

uint64_t gNextSerial = 0;
} // namespace

uint64_t NextKitSerial()
{
    return ++gNextSerial;
}

BulletShape* FindKitShape(const btCollisionObject* object, int childIndex)
{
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
    : serial(NextKitSerial()),
      m_Actor(actor),
      m_Type(desc.type),
      m_LocalPose(desc.localPose),
      m_Flags(desc.shapeFlags),
      m_Group(desc.group),
      m_Material(desc.materialIndex),
      m_Skeleton(desc.ccdSkeleton),
      m_Dimensions(desc.dimensions),
      m_Radius(desc.radius),
      m_Height(desc.height)
{
    userData = desc.userData;
    m_TriggerInfo.actor = &actor;
    m_TriggerInfo.triggerShape = this;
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
            float smallest = std::min(m_Dimensions.x, std::min(m_Dimensions.y, m_Dimensions.z));
            btBoxShape* box = new btBoxShape(ToBullet(m_Dimensions));
            box->setMargin(std::min(kDefaultBoxMargin, 0.5F * smallest));
            m_Shape.reset(box);
            break;
        }
        case kKitSphereShape:
            m_Shape.reset(new btSphereShape(m_Radius));
            break;
        default:
            m_Shape.reset(new btCapsuleShape(m_Radius, m_Height));
            break;
    }
    m_Shape->setUserPointer(this);
}

void BulletShape::UpdateTriggerObject()
{
    if (!IsTrigger())
    {
        m_TriggerObject.reset();
        return;
    }
    if (!m_TriggerObject)
        m_TriggerObject.reset(new btCollisionObject());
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
    m_Actor.RemoveFromWorld();
    m_Group = group;
    m_TriggerInfo.groupBits = GetGroupBit();
    m_Actor.AddToWorld();
}

void BulletShape::SetFlag(uint32_t flag, bool value)
{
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
    m_Shape->getAabb(GetWorldTransform(), low, high);
    minimum = FromBullet(low);
    maximum = FromBullet(high);
}

void BulletShape::SetDimensions(const Vector3f& halfExtents)
{
    if (m_Type != kKitBoxShape)
        return;
    m_Actor.RemoveFromWorld();
    m_Dimensions = halfExtents;
    CreateCollisionShape();
    UpdateTriggerObject();
    m_Actor.AddToWorld();
}

void BulletShape::SetRadius(float radius)
{
    if (m_Type == kKitBoxShape)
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
    Vector3f local = Inverse(GetGlobalPose()).TransformPoint(center);
    switch (m_Type)
    {
        case kKitBoxShape:
        {
            Vector3f closest = Min(Max(local, -m_Dimensions), m_Dimensions);
            return SqrMagnitude(local - closest) <= radius * radius;
        }
        case kKitSphereShape:
            return Magnitude(local) <= radius + m_Radius;
        default:
        {
            float halfHeight = 0.5F * m_Height;
            Vector3f axisPoint(0.0F, std::clamp(local.y, -halfHeight, halfHeight), 0.0F);
            return Magnitude(local - axisPoint) <= radius + m_Radius;
        }
    }
}

float BulletShape::GetVolume() const
{
    switch (m_Type)
    {
        case kKitBoxShape:
            return 8.0F * m_Dimensions.x * m_Dimensions.y * m_Dimensions.z;
        case kKitSphereShape:
            return 4.0F / 3.0F * kPi * m_Radius * m_Radius * m_Radius;
        default:
            return kPi * m_Radius * m_Radius * (m_Height + 4.0F / 3.0F * m_Radius);
    }
}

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
        default:
        {
            // A cylinder along Y with a half sphere at each end, by volume.
            float r2 = m_Radius * m_Radius;
            float h = m_Height;
            float cylinder = kPi * r2 * h;
            float spheres = 4.0F / 3.0F * kPi * r2 * m_Radius;
            float total = cylinder + spheres;
            float axial = (cylinder * 0.5F * r2 + spheres * 0.4F * r2) / total;
            float across = (cylinder * (0.25F * r2 + h * h / 12.0F) +
                            spheres * (0.4F * r2 + 0.25F * h * h + 0.375F * h * m_Radius)) /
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
    return std::min(half.x, std::min(half.y, half.z));
}
