#pragma once
#include "Runtime/Camera/RenderLayers/RenderLayer.h"

// Draws lens flares for its camera; owned by its game object. Flares are not drawn yet: both steps do nothing.
class FlareLayer : public RenderLayer
{
    OXBEL_DECLARE_CLASS(FlareLayer, RenderLayer)
    FlareLayer(BaseAllocator* allocator, ObjectCreationMode mode) : RenderLayer(allocator, mode) {}

    void PreRenderStep() override {}
    void RenderStep() override {}
};
