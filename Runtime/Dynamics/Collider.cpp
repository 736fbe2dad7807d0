// Implements the shape handling shared by all colliders. Message callbacks, registered once in
// InitializeClass, route layer changes, forced rebuilds and transform changes to the receiving
// collider. A derived BuildShape calls BeginBuild, fills a shape description and hands it to
// AttachShape. AttachShape either makes a static actor of its own or adds the shape to the actor
// of the nearest active rigid body up the transform parents. The actor's userData tells the two
// cases apart everywhere after that: it is set on a body's actor and null on a static one.
#define OXBEL_LOG_FILE "Runtime/Dynamics/Collider"
#include "Runtime/Dynamics/Collider.h"

#include <cfloat>
#include <cmath>

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(Collider)
IMPLEMENT_OBJECT_SERIALIZE(Collider)

namespace
{
const char* const kIllegalParameters =
    "This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.";
const char* const kCouldNotCreateActor =
    "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";

// With no physics manager, triggers count as raycast targets, so a trigger shape keeps raycasting
// enabled.
bool RaycastsHitTriggers()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return !manager || manager->GetRaycastsHitTriggers();
}

// Translation and rotation only, with no scale. The kit pose has no scale; size reaches the shape
// through ApplyScale instead.
Matrix4x4f PositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    return matrix;
}

// The layer index becomes the shape's 16-bit collision group. Colliders without a shape ignore the
// message.
void OnLayersChanged(Object* receiver, int, MessageData&)
{
    Collider& collider = static_cast<Collider&>(*receiver);
    if (KitShape* shape = collider.GetShape())
        shape->SetGroup(static_cast<uint16_t>(collider.GetGameObject().GetLayer()));
}

// Unlike RebuildShape, this builds even when no shape existed before.
void OnForceRecreateCollider(Object* receiver, int, MessageData&)
{
    static_cast<Collider&>(*receiver).BuildShape(nullptr);
}

// The int payload, registered with kMessageParameterInt below, is the transform change mask.
void OnTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Collider&>(*receiver).HandleTransformChange(data.GetInt());
}
} // namespace

// The matrices passed here come from PositionAndRotation products, so their 3x3 part is a pure
// rotation.
KitPose ToKitPose(const Matrix4x4f& matrix)
{
    Matrix3x3f rotation;
    rotation.FromMatrix4x4(matrix);
    return KitPose(rotation, matrix.GetPosition());
}

// Used by CheckPose so that no NaN or infinite pose reaches the kit.
bool IsFiniteMatrix(const Matrix4x4f& matrix)
{
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(matrix[i]))
            return false;
    return true;
}

Collider::Collider(BaseAllocator* allocator, ObjectCreationMode mode)
    : Component(allocator, mode), m_Shape(nullptr), m_IsTrigger(false)
{
}

Collider::~Collider()
{
    // A derived destructor has run already: only the base release is safe here.
    Collider::ReleaseShape();
}

// All three callbacks are registered for ClassID(Collider), which is why their static_casts to
// Collider hold.
void Collider::InitializeClass()
{
    RegisterMessageCallback(ClassID(Collider), kOnLayersChanged, &OnLayersChanged, 0);
    RegisterMessageCallback(ClassID(Collider), kForceRecreateCollider, &OnForceRecreateCollider, 0);
    RegisterMessageCallback(ClassID(Collider), kOnTransformChanged, &OnTransformChanged, kMessageParameterInt);
}

Transform& Collider::GetTransform() const
{
    return *FindComponentOfClass<Transform>(GetGameObject());
}

// ---- Lifecycle -----------------------------------------------------------------------------------------------

void Collider::DidLoad(int mode)
{
    Super::DidLoad(mode);
    // An inactive collider keeps no shape in the scene.
    if (!IsActive())
    {
        ReleaseShape();
        return;
    }
    // An existing shape gets the stored material and trigger flag again. EnsureShape then does
    // nothing, because it builds only when m_Shape is null.
    if (m_Shape)
    {
        SetMaterial(m_Material.Get());
        SetIsTrigger(m_IsTrigger);
    }
    EnsureShape();
}

void Collider::Deactivate(int mode)
{
    Super::Deactivate(mode);
    ReleaseShape();
}

