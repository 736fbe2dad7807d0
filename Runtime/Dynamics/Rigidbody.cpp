// Makes a game object a dynamic body of the physics kit and keeps the kit's actor, the component's
// fields and the Transform consistent with one another. DidLoad creates the actor in the active or
// inactive scene, pushes the fields, syncs the pose, asks the colliders below to rebuild and files
// the body in the manager's depth bucket; Deactivate parks the actor in the inactive scene.
// Setters store the field and forward it to the actor when there is one, and getters prefer the
// actor. Transform edits arrive through the message callback registered in InitializeClass and
// reach TransformChanged, while m_DrivenByTransform and the interpolation node's skip flag tell
// the physics manager which poses to leave alone.
#define OXBEL_LOG_FILE "Runtime/Dynamics/Rigidbody"
#include "Runtime/Dynamics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_CLASS(Rigidbody)
IMPLEMENT_OBJECT_SERIALIZE(Rigidbody)

namespace
{
// KitPose takes the rotation first and the position second, both in world space.
KitPose KitPoseOf(const Transform& transform)
{
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    return KitPose(rotation, position);
}

// The colliders whose shapes sit on the actor, in shape order.
std::vector<Collider*> CollidersOnActor(const KitActor& actor)
{
    std::vector<Collider*> colliders;
    colliders.reserve(actor.GetNbShapes());
    for (uint32_t i = 0; i < actor.GetNbShapes(); ++i)
        if (Collider* collider = static_cast<Collider*>(actor.GetShapes()[i]->userData))
            colliders.push_back(collider);
    return colliders;
}

// Registered only for ClassID(Rigidbody) with an int parameter, so the receiver cast and GetInt()
// match what the registration promises.
void OnTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Rigidbody&>(*receiver).TransformChanged(data.GetInt());
}
} // namespace

// The defaults here match the ones Reset restores: mass 1, drag 0, angular drag 0.05, gravity on,
// not kinematic.
Rigidbody::Rigidbody(BaseAllocator* allocator, ObjectCreationMode mode)
    : Component(allocator, mode), m_DepthNode(this), m_Actor(nullptr), m_Mass(1.0F), m_Drag(0.0F), m_AngularDrag(0.05F),
      m_InPhysicsScene(false), m_UseGravity(true), m_IsKinematic(false), m_Constraints(0), m_CollisionDetection(0),
      m_AppliedCollisionDetection(0), m_Interpolate(kNoInterpolation), m_DrivenByTransform(false),
      m_InterpolationNode(nullptr)
{
}

Rigidbody::~Rigidbody()
{
    ReleaseActor(false);
    ListNode::RemoveFromList(m_DepthNode);
}

// Routes kOnTransformChanged, whose int parameter is the change mask, to TransformChanged.
void Rigidbody::InitializeClass()
{
    RegisterMessageCallback(ClassID(Rigidbody), kOnTransformChanged, &OnTransformChanged, kMessageParameterInt);
}

// The lookup is dereferenced unchecked, so the game object must have a Transform whenever this is
// called.
Transform& Rigidbody::GetTransform() const
{
    return *FindComponentOfClass<Transform>(GetGameObject());
}

// ---- Actor ---------------------------------------------------------------------------------------------------

