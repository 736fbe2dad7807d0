#pragma once
#include <cstdint>
#include <memory>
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
class VisibilityData;
struct Vector3f;

// The renderers of the loaded scene: renderers add and remove their nodes here, cameras' cullers traverse them
// against a frustum and the level's visibility data, and once a frame the records of renderers no camera saw are
// released. Renderers the visibility data lists (static ones) sit in their own list and are reached through the
// objects visible from the camera's cell; the others are tested by their bounds. A level settings manager
// (slot 17); main thread only.
class Scene : public LevelGameManager
{
    OXBEL_DECLARE_CLASS(Scene, LevelGameManager)
    DECLARE_OBJECT_SERIALIZE(Scene)
    Scene(BaseAllocator* allocator, ObjectCreationMode mode);
    // Releases the records of its renderers silently and lets go of their nodes.
    ~Scene() override;
    // Decodes the visibility data (none when it does not decode); the static renderers are found at the next cull.
    void DidLoad(int mode) override;

    // Stores the renderer's world bounds and layer in its node and links the node.
    void AddRenderer(BaseRenderer& renderer);
    // Releases the node's record silently (the renderer tells itself) and unlinks the node.
    void RemoveRenderer(SceneNode& node);
    // World bounds again; a visible record refreshes matrix and bounds at the next cull that sees it.
    void UpdateRendererBounds(SceneNode& node);
    void UpdateRendererLayer(SceneNode& node);

    // Hands every node in a layer of the mask and inside the planes (left, right, bottom, top, near, far; the far
    // plane's distance replaced by the node layer's far distance) that the visibility data lets the camera see to
    // the culler.
    void Cull(Culler& culler, const Vector3f& cameraPosition, Plane planes[6], uint32_t cullingMask,
              const float farDistances[32], int frame);
    // Releases the records of renderers no camera saw in the frame stamped `frame`; they hear "OnBecameInvisible".
    void NotifyInvisible(int16_t frame);
    void ReleaseAllVisibleRecords();
    int GetRendererCount() const { return ListNode::CountList(m_Nodes) + ListNode::CountList(m_StaticNodes); }
    bool HasVisibilityData() const { return m_VisibilityData != nullptr; }
    // The renderers the visibility data numbers as its static objects.
    const std::vector<PPtr<Renderer>>& GetStaticRenderers() const { return m_PVSObjectsArray; }

    void SetVisibilityData(const std::vector<uint8_t>& data, const std::vector<PPtr<Renderer>>& staticRenderers);

private:
    // Visits every node of the list once while callbacks may add or remove nodes.
    template <class Visit> static void ForEachNodeSafely(ListHead& list, Visit visit);
    void ClearVisibilityData();
    void RebuildVisibilityIndex();
    // The layer and frustum tests, and the visibility test of the box unless the node is listed for the cell.
    bool IsNodeVisible(SceneNode& node, Plane planes[6], uint32_t cullingMask, const float farDistances[32], int cell,
                       bool boxTest) const;

    ListHead m_Nodes;       // renderers the visibility data does not list
    ListHead m_StaticNodes; // renderers it lists, at their slot of m_StaticNodeIndex
    std::vector<SceneNode*> m_StaticNodeIndex;
    std::vector<uint8_t> m_PVSData;
    std::vector<PPtr<Renderer>> m_PVSObjectsArray;
    std::unique_ptr<VisibilityData> m_VisibilityData;
    bool m_RebuildIndex = false;
};
