/*
 * Implements a physics actor over Bullet: a rigid body when the description carries body data,
 * otherwise a static collision object, plus the shapes it owns. Solid shapes become a single
 * collision shape when the actor enters the world, so changes to shapes or to the mass frame
 * remove the actor, make the change and add it back. A body's Bullet transform sits at the centre
 * of mass, m_MassLocalPose away from the actor frame callers see. Trigger shapes are separate
 * collision objects kept at the actor frame. BeforeStep and AfterStep hold the per-step damping,
 * sleep, continuous-collision and angular-limit work.
 */
#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/BulletConvert.h"
#include "Platform/PhysicsKit/BulletKit.h"

namespace
{
btVector3 AxisFactor(uint32_t flags, uint32_t xFlag, uint32_t yFlag, uint32_t zFlag)
{
    return btVector3((flags & xFlag) ? 0 : 1, (flags & yFlag) ? 0 : 1, (flags & zFlag) ? 0 : 1);
}

bool IsPositiveFinite(float value)
{
    return std::isfinite(value) && value > 0.0F;
}
} // namespace

BulletActor::BulletActor(BulletScene& scene, const KitActorDesc& desc)
    : serial(NextKitSerial()), m_Scene(scene), m_Group(desc.group)
{
    userData = desc.userData;
    m_Info.actor = this;
    // The Bullet object must exist before the shapes are built, and AddToWorld runs once after all
    // of them, so the compound is built only once.
    CreateObject(desc);
    for (const KitShapeDesc* shapeDesc : desc.shapes)
    {
        m_Shapes.push_back(std::make_unique<BulletShape>(*this, *shapeDesc));
        m_ShapeList.push_back(m_Shapes.back().get());
    }
    AddToWorld();
}

BulletActor::~BulletActor()
{
    // Leaves the world first, then has the scene forget each shape and the actor before the
    // members are destroyed.
    RemoveFromWorld();
    for (const std::unique_ptr<BulletShape>& shape : m_Shapes)
        m_Scene.ForgetShape(*shape);
    m_Scene.ForgetActor(*this);
}

KitScene& BulletActor::GetScene() const
{
    return m_Scene;
}

