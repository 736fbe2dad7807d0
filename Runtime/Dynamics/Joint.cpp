/*
 * Keeps one kit joint (m_Joint) in step with the component's state and turns the joint's local
 * anchor, axis and break limits into a revolute joint description for the subclasses' BuildJoint.
 * DidLoad builds when the component is active and releases otherwise; Deactivate and the
 * destructor release. FillCommonDesc makes and syncs the actors of both bodies, releases the kit
 * joint when the actors change, and then refills the frames. FillLocalFrames gets the world hinge
 * from ComputeWorldHingeFrame and expresses it in each actor's space through ComputeLocalAnchor
 * and the inverse rotation.
 */
#include "Runtime/Dynamics/Joint.h"

#include <cfloat>
#include <cmath>

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/GameObjectBounds.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(Joint)
IMPLEMENT_OBJECT_SERIALIZE(Joint)

namespace
{
// Only positive infinity becomes FLT_MAX, so the default unbreakable limits reach the kit as a
// finite number; negative infinity, NaN and finite values pass unchanged.
float FiniteLimit(float limit)
{
    return std::isinf(limit) && limit > 0.0F ? FLT_MAX : limit;
}
} // namespace

// Break force and torque start infinite, meaning unbreakable once FiniteLimit maps them to
// FLT_MAX; the axis starts along X to match Reset.
Joint::Joint(BaseAllocator* allocator, ObjectCreationMode mode)
    : Component(allocator, mode), m_Joint(nullptr), m_Axis(1.0F, 0.0F, 0.0F), m_FramesSet(false),
      m_BreakForce(INFINITY), m_BreakTorque(INFINITY)
{
}

Joint::~Joint()
{
    ReleaseJoint();
}

void Joint::DidLoad(int mode)
{
    Super::DidLoad(mode);
    if (IsActive())
        BuildJoint();
    else
        ReleaseJoint();
}

void Joint::CheckConsistency()
{
    Super::CheckConsistency();
    GameObject* gameObject = GetGameObjectPtr();
    Rigidbody* own = gameObject ? FindComponentOfClass<Rigidbody>(*gameObject) : nullptr;
    // The bodies are compared by instance ID, so a joint that names its own body as the connected
    // one is left joined to the world instead.
    if (own && m_ConnectedBody.GetInstanceID() == own->GetInstanceID())
        m_ConnectedBody = nullptr;
}

void Joint::Reset()
{
    Super::Reset();
    // The anchor sits on the local y axis at the top of the bounds, or at the origin without bounds.
    AABB bounds;
    // Example: bounds centred at y 0.5 with extent 1 give the anchor (0, 1.5, 0).
    const bool fits = GetBoundsToFitTo(*this, "anchor", bounds);
    m_Anchor = fits ? Vector3f(0.0F, bounds.GetCenter().y + bounds.GetExtent().y, 0.0F) : Vector3f::zero;
    m_Axis = Vector3f(1.0F, 0.0F, 0.0F);
}

void Joint::Deactivate(int mode)
{
    Super::Deactivate(mode);
    ReleaseJoint();
}

void Joint::ReleaseJoint()
{
    // Without a live scene the kit joint is not handed back, but the pointer is still dropped so
    // no later call uses it.
    if (!m_Joint)
        return;
    if (KitScene* scene = GetPhysicsScene())
        scene->ReleaseJoint(*m_Joint);
    m_Joint = nullptr;
}

Rigidbody* Joint::GetConnectedBody() const
{
    return m_ConnectedBody.Get();
}

void Joint::SetConnectedBody(Rigidbody* body)
{
    m_ConnectedBody = body;
}

void Joint::ComputeWorldHingeFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    Transform& transform = *FindComponentOfClass<Transform>(GetGameObject());
    // An axis whose squared length is below 0.00001 falls back to X; for example (0.001, 0, 0)
    // squares to 0.000001 and is replaced.
    axis = SqrMagnitude(m_Axis) < 0.00001F ? Vector3f(1.0F, 0.0F, 0.0F) : m_Axis;
    anchor = transform.TransformPoint(m_Anchor);
    // The normal starts at right angles to both the axis and the direction from the anchor back to
    // the origin; OrthoNormalize then makes axis and normal unit length and at right angles before
    // both are turned into world directions.
    normal = Cross(-m_Anchor, axis);
    OrthoNormalize(&axis, &normal);
    axis = transform.TransformDirection(axis);
    normal = transform.TransformDirection(normal);
}

Vector3f Joint::ComputeLocalAnchor(const Transform& transform, const Vector3f& point)
{
    return transform.InverseTransformDirection(point - transform.GetPosition());
}

void Joint::FillLocalFrames(KitRevoluteJointDesc& desc, int parts)
{
    Vector3f anchor, axis, normal;
    ComputeWorldHingeFrame(anchor, axis, normal);
    Rigidbody* connected = GetConnectedBody();
    const Transform* transforms[2] = {FindComponentOfClass<Transform>(GetGameObject()),
                                      connected ? &connected->GetTransform() : nullptr};
    // Side 0 is this object's transform and side 1 the connected body's; a null transform on
    // either side leaves the world value as is.
    for (int side = 0; side < 2; ++side)
    {
        // Without a second body the world is the other side: its frame is the world frame itself.
        const Transform* transform = transforms[side];
        if (parts & kFrameAnchors)
            desc.localAnchor[side] = transform ? ComputeLocalAnchor(*transform, anchor) : anchor;
        if (parts & kFrameAxes)
        {
            desc.localNormal[side] = transform ? transform->InverseTransformDirection(normal) : normal;
            desc.localAxis[side] = transform ? transform->InverseTransformDirection(axis) : axis;
        }
    }
}

bool Joint::FillCommonDesc(KitRevoluteJointDesc& desc, bool swap)
{
    // The limits are written before the body checks, so they are in desc even when false is
    // returned.
    desc.maxForce = FiniteLimit(m_BreakForce);
    desc.maxTorque = FiniteLimit(m_BreakTorque);
    desc.userData = this;
    Rigidbody* own = FindComponentOfClass<Rigidbody>(GetGameObject());
    if (!own)
        return false;
    // The actor is created on demand; a body that still has none after this cannot be joined.
    own->CreateActor(true);
    // A body the kit refused, or one without a Transform, has no actor to join.
    if (!own->GetActor())
        return false;
    own->SyncPoseFromTransform();
    // With swap the own actor goes into slot 1 and the other body (or null for the world) into
    // slot 0.
    KitActor*& ownEntry = desc.actors[swap ? 1 : 0];
    KitActor*& otherEntry = desc.actors[swap ? 0 : 1];
    // A change is detected against the actors desc already holds, so desc must keep the actors of
    // the previous build for the kit joint to survive an unchanged rebuild.
    bool ownChanged = ownEntry != own->GetActor();
    ownEntry = own->GetActor();
    KitActor* other = nullptr;
    Rigidbody* connected = GetConnectedBody();
    // An inactive connected body counts as no body: the joint is then attached to the world.
    if (connected && connected->IsActive())
    {
        connected->CreateActor(true);
        connected->SyncPoseFromTransform();
        other = connected->GetActor();
    }
    bool otherChanged = otherEntry != other;
    otherEntry = other;
    if (ownChanged || otherChanged)
        ReleaseJoint();
    // Frames are filled whenever the kit joint is gone, including right after the release above,
    // so a new kit joint never starts from stale frames.
    if (!m_FramesSet || !m_Joint)
    {
        FillLocalFrames(desc, kFrameAxes | kFrameAnchors);
        m_FramesSet = true;
    }
    return true;
}

template <class TransferFunction> void Joint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
