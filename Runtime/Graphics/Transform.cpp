#define OXBEL_LOG_FILE "Runtime/Graphics/Transform"
#include "Runtime/Graphics/Transform.h"

#include "Runtime/BaseClasses/ClonedObjects.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Serialize/ObjectAwakeQueue.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_CLASS(Transform)

namespace
{
// Every stored field of a transform is a plain editable value.
const int kTransformFieldMetaFlags = 0x800;
// Children are strong references (followed when collecting); a father outside a cloned set becomes null.
const int kChildrenMetaFlags = 0x10000 | kStrongPPtrMask | 0x20 | kHideInEditorMask;
const int kFatherMetaFlags = 0x10000 | kClearIfNotInMapMask | kHideInEditorMask;
// Bit of the supported-message mask: some component of the game object listens to "OnTransformChanged".
const uint32_t kSupportsTransformChanged = 8;

// A list of the few transforms a walk holds at once (an ancestor chain, the pending part of a subtree): the
// first entries live inline, more spill into the heap, so the common shallow hierarchy costs no allocation.
template <class Entry> class TransformScratchList
{
public:
    size_t Size() const { return m_Size; }
    bool Empty() const { return m_Size == 0; }
    const Entry& operator[](size_t i) const { return i < kInline ? m_Inline[i] : m_Spill[i - kInline]; }
    void Push(const Entry& entry)
    {
        if (m_Size < kInline)
            m_Inline[m_Size] = entry;
        else
            m_Spill.push_back(entry);
        ++m_Size;
    }
    Entry Pop()
    {
        --m_Size;
        if (m_Size < kInline)
            return m_Inline[m_Size];
        Entry entry = m_Spill.back();
        m_Spill.pop_back();
        return entry;
    }

private:
    static constexpr size_t kInline = 32;
    Entry m_Inline[kInline];
    std::vector<Entry> m_Spill;
    size_t m_Size = 0;
};

// A transform first, then its ancestors up to the root.
class TransformChain : public TransformScratchList<const Transform*>
{
public:
    TransformChain() = default;
    explicit TransformChain(const Transform* start)
    {
        for (const Transform* t = start; t; t = t->GetParent())
            Push(t);
    }
};

void SetLocalMatrix(Matrix4x4f& m, const Transform& t)
{
    if (t.GetScaleKind() == kNoScaleTransform)
        m.SetTR(t.GetLocalPosition(), t.GetLocalRotation());
    else
        m.SetTRS(t.GetLocalPosition(), t.GetLocalRotation(), t.GetLocalScale());
}

// p, given in t's space, in the space of t's parent.
Vector3f ToParentSpace(const Transform& t, const Vector3f& p)
{
    return RotateVectorByQuaternion(t.GetLocalRotation(), Scale(t.GetLocalScale(), p)) + t.GetLocalPosition();
}

// World position and rotation of a transform, and the OR of the scale kinds of it and its ancestors.
struct WorldPose
{
    Vector3f position;
    Quaternionf rotation;
    int chainKind;
};

WorldPose GetWorldPose(const Transform& transform)
{
    WorldPose pose{transform.GetLocalPosition(), transform.GetLocalRotation(), transform.GetScaleKind()};
    for (const Transform* a = transform.GetParent(); a; a = a->GetParent())
    {
        pose.position = ToParentSpace(*a, pose.position);
        pose.rotation = a->GetLocalRotation() * pose.rotation;
        pose.chainKind |= a->GetScaleKind();
    }
    return pose;
}

// The world matrix of transform with its world rotation and position taken out: its scale (and shear), or
// identity when no level of the chain has any of scaleKinds. Returns the world matrix's type.
int CalculateWorldScaleMatrix(Transform& transform, int scaleKinds, Matrix4x4f& out)
{
    Matrix4x4f world;
    int type = transform.GetLocalToWorldMatrix(world);
    if (!(type & scaleKinds))
    {
        out.SetIdentity();
        return type;
    }
    Matrix4x4f inverse = transform.GetWorldToLocalMatrixNoScale();
    MultiplyMatrices4x4(&out, &inverse, &world);
    out.SetPosition(Vector3f::zero);
    return type;
}

// a x b for matrices whose bottom row is (0, 0, 0, 1), as every transform matrix is: the same values as the
// full product with a quarter of the work left out.
void MultiplyAffineMatrices(Matrix4x4f& out, const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int c = 0; c < 4; ++c)
    {
        float b0 = b.Get(0, c), b1 = b.Get(1, c), b2 = b.Get(2, c);
        for (int r = 0; r < 3; ++r)
            out.Get(r, c) = a.Get(r, 0) * b0 + a.Get(r, 1) * b1 + a.Get(r, 2) * b2;
        out.Get(3, c) = 0.0F;
    }
    out.Get(0, 3) += a.Get(0, 3);
    out.Get(1, 3) += a.Get(1, 3);
    out.Get(2, 3) += a.Get(2, 3);
    out.Get(3, 3) = 1.0F;
}
} // namespace