void Rigidbody::CreateActor(bool active)
{
    // Calling it again for the scene the actor is already in does nothing; an actor in the other
    // scene is rebuilt there.
    if (m_Actor && m_InPhysicsScene == active)
        return;
    KitScene* scene = active ? GetPhysicsScene() : GetInactivePhysicsScene();
    if (!scene)
        return;
    // The body is placed by the game object's Transform and writes back to it: without one (damaged data) there
    // is no actor, which every use checks for.
    GameObject* gameObject = GetGameObjectPtr();
    if (!gameObject || !FindComponentOfClass<Transform>(*gameObject))
    {
        ErrorStringObject("A rigidbody without a Transform gets no body in the physics scene", this);
        return;
    }
    KitBodyDesc body;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Six solver iterations are used when there is no physics manager.
    body.solverIterationCount = static_cast<uint32_t>(manager ? manager->GetSolverIterationCount() : 6);
    if (m_Actor)
    {
        // Moving between the scenes keeps velocities, mass, flags and sleep.
        m_Actor->SaveBodyToDesc(body);
        // The colliders are rebuilt here, before the replacement actor exists.
        ReleaseActor(true);
    }
    else
    {
        // The unit inertia is a placeholder, and UpdateMassDistribution replaces it once shapes
        // are attached.
        body.massSpaceInertia = Vector3f(1.0F, 1.0F, 1.0F);
        body.mass = m_Mass;
        body.linearDamping = m_Drag;
        body.angularDamping = m_AngularDrag;
        // m_Constraints is ORed in as raw flag bits, because SetConstraints keeps only bits inside
        // kKitBodyFrozen.
        body.flags = (m_UseGravity ? 0u : kKitBodyDisableGravity) | (m_IsKinematic ? kKitBodyKinematic : 0u) |
                     static_cast<uint32_t>(m_Constraints);
    }
    KitActorDesc desc;
    desc.body = &body;
    desc.userData = this;
    // A body the kit refuses (a mass that is not positive) stays without an actor; every use checks for one.
    m_Actor = scene->CreateActor(desc);
    m_InPhysicsScene = active;
    // The contact-report group is set only for an actor in the live scene.
    if (m_Actor && active)
        SupportedMessagesDidChange(SupportedMessagesOf(GetGameObject()));
    // The interpolation node follows IsInPhysicsScene, so moving into or out of the live scene
    // adds or drops it.
    UpdateInterpolationNode();
}

void Rigidbody::ReleaseActor(bool rebuildColliders)
{
    if (m_Actor)
    {
        // The colliders are collected first because the rebuild loop below runs after the actor is
        // gone and still needs them.
        std::vector<Collider*> colliders = CollidersOnActor(*m_Actor);
        for (Collider* collider : colliders)
            collider->ReleaseShape();
        m_Actor->GetScene().ReleaseActor(*m_Actor);
        // m_Actor is cleared before the rebuild, so the colliders are rebuilt while this body has
        // no actor, and RebuildIgnoring is also told to skip it.
        m_Actor = nullptr;
        if (rebuildColliders)
            for (Collider* collider : colliders)
                collider->RebuildIgnoring(this);
        UpdateInterpolationNode();
        // Resynced so that the next SetCollisionDetectionMode compares against the field rather
        // than a mode applied to a released actor.
        m_AppliedCollisionDetection = m_CollisionDetection;
    }
    // Runs with or without an actor, so a released body never stays in a depth bucket.
    ListNode::RemoveFromList(m_DepthNode);
}

void Rigidbody::UpdateMassDistribution()
{
    if (!m_Actor)
        return;
    // If any shape is solid, the kit derives centre and inertia from the shapes with total mass
    // m_Mass. With only trigger shapes, or none, the fixed fallback below applies; for example a
    // trigger sphere plus a box takes the first path.
    for (uint32_t i = 0; i < m_Actor->GetNbShapes(); ++i)
    {
        if (!m_Actor->GetShapes()[i]->GetFlag(kKitTriggerEnable))
        {
            m_Actor->UpdateMassFromShapes(0.0F, m_Mass);
            return;
        }
    }
    m_Actor->SetMass(m_Mass);
    m_Actor->SetCMassOffsetLocalPosition(Vector3f::zero);
    m_Actor->SetMassSpaceInertiaTensor(Vector3f(1.0F, 1.0F, 1.0F));
}

