// Implements the renderer base. State changes such as enabling, activation or the "has something
// to draw" flag go through SetVisibleInScene and SetPendingUpdate: leaving the scene happens at
// once, while joining waits in a shared intrusive queue that UpdateAllRenderers drains by calling
// UpdateRenderer on each renderer. Transform and layer messages, routed here by the handlers
// registered in InitializeClass, refresh the scene node at once when the renderer is in the scene,
// and otherwise set dirty flags. The file also fills visible records with matrix and bounds data,
// manages material slots and subset indices, and owns a hidden identity transform for static
// batches without a root.
#define OXBEL_LOG_FILE "Runtime/Camera/Renderer"
#include "Runtime/Camera/Renderer.h"

#include <algorithm>

#include "Runtime/Animation/Animation.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Camera/RenderingHooks.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(Renderer)
IMPLEMENT_OBJECT_SERIALIZE(Renderer)

namespace
{
// The queue shared by all renderers; a renderer is queued exactly when its m_PendingUpdateNode is
// linked.
ListHead gRenderersToUpdate;
int gIdentityTransformID = 0;

void OnTransformChanged(Object* receiver, int, MessageData&)
{
    // These handlers are registered for the Renderer class only, which is what makes the
    // static_cast valid.
    static_cast<Renderer*>(receiver)->TransformChanged();
}

void OnLayersChanged(Object* receiver, int, MessageData&)
{
    static_cast<Renderer*>(receiver)->LayersChanged();
}

void SendToGameObject(Renderer& renderer, const MessageIdentifier& message)
{
    MessageData data;
    renderer.SendMessageToGameObject(message, data);
}
} // namespace

template <class TransferFunction> void Renderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", 1);
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", 1);
    transfer.Transfer(m_LightmapTilingOffset, "m_LightmapTilingOffset", 1 | 0x2000);
    transfer.Transfer(m_Materials, "m_Materials", 2);
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", 1);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", 1);
}

Renderer::Renderer(BaseAllocator* allocator, ObjectCreationMode mode, RendererType type, bool visibleInScene)
    : Component(allocator, mode), BaseRenderer(type), m_PendingUpdateNode(this), m_IsVisibleInScene(visibleInScene)
{
}

Renderer::~Renderer()
{
    // The renderer detaches from its culling animation and the update queue so neither keeps a
    // pointer to it.
    if (m_CullingAnimation)
        m_CullingAnimation->RemoveCullingRenderer(this);
    ListNode::RemoveFromList(m_PendingUpdateNode);
    // Destruction deactivates first, so the renderer has normally left the scene; if not, it leaves silently.
    if (Scene* scene = GetScenePtr(); scene && IsInScene())
        scene->RemoveRenderer(m_SceneNode);
}

void Renderer::InitializeClass()
{
    CreateIdentityTransform();
    InstallRenderingHooks();
    RegisterMessageCallback(ClassID(Renderer), kOnTransformChanged, &OnTransformChanged, kMessageParameterInt);
    RegisterMessageCallback(ClassID(Renderer), kOnLayersChanged, &OnLayersChanged, 0);
}

// ---- Scene membership ----------------------------------------------------------------------------------------

void Renderer::DidLoad(int mode)
{
    Super::DidLoad(mode);
    // Re-running SetVisibleInScene with the stored flag recomputes membership. The renderer is
    // then queued when active and dequeued otherwise.
    if (!(mode & kDidLoadFromMainThread))
        SetVisibleInScene(m_IsVisibleInScene);
    SetPendingUpdate(IsActive());
}

void Renderer::Deactivate(int mode)
{
    Super::Deactivate(mode);
    RemoveFromScene();
    SetPendingUpdate(false);
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    // The unchanged visibility flag is passed so that membership is recomputed with the new
    // enabled state.
    SetVisibleInScene(m_IsVisibleInScene);
}

void Renderer::SetVisibleInScene(bool visible)
{
    m_IsVisibleInScene = visible;
    const bool should = ShouldBeInScene();
    // If the wanted and actual membership already match, nothing happens. For example, disabling a
    // renderer that is in the scene removes it now and dequeues it.
    if (should == IsInScene())
        return;
    if (should)
        SetPendingUpdate(true);
    else
    {
        RemoveFromScene();
        SetPendingUpdate(false);
    }
}

void Renderer::SetPendingUpdate(bool pending)
{
    // The call is idempotent. Inserting before the first element puts new entries at the head,
    // which gives the newest-first order.
    if (m_PendingUpdateNode.IsInList() == pending)
        return;
    if (pending)
        ListNode::InsertBefore(*gRenderersToUpdate.GetNext(), m_PendingUpdateNode);
    else
        ListNode::RemoveFromList(m_PendingUpdateNode);
}

