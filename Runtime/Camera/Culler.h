#pragma once
#include <cstdint>
#include <vector>

class Matrix4x4f;
struct Plane;
struct SceneNode;
struct Vector3f;
struct VisibleRecord;

typedef std::vector<VisibleRecord*> VisibleRecordList;

// Decides once per camera and frame which renderers the camera sees: hands the camera's frustum, culling mask
// and layer distances to the scene, keeps one visible record per renderer that some camera sees (its creation is
// "OnBecameVisible") and fills the camera's visible list. Scripts of visible renderers that want it hear
// "OnWillRenderObject" after the traversal. One per camera; main thread only.
class Culler
{
public:
    Culler();
    ~Culler();
    Culler(const Culler&) = delete;
    Culler& operator=(const Culler&) = delete;

    // layerCullDistances: per layer 0 (the camera's far plane) or the distance minus the far plane.
    void Cull(const Vector3f& position, const Matrix4x4f& worldToClip, uint32_t cullingMask,
              const float layerCullDistances[32], VisibleRecordList& visible, int frame);
    // Empties the visible list (reporting a flush while a camera renders).
    void Flush();
    // The scene's callback for a node that passed its tests.
    void SceneNodeVisible(SceneNode& node, int frame);

private:
    VisibleRecordList* m_Visible = nullptr;
    std::vector<VisibleRecord*> m_WillRender;
    bool m_IsCulling = false;
};

// Stamps the node's record with the frame, making it (and telling the renderer it became visible) when missing.
void MarkVisible(SceneNode& node, int frame);
// Takes the node's record away; the renderer hears that it became invisible unless the record is being removed.
// While a camera culls or renders, the block is kept (with no node) until the rendering ends, so that visible
// lists never point at reused memory.
void ReleaseVisibleRecord(SceneNode& node);
// Flushes every culler and releases every record of the scene (before a level's objects are unloaded).
void FlushAllCullers();

// Left, right, bottom, top, near and far planes of a world-to-clip matrix, normalized; inside where
// dot(normal, p) + distance >= 0.
void ExtractProjectionPlanes(const Matrix4x4f& worldToClip, Plane planes[6]);

// The render nesting count: raised while a camera culls or renders.
void BeginRenderNesting();
void EndRenderNesting();
int GetRenderNestingCount();
