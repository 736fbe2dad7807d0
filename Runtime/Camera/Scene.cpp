/*
 * Keeps the scene's renderer nodes in two intrusive lists and culls them for cameras. Nodes of
 * renderers that the decoded visibility data lists move to the static list, with a slot in an
 * index that the data's object numbers point into; every other node stays in the dynamic list.
 * Loading or setting visibility data clears the index and schedules a rebuild that runs at the
 * next cull, once renderers have joined. Cull and the once-a-frame release walk both lists with a
 * walker that tolerates callbacks changing them.
 */
#include "Runtime/Camera/Scene.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/VisibilityData.h"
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
    // The flag is set first so the release does not tell the renderer it became invisible.
    node.visibleRecord->flags |= VisibleRecord::kBeingRemoved;
    ReleaseVisibleRecord(node);
}

void UnlinkAll(ListHead& list)
{
    while (!list.IsEmptyList())
    {
        SceneNode& node = NodeOf(*list.GetNext());
        ReleaseSilently(node);
        ListNode::RemoveFromList(node.sceneListNode);
        node.sceneIndex = -1;
    }
}
} // namespace

template <class TransferFunction> void Scene::Transfer(TransferFunction& transfer)
{
    // Only the raw visibility bytes and the renderer list are stored; the decoded form is rebuilt
    // in DidLoad.
    Super::Transfer(transfer);
    transfer.Transfer(m_PVSData, "m_PVSData");
    transfer.Transfer(m_PVSObjectsArray, "m_PVSObjectsArray");
}

Scene::Scene(BaseAllocator* allocator, ObjectCreationMode mode) : LevelGameManager(allocator, mode) {}

Scene::~Scene()
{
    UnlinkAll(m_StaticNodes);
    UnlinkAll(m_Nodes);
}

void Scene::DidLoad(int mode)
{
    Super::DidLoad(mode);
    // Every static node returns to the dynamic list first, so a reload or empty data leaves no
    // stale index.
    ClearVisibilityData();
    if (m_PVSData.empty())
        return;
    auto data = std::make_unique<VisibilityData>();
    if (data->Decode(m_PVSData.data(), m_PVSData.size()))
        m_VisibilityData = std::move(data);
    // Set even when decoding failed: the listed renderers then still move to the static list and
    // get only the layer and frustum tests.
    m_RebuildIndex = true;
}

void Scene::SetVisibilityData(const std::vector<uint8_t>& data, const std::vector<PPtr<Renderer>>& staticRenderers)
{
    m_PVSData = data;
    m_PVSObjectsArray = staticRenderers;
    DidLoad(kDidLoadCreated);
}

void Scene::ClearVisibilityData()
{
    m_VisibilityData.reset();
    for (ListNode* listNode = m_StaticNodes.GetNext(); listNode != &m_StaticNodes; listNode = listNode->GetNext())
        NodeOf(*listNode).sceneIndex = -1;
    ListNode::MoveListBefore(m_Nodes, m_StaticNodes);
    m_StaticNodeIndex.clear();
}