void Renderer::UpdateAllRenderers()
{
    // The queue is taken whole first: a renderer that leaves the scene may run a script that destroys or queues
    // other renderers, which then unlink from (or link into) a list nobody is walking. Requeued renderers wait
    // for the next call.
    ListHead batch;
    ListNode::MoveListBefore(batch, gRenderersToUpdate);
    while (!batch.IsEmptyList())
    {
        ListNode* node = batch.GetNext();
        // Each node is unlinked before its update so that UpdateRenderer or the scripts it
        // triggers can queue it again.
        ListNode::RemoveFromList(*node);
        static_cast<Renderer*>(node->GetData())->UpdateRenderer();
    }
}

void Renderer::UpdateRenderer()
{
    Scene* scene = GetScenePtr();
    // There are three cases: leave, join, or refresh a dirty node. Joining needs a scene and a
    // transform; without them the renderer stays out until something queues it again. Both dirty
    // flags are cleared in every branch.
    if (!ShouldBeInScene())
        RemoveFromScene();
    else if (!IsInScene())
    {
        if (scene && HasTransformForRendering())
            scene->AddRenderer(*this);
    }
    else if (scene)
    {
        if (m_TransformDirty)
            scene->UpdateRendererBounds(m_SceneNode);
        if (m_LayerDirty)
            scene->UpdateRendererLayer(m_SceneNode);
    }
    m_TransformDirty = m_LayerDirty = false;
}

void Renderer::TransformChanged()
{
    // A renderer that should be in the scene but has not joined yet also just gets marked dirty,
    // through BoundsChanged.
    if (ShouldBeInScene())
        BoundsChanged();
    else
        m_TransformDirty = true;
}

void Renderer::BoundsChanged()
{
    Scene* scene = GetScenePtr();
    if (!IsInScene() || !scene)
    {
        m_TransformDirty = true;
        return;
    }
    scene->UpdateRendererBounds(m_SceneNode);
    m_TransformDirty = false;
}

void Renderer::LayersChanged()
{
    Scene* scene = GetScenePtr();
    // The layer is pushed to the scene now only when the renderer should be in the scene and is in
    // it.
    if (!ShouldBeInScene() || !IsInScene() || !scene)
    {
        m_LayerDirty = true;
        return;
    }
    scene->UpdateRendererLayer(m_SceneNode);
    m_LayerDirty = false;
}

// ---- Visibility, transform and bounds ------------------------------------------------------------------------

void Renderer::RendererBecameVisible()
{
    if (m_CullingAnimation)
        m_CullingAnimation->SetVisible(true);
    SendToGameObject(*this, kOnBecameVisible);
}

void Renderer::RendererBecameInvisible()
{
    if (m_CullingAnimation)
        m_CullingAnimation->UpdateVisibility();
    SendToGameObject(*this, kOnBecameInvisible);
}

void Renderer::SupportedMessagesDidChange(int mask)
{
    // The same message bit that UpdateTransformInfo reads is copied into willRender.
    if (m_SceneNode.visibleRecord)
        m_SceneNode.visibleRecord->willRender = (mask & 0x10) ? 1 : 0;
}

int Renderer::GetLayer() const
{
    GameObject* gameObject = GetGameObjectPtr();
    // Without a game object the layer is 0.
    return gameObject ? static_cast<int>(gameObject->GetLayer()) : 0;
}

bool Renderer::HasTransformForRendering() const
{
    // A game object whose Transform failed to load (damaged data) has nothing to place its renderer by.
    if (!m_SubsetIndices.empty() || FindComponentOfClass<Transform>(GetGameObject()))
        return true;
    ErrorStringObject("A renderer without a Transform is not drawn", this);
    return false;
}

Transform& Renderer::GetTransformForRendering() const
{
    if (m_SubsetIndices.empty())
        return *FindComponentOfClass<Transform>(GetGameObject());
    if (Transform* root = m_StaticBatchRoot.Get())
        return *root;
    return *static_cast<Transform*>(InstanceIDToObject(gIdentityTransformID));
}

void Renderer::GetWorldAABB(AABB& out)
{
    AABB local;
    GetLocalAABB(local);
    Matrix4x4f world;
    // The world box is the local box carried through the local-to-world matrix.
    GetTransformForRendering().GetLocalToWorldMatrix(world);
    TransformAABB(local, world, out);
}