Transform::Transform(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_ScaleKind(kNoScaleTransform), m_WorldMatrixCacheType(kNoScaleTransform),
      m_WorldMatrixCacheChainKind(kNoScaleTransform), m_WorldMatrixCacheValid(false)
{
    m_LocalScale = Vector3f::one;
    m_WorldMatrixCache.SetIdentity();
}

Transform::~Transform() {}

// ---- Local values -------------------------------------------------------------------------------------------

void Transform::UpdateScaleKind()
{
    const float kTolerance = 0.0001F;
    const Vector3f& s = m_LocalScale;
    if (Abs(s.x - s.y) < kTolerance && Abs(s.y - s.z) < kTolerance)
    {
        if (Abs(s.x - 1.0F) < kTolerance)
            m_ScaleKind = kNoScaleTransform;
        else if (s.x > 0.0F)
            m_ScaleKind = kUniformScaleTransform;
        else
            m_ScaleKind = kNonUniformScaleTransform | kOddNegativeScaleTransform;
    }
    else if (s.x <= 0.0F || s.y <= 0.0F || s.z <= 0.0F)
        m_ScaleKind = kNonUniformScaleTransform | kOddNegativeScaleTransform;
    else
        m_ScaleKind = kNonUniformScaleTransform;
}

void Transform::SetLocalPosition(const Vector3f& position)
{
    m_LocalPosition = position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    m_LocalRotation = NormalizeSafe(rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalRotationUnnormalized(const Quaternionf& rotation)
{
    m_LocalRotation = rotation;
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    float toRadians = Deg2Rad(1.0F);
    SetLocalRotation(EulerToQuaternion(degrees * toRadians));
}

Vector3f Transform::GetLocalEulerAngles() const
{
    return QuaternionToEuler(NormalizeSafe(m_LocalRotation)) * Rad2Deg(1.0F);
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    m_LocalScale = scale;
    UpdateScaleKind();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    m_LocalPosition = position;
    m_LocalRotation = NormalizeSafe(rotation);
    m_LocalScale = scale;
    UpdateScaleKind();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

// ---- World values -------------------------------------------------------------------------------------------

Vector3f Transform::GetPosition() const
{
    const Transform* parent = GetParent();
    return parent ? parent->TransformPoint(m_LocalPosition) : m_LocalPosition;
}

Quaternionf Transform::GetRotation() const
{
    Quaternionf q = m_LocalRotation;
    for (const Transform* a = GetParent(); a; a = a->GetParent())
        q = a->m_LocalRotation * q;
    return q;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    WorldPose pose = GetWorldPose(*this);
    position = pose.position;
    rotation = pose.rotation;
}

void Transform::SetLocalPositionNoMessage(const Vector3f& position)
{
    Transform* parent = GetParent();
    m_LocalPosition = parent ? parent->InverseTransformPoint(position) : position;
}

Quaternionf Transform::WorldToLocalRotation(const Quaternionf& worldRotation) const
{
    Transform* parent = GetParent();
    if (!parent)
        return NormalizeSafe(worldRotation);
    return NormalizeSafe(QuaternionConjugate(parent->GetRotation()) * worldRotation);
}

void Transform::SetPosition(const Vector3f& position)
{
    SetLocalPositionNoMessage(position);
    SendTransformChanged(kPositionChanged);
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    SetLocalRotationUnnormalized(WorldToLocalRotation(rotation));
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    SetLocalPositionNoMessage(position);
    m_LocalRotation = WorldToLocalRotation(rotation);
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

void Transform::SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation)
{
    SetLocalPositionNoMessage(position);
    m_LocalRotation = WorldToLocalRotation(rotation);
    // No message, but the cached matrices below must not survive the move.
    InvalidateTransformCache();
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale)
{
    m_LocalScale = Vector3f::one;
    Matrix3x3f inverse = GetWorldRotationAndScale();
    inverse.Invert();
    Matrix3x3f local = inverse * worldRotationAndScale;
    m_LocalScale = Vector3f(local.Get(0, 0), local.Get(1, 1), local.Get(2, 2));
    UpdateScaleKind();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::RotateAround(const Vector3f& worldAxis, float angle)
{
    Vector3f axis = InverseTransformDirection(worldAxis);
    if (SqrMagnitude(axis) <= Vector3f::epsilon)
        return;
    Quaternionf q = AxisAngleToQuaternion(NormalizeVector3(axis), angle);
    m_LocalRotation = QuaternionNormalize(m_LocalRotation * q);
    SendTransformChanged(kRotationChanged);
}

void Transform::RotateAroundLocal(const Vector3f& parentSpaceAxis, float angle)
{
    if (SqrMagnitude(parentSpaceAxis) <= Vector3f::epsilon)
        return;
    Quaternionf q = AxisAngleToQuaternion(NormalizeVector3(parentSpaceAxis), angle);
    m_LocalRotation = QuaternionNormalize(q * m_LocalRotation);
    SendTransformChanged(kRotationChanged);
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    Vector3f p = point;
    for (const Transform* a = this; a; a = a->GetParent())
        p = ToParentSpace(*a, p);
    return p;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    // From the root down: undo each level's position, rotation and scale in turn.
    TransformChain chain(this);
    Vector3f p = point;
    for (size_t i = chain.Size(); i-- > 0;)
    {
        const Transform* t = chain[i];
        p = RotateVectorByQuaternion(QuaternionConjugate(t->m_LocalRotation), p - t->m_LocalPosition);
        if (t->m_ScaleKind != kNoScaleTransform)
            p = Scale(p, SafeReciprocal(t->m_LocalScale));
    }
    return p;
}

Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuaternion(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuaternion(QuaternionConjugate(GetRotation()), direction);
}

// ---- Matrices -----------------------------------------------------------------------------------------------

int Transform::FinishTransformType(int chainKind) const
{
    int type = chainKind;
    if (type & kNonUniformScaleTransform)
        type &= ~kUniformScaleTransform;
    if ((type & kOddNegativeScaleTransform) && !CheckOddNegativeScale())
        type &= ~kOddNegativeScaleTransform;
    return type;
}

bool Transform::CheckOddNegativeScale() const
{
    Vector3f scale = GetWorldScaleLossy();
    int negatives = (scale.x < 0.0F) + (scale.y < 0.0F) + (scale.z < 0.0F);
    return (negatives & 1) != 0;
}

int Transform::GetLocalToWorldMatrix(Matrix4x4f& out)
{
    if (!m_WorldMatrixCacheValid)
    {
        // Build on the nearest valid cache above: after a root moves, each node then costs one product.
        TransformChain stale;
        const Transform* base = this;
        for (; base && !base->m_WorldMatrixCacheValid; base = base->GetParent())
            stale.Push(base);

        const Matrix4x4f* above = base ? &base->m_WorldMatrixCache : &Matrix4x4f::identity;
        int chainKind = base ? base->m_WorldMatrixCacheChainKind : 0;
        for (size_t i = stale.Size(); i-- > 0;)
        {
            Transform* t = const_cast<Transform*>(stale[i]);
            Matrix4x4f local;
            SetLocalMatrix(local, *t);
            MultiplyAffineMatrices(t->m_WorldMatrixCache, *above, local);
            above = &t->m_WorldMatrixCache;
            chainKind |= t->m_ScaleKind;
            t->m_WorldMatrixCacheChainKind = chainKind;
            t->m_WorldMatrixCacheType = t->FinishTransformType(chainKind);
            t->m_WorldMatrixCacheValid = true;
        }
    }
    out = m_WorldMatrixCache;
    return m_WorldMatrixCacheType;
}

Matrix4x4f Transform::GetLocalToWorldMatrix()
{
    Matrix4x4f m;
    GetLocalToWorldMatrix(m);
    return m;
}

Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    WorldPose pose = GetWorldPose(*this);
    Matrix4x4f m;
    m.SetTR(pose.position, pose.rotation);
    return m;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    WorldPose pose = GetWorldPose(*this);
    Matrix4x4f m;
    m.SetTRInverse(pose.position, pose.rotation);
    return m;
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    TransformChain chain(this);
    Matrix4x4f world;
    world.SetIdentity();
    for (size_t i = chain.Size(); i-- > 0;)
    {
        const Transform* t = chain[i];
        Matrix4x4f level;
        level.SetTRInverse(t->m_LocalPosition, t->m_LocalRotation);
        if (t->m_ScaleKind != kNoScaleTransform)
        {
            Matrix4x4f scale, scaled;
            scale.SetScale(SafeReciprocal(t->m_LocalScale));
            MultiplyMatrices4x4(&scaled, &scale, &level);
            level = scaled;
        }
        Matrix4x4f product;
        MultiplyMatrices4x4(&product, &level, &world);
        world = product;
    }
    return world;
}

int Transform::CalculateTransformNoScale(Matrix4x4f& out) const
{
    WorldPose pose = GetWorldPose(*this);
    out.SetTR(pose.position, pose.rotation);
    return FinishTransformType(pose.chainKind);
}

int Transform::CalculateTransformWithUniformScale(Matrix4x4f& out, float& uniformScale) const
{
    Matrix4x4f world;
    SetLocalMatrix(world, *this);
    int chainKind = m_ScaleKind;
    float scale = m_LocalScale.x;
    for (const Transform* a = GetParent(); a; a = a->GetParent())
    {
        Matrix4x4f local, product;
        SetLocalMatrix(local, *a);
        MultiplyMatrices4x4(&product, &local, &world);
        world = product;
        chainKind |= a->m_ScaleKind;
        scale *= a->m_LocalScale.x;
    }
    if (!(chainKind & kNonUniformScaleTransform))
    {
        out = world;
        uniformScale = scale;
        return chainKind;
    }
    out = GetLocalToWorldMatrixNoScale();
    uniformScale = 1.0F;
    return FinishTransformType(chainKind);
}

int Transform::CalculateNonUniformScaleMatrix(Matrix4x4f& out)
{
    return CalculateWorldScaleMatrix(*this, kNonUniformScaleTransform, out);
}

int Transform::CalculateScaleMatrix(Matrix4x4f& out)
{
    return CalculateWorldScaleMatrix(*this, kUniformScaleTransform | kNonUniformScaleTransform, out);
}

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    TransformChain chain(this);
    Matrix3x3f rs;
    rs.SetIdentity();
    for (size_t i = chain.Size(); i-- > 0;)
    {
        const Transform* t = chain[i];
        Matrix3x3f rotation, scale;
        QuaternionToMatrix(t->m_LocalRotation, rotation);
        scale.SetScale(t->m_LocalScale);
        rs = rs * rotation * scale;
    }
    return rs;
}

Matrix3x3f Transform::GetWorldScale() const
{
    Matrix3x3f inverseRotation;
    QuaternionToMatrix(QuaternionConjugate(GetRotation()), inverseRotation);
    return inverseRotation * GetWorldRotationAndScale();
}

Vector3f Transform::GetWorldScaleLossy() const
{
    Matrix3x3f scale = GetWorldScale();
    return Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
}

// ---- Hierarchy ----------------------------------------------------------------------------------------------

Transform* Transform::GetParent() const
{
    if (m_Father.IsNull())
        return nullptr;
    if (m_Father.IsResolved())
        return reinterpret_cast<Transform*>(m_Father.GetWord());
    return ResolveLazyObjectPointer<Transform>(m_Father);
}

Transform* Transform::ResolveChild(size_t index)
{
    if (m_Children[index].IsResolved())
        return reinterpret_cast<Transform*>(m_Children[index].GetWord());
    // Loading the child may change this list (a damaged file can link the child here again), so the resolved word
    // is written back only where the entry still holds what was resolved.
    LazyObjectPtr child = m_Children[index];
    const uintptr_t stored = child.GetWord();
    Transform* resolved = ResolveLazyObjectPointer<Transform>(child);
    if (index < m_Children.size() && m_Children[index].GetWord() == stored)
        m_Children[index] = child;
    return resolved;
}

Transform* Transform::ResolveLinkedChild(size_t index)
{
    Transform* child = ResolveChild(index);
    return child && child->GetParent() == this ? child : nullptr;
}

Transform* Transform::GetChild(int index)
{
    RETURN_IF(index < 0 || index >= GetChildrenCount(), nullptr,
              "Transform child index %d out of bounds: the transform has %d children", index, GetChildrenCount());
    return ResolveChild(static_cast<size_t>(index));
}

int Transform::FindChild(const Transform* child)
{
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (ResolveChild(i) == child)
            return static_cast<int>(i);
    return GetChildrenCount();
}

Transform* Transform::GetRoot()
{
    Transform* root = this;
    while (Transform* parent = root->GetParent())
        root = parent;
    return root;
}

int Transform::GetDepth() const
{
    int depth = 0;
    for (const Transform* a = GetParent(); a; a = a->GetParent())
        ++depth;
    return depth;
}

bool Transform::IsChildOrSameTransform(const Transform* other) const
{
    for (const Transform* t = this; t; t = t->GetParent())
        if (t == other)
            return true;
    return false;
}

void Transform::RemoveFromParent()
{
    Transform* parent = GetParent();
    if (!parent)
        return;
    ChildList& siblings = parent->m_Children;
    // Hierarchies are usually torn down from the end: the last child goes in constant time.
    if (!siblings.empty() && parent->ResolveChild(siblings.size() - 1) == this)
    {
        siblings.pop_back();
        return;
    }
    int index = parent->FindChild(this);
    if (index < parent->GetChildrenCount())
        siblings.erase(siblings.begin() + index);
}

bool Transform::SetParent(Transform* newParent, int flags)
{
    if (newParent && newParent->IsChildOrSameTransform(this))
        return false;

    Vector3f worldPosition;
    Quaternionf worldRotation;
    GetPositionAndRotation(worldPosition, worldRotation);
    Matrix3x3f worldRotationAndScale = GetWorldRotationAndScale();

    RemoveFromParent();
    if (newParent)
        newParent->m_Children.push_back(LazyObjectPtr(this));
    m_Father.SetObject(newParent);

    if (flags & kWorldPositionStays)
    {
        SetRotation(worldRotation);
        SetPosition(worldPosition);
        SetWorldRotationAndScale(worldRotationAndScale);
        SendTransformChanged(kParentingChanged);
    }
    else
        SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged | kParentingChanged);

    InvalidateTransformCache();
    return true;
}

void Transform::InvalidateTransformCache()
{
    m_WorldMatrixCacheValid = false;
    if (m_Children.empty())
        return;
    // Iterative: hierarchies from files may be deep. Every transform wakes with this call, so leaves are marked in
    // place and only transforms with children of their own are stacked: a flat hierarchy needs no allocation.
    // A matrix is only ever cached on top of its father's, so below a stale child everything is stale already:
    // the walk stops there, and waking a freshly loaded chain costs one step per transform.
    TransformScratchList<Transform*> pending;
    for (Transform* t = this;;)
    {
        for (size_t i = 0; i < t->m_Children.size(); ++i)
            if (Transform* child = t->ResolveLinkedChild(i); child && child != this && child->m_WorldMatrixCacheValid)
            {
                child->m_WorldMatrixCacheValid = false;
                if (!child->m_Children.empty())
                    pending.Push(child);
            }
        if (pending.Empty())
            return;
        t = pending.Pop();
    }
}

// ---- Change messages ----------------------------------------------------------------------------------------

namespace
{
void NotifyTransformChanged(Transform& transform, int mask)
{
    GameObject* gameObject = transform.GetGameObjectPtr();
    if (!gameObject)
        return;
    uint32_t supported = gameObject->GetSupportedMessages();
    if (supported == 0xFFFFFFFFu)
        supported = gameObject->CalculateSupportedMessages();
    if (supported & kSupportsTransformChanged)
    {
        MessageData data = MessageData::FromInt(mask, kMessageParameterInt);
        gameObject->SendMessageToComponents(kOnTransformChanged, data);
    }
}
} // namespace

void Transform::SendTransformChanged(int mask)
{
    SendTransformChangedToSubtree(mask, nullptr);
}

void Transform::SendTransformChangedToSubtree(int mask, ObjectAwakeQueue* skippedBatch)
{
    m_WorldMatrixCacheValid = false;
    NotifyTransformChanged(*this, mask);
    if (m_Children.empty())
        return;
    // Children woken by the same batch hear their own wake-up message: they and their subtrees are left out.
    auto isVisited = [skippedBatch, this](Transform* child)
    { return child && child != this && !(skippedBatch && skippedBatch->Contains(child->GetInstanceID())); };

    // Pre-order over the subtree with an explicit stack (hierarchies from files may be deep): each descendant
    // hears its ancestor's bits plus "position changed".
    struct Pending
    {
        Transform* transform;
        int mask;
    };
    TransformScratchList<Pending> pending;
    for (size_t i = m_Children.size(); i-- > 0;)
        if (Transform* child = ResolveLinkedChild(i); isVisited(child))
            pending.Push(Pending{child, mask | kPositionChanged});
    while (!pending.Empty())
    {
        Pending current = pending.Pop();
        Transform& t = *current.transform;
        t.m_WorldMatrixCacheValid = false;
        NotifyTransformChanged(t, current.mask);
        for (size_t i = t.m_Children.size(); i-- > 0;)
            if (Transform* child = t.ResolveLinkedChild(i); isVisited(child))
                pending.Push(Pending{child, current.mask | kPositionChanged});
    }
}

int Transform::GetSupportedMessages()
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject && gameObject->WillHandleMessage(kOnTransformChanged) ? kSupportsTransformChanged : 0;
}

void Transform::BroadcastMessageToHierarchy(const MessageIdentifier& message, MessageData& data)
{
    std::vector<Transform*> pending(1, this);
    while (!pending.empty())
    {
        Transform* t = pending.back();
        pending.pop_back();
        if (GameObject* gameObject = t->GetGameObjectPtr())
            gameObject->SendMessageToComponents(message, data);
        for (size_t i = t->m_Children.size(); i-- > 0;)
            if (Transform* child = t->ResolveLinkedChild(i); child && child != this)
                pending.push_back(child);
    }
}

// ---- Life cycle and loading ---------------------------------------------------------------------------------

void Transform::Reset()
{
    Super::Reset();
    m_LocalRotation = Quaternionf::identity();
    m_LocalPosition = Vector3f::zero;
    m_LocalScale = Vector3f::one;
    UpdateScaleKind();
}

void Transform::DidLoad(int mode)
{
    Super::DidLoad(mode);
    InvalidateTransformCache();
    // Objects integrated by the loader announce nothing: loading sends no change messages. A clone's transforms
    // wake as one batch, each with its own message, so when the batch wakes this one its walk leaves the others
    // out: waking a cloned chain costs one message per transform instead of one per transform and ancestor.
    if ((mode & 1) == 0)
    {
        ObjectAwakeQueue* batch = ObjectAwakeQueue::GetActive();
        bool isWokenByBatch = batch && batch->IsWaking(GetInstanceID());
        SendTransformChangedToSubtree(kPositionChanged | kRotationChanged | kScaleChanged,
                                      isWokenByBatch ? batch : nullptr);
        UpdateScaleKind();
    }
}

void Transform::CheckConsistency()
{
    Super::CheckConsistency();
    RepairLoadedValues();

    // Damaged data can link fathers in a ring, which would make every upward walk endless: a transform on
    // such a ring becomes a root.
    if (IsOnFatherRing())
    {
        ReportLogMessage("CheckConsistency: Transform is its own ancestor; it becomes a root", 0, OXBEL_LOG_FILE,
                         __LINE__, kLogModeError, GetInstanceID());
        m_Father.SetObject(nullptr);
    }

    Transform* father = GetParent();
    if (father && father->FindChild(this) == father->GetChildrenCount())
        father->m_Children.push_back(LazyObjectPtr(this));

    RepairChildList();
    // Only this transform's own cache: until every loaded transform is repaired, the child lists below may
    // still run in a ring, so no subtree walk here.
    m_WorldMatrixCacheValid = false;
}

void Transform::RepairLoadedValues()
{
    float* values[10] = {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                         &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z, &m_LocalScale.x,
                         &m_LocalScale.y,    &m_LocalScale.z};
    for (float* value : values)
        *value = ZeroIfNotFinite(*value);
    m_LocalRotation = NormalizeSafe(m_LocalRotation);
    UpdateScaleKind();
}

void Transform::RepairChildList()
{
    // After a removal the same index is examined again.
    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = ResolveChild(i);
        if (!child)
            ReportLogMessage("CheckConsistency: Transform child can't be loaded", 0, OXBEL_LOG_FILE, 1162,
                             kLogModeError, GetInstanceID());
        else if (child->GetParent() != this)
            ReportLogMessage("CheckConsistency: Transform child has another parent", 0, OXBEL_LOG_FILE, 1184,
                             kLogModeError, child->GetInstanceID());
        // A second entry for the same child would outlive its removal and dangle.
        else if (FindChild(child) < static_cast<int>(i))
            ReportLogMessage("CheckConsistency: Transform child is listed twice", 0, OXBEL_LOG_FILE, __LINE__,
                             kLogModeError, child->GetInstanceID());
        else
        {
            ++i;
            continue;
        }
        m_Children.erase(m_Children.begin() + static_cast<long>(i));
    }
}

