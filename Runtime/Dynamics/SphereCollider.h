#pragma once
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Math/Vector3f.h"

// A sphere collider: a radius and a centre in local space; the radius grows with the largest axis of the
// transform's world scale. Owned by its game object; main thread only.
class SphereCollider : public Collider
{
    OXBEL_DECLARE_CLASS(SphereCollider, Collider)
    DECLARE_OBJECT_SERIALIZE(SphereCollider)
public:
    SphereCollider(BaseAllocator* allocator, ObjectCreationMode mode);

    void DidLoad(int mode) override;
    void Reset() override;
    // Fits the sphere round the game object's local bounds, or takes the defaults.
    void ResetWithContext() override;

    // Centre and scaled radius, whether or not a shape exists.
    AABB GetWorldBounds() override;
    void BuildShape(Rigidbody* ignoredBody) override;
    void ApplyScale() override;
    bool ComputePoseInBody(Transform& transform, Transform& bodyTransform, Matrix4x4f& out) override;
    void SyncStaticPose() override;
    KitCCDSkeleton* BuildCCDSkeleton(float scale) override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // |largest |world scale| axis × radius|, at least 0.00001.
    float GetScaledRadius() const;

private:
    float m_Radius;
    Vector3f m_Center;
};
