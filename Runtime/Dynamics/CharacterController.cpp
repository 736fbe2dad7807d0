/*
 * Runs a character's capsule through the kit's controller manager instead of a plain shape. One
 * manager serves all controllers, and each built controller is linked into a shared live list;
 * releasing the manager first releases every listed controller. BuildShape creates the kit
 * controller from the scaled sizes, the slope, step and skin settings, and the world centre, and
 * the size setters and transform changes update it while it exists. UpdateCharacterControllers
 * steps the manager and writes each controller's filtered position back to its transform, with
 * transform-change messages to controllers switched off meanwhile.
 */
#include "Runtime/Dynamics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Camera/GameObjectBounds.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(CharacterController)
IMPLEMENT_OBJECT_SERIALIZE(CharacterController)

namespace
{
// The lower clamp for the controller's radius and heights, so a zero scale never gives the kit a
// zero size.
const float kMinimumControllerSize = 0.00001F;

// One hit a controller made while the kit moved it.
struct ControllerHitRecord
{
    Collider* collider;
    Vector3f point;
    Vector3f normal;
    Vector3f direction;
    float length;
};

// Keeps the shape hits of controllers whose game objects listen for "OnControllerColliderHit"; nothing moves a
// controller through the kit yet, so the list only fills once something does.
class ControllerHitReport final : public KitControllerHitReport
{
public:
    int OnShapeHit(const KitControllerShapeHit& hit) override
    {
        // The controller's userData is the component, as MakeControllerDesc sets it. The shape's
        // userData is read as a Collider, which BuildShape sets for controller shapes.
        CharacterController* controller =
            hit.controller ? static_cast<CharacterController*>(hit.controller->userData) : nullptr;
        GameObject* gameObject = controller ? controller->GetGameObjectPtr() : nullptr;
        if (gameObject && gameObject->WillHandleMessage(kOnControllerColliderHit))
            m_Hits.push_back(ControllerHitRecord{static_cast<Collider*>(hit.shape->userData),
                                                 Vector3f(static_cast<float>(hit.worldPosition[0]),
                                                          static_cast<float>(hit.worldPosition[1]),
                                                          static_cast<float>(hit.worldPosition[2])),
                                                 hit.worldNormal, hit.direction, hit.length});
        return 0;
    }
    int OnControllerHit(KitController&, KitController&) override { return 0; }

private:
    std::vector<ControllerHitRecord> m_Hits;
};

// One report, one manager and one live list serve the whole program. The manager pointer stays
// null until CreateControllerManager runs.
ControllerHitReport gHitReport;
KitControllerManager* gControllerManager = nullptr;
ListHead gLiveControllers;

// The kit takes positions as three doubles.
void ToDoubles(const Vector3f& point, double out[3])
{
    out[0] = point.x;
    out[1] = point.y;
    out[2] = point.z;
}
} // namespace

void CharacterController::CreateControllerManager()
{
    gControllerManager = CreateKitControllerManager(nullptr);
}

void CharacterController::ReleaseControllerManager()
{
    // Controllers go first: their component forgets them.
    while (!gLiveControllers.IsEmptyList())
        static_cast<CharacterController*>(gLiveControllers.GetNext()->GetData())->ReleaseShape();
    ReleaseKitControllerManager(gControllerManager);
    // Nulling the pointer makes later BuildShape calls return early and lets ReleaseShape skip the
    // kit.
    gControllerManager = nullptr;
}

CharacterController::CharacterController(BaseAllocator* allocator, ObjectCreationMode mode)
    : Collider(allocator, mode), m_Height(2.0F), m_Radius(0.3F), m_SlopeLimit(45.0F), m_StepOffset(0.3F),
      m_SkinWidth(0.08F), m_MinMoveDistance(0.0F), m_Controller(nullptr), m_LiveNode(this)
{
}

CharacterController::~CharacterController()
{
    // This also unlinks the component from the live list before it goes away.
    ReleaseShape();
}

void CharacterController::Reset()
{
    Super::Reset();
    m_Height = 2.0F;
    m_Radius = 0.3F;
    m_SlopeLimit = 45.0F;
    m_StepOffset = 0.3F;
    m_SkinWidth = 0.08F;
    m_MinMoveDistance = 0.0F;
    m_Center = Vector3f::zero;
}

void CharacterController::ResetWithContext()
{
    Super::ResetWithContext();
    // The centre stays where it is: the capsule round the local origin reaches the bounds' far corner.
    AABB bounds;
    const bool fits = GetBoundsToFitTo(*this, "size", bounds);
    const Vector3f far = bounds.GetCenter() + bounds.GetExtent();
    // Worked example: bounds centre (0, 1, 0) and extent (0.4, 1, 0.3) give far corner (0.4, 2,
    // 0.3), so the radius is 0.4 and the height is 4.
    SetRadius(fits ? std::max(far.x, far.z) : 0.5F);
    SetHeight(fits ? far.y * 2.0F : 2.0F);
}

void CharacterController::DidLoad(int mode)
{
    // Only an active component builds its controller at load.
    if (IsActive())
        BuildShape(nullptr);
    Super::DidLoad(mode);
}

void CharacterController::GetScaledRadiusAndHeight(float& radius, float& height) const
{
    Vector3f scale = GetTransform().GetWorldScaleLossy();
    float fullHeight = std::max(std::fabs(m_Height * scale.y), kMinimumControllerSize);
    float scaledRadius = std::max(std::fabs(scale.x), std::fabs(scale.z)) * m_Radius;
    // The same clamping as a capsule: height 2, radius 0.3 and unit scale give a cylinder of 2 −
    // 0.6 = 1.4.
    height = std::max(fullHeight - 2.0F * scaledRadius, kMinimumControllerSize);
    radius = std::max(scaledRadius, kMinimumControllerSize);
}

