#pragma once
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeDeclare.h"

class KitJoint;
class Rigidbody;
class Transform;
struct KitRevoluteJointDesc;

// Base of the joints that tie the rigid body of their game object to a second body (the connected body) or to
// the world through a kit joint. Anchor and axis are given in the joint's local space and turned into the
// frames of the two kit actors. The kit may break a joint whose load exceeds its break limits; the physics
// reports then tell the game object and destroy the joint. Owned by its game object; main thread only.
class Joint : public Component
{
    OXBEL_DECLARE_CLASS(Joint, Component)
    DECLARE_OBJECT_SERIALIZE(Joint)
public:
    Joint(BaseAllocator* allocator, ObjectCreationMode mode);
    // Releases the kit joint.
    ~Joint() override;

    // Builds the kit joint when active, releases it when not.
    void DidLoad(int mode) override;
    // A connected body that is the joint's own body is cleared.
    void CheckConsistency() override;
    // Anchor at the top of the game object's local bounds on its y axis (the origin without bounds), axis along X.
    void Reset() override;
    void Deactivate(int mode) override;

    // Operations added after Component's, in this order.
    virtual void SetAxis(const Vector3f& axis) = 0;
    virtual void SetAnchor(const Vector3f& anchor) = 0;
    // The hinge's anchor, axis and a normal at right angles to it, in the world.
    virtual void ComputeWorldHingeFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal);
    virtual void BuildJoint() = 0;

    void ReleaseJoint();
    KitJoint* GetKitJoint() const { return m_Joint; }
    // The kit broke and released the joint.
    void ForgetBrokenKitJoint() { m_Joint = nullptr; }

    const Vector3f& GetAnchor() const { return m_Anchor; }
    const Vector3f& GetAxis() const { return m_Axis; }
    Rigidbody* GetConnectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    float GetBreakForce() const { return m_BreakForce; }
    void SetBreakForce(float force) { m_BreakForce = force; }
    float GetBreakTorque() const { return m_BreakTorque; }
    void SetBreakTorque(float torque) { m_BreakTorque = torque; }

protected:
    // Flags of FillLocalFrames.
    enum FrameParts
    {
        kFrameAxes = 1,
        kFrameAnchors = 2,
    };
    // The two actors' local frames of the hinge: axes and normals, anchors, or both.
    void FillLocalFrames(KitRevoluteJointDesc& desc, int parts);
    // Break limits, user data and the two actors (the own body first unless swapped); a change of the actors
    // releases the kit joint; frames are filled when never set or there is no kit joint. False when the game
    // object has no body to join (damaged data): then nothing is to be built.
    bool FillCommonDesc(KitRevoluteJointDesc& desc, bool swap);
    // point relative to the transform's world position, in its rotated frame (scale left out).
    static Vector3f ComputeLocalAnchor(const Transform& transform, const Vector3f& point);

    KitJoint* m_Joint;
    Vector3f m_Anchor;
    Vector3f m_Axis;
    bool m_FramesSet;
    float m_BreakForce;
    float m_BreakTorque;
    PPtr<Rigidbody> m_ConnectedBody;
};