// Renderers listed by the data that are in the scene now become static; one that joins later stays dynamic.
void Scene::RebuildVisibilityIndex()
{
    m_StaticNodeIndex.assign(m_PVSObjectsArray.size(), nullptr);
    for (size_t i = 0; i < m_PVSObjectsArray.size(); ++i)
    {
        Renderer* renderer = DynamicCastByClassID<Renderer>(InstanceIDToObject(m_PVSObjectsArray[i].GetInstanceID()));
        if (!renderer)
            continue;
        SceneNode& node = renderer->GetSceneNode();
        // A renderer not in the scene, or one already indexed because the array names it twice, is
        // skipped; with a renderer listed at slots 2 and 5, slot 2 gets the node and slot 5 stays
        // null.
        if (!node.sceneListNode.IsInList() || node.sceneIndex != -1)
            continue;
        ListNode::RemoveFromList(node.sceneListNode);
        ListNode::InsertBefore(m_StaticNodes, node.sceneListNode);
        node.sceneIndex = static_cast<int>(i);
        m_StaticNodeIndex[i] = &node;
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
    // Clearing the slot keeps Cull from handing a removed node to the culler through the cell's
    // object list.
    if (node.sceneIndex >= 0 && static_cast<size_t>(node.sceneIndex) < m_StaticNodeIndex.size())
        m_StaticNodeIndex[static_cast<size_t>(node.sceneIndex)] = nullptr;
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

template <class Visit> void Scene::ForEachNodeSafely(ListHead& list, Visit visit)
{
    // Nodes move back one by one before each visit, so a callback that adds or removes nodes neither breaks
    // the walk nor gets a node visited twice.
    ListHead pending;
    ListNode::MoveListBefore(pending, list);
    while (!pending.IsEmptyList())
    {
        ListNode& listNode = *pending.GetNext();
        ListNode::InsertBefore(list, listNode);
        visit(NodeOf(listNode));
    }
}

bool Scene::IsNodeVisible(SceneNode& node, Plane planes[6], uint32_t cullingMask, const float farDistances[32],
                          int cell, bool boxTest) const
{
    // Layers outside 0 to 31 never pass; for layer 8 the mask needs bit 0x100.
    if (node.layer < 0 || node.layer >= 32 || !(cullingMask & (1u << node.layer)))
        return false;
    planes[5].distance = farDistances[node.layer];
    if (!IntersectAABBFrustum(node.worldAABB, planes))
        return false;
    // Boxes pass when no cell was found or no data is loaded.
    return !boxTest || cell == -1 || !m_VisibilityData ||
           m_VisibilityData->IsBoxVisible(cell, node.worldAABB.GetMin(), node.worldAABB.GetMax());
}

void Scene::Cull(Culler& culler, const Vector3f& cameraPosition, Plane planes[6], uint32_t cullingMask,
                 const float farDistances[32], int frame)
{
    // The index is built here rather than at load, so renderers that joined after DidLoad are
    // found.
    if (m_RebuildIndex)
    {
        m_RebuildIndex = false;
        RebuildVisibilityIndex();
    }
    // IsNodeVisible overwrites the far plane's distance per layer; the camera's value is put back
    // at the end.
    const float farDistance = planes[5].distance;
    const int cell = m_VisibilityData ? m_VisibilityData->FindCell(cameraPosition) : -1;
    // A renderer seen for the first time tells its scripts, which may disable or destroy renderers: slots and
    // lists are read again at every step.
    if (cell != -1)
    {
        std::vector<int> visibleObjects;
        m_VisibilityData->GetVisibleObjects(cell, visibleObjects);
        // Object numbers from the data index the static slots; numbers out of range and empty
        // slots are skipped, and these nodes skip the box test because the cell already lists
        // them.
        for (int object : visibleObjects)
        {
            if (object < 0 || static_cast<size_t>(object) >= m_StaticNodeIndex.size())
                continue;
            SceneNode* node = m_StaticNodeIndex[static_cast<size_t>(object)];
            if (node && IsNodeVisible(*node, planes, cullingMask, farDistances, cell, false))
                culler.SceneNodeVisible(*node, frame);
        }
    }
    else
    {
        // Without a cell every static node gets only the layer and frustum tests.
        ForEachNodeSafely(m_StaticNodes,
                          [&](SceneNode& node)
                          {
                              if (IsNodeVisible(node, planes, cullingMask, farDistances, -1, false))
                                  culler.SceneNodeVisible(node, frame);
                          });
    }
    ForEachNodeSafely(m_Nodes,
                      [&](SceneNode& node)
                      {
                          if (IsNodeVisible(node, planes, cullingMask, farDistances, cell, true))
                              culler.SceneNodeVisible(node, frame);
                      });
    planes[5].distance = farDistance;
}

void Scene::NotifyInvisible(int16_t frame)
{
    auto release = [frame](SceneNode& node)
    {
        // Stamps are 16 bits, so the frame is compared at that width: frame -1 matches stamp
        // 65535. Records stamped this frame stay.
        if (node.visibleRecord && node.visibleRecord->frameStamp != static_cast<uint16_t>(frame))
            ReleaseVisibleRecord(node);
    };
    ForEachNodeSafely(m_StaticNodes, release);
    ForEachNodeSafely(m_Nodes, release);
}

void Scene::ReleaseAllVisibleRecords()
{
    // Unlike NotifyInvisible, no stamp spares a record.
    auto release = [](SceneNode& node) { ReleaseVisibleRecord(node); };
    ForEachNodeSafely(m_StaticNodes, release);
    ForEachNodeSafely(m_Nodes, release);
}