// Building requires both a missing shape and an active component, so an inactive collider returns
// null here.
KitShape* Collider::EnsureShape()
{
    if (!m_Shape && IsActive())
        BuildShape(nullptr);
    return m_Shape;
}

// The base class describes no geometry, so building means only dropping the old shape.
void Collider::BuildShape(Rigidbody*)
{
    ReleaseShape();
}

bool Collider::BeginBuild()
{
    ReleaseShape();
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject && FindComponentOfClass<Transform>(*gameObject))
        return true;
    ErrorStringObject("A collider without a Transform gets no shape in the physics scene", this);
    return false;
}

// BuildShape releases first, then FindAttachedRigidbody skips the given body. The shape ends up on
// the next active body up the hierarchy, or on a static actor of its own.
void Collider::RebuildIgnoring(Rigidbody* body)
{
    if (IsActive())
        BuildShape(body);
}

void Collider::RebuildShape()
{
    // A collider that never had a shape (inactive or failed build) is left without one.
    if (!m_Shape)
        return;
    ReleaseShape();
    BuildShape(nullptr);
}

void Collider::ReleaseShape()
{
    if (!m_Shape)
        return;
    // The skeleton and actor are read before the shape is released, because the shape is gone
    // afterwards.
    KitShape* shape = m_Shape;
    m_Shape = nullptr;
    KitCCDSkeleton* skeleton = shape->GetCCDSkeleton();
    KitActor& actor = shape->GetActor();
    // A body's actor (userData set) outlives the shape, so only the shape is removed. A static
    // actor holds just this collider's shape, so the whole actor goes.
    if (actor.userData)
        actor.ReleaseShape(*shape);
    else
        actor.GetScene().ReleaseActor(actor);
    // The skeleton is released after the shape that used it.
    if (skeleton && GetPhysicsSDK())
        GetPhysicsSDK()->ReleaseCCDSkeleton(*skeleton);
}

// ---- Shape creation ------------------------------------------------------------------------------------------

Rigidbody* Collider::FindAttachedRigidbody(Rigidbody* ignoredBody)
{
    // The walk goes from this transform up to the root, and the first active body other than
    // ignoredBody wins. Example: an inactive body on the parent and an active one on the
    // grandparent gives the grandparent's body.
    for (Transform* transform = &GetTransform(); transform; transform = transform->GetParent())
    {
        GameObject* gameObject = transform->GetGameObjectPtr();
        Rigidbody* body = gameObject ? FindComponentOfClass<Rigidbody>(*gameObject) : nullptr;
        if (body && body->IsActive() && body != ignoredBody)
            return body;
    }
    return nullptr;
}

