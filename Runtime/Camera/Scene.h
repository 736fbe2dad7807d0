#pragma once
#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/LevelGameManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeDeclare.h"
#include "Runtime/Utilities/ListNode.h"

class BaseRenderer;
class Culler;
class Renderer;
struct Plane;
struct SceneNode;

// The renderers of the loaded scene: renderers add and remove their nodes here, cameras' cullers traverse them
// against a frustum, and once a frame the records of renderers no camera saw are released. The level's stored
// visibility data is kept with the level; culling by it is not done yet (every node is tested by frustum and
// layer). A level settings manager (slot 17); main thread only.
class Scene : public LevelGameManager
{
    OXBEL_DECLARE_CLASS(Scene, LevelGameManager)
    DECLARE_OBJECT_SERIALIZE(Scene)
    Scene(BaseAllocator* allocator, ObjectCreationMode mode) : LevelGameManager(allocator, mode) {}
    // Releases the records of its renderers silently and lets go of their nodes.
    ~Scene() override;

    // Stores the renderer's world bounds and layer in its node and links the node.
    void AddRenderer(BaseRenderer& renderer);
    // Releases the node's record silently (the renderer tells itself) and unlinks the node.
    void RemoveRenderer(SceneNode& node);
    // World bounds again; a visible record refreshes matrix and bounds at the next cull that sees it.
    void UpdateRendererBounds(SceneNode& node);
    void UpdateRendererLayer(SceneNode& node);

    // Hands every node in a layer of the mask and inside the planes (left, right, bottom, top, near, far; the far
    // plane's distance replaced by the node layer's far distance) to the culler.
    void Cull(Culler& culler, Plane planes[6], uint32_t cullingMask, const float farDistances[32], int frame);
    // Releases the records of renderers no camera saw in the frame stamped `frame`; they hear "OnBecameInvisible".
    void NotifyInvisible(int16_t frame);
    void ReleaseAllVisibleRecords();
    int GetRendererCount() const { return ListNode::CountList(m_Nodes); }

private:
    // Visits every node once while callbacks may add or remove nodes.
    template <class Visit>
    void ForEachNodeSafely(Visit visit);

    ListHead m_Nodes;
    std::vector<uint8_t> m_PVSData;
    std::vector<PPtr<Renderer>> m_PVSObjectsArray;
};
