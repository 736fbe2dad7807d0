/*
 * Links a camera to the flare manager: enabling the layer registers the camera on the same game
 * object for fades, disabling it drops them, and each render step draws the current camera's
 * flares.
 */
#include "Runtime/Camera/RenderLayers/FlareLayer.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLayers/FlareManager.h"

OXBEL_IMPLEMENT_CLASS(FlareLayer)

void FlareLayer::AddToManager()
{
    if (Camera* camera = FindComponentOfClass<Camera>(GetGameObject()))
        FlareManager::Get().AddCamera(*camera);
    Super::AddToManager();
}

void FlareLayer::RemoveFromManager()
{
    if (Camera* camera = FindComponentOfClass<Camera>(GetGameObject()))
        FlareManager::Get().RemoveCamera(*camera);
    Super::RemoveFromManager();
}

void FlareLayer::RenderStep()
{
    FlareManager::Get().RenderFlares();
}