void Collider::AttachShape(KitShapeDesc& desc, bool applyMaterial, Rigidbody* ignoredBody)
{
    KitScene* scene = GetPhysicsScene();
    // A shape is placed by the game object's transform: without one (damaged data) there is none.
    if (!scene || !FindComponentOfClass<Transform>(GetGameObject()))
        return;
    // Trigger shapes also drop out of raycasts when the physics manager says raycasts do not hit
    // triggers.
    if (m_IsTrigger)
    {
        desc.shapeFlags |= kKitTriggerEnable;
        if (!RaycastsHitTriggers())
            desc.shapeFlags |= kKitShapeDisableRaycasting;
    }
    Rigidbody* body = FindAttachedRigidbody(ignoredBody);
    desc.userData = this;
    // With applyMaterial false, the index already in desc is kept.
    if (applyMaterial)
        desc.materialIndex = GetMaterialIndex();
    // Layers above 31 cannot be set; the kit refuses such a group like any other illegal value.
    desc.group = static_cast<uint16_t>(GetGameObject().GetLayer());
    // On an invalid description the error carries the instance ID and no shape is made; m_Shape
    // stays null.
    if (!desc.IsValid())
    {
        ReportLogMessage(kIllegalParameters, 0, OXBEL_LOG_FILE, __LINE__, kLogModeError, GetInstanceID());
        return;
    }
    // Static case: a one-shape actor owned by this collider, placed in world space. It asks for
    // the contact reports the game object's scripts support.
    if (!body)
    {
        KitActorDesc actorDesc;
        actorDesc.shapes.push_back(&desc);
        KitActor* actor = scene->CreateActor(actorDesc);
        if (!actor)
        {
            ReportLogMessage(kCouldNotCreateActor, 0, OXBEL_LOG_FILE, __LINE__, kLogModeError, GetInstanceID());
            return;
        }
        // The actor was created from exactly one shape description, so that shape is at index 0.
        m_Shape = actor->GetShapes()[0];
        SyncStaticPose();
        SupportedMessagesDidChange(SupportedMessagesOf(GetGameObject()));
        return;
    }
    // Any non-zero detection mode gets a CCD skeleton at scale 0.5. Mode 2 also enables
    // dynamic-against-dynamic CCD.
    if (body->GetCollisionDetectionMode() != 0)
    {
        desc.ccdSkeleton = BuildCCDSkeleton(0.5F);
        if (body->GetCollisionDetectionMode() == 2)
            desc.shapeFlags |= kKitShapeDynamicDynamicCCD;
    }
    body->CreateActor(true);
    KitActor* actor = body->GetActor();
    Matrix4x4f pose;
    if (!actor)
        ReportLogMessage(kCouldNotCreateActor, 0, OXBEL_LOG_FILE, __LINE__, kLogModeError, GetInstanceID());
    else if (ComputePoseInBody(GetTransform(), body->GetTransform(), pose))
    {
        desc.localPose = ToKitPose(pose);
        m_Shape = actor->CreateShape(desc);
    }
    // A skeleton that no shape took would be lost.
    if (!m_Shape && desc.ccdSkeleton && GetPhysicsSDK())
        GetPhysicsSDK()->ReleaseCCDSkeleton(*desc.ccdSkeleton);
    // The body keeps its mass; only inertia and centre of mass follow the new solid shape.
    if (actor && !m_IsTrigger)
        actor->UpdateMassFromShapes(0.0F, actor->GetMass());
}

Rigidbody* Collider::GetRigidbody() const
{
    // Only a body's actor has userData, so a static shape gives null.
    return m_Shape ? static_cast<Rigidbody*>(m_Shape->GetActor().userData) : nullptr;
}

void Collider::RefreshBodyMass()
{
    if (Rigidbody* body = GetRigidbody())
        body->UpdateMassDistribution();
}

// ---- Settings ------------------------------------------------------------------------------------------------

void Collider::SetIsTrigger(bool trigger)
{
    // The flag is stored even without a shape, so the next build uses it.
    m_IsTrigger = trigger;
    if (!m_Shape)
        return;
    m_Shape->SetFlag(kKitTriggerEnable, trigger);
    m_Shape->SetFlag(kKitShapeDisableRaycasting, trigger && !RaycastsHitTriggers());
    // Turning the trigger flag on or off changes whether the shape counts as solid, so the body's
    // mass distribution is recomputed.
    RefreshBodyMass();
}

PhysicMaterial* Collider::GetMaterial() const
{
    return m_Material.Get();
}

void Collider::SetMaterial(PhysicMaterial* material)
{
    m_Material = material;
    if (m_Shape)
        m_Shape->SetMaterial(GetMaterialIndex());
}

uint16_t Collider::GetMaterialIndex() const
{
    PhysicMaterial* material = m_Material.Get();
    // A missing material or a negative kit index gives 0.
    return material && material->GetMaterialIndex() >= 0 ? static_cast<uint16_t>(material->GetMaterialIndex()) : 0;
}

void Collider::SupportedMessagesDidChange(int mask)
{
    // Only static actors take the report group here; a body's actor (userData set) is skipped.
    if (m_Shape && !m_Shape->GetActor().userData)
        m_Shape->GetActor().SetGroup(ContactReportGroup(mask));
}

// ---- Poses ---------------------------------------------------------------------------------------------------

bool Collider::CheckPose(const Matrix4x4f& pose, const char* sourceFile)
{
    if (IsFiniteMatrix(pose))
        return true;
    ReportLogMessage("Invalid parameter because it was infinity or nan.", 0, sourceFile, __LINE__, kLogModeError);
    return false;
}

void Collider::SyncStaticPose()
{
    // Callers reach this only with m_Shape set; it is dereferenced unchecked.
    Vector3f position;
    Quaternionf rotation;
    GetTransform().GetPositionAndRotation(position, rotation);
    m_Shape->SetGlobalPose(KitPose(rotation, position));
}

