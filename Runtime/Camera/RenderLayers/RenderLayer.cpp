/*
 * Adds the layer to the camera on the same game object when enabled and removes it when disabled.
 * Without a camera component, both do nothing.
 */
#include "Runtime/Camera/RenderLayers/RenderLayer.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(RenderLayer)

void RenderLayer::AddToManager()
{
    if (Camera* camera = FindComponentOfClass<Camera>(GetGameObject()))
        camera->AddRenderLayer(*this);
}

void RenderLayer::RemoveFromManager()
{
    if (Camera* camera = FindComponentOfClass<Camera>(GetGameObject()))
        camera->RemoveRenderLayer(*this);
}
