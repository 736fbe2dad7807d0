#pragma once
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Serialize/SerializeDeclare.h"
#include "Runtime/Utilities/ListNode.h"

// Pushes the rigid body of its game object with the same forces and torques in every fixed step while it is
// enabled and active; a member of the fixed-update list, so it acts before each physics step. Owned by its game
// object; main thread only.
class ConstantForce : public Behaviour
{
    OXBEL_DECLARE_CLASS(ConstantForce, Behaviour)
    DECLARE_OBJECT_SERIALIZE(ConstantForce)
public:
    ConstantForce(BaseAllocator* allocator, ObjectCreationMode mode);
    ~ConstantForce() override;

    void Reset() override;
    // Force, relative force, torque, relative torque, each as a force; nothing without a body.
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    const Vector3f& GetForce() const { return m_Force; }
    void SetForce(const Vector3f& force) { m_Force = force; }
    const Vector3f& GetRelativeForce() const { return m_RelativeForce; }
    void SetRelativeForce(const Vector3f& force) { m_RelativeForce = force; }
    const Vector3f& GetTorque() const { return m_Torque; }
    void SetTorque(const Vector3f& torque) { m_Torque = torque; }
    const Vector3f& GetRelativeTorque() const { return m_RelativeTorque; }
    void SetRelativeTorque(const Vector3f& torque) { m_RelativeTorque = torque; }

private:
    Vector3f m_Force;
    Vector3f m_RelativeForce;
    Vector3f m_Torque;
    Vector3f m_RelativeTorque;
    ListNode m_FixedUpdateNode;
};
