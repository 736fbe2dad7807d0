// Unlinks a renderer from its scene list on destruction or on request, and range-checks the
// lightmap index it stores.
#define OXBEL_LOG_FILE "Runtime/Camera/BaseRenderer"
#include "Runtime/Camera/BaseRenderer.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Utilities/LogAssert.h"

BaseRenderer::~BaseRenderer()
{
    ListNode::RemoveFromList(m_SceneNode.sceneListNode);
}

void BaseRenderer::SetLightmapIndex(int index)
{
    if (index < -1 || index > 255)
    {
        ErrorString("Lightmap index must be less than 256");
        m_LightmapIndex = 255;
        return;
    }
    // Example: -1 & 0xFF is 255, the stored 'not lightmapped' value; 0 to 255 keep their value.
    m_LightmapIndex = static_cast<uint8_t>(index & 0xFF);
}

void BaseRenderer::RemoveFromScene()
{
    if (!IsInScene())
        return;
    // Checked before the node leaves the scene.
    const bool wasVisible = IsVisible();
    if (Scene* scene = GetScenePtr())
        scene->RemoveRenderer(m_SceneNode);
    else
        ListNode::RemoveFromList(m_SceneNode.sceneListNode);
    if (wasVisible)
        RendererBecameInvisible();
}