void Rigidbody::UpdateInterpolationNode()
{
    // A node exists only while interpolation is on and the actor is in the live scene; otherwise
    // any node is unlinked and freed.
    if (m_Interpolate == kNoInterpolation || !IsInPhysicsScene())
    {
        if (m_InterpolationNode)
        {
            ListNode::RemoveFromList(m_InterpolationNode->node);
            delete m_InterpolationNode;
            m_InterpolationNode = nullptr;
        }
        return;
    }
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // An existing node is kept, and without a manager there is no list to join.
    if (m_InterpolationNode || !manager)
        return;
    // A new node starts with skip set to 1, so it is left alone until a step has recorded its
    // previous pose.
    m_InterpolationNode = new InterpolationNode();
    m_InterpolationNode->node.SetData(m_InterpolationNode);
    m_InterpolationNode->body = this;
    ListNode::InsertBefore(manager->GetInterpolationList(), m_InterpolationNode->node);
}

void Rigidbody::UpdateDepthBucket()
{
    // Unlinking first makes the call a re-file: calling it after the depth changes moves the node
    // to the new bucket.
    ListNode::RemoveFromList(m_DepthNode);
    PhysicsManager* manager = GetPhysicsManagerPtr();
    Transform* transform = IsInPhysicsScene() ? FindComponentOfClass<Transform>(GetGameObject()) : nullptr;
    if (transform && manager)
        manager->AddToDepthBucket(transform->GetDepth(), m_DepthNode);
}

// ---- Lifecycle -----------------------------------------------------------------------------------------------

void Rigidbody::ApplyAllProperties()
{
    // SetCollisionDetectionMode returns early when the mode equals the applied one, so shapes are
    // rebuilt only for a real change.
    SetIsKinematic(m_IsKinematic);
    SetMass(m_Mass);
    SetDrag(m_Drag);
    SetAngularDrag(m_AngularDrag);
    SetUseGravity(m_UseGravity);
    SetCollisionDetectionMode(m_CollisionDetection);
    SetConstraints(m_Constraints);
}

void Rigidbody::DidLoad(int mode)
{
    Super::DidLoad(mode);
    bool active = IsActive();
    CreateActor(active);
    // Unless the object was just read from a file, the fields may differ from what the actor was made with.
    if (!(mode & 0x1))
        ApplyAllProperties();
    UpdateInterpolationNode();
    if (active)
        SyncPoseFromTransform();
    // SyncPoseFromTransform may have set the flag, but only a kinematic body stays driven by its
    // transform.
    if (m_Actor && !GetIsKinematic())
        m_DrivenByTransform = false;
    // The colliders of the game object and below move onto this body.
    Transform* transform = active ? FindComponentOfClass<Transform>(GetGameObject()) : nullptr;
    // The collider rebuild is broadcast down the hierarchy only when the load activates the
    // object.
    if ((mode & kDidLoadActivated) && transform)
    {
        MessageData none;
        transform->BroadcastMessageToHierarchy(kForceRecreateCollider, none);
    }
    UpdateDepthBucket();
}

void Rigidbody::Deactivate(int mode)
{
    Super::Deactivate(mode);
    // On destruction the actor is left for the destructor to release, instead of being moved to
    // the inactive scene first.
    if (mode != kDeactivateDestroyGameObject)
        CreateActor(false);
    ListNode::RemoveFromList(m_DepthNode);
}

void Rigidbody::Reset()
{
    Super::Reset();
    // With an actor, the defaults go through the setters so the kit follows; without one, the
    // fields are written directly.
    if (m_Actor)
    {
        SetMass(1.0F);
        SetAngularDrag(0.05F);
        SetDrag(0.0F);
        SetConstraints(0);
        SetIsKinematic(false);
        SetUseGravity(true);
        SetCollisionDetectionMode(0);
    }
    else
    {
        m_Mass = 1.0F;
        m_AngularDrag = 0.05F;
        m_Drag = 0.0F;
        m_Constraints = 0;
        m_IsKinematic = false;
        m_UseGravity = true;
        m_CollisionDetection = 0;
        // The applied mode is reset too, so a later SetCollisionDetectionMode(0) is a no-op.
        m_AppliedCollisionDetection = 0;
    }
    m_Interpolate = kNoInterpolation;
}

void Rigidbody::SupportedMessagesDidChange(int mask)
{
    if (m_Actor)
        m_Actor->SetGroup(ContactReportGroup(mask));
}

