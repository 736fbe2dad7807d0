#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Camera/Culler.h"
#include "Runtime/Filters/Mesh/BatchRenderer.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Math/Vector4f.h"

class Camera;
class Light;
class Material;
class Renderable;
class Shader;

// Draws what a camera's cull found with the fixed-function, vertex-lit passes of the materials: one render
// object per (visible renderer, material slot), opaque ones (queue up to 2500) front to back and grouped by state,
// then the skybox, then transparent ones back to front; pass state is set up again only when it changes. Camera
// renderables of the render manager are drawn where the queue passes their key. One per camera; its arrays keep
// their capacity between frames. Main thread only.
class RenderLoop
{
public:
    explicit RenderLoop(Camera& camera) : m_Camera(camera) {}
    RenderLoop(const RenderLoop&) = delete;
    RenderLoop& operator=(const RenderLoop&) = delete;

    // renderingPath: the camera's effective path; only 0 (vertex lit) exists on this device.
    void Render(const VisibleRecordList& visible, int renderingPath, bool skipCameraRenderables);

    // One (renderer, material slot) to draw.
    struct RenderObject
    {
        Material* material;
        Shader* shader;
        VisibleRecord* record;
        float distance; // larger is nearer: minus the squared distance, or view z for orthographic cameras
        int16_t queue;
        uint16_t subset;
        int materialSlot;
        int staticBatchKey;
    };
    // A pass of a render object: bits 0-7 the pass index, bit 16 the object's first drawn pass, bit 17 set when
    // the object draws at least two passes.
    struct RenderPass
    {
        int objectIndex;
        uint32_t data;
    };

private:
    // What a render object needs for drawing, found while its passes are listed.
    struct ObjectSetup
    {
        int firstLight;
        int lightCount;
        int subShader;
    };
    // The state a pass is drawn with; consecutive passes with equal state share one set-up.
    struct PassState
    {
        int transformType = -1;
        const Material* material = nullptr;
        const Shader* shader = nullptr;
        int subShader = -1;
        int pass = -1;
        const ObjectSetup* setup = nullptr;
        int lightmapIndex = -1;
        Vector4f lightmapTilingOffset;
    };

    void AddObjects(const VisibleRecordList& visible);
    void PreparePasses(std::vector<RenderObject>& objects, bool opaque);
    typedef std::multimap<int, Renderable*> CameraRenderables;

    void RenderPasses(std::vector<RenderObject>& objects, int queueStart, int queueEnd);
    bool SameState(const PassState& a, const PassState& b) const;
    // Whether any was drawn.
    bool DrawCameraRenderables(CameraRenderables::const_iterator& next, int lastKey, bool inclusive);

    Camera& m_Camera;
    Matrix4x4f m_ViewMatrix;
    Vector3f m_CameraPosition;
    bool m_Orthographic = false;
    bool m_SkipCameraRenderables = false;
    std::vector<RenderObject> m_Opaque;
    std::vector<RenderObject> m_Transparent;
    std::vector<ObjectSetup> m_Setups;
    std::vector<Light*> m_Lights;
    std::vector<RenderPass> m_Passes;
    BatchRenderer m_Batch;
};
