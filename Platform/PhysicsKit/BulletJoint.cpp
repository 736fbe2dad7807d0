#include <algorithm>
#include <cfloat>

#include "Platform/PhysicsKit/BulletConvert.h"
#include "Platform/PhysicsKit/BulletKit.h"

namespace
{
// Index of the hinge's angle among the constraint's six axes (0-2 linear, 3-5 angular).
const int kHingeAxis = 3;
// Maxima at or above this are no limit at all.
const float kUnlimited = FLT_MAX * 0.5F;
} // namespace

BulletJoint::BulletJoint(BulletScene& scene, const KitRevoluteJointDesc& desc) : m_Scene(scene), m_Desc(desc)
{
    userData = desc.userData;
    CreateConstraint();
}

BulletJoint::~BulletJoint()
{
    RemoveConstraint();
}

KitScene& BulletJoint::GetScene() const
{
    return m_Scene;
}

BulletActor* BulletJoint::ActorOf(int side) const
{
    return static_cast<BulletActor*>(m_Desc.actors[side]);
}

btTransform BulletJoint::FrameOf(int side) const
{
    Vector3f axis = m_Desc.localAxis[side];
    Vector3f normal = m_Desc.localNormal[side];
    Matrix3x3f basis;
    basis.SetBasis(axis, normal, Cross(axis, normal));
    KitPose frame(basis, m_Desc.localAnchor[side]);
    BulletActor* actor = ActorOf(side);
    if (!actor)
        return ToBullet(frame);
    // A body's Bullet frame is its centre of mass; a static actor is joined as the fixed world at its pose.
    if (actor->IsDynamic())
        return ToBullet(Inverse(actor->GetMassLocalPose()) * frame);
    return ToBullet(actor->GetGlobalPose() * frame);
}

void BulletJoint::CreateConstraint()
{
    BulletActor* first = ActorOf(0);
    m_Swapped = !first || !first->IsDynamic();
    BulletActor* a = ActorOf(m_Swapped ? 1 : 0);
    BulletActor* b = ActorOf(m_Swapped ? 0 : 1);
    btRigidBody& bodyB = b && b->IsDynamic() ? *b->GetBody() : btTypedConstraint::getFixedBody();
    m_Constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->GetBody(), bodyB, FrameOf(m_Swapped ? 1 : 0),
                                                                    FrameOf(m_Swapped ? 0 : 1));
    m_Constraint->setLinearLowerLimit(btVector3(0, 0, 0));
    m_Constraint->setLinearUpperLimit(btVector3(0, 0, 0));
    ApplySettings();
    // Joined bodies do not collide with each other.
    m_Scene.GetWorld().addConstraint(m_Constraint.get(), true);
    a->GetBody()->activate(true);
    m_State = kKitJointSimulating;
}

void BulletJoint::RemoveConstraint()
{
    if (!m_Constraint)
        return;
    m_Scene.GetWorld().removeConstraint(m_Constraint.get());
    m_Constraint.reset();
}

void BulletJoint::ApplySettings()
{
    float sign = m_Swapped ? -1.0F : 1.0F;
    // Lower above upper frees the axis.
    float low = 1.0F;
    float high = -1.0F;
    if (m_Desc.flags & kKitRevoluteLimitEnabled)
    {
        low = m_Swapped ? -m_Desc.limit.high.value : m_Desc.limit.low.value;
        high = m_Swapped ? -m_Desc.limit.low.value : m_Desc.limit.high.value;
    }
    m_Constraint->setAngularLowerLimit(btVector3(low, 0, 0));
    m_Constraint->setAngularUpperLimit(btVector3(high, 0, 0));
    m_Constraint->setBounce(kHingeAxis, std::max(m_Desc.limit.low.restitution, m_Desc.limit.high.restitution));
    // Bullet's limits give way to a fifth of their error a step by default; hard limits hold at once.
    float hardness = std::clamp(std::min(m_Desc.limit.low.hardness, m_Desc.limit.high.hardness), 0.0F, 1.0F);
    m_Constraint->setParam(BT_CONSTRAINT_STOP_ERP, 0.2F + 0.7F * hardness, kHingeAxis);
    bool motor = (m_Desc.flags & kKitRevoluteMotorEnabled) != 0;
    m_Constraint->enableMotor(kHingeAxis, motor);
    m_Constraint->setTargetVelocity(kHingeAxis, sign * std::clamp(m_Desc.motor.velTarget, -kUnlimited, kUnlimited));
    m_Constraint->setMaxMotorForce(kHingeAxis, m_Desc.motor.maxForce);
}

