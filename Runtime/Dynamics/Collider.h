#pragma once
#include <cstdint>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeDeclare.h"

class KitCCDSkeleton;
class KitShape;
class Matrix4x4f;
class PhysicMaterial;
class Ray;
class Rigidbody;
class Transform;
struct KitPose;
struct KitShapeDesc;
struct RaycastHit;

// Mask bit a collider adds to a transform change of its own: its centre or direction moved.
const int kColliderShapeMoved = static_cast<int>(0x80000000u);

// Base of the components that give a game object a collision shape in the physics scene. Owns one kit shape at
// a time: on a static actor of its own, or on the actor of the nearest active rigid body on its game object or
// an ancestor. Keeps the shape's pose, trigger flags, material and collision group (the layer) in step.
// Derived classes describe the shape; owned by its game object; main thread only.
class Collider : public Component
{
    OXBEL_DECLARE_CLASS(Collider, Component)
    DECLARE_OBJECT_SERIALIZE(Collider)
public:
    Collider(BaseAllocator* allocator, ObjectCreationMode mode);
    // Releases the shape.
    ~Collider() override;

    // Builds the shape when the component is active (re-applying material and trigger flag to an existing one),
    // releases it when not.
    void DidLoad(int mode) override;
    // A static actor asks for the contact reports the game object's scripts want.
    void SupportedMessagesDidChange(int mask) override;
    void Deactivate(int mode) override;

    // Operations added after Component's, in this order.
    // World bounds of the shape; the transform's position with zero extents without one.
    virtual AABB GetWorldBounds();
    // Makes the shape anew (releasing an old one), ignoring the given body when looking for one. A collider
    // class that describes no shape only releases.
    virtual void BuildShape(Rigidbody* ignoredBody);
    // Pushes the size scaled by the transform's world scale to the shape.
    virtual void ApplyScale() {}
    virtual void ReleaseShape();
    // When a shape exists: release it and build it again.
    virtual void RebuildShape();
    // The collider's pose in the body's frame; false (with a report) when not finite.
    virtual bool ComputePoseInBody(Transform& transform, Transform& bodyTransform, Matrix4x4f& out);
    // After "OnTransformChanged" (mask bits of TransformChangeMask, kColliderShapeMoved).
    virtual void HandleTransformChange(int mask);
    // Sets a static shape's world pose from the transform.
    virtual void SyncStaticPose();
    // The coarse hull continuous collision detection sweeps, at the given scale; null when there is none.
    virtual KitCCDSkeleton* BuildCCDSkeleton(float) { return nullptr; }

    // The common creation step of BuildShape: flags, body, user data, material, group, then the kit.
    void AttachShape(KitShapeDesc& desc, bool applyMaterial, Rigidbody* ignoredBody);
    // The active body on this game object or the nearest ancestor with one, other than ignoredBody.
    Rigidbody* FindAttachedRigidbody(Rigidbody* ignoredBody);
    // The body whose actor holds the shape; null for a static collider or without a shape.
    Rigidbody* GetRigidbody() const;

    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    PhysicMaterial* GetMaterial() const;
    void SetMaterial(PhysicMaterial* material);
    // The kit index of the material; 0 (the default material) when there is none.
    uint16_t GetMaterialIndex() const;

    // A ray against this collider alone; an infinite distance is the largest float.
    bool Raycast(const Ray& ray, float distance, RaycastHit& hit);
    // The point of the shape's bounds closest to position (position itself inside) and its squared distance.
    void ClosestPointOnBounds(const Vector3f& position, Vector3f& point, float& sqrDistance);

    // The shape, built first when there is none and the component is active; may be null.
    KitShape* EnsureShape();
    KitShape* GetShape() const { return m_Shape; }
    // After a body released its actor: the shape moves to the next body up, or becomes static.
    void RebuildIgnoring(Rigidbody* body);
    // Recomputes the mass distribution of the body the shape sits on.
    void RefreshBodyMass();

    Transform& GetTransform() const;

    static void InitializeClass();

protected:
    // The first step of BuildShape: releases the shape; false (reported) when the game object has no Transform
    // to size and place a new one by (damaged data), and then nothing is built.
    bool BeginBuild();
    // The forms of SyncStaticPose and ComputePoseInBody with a local centre.
    void SyncStaticPoseAt(const Vector3f& center);
    bool ComputePoseInBodyAt(Transform& transform, Transform& bodyTransform, const Vector3f& center, Matrix4x4f& out);
    // Reports a pose that is not finite; true when it is finite.
    static bool CheckPose(const Matrix4x4f& pose, const char* sourceFile);

    KitShape* m_Shape;

private:
    PPtr<PhysicMaterial> m_Material;
    bool m_IsTrigger;
};

// The kit pose of an engine matrix: its rotation part and translation.
KitPose ToKitPose(const Matrix4x4f& matrix);
// None of the 16 entries is NaN or infinite.
bool IsFiniteMatrix(const Matrix4x4f& matrix);