void Renderer::UpdateTransformInfo(VisibleRecord& record, int flags)
{
    GameObject& gameObject = GetGameObject();
    // An all-ones mask makes the game object compute its supported messages before they are read.
    if (gameObject.GetSupportedMessages() == 0xFFFFFFFFu)
        gameObject.CalculateSupportedMessages();
    record.willRender = (gameObject.GetSupportedMessages() & 0x10) ? 1 : 0;
    Transform& transform = GetTransformForRendering();
    if (flags & VisibleRecord::kMatrixDirty)
    {
        float scale = 1.0F;
        // The matrix carries only uniform scale, and inverseScale is its reciprocal (a scale of 2
        // gives 0.5). transformType keeps only the three scale bits.
        const int type = transform.CalculateTransformWithUniformScale(record.worldMatrix, scale);
        record.inverseScale = 1.0F / scale;
        record.transformType = static_cast<uint16_t>(
            type & (kUniformScaleTransform | kNonUniformScaleTransform | kOddNegativeScaleTransform));
    }
    if (flags & VisibleRecord::kBoundsDirty)
    {
        GetLocalAABB(record.bounds);
        Matrix4x4f scaleMatrix;
        // When the scale is non-uniform, the local box is stretched by the scale matrix to cover
        // what the uniform-scale matrix leaves out.
        if (transform.CalculateNonUniformScaleMatrix(scaleMatrix) & kNonUniformScaleTransform)
        {
            AABB scaled;
            TransformAABB(record.bounds, scaleMatrix, scaled);
            record.bounds = scaled;
        }
    }
}

void Renderer::UpdateWorldSpaceTransformInfo(VisibleRecord& record, int flags)
{
    // The matrix and bounds bits are masked off so the base call only refreshes willRender; the
    // qualified call skips the subclass override.
    Renderer::UpdateTransformInfo(record, flags & ~(VisibleRecord::kMatrixDirty | VisibleRecord::kBoundsDirty));
    if (flags & VisibleRecord::kMatrixDirty)
    {
        record.worldMatrix.SetIdentity();
        record.inverseScale = 1.0F;
        record.transformType = 0;
    }
    if (flags & VisibleRecord::kBoundsDirty)
        GetWorldAABB(record.bounds);
}

// ---- Materials -----------------------------------------------------------------------------------------------

int Renderer::GetSubsetIndex(int index) const
{
    // Without subset indices, slot i draws subset i. The index is not range-checked here.
    return m_SubsetIndices.empty() ? index : static_cast<int>(m_SubsetIndices[static_cast<size_t>(index)]);
}

void Renderer::ResetWithContext()
{
    Super::ResetWithContext();
    m_Materials.assign(1, PPtr<Material>());
}

void Renderer::CheckConsistency()
{
    Super::CheckConsistency();
    UpdateSubsetIndices();
}

void Renderer::SetMaterialCount(int count)
{
    // Negative or unchanged counts are ignored; shrinking drops slots from the end.
    if (count < 0 || count == GetMaterialCount())
        return;
    m_Materials.resize(static_cast<size_t>(count));
    UpdateSubsetIndices();
}

void Renderer::UpdateSubsetIndices()
{
    // Only statically batched renderers have indices. For example, [4, 5] growing to four
    // materials becomes [4, 5, 2, 3], and shrinking truncates the list.
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t oldSize = m_SubsetIndices.size();
    m_SubsetIndices.resize(m_Materials.size());
    for (size_t i = oldSize; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = static_cast<unsigned>(i);
}

void Renderer::SetMaterial(PPtr<Material> material, int index)
{
    RETURN_VOID_IF(index < 0 || index >= GetMaterialCount(), "material index %d must be below the material count %d",
                   index, GetMaterialCount());
    m_Materials[static_cast<size_t>(index)] = material;
}

Material* Renderer::GetMaterialInstance(int index)
{
    if (index < 0)
        return nullptr;
    // An index past the count passes a null shared material.
    Material* shared = index < GetMaterialCount() ? m_Materials[static_cast<size_t>(index)].Get() : nullptr;
    Material* instance = Material::GetInstantiatedMaterial(shared, this);
    if (instance != shared)
    {
        // When a new instance is returned, the list grows to cover the index: a count of 1 with
        // index 2 grows to 3, and the new slot 1 stays empty.
        SetMaterialCount(std::max(index + 1, GetMaterialCount()));
        m_Materials[static_cast<size_t>(index)] = instance;
    }
    return instance;
}

// ---- The identity transform ------------------------------------------------------------------------------------

void Renderer::CreateIdentityTransform()
{
    // The call does nothing while the identity transform still exists.
    if (InstanceIDToObject(gIdentityTransformID))
        return;
    Object* transform = Produce(ClassID(Transform), 0, nullptr, kCreateObjectDefault);
    transform->SetHideFlags(kHiddenEngineInternal);
    // Reset gives the transform its default, which is the identity the batched renderers are
    // placed by.
    transform->Reset();
    gIdentityTransformID = transform->GetInstanceID();
}

void Renderer::DestroyIdentityTransform()
{
    if (Object* transform = InstanceIDToObject(gIdentityTransformID))
        DestroySingleObject(transform);
    // The ID is cleared even when the object was already gone.
    gIdentityTransformID = 0;
}

void Renderer::CleanupClass()
{
    DestroyIdentityTransform();
    // Undoes the identity transform and the rendering hooks set up by InitializeClass.
    UninstallRenderingHooks();
}
