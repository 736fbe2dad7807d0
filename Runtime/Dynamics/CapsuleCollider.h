#pragma once
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"

// A capsule collider: radius, total height (caps included), the local axis it lies along (0 X, 1 Y, 2 Z) and a
// centre. The height scales with the Y of the world scale, the radius with the larger of X and Z, whatever the
// axis. Owned by its game object; main thread only.
class CapsuleCollider : public Collider
{
    OXBEL_DECLARE_CLASS(CapsuleCollider, Collider)
    DECLARE_OBJECT_SERIALIZE(CapsuleCollider)
public:
    CapsuleCollider(BaseAllocator* allocator, ObjectCreationMode mode);

    void DidLoad(int mode) override;
    void Reset() override;
    // Fits the capsule to the game object's local bounds, or takes the defaults.
    void ResetWithContext() override;

    AABB GetWorldBounds() override;
    void BuildShape(Rigidbody* ignoredBody) override;
    void ApplyScale() override;
    bool ComputePoseInBody(Transform& transform, Transform& bodyTransform, Matrix4x4f& out) override;
    // Moves the static actor itself: the capsule's axis is a rotation of the actor.
    void SyncStaticPose() override;
    KitCCDSkeleton* BuildCCDSkeleton(float scale) override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    int GetDirection() const { return m_Direction; }
    void SetDirection(int direction);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // The kit's radius and cylinder height (between the cap centres), each at least 0.00001.
    void GetScaledRadiusAndHeight(float& radius, float& height) const;

private:
    // Turns the kit's Y-axis capsule onto the local axis of m_Direction.
    Quaternionf GetAxisRotation() const;
    Matrix4x4f GetWorldMatrix() const;

    float m_Radius;
    float m_Height;
    int m_Direction;
    Vector3f m_Center;
};