// ---- Properties ----------------------------------------------------------------------------------------------

void Rigidbody::SetMass(float mass)
{
    m_Mass = mass;
    UpdateMassDistribution();
}

float Rigidbody::GetMass() const
{
    // With an actor this returns the kit's mass, not m_Mass.
    return m_Actor ? m_Actor->GetMass() : m_Mass;
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    if (m_Actor)
        m_Actor->SetLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    if (m_Actor)
        m_Actor->SetAngularDamping(drag);
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    m_UseGravity = useGravity;
    if (!m_Actor)
        return;
    if (useGravity)
    {
        m_Actor->ClearBodyFlag(kKitBodyDisableGravity);
        // Turning gravity back on also wakes the body, so a sleeping body starts to fall.
        m_Actor->WakeUp(0.4F);
    }
    else
        m_Actor->RaiseBodyFlag(kKitBodyDisableGravity);
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Actor)
    {
        if (kinematic)
            m_Actor->RaiseBodyFlag(kKitBodyKinematic);
        else
            m_Actor->ClearBodyFlag(kKitBodyKinematic);
    }
    UpdateInterpolationNode();
    // Cleared so the manager writes the pose back until the next transform change or
    // SyncPoseFromTransform drives it again.
    m_DrivenByTransform = false;
}

bool Rigidbody::GetIsKinematic() const
{
    return m_Actor ? m_Actor->ReadBodyFlag(kKitBodyKinematic) : m_IsKinematic;
}

void Rigidbody::SetConstraints(int constraints)
{
    // All frozen bits are cleared before the kept ones are raised, so removing a bit unfreezes
    // that axis: going from 2|16 to 4 leaves only bit 4 raised.
    m_Constraints = constraints & static_cast<int>(kKitBodyFrozen);
    if (!m_Actor)
        return;
    m_Actor->ClearBodyFlag(kKitBodyFrozen);
    m_Actor->RaiseBodyFlag(static_cast<uint32_t>(m_Constraints));
}

void Rigidbody::SetCollisionDetectionMode(int mode)
{
    // The comparison is against the applied mode, not the field. After loading
    // m_CollisionDetection 1 with the applied mode still 0, SetCollisionDetectionMode(1) goes on
    // and rebuilds the shapes.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = mode;
    m_AppliedCollisionDetection = mode;
    if (!m_Actor)
        return;
    // Skeletons and shape flags follow the new mode when the shapes are made again.
    for (Collider* collider : CollidersOnActor(*m_Actor))
        collider->RebuildShape();
}

void Rigidbody::SetInterpolation(int interpolation)
{
    // The value is stored as given, narrowed to a byte, without a range check.
    m_Interpolate = static_cast<uint8_t>(interpolation);
    UpdateInterpolationNode();
}

// ---- Motion state --------------------------------------------------------------------------------------------

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    if (m_Actor)
        m_Actor->SetLinearVelocity(velocity);
}

Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor ? m_Actor->GetLinearVelocity() : Vector3f::zero;
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor)
        m_Actor->SetAngularVelocity(velocity);
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor ? m_Actor->GetAngularVelocity() : Vector3f::zero;
}

Vector3f Rigidbody::GetPosition() const
{
    // Without an actor, position and centre of mass both fall back to the Transform's position.
    return m_Actor ? m_Actor->GetGlobalPosition() : GetTransform().GetPosition();
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor ? m_Actor->GetGlobalOrientationQuat() : GetTransform().GetRotation();
}

Vector3f Rigidbody::GetWorldCenterOfMass() const
{
    return m_Actor ? m_Actor->GetCMassGlobalPosition() : GetTransform().GetPosition();
}

bool Rigidbody::IsSleeping() const
{
    return m_Actor && m_Actor->IsSleeping();
}

void Rigidbody::Sleep()
{
    if (m_Actor)
        m_Actor->PutToSleep();
}

// ---- Poses ---------------------------------------------------------------------------------------------------