bool Transform::IsOnFatherRing()
{
    // Within one consistency pass a chain found to reach a root keeps doing so (repairs only cut father links),
    // so its transforms are remembered and later walks stop at them: repairing a loaded chain stays linear.
    ObjectAwakeQueue* batch = ObjectAwakeQueue::GetActive();
    unsigned batchNumber = batch ? batch->GetBatchNumber() : 0;
    auto reachesRoot = [batchNumber](const Transform* t)
    { return t == nullptr || (batchNumber != 0 && t->m_RootReachedInBatch == batchNumber); };
    // Two walkers up the father chain, one twice as fast: they meet only on a ring (Floyd). The fast one passes
    // every transform first, so it alone watches for the root.
    const Transform* slow = this;
    const Transform* fast = this;
    for (;;)
    {
        fast = fast->GetParent();
        if (reachesRoot(fast))
            break;
        fast = fast->GetParent();
        if (reachesRoot(fast))
            break;
        slow = slow->GetParent();
        if (slow == fast)
            return IsOnRingThrough(slow);
    }
    if (batchNumber != 0)
        for (Transform* t = this; !reachesRoot(t); t = t->GetParent())
            t->m_RootReachedInBatch = batchNumber;
    return false;
}

bool Transform::IsOnRingThrough(const Transform* member) const
{
    const Transform* t = member;
    do
    {
        if (t == this)
            return true;
        t = t->GetParent();
    } while (t != member);
    return false;
}

