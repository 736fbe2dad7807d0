#pragma once
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Utilities/ListNode.h"

class KitController;
struct KitCapsuleControllerDesc;

// An upright capsule kept by the kit's controller manager instead of an ordinary shape: a kinematic actor that
// follows the transform, whose position is written back into the transform once a frame. Its capsule is the
// collider's shape (user data, group, queries); material and trigger flag are never stored. Owned by its game
// object; main thread only.
class CharacterController : public Collider
{
    OXBEL_DECLARE_CLASS(CharacterController, Collider)
    DECLARE_OBJECT_SERIALIZE(CharacterController)
public:
    CharacterController(BaseAllocator* allocator, ObjectCreationMode mode);
    ~CharacterController() override;

    // A new kit controller every time the component wakes active, then the collider part.
    void DidLoad(int mode) override;
    void Reset() override;
    // Fits the capsule to the game object's local bounds, or takes radius 0.5 and height 2.
    void ResetWithContext() override;

    void BuildShape(Rigidbody* ignoredBody) override;
    void ApplyScale() override;
    void ReleaseShape() override;
    // Parent changes rebuild, scale changes resize, position changes move the controller; rotations do not count.
    void HandleTransformChange(int mask) override;

    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetSlopeLimit() const { return m_SlopeLimit; }
    void SetSlopeLimit(float degrees) { m_SlopeLimit = degrees; }
    float GetStepOffset() const { return m_StepOffset; }
    float GetSkinWidth() const { return m_SkinWidth; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    KitController* GetKitController() const { return m_Controller; }

    // The kit's radius and cylinder height, each at least 0.00001 (the capsule collider's rule).
    void GetScaledRadiusAndHeight(float& radius, float& height) const;
    Vector3f GetWorldCenter() const;
    // What the kit controller is made from: slope limit as a cosine (0 past a right angle), skin, step, the
    // scaled size, the world centre, this component and the hit report.
    KitCapsuleControllerDesc MakeControllerDesc() const;

    // Once a frame, from the physics manager: the controllers' positions go into their transforms.
    static void UpdateCharacterControllers();
    // The one controller manager, made and released with the physics kit.
    static void CreateControllerManager();
    static void ReleaseControllerManager();

private:
    void PushSize();

    float m_Height;
    float m_Radius;
    float m_SlopeLimit;
    float m_StepOffset;
    float m_SkinWidth;
    float m_MinMoveDistance;
    Vector3f m_Center;
    KitController* m_Controller;
    ListNode m_LiveNode;
};