void BulletJoint::ApplySpring()
{
    // The spring acts as a torque about the hinge: stiffness towards the target angle, damping against the
    // hinge's own turning speed.
    m_Constraint->calculateTransforms();
    btRigidBody& a = m_Constraint->getRigidBodyA();
    btRigidBody& b = m_Constraint->getRigidBodyB();
    btVector3 axis = m_Constraint->getCalculatedTransformA().getBasis().getColumn(0);
    float sign = m_Swapped ? -1.0F : 1.0F;
    float angle = sign * m_Constraint->getAngle(0);
    float speed = sign * axis.dot(a.getAngularVelocity() - b.getAngularVelocity());
    float torque = m_Desc.spring.spring * (m_Desc.spring.targetValue - angle) - m_Desc.spring.damper * speed;
    a.applyTorque(axis * (sign * torque));
    b.applyTorque(axis * (-sign * torque));
    a.activate();
}

void BulletJoint::LoadFromDesc(const KitRevoluteJointDesc& desc)
{
    if (!desc.IsValid())
    {
        m_Scene.GetSDK().ReportInvalidParameter("LoadFromDesc: the joint description is not valid", __LINE__);
        return;
    }
    bool sameActors = desc.actors[0] == m_Desc.actors[0] && desc.actors[1] == m_Desc.actors[1];
    m_Desc = desc;
    userData = desc.userData;
    if (!m_Constraint || !sameActors)
    {
        RemoveConstraint();
        CreateConstraint();
        return;
    }
    m_Constraint->setFrames(FrameOf(m_Swapped ? 1 : 0), FrameOf(m_Swapped ? 0 : 1));
    ApplySettings();
}

void BulletJoint::Unbind()
{
    RemoveConstraint();
    m_Desc.actors[0] = m_Desc.actors[1] = nullptr;
    m_State = kKitJointUnbound;
}

void BulletJoint::BeforeStep(float elapsedTime)
{
    if (!m_Constraint || m_State != kKitJointSimulating)
        return;
    m_Constraint->setFrames(FrameOf(m_Swapped ? 1 : 0), FrameOf(m_Swapped ? 0 : 1));
    // Bullet breaks a constraint on an impulse; the kit's limits are loads.
    float limit = GetBreakingImpulse();
    m_Constraint->setBreakingImpulseThreshold(limit >= kUnlimited ? SIMD_INFINITY : limit * elapsedTime);
    if (m_Desc.flags & kKitRevoluteSpringEnabled)
        ApplySpring();
    if (!(m_Desc.flags & kKitRevoluteMotorEnabled) || !m_Desc.motor.freeSpin)
        return;
    // A free-spinning motor lets the hinge run faster than its target without braking it.
    const btRigidBody& a = m_Constraint->getRigidBodyA();
    const btRigidBody& b = m_Constraint->getRigidBodyB();
    btVector3 axis = a.getWorldTransform().getBasis() * m_Constraint->getFrameOffsetA().getBasis().getColumn(0);
    float speed = (m_Swapped ? -1.0F : 1.0F) * axis.dot(a.getAngularVelocity() - b.getAngularVelocity());
    float target = m_Desc.motor.velTarget;
    m_Constraint->enableMotor(kHingeAxis, target >= 0.0F ? speed < target : speed > target);
}

bool BulletJoint::CheckBroken()
{
    if (!m_Constraint || m_State != kKitJointSimulating || m_Constraint->isEnabled())
        return false;
    m_State = kKitJointBroken;
    RemoveConstraint();
    return true;
}