void BulletActor::CreateObject(const KitActorDesc& desc)
{
    if (desc.body)
    {
        const KitBodyDesc& body = *desc.body;
        m_Mass = body.mass;
        m_Inertia = body.massSpaceInertia;
        m_MassLocalPose = body.massLocalPose;
        m_LinearDamping = body.linearDamping;
        m_AngularDamping = body.angularDamping;
        m_SleepLinearVelocity = body.sleepLinearVelocity;
        m_SleepAngularVelocity = body.sleepAngularVelocity;
        m_SolverIterations = body.solverIterationCount;
        m_MaxAngularVelocity = body.maxAngularVelocity;
        // Starts with the empty placeholder shape; the real collision shape is set when the actor
        // enters the world.
        btRigidBody::btRigidBodyConstructionInfo info(m_Mass, nullptr, &m_EmptyShape, ToBullet(m_Inertia));
        m_Body = new btRigidBody(info);
        m_Object.reset(m_Body);
        // Damping is applied by the kit itself: Bullet's clamps the coefficient to 1.
        m_Body->setDamping(0, 0);
        m_Body->setLinearVelocity(ToBullet(body.linearVelocity));
        m_Body->setAngularVelocity(ToBullet(body.angularVelocity));
        // SetBodyFlags applies mass only when the kinematic bit changes, and does not add the
        // actor to the world here because it is not in it yet; the explicit ApplyMassProperties
        // covers the unchanged case.
        SetBodyFlags(body.flags);
        ApplyMassProperties();
        if (body.sleeping)
            m_Body->setActivationState(ISLAND_SLEEPING);
    }
    else
    {
        m_Object.reset(new btCollisionObject());
        m_Object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    // Both kinds get this flag so that Bullet calls its contact-added callback for their contacts.
    m_Object->setCollisionFlags(m_Object->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    m_Object->setCollisionShape(&m_EmptyShape);
    // The user pointer leads from Bullet's object to m_Info, which names this actor and holds its
    // group bits.
    m_Object->setUserPointer(&m_Info);
    PlaceObject(desc.globalPose, true);
}

KitShape* BulletActor::CreateShape(const KitShapeDesc& desc)
{
    if (!desc.IsValid())
    {
        m_Scene.GetSDK().ReportInvalidParameter("CreateShape: the shape description is not valid", __LINE__);
        return nullptr;
    }
    // Leaving and re-entering the world rebuilds the collision shape with the new shape included.
    RemoveFromWorld();
    m_Shapes.push_back(std::make_unique<BulletShape>(*this, desc));
    m_ShapeList.push_back(m_Shapes.back().get());
    AddToWorld();
    return m_Shapes.back().get();
}

void BulletActor::ReleaseShape(KitShape& shape)
{
    auto found = std::find_if(m_Shapes.begin(), m_Shapes.end(),
                              [&](const std::unique_ptr<BulletShape>& own) { return own.get() == &shape; });
    if (found == m_Shapes.end())
    {
        m_Scene.GetSDK().ReportInvalidParameter("ReleaseShape: the shape is not on this actor", __LINE__);
        return;
    }
    RemoveFromWorld();
    // The scene forgets the shape and m_ShapeList drops it before erasing the owning pointer
    // destroys it.
    m_Scene.ForgetShape(**found);
    m_ShapeList.erase(std::find(m_ShapeList.begin(), m_ShapeList.end(), &shape));
    m_Shapes.erase(found);
    AddToWorld();
}

// ---- World membership ----------------------------------------------------------------------------------------

void BulletActor::BuildCollisionShape()
{
    // Each rebuild starts with no compound and recomputes the group bits and skeleton radius from
    // the solid shapes only; triggers are skipped.
    m_Compound.reset();
    std::vector<BulletShape*> solid;
    m_Info.groupBits = 0;
    m_SkeletonRadius = 0.0F;
    for (const std::unique_ptr<BulletShape>& shape : m_Shapes)
    {
        if (shape->IsTrigger())
            continue;
        solid.push_back(shape.get());
        m_Info.groupBits |= shape->GetGroupBit();
        float radius = shape->GetSkeletonRadius();
        // Keeps the smallest positive radius: shapes with 0.5, 0 and 0.2 give 0.2, and a set with
        // no positive radius leaves 0.
        if (radius > 0.0F && (m_SkeletonRadius == 0.0F || radius < m_SkeletonRadius))
            m_SkeletonRadius = radius;
    }
    // Shapes are placed relative to the object's frame, which on a body is the centre of mass.
    KitPose toObject = m_Body ? Inverse(m_MassLocalPose) : KitPose();
    // With no solid shape the placeholder stays; a single shape whose pose relative to the object
    // frame is identity is used directly; anything else gets a compound with each child at that
    // relative pose.
    if (solid.empty())
        m_Object->setCollisionShape(&m_EmptyShape);
    else if (solid.size() == 1 && (toObject * solid[0]->GetLocalPose()).IsIdentity())
        m_Object->setCollisionShape(solid[0]->GetCollisionShape());
    else
    {
        m_Compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solid.size()));
        for (BulletShape* shape : solid)
            m_Compound->addChildShape(ToBullet(toObject * shape->GetLocalPose()), shape->GetCollisionShape());
        m_Object->setCollisionShape(m_Compound.get());
    }
}

