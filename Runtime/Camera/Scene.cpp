#include "Runtime/Camera/Scene.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(Scene)
IMPLEMENT_OBJECT_SERIALIZE(Scene)

namespace
{
SceneNode& NodeOf(ListNode& listNode)
{
    return *static_cast<SceneNode*>(listNode.GetData());
}

void ReleaseSilently(SceneNode& node)
{
    if (!node.visibleRecord)
        return;
    node.visibleRecord->flags |= VisibleRecord::kBeingRemoved;
    ReleaseVisibleRecord(node);
}
} // namespace

template <class TransferFunction>
void Scene::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PVSData, "m_PVSData");
    transfer.Transfer(m_PVSObjectsArray, "m_PVSObjectsArray");
}

Scene::~Scene()
{
    while (!m_Nodes.IsEmptyList())
    {
        SceneNode& node = NodeOf(*m_Nodes.GetNext());
        ReleaseSilently(node);
        ListNode::RemoveFromList(node.sceneListNode);
    }
}

void Scene::AddRenderer(BaseRenderer& renderer)
{
    SceneNode& node = renderer.GetSceneNode();
    renderer.GetWorldAABB(node.worldAABB);
    node.visibleRecord = nullptr;
    node.renderer = &renderer;
    node.layer = renderer.GetLayer();
    ListNode::InsertBefore(m_Nodes, node.sceneListNode);
}

void Scene::RemoveRenderer(SceneNode& node)
{
    ReleaseSilently(node);
    ListNode::RemoveFromList(node.sceneListNode);
    node.sceneIndex = -1;
}

void Scene::UpdateRendererBounds(SceneNode& node)
{
    node.renderer->GetWorldAABB(node.worldAABB);
    if (node.visibleRecord)
        node.visibleRecord->flags |= VisibleRecord::kMatrixDirty | VisibleRecord::kBoundsDirty;
}

void Scene::UpdateRendererLayer(SceneNode& node)
{
    node.layer = node.renderer->GetLayer();
}

template <class Visit>
void Scene::ForEachNodeSafely(Visit visit)
{
    // Nodes move back one by one before each visit, so a callback that adds or removes nodes neither breaks
    // the walk nor gets a node visited twice.
    ListHead pending;
    ListNode::MoveListBefore(pending, m_Nodes);
    while (!pending.IsEmptyList())
    {
        ListNode& listNode = *pending.GetNext();
        ListNode::InsertBefore(m_Nodes, listNode);
        visit(NodeOf(listNode));
    }
}

void Scene::Cull(Culler& culler, Plane planes[6], uint32_t cullingMask, const float farDistances[32], int frame)
{
    const float farDistance = planes[5].distance;
    // A renderer seen for the first time tells its scripts, which may disable or destroy renderers.
    ForEachNodeSafely([&](SceneNode& node) {
        if (node.layer < 0 || node.layer >= 32 || !(cullingMask & (1u << node.layer)))
            return;
        planes[5].distance = farDistances[node.layer];
        if (IntersectAABBFrustum(node.worldAABB, planes))
            culler.SceneNodeVisible(node, frame);
    });
    planes[5].distance = farDistance;
}

void Scene::NotifyInvisible(int16_t frame)
{
    ForEachNodeSafely([frame](SceneNode& node) {
        if (node.visibleRecord && node.visibleRecord->frameStamp != static_cast<uint16_t>(frame))
            ReleaseVisibleRecord(node);
    });
}

void Scene::ReleaseAllVisibleRecords()
{
    ForEachNodeSafely([](SceneNode& node) { ReleaseVisibleRecord(node); });
}