void Rigidbody::MarkMovedByScript()
{
    if (m_InterpolationNode)
        m_InterpolationNode->skip = 1;
}

void Rigidbody::SyncPoseFromTransform()
{
    if (!m_Actor || !FindComponentOfClass<Transform>(GetGameObject()))
        return;
    KitPose pose = KitPoseOf(GetTransform());
    m_Actor->SetGlobalPose(pose);
    if (GetIsKinematic())
    {
        // A kinematic body also gets the pose as its move target, so the target matches where it
        // now is.
        m_Actor->MoveGlobalPose(pose);
        m_DrivenByTransform = true;
    }
}

void Rigidbody::TransformChanged(int mask)
{
    if (!m_Actor)
        return;
    bool kinematic = GetIsKinematic();
    // The manager's own write-back of awake bodies is no news to them.
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Transform messages being disabled means the manager is writing poses back itself. An awake
    // dynamic body ignores that write-back, while sleeping and kinematic bodies still follow.
    bool managerWrites = manager && !manager->GetTransformMessagesEnabled();
    if (managerWrites && !kinematic && !m_Actor->IsSleeping())
        return;
    // A kinematic body moved by an animation that moves physics only gets a target, and sweeps to it.
    bool teleport = !kinematic || !(mask & kAnimatePhysicsChanged);
    Transform& transform = GetTransform();
    // A scale change or a combined position and rotation change pushes the whole pose. A mask with
    // only kPositionChanged takes the last branch.
    if ((mask & (kPositionChanged | kRotationChanged)) == (kPositionChanged | kRotationChanged) ||
        (mask & kScaleChanged))
    {
        KitPose pose = KitPoseOf(transform);
        if (teleport)
            m_Actor->SetGlobalPose(pose);
        if (kinematic)
            m_Actor->MoveGlobalPose(pose);
    }
    else if (mask & kRotationChanged)
    {
        Quaternionf rotation = transform.GetRotation();
        if (teleport)
            m_Actor->SetGlobalOrientationQuat(rotation);
        if (kinematic)
            m_Actor->MoveGlobalOrientationQuat(rotation);
    }
    else if (mask & kPositionChanged)
    {
        Vector3f position = transform.GetPosition();
        if (teleport)
            m_Actor->SetGlobalPosition(position);
        if (kinematic)
            m_Actor->MoveGlobalPosition(position);
    }
    else
        return;
    if (kinematic)
        m_DrivenByTransform = true;
    else
        MarkMovedByScript();
}

void Rigidbody::SetPosition(const Vector3f& position)
{
    if (!m_Actor)
        return;
    if (GetIsKinematic())
    {
        m_Actor->SetGlobalPosition(position);
        m_Actor->MoveGlobalPosition(position);
        // Cleared so the manager writes this pose back instead of treating the body as
        // transform-driven.
        m_DrivenByTransform = false;
        return;
    }
    MarkMovedByScript();
    m_Actor->SetGlobalPosition(position);
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    if (!m_Actor)
        return;
    if (GetIsKinematic())
    {
        m_Actor->SetGlobalOrientationQuat(rotation);
        m_Actor->MoveGlobalOrientationQuat(rotation);
        m_DrivenByTransform = false;
        return;
    }
    MarkMovedByScript();
    m_Actor->SetGlobalOrientationQuat(rotation);
}

void Rigidbody::MovePosition(const Vector3f& position)
{
    if (!m_Actor)
        return;
    if (GetIsKinematic())
    {
        m_Actor->MoveGlobalPosition(position);
        m_DrivenByTransform = false;
    }
    else
        m_Actor->SetGlobalPosition(position);
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (!m_Actor)
        return;
    Matrix3x3f matrix;
    // The kit's orientation calls used here take a matrix, so the quaternion is converted first.
    QuaternionToMatrix(rotation, matrix);
    if (GetIsKinematic())
    {
        m_Actor->MoveGlobalOrientation(matrix);
        m_DrivenByTransform = false;
    }
    else
        m_Actor->SetGlobalOrientation(matrix);
}