void BulletActor::AddToWorld()
{
    // A second call does nothing while m_InWorld is set.
    if (m_InWorld)
        return;
    // The shape is rebuilt first because it decides what enters: a static object goes in only when
    // its solid shapes give group bits or a compound was built, which is why RemoveFromWorld
    // checks the broadphase handle.
    BuildCollisionShape();
    btDiscreteDynamicsWorld& world = m_Scene.GetWorld();
    // Every pair is decided by the scene's filter, so all objects share one group and mask.
    if (m_Body)
        world.addRigidBody(m_Body, 1, -1);
    else if (m_Info.groupBits != 0 || m_Compound)
        world.addCollisionObject(m_Object.get(), 1, -1);
    // Triggers are placed at the actor frame before being added, so their bounds start in the
    // right place.
    PlaceTriggerObjects();
    for (const std::unique_ptr<BulletShape>& shape : m_Shapes)
        if (btCollisionObject* trigger = shape->GetTriggerObject())
            world.addCollisionObject(trigger, 1, -1);
    m_InWorld = true;
}

void BulletActor::RemoveFromWorld()
{
    if (!m_InWorld)
        return;
    btDiscreteDynamicsWorld& world = m_Scene.GetWorld();
    if (m_Body)
        world.removeRigidBody(m_Body);
    else if (m_Object->getBroadphaseHandle())
        world.removeCollisionObject(m_Object.get());
    for (const std::unique_ptr<BulletShape>& shape : m_Shapes)
        if (btCollisionObject* trigger = shape->GetTriggerObject(); trigger && trigger->getBroadphaseHandle())
            world.removeCollisionObject(trigger);
    m_InWorld = false;
}

// ---- Placement -----------------------------------------------------------------------------------------------

btTransform BulletActor::GetActorFrame() const
{
    // A static object's transform is the actor frame; a body's is the centre-of-mass frame, undone
    // by the inverse mass pose. Without rotation, a mass offset of (0, 1, 0) and a centre at (5,
    // 1, 0) put the actor at (5, 0, 0).
    if (!m_Body)
        return m_Object->getWorldTransform();
    return m_Object->getWorldTransform() * ToBullet(Inverse(m_MassLocalPose));
}

KitPose BulletActor::GetGlobalPose() const
{
    return FromBullet(GetActorFrame());
}

void BulletActor::PlaceObject(const KitPose& actorPose, bool teleport)
{
    // The body's transform is the actor pose followed by the mass pose.
    btTransform frame = ToBullet(m_Body ? actorPose * m_MassLocalPose : actorPose);
    // A teleport goes through setCenterOfMassTransform, which also sets the interpolation
    // transform; otherwise only the world transform changes.
    if (m_Body && teleport)
        m_Body->setCenterOfMassTransform(frame);
    else
        m_Object->setWorldTransform(frame);
    // Keeps the two transforms of a static object equal.
    if (!m_Body)
        m_Object->setInterpolationWorldTransform(frame);
    PlaceTriggerObjects();
    if (!m_InWorld)
        return;
    btDiscreteDynamicsWorld& world = m_Scene.GetWorld();
    // Updating the bounds at once lets queries made before the next step find the object at its
    // new place.
    if (m_Object->getBroadphaseHandle())
        world.updateSingleAabb(m_Object.get());
    for (const std::unique_ptr<BulletShape>& shape : m_Shapes)
        if (btCollisionObject* trigger = shape->GetTriggerObject(); trigger && trigger->getBroadphaseHandle())
            world.updateSingleAabb(trigger);
}

void BulletActor::PlaceTriggerObjects()
{
    btTransform frame = GetActorFrame();
    for (const std::unique_ptr<BulletShape>& shape : m_Shapes)
        shape->PlaceTriggerObject(frame);
}

void BulletActor::SetGlobalPose(const KitPose& pose)
{
    if (!pose.IsFinite())
    {
        m_Scene.GetSDK().ReportInvalidParameter("SetGlobalPose: the pose is not finite", __LINE__);
        return;
    }
    // A teleport cancels any kinematic move pending from MoveGlobalPose.
    m_HasMoveTarget = false;
    PlaceObject(pose, true);
}

