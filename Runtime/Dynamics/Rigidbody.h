#pragma once
#include <cstdint>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Serialize/SerializeDeclare.h"
#include "Runtime/Utilities/ListNode.h"

class KitActor;
class Rigidbody;
class Transform;

// A body that interpolates or extrapolates: the pose before the latest step, and whether the body was moved by
// other means since (then it is left alone until the next step). Linked in the physics manager's list.
struct InterpolationNode
{
    ListNode node;
    Vector3f previousPosition;
    Quaternionf previousRotation;
    Rigidbody* body = nullptr;
    int skip = 1;
};

// Makes its game object a dynamic body of the physics kit. Owns one actor with a body, which holds the shapes
// of the colliders on its game object and on descendants without a body of their own. Keeps the actor in step
// with the fields, and actor and transform in step both ways. An inactive body keeps its actor in the physics
// manager's inactive scene, so velocities and sleep survive deactivation. Owned by its game object; main
// thread only.
class Rigidbody : public Component
{
    OXBEL_DECLARE_CLASS(Rigidbody, Component)
    DECLARE_OBJECT_SERIALIZE(Rigidbody)
public:
    // Values of m_Interpolate.
    enum Interpolation
    {
        kNoInterpolation = 0,
        kInterpolate = 1,
        kExtrapolate = 2,
    };

    Rigidbody(BaseAllocator* allocator, ObjectCreationMode mode);
    // Releases the actor without rebuilding the colliders.
    ~Rigidbody() override;

    void DidLoad(int mode) override;
    void Reset() override;
    // The actor's contact-report group for the game object's scripts.
    void SupportedMessagesDidChange(int mask) override;
    // Moves the body, with its state, to the inactive scene (unless the game object is being destroyed).
    void Deactivate(int mode) override;

    // Properties. The setters store the field and update the actor when there is one.
    void SetMass(float mass);
    float GetMass() const;
    void SetDrag(float drag);
    float GetDrag() const { return m_Drag; }
    void SetAngularDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetUseGravity(bool useGravity);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetIsKinematic(bool kinematic);
    // The kit's flag, not the field.
    bool GetIsKinematic() const;
    // Bits 2, 4, 8 freeze the position along X, Y, Z; 16, 32, 64 the rotation about them; others are dropped.
    void SetConstraints(int constraints);
    int GetConstraints() const { return m_Constraints; }
    // 0 discrete, 1 continuous, 2 continuous against moving bodies as well.
    void SetCollisionDetectionMode(int mode);
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetInterpolation(int interpolation);
    int GetInterpolation() const { return m_Interpolate; }

    // Motion state, from the actor (zero without one).
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    Vector3f GetWorldCenterOfMass() const;
    bool IsSleeping() const;
    void Sleep();

    // Teleports; a kinematic body also takes the place as its move target.
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    // A kinematic body sweeps there in the next step; others teleport.
    void MovePosition(const Vector3f& position);
    void MoveRotation(const Quaternionf& rotation);

    // Forces with the kit's force mode (0 force, 1 impulse, 2 velocity change, 3 and 4 their smooth forms,
    // 5 acceleration); a kinematic body ignores them.
    void AddForce(const Vector3f& force, int mode);
    void AddRelativeForce(const Vector3f& force, int mode);
    void AddTorque(const Vector3f& torque, int mode);
    void AddRelativeTorque(const Vector3f& torque, int mode);
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode);
    // Full force at radius 0 or less; fades to 0 at the radius; the upwards modifier lowers the centre.
    void AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode);

    // Used by colliders, joints and the physics manager.
    // Makes sure the actor exists in the physics scene (active) or the inactive scene, carrying its state over.
    void CreateActor(bool active);
    // Releases the actor and the colliders' shapes on it; rebuildColliders moves them to the next body up.
    void ReleaseActor(bool rebuildColliders);
    // Mass properties from the first solid shape on, or mass m_Mass at the origin with unit inertia.
    void UpdateMassDistribution();
    void SyncPoseFromTransform();
    void UpdateInterpolationNode();
    void UpdateDepthBucket();
    void ClosestPointOnShapeBounds(const Vector3f& point, Vector3f& closest, float& sqrDistance) const;
    // The "OnTransformChanged" handler.
    void TransformChanged(int mask);

    KitActor* GetActor() const { return m_Actor; }
    bool IsInPhysicsScene() const { return m_Actor && m_InPhysicsScene; }
    // A kinematic body whose target came from its transform: the manager does not write its pose back.
    bool IsDrivenByTransform() const { return m_DrivenByTransform; }
    InterpolationNode* GetInterpolationNode() const { return m_InterpolationNode; }
    ListNode& GetDepthNode() { return m_DepthNode; }
    Transform& GetTransform() const;

    static void InitializeClass();

private:
    void ApplyAllProperties();
    void MarkMovedByScript();

    ListNode m_DepthNode;
    KitActor* m_Actor;
    float m_Mass;
    float m_Drag;
    float m_AngularDrag;
    bool m_InPhysicsScene;
    bool m_UseGravity;
    bool m_IsKinematic;
    int m_Constraints;
    int m_CollisionDetection;
    int m_AppliedCollisionDetection;
    uint8_t m_Interpolate;
    bool m_DrivenByTransform;
    InterpolationNode* m_InterpolationNode;
};
