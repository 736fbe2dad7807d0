/*
 * Serialises the hinge's spring, motor and limit settings and builds a revolute joint in the
 * physics kit from them. Settings are kept in degrees and converted to radians for the kit.
 * BuildJoint makes a new joint or reloads the existing one. SetAxis and SetAnchor only refresh the
 * live joint's local frames, through a save-modify-load round trip.
 */
#include "Runtime/Dynamics/HingeJoint.h"

#include <utility>

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(HingeJoint)
IMPLEMENT_OBJECT_SERIALIZE(HingeJoint)

namespace
{
float Radians(float degrees)
{
    // Example: 90 degrees gives about 1.5708 radians.
    return degrees * 2.0F * 3.14159265358979F / 360.0F;
}
} // namespace

template <class TransferFunction> void JointSpring::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(spring, "spring", 2048);
    transfer.Transfer(damper, "damper", 2048);
    transfer.Transfer(targetPosition, "targetPosition", 2048);
}

template <class TransferFunction> void JointMotor::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(targetVelocity, "targetVelocity", 2048);
    transfer.Transfer(force, "force");
    // freeSpin is written under the type string SInt32.
    transfer.TransferWithTypeString(freeSpin, "freeSpin", "SInt32", 256);
}

template <class TransferFunction> void JointLimits::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(min, "min", 2048);
    transfer.Transfer(max, "max", 2048);
    transfer.Transfer(minBounce, "minBounce", 2048);
    transfer.Transfer(maxBounce, "maxBounce", 2048);
}

HingeJoint::HingeJoint(BaseAllocator* allocator, ObjectCreationMode mode)
    : Joint(allocator, mode), m_UseLimits(false), m_UseMotor(false), m_UseSpring(false)
{
}

KitMotorDesc HingeJoint::ToKitMotor() const
{
    KitMotorDesc motor;
    motor.velTarget = Radians(m_Motor.targetVelocity);
    motor.maxForce = m_Motor.force;
    // Any non-zero freeSpin turns free spin on.
    motor.freeSpin = m_Motor.freeSpin != 0;
    return motor;
}

KitJointLimitPairDesc HingeJoint::ToKitLimits() const
{
    KitJointLimitPairDesc limits;
    limits.low = KitJointLimitDesc{Radians(m_Limits.min), m_Limits.minBounce, m_Limits.minHardness};
    limits.high = KitJointLimitDesc{Radians(m_Limits.max), m_Limits.maxBounce, m_Limits.maxHardness};
    // The kit gets low at or below high; bounce and hardness move with their value. Example: min
    // 30 and max -10 give low -0.1745 and high 0.5236.
    if (limits.low.value > limits.high.value)
        std::swap(limits.low, limits.high);
    return limits;
}

KitSpringDesc HingeJoint::ToKitSpring() const
{
    return KitSpringDesc{m_Spring.spring, m_Spring.damper, Radians(m_Spring.targetPosition)};
}

void HingeJoint::BuildJoint()
{
    KitScene* scene = GetPhysicsScene();
    if (!scene)
        return;
    KitRevoluteJointDesc desc;
    // Only a simulating joint's settings are carried over. Any other case starts from a default
    // description.
    if (m_Joint && m_Joint->GetState() == kKitJointSimulating)
        m_Joint->SaveToDesc(desc);
    desc.motor = ToKitMotor();
    desc.limit = ToKitLimits();
    desc.spring = ToKitSpring();
    // Each of the three settings is stored either way; only the enable bits decide whether the kit
    // uses them.
    desc.flags = (m_UseLimits ? kKitRevoluteLimitEnabled : 0u) | (m_UseMotor ? kKitRevoluteMotorEnabled : 0u) |
                 (m_UseSpring ? kKitRevoluteSpringEnabled : 0u);
    // A joint on a game object without a body (damaged data) is refused: there is nothing to join.
    if (!FillCommonDesc(desc, false))
        return;
    // An existing joint is reloaded in place rather than created again.
    if (m_Joint)
        m_Joint->LoadFromDesc(desc);
    else
        m_Joint = scene->CreateJoint(desc);
}

void HingeJoint::UpdateFrames(int parts)
{
    // The new axis or anchor is only stored while the joint is inactive or missing. The next
    // BuildJoint uses it.
    if (!IsActive() || !m_Joint)
        return;
    KitRevoluteJointDesc desc;
    // Reading the current description first keeps every setting except the frames being changed.
    m_Joint->SaveToDesc(desc);
    FillLocalFrames(desc, parts);
    m_Joint->LoadFromDesc(desc);
}

void HingeJoint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    UpdateFrames(kFrameAxes);
}

void HingeJoint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    UpdateFrames(kFrameAnchors);
}

template <class TransferFunction> void HingeJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", 2048);
    transfer.Transfer(m_Anchor, "m_Anchor", 2048);
    transfer.Transfer(m_Axis, "m_Axis", 2048);
    transfer.Transfer(m_UseSpring, "m_UseSpring");
    // Each bool is followed by an alignment step before the struct that comes after it.
    transfer.Align();
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_Limits, "m_Limits");
    transfer.Transfer(m_BreakForce, "m_BreakForce");
    transfer.Transfer(m_BreakTorque, "m_BreakTorque");
}