void BulletActor::SetGlobalPosition(const Vector3f& position)
{
    // Only the position changes; the current rotation is read back from the actor frame.
    KitPose pose = GetGlobalPose();
    pose.position = position;
    SetGlobalPose(pose);
}

void BulletActor::SetGlobalOrientation(const Matrix3x3f& rotation)
{
    KitPose pose = GetGlobalPose();
    pose.rotation = rotation;
    SetGlobalPose(pose);
}

void BulletActor::SetGlobalOrientationQuat(const Quaternionf& rotation)
{
    SetGlobalOrientation(KitPose(rotation, Vector3f::zero).rotation);
}

void BulletActor::MoveGlobalPose(const KitPose& pose)
{
    if (!IsKinematic())
    {
        m_Scene.GetSDK().ReportInvalidParameter("MoveGlobalPose: the actor must be kinematic", __LINE__);
        return;
    }
    if (!pose.IsFinite())
    {
        m_Scene.GetSDK().ReportInvalidParameter("MoveGlobalPose: the pose is not finite", __LINE__);
        return;
    }
    // Only the current transform moves: Bullet derives the sweep velocity from the previous one.
    m_HasMoveTarget = true;
    PlaceObject(pose, false);
}

void BulletActor::MoveGlobalPosition(const Vector3f& position)
{
    KitPose pose = GetGlobalPose();
    pose.position = position;
    MoveGlobalPose(pose);
}

void BulletActor::MoveGlobalOrientation(const Matrix3x3f& rotation)
{
    KitPose pose = GetGlobalPose();
    pose.rotation = rotation;
    MoveGlobalPose(pose);
}

void BulletActor::MoveGlobalOrientationQuat(const Quaternionf& rotation)
{
    MoveGlobalOrientation(KitPose(rotation, Vector3f::zero).rotation);
}

// ---- Mass ----------------------------------------------------------------------------------------------------

