#pragma once
#include <cstdint>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Utilities/ListNode.h"

class BaseRenderer;
struct VisibleRecord;

// A renderer's entry in the scene, embedded in every renderer. The scene and culling write it; the renderer only
// tests it. Main thread only.
struct SceneNode
{
    SceneNode() : sceneListNode(this) {}
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    AABB worldAABB;                         // stored by the scene from the renderer's world bounds
    VisibleRecord* visibleRecord = nullptr; // while some camera sees the renderer
    BaseRenderer* renderer = nullptr;       // set by the scene when it adds the node
    int layer = 0;                          // the game object's layer, stored by the scene
    ListNode sceneListNode;                 // linked exactly while the renderer is in the scene
    int sceneIndex = -1;                    // slot in the scene's static index; -1 for none
};

// What culling keeps of a renderer while some camera sees it, so that a renderer that stays visible costs no
// allocation and its matrix and bounds are recomputed only when the scene marks them. One block of the culling
// pool; owned by culling.
struct VisibleRecord
{
    enum Flags : uint16_t
    {
        kBeingRemoved = 0x2, // released without telling the renderer
        kMatrixDirty = 0x4,  // refresh the world matrix at the next cull that sees it
        kBoundsDirty = 0x8,  // refresh the bounds likewise
    };

    Matrix4x4f worldMatrix; // from the renderer (without scale for a non-uniformly scaled transform)
    float inverseScale;     // 1 / the uniform scale in the world matrix
    AABB bounds;            // local bounds in the space of the world matrix
    SceneNode* node;
    uint16_t flags;
    uint16_t frameStamp;    // low 16 bits of the render frame of the last cull that saw it
    uint16_t willRender;    // 1: the game object has a script with "OnWillRenderObject"
    uint16_t transformType; // rescale (0x2), normalize (0x4) normals, inverted winding (0x8)
};