Vector3f CharacterController::GetWorldCenter() const
{
    return GetTransform().TransformPoint(m_Center);
}

KitCapsuleControllerDesc CharacterController::MakeControllerDesc() const
{
    KitCapsuleControllerDesc desc;
    // The slope limit turns from degrees into the cosine the kit takes, floored at 0: 45° gives
    // about 0.707, and 91° through 180° give 0.
    desc.slopeLimit = std::max(std::cos(m_SlopeLimit / 360.0F * 2.0F * 3.14159265358979F), 0.0F);
    desc.skinWidth = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    GetScaledRadiusAndHeight(desc.radius, desc.height);
    desc.interactionFlag = 2;
    // The hit report reads this pointer back to find the component.
    desc.userData = const_cast<CharacterController*>(this);
    desc.callback = &gHitReport;
    ToDoubles(GetWorldCenter(), desc.position);
    return desc;
}

void CharacterController::BuildShape(Rigidbody*)
{
    KitScene* scene = GetPhysicsScene();
    // Without a scene, a manager or a Transform, any controller already built stays as it is.
    if (!scene || !gControllerManager || !FindComponentOfClass<Transform>(GetGameObject()))
        return;
    KitCapsuleControllerDesc desc = MakeControllerDesc();
    // The old controller is released first, so a rebuild never leaves two controllers in the
    // manager or two links in the live list.
    ReleaseShape();
    // A description the kit refuses (negative skin width or step offset) leaves the component without one.
    m_Controller = gControllerManager->CreateController(*scene, desc);
    if (!m_Controller)
        return;
    // The first shape of the controller's actor serves as the collider's shape, so code working on
    // m_Shape reaches the controller's capsule.
    m_Shape = m_Controller->GetActor().GetShapes()[0];
    m_Shape->userData = this;
    // The game object's layer becomes the kit's collision group.
    m_Shape->SetGroup(static_cast<uint16_t>(GetGameObject().GetLayer()));
    m_Controller->SetCollision(true);
    ListNode::InsertBefore(gLiveControllers, m_LiveNode);
}

void CharacterController::ReleaseShape()
{
    if (!m_Controller)
        return;
    // Without a manager the kit controller is not released here, but the component still drops it
    // and leaves the live list.
    if (gControllerManager)
        gControllerManager->ReleaseController(*m_Controller);
    m_Controller = nullptr;
    ListNode::RemoveFromList(m_LiveNode);
    m_Shape = nullptr;
}

void CharacterController::PushSize()
{
    float radius, height;
    GetScaledRadiusAndHeight(radius, height);
    // This requires m_Controller, and every caller checks it first.
    m_Controller->SetRadius(radius);
    m_Controller->SetHeight(height);
}

void CharacterController::ApplyScale()
{
    if (m_Controller)
        PushSize();
}

void CharacterController::SetHeight(float height)
{
    m_Height = height;
    if (m_Controller)
        PushSize();
}

void CharacterController::SetRadius(float radius)
{
    m_Radius = radius;
    if (m_Controller)
        PushSize();
}

void CharacterController::HandleTransformChange(int mask)
{
    // A parenting change goes to RebuildShape whenever a shape exists. Size and position are
    // pushed only while a controller exists.
    if (m_Shape && (mask & kParentingChanged))
        RebuildShape();
    if (!m_Controller)
        return;
    if (mask & kScaleChanged)
        PushSize();
    if (mask & kPositionChanged)
    {
        double position[3];
        // The kit is given the world centre, not the transform's position.
        ToDoubles(GetWorldCenter(), position);
        m_Controller->SetPosition(position);
    }
}

void CharacterController::UpdateCharacterControllers()
{
    if (!gControllerManager)
        return;
    // The write-back below is no news to the controllers themselves.
    MessageHandler& handler = GetMessageHandler();
    handler.SetMessageEnabled(ClassID(CharacterController), kOnTransformChanged, false);
    gControllerManager->UpdateControllers();
    for (ListNode* node = gLiveControllers.GetNext(); node != &gLiveControllers; node = node->GetNext())
    {
        CharacterController& controller = *static_cast<CharacterController*>(node->GetData());
        double filtered[3];
        controller.m_Controller->GetFilteredPosition(filtered);
        Vector3f position(static_cast<float>(filtered[0]), static_cast<float>(filtered[1]),
                          static_cast<float>(filtered[2]));
        Transform& transform = controller.GetTransform();
        // The capsule's centre lands on the controller's position.
        transform.SetPosition(position - (controller.GetWorldCenter() - transform.GetPosition()));
    }
    // Messages are switched back on only after every write-back, so changes made later reach the
    // controllers again.
    handler.SetMessageEnabled(ClassID(CharacterController), kOnTransformChanged, true);
}

template <class TransferFunction> void CharacterController::Transfer(TransferFunction& transfer)
{
    // The component part only: a controller stores neither material nor trigger flag.
    transfer.SetVersion(2);
    Component::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Height, "m_Height", 2048);
    transfer.Transfer(m_Radius, "m_Radius", 2048);
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", 2048);
    transfer.Transfer(m_StepOffset, "m_StepOffset", 2048);
    transfer.Transfer(m_SkinWidth, "m_SkinWidth", 2048);
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center");
}