// ---- Forces --------------------------------------------------------------------------------------------------

void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    // Reads the kit's flag directly, as GetIsKinematic does when there is an actor.
    if (m_Actor && !m_Actor->ReadBodyFlag(kKitBodyKinematic))
        m_Actor->AddForce(force, mode, true);
}

void Rigidbody::AddRelativeForce(const Vector3f& force, int mode)
{
    if (m_Actor && !m_Actor->ReadBodyFlag(kKitBodyKinematic))
        m_Actor->AddLocalForce(force, mode, true);
}

void Rigidbody::AddTorque(const Vector3f& torque, int mode)
{
    if (m_Actor && !m_Actor->ReadBodyFlag(kKitBodyKinematic))
        m_Actor->AddTorque(torque, mode, true);
}

void Rigidbody::AddRelativeTorque(const Vector3f& torque, int mode)
{
    if (m_Actor && !m_Actor->ReadBodyFlag(kKitBodyKinematic))
        m_Actor->AddLocalTorque(torque, mode, true);
}

void Rigidbody::AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode)
{
    if (m_Actor && !m_Actor->ReadBodyFlag(kKitBodyKinematic))
        m_Actor->AddForceAtPos(force, position, mode, true);
}

void Rigidbody::ClosestPointOnShapeBounds(const Vector3f& point, Vector3f& closest, float& sqrDistance) const
{
    if (!m_Actor || m_Actor->GetNbShapes() == 0)
    {
        closest = GetWorldCenterOfMass();
        sqrDistance = SqrMagnitude(closest - point);
        return;
    }
    // Uses each shape's world AABB rather than its exact surface, and a tie keeps the earlier
    // shape. Bounds min (0,0,0) and max (2,2,2) become centre (1,1,1) with half-extent (1,1,1).
    sqrDistance = INFINITY;
    for (uint32_t i = 0; i < m_Actor->GetNbShapes(); ++i)
    {
        Vector3f minimum, maximum;
        m_Actor->GetShapes()[i]->GetWorldBounds(minimum, maximum);
        Vector3f candidate;
        float candidateDistance;
        ClosestPointOnAABB(point, AABB((minimum + maximum) * 0.5F, (maximum - minimum) * 0.5F), candidate,
                           candidateDistance);
        if (candidateDistance < sqrDistance)
        {
            closest = candidate;
            sqrDistance = candidateDistance;
        }
    }
}

void Rigidbody::AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode)
{
    if (!m_Actor)
        return;
    Vector3f lowered(position.x, position.y - upwardsModifier, position.z);
    Vector3f closest;
    float sqrDistance;
    // The distance comes from the real position, while the closest point is replaced by the one
    // found from the lowered position when there is a modifier.
    ClosestPointOnShapeBounds(position, closest, sqrDistance);
    if (upwardsModifier != 0.0F)
    {
        float ignored;
        ClosestPointOnShapeBounds(lowered, closest, ignored);
    }
    // The fall-off takes the distance from the real centre; direction and point of application the lowered one.
    float falloff = radius > 0.00001F ? 1.0F - std::clamp(std::sqrt(sqrDistance) / radius, 0.0F, 1.0F) : 1.0F;
    // yAxis is NormalizeSafe's fallback for when the closest point and the lowered centre
    // coincide.
    Vector3f direction = NormalizeSafe(closest - lowered, Vector3f::yAxis);
    // Routed through AddForceAtPosition, so a kinematic body ignores explosions too.
    AddForceAtPosition(direction * (force * falloff), closest, mode);
}

template <class TransferFunction> void Rigidbody::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    Super::Transfer(transfer);
    transfer.Transfer(m_Mass, "m_Mass", 2048);
    transfer.Transfer(m_Drag, "m_Drag", 2048);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", 2048);
    transfer.Transfer(m_UseGravity, "m_UseGravity", 2048);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    // Align pads the stream after the byte-sized fields, before the int fields; the field order
    // here is the serialized layout.
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints", 1);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}
