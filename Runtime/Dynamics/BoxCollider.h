#pragma once
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Math/Vector3f.h"

// A box collider: full edge lengths and a centre in the game object's local space, scaled by the transform's
// world scale into the kit's half extents. Owned by its game object; main thread only.
class BoxCollider : public Collider
{
    OXBEL_DECLARE_CLASS(BoxCollider, Collider)
    DECLARE_OBJECT_SERIALIZE(BoxCollider)
public:
    BoxCollider(BaseAllocator* allocator, ObjectCreationMode mode);

    // Pushes the stored size and centre to an existing shape, then the collider part.
    void DidLoad(int mode) override;
    void Reset() override;
    // Fits the box to the game object's local bounds, or takes the defaults.
    void ResetWithContext() override;

    void BuildShape(Rigidbody* ignoredBody) override;
    void ApplyScale() override;
    bool ComputePoseInBody(Transform& transform, Transform& bodyTransform, Matrix4x4f& out) override;
    void SyncStaticPose() override;
    KitCCDSkeleton* BuildCCDSkeleton(float scale) override;

    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // Per axis |0.5 × size × world scale|.
    Vector3f GetScaledHalfExtents() const;

private:
    Vector3f m_Size;
    Vector3f m_Center;
};