void Collider::SyncStaticPoseAt(const Vector3f& center)
{
    Transform& transform = GetTransform();
    m_Shape->SetGlobalPose(KitPose(transform.GetRotation(), transform.TransformPoint(center)));
}

bool Collider::ComputePoseInBody(Transform& transform, Transform& bodyTransform, Matrix4x4f& out)
{
    // A collider on the body's own transform gets the identity pose.
    if (&transform == &bodyTransform)
    {
        out.SetIdentity();
        return true;
    }
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    out = bodyTransform.GetWorldToLocalMatrixNoScale() * PositionAndRotation(position, rotation);
    return CheckPose(out, OXBEL_LOG_FILE);
}

bool Collider::ComputePoseInBodyAt(Transform& transform, Transform& bodyTransform, const Vector3f& center,
                                   Matrix4x4f& out)
{
    // The centre goes to world space through TransformPoint, so it includes the collider's scale.
    // The body frame it then maps into has no scale.
    out = bodyTransform.GetWorldToLocalMatrixNoScale() *
          PositionAndRotation(transform.TransformPoint(center), transform.GetRotation());
    return CheckPose(out, OXBEL_LOG_FILE);
}

void Collider::HandleTransformChange(int mask)
{
    // A new parent may mean a different body, so the shape is made anew.
    if (m_Shape && (mask & kParentingChanged))
        RebuildShape();
    // The rebuild may have failed and left no shape.
    if (!m_Shape)
        return;
    if (Rigidbody* body = GetRigidbody())
    {
        Matrix4x4f pose;
        if (ComputePoseInBody(GetTransform(), body->GetTransform(), pose))
            m_Shape->SetLocalPose(ToKitPose(pose));
        // A collider sitting on its own body's game object moves with the body, so its mass share
        // changes only on scaling or a moved shape. A collider on another game object is refreshed
        // after any change.
        if (body->GetGameObjectPtr() != GetGameObjectPtr() || (mask & (kScaleChanged | kColliderShapeMoved)))
            RefreshBodyMass();
    }
    else
        SyncStaticPose();
    // Size is pushed after the pose has been set.
    if (mask & kScaleChanged)
        ApplyScale();
}

// ---- Queries -------------------------------------------------------------------------------------------------

bool Collider::Raycast(const Ray& ray, float distance, RaycastHit& hit)
{
    if (!m_Shape)
        return false;
    // Positive infinity becomes FLT_MAX; negative infinity passes through unchanged.
    if (std::isinf(distance) && distance > 0.0F)
        distance = FLT_MAX;
    KitRaycastHit kitHit;
    // The all-ones mask tests this shape whatever its group.
    if (!m_Shape->Raycast(KitRay{ray.GetOrigin(), ray.GetDirection()}, distance, 0xFFFFFFFFu, kitHit, false))
        return false;
    ConvertRaycastHit(kitHit, hit);
    return true;
}

void Collider::ClosestPointOnBounds(const Vector3f& position, Vector3f& point, float& sqrDistance)
{
    if (!m_Shape)
    {
        // With no shape, the nearest point is the transform's position.
        point = GetTransform().GetPosition();
        sqrDistance = SqrMagnitude(position - point);
        return;
    }
    // The qualified call uses the base bounds, not an override.
    ClosestPointOnAABB(position, Collider::GetWorldBounds(), point, sqrDistance);
}

AABB Collider::GetWorldBounds()
{
    if (!m_Shape && !GetGameObjectPtr())
        return AABB(Vector3f::zero, Vector3f::zero);
    if (!m_Shape)
        return AABB(GetTransform().GetPosition(), Vector3f::zero);
    Vector3f minimum, maximum;
    m_Shape->GetWorldBounds(minimum, maximum);
    // Min and max become centre and extents. Example: min (0,0,0) and max (2,4,2) give centre
    // (1,2,1) and extents (1,2,1).
    return AABB((minimum + maximum) * 0.5F, (maximum - minimum) * 0.5F);
}

template <class TransferFunction> void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The material is read and written before the trigger flag; this order is part of the
    // serialized layout.
    transfer.Transfer(m_Material, "m_Material", 2048);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger", 2048);
}
