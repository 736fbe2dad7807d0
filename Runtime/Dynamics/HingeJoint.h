#pragma once
#include <cstdint>

#include "Runtime/Dynamics/Joint.h"

struct KitJointLimitPairDesc;
struct KitMotorDesc;
struct KitSpringDesc;

// A spring towards a target angle (degrees).
struct JointSpring
{
    float spring = 0.0F;
    float damper = 0.0F;
    float targetPosition = 0.0F;

    static const char* GetTypeString() { return "JointSpring"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A motor driving the angular velocity (degrees a second) with at most the force; free spin never brakes.
struct JointMotor
{
    float targetVelocity = 0.0F;
    float force = 0.0F;
    int freeSpin = 0;

    static const char* GetTypeString() { return "JointMotor"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Angle limits (degrees) with their bounce; the hardness of each end is not stored and starts at 0.
struct JointLimits
{
    float min = 0.0F;
    float minBounce = 0.0F;
    float minHardness = 0.0F;
    float max = 0.0F;
    float maxBounce = 0.0F;
    float maxHardness = 0.0F;

    static const char* GetTypeString() { return "JointLimits"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A hinge: the bodies turn about one axis through the anchor, with optional limits, motor and spring.
// Configured by its stored fields. Owned by its game object; main thread only.
class HingeJoint : public Joint
{
    OXBEL_DECLARE_CLASS(HingeJoint, Joint)
    DECLARE_OBJECT_SERIALIZE(HingeJoint)
public:
    HingeJoint(BaseAllocator* allocator, ObjectCreationMode mode);

    void SetAxis(const Vector3f& axis) override;
    void SetAnchor(const Vector3f& anchor) override;
    // Creates the kit joint, or updates the live one in place.
    void BuildJoint() override;

    const JointLimits& GetLimits() const { return m_Limits; }
    void SetLimits(const JointLimits& limits) { m_Limits = limits; }
    const JointSpring& GetSpring() const { return m_Spring; }
    void SetSpring(const JointSpring& spring) { m_Spring = spring; }
    const JointMotor& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor& motor) { m_Motor = motor; }
    void SetUseLimits(bool use) { m_UseLimits = use; }
    void SetUseMotor(bool use) { m_UseMotor = use; }
    void SetUseSpring(bool use) { m_UseSpring = use; }

    // The settings in the kit's units (radians); limits given the wrong way round are put in order.
    KitMotorDesc ToKitMotor() const;
    KitJointLimitPairDesc ToKitLimits() const;
    KitSpringDesc ToKitSpring() const;

private:
    void UpdateFrames(int parts);

    JointLimits m_Limits;
    JointSpring m_Spring;
    JointMotor m_Motor;
    bool m_UseLimits;
    bool m_UseMotor;
    bool m_UseSpring;
};