void BulletActor::ApplyMassProperties()
{
    if (!m_Body)
        return;
    if (m_BodyFlags & kKitBodyKinematic)
    {
        // Mass 0 marks a Bullet body static; a kinematic one must stay in the moving list to get its velocity.
        m_Body->setMassProps(0, btVector3(0, 0, 0));
        m_Body->setCollisionFlags((m_Body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        // Disabled deactivation keeps the kinematic body from ever sleeping.
        m_Body->forceActivationState(DISABLE_DEACTIVATION);
    }
    else
    {
        m_Body->setMassProps(m_Mass, ToBullet(m_Inertia));
        m_Body->setCollisionFlags(m_Body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Switching back to dynamic lifts the no-sleep state that the kinematic branch forced, so
        // the body can sleep again.
        if (m_Body->getActivationState() == DISABLE_DEACTIVATION)
            m_Body->forceActivationState(ACTIVE_TAG);
    }
    // Recomputes the world-space inverse inertia from the new values and the current orientation.
    m_Body->updateInertiaTensor();
}

void BulletActor::SetMassLocalPose(const KitPose& pose)
{
    // The actor pose is read before the mass frame changes and placed again after it, so the actor
    // stays put while its centre of mass moves; leaving the world rebuilds the child poses
    // relative to the new frame.
    KitPose actorPose = GetGlobalPose();
    RemoveFromWorld();
    m_MassLocalPose = pose;
    PlaceObject(actorPose, true);
    AddToWorld();
}

bool BulletActor::UpdateMassFromShapes(float density, float totalMass)
{
    if (!m_Body)
        return false;
    std::vector<const BulletShape*> solid;
    float volume = 0.0F;
    for (const std::unique_ptr<BulletShape>& shape : m_Shapes)
    {
        if (shape->IsTrigger())
            continue;
        solid.push_back(shape.get());
        volume += shape->GetVolume();
    }
    // A positive totalMass takes precedence; otherwise density must be positive.
    bool byTotal = IsPositiveFinite(totalMass);
    if (solid.empty() || (!byTotal && !IsPositiveFinite(density)))
    {
        m_Scene.GetSDK().ReportInvalidParameter("UpdateMassFromShapes: no solid shape or no positive mass", __LINE__);
        return false;
    }
    // Masses by volume (shapes without volume share equally), centre of mass, then the inertia tensor about it.
    std::vector<float> masses;
    float mass = 0.0F;
    for (const BulletShape* shape : solid)
    {
        // Volumes 1 and 3 with totalMass 8 give masses 2 and 6, and density 2 gives the same. With
        // no volume at all, a total is shared equally, while density alone gives 0 and fails
        // below.
        float share = volume > 0.0F ? shape->GetVolume() / volume : 1.0F / static_cast<float>(solid.size());
        masses.push_back(byTotal ? totalMass * share : density * shape->GetVolume());
        mass += masses.back();
    }
    if (!IsPositiveFinite(mass))
        return false;
    btVector3 center(0, 0, 0);
    // The centre is the mass-weighted mean of the shapes' local positions: masses 2 and 6 at x 0
    // and 4 give x 3.
    for (size_t i = 0; i < solid.size(); ++i)
        center += ToBullet(solid[i]->GetLocalPose().position) * masses[i];
    center /= mass;
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (size_t i = 0; i < solid.size(); ++i)
    {
        btMatrix3x3 rotation = ToBullet(solid[i]->GetLocalPose().rotation);
        btVector3 inertia = solid[i]->GetUnitInertia() * masses[i];
        // Each shape's unit inertia, scaled by its mass, is rotated into the actor frame as
        // R·diag·Rᵀ.
        tensor += rotation.scaled(inertia) * rotation.transpose();
        btVector3 d = ToBullet(solid[i]->GetLocalPose().position) - center;
        // Parallel-axis term m(|d|²·I − d·dᵀ): d = (1, 0, 0) with mass 2 adds 0 about x and 2
        // about y and z.
        btMatrix3x3 offset(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                           d.dot(d) - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                           d.dot(d) - d.z() * d.z());
        tensor += offset.scaled(btVector3(masses[i], masses[i], masses[i]));
    }
    btMatrix3x3 axes;
    // Jacobi rotation with threshold 1e-6 and at most 32 steps: tensor becomes diagonal, and axes
    // holds the rotation from the principal axes to the actor frame.
    tensor.diagonalize(axes, 1e-6F, 32);
    // A reflection is made a rotation by negating the first axis, which leaves the diagonal
    // unchanged.
    if (axes.determinant() < 0)
        axes.setValue(-axes[0][0], axes[0][1], axes[0][2], -axes[1][0], axes[1][1], axes[1][2], -axes[2][0], axes[2][1],
                      axes[2][2]);
    // Each moment is kept at least mass × 1e-6 (2e-6 for mass 2), so flat or coincident shapes
    // still give a positive inertia.
    float floor = mass * 1e-6F;
    m_Mass = mass;
    m_Inertia = Vector3f(std::max(tensor[0][0], floor), std::max(tensor[1][1], floor), std::max(tensor[2][2], floor));
    // The mass frame is set before ApplyMassProperties, so the body is repositioned around the new
    // centre while the actor does not move.
    SetMassLocalPose(KitPose(FromBullet(axes), FromBullet(center)));
    ApplyMassProperties();
    return true;
}

void BulletActor::SetMass(float mass)
{
    // A static actor ignores the call silently, while a body reports a non-positive or non-finite
    // mass and keeps the old one.
    if (!m_Body)
        return;
    if (!IsPositiveFinite(mass))
    {
        m_Scene.GetSDK().ReportInvalidParameter("SetMass: the mass must be positive", __LINE__);
        return;
    }
    m_Mass = mass;
    ApplyMassProperties();
}

void BulletActor::SetCMassOffsetLocalPosition(const Vector3f& position)
{
    if (!m_Body || !IsFinite(position))
        return;
    KitPose pose = m_MassLocalPose;
    pose.position = position;
    SetMassLocalPose(pose);
}

Vector3f BulletActor::GetCMassGlobalPosition() const
{
    // On a body this is the centre of mass; on a static object it is the actor position.
    return FromBullet(m_Object->getWorldTransform().getOrigin());
}

void BulletActor::SetMassSpaceInertiaTensor(const Vector3f& inertia)
{
    if (!m_Body)
        return;
    if (!IsPositiveFinite(inertia.x) || !IsPositiveFinite(inertia.y) || !IsPositiveFinite(inertia.z))
    {
        m_Scene.GetSDK().ReportInvalidParameter("SetMassSpaceInertiaTensor: the inertia must be positive", __LINE__);
        return;
    }
    m_Inertia = inertia;
    ApplyMassProperties();
}

// ---- Motion --------------------------------------------------------------------------------------------------

void BulletActor::SetLinearVelocity(const Vector3f& velocity)
{
    if (!m_Body || !IsFinite(velocity))
        return;
    m_Body->setLinearVelocity(ToBullet(velocity));
    // Only a nonzero velocity wakes the body, so clearing the velocity leaves a sleeping body
    // asleep.
    if (velocity != Vector3f::zero)
        m_Body->activate();
}

Vector3f BulletActor::GetLinearVelocity() const
{
    return m_Body ? FromBullet(m_Body->getLinearVelocity()) : Vector3f::zero;
}

void BulletActor::SetAngularVelocity(const Vector3f& velocity)
{
    if (!m_Body || !IsFinite(velocity))
        return;
    m_Body->setAngularVelocity(ToBullet(velocity));
    if (velocity != Vector3f::zero)
        m_Body->activate();
}

Vector3f BulletActor::GetAngularVelocity() const
{
    return m_Body ? FromBullet(m_Body->getAngularVelocity()) : Vector3f::zero;
}

void BulletActor::SetBodyFlags(uint32_t flags)
{
    if (!m_Body)
        return;
    // These are the bits that differ from the stored flags; only a change of the kinematic bit
    // triggers re-entry below.
    uint32_t changed = m_BodyFlags ^ flags;
    m_BodyFlags = flags;
    if (flags & kKitBodyDisableGravity)
    {
        // The flag keeps the world from overwriting this body's gravity when it is added or when
        // the world's gravity changes, and zero keeps the body weightless.
        m_Body->setFlags(m_Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        m_Body->setGravity(btVector3(0, 0, 0));
    }
    else
    {
        m_Body->setFlags(m_Body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // With the flag cleared, the body takes the scene gravity at once.
        m_Body->setGravity(ToBullet(m_Scene.GetGravity()));
    }
    m_Body->setLinearFactor(AxisFactor(flags, kKitBodyFrozenPosX, kKitBodyFrozenPosY, kKitBodyFrozenPosZ));
    m_Body->setAngularFactor(AxisFactor(flags, kKitBodyFrozenRotX, kKitBodyFrozenRotY, kKitBodyFrozenRotZ));
    if (changed & kKitBodyKinematic)
    {
        // Bullet sorts bodies into static, kinematic and moving when they enter the world.
        bool wasInWorld = m_InWorld;
        // During construction the actor is not in the world yet, so it is not added here; the
        // constructor adds it later.
        RemoveFromWorld();
        m_HasMoveTarget = false;
        ApplyMassProperties();
        if (wasInWorld)
            AddToWorld();
    }
}

void BulletActor::ApplyForce(const btVector3& force, int mode, bool wakeUp)
{
    // A zero or broken force does nothing, not even wake the body.
    if (!IsMovedByForces() || force.fuzzyZero() || !IsFinite(FromBullet(force)))
        return;
    // Velocity change and acceleration are scaled by mass, so mass 2 and a velocity change of (0,
    // 3, 0) apply an impulse of (0, 6, 0). Any other mode value acts as a plain force.
    switch (mode)
    {
    case kKitImpulse:
    case kKitSmoothImpulse:
        m_Body->applyCentralImpulse(force);
        break;
    case kKitVelocityChange:
    case kKitSmoothVelocityChange:
        m_Body->applyCentralImpulse(force * m_Mass);
        break;
    case kKitAcceleration:
        m_Body->applyCentralForce(force * m_Mass);
        break;
    default:
        m_Body->applyCentralForce(force);
        break;
    }
    if (wakeUp)
        m_Body->activate();
}

void BulletActor::ApplyTorque(const btVector3& torque, int mode, bool wakeUp)
{
    if (!IsMovedByForces() || torque.fuzzyZero() || !IsFinite(FromBullet(torque)))
        return;
    // The world inertia is rebuilt from Bullet's inverse, so a wanted angular velocity change or
    // acceleration becomes a torque impulse or a torque.
    btMatrix3x3 inertia = m_Body->getInvInertiaTensorWorld().inverse();
    switch (mode)
    {
    case kKitImpulse:
    case kKitSmoothImpulse:
        m_Body->applyTorqueImpulse(torque);
        break;
    case kKitVelocityChange:
    case kKitSmoothVelocityChange:
        m_Body->applyTorqueImpulse(inertia * torque);
        break;
    case kKitAcceleration:
        m_Body->applyTorque(inertia * torque);
        break;
    default:
        m_Body->applyTorque(torque);
        break;
    }
    if (wakeUp)
        m_Body->activate();
}

void BulletActor::AddForce(const Vector3f& force, int mode, bool wakeUp)
{
    ApplyForce(ToBullet(force), mode, wakeUp);
}

void BulletActor::AddLocalForce(const Vector3f& force, int mode, bool wakeUp)
{
    // Local vectors are rotated by the actor frame's basis, not by the centre-of-mass frame's.
    ApplyForce(GetActorFrame().getBasis() * ToBullet(force), mode, wakeUp);
}

void BulletActor::AddTorque(const Vector3f& torque, int mode, bool wakeUp)
{
    ApplyTorque(ToBullet(torque), mode, wakeUp);
}

void BulletActor::AddLocalTorque(const Vector3f& torque, int mode, bool wakeUp)
{
    ApplyTorque(GetActorFrame().getBasis() * ToBullet(torque), mode, wakeUp);
}

void BulletActor::AddForceAtPos(const Vector3f& force, const Vector3f& position, int mode, bool wakeUp)
{
    if (!IsMovedByForces() || !IsFinite(force) || !IsFinite(position))
        return;
    // The lever arm is measured from the centre of mass, which is the object's origin on a body.
    btVector3 arm = ToBullet(position) - m_Object->getWorldTransform().getOrigin();
    btVector3 value = ToBullet(force);
    switch (mode)
    {
    case kKitImpulse:
    case kKitSmoothImpulse:
        m_Body->applyImpulse(value, arm);
        break;
    case kKitVelocityChange:
    case kKitSmoothVelocityChange:
        m_Body->applyImpulse(value * m_Mass, arm);
        break;
    case kKitAcceleration:
        m_Body->applyForce(value * m_Mass, arm);
        break;
    default:
        m_Body->applyForce(value, arm);
        break;
    }
    if (wakeUp)
        m_Body->activate();
}

bool BulletActor::IsSleeping() const
{
    return m_Body && m_Body->getActivationState() == ISLAND_SLEEPING;
}

bool BulletActor::IsAwake() const
{
    return m_Body && m_Body->isActive();
}

void BulletActor::WakeUp(float)
{
    // The duration argument is ignored; activate(true) also wakes kinematic bodies, which Bullet
    // skips without the force flag.
    if (m_Body)
        m_Body->activate(true);
}

void BulletActor::PutToSleep()
{
    if (!IsMovedByForces())
        return;
    // Velocities are zeroed so that the sleeping body holds no motion.
    m_Body->setLinearVelocity(btVector3(0, 0, 0));
    m_Body->setAngularVelocity(btVector3(0, 0, 0));
    m_Body->setActivationState(ISLAND_SLEEPING);
}

bool BulletActor::SaveBodyToDesc(KitBodyDesc& desc) const
{
    if (!m_Body)
        return false;
    desc.massLocalPose = m_MassLocalPose;
    desc.massSpaceInertia = m_Inertia;
    desc.mass = m_Mass;
    desc.linearVelocity = GetLinearVelocity();
    desc.angularVelocity = GetAngularVelocity();
    desc.linearDamping = m_LinearDamping;
    desc.angularDamping = m_AngularDamping;
    desc.flags = m_BodyFlags;
    desc.sleepLinearVelocity = m_SleepLinearVelocity;
    desc.sleepAngularVelocity = m_SleepAngularVelocity;
    desc.solverIterationCount = m_SolverIterations;
    desc.maxAngularVelocity = m_MaxAngularVelocity;
    // Records the sleep state, so a body created from this description starts asleep too.
    desc.sleeping = IsSleeping();
    return true;
}

// ---- Stepping ------------------------------------------------------------------------------------------------

void BulletActor::BeforeStep(float elapsedTime)
{
    // Only active bodies that are moved by forces get this work, so a sleeping body's velocity is
    // left untouched.
    if (!IsMovedByForces() || !m_Body->isActive())
        return;
    const BulletSDK& sdk = m_Scene.GetSDK();
    // A negative per-actor threshold means the SDK default, which is stored squared: 0.0225 gives
    // 0.15, and a negative default becomes 0.
    float sleepLinear = m_SleepLinearVelocity >= 0.0F
                            ? m_SleepLinearVelocity
                            : std::sqrt(std::max(sdk.GetParameter(kKitDefaultSleepLinVelSquared), 0.0F));
    float sleepAngular = m_SleepAngularVelocity >= 0.0F
                             ? m_SleepAngularVelocity
                             : std::sqrt(std::max(sdk.GetParameter(kKitDefaultSleepAngVelSquared), 0.0F));
    m_Body->setSleepingThresholds(sleepLinear, sleepAngular);
    // Damping as a rate: the velocity shrinks by 1 / (1 + rate × step), which never reverses it.
    m_Body->setLinearVelocity(m_Body->getLinearVelocity() / (1.0F + elapsedTime * m_LinearDamping));
    m_Body->setAngularVelocity(m_Body->getAngularVelocity() / (1.0F + elapsedTime * m_AngularDamping));
    // Continuous collision needs both the SDK switch and a positive skeleton radius, which serves
    // as both the motion threshold and the swept sphere; otherwise 0 turns it off.
    bool continuous = sdk.GetParameter(kKitContinuousCD) != 0.0F && m_SkeletonRadius > 0.0F;
    m_Body->setCcdMotionThreshold(continuous ? m_SkeletonRadius : 0.0F);
    m_Body->setCcdSweptSphereRadius(continuous ? m_SkeletonRadius : 0.0F);
}

void BulletActor::AfterStep()
{
    // A kinematic move target lasts one step only.
    m_HasMoveTarget = false;
    if (!m_Body)
        return;
    if (IsMovedByForces() && m_Body->isActive())
    {
        // A negative per-actor limit falls back to the SDK's, and a negative result means no
        // limit. A speed of 14 against a limit of 7 halves the angular velocity and keeps its
        // direction.
        float limit =
            m_MaxAngularVelocity >= 0.0F ? m_MaxAngularVelocity : m_Scene.GetSDK().GetParameter(kKitMaxAngularVelocity);
        btVector3 angular = m_Body->getAngularVelocity();
        float speed = angular.length();
        if (limit >= 0.0F && speed > limit)
            m_Body->setAngularVelocity(angular * (limit / speed));
    }
    // Triggers follow the body to where the step left it.
    PlaceTriggerObjects();
}