template <class TransferFunction> void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", kTransformFieldMetaFlags);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", kTransformFieldMetaFlags);
    transfer.Transfer(m_LocalScale, "m_LocalScale", kTransformFieldMetaFlags);

    // The links are lazy words in memory and references in streams.
    std::vector<PPtr<Transform>> children;
    PPtr<Transform> father;
    if (!transfer.IsReading())
    {
        children.reserve(m_Children.size());
        for (const LazyObjectPtr& child : m_Children)
            children.push_back(PPtr<Transform>::FromInstanceID(child.GetInstanceID()));
        father.SetInstanceID(m_Father.GetInstanceID());
    }
    transfer.Transfer(children, "m_Children", kChildrenMetaFlags);
    transfer.Transfer(father, "m_Father", kFatherMetaFlags);

    if (transfer.IsReading())
    {
        ChildList loaded;
        loaded.reserve(children.size());
        for (const PPtr<Transform>& child : children)
        {
            LazyObjectPtr word;
            word.SetInstanceID(child.GetInstanceID());
            loaded.push_back(word);
        }
        m_Children.swap(loaded);
        m_Father.SetInstanceID(father.GetInstanceID());
    }
    else if (transfer.IsRemapPPtrTransfer())
    {
        // Keep resolved pointers where the reference did not change.
        for (size_t i = 0; i < m_Children.size() && i < children.size(); ++i)
            if (children[i].GetInstanceID() != m_Children[i].GetInstanceID())
                m_Children[i].SetInstanceID(children[i].GetInstanceID());
        if (father.GetInstanceID() != m_Father.GetInstanceID())
            m_Father.SetInstanceID(father.GetInstanceID());
    }
    UpdateScaleKind();
}

IMPLEMENT_OBJECT_SERIALIZE(Transform)

void Transform::CopyFieldsForClone(const Transform& source, const ClonedObjects& cloned)
{
    Super::CopyFieldsForClone(source, cloned);
    m_LocalRotation = source.m_LocalRotation;
    m_LocalPosition = source.m_LocalPosition;
    m_LocalScale = source.m_LocalScale;
    m_Children.clear();
    m_Children.reserve(source.m_Children.size());
    for (const LazyObjectPtr& child : source.m_Children)
        m_Children.push_back(cloned.Remap(child, false));
    m_Father = cloned.Remap(source.m_Father, true);
    UpdateScaleKind();
}
