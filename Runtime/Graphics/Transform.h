#pragma once
#include <cstddef>
#include <vector>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/LazyObjectPtr.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"

class ClonedObjects;
class Matrix3x3f;
class MessageIdentifier;
class ObjectAwakeQueue;
struct MessageData;

// Bits of the type returned with a world matrix: how the chain scales, and whether it mirrors.
enum TransformType : int
{
    kNoScaleTransform = 1,      // no scale anywhere on the chain (exactly 1)
    kUniformScaleTransform = 2, // never returned together with kNonUniformScaleTransform
    kNonUniformScaleTransform = 4,
    kOddNegativeScaleTransform = 8, // the matrix mirrors: renderers flip the winding
};

// Bits of the mask carried by "OnTransformChanged".
enum TransformChangeMask : int
{
    kPositionChanged = 1,
    kRotationChanged = 2,
    kScaleChanged = 8,
    kAnimatePhysicsChanged = 16,
    kParentingChanged = 32,
};

// Flags of Transform::SetParent.
enum SetParentFlags : int
{
    kKeepLocalPlacement = 0,
    kWorldPositionStays = 1,
};

// A node of the scene hierarchy: local position, rotation and scale relative to its father, with a cached
// local-to-world matrix. Owned by its game object; main thread only (the read transfer may run on the
// loading thread and then leaves father and children as unresolved instance IDs).
class Transform : public Component
{
    OXBEL_DECLARE_CLASS(Transform, Component)

public:
    // From the heap: the transform's own allocator may be a pool of transform-sized blocks.
    typedef std::vector<LazyObjectPtr> ChildList;

    Transform(BaseAllocator* allocator, ObjectCreationMode mode);
    ~Transform() override;

    void DidLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    int GetSupportedMessages() override;
    void VirtualRedirectTransfer(TypeTreeTransfer& transfer) override;
    void VirtualRedirectTransfer(BinaryWriteTransfer& transfer) override;
    void VirtualRedirectTransfer(SwappedBinaryReadTransfer& transfer) override;
    void VirtualRedirectTransfer(BinaryReadTransfer& transfer) override;
    void VirtualRedirectTransfer(PPtrRemapTransfer& transfer) override;
    // The component part, rotation, position, scale, children and father; recomputes the scale kind.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // The transform's part of a clone's field copy (see GameObject::CopyFieldsForClone); a father outside the
    // cloned set is dropped, so the copied root is a root. Kept in step with Transfer.
    void CopyFieldsForClone(const Transform& source, const ClonedObjects& cloned);

    // Local values; each setter announces its change (see SendTransformChanged).
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    int GetScaleKind() const { return m_ScaleKind; }
    void SetLocalPosition(const Vector3f& position);
    // Normalised first (identity when shorter than 1e-5).
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalRotationUnnormalized(const Quaternionf& rotation);
    // Degrees.
    void SetLocalEulerAngles(const Vector3f& degrees);
    // Degrees in [0, 360).
    Vector3f GetLocalEulerAngles() const;
    void SetLocalScale(const Vector3f& scale);
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);

    // World values.
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    // Sends no message: for restoring physics poses.
    void SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation);
    // Local scale becomes the closest axis-aligned scale that gives this world rotation-and-scale; shear is dropped.
    void SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale);
    // Angles in radians; an axis whose squared length is 1e-5 or less is ignored.
    void RotateAround(const Vector3f& worldAxis, float angle);
    void RotateAroundLocal(const Vector3f& parentSpaceAxis, float angle);

    Vector3f TransformPoint(const Vector3f& point) const;
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;

    // The cached local-to-world matrix; the result is a TransformType bit set.
    int GetLocalToWorldMatrix(Matrix4x4f& out);
    Matrix4x4f GetLocalToWorldMatrix();
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrix() const;
    int CalculateTransformNoScale(Matrix4x4f& out) const;
    int CalculateTransformWithUniformScale(Matrix4x4f& out, float& uniformScale) const;
    int CalculateNonUniformScaleMatrix(Matrix4x4f& out);
    int CalculateScaleMatrix(Matrix4x4f& out);
    Matrix3x3f GetWorldRotationAndScale() const;
    Matrix3x3f GetWorldScale() const;
    Vector3f GetWorldScaleLossy() const;

    // Hierarchy.
    Transform* GetParent() const;
    int GetChildrenCount() const { return static_cast<int>(m_Children.size()); }
    // Null (with an error) for an index outside 0 .. count-1.
    Transform* GetChild(int index);
    // Index of child in the child list; GetChildrenCount() when it is not there.
    int FindChild(const Transform* child);
    Transform* GetRoot();
    int GetDepth() const;
    // Whether other is this transform or one of its ancestors.
    bool IsChildOrSameTransform(const Transform* other) const;
    // False (nothing changed) when newParent is this transform or one of its descendants.
    bool SetParent(Transform* newParent, int flags = kWorldPositionStays);
    // Drops this transform from its father's child list; the father link stays (used while destroying).
    void RemoveFromParent();
    // The message to this game object's components, then to every descendant's, depth first.
    void BroadcastMessageToHierarchy(const MessageIdentifier& message, MessageData& data);
    // Marks the cached matrices of this subtree stale, without messages.
    void InvalidateTransformCache();
    // Clears the subtree's caches and tells listening components: this transform gets mask, every descendant
    // mask | kPositionChanged.
    void SendTransformChanged(int mask);
    void UpdateScaleKind();

    // Slash-separated names relative to transform; ".." is the father, a leading '/' searches the scene.
    static Transform* FindTransformByPath(Transform* transform, const char* path);

    ChildList& GetChildrenInternal() { return m_Children; }
    LazyObjectPtr& GetParentPtrInternal() { return m_Father; }

private:
    // Computes the type bits of the chain and post-processes them as the world matrix reports them.
    int FinishTransformType(int chainKind) const;
    bool CheckOddNegativeScale() const;
    bool IsOnFatherRing();
    // Whether this transform lies on the ring of fathers that member belongs to.
    bool IsOnRingThrough(const Transform* member) const;
    // The walk below this transform of SendTransformChanged, leaving out children that belong to skippedBatch.
    void SendTransformChangedToSubtree(int mask, ObjectAwakeQueue* skippedBatch);
    // Loading repairs: non-finite values become 0; unloadable, foreign and repeated children are dropped.
    void RepairLoadedValues();
    void RepairChildList();
    Transform* ResolveChild(size_t index);
    // The child at index when its father link agrees, as it always does once loaded data is repaired. Walks
    // over a subtree follow only these links and stop where they started, so damaged lists cannot trap them.
    Transform* ResolveLinkedChild(size_t index);
    void SetLocalPositionNoMessage(const Vector3f& position);
    Quaternionf WorldToLocalRotation(const Quaternionf& worldRotation) const;

    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    int m_ScaleKind;
    ChildList m_Children;
    mutable LazyObjectPtr m_Father;
    Matrix4x4f m_WorldMatrixCache;
    int m_WorldMatrixCacheType;
    // The OR of the chain's scale kinds behind the cached matrix, before post-processing; children build on it.
    int m_WorldMatrixCacheChainKind;
    bool m_WorldMatrixCacheValid;
    // The awake queue batch in which this transform's father chain was found to reach a root (0: none).
    unsigned m_RootReachedInBatch = 0;
};

// Lookup of a slash-separated path over all active game objects (tagged ones first); a leading '/' restricts
// the first name to roots. Null when nothing active matches.
Transform* FindActiveTransformWithPath(const char* path);
