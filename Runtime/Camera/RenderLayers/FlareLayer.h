#pragma once
#include "Runtime/Camera/RenderLayers/RenderLayer.h"

// Draws the lens flares for the camera on its game object after the camera has drawn; while it is enabled the
// camera has its own fade values in the flare manager. Owned by its game object; main thread only.
class FlareLayer : public RenderLayer
{
    OXBEL_DECLARE_CLASS(FlareLayer, RenderLayer)
    FlareLayer(BaseAllocator* allocator, ObjectCreationMode mode) : RenderLayer(allocator, mode) {}

    void AddToManager() override;
    void RemoveFromManager() override;
    void PreRenderStep() override {}
    void RenderStep() override;
};
